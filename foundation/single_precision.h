#pragma once
// The helpers every single-precision geometry source shares: points are
// stored as floats, the arithmetic between them runs in double and each
// result is rounded once when it is stored.

#include <numbers>

#include "foundation/value_types.h"

namespace tv {

// The single-precision value stored from a double result.
inline float F(double x) {
    return static_cast<float>(x);
}

// Squared distance between two stored points, in double.
inline double dist2(const t_vect2& a, const t_vect2& b) {
    const double dx = static_cast<double>(a[0]) - b[0];
    const double dy = static_cast<double>(a[1]) - b[1];
    return dx * dx + dy * dy;
}

}  // namespace tv

namespace tv::geom {
inline constexpr double kPi = std::numbers::pi;
inline constexpr float kPiF = std::numbers::pi_v<float>;  // pi as stored in single precision
}  // namespace tv::geom
