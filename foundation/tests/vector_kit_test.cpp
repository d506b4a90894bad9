/*
 * Tests for the gx_ vector helpers: line crossing, angles, normalising, 2D cross products in float
 * and double, and small vector algebra. Unlike the geometry module, these helpers do not guard
 * degenerate input. Parallel lines, zero vectors and zero lengths give NaN or infinite values
 * rather than throwing or returning a fallback.
 */
#include "foundation/vector_kit.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(VectorKit, LineCrossing) {
    t_vect2 I{9, 9};
    gx_intersection_droites_2d({0, 0}, {1, 0}, {1, 1}, {0, 1}, I);
    EXPECT_EQ(I, (t_vect2{1, 0}));
    // The second line is (4 - t, t); meeting y = x needs t = 2, which gives (2,2).
    gx_intersection_droites_2d({0, 0}, {1, 1}, {4, 0}, {-1, 1}, I);
    EXPECT_EQ(I, (t_vect2{2, 2}));
}

TEST(VectorKit, ParallelLinesGiveNonFiniteValuesWithoutThrowing) {
    t_vect2 I{};
    EXPECT_NO_THROW(gx_intersection_droites_2d({0, 0}, {1, 0}, {0, 1}, {2, 0}, I));
    EXPECT_FALSE(std::isfinite(I[0]) && std::isfinite(I[1]));
    EXPECT_NO_THROW(gx_intersection_droites_2d({0, 0}, {1, 0}, {3, 0}, {1, 0}, I));  // same line
    EXPECT_FALSE(std::isfinite(I[0]) && std::isfinite(I[1]));
}

TEST(VectorKit, AnglesAndNormalisation) {
    EXPECT_FLOAT_EQ(gx_angle_3d({1, 0, 0}, {-1, 0, 0}), 3.14159265f);
    EXPECT_FLOAT_EQ(gx_angle_3d({1, 0, 0}, {0, 2, 0}), 1.5707964f);
    // A zero vector yields NaN here rather than 0.
    EXPECT_TRUE(std::isnan(gx_angle_3d({1, 0, 0}, {0, 0, 0})));
    const t_vect2 n = gx_normaliser_2d({3, 4});
    EXPECT_FLOAT_EQ(n[0], 0.6f);
    EXPECT_FLOAT_EQ(n[1], 0.8f);
    const t_vect2 z = gx_normaliser_2d({0, 0});
    EXPECT_TRUE(std::isnan(z[0]) && std::isnan(z[1]));
}

// The float result is the double result rounded to float, and the chosen inputs make that rounding
// visible.
TEST(VectorKit, ExtendedCrossProductDiffersOnlyByRounding) {
    const t_vect2 a{1.0f + 1e-7f, 3.0f}, b{3.0f, 1.0f / 3.0f};
    const double wide = gx_vectoriel_2d_etendu(a, b);
    EXPECT_EQ(gx_vectoriel_2d(a, b), static_cast<float>(wide));
    EXPECT_NE(static_cast<double>(gx_vectoriel_2d(a, b)), wide);
}

TEST(VectorKit, SmallAlgebra) {
    EXPECT_EQ(gx_min(2, -1), -1);
    EXPECT_EQ(gx_max(2, -1), 2);
    // gx_vecteur gives b - a, and gx_difference gives a - b.
    EXPECT_EQ(gx_vecteur_2d({1, 2}, {4, 6}), (t_vect2{3, 4}));
    EXPECT_EQ(gx_difference_2d({1, 2}, {4, 6}), (t_vect2{-3, -4}));
    EXPECT_EQ(gx_norme_2d({3, 4}), 5);
    EXPECT_EQ(gx_norme_carree_2d({3, 4}), 25);
    EXPECT_EQ(gx_scalaire_2d({1, 2}, {3, 4}), 11);
    EXPECT_EQ(gx_vecteur_3d({1, 1, 1}, {2, 3, 4}), (t_vect3{1, 2, 3}));
    EXPECT_EQ(gx_difference_3d({1, 1, 1}, {2, 3, 4}), (t_vect3{-1, -2, -3}));
    EXPECT_EQ(gx_vectoriel_3d({1, 0, 0}, {0, 1, 0}), (t_vect3{0, 0, 1}));
    EXPECT_EQ(gx_scalaire_3d({1, 2, 3}, {4, 5, 6}), 32);
    EXPECT_EQ(gx_norme_3d({2, 3, 6}), 7);
    EXPECT_EQ(gx_norme_carree_3d({2, 3, 6}), 49);
}
