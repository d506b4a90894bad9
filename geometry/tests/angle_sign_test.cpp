// The sign of the signed angle taken without the arc tangent must agree with
// angle_signe_2d in every case: opposite and equal directions, right
// angles, vectors at the null threshold, quotients that round to a zero
// float, values that are not finite, and random directions of every scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "foundation/vector_geometry.h"
#include "geometry/angle_sign.h"

namespace {

void Check(const t_vect2& a, const t_vect2& b) {
    const float angle = angle_signe_2d(a, b);
    EXPECT_EQ(tv::SignedAngleSign(a, b), angle > 0.0f ? 1 : (angle < 0.0f ? -1 : 0))
        << "a (" << a[0] << ", " << a[1] << ") b (" << b[0] << ", " << b[1] << ")";
}

}  // namespace

TEST(AngleSign, AgreesWithTheSignedAngle) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min(), big = std::numeric_limits<float>::max();
    const std::vector<t_vect2> v = {
        {1, 0},       {-1, 0},       {0, 1},      {0, -1},          {1, 1e-30f}, {1, -1e-30f},
        {-1, 1e-30f}, {-1, -1e-30f}, {1e-12f, 0}, {9e-13f, 9e-13f}, {0, 0},      {-0.0f, 0},
        {tiny, 0},    {1, tiny},     {-1, -tiny}, {big, 1},         {big, big},  {-big, big},
        {inf, 0},     {0, inf},      {inf, inf},  {nan, 1},         {1, nan},    {3, 4},
        {-3, 4},      {big, tiny},   {2, tiny},   {1e20f, -1e-30f}};
    for (const t_vect2& a : v)
        for (const t_vect2& b : v) Check(a, b);

    std::mt19937 alea(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_int_distribution<int> scale(-40, 40);
    for (int k = 0; k < 20000; ++k) {
        const t_vect2 a{std::ldexp(u(alea), scale(alea)), std::ldexp(u(alea), scale(alea))};
        // Nearly aligned, opposite or crossing directions.
        const float t = std::ldexp(u(alea), -scale(alea) / 2 - 20);
        const t_vect2 b = k % 3 == 0   ? t_vect2{a[0] - t * a[1], a[1] + t * a[0]}
                          : k % 3 == 1 ? t_vect2{-a[0] + t, -a[1]}
                                       : t_vect2{u(alea), u(alea)};
        Check(a, b);
    }
}
