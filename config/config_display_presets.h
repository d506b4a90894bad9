#pragma once
// The named 3D display presets: 40 switches stored as a string of "1" and
// "0", completed when written by an older version with fewer switches.

#include <string>
#include <vector>

#include "config/config_record.h"

// Names the preset and sets its flags from `p_flags`: flag j is set when
// character j is "1"; flags beyond the string (or beyond 40) are cleared.
void InitConfigVisuFromFlags(t_configVisu& p_visu, const std::string& p_name, const std::string& p_flags);

namespace tv {

// The 40 flags as stored: "1" or "0" each.
std::string ConfigVisuFlagsText(const t_configVisu& visu);

// The presets of a first start: four for the viewer edition, five otherwise.
std::vector<t_configVisu> DefaultDisplayPresets(bool isViewer);

}  // namespace tv
