#pragma once
// The start of the JSON export of the current photograph: the situation read
// from the CSV file beside it and the JSON file it belongs in.

#include <memory>
#include <string>

#include "picking/situation.h"

namespace tv {

struct SituationExportStart {
    // Not empty when there is no export; the text for the user.
    std::string error;
    std::string csvPath;
    std::string jsonPath;  // the photograph's folder and the situation's file name
    std::unique_ptr<t_TWVSituation> situation;
};

// Finds the first "*.csv" file in the photograph's folder and reads it. No
// CSV file gives "Error! File not found: " and what was looked for; a CSV
// file that cannot be read, or whose "time" does not read, is refused with
// a message naming it (and the line), since no file name follows from it.
SituationExportStart StartSituationExport(const std::string& photographPath);

}  // namespace tv
