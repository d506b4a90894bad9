#pragma once
// The frame of a measurement sheet's DES block: a reference frame named
// "REF_<ident>" holding the sheet's anchor points, cables, tubes and sail
// geometry, and the anchor-point block each sail corner is written as.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/value_types.h"

namespace tv {

// "{REPEREMAT", "nom=REF_<ident>", "translation=(0,0,0)", "rotation=(0,0,0)", "description=(,)".
void AppendDesFrameOpening(std::vector<std::string>& lines, std::string_view ident);
// "}" and one empty line.
void AppendDesFrameClosing(std::vector<std::string>& lines);
// "[ANCRAGE", "nom=<name>", "longueur=(0.04)", "couleur=(255,0,0)",
// "position=(x,y,z)", "angles=(0,0,0)", "]" and one empty line.
void AppendDesAnchorBlock(std::vector<std::string>& lines, std::string_view name, const t_vect3& position);
// The sail-corner geometry element: "[GEOATTACH" (the legacy keyword of
// element kind 40), "nom=<name>", "couleur=(0,0,0)", "position=(0,0,0)",
// "angles=(0,0,0)", "description=(<fields>)", "]".
void AppendDesSailCornerElement(std::vector<std::string>& lines, std::string_view name,
                                std::string_view descriptionFields);
// "(x,y,z)" with the shortest text of each coordinate.
std::string DesPointText(const t_vect3& p);

}  // namespace tv
