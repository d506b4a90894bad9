#pragma once
// The rows of the "Measurements" list and the export-name rules behind it:
// every measurer tool and stripe profile of the study with its values, the
// name each value is exported under and, in the 3D profile mode, its target;
// then the sags when they were computed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class t_outilMesure;
class t_TWVProject;
struct t_SagMeasurements;

namespace tv {

// Fixed-point text of a value: p_decimals digits, "." as separator, never
// the locale's.
std::string FixedDecimals(double p_value, int p_decimals);

struct MeasurementRow {
    std::string caption;
    // Empty for a header row (an element's name or a section title); else
    // value with unit, export name and, in 3D with a target, the target.
    std::vector<std::string> subItems;
    // The element the row refers to; null for sag rows.
    t_outilMesure* element = nullptr;
    bool elementIsProfile = false;
    std::int32_t elementIndex = -1;
    // A line of the sag section that tells the user why the sags are not
    // valid, or which stripe they count is measured at its previous tilt: a
    // header row that is no measurement, left out of the exports.
    bool note = false;

    bool IsHeader() const { return subItems.empty(); }
};

// A value as the list shows it: "%0.2f", a blank, the unit (so an empty unit
// leaves one trailing blank).
std::string ValueWithUnit(float p_value, const std::string& p_unit);

// A value text as the list shows it: one that rounds to zero without its
// minus sign ("-0.00 m" shown "0.00 m"). Only the list: the rows keep the
// "%0.2f" text the exports write.
std::string ListedValueText(const std::string& p_text);

// A header row for the element, then one row per value whose ok flag is set.
void AddToolMeasurementRows(t_outilMesure& p_element, bool p_asProfile, std::int32_t p_index, bool p_mode3d,
                            std::vector<MeasurementRow>& pv_rows);

// The sag section and value rows, in the list's order.
void AddSagRows(const t_SagMeasurements& p_sags, std::vector<MeasurementRow>& pv_rows);

// Every row of the list: the measurer tools, the profiles, then, when p_sags
// is given, the sag section: its notes (why the sags are not valid, the
// stripes they count measured at their previous tilt), then the sags when
// they are valid.
std::vector<MeasurementRow> BuildMeasurementRows(t_TWVProject& p_study, bool p_mode3d,
                                                 const t_SagMeasurements* p_sags);

// The list's row height for a text height h: 17 h / 13, truncated.
int MeasurementRowHeight(int p_textHeight);

// Column widths that fit in p_available pixels. Each column wants a width
// (its title, its texts, or what the user gave it) and needs one (its
// texts); a column is never narrower than p_least, nor than its title's
// width in p_titles when given: the titles are kept whole first, even
// beyond p_available, and the room left is shared as follows. When the
// wanted widths do not fit, every column first keeps what it needs and the
// room left goes to what they want beyond it; when even the needed widths
// do not fit, the widest columns are narrowed to one common width and the
// narrower ones keep theirs.
std::vector<int> FitColumnWidths(const std::vector<int>& p_needed, const std::vector<int>& p_wanted,
                                 int p_available, int p_least, const std::vector<int>& p_titles = {});

// Stores p_text, trimmed, as the export name of the element's value named
// p_valueName (the first value of that name). A non-empty name not yet in
// the global list is added and the list sorted. False when the element has
// no such value (nothing changes).
bool ApplyExportName(t_outilMesure& p_element, const std::string& p_valueName, const std::string& p_text,
                     std::vector<std::string>& pv_globalNames);

// The reference length as the prompt proposes it ("%0.3f").
std::string RefLengthText(float p_refLength);
// The typed reference length: a real that a float holds, else none (the
// tool then keeps its length).
std::optional<float> ParseRefLength(const std::string& p_text);

}  // namespace tv
