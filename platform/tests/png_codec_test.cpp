#include "platform/png_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tests/picture_fixtures.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

TEST(PngCodec, RoundTripIsPixelExactWithAlpha) {
    const Bitmap32 source = test::TestPicture(41, 29, /*with_alpha=*/true);
    const std::vector<uint8_t> bytes = EncodePng(source);
    EXPECT_TRUE(LooksLikePng(bytes));
    EXPECT_TRUE(DecodePng(bytes, "mem").SamePixels(source));
    test::TempDir dir;
    WritePngFile(dir / "a.png", source);
    EXPECT_TRUE(ReadPngFile(dir / "a.png").SamePixels(source));
    EXPECT_THROW(EncodePng(Bitmap32()), PictureError);
}

// Palette, grey and grey+alpha files made with an independent writer (PIL),
// 3 x 2 pixels each: see testdata/platform/README.
TEST(PngCodec, ReadsPaletteAndGreyFiles) {
    struct Case {
        const char* file;
        Color32 expected[2][3];
    } cases[] = {
        {"palette.png", {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, {0xFFFFFFFFu, 0xFF000000u, 0x00FF0000u}}},
        {"grey.png", {{0xFF000000u, 0xFF808080u, 0xFFFFFFFFu}, {0xFF404040u, 0xFFC0C0C0u, 0xFF101010u}}},
        {"grey_alpha.png",
         {{0x00000000u, 0x80808080u, 0xFFFFFFFFu}, {0x40404040u, 0xC0C0C0C0u, 0x10101010u}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bitmap32 b = ReadPngFile(test::TestDataDir() / "platform" / c.file);
        ASSERT_EQ(b.Width(), 3);
        ASSERT_EQ(b.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(b.At(x, y), c.expected[y][x]) << std::hex << x << "," << y;
    }
}

TEST(PngCodec, MalformedFilesGiveAClearError) {
    const std::vector<uint8_t> good = EncodePng(test::TestPicture(32, 32, true));
    std::vector<uint8_t> bad_crc = good;
    bad_crc[good.size() / 2] ^= 0xFF;
    // IHDR width and height at bytes 16..23: 100000 x 100000.
    std::vector<uint8_t> huge = good;
    const uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"corrupt", bad_crc},
        {"huge", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodePng(c.file, "bad.png");
            ADD_FAILURE() << "no error";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.File(), "bad.png");
            EXPECT_FALSE(e.Reason().empty());
        }
    }
}

}  // namespace
}  // namespace tv
