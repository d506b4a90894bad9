#pragma once
// Pictures for the codec tests.

#include <cstdint>

#include "platform/bitmap32.h"

namespace tv::test {

// A picture with smooth gradients (so that JPEG errors stay small), a few
// sharp details, and varied alpha when asked for.
inline Bitmap32 TestPicture(int w, int h, bool with_alpha) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto r = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
            const auto g = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
            const auto bl = static_cast<uint8_t>((x + y) * 127 / (w + h));
            const auto a = with_alpha ? static_cast<uint8_t>((x * 7 + y * 13) % 256) : uint8_t{255};
            b.Pixel(x, y) = MakeColor32(r, g, bl, a);
        }
    return b;
}

}  // namespace tv::test
