/*
 * Builds the two notes of the filter toolbox as plain text: the history's held memory against its
 * budget, and the warning for a normalised kernel that sums to 0.
 */
#include "picking/filter_toolbox_notes.h"

#include <numeric>

#include "picking/bitmap_history.h"
#include "picking/image_filters.h"

namespace tv {

namespace {

std::string Megabytes(std::size_t bytes) {
    // Rounds to the nearest MB by adding half a MB first: 1,572,864 bytes gives 2 MB, 1,048,575
    // gives 1 MB.
    const std::size_t mb = (bytes + (std::size_t{1} << 19)) >> 20;  // rounded
    return std::to_string(mb) + " MB";
}

}  // namespace

std::string HistoryMemoryNote(const BitmapHistory& p_history) {
    std::string note =
        "History: " + Megabytes(p_history.HeldBytes()) + " of " + Megabytes(p_history.ByteBudget());
    const int dropped = p_history.DroppedCount();
    if (dropped > 0)
        note += ", " + std::to_string(dropped) +
                (dropped == 1 ? " earlier step dropped" : " earlier steps dropped");
    return note;
}

std::string KernelNormalisationNote(int p_filterIndex, bool p_normalized) {
    if (!p_normalized) return {};
    TImageFilter kernel;
    int size = 0;
    bool normalise = false;
    GetLinePickingFilterKernel(p_filterIndex, kernel, size, normalise);
    // A filter whose kernel comes back empty gets no note.
    if (kernel.empty()) return {};
    const int sum = std::accumulate(kernel.begin(), kernel.end(), 0);
    if (sum != 0) return {};
    return "The coefficients of this filter sum to 0: it is applied without normalisation.";
}

}  // namespace tv
