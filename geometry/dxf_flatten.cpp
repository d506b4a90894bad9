/*
 * Expands the block insertions of a DXF drawing into flat 2D or 3D polylines, with their layers,
 * colours and facets. Each flattening member first calls CheckFlattenLimits with the same roots
 * and ancestors it then expands, so a drawing that is too large throws DxfFlattenError before any
 * output list is touched. Expand2D and Expand3D then walk the insertions through
 * ForEachPlacedElement, which passes each visible element that is not a block reference together
 * with the insertion chain that places it. The count and the walk skip the same blocks: not
 * expandable, already on the current chain, or among the caller's ancestors. Their totals
 * therefore follow what the expansion gives, plus one point for each expanded insertion. The
 * point-grid members bypass both and read only the point elements of one block.
 */
#include "geometry/dxf_flatten.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "foundation/boolean_list.h"
#include "foundation/colour_lists.h"
#include "foundation/vector_geometry.h"
#include "geometry/dxf_reader.h"
#include "geometry/polygon_lists.h"

// Scales each axis about the base point in double precision, turns about the z axis through the
// origin, then adds the translation. Example: point (3,1,0), base (1,1,0), scale (2,2,1), 90
// degrees, translation (10,0,0) gives q = (4,0,0), then (0,4,0), then (10,4,0). The rotation call
// is skipped only when the angle is exactly zero.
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

// Since the turn is about z, x and y of the result do not depend on the z that is dropped.
t_vect2 TransformerPointInstance2D(const t_vect2& p_point, const t_vect3& p_basePoint,
                                   const t_vect3& p_translation, float p_rotation, const t_vect3& p_echelle,
                                   bool p_symX, bool p_symY) {
    const t_vect3 q = TransformerPointInstance({p_point[0], p_point[1], 0.0f}, p_basePoint, p_translation,
                                               p_rotation, p_echelle, p_symX, p_symY);
    return {q[0], q[1]};
}

// Each point goes through the full 3D mapping and loses its z; an empty list gives an empty
// polyline, never null.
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
    // A point element taken twice makes a two-point polyline, which the planar flattenings use.
    // Curves come from CreerPolyligneCourbe, and the polyline allocated above is then dropped. A
    // polyline without a point list gives an empty polyline rather than null.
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
        // Block references and every kind not listed above give nothing here, and the callers skip
        // them.
        default:
            return nullptr;
    }
}

// An insertion is expanded only when it exists, is visible and resolves to a block.
bool Expandable(const t_instanceBloc* inst) {
    return inst && inst->f_visible && inst->bloc();
}

// A null list excludes no block.
bool Among(const std::vector<const t_blocDxf2005*>* blocks, const t_blocDxf2005* bloc) {
    return blocks && std::find(blocks->begin(), blocks->end(), bloc) != blocks->end();
}

// The trimmed name is the one shown in limit messages and stored in DxfFlattenError.
std::string BlockName(const t_blocDxf2005& bloc) {
    return std::string(tv::TrimDxfName(bloc.f_identificateur));
}

// The insertion's block placement, then its object coordinates.
t_vect3 PlaceInsertion(const t_instanceBloc& inst, const t_vect3& p) {
    const t_vect3 q = TransformerPointInstance(p, inst.bloc()->f_BasePoint, inst.f_translation,
                                               inst.f_rotation, inst.f_echelle, inst.f_symX, inst.f_symY);
    // The extrusion mapping is applied only after the block placement, and only when the insertion
    // defines a direction.
    return inst.f_instanceExtrusionDirDefined ? ObjectToWorldPoint(inst.f_instanceExtrusionDir, q) : q;
}

// What one block gives by itself, nested insertions apart, and the nested
// insertions it would expand.
struct BlockCost {
    // Points of the block's own visible, non-reference elements, counted as ElementPoints would
    // produce them.
    std::int64_t points = 0;
    // One for each own element that yields a polyline, even one with zero points.
    std::int64_t polylines = 0;
    // Only expandable nested insertions; a block inserted twice appears twice.
    std::vector<const t_instanceBloc*> insertions;
    // Set and cleared only by the fallback walk of CheckFlattenLimits.
    bool expanding = false;  // on the current expansion chain
};

BlockCost CostOf(const t_blocDxf2005& bloc, bool planar) {
    BlockCost cost;
    for (const auto& element : bloc.elements()) {
        const t_elementDxf2005& e = *element;
        if (!e.f_visible) continue;
        // -1 marks elements that give no polyline: block references and unlisted kinds.
        std::int64_t points = -1;
        switch (e.f_fonction) {
            case F_LINE2005:
                points = 2;
                break;
            case F_POINT2005:
                // Planar flattening doubles a point element (ElementPoints with pointTwice), so it
                // counts 2 here.
                points = planar ? 2 : 1;
                break;
            case F_CIRCLE2005:
            case F_ARC2005:
            case F_ELLIPSE2005:
                // The curve is built only to learn its point count, so counting costs as much as
                // the expansion for that element.
                points = e.CreerPolyligneCourbe()->Count();
                break;
            case F_POLYLINE2005:
                // A polyline with no point list still counts as one polyline of 0 points, as
                // Expand3D and Expand2D add it.
                points = e.f_listePoint ? e.f_listePoint->Count() : 0;
                break;
            case F_INSTANCEBLOC2005:
                if (Expandable(e.f_instanceBloc.get())) cost.insertions.push_back(e.f_instanceBloc.get());
                break;
            default:
                break;
        }
        if (points < 0) continue;
        cost.points += points;
        ++cost.polylines;
    }
    return cost;
}

}  // namespace

t_vect3 tv::PlaceThroughChain(const DxfInsertionChain& p_chain, const t_vect3& p_point) {
    t_vect3 p = p_point;
    // Reverse order applies the innermost insertion first. For the chain [A, B], B places the
    // point in A's block and then A places it in the drawing.
    for (auto it = p_chain.rbegin(); it != p_chain.rend(); ++it) p = PlaceInsertion(**it, p);
    return p;
}

void tv::ForEachPlacedElement(
    const t_instanceBloc& p_root, const std::vector<const t_blocDxf2005*>* p_ancestors,
    const std::function<void(const t_elementDxf2005&, const DxfInsertionChain&)>& p_visit) {
    // A root that is hidden, unresolved or already being expanded by the caller produces no visit
    // at all.
    if (!Expandable(&p_root) || Among(p_ancestors, p_root.bloc())) return;
    // The expansion stack lives on the heap: a chain of nested blocks as deep
    // as the file makes it cannot overflow the machine stack.
    DxfInsertionChain chain{&p_root};
    // chain, blocks and next stay the same length: one entry per expansion level, holding the
    // insertion, its block and the index of that block's next element.
    std::vector<const t_blocDxf2005*> blocks{p_root.bloc()};
    std::vector<std::size_t> next{0};
    while (!next.empty()) {
        const auto& elements = blocks.back()->elements();
        // A finished block is popped; popping the root empties next and ends the walk.
        if (next.back() >= elements.size()) {
            chain.pop_back();
            blocks.pop_back();
            next.pop_back();
            continue;
        }
        // The index advances before the element is handled, so after a nested block is popped the
        // walk resumes with the following element.
        const t_elementDxf2005& e = *elements[next.back()++];
        if (!e.f_visible) continue;
        if (e.f_fonction != F_INSTANCEBLOC2005) {
            p_visit(e, chain);
            continue;
        }
        const t_instanceBloc* inst = e.f_instanceBloc.get();
        // A block already on the stack, or among the caller's ancestors, is skipped silently: with
        // A inserting B and B inserting A, each is expanded only once on that path. The same block
        // reached through siblings is still expanded each time.
        if (!Expandable(inst) || Among(&blocks, inst->bloc()) || Among(p_ancestors, inst->bloc())) continue;
        chain.push_back(inst);
        blocks.push_back(inst->bloc());
        next.push_back(0);
    }
}

namespace {

// The message quotes the limit value, not the reached count; an unknown limit is reported as the
// polyline limit.
tv::DxfFlattenError LimitError(tv::DxfFlattenLimit limit, std::int64_t value, const t_blocDxf2005& bloc) {
    const std::string name = BlockName(bloc);
    switch (limit) {
        case tv::DxfFlattenLimit::Depth:
            return {"The DXF drawing nests blocks more than " + std::to_string(value) +
                        " levels deep (block \"" + name + "\")",
                    limit, name};
        case tv::DxfFlattenLimit::Points:
            return {"The DXF drawing expands to more than " + std::to_string(value) +
                        " points and insertions (limit reached in block \"" + name + "\")",
                    limit, name};
        case tv::DxfFlattenLimit::Polylines:
        default:
            return {"The DXF drawing expands to more than " + std::to_string(value) +
                        " polylines (limit reached in block \"" + name + "\")",
                    limit, name};
    }
}

// When no block inserts one of its ancestors, what an insertion of a block
// gives is the same wherever it is inserted: each block is counted once,
// whatever the number of paths to it. Empty when a block does insert an
// ancestor (the count then depends on the chain).
std::optional<tv::DxfFlattenCount> CountWithoutCycles(
    const std::vector<const t_instanceBloc*>& roots, const std::vector<const t_blocDxf2005*>* ancestors,
    bool planar, const tv::DxfFlattenLimits& limits,
    std::unordered_map<const t_blocDxf2005*, BlockCost>& costs) {
    // state colours a depth-first walk over blocks: 0 unseen, 1 on the current path, 2 finished
    // with its totals final.
    struct Total {
        int state = 0;  // 1 while its insertions are counted, 2 once counted
        std::int64_t points = 0, polylines = 0;
        std::int64_t depth = 0;  // levels of the longest chain from it
    };
    // Both operands are at most 2^60, so a + b cannot overflow int64 before the minimum clamps it.
    constexpr std::int64_t kCap = std::int64_t{1} << 60;  // sums saturate here
    const auto add = [&](std::int64_t a, std::int64_t b) { return std::min(a + b, kCap); };
    std::unordered_map<const t_blocDxf2005*, Total> totals;
    // Costs are kept in the caller's map, so the fallback walk in CheckFlattenLimits reuses them.
    const auto costOf = [&](const t_blocDxf2005* bloc) -> const BlockCost& {
        auto it = costs.find(bloc);
        if (it == costs.end()) it = costs.emplace(bloc, CostOf(*bloc, planar)).first;
        return it->second;
    };
    const auto skipped = [&](const t_blocDxf2005* bloc) { return Among(ancestors, bloc); };
    tv::DxfFlattenCount all;
    for (const t_instanceBloc* root : roots) {
        if (!Expandable(root) || skipped(root->bloc())) continue;
        std::vector<const t_blocDxf2005*> stack{root->bloc()};
        std::vector<std::size_t> next{0};
        // A root whose block an earlier root already finished is not walked again; its stored
        // totals are reused below.
        totals[root->bloc()].state = totals[root->bloc()].state == 2 ? 2 : 1;
        if (totals[root->bloc()].state == 2) stack.clear(), next.clear();
        while (!stack.empty()) {
            const t_blocDxf2005* bloc = stack.back();
            const BlockCost& cost = costOf(bloc);
            // Children come first. A child in state 1 means a block reinserts a block on the
            // current path, so the count depends on the chain and the caller falls back. A child
            // in state 2 is not revisited, which is what counts each block only once.
            if (next.back() < cost.insertions.size()) {
                const t_blocDxf2005* child = cost.insertions[next.back()++]->bloc();
                if (skipped(child)) continue;
                Total& t = totals[child];
                if (t.state == 1) return std::nullopt;
                if (t.state == 0) {
                    t.state = 1;
                    stack.push_back(child);
                    next.push_back(0);
                }
                continue;
            }
            // Post-order, all non-skipped children are finished. Points are 1 for the insertion
            // itself plus own points plus each child per occurrence. Example: C holds a line, so C
            // = 3 points, 1 polyline, depth 1. B holds a planar point and inserts C twice, so B =
            // 1 + 2 + 3 + 3 = 9 points, 1 + 1 + 1 = 3 polylines, depth 2.
            Total& t = totals[bloc];
            t.points = add(1, cost.points);
            t.polylines = cost.polylines;
            t.depth = 1;
            for (const t_instanceBloc* inst : cost.insertions) {
                if (skipped(inst->bloc())) continue;
                const Total& c = totals[inst->bloc()];
                t.points = add(t.points, c.points);
                t.polylines = add(t.polylines, c.polylines);
                t.depth = std::max(t.depth, c.depth + 1);
            }
            t.state = 2;
            // Checking each block as soon as its total is known names the innermost block where
            // the limit is passed.
            if (t.polylines > limits.maxPolylines)
                throw LimitError(tv::DxfFlattenLimit::Polylines, limits.maxPolylines, *bloc);
            if (t.points > limits.maxPoints)
                throw LimitError(tv::DxfFlattenLimit::Points, limits.maxPoints, *bloc);
            stack.pop_back();
            next.pop_back();
        }
        const Total& t = totals[root->bloc()];
        // depth counts levels including the root, so maxDepth nested levels below the root are
        // allowed. With maxDepth 2, a chain A, B, C, D has depth 4 > 3 and throws.
        if (t.depth > limits.maxDepth + 1) {
            // Name the block at the first level beyond the limit.
            const t_blocDxf2005* bloc = root->bloc();
            // Follows, maxDepth + 1 times, a child whose depth is one less. For A(4), B(3), C(2),
            // D(1) with maxDepth 2 it stops at D, the same block the fallback walk names.
            for (std::int64_t level = 0; level <= limits.maxDepth; ++level) {
                const std::int64_t want = totals[bloc].depth - 1;
                for (const t_instanceBloc* inst : costOf(bloc).insertions)
                    if (!skipped(inst->bloc()) && totals[inst->bloc()].depth == want) {
                        bloc = inst->bloc();
                        break;
                    }
            }
            throw LimitError(tv::DxfFlattenLimit::Depth, limits.maxDepth, *bloc);
        }
        // A block reached from several roots adds its totals once for each root. The sum is
        // checked again because the per-block checks do not cover it.
        all.points = add(all.points, t.points);
        all.polylines = add(all.polylines, t.polylines);
        if (all.points > limits.maxPoints)
            throw LimitError(tv::DxfFlattenLimit::Points, limits.maxPoints, *root->bloc());
        if (all.polylines > limits.maxPolylines)
            throw LimitError(tv::DxfFlattenLimit::Polylines, limits.maxPolylines, *root->bloc());
    }
    return all;
}

}  // namespace

tv::DxfFlattenCount tv::CheckFlattenLimits(const t_fichierDxf2005& p_dxf,
                                           const std::vector<const t_instanceBloc*>& p_roots,
                                           const std::vector<const t_blocDxf2005*>* p_ancestors,
                                           bool p_planar) {
    const DxfFlattenLimits& limits = p_dxf.FlattenLimits();
    std::unordered_map<const t_blocDxf2005*, BlockCost> costs;
    // Without cycles the memoized count is final; a drawing with no expandable roots yields zeros.
    if (const auto count = CountWithoutCycles(p_roots, p_ancestors, p_planar, limits, costs)) return *count;
    // Blocks that insert their own ancestors: each chain counts on its own.
    std::int64_t points = 0, polylines = 0;
    // One expanded insertion of the block: itself, then what its elements give.
    const auto enter = [&](const t_blocDxf2005* bloc) -> BlockCost& {
        auto it = costs.find(bloc);
        if (it == costs.end()) it = costs.emplace(bloc, CostOf(*bloc, p_planar)).first;
        BlockCost& cost = it->second;
        points += 1 + cost.points;
        polylines += cost.polylines;
        if (points > limits.maxPoints) throw LimitError(DxfFlattenLimit::Points, limits.maxPoints, *bloc);
        if (polylines > limits.maxPolylines)
            throw LimitError(DxfFlattenLimit::Polylines, limits.maxPolylines, *bloc);
        // Marks the block as being on the current chain, as blocks does in ForEachPlacedElement,
        // so the same reinsertions are skipped.
        cost.expanding = true;
        return cost;
    };
    const auto blocked = [&](const t_blocDxf2005* bloc) {
        const auto it = costs.find(bloc);
        return (it != costs.end() && it->second.expanding) || Among(p_ancestors, bloc);
    };
    // The pointers target elements of the unordered_map, which stay valid when later insertions
    // rehash it.
    std::vector<BlockCost*> frames;
    std::vector<std::size_t> next;
    for (const t_instanceBloc* root : p_roots) {
        if (!Expandable(root) || Among(p_ancestors, root->bloc())) continue;
        frames.push_back(&enter(root->bloc()));
        next.push_back(0);
        while (!next.empty()) {
            BlockCost& cost = *frames.back();
            if (next.back() >= cost.insertions.size()) {
                // Cleared on leaving, so the block can be entered again through another path.
                cost.expanding = false;
                frames.pop_back();
                next.pop_back();
                continue;
            }
            const t_blocDxf2005* bloc = cost.insertions[next.back()++]->bloc();
            if (blocked(bloc)) continue;
            // frames.size() is the number of levels already on the chain; entering one more is
            // refused beyond maxDepth + 1 levels, matching the depth test of the memoized count.
            if (static_cast<std::int64_t>(frames.size()) > limits.maxDepth)
                throw LimitError(DxfFlattenLimit::Depth, limits.maxDepth, *bloc);
            frames.push_back(&enter(bloc));
            next.push_back(0);
        }
    }
    return {points, polylines};
}

namespace {

// idNode and polylines are always dereferenced; any other null member is an output that is not
// produced.
struct Outputs3D {
    std::int32_t* idNode;
    t_liste_polygone_3d* polylines;
    std::vector<std::string>* layers;
    t_liste_CoulRGB* colours;
    t_liste_liste_facette* facetLists;
    t_liste_facette* facets;
    t_liste_CoulRGB* facetColours;
    t_liste_Boolean* isMesh;
};

void Expand3D(const t_instanceBloc& root, const std::vector<const t_blocDxf2005*>* ancestors,
              const Outputs3D& out) {
    tv::ForEachPlacedElement(
        root, ancestors, [&](const t_elementDxf2005& e, const tv::DxfInsertionChain& chain) {
            // Points are not doubled in 3D.
            std::unique_ptr<t_polygone_3d> poly = ElementPoints(e, false);
            if (!poly) return;
            if (e.f_fonction == F_POLYLINE2005) {
                // With separate facet lists, every polyline gets one list, a copy or empty, so the
                // lists stay parallel to the polylines.
                if (out.facetLists) {
                    out.facetLists->ajouter(e.f_listeFacette
                                                ? std::make_unique<t_liste_facette>(*e.f_listeFacette)
                                                : std::make_unique<t_liste_facette>());
                } else if (e.f_listeFacette) {
                    // Otherwise facet ids are shifted by the points emitted so far, so they index
                    // the combined point numbering. Negative ids stay as they are: with base 10,
                    // (0,1,2,-1) becomes (10,11,12,-1).
                    const std::int32_t base = *out.idNode;
                    const auto shift = [&](std::int32_t id) { return id >= 0 ? id + base : id; };
                    for (const t_facette& f : e.f_listeFacette->items()) {
                        if (out.facets)
                            out.facets->ajouter({shift(f.id1), shift(f.id2), shift(f.id3), shift(f.id4)});
                        // One colour for each facet, the element's own.
                        if (out.facetColours) out.facetColours->ajouter(e.f_color);
                    }
                }
                // Only a polyline with at least one facet is flagged as a mesh; other elements add
                // false so the flags stay parallel to the polylines.
                if (out.isMesh) out.isMesh->ajouter(e.f_listeFacette && e.f_listeFacette->Count() > 0);
            } else {
                if (out.isMesh) out.isMesh->ajouter(false);
                if (out.facetLists) out.facetLists->ajouter(std::make_unique<t_liste_facette>());
            }
            *out.idNode += poly->Count();
            // The points are placed in place; invalider follows once they have changed.
            for (std::int32_t k = 0; k < poly->Count(); ++k) {
                t_vect3* p = poly->GetPtrAtIndice(k);
                *p = tv::PlaceThroughChain(chain, *p);
            }
            poly->invalider();
            // Layers and colours are appended once per polyline, in the same order.
            if (out.layers) out.layers->push_back(e.f_layer);
            if (out.colours) out.colours->ajouter(e.f_color);
            out.polylines->Ajouter(std::move(poly));
        });
}

void Expand2D(const t_instanceBloc& root, const std::vector<const t_blocDxf2005*>* ancestors,
              t_liste_polygone_2d& polylines, std::vector<std::string>* layers) {
    // Unlike PlaceThroughChain, z is reset after every level, so a z left by one level is not
    // carried into the next level's mapping.
    tv::ForEachPlacedElement(root, ancestors,
                             [&](const t_elementDxf2005& e, const tv::DxfInsertionChain& chain) {
                                 const std::unique_ptr<t_polygone_3d> pts = ElementPoints(e, true);
                                 if (!pts) return;
                                 auto poly = std::make_unique<t_polygone_2d>();
                                 poly->reserver(pts->Count());
                                 // Each level takes the point at z = 0 and keeps x and y.
                                 for (const t_vect3& p : pts->points()) {
                                     t_vect3 q{p[0], p[1], 0.0f};
                                     for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                                         q = PlaceInsertion(**it, q);
                                         q[2] = 0.0f;
                                     }
                                     poly->Ajouter({q[0], q[1]});
                                 }
                                 if (layers) layers->push_back(e.f_layer);
                                 polylines.Ajouter(std::move(poly));
                             });
}

// The top-level insertions of a flattening: those of the ENTITIES section,
// then the default block's defining instance.
std::vector<const t_instanceBloc*> Roots(const t_fichierDxf2005& dxf) {
    std::vector<const t_instanceBloc*> roots;
    roots.reserve(dxf.f_listeInstanceBloc.items().size() + 1);
    for (const auto& inst : dxf.f_listeInstanceBloc.items()) roots.push_back(inst.get());
    // The default block's defining instance is always expanded last, after the ENTITIES
    // insertions.
    roots.push_back(dxf.f_listeBloc.get_instanceBloc(0));
    return roots;
}

}  // namespace

void t_fichierDxf2005::AjouterInstance(
    const t_instanceBloc& p_instanceBloc, std::int32_t& p_idNoeud, t_liste_polygone_3d& p_listePolylines,
    std::vector<std::string>* p_listePolylinesLayers, t_liste_CoulRGB* p_listeColorPoly,
    t_liste_liste_facette* p_liste_liste_facettes, t_liste_facette* p_liste_facettes,
    t_liste_CoulRGB* p_listeColorFacettes, t_liste_Boolean* p_polyIsMesh, std::int32_t,
    std::vector<const t_blocDxf2005*>* p_listeBlocAntiRecurse) const {
    // Counted with the same ancestors as the expansion, and not planar; a throw leaves every
    // output as it was. The unnamed integer argument is not read.
    tv::CheckFlattenLimits(*this, {&p_instanceBloc}, p_listeBlocAntiRecurse, false);
    Expand3D(p_instanceBloc, p_listeBlocAntiRecurse,
             {&p_idNoeud, &p_listePolylines, p_listePolylinesLayers, p_listeColorPoly, p_liste_liste_facettes,
              p_liste_facettes, p_listeColorFacettes, p_polyIsMesh});
}

void t_fichierDxf2005::AjouterInstance2D(const t_instanceBloc& p_instanceBloc,
                                         t_liste_polygone_2d& p_listePolylines,
                                         std::vector<std::string>* p_listeLayers, std::int32_t,
                                         std::vector<const t_blocDxf2005*>* p_listeBlocAntiRecurse) const {
    // Planar count, so point elements count twice, as Expand2D gives them.
    tv::CheckFlattenLimits(*this, {&p_instanceBloc}, p_listeBlocAntiRecurse, true);
    Expand2D(p_instanceBloc, p_listeBlocAntiRecurse, p_listePolylines, p_listeLayers);
}

void t_fichierDxf2005::ExtraireListePolyLines2D(t_liste_polygone_2d& p_listePolylines,
                                                std::vector<std::string>* p_listeLayers) const {
    const auto roots = Roots(*this);
    // All roots are checked together before any of them is expanded.
    tv::CheckFlattenLimits(*this, roots, nullptr, true);
    for (const t_instanceBloc* root : roots) Expand2D(*root, nullptr, p_listePolylines, p_listeLayers);
}

void t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettes(
    t_liste_polygone_3d& p_listePolylines, std::vector<std::string>* p_listePolylinesLayers,
    t_liste_CoulRGB* p_listeColorPoly, t_liste_facette* p_liste_facettes,
    t_liste_CoulRGB* p_listeColorFacettes, t_liste_Boolean* p_polyIsMesh) const {
    const auto roots = Roots(*this);
    tv::CheckFlattenLimits(*this, roots, nullptr, false);
    // Starting at 0, the shifted facet ids in the single facet list index the points of all
    // polylines in order.
    std::int32_t node = 0;
    const Outputs3D out{&node,   &p_listePolylines, p_listePolylinesLayers, p_listeColorPoly,
                        nullptr, p_liste_facettes,  p_listeColorFacettes,   p_polyIsMesh};
    for (const t_instanceBloc* root : roots) Expand3D(*root, nullptr, out);
}

void t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettesSepare(
    t_liste_polygone_3d& p_listePolylines, std::vector<std::string>* p_listePolylinesLayers,
    t_liste_CoulRGB* p_listeColorPoly, t_liste_liste_facette* p_liste_liste_facettes) const {
    const auto roots = Roots(*this);
    tv::CheckFlattenLimits(*this, roots, nullptr, false);
    std::int32_t node = 0;
    // No single facet list, facet colours or mesh flags: each polyline gets its own facet list
    // with ids left local to that polyline.
    const Outputs3D out{&node,
                        &p_listePolylines,
                        p_listePolylinesLayers,
                        p_listeColorPoly,
                        p_liste_liste_facettes,
                        nullptr,
                        nullptr,
                        nullptr};
    for (const t_instanceBloc* root : roots) Expand3D(*root, nullptr, out);
}

void t_fichierDxf2005::AjouterInstanceDXFFabric(const t_instanceBloc& p_instanceBloc, std::int32_t& p_idNoeud,
                                                t_liste_polygone_3d& p_listePolylines,
                                                t_liste_CoulRGB* p_listeColorPoly,
                                                t_liste_liste_facette* p_liste_liste_facettes,
                                                std::int32_t p_nbPtsHoriz, std::int32_t p_nbPtsVerti) const {
    // No limit check, no nested insertions and no extrusion: only this insertion's placement
    // applies.
    const t_blocDxf2005* bloc = p_instanceBloc.bloc();
    if (!p_instanceBloc.f_visible || !bloc) return;
    auto poly = std::make_unique<t_polygone_3d>();
    // Every point element is taken, with no check of its visibility; other elements are ignored.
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
    // Widening to 64 bits keeps h * v from overflowing before it is compared with the count.
    const std::int64_t h = p_nbPtsHoriz, v = p_nbPtsVerti;
    // Only a grid of exactly H x V points is meshed.
    if (h >= 2 && v >= 2 && h * v == count) {
        // Each cell of the grid gives a quad of local ids. Example: h = 3, v = 2, count 6 gives
        // (0,1,4,3) and (1,2,5,4). Ids are not shifted by p_idNoeud.
        for (std::int64_t n = 0; n <= h - 2; ++n)
            for (std::int64_t c = 0; c <= v - 2; ++c)
                facets->ajouter({static_cast<std::int32_t>(n + h * c),
                                 static_cast<std::int32_t>(n + h * c + 1),
                                 static_cast<std::int32_t>(n + h * (c + 1) + 1),
                                 static_cast<std::int32_t>(n + h * (c + 1))});
    }
    // The list is added even when empty, so it stays parallel to the polylines.
    p_liste_liste_facettes->ajouter(std::move(facets));
}

void t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettesSepareFromPoints(
    t_liste_polygone_3d& p_listePolylines, t_liste_CoulRGB* p_listeColorPoly,
    t_liste_liste_facette* p_liste_liste_facettes, std::int32_t p_nbPtsHoriz,
    std::int32_t p_nbPtsVerti) const {
    std::int32_t node = 0;
    // node only accumulates the point total; the facets produced do not use it.
    for (const auto& inst : f_listeInstanceBloc.items())
        AjouterInstanceDXFFabric(*inst, node, p_listePolylines, p_listeColorPoly, p_liste_liste_facettes,
                                 p_nbPtsHoriz, p_nbPtsVerti);
    AjouterInstanceDXFFabric(*f_listeBloc.get_instanceBloc(0), node, p_listePolylines, p_listeColorPoly,
                             p_liste_liste_facettes, p_nbPtsHoriz, p_nbPtsVerti);
}

std::unique_ptr<t_polygone_2d> t_elementDxf2005::CreatePolyline2dFromElement(
    const t_instanceBloc& p_instanceBloc) const {
    // An unresolved insertion gives null, as an invisible element does in the overload below.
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
    // Only this element, placed by a single insertion: a point gives two points, and an element
    // that yields nothing gives null.
    const std::unique_ptr<t_polygone_3d> pts = ElementPoints(*this, true);
    if (!pts) return nullptr;
    return TransformerListeInstance2D(*pts, p_basePoint, p_translation, p_rotation, p_echelle, p_symX,
                                      p_symY);
}
