// Small queries and edits of t_polygone_3d: the copy of a planar polygon,
// camber and draft of a profile, prolonging the ends, the bounding box and
// the local tangent.
#include <algorithm>
#include <cmath>

#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"

using namespace tv::poly3d;

void t_polygone_3d::CopyFromPoly2D(const t_polygone_2d& p_poly2D) {
    f_points.clear();
    f_points.reserve(static_cast<std::size_t>(p_poly2D.Count()));
    for (const t_vect2& p : p_poly2D.points()) f_points.push_back({p[0], p[1], 0.0f});
    invalider();
}

// Camber is the distance from the point given by iPointCreuxMax() to the chord, and draft is the
// distance from the first point to that point's foot on the chord, both divided by the chord
// length. Example: ends (0,0,0) and (10,0,0) with point (3,1,0) give foot (3,0,0), camber 0.1 and
// draft 0.3. Both stay 0 below three points.
void t_polygone_3d::CalculerCamberDraft(float& pv_camber, float& pv_draft) const {
    pv_camber = 0.0f;
    pv_draft = 0.0f;
    if (f_points.size() < 3) return;
    const D3 A = d3(f_points.front());
    const D3 c = d3(f_points.back()) - A;
    const double lc = norm(c);
    if (!(lc > 0.0)) return;  // no chord to measure against
    const D3 D = d3(f_points[static_cast<std::size_t>(iPointCreuxMax())]);
    const D3 u = c * (1.0 / lc);
    const D3 Fp = A + u * dot(D - A, u);
    pv_camber = static_cast<float>(norm(D - Fp) / lc);
    pv_draft = static_cast<float>(norm(Fp - A) / lc);
}

// Both new ends are computed before either is written, so inserting at the front cannot shift the
// end segment. A null end segment gives a null direction, and that point stays in place.
void t_polygone_3d::prolongerDe(float p_distance, bool p_start, bool p_end, bool p_addExtremities) {
    const std::size_t n = f_points.size();
    if (n < 2) return;
    const t_vect3 from = f3(d3(f_points[0]) + unit(d3(f_points[0]) - d3(f_points[1])) * p_distance);
    const t_vect3 end =
        f3(d3(f_points[n - 1]) + unit(d3(f_points[n - 1]) - d3(f_points[n - 2])) * p_distance);
    if (p_start) {
        if (p_addExtremities)
            f_points.insert(f_points.begin(), from);
        else
            f_points.front() = from;
    }
    if (p_end) {
        if (p_addExtremities)
            f_points.push_back(end);
        else
            f_points.back() = end;
    }
    invalider();
}

// With p_resetValues false the box only grows, so it can collect several polylines. An empty
// polyline on reset gets an inverted box that any later point overrides.
void t_polygone_3d::GetCadre(t_vect3& pv_min, t_vect3& pv_max, bool p_resetValues) const {
    if (p_resetValues) {
        if (f_points.empty()) {
            pv_min = {1e10f, 1e10f, 1e10f};
            pv_max = {-1e10f, -1e10f, -1e10f};
            return;
        }
        pv_min = pv_max = f_points.front();
    }
    for (const t_vect3& p : f_points)
        for (std::size_t k = 0; k < 3; ++k) {
            pv_min[k] = std::min(pv_min[k], p[k]);
            pv_max[k] = std::max(pv_max[k], p[k]);
        }
}

// Mode -1 gives the incoming unit direction, 1 the outgoing one, and any other value their
// normalized sum: (1,0,0) and (0,1,0) give (0.707,0.707,0).
t_vect3 t_polygone_3d::GetTangenteLocale(std::int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme,
                                         std::int32_t p_modeCalcul) const {
    verifier_indice(p_idPoint);
    const D3 P = d3(f_points[static_cast<std::size_t>(p_idPoint)]);
    const D3 u = unit(P - d3(PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme)));
    const D3 v = unit(d3(PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme)) - P);
    if (p_modeCalcul == -1) return f3(u);
    if (p_modeCalcul == 1) return f3(v);
    const D3 t = u + v;
    // A fold-back: the incoming direction (the planar form answers with the normal).
    if (norm2(t) < 1e-10) return f3(u);
    return f3(unit(t));
}
