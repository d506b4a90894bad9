#pragma once
// The workbook file as a spreadsheet back end: an existing .xlsx (Office Open
// XML) or .ods (OpenDocument) workbook read into memory, its cells, defined
// names and sheets read and changed there, and saved whole, atomically, over
// the file with every part it did not change kept byte for byte.
//
// What only a spreadsheet application can do (fonts, the clipboard, macros,
// range sizes in points, the selection) raises SpreadsheetNotSupportedError.

#include <filesystem>
#include <memory>
#include <string>

#include "picking/spreadsheet_backend.h"

namespace tv {

// An operation the workbook file cannot carry out without a spreadsheet
// application ("Font colour is not supported without LibreOffice.").
class SpreadsheetNotSupportedError : public SpreadsheetError {
public:
    using SpreadsheetError::SpreadsheetError;
};

// Opens the workbook by its extension (.xlsx, .xlsm, .ods, any case). Raises
// SpreadsheetError for a missing file, a legacy .xls or another extension,
// FileFormatError for a file it cannot read (not a zip archive, a missing or
// broken part, sizes beyond bounds). The file is never changed by opening.
std::unique_ptr<SpreadsheetBackend> OpenWorkbookFile(const std::filesystem::path& p_file);

// The same over bytes already read (the fuzz harness); `p_isOds` chooses the
// format, `p_file` is where Save writes.
std::unique_ptr<SpreadsheetBackend> OpenWorkbookBytes(std::string p_bytes, bool p_isOds,
                                                      const std::filesystem::path& p_file);

}  // namespace tv
