// t_polygone_3d: crossings of the polyline with a plane.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"

using namespace tv::poly3d;

void t_polygone_3d::IntersectionAvecPlan(const t_vect3& p_point, const t_vect3& p_normale,
                                         std::int32_t p_nbMax, t_intersection_poly_3d& p_res) const {
    // The plane's offset stays in double, so a plane through a vertex meets
    // that vertex without the rounding of a single-precision d.
    const D3 n = d3(p_normale);
    intersection_plan(vect3_X, p_res, p_nbMax, n.x, n.y, n.z, -dot(n, d3(p_point)));
}

void t_polygone_3d::IntersectionAvecPlanEquation(const t_vect3& p_dirRef, t_intersection_poly_3d& p_res,
                                                 std::int32_t p_nbMax, float a, float b, float c,
                                                 float d) const {
    intersection_plan(p_dirRef, p_res, p_nbMax, a, b, c, d);
}

// Segments nearly parallel to the plane (|n . E| <= 1e-5) are skipped. Two
// successive crossings equal within 1e-5 (the plane passing through the
// vertex the two segments share) count once. The record holds two
// crossings, so p_nbMax is capped at 2.
void t_polygone_3d::intersection_plan(const t_vect3& p_dirRef, t_intersection_poly_3d& p_res,
                                      std::int32_t p_nbMax, double a, double b, double c, double d) const {
    p_res.nb = 0;
    const std::int32_t maxCount = std::min<std::int32_t>(p_nbMax, 2);
    const D3 normal{a, b, c};
    for (std::size_t i = 1; i < f_points.size() && p_res.nb < maxCount; ++i) {
        const D3 A = d3(f_points[i - 1]);
        const D3 E = d3(f_points[i]) - A;
        const double ne = dot(normal, E);
        if (!(std::fabs(ne) > 1e-5)) continue;
        const double t = -(dot(normal, A) + d) / ne;
        if (!(t >= 0.0 && t <= 1.0)) continue;
        const t_vect3 X = f3(A + E * t);
        const auto segment = static_cast<std::int32_t>(i - 1);
        if (p_res.nb == 0) {
            p_res.Pt1 = X;
            p_res.idSeg1 = segment;
        } else {
            p_res.Pt2 = X;
            p_res.idSeg2 = segment;
        }
        p_res.reserve = 0.0f;
        ++p_res.nb;
        if (p_res.nb == 2 && tv::geom::AreNear(p_res.Pt1, p_res.Pt2)) p_res.nb = 1;
    }
    p_res.ok = p_res.nb == 2;
    if (p_res.nb == 2) {
        if (dot(unit(d3(p_res.Pt2) - d3(p_res.Pt1)), d3(p_dirRef)) < 0.0) {
            std::swap(p_res.Pt1, p_res.Pt2);
            std::swap(p_res.idSeg1, p_res.idSeg2);
        }
        p_res.ok = !tv::geom::AreNear(p_res.Pt1, p_res.Pt2);
    }
}
