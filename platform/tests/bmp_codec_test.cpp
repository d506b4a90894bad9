#include "platform/bmp_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/tests/picture_fixtures.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

using test::TestPicture;

// Builds a BMP by hand: 40-byte header, given depth, rows bottom-up unless
// top_down, optional BI_BITFIELDS masks.
std::vector<uint8_t> HandBmp(int w, int h, int bits, bool top_down, const std::vector<uint32_t>& masks,
                             const std::vector<uint8_t>& pixel_rows_top_first) {
    std::vector<uint8_t> out(14 + 40 + masks.size() * 4, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(10, static_cast<uint32_t>(out.size()));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(top_down ? -h : h));
    out[26] = 1;
    out[28] = static_cast<uint8_t>(bits);
    put32(30, masks.empty() ? 0 : 3);
    for (size_t i = 0; i < masks.size(); ++i) put32(54 + 4 * i, masks[i]);
    const size_t stride = (static_cast<size_t>(w) * bits / 8 + 3) & ~size_t{3};
    for (int r = 0; r < h; ++r) {
        const int src = top_down ? r : h - 1 - r;
        out.insert(out.end(), pixel_rows_top_first.begin() + src * stride,
                   pixel_rows_top_first.begin() + (src + 1) * stride);
    }
    put32(2, static_cast<uint32_t>(out.size()));
    return out;
}

TEST(BmpCodec, RoundTripIsPixelExactWithAlpha) {
    const Bitmap32 source = TestPicture(37, 23, /*with_alpha=*/true);
    const std::vector<uint8_t> bytes = EncodeBmp(source);
    EXPECT_EQ(bytes.size(), 14u + 124u + 37u * 23u * 4u);
    EXPECT_TRUE(DecodeBmp(bytes, "mem").SamePixels(source));

    test::TempDir dir;
    WriteBmpFile(dir / "a.bmp", source);
    EXPECT_TRUE(ReadBmpFile(dir / "a.bmp").SamePixels(source));
}

TEST(BmpCodec, EmptyPictureRoundTrips) {
    const Bitmap32 empty;
    const Bitmap32 back = DecodeBmp(EncodeBmp(empty), "mem");
    EXPECT_TRUE(back.Empty());
    // A zero width with two billion rows is an empty picture, found at once.
    std::vector<uint8_t> tall = EncodeBmp(empty);
    tall[22] = 0x00, tall[23] = 0x94, tall[24] = 0x35, tall[25] = 0x77;
    const Bitmap32 none = DecodeBmp(tall, "tall");
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.Height(), 0);
}

TEST(BmpCodec, ReadsHandBuiltLayouts) {
    // 2 x 2: top row red, blue; bottom row green, white (24-bit rows padded to 8 bytes).
    const std::vector<uint8_t> rows24 = {0, 0,   255, 255, 0,   0,   0, 0,  // top: red, blue (BGR)
                                         0, 255, 0,   255, 255, 255, 0, 0};
    const Color32 expect[2][2] = {{0xFFFF0000u, 0xFF0000FFu}, {0xFF00FF00u, 0xFFFFFFFFu}};
    // 32-bit rows whose fourth byte is zero everywhere: taken as opaque.
    const std::vector<uint8_t> rows32 = {0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0};
    // The same picture stored with masks in RGBA byte order and a real alpha.
    const std::vector<uint8_t> rows_masked = {255, 0,   0, 255, 0,   0,   255, 255,
                                              0,   255, 0, 255, 255, 255, 255, 255};
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"24 bottom-up", HandBmp(2, 2, 24, false, {}, rows24)},
        {"24 top-down", HandBmp(2, 2, 24, true, {}, rows24)},
        {"32 unused alpha", HandBmp(2, 2, 32, false, {}, rows32)},
        {"32 masks", HandBmp(2, 2, 32, true, {0xFFu, 0xFF00u, 0xFF0000u}, rows_masked)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap32 b = DecodeBmp(c.file, c.name);
        ASSERT_EQ(b.Width(), 2);
        ASSERT_EQ(b.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(b.At(x, y), expect[y][x]) << x << "," << y;
    }
}

TEST(BmpCodec, MalformedFilesGiveAClearError) {
    const std::vector<uint8_t> good = EncodeBmp(TestPicture(4, 4, true));
    auto with = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason_part;
    } cases[] = {
        {"empty", {}, "too short"},
        {"not bmp", std::vector<uint8_t>(good.size(), 'x'), "signature"},
        {"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1), "truncated"},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 60), "truncated"},
        {"wide", with(18, 100000), "truncated"},  // 100000 x 4 is allowed, but its pixels are missing
        {"negative width", with(18, 0xFFFFFFFFu), "invalid BMP size"},
        {"min height", with(22, 0x80000000u), "invalid BMP size"},
        {"header size", with(14, 41), "header size"},
        {"offset past end", with(10, 1u << 30), "offset"},
        {"rle", with(30, 1), "compression"},
        {"odd mask", with(54, 0x00F0F000u), "masks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeBmp(c.file, "bad.bmp");
            ADD_FAILURE() << "no error";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.File(), "bad.bmp");
            EXPECT_NE(e.Reason().find(c.reason_part), std::string::npos) << e.what();
        }
    }
    // A header claiming 100,000 x 100,000 is refused before anything is allocated.
    std::vector<uint8_t> big = with(18, 100000);
    for (int i = 0; i < 4; ++i) big[22 + i] = static_cast<uint8_t>(100000u >> (8 * i));
    try {
        DecodeBmp(big, "big.bmp");
        ADD_FAILURE() << "no error";
    } catch (const PictureError& e) {
        EXPECT_NE(e.Reason().find("100000 x 100000"), std::string::npos) << e.what();
    }
    PictureLimits small;
    small.max_pixels = 15;
    EXPECT_THROW(DecodeBmp(good, "good.bmp", small), PictureError);
}

TEST(BmpCodec, MissingFileNamesTheFile) {
    try {
        ReadBmpFile("/nonexistent/x.bmp");
        FAIL();
    } catch (const PictureError& e) {
        EXPECT_EQ(e.File(), "/nonexistent/x.bmp");
    }
}

}  // namespace
}  // namespace tv
