#include "picking/image_convolution.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tv {

std::int32_t RoundedQuotient(std::int64_t p_numerator, std::int64_t p_denominator) {
    if (p_denominator < 0) {
        p_numerator = -p_numerator;
        p_denominator = -p_denominator;
    }
    std::int64_t q = p_numerator / p_denominator;
    std::int64_t r = p_numerator % p_denominator;
    if (r < 0) {  // floor division
        --q;
        r += p_denominator;
    }
    if (2 * r > p_denominator || (2 * r == p_denominator && (q % 2 != 0))) ++q;
    return static_cast<std::int32_t>(q);
}

namespace {

// Half size of a kernel side: (side - 1) / 2 rounded half to even.
int HalfSide(int p_side) {
    return RoundedQuotient(p_side - 1, 2);
}

std::uint8_t ClampChannel(std::int32_t p_value) {
    return static_cast<std::uint8_t>(std::clamp(p_value, 0, 255));
}

}  // namespace

PreparedKernel::PreparedKernel(const std::int8_t* p_coefficients, int p_width, int p_height,
                               bool p_normalise) {
    if (p_coefficients == nullptr || p_width < 1 || p_height < 1) return;
    width_ = p_width;
    height_ = p_height;
    half_width_ = HalfSide(p_width);
    half_height_ = HalfSide(p_height);
    const std::size_t count = static_cast<std::size_t>(p_width) * static_cast<std::size_t>(p_height);
    coefficients_.assign(p_coefficients, p_coefficients + count);
    std::int32_t sum = 0, negative = 0, positive = 0;
    for (const std::int32_t k : coefficients_) {
        sum += k;
        (k < 0 ? negative : positive) += k;
    }
    sum_bound_ = 255 * std::max(positive, -negative);
    // A kernel summing to 0 cannot be normalised: it is applied as it is
    // rather than turning the picture black.
    if (!p_normalise || sum == 0) return;
    divisor_ = sum;
    table_min_ = 255 * negative;
    const std::int32_t table_max = 255 * positive;
    table_.resize(static_cast<std::size_t>(table_max - table_min_ + 1));
    for (std::int32_t s = table_min_; s <= table_max; ++s)
        table_[static_cast<std::size_t>(s - table_min_)] = ClampChannel(RoundedQuotient(s, divisor_));

    // Sums never negative and an odd divisor (no exact halves): a multiply
    // and shift replace the table, kept only when it gives the table's value
    // for every sum.
    if (negative != 0 || divisor_ % 2 == 0) return;
    const std::uint64_t d = static_cast<std::uint64_t>(divisor_);
    const std::uint64_t largest = 2 * static_cast<std::uint64_t>(table_max) + d;
    auto exact = [&](std::uint64_t magic, int shift) {
        for (std::int32_t s = 0; s <= table_max; ++s) {
            const std::uint64_t q = ((2 * static_cast<std::uint64_t>(s) + d) * magic) >> shift;
            if (std::min<std::uint64_t>(q, 255) != table_[static_cast<std::size_t>(s)]) return false;
        }
        return true;
    };
    auto magic_for = [&](int shift) { return ((std::uint64_t{1} << shift) + 2 * d - 1) / (2 * d); };
    // Numerators of 16 bits first try the high half of a 16-bit product.
    if (largest < 65536 && magic_for(16) < 65536 && exact(magic_for(16), 16)) {
        division_magic_ = static_cast<std::uint32_t>(magic_for(16));
        division_shift_ = 16;
        return;
    }
    for (int shift = 31; shift > 0; --shift) {
        const std::uint64_t magic = magic_for(shift);
        if (largest * magic >= (std::uint64_t{1} << 32)) continue;
        if (exact(magic, shift)) {
            division_magic_ = static_cast<std::uint32_t>(magic);
            division_shift_ = shift;
        }
        return;
    }
}

std::uint8_t PreparedKernel::ChannelOfSum(std::int32_t p_sum) const {
    if (divisor_ == 0) return ClampChannel(p_sum);
    return ClampChannel(RoundedQuotient(p_sum, divisor_));
}

namespace {

struct Tap {
    int row;
    int column;
    std::int32_t coefficient;
};

// Every pixel is handled as its four bytes in memory order (blue, green,
// red, alpha) widened to T: unpacking and packing are then plain widening and
// narrowing loops the compiler vectorises. The alpha lane is summed too and
// discarded.
constexpr int kLanes = 4;
static_assert(std::endian::native == std::endian::little, "pixels are read as the bytes B, G, R, A");

// Source row p_row (picture row) over picture columns p_first ..
// p_first + p_count - 1, each clamped to the picture (edge replication).
template <class T>
void UnpackRow(const PixelBlock& p_source, int p_row, int p_first, int p_count, int p_pictureWidth,
               T* p_plane) {
    const Color32* row = p_source.bits + static_cast<std::ptrdiff_t>(p_row - p_source.top) * p_source.stride;
    auto put_pixel = [&](int i, const Color32* pixel) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixel);
        for (int j = 0; j < kLanes; ++j) p_plane[kLanes * i + j] = static_cast<T>(bytes[j]);
    };
    // Columns left of the picture, inside it, right of it.
    const int inside_begin = std::clamp(-p_first, 0, p_count);
    const int inside_end = std::clamp(p_pictureWidth - p_first, inside_begin, p_count);
    for (int i = 0; i < inside_begin; ++i) put_pixel(i, row - p_source.left);
    const auto* inside = reinterpret_cast<const std::uint8_t*>(row + (p_first - p_source.left));
    T* __restrict plane = p_plane;
    for (int k = kLanes * inside_begin; k < kLanes * inside_end; ++k) plane[k] = static_cast<T>(inside[k]);
    for (int i = inside_end; i < p_count; ++i) put_pixel(i, row + (p_pictureWidth - 1 - p_source.left));
}

template <class T>
void AddTap(T* __restrict p_acc, const T* __restrict p_plane, std::int32_t p_k, std::size_t p_n) {
    if (p_k == 1) {
        for (std::size_t i = 0; i < p_n; ++i) p_acc[i] = static_cast<T>(p_acc[i] + p_plane[i]);
    } else if (p_k == -1) {
        for (std::size_t i = 0; i < p_n; ++i) p_acc[i] = static_cast<T>(p_acc[i] - p_plane[i]);
    } else {
        const T k = static_cast<T>(p_k);
        for (std::size_t i = 0; i < p_n; ++i) p_acc[i] = static_cast<T>(p_acc[i] + k * p_plane[i]);
    }
}

// A 3 x 3 kernel in one pass: the nine products summed in registers.
template <class T>
void Sum3x3(T* __restrict p_acc, const T* __restrict p_r0, const T* __restrict p_r1, const T* __restrict p_r2,
            const std::array<T, 9>& p_k, std::size_t p_n) {
    const T k0 = p_k[0], k1 = p_k[1], k2 = p_k[2], k3 = p_k[3], k4 = p_k[4], k5 = p_k[5], k6 = p_k[6],
            k7 = p_k[7], k8 = p_k[8];
    for (std::size_t i = 0; i < p_n; ++i)
        p_acc[i] = static_cast<T>(k0 * p_r0[i] + k1 * p_r0[i + kLanes] + k2 * p_r0[i + 2 * kLanes] +
                                  k3 * p_r1[i] + k4 * p_r1[i + kLanes] + k5 * p_r1[i + 2 * kLanes] +
                                  k6 * p_r2[i] + k7 * p_r2[i + kLanes] + k8 * p_r2[i + 2 * kLanes]);
}

// Writes the sums as channels, then makes every pixel opaque.
template <class T>
void PackClamped(const T* __restrict p_acc, Color32* p_out, int p_width) {
    auto* __restrict bytes = reinterpret_cast<std::uint8_t*>(p_out);
    const std::size_t n = kLanes * static_cast<std::size_t>(p_width);
    for (std::size_t k = 0; k < n; ++k)
        bytes[k] = static_cast<std::uint8_t>(std::clamp<std::int32_t>(p_acc[k], 0, 255));
    for (int x = 0; x < p_width; ++x) p_out[x] |= 0xFF000000u;
}

template <class T>
void PackTable(const T* __restrict p_acc, Color32* p_out, int p_width, const std::uint8_t* p_table,
               std::int32_t p_min) {
    auto* __restrict bytes = reinterpret_cast<std::uint8_t*>(p_out);
    const std::size_t n = kLanes * static_cast<std::size_t>(p_width);
    for (std::size_t k = 0; k < n; ++k)
        bytes[k] = (k % kLanes == kLanes - 1) ? std::uint8_t{255} : p_table[p_acc[k] - p_min];
}

template <class T>
void PackDivided(const T* __restrict p_acc, Color32* p_out, int p_width, std::uint32_t p_divisor,
                 std::uint32_t p_magic, int p_shift) {
    auto* __restrict bytes = reinterpret_cast<std::uint8_t*>(p_out);
    const std::size_t n = kLanes * static_cast<std::size_t>(p_width);
    if constexpr (sizeof(T) == 2) {
        // 16-bit lanes: the high half of a 16 x 16-bit product.
        if (p_shift == 16) {
            const auto magic = static_cast<std::uint16_t>(p_magic);
            const auto divisor = static_cast<std::uint16_t>(p_divisor);
            std::size_t k = 0;
#if defined(__SSE2__)
            const __m128i vd = _mm_set1_epi16(static_cast<short>(divisor));
            const __m128i vm = _mm_set1_epi16(static_cast<short>(magic));
            const __m128i v255 = _mm_set1_epi16(255);
            for (; k + 16 <= n; k += 16) {
                __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_acc + k));
                __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_acc + k + 8));
                a = _mm_min_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(a, a), vd), vm), v255);
                b = _mm_min_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(b, b), vd), vm), v255);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + k), _mm_packus_epi16(a, b));
            }
#endif
            for (; k < n; ++k) {
                const auto numerator = static_cast<std::uint16_t>(2 * p_acc[k] + divisor);
                const auto q =
                    static_cast<std::uint16_t>((static_cast<std::uint32_t>(numerator) * magic) >> 16);
                bytes[k] = static_cast<std::uint8_t>(q < 255 ? q : 255);
            }
            for (int x = 0; x < p_width; ++x) p_out[x] |= 0xFF000000u;
            return;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t q = ((2 * static_cast<std::uint32_t>(p_acc[k]) + p_divisor) * p_magic) >> p_shift;
        bytes[k] = static_cast<std::uint8_t>(std::min<std::uint32_t>(q, 255));
    }
    for (int x = 0; x < p_width; ++x) p_out[x] |= 0xFF000000u;
}

// The rows of the output rectangle, sums held in T (16 bits when no sum of
// the kernel can leave that range: twice the lanes of 32 bits).
template <class T>
void ConvolveRows(const PixelBlock& p_source, int p_pictureWidth, int p_pictureHeight,
                  const PreparedKernel& p_kernel, const PixelRect& p_out, Color32* p_destination,
                  std::ptrdiff_t p_destinationStride) {
    const int kw = p_kernel.Width(), kh = p_kernel.Height();
    const int hx = p_kernel.HalfWidth(), hy = p_kernel.HalfHeight();
    const int plane_columns = p_out.width + kw - 1;
    std::vector<Tap> taps;
    for (int r = 0; r < kh; ++r)
        for (int c = 0; c < kw; ++c)
            if (p_kernel.Coefficient(r, c) != 0) taps.push_back({r, c, p_kernel.Coefficient(r, c)});
    // Dense 3 x 3 kernels (most of the catalogue) sum in one pass.
    const bool is3x3 = kw == 3 && kh == 3 && taps.size() > 4;
    std::array<T, 9> k3x3{};
    if (is3x3)
        for (int i = 0; i < 9; ++i)
            k3x3[static_cast<std::size_t>(i)] = static_cast<T>(p_kernel.Coefficient(i / 3, i % 3));

    // A ring of kh unpacked source rows: a row keeps its slot (row mod kh)
    // for as long as any output row needs it.
    const std::size_t plane_size = kLanes * static_cast<std::size_t>(plane_columns);
    std::vector<T> ring(plane_size * static_cast<std::size_t>(kh));
    std::vector<int> ring_rows(static_cast<std::size_t>(kh), INT_MIN);
    // The row is summed in chunks that keep the sums in the first-level cache.
    constexpr int kChunk = 1024;
    std::vector<T> acc(kLanes * static_cast<std::size_t>(std::min(p_out.width, kChunk)));
    std::vector<const T*> row_planes(static_cast<std::size_t>(kh));

    for (int y = 0; y < p_out.height; ++y) {
        const int py = p_out.top + y;
        for (int r = 0; r < kh; ++r) {
            const int sr = std::clamp(py - hy + r, 0, p_pictureHeight - 1);
            const std::size_t slot = static_cast<std::size_t>(sr % kh);
            T* plane = ring.data() + slot * plane_size;
            if (ring_rows[slot] != sr) {
                UnpackRow(p_source, sr, p_out.left - hx, plane_columns, p_pictureWidth, plane);
                ring_rows[slot] = sr;
            }
            row_planes[static_cast<std::size_t>(r)] = plane;
        }
        Color32* out = p_destination + static_cast<std::ptrdiff_t>(y) * p_destinationStride;
        for (int x0 = 0; x0 < p_out.width; x0 += kChunk) {
            const int n = std::min(kChunk, p_out.width - x0);
            const std::size_t lanes = kLanes * static_cast<std::size_t>(n);
            const std::size_t offset = kLanes * static_cast<std::size_t>(x0);
            if (is3x3) {
                Sum3x3(acc.data(), row_planes[0] + offset, row_planes[1] + offset, row_planes[2] + offset,
                       k3x3, lanes);
            } else {
                std::fill_n(acc.begin(), lanes, T{0});
                for (const Tap& t : taps)
                    AddTap(acc.data(),
                           row_planes[static_cast<std::size_t>(t.row)] + offset + kLanes * t.column,
                           t.coefficient, lanes);
            }
            if (p_kernel.DivisionShift() > 0)
                PackDivided(acc.data(), out + x0, n, static_cast<std::uint32_t>(p_kernel.Divisor()),
                            p_kernel.DivisionMagic(), p_kernel.DivisionShift());
            else if (p_kernel.Normalised())
                PackTable(acc.data(), out + x0, n, p_kernel.NormalisedTable(), p_kernel.TableMinimum());
            else
                PackClamped(acc.data(), out + x0, n);
        }
    }
}

// Source row p_row over picture columns p_first .. p_first + p_count - 1,
// each clamped to the picture, copied as whole pixels.
void CopyRow(const PixelBlock& p_source, int p_row, int p_first, int p_count, int p_pictureWidth,
             Color32* p_plane) {
    const Color32* row = p_source.bits + static_cast<std::ptrdiff_t>(p_row - p_source.top) * p_source.stride;
    const int inside_begin = std::clamp(-p_first, 0, p_count);
    const int inside_end = std::clamp(p_pictureWidth - p_first, inside_begin, p_count);
    std::fill(p_plane, p_plane + inside_begin, row[-p_source.left]);
    std::copy(row + (p_first + inside_begin - p_source.left), row + (p_first + inside_end - p_source.left),
              p_plane + inside_begin);
    std::fill(p_plane + inside_end, p_plane + p_count, row[p_pictureWidth - 1 - p_source.left]);
}

// What a kernel with one non-zero coefficient k does to a channel v: the
// sum is k v, so a normalised kernel gives v back, and one that is not gives
// k v clamped to 0..255.
enum class SingleTapMap { Copy, Zero, Multiply };

// p_count pixels mapped, alpha made opaque.
void MapPixels(const Color32* __restrict p_in, Color32* __restrict p_out, int p_count, SingleTapMap p_map,
               std::int32_t p_k) {
    int x = 0;
    switch (p_map) {
        case SingleTapMap::Copy:
            for (; x < p_count; ++x) p_out[x] = p_in[x] | 0xFF000000u;
            return;
        case SingleTapMap::Zero:
            std::fill_n(p_out, p_count, 0xFF000000u);
            return;
        case SingleTapMap::Multiply:
            break;
    }
#if defined(__SSE2__)
    // k v for 0 < k <= 127 fits 16 bits; packing saturates to 0..255.
    const __m128i zero = _mm_setzero_si128();
    const __m128i vk = _mm_set1_epi16(static_cast<short>(p_k));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= p_count; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_in + x));
        const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), vk);
        const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), vk);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p_out + x),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; x < p_count; ++x) {
        const auto* in = reinterpret_cast<const std::uint8_t*>(p_in + x);
        auto* out = reinterpret_cast<std::uint8_t*>(p_out + x);
        for (int j = 0; j < kLanes - 1; ++j)
            out[j] = static_cast<std::uint8_t>(std::min<std::int32_t>(p_k * in[j], 255));
        out[kLanes - 1] = 255;
    }
}

// A kernel with one non-zero coefficient (at row p_tap.row, column
// p_tap.column) moves the picture and maps each channel on its own: no sums.
// Rows go through the same ring as the general path, so filtering in place
// reads unfiltered rows only.
void ConvolveSingleTap(const PixelBlock& p_source, int p_pictureWidth, int p_pictureHeight,
                       const PreparedKernel& p_kernel, const Tap& p_tap, const PixelRect& p_out,
                       Color32* p_destination, std::ptrdiff_t p_destinationStride) {
    const int kh = p_kernel.Height();
    const int hx = p_kernel.HalfWidth(), hy = p_kernel.HalfHeight();
    SingleTapMap map = SingleTapMap::Multiply;
    if (p_kernel.Normalised() || p_tap.coefficient == 1)
        map = SingleTapMap::Copy;
    else if (p_tap.coefficient <= 0)
        map = SingleTapMap::Zero;
    // Only the tap's own column of the window is read.
    const int first = p_out.left - hx + p_tap.column;
    std::vector<Color32> ring(static_cast<std::size_t>(p_out.width) * static_cast<std::size_t>(kh));
    std::vector<int> ring_rows(static_cast<std::size_t>(kh), INT_MIN);
    for (int y = 0; y < p_out.height; ++y) {
        const int py = p_out.top + y;
        const Color32* tap_row = nullptr;
        for (int r = 0; r < kh; ++r) {
            const int sr = std::clamp(py - hy + r, 0, p_pictureHeight - 1);
            const std::size_t slot = static_cast<std::size_t>(sr % kh);
            Color32* plane = ring.data() + slot * static_cast<std::size_t>(p_out.width);
            if (ring_rows[slot] != sr) {
                CopyRow(p_source, sr, first, p_out.width, p_pictureWidth, plane);
                ring_rows[slot] = sr;
            }
            if (r == p_tap.row) tap_row = plane;
        }
        MapPixels(tap_row, p_destination + static_cast<std::ptrdiff_t>(y) * p_destinationStride, p_out.width,
                  map, p_tap.coefficient);
    }
}

}  // namespace

void ConvolveBlock(const PixelBlock& p_source, int p_pictureWidth, int p_pictureHeight,
                   const PreparedKernel& p_kernel, const PixelRect& p_out, Color32* p_destination,
                   std::ptrdiff_t p_destinationStride) {
    if (!p_kernel.Valid() || p_out.width <= 0 || p_out.height <= 0 || p_pictureWidth <= 0 ||
        p_pictureHeight <= 0)
        return;
    int nonZero = 0;
    Tap tap{};
    for (int r = 0; r < p_kernel.Height(); ++r)
        for (int c = 0; c < p_kernel.Width(); ++c)
            if (p_kernel.Coefficient(r, c) != 0) {
                ++nonZero;
                tap = {r, c, p_kernel.Coefficient(r, c)};
            }
    if (nonZero == 1) {
        ConvolveSingleTap(p_source, p_pictureWidth, p_pictureHeight, p_kernel, tap, p_out, p_destination,
                          p_destinationStride);
        return;
    }
    if (p_kernel.SumBound() <= 32767)
        ConvolveRows<std::int16_t>(p_source, p_pictureWidth, p_pictureHeight, p_kernel, p_out, p_destination,
                                   p_destinationStride);
    else
        ConvolveRows<std::int32_t>(p_source, p_pictureWidth, p_pictureHeight, p_kernel, p_out, p_destination,
                                   p_destinationStride);
}

void ConvolvePicture(Bitmap32& p_picture, const PreparedKernel& p_kernel) {
    if (p_picture.Empty()) return;
    const PixelBlock block{p_picture.Bits(), p_picture.Width(), 0, 0, p_picture.Width(), p_picture.Height()};
    ConvolveBlock(block, p_picture.Width(), p_picture.Height(), p_kernel,
                  {0, 0, p_picture.Width(), p_picture.Height()}, p_picture.Bits(), p_picture.Width());
}

}  // namespace tv
