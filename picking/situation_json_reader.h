#pragma once
// Reads a situation JSON file's text back into a situation.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// offset where the parser stopped (for a text that parses but is not an
// object, where its value begins; for one nested too deep, where the
// container too many opens) and what was wrong there.
//
// The read is tolerant: a member of another type than the file's layout
// gives is read as text or as a number (0 when its text is none), and a
// "SAILS" that is not an array, an element that is not an object or a
// member the program does not know is skipped. Each such change is given in
// pv_changes (when given) with the member's path from the root:
// "SAILS", "SAILS[0].shape[0].camber", "TELLTALE[2]". Writing the situation
// back loses or changes those members.
struct SituationJsonFailure {
    std::optional<std::uint64_t> offset;
    std::string reason;
};
struct SituationJsonChange {
    std::string path;
    std::string what;  // "a text where a number stands, read as 0"
};
bool LoadDataFromJSONString(t_TWVSituation& situation, std::string_view p_string, bool p_loadSailData,
                            bool p_loadParamsData, SituationJsonFailure* pv_failure = nullptr,
                            std::vector<SituationJsonChange>* pv_changes = nullptr);

}  // namespace tv
