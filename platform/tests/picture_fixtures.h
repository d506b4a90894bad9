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

#include <cstdlib>

namespace tv::test {

// Mean absolute difference of red, green and blue over two pictures of the
// same size.
inline double MeanChannelError(const Bitmap32& a, const Bitmap32& b) {
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Color32 p = a.Pixel(x, y), q = b.Pixel(x, y);
            sum += std::abs(RedOf(p) - RedOf(q)) + std::abs(GreenOf(p) - GreenOf(q)) +
                   std::abs(BlueOf(p) - BlueOf(q));
        }
    return a.PixelCount() ? sum / (3.0 * static_cast<double>(a.PixelCount())) : 0.0;
}

}  // namespace tv::test
