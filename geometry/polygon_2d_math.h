#pragma once
// Double-precision helpers shared by the t_polygone_2d sources: points are
// stored in single precision, the arithmetic between them runs in double and
// each result is rounded once when stored.

#include <cmath>

#include "foundation/value_types.h"
#include "geometry/cadre.h"

namespace tv::poly2d {

// The single-precision value stored from a double result.
inline float F(double v) {
    return static_cast<float>(v);
}

inline double dist2(const t_vect2& a, const t_vect2& b) {
    const double dx = static_cast<double>(b[0]) - a[0];
    const double dy = static_cast<double>(b[1]) - a[1];
    return dx * dx + dy * dy;
}

// Distance from a to b.
inline double longueur(const t_vect2& a, const t_vect2& b) {
    return std::sqrt(dist2(a, b));
}

// b - a, rounded once.
inline t_vect2 moins(const t_vect2& b, const t_vect2& a) {
    return {F(static_cast<double>(b[0]) - a[0]), F(static_cast<double>(b[1]) - a[1])};
}

// a + t (b - a), rounded once.
inline t_vect2 interpoler(const t_vect2& a, const t_vect2& b, double t) {
    return {F(a[0] + t * (static_cast<double>(b[0]) - a[0])),
            F(a[1] + t * (static_cast<double>(b[1]) - a[1]))};
}

inline t_vect2 milieu(const t_vect2& a, const t_vect2& b) {
    return {F((static_cast<double>(a[0]) + b[0]) / 2.0), F((static_cast<double>(a[1]) + b[1]) / 2.0)};
}

// Two points are one point when walking a polygon: squared distance below 1e-12.
inline constexpr double kConfondus2 = 1e-12;

// Scale of absolute tolerances meant for unit-scale data: the frame's
// diagonal for data in pixels or millimetres, never below 1.
inline double echelle(const t_cadre& c) {
    const double d =
        std::sqrt(static_cast<double>(c.largeur) * c.largeur + static_cast<double>(c.hauteur) * c.hauteur);
    return std::isfinite(d) && d > 1.0 ? d : 1.0;
}

}  // namespace tv::poly2d
