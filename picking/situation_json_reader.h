#pragma once
// Reads a situation JSON file's text back into a situation.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "picking/situation.h"

namespace tv {

// With loadSailData the sails are replaced by the text's; with
// loadParamsData the date-time, comment and recorded entries are. Text that
// is not a JSON object changes nothing and gives false. An invalid "date" or
// "time" raises EConvertError and changes nothing. Root members are read in
// file order with repeated names kept: only the first "date", "time" and
// "comment" and the first "SAILS" array are the situation's own, any other
// member (a recorded entry of the same name) is an entry.
//
// When the text is refused and pv_failure is given, it says why: the byte
// offset where the parser stopped (none for a text that parses but is not
// an object, or nests too deep) and what was wrong there.
struct SituationJsonFailure {
    std::optional<std::uint64_t> offset;
    std::string reason;
};
bool LoadDataFromJSONString(t_TWVSituation& situation, std::string_view p_string, bool p_loadSailData,
                            bool p_loadParamsData, SituationJsonFailure* pv_failure = nullptr);

}  // namespace tv
