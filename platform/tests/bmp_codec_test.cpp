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

// A BMP as a scanner, a camera or a paint program stores it: a 40-byte
// header, colour masks, a colour table and the pixel data as given.
struct StoredBmp {
    int width = 0;
    int height = 0;
    int bits = 8;
    uint32_t compression = 0;
    bool top_down = false;
    std::vector<uint32_t> masks{};    // after the header
    std::vector<uint32_t> palette{};  // 0xRRGGBB entries
    uint32_t colours_used = 0;        // the header's count; 0: one entry per index
    std::vector<uint8_t> stored{};    // the pixel data, rows as stored
};

std::vector<uint8_t> BmpFile(const StoredBmp& b) {
    std::vector<uint8_t> out(14 + 40 + 4 * (b.masks.size() + b.palette.size()), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(10, static_cast<uint32_t>(out.size()));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(b.width));
    put32(22, static_cast<uint32_t>(b.top_down ? -b.height : b.height));
    out[26] = 1;
    out[28] = static_cast<uint8_t>(b.bits);
    put32(30, b.compression);
    put32(34, static_cast<uint32_t>(b.stored.size()));
    put32(46, b.colours_used);
    size_t at = 54;
    for (const uint32_t mask : b.masks) put32(at, mask), at += 4;
    for (const uint32_t colour : b.palette) put32(at, colour), at += 4;
    out.insert(out.end(), b.stored.begin(), b.stored.end());
    put32(2, static_cast<uint32_t>(out.size()));
    return out;
}

constexpr int kSkipped = -1;  // a pixel the RLE codes do not write: transparent

// The expected picture of palette indexes, rows from the top.
std::vector<Color32> Indexed(const std::vector<uint32_t>& palette, const std::vector<int>& indexes) {
    std::vector<Color32> out;
    for (const int i : indexes)
        out.push_back(i == kSkipped ? 0u : 0xFF000000u | palette[static_cast<size_t>(i)]);
    return out;
}

std::vector<uint32_t> GreyPalette() {
    std::vector<uint32_t> grey;
    for (uint32_t v = 0; v < 256; ++v) grey.push_back(v * 0x010101u);
    return grey;
}

TEST(BmpCodec, ReadsEveryDepthAndCompression) {
    const std::vector<uint32_t> two = {0x102030, 0xF0E0D0};
    const std::vector<uint32_t> five = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::vector<uint32_t> grey = GreyPalette();
    // RLE8, 4 x 3, stored bottom-up: a run of four; three indexes as they
    // are then a run of one; a move of two to the right, a run of two.
    const std::vector<uint8_t> rle8 = {4, 1, 0, 0,                    // bottom row, end of row
                                       0, 3, 2, 3, 1, 0, 1, 0, 0, 0,  // middle row
                                       0, 2, 2, 0, 2, 3, 0, 1};       // top row, end of picture
    const std::vector<int> rle8_top_first = {kSkipped, kSkipped, 3, 3, 2, 3, 1, 0, 1, 1, 1, 1};
    const std::vector<int> rle8_top_down = {1, 1, 1, 1, 2, 3, 1, 0, kSkipped, kSkipped, 3, 3};
    struct Case {
        const char* name;
        StoredBmp bmp;
        std::vector<Color32> expected;  // rows from the top
    } cases[] = {
        {"1-bit, rows padded",
         {.width = 5, .height = 2, .bits = 1, .palette = two, .stored = {0x48, 0, 0, 0, 0xB0, 0, 0, 0}},
         Indexed(two, {1, 0, 1, 1, 0, 0, 1, 0, 0, 1})},
        {"4-bit top-down, short palette",
         {.width = 5,
          .height = 2,
          .bits = 4,
          .top_down = true,
          .palette = five,
          .colours_used = 5,
          .stored = {0x43, 0x21, 0x00, 0, 0x01, 0x23, 0x40, 0}},
         Indexed(five, {4, 3, 2, 1, 0, 0, 1, 2, 3, 4})},
        {"8-bit grey",
         {.width = 3, .height = 2, .bits = 8, .palette = grey, .stored = {64, 192, 16, 0, 0, 128, 255, 0}},
         Indexed(grey, {0, 128, 255, 64, 192, 16})},
        {"16-bit 5-5-5, top bit unused",
         {.width = 2, .height = 2, .bits = 16, .stored = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x03, 0xC1}},
         // 16, 8, 3 of 31: 131.6, 65.8, 24.7
         {0xFF0000FFu, 0xFF844219u, 0xFFFF0000u, 0xFF00FF00u}},
        {"16-bit 5-6-5 masks",
         {.width = 2,
          .height = 1,
          .bits = 16,
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F},
          .stored = {0xE0, 0xFF, 0x9E, 0x52}},
         // 10 of 31, 20 of 63, 30 of 31: 82.3, 81.0, 246.8
         {0xFFFFFF00u, 0xFF5251F7u}},
        {"16-bit 1-5-5-5 with alpha masks",
         {.width = 2,
          .height = 1,
          .bits = 16,
          .compression = 6,
          .masks = {0x7C00, 0x03E0, 0x001F, 0x8000},
          .stored = {0x1F, 0x80, 0x00, 0x7C}},
         {0xFF0000FFu, 0x00FF0000u}},
        {"32-bit 10-10-10 masks",
         {.width = 1,
          .height = 1,
          .bits = 32,
          .compression = 3,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
          .stored = {0xFF, 0x0B, 0x00, 0x20}},
         // 512, 2, 1023 of 1023: 127.6, 0.499, 255
         {0xFF8000FFu}},
        {"RLE8",
         {.width = 4, .height = 3, .bits = 8, .compression = 1, .palette = five, .stored = rle8},
         Indexed(five, rle8_top_first)},
        {"RLE8 top-down",
         {.width = 4,
          .height = 3,
          .bits = 8,
          .compression = 1,
          .top_down = true,
          .palette = five,
          .stored = rle8},
         Indexed(five, rle8_top_down)},
        // RLE4, 5 x 3: alternating 1, 2; five indexes as they are; a run of
        // two, a move of one, one pixel, and the picture ends early.
        {"RLE4",
         {.width = 5,
          .height = 3,
          .bits = 4,
          .compression = 2,
          .palette = five,
          .stored = {5, 0x12, 0, 0, 0, 5, 0x34, 0x01, 0x20, 0, 0, 0, 2, 0x44, 0, 2, 1, 0, 1, 0x20, 0, 1}},
         Indexed(five, {4, 4, kSkipped, 2, kSkipped, 3, 4, 0, 1, 2, 1, 2, 1, 2, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap32 b = DecodeBmp(BmpFile(c.bmp), c.name);
        ASSERT_EQ(b.Width(), c.bmp.width);
        ASSERT_EQ(b.Height(), c.bmp.height);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                EXPECT_EQ(b.Pixel(x, y), c.expected[static_cast<size_t>(y * b.Width() + x)])
                    << std::hex << "at " << std::dec << x << "," << y;
    }
}

TEST(BmpCodec, DamagedPalettePicturesAreRefusedWithTheirReason) {
    const std::vector<uint32_t> four = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    const StoredBmp rle8{.width = 4, .height = 2, .bits = 8, .compression = 1, .palette = four};
    const StoredBmp rle4{.width = 4, .height = 2, .bits = 4, .compression = 2, .palette = four};
    const auto with = [](StoredBmp b, std::vector<uint8_t> stored) {
        b.stored = std::move(stored);
        return b;
    };
    struct Case {
        const char* name;
        StoredBmp bmp;
        const char* reason_part;
    } cases[] = {
        {"8-bit index past the palette",
         {.width = 2, .height = 1, .bits = 8, .palette = four, .stored = {1, 7, 0, 0}},
         "palette index 7 past the 4 colours"},
        {"4-bit index past the palette",
         {.width = 2, .height = 1, .bits = 4, .palette = four, .stored = {0x1C, 0, 0, 0}},
         "palette index 12 past the 4 colours"},
        {"RLE8 index past the palette", with(rle8, {2, 9, 0, 1}), "palette index 9 past"},
        {"RLE4 index past the palette", with(rle4, {0, 4, 0x12, 0x3F, 0, 1}), "palette index 15 past"},
        {"RLE8 run past its row", with(rle8, {5, 1, 0, 1}), "past the end of row 0"},
        {"RLE4 indexes past their row", with(rle4, {0, 0, 0, 6, 0x12, 0x31, 0x20, 0}),
         "past the end of row 1"},
        {"RLE8 run past the picture", with(rle8, {0, 0, 0, 0, 1, 1, 0, 1}), "past the end of the picture"},
        {"RLE8 row past the picture", with(rle8, {0, 0, 0, 0, 0, 0, 0, 1}), "past the end of the picture"},
        {"RLE8 move past the picture", with(rle8, {0, 2, 1, 2, 0, 1}), "move past the picture"},
        {"RLE8 move past its row", with(rle8, {0, 2, 5, 0, 0, 1}), "move past the picture"},
        {"RLE8 cut before the last row", with(rle8, {4, 1, 0, 0}), "ends at row 1 of 2"},
        {"RLE8 cut inside indexes", with(rle8, {0, 4, 1, 2}), "ends inside a row"},
        {"8-bit rows missing",
         {.width = 2, .height = 3, .bits = 8, .palette = four, .stored = {1, 2, 0, 0, 3, 0, 0, 0}},
         "12 bytes of pixels expected, 8 present"},
        {"1-bit rows missing",
         {.width = 40, .height = 2, .bits = 1, .palette = four, .stored = {0, 0, 0, 0, 0, 0, 0, 0}},
         "16 bytes of pixels expected, 8 present"},
        {"no colour table",
         {.width = 1, .height = 1, .bits = 8, .stored = {0, 0, 0, 0}},
         "without a colour table"},
        {"16-bit mask past 16 bits",
         {.width = 1,
          .height = 1,
          .bits = 16,
          .compression = 3,
          .masks = {0xF8000, 0x7E0, 0x1F},
          .stored = {0, 0, 0, 0}},
         "colour masks"},
        {"RLE8 on a 4-bit picture",
         with(StoredBmp{.width = 1, .height = 1, .bits = 4, .compression = 1, .palette = four}, {0, 1}),
         "RLE8 compression on a 4-bit picture"},
        {"2-bit picture",
         {.width = 1, .height = 1, .bits = 2, .palette = four, .stored = {0, 0, 0, 0}},
         "colour depth of 2 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeBmp(BmpFile(c.bmp), "bad.bmp");
            ADD_FAILURE() << "no error";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.File(), "bad.bmp");
            EXPECT_NE(e.Reason().find(c.reason_part), std::string::npos) << e.what();
            EXPECT_TRUE(e.Offset().has_value());
        }
    }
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
