// Tangents, normals, bisectors and turning angles of the planar polygon,
// and the tangent of the spatial polyline.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "foundation/errors.h"
#include "foundation/single_precision.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

namespace {

using tv::test::ObjectNear;

using tv::test::Poly;

constexpr float kRac2 = 0.70710678f;
using tv::geom::kPi;

}  // namespace

TEST(Polygon2dTangents, TangentsAtVerticesAndEnds) {
    const t_polygone_2d corner = Poly({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(ObjectNear(t_vect2{kRac2, kRac2}, corner.GetTangenteLocale(1, false, false)));
    // Ends of an open polyline: the one segment there.
    EXPECT_TRUE(ObjectNear(t_vect2{1, 0}, corner.GetTangenteLocale(0, false, false)));
    // A fold-back: the left normal of the incoming direction (2D), the
    // incoming direction itself (3D).
    const t_polygone_2d back = Poly({{0, 0}, {1, 0}, {0, 0}});
    EXPECT_TRUE(ObjectNear(t_vect2{0, 1}, back.GetTangenteLocale(1, false, false)));
    t_polygone_3d back3;
    for (const t_vect3 v : {t_vect3{0, 0, 0}, t_vect3{0, 0, 2}, t_vect3{0, 0, 0}}) back3.ajouter(v);
    EXPECT_TRUE(ObjectNear(t_vect3{0, 0, 1}, back3.GetTangenteLocale(1, false, false, 0)));

    t_polygone_3d corner3;
    for (const t_vect3 v : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 0, 3}}) corner3.ajouter(v);
    EXPECT_TRUE(ObjectNear(t_vect3{1, 0, 0}, corner3.GetTangenteLocale(1, false, false, -1)));
    EXPECT_TRUE(ObjectNear(t_vect3{0, 0, 1}, corner3.GetTangenteLocale(1, false, false, 1)));
    EXPECT_TRUE(ObjectNear(t_vect3{kRac2, 0, kRac2}, corner3.GetTangenteLocale(1, false, false, 0)));
    EXPECT_THROW(corner3.GetTangenteLocale(3, false, false, 0), EListError);

    const t_polygone_2d square = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    EXPECT_TRUE(ObjectNear(t_vect2{0, 1}, square.GetTangenteAp(1)));
    EXPECT_TRUE(ObjectNear(t_vect2{1, 0}, square.GetTangenteAp(4)));  // past the closing point

    const t_polygone_2d duplicates = Poly({{0, 0}, {0, 0}, {3, 0}, {3, 4}, {3, 4}});
    EXPECT_TRUE(ObjectNear(t_vect2{3, 0}, duplicates.GetTangenteExtremite(true)));
    EXPECT_TRUE(
        ObjectNear(t_vect2{0, -4}, duplicates.GetTangenteExtremite(false)));  // back into the polyline
    EXPECT_TRUE(ObjectNear(t_vect2{0, 0}, Poly({{1, 1}}).GetTangenteExtremite(true)));

    const t_polygone_2d textLine = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}});
    EXPECT_TRUE(ObjectNear(t_vect2{2, 0}, textLine.TrouveTgteAtIndice(1, 0.9f)));
    EXPECT_TRUE(
        ObjectNear(t_vect2{4, 1}, textLine.TrouveTgteAtIndice(1, 2.5f)));  // backward stops at index 0
    EXPECT_TRUE(ObjectNear(t_vect2{1, 0}, Poly({{5, 5}}).TrouveTgteAtIndice(0, 1.0f)));
}

TEST(Polygon2dTangents, LeftNormals) {
    const t_polygone_2d corner = Poly({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(ObjectNear(t_vect2{0, 1}, corner.GetPerpLocale(0, false, false)));
    EXPECT_TRUE(ObjectNear(t_vect2{-1, 0}, corner.GetPerpLocale(2, false, false)));
    EXPECT_TRUE(ObjectNear(t_vect2{-1, 0}, corner.GetPerpLocale(1, false, true)));
    // Inner vertex: the incoming normal turned by half the turn.
    EXPECT_TRUE(ObjectNear(t_vect2{-kRac2, kRac2}, corner.GetPerpLocale(1, false, false)));
    EXPECT_TRUE(ObjectNear(t_vect2{0, 0}, t_polygone_2d().GetPerpLocale(0, false, false)));

    const t_polygone_2d square = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    // Closed: the first point's previous point is the one before the closing copy.
    EXPECT_TRUE(ObjectNear(t_vect2{kRac2 * 2, kRac2 * 2}, square.GetPerpLocale(0, true, false)));
    EXPECT_TRUE(ObjectNear(t_vect2{0, 2}, square.GetPerpLocalePolyFerme(0, false)));
    EXPECT_TRUE(ObjectNear(t_vect2{2, 0}, square.GetPerpLocalePolyFerme(0, true)));
}

TEST(Polygon2dTangents, Bisectors) {
    const t_polygone_2d trigo = Poly({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    // A straight vertex: the outward (right-hand) normal.
    EXPECT_TRUE(ObjectNear(t_vect2{0, -1}, trigo.GetVecteurBissectriceExterieur(1)));
    EXPECT_TRUE(ObjectNear(t_vect2{kRac2, -kRac2}, trigo.GetVecteurBissectriceExterieur(2)));
    t_polygone_2d clockwise(trigo);
    clockwise.inverser();
    EXPECT_TRUE(ObjectNear(t_vect2{0, -1}, clockwise.GetVecteurBissectriceExterieur(4)));

    const t_polygone_2d open = Poly({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(ObjectNear(t_vect2{0, -1}, open.GetVecteurBissectricePolyOuvert(0)));
    EXPECT_TRUE(ObjectNear(t_vect2{kRac2, -kRac2}, open.GetVecteurBissectricePolyOuvert(1)));
    EXPECT_TRUE(ObjectNear(t_vect2{1, 0}, open.GetVecteurBissectricePolyOuvert(2)));
}

TEST(Polygon2dTangents, SharpestVertexOfARange) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {2, 0.2f}, {3, 0.2f}, {3, 1.2f}, {4, 1.2f}});
    std::int32_t id = -1;
    EXPECT_NEAR(kPi / 2, p.AngleAuPointMax(id, -1, -1, false, false), 1e-6);
    EXPECT_EQ(3, id);
    // Vertices whose bisector is far from the wanted direction are passed over.
    const float a = p.AngleAuPointMax(id, 0, 5, false, false, {0, 1}, 0.3f);
    EXPECT_EQ(1, id);
    EXPECT_NEAR(0.19739556f, a, 1e-6);
    // A range of straight vertices: 0 and index 0, not the range start.
    const t_polygone_2d line = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_EQ(0.0f, line.AngleAuPointMax(id, 1, 3, false, false));
    EXPECT_EQ(0, id);
    EXPECT_NEAR(kPi / 2, p.AngleAuPointMax(false), 1e-6);
}

TEST(Polygon2dTangents, TurningAngles) {
    const t_polygone_2d square = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    EXPECT_NEAR(2 * kPi, square.GetAngleRotationTotal({0.5f, 0.5f}), tv::test::kGeomEps);
    t_polygone_2d inverse(square);
    inverse.inverser();
    EXPECT_NEAR(-2 * kPi, inverse.GetAngleRotationTotal({0.5f, 0.5f}), tv::test::kGeomEps);
    EXPECT_NEAR(0.0, square.GetAngleRotationTotal({3, 3}), tv::test::kGeomEps);
    EXPECT_EQ(0.0f, Poly({{1, 1}}).GetAngleRotationTotal({0, 0}));

    // Left, right, right: the running sum goes up to pi/2 then down to -pi/2.
    const t_polygone_2d zigzag = Poly({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 0}});
    float mini = 1, maxi = -1;
    EXPECT_NEAR(-kPi / 2, zigzag.GetChgtAngle(mini, maxi), 1e-6);
    EXPECT_NEAR(-kPi / 2, mini, 1e-6);
    EXPECT_NEAR(kPi / 2, maxi, 1e-6);
    EXPECT_EQ(0.0f, Poly({{0, 0}, {1, 0}}).GetChgtAngle(mini, maxi));
    EXPECT_EQ(0.0f, mini);
    EXPECT_NEAR(-kPi / 2, zigzag.GetChgtAngle(), 1e-6);
}
