// The rows of the measurements list and the export-name rules.

#include "picking/measurements_rows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_geometry.h"
#include "picking/sags.h"
#include "picking/study_project.h"

namespace tv {

// Non-finite values go to formater_reel; finite ones go through std::to_chars in fixed notation,
// which never uses the locale. The buffer holds the 309 integer digits of the largest double plus
// its decimals. For example, 12.3 with 2 decimals gives "12.30".
std::string FixedDecimals(double p_value, int p_decimals) {
    if (!std::isfinite(p_value)) return formater_reel(p_value, p_decimals, true, 0, 0.0f, 0.0f, false, false);
    char buffer[400];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, p_value, std::chars_format::fixed, p_decimals);
    return std::string(buffer, r.ptr);
}

std::string ValueWithUnit(float p_value, const std::string& p_unit) {
    return FixedDecimals(p_value, 2) + " " + p_unit;
}

std::string ListedValueText(const std::string& p_text) {
    if (p_text.empty() || p_text[0] != '-') return p_text;
    // The number is the run of digits and dots after the sign. It counts as zero only when it
    // holds nothing but '0' and '.' and at least one '0'. "-0.00 m" gives the run "0.00" and comes
    // back as "0.00 m". "-0.01 m" has a '1' and "-. m" has no '0', so both stay unchanged.
    const std::size_t end = p_text.find_first_not_of("0123456789.", 1);
    const std::string number = p_text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (number.empty() || number.find_first_not_of("0.") != std::string::npos ||
        number.find('0') == std::string::npos)
        return p_text;
    return p_text.substr(1);
}

void AddToolMeasurementRows(t_outilMesure& p_element, bool p_asProfile, std::int32_t p_index, bool p_mode3d,
                            std::vector<MeasurementRow>& pv_rows) {
    // The value rows below are copies of this header. Each keeps the element pointer, its profile
    // flag and its index, so it can lead back to its element.
    MeasurementRow header;
    header.caption = p_element.GetNomOutil(p_asProfile, p_index);
    header.element = &p_element;
    header.elementIsProfile = p_asProfile;
    header.elementIndex = p_index;
    pv_rows.push_back(header);
    const std::size_t n = p_element.f_listeNomValeurs.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::int32_t>(i);
        // A value is skipped when its ok flag is missing or false, or when the value itself is
        // missing, so name lists longer than the value lists add no rows.
        if (k >= p_element.f_listeValeursOk.Count() || !p_element.f_listeValeursOk[k]) continue;
        if (k >= p_element.f_listeValeurs.Count()) continue;
        // A missing unit or export name reads as empty. The export name is still pushed, so every
        // value row has at least two sub-items and is never a header.
        const std::string unit =
            i < p_element.f_listeUnitValeurs.size() ? p_element.f_listeUnitValeurs[i] : "";
        MeasurementRow row = header;
        row.caption = p_element.f_listeNomValeurs[i];
        row.subItems.push_back(ValueWithUnit(p_element.f_listeValeurs[k], unit));
        row.subItems.push_back(i < p_element.f_listeNomExport.size() ? p_element.f_listeNomExport[i] : "");
        if (p_mode3d && k < p_element.f_listeTargetsOk.Count() && p_element.f_listeTargetsOk[k] &&
            k < p_element.f_listeTargets.Count()) {
            row.subItems.push_back(ValueWithUnit(p_element.f_listeTargets[k], unit));
        }
        pv_rows.push_back(std::move(row));
    }
}

namespace {

void AddTextRow(const std::string& p_caption, const std::string& p_value,
                std::vector<MeasurementRow>& pv_rows) {
    MeasurementRow row;
    row.caption = p_caption;
    // An empty value leaves no sub-items, which makes the row a header; AddSagRows relies on this
    // for its section titles. Note rows below are headers the same way.
    if (!p_value.empty()) row.subItems.push_back(p_value);
    pv_rows.push_back(std::move(row));
}

void AddNoteRow(const std::string& p_text, std::vector<MeasurementRow>& pv_rows) {
    MeasurementRow row;
    row.caption = p_text;
    row.note = true;
    pv_rows.push_back(std::move(row));
}

// What the user is told where the sag values stand, before them.
void AddSagNoteRows(const t_SagMeasurements& s, std::vector<MeasurementRow>& pv_rows) {
    // The not-ok reason comes before the tilt notes.
    if (!s.notOkReason.empty()) AddNoteRow(s.notOkReason, pv_rows);
    for (const std::string& note : s.previousTiltNotes) AddNoteRow(note, pv_rows);
}

std::string Percent(float p_fraction) {
    // For example, 0.5f gives "50.00 %".
    return FixedDecimals(static_cast<double>(p_fraction) * 100.0, 2) + " %";
}

std::string Millimetres(float p_metres) {
    // For example, 0.125f gives "125 mm".
    return FixedDecimals(static_cast<double>(p_metres) * 1000.0, 0) + " mm";
}

}  // namespace

void AddSagRows(const t_SagMeasurements& s, std::vector<MeasurementRow>& pv_rows) {
    // There are five section titles, each with an empty value and so a header, each followed by
    // its values: 21 rows in all. The head point sag lists each direction twice, first relative in
    // percent, then absolute in millimetres. The head anchor sags are absolute only, measured
    // against a straight mast and a rotated mast.
    AddTextRow("Forestay sag", "", pv_rows);
    AddTextRow("F/A Camber", Percent(s.f_AssociatedProfilMeasurements_ForestaySagLong_Camber), pv_rows);
    AddTextRow("F/A Draft", Percent(s.f_AssociatedProfilMeasurements_ForestaySagLong_Draft), pv_rows);
    AddTextRow("Lat Camber", Percent(s.f_AssociatedProfilMeasurements_ForestaySagLat_Camber), pv_rows);
    AddTextRow("Lat Draft", Percent(s.f_AssociatedProfilMeasurements_ForestaySagLat_Draft), pv_rows);
    AddTextRow("Luff sag", "", pv_rows);
    AddTextRow("F/A Camber", Percent(s.f_AssociatedProfilMeasurements_LuffSagLong_Camber), pv_rows);
    AddTextRow("F/A Draft", Percent(s.f_AssociatedProfilMeasurements_LuffSagLong_Draft), pv_rows);
    AddTextRow("Lat Camber", Percent(s.f_AssociatedProfilMeasurements_LuffSagLat_Camber), pv_rows);
    AddTextRow("Lat Draft", Percent(s.f_AssociatedProfilMeasurements_LuffSagLat_Draft), pv_rows);
    AddTextRow("Head pt. sag", "", pv_rows);
    AddTextRow("F/A Sag", Percent(s.f_AssociatedProfilMeasurements_HeadPtSagLong_Rel), pv_rows);
    AddTextRow("F/A Sag", Millimetres(s.f_AssociatedProfilMeasurements_HeadPtSagLong_Abs), pv_rows);
    AddTextRow("Lat Sag", Percent(s.f_AssociatedProfilMeasurements_HeadPtSagLat_Rel), pv_rows);
    AddTextRow("Lat Sag", Millimetres(s.f_AssociatedProfilMeasurements_HeadPtSagLat_Abs), pv_rows);
    AddTextRow("Head anc. sag (vs straight mast)", "", pv_rows);
    AddTextRow("F/A Sag", Millimetres(s.f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refStraightMast),
               pv_rows);
    AddTextRow("Lat Sag", Millimetres(s.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refStraightMast),
               pv_rows);
    AddTextRow("Head anc. sag (vs rotated mast)", "", pv_rows);
    AddTextRow("F/A Sag", Millimetres(s.f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refRotatedMast),
               pv_rows);
    AddTextRow("Lat Sag", Millimetres(s.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refRotatedMast),
               pv_rows);
}

std::vector<MeasurementRow> BuildMeasurementRows(t_TWVProject& p_study, bool p_mode3d,
                                                 const t_SagMeasurements* p_sags) {
    std::vector<MeasurementRow> rows;
    // Tools come first with the profile flag false, then profiles with it true. The index restarts
    // at 0 in each list, so the flag and index together locate the element. Every list entry is
    // dereferenced and must not be null.
    for (std::int32_t i = 0; i < p_study.f_liste_outils.Count(); ++i)
        AddToolMeasurementRows(*p_study.f_liste_outils[i], false, i, p_mode3d, rows);
    for (std::int32_t i = 0; i < p_study.f_liste_profil.Count(); ++i)
        AddToolMeasurementRows(*p_study.f_liste_profil[i], true, i, p_mode3d, rows);
    if (p_sags != nullptr) {
        AddSagNoteRows(*p_sags, rows);
        if (p_sags->f_AssociatedProfilMeasurements_ok) AddSagRows(*p_sags, rows);
    }
    return rows;
}

int MeasurementRowHeight(int p_textHeight) {
    // 13 gives exactly 17; 16 gives 272 / 13 ≈ 20.92, which the header states is truncated to 20.
    return static_cast<int>(tronquer_tolerant(17.0 * p_textHeight / 13.0));
}

namespace {

int Sum(const std::vector<int>& p_widths) {
    // The sum is taken in long long and capped at INT_MAX, so many wide columns cannot wrap an
    // int.
    long long total = 0;
    for (const int w : p_widths) total += w;
    return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

// The widths narrowed to fit p_room: the widest to one common width (never
// below p_least), the narrower ones kept.
std::vector<int> Narrowed(std::vector<int> p_widths, int p_room, int p_least) {
    // Example: widths {100, 300, 500} in a room of 600. Sorted, 100 is kept because 600 / 3 = 200
    // covers it, leaving 500. Then 500 / 2 = 250 < 300, so the cap is 250 and the result is {100,
    // 250, 250}, summing to 600. Only the copy is sorted, so the input's order is kept.
    if (p_widths.empty() || Sum(p_widths) <= p_room) return p_widths;
    // Taken narrowest first, each width is kept while the room left, shared
    // among it and the wider ones, covers it.
    std::vector<int> sorted = p_widths;
    std::sort(sorted.begin(), sorted.end());
    long long room = p_room;
    int cap = sorted.back();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const long long share = room / static_cast<long long>(sorted.size() - i);
        if (share < sorted[i]) {
            cap = static_cast<int>(std::max<long long>(share, 0));
            break;
        }
        room -= sorted[i];
    }
    // Raising the cap to p_least can make the sum exceed p_room again; p_least wins.
    cap = std::max(cap, p_least);
    for (int& w : p_widths) w = std::min(w, cap);
    return p_widths;
}

}  // namespace

std::vector<int> FitColumnWidths(const std::vector<int>& p_needed, const std::vector<int>& p_wanted,
                                 int p_available, int p_least, const std::vector<int>& p_titles) {
    if (!p_titles.empty()) {
        // Each title is a floor: what is shared is the room beyond them.
        std::vector<int> floor(p_wanted.size());
        std::vector<int> needed(p_wanted.size());
        std::vector<int> wanted(p_wanted.size());
        for (std::size_t c = 0; c < p_wanted.size(); ++c) {
            // A column past the end of p_titles has only p_least as its floor. The needed and
            // wanted widths become what lies above the floor, never negative.
            floor[c] = std::max(p_least, c < p_titles.size() ? p_titles[c] : 0);
            needed[c] = std::max((c < p_needed.size() ? p_needed[c] : 0) - floor[c], 0);
            wanted[c] = std::max(p_wanted[c] - floor[c], 0);
        }
        // The room beyond the floors is clamped at 0, so titles stay whole even when they alone
        // exceed p_available. Example: needed {40, 100}, wanted {80, 120}, titles {50, 60},
        // p_least 20, p_available 150. The floors {50, 60} leave 40 for needed {0, 40} and wanted
        // {30, 60}. The inner call returns {0, 40}, giving {50, 100}.
        std::vector<int> widths = FitColumnWidths(needed, wanted, std::max(p_available - Sum(floor), 0), 0);
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] += floor[c];
        return widths;
    }
    std::vector<int> wanted = p_wanted;
    std::vector<int> needed = p_needed;
    needed.resize(wanted.size(), 0);
    for (std::size_t c = 0; c < wanted.size(); ++c) {
        wanted[c] = std::max(wanted[c], p_least);
        // Needed is clamped into [p_least, wanted], so each column's extra (wanted minus needed)
        // below is never negative.
        needed[c] = std::clamp(needed[c], p_least, wanted[c]);
    }
    if (Sum(wanted) <= p_available) return wanted;
    if (Sum(needed) > p_available) return Narrowed(needed, p_available, p_least);
    std::vector<int> beyond(wanted.size());
    for (std::size_t c = 0; c < wanted.size(); ++c) beyond[c] = wanted[c] - needed[c];
    // Only the extra beyond the needed widths is narrowed. Example with p_least 0: needed {50,
    // 50}, wanted {100, 300} and room 250. The extras {50, 250} share 150 and become {50, 100}, so
    // the widths are {100, 150}.
    beyond = Narrowed(beyond, p_available - Sum(needed), 0);
    for (std::size_t c = 0; c < wanted.size(); ++c) needed[c] += beyond[c];
    return needed;
}

namespace {

bool AddName(const std::string& p_name, std::vector<std::string>& pv_list) {
    const std::string name = TrimBlanks(p_name);
    if (name.empty() || std::find(pv_list.begin(), pv_list.end(), name) != pv_list.end()) return false;
    pv_list.push_back(name);
    return true;
}

}  // namespace

bool ApplyExportName(t_outilMesure& p_element, const std::string& p_valueName, const std::string& p_text,
                     std::vector<std::string>& pv_globalNames) {
    const auto& names = p_element.f_listeNomValeurs;
    const auto it = std::find(names.begin(), names.end(), p_valueName);
    if (it == names.end()) return false;
    const auto index = static_cast<std::size_t>(it - names.begin());
    // The export list is grown with empty names so the value's index is valid in it, even when it
    // was shorter than the name list.
    if (p_element.f_listeNomExport.size() <= index) p_element.f_listeNomExport.resize(index + 1);
    const std::string name = TrimBlanks(p_text);
    // The name is stored even when empty, which clears the export name. The global list is never
    // shrunk, and it is sorted only when a name was added to it.
    p_element.f_listeNomExport[index] = name;
    if (AddName(name, pv_globalNames)) std::sort(pv_globalNames.begin(), pv_globalNames.end());
    return true;
}

std::string RefLengthText(float p_refLength) {
    return FixedDecimals(p_refLength, 3);
}

std::optional<float> ParseRefLength(const std::string& p_text) {
    int code = 0;
    const double v = texte_vers_double(p_text, code, true, 0.0);
    // A nonzero code from texte_vers_double means the text did not read. The 3.4e38 bound keeps
    // the cast within float's range, whose largest finite value is about 3.4028e38.
    if (code != 0 || !std::isfinite(v) || std::fabs(v) > 3.4e38) return std::nullopt;
    return static_cast<float>(v);
}

}  // namespace tv
