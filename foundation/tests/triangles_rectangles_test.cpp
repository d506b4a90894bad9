/*
 * Checks triangle measures from side lengths and from points, point-in-triangle tests, and
 * rectangle clipping of points and segments. Degenerate input gives 0 instead of failing: an
 * impossible or flat triangle has area 0, as does a height over a zero base. The clipping tests
 * check the region bits of a point, the segment clip with an inward margin and which ends started
 * inside, and that a negative margin ends in false.
 */
#include "foundation/triangles_rectangles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/approx.h"

using tv::test::ObjectNear;

TEST(TriangleMeasures, HeronAndHeights) {
    // For 3, 4, 5 Heron's half-perimeter is 6, so the area is sqrt(6 * 3 * 2 * 1) = 6.
    EXPECT_FLOAT_EQ(aire_triangle_cotes(3, 4, 5), 6);
    EXPECT_EQ(aire_triangle_cotes(1, 1, 3), 0);  // impossible triangle
    EXPECT_EQ(aire_triangle_cotes(1, 1, 2), 0);  // flat
    // The height over side 5 is twice the area over the base: 12 / 5 = 2.4.
    EXPECT_FLOAT_EQ(hauteur_triangle_cotes(3, 4, 5, 5), 2.4f);
    EXPECT_EQ(hauteur_triangle_cotes(3, 4, 5, 0), 0);
    EXPECT_FLOAT_EQ(aire_triangle_3d({0, 0, 1}, {3, 0, 1}, {0, 4, 1}), 6);

    // The outputs start at 9 so the test sees every one written, the zero-base case included.
    float hauteur = 9, pied = 9, reste = 9;
    // Base 5 comes first, then sides 3 and 4: the foot splits the base into 3² / 5 = 1.8 beside
    // side 3 and 4² / 5 = 3.2 beside side 4.
    hauteur_et_pied_triangle_cotes(hauteur, pied, reste, 5, 3, 4);
    EXPECT_FLOAT_EQ(hauteur, 2.4f);
    EXPECT_FLOAT_EQ(pied, 1.8f);
    EXPECT_FLOAT_EQ(reste, 3.2f);
    hauteur_et_pied_triangle_cotes(hauteur, pied, reste, 0, 3, 4);
    EXPECT_EQ(hauteur, 0);
    EXPECT_EQ(pied, 0);
    EXPECT_EQ(reste, 0);

    // From hypotenuse 5 and leg 3 the other leg is sqrt(25 - 9) = 4; a leg no shorter than the
    // hypotenuse gives 0.
    EXPECT_FLOAT_EQ(cote_triangle_rectangle(3, 5), 4);
    EXPECT_EQ(cote_triangle_rectangle(5, 5), 0);
    EXPECT_EQ(cote_triangle_rectangle(6, 5), 0);
}

TEST(TriangleMeasures, Centroids) {
    EXPECT_TRUE(ObjectNear(centre_gravite_triangle_2d({0, 0}, {3, 0}, {0, 3}), t_vect2{1, 1}));
    // Each coordinate is the mean of the three corners: (0 + 3 + 0) / 3 = 1.
    EXPECT_TRUE(ObjectNear(centre_gravite_triangle_3d({0, 0, 3}, {3, 0, 0}, {0, 3, 0}), t_vect3{1, 1, 1}));
}

// Points on an edge or at a vertex count as inside for either winding, and distance is set to the
// distance from P to the centroid (4/3, 4/3).
TEST(TriangleMeasures, PointInTriangleEitherOrientation) {
    const t_vect2 A{0, 0}, B{4, 0}, C{0, 4};
    const struct {
        t_vect2 P;
        bool inside;
    } cases[] = {
        {{1, 1}, true},  {{2, 2}, true} /* on BC */, {{0, 0}, true} /* vertex */, {{2, 0}, true} /* on AB */,
        {{3, 3}, false}, {{-1, 1}, false},           {{1, -0.01f}, false},
    };
    for (const auto& c : cases) {
        float distance = -1;
        EXPECT_EQ(point_dans_triangle_2d(c.P, A, B, C, distance), c.inside) << c.P[0] << "," << c.P[1];
        EXPECT_EQ(point_dans_triangle_2d(c.P, A, C, B, distance), c.inside) << "clockwise";
        EXPECT_NEAR(distance, std::hypot(c.P[0] - 4.0f / 3, c.P[1] - 4.0f / 3), tv::test::kGeomEps);
    }
}

// Bits: 1 left of lo, 2 right of hi, 4 below lo, 8 above hi, combined by OR, so (11, -1) is 2 | 4
// = 6; points on the edges are inside.
TEST(RectangleClipping, RegionCodes) {
    const t_vect2 lo{0, 0}, hi{10, 5};
    const struct {
        float x, y;
        int code;
    } cases[] = {
        {5, 2, 0},   {0, 0, 0},   {10, 5, 0}, {10, 2, 0} /* edges inside */,
        {-1, 2, 1},  {11, 2, 2},  {5, -1, 4}, {5, 6, 8},
        {-1, -1, 5}, {11, 6, 10}, {-1, 6, 9}, {11, -1, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(code_region_rectangle(lo, hi, c.x, c.y), c.code) << c.x << "," << c.y;
        EXPECT_EQ(point_dans_rectangle_2d({c.x, c.y}, lo, hi), c.code == 0);
    }
}

TEST(RectangleClipping, ClipsToEdgesWithInwardMargin) {
    const t_vect2 lo{0, 0}, hi{10, 10};
    const struct {
        t_vect2 P1, P2;
        float marge;
        bool ok, in1, in2;
        t_vect2 R1, R2;
    } cases[] = {
        {{-5, 5}, {15, 5}, 0, true, false, false, {0, 5}, {10, 5}},  // crossing, margin 0
        {{-5, 5}, {15, 5}, 1, true, false, false, {1, 5}, {9, 5}},   // margin moves inward
        {{5, -5}, {5, 15}, 0, true, false, false, {5, 0}, {5, 10}},
        {{-5, -5}, {15, 15}, 0, true, false, false, {0, 0}, {10, 10}},  // through corners
        {{2, 2}, {20, 2}, 0, true, true, false, {2, 2}, {10, 2}},       // one end inside
        {{2, 2}, {8, 8}, 0, true, true, true, {2, 2}, {8, 8}},          // wholly inside
        {{-5, 1}, {-1, 9}, 0, false, false, false, {-5, 1}, {-1, 9}},   // wholly left
        {{-5, 8}, {8, 15}, 0, false, false, false, {}, {}},             // misses a corner
    };
    for (const auto& c : cases) {
        t_vect2 P1 = c.P1, P2 = c.P2;
        // The flags start as the opposite of the expected value so the test sees the clip set
        // them.
        bool in1 = !c.in1, in2 = !c.in2;
        EXPECT_EQ(decouper_segment_rectangle_2d(P1, P2, lo, hi, c.marge, in1, in2), c.ok)
            << c.P1[0] << "," << c.P1[1] << " " << c.P2[0] << "," << c.P2[1];
        EXPECT_EQ(in1, c.in1);
        EXPECT_EQ(in2, c.in2);
        if (c.ok) {
            EXPECT_TRUE(ObjectNear(P1, c.R1, 1e-5));
            EXPECT_TRUE(ObjectNear(P2, c.R2, 1e-5));
        }
    }
}

TEST(RectangleClipping, NegativeMarginEndsWithFalse) {
    // A negative margin lands every clipped end outside again; the clip gives
    // up after a bounded number of moves instead of looping.
    for (const float marge : {-0.5f, -5.0f, -1e6f}) {
        t_vect2 P1{-5, 5}, P2{15, 5};
        // The flags start true so the test sees them turned false.
        bool in1 = true, in2 = true;
        EXPECT_FALSE(decouper_segment_rectangle_2d(P1, P2, {0, 0}, {10, 10}, marge, in1, in2)) << marge;
        EXPECT_FALSE(in1);
        EXPECT_FALSE(in2);
    }
}
