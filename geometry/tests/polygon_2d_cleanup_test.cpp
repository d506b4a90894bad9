// Clean-up of traced outlines: flats, spikes, loops, noise and stairs.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "foundation/errors.h"
#include "geometry/polygon_2d.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

namespace {

using tv::test::ObjectNear;

using tv::test::Poly;

testing::AssertionResult PointsNear(const t_polygone_2d& expected, const t_polygone_2d& got) {
    if (expected.Count() != got.Count())
        return testing::AssertionFailure() << "counts " << expected.Count() << " vs " << got.Count();
    for (int i = 0; i < expected.Count(); ++i) {
        auto r = ObjectNear(expected[i], got[i], 1e-5);
        if (!r) return r << " at point " << i;
    }
    return testing::AssertionSuccess();
}

}  // namespace

TEST(Polygon2dCleanup, FlatsBecomeStraightSegmentsAndCornersAreRebuilt) {
    // Extra collinear points on every side: the four corners.
    t_polygone_2d square =
        Poly({{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}, {0, 0}});
    square.retirerPlats(0.1f);
    EXPECT_TRUE(PointsNear(Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), square));

    // Chamfered corners: the sides' lines meet at the sharp corners again.
    t_polygone_2d chamfer = Poly({{0, 0}, {1, 0}, {1.8f, 0}, {2, 0.2f}, {2, 1}, {2, 2}});
    chamfer.retirerPlats(0.1f);
    EXPECT_TRUE(PointsNear(Poly({{0, 0}, {2, 0}, {2, 2}}), chamfer));

    // The threshold is at most a fiftieth of the largest turn: a turn of 0.05
    // next to a turn of 1.52 is not flat, even with a threshold of 0.5; a
    // turn of 0.02 is.
    t_polygone_2d p = Poly({{0, 0}, {1, 0}, {2, 0.05f}, {2, 1}});
    p.retirerPlats(0.5f);
    EXPECT_EQ(4, p.Count());
    t_polygone_2d q = Poly({{0, 0}, {1, 0}, {2, 0.02f}, {2, 1}});
    q.retirerPlats(0.5f);
    EXPECT_TRUE(PointsNear(Poly({{0, 0}, {2, 0.02f}, {2, 1}}), q));

    t_polygone_2d two = Poly({{0, 0}, {1, 0}});
    two.retirerPlats(0.1f);
    EXPECT_EQ(2, two.Count());
}

TEST(Polygon2dCleanup, SpikesAreRemoved) {
    // Out to B and straight back: B goes.
    t_polygone_2d round_trip = Poly({{0, 0}, {5, 0.1f}, {0.1f, 0.2f}, {-3, 0.3f}});
    EXPECT_TRUE(round_trip.retirerPointes(0.2f, false));
    EXPECT_TRUE(PointsNear(Poly({{0, 0}, {0.1f, 0.2f}, {-3, 0.3f}}), round_trip));

    // Several spikes, the last one just before the end point: each goes, and
    // the points between them keep their order.
    t_polygone_2d three =
        Poly({{0, 0}, {1, 0}, {5, 0.1f}, {2, 0}, {3, 0}, {8, 0.1f}, {4, 0}, {5, 0}, {9, 0.05f}, {6, 0}});
    EXPECT_TRUE(three.retirerPointes(0.2f, false));
    EXPECT_TRUE(PointsNear(Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}), three));

    // A spike angle equal to the limit is kept (strict test).
    t_polygone_2d right_angle = Poly({{1, 0}, {0, 0}, {0, 1}});
    EXPECT_FALSE(right_angle.retirerPointes(1.5707964f, false));
    EXPECT_TRUE(right_angle.retirerPointes(1.5707965f + 1e-6f, false));

    // The tip of a long, narrow outline is a natural spike: kept on request.
    const t_polygone_2d tip = Poly({{0, 0}, {9, 0.45f}, {10, 0.5f}, {9, 0.55f}, {0, 1}, {-1, 0.5f}, {0, 0}});
    t_polygone_2d kept(tip);
    EXPECT_FALSE(kept.retirerPointes(0.2f, true));
    EXPECT_EQ(7, kept.Count());
    t_polygone_2d retiree(tip);
    EXPECT_TRUE(retiree.retirerPointes(0.2f, false));
    EXPECT_EQ(6, retiree.Count());
}

TEST(Polygon2dCleanup, ReversalsOfOpenPolylines) {
    t_polygone_2d p = Poly({{0, 0}, {1, 0}, {2, 0}, {1.5f, 0.001f}, {3, 0}});
    p.retirerPointesPolyOuvert(0.1f);
    EXPECT_TRUE(PointsNear(Poly({{0, 0}, {1, 0}, {1.5f, 0.001f}, {3, 0}}), p));

    // Two reversals in a row: the second vertex goes.
    t_polygone_2d d = Poly({{0, 0}, {2, 0}, {1, 0.01f}, {3, 0.02f}, {4, 0}});
    d.retirerPointesDoublePolyOuvert(0.1f);
    EXPECT_TRUE(PointsNear(Poly({{0, 0}, {2, 0}, {3, 0.02f}, {4, 0}}), d));

    // A straight polyline and a three-point reversal stay as they are.
    t_polygone_2d line = Poly({{0, 0}, {1, 0}, {2, 0}});
    line.retirerPointesPolyOuvert(0.1f);
    line.retirerPointesDoublePolyOuvert(0.1f);
    EXPECT_EQ(3, line.Count());
}

TEST(Polygon2dCleanup, SpikesMovedWithoutRemovingPoints) {
    const t_polygone_2d tip = Poly({{0, 0}, {2, 0}, {2, 2}, {1.1f, 2}, {1, 4}, {0.9f, 2}, {0, 2}, {0, 0}});
    t_polygone_2d p(tip);
    p.retirerPointesSansSupprimerPoints(0.3f);
    ASSERT_EQ(tip.Count(), p.Count());
    EXPECT_TRUE(ObjectNear(t_vect2{1, 2}, p[4]));
    EXPECT_TRUE(p.IsFerme(1e-9f));

    // The cut along the shorter flank: same count, still closed, no tip left.
    t_polygone_2d v2 = Poly({{0, 0},
                             {1, 0},
                             {2, 0},
                             {3, 0},
                             {4, 0},
                             {4, 1},
                             {4, 2},
                             {3.25f, 2},
                             {2.5f, 2},
                             {2.2f, 4},
                             {2.1f, 2.3f},
                             {1, 2.15f},
                             {0, 2},
                             {0, 1},
                             {0, 0}});
    const int n = v2.Count();
    v2.retirerPointesSansSupprimerPointsV2(0.3f);
    EXPECT_EQ(n, v2.Count());
    EXPECT_TRUE(v2.IsFerme(1e-9f));
    for (const t_vect2& q : v2.points()) EXPECT_LT(q[1], 3.0f);

    t_polygone_2d court = Poly({{0, 0}, {1, 0}, {0, 0.01f}});
    court.retirerPointesSansSupprimerPoints(0.3f);
    court.retirerPointesSansSupprimerPointsV2(0.3f);
    EXPECT_TRUE(ObjectNear(t_vect2{1, 0}, court[1]));
}

TEST(Polygon2dCleanup, SmallLoopCollapsesOntoItsCrossing) {
    t_polygone_2d p = Poly({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2.5f, 4.5f}, {2.5f, 3.5f}, {0, 3.5f}, {0, 0}});
    p.retirerBouclesSansSupprimerPoints();
    EXPECT_TRUE(
        PointsNear(Poly({{0, 0}, {4, 0}, {4, 4}, {2.5f, 4}, {2.5f, 4}, {2.5f, 3.5f}, {0, 3.5f}, {0, 0}}), p));

    const t_polygone_2d square = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    t_polygone_2d without(square);
    without.retirerBouclesSansSupprimerPoints();
    EXPECT_TRUE(PointsNear(square, without));
}

TEST(Polygon2dCleanup, ZigZagNoiseOfNonDimensionalPolylines) {
    const auto zigzag = [](float pas) {
        t_polygone_2d p;
        for (int i = 0; i <= 8; ++i)
            p.Ajouter({i * pas, (i == 0 || i == 8) ? 0.0f : (i % 2 ? 0.01f : -0.01f)});
        return p;
    };
    t_polygone_2d end = zigzag(0.05f);
    end.RetirerBruitPolyAdimMethodeMZ();
    for (int i = 0; i <= 8; ++i) {
        EXPECT_FLOAT_EQ(i * 0.05f, end[i][0]);  // only vertical moves
        EXPECT_LE(std::fabs(end[i][1]), 0.0050001f) << i;
    }
    // Neighbours 0.2 apart or more: unchanged.
    const t_polygone_2d large = zigzag(0.11f);
    t_polygone_2d l(large);
    l.RetirerBruitPolyAdimMethodeMZ();
    EXPECT_TRUE(PointsNear(large, l));
}

TEST(Polygon2dCleanup, StairStepsOfAClosedPolygon) {
    // A diagonal edge traced as stairs of 0.1 between indices 1 and 9.
    t_polygone_2d p = Poly({{0, 0},
                            {1, 0},
                            {1, 0.1f},
                            {0.9f, 0.1f},
                            {0.9f, 0.2f},
                            {0.8f, 0.2f},
                            {0.8f, 0.3f},
                            {0.7f, 0.3f},
                            {0.7f, 0.4f},
                            {0.6f, 0.4f},
                            {0, 2},
                            {0, 0}});
    const int n = p.Count();
    p.RetirerEscaliersPolyFerme(1, 9, 1.0f, 0.3f);
    EXPECT_LT(p.Count(), n);
    EXPECT_TRUE(p.IsFerme(1e-9f));
    EXPECT_TRUE(ObjectNear(t_vect2{1, 0}, p[1]));
    EXPECT_TRUE(ObjectNear(t_vect2{0, 2}, p[p.Count() - 2]));
    EXPECT_THROW(p.RetirerEscaliersPolyFerme(0, 40, 1.0f, 0.3f), EListError);

    // Fewer than two points between the indices: nothing.
    t_polygone_2d q = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    q.RetirerEscaliersPolyFerme(0, 2, 0.1f, 5.0f);
    EXPECT_EQ(4, q.Count());
}

TEST(Polygon2dCleanup, QuickOneToOneTest) {
    EXPECT_TRUE(Poly({{0, 0}, {1, 0.3f}, {2, 0.4f}, {3, 0.2f}, {4, 0}}).QuickTestPolyBijectif());
    // A C shape whose middle point lies behind its start.
    EXPECT_FALSE(Poly({{0, 0}, {-1, 1}, {-1, 2}, {2, 3}, {4, 0}}).QuickTestPolyBijectif());
    // Points 1 and n - 2 are checked too.
    EXPECT_FALSE(Poly({{0, 0}, {-0.5f, 1}, {2, 1}, {3, 1}, {4, 0}}).QuickTestPolyBijectif());
    EXPECT_TRUE(Poly({{0, 0}, {-5, 0}}).QuickTestPolyBijectif());
}
