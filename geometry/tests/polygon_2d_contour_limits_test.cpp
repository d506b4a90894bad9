// Limiting an open planar polyline to an outline and prolonging it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <initializer_list>

#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "geometry/tests/finishes_within.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

namespace {

using tv::test::ObjectNear;

using tv::test::Poly;

// A closed regular polygon of 72 sides approximating a circle.
t_polygone_2d Circle(const t_vect2& centre, float rayon) {
    t_polygone_2d c;
    for (int k = 0; k < 72; ++k) {
        const double a = 2 * 3.14159265358979 * k / 72;
        c.Ajouter({static_cast<float>(centre[0] + rayon * std::cos(a)),
                   static_cast<float>(centre[1] + rayon * std::sin(a))});
    }
    c.fermer(-1.0f);
    return c;
}

t_polygone_2d Carre(float half) {
    return Poly({{-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}});
}

// Distance from the centre of a point found on the 72-sided circle.
void ExpectOnCircle(const t_vect2& p, const t_vect2& centre, float rayon) {
    const double d = std::hypot(p[0] - centre[0], p[1] - centre[1]);
    EXPECT_LE(d, rayon * 1.00001);
    EXPECT_GE(d, rayon * std::cos(3.14159265358979 / 72) * 0.99999);
}

}  // namespace

TEST(Polygon2dContourLimits, SmallEndAdjustments) {
    t_polygone_2d p = Poly({{0, 0}, {1, 0}});
    p.prolongerLegerement();
    EXPECT_TRUE(ObjectNear(p[0], t_vect2{-0.1f, 0}));
    EXPECT_TRUE(ObjectNear(p[1], t_vect2{1.1f, 0}));

    t_polygone_2d q = Poly({{0, 0}, {1, 0}});
    q.racourcirLegerement(0.05f);
    EXPECT_TRUE(ObjectNear(q[0], t_vect2{0.05f, 0}));
    EXPECT_TRUE(ObjectNear(q[1], t_vect2{0.95f, 0}));
    q.racourcirLegerement(0.0f);  // no limit: 10 % of the end segment
    EXPECT_TRUE(ObjectNear(q[0], t_vect2{0.14f, 0}));

    struct Case {
        float factor;
        int methode, remaining;
    };
    // Ends crowded by a point at 0.1 of a chord of 3, next segment 1.4.
    for (const Case c : {Case{0.03f, 1, 5}, Case{0.04f, 1, 3}, Case{0.05f, 2, 5}, Case{0.1f, 2, 3}}) {
        t_polygone_2d r = Poly({{0, 0}, {0.1f, 0}, {1.5f, 0}, {2.9f, 0}, {3, 0}});
        if (c.methode == 1)
            r.RetirerPointsTropProchesLimites(c.factor);
        else
            r.RetirerPointsTropProchesLimitesMethode2(c.factor);
        EXPECT_EQ(c.remaining, r.Count()) << c.factor << " " << c.methode;
    }
}

TEST(Polygon2dContourLimits, ProlongOrCutBackByADistance) {
    struct Case {
        float distance;
        bool from, fin;
        std::initializer_list<t_vect2> expected;
    };
    const Case testCase[] = {
        {-0.5f, true, false, {{0.5f, 0}, {1, 0}, {2, 0}}},
        {-1.0f, true, false, {{1, 0}, {2, 0}}},  // the neighbour at the new start goes
        {-0.5f, false, true, {{0, 0}, {1, 0}, {1.5f, 0}}},
        {-0.5f, true, true, {{0.5f, 0}, {1, 0}, {1.5f, 0}}},
        {0.5f, true, true, {{-0.5f, 0}, {1, 0}, {2.5f, 0}}},
    };
    for (const Case& c : testCase) {
        t_polygone_2d p = Poly({{0, 0}, {1, 0}, {2, 0}});
        p.prolongerDe(c.distance, c.from, c.fin);
        const t_polygone_2d expected = Poly(c.expected);
        ASSERT_EQ(expected.Count(), p.Count()) << c.distance << c.from << c.fin;
        for (int i = 0; i < p.Count(); ++i)
            EXPECT_TRUE(ObjectNear(expected[i], p[i])) << c.distance << " " << i;
    }
}

TEST(Polygon2dContourLimits, CutBackToAVertexInPixelCoordinates) {
    // Cutting back to a thousandth of a pixel before the second point: at
    // picture scale that is within the (scaled) 1e-6 of it, so the second
    // point goes and the new start takes its place.
    const t_vect2 A{123.4f, 567.8f}, B{1734.9f, 1702.3f}, C{3290.1f, 2511.7f};
    t_polygone_2d p;
    for (const t_vect2& v : {A, B, C}) p.Ajouter(v);
    p.prolongerDe(-(std::hypot(B[0] - A[0], B[1] - A[1]) - 0.001f), true, false);
    ASSERT_EQ(2, p.Count());
    EXPECT_NEAR(B[0], p[0][0], 1e-2);
    EXPECT_NEAR(B[1], p[0][1], 1e-2);
}

TEST(Polygon2dContourLimits, ProlongUpToTheOutline) {
    t_polygone_2d p = Poly({{-0.5f, 0}, {0.5f, 0.5f}});
    p.ProlongerJusquAuContour(Carre(1), false);
    ASSERT_EQ(4, p.Count());
    EXPECT_TRUE(ObjectNear(p[0], t_vect2{-1, -0.25f}));
    EXPECT_TRUE(ObjectNear(p[3], t_vect2{1, 0.75f}));

    // Nothing ahead: unchanged.
    t_polygone_2d outside = Poly({{5, 0}, {6, 0}});
    outside.ProlongerJusquAuContour(false, Carre(1), true);
    EXPECT_EQ(2, outside.Count());
}

TEST(Polygon2dContourLimits, LimitEndsOnTheOutline) {
    const t_vect2 centre{0, 0};
    const t_polygone_2d circle = Circle(centre, 10);
    for (const bool extremes : {false, true}) {
        for (const bool courbure : {false, true}) {
            // A horizontal line inside the circle reaches it on both sides.
            t_polygone_2d p = Poly({{-4, 0.5f}, {-2, 0.5f}, {0, 0.5f}, {2, 0.5f}, {4, 0.5f}});
            std::int32_t ip1 = -1, ip2 = -1;
            p.LimiterAuContour(circle, ip1, ip2, extremes, courbure, courbure, true);
            ExpectOnCircle(p[0], centre, 10);
            ExpectOnCircle(p[p.Count() - 1], centre, 10);
            EXPECT_LT(p[0][0], -9.0f);
            EXPECT_GT(p[p.Count() - 1][0], 9.0f);
            EXPECT_NEAR(0.5f, p[0][1], 1e-4);
            EXPECT_TRUE(ip1 == 35 || ip1 == 36) << ip1;
            EXPECT_EQ(0, ip2);
        }
    }
    // A line crossing the circle is cut at both crossings.
    t_polygone_2d q = Poly({{-15, 1}, {-5, 1}, {5, 1}, {15, 1}});
    std::int32_t ip1 = -1, ip2 = -1;
    q.LimiterAuContour(circle, ip1, ip2, false, false, false, false);
    ASSERT_EQ(4, q.Count());
    ExpectOnCircle(q[0], centre, 10);
    ExpectOnCircle(q[3], centre, 10);
    EXPECT_TRUE(ObjectNear(q[1], t_vect2{-5, 1}));

    // A start on an outline vertex stays and names that vertex.
    t_polygone_2d r = Poly({{10, 0}, {5, 0.5f}, {0, 0.5f}, {-5, 0.5f}});
    r.LimiterAuContour(circle, ip1, ip2, false, false, false, false);
    EXPECT_TRUE(ObjectNear(r[0], t_vect2{10, 0}));
    EXPECT_EQ(0, ip1);
    ExpectOnCircle(r[r.Count() - 1], centre, 10);

    // No outline around: the prolongations are undone.
    t_polygone_2d s = Poly({{100, 100}, {101, 100}, {102, 100}, {103, 100}});
    s.LimiterAuContour(circle, ip1, ip2, true, true, true, false);
    EXPECT_EQ(4, s.Count());
    EXPECT_TRUE(ObjectNear(s[0], t_vect2{100, 100}));
    EXPECT_TRUE(ObjectNear(s[3], t_vect2{103, 100}));
}

TEST(Polygon2dContourLimits, CurvatureProlongationIsBounded) {
    // A 1000-pixel stripe whose end segments are a quarter of the next ones,
    // bending slightly: the step of the prolongation decays by a quarter at
    // each point, which must not shrink it to nothing.
    t_polygone_2d p;
    p.Ajouter({0, 0});
    p.Ajouter({10, 1});
    for (int i = 1; i <= 24; ++i) p.Ajouter({10.0f + 40.0f * i, 1.0f + 0.04f * i * (25 - i)});
    p.Ajouter({1000, 1});
    const std::int32_t before = p.Count();
    const t_vect2 centre{500, 0};
    const t_polygone_2d circle = Circle(centre, 700);
    std::int32_t ip1 = 0, ip2 = 0;
    tv::test::FinishesWithin(std::chrono::seconds(20), "LimiterAuContour", [&] {
        p.LimiterAuContour(circle, ip1, ip2, true, true, true, true);
        return 0;
    });
    EXPECT_LT(p.Count(), before + 2000);
    ExpectOnCircle(p[0], centre, 700);
    ExpectOnCircle(p[p.Count() - 1], centre, 700);
}

TEST(Polygon2dContourLimits, LimitWithoutProlonging) {
    const t_polygone_2d square = Carre(1);
    t_polygone_2d two = Poly({{-5, 0}, {0, 0}, {5, 0}});
    two.LimiterAuContourSansProlonger(square, 0.01f, true, true);
    ASSERT_EQ(3, two.Count());
    EXPECT_TRUE(ObjectNear(two[0], t_vect2{-1, 0}));
    EXPECT_TRUE(ObjectNear(two[2], t_vect2{1, 0}));

    t_polygone_2d from = Poly({{-5, 0}, {-3, 0}, {0, 0}, {5, 0}});
    from.LimiterAuContourSansProlonger(square, 0.01f, true, false);
    ASSERT_EQ(3, from.Count());
    EXPECT_TRUE(ObjectNear(from[0], t_vect2{-1, 0}));
    EXPECT_TRUE(ObjectNear(from[2], t_vect2{5, 0}));

    t_polygone_2d fin = Poly({{0, 0}, {0.5f, 0}, {0.999f, 0}, {3, 0}});
    fin.LimiterAuContourSansProlonger(square, 0.01f, false, true);
    // The crossing lies within the threshold of the inside point: the outside one goes.
    ASSERT_EQ(3, fin.Count());
    EXPECT_TRUE(ObjectNear(fin[2], t_vect2{0.999f, 0}));

    t_polygone_2d inside = Poly({{0, 0}, {0.5f, 0}});
    inside.LimiterAuContourSansProlonger(square, 0.01f, true, false);
    EXPECT_EQ(2, inside.Count());
}

TEST(Polygon2dContourLimits, InsidePiecesWithTheir3dMatch) {
    const t_polygone_2d p = Poly({{-0.5f, 0}, {2, 0}, {2, 0.5f}, {-0.5f, 0.5f}});
    t_polygone_3d p3;
    for (int i = 0; i < p.Count(); ++i) p3.ajouter({p[i][0], p[i][1], static_cast<float>(10 * i)});
    t_liste_polygone_2d pieces;
    t_liste_polygone_3d pieces3;
    p.LimiterAuContourEtRetournerListePolyAInterieur(Carre(1), 0.001f, pieces, &p3, &pieces3);
    ASSERT_EQ(2, pieces.Count());
    ASSERT_EQ(2, pieces3.Count());
    ASSERT_EQ(2, pieces[0]->Count());
    EXPECT_TRUE(ObjectNear(pieces[0]->get_element(1), t_vect2{1, 0}));
    EXPECT_TRUE(ObjectNear(pieces3[0]->get_element(1), t_vect3{1, 0, 6}));  // 1.5 / 2.5 of the way to z = 10
    EXPECT_TRUE(ObjectNear(pieces[1]->get_element(0), t_vect2{1, 0.5f}));
    EXPECT_TRUE(ObjectNear(pieces3[1]->get_element(0), t_vect3{1, 0.5f, 24}));
    EXPECT_EQ(4, p.Count());  // the polyline itself is unchanged

    // A 3D polyline of another size is left out.
    t_polygone_3d court;
    court.ajouter({0, 0, 0});
    t_liste_polygone_2d m2;
    t_liste_polygone_3d m3;
    p.LimiterAuContourEtRetournerListePolyAInterieur(Carre(1), 0.001f, m2, &court, &m3);
    EXPECT_EQ(2, m2.Count());
    EXPECT_EQ(0, m3.Count());
}

TEST(Polygon2dContourLimits, OffsetCopy) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {1, 0}, {2, 1}});
    t_polygone_2d offset;
    offset.Ajouter({9, 9});
    p.RecupererPolyRecouvrement(1.0f, true, &offset);
    ASSERT_EQ(4, offset.Count());
    EXPECT_TRUE(ObjectNear(offset[0], t_vect2{0, 1}));
    EXPECT_TRUE(ObjectNear(offset[3], t_vect2{2 - std::sqrt(0.5f), 1 + std::sqrt(0.5f)}));
    p.RecupererPolyRecouvrement(1.0f, true, nullptr);

    t_polygone_2d line;
    Poly({{0, 0}, {2, 0}}).RecupererPolyRecouvrement(0.5f, false, &line);
    EXPECT_TRUE(ObjectNear(line[1], t_vect2{2, -0.5f}));
}
