/*
 * Parses and rewrites A1 spreadsheet references and a few related texts with plain character
 * scans. ParseCellAddress splits off an optional sheet prefix at the last "!" and unquotes it
 * through SheetOfPrefix. It then reads up to three column letters and a row through SmallNumber,
 * and checks both against the largest sheet. ParseNameReference instead keeps the prefix and the
 * "$" marks where they stand and only steps the row or column. SplitCellReference works from
 * digits and non-digits alone and gives indices from 0. QuotedSheetName undoes SheetOfPrefix's
 * unquoting, and no state is kept between calls.
 */
#include "picking/cell_references.h"

#include <cctype>

#include "foundation/column_letters.h"
#include "foundation/text_helpers.h"
#include "picking/spreadsheet_backend.h"

namespace tv {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Digits only, at most 9 of them (so the number fits and stays positive).
std::optional<std::int32_t> SmallNumber(std::string_view text) {
    // Nine digits reach at most 999999999, below the int32 maximum of 2147483647, so the loop
    // cannot overflow; an empty text is no number.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t n = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The sheet name of a prefix (without its "!"), quotes and "=" removed.
std::string SheetOfPrefix(std::string_view prefix) {
    // The "=" a defined name carries is dropped before the "$", then the quotes, so "='My sheet'"
    // gives My sheet.
    if (!prefix.empty() && prefix.front() == '=') prefix.remove_prefix(1);
    if (!prefix.empty() && prefix.front() == '$') prefix.remove_prefix(1);
    // Inside the quotes each doubled quote becomes one: 'It''s' gives It's; the extra ++i skips
    // the second quote of the pair.
    if (prefix.size() >= 2 && prefix.front() == '\'' && prefix.back() == '\'') {
        std::string name;
        prefix = prefix.substr(1, prefix.size() - 2);
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            name.push_back(prefix[i]);
            if (prefix[i] == '\'' && i + 1 < prefix.size() && prefix[i + 1] == '\'') ++i;
        }
        return name;
    }
    return std::string(prefix);
}

}  // namespace

std::string QuotedSheetName(std::string_view p_name) {
    // Undoes SheetOfPrefix's unquoting: "It's" gives "'It''s'", which ParseCellAddress reads back
    // as It's.
    std::string quoted = "'";
    for (char c : p_name) {
        quoted.push_back(c);
        if (c == '\'') quoted.push_back('\'');
    }
    return quoted + "'";
}

std::optional<CellAddress> ParseCellAddress(std::string_view p_reference) {
    std::string_view ref = TrimBlanksView(p_reference);
    CellAddress address;
    // The last "!" splits, so a quoted sheet name holding "!" ("'a!b'!C3") stays whole in the
    // prefix.
    const std::size_t bang = ref.rfind('!');
    if (bang != std::string_view::npos) {
        address.sheet = SheetOfPrefix(ref.substr(0, bang));
        // A bare "!" or "''!" names no sheet and is refused rather than read as the current sheet.
        if (address.sheet.empty()) return std::nullopt;
        ref.remove_prefix(bang + 1);
    } else if (!ref.empty() && ref.front() == '=') {
        ref.remove_prefix(1);
    }
    if (!ref.empty() && ref.front() == '$') ref.remove_prefix(1);
    std::size_t letters = 0;
    while (letters < ref.size() && IsLetter(ref[letters])) ++letters;
    // Three letters reach "XFD", column 16384; longer runs are refused before conversion, and the
    // column is checked again against kSpreadsheetMaxColumns below.
    if (letters == 0 || letters > 3) return std::nullopt;
    address.column = colonne_vers_numero(ref.substr(0, letters));
    ref.remove_prefix(letters);
    if (!ref.empty() && ref.front() == '$') ref.remove_prefix(1);
    // SmallNumber takes everything left, so trailing text ("B3x") or a second "$" refuses the
    // reference, as does row 0.
    const std::optional<std::int32_t> row = SmallNumber(ref);
    if (!row || *row < 1 || *row > kSpreadsheetMaxRows) return std::nullopt;
    if (address.column < 1 || address.column > kSpreadsheetMaxColumns) return std::nullopt;
    address.row = *row;
    return address;
}

std::string CellName(std::int32_t p_column, std::int32_t p_row) {
    return numero_vers_colonne(p_column) + std::to_string(p_row);
}

std::string ParseNameReference(std::string_view p_reference, bool p_incRow, bool p_incCol) {
    const std::string upper = UpperAscii(p_reference);
    std::string prefix;
    std::string_view cell = upper;
    const std::size_t bang = cell.rfind('!');
    if (bang != std::string_view::npos) {
        prefix = std::string(cell.substr(0, bang + 1));
        cell.remove_prefix(bang + 1);
    }
    std::string rest(cell);
    // A leading "$" marks the column absolute; the next "$" anywhere after it marks the row, and
    // both are written back in the same places.
    const bool columnAbsolute = !rest.empty() && rest.front() == '$';
    if (columnAbsolute) rest.erase(0, 1);
    const std::size_t dollar = rest.find('$');
    const bool rowAbsolute = dollar != std::string::npos;
    if (rowAbsolute) rest.erase(dollar, 1);
    std::size_t letters = 0;
    while (letters < rest.size() && rest[letters] >= 'A' && rest[letters] <= 'Z') ++letters;
    const std::optional<std::int32_t> row = SmallNumber(std::string_view(rest).substr(letters));
    if (!row) throw SpreadsheetError("\"" + std::string(p_reference) + "\" is not a cell reference.");
    std::int32_t column = colonne_vers_numero(rest.substr(0, letters));
    if (p_incCol) ++column;
    const std::int32_t newRow = *row + (p_incRow ? 1 : 0);
    return prefix + (columnAbsolute ? "$" : "") + numero_vers_colonne(column) + (rowAbsolute ? "$" : "") +
           std::to_string(newRow);
}

void SplitCellReference(std::string_view p_reference, std::int32_t& p_col, std::int32_t& p_row) {
    // Characters are split by kind, not position: "C12" gives digits "12" (row 11) and letters "C"
    // (column 2), both counted from 0.
    const std::optional<std::int32_t> row = SmallNumber(KeepDigits(p_reference));
    if (!row) throw SpreadsheetError("\"" + std::string(p_reference) + "\" is not a cell reference.");
    p_col = colonne_vers_numero(KeepNonDigits(p_reference)) - 1;
    p_row = *row - 1;
}

std::string KeepDigits(std::string_view p_text) {
    std::string out;
    for (char c : p_text)
        if (IsDigit(c)) out.push_back(c);
    return out;
}

std::string KeepNonDigits(std::string_view p_text) {
    std::string out;
    for (char c : p_text)
        if (!IsDigit(c)) out.push_back(c);
    return out;
}

bool IsCellReference(std::string_view p_text) {
    bool digit = false;
    bool other = false;
    for (char c : p_text) (IsDigit(c) ? digit : other) = true;
    return digit && other;
}

std::string ReplaceAngleByTwist(std::string_view p_text) {
    static constexpr std::string_view kAngle = "angle";
    std::string out;
    std::size_t i = 0;
    while (i < p_text.size()) {
        // Each five-character window is compared ignoring case and a match is skipped whole, so
        // "ANGLES" gives "TwistS" and the replacement is always spelled "Twist".
        if (i + kAngle.size() <= p_text.size() &&
            SameTextIgnoringCase(p_text.substr(i, kAngle.size()), kAngle)) {
            out += "Twist";
            i += kAngle.size();
        } else {
            out.push_back(p_text[i++]);
        }
    }
    return out;
}

std::string ToFileURL(std::string_view p_path) {
    std::string path(p_path);
    for (char& c : path)
        if (c == '\\') c = '/';
    if (StartsWithIgnoringCase(path, "file:///")) return path;
    std::string_view rest = path;
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    // A path "//server/share" stays a network path.
    if (path.rfind("//", 0) == 0) return "file:" + path;
    return "file:///" + std::string(rest);
}

}  // namespace tv
