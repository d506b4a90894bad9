#pragma once
// The sign of angle_signe_2d without its arc tangent, for loops that only
// need to know on which side a direction turns.
#include <cmath>

#include "foundation/vector_geometry.h"

namespace tv {

// The sign of angle_signe_2d(a, b) (1, -1, or 0 for zero and not a
// number). The quotient q of the cross and dot products settles it mostly:
// for a dot product above zero the angle has q's sign (and with |q| above
// 1e-30 it cannot round to a zero float); below zero it lies below -pi/2 for
// q above zero and in (pi/2, pi] otherwise. Null vectors, q near zero or not
// finite are left to angle_signe_2d itself.
inline int SignedAngleSign(const t_vect2& a, const t_vect2& b) {
    using tv::geom::kZeroComponent;
    const auto null = [](const t_vect2& v) {
        return std::fabs(v[0]) < kZeroComponent && std::fabs(v[1]) < kZeroComponent;
    };
    const double d = static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1];
    const double c = static_cast<double>(a[0]) * b[1] - static_cast<double>(a[1]) * b[0];
    const double q = c / d;
    if (!null(a) && !null(b) && d != 0.0 && std::fabs(q) > 1e-30 && std::fabs(q) < 1e300)
        return (q > 0.0) == (d > 0.0) ? 1 : -1;
    const float angle = angle_signe_2d(a, b);
    return angle > 0.0f ? 1 : (angle < 0.0f ? -1 : 0);
}

// Whether angle_signe_2d(a, b) is above zero.
inline bool SignedAngleIsPositive(const t_vect2& a, const t_vect2& b) {
    return SignedAngleSign(a, b) > 0;
}

}  // namespace tv
