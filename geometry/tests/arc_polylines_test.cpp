// Arc, circle, bulge and ellipse polylines.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/arc_polylines.h"
#include "testsupport/approx.h"

using tv::test::ObjectNear;

namespace {

constexpr double kEps = 1e-6;
const t_vect3 kO{0, 0, 0};
const t_vect3 kZ{0, 0, 1};

// Every point at distance r from c.
testing::AssertionResult OnCircle(const t_polygone_3d& p, const t_vect3& c, double r) {
    for (std::int32_t i = 0; i < p.Count(); ++i) {
        const t_vect3 q = p[i];
        const double d = std::hypot(q[0] - c[0], q[1] - c[1], q[2] - c[2]);
        if (std::fabs(d - r) > 1e-5 * std::fmax(1.0, r))
            return testing::AssertionFailure() << "point " << i << " at " << d;
    }
    return testing::AssertionSuccess();
}

}  // namespace

TEST(ArcPolylines, SegmentCountRule) {
    const struct {
        double sweep;
        int segments;
    } cases[] = {
        {1.5707964, 90},     {4.712389, 270},     {6.2831855, 360}, {0.0, 4},     {0.02, 4},
        {0.017453 * 2.2, 2}, {0.017453 * 1.4, 4}, {NAN, 4},         {1e12, 3600},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::ArcSegmentCount(c.sweep), c.segments) << c.sweep;
}

TEST(ArcPolylines, QuarterArcTurnsPositivelyAboutItsAxis) {
    const auto ccw = CalcPolyArc3D(kO, {1, 0, 0}, {0, 1, 0}, kZ);
    ASSERT_EQ(ccw->Count(), 91);
    EXPECT_TRUE(ObjectNear((*ccw)[45], t_vect3{std::cos(0.7853982f), std::sin(0.7853982f), 0}, kEps));
    EXPECT_EQ((*ccw)[90], (t_vect3{0, 1, 0}));  // copied, not computed
    EXPECT_TRUE(OnCircle(*ccw, kO, 1));

    // About -z the same ends are joined the long way, through (0, -1, 0).
    const auto cw = CalcPolyArc3D(kO, {1, 0, 0}, {0, 1, 0}, {0, 0, -2});
    ASSERT_EQ(cw->Count(), 271);
    EXPECT_TRUE(ObjectNear((*cw)[90], t_vect3{0, -1, 0}, kEps));

    const auto zero = CalcPolyArc3D(kO, {2, 0, 0}, {2, 0, 0}, kZ);
    ASSERT_EQ(zero->Count(), 5);
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_TRUE(ObjectNear((*zero)[i], t_vect3{2, 0, 0}, kEps));
}

TEST(ArcPolylines, FullCircleIsClosed) {
    const auto c = CalcPolyCercle3D({1, 1, 1}, {3, 1, 1}, {0, 1, 0});
    ASSERT_EQ(c->Count(), 361);
    EXPECT_EQ(c->premier(), c->dernier());
    EXPECT_TRUE(OnCircle(*c, {1, 1, 1}, 2));
    // Turning about +y takes x towards -z.
    EXPECT_TRUE(ObjectNear((*c)[90], t_vect3{1, 1, -1}, 1e-5));
}

TEST(ArcPolylines, BulgeRunsFromFirstToSecondPoint) {
    // bulge, expected middle point of the arc
    const struct {
        float bulge;
        t_vect3 middle;
        int points;
    } cases[] = {
        {1.0f, {0.5f, -0.5f, 0}, 181},  // half circle, centre at the chord's middle, turning left of (1,0)
        {-1.0f, {0.5f, 0.5f, 0}, 181},  // the other sense
        {0.41421357f, {0.5f, -0.20710678f, 0}, 91},  // quarter circle
    };
    for (const auto& c : cases) {
        const auto arc = CalcPolyArc3DBulge({0, 0, 0}, {1, 0, 0}, kZ, c.bulge);
        ASSERT_EQ(arc->Count(), c.points) << c.bulge;
        EXPECT_EQ(arc->premier(), (t_vect3{0, 0, 0})) << c.bulge;
        EXPECT_TRUE(ObjectNear(arc->dernier(), t_vect3{1, 0, 0}, kEps)) << c.bulge;
        EXPECT_TRUE(ObjectNear((*arc)[(c.points - 1) / 2], c.middle, 1e-5)) << c.bulge;
    }
    const auto straight = CalcPolyArc3DBulge({0, 0, 0}, {1, 2, 3}, kZ, 0.0f);
    ASSERT_EQ(straight->Count(), 2);
    EXPECT_EQ(straight->dernier(), (t_vect3{1, 2, 3}));
}

TEST(ArcPolylines, EllipseArcs) {
    // Ratio 1 over the whole turn is a closed circle of 360 segments.
    const auto circle = CalcPolyEllipse3D(kO, {2, 0, 0}, kZ, 1.0f, 0.0f, 6.2831855f);
    ASSERT_EQ(circle->Count(), 361);
    EXPECT_TRUE(ObjectNear(circle->dernier(), circle->premier(), 1e-6));
    EXPECT_TRUE(OnCircle(*circle, kO, 2));

    // Half ratio: the minor axis is normal x major.
    const auto half = CalcPolyEllipse3D({1, 0, 0}, {1, 2, 0}, kZ, 0.5f, 0.0f, 3.1415927f);
    ASSERT_EQ(half->Count(), 181);
    EXPECT_TRUE(ObjectNear((*half)[90], t_vect3{0, 0, 0}, 1e-6));
    EXPECT_TRUE(ObjectNear(half->dernier(), t_vect3{1, -2, 0}, 1e-6));

    // An end below the start runs counter-clockwise through 0.
    const auto wrap = CalcPolyEllipse3D(kO, {1, 0, 0}, kZ, 1.0f, 4.712389f, 1.5707964f);
    ASSERT_EQ(wrap->Count(), 181);
    EXPECT_TRUE(ObjectNear(wrap->premier(), t_vect3{0, -1, 0}, 1e-6));
    EXPECT_TRUE(ObjectNear((*wrap)[90], t_vect3{1, 0, 0}, 1e-6));
    EXPECT_TRUE(ObjectNear(wrap->dernier(), t_vect3{0, 1, 0}, 1e-6));
}
