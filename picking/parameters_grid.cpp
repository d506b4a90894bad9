/*
 * Converts between a study's index-matched name and value lists and the rows of the parameter
 * grid, matching names ignoring case through FindNameIgnoringCase. ParametersGridRows lays the
 * study over the global names; StudyParametersFromGrid rebuilds the study's lists from the rows
 * after a cell edit.
 */
#include "picking/parameters_grid.h"

#include "foundation/text_helpers.h"
#include "picking/situation.h"

namespace tv {

int FindNameIgnoringCase(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (tv::SameTextIgnoringCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

std::vector<ParameterRow> ParametersGridRows(const std::vector<std::string>& globalNames,
                                             const StudyParameters& study) {
    std::vector<ParameterRow> rows;
    for (const std::string& name : globalNames) {
        const int i = FindNameIgnoringCase(study.names, name);
        // A name whose index has no value, because the values are shorter than the names, shows
        // empty.
        const bool has = i >= 0 && static_cast<std::size_t>(i) < study.values.size();
        rows.push_back({name, has ? study.values[static_cast<std::size_t>(i)] : std::string()});
    }
    return rows;
}

StudyParameters StudyParametersFromGrid(const std::vector<ParameterRow>& rows, const std::string& editedKey,
                                        const std::string& editedValue) {
    StudyParameters study;
    for (const ParameterRow& row : rows) {
        const std::string value = tv::TrimBlanks(row.value);
        // Blank rows are dropped, so clearing a cell removes that parameter from the study.
        if (value.empty()) continue;
        study.names.push_back(row.key);
        study.values.push_back(value);
    }
    // The edited cell may not have reached the rows yet.
    const std::string value = tv::TrimBlanks(editedValue);
    const int i = FindNameIgnoringCase(study.names, editedKey);
    // An edited key not among the kept rows is not added, and an empty edited value changes
    // nothing.
    if (!value.empty() && i >= 0) study.values[static_cast<std::size_t>(i)] = value;
    return study;
}

}  // namespace tv
