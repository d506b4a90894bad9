#pragma once
// Reads a situation JSON file's text back into a situation.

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
bool LoadDataFromJSONString(t_TWVSituation& situation, std::string_view p_string, bool p_loadSailData,
                            bool p_loadParamsData);

}  // namespace tv
