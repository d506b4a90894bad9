// Feeds arbitrary bytes to the JPEG reader; its own PictureError is the
// expected answer to bad input, anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/exif_orientation.h"
#include "platform/fuzz/picture_decoder_fuzz.h"
#include "platform/jpeg_codec.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_jpeg_reader(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    tv::ExifOrientationOfJpeg(bytes);
    return tv::FuzzPictureDecoder(bytes, tv::DecodeJpeg);
}

TV_FUZZ_ENTRY(tv_fuzz_jpeg_reader)
