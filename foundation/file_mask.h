#pragma once
// File-name masks with "*" and "?", compared without regard to ASCII case
// as the masks of files from Windows expect. "*.*" matches every name, also
// those without a dot.

#include <string_view>

namespace tv {

bool MatchesFileMask(std::string_view name, std::string_view mask);

// True when the text holds "*" or "?".
bool HasWildcards(std::string_view text);

}  // namespace tv
