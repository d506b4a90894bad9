// Feeds arbitrary bytes to the BMP reader; its own PictureError is the
// expected answer to bad input, anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/bmp_codec.h"
#include "platform/fuzz/picture_decoder_fuzz.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_bmp_reader(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    return tv::FuzzPictureDecoder(
        bytes, [](std::span<const uint8_t> b, const std::string& name, const tv::PictureLimits& limits) {
            return tv::DecodeBmp(b, name, limits);
        });
}

TV_FUZZ_ENTRY(tv_fuzz_bmp_reader)
