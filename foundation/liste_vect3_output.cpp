// Text, XYZ and DXF output of t_liste_vect3, and its planar projections.
#include "foundation/dxf_polyline.h"
#include "foundation/list_text_output.h"
#include "foundation/liste_vect2.h"
#include "foundation/liste_vect3.h"
#include "foundation/point_list_kit.h"

std::string t_liste_vect3::ToText(bool p_withId) const {
    return tv::PointsText(f_points, p_withId);
}

// Each point becomes "x<TAB>y<TAB>z" with eight decimals. As in the planar list, one empty line
// closes the block, even for an empty list.
void t_liste_vect3::AddToXYZStringList(std::vector<std::string>& p_strings) const {
    for (const t_vect3& p : f_points) {
        std::string l;
        l += tv::FormatFixed(p[0], 8);
        l += '\t';
        l += tv::FormatFixed(p[1], 8);
        l += '\t';
        l += tv::FormatFixed(p[2], 8);
        p_strings.push_back(std::move(l));
    }
    p_strings.emplace_back();
}

void t_liste_vect3::SaveToXYZFile(const std::string& p_filename) const {
    std::vector<std::string> lines;
    AddToXYZStringList(lines);
    tv::SaveLinesToFile(p_filename, lines);
}

std::unique_ptr<t_liste_vect2> t_liste_vect3::CreerListe2d(std::int32_t p_mode) const {
    // The result has one point per source point in every mode. An unknown mode adds a (0, 0) point
    // for each, and an empty list gives an empty planar list.
    auto result = std::make_unique<t_liste_vect2>();
    result->reserver(Count());
    for (const t_vect3& p : f_points) {
        switch (p_mode) {
            case 0:
                result->Ajouter({p[0], p[1]});
                break;
            case 1:
                result->Ajouter({p[0], p[2]});
                break;
            case 2:
                result->Ajouter({p[1], p[2]});
                break;
            default:
                result->Ajouter(vect2_nul);
                break;
        }
    }
    return result;
}

void t_liste_vect3::EcrireDansFichierDXF(const std::string& p_nomFichier, std::int32_t p_mode,
                                         bool p_highAccuracy) const {
    // Modes above 2 also take this branch, so they write a planar polyline made only of (0, 0)
    // points. The temporary planar list is freed once it has been written.
    if (p_mode >= 0)
        CreerListe2d(p_mode)->EcrireDansFichierDXF(p_nomFichier, p_highAccuracy);
    else
        tv::ReplaceFileWith(p_nomFichier, tv::DxfPolyline3dText(f_points, p_highAccuracy));
}
