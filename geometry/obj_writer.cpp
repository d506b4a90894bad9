// Wavefront OBJ geometry with its MTL materials from a DXF drawing: one group
// and one material per entity, entities in their block's coordinates.

#include <cmath>
#include <filesystem>

#include "foundation/list_text_output.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_3d.h"

namespace {

// Formats "v x y z" with six decimals. A NaN or infinite coordinate throws, and the exception
// leaves SaveToObjMtlStringLists before any file is written.
std::string VertexLine(const t_vect3& p) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        throw tv::NonFiniteCoordinateError("An entity has a coordinate that is not a number");
    return "v " + tv::FormatFixed(p[0], 6) + " " + tv::FormatFixed(p[1], 6) + " " + tv::FormatFixed(p[2], 6);
}

}  // namespace

// pv_idFirstVertex is the 1-based OBJ index of this entity's first vertex. It is advanced by the
// vertices written, so the next entity's references line up. A line starting at 7 writes "l 7 8"
// and leaves 9.
void t_elementDxf2005::SaveToObjStringList(t_liste_lignes& p_stringList,
                                           std::int32_t& pv_idFirstVertex) const {
    const std::int32_t n = pv_idFirstVertex;
    switch (f_fonction) {
        case F_LINE2005:
            p_stringList.push_back(VertexLine(f_pt1));
            p_stringList.push_back(VertexLine(f_pt2));
            p_stringList.push_back("l " + std::to_string(n) + " " + std::to_string(n + 1));
            pv_idFirstVertex += 2;
            break;
        // Points and texts give one vertex and no element.
        case F_POINT2005:
        case F_TEXT2005:
            p_stringList.push_back(VertexLine(f_pt1));
            pv_idFirstVertex += 1;
            break;
        case F_POLYLINE2005: {
            // Without a point list, a bare "l" is written only when there is also no facet list.
            if (!f_listePoint) {
                if (!f_listeFacette) p_stringList.emplace_back("l");
                break;
            }
            const auto& pts = f_listePoint->points();
            for (const t_vect3& p : pts) p_stringList.push_back(VertexLine(p));
            if (!f_listeFacette) {
                // One "l" element through every vertex in order: three points from n = 4 give "l 4
                // 5 6".
                std::string line = "l";
                // Appended in two steps: " " + std::to_string(...) sets off a
                // false -Wrestrict warning of GCC 12 at -O2.
                for (std::size_t i = 0; i < pts.size(); ++i) {
                    line += ' ';
                    line += std::to_string(n + static_cast<std::int64_t>(i));
                }
                p_stringList.push_back(std::move(line));
            } else {
                for (const t_facette& f : f_listeFacette->items()) {
                    // A triangle (negative id4) with two equal corners is skipped. Negative ids
                    // mark absent corners and are left out of the face.
                    if (f.id4 < 0 && (f.id1 == f.id2 || f.id2 == f.id3 || f.id1 == f.id3)) continue;
                    // A facet naming a point the polyline does not have would
                    // point into the next entity's vertices.
                    const std::int64_t count = static_cast<std::int64_t>(pts.size());
                    if (f.id1 >= count || f.id2 >= count || f.id3 >= count || f.id4 >= count) continue;
                    std::string line = "f";
                    for (std::int32_t id : {f.id1, f.id2, f.id3, f.id4})
                        if (id >= 0) {
                            line += ' ';
                            // Facet ids are 0-based within the polyline; adding n maps them to
                            // file indices.
                            line += std::to_string(std::int64_t{n} + id);
                        }
                    p_stringList.push_back(std::move(line));
                }
            }
            // Advances by the point count even when every facet was skipped, since the vertices
            // were written anyway.
            pv_idFirstVertex += static_cast<std::int32_t>(pts.size());
            break;
        }
        default:
            break;
    }
}

void t_fichierDxf2005::SaveToObjMtlStringLists(t_liste_lignes& p_ObjStringList,
                                               t_liste_lignes& p_MtlStringList,
                                               const std::string& p_MtlFilename) const {
    p_ObjStringList.emplace_back("# Quendal");
    p_ObjStringList.emplace_back("");
    // The MTL file is named by file name only, without its directory.
    p_ObjStringList.push_back("mtllib " + std::filesystem::path(p_MtlFilename).filename().string());
    p_MtlStringList.emplace_back("# Quendal");
    // OBJ indices start at 1. k numbers entities across all blocks, pairing group object_k with
    // material k.
    std::int32_t vertex = 1;
    std::int64_t k = 1;
    for (const auto& inst : f_listeBloc.items()) {
        // A null block is skipped without using up a number.
        if (!inst->bloc()) continue;
        for (const auto& e : inst->bloc()->elements()) {
            const std::string id = std::to_string(k);
            p_ObjStringList.push_back("g 0 object_" + id);
            p_ObjStringList.push_back("usemtl material" + id);
            // 0..255 channels are scaled to 0..1 with four decimals, so 255, 128, 0 gives "1.0000
            // 0.5020 0.0000". One colour serves Ka, Kd and Ks.
            const std::string rgb = tv::FormatFixed(e->f_color.R / 255.0, 4) + " " +
                                    tv::FormatFixed(e->f_color.G / 255.0, 4) + " " +
                                    tv::FormatFixed(e->f_color.B / 255.0, 4);
            p_MtlStringList.insert(p_MtlStringList.end(),
                                   {"newmtl material" + id, "Ka " + rgb, "Kd " + rgb, "Ks " + rgb, "Ns 0",
                                    "Tf 0.0000 0.0000 0.0000", "d 1.0000", ""});
            // The group and material are written even when the entity kind falls to the default
            // case and adds no geometry.
            e->SaveToObjStringList(p_ObjStringList, vertex);
            ++k;
        }
    }
}

void t_fichierDxf2005::SaveToObjMtlFiles(const std::string& p_ObjFilename,
                                         const std::string& p_MtlFilename) const {
    t_liste_lignes obj, mtl;
    // Both texts are built in full before either file is touched.
    SaveToObjMtlStringLists(obj, mtl, p_MtlFilename);
    // The geometry names its materials file: both are replaced or neither.
    const std::string objText = tv::StringListText(obj);
    const std::string mtlText = tv::StringListText(mtl);
    tv::ReplaceFilesWith({{p_ObjFilename, objText}, {p_MtlFilename, mtlText}});
}
