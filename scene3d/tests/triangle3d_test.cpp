// Line, segment and triangle tests, the triangle-triangle test checked
// against an exact integer predicate on random pairs.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "scene3d/triangle3d.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

const t_vect3 A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0};

TEST(LineTriangle, MeetsInsideOnEdgesAndCornersNotParallel) {
    struct Case {
        t_vect3 P, D;
        bool touch;
        t_vect3 I;
    };
    const Case testCase[] = {
        {{0.25f, 0.25f, 2}, {0, 0, -1}, true, {0.25f, 0.25f, 0}},
        {{0.25f, 0.25f, -2}, {0, 0, 3}, true, {0.25f, 0.25f, 0}},  // direction length does not matter
        {{0.5f, 0.5f, 1}, {0, 0, -1}, true, {0.5f, 0.5f, 0}},      // on the hypotenuse
        {{0, 0, 1}, {0, 0, -1}, true, {0, 0, 0}},                  // a corner
        {{1, 0, 1}, {0, 0, 1}, true, {1, 0, 0}},                   // another corner, either direction
        {{0.6f, 0.6f, 1}, {0, 0, -1}, false, {}},
        {{0.2f, 0.2f, 1}, {1, 0, 0}, false, {}},  // parallel above
        {{0.2f, 0.2f, 0}, {1, 0, 0}, false, {}},  // parallel in the plane
    };
    for (const Case& c : testCase) {
        t_vect3 I{9, 9, 9};
        EXPECT_EQ(IntersectionDroiteTriangle3d(c.P, c.D, A, I, B, C), c.touch) << c.P[0] << " " << c.P[2];
        if (c.touch) {
            EXPECT_TRUE(ObjectNear(I, c.I));
        }
    }
}

TEST(SegmentTriangle, NeedsTheMeetingPointBetweenItsEnds) {
    EXPECT_TRUE(
        IntersectionSegmentTriangle3d({0.2f, 0.2f, 1}, {0.2f, 0.2f, 0}, A, B, C));  // ends on the plane
    EXPECT_TRUE(IntersectionSegmentTriangle3d({0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, A, B, C));  // crosses
    EXPECT_FALSE(IntersectionSegmentTriangle3d({0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.1f}, A, B, C));
    EXPECT_FALSE(IntersectionSegmentTriangle3d({0.2f, 0.2f, -1}, {0.2f, 0.2f, -0.1f}, A, B, C));
}

TEST(TriangleBox, MaxAndMin) {
    t_vect3 mx{}, mn{};
    BoiteEnglobanteTriangle3d({1, -2, 3}, {-1, 5, 0}, {0, 0, -4}, mx, mn);
    EXPECT_EQ(mx, (t_vect3{1, 5, 3}));
    EXPECT_EQ(mn, (t_vect3{-1, -2, -4}));
}

TEST(TriangleTriangle, CrossCoplanarApartAndTouchingBoxes) {
    // A cross: each triangle pierces the other.
    EXPECT_TRUE(IntersectionTriangles3d({-1, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 1, -1}, {0, 1, 1}, {0, -1, 0}));
    // Coplanar overlapping triangles answer false.
    EXPECT_FALSE(IntersectionTriangles3d(A, B, C, {0.1f, 0.1f, 0}, {2, 0.1f, 0}, {0.1f, 2, 0}));
    // Boxes apart.
    EXPECT_FALSE(IntersectionTriangles3d(A, B, C, {5, 5, -1}, {6, 5, 1}, {5, 6, 0}));
    // Boxes touching on a face: the edge tests still run, and an edge of the
    // second lying in x = 1 touches the first's corner B.
    EXPECT_TRUE(IntersectionTriangles3d(A, B, C, {1, 0, -1}, {1, 0, 1}, {1, 1, 0}));
    // A triangle stopping short of the plane.
    EXPECT_FALSE(IntersectionTriangles3d(A, B, C, {0.2f, 0.2f, 0.01f}, {0.3f, 0.2f, 1}, {0.2f, 0.3f, 1}));
}

// ---- Exact reference on a grid of 2^-20 steps (exact in float) ----

__extension__ typedef __int128 I128;
struct P3 {
    std::int64_t x, y, z;
};

I128 Orient(const P3& a, const P3& b, const P3& c, const P3& d) {
    const I128 bx = b.x - a.x, by = b.y - a.y, bz = b.z - a.z;
    const I128 cx = c.x - a.x, cy = c.y - a.y, cz = c.z - a.z;
    const I128 dx = d.x - a.x, dy = d.y - a.y, dz = d.z - a.z;
    return bx * (cy * dz - cz * dy) - by * (cx * dz - cz * dx) + bz * (cx * dy - cy * dx);
}
int Signe(I128 v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Exact: the segment PQ meets the (non-degenerate) triangle abc, the
// segment not lying in its plane.
bool SegmentTriangleExact(const P3& p, const P3& q, const P3& a, const P3& b, const P3& c) {
    const int s1 = Signe(Orient(a, b, c, p)), s2 = Signe(Orient(a, b, c, q));
    if (s1 == s2) return false;  // same side (or both in the plane: excluded)
    const int o1 = Signe(Orient(p, q, a, b)), o2 = Signe(Orient(p, q, b, c)), o3 = Signe(Orient(p, q, c, a));
    const bool pos = o1 >= 0 && o2 >= 0 && o3 >= 0, neg = o1 <= 0 && o2 <= 0 && o3 <= 0;
    return pos || neg;
}

// Two non-coplanar triangles meet exactly when an edge of one meets the other.
bool TrianglesExact(const P3 (&a)[3], const P3 (&b)[3]) {
    for (int i = 0; i < 3; ++i) {
        if (SegmentTriangleExact(b[i], b[(i + 1) % 3], a[0], a[1], a[2])) return true;
        if (SegmentTriangleExact(a[i], a[(i + 1) % 3], b[0], b[1], b[2])) return true;
    }
    return false;
}

constexpr double kPas = 1.0 / (1 << 20);

t_vect3 F(const P3& p) {
    return {float(p.x * kPas), float(p.y * kPas), float(p.z * kPas)};
}

struct D3v {
    double x, y, z;
};
D3v Dv(const P3& p) {
    return {p.x * kPas, p.y * kPas, p.z * kPas};
}
D3v Sub(const D3v& a, const D3v& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3v Cross(const D3v& a, const D3v& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const D3v& a, const D3v& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Norm(const D3v& a) {
    return std::sqrt(Dot(a, a));
}

// The smallest distance that decides the answer: every corner's distance to
// the other plane and, for each edge crossing the other plane, the distance
// of the crossing point to the other triangle's edge lines. Pairs where it
// is below the margin are too close to call in single precision.
double Marge(const P3 (&a)[3], const P3 (&b)[3]) {
    double m = 1e300;
    for (int pass = 0; pass < 2; ++pass) {
        const P3(&t)[3] = pass == 0 ? a : b;
        const P3(&o)[3] = pass == 0 ? b : a;
        const D3v o0 = Dv(o[0]), o1 = Dv(o[1]), o2 = Dv(o[2]);
        D3v n = Cross(Sub(o1, o0), Sub(o2, o0));
        const double ln = Norm(n);
        if (ln < 1e-9) return 0.0;
        n = {n.x / ln, n.y / ln, n.z / ln};
        double d[3];
        for (int i = 0; i < 3; ++i) {
            d[i] = Dot(Sub(Dv(t[i]), o0), n);
            m = std::min(m, std::fabs(d[i]));
        }
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            if ((d[i] > 0) == (d[j] > 0)) continue;
            const double s = d[i] / (d[i] - d[j]);
            const D3v pi = Dv(t[i]), pj = Dv(t[j]);
            const D3v X{pi.x + s * (pj.x - pi.x), pi.y + s * (pj.y - pi.y), pi.z + s * (pj.z - pi.z)};
            const D3v oc[3] = {o0, o1, o2};
            for (int k = 0; k < 3; ++k) {
                const D3v e = Sub(oc[(k + 1) % 3], oc[k]);
                m = std::min(m, Norm(Cross(e, Sub(X, oc[k]))) / Norm(e));
            }
        }
    }
    return m;
}

TEST(TriangleTriangle, AgreesWithAnExactPredicateOnRandomPairs) {
    std::mt19937_64 gen(20261212);
    std::uniform_int_distribution<std::int64_t> coord(-(1 << 20), 1 << 20);
    int testes = 0, touches = 0;
    while (testes < 10000) {
        P3 a[3], b[3];
        for (auto& p : a) p = {coord(gen), coord(gen), coord(gen)};
        // Keep the second triangle near the first so that about half meet.
        for (auto& p : b)
            p = {coord(gen) / 2 + a[0].x / 2, coord(gen) / 2 + a[0].y / 2, coord(gen) / 2 + a[0].z / 2};
        if (Marge(a, b) <= 1e-6) continue;
        ++testes;
        const bool exact = TrianglesExact(a, b);
        touches += exact;
        ASSERT_EQ(IntersectionTriangles3d(F(a[0]), F(a[1]), F(a[2]), F(b[0]), F(b[1]), F(b[2])), exact)
            << "pair " << testes;
    }
    EXPECT_GT(touches, 1000);
    EXPECT_LT(touches, 9000);
}

}  // namespace
