/*
 * Matches file names against masks with "*" and "?", ignoring ASCII case, in one greedy pass that
 * remembers only the last star.
 */
#include "foundation/file_mask.h"

#include "foundation/text_helpers.h"

namespace tv {

bool MatchesFileMask(std::string_view name, std::string_view mask) {
    // The shortcut is needed for "*.*", which the general loop would not match against a name
    // without a dot.
    if (mask == "*.*" || mask == "*") return true;
    // Greedy matching with one backtrack point: linear in practice, no recursion.
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace tv
