// The kernel's shared small helpers, where the copies they replace disagreed:
// the frame scale on huge or non-finite frames, and the near-equality
// tolerance (a double 1e-5, not the float 1e-5f) at its edge.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/near_equality.h"
#include "geometry/polygon_2d_math.h"

namespace {

using tv::poly2d::FrameDiagonal;
using tv::poly2d::FrameScale;

t_cadre Frame(float largeur, float hauteur) {
    t_cadre c;
    c.MaxX = largeur;
    c.MaxY = hauteur;
    c.largeur = largeur;
    c.hauteur = hauteur;
    return c;
}

TEST(FrameScale, IsTheDiagonalNeverBelowOneAndOneForNonFiniteFrames) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float largeur, hauteur;
        double scale;
    };
    const Case cases[] = {
        {3.0f, 4.0f, 5.0},  // pixel or millimetre data: the diagonal
        {0.3f, 0.4f, 1.0},  // unit-scale data: never below 1
        {0.0f, 0.0f, 1.0},  // a single point
        {kInf, 1.0f, 1.0},  // sides beyond the float range: tolerances do not swallow every point
        {kNaN, 1.0f, 1.0},  // NaN coordinates
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameScale(Frame(c.largeur, c.hauteur)), c.scale) << c.largeur << " x " << c.hauteur;
    // The squares are taken in double: the largest float sides still give a finite scale.
    EXPECT_GT(FrameScale(Frame(3e38f, 3e38f)), 4e38);
}

TEST(FrameDiagonal, HasNoFloorAndCarriesNonFiniteSides) {
    EXPECT_NEAR(FrameDiagonal(Frame(0.3f, 0.4f)), 0.5, 1e-7);
    EXPECT_FALSE(std::isfinite(FrameDiagonal(Frame(std::numeric_limits<float>::infinity(), 0.0f))));
}

TEST(NearEquality, ToleranceIsTheDoubleOneHundredThousandthStrictly) {
    // Float pairs whose difference straddles 1e-5: 1e-5f (as a double, a little
    // below 1e-5) is near, a difference of exactly or above 1e-5 is not.
    const float base = 0.0f;
    const float belowFloat = 1e-5f;  // 9.99999974737875e-06 < 1e-5
    EXPECT_LT(static_cast<double>(belowFloat), 1e-5);
    EXPECT_TRUE(tv::geom::AreNear(t_vect2{base, 0.0f}, t_vect2{belowFloat, 0.0f}));
    EXPECT_FALSE(tv::poly2d::DistinctPoints(t_vect2{base, 0.0f}, t_vect2{belowFloat, 0.0f}));
    const float above = std::nextafter(belowFloat, 1.0f);
    EXPECT_GT(static_cast<double>(above), 1e-5);
    EXPECT_FALSE(tv::geom::AreNear(t_vect2{base, 0.0f}, t_vect2{0.0f, above}));
    EXPECT_TRUE(tv::poly2d::DistinctPoints(t_vect2{base, 0.0f}, t_vect2{0.0f, above}));
    // Every axis counts, in 3D as in 2D; NaN is never near.
    EXPECT_TRUE(tv::geom::AreNear(t_vect3{1.0f, 2.0f, 3.0f}, t_vect3{1.0f, 2.0f, 3.000001f}));
    EXPECT_FALSE(tv::geom::AreNear(t_vect3{1.0f, 2.0f, 3.0f}, t_vect3{1.0f, 2.0f, 3.001f}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(tv::geom::AreNear(t_vect2{nan, 0.0f}, t_vect2{nan, 0.0f}));
    EXPECT_TRUE(tv::poly2d::DistinctPoints(t_vect2{nan, 0.0f}, t_vect2{nan, 0.0f}));
}

TEST(IsZeroVector, OnlyComponentsBelowTheZeroComponent) {
    EXPECT_TRUE(tv::poly2d::IsZeroVector(t_vect2{0.0f, 0.0f}));
    EXPECT_TRUE(tv::poly2d::IsZeroVector(t_vect2{1e-13f, -1e-13f}));
    EXPECT_FALSE(tv::poly2d::IsZeroVector(t_vect2{1e-6f, 0.0f}));  // short, yet a direction
    EXPECT_FALSE(tv::poly2d::IsZeroVector(t_vect2{0.0f, -1e-11f}));
}

}  // namespace
