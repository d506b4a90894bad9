/*
 * Builds the DES text of a measurement sheet by appending lines to a caller's vector. A frame
 * opening must be followed, after the sheet's blocks, by a frame closing. Coordinates are written
 * with double_vers_texte.
 */
#include "orders/sheet_des.h"

#include "foundation/number_text.h"
#include "scene3d/des_vocabulary.h"

namespace tv {

void AppendDesFrameOpening(std::vector<std::string>& lines, std::string_view ident) {
    lines.emplace_back("{REPEREMAT");
    lines.push_back("nom=REF_" + std::string(ident));
    lines.emplace_back("translation=(0,0,0)");
    lines.emplace_back("rotation=(0,0,0)");
    lines.emplace_back("description=(,)");
}

void AppendDesFrameClosing(std::vector<std::string>& lines) {
    lines.emplace_back("}");
    // The empty line separates this frame from whatever is written next.
    lines.emplace_back("");
}

std::string DesPointText(const t_vect3& p) {
    // Appended piece by piece: "(" + a temporary string sets off a false
    // -Wrestrict warning of GCC 12 at -O2.
    std::string text = "(";
    text += double_vers_texte(p[0]);
    text += ',';
    text += double_vers_texte(p[1]);
    text += ',';
    text += double_vers_texte(p[2]);
    text += ')';
    return text;
}

void AppendDesAnchorBlock(std::vector<std::string>& lines, std::string_view name, const t_vect3& position) {
    lines.emplace_back("[ANCRAGE");
    lines.push_back("nom=" + std::string(name));
    // The length and red colour are fixed, so only the name and position differ between anchors.
    lines.emplace_back("longueur=(0.04)");
    lines.emplace_back("couleur=(255,0,0)");
    lines.push_back("position=" + DesPointText(position));
    lines.emplace_back("angles=(0,0,0)");
    lines.emplace_back("]");
    lines.emplace_back("");
}

void AppendDesSailCornerElement(std::vector<std::string>& lines, std::string_view name,
                                std::string_view descriptionFields) {
    // Element kind 40 is written with the legacy vocabulary. Unlike the anchor block, no empty
    // line follows this element.
    lines.push_back("[" + StrGenreElt(static_cast<t_genreElt>(40), bl_legacy));
    lines.push_back("nom=" + std::string(name));
    lines.emplace_back("couleur=(0,0,0)");
    lines.emplace_back("position=(0,0,0)");
    lines.emplace_back("angles=(0,0,0)");
    std::string description = "description=(";
    // The fields are inserted verbatim, so the caller supplies the commas between them.
    description += descriptionFields;
    description += ')';
    lines.push_back(std::move(description));
    lines.emplace_back("]");
}

}  // namespace tv
