/*
 * Computes the mass and centre of a polyline from its per-point linear masses, interpolates 2D
 * points linearly and answers the enclosing reference-frame search. The mass routine reads each
 * point's linear mass through LinearMass. It sums every segment with a ten-part midpoint rule,
 * then weights each segment's own centre by that segment's mass.
 */
#include "rig/mast_helpers.h"

#include <cmath>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d.h"
#include "rig/model_types.h"

namespace {

// A null list gives p_masseLineique and an empty list gives 0. An index past the end reads the
// last record, so index 5 of 3 records reads record 2.
float LinearMass(const t_listeSectionProperties* p_props, float p_masseLineique, std::int32_t p_index) {
    if (!p_props || p_props->Count() == 0) return p_props ? 0.0f : p_masseLineique;
    const std::int32_t i = std::min(p_index, p_props->Count() - 1);
    return p_props->items()[static_cast<std::size_t>(i)].Sec_ML;
}

}  // namespace

void CalculerMasseEtCentrePolyligne(const t_polygone_3d& p_poly, const t_listeSectionProperties* p_props,
                                    float p_masseLineique, float& pv_masse, t_vect3& pv_centre) {
    double mass = 0.0;
    double moments[3] = {0.0, 0.0, 0.0};
    const auto& points = p_poly.points();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const t_vect3& A = points[i];
        const t_vect3& B = points[i + 1];
        const double L = distance_3d(A, B);
        if (!(L >= 1e-9)) continue;  // a repeated point (or NaN) carries nothing
        const double ml0 = LinearMass(p_props, p_masseLineique, static_cast<std::int32_t>(i));
        const double ml1 = LinearMass(p_props, p_masseLineique, static_cast<std::int32_t>(i + 1));
        double segmentMass = 0.0, moment = 0.0;
        // Midpoints f = 0.05, 0.15 … 0.95. With ml0 = 1, ml1 = 3 and L = 1, the mass is 2 and the
        // moment 1.165, so the centre sits about 0.58 from A, towards the heavier end.
        for (int k = 0; k < 10; ++k) {
            const double f = (2.0 * k + 1.0) / 20.0;
            const double m = (ml0 + (ml1 - ml0) * f) * L / 10.0;
            segmentMass += m;
            moment += f * L * m;
        }
        // A segment of negligible mass puts its centre at A.
        const double d = segmentMass > 1e-5 ? moment / segmentMass : 0.0;
        for (int c = 0; c < 3; ++c) {
            const double centre = A[std::size_t(c)] + (B[std::size_t(c)] - A[std::size_t(c)]) * d / L;
            moments[c] += centre * segmentMass;
        }
        mass += segmentMass;
    }
    pv_masse = static_cast<float>(mass);
    if (mass > 1e-5) {
        pv_centre = {static_cast<float>(moments[0] / mass), static_cast<float>(moments[1] / mass),
                     static_cast<float>(moments[2] / mass)};
    } else {
        pv_centre = points.empty() ? vect3_nul : points.front();
    }
}

t_vect2 InterpolerVect2(const t_vect2& A, const t_vect2& B, float t, float t0, float t1) {
    // t = t0 gives A and t = t1 gives B. A t outside [t0, t1] extrapolates along the same line.
    const double f = (static_cast<double>(t) - t0) / (static_cast<double>(t1) - t0);
    return {static_cast<float>(A[0] + (B[0] - A[0]) * f), static_cast<float>(A[1] + (B[1] - A[1]) * f)};
}

t_element3D* TrouverRepereComplexeParent(t_element3D* /*p_element*/) {
    return nullptr;
}
