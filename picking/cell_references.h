#pragma once
// A1 cell references of a spreadsheet: column letters (A = 1, Z = 26,
// AA = 27) followed by the row number from 1, each part optionally absolute
// ("$B$3"), optionally preceded by a sheet prefix ending in "!" ("Sheet1!B3",
// "=Sheet1!$B$3" as a defined name gives it, "='My sheet'!B3").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The largest sheet the workbook formats hold.
inline constexpr std::int32_t kSpreadsheetMaxColumns = 16384;
inline constexpr std::int32_t kSpreadsheetMaxRows = 1048576;

// One cell: its sheet (empty without a prefix: the current sheet), its
// column and row from 1.
struct CellAddress {
    std::string sheet;
    std::int32_t column = 0;
    std::int32_t row = 0;
};

// The cell a reference names, none when the text is not one cell within the
// largest sheet. Letters in any case; "$" marks are ignored; a quoted sheet
// name has its quotes removed ('' stands for one quote).
std::optional<CellAddress> ParseCellAddress(std::string_view p_reference);
// "B3" for column 2, row 3.
std::string CellName(std::int32_t p_column, std::int32_t p_row);
// The sheet name between quotes, each quote in it doubled ("My sheet" gives
// "'My sheet'"): how a reference writes a name that is not plain.
std::string QuotedSheetName(std::string_view p_name);

// The reference one row down (p_incRow) and/or one column right (p_incCol),
// upper-cased, with every "$" and the sheet prefix kept where they were:
// "=Sheet1!$B$3" stepped down gives "=SHEET1!$B$4". Raises SpreadsheetError
// when what follows the column letters is not a row number.
std::string ParseNameReference(std::string_view p_reference, bool p_incRow, bool p_incCol);
// Column and row from 0: the non-digit characters are the column letters,
// the digits the row. Raises SpreadsheetError when there is no row number.
void SplitCellReference(std::string_view p_reference, std::int32_t& p_col, std::int32_t& p_row);
std::string KeepDigits(std::string_view p_text);
std::string KeepNonDigits(std::string_view p_text);
// At least one digit and at least one other character ("C12", not "25" nor
// "Camber").
bool IsCellReference(std::string_view p_text);
// Every "Angle", in any case, replaced by "Twist".
std::string ReplaceAngleByTwist(std::string_view p_text);
// "file:///" and the path with every "\" turned into "/"; a text that
// already begins with "file:///" (any case) only has its separators turned.
// An absolute path beginning with "/" keeps a single leading slash
// ("/tmp/a.ods" gives "file:///tmp/a.ods").
std::string ToFileURL(std::string_view p_path);

}  // namespace tv
