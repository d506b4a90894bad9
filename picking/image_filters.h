#pragma once
// The catalogue of the twenty named picture filters used by the filter
// toolbox and by "Find stripe": twelve convolution kernels, three black and
// white thresholds, four brightness shifts and a red-dominance map. Every
// filter changes a 32-bit picture in place, reads red, green and blue only
// and writes opaque pixels.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap32.h"

// A square kernel of signed coefficients, row by row, top row first.
using TImageFilter = std::vector<std::int8_t>;

// Appends the twenty filter names in catalogue order (the index of a name is
// its filter index).
void FillLinePickingFilterNames(std::vector<std::string>& p_names);

// Kernel, side length and normalise flag of the filter at p_index. Filters
// without a kernel (thresholds, shifts, the red map, or an index outside the
// catalogue) give an empty kernel, size 0 and no normalisation.
void GetLinePickingFilterKernel(int p_index, TImageFilter& pv_kernel, int& pv_size, bool& pv_normalise);

// Correlates the picture with the kernel (p_kernelWidth x p_kernelHeight
// coefficients), edges replicated, integer sums, optional normalisation by
// the coefficient sum (rounded half to even; a kernel summing to 0 is applied
// unnormalised), channels clamped to 0..255, alpha 255. pv_prepareMs and
// pv_filterMs receive the elapsed milliseconds of the preparation and of the
// filtering. A kernel with fewer coefficients than its sizes ask for leaves
// the picture unchanged.
void ApplyConvolutionFilter(TBitmap32& p_bitmap, bool p_normalise, const TImageFilter& p_kernel,
                            int p_kernelWidth, int p_kernelHeight, int& pv_prepareMs, int& pv_filterMs);

// White where round((R + G + B) / 3) > p_threshold, black elsewhere.
void FilterBinarise(TBitmap32& p_bitmap, std::uint8_t p_threshold);
// Adds p_delta to red, green and blue, clamped to 0..255.
void FilterLighten(TBitmap32& p_bitmap, std::int8_t p_delta);
// Grey levels by how much red exceeds both green and blue.
void FilterFluoRed(TBitmap32& p_bitmap, std::uint8_t p_threshold);

namespace tv {

inline constexpr int kLinePickingFilterCount = 20;

// Index of the filter with exactly this name, -1 when there is none.
int LinePickingFilterIndex(std::string_view p_name);

}  // namespace tv
