#pragma once
// Double-precision helpers shared by the t_polygone_2d sources: points are
// stored in single precision, the arithmetic between them runs in double and
// each result is rounded once when stored.

#include <cmath>
#include <vector>

#include "foundation/single_precision.h"
#include "foundation/value_types.h"
#include "foundation/vector_geometry.h"
#include "geometry/cadre.h"
#include "geometry/near_equality.h"

namespace tv::poly2d {

using tv::F;

using tv::dist2;

// Distance from a to b.
inline double Distance(const t_vect2& a, const t_vect2& b) {
    return std::sqrt(dist2(a, b));
}

// b - a, rounded once.
inline t_vect2 Difference(const t_vect2& b, const t_vect2& a) {
    return {F(static_cast<double>(b[0]) - a[0]), F(static_cast<double>(b[1]) - a[1])};
}

// a + t (b - a), rounded once.
inline t_vect2 Interpolate(const t_vect2& a, const t_vect2& b, double t) {
    return {F(a[0] + t * (static_cast<double>(b[0]) - a[0])),
            F(a[1] + t * (static_cast<double>(b[1]) - a[1]))};
}

inline t_vect2 Midpoint(const t_vect2& a, const t_vect2& b) {
    return {F((static_cast<double>(a[0]) + b[0]) / 2.0), F((static_cast<double>(a[1]) + b[1]) / 2.0)};
}

// Two points are one point when walking a polygon: squared distance below 1e-12.
inline constexpr double kCoincidentSquared = 1e-12;

// Two points differ when they are kNearTolerance apart (or more) on some axis.
inline bool DistinctPoints(const t_vect2& a, const t_vect2& b) {
    return !tv::geom::AreNear(a, b);
}

// A vector whose components are both below the kernel's zero component
// (1e-12) in size: it has no direction.
inline bool IsZeroVector(const t_vect2& v) {
    return std::fabs(v[0]) < tv::geom::kZeroComponent && std::fabs(v[1]) < tv::geom::kZeroComponent;
}

// The diagonal of a frame, sqrt(width^2 + height^2) in double from the
// stored single-precision sides. Non-finite for a non-finite frame.
inline double FrameDiagonal(const t_cadre& c) {
    return std::sqrt(static_cast<double>(c.largeur) * c.largeur + static_cast<double>(c.hauteur) * c.hauteur);
}

// Scale of absolute tolerances meant for unit-scale data: the frame's
// diagonal for data in pixels or millimetres, never below 1. A frame whose
// diagonal is not finite (NaN, or sides beyond the float range) gives 1:
// the tolerances then stay those of unit-scale data instead of accepting
// every point.
inline double FrameScale(const t_cadre& c) {
    const double d = FrameDiagonal(c);
    return std::isfinite(d) && d > 1.0 ? d : 1.0;
}

// A point in double precision, for arithmetic between stored points.
struct D2 {
    double x = 0.0, y = 0.0;
};

// Where the segment [a, b] crosses the line through (mx, my) along
// (dx, dy), as the polygon's line crossings take it, from each end's side of
// the line (sideA, sideB: the cross products of the end's offset from the
// line's point with the direction). A point lying on the line counts for the
// segment ending there; a segment lying on the line crosses at its middle.
// False when the segment does not cross the line.
inline bool SegmentLineCrossing(const t_vect2& a, const t_vect2& b, double sideA, double sideB, double mx,
                                double my, double dx, double dy, t_vect2& crossing) {
    const auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    if (!((sideA > 0.0 && sideB <= 0.0) || (sideA < 0.0 && sideB >= 0.0))) return false;
    if (dist2(a, b) < 1e-12) return false;
    const double ex = static_cast<double>(b[0]) - a[0], ey = static_cast<double>(b[1]) - a[1];
    const double o = cross(ex, ey, dx, dy);
    if (o == 0.0) {
        if (cross(mx - a[0], my - a[1], dx, dy) != 0.0) return false;
        crossing = milieu_2d(a, b);
        return true;
    }
    const double m = cross(dx, dy, a[0] - mx, a[1] - my) / o;
    if (m < 0.0) return false;
    crossing = m <= 1.0 ? t_vect2{F(a[0] + m * ex), F(a[1] + m * ey)} : b;
    return true;
}

// est_interieur's crossing parity for a point given in double precision:
// whether (x, y) lies inside the ring of points (the last one joined to the
// first). A point on a left or bottom edge is outside, on a right or top
// edge inside.
inline bool InsideRing(const std::vector<t_vect2>& points, double x, double y) {
    const std::size_t n = points.size();
    if (n == 0) return false;
    bool inside = false;
    std::size_t j = n - 1;
    for (std::size_t i = 0; i < n; j = i++) {
        const double xi = points[i][0], yi = points[i][1];
        const double xj = points[j][0], yj = points[j][1];
        if (((yi < y && y <= yj) || (yj < y && y <= yi)) && (xi <= x || xj <= x)) {
            if (x > xi + (y - yi) / (yj - yi) * (xj - xi)) inside = !inside;
        }
    }
    return inside;
}

inline D2 d2(const t_vect2& v) {
    return {v[0], v[1]};
}
inline t_vect2 f2(const D2& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

// The tolerance of the margins and the union on stored points: 1e-5 as a
// float (slightly below kNearTolerance), which their results were built with.
inline constexpr float kFloatTolerance = 1e-5f;

// Equal within kFloatTolerance on both axes, the differences taken in double
// (egaux_2d's test, inline: the margins make it for every segment examined).
inline bool SameWithinFloatTolerance(const t_vect2& a, const t_vect2& b) {
    return std::fabs(static_cast<double>(a[0]) - b[0]) < kFloatTolerance &&
           std::fabs(static_cast<double>(a[1]) - b[1]) < kFloatTolerance;
}

// Both components below kFloatTolerance: too short to give a direction.
inline bool IsShortVector(const D2& v) {
    return std::fabs(v.x) < kFloatTolerance && std::fabs(v.y) < kFloatTolerance;
}
inline D2 operator+(const D2& a, const D2& b) {
    return {a.x + b.x, a.y + b.y};
}
inline D2 operator-(const D2& a, const D2& b) {
    return {a.x - b.x, a.y - b.y};
}
inline D2 operator-(const D2& a) {
    return {-a.x, -a.y};
}
inline D2 operator*(const D2& a, double k) {
    return {a.x * k, a.y * k};
}
inline D2 operator*(double k, const D2& a) {
    return {a.x * k, a.y * k};
}
inline double dot(const D2& a, const D2& b) {
    return a.x * b.x + a.y * b.y;
}
inline double cross(const D2& a, const D2& b) {
    return a.x * b.y - a.y * b.x;
}
inline double norm(const D2& a) {
    return std::sqrt(dot(a, a));
}
// a / |a|; a null vector is returned unchanged.
inline D2 unit(const D2& a) {
    const double n = norm(a);
    return n > 0.0 ? a * (1.0 / n) : a;
}
// a turned +90 degrees when trigo, else -90 degrees.
inline D2 perp(const D2& a, bool trigo) {
    return trigo ? D2{-a.y, a.x} : D2{a.y, -a.x};
}

}  // namespace tv::poly2d
