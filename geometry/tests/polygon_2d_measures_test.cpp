// Cached measures of the planar polygon: values, cache invalidation, copies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/polygon_2d.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

using tv::test::NearRel;
using tv::test::ObjectNear;

namespace {

using tv::test::Poly;

}  // namespace

TEST(Polygon2dMeasures, AreaHasNoClosingTermInBothTurningSenses) {
    struct Case {
        std::vector<t_vect2> points;
        float surface;
    };
    // Area is half the absolute shoelace sum over stored edges only. For the open square,
    // (1,1)→(2,1) gives -1, (2,1)→(2,2) gives 2, and (2,2)→(1,2) gives 2, so 3/2 = 1.5. Storing
    // (1,1) again adds (1,2)→(1,1) = -1, giving 2/2 = 1. Reversing the order only flips the sign.
    const Case testCase[] = {
        {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, 1.5f},          // open: closed through the origin
        {{{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}, 1.0f},  // stored closed
        {{{1, 2}, {2, 2}, {2, 1}, {1, 1}}, 1.5f},          // the other sense
        {{{1, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}}, 1.0f}, {{{1, 1}}, 0.0f}, {{}, 0.0f},
    };
    for (const Case& c : testCase) {
        t_polygone_2d p;
        for (const t_vect2& v : c.points) p.Ajouter(v);
        EXPECT_FLOAT_EQ(p.surface(), c.surface) << c.points.size() << " points";
    }
}

TEST(Polygon2dMeasures, ChangeOfPointsRecomputesAndKeepsSortKey) {
    t_polygone_2d p = Poly({{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    p.SetCritereTri(7.0f);
    EXPECT_FLOAT_EQ(p.surface(), 1.5f);
    const t_vect2 g1 = p.BaryCentre();
    const t_cadre c1 = p.cadre(false);
    // Closing the square turns 1.5 into its true area of 1 and moves the centroid to the square's
    // centre, so both cached measures must be recomputed.
    p.Ajouter({1, 1});
    EXPECT_FLOAT_EQ(p.surface(), 1.0f);
    EXPECT_TRUE(ObjectNear(p.BaryCentre(), t_vect2{1.5f, 1.5f}));
    EXPECT_FALSE(ObjectNear(g1, p.BaryCentre()));
    EXPECT_FLOAT_EQ(c1.largeur, 1.0f);
    // Replaces (2,2) with (4,2), giving x from 1 to 4. The frame read with false must reflect
    // this, so set_element drops the cached frame.
    p.set_element(2, {4, 2});
    EXPECT_FLOAT_EQ(p.cadre(false).MaxX, 4.0f);
    EXPECT_FLOAT_EQ(p.cadre(false).largeur, 3.0f);
    p.vider();
    EXPECT_FLOAT_EQ(p.surface(), 0.0f);
    EXPECT_FLOAT_EQ(p.CritereTri(), 7.0f);
}

TEST(Polygon2dMeasures, IntegralAndCentroids) {
    // The area under a horizontal segment at height 1 spanning x 0 to 1 is 1 whichever way it
    // runs.
    EXPECT_FLOAT_EQ(Poly({{0, 1}, {1, 1}}).integrale(), 1.0f);
    EXPECT_FLOAT_EQ(Poly({{1, 1}, {0, 1}}).integrale(), 1.0f);
    EXPECT_TRUE(ObjectNear(Poly({{0, 0}, {2, 4}}).BaryCentre(), t_vect2{1, 2}));
    EXPECT_TRUE(ObjectNear(Poly({{3, 4}}).BaryCentre(), t_vect2{3, 4}));
    EXPECT_TRUE(ObjectNear(Poly({}).BaryCentre(), t_vect2{0, 0}));
    // Collinear through the origin: the signed areas cancel, the first point answers.
    EXPECT_TRUE(ObjectNear(Poly({{1, 1}, {2, 2}, {3, 3}}).BaryCentre(), t_vect2{1, 1}));
    // The centroid does not depend on the turning sense.
    const t_polygone_2d trigo = Poly({{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}});
    const t_polygone_2d clockwise = Poly({{0, 0}, {0, 2}, {4, 2}, {4, 0}, {0, 0}});
    EXPECT_TRUE(ObjectNear(trigo.BaryCentre(), t_vect2{2, 1}));
    EXPECT_TRUE(ObjectNear(clockwise.BaryCentre(), t_vect2{2, 1}));
    // Under a flat line at height 2 from x 0 to 4: the rectangle's centre.
    EXPECT_TRUE(ObjectNear(Poly({{0, 2}, {4, 2}}).BaryIntegrale(), t_vect2{2, 1}));
    // BaryPoints is the plain mean of the points: x (0+2+4)/3 = 2, y (0+2+0)/3 = 2/3.
    EXPECT_TRUE(ObjectNear(Poly({{0, 0}, {2, 2}, {4, 0}}).BaryPoints(), t_vect2{2, 2.0f / 3.0f}));
    EXPECT_TRUE(ObjectNear(Poly({}).BaryPoints(), t_vect2{0, 0}));
}

TEST(Polygon2dMeasures, DevelopedLengthTableIsDroppedByAnyChange) {
    t_polygone_2d p = Poly({{0, 0}, {3, 4}, {3, 0}});
    // 5 for (0,0)→(3,4) plus 4 for (3,4)→(3,0). There is no closing edge back to the first point.
    EXPECT_FLOAT_EQ(p.longueur_dev(), 9.0f);
    p.CalculerLongueursDevAuxPoints();
    ASSERT_NE(p.LongueursDevAuxPoints(), nullptr);
    EXPECT_EQ(p.LongueursDevAuxPoints()->Count(), 3);
    // Entry 1 is the cumulative length up to point 1, here the first edge's 5.
    EXPECT_FLOAT_EQ(p.LongueursDevAuxPoints()->At(1), 5.0f);
    EXPECT_FLOAT_EQ(p.longueur_dev(), 9.0f);
    // The second edge becomes (3,4)→(3,10), length 6, so the total is 5 + 6 = 11. The table is
    // discarded rather than updated. The chord runs from (0,0) to (3,10): √(9+100).
    p.set_element(2, {3, 10});
    EXPECT_EQ(p.LongueursDevAuxPoints(), nullptr);
    EXPECT_FLOAT_EQ(p.longueur_dev(), 11.0f);
    EXPECT_FLOAT_EQ(p.longueur_corde(), std::sqrt(109.0f));
    EXPECT_FLOAT_EQ(Poly({}).longueur_dev(), 0.0f);
    EXPECT_FLOAT_EQ(Poly({}).longueur_corde(), 0.0f);
}

TEST(Polygon2dMeasures, LengthBetweenIndicesWrapsAndIndicesAreChecked) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_FLOAT_EQ(p.longueur_dev_entre(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(p.longueur_dev_entre(0, 2), 2.0f);
    // The wrap goes through the edge from the last point back to the first even though the square
    // is stored open. Each edge has length 1.
    EXPECT_FLOAT_EQ(p.longueur_dev_entre(2, 1), 3.0f);  // 2 -> 3 -> 0 -> 1
    // Index 4 equals Count, so it is out of range, just as -1 is on the next line.
    EXPECT_THROW(p.longueur_dev_entre(0, 4), EListError);
    EXPECT_THROW(p.longueurMinSegmentsAdjacentsNonNuls(-1), EListError);
    // Closed, with a duplicate after point 1: the neighbours skip it.
    const t_polygone_2d q = Poly({{0, 0}, {2, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}});
    // For point 1, the previous edge has length 2 and the next non-zero edge skips the duplicate
    // to reach (2,0)→(2,3), length 3. For point 0, the stored closing copy at index 5 is skipped,
    // so the previous edge is (0,3)→(0,0), length 3. The minimum is 2 in both cases.
    EXPECT_FLOAT_EQ(q.longueurMinSegmentsAdjacentsNonNuls(1), 2.0f);
    EXPECT_FLOAT_EQ(q.longueurMinSegmentsAdjacentsNonNuls(0), 2.0f);
}

TEST(Polygon2dMeasures, FrameIsCachedUntilRecalcOrChange) {
    const t_polygone_2d empty;
    const t_cadre c0 = empty.cadre(false);
    EXPECT_EQ(std::vector<float>({c0.minX, c0.minY, c0.MaxX, c0.MaxY, c0.hauteur, c0.largeur}),
              std::vector<float>(6, 0.0f));
    const t_polygone_2d p = Poly({{-1, 2}, {3, -4}, {0, 0}});
    const t_cadre c = p.cadre(true);
    // x spans -1 to 3 and y spans -4 to 2, so hauteur is 2-(-4) = 6 and largeur is 3-(-1) = 4.
    EXPECT_EQ(std::vector<float>({c.minX, c.minY, c.MaxX, c.MaxY, c.hauteur, c.largeur}),
              std::vector<float>({-1, -4, 3, 2, 6, 4}));
}

TEST(Polygon2dMeasures, CopyDropsCachesTransferCarriesThem) {
    t_polygone_2d p = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    p.SetCritereTri(3.0f);
    p.CalculerLongueursDevAuxPoints();
    ASSERT_FLOAT_EQ(p.surface(), 4.0f);

    const t_polygone_2d copy(p);
    EXPECT_FLOAT_EQ(copy.CritereTri(), 3.0f);
    // The copy carries the sort key and the developed-length table. Its perimeter is four edges of
    // 2, giving 8.
    ASSERT_NE(copy.LongueursDevAuxPoints(), nullptr);
    EXPECT_FLOAT_EQ(copy.longueur_dev(), 8.0f);
    EXPECT_FLOAT_EQ(copy.surface(), 4.0f);

    t_polygone_2d cible = Poly({{5, 5}});
    cible.transfererFrom(p);
    // The single point (5,5) is replaced by p's five points, not appended to.
    EXPECT_EQ(cible.Count(), 5);
    EXPECT_FLOAT_EQ(cible.CritereTri(), 3.0f);
    ASSERT_NE(cible.LongueursDevAuxPoints(), nullptr);
    EXPECT_FLOAT_EQ(cible.surface(), 4.0f);

    // From a plain point list nothing but the points comes over.
    t_liste_vect2 list;
    list.Ajouter({0, 0});
    list.Ajouter({1, 0});
    cible.transfererFrom(list);
    EXPECT_EQ(cible.Count(), 2);
    EXPECT_EQ(cible.LongueursDevAuxPoints(), nullptr);
    // Both points lie on y = 0, so every shoelace term is 0. The target keeps its own sort key of
    // 3, since a plain list has none to give.
    EXPECT_FLOAT_EQ(cible.surface(), 0.0f);
    EXPECT_FLOAT_EQ(cible.CritereTri(), 3.0f);

    // From a polygon none of whose measures was computed yet, the measures
    // are those of the new points, not the ones the target held.
    cible.transfererFrom(p);
    // Computing the target's surface and centroid here fills its caches. The transfer from fresh
    // must replace these cached values, not keep them.
    ASSERT_FLOAT_EQ(cible.surface(), 4.0f);
    ASSERT_TRUE(ObjectNear(cible.BaryCentre(), t_vect2{1, 1}));
    const t_polygone_2d fresh = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    cible.transfererFrom(fresh);
    EXPECT_FLOAT_EQ(cible.surface(), 1.0f);
    EXPECT_TRUE(ObjectNear(cible.BaryCentre(), t_vect2{0.5f, 0.5f}));
    // fresh is const, and its own surface still reads 1 after the transfer.
    EXPECT_FLOAT_EQ(fresh.surface(), 1.0f);
}

TEST(Polygon2dMeasures, OnlyAPolygonHoldingNothingANewOneDoesNotIsAsNew) {
    // Each way an empty polygon can still differ from a new one.
    const struct {
        const char* what;
        void (*make)(t_polygone_2d&);
        bool asNew;
    } cases[] = {
        {"new", [](t_polygone_2d&) {}, true},
        {"emptied",
         [](t_polygone_2d& p) {
             // The comma operator runs Ajouter before vider. The result counts as new because
             // nothing was computed before emptying.
             p.Ajouter({1, 2}), p.vider();
         },
         true},
        {"a point",
         [](t_polygone_2d& p) {
             p.Ajouter({0, 0});
         },
         false},
        {"a sort key", [](t_polygone_2d& p) { p.SetCritereTri(2.0f); }, false},
        {"a sort key of -0", [](t_polygone_2d& p) { p.SetCritereTri(-0.0f); }, false},
        {"a frame computed", [](t_polygone_2d& p) { p.cadre(false); }, false},
        {"a frame kept after emptying",
         [](t_polygone_2d& p) {
             p.Ajouter({1, 2});
             p.cadre(false);
             // vider leaves the computed frame in place, which is why this case, unlike "emptied",
             // is not as new.
             p.vider();
         },
         false},
        {"a measure block", [](t_polygone_2d& p) { p.surface(); }, false},
        {"a developed-length table", [](t_polygone_2d& p) { p.CalculerLongueursDevAuxPoints(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t_polygone_2d p;
        c.make(p);
        EXPECT_EQ(p.EstCommeNeuf(), c.asNew);
        // When it is, a new polygon's copy of it is still as new.
        t_polygone_2d copy;
        copy.transfererFrom(p);
        // Only as-new sources are checked. For the others, the state of the copy is left
        // unchecked.
        if (c.asNew) {
            EXPECT_TRUE(copy.EstCommeNeuf());
        }
    }
}

TEST(Polygon2dMeasures, PrincipalDirection) {
    // With no points the direction defaults to (1,0). A single point gives the unit direction from
    // the reference point to it.
    EXPECT_TRUE(ObjectNear(Poly({}).DirectionPrincipale({5, 5}), t_vect2{1, 0}));
    EXPECT_TRUE(ObjectNear(Poly({{0, 3}}).DirectionPrincipale({0, 0}), t_vect2{0, 1}));
    EXPECT_TRUE(ObjectNear(Poly({{1, 1}, {1, 2}, {9, 9}}).DirectionPrincipale({0, 0}), t_vect2{0, 1}));
    // A band seen from far below: the direction towards it, weighted by the
    // areas of the triangles its segments span with the reference point.
    const t_polygone_2d band = Poly({{-10, -0.1f}, {10, -0.1f}, {10, 0.1f}, {-10, 0.1f}, {-10, -0.1f}});
    const t_vect2 d = band.DirectionPrincipale({0, -100});
    EXPECT_NEAR(d[0], 0.0, 1e-3);
    // The x tolerance is looser than the y tolerance because the band's edges are not exactly
    // symmetric in float.
    EXPECT_NEAR(d[1], 1.0, 1e-6);
}

TEST(Polygon2dMeasures, WireCentroidAndMeanDirection) {
    const t_polygone_2d p = Poly({{0, 0}, {2, 0}, {2, 2}});
    // Edges (0,0)→(2,0) and (2,0)→(2,2) each have length 2, with midpoints (1,0) and (2,1). Their
    // length-weighted mean is (1.5,0.5), and there is no closing edge. The edge directions (1,0)
    // and (0,1) average to (0.5,0.5).
    EXPECT_TRUE(ObjectNear(p.CalcAndReturnBaryPolyline(), t_vect2{1.5f, 0.5f}));
    EXPECT_TRUE(ObjectNear(p.CalcAndReturnDirMoyennePolyline(), t_vect2{0.5f, 0.5f}));
    // Two equal points give zero total length, so the result is (0,0), while a single point on the
    // next line returns itself.
    EXPECT_TRUE(ObjectNear(Poly({{1, 1}, {1, 1}}).CalcAndReturnBaryPolyline(), t_vect2{0, 0}));
    EXPECT_TRUE(ObjectNear(Poly({{1, 1}}).CalcAndReturnBaryPolyline(), t_vect2{1, 1}));
    EXPECT_TRUE(ObjectNear(Poly({{1, 1}}).CalcAndReturnDirMoyennePolyline(), t_vect2{0, 0}));
}

TEST(Polygon2dMeasures, InnerCentreLiesInsideAConcavePolygon) {
    // A C shape whose area centroid falls in the notch, outside the polygon.
    const t_polygone_2d c =
        Poly({{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 8}, {10, 8}, {10, 10}, {0, 10}, {0, 0}});
    // The area is 100 - 48 = 52. The centroid's x is (100·5 - 48·6)/52 ≈ 4.08 at y = 5, which
    // falls in the notch spanning x 2 to 10, y 2 to 8.
    EXPECT_FALSE(c.est_interieur(c.BaryCentre()));
    EXPECT_TRUE(c.est_interieur(c.CentreInterieur()));
    // Three points or fewer: the centroid itself.
    const t_polygone_2d t = Poly({{0, 0}, {4, 0}, {0, 4}});
    EXPECT_TRUE(ObjectNear(t.CentreInterieur(), t.BaryCentre()));
}
