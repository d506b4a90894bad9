// Text, XYZ and DXF output of t_liste_vect2.
#include "foundation/dxf_polyline.h"
#include "foundation/list_text_output.h"
#include "foundation/liste_vect2.h"
#include "foundation/point_list_kit.h"

std::string t_liste_vect2::ToText(bool p_withId) const {
    return tv::PointsText(f_points, p_withId);
}

// Each point becomes "x<TAB>y<TAB>0.0" with eight decimals per coordinate and is appended after
// whatever p_strings already holds; one empty line closes the block, so an empty list adds only
// that line.
void t_liste_vect2::AddToXYZStringList(std::vector<std::string>& p_strings) const {
    for (const t_vect2& p : f_points) {
        std::string l;
        l += tv::FormatFixed(p[0], 8);
        l += '\t';
        l += tv::FormatFixed(p[1], 8);
        l += "\t0.0";
        p_strings.push_back(std::move(l));
    }
    p_strings.emplace_back();
}

// The file gets exactly the lines built by AddToXYZStringList, the closing empty line included.
void t_liste_vect2::SaveToXYZFile(const std::string& p_filename) const {
    std::vector<std::string> lines;
    AddToXYZStringList(lines);
    tv::SaveLinesToFile(p_filename, lines);
}

// The whole DXF text is built in memory from the stored points and then replaces the file's
// content.
void t_liste_vect2::EcrireDansFichierDXF(const std::string& p_nomFichier, bool p_highAccuracy) const {
    tv::ReplaceFileWith(p_nomFichier, tv::DxfPolyline2dText(f_points, p_highAccuracy));
}
