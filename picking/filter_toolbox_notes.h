#pragma once
// The two notes of the filter toolbox that tell the user what the picture
// history and the convolution do beyond what the controls show: the memory
// the history may hold, and a normalised kernel whose coefficients sum to 0
// being applied as it is.

#include <string>

namespace tv {

class BitmapHistory;

// "History: <held> MB of <budget> MB", then ", <n> earlier step(s) dropped"
// once the cap made the history drop pictures.
std::string HistoryMemoryNote(const BitmapHistory& p_history);

// Empty, unless "Normalized filter" is ticked for a convolution whose
// coefficients sum to 0: such a kernel cannot be normalised and is applied
// as it is.
std::string KernelNormalisationNote(int p_filterIndex, bool p_normalized);

}  // namespace tv
