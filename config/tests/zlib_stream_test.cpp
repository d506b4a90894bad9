/*
 * Checks that ZLibCompressStreamInPlace replaces a buffer with a zlib stream at the default level
 * and that ZLibDecompressStreamInPlace restores it, for sizes from empty upward. Bytes after the
 * end of the stream are ignored. Malformed input raises tv::ZlibError and leaves the buffer
 * exactly as it was. A stream that inflates to 300 MiB is refused with the same error.
 */
#include "config/zlib_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "config/settings_store_errors.h"

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(ZlibStream, RoundTripInPlace) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{70000}, std::size_t{300000}}) {
        std::vector<std::uint8_t> data(size);
        // Multiplying by 7919 and shifting gives a varied but repeating pattern, so the data is
        // neither constant nor random.
        for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>((i * 7919) >> 5);
        std::vector<std::uint8_t> buffer = data;
        ZLibCompressStreamInPlace(buffer);
        ASSERT_GE(buffer.size(), 2u);
        EXPECT_EQ(buffer[0], 0x78);
        EXPECT_EQ(buffer[1], 0x9C);  // zlib header of the default level
        ZLibDecompressStreamInPlace(buffer);
        EXPECT_EQ(buffer, data) << size;
    }
}

TEST(ZlibStream, TrailingBytesAfterTheStreamAreIgnored) {
    std::vector<std::uint8_t> buffer = Bytes("settings");
    ZLibCompressStreamInPlace(buffer);
    // One byte after the Adler-32 trailer must be left out of the result.
    buffer.push_back('!');
    ZLibDecompressStreamInPlace(buffer);
    EXPECT_EQ(buffer, Bytes("settings"));
}

TEST(ZlibStream, BadDataRaisesAndLeavesTheBuffer) {
    std::vector<std::uint8_t> good = Bytes(std::string(1000, 'a'));
    ZLibCompressStreamInPlace(good);
    std::vector<std::uint8_t> corrupt = good;
    // Flipping only the last byte keeps the deflate data intact, so the error must come from the
    // checksum check.
    corrupt[corrupt.size() - 1] ^= 0xFF;  // Adler-32 trailer
    // The cases are an empty input, plain XML with no zlib header, a stream cut in half, and one
    // with a bad checksum.
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        Bytes("<TWCnf/>"),
        std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
        corrupt,
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> buffer = c;
        EXPECT_THROW(ZLibDecompressStreamInPlace(buffer), tv::ZlibError);
        EXPECT_EQ(buffer, c);
    }
}

TEST(ZlibStream, RefusesToInflateBeyondTheLimit) {
    // 300 MiB of zeros compress to about 300 KB.
    z_stream z{};
    ASSERT_EQ(deflateInit(&z, Z_DEFAULT_COMPRESSION), Z_OK);
    // 300 blocks of 1 MiB of zeros are deflated, finishing on the last. The inner loop drains
    // `out` until deflate leaves space in it, so all of the output is gathered.
    std::vector<std::uint8_t> zeros(1 << 20), out(1 << 20), bomb;
    for (int i = 0; i < 300; ++i) {
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(zeros.size());
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, i == 299 ? Z_FINISH : Z_NO_FLUSH);
            bomb.insert(bomb.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    EXPECT_THROW(ZLibDecompressStreamInPlace(bomb), tv::ZlibError);
}

}  // namespace
