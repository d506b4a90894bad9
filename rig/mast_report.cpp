// The tube's HTML report: identifier, bend and attachment modes, the table
// of its sections and the table of its declared anchorages.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/number_text.h"
#include "rig/mast_element.h"
#include "scene3d/report_output.h"

namespace {

std::string Nombre(double x, int decimales) {
    return formater_reel(x, decimales, false, 1, 0.0f, 0.0f, false, false);
}

void LigneSansBordure(t_liste_lignes& p_sortie, const std::string& p_titre, const std::string& p_valeur) {
    t_liste_lignes cellules, tags;
    ReportAddCell(cellules, p_titre, nullptr, 1, &tags, "b");
    ReportAddCell(cellules, p_valeur, nullptr, 1, &tags, "i");
    ReportAddBorderlessTable(p_sortie, &cellules, true, &tags);
}

std::string ModeRotation(std::int32_t p_mode, float p_coefficient) {
    static const char* const k_modes[] = {"Blocked",
                                          "Free (all directions)",
                                          "Free, no twist",
                                          "Free, only fore-aft",
                                          "Free, only sideways",
                                          "Free, only twist",
                                          "Free, fore-aft & twist",
                                          "Free, sideways & twist"};
    if (p_mode < 0 || p_mode > 7) return {};
    std::string texte = k_modes[p_mode];
    if (p_mode >= 2) {
        texte += " (Rot. stiffness coeff.: ";
        texte += p_coefficient >= 0.001f
                     ? formater_reel(p_coefficient, 3, false, 1, 10000.0f, 0.0f, false, false)
                     : "Default";
        texte += ")";
    }
    return texte;
}

}  // namespace

void t_Mat::ExportToReport(t_liste_lignes& p_stringList, bool /*p_addHeader*/) {
    const t_pMat& p = *f_pMat;
    LigneSansBordure(p_stringList, "Tube ID:", identificateur());
    LigneSansBordure(p_stringList, "Tube curvature:",
                     p.f_typeCourbeCintre != 0
                         ? std::string("Custom curve")
                         : Nombre(100.0 * p.f_vaCintre, 2) + "% @ " + Nombre(100.0 * p.f_poCintre, 2) + "%");
    const std::int32_t translation = p.f_StructureTranslationMode;
    LigneSansBordure(p_stringList, "Translation mode:",
                     translation == 0   ? "Blocked"
                     : translation == 1 ? "Free"
                                        : "");
    LigneSansBordure(p_stringList, "Rotation mode:",
                     ModeRotation(p.f_StructureRotationMode, p.f_StructureAttachmentRotationStiffnessCoeff));
    const std::int32_t deformation = p.f_StructureDeformationMode;
    LigneSansBordure(p_stringList, "Deformation mode:",
                     deformation == 0   ? "Non-deformable"
                     : deformation == 1 ? "Deformable"
                                        : "");

    p_stringList.push_back(ReportLineBreak());
    ReportAddTaggedLine(p_stringList, "Tube sections", "b", true);
    t_liste_lignes cellules;
    for (const char* titre : {"Id", "Height/Pos (m)", "Chord(Y) (m)", "Thickness(Z) (m)", "Chord offset (m)",
                              "Thickness offset (m)", "ES (N)", "EIy (Nm\xC2\xB2)", "EIz (Nm\xC2\xB2)",
                              "GJ (Nm\xC2\xB2)", "Linear mass (Kg/m)", "Neutral Y (m)", "Neutral Z (m)"})
        ReportAddCell(cellules, titre, nullptr, 1, nullptr, "");
    ReportAddHeaderRow(p_stringList, &cellules, true, true, nullptr);
    for (std::int32_t i = 0; i < p.f_sectionsTube.Count(); ++i) {
        // A missing offset or record raises the list error: the report ends here.
        const t_vect3 s = p.f_sectionsTube.get_element(i);
        const t_vect2 o = p.f_OffsetSectionsTube.get_element(i);
        const t_sectionProperties r = p.f_sectionsProperties.get_element(i);
        const auto neutre = [](float v) { return std::fabs(v) > 1e5f ? std::string() : Nombre(v, 6); };
        for (const std::string& texte :
             {std::to_string(i + 1), Nombre(s[2], 6), Nombre(2.0 * s[0], 6), Nombre(2.0 * s[1], 6),
              Nombre(o[0], 6), Nombre(o[1], 6), Nombre(r.Sec_ES, 2), Nombre(r.Sec_EIy, 2),
              Nombre(r.Sec_EIz, 2), Nombre(r.Sec_GJ, 2), Nombre(r.Sec_ML, 3), neutre(r.Sec_BarySection[0]),
              neutre(r.Sec_BarySection[1])})
            ReportAddCell(cellules, texte, nullptr, 1, nullptr, "");
        ReportAddRow(p_stringList, cellules, true, nullptr);
    }
    ReportCloseTable(p_stringList);

    if (p.listePoints.Count() == 0) return;
    p_stringList.push_back(ReportLineBreak());
    ReportAddTaggedLine(p_stringList, "Internal points", "b", true);
    for (const char* titre : {"Id", "Height/Pos (m)", "Y (m)", "Z (m)"})
        ReportAddCell(cellules, titre, nullptr, 1, nullptr, "");
    ReportAddHeaderRow(p_stringList, &cellules, true, true, nullptr);
    std::vector<std::int32_t> ordre(std::size_t(p.listePoints.Count()));
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&p](std::int32_t a, std::int32_t b) {
        return p.listePoints.get_element(a)[2] < p.listePoints.get_element(b)[2];
    });
    for (const std::int32_t i : ordre) {
        const t_vect3 pt = p.listePoints.get_element(i);
        const std::string nomAncrage =
            i < std::int32_t(p.listeNoms.size()) ? p.listeNoms[std::size_t(i)] : "";
        for (const std::string& texte : {nomAncrage, Nombre(pt[2], 6), Nombre(pt[0], 6), Nombre(-pt[1], 6)})
            ReportAddCell(cellules, texte, nullptr, 1, nullptr, "");
        ReportAddRow(p_stringList, cellules, true, nullptr);
    }
    ReportCloseTable(p_stringList);
    ReportAddTaggedLine(p_stringList, "(Pos, Y and Z in local coordinate system)", "", true);
}
