// Resampling laws and point-count reductions of the planar polyline.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "foundation/real_list.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_lists.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

namespace {

using tv::test::Poly;

std::vector<float> Xs(const t_polygone_2d& p) {
    std::vector<float> x;
    for (const t_vect2& v : p.points()) x.push_back(v[0]);
    return x;
}

}  // namespace

TEST(Polygon2dDiscretisation, SplitsLongSegmentsIntoEqualParts) {
    struct Case {
        float longueur;
        int inserted;
    };
    for (const Case c : {Case{2.4f, 2}, Case{1.4f, 1}, Case{1.0f, 0}, Case{0.5f, 0}}) {
        t_polygone_2d p = Poly({{0, 0}, {c.longueur, 0}});
        p.discretiser(1.0f);
        ASSERT_EQ(2 + c.inserted, p.Count()) << c.longueur;
        for (int j = 0; j < p.Count(); ++j)
            EXPECT_NEAR(c.longueur * j / (c.inserted + 1), p[j][0], 1e-6) << c.longueur;
    }
    // Every segment on its own; the corner stays.
    t_polygone_2d l = Poly({{0, 0}, {2.4f, 0}, {2.4f, 1.4f}});
    l.discretiser(1.0f);
    EXPECT_TRUE(tv::test::ObjectNear(Xs(l), std::vector<float>{0, 0.8f, 1.6f, 2.4f, 2.4f, 2.4f}));
    EXPECT_FLOAT_EQ(0.7f, l[4][1]);
}

TEST(Polygon2dDiscretisation, FixedStepEndsExactlyAtTheOldEnd) {
    t_polygone_2d p = Poly({{0, 0}, {1, 0}});
    p.discretiserSansTenirCompteDesCoinsParPas(0.3f);
    // 0.9 lies within half a step of the end and is moved onto it.
    EXPECT_TRUE(tv::test::ObjectNear(Xs(p), std::vector<float>{0, 0.3f, 0.6f, 1.0f}));

    t_polygone_2d q = Poly({{0, 0}, {1, 0}});
    q.discretiserSansTenirCompteDesCoinsParPas(0.35f);
    // 0.7 is farther than half a step from the end: the end is added.
    EXPECT_TRUE(tv::test::ObjectNear(Xs(q), std::vector<float>{0, 0.35f, 0.7f, 1.0f}));

    // The step follows the developed length round a corner.
    t_polygone_2d l = Poly({{0, 0}, {1, 0}, {1, 1}});
    l.discretiserSansTenirCompteDesCoinsParPas(0.5f);
    ASSERT_EQ(5, l.Count());
    EXPECT_TRUE(tv::test::ObjectNear(l[3], t_vect2{1, 0.5f}));
    EXPECT_TRUE(tv::test::ObjectNear(l[4], t_vect2{1, 1}));

    t_polygone_2d s = Poly({{0, 0}, {2, 0}});
    s.discretiserSansTenirCompteDesCoins(4);
    EXPECT_TRUE(tv::test::ObjectNear(Xs(s), std::vector<float>{0, 0.5f, 1, 1.5f, 2}));
}

TEST(Polygon2dDiscretisation, NonPositiveStepLengthOrCountChangesNothing) {
    const t_polygone_2d original = Poly({{0, 0}, {1, 0}, {1, 3}});
    const auto unchanged = [&](auto operation, const char* quoi) {
        t_polygone_2d p(original);
        operation(p);
        EXPECT_TRUE(p.IsSimilar(original, 1e-9f)) << quoi;
        EXPECT_EQ(original.Count(), p.Count()) << quoi;
    };
    for (const float v : {0.0f, -1.0f, NAN}) {
        unchanged([v](t_polygone_2d& p) { p.discretiser(v); }, "discretiser");
        unchanged([v](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsParPas(v); }, "ParPas");
        unchanged([v](t_polygone_2d& p) { p.discretiserEnConservantCoins(v, 0.5f); }, "EnConservantCoins");
    }
    for (const int n : {0, -3}) {
        unchanged([n](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoins(n); },
                  "SansTenirCompteDesCoins");
        unchanged([n](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsMethodeRayonCourbure(n); },
                  "Rayon");
        unchanged([n](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsMethodeFleche(n, true); },
                  "Fleche");
    }
}

TEST(Polygon2dDiscretisation, AngleLawKeepsTurningPoints) {
    t_polygone_2d three = Poly({{0, 0}, {1, 1}, {2, 0}});
    three.discretiserAngle(0.1f);
    EXPECT_EQ(2, three.Count());  // the first and the last point only

    t_polygone_2d p = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}});
    p.discretiserAngle(0.5f);
    // The reference direction after a kept point is the chord from the point
    // kept before it, so the point after the corner is kept too.
    ASSERT_EQ(4, p.Count());
    EXPECT_TRUE(tv::test::ObjectNear(p[1], t_vect2{3, 0}));
    EXPECT_TRUE(tv::test::ObjectNear(p[2], t_vect2{3, 1}));
    EXPECT_TRUE(tv::test::ObjectNear(p[3], t_vect2{3, 3}));
}

TEST(Polygon2dDiscretisation, CornersAreKept) {
    // A closed 2 x 1 rectangle resampled at 0.3 keeps its four corners.
    t_polygone_2d r = Poly({{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}});
    r.discretiserEnConservantCoins(0.3f, 0.5f);
    for (const t_vect2 corner : {t_vect2{0, 0}, t_vect2{2, 0}, t_vect2{2, 1}, t_vect2{0, 1}}) {
        int found = 0;
        for (const t_vect2& v : r.points())
            if (std::fabs(v[0] - corner[0]) < 1e-6f && std::fabs(v[1] - corner[1]) < 1e-6f) ++found;
        EXPECT_GE(found, 1) << corner[0] << " " << corner[1];
    }
    EXPECT_TRUE(r.IsFerme(1e-6f));
    // 7 sections on a long side (the last one 0.2), 3 on a short one (the
    // last sample moved onto the corner), plus the first point.
    EXPECT_EQ(2 * 7 + 2 * 3 + 1, r.Count());
}

TEST(Polygon2dDiscretisation, LengthLawPlacesOnePointPerFraction) {
    t_polygone_2d p = Poly({{0, 0}, {1, 0}, {1, 0}, {1, 1}});
    t_liste_reels law;
    for (const float f : {0.25f, 0.25f, 0.25f, 0.25f}) law.Ajouter(f);
    p.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(law);
    ASSERT_EQ(5, p.Count());
    EXPECT_TRUE(tv::test::ObjectNear(p[1], t_vect2{0.5f, 0}));
    EXPECT_TRUE(tv::test::ObjectNear(p[2], t_vect2{1, 0}));
    EXPECT_TRUE(tv::test::ObjectNear(p[3], t_vect2{1, 0.5f}));
    EXPECT_TRUE(tv::test::ObjectNear(p[4], t_vect2{1, 1}));
}

TEST(Polygon2dDiscretisation, CountLawsRemoveTheFlattestPoints) {
    // A straight run then a bend: the curvature law drops the straight points
    // first; the ends are never removed.
    t_polygone_2d p = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3.5f, 0.5f}, {3.6f, 1.5f}});
    p.discretiserSansTenirCompteDesCoinsMethodeRayonCourbure(3);
    ASSERT_EQ(4, p.Count());
    EXPECT_TRUE(tv::test::ObjectNear(p[0], t_vect2{0, 0}));
    EXPECT_TRUE(tv::test::ObjectNear(p[1], t_vect2{3, 0}));
    EXPECT_TRUE(tv::test::ObjectNear(p[2], t_vect2{3.5f, 0.5f}));
    EXPECT_TRUE(tv::test::ObjectNear(p[3], t_vect2{3.6f, 1.5f}));

    t_polygone_2d f = Poly({{0, 0}, {1, 0.01f}, {2, 0}, {3, 1}, {4, 0}});
    f.discretiserSansTenirCompteDesCoinsMethodeFleche(2, false);
    ASSERT_EQ(3, f.Count());
    EXPECT_TRUE(tv::test::ObjectNear(f[1], t_vect2{3, 1}));

    // Too few points: midpoints of the longest segments are inserted.
    t_polygone_2d court = Poly({{0, 0}, {4, 0}, {4, 1}});
    court.discretiserSansTenirCompteDesCoinsMethodeFleche(4, true);
    EXPECT_TRUE(tv::test::ObjectNear(Xs(court), std::vector<float>{0, 1, 2, 4, 4}));
}

TEST(Polygon2dDiscretisation, OptimiserKeepsSharpVertexAndMergesNearPoints) {
    // Points 1e-5 apart merge; a straight point close to both neighbours goes;
    // the right-angle vertex stays even though it is close to both.
    t_polygone_2d p = Poly({{0, 0}, {0.00001f, 0}, {0.05f, 0}, {0.1f, 0}, {0.1f, 0.05f}, {0.1f, 0.1f}});
    t_liste_reels angles;
    for (int i = 0; i < p.Count(); ++i) angles.Ajouter(static_cast<float>(i));
    p.OptimiserNombrePts(0.08f, 0.3f, &angles, true);
    ASSERT_EQ(3, p.Count());
    EXPECT_TRUE(tv::test::ObjectNear(p[1], t_vect2{0.1f, 0}));
    ASSERT_EQ(3, angles.Count());
    EXPECT_EQ(3.0f, angles.At(1));  // entries follow their points
    EXPECT_EQ(5.0f, angles.At(2));

    t_liste_polygone_2d list;
    list.Ajouter(std::make_unique<t_polygone_2d>(Poly({{0, 0}, {2.4f, 0}})));
    list.Ajouter(nullptr);
    list.discretiser(1.0f);
    EXPECT_EQ(4, list[0]->Count());
    list.OptimiserNombrePts(1.0f, 0.1f);
    EXPECT_EQ(3, list[0]->Count());  // 0.8 goes; 1.6 is then too far from 0
}

TEST(Polygon2dDiscretisation, ReductionByAngleKeepsEndsAndSharpestPoints) {
    t_polygone_2d p = Poly({{0, 0}, {1, 0}, {2, 0.1f}, {3, 0}, {3, 1}, {4, 1}});
    p.reduireNbPointsEnRetirantPointsAvecVariationAngleMin(4);
    ASSERT_EQ(4, p.Count());
    EXPECT_TRUE(tv::test::ObjectNear(p[1], t_vect2{3, 0}));
    EXPECT_TRUE(tv::test::ObjectNear(p[2], t_vect2{3, 1}));
    p.reduireNbPointsEnRetirantPointsAvecVariationAngleMin(0);
    EXPECT_EQ(2, p.Count());  // never below the two ends
    EXPECT_TRUE(tv::test::ObjectNear(p[1], t_vect2{4, 1}));
}
