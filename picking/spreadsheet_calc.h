#pragma once
// LibreOffice Calc as a spreadsheet back end, driven over its UNO bridge. The
// program reaches a Calc instance that is already running and accepts UNO
// connections; it never starts one itself. For Calc to be reachable, start it
// with
//     soffice --accept="pipe,name=tervane_vision;urp;"
// (the environment variable TERVANE_CALC_PIPE names another pipe).
//
// The UNO calls are made by a small Python program shipped with Tervane-Vision
// (calc_bridge.py in share/tervane-vision beside the program's bin folder, or
// the file TERVANE_CALC_BRIDGE names), run by Debian's /usr/bin/python3 with
// python3-uno. It answers one request per line; every answer has a time limit
// and the helper ends with the back end. The back end never closes, saves or
// quits anything the user has open: the workbook stays open, unsaved, for the
// user to look at and keep.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picking/spreadsheet_backend.h"

namespace tv {

// The names of the spreadsheet documents open in a reachable Calc instance;
// empty when none runs, none can be reached (a pipe of another user's is
// not) or none has a spreadsheet open.
std::vector<std::string> OpenCalcSpreadsheets();

// Connects to the running Calc instance. With `exportInOpenedFile` the
// document is the one named `workBookName` (the current one when the name is
// empty); otherwise `fileName` is opened beside the documents already open.
// Raises SpreadsheetError when Calc cannot be reached, its pipe is not our
// user's own (the socket file or the process listening on it), or the
// document cannot be found.
std::unique_ptr<SpreadsheetBackend> ConnectToCalc(const std::string& fileName, bool exportInOpenedFile,
                                                  const std::string& workBookName);

// The program keeps colours with red in the low byte (blue-green-red); Calc's
// CharColor has blue there (red-green-blue): the two outer bytes exchanged.
std::uint32_t ToCalcCharColor(std::uint32_t color);

}  // namespace tv
