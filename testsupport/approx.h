#pragma once
// Approximate comparison of reals, vectors and matrices in tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <sstream>

namespace tv::test {

// Tolerances used across the geometry tests, stated once.
inline constexpr double kSingleEps = 1e-6;  // relative, single-precision results
inline constexpr double kGeomEps = 1e-5;    // absolute, coordinates

// True when |a - b| <= eps * max(1, |a|, |b|).
inline bool NearRel(double a, double b, double eps = kSingleEps) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    const double scale = std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= eps * scale;
}

// Element-wise NearRel of two indexable values of the same size
// (t_vect2..t_vect8, std::vector<float>, ...).
template <class A, class B>
testing::AssertionResult ObjectNear(const A& a, const B& b, double eps = kSingleEps) {
    if (std::size(a) != std::size(b))
        return testing::AssertionFailure() << "sizes differ: " << std::size(a) << " vs " << std::size(b);
    for (std::size_t i = 0; i < std::size(a); ++i) {
        if (!NearRel(a[i], b[i], eps)) {
            return testing::AssertionFailure()
                   << "element " << i << ": " << a[i] << " vs " << b[i] << " (eps " << eps << ")";
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace tv::test
