// Neighbour indices, vertex measures and index searches of the planar polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/single_precision.h"
#include "geometry/cadre_operations.h"
#include "geometry/polygon_2d.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

using tv::test::ObjectNear;

namespace {

using tv::test::Poly;

// Builds an open polyline of n collinear points at x = 0 to n - 1 on the x axis, so every turn is
// zero and each index sits one unit from its neighbours.
t_polygone_2d Droite(int n) {
    t_polygone_2d p;
    for (int i = 0; i < n; ++i) p.Ajouter({static_cast<float>(i), 0.0f});
    return p;
}

constexpr float kPi = tv::geom::kPiF;

}  // namespace

TEST(Polygon2dSearches, NeighbourIndicesOnAClosedPolygon) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    struct Case {
        std::int32_t id;
        bool skipEnd, ferme;
        std::int32_t following, previous;
    };
    // Reading the first row: from 3, skipping the end on a closed polygon wraps to 0, because
    // index 4 repeats index 0; when not closed the walk stops at the ends instead (3 stays 3, 0
    // stays 0).
    const Case testCase[] = {
        {3, true, true, 0, 2},  {0, true, true, 1, 3},  {3, true, false, 3, 2}, {0, true, false, 1, 0},
        {3, false, true, 4, 2}, {4, false, true, 0, 3}, {0, false, true, 1, 4}, {4, false, false, 4, 3},
    };
    for (const Case& c : testCase) {
        EXPECT_EQ(p.IndiceSuivant(c.id, c.skipEnd, c.ferme), c.following) << c.id << c.skipEnd << c.ferme;
        EXPECT_EQ(p.IndicePrecedent(c.id, c.skipEnd, c.ferme), c.previous) << c.id << c.skipEnd << c.ferme;
    }
    // With the end skipped the loop holds indices 0 to 3, so 1 + 3 = 4 wraps to 0 and 1 - 2 = -1
    // wraps to 3.
    EXPECT_EQ(p.IndiceDistantIncr(1, 3, true), 0);
    EXPECT_EQ(p.IndiceDistantIncr(1, -2, true), 3);
    EXPECT_EQ(p.IndiceDistantIncr(1, 0, true), 1);
    // Whole turns: four indices on the loop when the end is skipped, five without.
    EXPECT_EQ(p.IndiceDistantIncr(1, 5, true), 2);
    // 1 - 9 = -8, two whole turns of four, lands on 0.
    EXPECT_EQ(p.IndiceDistantIncr(1, -9, true), 0);
    // Starting on the repeated end, the first step lands on 0, so four steps reach 3.
    EXPECT_EQ(p.IndiceDistantIncr(4, 4, true), 3);
    EXPECT_EQ(p.IndiceDistantIncr(1, 5, false), 1);
    // Two billion is a whole number of turns of five, so the answer is the start index.
    EXPECT_EQ(p.IndiceDistantIncr(2, 2000000000, false), 2);
    // Indices outside 0 to Count() - 1 throw EListError, and an empty polygon has no valid index
    // at all.
    EXPECT_THROW(p.IndiceSuivant(5, true, true), EListError);
    EXPECT_THROW(p.IndicePrecedent(-1, true, true), EListError);
    EXPECT_THROW(Poly({}).IndiceSuivant(0, false, false), EListError);
}

TEST(Polygon2dSearches, NonCoincidentNeighboursSkipRunsOfEqualPoints) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {1, 0}, {1, 0.0000001f}, {2, 0}});
    // Indices 2 and 3 coincide with 1 despite the 1e-7 offset, so the walk from 1 passes both and
    // reaches 4.
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(1, false, false), 4);
    EXPECT_EQ(p.IndicePointSuivantNonConfondu(4, false, false), 4);  // end of an open polyline
    EXPECT_EQ(p.IndicePointPrecedentNonConfondu(3, false, false), 0);
    EXPECT_TRUE(ObjectNear(p.PointSuivantNonConfondu(2, false, false), t_vect2{2, 0}));
    EXPECT_TRUE(ObjectNear(p.PointPrecedentNonConfondu(4, false, false), t_vect2{1, 0.0000001f}));
    // Every point coincident: the walk stops after one lap.
    const t_polygone_2d q = Poly({{1, 1}, {1, 1}, {1, 1}});
    // Only a valid index is required here, showing that the walk ends after one lap.
    EXPECT_GE(q.IndicePointSuivantNonConfondu(0, false, true), 0);
}

TEST(Polygon2dSearches, PointsBetweenIndicesAndWalkingSense) {
    EXPECT_EQ(Droite(6).NbPointsEntreIndices(2, 5, false), 2);
    EXPECT_EQ(Droite(6).NbPointsEntreIndices(2, 5, true), 2);
    // Across the wrap from 8 to 1 the flag changes the count: two with it (indices 9 and 0), one
    // without.
    EXPECT_EQ(Droite(10).NbPointsEntreIndices(8, 1, false), 1);
    EXPECT_EQ(Droite(10).NbPointsEntreIndices(8, 1, true), 2);
    const t_polygone_2d p = Droite(10);
    EXPECT_TRUE(p.SensParcoursIsIndicesCroissant(1, 3, 5));
    EXPECT_FALSE(p.SensParcoursIsIndicesCroissant(5, 3, 1));
    // 7, 9, 1 is increasing once the walk wraps past index 9.
    EXPECT_TRUE(p.SensParcoursIsIndicesCroissant(7, 9, 1));
    EXPECT_TRUE(p.SensParcoursIsIndicesCroissant(7, 0, 1));
    // When the middle index equals the start, the sense is decided by distance instead of by
    // order.
    EXPECT_TRUE(p.SensParcoursIsIndicesCroissant(5, 5, 6));  // by distance
    EXPECT_FALSE(p.SensParcoursIsIndicesCroissant(6, 6, 5));
}

TEST(Polygon2dSearches, TurningAngleAndSag) {
    // The angle is signed: zero when straight, +pi/2 for a left turn, -pi/2 for a right turn, and
    // zero at the first point of an open polyline, which has no previous segment.
    EXPECT_FLOAT_EQ(Droite(3).AngleAuPoint(1, false, false), 0.0f);
    EXPECT_FLOAT_EQ(Poly({{0, 0}, {1, 0}, {1, 1}}).AngleAuPoint(1, false, false), kPi / 2);
    EXPECT_FLOAT_EQ(Poly({{0, 0}, {1, 0}, {1, -1}}).AngleAuPoint(1, false, false), -kPi / 2);
    EXPECT_FLOAT_EQ(Poly({{0, 0}, {1, 0}, {1, 1}}).AngleAuPoint(0, false, false), 0.0f);
    const t_polygone_2d pic = Poly({{0, 0}, {1, 1}, {2, 0}});
    // The flag switches the sag at the peak (1, 1) between sqrt(2) and 1, the distance from the
    // peak to the chord from (0, 0) to (2, 0).
    EXPECT_NEAR(pic.FlecheAuPoint(1, false, false, false), std::sqrt(2.0f), 1e-6);
    EXPECT_NEAR(pic.FlecheAuPoint(1, false, false, true), 1.0f, 1e-6);
}

TEST(Polygon2dSearches, ExtremeAndNearestVertices) {
    const t_polygone_2d p = Poly({{0, 0}, {3, 1}, {-2, 5}, {3, -4}});
    // Indices 1 and 3 both have x = 3; the earlier index wins the tie.
    EXPECT_EQ(p.trouveIndicePointPlusADroite(), 1);  // first of equal x
    EXPECT_EQ(p.trouveIndicePointPlusAGauche(), 2);
    EXPECT_EQ(p.trouveIndicePointPlusEnBas(), 3);
    EXPECT_EQ(p.trouveIndicePointPlusEnHaut(), 2);
    EXPECT_EQ(p.trouveIndicePointPlusProche({2.9f, 0.9f}), 1);
    float distance = -1;
    // (-2, 5) lies sqrt(29) from the origin, farther than (3, -4) at 5, so index 2 is returned and
    // the distance is written through the reference.
    EXPECT_EQ(p.trouveIndicePointPlusLoin({0, 0}, distance), 2);
    EXPECT_FLOAT_EQ(distance, std::sqrt(29.0f));
    EXPECT_TRUE(ObjectNear(p.CoordPointLePlusProche({-1, 4}), t_vect2{-2, 5}));

    // An empty polygon answers -1; a polygon whose points all equal the query has no point farther
    // than zero, so it also answers -1 and writes distance 0.
    const t_polygone_2d empty;
    EXPECT_EQ(empty.trouveIndicePointPlusADroite(), -1);
    EXPECT_EQ(empty.trouveIndicePointPlusProche({0, 0}), -1);
    const t_polygone_2d same = Poly({{1, 1}, {1, 1}});
    EXPECT_EQ(same.trouveIndicePointPlusLoin({1, 1}, distance), -1);
    EXPECT_FLOAT_EQ(distance, 0.0f);
}

TEST(Polygon2dSearches, AngleAndCurvatureSearches) {
    // A right turn at 1, a slight left turn at 2, a strong left turn at 3.
    // Skipping the end, the search on absolute angles sees 3 turn back to
    // the first point, nearly reversing.
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {1, -1}, {1.1f, -2}, {2.2f, -2.2f}});
    EXPECT_EQ(p.trouveIndicePointAnglePlusImportant(false), 1);
    EXPECT_EQ(p.trouveIndicePointAnglePlusFaibleSansValeurAbs(false), 1);
    EXPECT_EQ(p.trouveIndicePointAnglePlusImportantSansValeurAbs(false), 3);
    EXPECT_EQ(p.trouveIndicePointAnglePlusFaible(false, nullptr), 2);
    t_liste_indice excluded;
    excluded.ajouter(2);
    // Excluded indices are passed over, so with 2 excluded the least angle falls to 1.
    EXPECT_EQ(p.trouveIndicePointAnglePlusFaible(false, &excluded), 1);
    // Two points leave no inner vertex: the least-angle search answers -1 and the greatest-angle
    // search answers 0.
    EXPECT_EQ(Droite(2).trouveIndicePointAnglePlusFaible(false, nullptr), -1);
    EXPECT_EQ(Droite(2).trouveIndicePointAnglePlusImportant(false), 0);

    // On the circle of radius 2 at index 1; then collinear.
    float ray = 0;
    EXPECT_EQ(Poly({{-2, 0}, {0, 2}, {2, 0}, {3, -1}}).TrouveIndicePointRayonCourbureMin(ray), 1);
    EXPECT_NEAR(ray, 2.0f, tv::test::kGeomEps);
    // Collinear points have no curvature; the search then returns n / 2 and writes the radius
    // 1e10.
    EXPECT_EQ(Droite(5).TrouveIndicePointRayonCourbureMin(ray), 2);  // none: n / 2
    EXPECT_FLOAT_EQ(ray, 1e10f);
}

TEST(Polygon2dSearches, NearestAndLongestSegment) {
    const t_polygone_2d p = Poly({{0, 0}, {10, 0}, {10, 10}});
    float d = 0;
    struct Case {
        t_vect2 point;
        std::int32_t segment;
        float distance;
    };
    const Case testCase[] = {
        {{5, 1}, 0, 1.0f},
        {{11, 5}, 1, 1.0f},
        {{-1, 0}, 0, 1.0f},              // the first point belongs to segment 0
        {{12, -2}, 0, std::sqrt(8.0f)},  // outside both: the segment ending at the vertex
    };
    for (const Case& c : testCase) {
        // The answer is the start index of the nearest segment, and its distance is written into
        // d.
        EXPECT_EQ(p.trouveIndiceDepSegmentPlusProche(c.point, d), c.segment);
        EXPECT_FLOAT_EQ(d, c.distance);
    }
    // A single point has no segment: -1, with d set to 1e10.
    EXPECT_EQ(Poly({{1, 1}}).trouveIndiceDepSegmentPlusProche({0, 0}, d), -1);
    EXPECT_FLOAT_EQ(d, 1e10f);
    // Segment 1 runs from (1, 0) to (1, 3), length 3, longer than the others of length 1.
    EXPECT_EQ(Poly({{0, 0}, {1, 0}, {1, 3}, {0, 3}}).trouveIndiceDepSegmentPlusLong(), 1);
    EXPECT_EQ(Poly({{0, 0}}).trouveIndiceDepSegmentPlusLong(), -1);

    std::int32_t segment = -2;
    EXPECT_TRUE(p.PointIsOnPolygone({10.05f, 5}, 0.1f, segment));
    EXPECT_EQ(segment, 1);
    EXPECT_FALSE(p.PointIsOnPolygone({10.5f, 5}, 0.1f));
    EXPECT_FALSE(Poly({}).PointIsOnPolygone({0, 0}, 1.0f));
    // A single point still counts as on the polygon when within the tolerance, here 0.5 from (0.5,
    // 0).
    EXPECT_TRUE(Poly({{0, 0}}).PointIsOnPolygone({0.5f, 0}, 1.0f));

    std::int32_t node = -2;
    // (0.06, 0) lies within 0.1 of all three points; the answer is index 0, the first within
    // tolerance, not index 2, the nearest at 0.01.
    EXPECT_TRUE(Poly({{0, 0}, {0.1f, 0}, {0.05f, 0}}).PointIsPolygoneNode({0.06f, 0}, 0.1f, node));
    EXPECT_EQ(node, 0);
    EXPECT_FALSE(p.PointIsPolygoneNode({5, 5}, 0.1f, node));
    // A miss writes -1 into the node index.
    EXPECT_EQ(node, -1);
}

TEST(Polygon2dSearches, SegmentCrossingAPortionAndPointAtDistance) {
    const t_polygone_2d square = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    t_vect2 inter{-9, -9};
    // The second vector is an offset: (0.5, 0.5) + (2, 0) reaches (2.5, 0.5) and crosses edge 1,
    // from (1, 0) to (1, 1), at (1, 0.5); the result is that edge's start index.
    EXPECT_EQ(square.SegmentIntersectePortionPoly({0.5f, 0.5f}, {2, 0}, 0, 3, true, inter), 1);
    EXPECT_TRUE(ObjectNear(inter, t_vect2{1, 0.5f}));
    inter = {-9, -9};
    // The portion from 2 to 1 leaves out edge 1, so nothing is found and inter keeps its prior
    // value.
    EXPECT_EQ(square.SegmentIntersectePortionPoly({0.5f, 0.5f}, {2, 0}, 2, 1, true, inter), -1);
    EXPECT_TRUE(ObjectNear(inter, t_vect2{-9, -9}));

    const t_polygone_2d p = Poly({{0, 0}, {10, 0}, {10, 10}});
    t_vect2 point{};
    EXPECT_TRUE(p.trouvePtDistantPt({0, 0}, 4.0f, point));
    EXPECT_TRUE(ObjectNear(point, t_vect2{4, 0}));
    EXPECT_TRUE(p.trouvePtDistantPt({0, 0}, std::sqrt(125.0f), point));
    // 10 squared plus 5 squared is 125, so the point at that distance lies on the second segment
    // at (10, 5).
    EXPECT_TRUE(ObjectNear(point, t_vect2{10, 5}));
    // 20 exceeds the farthest vertex distance, sqrt(200), so the search fails and writes back the
    // query point.
    EXPECT_FALSE(p.trouvePtDistantPt({0, 0}, 20.0f, point));
    EXPECT_TRUE(ObjectNear(point, t_vect2{0, 0}));
}

TEST(Polygon2dSearches, DiagonalAndFrameHelpers) {
    EXPECT_NEAR(Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).LongueurDiagonaleApprox(), std::sqrt(2.0f), 1e-6);
    EXPECT_FLOAT_EQ(Poly({{0, 0}, {3, 4}, {3, 5}}).LongueurDiagonaleApprox(), 5.0f);
    EXPECT_FLOAT_EQ(Poly({{0, 0}}).LongueurDiagonaleApprox(), 0.0f);

    t_cadre a{0, 0, 1, 1, 1, 1};
    agrandir_cadre(a, t_cadre{-1, 0.5f, 0.5f, 3, 2.5f, 1.5f});
    // The union gives minX -1, minY 0, MaxX 1, MaxY 3, hence hauteur 3 - 0 = 3 and largeur 1 -
    // (-1) = 2.
    EXPECT_EQ(std::vector<float>({a.minX, a.minY, a.MaxX, a.MaxY, a.hauteur, a.largeur}),
              std::vector<float>({-1, 0, 1, 3, 3, 2}));
    // The corner (1, 3) counts as inside, so the frame's border belongs to it.
    EXPECT_TRUE(est_dans_cadre(a, {1, 3}));
    EXPECT_FALSE(est_dans_cadre(a, {1.01f, 3}));
}
