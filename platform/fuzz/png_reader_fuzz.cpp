// Feeds arbitrary bytes to the PNG reader; its own PictureError is the
// expected answer to bad input, anything else is a finding. Nearly every
// mutation of a chunk fails its CRC, which stops the decoder before it gets
// anywhere: the harness first writes the right CRC into every whole chunk, so
// mutations reach the decoding (as CRC checks turned off would).

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/fuzz/picture_decoder_fuzz.h"
#include "platform/png_codec.h"
#include "testsupport/fuzz_replay.h"

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void FixChunkCrcs(std::vector<std::uint8_t>& png) {
    std::size_t at = 8;  // after the signature
    while (at + 12 <= png.size()) {
        const std::uint32_t length = BigEndian32(&png[at]);
        if (length > png.size() - at - 12) return;
        const std::uint8_t* typeAndData = &png[at + 4];
        const auto crc = static_cast<std::uint32_t>(crc32(0L, typeAndData, static_cast<uInt>(length + 4)));
        std::uint8_t* out = &png[at + 8 + length];
        for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        at += 12 + length;
    }
}

}  // namespace

int tv_fuzz_png_reader(const uint8_t* data, size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    FixChunkCrcs(bytes);
    return tv::FuzzPictureDecoder(std::span<const uint8_t>(bytes), tv::DecodePng);
}

TV_FUZZ_ENTRY(tv_fuzz_png_reader)
