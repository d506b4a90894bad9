#pragma once
// t_Tableur: the program's hold on one workbook for the length of an export.
// It reads and writes cells by A1 reference, steps to the next free cell of a
// named field, searches header texts, and finds, adds, renames and removes
// sheets. The rules live here; the cells live in a back end: the workbook
// file itself (type 0, .xlsx or .ods, read and written by the program) or a
// running LibreOffice Calc (type 1). The object keeps no data of its own and
// never saves, closes or quits by itself.
//
// Messages to the user go through tv::ShowUserMessage (foundation/user_message.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "picking/cell_references.h"
#include "picking/spreadsheet_backend.h"

namespace tv {
// The header rows the spreadsheet export searches: rows 1 and 2, columns A
// to IU.
inline constexpr std::int32_t kHeaderRows = 2;
inline constexpr std::int32_t kHeaderColumns = 255;
// The reference ("C1") of the first of the header cells (as readHeaderCells
// gives them) whose text equals p_value without regard to case; empty when
// none.
std::string FindHeaderCell(const std::vector<std::string>& p_cells, const std::string& p_value);
}  // namespace tv

class t_Tableur {
public:
    static constexpr std::int32_t type_fichier_classeur = 0;  // the workbook file
    static constexpr std::int32_t type_libre_office = 1;      // LibreOffice Calc

    // Type 0 opens the workbook file p_fileName (it must exist); type 1
    // reaches the running Calc (with p_exportInOpenedFile the document named
    // p_workBookName, the current one when empty); any other type shows
    // "err" and every operation then only reports. Errors of the back end
    // raise out of the constructor.
    t_Tableur(const std::string& p_fileName, std::int32_t p_typeFichier, bool p_exportInOpenedFile,
              const std::string& p_workBookName);
    // Over a back end already opened (tests, or a caller that opened it).
    t_Tableur(std::unique_ptr<tv::SpreadsheetBackend> p_backend, std::int32_t p_typeFichier,
              const std::string& p_fileName = {});
    ~t_Tableur();
    t_Tableur(const t_Tableur&) = delete;
    t_Tableur& operator=(const t_Tableur&) = delete;

    std::string f_NomFichier;
    std::int32_t f_typeFichier = type_fichier_classeur;

    // Selection.
    void selectWorksheetByIndex(std::int32_t p_index);
    // False when the workbook has no such sheet (the current sheet stays).
    bool selectWorksheetByName(const std::string& p_name);
    // By name when given; with an empty name sheet 1 when no sheet is current
    // yet, otherwise nothing.
    void SelectSheet(const std::string& p_spreadSheet);
    void SelectCell(const std::string& p_Cell);

    // Cells.
    // The cell's text; empty, with "Error: field "<ref>" not found." shown,
    // when it cannot be read.
    std::string getValue(const std::string& p_dest, const std::string& p_spreadSheet);
    // Writes p_value into p_dest; with p_fieldIncIfNonEmpty "R+" ("C+") the
    // named field p_dest is followed down (right) to its first empty cell
    // first. True when the value was written; false after a failed write of
    // the workbook file, which shows "setValueExcel Error: field ..." (Calc
    // failures raise).
    bool setValue(const std::string& p_dest, const std::string& p_value, const std::string& p_spreadSheet,
                  const std::string& p_fieldIncIfNonEmpty, bool p_setFontColor, std::uint32_t p_FontColor);
    void addListeValue(const std::vector<std::string>& p_dest, const std::vector<std::string>& p_value,
                       const std::string& p_spreadSheet);
    // The reference ("C1") of the first cell of rows 1 and 2, columns A to
    // IU, whose text equals p_value without regard to case; empty when none.
    std::string searchValue(const std::string& p_value, const std::string& p_spreadSheet);
    // searchValue of each text, the header cells read once (every cell is a
    // round trip to a spreadsheet application). A cell that cannot be read
    // leaves every result empty, with one message for the first text.
    std::vector<std::string> searchValues(const std::vector<std::string>& p_values,
                                          const std::string& p_spreadSheet);
    // The texts of the header rows 1 and 2, columns A to IU, row by row (the
    // cell of column c, row r at (r - 1) * tv::kHeaderColumns + c - 1), read
    // once. A cell that cannot be read leaves the result empty, with
    // "Error: field "<p_valueForMessage>" not found." shown.
    std::vector<std::string> readHeaderCells(const std::string& p_spreadSheet,
                                             const std::string& p_valueForMessage);
    // The reference of the defined name p_field, p_field itself when the
    // workbook has no such name.
    std::string FindCorrespondingField(const std::string& p_field);
    void SetFontStyle(const std::string& p_dest, bool p_bold, bool p_underline, bool p_italic,
                      std::uint32_t p_color);
    void InsertPageBreak(const std::string& p_dest);
    // The range's size in pixels at p_ScreenResPxPerInch, 0 when unknown.
    std::int32_t getRangeHeightPx(const std::string& p_range, std::int32_t p_ScreenResPxPerInch);
    std::int32_t getRangeWidthPx(const std::string& p_range, std::int32_t p_ScreenResPxPerInch);
    void ClipboardPaste(const std::string& p_destCell, std::int32_t p_pauseBeforeAndAfterMs);

    // Sheets and the workbook.
    std::int32_t GetSheetsCount();
    bool SheetNameExists(const std::string& p_name);
    // p_name when no sheet has it (without regard to case), else p_name with
    // "_1", "_2", ... the first that is free.
    std::string FindUniqueSheetName(const std::string& p_name);
    std::string GetActiveSheetName();
    std::string ActiveDocumentName();
    void RenameActiveWorksheet(const std::string& p_newName);
    void CopyActiveWorksheet(const std::string& p_afterName, const std::string& p_destName);
    void DeleteSheetByIndex(std::int32_t p_index);
    // Removes sheets from the front until one is left: the last one stays.
    void DeleteAllSheetsExceptFirst();
    // Appends the first sheet of another workbook under a name of its own.
    void ImportFirstSheetFromOtherFile(const std::string& p_filename);
    // Saves the workbook file (Calc documents are left to the user); false,
    // with "Save file Error" and the reason shown, when it could not be saved.
    bool enregistrerFichier();
    void fermerFichier();
    void fermerAppliSiAucunFichierOuvert();
    void RunMacro(const std::string& p_macroName);

private:
    // Shows the message of an unknown document type and answers false.
    bool CheckType(const char* p_message) const;
    bool IsCalc() const { return f_typeFichier == type_libre_office; }
    // The cell's text without any message; raises what the back end raises.
    std::string ReadSilently(const std::string& p_reference);

    std::unique_ptr<tv::SpreadsheetBackend> f_backend;
};
