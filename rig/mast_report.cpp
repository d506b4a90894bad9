// The tube's HTML report: identifier, bend and attachment modes, the table
// of its sections and the table of its declared anchorages.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/number_text.h"
#include "rig/mast_element.h"
#include "scene3d/report_output.h"

namespace {

// Fixed number of decimals for every report value. The remaining formatting arguments are passed
// unchanged.
std::string Number(double x, int decimals) {
    return formater_reel(x, decimals, false, 1, 0.0f, 0.0f, false, false);
}

// Each label and value pair becomes its own borderless one-row table, with the label tagged bold
// ("b") and the value italic ("i").
void BorderlessRow(t_liste_lignes& p_sortie, const std::string& p_title, const std::string& p_valeur) {
    t_liste_lignes cells, tags;
    ReportAddCell(cells, p_title, nullptr, 1, &tags, "b");
    ReportAddCell(cells, p_valeur, nullptr, 1, &tags, "i");
    ReportAddBorderlessTable(p_sortie, &cells, true, &tags);
}

// Indexes eight labels by mode. Any mode outside 0 to 7 gives an empty cell. From mode 2 on, the
// rotation stiffness coefficient follows; below 0.001 it shows as "Default". For example, mode 3
// with 0.0005 gives "Free, only fore-aft (Rot. stiffness coeff.: Default)".
std::string RotationModeText(std::int32_t p_mode, float p_coefficient) {
    static const char* const k_modes[] = {"Blocked",
                                          "Free (all directions)",
                                          "Free, no twist",
                                          "Free, only fore-aft",
                                          "Free, only sideways",
                                          "Free, only twist",
                                          "Free, fore-aft & twist",
                                          "Free, sideways & twist"};
    if (p_mode < 0 || p_mode > 7) return {};
    std::string text = k_modes[p_mode];
    if (p_mode >= 2) {
        text += " (Rot. stiffness coeff.: ";
        text += p_coefficient >= 0.001f
                    ? formater_reel(p_coefficient, 3, false, 1, 10000.0f, 0.0f, false, false)
                    : "Default";
        text += ")";
    }
    return text;
}

}  // namespace

// p_addHeader is not used. The tables follow the identifier and mode rows, in the order written
// here.
void t_Mat::ExportToReport(t_liste_lignes& p_stringList, bool /*p_addHeader*/) {
    const t_pMat& p = *f_pMat;
    BorderlessRow(p_stringList, "Tube ID:", identificateur());
    // A custom bend curve shows only its kind. Otherwise the fractions print as percentages with
    // two decimals: 0.02 and 0.5 give 2 and 50.
    BorderlessRow(p_stringList, "Tube curvature:",
                  p.f_typeCourbeCintre != 0
                      ? std::string("Custom curve")
                      : Number(100.0 * p.f_vaCintre, 2) + "% @ " + Number(100.0 * p.f_poCintre, 2) + "%");
    // Translation and deformation modes other than 0 and 1 give an empty value cell rather than a
    // number.
    const std::int32_t translation = p.f_StructureTranslationMode;
    BorderlessRow(p_stringList, "Translation mode:",
                  translation == 0   ? "Blocked"
                  : translation == 1 ? "Free"
                                     : "");
    BorderlessRow(p_stringList, "Rotation mode:",
                  RotationModeText(p.f_StructureRotationMode, p.f_StructureAttachmentRotationStiffnessCoeff));
    const std::int32_t deformation = p.f_StructureDeformationMode;
    BorderlessRow(p_stringList, "Deformation mode:",
                  deformation == 0   ? "Non-deformable"
                  : deformation == 1 ? "Deformable"
                                     : "");

    p_stringList.push_back(ReportLineBreak());
    ReportAddTaggedLine(p_stringList, "Tube sections", "b", true);
    t_liste_lignes cells;
    for (const char* heading :
         {"Id", "Height/Pos (m)", "Chord(Y) (m)", "Thickness(Z) (m)", "Chord offset (m)",
          "Thickness offset (m)", "ES (N)", "EIy (Nm\xC2\xB2)", "EIz (Nm\xC2\xB2)", "GJ (Nm\xC2\xB2)",
          "Linear mass (Kg/m)", "Neutral Y (m)", "Neutral Z (m)"})
        ReportAddCell(cells, heading, nullptr, 1, nullptr, "");
    ReportAddHeaderRow(p_stringList, &cells, true, true, nullptr);
    // Rows follow the stations. The offsets and section-property records are indexed by station,
    // so each list needs at least as many items as f_sectionsTube.
    for (std::int32_t i = 0; i < p.f_sectionsTube.Count(); ++i) {
        // A missing offset or record raises the list error: the report ends here.
        const t_vect3 s = p.f_sectionsTube.get_element(i);
        const t_vect2 o = p.f_OffsetSectionsTube.get_element(i);
        const t_sectionProperties r = p.f_sectionsProperties.get_element(i);
        // A centroid beyond 1e5 in magnitude is shown blank. Centroids missing from a description
        // line are read as 1e10, and those fall in this range.
        const auto centroidText = [](float v) { return std::fabs(v) > 1e5f ? std::string() : Number(v, 6); };
        // Stations hold half-width and half-depth, so a station with x = 0.08 shows a chord of
        // 0.16. The height s[2] goes in the position column.
        for (const std::string& text :
             {std::to_string(i + 1), Number(s[2], 6), Number(2.0 * s[0], 6), Number(2.0 * s[1], 6),
              Number(o[0], 6), Number(o[1], 6), Number(r.Sec_ES, 2), Number(r.Sec_EIy, 2),
              Number(r.Sec_EIz, 2), Number(r.Sec_GJ, 2), Number(r.Sec_ML, 3),
              centroidText(r.Sec_BarySection[0]), centroidText(r.Sec_BarySection[1])})
            ReportAddCell(cells, text, nullptr, 1, nullptr, "");
        ReportAddRow(p_stringList, cells, true, nullptr);
    }
    ReportCloseTable(p_stringList);

    // The anchorage table is left out entirely when the tube offers no points.
    if (p.listePoints.Count() == 0) return;
    p_stringList.push_back(ReportLineBreak());
    ReportAddTaggedLine(p_stringList, "Internal points", "b", true);
    for (const char* heading : {"Id", "Height/Pos (m)", "Y (m)", "Z (m)"})
        ReportAddCell(cells, heading, nullptr, 1, nullptr, "");
    ReportAddHeaderRow(p_stringList, &cells, true, true, nullptr);
    // Sorts indices rather than points, so each row can still reach its own name by the original
    // index.
    std::vector<std::int32_t> order(std::size_t(p.listePoints.Count()));
    std::iota(order.begin(), order.end(), 0);
    // Ordered by height along the tube. The sort is stable, so points at equal height keep their
    // declared order.
    std::stable_sort(order.begin(), order.end(), [&p](std::int32_t a, std::int32_t b) {
        return p.listePoints.get_element(a)[2] < p.listePoints.get_element(b)[2];
    });
    for (const std::int32_t i : order) {
        const t_vect3 pt = p.listePoints.get_element(i);
        // The name list may be shorter than the point list; a point without a name gets an empty
        // Id cell.
        const std::string anchorageName =
            i < std::int32_t(p.listeNoms.size()) ? p.listeNoms[std::size_t(i)] : "";
        // Pos is the point's z, Y its x, and Z its negated y. The point (0.1, 0.05, 3) prints as
        // 3, 0.1, -0.05.
        for (const std::string& text : {anchorageName, Number(pt[2], 6), Number(pt[0], 6), Number(-pt[1], 6)})
            ReportAddCell(cells, text, nullptr, 1, nullptr, "");
        ReportAddRow(p_stringList, cells, true, nullptr);
    }
    ReportCloseTable(p_stringList);
    // The note about local coordinates is added only when the anchorage table was written.
    ReportAddTaggedLine(p_stringList, "(Pos, Y and Z in local coordinate system)", "", true);
}
