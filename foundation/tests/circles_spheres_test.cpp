/*
 * Table-driven checks of circle and sphere geometry: the circle through three points in the plane
 * and in space, intersections of two circles, two spheres, a line or segment with a circle, and a
 * circle with a plane, plus roots of a quadratic. Expected values are exact Pythagorean cases.
 * Failing calls are checked to leave their output arguments as passed in.
 */
#include "foundation/circles_spheres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/vector_geometry.h"
#include "testsupport/approx.h"

using tv::test::ObjectNear;

TEST(CircleThroughThreePoints, PlanarCases) {
    const struct {
        t_vect2 A, B, C, centre;
        float rayon;
    } cases[] = {
        {{1, 0}, {0, 1}, {-1, 0}, {0, 0}, 1},               // general
        {{0, 0}, {2, 0}, {0, 2}, {1, 1}, std::sqrt(2.0f)},  // AB horizontal
        {{0, 2}, {0, 0}, {2, 0}, {1, 1}, std::sqrt(2.0f)},  // BC horizontal
        {{5, 7}, {8, 6}, {10, 2}, {5, 2}, 5},
    };
    for (const auto& c : cases) {
        t_vect2 centre{};
        float rayon = 0;
        cercle_3_points_2d(c.A, c.B, c.C, centre, rayon);
        EXPECT_TRUE(ObjectNear(centre, c.centre)) << c.A[0] << "," << c.A[1];
        EXPECT_FLOAT_EQ(rayon, c.rayon);
        EXPECT_FLOAT_EQ(rayon_cercle_3_points_2d(c.A, c.B, c.C), c.rayon);
    }
}

TEST(CircleThroughThreePoints, HorizontalLineHasNoCircle) {
    t_vect2 centre{4, 4};
    float rayon = 0;
    // The three points are collinear on y = 1, so there is no centre; the radius function reports
    // infinity instead.
    cercle_3_points_2d({0, 1}, {1, 1}, {3, 1}, centre, rayon);
    EXPECT_EQ(centre, (t_vect2{4, 4}));  // left as passed in
    EXPECT_EQ(rayon_cercle_3_points_2d({0, 1}, {1, 1}, {3, 1}), std::numeric_limits<float>::infinity());
}

TEST(CircleThroughThreePoints, SpatialCase) {
    t_vect3 centre{}, normal{};
    float rayon = 0;
    bool fail = true;
    cercle_3_points_3d({1, 0, 2}, {0, 1, 2}, {-1, 0, 2}, centre, rayon, normal, fail);
    EXPECT_FALSE(fail);
    EXPECT_TRUE(ObjectNear(centre, t_vect3{0, 0, 2}));
    EXPECT_FLOAT_EQ(rayon, 1);
    // The circle lies in z = 2, so the normal is ±z, and only its magnitude is checked.
    EXPECT_FLOAT_EQ(std::fabs(normal[2]), 1);

    centre = {9, 9, 9};
    // With A equal to B, fail is set and the centre keeps its 9s.
    cercle_3_points_3d({1, 0, 2}, {1, 0, 2}, {-1, 0, 2}, centre, rayon, normal, fail);
    EXPECT_TRUE(fail);
    EXPECT_EQ(centre, (t_vect3{9, 9, 9}));
}

TEST(CircleIntersections, TwoCirclesTable) {
    // With d = 1.5 and unit radii, the chord sits at x = 0.75, half-height sqrt(1 - 0.5625) ≈
    // 0.661.
    const float h = std::sqrt(1.0f - 0.75f * 0.75f);
    const struct {
        t_vect2 C1, C2;
        float R1, R2;
        bool ok;
        t_vect2 I1, I2;
    } cases[] = {
        {{0, 0}, {1.5f, 0}, 1, 1, true, {0.75f, h}, {0.75f, -h}},  // I1 left of C1 -> C2
        {{0, 0}, {2, 0}, 1, 1, true, {1, 0}, {1, 0}},              // external tangency
        {{0, 0}, {1, 0}, 2, 1, true, {2, 0}, {2, 0}},              // internal tangency
        {{0, 0}, {3, 0}, 1, 1, false, {}, {}},                     // apart
        {{0, 0}, {0.5f, 0}, 3, 1, false, {}, {}},                  // nested
        {{0, 0}, {0.5f, 0}, 1, 3, false, {}, {}},                  // nested, other way
        {{2, 2}, {2, 2}, 1, 2, false, {}, {}},                     // concentric
        {{2, 2}, {2, 2}, 1, 1, false, {}, {}},                     // coincident
        {{0, 0}, {1, 0}, std::nanf(""), 1, false, {}, {}},         // NaN radius
    };
    for (const auto& c : cases) {
        t_vect2 I1{9, 9}, I2{9, 9};
        EXPECT_EQ(intersection_cercles_2d(c.C1, c.C2, c.R1, c.R2, I1, I2), c.ok) << c.C2[0] << " " << c.R1;
        if (c.ok) {
            EXPECT_TRUE(ObjectNear(I1, c.I1, 1e-5));
            EXPECT_TRUE(ObjectNear(I2, c.I2, 1e-5));
        } else {
            // A false result leaves I1 untouched; I2 is not checked.
            EXPECT_EQ(I1, (t_vect2{9, 9}));
        }
    }
}

TEST(CircleIntersections, InternalTangencyWithRoundedCentresStaysTrue) {
    // Centres far from the origin: the distance carries rounding of the
    // coordinates, a hair below R1 - R2.
    const t_vect2 C1{1000.1f, 2000.3f};
    const t_vect2 C2{C1[0] + 0.6f, C1[1] + 0.8f};
    const float d = distance_2d(C1, C2);
    t_vect2 I1{}, I2{};
    // Here R1 - R2 is d(1 + 1e-7), nested by one relative part in ten million, yet it must still
    // count as tangency. A 1% excess must not.
    EXPECT_TRUE(intersection_cercles_2d(C1, C2, 3.0f, 3.0f - d * (1 + 1e-7f), I1, I2));
    EXPECT_FALSE(intersection_cercles_2d(C1, C2, 3.0f, 3.0f - d * 1.01f, I1, I2));
}

TEST(CircleIntersections, TwoSpheres) {
    t_vect3 centre{}, normal{};
    float rayon = 0;
    EXPECT_TRUE(intersection_spheres({0, 0, 0}, {0, 0, 1.5f}, 1, 1, centre, normal, rayon));
    EXPECT_TRUE(ObjectNear(centre, t_vect3{0, 0, 0.75f}));
    EXPECT_EQ(normal, (t_vect3{0, 0, 1}));
    EXPECT_FLOAT_EQ(rayon, std::sqrt(1.0f - 0.75f * 0.75f));
    // Unequal radii, plane on the far side of the smaller sphere's centre.
    EXPECT_TRUE(intersection_spheres({0, 0, 0}, {4, 0, 0}, 5, 3, centre, normal, rayon));
    EXPECT_TRUE(ObjectNear(centre, t_vect3{4, 0, 0}));
    EXPECT_FLOAT_EQ(rayon, 3);
    EXPECT_TRUE(intersection_spheres({4, 0, 0}, {0, 0, 0}, 3, 5, centre, normal, rayon));
    EXPECT_TRUE(ObjectNear(centre, t_vect3{4, 0, 0}));

    centre = {9, 9, 9};
    EXPECT_FALSE(intersection_spheres({0, 0, 0}, {0.5f, 0, 0}, 3, 1, centre, normal, rayon));  // nested
    EXPECT_FALSE(intersection_spheres({1, 1, 1}, {1, 1, 1}, 3, 1, centre, normal, rayon));     // concentric
    EXPECT_FALSE(intersection_spheres({0, 0, 0}, {5, 0, 0}, 2, 2, centre, normal, rayon));     // apart
    EXPECT_EQ(centre, (t_vect3{9, 9, 9}));
}

TEST(CircleIntersections, LineAndSegmentAgainstCircle) {
    t_vect2 I1{}, I2{};
    // Along (2, 0) through (-5, 0.6) the line is y = 0.6. It meets the unit circle at x = ±sqrt(1
    // - 0.36) = ±0.8, with I1 first along the direction.
    EXPECT_TRUE(intersection_droite_cercle_2d({0, 0}, {-5, 0.6f}, {2, 0}, 1, I1, I2));
    EXPECT_TRUE(ObjectNear(I1, t_vect2{-0.8f, 0.6f}));
    EXPECT_TRUE(ObjectNear(I2, t_vect2{0.8f, 0.6f}));
    I1 = {9, 9};
    EXPECT_FALSE(intersection_droite_cercle_2d({0, 0}, {-5, 2}, {1, 0}, 1, I1, I2));
    EXPECT_EQ(I1, (t_vect2{9, 9}));

    // The chord at y = 0.5 lies 0.5 from the centre, so it cuts the circle. With a margin of 0.6
    // it must no longer count, and a segment starting at x = 2 misses even though its line
    // crosses.
    EXPECT_TRUE(segment_coupe_cercle_2d({0, 0}, {-5, 0.5f}, {5, 0.5f}, 1, 0));
    EXPECT_FALSE(segment_coupe_cercle_2d({0, 0}, {-5, 0.5f}, {5, 0.5f}, 1, 0.6f));  // margin
    EXPECT_FALSE(segment_coupe_cercle_2d({0, 0}, {2, 0.5f}, {5, 0.5f}, 1, 0));      // line only
    EXPECT_TRUE(segment_coupe_cercle_2d({0, 0}, {0.5f, 0}, {5, 0}, 1, 0));          // end inside
    EXPECT_TRUE(segment_coupe_cercle_2d({0, 0}, {0.5f, 0}, {0.5f, 0}, 1, 0));       // point inside
    EXPECT_FALSE(segment_coupe_cercle_2d({0, 0}, {2, 0}, {2, 0}, 1, 0));            // point outside
}

TEST(CircleIntersections, CircleAgainstPlane) {
    t_vect3 I1{}, I2{};
    // Unit circle in z = 0 against the plane x = 0.6.
    EXPECT_TRUE(intersection_cercle_plan_3d(vect3_nul, vect3_Z, 1, {0.6f, 0, 0}, vect3_X, I1, I2));
    EXPECT_NEAR(I1[0], 0.6f, 1e-6);
    EXPECT_NEAR(I2[0], 0.6f, 1e-6);
    EXPECT_NEAR(std::fabs(I1[1]), 0.8f, 1e-6);
    EXPECT_NEAR(I1[1], -I2[1], 1e-6);
    I1 = {9, 9, 9};
    EXPECT_FALSE(intersection_cercle_plan_3d(vect3_nul, vect3_Z, 1, {1.5f, 0, 0}, vect3_X, I1, I2));
    // Parallel planes never give a crossing.
    EXPECT_FALSE(intersection_cercle_plan_3d(vect3_nul, vect3_Z, 1, {0, 0, 0}, vect3_Z, I1, I2));
    EXPECT_EQ(I1, (t_vect3{9, 9, 9}));
}

// Roots of ax² + bx + c, where x1 is the root of -b + sqrt(disc) over 2a, so a negative a puts the
// larger root first. With a = 0 the single linear root fills both outputs. 1e-30x + 1e30 would
// need x = -1e60, beyond float. Every false case leaves both outputs untouched.
TEST(QuadraticRoots, Table) {
    const float kUntouched = 99;
    const struct {
        float a, b, c;
        bool ok;
        float x1, x2;
    } cases[] = {
        {1, -3, 2, true, 1, 2},
        {-1, 3, -2, true, 2, 1},  // a < 0: x1 is the larger root
        {1, 2, 1, true, -1, -1},
        {1, 0, 1, false, kUntouched, kUntouched},
        {0, 2, -4, true, 2, 2},  // linear
        {0, 0, 1, false, kUntouched, kUntouched},
        {0, 0, 0, false, kUntouched, kUntouched},
        {0, 1e-30f, 1e30f, false, kUntouched, kUntouched},  // root beyond float range
        {std::nanf(""), 1, 1, false, kUntouched, kUntouched},
    };
    for (const auto& c : cases) {
        float x1 = kUntouched, x2 = kUntouched;
        EXPECT_EQ(racines_trinome(x1, x2, c.a, c.b, c.c), c.ok) << c.a << " " << c.b << " " << c.c;
        EXPECT_FLOAT_EQ(x1, c.x1);
        EXPECT_FLOAT_EQ(x2, c.x2);
    }
}
