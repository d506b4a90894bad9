#pragma once
// LibreOffice Calc as a spreadsheet back end, driven over its UNO bridge. The
// program reaches a Calc instance that is already running and accepts UNO
// connections; it never starts one itself.

#include <memory>
#include <string>
#include <vector>

#include "picking/spreadsheet_backend.h"

namespace tv {

// The names of the spreadsheet documents open in a reachable Calc instance;
// empty when none runs, none can be reached or none has a spreadsheet open.
std::vector<std::string> OpenCalcSpreadsheets();

// Connects to the running Calc instance. With `exportInOpenedFile` the
// document is the one named `workBookName` (the current one when the name is
// empty); otherwise `fileName` is opened beside the documents already open.
// Raises SpreadsheetError when Calc cannot be reached or the document found.
std::unique_ptr<SpreadsheetBackend> ConnectToCalc(const std::string& fileName, bool exportInOpenedFile,
                                                  const std::string& workBookName);

}  // namespace tv
