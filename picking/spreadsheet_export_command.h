#pragma once
// "Excel export" without the window: the study's line goes into the
// spreadsheet open in LibreOffice Calc (when the user says so; left open and
// unsaved there) or into a workbook file the user chooses (saved whole or
// not at all). The questions and the result go through the prompter.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picking/spreadsheet_backend.h"

class t_TWVProject;
class t_TervaneSoftware;

namespace tv {

class Prompter;

struct SpreadsheetExportCommand {
    // The file dialog's preparation (none: the dialog is not prepared).
    t_TervaneSoftware* software = nullptr;
    // The photograph shown: the file dialog starts in its folder.
    std::string photograph;
    // The study whose line is written (none: an empty line, which matches
    // no header).
    const t_TWVProject* study = nullptr;
    // The running LibreOffice Calc: its open spreadsheets, and the
    // connection to its current one.
    std::function<std::vector<std::string>()> openCalcSpreadsheets;
    std::function<std::unique_ptr<SpreadsheetBackend>()> connectToCurrentCalcDocument;
};

// Says how many values were written and where, or that nothing was and
// why. False when nothing was written.
bool ExportStudyToSpreadsheet(const SpreadsheetExportCommand& p_command, Prompter& p_prompter);

}  // namespace tv
