// Closure, index ranges, start point, positions, points at a distance, sides
// and frames of the planar polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/errors.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_lists.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

namespace {

using tv::test::Poly;

t_polygone_2d ClosedSquare() {
    return Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

void ExpectPoint(const t_vect2& expected, const t_vect2& got, float tol = 1e-5f) {
    EXPECT_NEAR(expected[0], got[0], tol);
    EXPECT_NEAR(expected[1], got[1], tol);
}

}  // namespace

TEST(Polygon2dUtilities, ClosureAndIndexRanges) {
    EXPECT_TRUE(Poly({{3, 4}}).IsFerme(0.1f));
    EXPECT_TRUE(ClosedSquare().IsFerme(0.1f));
    EXPECT_FALSE(Poly({{0, 0}, {1, 0}}).IsFerme(0.5f));

    struct Case {
        int indice, i1, i2;
        bool direction, expected;
    };
    const Case testCase[] = {{0, 8, 2, true, true},  {5, 8, 2, true, false},  {3, 2, 5, true, true},
                             {6, 2, 5, true, false}, {3, 2, 5, false, false}, {6, 2, 5, false, true},
                             {4, 5, 2, false, true}, {6, 5, 2, false, false}};
    for (const Case& c : testCase)
        EXPECT_EQ(c.expected, t_polygone_2d::IsEntreIndice(c.indice, c.i1, c.i2, c.direction))
            << c.indice << " " << c.i1 << " " << c.i2;

    // Rectangle 4 x 1: from 0 to 1 forward is shorter; from 0 to 3 backward is.
    const t_polygone_2d r = Poly({{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
    EXPECT_TRUE(r.SensParcoursPlusCourtIsIndicesCroissant(0, 1));
    EXPECT_FALSE(r.SensParcoursPlusCourtIsIndicesCroissant(0, 3));
    EXPECT_FALSE(r.SensParcoursPlusCourtIsIndicesCroissant(0, 2));  // equal lengths
    EXPECT_TRUE(r.SensParcoursPlusCourtIsIndicesCroissant(-1, 2));
    EXPECT_THROW(r.SensParcoursPlusCourtIsIndicesCroissant(0, 9), EListError);
}

TEST(Polygon2dUtilities, CharacteristicPointsAndDimensions) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0.5f}, {2, 1.5f}, {3, -2}, {4, 0}});
    EXPECT_EQ(3, p.iPointCreuxMax());
    EXPECT_EQ(3, p.iPointYMax());
    ExpectPoint({4, 0}, p.VectCorde());
    ExpectPoint({1, 0}, p.VectCordeNorme());
    EXPECT_EQ(0, Poly({{0, 0}, {1, 0}, {2, 0}}).iPointCreuxMax());
    ExpectPoint({1, 0}, Poly({{5, 5}}).VectCorde());
    ExpectPoint({0, 0}, Poly({{5, 5}, {5, 5}}).VectCordeNorme());

    float d1 = -1, d2 = -1;
    Poly({{0, 0}, {10, 0}, {10, 2}, {0, 2}}).GetDimensionsMax(d1, d2);
    EXPECT_NEAR(std::sqrt(104.0f), d1, 1e-4f);
    EXPECT_GT(d2, 0.0f);
    Poly({{0, 0}, {10, 0}, {5, 1}}).GetDimensionsMax(d1, d2);
    EXPECT_NEAR(10.0f, d1, tv::test::kGeomEps);
    EXPECT_NEAR(1.0f, d2, tv::test::kGeomEps);
    Poly({{1, 1}}).GetDimensionsMax(d1, d2);
    EXPECT_EQ(0.0f, d1);
    EXPECT_EQ(0.0f, d2);
}

TEST(Polygon2dUtilities, StartPointOfAClosedPolygon) {
    const t_vect2 A{0, 0}, B{1, 0}, C{1, 1}, D{0, 1};
    t_polygone_2d p = Poly({A, B, C, D, A});
    p.StartPolyFermeAtIndice(2);
    const std::vector<t_vect2> expected{C, D, A, B, C};
    EXPECT_EQ(expected, p.points());
    p.StartPolyFermeAtIndice(4);  // the closing duplicate: nothing
    EXPECT_EQ(expected, p.points());
    EXPECT_THROW(p.StartPolyFermeAtIndice(-1), EListError);

    // Closed polygon with flat vertices first: starts on a corner.
    t_polygone_2d q = Poly({{0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.5f, 0}});
    q.StartOnCorner();
    ASSERT_EQ(6, q.Count());
    EXPECT_GT(std::fabs(q.AngleAuPoint(0, true, true)), 1.0f);
    EXPECT_EQ(q.points().front(), q.points().back());
}

TEST(Polygon2dUtilities, PositionsAlongLengthAndArea) {
    t_polygone_2d p = Poly({{0, 0}, {2, 0}, {2, 3}});
    std::int32_t avt = -1;
    ExpectPoint({1, 0}, p.PointaAbs(1.0f, avt));
    EXPECT_EQ(0, avt);
    ExpectPoint({2, 1}, p.PointaAbs(3.0f, avt));
    EXPECT_EQ(1, avt);
    ExpectPoint({2, 3}, p.PointaAbs(10.0f, avt));
    EXPECT_EQ(2, avt);
    ExpectPoint({-1, 0}, p.PointaAbs(-1.0f, avt));

    // Length to the segment's start plus the straight distance from it.
    EXPECT_NEAR(3.5f, p.PositionLongueurDevPoint({2, 1.5f}), tv::test::kGeomEps);
    EXPECT_NEAR(2.0f + std::sqrt(2.26f), p.PositionLongueurDevPoint({2.1f, 1.5f}), tv::test::kGeomEps);
    p.CalculerLongueursDevAuxPoints();
    EXPECT_NEAR(3.5f, p.PositionLongueurDevPoint({2, 1.5f}), tv::test::kGeomEps);

    // Area under y = x from 0 to 2 is 2; under the flat 2 from 2 to 4 is 4.
    const t_polygone_2d s = Poly({{0, 0}, {2, 2}, {4, 2}});
    EXPECT_NEAR(6.0f, s.SurfaceOrigine(), tv::test::kGeomEps);
    std::int32_t i = 0;
    float before = 0;
    ExpectPoint({std::sqrt(2.0f), std::sqrt(2.0f)}, s.PointASurf(1.0f, i, before));
    EXPECT_EQ(0, i);
    // Continues on the flat segment: solved linearly, no division by zero.
    ExpectPoint({3, 2}, s.PointASurf(4.0f, i, before));
    EXPECT_EQ(1, i);
    EXPECT_NEAR(2.0f, before, tv::test::kGeomEps);
    ExpectPoint({4, 2}, s.PointASurf(100.0f, i, before));
}

TEST(Polygon2dUtilities, PointsAtADistance) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(2, p.trouveIndicePtDistantPt(0, {0, 0}, 1.5f, true));
    EXPECT_EQ(-1, p.trouveIndicePtDistantPt(0, {0, 0}, 10.0f, true));
    EXPECT_EQ(2, p.trouveIndicePtDistantPtEnLongueurDev(0, 1.5f, true));
    EXPECT_EQ(3, p.trouveIndicePtDistantPtEnLongueurDev(0, 10.0f, true));
    EXPECT_EQ(0, p.trouveIndicePtDistantPtEnLongueurDev(3, 10.0f, false));
    EXPECT_EQ(-1, t_polygone_2d().trouveIndicePtDistantPtEnLongueurDev(0, 1.0f, true));

    bool tooShort = false;
    ExpectPoint({2.5f, 0}, p.trouvePtDistantPtEnLongueurDev(1, 1.5f, true, true, tooShort));
    EXPECT_FALSE(tooShort);
    ExpectPoint({3, 0}, p.trouvePtDistantPtEnLongueurDev(1, 5.0f, true, true, tooShort));
    EXPECT_TRUE(tooShort);
    ExpectPoint({1, 0}, p.trouvePtDistantPtEnLongueurDev(1, 0.0f, true, true, tooShort));
    EXPECT_FALSE(tooShort);

    // Closed square wraps past its end.
    const t_polygone_2d c = ClosedSquare();
    ExpectPoint({1, 0.5f}, c.trouvePtDistantPtEnLongueurDev(3, 2.5f, false, true, tooShort));
    EXPECT_FALSE(tooShort);
    ExpectPoint({0, 0.5f}, c.trouvePtDistantPtEnLongueurDev(0, 0.5f, false, false, tooShort));
    EXPECT_FALSE(tooShort);
    t_polygone_2d().trouvePtDistantPtEnLongueurDev(0, 1.0f, true, true, tooShort);
    EXPECT_TRUE(tooShort);
}

TEST(Polygon2dUtilities, SidesAtCorners) {
    t_liste_polygone_2d sides;
    t_liste_liste_indice indices;
    ClosedSquare().RetrouveCotesPoly(sides, 0, 45.0f, false, &indices);
    ASSERT_EQ(4, sides.Count());
    ASSERT_EQ(4, indices.Count());
    for (const auto& c : sides.items()) EXPECT_EQ(2, c->Count());
    EXPECT_EQ(3, indices.get_liste(3).At(0));
    EXPECT_EQ(0, indices.get_liste(3).At(1));  // past the closing duplicate

    sides.vider();
    Poly({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}).RetrouveCotesPoly(sides, 0, 45.0f, true, nullptr);
    ASSERT_EQ(2, sides.Count());
    EXPECT_EQ(3, sides[0]->Count());
    EXPECT_EQ(3, sides[1]->Count());

    // No corner: the whole polyline.
    sides.vider();
    Poly({{0, 0}, {1, 0}, {2, 0}}).RetrouveCotesPoly(sides, 0, 45.0f, false, nullptr);
    ASSERT_EQ(1, sides.Count());
    EXPECT_EQ(3, sides[0]->Count());

    // Limiting to two sides keeps the two sharpest turns.
    sides.vider();
    Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}).RetrouveCotesPoly(sides, 2, 45.0f, false, nullptr);
    EXPECT_EQ(2, sides.Count());
}

TEST(Polygon2dUtilities, ParallelSideAndFrame) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 1}, {3, 1}, {3, 4}});
    EXPECT_EQ(1, p.IndiceCoteParallele({-1, 0.01f}));
    EXPECT_EQ(2, p.IndiceCoteParallele({0, 1}));
    EXPECT_EQ(0, Poly({{0, 0}}).IndiceCoteParallele({0, 1}));

    t_cadre c{1, 2, 2, 3, 1, 1};
    p.UpdateCadre(c);
    EXPECT_EQ(0.0f, c.minX);
    EXPECT_EQ(0.0f, c.minY);
    EXPECT_EQ(3.0f, c.MaxX);
    EXPECT_EQ(4.0f, c.MaxY);
    EXPECT_EQ(3.0f, c.largeur);
    EXPECT_EQ(4.0f, c.hauteur);
}
