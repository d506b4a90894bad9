#include "scene3d/triangle3d.h"

#include <algorithm>

namespace {

struct V3d {
    double x, y, z;
};
V3d D3(const t_vect3& v) {
    return {v[0], v[1], v[2]};
}
V3d Moins(const V3d& a, const V3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Scal(const V3d& a, const V3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3d Vect(const V3d& a, const V3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr double kDetParallele = 1e-7;
constexpr double kBarycentre = 1e-9;

}  // namespace

bool IntersectionDroiteTriangle3d(const t_vect3& P, const t_vect3& D, const t_vect3& A, t_vect3& I,
                                  const t_vect3& B, const t_vect3& C) {
    const V3d a = D3(A), d = D3(D), p = D3(P);
    const V3d e1 = Moins(D3(B), a), e2 = Moins(D3(C), a), t = Moins(p, a);
    const V3d h = Vect(d, e1);
    const double det = Scal(e2, h);
    if (det >= -kDetParallele && det <= kDetParallele) return false;
    const double s1 = Scal(t, h);
    const double s2 = Scal(d, Vect(t, e2));
    bool dedans = false;
    if (det > kDetParallele)
        dedans = s1 >= -kBarycentre && s2 >= -kBarycentre && s1 <= det && s1 + s2 <= det;
    else
        dedans = s1 <= kBarycentre && s2 <= kBarycentre && s1 >= det && s1 + s2 >= det;
    if (!dedans) return false;
    const V3d n = Vect(e2, e1);
    const double nd = Scal(n, d);
    if (nd == 0.0) return false;
    const double k = Scal(n, Moins(a, p)) / nd;
    I = {static_cast<float>(p.x + k * d.x), static_cast<float>(p.y + k * d.y),
         static_cast<float>(p.z + k * d.z)};
    return true;
}

bool IntersectionSegmentTriangle3d(const t_vect3& P, const t_vect3& Q, const t_vect3& A, const t_vect3& B,
                                   const t_vect3& C) {
    const t_vect3 D{Q[0] - P[0], Q[1] - P[1], Q[2] - P[2]};
    t_vect3 I{};
    if (!IntersectionDroiteTriangle3d(P, D, A, I, B, C)) return false;
    const V3d p = D3(P), q = D3(Q), i = D3(I);
    return Scal(Moins(q, p), Moins(i, p)) >= 0.0 && Scal(Moins(p, q), Moins(i, q)) >= 0.0;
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
