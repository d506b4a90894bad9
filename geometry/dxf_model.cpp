/*
 * Implements the in-memory DXF drawing: bounds-checked list access, per-entity geometry
 * operations, block definitions and their insertions, and drawing-wide operations. The drawing
 * keeps defining instances, which own their blocks, in f_listeBloc, and insertions, which only
 * point at blocks, in f_listeInstanceBloc. Scale and ZAxisUp transform every defined block once
 * through f_listeBloc, then move only the insertion points, so a block shared by many insertions
 * is not transformed twice. Bounding boxes grow from elements to defining instances to the
 * drawing. Layer removal filters insertions first, then definitions, then elements, in that order.
 */
#include "geometry/dxf_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "foundation/errors.h"
#include "foundation/text_helpers.h"
#include "geometry/aci_colours.h"
#include "geometry/arc_polylines.h"
#include "geometry/near_equality.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"

// ---- Names -----------------------------------------------------------------

std::string_view tv::TrimDxfName(std::string_view p_text) {
    return TrimBlanksView(p_text);
}

// Worked example: (1, 2, 3) becomes (1, -3, 2). Applying it twice gives (x, -y, -z), so it does
// not undo itself.
t_vect3 ZAxisUpPoint(const t_vect3& p_point) {
    return {p_point[0], -p_point[2], p_point[1]};
}

// ---- Facet lists -------------------------------------------------------------

t_facette t_liste_facette::get_element(std::int32_t p_indice) const {
    // An out-of-range index yields a default facet whose corners are all -1, so callers cannot
    // tell it from a stored empty facet.
    if (p_indice < 0 || p_indice >= Count()) return t_facette{};
    return f_items[static_cast<std::size_t>(p_indice)];
}

void t_liste_facette::set_element(std::int32_t p_indice, const t_facette& p_valeur) {
    // Appending happens at the end, not at the index: with Count 3 and index 10, the facet lands
    // at position 3. A negative index is checked only after this branch, so it throws.
    if (p_indice >= Count()) {
        f_items.push_back(p_valeur);
        return;
    }
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    f_items[static_cast<std::size_t>(p_indice)] = p_valeur;
}

void t_liste_facette::supprimer(std::int32_t p_indice) {
    // Out-of-range removal is silently ignored here, while the block and instance lists throw
    // EListError.
    if (p_indice < 0 || p_indice >= Count()) return;
    f_items.erase(f_items.begin() + p_indice);
}

void t_liste_liste_facette::supprimer(std::int32_t p_indice) {
    if (p_indice < 0 || p_indice >= Count()) return;
    f_items.erase(f_items.begin() + p_indice);
}

t_liste_facette* t_liste_liste_facette::get_element(std::int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) return nullptr;
    // The pointer is not owning and stays valid until this entry is replaced, removed or the list
    // is emptied.
    return f_items[static_cast<std::size_t>(p_indice)].get();
}

std::unique_ptr<t_liste_facette> t_liste_liste_facette::set_element(
    std::int32_t p_indice, std::unique_ptr<t_liste_facette> p_liste) {
    if (p_indice >= Count()) {
        f_items.push_back(std::move(p_liste));
        return nullptr;
    }
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    // The replaced list is handed back instead of destroyed, so the caller decides its lifetime.
    return std::exchange(f_items[static_cast<std::size_t>(p_indice)], std::move(p_liste));
}

// ---- Elements ----------------------------------------------------------------

t_elementDxf2005::~t_elementDxf2005() = default;

// Each call builds a new polyline owned by the caller, from the point meanings the element's kind
// defines.
std::unique_ptr<t_polygone_3d> t_elementDxf2005::CreerPolyligneCourbe() const {
    switch (f_fonction) {
        case F_CIRCLE2005:
            return CalcPolyCercle3D(f_pt1, f_pt2, f_pt4);
        case F_ARC2005:
            return CalcPolyArc3D(f_pt1, f_pt2, f_pt3, f_pt4);
        case F_ELLIPSE2005:
            return CalcPolyEllipse3D(f_pt1, f_pt2, f_pt4, f_param1, f_param2, f_param3);
        default:
            return nullptr;
    }
}

bool t_elementDxf2005::GetRange(t_vect3& pv_min, t_vect3& pv_max) const {
    // Both corners are zeroed first, so every kind that returns false leaves them at the origin.
    pv_min = vect3_nul;
    pv_max = vect3_nul;
    switch (f_fonction) {
        case F_LINE2005:
            for (int c = 0; c < 3; ++c) {
                pv_min[c] = std::min(f_pt1[c], f_pt2[c]);
                pv_max[c] = std::max(f_pt1[c], f_pt2[c]);
            }
            return true;
        case F_CIRCLE2005:
        case F_ARC2005:
        case F_ELLIPSE2005:
            // The curve is boxed through its polyline, built and discarded on every call, so the
            // box is that of the polyline's vertices.
            return CreerPolyligneCourbe()->GetRange(pv_min, pv_max);
        case F_POINT2005:
            pv_min = pv_max = f_pt1;
            return true;
        case F_POLYLINE2005:
            // A polyline without a point list returns false with both corners at the origin.
            return f_listePoint && f_listePoint->GetRange(pv_min, pv_max);
        default:
            return false;
    }
}

void t_elementDxf2005::Scale(float p_scaleFactor) {
    for (t_vect3* p : {&f_pt1, &f_pt2, &f_pt3, &f_pt4})
        for (float& c : *p) c *= p_scaleFactor;
    if (f_listePoint) f_listePoint->Scale(p_scaleFactor);
    f_textHeight *= p_scaleFactor;
    // For an ellipse the parameters are a ratio and two angle parameters, which have no length and
    // must not change. For the other kinds they are multiplied. The text rotation is never scaled.
    if (f_fonction != F_ELLIPSE2005) {
        f_param1 *= p_scaleFactor;
        f_param2 *= p_scaleFactor;
        f_param3 *= p_scaleFactor;
    }
}

void t_elementDxf2005::ZAxisUp() {
    // The normal in f_pt4 turns with the other points. Text height and parameters are unaffected
    // by an axis swap.
    for (t_vect3* p : {&f_pt1, &f_pt2, &f_pt3, &f_pt4}) *p = ZAxisUpPoint(*p);
    if (f_listePoint) f_listePoint->TransformZtoY();
}

namespace {

// Cells of the duplicate search: the per-axis tolerance wide, so a duplicate
// lies in the same or a neighbouring cell.
struct Cell {
    // Cell coordinates are floor(value / kNearTolerance) per axis.
    std::int64_t x, y, z;
    bool operator==(const Cell&) const = default;
};
struct CellHash {
    std::size_t operator()(const Cell& c) const {
        const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v); };
        // Cells are cast to unsigned before multiplying, so negative cells wrap instead of
        // overflowing a signed integer.
        return std::hash<std::uint64_t>()(u(c.x) * 73856093u ^ u(c.y) * 19349663u ^ u(c.z) * 83492791u);
    }
};

std::int64_t CellOf(float v) {
    // Worked example: a value of 0.5 tolerance gives cell 0, and a value of -0.5 tolerance gives
    // cell -1.
    const double k = std::floor(double(v) / tv::geom::kNearTolerance);
    // The negated test also catches NaN, because every comparison with NaN is false.
    if (!(k > -4e18)) return INT64_MIN / 2;  // NaN and huge negatives share a cell
    // Results are clamped to half the int64 range, so the ±1 neighbour offsets in
    // supprimerDoublons cannot overflow.
    if (k > 4e18) return INT64_MAX / 2;
    return static_cast<std::int64_t>(k);
}

bool Duplicate(const t_vect3& a, const t_vect3& b) {
    const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
    // Both tests must pass. A squared distance under 1e-20 means the points lie within 1e-10 of
    // each other, so the grid only narrows the candidates.
    return tv::geom::AreNear(a, b) && dx * dx + dy * dy + dz * dz < 1e-20;
}

}  // namespace

// Each point is kept unless it duplicates an earlier kept point; a removed
// point's facet corners move to the earliest kept point it duplicates. The
// result is that of deleting duplicates one by one, built in one pass.
void t_elementDxf2005::supprimerDoublons() {
    // Only polylines with at least two points can hold a duplicate.
    if (f_fonction != F_POLYLINE2005 || !f_listePoint || f_listePoint->Count() < 2) return;
    const std::vector<t_vect3>& pts = f_listePoint->points();
    std::vector<std::int32_t> newIndex(pts.size());
    std::vector<t_vect3> kept;
    kept.reserve(pts.size());
    std::unordered_map<Cell, std::vector<std::int32_t>, CellHash> grid;
    for (std::size_t j = 0; j < pts.size(); ++j) {
        const Cell c{CellOf(pts[j][0]), CellOf(pts[j][1]), CellOf(pts[j][2])};
        std::int32_t match = -1;
        // A point within tolerance on every axis lies at most one cell away, so the 27 surrounding
        // cells cover every candidate.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto it = grid.find(Cell{c.x + dx, c.y + dy, c.z + dz});
                    if (it == grid.end()) continue;
                    for (std::int32_t k : it->second)
                        if ((match < 0 || k < match) && Duplicate(kept[static_cast<std::size_t>(k)], pts[j]))
                            match = k;
                }
        // A duplicate is not entered in the grid, so later points are compared only with kept
        // points.
        if (match >= 0) {
            newIndex[j] = match;
            continue;
        }
        // Worked example: points A, B, A', C, where A' duplicates A, give newIndex [0, 1, 0, 2]
        // and kept [A, B, C].
        newIndex[j] = static_cast<std::int32_t>(kept.size());
        grid[c].push_back(newIndex[j]);
        kept.push_back(pts[j]);
    }
    // When nothing is removed, the point list and the facets stay untouched.
    if (kept.size() == pts.size()) return;
    const std::int32_t oldCount = f_listePoint->Count();
    const std::int32_t removed = oldCount - static_cast<std::int32_t>(kept.size());
    auto points = std::make_unique<t_liste_vect3>();
    points->reserver(static_cast<std::int32_t>(kept.size()));
    for (const t_vect3& p : kept) points->ajouter(p);
    // The point list is refilled with the kept points in their original order.
    f_listePoint->transfererFrom(*points);
    if (!f_listeFacette) return;
    std::vector<t_facette> facets;
    facets.reserve(f_listeFacette->items().size());
    // Worked example: with oldCount 4 and one point removed, a facet index of 5 becomes 4, and -1
    // stays absent.
    const auto renumber = [&](std::int32_t id) {
        if (id < 0) return id;
        // An index past the old points moves down with the removed ones.
        if (id >= oldCount) return id - removed;
        return newIndex[static_cast<std::size_t>(id)];
    };
    for (const t_facette& f : f_listeFacette->items()) {
        const t_facette g{renumber(f.id1), renumber(f.id2), renumber(f.id3), renumber(f.id4)};
        const bool changed = !(g == f);
        // Only a triangle that this renumbering changed and that now repeats a corner is dropped.
        // For example, (0, 1, 2) with newIndex [0, 1, 0] becomes (0, 1, 0) and goes.
        // Quadrilaterals and triangles that were already degenerate stay.
        if (changed && g.id4 < 0 && (g.id1 == g.id2 || g.id2 == g.id3 || g.id1 == g.id3)) continue;
        facets.push_back(g);
    }
    // Surviving facets keep their original order.
    f_listeFacette->items() = std::move(facets);
}

// ---- Blocks ------------------------------------------------------------------

t_elementDxf2005* t_blocDxf2005::get_elementDxf2005(std::int32_t p_indice) const {
    // Unlike the facet lists, blocks throw on any index outside the list.
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    return f_elements[static_cast<std::size_t>(p_indice)].get();
}

void t_blocDxf2005::set_elementDxf2005(std::int32_t p_indice, std::unique_ptr<t_elementDxf2005> p_element) {
    if (p_indice >= Count()) {
        f_elements.push_back(std::move(p_element));
        return;
    }
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    // Replacing an element destroys the one it replaces.
    f_elements[static_cast<std::size_t>(p_indice)] = std::move(p_element);
}

void t_blocDxf2005::supprimer(std::int32_t p_indice) {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    f_elements.erase(f_elements.begin() + p_indice);
}

void t_blocDxf2005::Scale(float p_scaleFactor) {
    // Every stored element is dereferenced, so a block must not hold null elements here.
    for (auto& e : f_elements) e->Scale(p_scaleFactor);
    for (float& c : f_BasePoint) c *= p_scaleFactor;
}

void t_blocDxf2005::ZAxisUp() {
    for (auto& e : f_elements) e->ZAxisUp();
    f_BasePoint = ZAxisUpPoint(f_BasePoint);
}

// ---- Instances -----------------------------------------------------------------

t_instanceBloc::t_instanceBloc(bool p_isBlocOriginal) : f_isBlocOriginal(p_isBlocOriginal) {}

void t_instanceBloc::setBloc(t_blocDxf2005* p_block) {
    // A defining instance handed a different pointer destroys the block it owned and then only
    // refers to the new one. Passing the owned pointer again keeps ownership.
    if (f_isBlocOriginal && p_block != f_blocPossede.get()) f_blocPossede.reset();
    f_bloc = p_block;
}

void t_instanceBloc::setBloc(std::unique_ptr<t_blocDxf2005> p_block) {
    // The raw pointer is taken before the move, so f_bloc still names the block once ownership
    // passes to f_blocPossede.
    f_bloc = p_block.get();
    if (f_isBlocOriginal) f_blocPossede = std::move(p_block);
}

bool t_instanceBloc::GetRange(t_vect3& pv_min, t_vect3& pv_max) const {
    pv_min = vect3_nul;
    pv_max = vect3_nul;
    if (!f_bloc || f_bloc->Count() == 0) return false;
    bool first = true;
    for (const auto& e : f_bloc->elements()) {
        t_vect3 lo, hi;
        e->GetRange(lo, hi);  // a text or block reference contributes the origin
        // The first element's box seeds the result, even when it is just the origin. Later boxes
        // widen it axis by axis.
        if (first) {
            pv_min = lo;
            pv_max = hi;
            first = false;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            pv_min[c] = std::min(pv_min[c], lo[c]);
            pv_max[c] = std::max(pv_max[c], hi[c]);
        }
    }
    return true;
}

void t_instanceBloc::Scale(float p_scaleFactor, bool p_ScaleBloc) {
    // Passing false lets the drawing scale a shared block only once. The translation is always
    // scaled, while rotation and f_echelle are not.
    if (p_ScaleBloc && f_bloc) f_bloc->Scale(p_scaleFactor);
    for (float& c : f_translation) c *= p_scaleFactor;
}

void t_instanceBloc::ZAxisUp(bool p_ChangeBloc) {
    if (p_ChangeBloc && f_bloc) f_bloc->ZAxisUp();
    f_translation = ZAxisUpPoint(f_translation);
}

t_instanceBloc* t_listeInstanceBloc::get_instanceBloc(std::int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    return f_items[static_cast<std::size_t>(p_indice)].get();
}

void t_listeInstanceBloc::set_instanceBloc(std::int32_t p_indice,
                                           std::unique_ptr<t_instanceBloc> p_instance) {
    if (p_indice >= Count()) {
        f_items.push_back(std::move(p_instance));
        return;
    }
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    f_items[static_cast<std::size_t>(p_indice)] = std::move(p_instance);
}

std::int32_t t_listeInstanceBloc::Ajouter(std::unique_ptr<t_instanceBloc> p_instance) {
    f_items.push_back(std::move(p_instance));
    // Returns the index of the new instance, which is always the last one.
    return Count() - 1;
}

void t_listeInstanceBloc::supprimer(std::int32_t p_indice) {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    f_items.erase(f_items.begin() + p_indice);
}

t_instanceBloc* t_listeInstanceBloc::FindInstanceBloc(std::string_view p_identificateurBloc) const {
    // Only the query is trimmed once. Each stored name is trimmed per comparison, and the first
    // match in list order wins.
    const std::string_view wanted = tv::TrimDxfName(p_identificateurBloc);
    for (const auto& inst : f_items)
        if (inst->bloc() && tv::SameTextIgnoringCase(tv::TrimDxfName(inst->bloc()->f_identificateur), wanted))
            return inst.get();
    return nullptr;
}

t_blocDxf2005* t_listeInstanceBloc::FindBloc(std::string_view p_identificateurBloc) const {
    const t_instanceBloc* inst = FindInstanceBloc(p_identificateurBloc);
    return inst ? inst->bloc() : nullptr;
}

// ---- Drawing -------------------------------------------------------------------

t_fichierDxf2005::t_fichierDxf2005() {
    // This sets up the invariant that blocDefaut relies on: the default block at index 0, owned by
    // its defining instance.
    auto bloc = std::make_unique<t_blocDxf2005>();
    bloc->f_identificateur = "DEFAULT_BLOC";
    auto inst = std::make_unique<t_instanceBloc>(true);
    inst->f_identificateur = "INST_DEFAULT_BLOC";
    inst->setBloc(std::move(bloc));
    f_listeBloc.Ajouter(std::move(inst));
}

t_blocDxf2005& t_fichierDxf2005::blocDefaut() const {
    // If f_listeBloc were empty, get_instanceBloc would throw EListError.
    return *f_listeBloc.get_instanceBloc(0)->bloc();
}

bool t_fichierDxf2005::GetRange(t_vect3& p_min, t_vect3& p_max) const {
    p_min = vect3_nul;
    p_max = vect3_nul;
    bool any = false;
    for (const auto& inst : f_listeBloc.items()) {
        t_vect3 lo, hi;
        // Definitions without a block or without elements are skipped. The result is false only
        // when every one was skipped.
        if (!inst->GetRange(lo, hi)) continue;
        if (!any) {
            p_min = lo;
            p_max = hi;
            any = true;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            p_min[c] = std::min(p_min[c], lo[c]);
            p_max[c] = std::max(p_max[c], hi[c]);
        }
    }
    return any;
}

void t_fichierDxf2005::Scale(float p_scaleFactor) {
    for (const auto& inst : f_listeBloc.items())
        if (inst->bloc()) inst->bloc()->Scale(p_scaleFactor);
    // Blocks were already scaled through their definitions, so insertions pass false and scale
    // only their translation.
    for (const auto& inst : f_listeInstanceBloc.items()) inst->Scale(p_scaleFactor, false);
}

void t_fichierDxf2005::ZAxisUp() {
    for (const auto& inst : f_listeBloc.items())
        if (inst->bloc()) inst->bloc()->ZAxisUp();
    // As in Scale, blocks turn through their definitions and insertions move only their
    // translation.
    for (const auto& inst : f_listeInstanceBloc.items()) inst->ZAxisUp(false);
}

void t_fichierDxf2005::SetCoulElementDXF(std::int32_t p_colorIndex, t_elementDxf2005& p_element) const {
    bool perLayer = false, active = true;
    // The conversion reports through perLayer and active whether the number means "by layer" and
    // whether the colour is on.
    t_coulRGB colour = IndiceACIToCoulRGB(p_colorIndex, perLayer, active);
    if (perLayer) {
        const std::string_view layer = tv::TrimDxfName(p_element.f_layer);
        std::size_t i = 0;
        while (i < f_liste_Layers.size() && !tv::SameTextIgnoringCase(f_liste_Layers[i], layer)) ++i;
        // f_liste_Layers and f_listeColor are parallel: a layer's name and its colour number share
        // index i. A layer missing from either list leaves the element unchanged.
        if (i == f_liste_Layers.size() || static_cast<std::int32_t>(i) >= f_listeColor.Count()) return;
        colour = IndiceACIToCoulRGB(f_listeColor.get_valeur(static_cast<int>(i)), perLayer, active);
        // The second conversion can clear perLayer, so it is set again to record that the colour
        // came from the layer.
        perLayer = true;
    }
    p_element.f_color = colour;
    p_element.f_visible = active;
    p_element.f_colorByLayer = perLayer;
}

void t_fichierDxf2005::SetCoulInstanceDXF(std::int32_t p_colorIndex, t_instanceBloc& p_instanceBloc) const {
    bool perLayer = false, active = true;
    // Only visibility matters for an insertion, so the converted colour is discarded.
    IndiceACIToCoulRGB(p_colorIndex, perLayer, active);
    if (perLayer) {
        const std::string_view layer = tv::TrimDxfName(p_instanceBloc.f_layer);
        std::size_t i = 0;
        while (i < f_liste_Layers.size() && !tv::SameTextIgnoringCase(f_liste_Layers[i], layer)) ++i;
        if (i == f_liste_Layers.size() || static_cast<std::int32_t>(i) >= f_listeColor.Count()) return;
        IndiceACIToCoulRGB(f_listeColor.get_valeur(static_cast<int>(i)), perLayer, active);
    }
    p_instanceBloc.f_visible = active;
}

void t_fichierDxf2005::SupprimeToutCeQuiEstDansLayer(std::string_view p_sBLocLayerToDelete,
                                                     std::string_view p_sElemLayerToDelete) {
    const auto onBlockLayer = [&](const t_instanceBloc& inst) {
        // The stored names are trimmed but the arguments are not, and the comparison is
        // case-sensitive, unlike the lookups elsewhere in this class.
        return tv::TrimDxfName(inst.f_layer) == p_sBLocLayerToDelete ||
               (inst.bloc() && tv::TrimDxfName(inst.bloc()->f_layer) == p_sBLocLayerToDelete);
    };
    const auto onElemLayer = [&](const t_elementDxf2005& e) {
        return tv::TrimDxfName(e.f_layer) == p_sElemLayerToDelete;
    };

    std::vector<std::unique_ptr<t_instanceBloc>> insertions;
    for (auto& inst : f_listeInstanceBloc.items())
        if (!onBlockLayer(*inst)) insertions.push_back(std::move(inst));
    f_listeInstanceBloc.items() = std::move(insertions);

    // Definitions on the layer go, except the default block and blocks that
    // something staying still inserts (directly or through kept blocks).
    auto& defs = f_listeBloc.items();
    std::vector<char> remove(defs.size(), 0);
    // Index 0, the default block, is never marked for removal.
    for (std::size_t i = 1; i < defs.size(); ++i) remove[i] = onBlockLayer(*defs[i]) ? 1 : 0;
    std::vector<const t_blocDxf2005*> used;
    for (const auto& inst : f_listeInstanceBloc.items())
        if (inst->bloc()) used.push_back(inst->bloc());
    // Repeats until nothing is rescued. For example, an insertion uses A and A's elements insert
    // B, both on the deleted layer: pass one rescues A, and pass two scans A and rescues B.
    // Entries only go from 1 to 0, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < defs.size(); ++i) {
            // Use is matched by block pointer, not by name.
            if (remove[i] || !defs[i]->bloc()) continue;
            for (const auto& e : defs[i]->bloc()->elements())
                if (e->f_instanceBloc && e->f_instanceBloc->bloc() && !onElemLayer(*e))
                    used.push_back(e->f_instanceBloc->bloc());
        }
        for (std::size_t i = 1; i < defs.size(); ++i)
            if (remove[i] && std::find(used.begin(), used.end(), defs[i]->bloc()) != used.end()) {
                remove[i] = 0;
                changed = true;
            }
    }
    std::vector<std::unique_ptr<t_instanceBloc>> keptDefs;
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (!remove[i]) keptDefs.push_back(std::move(defs[i]));
    defs = std::move(keptDefs);
    // Elements on the element layer leave every remaining definition, including the default block.
    for (const auto& inst : defs) {
        if (!inst->bloc()) continue;
        auto& elements = inst->bloc()->elements();
        std::vector<std::unique_ptr<t_elementDxf2005>> kept;
        for (auto& e : elements)
            if (!onElemLayer(*e)) kept.push_back(std::move(e));
        elements = std::move(kept);
    }
}

// All arguments are ignored, and nothing is read or written.
void t_fichierDxf2005::extraire2(t_liste_bezier&, float&, std::vector<std::string>&, t_liste_ecriture*) {}
