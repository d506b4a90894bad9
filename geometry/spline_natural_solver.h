#pragma once
// Coefficients of a natural cubic spline through points of any dimension,
// shared by T_NaturalSpline2d and T_NaturalSpline3d. The parameter is spread
// evenly over the points (t_i = i / (n - 1)); segment i is
// A_i + B_i dt + C_i dt^2 + D_i dt^3 with dt = t - t_i. Values are stored in
// single precision, intermediate sums run in double.

#include <array>
#include <cstdint>
#include <vector>

namespace tv {

enum class NaturalSplineBoundary : std::uint8_t { Free = 0, Clamped = 1, Closed = 2 };

template <std::size_t N>
struct NaturalSplineCoefs {
    using Point = std::array<float, N>;
    std::vector<Point> A;  // fitted points, one per point
    std::vector<Point> B;  // one per segment
    std::vector<Point> C;  // one per point
    std::vector<Point> D;  // one per segment
    std::vector<float> T;  // parameter of each point

    std::int32_t segments() const { return A.empty() ? 0 : static_cast<std::int32_t>(A.size()) - 1; }
    void clear() {
        A.clear();
        B.clear();
        C.clear();
        D.clear();
        T.clear();
    }
};

// Fits the spline through p_points. Fewer than two points give the one-point
// case of any boundary (no segment). Closed: when the last point differs from
// the first, the first point is appended so that a closing segment runs from
// the last point back to the first; the curve is then periodic (same first
// and second derivatives at the join).
template <std::size_t N>
void fit_natural_spline(const std::vector<std::array<float, N>>& p_points, NaturalSplineBoundary p_type,
                        NaturalSplineCoefs<N>& p_coefs);

// Point at parameter p_t: the first point before t_0, the last after t_m
// (no extrapolation); (0...) without points.
template <std::size_t N>
std::array<float, N> evaluate_natural_spline(const NaturalSplineCoefs<N>& p_coefs, float p_t);

// Coordinates equal within the usual 1e-5 (a difference equal to it counts
// as different).
template <std::size_t N>
bool coincident_spline_points(const std::array<float, N>& a, const std::array<float, N>& b);

extern template void fit_natural_spline<2>(const std::vector<std::array<float, 2>>&, NaturalSplineBoundary,
                                           NaturalSplineCoefs<2>&);
extern template void fit_natural_spline<3>(const std::vector<std::array<float, 3>>&, NaturalSplineBoundary,
                                           NaturalSplineCoefs<3>&);
extern template std::array<float, 2> evaluate_natural_spline<2>(const NaturalSplineCoefs<2>&, float);
extern template std::array<float, 3> evaluate_natural_spline<3>(const NaturalSplineCoefs<3>&, float);
extern template bool coincident_spline_points<2>(const std::array<float, 2>&, const std::array<float, 2>&);
extern template bool coincident_spline_points<3>(const std::array<float, 3>&, const std::array<float, 3>&);

}  // namespace tv
