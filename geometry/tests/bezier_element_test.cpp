// The cubic Bezier element: evaluation, straight-element rules, sampling,
// nearest parameters, measures and its 125-byte stream record.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "geometry/bezier_element.h"
#include "geometry/tests/bezier_test_support.h"
#include "testsupport/approx.h"

using tv::test::Element;

namespace {

// Absolute tolerance per axis, so callers scale tol themselves for large coordinates.
void ExpectPoint(const t_vect2& expected, const t_vect2& got, float tol = 1e-5f) {
    EXPECT_NEAR(got[0], expected[0], tol);
    EXPECT_NEAR(got[1], expected[1], tol);
}

// A reference cubic in double built from the Bernstein weights. At t = 0.5 these are 0.125, 0.375,
// 0.375, 0.125, so (0,0),(1,2),(3,2),(4,0) gives (2, 1.5); it is also defined outside [0, 1].
t_vect2 Bernstein(const t_4_points& P, double t) {
    const double u = 1 - t;
    const double w[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
    double x = 0, y = 0;
    for (int i = 0; i < 4; ++i) {
        x += w[i] * P[static_cast<std::size_t>(i)][0];
        y += w[i] * P[static_cast<std::size_t>(i)][1];
    }
    return {float(x), float(y)};
}

}  // namespace

TEST(BezierElement, EvaluatesTheCubicFromEndToEnd) {
    const t_4_points testCase[] = {{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}},
                                   {{{-5, 3}, {10, -7}, {-2, 8}, {6.5f, 1.25f}}},
                                   {{{1000, 2000}, {1500, 2600}, {2100, 2500}, {2400, 1900}}},
                                   {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}};
    for (const t_4_points& P : testCase) {
        auto e = Element(P[0], P[1], P[2], P[3]);
        // Tolerance grows with the size of the coordinates; the end at t = 1 gets four times it
        // and the other parameters forty times, since t = 1.5 and -0.5 test extrapolation.
        const float tol = 1e-6f * (1 + std::fabs(P[0][0]) + std::fabs(P[0][1]) + std::fabs(P[3][0]));
        ExpectPoint(P[0], e->coordonnees(0), tol);
        ExpectPoint(P[3], e->coordonnees(1), tol * 4);
        for (double t : {0.25, 0.5, 0.9, 1.5, -0.5})
            ExpectPoint(Bernstein(P, t), e->coordonnees(float(t)), tol * 40);
    }
    // A default element has all four control points at the origin and 51 samples in both polygons;
    // indices outside 0..3 throw EListError on both read and write.
    t_element_bezier empty;
    EXPECT_EQ(empty.GetPolygone().Count(), 51);
    EXPECT_EQ(empty.GetPolygone_precis().Count(), 51);
    ExpectPoint({0, 0}, empty.coordonnees(0.37f));
    EXPECT_THROW(empty.get_point_controle(4), EListError);
    EXPECT_THROW(empty.set_point_controle(-1, {0, 0}), EListError);
}

TEST(BezierElement, StraightElementKeepsItsHandlesOnTheChord) {
    t_element_bezier e;
    e.SetSegment(true);
    e.set_point_controle(3, {3, 0});
    e.set_point_controle(3, {6, 0});
    // On a straight element the handles follow the ends: after the end moves to (6,0) both read
    // (3,0), and writes to handles 1 and 2 are ignored until SetSegment(true) places them at the
    // thirds, (2,0) and (4,0).
    ExpectPoint({3, 0}, e.get_point_controle(1));
    ExpectPoint({3, 0}, e.get_point_controle(2));
    e.set_point_controle(1, {9, 9});
    e.set_point_controle(2, {9, 9});
    ExpectPoint({3, 0}, e.get_point_controle(1));
    e.SetSegment(true);
    ExpectPoint({2, 0}, e.get_point_controle(1));
    ExpectPoint({4, 0}, e.get_point_controle(2));
    // The coarse polygon of a straight element is only its two ends, while the precise one still
    // has precision() + 1 samples.
    EXPECT_EQ(e.GetPolygone().Count(), 2);
    EXPECT_EQ(e.GetPolygone_precis().Count(), e.precision() + 1);
    // A curve made from a segment starts straight.
    e.SetSegment(false);
    // Turning the segment flag off keeps the handles at the thirds, so the curve is still the same
    // line but is sampled with 51 points again.
    EXPECT_FALSE(e.Segment());
    ExpectPoint({2, 0}, e.get_point_controle(1));
    EXPECT_EQ(e.GetPolygone().Count(), 51);
}

TEST(BezierElement, CachedPolygonsFollowChanges) {
    auto e = Element({0, 0}, {1, 1}, {2, 1}, {3, 0});
    // Index 25 is the middle of the 51 samples; raising handle 1 must raise it, which shows the
    // cached polygon is rebuilt.
    const float y = e->GetPolygone()[25][1];
    e->set_point_controle(1, {1, 4});
    EXPECT_GT(e->GetPolygone()[25][1], y);
    // Precision p gives p + 1 samples in both polygons, and a negative precision gives an empty
    // coarse polygon.
    e->set_precision(10);
    EXPECT_EQ(e->GetPolygone().Count(), 11);
    EXPECT_EQ(e->GetPolygone_precis().Count(), 11);
    e->set_precision(-1);
    EXPECT_EQ(e->GetPolygone().Count(), 0);
}

TEST(BezierElement, InverseTwiceRestoresEverything) {
    auto e = Element({0, 0}, {1, 2}, {3, 2}, {4, 1});
    e->SetDensiteP0Av(1);
    e->SetDensiteP0Ap(2);
    e->SetDensiteP3Av(3);
    e->SetDensiteP3Ap(4);
    t_element_bezier copy(*e);
    // Reversal swaps the point order and the end densities: the new P0 before-density is the old
    // P3 before-density (3), and the new P3 after-density is the old P0 after-density (2).
    // Parameter t maps to 1 - t, so 0.3 on the copy matches 0.7.
    e->inverser();
    ExpectPoint({4, 1}, e->get_point_controle(0));
    ExpectPoint({3, 2}, e->get_point_controle(1));
    EXPECT_EQ(e->DensiteP0Av(), 3);
    EXPECT_EQ(e->DensiteP3Ap(), 2);
    ExpectPoint(copy.coordonnees(0.3f), e->coordonnees(0.7f));
    e->inverser();
    EXPECT_TRUE(e->IsSimilar(copy, 1e-7f));
    EXPECT_EQ(e->DensiteP0Av(), 1);
    EXPECT_EQ(e->DensiteP3Ap(), 4);
}

TEST(BezierElement, ShapeTestsAndSmallMeasures) {
    auto bulge = Element({0, 0}, {1, 50}, {2, -50}, {10, 0});
    // Here the horizontal test depends only on the ends. The bulge with handles 50 off passes, and
    // so do ends both at (5,5), while ends at heights 0 and 1 fail.
    EXPECT_TRUE(bulge->estRectiligneEtHorizontal());
    EXPECT_FALSE(bulge->estRectiligne());
    EXPECT_TRUE(Element({0, 0}, {1, 0.0001f}, {2, 0}, {3, 0})->estRectiligne());
    EXPECT_FALSE(Element({0, 0}, {1, 1}, {2, 1}, {3, 1})->estRectiligneEtHorizontal());
    EXPECT_TRUE(Element({5, 5}, {1, 1}, {2, 1}, {5, 5})->estRectiligneEtHorizontal());
    // The expected value is the length from (0,0) to (1,50).
    EXPECT_FLOAT_EQ(bulge->distanceCorde(), std::sqrt(1.0f + 2500.0f));
    EXPECT_FALSE(Element({1, 1}, {1, 1}, {1, 1}, {1, 1})->IsPoint(1.0f));
    // A straight element with ends 0.5 apart counts as a point at 0.26 but not at 0.25.
    EXPECT_TRUE(Element({1, 1}, {0, 0}, {0, 0}, {1.5f, 1}, true)->IsPoint(0.26f));
    EXPECT_FALSE(Element({1, 1}, {0, 0}, {0, 0}, {1.5f, 1}, true)->IsPoint(0.25f));
    // The centre is the mean of the four control points: x = (0+1+2+10)/4 = 3.25, y =
    // (0+50-50+0)/4 = 0.
    ExpectPoint({3.25f, 0}, bulge->get_centre());
}

TEST(BezierElement, DistanceToStraightAndCurvedElements) {
    auto s = Element({0, 0}, {}, {}, {10, 0}, true);
    struct Case {
        t_vect2 P;
        float d;
    };
    // Beside the element the distance is perpendicular, 3 for (5,3); past an end it is measured to
    // that end, 5 for (-3,4) from (0,0) and for (13,-4) from (10,0).
    for (const Case& c : {Case{{5, 3}, 3}, Case{{-3, 4}, 5}, Case{{13, -4}, 5}, Case{{10, 0}, 0}})
        EXPECT_NEAR(s->distanceP(c.P), c.d, 1e-5) << c.P[0];
    // A zero-length straight element measures to its point.
    EXPECT_NEAR(Element({1, 1}, {}, {}, {1, 1}, true)->distanceP({4, 5}), 5.0f, tv::test::kGeomEps);
    // Quarter circle of radius 10: points on the arc are near 0, the centre near 10.
    auto arc = Element({10, 0}, {10, 5.522847f}, {5.522847f, 10}, {0, 10});
    // Handles at about 0.5523 of the radius are the usual cubic approximation of a quarter circle,
    // and the point at 45°, (7.07, 7.07), lies on it.
    EXPECT_LT(arc->distanceP({7.0710678f, 7.0710678f}), 0.01f);
    EXPECT_NEAR(arc->distanceP({0, 0}), 10.0f, 0.02f);
}

TEST(BezierElement, NearestParameters) {
    // Straight cubic with evenly spaced handles: the parameter is the abscissa.
    auto e = Element({0, 0}, {1, 0}, {2, 0}, {3, 0});
    // Precision 2 samples t = 0, 0.5 and 1, at x = 0, 1.5 and 3.
    e->set_precision(2);
    // (0.75, 1) is as far from sample 0 as from sample 1 (x = 1.5): the earlier wins.
    EXPECT_FLOAT_EQ(e->temps_correspondant({0.75f, 1}), 0.0f);
    EXPECT_FLOAT_EQ(e->temps_correspondant({2.9f, 1}), 1.0f);
    EXPECT_NEAR(e->temps_correspondant_precis({0.9f, 0.5f}), 0.3f, 1e-6);
    EXPECT_NEAR(e->temps_correspondant_precis({4.5f, 0}), 1.5f, 1e-6);  // not clamped to the chord
    e->set_precision(50);
    EXPECT_NEAR(e->temps_correspondant_precis({2.1f, -3}), 0.7f, 1e-6);
    // Coincident samples: the start time of the chord, never a division by zero.
    auto point = Element({2, 2}, {2, 2}, {2, 2}, {2, 2});
    EXPECT_EQ(point->temps_correspondant_precis({5, 5}), 0.0f);
    point->set_precision(0);
    EXPECT_EQ(point->temps_correspondant_precis({5, 5}), 0.0f);
    EXPECT_EQ(point->temps_correspondant({5, 5}), 0.0f);
}

TEST(BezierElement, SymmetriseMirrorsOneHandle) {
    auto e = Element({0, 0}, {1, 2}, {7, 1}, {10, 0});
    // Symetrise(true) mirrors handle 1 into handle 2 across x = 5, the perpendicular bisector of
    // the chord, so (1,2) becomes (9,2); false mirrors handle 2 into handle 1, so (8,-3) becomes
    // (2,-3).
    e->Symetrise(true);
    ExpectPoint({9, 2}, e->get_point_controle(2));
    e->set_point_controle(2, {8, -3});
    e->Symetrise(false);
    ExpectPoint({2, -3}, e->get_point_controle(1));
    auto s = Element({0, 0}, {}, {}, {10, 0}, true);
    // For a straight element, handle 2 reads the chord middle (5,0) afterwards.
    s->Symetrise(true);
    ExpectPoint({5, 0}, s->get_point_controle(2));
}

TEST(BezierElement, StreamRecordIs125BytesAndReadsBack) {
    // Very large and very small coordinates, a non-default precision and two densities check that
    // every field survives the round trip.
    auto e = Element({0.1f, -2}, {1e6f, 3}, {-7, 1e-6f}, {4, 5});
    e->set_precision(17);
    e->SetDensiteP0Av(0.5f);
    e->SetDensiteP3Ap(-2.25f);
    for (t_ReelTypeEnum type : {rtSingle, rtDouble, rtExtended}) {
        tv::MemoryStream s;
        e->ecrire_sur_stream(s, CreerChaine8("01012020"), type);
        // The record is the same 125 bytes for each real type.
        ASSERT_EQ(s.Size(), 125);
        s.SetPosition(0);
        t_element_bezier read;
        read.Lire_Stream(s, CreerChaine8("01012020"), type);
        EXPECT_TRUE(read.IsSimilar(*e, 1e-30f));
        EXPECT_EQ(read.points(), e->points());
        EXPECT_EQ(read.precision(), 17);
        EXPECT_EQ(read.DensiteP0Av(), 0.5f);
        EXPECT_EQ(read.DensiteP3Ap(), -2.25f);
        tv::MemoryStream again;
        read.ecrire_sur_stream(again, CreerChaine8("01012020"), type);
        // Writing the read element again must reproduce the bytes exactly.
        EXPECT_EQ(again.Bytes(), s.Bytes());
    }
}

TEST(BezierElement, TruncatedOrCorruptRecordLeavesTheElement) {
    auto e = Element({1, 2}, {3, 4}, {5, 6}, {7, 8});
    tv::MemoryStream s;
    e->ecrire_sur_stream(s, CreerChaine8("01012020"), rtSingle);
    const auto bytes = s.Bytes();
    // Each cut is shorter than the 125-byte record, from empty to one byte short. The read must
    // throw EReadError and leave the target's (9,9) point, so nothing from a partial record is
    // stored.
    for (std::size_t coupe : {std::size_t{0}, std::size_t{10}, std::size_t{84}, std::size_t{124}}) {
        tv::MemoryStream truncated(bytes.data(), coupe);
        t_element_bezier cible;
        cible.set_point_controle(0, {9, 9});
        EXPECT_THROW(cible.Lire_Stream(truncated, CreerChaine8("01012020"), rtSingle), EReadError);
        ExpectPoint({9, 9}, cible.get_point_controle(0));
    }
    // A precision that would make sampling allocate billions of points.
    auto corrupt = bytes;
    // Four bytes of the record are overwritten; the read must throw and keep the default
    // precision.
    corrupt[80] = 0xff;
    corrupt[81] = 0xff;
    corrupt[82] = 0xff;
    corrupt[83] = 0x7f;
    tv::MemoryStream m(corrupt);
    t_element_bezier cible;
    EXPECT_THROW(cible.Lire_Stream(m, CreerChaine8("01012020"), rtSingle), EReadError);
    EXPECT_EQ(cible.precision(), precision_defaut_bezier);
}
