#pragma once
// The shared body of the picture decoder harnesses: the decoder's own
// PictureError is the expected answer to bad input, anything else is a
// finding, and so is a picture beyond the pixel ceiling.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/bitmap32.h"
#include "platform/picture_error.h"

namespace tv {

// `decode(bytes, source, limits)` returns a Bitmap32 or raises PictureError.
template <typename Decode>
int FuzzPictureDecoder(std::span<const std::uint8_t> bytes, Decode decode) {
    // A lower ceiling than the default keeps the fuzzer within its memory limit.
    PictureLimits limits;
    limits.max_pixels = 16'000'000;
    try {
        const Bitmap32 picture = decode(bytes, "fuzz", limits);
        // A picture beyond the ceiling must never come back.
        if (picture.PixelCount() > limits.max_pixels) std::abort();
        return 0;
    } catch (const PictureError&) {
        return 0;
    }
}

}  // namespace tv
