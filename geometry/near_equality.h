#pragma once
// Near-equality of stored points for the geometry kernel: one tolerance,
// stated once, for the comparisons that hold two points for one.

#include <array>
#include <cmath>
#include <cstddef>

namespace tv::geom {

// Two coordinates closer than this (strictly) are one coordinate. It is a
// double: comparisons written against 1e-5f (a float, slightly smaller) are
// not the same test and keep their own constant.
inline constexpr double kNearTolerance = 1e-5;

// Every coordinate of a and b differs by less than kNearTolerance, the
// differences taken in double. A NaN coordinate is never near anything.
template <std::size_t N>
bool AreNear(const std::array<float, N>& a, const std::array<float, N>& b) {
    for (std::size_t k = 0; k < N; ++k)
        if (!(std::fabs(static_cast<double>(a[k]) - b[k]) < kNearTolerance)) return false;
    return true;
}

}  // namespace tv::geom
