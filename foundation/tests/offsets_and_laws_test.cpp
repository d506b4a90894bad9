/*
 * Tests geometric helpers: the offset point at a polyline vertex on either side, the parabolic
 * camber law and a weighted law built on it, and the Gauss mesh step. It also tests the bilinear
 * map of a rectangle onto a quadrangle. Vectors are compared with the ObjectNear tolerance.
 */
#include "foundation/offsets_and_laws.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/approx.h"

using tv::test::ObjectNear;

TEST(OffsetVertex, EndsAndMitres) {
    // Right then up: a left (counter-clockwise) quarter turn at the origin.
    const t_vect2 prec{-1, 0}, cour{0, 0}, suiv{0, 1};
    // The arguments are the previous, current and next vertex, the side, the first and last flags,
    // and the distance. The true side is the left: the mitre point (-1, 1) lies at distance 1 from
    // both segments, and the false side gives (1, -1).
    EXPECT_TRUE(
        ObjectNear(point_decale_polyligne_2d(prec, cour, suiv, true, false, false, 1), t_vect2{-1, 1}));
    EXPECT_TRUE(
        ObjectNear(point_decale_polyligne_2d(prec, cour, suiv, false, false, false, 1), t_vect2{1, -1}));
    // First vertex: normal of the segment to the next one; last: of the one before.
    EXPECT_TRUE(
        ObjectNear(point_decale_polyligne_2d(prec, cour, suiv, true, true, false, 2), t_vect2{-2, 0}));
    EXPECT_TRUE(ObjectNear(point_decale_polyligne_2d(prec, cour, suiv, true, false, true, 2), t_vect2{0, 2}));
    // Straight run: plain normal offset.
    EXPECT_TRUE(ObjectNear(point_decale_polyligne_2d({-1, 0}, {0, 0}, {1, 0}, false, false, false, 3),
                           t_vect2{0, -3}));
}

TEST(CurveLaws, ParabolicCamber) {
    for (const float p : {0.3f, 0.45f, 0.6f}) {
        // The law reaches its maximum (the second argument) at x = p and is zero at both ends.
        EXPECT_FLOAT_EQ(creux_loi_parabolique(p, 0.12f, p), 0.12f) << p;
        EXPECT_NEAR(creux_loi_parabolique(0, 0.12f, p), 0, 1e-7);
        EXPECT_NEAR(creux_loi_parabolique(1, 0.12f, p), 0, 1e-6);
        // The maximum: neighbours on both sides are lower.
        EXPECT_LT(creux_loi_parabolique(p - 0.01f, 0.12f, p), 0.12f);
        EXPECT_LT(creux_loi_parabolique(p + 0.01f, 0.12f, p), 0.12f);
    }
    for (const float x : {0.0f, 0.2f, 0.5f, 1.0f}) {
        // A peak position of 0 or 1 makes the law zero everywhere.
        EXPECT_EQ(creux_loi_parabolique(x, 0.1f, 0), 0);
        EXPECT_EQ(creux_loi_parabolique(x, 0.1f, 1), 0);
    }
    EXPECT_FLOAT_EQ(valeur_loi_creux_parabolique(0.5f, 1, 2, 3, 0.75f), 0.75f + 2 * 0.5625f + 3 * 0.0625f);
}

TEST(CurveLaws, GaussMeshStep) {
    // The step is 0.01 at both ends and peaks at 0.09 at 0.4, with smaller values on either side.
    EXPECT_FLOAT_EQ(pas_maillage_gauss(0), 0.01f);
    EXPECT_FLOAT_EQ(pas_maillage_gauss(1), 0.01f);
    EXPECT_FLOAT_EQ(pas_maillage_gauss(0.4f), 0.09f);
    EXPECT_LT(pas_maillage_gauss(0.3f), 0.09f);
    EXPECT_LT(pas_maillage_gauss(0.5f), 0.09f);
}

TEST(CurveLaws, BilinearMapSendsCornersToCorners) {
    const t_vect2 origine{10, 20}, size{4, 2};
    const t_vect2 C00{0, 0}, C10{5, 1}, C01{-1, 6}, C11{7, 8};
    auto map = [&](t_vect2 P) {
        return interpolation_bilineaire_quadrangle_2d(P, origine, size, C00, C10, C01, C11);
    };
    EXPECT_TRUE(ObjectNear(map({10, 20}), C00));
    EXPECT_TRUE(ObjectNear(map({14, 20}), C10));
    EXPECT_TRUE(ObjectNear(map({10, 22}), C01));
    EXPECT_TRUE(ObjectNear(map({14, 22}), C11));
    // The centre of the rectangle maps to the average of the corners: x = (0 + 5 - 1 + 7) / 4 =
    // 11/4 and y = (0 + 1 + 6 + 8) / 4 = 15/4.
    EXPECT_TRUE(ObjectNear(map({12, 21}), t_vect2{11.0f / 4, 15.0f / 4}));
}
