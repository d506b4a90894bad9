// Picking and collision tests: a ray or a rubber-band cone against the
// facets and polylines of a mesh, the ray against a tree, triangles and
// meshes against meshes, and the scene-wide collectors of picking.

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "foundation/intersections.h"
#include "foundation/mat44.h"
#include "foundation/real_list.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"
#include "geometry/polygon_lists.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"
#include "scene3d/triangle3d.h"

namespace {

using tv::poly3d::cross;
using tv::poly3d::D3;
using tv::poly3d::d3;
using tv::poly3d::dot;

// Applies the whole matrix, translation included, through mat44_transformer_point.
t_vect3 Placer(const t_mat44& M, const t_vect3& v) {
    t_vect3 p{};
    mat44_transformer_point(M, v, p);
    return p;
}
// Subtracting the image of the origin removes the translation and keeps only the linear part.
// Example: a pure shift by (5, 0, 0) maps (1, 0, 0) to (6, 0, 0) and the origin to (5, 0, 0),
// giving back (1, 0, 0).
t_vect3 Rotate(const t_mat44& M, const t_vect3& v) {
    const t_vect3 p = Placer(M, v), o = Placer(M, {0.0f, 0.0f, 0.0f});
    return {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
}
t_vect3 Diff(const t_vect3& a, const t_vect3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The triangles of the facet rows whose three nodes exist, each as three
// node indices.
template <class Fn>
void ForEachTriangle(const t_Mat_entiers& p_facettes, std::int32_t p_nodeCount, Fn&& p_fn) {
    for (int i = 0; i < p_facettes.Count(); ++i) {
        const t_liste_entiers& row = *p_facettes.Get_liste(i);
        // Each row is read in groups of six integers, of which entries 1, 3 and 5 are node
        // indices. A trailing group shorter than six is ignored, so a row of 13 gives two
        // triangles. A false return from p_fn stops the whole walk, later rows included.
        for (int b = 0; b + 6 <= row.Count(); b += 6) {
            const std::int32_t a = row[b + 1], c = row[b + 3], d = row[b + 5];
            if (a < 0 || c < 0 || d < 0 || a >= p_nodeCount || c >= p_nodeCount || d >= p_nodeCount) continue;
            if (!p_fn(i, a, c, d)) return;
        }
    }
}

// A bounding-volume tree over triangles (boxes split at the median of the
// longest axis), so that a mesh against a mesh tests only the pairs whose
// boxes overlap: the same answer as every pair, without the quadratic cost.
class TriangleTree {
public:
    explicit TriangleTree(std::vector<std::array<t_vect3, 3>> p_triangles)
        : f_triangles(std::move(p_triangles)) {
        // With no triangles no node is built, and Intersects answers false.
        if (f_triangles.empty()) return;
        f_order.resize(f_triangles.size());
        // f_order starts as 0..n-1 and is reordered by Build so that each node covers a contiguous
        // range of it. Each triangle's box is computed once here.
        std::iota(f_order.begin(), f_order.end(), 0u);
        f_boxes.resize(f_triangles.size());
        for (std::size_t i = 0; i < f_triangles.size(); ++i)
            BoiteEnglobanteTriangle3d(f_triangles[i][0], f_triangles[i][1], f_triangles[i][2], f_boxes[i].max,
                                      f_boxes[i].min);
        // Median splits give at most n leaves, so at most 2n - 1 nodes. The reserve means the
        // appends in Build do not reallocate.
        f_nodes.reserve(2 * f_triangles.size());
        Build(0, f_triangles.size());
    }

    // Whether a triangle of the tree intersects (A1, A2, A3).
    bool Intersects(const t_vect3& A1, const t_vect3& A2, const t_vect3& A3) const {
        if (f_nodes.empty()) return false;
        Box b{};
        BoiteEnglobanteTriangle3d(A1, A2, A3, b.max, b.min);
        // The walk uses an explicit stack starting at the root, index 0. Nodes whose box misses
        // the query triangle's box are pruned, and the first exact hit returns at once.
        std::vector<std::uint32_t> stack{0};
        while (!stack.empty()) {
            const Node& n = f_nodes[stack.back()];
            stack.pop_back();
            if (!Overlaps(n.box, b)) continue;
            // Same leaf test as Build: a range of at most kLeaf triangles has no children, and its
            // left and right stay 0.
            if (n.last - n.first <= kLeaf) {
                for (std::uint32_t k = n.first; k < n.last; ++k) {
                    const auto& t = f_triangles[f_order[k]];
                    if (IntersectionTriangles3d(A1, A2, A3, t[0], t[1], t[2])) return true;
                }
                continue;
            }
            stack.push_back(n.left);
            stack.push_back(n.right);
        }
        return false;
    }

private:
    struct Box {
        // Starts as an inverted box (max below min), so the first std::max and std::min in Build
        // take the triangle's own values.
        t_vect3 max{-1e20f, -1e20f, -1e20f}, min{1e20f, 1e20f, 1e20f};
    };
    struct Node {
        Box box;
        std::uint32_t first = 0, last = 0, left = 0, right = 0;
    };
    static constexpr std::uint32_t kLeaf = 8;

    // The boxes are apart only when one lies wholly past the other on some axis. Strict
    // comparisons make touching boxes count as overlapping.
    static bool Overlaps(const Box& a, const Box& b) {
        for (int k = 0; k < 3; ++k)
            if (b.max[k] < a.min[k] || b.min[k] > a.max[k]) return false;
        return true;
    }

    // Nodes are stored in preorder, so the root is index 0. The node's fields are set through its
    // index, and its children are set after the recursive calls, because those calls append to
    // f_nodes.
    std::uint32_t Build(std::size_t p_first, std::size_t p_last) {
        const auto index = static_cast<std::uint32_t>(f_nodes.size());
        f_nodes.emplace_back();
        Box b{};
        for (std::size_t k = p_first; k < p_last; ++k)
            for (int a = 0; a < 3; ++a) {
                b.max[a] = std::max(b.max[a], f_boxes[f_order[k]].max[a]);
                b.min[a] = std::min(b.min[a], f_boxes[f_order[k]].min[a]);
            }
        f_nodes[index].box = b;
        f_nodes[index].first = static_cast<std::uint32_t>(p_first);
        f_nodes[index].last = static_cast<std::uint32_t>(p_last);
        if (p_last - p_first <= kLeaf) return index;
        // Splits along the axis where the union box is longest; a tie keeps the lower axis.
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (b.max[a] - b.min[a] > b.max[axis] - b.min[axis]) axis = a;
        // nth_element puts the triangles with the smaller centres in the first half. max + min is
        // twice the centre, which orders them the same way. Example: range [0, 20) splits at 10,
        // and each half of 10 splits again into leaves of 5.
        const std::size_t middle = (p_first + p_last) / 2;
        const auto centre = [&](std::uint32_t t) { return f_boxes[t].max[axis] + f_boxes[t].min[axis]; };
        std::nth_element(f_order.begin() + static_cast<std::ptrdiff_t>(p_first),
                         f_order.begin() + static_cast<std::ptrdiff_t>(middle),
                         f_order.begin() + static_cast<std::ptrdiff_t>(p_last),
                         [&](std::uint32_t a, std::uint32_t c) { return centre(a) < centre(c); });
        const std::uint32_t left = Build(p_first, middle);
        const std::uint32_t right = Build(middle, p_last);
        f_nodes[index].left = left;
        f_nodes[index].right = right;
        return index;
    }

    std::vector<std::array<t_vect3, 3>> f_triangles;
    std::vector<Box> f_boxes;
    std::vector<std::uint32_t> f_order;
    std::vector<Node> f_nodes;
};

// The cone with a rectangular base: four planes through the base corners.
struct Cone {
    // base holds the four corner points and normale the normals of the four side planes. K is set
    // later to the midpoint of corners 0 and 2, alpha to an opening angle and w to a base width;
    // ortho selects a constant width.
    std::array<t_vect3, 4> base;
    std::array<t_vect3, 4> normale;
    t_vect3 K;
    float alpha;
    float w;
    bool ortho;

    // A point counts as inside only when point_devant_plan_3d accepts it for all four planes.
    bool Inside(const t_vect3& P) const {
        for (int k = 0; k < 4; ++k)
            if (!point_devant_plan_3d(base[static_cast<std::size_t>(k)], normale[static_cast<std::size_t>(k)],
                                      P))
                return false;
        return true;
    }
    // Quick rejection: both ends on the negative side of the same plane means no sample of the
    // segment can pass that plane's test.
    bool BehindAPlane(const t_vect3& P, const t_vect3& Q) const {
        for (std::size_t k = 0; k < 4; ++k)
            if (produit_scalaire_3d(Diff(P, base[k]), normale[k]) < 0.0f &&
                produit_scalaire_3d(Diff(Q, base[k]), normale[k]) < 0.0f)
                return true;
        return false;
    }
    bool Segment(const t_vect3& P, const t_vect3& Q) const {
        if (BehindAPlane(P, Q)) return false;
        // In perspective the width grows with the distance from K to the segment midpoint, by
        // 2·tan(alpha/2) per unit, plus w.
        const float W = ortho ? w : std::tan(alpha / 2.0f) * 2.0f * distance_3d(milieu_3d(P, Q), K) + w;
        // The sample count is about 150 times the segment length over that width, clamped to
        // 2..50. Example: length 1, width 10 gives 15, so 16 points. An infinite ratio, such as a
        // zero width, keeps 50; NaN, such as 0/0, gives 2.
        const double rapport = double(distance_3d(P, Q)) / double(W) * 150.0;
        int n = 50;
        if (std::isfinite(rapport))
            n = static_cast<int>(std::clamp(std::nearbyint(rapport), 2.0, 50.0));
        else if (std::isnan(rapport))
            n = 2;
        const t_vect3 PQ = Diff(Q, P);
        // The loop samples n + 1 evenly spaced points, both ends included, and stops at the first
        // one inside.
        for (int i = 0; i <= n; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(n);
            if (Inside({P[0] + PQ[0] * f, P[1] + PQ[1] * f, P[2] + PQ[2] * f})) return true;
        }
        return false;
    }
};

}  // namespace

// ---- Ray against a mesh ----

bool t_3dFilaire::intersection3dFilaire(const t_vect3& p_A, const t_vect3& p_dir, t_vect3& pv_resIntersection,
                                        float& pv_distInterPtRef, bool p_findInterSectionPlusProcheA,
                                        bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep,
                                        float p_epsilon, bool p_TestFacettes, bool p_TestMailles,
                                        bool p_modeOrtho, float p_marge, bool p_useClipPlans,
                                        float p_NearClipPlan, float p_FarClipPlan) {
    // The mesh is ensured before the node, facet and polyline lists are read.
    AssurerMaillage();
    t_vect3 A = p_A, d = p_dir;
    // With a unit direction, the ray parameter t and the clip depth s are distances along the ray.
    normaliser_3d(d);
    // The ray is moved into the mesh's own frame through the inverse of p_rep, the point fully and
    // the direction only linearly. A singular matrix means no hit. The point and distance returned
    // are in that local frame.
    if (p_takePositionAndRotationIntoAccount) {
        t_mat44 R = mat44_identite;
        if (!mat44_inverser(p_rep, R)) return false;
        A = Placer(R, A);
        d = Rotate(R, d);
    }
    const double m2 = double(p_marge) * p_marge;
    const D3 a = d3(A), dd = d3(d);
    // s is the signed depth of X along the ray from A, and both clip limits are inclusive.
    // Triangle hits behind A are rejected only here, when clipping is on.
    const auto inClip = [&](const t_vect3& X) {
        if (!p_useClipPlans) return true;
        const double s = dot(d3(X) - a, dd);
        return s >= p_NearClipPlan && s <= p_FarClipPlan;
    };
    bool match = false;
    t_vect3 result{};
    double result2 = 0.0;
    const std::int32_t nodeCount = f_Noeuds->Count();
    const auto& pts = f_Noeuds->points();

    if (p_TestFacettes) {
        // Starting at -1 means the stop test runs only once a row has begun. In first-hit mode the
        // whole row of the first hit is still examined, and its closest hit is kept.
        int currentLine = -1;
        ForEachTriangle(
            *f_facettes, nodeCount, [&](int row, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
                if (row != currentLine) {
                    // The search goes on past a row only in nearest mode or
                    // while nothing was found.
                    if (currentLine >= 0 && match && !p_findInterSectionPlusProcheA) return false;
                    currentLine = row;
                }
                // This is the Möller–Trumbore test. A det within ±epsilon means the ray is
                // parallel to the triangle's plane, and u and v are barycentric. Example: triangle
                // (0,0,0), (1,0,0), (0,1,0) with A (0.2,0.2,1) and d (0,0,-1) gives det 1, u 0.2,
                // v 0.2, t 1 and X (0.2,0.2,0).
                const D3 v0 = d3(pts[std::size_t(i0)]);
                const D3 e1 = d3(pts[std::size_t(i1)]) - v0, e2 = d3(pts[std::size_t(i2)]) - v0;
                const D3 P = cross(dd, e2);
                const double det = dot(e1, P);
                if (det > -double(p_epsilon) && det < double(p_epsilon)) return true;
                const D3 T = a - v0;
                const double u = dot(T, P) / det;
                if (u < 0.0 || u > 1.0) return true;
                const D3 Q = cross(T, e1);
                const double v = dot(dd, Q) / det;
                if (v < 0.0 || u + v > 1.0) return true;
                // The hit point first the solution itself: A + t d.
                const double t = dot(e2, Q) / det;
                const t_vect3 X{static_cast<float>(a.x + t * dd.x), static_cast<float>(a.y + t * dd.y),
                                static_cast<float>(a.z + t * dd.z)};
                if (!inClip(X)) return true;
                const double x2 = double(distance_carre_3d(X, A));
                // Because of <=, a later hit at an equal distance replaces the earlier one.
                if (!match || x2 <= result2) {
                    match = true;
                    result = X;
                    result2 = x2;
                }
                return true;
            });
    }

    // Polylines are tried only when no facet was hit, so a facet hit wins even over a nearer
    // polyline. Each row is a chain of node indices whose consecutive pairs are segments, and
    // pairs with an invalid index are skipped.
    if (p_TestMailles && !match) {
        // B = A + d gives the line a second point for points_proches_droite_segment_3d; u2 is the
        // squared distance between the two points that call returns.
        const t_vect3 B{A[0] + d[0], A[1] + d[1], A[2] + d[2]};
        for (int i = 0; i < f_Mailles->Count() && (p_findInterSectionPlusProcheA || !match); ++i) {
            const t_liste_entiers& row = *f_Mailles->Get_liste(i);
            for (int k = 0; k + 1 < row.Count(); ++k) {
                const std::int32_t i0 = row[k], i1 = row[k + 1];
                if (i0 < 0 || i1 < 0 || i0 >= nodeCount || i1 >= nodeCount) continue;
                t_vect3 L{}, S{};
                float s = 0.0f, t = 0.0f;
                if (!points_proches_droite_segment_3d(A, B, pts[std::size_t(i0)], pts[std::size_t(i1)], L, S,
                                                      s, t))
                    continue;
                const double u2 = distance_carre_3d(S, L);
                bool accepted = false;
                // Orthographic mode compares the gap with the margin directly. Perspective mode
                // compares it with margin times the distance from A to S. Example: margin 0.005 at
                // distance 100 accepts gaps under 0.5. Points within 1e-6 of A are refused, which
                // keeps the division away from zero.
                if (p_modeOrtho) {
                    accepted = u2 < m2;
                } else {
                    const double sa2 = distance_carre_3d(S, A);
                    accepted = sa2 > 1e-12 && u2 / sa2 < m2;
                }
                if (!accepted || !inClip(S)) continue;
                match = true;
                result = S;
                // The break leaves the row, and the outer loop's condition on match then stops the
                // other rows.
                if (!p_findInterSectionPlusProcheA) break;
            }
        }
    }
    if (!match) return false;
    pv_resIntersection = result;
    // The distance is measured from the local A.
    pv_distInterPtRef = distance_3d(A, result);
    return true;
}

// ---- Cone against a mesh ----

bool t_3dFilaire::intersection3dFilaireAvecConeBaseRect(
    const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA, const t_vect3& p_MousePos3dB,
    const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC, const t_vect3& p_NormPlanC,
    const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD, bool p_takePositionAndRotationIntoAccount,
    const t_mat44& p_rep, bool p_TestFacettes, bool p_TestMailles, bool p_modeOrtho, bool /*p_useClipPlans*/,
    float /*p_NearClipPlan*/, float /*p_FarClipPlan*/, float /*p_averageDiscretisationDistance*/,
    std::int32_t& /*pv_DebugCount*/) {
    AssurerMaillage();
    // K, alpha and w are filled below, once the corners are in the local frame.
    Cone cone{{p_MousePos3dA, p_MousePos3dB, p_MousePos3dC, p_MousePos3dD},
              {p_NormPlanA, p_NormPlanB, p_NormPlanC, p_NormPlanD},
              {},
              0.0f,
              0.0f,
              p_modeOrtho};
    // Corners are transformed fully and normals only linearly, moving the cone into the mesh's
    // frame. A singular matrix means no hit.
    if (p_takePositionAndRotationIntoAccount) {
        t_mat44 R = mat44_identite;
        if (!mat44_inverser(p_rep, R)) return false;
        for (std::size_t k = 0; k < 4; ++k) {
            cone.base[k] = Placer(R, cone.base[k]);
            cone.normale[k] = Rotate(R, cone.normale[k]);
        }
    }
    // K is the midpoint of the diagonal corners 0 and 2, the point from which Segment measures how
    // far the width has grown.
    cone.K = milieu_3d(cone.base[0], cone.base[2]);
    const auto oppose = [](const t_vect3& v) { return t_vect3{-v[0], -v[1], -v[2]}; };
    // a1 compares the normals of sides 0 and 2, and a2 those of sides 1 and 3, each with one
    // normal reversed. The smaller angle becomes alpha, with the base edge from corner 0 to corner
    // 1 or to corner 3 as w. Two exactly opposite normals give an angle of 0.
    const float a1 = angle_vecteurs_3d(cone.normale[0], oppose(cone.normale[2]));
    const float a2 = angle_vecteurs_3d(cone.normale[1], oppose(cone.normale[3]));
    if (a2 <= a1) {
        cone.alpha = a2;
        cone.w = distance_3d(cone.base[0], cone.base[1]);
    } else {
        cone.alpha = a1;
        cone.w = distance_3d(cone.base[0], cone.base[3]);
    }
    // A width above 1e10 is treated as no pick.
    if (cone.w > 1e10f) return false;

    const std::int32_t nodeCount = f_Noeuds->Count();
    const auto& pts = f_Noeuds->points();
    bool match = false;
    if (p_TestFacettes) {
        ForEachTriangle(*f_facettes, nodeCount, [&](int, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
            const t_vect3 &V0 = pts[std::size_t(i0)], &V1 = pts[std::size_t(i1)], &V2 = pts[std::size_t(i2)];
            // Only the three edges of each triangle are tested, and the first triangle hit stops
            // the walk.
            match = cone.Segment(V0, V1) || cone.Segment(V1, V2) || cone.Segment(V2, V0);
            return !match;
        });
    }
    if (p_TestMailles && !match) {
        for (int i = 0; i < f_Mailles->Count() && !match; ++i) {
            const t_liste_entiers& row = *f_Mailles->Get_liste(i);
            for (int k = 0; k + 1 < row.Count() && !match; ++k) {
                const std::int32_t i0 = row[k], i1 = row[k + 1];
                if (i0 < 0 || i1 < 0 || i0 >= nodeCount || i1 >= nodeCount) continue;
                match = cone.Segment(pts[std::size_t(i0)], pts[std::size_t(i1)]);
            }
        }
    }
    return match;
}

// ---- Triangles and meshes against a mesh ----

bool t_3dFilaire::TriangleIntersecteFacettes(const t_mat44& p_repere, const t_vect3& p_A1,
                                             const t_vect3& p_A2, const t_vect3& p_A3,
                                             t_liste_polygone_3d* p_liste_polyDebug) {
    AssurerMaillage();
    // Nodes are placed by the matrix NodesFrame returns for p_repere, while p_A1..p_A3 are used as
    // given, so both must be in that same space.
    const t_mat44 M = NodesFrame(p_repere);
    const auto& pts = f_Noeuds->points();
    bool match = false;
    ForEachTriangle(
        *f_facettes, f_Noeuds->Count(), [&](int, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
            const t_vect3 V0 = Placer(M, pts[std::size_t(i0)]), V1 = Placer(M, pts[std::size_t(i1)]),
                          V2 = Placer(M, pts[std::size_t(i2)]);
            // Each tested triangle goes to the debug list as a closed outline, with its first
            // vertex repeated, up to and including the one that hits.
            if (p_liste_polyDebug != nullptr) {
                auto poly = std::make_unique<t_polygone_3d>();
                for (const t_vect3& v : {V0, V1, V2, V0}) poly->ajouter(v);
                p_liste_polyDebug->Ajouter(std::move(poly));
            }
            match = IntersectionTriangles3d(p_A1, p_A2, p_A3, V0, V1, V2);
            return !match;
        });
    return match;
}

bool t_3dFilaire::FacettesElementIntersecteFacettes(const t_mat44& p_repere, t_3dFilaire& p_elem,
                                                    const t_mat44& p_repereElem) {
    // Both meshes are placed in a common space by their own frames. The other mesh's triangles go
    // into a tree once, and each own triangle queries it until the first hit. A mesh without
    // triangles gives an empty tree and no hit.
    AssurerMaillage();
    p_elem.AssurerMaillage();
    // The other mesh's triangles, placed once, in a tree.
    const t_mat44 Me = p_elem.NodesFrame(p_repereElem);
    const auto& ptsE = p_elem.f_Noeuds->points();
    std::vector<std::array<t_vect3, 3>> others;
    ForEachTriangle(
        *p_elem.f_facettes, p_elem.f_Noeuds->Count(),
        [&](int, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
            others.push_back({Placer(Me, ptsE[std::size_t(i0)]), Placer(Me, ptsE[std::size_t(i1)]),
                              Placer(Me, ptsE[std::size_t(i2)])});
            return true;
        });
    const TriangleTree tree(std::move(others));
    const t_mat44 M = NodesFrame(p_repere);
    const auto& pts = f_Noeuds->points();
    bool match = false;
    ForEachTriangle(
        *f_facettes, f_Noeuds->Count(), [&](int, std::int32_t i0, std::int32_t i1, std::int32_t i2) {
            match = tree.Intersects(Placer(M, pts[std::size_t(i0)]), Placer(M, pts[std::size_t(i1)]),
                                    Placer(M, pts[std::size_t(i2)]));
            return !match;
        });
    return match;
}

// ---- Collectors ----

namespace {

// A shown mesh is picked when its parent is unlocked, or when locked elements
// may be picked and it is selectable.
bool Pickable(const t_3dFilaire& p_mesh, bool p_selectionLockedElements, bool p_parentUnlocked) {
    return p_mesh.aDessiner() &&
           (p_parentUnlocked || (p_selectionLockedElements && p_mesh.estSelectionnable()));
}
// The facets are tested when the mesh shows them (filled or as wires) and the
// view draws wires or volumes.
bool FacetsTested(const t_3dFilaire& p_mesh, bool p_DessinFilaire, bool p_DessinVolume) {
    const t_ensemble_a_dessiner parts = p_mesh.ensemble_a_dessiner();
    return (parts.contient(DFACETTE) || parts.contient(DFACETTESFILAIRES)) &&
           (p_DessinFilaire || p_DessinVolume);
}
// The polylines are tested when the mesh shows them and the view draws them,
// or draws volumes with their outline.
bool PolylinesTested(const t_3dFilaire& p_mesh, bool p_DessinVolume, bool p_DessinMailles) {
    return p_mesh.ensemble_a_dessiner().contient(DMAILLAGE) &&
           (p_DessinMailles || (p_DessinVolume && p_mesh.Draw3dOutline()));
}

}  // namespace

void t_3dFilaire::FillIntersectionAvecDroite(
    const t_mat44& p_repere, const t_vect3& p_PtDroite, const t_vect3& p_VecDroite,
    bool p_selectionLockedElements, bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
    t_liste_vect3& p_listeIntersections, t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon,
    bool p_modeOrtho, float p_marge, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan,
    bool p_DessinFilaire, bool p_DessinVolume, bool /*p_DessinPoints*/, bool p_DessinMailles,
    bool /*p_DessinNormales*/) {
    // A hidden or unpickable mesh adds nothing; when neither facets nor polylines are tested, the
    // ray test finds nothing.
    if (!Pickable(*this, p_selectionLockedElements, p_parentUnlocked)) return;
    const t_mat44 frame = NodesFrame(p_repere);
    const bool facets = FacetsTested(*this, p_DessinFilaire, p_DessinVolume);
    const bool meshes = PolylinesTested(*this, p_DessinVolume, p_DessinMailles);
    t_vect3 point{};
    float distance = 0.0f;
    // First-hit mode with the frame applied, so the point and distance are in the mesh's local
    // frame. They are appended at the same index as the element in the three lists.
    if (!intersection3dFilaire(p_PtDroite, p_VecDroite, point, distance, false, true, frame, p_epsilon,
                               facets, meshes, p_modeOrtho, p_marge, p_useClipPlans, p_NearClipPlan,
                               p_FarClipPlan))
        return;
    p_listeElemsAvecIntersection.ajouter(this);
    p_listeIntersections.ajouter(point);
    p_listeDistIntersectionsPtDroite.ajouter(distance);
}

void t_3dFilaire::FillIntersectionAvecConeBaseRect(
    const t_mat44& p_repere, const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA,
    const t_vect3& p_MousePos3dB, const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC,
    const t_vect3& p_NormPlanC, const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
    bool p_selectionLockedElements, bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
    bool p_modeOrtho, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire,
    bool p_DessinVolume, bool /*p_DessinPoints*/, bool p_DessinMailles, bool /*p_DessinNormales*/,
    float p_averageDiscretisationDistance, std::int32_t& pv_DebugCount) {
    if (!Pickable(*this, p_selectionLockedElements, p_parentUnlocked)) return;
    const t_mat44 frame = NodesFrame(p_repere);
    const bool facets = FacetsTested(*this, p_DessinFilaire, p_DessinVolume);
    const bool meshes = PolylinesTested(*this, p_DessinVolume, p_DessinMailles);
    // The clip values and discretisation distance are passed on, but the cone test does not read
    // them.
    if (intersection3dFilaireAvecConeBaseRect(
            p_MousePos3dA, p_NormPlanA, p_MousePos3dB, p_NormPlanB, p_MousePos3dC, p_NormPlanC, p_MousePos3dD,
            p_NormPlanD, true, frame, facets, meshes, p_modeOrtho, p_useClipPlans, p_NearClipPlan,
            p_FarClipPlan, p_averageDiscretisationDistance, pv_DebugCount))
        p_listeElemsAvecIntersection.ajouter(this);
}

// ---- Composite ----

namespace {

// The frame of an element under its parent's frame.
t_mat44 FrameOf(const t_element3D& p_elem, const t_mat44& p_parent) {
    // A globally positioned element ignores its parent and gets the identity; otherwise the parent
    // frame is combined with its own position.
    if (p_elem.positionnementGlobal()) return mat44_identite;
    t_mat44 r;
    mat44_multiplier(p_parent, p_elem.position(), r);
    return r;
}

// Depth-first ray walk of a tree with composed frames: composites of the
// exact class are descended, meshes tested. Hits behind the eye are ignored.
struct RayWalk {
    // nearest picks the mode passed to each mesh and whether the walk goes on after a hit.
    // excluded is a mesh to skip, best the distance of the kept hit, and mesh the element it came
    // from.
    t_vect3 A, dir;
    bool nearest, withPosition;
    const t_3dFilaire* excluded = nullptr;
    bool match = false;
    float best = 0.0f;
    t_vect3 point{};
    t_3dFilaire* mesh = nullptr;

    // True to stop the walk.
    bool Tester(t_3dFilaire& m, const t_mat44& p_parentFrame) {
        const t_mat44 frame = FrameOf(m, p_parentFrame);
        t_vect3 X{};
        float dist = 0.0f;
        // Settings are fixed here: facets only, perspective, epsilon 1e-6, and clip depth from 0
        // to FLT_MAX. The margin is unused because polylines are off.
        if (!m.intersection3dFilaire(A, dir, X, dist, nearest, withPosition, frame, 1e-6f, true, false, false,
                                     0.005f, true, 0.0f, FLT_MAX))
            return false;
        // Only a strictly closer hit replaces the kept one, so ties keep the first found.
        if (match && dist >= best) return false;
        match = true;
        best = dist;
        // With position, the local point is mapped back through the composed frame.
        point = withPosition ? Placer(frame, X) : X;
        mesh = &m;
        return !nearest;
    }

    bool Parcourir(t_elt3d_complexe& c, const t_mat44& p_parentFrame) {
        // Without position, frames are not composed and the incoming frame passes through
        // unchanged.
        const t_mat44 frame = withPosition ? FrameOf(c, p_parentFrame) : p_parentFrame;
        for (t_element3D* e : c.elements()) {
            if (e == nullptr) continue;
            // Only the exact class name is descended. A subclass falls through to the cast and is
            // tested only if it is a mesh.
            if (e->ClassName() == "t_elt3d_complexe") {
                if (Parcourir(static_cast<t_elt3d_complexe&>(*e), frame)) return true;
            } else if (auto* m = dynamic_cast<t_3dFilaire*>(e)) {
                if (m != excluded && Tester(*m, frame)) return true;
            }
        }
        return false;
    }
};

}  // namespace

bool t_elt3d_complexe::intersection3dCplx(const t_vect3& p_A, const t_vect3& p_dir,
                                          t_vect3& pv_resIntersection, t_3dFilaire*& pv_3dfilaireOut,
                                          bool p_findInterSectionPlusProcheA,
                                          bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep) {
    RayWalk walk{p_A, p_dir, p_findInterSectionPlusProcheA, p_takePositionAndRotationIntoAccount};
    // Only in first-hit mode with a mesh given from a previous call. A hit there returns without
    // walking and leaves pv_3dfilaireOut as it was.
    if (!p_findInterSectionPlusProcheA && pv_3dfilaireOut != nullptr) {
        // The mesh hit last time is tried first, in its own frame in the tree.
        t_mat44 frame = mat44_identite;
        t_3dFilaire* previous = pv_3dfilaireOut;
        if (trouve_chgt_repere_elem(previous, p_rep, frame)) {
            t_vect3 X{};
            float dist = 0.0f;
            if (previous->intersection3dFilaire(p_A, p_dir, X, dist, false,
                                                p_takePositionAndRotationIntoAccount, frame, 1e-6f, true,
                                                false, false, 0.005f, true, 0.0f, FLT_MAX)) {
                pv_resIntersection = p_takePositionAndRotationIntoAccount ? Placer(frame, X) : X;
                return true;
            }
        }
        // On a miss the previous mesh is skipped in the walk, so it is not tested twice.
        walk.excluded = previous;
    }
    walk.Parcourir(*this, p_rep);
    // On a miss both outputs stay untouched; on a hit pv_3dfilaireOut records the mesh for the
    // next call's first try.
    if (!walk.match) return false;
    pv_resIntersection = walk.point;
    pv_3dfilaireOut = walk.mesh;
    return true;
}

void t_elt3d_complexe::FillIntersectionAvecDroite(
    const t_mat44& p_repere, const t_vect3& p_PtDroite, const t_vect3& p_VecDroite,
    bool p_selectionLockedElements, bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
    t_liste_vect3& p_listeIntersections, t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon,
    bool p_modeOrtho, float p_marge, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan,
    bool p_DessinFilaire, bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles,
    bool p_DessinNormales) {
    if (!f_aDessiner) return;
    const t_mat44 frame = RepereElement(p_repere);
    // An element is locked when its parent is locked or its own flag is set. Example: parent
    // unlocked, f_locked set and locked selection off means none of the children is tested.
    const bool locked = !p_parentUnlocked || f_locked;
    if (!(f_estSelectionnable && (p_selectionLockedElements || !locked))) return;
    // Children get !locked as their parent state, so a lock reaches every level below it.
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->FillIntersectionAvecDroite(frame, p_PtDroite, p_VecDroite, p_selectionLockedElements, !locked,
                                          p_listeElemsAvecIntersection, p_listeIntersections,
                                          p_listeDistIntersectionsPtDroite, p_epsilon, p_modeOrtho, p_marge,
                                          p_useClipPlans, p_NearClipPlan, p_FarClipPlan, p_DessinFilaire,
                                          p_DessinVolume, p_DessinPoints, p_DessinMailles, p_DessinNormales);
}

void t_elt3d_complexe::FillIntersectionAvecConeBaseRect(
    const t_mat44& p_repere, const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA,
    const t_vect3& p_MousePos3dB, const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC,
    const t_vect3& p_NormPlanC, const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
    bool p_selectionLockedElements, bool p_parentUnlocked, t_liste_elements_3d& p_listeElemsAvecIntersection,
    bool p_modeOrtho, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire,
    bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales,
    float p_averageDiscretisationDistance, std::int32_t& pv_DebugCount) {
    if (!f_aDessiner) return;
    const t_mat44 frame = RepereElement(p_repere);
    const bool locked = !p_parentUnlocked || f_locked;
    // Same selection gate as the ray version; children inherit the lock the same way.
    if (!(f_estSelectionnable && (p_selectionLockedElements || !locked))) return;
    for (t_element3D* e : f_elements)
        if (e != nullptr)
            e->FillIntersectionAvecConeBaseRect(
                frame, p_MousePos3dA, p_NormPlanA, p_MousePos3dB, p_NormPlanB, p_MousePos3dC, p_NormPlanC,
                p_MousePos3dD, p_NormPlanD, p_selectionLockedElements, !locked, p_listeElemsAvecIntersection,
                p_modeOrtho, p_useClipPlans, p_NearClipPlan, p_FarClipPlan, p_DessinFilaire, p_DessinVolume,
                p_DessinPoints, p_DessinMailles, p_DessinNormales, p_averageDiscretisationDistance,
                pv_DebugCount);
}
