#pragma once
// The convolution engine behind the image filters: a kernel laid over the
// picture without flipping, edge pixels replicated, integer sums per channel,
// optional normalisation by the coefficient sum, results clamped to 0..255 and
// written opaque. It works on any rectangle of a picture, reading only the
// source block it is given, so a whole picture can be filtered in place and a
// few tiles of it can be filtered on their own with the same results.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap32.h"

namespace tv {

// A kernel ready to be applied: coefficients row by row (top row first), the
// half sizes, and the table that turns a normalised sum into a channel.
class PreparedKernel {
public:
    // p_coefficients holds at least p_width x p_height values; the sizes must
    // be at least 1 (else the kernel is invalid and filters nothing). A
    // normalised kernel whose coefficients sum to 0 stays unnormalised.
    PreparedKernel(const std::int8_t* p_coefficients, int p_width, int p_height, bool p_normalise);

    bool Valid() const { return width_ > 0 && height_ > 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Columns left of the pixel and rows above it covered by the kernel.
    int HalfWidth() const { return half_width_; }
    int HalfHeight() const { return half_height_; }
    std::int32_t Coefficient(int p_row, int p_column) const {
        return coefficients_[static_cast<std::size_t>(p_row * width_ + p_column)];
    }
    bool Normalised() const { return divisor_ != 0; }
    // The coefficient sum a normalised kernel divides by (0 when not normalised).
    std::int32_t Divisor() const { return divisor_; }
    // The channel value of an integer sum (rounded quotient when normalised,
    // then clamped to 0..255).
    std::uint8_t ChannelOfSum(std::int32_t p_sum) const;

    // Largest magnitude a channel sum can reach (255 x the larger of the
    // positive and the negative coefficient sums).
    std::int32_t SumBound() const { return sum_bound_; }
    // Internal to the engine: the lookup from sum to channel when normalised.
    const std::uint8_t* NormalisedTable() const { return table_.data(); }
    std::int32_t TableMinimum() const { return table_min_; }
    // Internal to the engine: for sums that are never negative and an odd
    // divisor d, the rounded quotient is (2 sum + d) / (2 d), computed as
    // ((2 sum + d) x magic) >> shift; shift is 0 when this does not apply.
    std::uint32_t DivisionMagic() const { return division_magic_; }
    int DivisionShift() const { return division_shift_; }

private:
    int width_ = 0;
    int height_ = 0;
    int half_width_ = 0;
    int half_height_ = 0;
    std::vector<std::int32_t> coefficients_;
    std::int32_t divisor_ = 0;  // 0 when not normalised
    std::vector<std::uint8_t> table_;
    std::int32_t table_min_ = 0;
    std::int32_t sum_bound_ = 0;
    std::uint32_t division_magic_ = 0;
    int division_shift_ = 0;
};

// A block of a picture's pixels: picture columns left..left+width-1 and rows
// top..top+height-1, rows `stride` pixels apart.
struct PixelBlock {
    const Color32* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Rectangle of picture pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Filters the pixels of p_out (a rectangle of a picture of p_pictureWidth x
// p_pictureHeight) into p_destination (p_out.width x p_out.height, rows
// p_destinationStride apart). Neighbours outside the picture take the nearest
// edge pixel; every clamped neighbour must lie inside p_source. The
// destination may be the source's own pixels when p_out covers the whole
// source block: rows are copied before they are overwritten, so every output
// sees unfiltered neighbours only.
void ConvolveBlock(const PixelBlock& p_source, int p_pictureWidth, int p_pictureHeight,
                   const PreparedKernel& p_kernel, const PixelRect& p_out, Color32* p_destination,
                   std::ptrdiff_t p_destinationStride);

// The whole picture filtered in place.
void ConvolvePicture(Bitmap32& p_picture, const PreparedKernel& p_kernel);

// Rounds p_numerator / p_denominator to the nearest integer, exact halves to
// the even neighbour (p_denominator not 0).
std::int32_t RoundedQuotient(std::int64_t p_numerator, std::int64_t p_denominator);

}  // namespace tv
