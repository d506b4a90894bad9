#pragma once
// Double-precision helpers shared by the t_polygone_3d sources and the
// triangle and mesh intersection tests: points are stored in single
// precision, the arithmetic between them runs in double and each result is
// rounded once when stored.

#include <cmath>

#include "foundation/value_types.h"
#include "geometry/near_equality.h"

namespace tv::poly3d {

struct D3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

inline D3 d3(const t_vect3& v) {
    return {v[0], v[1], v[2]};
}
inline t_vect3 f3(const D3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
inline D3 operator+(const D3& a, const D3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline D3 operator-(const D3& a, const D3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline D3 operator*(const D3& a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline double dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline D3 cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double norm2(const D3& a) {
    return dot(a, a);
}
inline double norm(const D3& a) {
    return std::sqrt(dot(a, a));
}
// a / |a|; a null vector is returned unchanged.
inline D3 unit(const D3& a) {
    const double n = norm(a);
    return n > 0.0 ? a * (1.0 / n) : a;
}

inline double dist2(const t_vect3& a, const t_vect3& b) {
    return norm2(d3(b) - d3(a));
}
inline double dist(const t_vect3& a, const t_vect3& b) {
    return std::sqrt(dist2(a, b));
}

// a + t (b - a), rounded once.
inline t_vect3 lerp(const t_vect3& a, const t_vect3& b, double t) {
    return f3(d3(a) + (d3(b) - d3(a)) * t);
}

// Two points coincide when walking a polyline: squared distance below 1e-12.
inline bool Coincident(const t_vect3& a, const t_vect3& b) {
    return dist2(a, b) < 1e-12;
}

inline bool finite(const t_vect3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

}  // namespace tv::poly3d
