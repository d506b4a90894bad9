#include "platform/bmp_codec.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <new>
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

// Each refusal names the byte where the file stops making sense: the pixel
// data start at byte 70, after the headers and a colour table of four.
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
        uint64_t offset;
    } cases[] = {
        {"8-bit index past the palette",
         {.width = 2, .height = 1, .bits = 8, .palette = four, .stored = {1, 7, 0, 0}},
         "palette index 7 past the 4 colours",
         71},
        {"4-bit index past the palette",
         {.width = 2, .height = 1, .bits = 4, .palette = four, .stored = {0x1C, 0, 0, 0}},
         "palette index 12 past the 4 colours",
         70},
        {"RLE8 index past the palette", with(rle8, {2, 9, 0, 1}), "palette index 9 past", 71},
        {"RLE4 index past the palette", with(rle4, {0, 4, 0x12, 0x3F, 0, 1}), "palette index 15 past", 73},
        {"RLE8 run past the picture", with(rle8, {0, 0, 0, 0, 1, 1, 0, 1}), "past the end of the picture",
         74},
        {"RLE8 indexes past the picture", with(rle8, {0, 0, 0, 0, 0, 3, 1, 2, 3, 0}),
         "past the end of the picture", 74},
        {"RLE8 row past the picture", with(rle8, {0, 0, 0, 0, 0, 0, 0, 1}), "past the end of the picture",
         74},
        {"RLE8 move past the picture", with(rle8, {0, 2, 1, 2, 0, 1}), "move past the picture", 70},
        {"RLE8 move past its row", with(rle8, {0, 2, 5, 0, 0, 1}), "move past the picture", 70},
        {"RLE8 cut before the last row", with(rle8, {4, 1, 0, 0}), "ends at row 1 of 2", 74},
        {"RLE8 cut inside indexes", with(rle8, {0, 4, 1, 2}), "ends inside a row", 74},
        {"8-bit rows missing",
         {.width = 2, .height = 3, .bits = 8, .palette = four, .stored = {1, 2, 0, 0, 3, 0, 0, 0}},
         "12 bytes of pixels expected, 8 present",
         78},
        {"1-bit rows missing",
         {.width = 40, .height = 2, .bits = 1, .palette = four, .stored = {0, 0, 0, 0, 0, 0, 0, 0}},
         "16 bytes of pixels expected, 8 present",
         78},
        {"no colour table",
         {.width = 1, .height = 1, .bits = 8, .stored = {0, 0, 0, 0}},
         "without a colour table",
         54},
        {"16-bit mask past 16 bits",
         {.width = 1,
          .height = 1,
          .bits = 16,
          .compression = 3,
          .masks = {0xF8000, 0x7E0, 0x1F},
          .stored = {0, 0, 0, 0}},
         "colour masks",
         54},
        {"RLE8 on a 4-bit picture",
         with(StoredBmp{.width = 1, .height = 1, .bits = 4, .compression = 1, .palette = four}, {0, 1}),
         "RLE8 compression on a 4-bit picture", 30},
        {"2-bit picture",
         {.width = 1, .height = 1, .bits = 2, .palette = four, .stored = {0, 0, 0, 0}},
         "colour depth of 2 bits",
         28},
        // A picture file of no pixels, where the header gives its size.
        {"0 x 37", {.width = 0, .height = 37, .bits = 24}, "picture of 0 x 37 pixels", 18},
        {"37 x 0 top-down",
         {.width = 37, .height = 0, .bits = 24, .top_down = true},
         "picture of 37 x 0 pixels",
         18},
        {"RLE8 0 x 5",
         with(StoredBmp{.width = 0, .height = 5, .bits = 8, .compression = 1, .palette = four}, {0, 1}),
         "picture of 0 x 5 pixels", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeBmp(BmpFile(c.bmp), "bad.bmp", {}, EmptyBmp::Refused);
            ADD_FAILURE() << "no error";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.File(), "bad.bmp");
            EXPECT_NE(e.Reason().find(c.reason_part), std::string::npos) << e.what();
            EXPECT_EQ(e.Offset(), c.offset);
        }
    }
    // As a picture stream stores it, a picture of no pixels is the empty picture.
    EXPECT_TRUE(DecodeBmp(BmpFile({.width = 0, .height = 37, .bits = 24}), "stream").Empty());
}

// Writes RLE codes, keeping the palette indexes of the row they write.
struct RleCodes {
    bool rle4 = false;
    std::vector<uint8_t> codes{};
    std::vector<int> row{};

    // `count` pixels of index a (RLE8), or of a and b in turn (RLE4).
    void Run(int count, int a, int b) {
        codes.push_back(static_cast<uint8_t>(count));
        codes.push_back(static_cast<uint8_t>(rle4 ? a << 4 | b : a));
        for (int i = 0; i < count; ++i) row.push_back(rle4 && i % 2 == 1 ? b : a);
    }
    // Indexes as they are (three or more), padded to 2 bytes.
    void Indexes(const std::vector<int>& indexes) {
        codes.push_back(0);
        codes.push_back(static_cast<uint8_t>(indexes.size()));
        size_t bytes = 0;
        for (size_t i = 0; i < indexes.size(); i += rle4 ? 2 : 1, ++bytes) {
            const int next = i + 1 < indexes.size() ? indexes[i + 1] : 0;
            codes.push_back(static_cast<uint8_t>(rle4 ? indexes[i] << 4 | next : indexes[i]));
        }
        if (bytes % 2 == 1) codes.push_back(0);
        row.insert(row.end(), indexes.begin(), indexes.end());
    }
    void EndOfRow() {
        codes.push_back(0);
        codes.push_back(0);
    }
};

// Some image tools write every RLE row out to its padded width (a multiple
// of 4 bytes): a picture whose width is not a multiple of 4 pixels (RLE8) or
// 8 pixels (RLE4) has a run, or indexes as they are, past its last pixel in
// every row. Those pixels are dropped; the others are the picture.
TEST(BmpCodec, RleRowsWrittenToTheirPaddedWidthKeepTheirPixels) {
    const std::vector<uint32_t> five = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    constexpr int kHeight = 3;
    constexpr int kSplit = 20;
    for (const bool rle4 : {false, true}) {
        for (int width = 60; width <= 64; ++width) {
            SCOPED_TRACE(std::string(rle4 ? "RLE4 " : "RLE8 ") + std::to_string(width));
            const int padded = rle4 ? (width + 7) / 8 * 8 : (width + 3) / 4 * 4;
            RleCodes rle{.rle4 = rle4};
            std::vector<std::vector<int>> rows;  // as stored, bottom-up
            for (int r = 0; r < kHeight; ++r) {
                std::vector<int> indexes;
                for (int x = 0; x < padded; ++x) indexes.push_back((x * 3 + r) % 5);
                rle.row.clear();
                if (r == 0) {  // indexes, then a run to the padded width
                    rle.Indexes({indexes.begin(), indexes.begin() + kSplit});
                    rle.Run(padded - kSplit, 4, 1);
                } else if (r == 1) {  // a run, then indexes to the padded width
                    rle.Run(kSplit, 2, 3);
                    rle.Indexes({indexes.begin() + kSplit, indexes.end()});
                } else {  // the whole padded row as indexes
                    rle.Indexes(indexes);
                }
                rle.EndOfRow();
                rows.push_back(rle.row);
            }
            rle.codes.push_back(0);
            rle.codes.push_back(1);
            const Bitmap32 b = DecodeBmp(BmpFile({.width = width,
                                                  .height = kHeight,
                                                  .bits = rle4 ? 4 : 8,
                                                  .compression = rle4 ? 2u : 1u,
                                                  .palette = five,
                                                  .stored = rle.codes}),
                                         "padded.bmp");
            ASSERT_EQ(b.Width(), width);
            ASSERT_EQ(b.Height(), kHeight);
            for (int y = 0; y < kHeight; ++y) {
                const std::vector<int>& row = rows[static_cast<size_t>(kHeight - 1 - y)];
                ASSERT_EQ(row.size(), static_cast<size_t>(padded));
                for (int x = 0; x < width; ++x)
                    EXPECT_EQ(b.Pixel(x, y),
                              0xFF000000u | five[static_cast<size_t>(row[static_cast<size_t>(x)])])
                        << "at " << x << "," << y;
            }
        }
    }
}

// The private memory this process maps, from /proc/self/status (0 when not
// told).
rlim_t MappedDataBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0) return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    return 0;
}

// 74 bytes of RLE8 declaring 17000 x 17000 pixels (1.16 GB once decoded),
// cut after their first row, are refused for their codes before the picture
// takes its memory: the process may map only 256 MB more meanwhile.
TEST(BmpCodec, CutRleFileIsRefusedBeforeThePictureTakesItsMemory) {
    const std::vector<uint8_t> file = BmpFile({.width = 17000,
                                               .height = 17000,
                                               .bits = 8,
                                               .compression = 1,
                                               .palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
                                               .stored = {4, 1, 0, 0}});
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_DATA, &before), 0);
    const rlim_t mapped = MappedDataBytes();
    ASSERT_GT(mapped, 0u);
    rlimit limited = before;
    limited.rlim_cur = mapped + (rlim_t{256} << 20);
    if (before.rlim_max != RLIM_INFINITY && limited.rlim_cur > before.rlim_max)
        GTEST_SKIP() << "the data limit is below what the test needs";
    ASSERT_EQ(setrlimit(RLIMIT_DATA, &limited), 0);
    std::string reason;
    try {
        DecodeBmp(file, "cut.bmp");
    } catch (const PictureError& e) {
        reason = e.Reason();
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
    }
    setrlimit(RLIMIT_DATA, &before);
    EXPECT_NE(reason.find("ends at row 1 of 17000"), std::string::npos) << reason;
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
