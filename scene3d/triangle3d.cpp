/*
 * Tests whether a line, a segment or a triangle meets a triangle, computing in double on float
 * input. The line test finds two edge coordinates scaled by a determinant, then the meeting point
 * from the plane. The segment test reuses it and keeps only points between the ends. The triangle
 * test rejects by bounding boxes, then tries the six edges of each triangle against the other.
 */
#include "scene3d/triangle3d.h"

#include <algorithm>

#include "geometry/polygon_3d_math.h"

namespace {

using tv::poly3d::cross;
using tv::poly3d::D3;
using tv::poly3d::d3;
using tv::poly3d::dot;

// Both tolerances are absolute: det equals D·(e1×e2), so it scales with |D| and with twice the
// triangle's area, and a very short direction or a tiny triangle can count as parallel.
constexpr double kDetParallel = 1e-7;
constexpr double kCentroid = 1e-9;

}  // namespace

bool IntersectionDroiteTriangle3d(const t_vect3& P, const t_vect3& D, const t_vect3& A, t_vect3& I,
                                  const t_vect3& B, const t_vect3& C) {
    const D3 a = d3(A), d = d3(D), p = d3(P);
    const D3 e1 = d3(B) - a, e2 = d3(C) - a, t = p - a;
    const D3 h = cross(d, e1);
    const double det = dot(e2, h);
    if (det >= -kDetParallel && det <= kDetParallel) return false;
    const double s1 = dot(t, h);
    const double s2 = dot(d, cross(t, e2));
    bool inside = false;
    // With det > 0 a hit has s1, s2 >= 0 and s1 + s2 <= det; with det < 0 every sign flips.
    // Example: A, B, C at (0,0,0), (1,0,0), (0,1,0), P (0.25, 0.25, 2) and D (0, 0, -1) give det =
    // -1 and s1 = s2 = -0.25, so the point is inside.
    if (det > kDetParallel)
        inside = s1 >= -kCentroid && s2 >= -kCentroid && s1 <= det && s1 + s2 <= det;
    else
        inside = s1 <= kCentroid && s2 <= kCentroid && s1 >= det && s1 + s2 >= det;
    if (!inside) return false;
    const D3 n = cross(e2, e1);
    const double nd = dot(n, d);
    if (nd == 0.0) return false;
    // k solves n·(p + k·d - a) = 0; in the example k = 2, so I = (0.25, 0.25, 0).
    const double k = dot(n, a - p) / nd;
    I = {static_cast<float>(p.x + k * d.x), static_cast<float>(p.y + k * d.y),
         static_cast<float>(p.z + k * d.z)};
    return true;
}

bool IntersectionSegmentTriangle3d(const t_vect3& P, const t_vect3& Q, const t_vect3& A, const t_vect3& B,
                                   const t_vect3& C) {
    const t_vect3 D{Q[0] - P[0], Q[1] - P[1], Q[2] - P[2]};
    t_vect3 I{};
    if (!IntersectionDroiteTriangle3d(P, D, A, I, B, C)) return false;
    const D3 p = d3(P), q = d3(Q), i = d3(I);
    return dot(q - p, i - p) >= 0.0 && dot(p - q, i - q) >= 0.0;
}

void BoiteEnglobanteTriangle3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, t_vect3& Max,
                               t_vect3& Min) {
    Max = {-1e20f, -1e20f, -1e20f};
    Min = {1e20f, 1e20f, 1e20f};
    for (const t_vect3* v : {&A, &B, &C}) {
        for (int k = 0; k < 3; ++k) {
            Max[k] = std::max(Max[k], (*v)[k]);
            Min[k] = std::min(Min[k], (*v)[k]);
        }
    }
}

bool IntersectionTriangles3d(const t_vect3& A1, const t_vect3& A2, const t_vect3& A3, const t_vect3& B1,
                             const t_vect3& B2, const t_vect3& B3) {
    t_vect3 maxA{}, minA{}, maxB{}, minB{};
    BoiteEnglobanteTriangle3d(A1, A2, A3, maxA, minA);
    BoiteEnglobanteTriangle3d(B1, B2, B3, maxB, minB);
    for (int k = 0; k < 3; ++k)
        if (maxB[k] < minA[k] || minB[k] > maxA[k]) return false;
    return IntersectionSegmentTriangle3d(B1, B2, A1, A2, A3) ||
           IntersectionSegmentTriangle3d(B2, B3, A1, A2, A3) ||
           IntersectionSegmentTriangle3d(B3, B1, A1, A2, A3) ||
           IntersectionSegmentTriangle3d(A1, A2, B1, B2, B3) ||
           IntersectionSegmentTriangle3d(A2, A3, B1, B2, B3) ||
           IntersectionSegmentTriangle3d(A3, A1, B1, B2, B3);
}
