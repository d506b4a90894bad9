// Fuzz harness of the workbook file reader: the first byte chooses .xlsx
// (even) or .ods (odd), the rest is the file. A workbook that opens has its
// sheets and first cells read and a cell written and saved; the saved file
// must open again with that cell. A malformed workbook answers
// FileFormatError or SpreadsheetError and its file stays as it was.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "picking/cell_references.h"
#include "picking/spreadsheet_workbook.h"
#include "platform/atomic_file.h"
#include "platform/file_bytes.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_spreadsheet_workbook(const uint8_t* data, size_t size) {
    static const tv::test::FuzzScratchFolder scratch;
    if (size == 0) return 0;
    const bool ods = (data[0] & 1) != 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::filesystem::path file = scratch.path() / (ods ? "book.ods" : "book.xlsx");
    tv::WriteFileAtomically(file, bytes);
    try {
        std::unique_ptr<tv::SpreadsheetBackend> book = tv::OpenWorkbookFile(file);
        for (int sheet = 1; sheet <= book->SheetCount() && sheet <= 4; ++sheet) {
            book->SelectSheet(sheet);
            (void)book->SheetName(sheet);
            for (int row = 1; row <= 3; ++row)
                for (int column = 1; column <= 3; ++column) (void)book->ReadCell(tv::CellName(column, row));
        }
        (void)book->NamedFieldReference("Total");
        book->SelectSheet(1);
        book->WriteCell("B2", "12.5");
        book->Save();
    } catch (const tv::FileFormatError&) {
        if (tv::ReadFileBytes(file) != bytes) __builtin_trap();
        return 0;
    } catch (const tv::SpreadsheetError&) {
        if (tv::ReadFileBytes(file) != bytes) __builtin_trap();
        return 0;
    }
    std::unique_ptr<tv::SpreadsheetBackend> again = tv::OpenWorkbookFile(file);
    again->SelectSheet(1);
    if (again->ReadCell("B2") != "12.5") __builtin_trap();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_spreadsheet_workbook)
