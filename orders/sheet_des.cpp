#include "orders/sheet_des.h"

#include "foundation/number_text.h"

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
    lines.emplace_back("longueur=(0.04)");
    lines.emplace_back("couleur=(255,0,0)");
    lines.push_back("position=" + DesPointText(position));
    lines.emplace_back("angles=(0,0,0)");
    lines.emplace_back("]");
    lines.emplace_back("");
}

}  // namespace tv
