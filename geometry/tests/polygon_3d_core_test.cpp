// t_polygone_3d: barycentre cache, index walking, lengths, searches, angles,
// alignment, inside test and barycentres.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/errors.h"
#include "geometry/polygon_3d.h"
#include "geometry/tests/polygon_3d_fixtures.h"

using tv::test::ObjectNear;
using tv::test::Poly3;

namespace {

// Square of side 2 in z = 0, open.
t_polygone_3d square2() {
    return Poly3({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
}

}  // namespace

TEST(Polygon3dCache, EveryChangeOfPointsDropsTheBarycentre) {
    t_polygone_3d p = square2();
    EXPECT_TRUE(ObjectNear(p.BaryCentre(), t_vect3{1, 1, 0}));
    p.translate({1, 0, 0});
    EXPECT_TRUE(ObjectNear(p.BaryCentre(), t_vect3{2, 1, 0}));
    // Changes through the base list reach the override.
    t_liste_vect3& base = p;
    base.Scale(2.0f);
    EXPECT_TRUE(ObjectNear(p.BaryCentre(), t_vect3{4, 2, 0}));
    base.set_element(0, {-10, 0, 0});
    EXPECT_FALSE(ObjectNear(p.BaryCentre(), t_vect3{4, 2, 0}));
    base.vider();
    EXPECT_EQ(p.BaryCentre(), vect3_nul);
    p.ajouter({3, 4, 5});
    EXPECT_EQ(p.BaryCentre(), (t_vect3{3, 4, 5}));
}

TEST(Polygon3dCache, CopiesComputeTheirOwnBarycentre) {
    t_polygone_3d p = square2();
    (void)p.BaryCentre();
    const t_polygone_3d copy(p);
    EXPECT_TRUE(ObjectNear(copy.BaryCentre(), t_vect3{1, 1, 0}));
    t_liste_vect3 list;
    list.ajouter({1, 0, 0});
    list.ajouter({3, 0, 0});
    const t_polygone_3d fromList(list);
    EXPECT_EQ(fromList.Count(), 2);
    EXPECT_TRUE(ObjectNear(fromList.BaryCentre(), t_vect3{2, 0, 0}));
}

TEST(Polygon3dBarycentre, UnsignedHeronAreasAndFallbacks) {
    // Non-convex outline whose fan from P0 has one clockwise triangle: with
    // unsigned areas (8, 2, 4) the barycentre is (2, 62/42); signed areas
    // would give (2, 1.4).
    const t_polygone_3d dent = Poly3({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}});
    EXPECT_TRUE(ObjectNear(dent.BaryCentre(), t_vect3{2, 62.0f / 42.0f, 0}));
    // Tilted triangle: its centroid.
    EXPECT_TRUE(ObjectNear(Poly3({{0, 0, 0}, {3, 0, 3}, {0, 3, 3}}).BaryCentre(), t_vect3{1, 1, 2}));
    // No area: the mean of the points.
    EXPECT_TRUE(ObjectNear(Poly3({{0, 0, 0}, {1, 1, 1}, {5, 5, 5}}).BaryCentre(), t_vect3{2, 2, 2}));
    EXPECT_TRUE(ObjectNear(Poly3({{1, 0, 0}, {3, 2, 0}}).BaryCentre(), t_vect3{2, 1, 0}));
    EXPECT_EQ(t_polygone_3d().BaryCentre(), vect3_nul);
}

TEST(Polygon3dBarycentre, PointMeansAndWireCentroid) {
    t_polygone_3d closed = square2();
    closed.fermer();
    EXPECT_TRUE(ObjectNear(closed.BaryPointsSaufDernier(), t_vect3{1, 1, 0}));
    EXPECT_TRUE(ObjectNear(closed.BaryPoints(), t_vect3{0.8f, 0.8f, 0}));
    EXPECT_EQ(t_polygone_3d().BaryPoints(), vect3_nul);
    EXPECT_TRUE(ObjectNear(Poly3({{0, 0, 0}, {4, 2, 0}}).BaryPointsSaufDernier(), t_vect3{2, 1, 0}));

    // Wire of two legs of length 2 and 4.
    const t_polygone_3d wire = Poly3({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}});
    EXPECT_TRUE(
        ObjectNear(wire.BaryCentrePolyOuvert(), t_vect3{(1 * 2 + 2 * 4) / 6.0f, (0 * 2 + 2 * 4) / 6.0f, 0}));
    EXPECT_EQ(Poly3({{7, 8, 9}}).BaryCentrePolyOuvert(), (t_vect3{7, 8, 9}));
    EXPECT_EQ(t_polygone_3d().BaryCentrePolyOuvert(), vect3_nul);
    // A wire of no length sits at its points, not at the origin.
    EXPECT_TRUE(ObjectNear(Poly3({{5, 5, 5}, {5, 5, 5}}).BaryCentrePolyOuvert(), t_vect3{5, 5, 5}));
}

TEST(Polygon3dWalk, ClosingAndIndexSteps) {
    t_polygone_3d p = square2();
    EXPECT_FALSE(p.IsFerme(0.1f));
    p.fermer();
    EXPECT_EQ(p.Count(), 5);
    EXPECT_TRUE(p.IsFerme(0.1f));
    p.fermer();  // always appends, even when already closed
    EXPECT_EQ(p.Count(), 6);
    EXPECT_TRUE(Poly3({{1, 2, 3}}).IsFerme(0.0f));
    t_polygone_3d one = Poly3({{1, 2, 3}});
    one.fermer();
    EXPECT_EQ(one.Count(), 1);

    const t_polygone_3d q = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 0, 0}});  // n = 5
    struct Case {
        int id;
        bool skipEnd, closedPoly;
        int following, previous;
    };
    const Case cases[] = {
        {3, true, true, 0, 2}, {3, false, false, 4, 2}, {4, false, false, 4, 3}, {4, false, true, 0, 3},
        {0, true, true, 1, 3}, {0, false, true, 1, 4},  {0, false, false, 1, 0}, {2, true, false, 3, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(q.IndiceSuivant(c.id, c.skipEnd, c.closedPoly), c.following) << c.id;
        EXPECT_EQ(q.IndicePrecedent(c.id, c.skipEnd, c.closedPoly), c.previous) << c.id;
    }
    int i = 4;
    EXPECT_EQ(q.Point_suivant(i), (t_vect3{0, 0, 0}));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(q.Point_precedent(i), (t_vect3{0, 0, 0}));
    EXPECT_EQ(i, 4);
    EXPECT_EQ(q.NbPointsEntreIndices(1, 3, true), 1);
    EXPECT_EQ(q.NbPointsEntreIndices(3, 1, true), 2);
    EXPECT_EQ(q.NbPointsEntreIndices(3, 1, false), 1);
    EXPECT_THROW(q.IndiceSuivant(5, false, false), EListError);
    EXPECT_THROW(q.IndicePrecedent(-1, false, false), EListError);
    EXPECT_THROW(t_polygone_3d().IndiceSuivant(0, false, false), EListError);
}

TEST(Polygon3dWalk, StepsOverCoincidentPoints) {
    const t_polygone_3d p = Poly3({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1e-7f}, {2, 0, 0}});
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(0, false, false), 2);
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(2, false, false), 4);
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(4, false, false), 4);  // end of an open polyline
    EXPECT_EQ(p.IndicePointPrecedentNonConfondu(3, false, false), 1);
    EXPECT_EQ(p.IndicePointPrecedentNonConfondu(1, false, false), 0);
    EXPECT_EQ(p.PointSuivantNonConfondu(1, false, false), (t_vect3{1, 0, 0}));
    EXPECT_EQ(p.PointPrecedentNonConfondu(4, false, false), (t_vect3{1, 0, 1e-7f}));
    // All points in one place on a closed walk: the search gives up after a round.
    const t_polygone_3d same = Poly3({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    const int k = same.IndicePointSuivantNonConfondu(0, false, true);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 3);
}

TEST(Polygon3dLengths, DevelopedAndPartialLengths) {
    const t_polygone_3d p = Poly3({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    EXPECT_FLOAT_EQ(p.longueur_dev(), 17.0f);
    EXPECT_FLOAT_EQ(p.longueur_corde(), 13.0f);
    EXPECT_FLOAT_EQ(p.longueur_dev_entre(1, 2), 12.0f);
    EXPECT_FLOAT_EQ(p.longueur_dev_entre(2, 2), 0.0f);
    EXPECT_FLOAT_EQ(p.longueur_dev_entre(2, 1), 0.0f);  // no wrap-around
    EXPECT_FLOAT_EQ(p.Longueur_Dev_jusqua_Point(2), 17.0f);
    EXPECT_THROW(p.Longueur_Dev_jusqua_Point(3), EListError);
    EXPECT_FLOAT_EQ(t_polygone_3d().longueur_dev(), 0.0f);
    EXPECT_FLOAT_EQ(Poly3({{1, 1, 1}}).longueur_corde(), 0.0f);

    // Up to the projection of a point: on the second segment, beyond the end
    // (last point nearest) and before the start.
    EXPECT_FLOAT_EQ(p.Longueur_Dev_jusqua_Point(t_vect3{3, 4, 6}), 11.0f);
    EXPECT_FLOAT_EQ(p.Longueur_Dev_jusqua_Point(t_vect3{3, 4, 15}), 20.0f);
    EXPECT_FLOAT_EQ(p.Longueur_Dev_jusqua_Point(t_vect3{-3, -4, 0}), -5.0f);
    EXPECT_FLOAT_EQ(Poly3({{1, 1, 1}}).Longueur_Dev_jusqua_Point(t_vect3{3, 4, 15}), 0.0f);

    // Through the nearest segment: length to its start plus the straight
    // distance from there.
    EXPECT_FLOAT_EQ(p.PositionLongueurDevPoint({4, 4, 6}), 5.0f + std::sqrt(37.0f));
    EXPECT_FLOAT_EQ(Poly3({{1, 1, 1}}).PositionLongueurDevPoint({4, 4, 6}), 0.0f);
}

TEST(Polygon3dSearch, NearestSegmentAndPoints) {
    const t_polygone_3d p = Poly3({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    float d = 0.0f;
    EXPECT_EQ(p.trouveIndiceDepSegmentPlusProche({3, 4, 20}, d), 1);  // beyond the end
    EXPECT_FLOAT_EQ(d, 8.0f);
    EXPECT_EQ(p.trouveIndiceDepSegmentPlusProche({-3, -4, 0}, d), 0);  // before the start
    EXPECT_FLOAT_EQ(d, 5.0f);
    EXPECT_EQ(p.trouveIndiceDepSegmentPlusProche({4, 4, 6}, d), 1);
    EXPECT_FLOAT_EQ(d, 1.0f);
    EXPECT_EQ(Poly3({{1, 1, 1}}).trouveIndiceDepSegmentPlusProche({0, 0, 0}, d), -1);
    EXPECT_FLOAT_EQ(d, 1e10f);
    // A segment of no length is represented by its start.
    EXPECT_EQ(Poly3({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}}).trouveIndiceDepSegmentPlusProche({-1, 0, 0}), 0);

    const t_polygone_3d q = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(q.trouveIndicePointPlusProche({1.1f, 0, 0}, 0.0f), 1);  // first of equal ones
    EXPECT_EQ(q.trouveIndicePointPlusProche({1.4f, 0, 0}, 0.25f), 1);
    EXPECT_EQ(q.trouveIndicePointPlusProche({1.5f, 0.1f, 0}, 0.25f), -1);  // none within 0.5
    EXPECT_EQ(t_polygone_3d().trouveIndicePointPlusProche({0, 0, 0}, 0.0f), -1);
    EXPECT_EQ(q.trouveIndicePointPlusLoin({1, 0, 0}), 0);  // ties: the first
    EXPECT_EQ(q.trouveIndicePointPlusLoin({-1, 0, 0}), 2);
    EXPECT_EQ(Poly3({{1, 0, 0}, {1, 0, 0}}).trouveIndicePointPlusLoin({1, 0, 0}), -1);
    EXPECT_EQ(t_polygone_3d().trouveIndicePointPlusLoin({1, 0, 0}), -1);
}

TEST(Polygon3dAngles, TurnAnglesHollowPointAndTangents) {
    t_polygone_3d sq = square2();
    sq.fermer();
    EXPECT_FLOAT_EQ(sq.AngleAuPoint(1, false, false), static_cast<float>(M_PI / 2));
    // At the start of a closed polyline the plain neighbour is the repeated
    // point (no angle); skipping coincident points finds the corner.
    EXPECT_TRUE(std::isnan(sq.AngleAuPoint(0, false, true)));
    EXPECT_FLOAT_EQ(sq.AngleAuPoint(0, true, true), static_cast<float>(M_PI / 2));
    const t_polygone_3d straight = Poly3({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    EXPECT_NEAR(straight.AngleAuPoint(1, true, false), 0.0f, 1e-6f);
    EXPECT_THROW(straight.AngleAuPoint(3, true, false), EListError);

    EXPECT_EQ(Poly3({{0, 0, 0}, {1, 1, 0}, {2, 3, 0}, {3, 1, 0}, {4, 0, 0}}).iPointCreuxMax(), 2);
    EXPECT_EQ(straight.iPointCreuxMax(), 0);
    EXPECT_EQ(Poly3({{0, 0, 0}, {1, 1, 0}}).iPointCreuxMax(), 0);

    const t_polygone_3d t = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
    EXPECT_EQ(t.calculTangente(0), (t_vect3{1, 0, 0}));
    EXPECT_EQ(t.calculTangente(1), (t_vect3{1, 2, 0}));
    EXPECT_EQ(t.calculTangente(2), (t_vect3{0, 2, 0}));
    EXPECT_EQ(Poly3({{1, 1, 1}}).calculTangente(0), vect3_nul);
}

TEST(Polygon3dAngles, Alignment) {
    EXPECT_TRUE(Poly3({{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}).PointsAlignes(1e-3f, false));
    EXPECT_FALSE(Poly3({{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}).PointsNonAlignes(1e-3f, false));
    EXPECT_FALSE(Poly3({{0, 0, 0}}).PointsAlignes(1e-3f, false));
    EXPECT_TRUE(Poly3({{0, 0, 0}}).PointsNonAlignes(1e-3f, false));
    // 0.05 off the line through the ends (length 10): aligned at a relative
    // 3 %, not at 0.1 %.
    const t_polygone_3d bent = Poly3({{0, 0, 0}, {5, 0.05f, 0}, {10, 0, 0}});
    EXPECT_TRUE(bent.PointsAlignes(0.03f, false));
    EXPECT_FALSE(bent.PointsAlignes(0.001f, false));
    EXPECT_TRUE(Poly3({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}).PointsAlignes(0.01f, false));
}

TEST(Polygon3dInside, BoundaryRuleIsTheOppositeOfThePlanarOne) {
    struct Case {
        t_vect3 M;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0.5f, 0}, true},      // left edge
        {{0.5f, 0, 0}, true},      // bottom edge
        {{1, 0.5f, 0}, false},     // right edge
        {{0.5f, 1, 0}, false},     // top edge
        {{0.5f, 0.5f, 0}, true},   // centre
        {{0.5f, 0.5f, 9}, true},   // z ignored
        {{2, 0.5f, 0}, false},     // outside
        {{-0.1f, 0.5f, 0}, false}  // outside
    };
    t_polygone_3d open = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    t_polygone_3d closed = open;
    closed.fermer();
    for (const Case& c : cases) {
        EXPECT_EQ(open.est_interieur(c.M), c.inside) << c.M[0] << "," << c.M[1];
        EXPECT_EQ(closed.est_interieur(c.M), c.inside) << c.M[0] << "," << c.M[1];
    }
    EXPECT_FALSE(t_polygone_3d().est_interieur({0, 0, 0}));
}
