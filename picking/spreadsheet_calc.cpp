#include "picking/spreadsheet_calc.h"

namespace tv {

std::vector<std::string> OpenCalcSpreadsheets() {
    return {};
}

std::unique_ptr<SpreadsheetBackend> ConnectToCalc(const std::string&, bool, const std::string&) {
    throw SpreadsheetError("LibreOffice Calc cannot be reached.");
}

}  // namespace tv
