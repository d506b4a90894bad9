#pragma once
// Writes a situation as JSON, members in a fixed order and numbers with
// fixed decimals, which is why the text is built here rather than by a
// generic JSON library.

#include <string>
#include <string_view>

#include "picking/situation.h"

namespace tv {

// The JSON text of the situation; human readable (line breaks and
// indentation, CR LF, a final CR LF) with withCarriageReturns.
std::string SaveToJSONString(const t_TWVSituation& situation, bool p_withCariageReturns);

// Re-lays out compact JSON text for reading: one member or element per line,
// two spaces per nesting level, CR LF line ends and a final CR LF.
std::string FormatJsonForReading(std::string_view compact);

// The JSON string literal of text (quotes and standard escapes).
std::string JsonQuoted(std::string_view text);

}  // namespace tv
