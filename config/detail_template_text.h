#pragma once
// Text comparisons of the production-detail templates: names and identifiers
// match without regard to letter case (ASCII and Latin-1 letters fold), shared
// choice lists are matched lower-cased and trimmed, and template sets sort in
// a fixed alphabetical order that does not depend on the machine's locale.

#include <string>
#include <string_view>

namespace tv {

// ASCII and Latin-1 capitals turned to small letters; other characters kept.
std::string LowerCaseText(std::string_view text);
// Alphabetical order that still tells letter case apart: letters compare
// without regard to case first, then a small letter comes before its
// capital, then the bytes decide.
bool TemplateNameLess(std::string_view a, std::string_view b);

}  // namespace tv
