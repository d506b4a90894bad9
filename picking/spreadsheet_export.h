#pragma once
// The spreadsheet export of a study: one line of values written into the
// first sheet of a workbook the user prepared with header texts in its rows
// 1 and 2 (columns A to IU). A header is matched without regard to case:
// - a profile value: its name (with "Angle" made "Twist"), a blank and the
//   profile's height as the shortest decimal of its single-precision value
//   ("Camber 60", "Camber 27.5"); a profile analysed in 3D takes its height
//   from "3D-Height" and keeps its value names ("3D-Camber 60");
// - a measuring tool's value: its export name;
// - a study parameter: its name.
// Values are written as the general text of the single-precision value with
// up to 15 significant digits (33.3 gives 33.2999992370605). Row 1 holds
// headers, and row 2 too when any of its cells holds a text that is not a
// number. The line goes into the first row below the header rows whose cells
// are empty in every column written, so an export never overwrites a header
// or an earlier line.

#include <cstdint>
#include <string>
#include <vector>

#include "picking/parameters_grid.h"

class t_Tableur;
class t_outilMesure;
class t_outilMesureList;

namespace tv {

struct SpreadsheetExportInputs {
    const t_outilMesureList* profiles = nullptr;
    const t_outilMesureList* tools = nullptr;
    StudyParameters parameters;
};

// One value the study offers: the header it goes under and its text.
struct SpreadsheetExportValue {
    std::string header;
    std::string text;
};

// The values in export order: profiles, tools, then parameters.
std::vector<SpreadsheetExportValue> SpreadsheetExportValues(const SpreadsheetExportInputs& p_inputs);

// The text a value is written as.
std::string SpreadsheetValueText(float p_value);

struct SpreadsheetExportResult {
    std::int32_t written = 0;  // cells written
    std::int32_t row = 0;      // the row written, 0 when none
    // Headers whose cell could not be written (a message was shown for each).
    std::vector<std::string> failed;
};

// Writes the study's line into the first sheet (made current) of the
// workbook; saves nothing. Headers not found are skipped silently.
SpreadsheetExportResult ExportToSpreadsheet(t_Tableur& p_spreadsheet,
                                            const SpreadsheetExportInputs& p_inputs);

}  // namespace tv
