// Spatial polylines placed against a plane: orthogonal projection on a plane
// (in 3D or in the plane's 2D coordinates), the mean plane of the points,
// and the mean normal of a roughly planar outline.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/triangles_rectangles.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"

using namespace tv::poly3d;

namespace {

// Foot of P on the plane through O with unit normal n, in double.
D3 Foot(const D3& O, const D3& n, const D3& P) {
    // Subtracts the signed distance to the plane along n, so n must be unit length.
    return P - n * dot(P - O, n);
}

}  // namespace

void t_polygone_3d::ProjetePoly_Ortho_Sur_Plan(const t_vect3& p_P0, const t_vect3& p_norm) {
    for (t_vect3& p : f_points) p = projete_point_sur_plan_3d(p_P0, p_norm, p);
    invalider();
}

// Gives 2D coordinates in the frame u = p_u and v = n × p_u, both normalised. p_u is not projected
// onto the plane, so the axes are orthonormal only when p_u lies in it.
std::unique_ptr<t_polygone_2d> t_polygone_3d::ProjetePoly_Ortho_Sur_Plan_Retourne2D(
    const t_vect3& p_P0, const t_vect3& p_norm, const t_vect3& p_u) const {
    const D3 O = d3(p_P0), n = d3(p_norm);
    const D3 u = unit(d3(p_u));
    const D3 v = unit(cross(n, d3(p_u)));
    auto result = std::make_unique<t_polygone_2d>();
    result->reserver(Count());
    for (const t_vect3& p : f_points) {
        const D3 q = Foot(O, n, d3(p)) - O;
        result->Ajouter({float(dot(q, u)), float(dot(q, v))});
    }
    return result;
}

// The normal sums the cross products of consecutive points taken about the barycentre; near-zero
// terms are skipped. u comes from the farthest point, and v and u are then rebuilt so that (u, v,
// n) is orthonormal.
void t_polygone_3d::GetPlanMoyen(t_vect3& p_bary, t_vect3& p_refU, t_vect3& p_refV, t_vect3& p_refNorm,
                                 bool p_polyFerme, std::int32_t p_modeCalculRefU,
                                 std::int32_t p_refUDefautPourMode1) const {
    const t_vect3 B = p_polyFerme ? BaryPointsSaufDernier() : BaryPoints();
    p_bary = B;
    const D3 b = d3(B);
    D3 n{};
    for (std::size_t i = 0; i + 1 < f_points.size(); ++i) {
        const D3 c = cross(d3(f_points[i]) - b, d3(f_points[i + 1]) - b);
        if (norm2(c) > 1e-15) n = n + c;
    }
    n = unit(n);
    D3 u{};
    const std::int32_t iF = trouveIndicePointPlusLoin(B);
    if (iF >= 0) {
        const t_vect3 F = f_points[std::size_t(iF)];
        // Mode 1 uses the span from the farthest point F to the point farthest from F. It is
        // flipped to agree with the chosen axis: indices 0..5 are +x, +y, +z, -x, -y, -z, and any
        // other value gives +x.
        if (p_modeCalculRefU == 1) {
            const t_vect3 G = f_points[std::size_t(trouveIndicePointPlusLoin(F))];
            static const D3 axes[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
            const D3 ref = p_refUDefautPourMode1 >= 0 && p_refUDefautPourMode1 < 6
                               ? axes[p_refUDefautPourMode1]
                               : axes[0];
            u = d3(F) - d3(G);
            if (dot(u, ref) < 0.0) u = u * -1.0;
        } else {
            u = d3(F) - b;
        }
    }
    u = unit(u);
    const D3 v = unit(cross(n, u));
    // Rebuilt from v so that u is exactly perpendicular to n even when F lies off the plane.
    u = unit(cross(v, n));
    p_refU = f3(u);
    p_refV = f3(v);
    p_refNorm = f3(n);
}

namespace {

// Candidate normals and their weights while the mean normal is built.
struct Normales {
    // Parallel to weights: the entry at one index in each belongs to the same triangle.
    std::vector<D3> normals;
    std::vector<float> weights;
    double Total() const {
        double s = 0.0;
        for (float w : weights) s += w;
        return s;
    }
};

// Unit normals of the triangles of the points 0 .. n - 2 (the last point,
// the closing copy, is never used). With p_NewMethod each normal is
// weighted by its triangle's area, and with p_filter thin or flat triangles
// are dropped; then unusually heavy normals are discarded as outliers.
void TriangleNormals(const std::vector<t_vect3>& P, bool p_NewMethod, bool p_filter, Normales& out) {
    const std::int32_t n = static_cast<std::int32_t>(P.size());
    // Visits every triple i < j < k of the first n - 1 points, which is C(n - 1, 3) triangles; for
    // example, 9 points give 56.
    for (std::int32_t i = 0; i <= n - 4; ++i)
        for (std::int32_t j = i + 1; j <= n - 3; ++j)
            for (std::int32_t k = j + 1; k <= n - 2; ++k) {
                const D3 a3 = d3(P[std::size_t(i)]), b3 = d3(P[std::size_t(j)]), c3 = d3(P[std::size_t(k)]);
                D3 normal = unit(cross(b3 - a3, c3 - a3));
                float weight = 1.0f;
                if (p_NewMethod) {
                    const double a = norm(b3 - a3), b = norm(c3 - a3), c = norm(c3 - b3);
                    if (p_filter) {
                        const double lo = std::min({a, b, c}), hi = std::max({a, b, c});
                        // Thin means the shortest side is under a tenth of the longest; sides 0.5,
                        // 6 and 6.2 are thin.
                        const bool thin = lo < hi / 10.0;
                        // Flat means two sides exceed the third by less than a tenth of it, so the
                        // three points are nearly collinear.
                        const bool flat =
                            (b + c - a) < a / 10.0 || (a + c - b) < b / 10.0 || (a + b - c) < c / 10.0;
                        if (thin || flat) continue;
                    }
                    weight = aire_triangle_cotes(float(a), float(b), float(c));
                    // Scaling the unit normal by the area makes larger triangles dominate the
                    // later sum.
                    normal = normal * double(weight);
                }
                out.normals.push_back(normal);
                out.weights.push_back(weight);
            }
    // Outliers are rejected only for area weights with more than 15 triangles.
    if (!p_NewMethod || out.weights.size() <= 15) return;
    std::vector<float> sorted = out.weights;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> deviation(sorted.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        sum += sorted[i];
        // How far each sorted weight sits above the running mean of the weights up to it.
        deviation[i] = sorted[i] - sum / double(i + 1);
    }
    // The 60th-percentile position, capped at the last index; 20 weights give index 12.
    const std::size_t at =
        std::min(sorted.size() - 1, std::size_t(std::nearbyint(0.6 * double(sorted.size()))));
    const double threshold = 3.0 * deviation[at];
    std::size_t f = 0;
    while (f < deviation.size() && !(deviation[f] > threshold)) ++f;
    if (f == 0 || f >= deviation.size()) return;
    // Weights equal to the first outlier or heavier are dropped, and the survivors keep their
    // order.
    const double limit = double(sorted[f]) - 1e-8;
    Normales kept;
    for (std::size_t i = 0; i < out.weights.size(); ++i)
        if (!(out.weights[i] >= limit)) {
            kept.normals.push_back(out.normals[i]);
            kept.weights.push_back(out.weights[i]);
        }
    out = std::move(kept);
}

// The normal of the cut across the middle of the longest extent.
void NormalByMedianSection(const t_polygone_3d& poly, Normales& out) {
    const auto& P = poly.points();
    // F is the point farthest from the barycentre and G the point farthest from F, together an
    // estimate of the longest extent.
    const t_vect3 F = P[std::size_t(poly.trouveIndicePointPlusLoin(poly.BaryPoints()))];
    const t_vect3 G = P[std::size_t(poly.trouveIndicePointPlusLoin(F))];
    const D3 u = unit(d3(G) - d3(F));
    t_intersection_poly_3d cut;
    poly.IntersectionAvecPlan(f3((d3(F) + d3(G)) * 0.5), f3(u), 2, cut);
    // Only a cut with exactly two crossings yields a normal.
    if (cut.nb != 2) return;
    out.normals.push_back(unit(cross(u, unit(d3(cut.Pt2) - d3(cut.Pt1)))));
    out.weights.push_back(1.0f);
}

}  // namespace

// Works on a resampled copy, so this polygon is untouched. The fallbacks run in order: filtered
// triangles, then the median section when there are more than 8 points, then unfiltered triangles
// when there are at least 4.
t_vect3 t_polygone_3d::GetNormaleMoyenne(bool p_NewMethod, const t_vect3& p_vectRefDir) const {
    t_polygone_3d copy(*this);
    copy.ReEchantilloner(true);
    const auto& P = copy.points();
    Normales found;
    TriangleNormals(P, p_NewMethod, true, found);
    if (copy.Count() > 8 && found.normals.empty()) NormalByMedianSection(copy, found);
    if (copy.Count() >= 4 && found.normals.empty()) TriangleNormals(P, p_NewMethod, false, found);

    D3 sum{};
    if (!found.normals.empty()) {
        const std::size_t ref =
            std::size_t(std::max_element(found.weights.begin(), found.weights.end()) - found.weights.begin());
        const D3 reference = found.normals[ref];
        // Triangle normals change sign with vertex order, so each is turned to the heaviest
        // normal's side before summing.
        for (const D3& nrm : found.normals) sum = sum + (dot(nrm, reference) < 0.0 ? nrm * -1.0 : nrm);
        const double total = found.Total();
        sum = sum * (1.0 / (total > 0.0 ? total : double(found.normals.size())));
        sum = unit(sum);
    }
    // No usable normal: the reference direction stands for it.
    if (!(norm2(sum) > 0.0)) {
        const D3 r = unit(d3(p_vectRefDir));
        // A zero reference direction falls back to +z.
        return norm2(r) > 0.0 ? f3(r) : t_vect3{0.0f, 0.0f, 1.0f};
    }
    // Turns the result toward the reference direction.
    if (dot(sum, d3(p_vectRefDir)) < 0.0) sum = sum * -1.0;
    return f3(sum);
}
