#include "geometry/dxf_flatten.h"

#include <algorithm>

#include "foundation/boolean_list.h"
#include "foundation/colour_lists.h"
#include "foundation/vector_geometry.h"
#include "geometry/dxf_reader.h"
#include "geometry/polygon_lists.h"

t_vect3 TransformerPointInstance(const t_vect3& p_point, const t_vect3& p_basePoint,
                                 const t_vect3& p_translation, float p_rotation, const t_vect3& p_echelle,
                                 bool, bool) {
    t_vect3 q;
    for (int c = 0; c < 3; ++c)
        q[c] = static_cast<float>(double(p_echelle[c]) * (double(p_point[c]) - p_basePoint[c]));
    if (p_rotation != 0.0f)
        q = rotation_autour_axe_3d(vect3_nul, vect3_Z, q,
                                   static_cast<float>(double(p_rotation) * tv::geom::kPi / 180.0));
    return somme_3d(q, p_translation);
}

t_vect2 TransformerPointInstance2D(const t_vect2& p_point, const t_vect3& p_basePoint,
                                   const t_vect3& p_translation, float p_rotation, const t_vect3& p_echelle,
                                   bool p_symX, bool p_symY) {
    const t_vect3 q = TransformerPointInstance({p_point[0], p_point[1], 0.0f}, p_basePoint, p_translation,
                                               p_rotation, p_echelle, p_symX, p_symY);
    return {q[0], q[1]};
}

std::unique_ptr<t_polygone_2d> TransformerListeInstance2D(const t_liste_vect3& p_points,
                                                          const t_vect3& p_basePoint,
                                                          const t_vect3& p_translation, float p_rotation,
                                                          const t_vect3& p_echelle, bool p_symX,
                                                          bool p_symY) {
    auto poly = std::make_unique<t_polygone_2d>();
    for (const t_vect3& p : p_points.points()) {
        const t_vect3 q =
            TransformerPointInstance(p, p_basePoint, p_translation, p_rotation, p_echelle, p_symX, p_symY);
        poly->Ajouter({q[0], q[1]});
    }
    return poly;
}

namespace {

// The points an element gives to the flattening (null for a text or a block
// reference).
std::unique_ptr<t_polygone_3d> ElementPoints(const t_elementDxf2005& e, bool pointTwice) {
    auto poly = std::make_unique<t_polygone_3d>();
    switch (e.f_fonction) {
        case F_LINE2005:
            poly->ajouter(e.f_pt1);
            poly->ajouter(e.f_pt2);
            return poly;
        case F_POINT2005:
            poly->ajouter(e.f_pt1);
            if (pointTwice) poly->ajouter(e.f_pt1);
            return poly;
        case F_CIRCLE2005:
        case F_ARC2005:
        case F_ELLIPSE2005:
            return e.CreerPolyligneCourbe();
        case F_POLYLINE2005:
            if (e.f_listePoint) poly->transfererFrom(*e.f_listePoint);
            return poly;
        default:
            return nullptr;
    }
}

// Ancestor chain of the expansion: a block is not expanded inside itself.
class AncestorGuard {
public:
    AncestorGuard(std::vector<const t_blocDxf2005*>*& chain, const t_blocDxf2005* bloc) {
        if (!chain) {
            f_own = std::make_unique<std::vector<const t_blocDxf2005*>>();
            chain = f_own.get();
        }
        f_chain = chain;
        f_chain->push_back(bloc);
    }
    ~AncestorGuard() { f_chain->pop_back(); }
    AncestorGuard(const AncestorGuard&) = delete;
    AncestorGuard& operator=(const AncestorGuard&) = delete;

private:
    std::unique_ptr<std::vector<const t_blocDxf2005*>> f_own;
    std::vector<const t_blocDxf2005*>* f_chain;
};

bool InChain(const std::vector<const t_blocDxf2005*>* chain, const t_blocDxf2005* bloc) {
    return chain && std::find(chain->begin(), chain->end(), bloc) != chain->end();
}

// The insertion's block placement, then its object coordinates.
t_vect3 PlaceInsertion(const t_instanceBloc& inst, const t_vect3& p) {
    const t_vect3 q = TransformerPointInstance(p, inst.bloc()->f_BasePoint, inst.f_translation,
                                               inst.f_rotation, inst.f_echelle, inst.f_symX, inst.f_symY);
    return inst.f_instanceExtrusionDirDefined ? PointObjetVersMonde(inst.f_instanceExtrusionDir, q) : q;
}

}  // namespace

// Sets the point budget for one flattening call, unless an enclosing call
// already did.
class FlattenBudget {
public:
    explicit FlattenBudget(const t_fichierDxf2005& dxf) : f_dxf(dxf), f_owner(!dxf.f_flattenBudgetSet) {
        if (!f_owner) return;
        dxf.f_flattenBudget = dxf.f_flattenPointBudget;
        dxf.f_flattenBudgetSet = true;
        dxf.f_flattenTruncated = false;
    }
    ~FlattenBudget() {
        if (f_owner) f_dxf.f_flattenBudgetSet = false;
    }
    FlattenBudget(const FlattenBudget&) = delete;
    FlattenBudget& operator=(const FlattenBudget&) = delete;
    // False (and the flattening marked truncated) once the budget is spent.
    static bool Take(const t_fichierDxf2005& dxf, std::int64_t points) {
        if (dxf.f_flattenBudget <= 0) {
            dxf.f_flattenTruncated = true;
            return false;
        }
        dxf.f_flattenBudget -= points;
        return true;
    }

private:
    const t_fichierDxf2005& f_dxf;
    bool f_owner;
};

void t_fichierDxf2005::AjouterInstance(
    const t_instanceBloc& p_instanceBloc, std::int32_t& p_idNoeud, t_liste_polygone_3d& p_listePolylines,
    std::vector<std::string>* p_listePolylinesLayers, t_liste_CoulRGB* p_listeColorPoly,
    t_liste_liste_facette* p_liste_liste_facettes, t_liste_facette* p_liste_facettes,
    t_liste_CoulRGB* p_listeColorFacettes, t_liste_Boolean* p_polyIsMesh, std::int32_t p_level,
    std::vector<const t_blocDxf2005*>* p_listeBlocAntiRecurse) const {
    const t_blocDxf2005* bloc = p_instanceBloc.bloc();
    if (!p_instanceBloc.f_visible || !bloc || InChain(p_listeBlocAntiRecurse, bloc)) return;
    FlattenBudget budget(*this);
    AncestorGuard guard(p_listeBlocAntiRecurse, bloc);
    const std::int32_t first = p_listePolylines.Count();
    for (const auto& element : bloc->elements()) {
        const t_elementDxf2005& e = *element;
        if (!e.f_visible) continue;
        if (e.f_fonction == F_INSTANCEBLOC2005) {
            if (e.f_instanceBloc && FlattenBudget::Take(*this, 0))
                AjouterInstance(*e.f_instanceBloc, p_idNoeud, p_listePolylines, p_listePolylinesLayers,
                                p_listeColorPoly, p_liste_liste_facettes, p_liste_facettes,
                                p_listeColorFacettes, p_polyIsMesh, p_level + 1, p_listeBlocAntiRecurse);
            continue;
        }
        std::unique_ptr<t_polygone_3d> poly = ElementPoints(e, false);
        if (!poly) continue;
        if (e.f_fonction == F_POLYLINE2005) {
            if (p_liste_liste_facettes) {
                p_liste_liste_facettes->ajouter(e.f_listeFacette
                                                    ? std::make_unique<t_liste_facette>(*e.f_listeFacette)
                                                    : std::make_unique<t_liste_facette>());
            } else if (e.f_listeFacette) {
                const auto shift = [&](std::int32_t id) { return id >= 0 ? id + p_idNoeud : id; };
                for (const t_facette& f : e.f_listeFacette->items()) {
                    if (p_liste_facettes)
                        p_liste_facettes->ajouter({shift(f.id1), shift(f.id2), shift(f.id3), shift(f.id4)});
                    if (p_listeColorFacettes) p_listeColorFacettes->ajouter(e.f_color);
                }
            }
            if (p_polyIsMesh) p_polyIsMesh->ajouter(e.f_listeFacette && e.f_listeFacette->Count() > 0);
        } else {
            if (p_polyIsMesh) p_polyIsMesh->ajouter(false);
            if (p_liste_liste_facettes) p_liste_liste_facettes->ajouter(std::make_unique<t_liste_facette>());
        }
        p_idNoeud += poly->Count();
        FlattenBudget::Take(*this, poly->Count());
        if (p_listePolylinesLayers) p_listePolylinesLayers->push_back(e.f_layer);
        if (p_listeColorPoly) p_listeColorPoly->ajouter(e.f_color);
        p_listePolylines.Ajouter(std::move(poly));
    }
    for (std::int32_t i = first; i < p_listePolylines.Count(); ++i) {
        t_polygone_3d& poly = *p_listePolylines.get_element(i);
        for (std::int32_t k = 0; k < poly.Count(); ++k) {
            t_vect3* p = poly.GetPtrAtIndice(k);
            *p = PlaceInsertion(p_instanceBloc, *p);
        }
        poly.invalider();
    }
}

void t_fichierDxf2005::AjouterInstance2D(const t_instanceBloc& p_instanceBloc,
                                         t_liste_polygone_2d& p_listePolylines,
                                         std::vector<std::string>* p_listeLayers, std::int32_t p_level,
                                         std::vector<const t_blocDxf2005*>* p_listeBlocAntiRecurse) const {
    const t_blocDxf2005* bloc = p_instanceBloc.bloc();
    if (!p_instanceBloc.f_visible || !bloc || InChain(p_listeBlocAntiRecurse, bloc)) return;
    FlattenBudget budget(*this);
    AncestorGuard guard(p_listeBlocAntiRecurse, bloc);
    const std::int32_t first = p_listePolylines.Count();
    for (const auto& element : bloc->elements()) {
        const t_elementDxf2005& e = *element;
        if (!e.f_visible) continue;
        if (e.f_fonction == F_INSTANCEBLOC2005) {
            if (e.f_instanceBloc && FlattenBudget::Take(*this, 0))
                AjouterInstance2D(*e.f_instanceBloc, p_listePolylines, p_listeLayers, p_level + 1,
                                  p_listeBlocAntiRecurse);
            continue;
        }
        const std::unique_ptr<t_polygone_3d> pts = ElementPoints(e, true);
        if (!pts) continue;
        auto poly = std::make_unique<t_polygone_2d>();
        poly->reserver(pts->Count());
        for (const t_vect3& p : pts->points()) poly->Ajouter({p[0], p[1]});
        FlattenBudget::Take(*this, poly->Count());
        if (p_listeLayers) p_listeLayers->push_back(e.f_layer);
        p_listePolylines.Ajouter(std::move(poly));
    }
    for (std::int32_t i = first; i < p_listePolylines.Count(); ++i) {
        t_polygone_2d& poly = *p_listePolylines.get_element(i);
        for (std::int32_t k = 0; k < poly.Count(); ++k) {
            const t_vect2 p = poly.get_element(k);
            const t_vect3 q = PlaceInsertion(p_instanceBloc, {p[0], p[1], 0.0f});
            poly.set_element(k, {q[0], q[1]});
        }
    }
}

void t_fichierDxf2005::ExtraireListePolyLines2D(t_liste_polygone_2d& p_listePolylines,
                                                std::vector<std::string>* p_listeLayers) const {
    FlattenBudget budget(*this);
    for (const auto& inst : f_listeInstanceBloc.items())
        AjouterInstance2D(*inst, p_listePolylines, p_listeLayers, 0, nullptr);
    AjouterInstance2D(*f_listeBloc.get_instanceBloc(0), p_listePolylines, p_listeLayers, 0, nullptr);
}

void t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettes(
    t_liste_polygone_3d& p_listePolylines, std::vector<std::string>* p_listePolylinesLayers,
    t_liste_CoulRGB* p_listeColorPoly, t_liste_facette* p_liste_facettes,
    t_liste_CoulRGB* p_listeColorFacettes, t_liste_Boolean* p_polyIsMesh) const {
    std::int32_t node = 0;
    FlattenBudget budget(*this);
    for (const auto& inst : f_listeInstanceBloc.items())
        AjouterInstance(*inst, node, p_listePolylines, p_listePolylinesLayers, p_listeColorPoly, nullptr,
                        p_liste_facettes, p_listeColorFacettes, p_polyIsMesh, 0, nullptr);
    AjouterInstance(*f_listeBloc.get_instanceBloc(0), node, p_listePolylines, p_listePolylinesLayers,
                    p_listeColorPoly, nullptr, p_liste_facettes, p_listeColorFacettes, p_polyIsMesh, 0,
                    nullptr);
}

void t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettesSepare(
    t_liste_polygone_3d& p_listePolylines, std::vector<std::string>* p_listePolylinesLayers,
    t_liste_CoulRGB* p_listeColorPoly, t_liste_liste_facette* p_liste_liste_facettes) const {
    std::int32_t node = 0;
    FlattenBudget budget(*this);
    for (const auto& inst : f_listeInstanceBloc.items())
        AjouterInstance(*inst, node, p_listePolylines, p_listePolylinesLayers, p_listeColorPoly,
                        p_liste_liste_facettes, nullptr, nullptr, nullptr, 0, nullptr);
    AjouterInstance(*f_listeBloc.get_instanceBloc(0), node, p_listePolylines, p_listePolylinesLayers,
                    p_listeColorPoly, p_liste_liste_facettes, nullptr, nullptr, nullptr, 0, nullptr);
}

void t_fichierDxf2005::AjouterInstanceDXFFabric(const t_instanceBloc& p_instanceBloc, std::int32_t& p_idNoeud,
                                                t_liste_polygone_3d& p_listePolylines,
                                                t_liste_CoulRGB* p_listeColorPoly,
                                                t_liste_liste_facette* p_liste_liste_facettes,
                                                std::int32_t p_nbPtsHoriz, std::int32_t p_nbPtsVerti) const {
    const t_blocDxf2005* bloc = p_instanceBloc.bloc();
    if (!p_instanceBloc.f_visible || !bloc) return;
    auto poly = std::make_unique<t_polygone_3d>();
    for (const auto& e : bloc->elements())
        if (e->f_fonction == F_POINT2005)
            poly->ajouter(TransformerPointInstance(e->f_pt1, bloc->f_BasePoint, p_instanceBloc.f_translation,
                                                   p_instanceBloc.f_rotation, p_instanceBloc.f_echelle,
                                                   p_instanceBloc.f_symX, p_instanceBloc.f_symY));
    const std::int32_t count = poly->Count();
    p_idNoeud += count;
    p_listePolylines.Ajouter(std::move(poly));
    // A block without elements has no colour to give: black keeps the colour
    // list beside the polylines.
    if (p_listeColorPoly)
        p_listeColorPoly->ajouter(bloc->Count() > 0 ? bloc->elements().back()->f_color : t_coulRGB{});
    if (!p_liste_liste_facettes) return;
    auto facets = std::make_unique<t_liste_facette>();
    const std::int64_t h = p_nbPtsHoriz, v = p_nbPtsVerti;
    // Only a grid of exactly H x V points is meshed.
    if (h >= 2 && v >= 2 && h * v == count) {
        for (std::int64_t n = 0; n <= h - 2; ++n)
            for (std::int64_t c = 0; c <= v - 2; ++c)
                facets->ajouter({static_cast<std::int32_t>(n + h * c),
                                 static_cast<std::int32_t>(n + h * c + 1),
                                 static_cast<std::int32_t>(n + h * (c + 1) + 1),
                                 static_cast<std::int32_t>(n + h * (c + 1))});
    }
    p_liste_liste_facettes->ajouter(std::move(facets));
}

void t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettesSepareFromPoints(
    t_liste_polygone_3d& p_listePolylines, t_liste_CoulRGB* p_listeColorPoly,
    t_liste_liste_facette* p_liste_liste_facettes, std::int32_t p_nbPtsHoriz,
    std::int32_t p_nbPtsVerti) const {
    std::int32_t node = 0;
    for (const auto& inst : f_listeInstanceBloc.items())
        AjouterInstanceDXFFabric(*inst, node, p_listePolylines, p_listeColorPoly, p_liste_liste_facettes,
                                 p_nbPtsHoriz, p_nbPtsVerti);
    AjouterInstanceDXFFabric(*f_listeBloc.get_instanceBloc(0), node, p_listePolylines, p_listeColorPoly,
                             p_liste_liste_facettes, p_nbPtsHoriz, p_nbPtsVerti);
}

std::unique_ptr<t_polygone_2d> t_elementDxf2005::CreatePolyline2dFromElement(
    const t_instanceBloc& p_instanceBloc) const {
    if (!p_instanceBloc.bloc()) return nullptr;
    return CreatePolyline2dFromElement(p_instanceBloc.bloc()->f_BasePoint, p_instanceBloc.f_translation,
                                       p_instanceBloc.f_rotation, p_instanceBloc.f_echelle,
                                       p_instanceBloc.f_symX, p_instanceBloc.f_symY);
}

std::unique_ptr<t_polygone_2d> t_elementDxf2005::CreatePolyline2dFromElement(const t_vect3& p_basePoint,
                                                                             const t_vect3& p_translation,
                                                                             float p_rotation,
                                                                             const t_vect3& p_echelle,
                                                                             bool p_symX, bool p_symY) const {
    if (!f_visible) return nullptr;
    const std::unique_ptr<t_polygone_3d> pts = ElementPoints(*this, true);
    if (!pts) return nullptr;
    return TransformerListeInstance2D(*pts, p_basePoint, p_translation, p_rotation, p_echelle, p_symX,
                                      p_symY);
}
