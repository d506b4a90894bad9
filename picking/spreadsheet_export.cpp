/*
 * Builds the study's line of values and writes it into the first sheet of a workbook.
 * SpreadsheetExportValues flattens profiles, measuring tools and study parameters into header and
 * text pairs. ExportToSpreadsheet reads the header cells and keeps each value whose header is
 * found there, reducing the found reference to its column. It then picks one row that is free in
 * all those columns and writes every planned value into it. Nothing is saved here: the caller
 * decides what to do from the returned count, row and failed headers.
 */
#include "picking/spreadsheet_export.h"

#include <algorithm>
#include <set>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "picking/cell_references.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/spreadsheet.h"
#include "picking/stripe_height_text.h"

namespace tv {

namespace {

// The index of the profile's value named p_name, -1 when it has none.
int ValueIndex(const t_outilMesure& p_profile, const std::string& p_name) {
    // A name counts only when its index also has a value, so any index returned here is valid in
    // f_listeValeurs. When a name repeats, the first match wins.
    for (std::size_t i = 0; i < p_profile.f_listeNomValeurs.size(); ++i)
        if (p_profile.f_listeNomValeurs[i] == p_name &&
            static_cast<int>(i) < p_profile.f_listeValeurs.Count())
            return static_cast<int>(i);
    return -1;
}

// A cell of row 2 that makes it a header row: a text that does not read as
// a number.
bool IsHeaderText(const std::string& p_cell) {
    const std::string text = TrimBlanks(p_cell);
    double number = 0;
    // A nonzero result from ScanReal is what marks the text as not reading as a number. Blank
    // cells never make row 2 a header row.
    return !text.empty() && ScanReal(text, number) != 0;
}

}  // namespace

std::string SpreadsheetValueText(float p_value) {
    return double_vers_texte(static_cast<double>(p_value));
}

std::vector<SpreadsheetExportValue> SpreadsheetExportValues(const SpreadsheetExportInputs& p_inputs) {
    std::vector<SpreadsheetExportValue> values;
    if (p_inputs.profiles != nullptr) {
        for (std::int32_t p = 0; p < p_inputs.profiles->Count(); ++p) {
            const t_outilMesure* profile = (*p_inputs.profiles)[p];
            if (profile == nullptr) continue;
            // A profile analysed in 3D carries "3D-Height" instead of "Height".
            int height = ValueIndex(*profile, "Height");
            if (height < 0) height = ValueIndex(*profile, "3D-Height");
            // A profile with neither height value gets an empty height text, so its headers end in
            // a bare blank ("Camber ").
            const std::string heightText =
                height < 0 ? std::string() : StripeHeightText(profile->f_listeValeurs[height]);
            const int count = std::min<int>(static_cast<int>(profile->f_listeNomValeurs.size()),
                                            profile->f_listeValeurs.Count());
            for (int i = 0; i < count; ++i) {
                const std::string& name = profile->f_listeNomValeurs[static_cast<std::size_t>(i)];
                // Skipping i == height drops the height value that was used, including
                // "3D-Height". Skipping the name "Height" also drops it when a profile carries
                // both, so a header such as "Height 60" is never offered.
                if (name.empty() || i == height || name == "Height") continue;
                values.push_back({ReplaceAngleByTwist(name) + " " + heightText,
                                  SpreadsheetValueText(profile->f_listeValeurs[i])});
            }
        }
    }
    if (p_inputs.tools != nullptr) {
        for (std::int32_t t = 0; t < p_inputs.tools->Count(); ++t) {
            const t_outilMesure* tool = (*p_inputs.tools)[t];
            if (tool == nullptr) continue;
            // Export names and values may differ in length, so only the shorter count is read. A
            // value whose export name is empty is not offered.
            const int count =
                std::min<int>(static_cast<int>(tool->f_listeNomExport.size()), tool->f_listeValeurs.Count());
            for (int i = 0; i < count; ++i) {
                const std::string& exportName = tool->f_listeNomExport[static_cast<std::size_t>(i)];
                if (!exportName.empty())
                    values.push_back({exportName, SpreadsheetValueText(tool->f_listeValeurs[i])});
            }
        }
    }
    const StudyParameters& parameters = p_inputs.parameters;
    // Parameters pair by position, and a pair with an empty name or an empty value is dropped.
    for (std::size_t i = 0; i < parameters.names.size() && i < parameters.values.size(); ++i)
        if (!parameters.names[i].empty() && !parameters.values[i].empty())
            values.push_back({parameters.names[i], parameters.values[i]});
    return values;
}

SpreadsheetExportResult ExportToSpreadsheet(t_Tableur& p_spreadsheet,
                                            const SpreadsheetExportInputs& p_inputs) {
    SpreadsheetExportResult result;
    p_spreadsheet.selectWorksheetByIndex(1);

    struct Planned {
        const SpreadsheetExportValue* value;
        std::string column;
    };
    const std::vector<SpreadsheetExportValue> values = SpreadsheetExportValues(p_inputs);
    std::vector<Planned> planned;
    std::set<std::string> columns;
    // Header cells are read only when there is at least one value. An empty study leaves the cells
    // empty, so nothing is planned and the result reports 0 written in row 0.
    const std::vector<std::string> cells = values.empty()
                                               ? std::vector<std::string>()
                                               : p_spreadsheet.readHeaderCells("", values.front().header);
    for (const SpreadsheetExportValue& value : values) {
        const std::string reference = FindHeaderCell(cells, value.header);
        if (!IsCellReference(reference)) continue;
        // KeepNonDigits reduces a reference such as "C1" to its column "C". The set keeps each
        // column once for the free-row search.
        planned.push_back({&value, KeepNonDigits(reference)});
        columns.insert(planned.back().column);
    }
    if (planned.empty()) return result;

    // Row 1 holds headers; row 2 too when any of its cells holds a text (a
    // number is a value written there). The line goes into the first row
    // below them that is empty in every column written.
    std::int32_t row = 2;
    // Row 2 is the first candidate. A single text cell in row 2, from index kHeaderColumns on,
    // moves the start to row 3.
    for (std::size_t i = kHeaderColumns; i < cells.size(); ++i)
        if (IsHeaderText(cells[i])) row = 3;
    auto rowIsFree = [&](std::int32_t r) {
        for (const std::string& column : columns)
            if (!p_spreadsheet.getValue(column + std::to_string(r), "").empty()) return false;
        return true;
    };
    while (row <= kSpreadsheetMaxRows && !rowIsFree(row)) ++row;
    if (row > kSpreadsheetMaxRows)
        throw SpreadsheetError("The first sheet has no empty row left for the values.");

    std::set<std::string> written;
    for (const Planned& p : planned) {
        const std::string cell = p.column + std::to_string(row);
        // A failed write does not stop the other writes; its header is listed in the result
        // instead.
        if (p_spreadsheet.setValue(cell, p.value->text, "", "", false, 0))
            written.insert(cell);
        else
            result.failed.push_back(p.value->header);
    }
    // Cells are counted as distinct cells. Two values whose headers resolve to the same column
    // write the same cell, the later text replacing the earlier one, and they count once.
    result.written = static_cast<std::int32_t>(written.size());
    result.row = row;
    return result;
}

}  // namespace tv
