#pragma once
// Reads a situation JSON file's text back into a situation.

#include <string_view>

#include "picking/situation.h"

namespace tv {

// With loadSailData the sails are replaced by the text's; with
// loadParamsData the date-time, comment and recorded entries are. Text that
// is not a JSON object changes nothing and gives false. An invalid "date" or
// "time" raises EConvertError and changes nothing.
bool LoadDataFromJSONString(t_TWVSituation& situation, std::string_view p_string, bool p_loadSailData,
                            bool p_loadParamsData);

}  // namespace tv
