/*
 * Wraps a SpreadsheetBackend that is chosen by file type: either a workbook file opened directly
 * or a connection to Calc. Any other type leaves f_backend empty. Almost every operation begins
 * with CheckType, which shows a message and turns the call into a no-op returning empty, zero or
 * false when there is no back end. Many operations also do nothing when IsCalc(). Back-end
 * failures arrive as SpreadsheetError exceptions, which are mostly turned into a user message;
 * where SpreadsheetNotSupportedError is caught on its own, it is rethrown. Reads and writes first
 * pass their sheet argument to SelectSheet, so they change the active sheet as a side effect.
 */
#include "picking/spreadsheet.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/column_letters.h"
#include "foundation/text_helpers.h"
#include "foundation/user_message.h"
#include "picking/spreadsheet_calc.h"
#include "picking/spreadsheet_workbook.h"

namespace {

// The text is not escaped; the result is only used in user messages.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Points to pixels at the given resolution, halves to the even neighbour.
std::int32_t PointsToPixels(double points, std::int32_t pixelsPerInch) {
    // Dividing by 72 converts points to inches; for example, 15 pt at 96 pixels per inch gives
    // 15/72*96 = 20 px.
    return static_cast<std::int32_t>(std::nearbyint(points / 72.0 * pixelsPerInch));
}

}  // namespace

// For an unknown file type only a message is shown; f_backend stays empty, so every later call
// fails CheckType.
t_Tableur::t_Tableur(const std::string& p_fileName, std::int32_t p_typeFichier, bool p_exportInOpenedFile,
                     const std::string& p_workBookName)
    : f_NomFichier(p_fileName), f_typeFichier(p_typeFichier) {
    if (f_typeFichier == type_fichier_classeur)
        f_backend = tv::OpenWorkbookFile(p_fileName);
    else if (f_typeFichier == type_libre_office)
        f_backend = tv::ConnectToCalc(p_fileName, p_exportInOpenedFile, p_workBookName);
    else
        tv::ShowUserMessage("err");
}

// A back end given with an unknown type is released, so the object then behaves like one built for
// an unknown type.
t_Tableur::t_Tableur(std::unique_ptr<tv::SpreadsheetBackend> p_backend, std::int32_t p_typeFichier,
                     const std::string& p_fileName)
    : f_NomFichier(p_fileName), f_typeFichier(p_typeFichier), f_backend(std::move(p_backend)) {
    if (f_typeFichier != type_fichier_classeur && f_typeFichier != type_libre_office) {
        f_backend.reset();
        tv::ShowUserMessage("err");
    }
}

// Releasing the back end saves, closes and quits nothing.
t_Tableur::~t_Tableur() = default;

// This is the single gate for a missing back end. It returns false after showing p_message.
bool t_Tableur::CheckType(const char* p_message) const {
    if (f_backend) return true;
    tv::ShowUserMessage(p_message);
    return false;
}

// There is no back-end check and no message here. Callers must have passed CheckType and must
// handle any SpreadsheetError themselves.
std::string t_Tableur::ReadSilently(const std::string& p_reference) {
    return f_backend->ReadCell(p_reference);
}

void t_Tableur::selectWorksheetByIndex(std::int32_t p_index) {
    if (!CheckType("Error worksheet selection")) return;
    f_backend->SelectSheet(p_index);
}

// Sheets are numbered from 1 and compared without regard to case; the first match is selected.
// When no sheet matches it returns false and shows no message.
bool t_Tableur::selectWorksheetByName(const std::string& p_name) {
    if (!CheckType("Error worksheet selection")) return false;
    const std::int32_t count = f_backend->SheetCount();
    for (std::int32_t i = 1; i <= count; ++i) {
        if (tv::SameTextIgnoringCase(f_backend->SheetName(i), p_name)) {
            f_backend->SelectSheet(i);
            return true;
        }
    }
    return false;
}

// An empty name selects sheet 1 only when the back end reports no active sheet (0). A name that is
// not found leaves the active sheet as it was, without any message.
void t_Tableur::SelectSheet(const std::string& p_spreadSheet) {
    if (!p_spreadSheet.empty()) {
        selectWorksheetByName(p_spreadSheet);
    } else if (f_backend && f_backend->ActiveSheet() == 0) {
        selectWorksheetByIndex(1);
    }
}

void t_Tableur::SelectCell(const std::string& p_Cell) {
    if (!CheckType("Error")) return;
    // For Calc this is a no-op.
    if (!IsCalc()) f_backend->SelectCell(p_Cell);
}

// A read error gives an empty string plus a message, so an empty result cannot tell an empty cell
// from a missing field.
std::string t_Tableur::getValue(const std::string& p_dest, const std::string& p_spreadSheet) {
    if (!CheckType("err : unknown document type ")) return {};
    SelectSheet(p_spreadSheet);
    try {
        return ReadSilently(p_dest);
    } catch (const tv::SpreadsheetError&) {
        tv::ShowUserMessage("Error: field " + Quoted(p_dest) + " not found.");
        return {};
    }
}

bool t_Tableur::setValue(const std::string& p_dest, const std::string& p_value,
                         const std::string& p_spreadSheet, const std::string& p_fieldIncIfNonEmpty,
                         bool p_setFontColor, std::uint32_t p_FontColor) {
    if (!CheckType("err : unknown document type ")) return false;
    SelectSheet(p_spreadSheet);
    std::string target = p_dest;
    // The step is matched without regard to case. Any value other than R+ or C+ writes to p_dest
    // directly.
    const std::string step = tv::UpperAscii(p_fieldIncIfNonEmpty);
    if (step == "R+" || step == "C+") {
        // Any failure on the way (no such field, a reference that cannot be
        // read, the sheet's edge) leaves the target at p_dest.
        try {
            // The walk starts from the named field's resolved reference and moves it one cell at a
            // time while the cell is non-empty. The target becomes the first empty cell reached,
            // which is the resolved reference itself when that cell is already empty.
            std::string reference = FindCorrespondingField(p_dest);
            while (!ReadSilently(reference).empty()) {
                reference = tv::ParseNameReference(reference, step == "R+", step == "C+");
                if (!tv::ParseCellAddress(reference)) throw tv::SpreadsheetError("beyond the sheet");
            }
            target = reference;
        } catch (const tv::SpreadsheetError&) {
            target = p_dest;
        }
    }
    // The font colour is set only after the write succeeds. For Calc every SpreadsheetError
    // propagates; otherwise a failure gives a message and false.
    try {
        f_backend->WriteCell(target, p_value);
        if (p_setFontColor) f_backend->SetFontColor(target, p_FontColor);
    } catch (const tv::SpreadsheetNotSupportedError&) {
        throw;
    } catch (const tv::SpreadsheetError&) {
        if (IsCalc()) throw;
        tv::ShowUserMessage("setValueExcel Error: field " + Quoted(target) + " not found.");
        return false;
    }
    return true;
}

// Missing values are written as empty strings and extra values are ignored. A failed write does
// not stop the cells that follow.
void t_Tableur::addListeValue(const std::vector<std::string>& p_dest, const std::vector<std::string>& p_value,
                              const std::string& p_spreadSheet) {
    for (std::size_t i = 0; i < p_dest.size(); ++i)
        setValue(p_dest[i], i < p_value.size() ? p_value[i] : std::string(), p_spreadSheet, "", false, 0);
}

// The header block is scanned row by row, left to right within each row, and the first cell
// matching without regard to case is returned. A read error ends the scan with a message and an
// empty result.
std::string t_Tableur::searchValue(const std::string& p_value, const std::string& p_spreadSheet) {
    if (!CheckType("err : unknown document type ")) return {};
    SelectSheet(p_spreadSheet);
    try {
        for (std::int32_t row = 1; row <= tv::kHeaderRows; ++row) {
            for (std::int32_t column = 1; column <= tv::kHeaderColumns; ++column) {
                const std::string reference = tv::CellName(column, row);
                if (tv::SameTextIgnoringCase(ReadSilently(reference), p_value)) return reference;
            }
        }
    } catch (const tv::SpreadsheetError&) {
        tv::ShowUserMessage("Error: field " + Quoted(p_value) + " not found.");
    }
    return {};
}

// The cells are stored in row-major order. A read error discards everything already read and
// returns an empty list.
std::vector<std::string> t_Tableur::readHeaderCells(const std::string& p_spreadSheet,
                                                    const std::string& p_valueForMessage) {
    if (!CheckType("err : unknown document type ")) return {};
    SelectSheet(p_spreadSheet);
    std::vector<std::string> cells;
    try {
        for (std::int32_t row = 1; row <= tv::kHeaderRows; ++row)
            for (std::int32_t column = 1; column <= tv::kHeaderColumns; ++column)
                cells.push_back(ReadSilently(tv::CellName(column, row)));
    } catch (const tv::SpreadsheetError&) {
        tv::ShowUserMessage("Error: field " + Quoted(p_valueForMessage) + " not found.");
        return {};
    }
    return cells;
}

std::string tv::FindHeaderCell(const std::vector<std::string>& p_cells, const std::string& p_value) {
    for (std::size_t i = 0; i < p_cells.size(); ++i) {
        if (SameTextIgnoringCase(p_cells[i], p_value)) {
            const auto index = static_cast<std::int32_t>(i);
            // This reverses the row-major order: with 10 header columns, index 23 gives column 4,
            // row 3.
            return CellName(index % kHeaderColumns + 1, index / kHeaderColumns + 1);
        }
    }
    return {};
}

std::vector<std::string> t_Tableur::searchValues(const std::vector<std::string>& p_values,
                                                 const std::string& p_spreadSheet) {
    std::vector<std::string> found(p_values.size());
    if (p_values.empty()) return found;
    // The header block is read only once for all values. If reading fails, every result stays
    // empty and the message names only the first value.
    const std::vector<std::string> cells = readHeaderCells(p_spreadSheet, p_values.front());
    for (std::size_t v = 0; v < p_values.size(); ++v) found[v] = tv::FindHeaderCell(cells, p_values[v]);
    return found;
}

// Falls back to p_field itself when there is no back end, when the back end gives an empty
// reference, or when it raises a SpreadsheetError.
std::string t_Tableur::FindCorrespondingField(const std::string& p_field) {
    if (!CheckType("err : unknown document type ")) return p_field;
    try {
        const std::string reference = f_backend->NamedFieldReference(p_field);
        return reference.empty() ? p_field : reference;
    } catch (const tv::SpreadsheetError&) {
        return p_field;
    }
}

void t_Tableur::SetFontStyle(const std::string& p_dest, bool p_bold, bool p_underline, bool p_italic,
                             std::uint32_t p_color) {
    if (!CheckType("err : unknown document type ") || IsCalc()) return;
    try {
        f_backend->SetFontStyle(p_dest, p_bold, p_underline, p_italic, p_color);
    } catch (const tv::SpreadsheetNotSupportedError&) {
        throw;
    } catch (const tv::SpreadsheetError&) {
        tv::ShowUserMessage("SetFontStyle Error: field " + Quoted(p_dest) + " not found.");
    }
}

void t_Tableur::InsertPageBreak(const std::string& p_dest) {
    if (!CheckType("err : unknown document type ") || IsCalc()) return;
    try {
        f_backend->InsertPageBreak(p_dest);
    } catch (const tv::SpreadsheetNotSupportedError&) {
        throw;
    } catch (const tv::SpreadsheetError&) {
        tv::ShowUserMessage("InsertPageBreak Error: field " + Quoted(p_dest) + " not found.");
    }
}

std::int32_t t_Tableur::getRangeHeightPx(const std::string& p_range, std::int32_t p_ScreenResPxPerInch) {
    if (!CheckType("err : unknown document type ") || IsCalc()) return 0;
    try {
        // The back end measures in points, and the result is converted to pixels at the resolution
        // given.
        return PointsToPixels(f_backend->RangeHeightPoints(p_range), p_ScreenResPxPerInch);
    } catch (const tv::SpreadsheetNotSupportedError&) {
        throw;
    } catch (const tv::SpreadsheetError&) {
        tv::ShowUserMessage("getRangeHeightPx Error: Range " + Quoted(p_range) + " not found.");
        return 0;
    }
}

std::int32_t t_Tableur::getRangeWidthPx(const std::string& p_range, std::int32_t p_ScreenResPxPerInch) {
    if (!CheckType("err : unknown document type ") || IsCalc()) return 0;
    try {
        return PointsToPixels(f_backend->RangeWidthPoints(p_range), p_ScreenResPxPerInch);
    } catch (const tv::SpreadsheetNotSupportedError&) {
        throw;
    } catch (const tv::SpreadsheetError&) {
        tv::ShowUserMessage("getRangeWidthPx Error: Range " + Quoted(p_range) + " not found.");
        return 0;
    }
}

void t_Tableur::ClipboardPaste(const std::string& p_destCell, std::int32_t p_pauseBeforeAndAfterMs) {
    // A negative pause is treated as 0. Both pauses happen even when the paste itself is skipped.
    const auto pause = std::chrono::milliseconds(std::max(0, p_pauseBeforeAndAfterMs));
    std::this_thread::sleep_for(pause);
    if (CheckType("Error") && !IsCalc()) f_backend->PasteClipboard(p_destCell);
    std::this_thread::sleep_for(pause);
}

std::int32_t t_Tableur::GetSheetsCount() {
    if (!CheckType("err : unknown document type ")) return 0;
    return f_backend->SheetCount();
}

bool t_Tableur::SheetNameExists(const std::string& p_name) {
    if (!CheckType("err : unknown document type ")) return false;
    const std::int32_t count = f_backend->SheetCount();
    for (std::int32_t i = 1; i <= count; ++i)
        if (tv::SameTextIgnoringCase(f_backend->SheetName(i), p_name)) return true;
    return false;
}

// The candidates are p_name_1, p_name_2 and so on, and the first free one is returned. Each try
// re-reads every sheet name and compares without regard to case.
std::string t_Tableur::FindUniqueSheetName(const std::string& p_name) {
    if (!SheetNameExists(p_name)) return p_name;
    for (std::int32_t n = 1;; ++n) {
        const std::string candidate = p_name + "_" + std::to_string(n);
        if (!SheetNameExists(candidate)) return candidate;
    }
}

std::string t_Tableur::GetActiveSheetName() {
    if (!CheckType("err : getting sheet name.")) return {};
    const std::int32_t active = f_backend->ActiveSheet();
    // An active index of 0 means no sheet is active, and the result is then empty.
    return active > 0 ? f_backend->SheetName(active) : std::string();
}

std::string t_Tableur::ActiveDocumentName() {
    if (!CheckType("err : getting workboob name.")) return {};
    return f_backend->DocumentName();
}

void t_Tableur::RenameActiveWorksheet(const std::string& p_newName) {
    if (!CheckType("Error worksheet selection")) return;
    f_backend->RenameActiveSheet(p_newName);
}

void t_Tableur::CopyActiveWorksheet(const std::string& p_afterName, const std::string& p_destName) {
    if (!CheckType("Error worksheet copy")) return;
    f_backend->CopyActiveSheet(p_afterName, p_destName);
}

void t_Tableur::DeleteSheetByIndex(std::int32_t p_index) {
    if (!CheckType("Error worksheet selection")) return;
    f_backend->DeleteSheet(p_index);
}

void t_Tableur::DeleteAllSheetsExceptFirst() {
    if (!CheckType("Error worksheet selection")) return;
    while (f_backend->SheetCount() > 1) f_backend->DeleteSheet(1);
}

void t_Tableur::ImportFirstSheetFromOtherFile(const std::string& p_filename) {
    if (!CheckType("err : unknown document type ")) return;
    // The new sheet takes the other workbook's first sheet name, made unique.
    std::string name;
    // The other file is opened only to read its first sheet name. With Calc a failure to open it
    // is tolerated and the name falls back to "Sheet"; otherwise the error propagates.
    try {
        std::unique_ptr<tv::SpreadsheetBackend> other = tv::OpenWorkbookFile(p_filename);
        if (other->SheetCount() > 0) name = other->SheetName(1);
    } catch (const tv::Error&) {
        if (!IsCalc()) throw;
    }
    if (name.empty()) name = "Sheet";
    const std::string unique = FindUniqueSheetName(name);
    f_backend->ImportFirstSheet(p_filename, unique);
    // After the import, the sheet with the highest index is selected.
    f_backend->SelectSheet(f_backend->SheetCount());
}

bool t_Tableur::enregistrerFichier() {
    if (!CheckType("err : unknown document type ")) return false;
    // With Calc nothing is saved, yet the call reports success.
    if (IsCalc()) return true;
    try {
        f_backend->Save();
    } catch (const tv::Error& error) {
        tv::ShowUserMessage("Save file Error\"" + f_NomFichier + "\": " + error.what());
        return false;
    }
    return true;
}

void t_Tableur::fermerFichier() {
    if (!CheckType("err : unknown document type ")) return;
    try {
        f_backend->Close();
    } catch (const tv::Error& error) {
        // With Calc a close error propagates; otherwise it is reported in a message.
        if (IsCalc()) throw;
        tv::ShowUserMessage("Save file Error\"" + f_NomFichier + "\": " + error.what());
    }
}

void t_Tableur::fermerAppliSiAucunFichierOuvert() {
    if (!CheckType("err : unknown document type ") || IsCalc()) return;
    try {
        f_backend->QuitIfNoDocumentOpen();
    } catch (const tv::Error& error) {
        tv::ShowUserMessage(std::string("Close excel Error\"") + error.what());
    }
}

void t_Tableur::RunMacro(const std::string& p_macroName) {
    if (!CheckType("Error") || IsCalc()) return;
    // Errors raised by the back end here are not caught.
    f_backend->RunMacro(p_macroName);
}
