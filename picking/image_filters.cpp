/*
 * Holds the table of twenty filters: each a name, a kernel side (0 when it has no kernel), a
 * normalise flag and up to 25 coefficients read row by row. A kernel fetched by index goes to
 * ApplyConvolutionFilter, which prepares it once and then filters the whole picture in place
 * through the convolution engine, timing both steps separately. The threshold, brightness and
 * red-dominance filters rewrite each pixel directly.
 */
#include "picking/image_filters.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "picking/image_convolution.h"

namespace {

// The array holds 25 coefficients so a 5 x 5 kernel fits; only the first size x size are read, and
// shorter lists are padded with zeros.
struct FilterEntry {
    const char* name;
    int size;  // 0: no kernel
    bool normalise;
    std::array<std::int8_t, 25> kernel;
};

// clang-format off
const std::array<FilterEntry, tv::kLinePickingFilterCount> kCatalogue{{
    {"MORE CONTRAST", 3, false, {0, -1, 0, -1, 5, -1, 0, -1, 0}},
    {"BLUR", 3, true, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"ADJUST EDGES", 3, false, {0, 0, 0, -1, 1, 0, 0, 0, 0}},
    {"DETECT EDGES", 3, false, {0, 1, 0, 1, -4, 1, 0, 1, 0}},
    {"REPOUSSAGE", 3, false, {2, -1, 0, -1, 1, 1, 0, 1, 2}},
    {"EDGES SOBEL HORIZ", 3, false, {-1, 0, 1, -2, 0, 2, -1, 0, 1}},
    {"EDGES SOBEL VERT Top:White ; Bottom:Black", 3, false, {1, 2, 1, 0, 0, 0, -1, -2, -1}},
    {"EDGES SOBEL VERT Top:Black ; Bottom:White", 3, false, {-1, -2, -1, 0, 0, 0, 1, 2, 1}},
    {"EDGES PREWITT HORIZ", 3, false, {-1, 0, 1, -1, 0, 1, -1, 0, 1}},
    {"EDGES PREWITT VERT", 3, false, {1, 1, 1, 0, 0, 0, -1, -1, -1}},
    {"MZ", 5, false, {-1, -2, -3, -2, -1,
                      0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0,
                      1, 2, 3, 2, 1}},
    {"LIGHTEN*2 (CONV)", 3, false, {0, 0, 0, 0, 2, 0, 0, 0, 0}},
    {"BINARISE S64", 0, false, {}},
    {"BINARISE S128", 0, false, {}},
    {"BINARISE S192", 0, false, {}},
    {"LIGHTEN -20", 0, false, {}},
    {"LIGHTEN -10", 0, false, {}},
    {"LIGHTEN 10", 0, false, {}},
    {"LIGHTEN 20", 0, false, {}},
    {"FLUORED", 0, false, {}},
}};
// clang-format on

using Clock = std::chrono::steady_clock;

int ElapsedMs(Clock::time_point p_since) {
    // The duration is truncated to whole milliseconds, so a step under 1 ms reads 0.
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - p_since).count());
}

std::uint8_t ChannelClamped(int p_value) {
    return static_cast<std::uint8_t>(std::clamp(p_value, 0, 255));
}

}  // namespace

void FillLinePickingFilterNames(std::vector<std::string>& p_names) {
    for (const FilterEntry& f : kCatalogue) p_names.emplace_back(f.name);
}

void GetLinePickingFilterKernel(int p_index, TImageFilter& pv_kernel, int& pv_size, bool& pv_normalise) {
    pv_kernel.clear();
    pv_size = 0;
    pv_normalise = false;
    if (p_index < 0 || p_index >= tv::kLinePickingFilterCount) return;
    const FilterEntry& f = kCatalogue[static_cast<std::size_t>(p_index)];
    if (f.size == 0) return;
    pv_size = f.size;
    pv_normalise = f.normalise;
    // Only size x size values are copied (9 for a 3 x 3 kernel), so the padding zeros never reach
    // the caller.
    pv_kernel.assign(f.kernel.begin(), f.kernel.begin() + f.size * f.size);
}

void ApplyConvolutionFilter(TBitmap32& p_bitmap, bool p_normalise, const TImageFilter& p_kernel,
                            int p_kernelWidth, int p_kernelHeight, int& pv_prepareMs, int& pv_filterMs) {
    const Clock::time_point start = Clock::now();
    pv_prepareMs = 0;
    pv_filterMs = 0;
    // The product is taken in size_t so large sizes cannot overflow; on refusal both timings stay
    // 0 and the picture is untouched.
    if (p_kernelWidth < 1 || p_kernelHeight < 1 ||
        static_cast<std::size_t>(p_kernelWidth) * static_cast<std::size_t>(p_kernelHeight) > p_kernel.size())
        return;
    const tv::PreparedKernel kernel(p_kernel.data(), p_kernelWidth, p_kernelHeight, p_normalise);
    pv_prepareMs = ElapsedMs(start);
    const Clock::time_point filtering = Clock::now();
    tv::ConvolvePicture(p_bitmap, kernel);
    pv_filterMs = ElapsedMs(filtering);
}

void FilterBinarise(TBitmap32& p_bitmap, std::uint8_t p_threshold) {
    // round(s / 3) > t  <=>  s > 3 t + 1 for a whole sum s (no exact halves).
    const unsigned limit = 3u * p_threshold + 1u;
    TColor32* p = p_bitmap.Bits();
    const std::size_t n = p_bitmap.PixelCount();
    for (std::size_t i = 0; i < n; ++i) {
        const TColor32 c = p[i];
        // Sum of the three colour bytes, at most 765. With threshold 128 the limit is 385: s = 385
        // gives 128.33, rounded to 128, not above the threshold, so black; s = 386 gives 129, so
        // white.
        const unsigned s = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
        p[i] = s > limit ? 0xFFFFFFFFu : 0xFF000000u;
    }
}

void FilterLighten(TBitmap32& p_bitmap, std::int8_t p_delta) {
    // Byte by byte in memory order (the alpha byte too, set opaque after):
    // a plain loop of clamped additions the compiler vectorises.
    auto* bytes = reinterpret_cast<std::uint8_t*>(p_bitmap.Bits());
    const std::size_t n = p_bitmap.ByteCount();
    // The addition is done in int before clamping, so 250 + 20 becomes 255 and 5 - 10 becomes 0
    // instead of wrapping; alpha shifts too, which the next loop undoes.
    for (std::size_t k = 0; k < n; ++k) bytes[k] = ChannelClamped(bytes[k] + p_delta);
    TColor32* p = p_bitmap.Bits();
    const std::size_t pixels = p_bitmap.PixelCount();
    for (std::size_t i = 0; i < pixels; ++i) p[i] |= 0xFF000000u;
}

void FilterFluoRed(TBitmap32& p_bitmap, std::uint8_t p_threshold) {
    // The levels a, 0.75a, 0.5a and 0.25a compared in quarters: exact, like
    // the real comparisons they stand for.
    const int a4 = 4 * p_threshold, a3 = 3 * p_threshold, a2 = 2 * p_threshold, a1 = p_threshold;
    TColor32* p = p_bitmap.Bits();
    const std::size_t n = p_bitmap.PixelCount();
    for (std::size_t i = 0; i < n; ++i) {
        const TColor32 c = p[i];
        // Differences are scaled by 4 so the quarter levels compare as whole numbers. With
        // threshold 40 (a4 = 160, a3 = 120), R - G = 35 and R - B = 50 give min(140, 200) = 140,
        // above 120 only, so 0xFF888888.
        const int dg = 4 * (static_cast<int>(tv::RedOf(c)) - static_cast<int>(tv::GreenOf(c)));
        const int db = 4 * (static_cast<int>(tv::RedOf(c)) - static_cast<int>(tv::BlueOf(c)));
        const int both = std::min(dg, db);
        // Red not exceeding both other channels by more than a quarter of the threshold stays
        // opaque black.
        TColor32 out = 0xFF000000u;
        if (both > a4)
            out = 0xFFFFFFFFu;
        else if (both > a3)
            out = 0xFF888888u;
        else if (both > a2)
            out = 0xFF444444u;
        else if (both > a1)
            out = 0xFF222222u;
        p[i] = out;
    }
}

namespace tv {

// Linear search with exact, case-sensitive matching; the first matching entry's index is returned.
int LinePickingFilterIndex(std::string_view p_name) {
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        if (p_name == kCatalogue[i].name) return static_cast<int>(i);
    return -1;
}

}  // namespace tv
