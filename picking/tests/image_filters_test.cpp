/*
 * Tests the picture filters used for line picking: the named catalogue and its kernels, the
 * per-pixel binarise, lighten and red-map filters, and ApplyConvolutionFilter. The convolution is
 * checked against ReferenceConvolution, a slow, direct version, on seeded random pictures and
 * kernels. These runs include extreme coefficients, normalised sums of both parities, pictures
 * thinner than the kernel and single-coefficient kernels. Helpers build uniform or random
 * pictures, fetch catalogue kernels and format colours in hexadecimal so that failures show
 * readable values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "picking/image_filters.h"

namespace {

using tv::MakeColor32;

TBitmap32 Uniform(int w, int h, TColor32 c) {
    return TBitmap32(w, h, c);
}

// Every pixel is a full 32-bit draw from the generator, so alpha is random too; the caller's seed
// makes each run repeat the same picture.
TBitmap32 RandomPicture(int w, int h, std::mt19937& rng) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Pixel(x, y) = static_cast<TColor32>(rng());
    return b;
}

// A plain correlation written the obvious way: a padded copy with replicated
// edges, the kernel laid unflipped, sums per channel, the quotient rounded by
// the floating-point unit (nearest, halves to even), clamping, alpha 255.
TBitmap32 ReferenceConvolution(const TBitmap32& src, const TImageFilter& k, int kw, int kh, bool normalise) {
    const int w = src.Width(), h = src.Height();
    // Half-widths of the kernel: 1 for a width of 3, 2 for 5; the padded copy grows by that much
    // on each side.
    const int hx = static_cast<int>(std::nearbyint((kw - 1) / 2.0));
    const int hy = static_cast<int>(std::nearbyint((kh - 1) / 2.0));
    const int pw = w + 2 * hx, ph = h + 2 * hy;
    std::vector<int> padded[3];
    // Coordinates outside the picture clamp to the nearest edge pixel; channel c is read from bit
    // 16 - 8c upward, so channel 0 is bits 16 to 23 and channel 2 the lowest byte.
    for (int c = 0; c < 3; ++c) {
        padded[c].resize(static_cast<std::size_t>(pw * ph));
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                padded[c][static_cast<std::size_t>(y * pw + x)] = static_cast<int>(
                    (src.Pixel(std::clamp(x - hx, 0, w - 1), std::clamp(y - hy, 0, h - 1)) >> (16 - 8 * c)) &
                    0xFF);
    }
    double s = 0;
    // The coefficient sum serves as the divisor when normalising.
    for (int i = 0; i < kw * kh; ++i) s += k[static_cast<std::size_t>(i)];
    TBitmap32 out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int ch[3];
            for (int c = 0; c < 3; ++c) {
                // The window's top-left is padded (x, y), so the kernel's centre falls on source
                // pixel (x, y).
                const int* p = padded[c].data() + y * pw + x;
                long sum = 0;
                for (int r = 0; r < kh; ++r)
                    for (int q = 0; q < kw; ++q)
                        sum += k[static_cast<std::size_t>(r * kw + q)] * p[r * pw + q];
                double v = static_cast<double>(sum);
                // Divides only for a non-zero sum, rounding to nearest with ties to even under the
                // default rounding mode; unnormalised and zero-sum results are only clamped. For
                // example, blur's nine ones on a channel of 100 give 900, and 900 / 9 = 100.
                if (normalise && s != 0) v = std::nearbyint(v / s);
                ch[c] = static_cast<int>(std::clamp(v, 0.0, 255.0));
            }
            out.Pixel(x, y) = MakeColor32(static_cast<std::uint8_t>(ch[0]), static_cast<std::uint8_t>(ch[1]),
                                          static_cast<std::uint8_t>(ch[2]));
        }
    return out;
}

// A catalogue entry as GetLinePickingFilterKernel fills it: the coefficients of a square kernel,
// its side length and its normalise flag.
struct Kernel {
    TImageFilter k;
    int size = 0;
    bool normalise = false;
};

Kernel CatalogueKernel(int index) {
    Kernel k;
    GetLinePickingFilterKernel(index, k.k, k.size, k.normalise);
    return k;
}

TBitmap32 Convolved(TBitmap32 b, const Kernel& k, bool normalise) {
    // Both out-values start at -1 so that the checks below prove the call wrote them.
    int prepare = -1, filter = -1;
    ApplyConvolutionFilter(b, normalise, k.k, k.size, k.size, prepare, filter);
    EXPECT_GE(prepare, 0);
    EXPECT_GE(filter, 0);
    return b;
}

std::string Hex(TColor32 c) {
    char buf[16];
    // Eight hex digits, top byte first, so a failing comparison shows the whole pixel.
    std::snprintf(buf, sizeof buf, "%08X", c);
    return buf;
}

TEST(ImageFilters, CatalogueNamesKernelsAndFlags) {
    const std::vector<std::string> expected = {"MORE CONTRAST",
                                               "BLUR",
                                               "ADJUST EDGES",
                                               "DETECT EDGES",
                                               "REPOUSSAGE",
                                               "EDGES SOBEL HORIZ",
                                               "EDGES SOBEL VERT Top:White ; Bottom:Black",
                                               "EDGES SOBEL VERT Top:Black ; Bottom:White",
                                               "EDGES PREWITT HORIZ",
                                               "EDGES PREWITT VERT",
                                               "MZ",
                                               "LIGHTEN*2 (CONV)",
                                               "BINARISE S64",
                                               "BINARISE S128",
                                               "BINARISE S192",
                                               "LIGHTEN -20",
                                               "LIGHTEN -10",
                                               "LIGHTEN 10",
                                               "LIGHTEN 20",
                                               "FLUORED"};
    std::vector<std::string> names{"already there"};
    // Names are appended after what the vector already holds, so the 20 catalogue names follow the
    // existing entry.
    FillLinePickingFilterNames(names);
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()), expected);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(tv::LinePickingFilterIndex(expected[static_cast<std::size_t>(i)]), i);
    // Lookup is by exact, case-sensitive name.
    EXPECT_EQ(tv::LinePickingFilterIndex("blur"), -1);

    const Kernel blur = CatalogueKernel(1);
    EXPECT_EQ(blur.size, 3);
    EXPECT_TRUE(blur.normalise);
    EXPECT_EQ(blur.k, TImageFilter(9, 1));
    const Kernel sobel = CatalogueKernel(6);
    // Index 6 puts 1 2 1 on the upper row and -1 -2 -1 on the lower.
    EXPECT_EQ(sobel.k, (TImageFilter{1, 2, 1, 0, 0, 0, -1, -2, -1}));
    EXPECT_FALSE(sobel.normalise);
    const Kernel mz = CatalogueKernel(10);
    EXPECT_EQ(mz.size, 5);
    ASSERT_EQ(mz.k.size(), 25u);
    EXPECT_EQ(mz.k[2], -3);
    EXPECT_EQ(mz.k[22], 3);
    for (int i : {0, 2, 3, 4, 5, 7, 8, 9, 11}) EXPECT_FALSE(CatalogueKernel(i).normalise) << i;
    // No kernel: empty, size 0, not normalised, also outside the catalogue.
    for (int i : {12, 15, 19, 20, -1, 1000}) {
        // Prefilled with non-empty values to prove that every output is overwritten for the
        // binarise, lighten and fluored entries and for indexes outside the catalogue.
        Kernel k{{1, 2}, 7, true};
        GetLinePickingFilterKernel(i, k.k, k.size, k.normalise);
        EXPECT_TRUE(k.k.empty()) << i;
        EXPECT_EQ(k.size, 0) << i;
        EXPECT_FALSE(k.normalise) << i;
    }
}

// Uniform pictures give the colour times the coefficient sum (a one-pixel
// picture too, and the borders of a larger one, by edge replication).
TEST(ImageFilters, UniformPicturesGiveColourTimesCoefficientSum) {
    // The input has alpha 17; every expected result is opaque.
    const TColor32 colour = MakeColor32(100, 60, 30, 17);
    struct Case {
        int index;
        TColor32 expected;
    };
    const TColor32 black = MakeColor32(0, 0, 0);
    // Expected values are the colour times the coefficient sum, clamped, and divided by the sum
    // when normalised. Index 11 doubles 100, 60, 30. Index 4 turns 30 into 150, a sum of 5 that
    // clamps 60 and 100 to 255. Zero-sum kernels give black.
    const Case cases[] = {
        {0, MakeColor32(100, 60, 30)},
        {1, MakeColor32(100, 60, 30)},
        {2, black},
        {3, black},
        {4, MakeColor32(255, 255, 150)},
        {5, black},
        {6, black},
        {7, black},
        {8, black},
        {9, black},
        {10, black},
        {11, MakeColor32(200, 120, 60)},
    };
    for (const Case& c : cases) {
        const Kernel k = CatalogueKernel(c.index);
        // A single pixel exercises replication alone: the whole kernel reads that one pixel.
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{7, 5}}) {
            const TBitmap32 out = Convolved(Uniform(w, h, colour), k, k.normalise);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(Hex(out.Pixel(x, y)), Hex(c.expected))
                        << "filter " << c.index << " at " << x << "," << y << " of " << w << "x" << h;
        }
    }
}

TEST(ImageFilters, VerticalSobelOnWhiteAboveBlack) {
    const int w = 6, h = 8;
    TBitmap32 band(w, h, MakeColor32(0, 0, 0));
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w; ++x) band.Pixel(x, y) = MakeColor32(255, 255, 255);
    const TBitmap32 top_white = Convolved(band.Clone(), CatalogueKernel(6), false);
    const TBitmap32 top_black = Convolved(band.Clone(), CatalogueKernel(7), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows 3 and 4 border the edge. For row 3 the row above is white and the row below
            // black, so 4 x 255 - 0 = 1020, which clamps to 255; row 4 sees white row 3 above and
            // gets the same. Elsewhere both neighbours match and the sum is 0, and the opposite
            // kernel gives -1020, clamped to black.
            const bool touches = y == h / 2 - 1 || y == h / 2;
            EXPECT_EQ(top_white.Pixel(x, y), touches ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
            EXPECT_EQ(top_black.Pixel(x, y), 0xFF000000u) << x << "," << y;
        }
}

TEST(ImageFilters, PerPixelFilters) {
    struct Case {
        const char* what;
        TColor32 in;
        void (*apply)(TBitmap32&);
        TColor32 expected;
    };
    // Binarise is strictly above the threshold: the grey of 128, 128, 129 stays black at 128.
    // Lighten adds to each channel with clamping. FluoRed needs red minus green and red minus blue
    // both above a level, trying the threshold and then its 0.75, 0.5 and 0.25 fractions; 140,
    // 100, 100 at 45 gives 40, above 33.75 but not 45, so 888888.
    const Case cases[] = {
        {"grey 128 is not above 128", MakeColor32(128, 128, 129, 0),
         [](TBitmap32& b) { FilterBinarise(b, 128); }, 0xFF000000u},
        {"grey 129 is", MakeColor32(128, 129, 129, 0), [](TBitmap32& b) { FilterBinarise(b, 128); },
         0xFFFFFFFFu},
        {"grey 64 at S64", MakeColor32(64, 64, 64), [](TBitmap32& b) { FilterBinarise(b, 64); }, 0xFF000000u},
        {"white at S192", MakeColor32(255, 255, 255), [](TBitmap32& b) { FilterBinarise(b, 192); },
         0xFFFFFFFFu},
        {"lighten -20 floors at 0", MakeColor32(10, 30, 255, 0), [](TBitmap32& b) { FilterLighten(b, -20); },
         MakeColor32(0, 10, 235)},
        {"lighten 20 caps at 255", MakeColor32(250, 0, 100, 3), [](TBitmap32& b) { FilterLighten(b, 20); },
         MakeColor32(255, 20, 120)},
        {"lighten -10", MakeColor32(5, 10, 11), [](TBitmap32& b) { FilterLighten(b, -10); },
         MakeColor32(0, 0, 1)},
        {"fluored white", MakeColor32(200, 100, 100), [](TBitmap32& b) { FilterFluoRed(b, 45); },
         0xFFFFFFFFu},
        {"fluored 40 > 33.75", MakeColor32(140, 100, 100), [](TBitmap32& b) { FilterFluoRed(b, 45); },
         0xFF888888u},
        {"fluored 23 > 22.5", MakeColor32(123, 100, 100), [](TBitmap32& b) { FilterFluoRed(b, 45); },
         0xFF444444u},
        {"fluored 12 > 11.25", MakeColor32(112, 100, 100), [](TBitmap32& b) { FilterFluoRed(b, 45); },
         0xFF222222u},
        {"fluored 11 not > 11.25", MakeColor32(111, 100, 100), [](TBitmap32& b) { FilterFluoRed(b, 45); },
         0xFF000000u},
        {"fluored needs both", MakeColor32(200, 100, 190), [](TBitmap32& b) { FilterFluoRed(b, 45); },
         0xFF000000u},
        {"fluored equal is not above", MakeColor32(145, 100, 100), [](TBitmap32& b) { FilterFluoRed(b, 45); },
         0xFF888888u},
        {"fluored grey", MakeColor32(100, 100, 100), [](TBitmap32& b) { FilterFluoRed(b, 45); }, 0xFF000000u},
        {"fluored threshold 0, red above", MakeColor32(1, 0, 0), [](TBitmap32& b) { FilterFluoRed(b, 0); },
         0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        TBitmap32 b(3, 2, c.in);
        c.apply(b);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(Hex(b.Pixel(x, y)), Hex(c.expected)) << c.what;
    }
    // Default-constructed pictures are empty, and the per-pixel filters must accept them.
    TBitmap32 empty;
    FilterBinarise(empty, 1);
    FilterLighten(empty, 1);
    FilterFluoRed(empty, 1);
    EXPECT_TRUE(empty.Empty());
}

// The red map against its definition in real arithmetic, for every green and
// blue under full red and under a middle red.
TEST(ImageFilters, RedMapMatchesItsDefinition) {
    for (const int threshold : {0, 1, 2, 45, 100, 203, 255}) {
        for (const int red : {255, 128}) {
            TBitmap32 b(256, 256);
            // x holds blue and y green, so the 256 x 256 picture covers every pair at this red.
            for (int g = 0; g < 256; ++g)
                for (int bl = 0; bl < 256; ++bl)
                    b.Pixel(bl, g) = MakeColor32(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(g),
                                                 static_cast<std::uint8_t>(bl));
            FilterFluoRed(b, static_cast<std::uint8_t>(threshold));
            int mismatches = 0;
            for (int g = 0; g < 256; ++g)
                for (int bl = 0; bl < 256; ++bl) {
                    // Computed in double, so fractional levels such as 0.75 x 45 = 33.75 are
                    // compared exactly.
                    const double dg = red - g, db = red - bl, a = threshold;
                    auto above = [&](double level) { return dg > level && db > level; };
                    const TColor32 expected = above(a)          ? 0xFFFFFFFFu
                                              : above(0.75 * a) ? 0xFF888888u
                                              : above(0.5 * a)  ? 0xFF444444u
                                              : above(0.25 * a) ? 0xFF222222u
                                                                : 0xFF000000u;
                    mismatches += b.Pixel(bl, g) != expected;
                }
            EXPECT_EQ(mismatches, 0) << "threshold " << threshold << " red " << red;
        }
    }
}

// Every catalogue kernel, with and without normalisation, and random kernels
// with extreme coefficients, against the plain reference on random pictures.
TEST(ImageFilters, ConvolutionMatchesPlainReference) {
    // Seeded so that a failing case repeats.
    std::mt19937 rng(25);
    const TBitmap32 picture = RandomPicture(257, 131, rng);
    // Indexes 0 to 11 are the catalogue entries with kernels; each one runs both normalised and
    // not, whatever its own flag says.
    for (int index = 0; index < 12; ++index) {
        const Kernel k = CatalogueKernel(index);
        for (bool normalise : {false, true}) {
            const TBitmap32 ours = Convolved(picture.Clone(), k, normalise);
            EXPECT_TRUE(ours.SamePixels(ReferenceConvolution(picture, k.k, k.size, k.size, normalise)))
                << "filter " << index << " normalise " << normalise;
        }
    }
    std::uniform_int_distribution<int> coefficient(-128, 127);
    // Sizes include non-square and one-wide kernels.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 3}, {5, 5}, {3, 5}, {5, 1}, {7, 3}};
    for (const auto& [kw, kh] : sizes) {
        for (bool normalise : {false, true}) {
            TImageFilter k(static_cast<std::size_t>(kw * kh));
            for (auto& c : k) c = static_cast<std::int8_t>(coefficient(rng));
            // Forces the most negative int8 coefficient so that the extreme is always covered.
            k[0] = -128;
            TBitmap32 ours = picture.Clone();
            int prepare = 0, filter = 0;
            ApplyConvolutionFilter(ours, normalise, k, kw, kh, prepare, filter);
            EXPECT_TRUE(ours.SamePixels(ReferenceConvolution(picture, k, kw, kh, normalise)))
                << kw << "x" << kh << " normalise " << normalise;
        }
    }
    // Non-negative kernels, normalised by an odd and by an even sum.
    std::uniform_int_distribution<int> positive(0, 127);
    for (const auto& [kw, kh] : {std::pair{3, 3}, std::pair{5, 5}})
        for (int parity : {1, 0}) {
            TImageFilter k(static_cast<std::size_t>(kw * kh));
            int sum = 0;
            for (auto& c : k) sum += (c = static_cast<std::int8_t>(positive(rng)));
            // When the sum's parity is wrong, the first coefficient moves by one, up from 0 and
            // otherwise down, which flips the parity and stays within 0 to 127.
            if (sum % 2 != parity) k[0] = static_cast<std::int8_t>(k[0] == 0 ? 1 : k[0] - 1);
            TBitmap32 ours = picture.Clone();
            int prepare = 0, filter = 0;
            ApplyConvolutionFilter(ours, true, k, kw, kh, prepare, filter);
            EXPECT_TRUE(ours.SamePixels(ReferenceConvolution(picture, k, kw, kh, true)))
                << kw << "x" << kh << " parity " << parity;
        }
    // Thin pictures: every pixel is an edge pixel.
    for (const auto& [w, h] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 2}}) {
        const TBitmap32 thin = RandomPicture(w, h, rng);
        const Kernel mz = CatalogueKernel(10);
        // A 5 x 5 kernel on pictures 1 or 2 pixels across: every window reaches past the picture
        // and reads replicated edges.
        EXPECT_TRUE(
            Convolved(thin.Clone(), mz, false).SamePixels(ReferenceConvolution(thin, mz.k, 5, 5, false)));
    }
}

// Kernels with one non-zero coefficient take a direct path (a shift and a
// per-channel map): every place of the coefficient, every kind of value,
// normalised or not, also on pictures thinner than the kernel.
TEST(ImageFilters, SingleCoefficientKernelsMatchPlainReference) {
    std::mt19937 rng(9);
    const TBitmap32 pictures[] = {RandomPicture(61, 37, rng), RandomPicture(1, 5, rng),
                                  RandomPicture(6, 2, rng)};
    const std::pair<int, int> sizes[] = {{3, 3}, {1, 1}, {5, 3}, {1, 5}};
    for (const auto& picture : pictures)
        for (const auto& [kw, kh] : sizes)
            for (int place = 0; place < kw * kh; ++place)
                for (int value : {-128, -1, 1, 2, 3, 127})
                    for (bool normalise : {false, true}) {
                        // One coefficient is set and the rest are zero, at each position and with
                        // values at both int8 extremes.
                        TImageFilter k(static_cast<std::size_t>(kw * kh), 0);
                        k[static_cast<std::size_t>(place)] = static_cast<std::int8_t>(value);
                        TBitmap32 ours = picture.Clone();
                        int prepare = 0, filter = 0;
                        ApplyConvolutionFilter(ours, normalise, k, kw, kh, prepare, filter);
                        ASSERT_TRUE(ours.SamePixels(ReferenceConvolution(picture, k, kw, kh, normalise)))
                            << picture.Width() << "x" << picture.Height() << " kernel " << kw << "x" << kh
                            << " place " << place << " value " << value << " normalise " << normalise;
                    }
}

// Normalised quotients round halves to the even neighbour.
TEST(ImageFilters, NormalisationRoundsHalvesToEven) {
    const TImageFilter k{0, 1, 0, 1, 0, 1, 0, 1, 0};  // sum 4
    TBitmap32 b(3, 1);
    b.Pixel(0, 0) = MakeColor32(0, 0, 0);
    b.Pixel(1, 0) = MakeColor32(2, 6, 10);
    b.Pixel(2, 0) = MakeColor32(0, 0, 0);
    // Middle pixel: above and below replicate itself, left and right are 0,
    // so the sum is 2 x channel and the quotient channel / 2.
    int prepare = 0, filter = 0;
    ApplyConvolutionFilter(b, true, k, 3, 3, prepare, filter);
    EXPECT_EQ(Hex(b.Pixel(1, 0)), Hex(MakeColor32(1, 3, 5)));
    TBitmap32 c(3, 1);
    c.Pixel(1, 0) = MakeColor32(1, 3, 5);  // halves 0.5, 1.5, 2.5
    ApplyConvolutionFilter(c, true, k, 3, 3, prepare, filter);
    // Channels 1, 3 and 5 give sums 2, 6 and 10; divided by 4 they are 0.5, 1.5 and 2.5, which
    // round to 0, 2 and 2.
    EXPECT_EQ(Hex(c.Pixel(1, 0)), Hex(MakeColor32(0, 2, 2)));
}

TEST(ImageFilters, ZeroSumKernelIsNotNormalised) {
    std::mt19937 rng(7);
    const TBitmap32 picture = RandomPicture(20, 11, rng);
    // The coefficients of these catalogue entries sum to zero, so asking for normalisation must
    // change nothing.
    for (int index : {2, 3, 5, 6, 7, 8, 9, 10}) {
        const Kernel k = CatalogueKernel(index);
        EXPECT_TRUE(Convolved(picture.Clone(), k, true).SamePixels(Convolved(picture.Clone(), k, false)))
            << index;
    }
}

TEST(ImageFilters, BadKernelArgumentsLeaveThePicture) {
    std::mt19937 rng(3);
    const TBitmap32 picture = RandomPicture(9, 7, rng);
    struct Case {
        TImageFilter k;
        int kw, kh;
    };
    // An empty kernel, 8 coefficients for a 3 x 3 kernel, a zero width, a negative height, and 9
    // coefficients for a 5 x 5 kernel.
    const Case cases[] = {{{}, 3, 3},
                          {TImageFilter(8, 1), 3, 3},
                          {TImageFilter(9, 1), 0, 3},
                          {TImageFilter(9, 1), 3, -1},
                          {TImageFilter(9, 1), 5, 5}};
    for (const Case& c : cases) {
        TBitmap32 b = picture.Clone();
        int prepare = -1, filter = -1;
        ApplyConvolutionFilter(b, true, c.k, c.kw, c.kh, prepare, filter);
        EXPECT_TRUE(b.SamePixels(picture)) << c.kw << "x" << c.kh << " with " << c.k.size();
        // A refused call leaves the picture as it was and sets both out-values to 0.
        EXPECT_EQ(prepare, 0);
        EXPECT_EQ(filter, 0);
    }
    TBitmap32 empty;
    int prepare = 0, filter = 0;
    // An empty picture with a valid kernel is accepted and stays empty.
    ApplyConvolutionFilter(empty, false, CatalogueKernel(1).k, 3, 3, prepare, filter);
    EXPECT_TRUE(empty.Empty());
}

}  // namespace
