/*
 * Computes 2D and 3D intersections and closest points of lines, segments and planes on float
 * vectors, working in double and narrowing with F. The point-and-direction forms share
 * IntersectByVectors, and the two-end-point forms share IntersectBySlopes; each pair differs only
 * in whether the crossing must lie within both segments. The 3D line-plane routines chain from two
 * spanning vectors, to a normal through a point, to a plane equation. The closest-point routines
 * for segments and for a line against a segment share ClosestPoints.
 */
#include "foundation/intersections.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"

namespace {

using tv::F;

// The z component of the 3D cross product; it is zero when a and b are parallel.
inline double Cross2(const t_vect2& a, const t_vect2& b) {
    return double(a[0]) * b[1] - double(a[1]) * b[0];
}
inline double Dot3(const t_vect3& a, const t_vect3& b) {
    return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

// Inclusive, and the two bounds may come in either order.
bool Within(double v, double e1, double e2) {
    return v >= std::min(e1, e2) && v <= std::max(e1, e2);
}

// Shared body of the vector forms: `segments` restricts s and t to [0, 1].
bool IntersectByVectors(const t_vect2& P, const t_vect2& D1, const t_vect2& Q, const t_vect2& D2, t_vect2& I,
                        bool segments) {
    // For example, D1 (2, 0) and D2 (0, 2) give cross 4, above kParallel, so the crossing is
    // solved.
    const double cross = Cross2(D1, D2);
    if (std::fabs(cross) > tv::geom::kParallel) {
        const t_vect2 w = vecteur_2d(P, Q);
        // s and t are the positions along D1 and D2, each as a ratio of cross products over cross.
        // With segments, a value in [0, 1] lies on that segment.
        const float s = F(Cross2(w, D2) / cross);
        const float t = F(Cross2(w, D1) / cross);
        if (segments && !(s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)) return false;
        I = point_sur_droite_2d(P, D1, s);
        return true;
    }
    // Parallel: only segments that touch at an end meet in one point.
    using tv::geom::kZeroSquared;
    // Parallel or collinear directions give a point only when an end of one segment meets the
    // other's start or end point; overlapping collinear segments that share no end give false,
    // also for lines.
    if (distance_carre_2d(P, Q) < kZeroSquared || distance_carre_2d(P, somme_2d(Q, D2)) < kZeroSquared) {
        I = P;
        return true;
    }
    if (distance_carre_2d(Q, somme_2d(P, D1)) < kZeroSquared) {
        I = Q;
        return true;
    }
    return false;
}

// When vertical is set, g and f are unused.
struct LineBySlope {
    bool vertical;
    double g;  // slope
    double f;  // intercept
};

// For example, A (0, 1) and B (2, 5) give g = 2 and f = 1. An x difference below kParallel counts
// as vertical.
LineBySlope SlopeOf(const t_vect2& A, const t_vect2& B) {
    if (std::fabs(double(B[0]) - A[0]) < tv::geom::kParallel) return {true, 0.0, 0.0};
    const double g = (double(B[1]) - A[1]) / (double(B[0]) - A[0]);
    return {false, g, A[1] - A[0] * g};
}

// Shared body of the end-point forms: `segments` keeps the crossing inside both.
bool IntersectBySlopes(const t_vect2& P1, const t_vect2& P2, const t_vect2& P3, const t_vect2& P4, t_vect2& I,
                       bool segments) {
    const LineBySlope l1 = SlopeOf(P1, P2), l2 = SlopeOf(P3, P4);
    using tv::geom::kParallel;
    if (!l1.vertical && !l2.vertical) {
        if (std::fabs(l2.g - l1.g) >= kParallel) {
            // Equates the two y values. For example, y = 2x + 1 and y = -x + 4 give x = (1 - 4) /
            // (-1 - 2) = 1 and y = 3.
            const double x = (l1.f - l2.f) / (l2.g - l1.g);
            const double y = l1.f + l1.g * x;
            I = {F(x), F(y)};
            return !segments || (Within(x, P1[0], P2[0]) && Within(x, P3[0], P4[0]));
        }
        if (std::fabs(l2.f - l1.f) >= kParallel) {
            I = {0.0f, 0.0f};
            return false;
        }
        // Same line: the middle of the x overlap (or of the gap between the ranges).
        const double lo = std::max(std::min(P1[0], P2[0]), std::min(P3[0], P4[0]));
        const double hi = std::min(std::max(P1[0], P2[0]), std::max(P3[0], P4[0]));
        const double x = (lo + hi) * 0.5;
        I = {F(x), F(l1.f + l1.g * x)};
        return !segments || hi > lo;
    }
    if (l1.vertical != l2.vertical) {
        const t_vect2& V1 = l1.vertical ? P1 : P3;
        const t_vect2& V2 = l1.vertical ? P2 : P4;
        const t_vect2& O1 = l1.vertical ? P3 : P1;
        const t_vect2& O2 = l1.vertical ? P4 : P2;
        const LineBySlope& other = l1.vertical ? l2 : l1;
        // x comes from the vertical line and y from the other line's equation; the segment test
        // checks x against the sloped segment and y against the vertical one.
        const double x = V1[0];
        const double y = other.f + other.g * x;
        I = {F(x), F(y)};
        return !segments || (Within(x, O1[0], O2[0]) && Within(y, V1[1], V2[1]));
    }
    // Both vertical: only an overlap on the same vertical gives a point.
    const double min1 = std::min(P1[1], P2[1]), max1 = std::max(P1[1], P2[1]);
    const double min2 = std::min(P3[1], P4[1]), max2 = std::max(P3[1], P4[1]);
    // Strict overlap is required here for lines too, so two vertical lines with separate y ranges
    // give false.
    if (std::fabs(double(P1[0]) - P3[0]) < kParallel && max1 > min2 && max2 > min1) {
        I = {P1[0], F((std::min(max1, max2) + std::max(min1, min2)) * 0.5)};
        return true;
    }
    I = {0.0f, 0.0f};
    return false;
}

}  // namespace

void intersection_droite_segment_2d(const t_vect2& P0, const t_vect2& A, const t_vect2& B, const t_vect2& D,
                                    t_vect2& I, int& classe, float& s, float& t) {
    // The line P0 + s·D is crossed with segment AB; t is the crossing's position along AB, 0 at A
    // and 1 at B.
    const t_vect2 ab = vecteur_2d(A, B);
    const double a = Cross2(D, ab);
    // Only an exact zero counts as parallel; I, s and t are then left as they were.
    if (a == 0.0) {
        classe = tv::geom::kParallelLine;
        return;
    }
    s = F(Cross2(ab, vecteur_2d(A, P0)) / a);
    I = point_sur_droite_2d(P0, D, s);
    const t_vect2 ai = vecteur_2d(A, I);
    t = F((double(ab[0]) * ai[0] + double(ab[1]) * ai[1]) / (double(ab[0]) * ab[0] + double(ab[1]) * ab[1]));
    // A margin of 1e-5 at both ends keeps crossings at A or B on the segment.
    if (t >= -1e-5 && t <= 1.00001)
        classe = tv::geom::kOnSegment;
    else if (t > 1.00001)
        classe = tv::geom::kBeyondB;
    else
        classe = tv::geom::kBeforeA;
}

bool intersection_segments_vecteurs_2d(const t_vect2& P, const t_vect2& D1, const t_vect2& Q,
                                       const t_vect2& D2, t_vect2& I) {
    return IntersectByVectors(P, D1, Q, D2, I, true);
}

bool intersection_droites_vecteurs_2d(const t_vect2& P, const t_vect2& D1, const t_vect2& Q,
                                      const t_vect2& D2, t_vect2& I) {
    // Directions equal within tolerance give false at once; opposite directions still go on to be
    // solved.
    if (egaux_2d(D1, D2, tolerance_defaut)) return false;
    return IntersectByVectors(P, D1, Q, D2, I, false);
}

bool intersection_segments_2d(const t_vect2& P1, const t_vect2& P2, const t_vect2& P3, const t_vect2& P4,
                              t_vect2& I) {
    return IntersectBySlopes(P1, P2, P3, P4, I, true);
}

bool intersection_droites_2d(const t_vect2& P1, const t_vect2& P2, const t_vect2& P3, const t_vect2& P4,
                             t_vect2& I) {
    return IntersectBySlopes(P1, P2, P3, P4, I, false);
}

// Both directions are normalised and must be equal or opposite. Then P2 must lie on the first
// line: the parameter reaching P2 is solved along u1's larger component, avoiding division by a
// small one, and the other coordinate is compared. For example, u1 (1, 0), P1 (0, 0) and P2 (3, 0)
// give t = 3 and a difference of 0, so true.
bool droites_confondues_2d(const t_vect2& P1, const t_vect2& D1, const t_vect2& P2, const t_vect2& D2) {
    t_vect2 u1 = D1, u2 = D2;
    normaliser_2d(u1);
    normaliser_2d(u2);
    const t_vect2 minus_u2{-u2[0], -u2[1]};
    if (!egaux_2d(u1, u2, tolerance_defaut) && !egaux_2d(u1, minus_u2, tolerance_defaut)) return false;
    // A zero direction, after normalisation, counts as the same line.
    if (egaux_2d(u1, vect2_nul, tolerance_defaut)) return true;
    if (std::fabs(u1[0]) >= std::fabs(u1[1])) {
        const double t = (double(P2[0]) - P1[0]) / u1[0];
        return std::fabs(u1[1] * t + P1[1] - P2[1]) < tolerance_defaut;
    }
    const double t = (double(P2[1]) - P1[1]) / u1[1];
    return std::fabs(t * u1[0] + P1[0] - P2[0]) < tolerance_defaut;
}

void intersection_droite_plan_equation(const t_vect3& P0, const t_vect3& D, bool& parallele, float a, float b,
                                       float c, float d, t_vect3& I) {
    const t_vect3 n{a, b, c};
    const double g = Dot3(n, D);
    if (g == 0.0) {
        parallele = true;
        return;
    }
    parallele = false;
    const float t = F(-(Dot3(n, P0) + d) / g);
    I = point_sur_droite_3d(P0, D, t);
}

void intersection_droite_plan_normale(const t_vect3& P1, const t_vect3& P2, const t_vect3& O,
                                      const t_vect3& n, bool& parallele, t_vect3& I) {
    parallele = false;
    // With d = -n·O, the plane passes through O.
    const float d = F(-Dot3(n, O));
    intersection_droite_plan_equation(P1, vecteur_3d(P1, P2), parallele, n[0], n[1], n[2], d, I);
}

void intersection_droite_plan_vecteurs(const t_vect3& P1, const t_vect3& P2, const t_vect3& O,
                                       const t_vect3& U, const t_vect3& V, bool& echec, t_vect3& I) {
    constexpr double kMinSquared = double(tolerance_defaut) * double(tolerance_defaut);
    if (Dot3(U, U) < kMinSquared || Dot3(V, V) < kMinSquared ||
        std::fabs(std::sin(double(angle_vecteurs_3d(U, V)))) < tolerance_defaut) {
        echec = true;
        return;
    }
    intersection_droite_plan_normale(P1, P2, O, produit_vectoriel_3d(U, V), echec, I);
}

// The line's direction is N1 × N2. Its point is found by setting one coordinate to 0 and solving
// the two plane equations for the other two.
void intersection_plans(const t_vect3& P1, const t_vect3& N1, const t_vect3& P2, const t_vect3& N2,
                        t_vect3& point, t_vect3& direction) {
    direction = produit_vectoriel_3d(N1, N2);
    using tv::geom::kParallel;
    auto both_small = [&](int k) { return std::fabs(N1[k]) < kParallel && std::fabs(N2[k]) < kParallel; };
    // The coordinate set to 0: one both normals ignore (the line runs along that
    // axis), else x. When the line does not cross that coordinate plane (its
    // direction has no component there) the axis the line runs most along is
    // taken instead, so that two crossing planes always give a finite point.
    int zero = 0;
    if (both_small(0))
        zero = 0;
    else if (both_small(1))
        zero = 1;
    else if (both_small(2))
        zero = 2;
    if (direction[zero] == 0.0f) {
        for (int k = 0; k < 3; ++k)
            if (std::fabs(direction[k]) > std::fabs(direction[zero])) zero = k;
    }
    const int u = zero == 0 ? 1 : 0;  // solved by elimination
    const int v = zero == 2 ? 1 : 2;  // taken back from one plane
    // Plane k reads Nk·X = ek. With X[zero] = 0, xu follows from the 2×2 system by Cramer's rule.
    const double e1 = Dot3(N1, P1), e2 = Dot3(N2, P2);
    const double det = double(N1[u]) * N2[v] - double(N2[u]) * N1[v];
    const double xu = (e1 * N2[v] - e2 * N1[v]) / det;
    // xv comes from the plane with the larger coefficient on v, keeping the divisor away from 0.
    // For example, N1 (1, 0, 0) through (2, 0, 0) and N2 (0, 1, 0) through (0, 3, 0) give zero =
    // 2, u = 0, v = 1, e1 = 2, e2 = 3, det = 1, xu = 2, then xv = 3 from N2: point (2, 3, 0).
    const bool first = std::fabs(N1[v]) >= std::fabs(N2[v]);
    const t_vect3& Nk = first ? N1 : N2;
    const double ek = first ? e1 : e2;
    const double xv = (ek - Nk[u] * xu) / Nk[v];
    point[zero] = 0.0f;
    point[u] = F(xu);
    point[v] = F(xv);
}

bool points_proches_droites_3d(const t_vect3& P1, const t_vect3& D1, const t_vect3& P2, const t_vect3& D2,
                               t_vect3& Q1, t_vect3& Q2) {
    const t_vect3 N = produit_vectoriel_3d(D1, D2);
    bool fail2 = true, fail1 = true;
    intersection_droite_plan_vecteurs(P2, somme_3d(P2, D2), P1, D1, N, fail2, Q2);
    intersection_droite_plan_vecteurs(P1, somme_3d(P1, D1), P2, D2, N, fail1, Q1);
    return !fail1 && !fail2;
}

namespace {

// Shared body of the two closest-point forms; `line1` takes A1B1 unbounded.
bool ClosestPoints(const t_vect3& A1, const t_vect3& B1, const t_vect3& A2, const t_vect3& B2, t_vect3& Q1,
                   t_vect3& Q2, float& s, float& t, bool line1) {
    const t_vect3 d1 = vecteur_3d(A1, B1), d2 = vecteur_3d(A2, B2);
    const double L1 = Dot3(d1, d1), L2 = Dot3(d2, d2);
    // A length below kZeroSquared makes a segment a single point.
    const bool point1 = L1 < tv::geom::kZeroSquared, point2 = L2 < tv::geom::kZeroSquared;
    if (point1 && point2) {
        Q1 = A1;
        Q2 = A2;
        s = t = 0.0f;
        return true;
    }
    if (point1) {
        Q1 = A1;
        s = 0.0f;
        Q2 = point_le_plus_proche_segment_3d(A1, A2, B2);
        // t is a distance ratio, so it is never negative.
        t = F(distance_3d(A2, Q2) / std::sqrt(L2));
        return t >= 0.0f && t <= 1.0f;
    }
    if (point2) {
        Q2 = A2;
        t = 0.0f;
        Q1 = point_le_plus_proche_segment_3d(A2, A1, B1);
        s = F(distance_3d(A1, Q1) / std::sqrt(L1));
        return line1 || (s >= 0.0f && s <= 1.0f);
    }
    const t_vect3 w = vecteur_3d(A2, A1);
    const double b = Dot3(d1, d2);
    // G is L1·L2 − b², which is zero for parallel directions; false is then returned with Q1, Q2,
    // s and t left as they were.
    const double G = L1 * L2 - b * b;
    if (std::fabs(G) < tv::geom::kZeroSquared) return false;
    const double d2w = Dot3(d2, w), d1w = Dot3(d1, w);
    s = F((d2w * b - d1w * L2) / G);
    t = F((d2w + b * s) / L2);
    Q1 = point_sur_droite_3d(A1, d1, s);
    Q2 = point_sur_droite_3d(A2, d2, t);
    const bool t_in = t >= 0.0f && t <= 1.0f;
    // With line1, s is unbounded and only t must lie on the second segment.
    return line1 ? t_in : (t_in && s >= 0.0f && s <= 1.0f);
}

}  // namespace

bool points_proches_segments_3d(const t_vect3& A1, const t_vect3& B1, const t_vect3& A2, const t_vect3& B2,
                                t_vect3& Q1, t_vect3& Q2, float& s, float& t) {
    return ClosestPoints(A1, B1, A2, B2, Q1, Q2, s, t, false);
}

bool points_proches_droite_segment_3d(const t_vect3& A1, const t_vect3& B1, const t_vect3& A2,
                                      const t_vect3& B2, t_vect3& Q1, t_vect3& Q2, float& s, float& t) {
    return ClosestPoints(A1, B1, A2, B2, Q1, Q2, s, t, true);
}
