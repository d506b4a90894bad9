/*
 * Tests for the scalar, comparison, angle, rotation, projection and distance helpers of the vector
 * geometry module. Each test checks a small table of inputs against hand-worked results. Exact
 * float equality is used where the expected value is exactly representable, and a tolerance is
 * used elsewhere. The tests also pin down the edge cases: zero vectors, degenerate segments, NaN
 * and overflowing input, and points lying exactly on a line or plane.
 */
#include "foundation/vector_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "testsupport/approx.h"

namespace {
using tv::geom::kPiF;
// The float nearest to pi/2, used where a result must match exactly.
constexpr float kHalfPiF = 1.5707964f;
}  // namespace

// The input is truncated toward zero unless it lies within a tiny distance of an integer, in which
// case it snaps to that integer. For example, 1.99999999995 is 5e-11 from 2 and gives 2, but
// 2.9999999 is 1e-7 from 3 and gives 2. NaN gives 0, and values beyond the range saturate to the
// int64 limits.
TEST(VectorGeometryScalars, TronquerTolerantSnapsOnlyNearIntegers) {
    const struct {
        double in;
        std::int64_t out;
    } cases[] = {
        {2.5, 2},
        {-2.5, -2},
        {1.99999999995, 2},
        {2.99999999999, 3},
        {-2.99999999999, -3},
        {2.9999999, 2},
        {-0.7, 0},
        {7.0, 7},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<std::int64_t>::max()},
        {-1e300, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(tronquer_tolerant(c.in), c.out) << c.in;
}

// A base of zero or below always gives 0, even when a real root exists: the cube root of -8 gives
// 0 here, not -2.
TEST(VectorGeometryScalars, PuissanceIsZeroForNonPositiveBase) {
    EXPECT_EQ(puissance(0.0f, 2.0f), 0.0f);
    EXPECT_EQ(puissance(-8.0f, 1.0f / 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(puissance(8.0f, 1.0f / 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(puissance(2.0f, 10.0f), 1024.0f);
}

// Equality needs a difference strictly below the tolerance, on each coordinate.
TEST(VectorGeometryEquality, DifferenceEqualToToleranceMeansDifferent) {
    // 0.25 and 0.5 are exact in binary, so the difference is exactly the tolerance.
    EXPECT_FALSE(egaux_2d({0.5f, 0.0f}, {0.25f, 0.0f}, 0.25f));
    EXPECT_TRUE(egaux_2d({0.5f, 0.0f}, {0.25f, 0.0f}, 0.2500001f));
    EXPECT_FALSE(egaux_3d({0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.25f}, 0.25f));
    EXPECT_FALSE(coordonnees_egales_2d(0.5f, 0.0f, 0.25f, 0.0f, 0.25f));
    EXPECT_TRUE(coordonnees_egales_2d(0.5f, 0.0f, 0.25f, 0.0f, 0.26f));
    // A difference exactly equal to the default tolerance counts as different.
    EXPECT_FALSE(reels_egaux_defaut(0.0f, tolerance_defaut));
    // A difference of about 1e-6 falls inside the default tolerance.
    EXPECT_TRUE(egaux_3d_defaut({1.0f, 2.0f, 3.0f}, {1.000001f, 2.0f, 3.0f}));
}

// Normalising returns the length the vector had. A zero vector is left untouched and returns 0,
// with no division.
TEST(VectorGeometryAlgebra, NormaliseLeavesZeroVectorAndReturnsLength) {
    t_vect2 z2 = vect2_nul;
    EXPECT_EQ(normaliser_2d(z2), 0.0f);
    EXPECT_EQ(z2, vect2_nul);
    t_vect3 z3 = vect3_nul;
    EXPECT_EQ(normaliser_3d(z3), 0.0f);
    EXPECT_EQ(z3, vect3_nul);
    t_vect2 v{3.0f, 4.0f};
    EXPECT_EQ(normaliser_2d(v), 5.0f);
    EXPECT_TRUE(tv::test::ObjectNear(v, t_vect2{0.6f, 0.8f}));
}

TEST(VectorGeometryAlgebra, CrossProductsAndPerpendiculars) {
    EXPECT_EQ(produit_vectoriel_3d(vect3_X, vect3_Y), vect3_Z);
    // Passing true swaps the operand order, so X x Y becomes -Z.
    EXPECT_EQ(produit_vectoriel_3d_ordonne(vect3_X, vect3_Y, true), (t_vect3{0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(produit_vectoriel_2d(vect2_X, vect2_Y), 1.0f);
    // True turns the vector a quarter turn counterclockwise to (-y, x), and false turns it
    // clockwise to (y, -x).
    EXPECT_EQ(perpendiculaire_2d({1.0f, 2.0f}, true), (t_vect2{-2.0f, 1.0f}));
    EXPECT_EQ(perpendiculaire_2d({1.0f, 2.0f}, false), (t_vect2{2.0f, -1.0f}));
    EXPECT_EQ(milieu_2d_bis({1.0f, 3.0f}, {2.0f, 5.0f}), (t_vect2{1.5f, 4.0f}));
    EXPECT_EQ(produit_composantes_3d({1, 2, 3}, {4, 5, 6}), (t_vect3{4, 10, 18}));
}

// The result is the counterclockwise angle from a to b, in (-pi, pi]. If either vector is zero,
// the result is 0.
TEST(VectorGeometryAngles, SignedAngleTable) {
    const struct {
        t_vect2 a, b;
        float expected;
    } cases[] = {
        {{1, 0}, {-1, 0}, kPiF},  // opposite: +pi, never -pi
        {{0, 1}, {0, -1}, kPiF},
        {{0, 0}, {1, 0}, 0.0f},  // zero vector
        {{1, 0}, {0, 0}, 0.0f},
        {{1, 0}, {0, 1}, kHalfPiF},
        {{0, 1}, {1, 0}, -kHalfPiF},
        {{1, 0}, {-1, 1}, 3 * kPiF / 4},
        {{1, 0}, {-1, -1}, -3 * kPiF / 4},
        {{1, 0}, {1, 1}, kPiF / 4},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(angle_signe_2d(c.a, c.b), c.expected)
            << c.a[0] << "," << c.a[1] << " -> " << c.b[0] << "," << c.b[1];
    // An exact check, so the quarter turn must come out as this float and not merely near it.
    EXPECT_EQ(angle_signe_2d({1, 0}, {0, 1}), 1.5707964f);
}

// The angle of (dx, dy) lies in [0, 2pi), so downward directions give values above pi. The zero
// vector gives pi.
TEST(VectorGeometryAngles, PolarAngleTable) {
    const struct {
        float dx, dy, expected;
    } cases[] = {
        {0, 0, kPiF},  {0, -1, 4.712389f}, {0, 1, 1.5707964f},    {1, 0, 0.0f},
        {-1, 0, kPiF}, {1, 1, kPiF / 4},   {1, -1, 7 * kPiF / 4}, {-1, -1, 5 * kPiF / 4},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(angle_polaire_2d(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
    EXPECT_EQ(angle_polaire_2d(0, -1), 4.712389f);
}

// The gap is measured counterclockwise from the first direction to the second, so (1,0) to (0,-1)
// is 3pi/2. The loop steps every 7 degrees and checks that a second direction nudged by 1e-7 rad
// never rounds the gap up to 2pi.
TEST(VectorGeometryAngles, AngularGapStaysBelowTwoPi) {
    EXPECT_FLOAT_EQ(ecart_angulaire_2d(1, 0, 0, -1), 3 * kPiF / 2);
    EXPECT_FLOAT_EQ(ecart_angulaire_2d(0, -1, 1, 0), kPiF / 2);
    EXPECT_EQ(ecart_angulaire_2d(1, 1, 1, 1), 0.0f);
    for (int i = 0; i < 360; i += 7) {
        const float a = i * kPiF / 180;
        EXPECT_LT(ecart_angulaire_2d(std::cos(a), std::sin(a), std::cos(a + 1e-7f), std::sin(a + 1e-7f)),
                  2 * kPiF);
    }
}

// The unsigned 3D angle lies in [0, pi]. For the signed form, flipping the reference normal flips
// the sign.
TEST(VectorGeometryAngles, ThreeDimensionalAngles) {
    EXPECT_FLOAT_EQ(angle_vecteurs_3d(vect3_X, {-1, 0, 0}), kPiF);
    EXPECT_EQ(angle_vecteurs_3d(vect3_X, vect3_Y), kHalfPiF);
    EXPECT_FLOAT_EQ(angle_vecteurs_3d(vect3_X, {1, 1, 0}), kPiF / 4);
    EXPECT_FLOAT_EQ(angle_vecteurs_3d(vect3_X, {-1, 1, 0}), 3 * kPiF / 4);
    EXPECT_FLOAT_EQ(angle_signe_3d(vect3_X, {1, 1, 0}, vect3_Z), kPiF / 4);
    EXPECT_FLOAT_EQ(angle_signe_3d(vect3_X, {1, 1, 0}, {0, 0, -1}), -kPiF / 4);
    // In the plane z = 0 seen from +z, with axes X and Y: a quarter turn.
    EXPECT_FLOAT_EQ(angle_signe_dans_plan_3d(vect3_Z, vect3_X, vect3_Y, {1, 0, 5}, {0, 1, -3}), kHalfPiF);
}

// From A to B along +x, the right side is negative y, and a point on the line counts as right. The
// signed distance is positive on the right and 0 when A equals B.
TEST(VectorGeometrySides, RightSideAndSignedDistance) {
    const t_vect2 A{0, 0}, B{1, 0};
    EXPECT_TRUE(point_a_droite_2d(A, B, {0.5f, -1}));
    EXPECT_FALSE(point_a_droite_2d(A, B, {0.5f, 1}));
    EXPECT_TRUE(point_a_droite_2d(A, B, {3, 0}));  // on the line
    EXPECT_FLOAT_EQ(distance_signee_point_droite_2d({0.5f, -2}, A, B), 2.0f);
    EXPECT_FLOAT_EQ(distance_signee_point_droite_2d({0.5f, 2}, A, B), -2.0f);
    EXPECT_EQ(distance_signee_point_droite_2d({0.5f, 2}, A, A), 0.0f);
}

TEST(VectorGeometryRotations, RotationsTurnTheRightWay) {
    // A positive angle turns counterclockwise; rotation_2d_sens with true turns clockwise instead.
    EXPECT_TRUE(tv::test::ObjectNear(rotation_2d({1, 0}, kHalfPiF), t_vect2{0, 1}, 1e-6));
    EXPECT_TRUE(tv::test::ObjectNear(rotation_2d_sens({1, 0}, true, kHalfPiF), t_vect2{0, -1}, 1e-6));
    // The first argument is the centre: (2,1) turns pi about (1,1) to land at (0,1).
    EXPECT_TRUE(tv::test::ObjectNear(rotation_autour_point_2d({1, 1}, {2, 1}, kPiF), t_vect2{0, 1}, 1e-6));
    t_vect3 v{1, 0, 7};
    // Rotating in place, with the output the same object as the input, keeps z at 7.
    rotation_autour_axe_z(v, kHalfPiF, v);
    EXPECT_TRUE(tv::test::ObjectNear(v, t_vect3{0, 1, 7}, 1e-6));
    // Right-hand rule about +z through (1, 0, 0).
    EXPECT_TRUE(tv::test::ObjectNear(rotation_autour_axe_3d({1, 0, 0}, vect3_Z, {2, 0, 3}, kHalfPiF),
                                     t_vect3{1, 1, 3}, 1e-6));
    EXPECT_TRUE(tv::test::ObjectNear(rotation_autour_axe_3d(vect3_nul, vect3_X, {0, 1, 0}, kHalfPiF),
                                     t_vect3{0, 0, 1}, 1e-6));
}

TEST(VectorGeometryProjections, FeetOnLinesAndPlanes) {
    EXPECT_TRUE(tv::test::ObjectNear(projete_point_sur_droite_2d({1, 5}, {0, 0}, {2, 2}), t_vect2{3, 3}));
    EXPECT_TRUE(tv::test::ObjectNear(projete_point_sur_droite_ab_2d({1, 5}, {0, 0}, {2, 2}), t_vect2{3, 3}));
    // Vertical line: A.x and P.y.
    EXPECT_EQ(projete_point_sur_droite_ab_2d({7, 5}, {2, 0}, {2, 9}), (t_vect2{2, 5}));
    EXPECT_TRUE(
        tv::test::ObjectNear(projete_point_sur_droite_3d({1, 1, 5}, vect3_nul, {0, 0, 2}), t_vect3{0, 0, 5}));
    EXPECT_EQ(projete_point_sur_plan_3d({0, 0, 1}, vect3_Z, {3, 4, 9}), (t_vect3{3, 4, 1}));
    // The coordinates come out relative to the origin (1,1,1) along X and Y: (3-1, 4-1).
    EXPECT_EQ(coordonnees_dans_plan_3d({3, 4, 9}, {1, 1, 1}, vect3_X, vect3_Y, vect3_Z), (t_vect2{2, 3}));
    // A point on the plane counts as in front; one 0.001 behind does not.
    EXPECT_TRUE(point_devant_plan_3d(vect3_nul, vect3_Z, {5, 5, 0}));
    EXPECT_FALSE(point_devant_plan_3d(vect3_nul, vect3_Z, {5, 5, -0.001f}));
}

// The projection onto AB is clamped to the ends, so points beyond A or B get that end, and their
// distance is measured to it.
TEST(VectorGeometryDistances, NearestPointOfSegment) {
    const t_vect2 A{0, 0}, B{2, 0};
    const struct {
        t_vect2 P, nearest;
        float distance;
    } cases[] = {
        {{1, 3}, {1, 0}, 3},
        {{-3, 4}, A, 5},
        {{5, -4}, B, 5},
        {{0, 1}, A, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(point_le_plus_proche_segment_2d(c.P, A, B), c.nearest);
        EXPECT_FLOAT_EQ(distance_point_segment_2d(c.P, A, B), c.distance);
    }
    // A segment shorter than 1e-10 is its first end.
    EXPECT_EQ(point_le_plus_proche_segment_2d({5, 5}, {1, 1}, {1, 1}), (t_vect2{1, 1}));
    // Here the segment collapses to A at the origin, so the distance is the length of (3,4), which
    // is 5.
    EXPECT_FLOAT_EQ(distance_point_segment_2d({3, 4}, {0, 0}, {0, 1e-11f}), 5.0f);
}

TEST(VectorGeometryDistances, NearestPointOfSegment3d) {
    EXPECT_EQ(point_le_plus_proche_segment_3d({1, 5, 0}, {0, 0, 0}, {2, 0, 0}), (t_vect3{1, 0, 0}));
    EXPECT_EQ(point_le_plus_proche_segment_3d({-1, 0, 0}, {0, 0, 0}, {2, 0, 0}), (t_vect3{0, 0, 0}));
    EXPECT_EQ(point_le_plus_proche_segment_3d({4, 1, 0}, {0, 0, 0}, {2, 0, 0}), (t_vect3{2, 0, 0}));
    // The nearest point is the end (2,0,0), so the squared distance is 2^2 + 1^2 = 5.
    EXPECT_FLOAT_EQ(distance_carre_point_segment_3d({4, 1, 0}, {0, 0, 0}, {2, 0, 0}), 5.0f);
}

TEST(VectorGeometryDistances, LineDistances) {
    EXPECT_FLOAT_EQ(distance_point_droite_2d({0, 0}, {1, 0}, {5, -3}), 3.0f);
    EXPECT_NEAR(distance_point_droite_2d({0, 0}, {1, 1}, {0, 2}), std::sqrt(2.0f), 1e-6);
    // Skew lines: the x axis and a line along y, 2 above it.
    EXPECT_FLOAT_EQ(distance_droites_3d(vect3_nul, vect3_X, {0, 0, 2}, vect3_Y), 2.0f);
    // Parallel lines.
    EXPECT_FLOAT_EQ(distance_droites_3d(vect3_nul, vect3_X, {5, 3, 4}, {-2, 0, 0}), 5.0f);
}
