#pragma once
// The study's values of the global parameters and the two-column grid
// ("Parameter", "Value") in which the main window shows and edits them.

#include <string>
#include <vector>

#include "foundation/text_helpers.h"

namespace tv {

// A study's parameters: names and their values, index for index.
struct StudyParameters {
    std::vector<std::string> names;
    std::vector<std::string> values;
};

struct ParameterRow {
    std::string key;
    std::string value;
};

// One row per global parameter, in list order, with the study's value for
// that name (found ignoring case), empty when the study has none.
std::vector<ParameterRow> ParametersGridRows(const std::vector<std::string>& globalNames,
                                             const StudyParameters& study);

// The study's parameters after a grid cell was left: every row with a
// non-empty trimmed value, in grid order; then the edited value, trimmed and
// not empty, replaces the value of its key when that key is among them.
StudyParameters StudyParametersFromGrid(const std::vector<ParameterRow>& rows, const std::string& editedKey,
                                        const std::string& editedValue);

// Index of the first name equal to name ignoring case; -1 when none.
int FindNameIgnoringCase(const std::vector<std::string>& names, const std::string& name);

}  // namespace tv
