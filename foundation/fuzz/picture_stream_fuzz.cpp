// Feeds arbitrary bytes to the picture stream reader, with and without the
// type field. Its own errors (stream read, picture) are the expected answer
// to bad input; anything else, or a sanitizer report, is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/picture_stream.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_picture_stream(const uint8_t* data, size_t size) {
    tv::PictureLimits limits;
    limits.max_pixels = 16'000'000;
    for (bool withType : {true, false}) {
        tv::MemoryStream stream(data, size);
        TBitmap32 bitmap(2, 2, 0xFF123456u);
        try {
            lire_bitmap32_stream(stream, bitmap, withType, limits);
            if (bitmap.PixelCount() > limits.max_pixels) std::abort();
        } catch (const tv::Error&) {  // picture errors included
            if (bitmap.Width() != 2 || bitmap.At(1, 1) != 0xFF123456u) std::abort();  // changed on failure
        }
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_picture_stream)
