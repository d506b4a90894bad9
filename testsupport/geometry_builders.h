#pragma once
// Builders of geometry objects for the tests of the geometry kernel and the
// subsystems above it.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "geometry/dxf_model.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"

namespace tv::test {

// A planar polyline through the points, in order.
inline t_polygone_2d Poly(std::initializer_list<t_vect2> points) {
    t_polygone_2d p;
    for (const t_vect2& v : points) p.Ajouter(v);
    return p;
}

// A polyline in space through the points, in order.
inline t_polygone_3d Poly3(std::initializer_list<t_vect3> points) {
    t_polygone_3d p;
    for (const t_vect3& v : points) p.ajouter(v);
    return p;
}

// A DXF LINE entity from a to b on the layer.
inline std::unique_ptr<t_elementDxf2005> DxfLine(const t_vect3& a, const t_vect3& b,
                                                 const std::string& layer = "0") {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_LINE2005;
    e->f_pt1 = a;
    e->f_pt2 = b;
    e->f_layer = layer;
    return e;
}

// A block definition named `name` with its base point, added to the drawing.
inline t_blocDxf2005* AddDxfBlock(t_fichierDxf2005& dxf, const std::string& name, const t_vect3& base = {}) {
    auto inst = std::make_unique<t_instanceBloc>(true);
    auto bloc = std::make_unique<t_blocDxf2005>();
    bloc->f_identificateur = name;
    bloc->f_BasePoint = base;
    t_blocDxf2005* out = bloc.get();
    inst->setBloc(std::move(bloc));
    dxf.f_listeBloc.Ajouter(std::move(inst));
    return out;
}

// The points of each polyline the drawing flattens to, in order.
inline std::vector<std::vector<t_vect3>> DxfPolylines(const t_fichierDxf2005& dxf) {
    t_liste_polygone_3d polys;
    dxf.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::vector<t_vect3>> out;
    for (const auto& p : polys.items()) out.push_back(p->points());
    return out;
}

}  // namespace tv::test
