// Feeds arbitrary bytes to the JPEG reader; its own PictureError is the
// expected answer to bad input, anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/exif_orientation.h"
#include "platform/jpeg_codec.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_jpeg_reader(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    tv::ExifOrientationOfJpeg(bytes);
    // A lower ceiling than the default keeps the fuzzer within its memory limit.
    tv::PictureLimits limits;
    limits.max_pixels = 16'000'000;
    try {
        const tv::Bitmap32 picture = tv::DecodeJpeg(bytes, "fuzz", limits);
        // A picture beyond the ceiling must never come back.
        if (picture.PixelCount() > limits.max_pixels) std::abort();
        return 0;
    } catch (const tv::PictureError&) {
        return 0;
    }
}

TV_FUZZ_ENTRY(tv_fuzz_jpeg_reader)
