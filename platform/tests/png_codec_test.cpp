/*
 * Checks the PNG codec against pictures it wrote itself, small files made by another writer,
 * damaged byte streams, and 16-bit files that libpng writes here on the spot. The 16-bit path runs
 * from a Png16 description through EncodePng16, which packs big-endian rows and hands them to
 * WritePng16, and then to DecodePng. Expected8 works out, from the same samples, the 8-bit pixel
 * each one should become. Every decode failure is expected as a PictureError that carries the name
 * passed to DecodePng and a non-empty reason.
 */
#include "platform/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <string>
#include <vector>

#include "platform/tests/picture_fixtures.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

TEST(PngCodec, RoundTripIsPixelExactWithAlpha) {
    // Both routes are checked: in memory through EncodePng and DecodePng, and on disk through
    // WritePngFile and ReadPngFile. In each case the pixels must match exactly.
    const Bitmap32 source = test::TestPicture(41, 29, /*with_alpha=*/true);
    const std::vector<uint8_t> bytes = EncodePng(source);
    EXPECT_TRUE(LooksLikePng(bytes));
    EXPECT_TRUE(DecodePng(bytes, "mem").SamePixels(source));
    test::TempDir dir;
    WritePngFile(dir / "a.png", source);
    EXPECT_TRUE(ReadPngFile(dir / "a.png").SamePixels(source));
    // A default Bitmap32 cannot be encoded and must raise PictureError rather than give bytes.
    EXPECT_THROW(EncodePng(Bitmap32()), PictureError);
}

// Palette, grey and grey+alpha files made with an independent writer (PIL),
// 3 x 2 pixels each: see testdata/platform/README.
TEST(PngCodec, ReadsPaletteAndGreyFiles) {
    struct Case {
        const char* file;
        // Row-major: expected[y][x] is compared with At(x, y).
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
        // ASSERT stops the case before the pixel loop can index a picture of the wrong size.
        ASSERT_EQ(b.Width(), 3);
        ASSERT_EQ(b.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(b.At(x, y), c.expected[y][x]) << std::hex << x << "," << y;
    }
}

TEST(PngCodec, MalformedFilesGiveAClearError) {
    const std::vector<uint8_t> good = EncodePng(test::TestPicture(32, 32, true));
    std::vector<uint8_t> bad_crc = good;
    // XOR with 0xFF flips every bit of the middle byte, so the chunk holding it no longer matches
    // its CRC.
    bad_crc[good.size() / 2] ^= 0xFF;
    // IHDR width and height at bytes 16..23: 100000 x 100000.
    std::vector<uint8_t> huge = good;
    // Offset 16 lies past the 8-byte signature and IHDR's 4-byte length and 4-byte type; width and
    // height are stored big-endian.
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
        // Reaching ADD_FAILURE means DecodePng accepted the bytes. Any PictureError passes,
        // provided it names the file and gives a reason.
        try {
            DecodePng(c.file, "bad.png");
            ADD_FAILURE() << "no error";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.File(), "bad.png");
            EXPECT_FALSE(e.Reason().empty());
        }
    }
}

// What a 16-bit file says of its colours besides the samples.
enum class ColourChunk { None, Srgb, Gamma22, IccOnly };

// A 16-bit PNG written by libpng itself: samples in file order, channels of
// each pixel together.
struct Png16 {
    int width;
    int height;
    int colour_type;  // PNG_COLOR_TYPE_*
    bool interlaced;
    ColourChunk chunk;
    // Holds width * height * ChannelsOf(colour_type) values, each a full 0..65535 sample.
    std::vector<png_uint_16> samples;
};

// Gives the samples per pixel for the four non-palette colour types; RGB_ALPHA falls to the
// default of 4.
int ChannelsOf(int colour_type) {
    switch (colour_type) {
        case PNG_COLOR_TYPE_GRAY:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

// The smallest ICC profile libpng takes: a header (display class, the
// picture's colour space, XYZ connection space, D50) and no tags.
std::vector<png_byte> TinyIccProfile(bool grey) {
    // The ICC size field is the first four bytes, big-endian, so 132 fits in byte 3 alone. Every
    // other byte stays zero except the fields written below.
    std::vector<png_byte> p(132, 0);
    const auto put = [&p](size_t at, const char* four) { std::copy(four, four + 4, p.begin() + at); };
    p[3] = 132;
    p[8] = 0x02, p[9] = 0x10;
    put(12, "mntr");
    put(16, grey ? "GRAY" : "RGB ");
    put(20, "XYZ ");
    put(36, "acsp");
    const png_byte d50[12] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
    std::copy(d50, d50 + 12, p.begin() + 68);
    return p;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    // The io pointer is the output vector that WritePng16 registered, so each block libpng emits
    // is appended in order.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Only plain data lives on this frame: libpng's errors jump back into it.
bool WritePng16(const Png16& spec, png_bytepp rows, const std::vector<png_byte>& icc,
                std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to this point. setjmp then returns nonzero, both
    // structs are freed, and the caller gets false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Output goes to AppendBytes instead of a FILE; no flush callback is given.
    png_set_write_fn(png, out, AppendBytes, nullptr);
    // Bit depth is always 16; Adam7 is chosen when interlaced is set.
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width), static_cast<png_uint_32>(spec.height), 16,
                 spec.colour_type, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (spec.chunk == ColourChunk::Srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (spec.chunk == ColourChunk::Gamma22) png_set_gAMA_fixed(png, info, 45455);
    // At most one colour chunk is written per file, and only the IccOnly case carries the profile.
    if (spec.chunk == ColourChunk::IccOnly)
        png_set_iCCP(png, info, "editor", PNG_COMPRESSION_TYPE_BASE, icc.data(),
                     static_cast<png_uint_32>(icc.size()));
    // png_write_png writes the header, the chunks and every row in one call from the row pointers
    // set here. PNG_TRANSFORM_IDENTITY keeps the bytes as given.
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<uint8_t> EncodePng16(const Png16& spec) {
    const int channels = ChannelsOf(spec.colour_type);
    // Example: a 2 x 2 RGB file has 2 * 3 * 2 = 12 bytes a row and 24 in all. The 7 x 5 RGB case
    // has 42 a row and 210 in all.
    const size_t row_bytes = static_cast<size_t>(spec.width) * channels * 2;
    std::vector<png_byte> bytes(row_bytes * static_cast<size_t>(spec.height));
    // Each sample takes two bytes, high byte first, so 1000 (0x03E8) becomes 0x03, 0xE8.
    for (size_t i = 0; i < spec.samples.size(); ++i) {
        bytes[2 * i] = static_cast<png_byte>(spec.samples[i] >> 8);  // PNG samples are big-endian
        bytes[2 * i + 1] = static_cast<png_byte>(spec.samples[i]);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(spec.height));
    // The row pointers point into bytes, which stays alive until WritePng16 has returned.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = bytes.data() + y * row_bytes;
    // Grey and grey+alpha files (fewer than 3 channels) get a grey profile and the rest an RGB
    // one, so the profile's colour space matches the image.
    const std::vector<png_byte> icc = TinyIccProfile(channels < 3);
    std::vector<uint8_t> out;
    // A failed write is reported, and the case goes on with whatever bytes were appended.
    if (!WritePng16(spec, rows.data(), icc, &out)) ADD_FAILURE() << "libpng could not write the test file";
    return out;
}

// The 8-bit pixel a 16-bit file's own samples give.
Color32 Expected8(const Png16& spec, size_t pixel) {
    const int channels = ChannelsOf(spec.colour_type);
    // The pixel index times the channel count finds the pixel's first sample.
    const png_uint_16* s = spec.samples.data() + pixel * static_cast<size_t>(channels);
    // Rounds v / 257, the step between the 16-bit and 8-bit scales: 32896 gives 128, 1000 gives
    // 3.89 and so 4, 40000 gives 155.64 and so 156, and 65535 gives 255.
    const auto to8 = [](png_uint_16 v) { return static_cast<uint8_t>(std::lround(v / 257.0)); };
    const bool grey = channels < 3;
    const bool alpha = channels == 2 || channels == 4;
    // Grey repeats its one sample in all three colour channels. Alpha comes from the last sample,
    // or is 255 when the type has none.
    return MakeColor32(to8(s[0]), to8(grey ? s[0] : s[1]), to8(grey ? s[0] : s[2]),
                       alpha ? to8(s[channels - 1]) : uint8_t{255});
}

// Photo editors and raw converters write 16-bit files with their sRGB
// values and, mostly, no gamma chunk: they are shown as their values say,
// as are those that state sRGB or a 2.2 gamma.
TEST(PngCodec, SixteenBitFilesGiveTheirOwnValuesInEightBits) {
    // Mid-tones (128, 64, 32 x 257), the ends, and values between two 8-bit steps.
    const std::vector<png_uint_16> rgb = {32896, 16448, 8224,  0,     65535, 1000,  // row 0
                                          40000, 20000, 51000, 65535, 0,     12345};
    const std::vector<png_uint_16> rgba = {32896, 16448, 8224,  65535, 65535, 1000,  0,     32896,  // row 0
                                           40000, 20000, 51000, 16448, 12345, 60000, 30000, 1000};
    const std::vector<png_uint_16> grey = {32896, 16448, 8224, 1000};
    const std::vector<png_uint_16> grey_alpha = {32896, 65535, 16448, 32896, 8224, 8224, 60000, 100};
    std::vector<png_uint_16> big(7 * 5 * 3);  // odd sizes fill every interlace pass unevenly
    // Multiplying by 7919 modulo 65536 spreads the values over the whole 16-bit range, so
    // neighbouring samples differ widely.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<png_uint_16>((i * 7919u) % 65536u);
    struct Case {
        const char* name;
        Png16 spec;
    } cases[] = {
        {"rgb, no gamma", {2, 2, PNG_COLOR_TYPE_RGB, false, ColourChunk::None, rgb}},
        {"rgba, no gamma", {2, 2, PNG_COLOR_TYPE_RGB_ALPHA, false, ColourChunk::None, rgba}},
        {"grey, no gamma", {2, 2, PNG_COLOR_TYPE_GRAY, false, ColourChunk::None, grey}},
        {"grey+alpha, no gamma", {2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, false, ColourChunk::None, grey_alpha}},
        {"rgb interlaced, no gamma", {7, 5, PNG_COLOR_TYPE_RGB, true, ColourChunk::None, big}},
        {"rgb, ICC profile only", {2, 2, PNG_COLOR_TYPE_RGB, false, ColourChunk::IccOnly, rgb}},
        {"grey, ICC profile only", {2, 2, PNG_COLOR_TYPE_GRAY, false, ColourChunk::IccOnly, grey}},
        {"rgb, sRGB", {2, 2, PNG_COLOR_TYPE_RGB, false, ColourChunk::Srgb, rgb}},
        {"rgba, gamma 1/2.2", {2, 2, PNG_COLOR_TYPE_RGB_ALPHA, false, ColourChunk::Gamma22, rgba}},
        {"rgb interlaced, sRGB", {7, 5, PNG_COLOR_TYPE_RGB, true, ColourChunk::Srgb, big}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap32 b = DecodePng(EncodePng16(c.spec), "16-bit.png");
        ASSERT_EQ(b.Width(), c.spec.width);
        ASSERT_EQ(b.Height(), c.spec.height);
        // The pixel index y * width + x follows the row-major sample order EncodePng16 wrote.
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                EXPECT_EQ(b.Pixel(x, y), Expected8(c.spec, static_cast<size_t>(y) * c.spec.width + x))
                    << std::hex << "at " << std::dec << x << "," << y;
    }
}

}  // namespace
}  // namespace tv
