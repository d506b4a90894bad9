// Copies between planar and spatial polygons, camber and draft of a spatial
// profile, prolonging its ends, and the bounding boxes of polygons and lists.
#include <gtest/gtest.h>

#include <memory>

#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "geometry/tests/polygon_3d_fixtures.h"
#include "testsupport/approx.h"

using tv::test::ObjectNear;
using tv::test::Poly3;

TEST(Polygon3dUtilities, CopiesBetweenPlanarAndSpatial) {
    const t_polygone_3d p3 = Poly3({{1, 2, 3}, {4, 5, 6}});
    t_polygone_2d p2;
    p2.Ajouter({9, 9});
    // The copy replaces the earlier point (9,9) and keeps x and y. The developed length is
    // recomputed: (1,2) to (4,5) is 3·√2.
    p2.CopyFromPoly3D(p3);
    ASSERT_EQ(2, p2.Count());
    EXPECT_TRUE(ObjectNear(t_vect2{4, 5}, p2[1]));
    EXPECT_FLOAT_EQ(3.0f, p2.longueur_dev() / std::sqrt(2.0f));  // measures follow the new points

    t_polygone_3d back = Poly3({{7, 7, 7}, {8, 8, 8}, {9, 9, 9}});
    // Copying back replaces all three points and sets z to 0.
    back.CopyFromPoly2D(p2);
    ASSERT_EQ(2, back.Count());
    EXPECT_TRUE(ObjectNear(t_vect3{1, 2, 0}, back[0]));
}

TEST(Polygon3dUtilities, CamberAndDraft) {
    float camber = -1, draft = -1;
    // The chord has length 4, and the largest offset from it is 1, at abscissa 1. So camber = 1/4
    // and draft = 1/4.
    Poly3({{0, 0, 0}, {1, 0, 1}, {4, 0, 0}}).CalculerCamberDraft(camber, draft);
    EXPECT_FLOAT_EQ(0.25f, camber);
    EXPECT_FLOAT_EQ(0.25f, draft);
    // A straight profile has no offset, so both values are 0.
    Poly3({{0, 0, 0}, {4, 0, 0}}).CalculerCamberDraft(camber, draft);
    EXPECT_EQ(0.0f, camber);
    EXPECT_EQ(0.0f, draft);
    // A closed profile has no chord: zeros rather than NaN.
    Poly3({{0, 0, 0}, {1, 1, 0}, {0, 0, 0}}).CalculerCamberDraft(camber, draft);
    EXPECT_EQ(0.0f, camber);
}

TEST(Polygon3dUtilities, ProlongEnds) {
    t_polygone_3d p = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 0, 2}});
    // When the last flag is false, the end points are moved outward along their end segments:
    // (0,0,0) goes to (-1,0,0) and (1,0,2) goes to (1,0,3).
    p.prolongerDe(1.0f, true, true, false);
    EXPECT_TRUE(tv::test::PointsNear(p.points(), {{-1, 0, 0}, {1, 0, 0}, {1, 0, 3}}));
    // When the last flag is true, a new point (-1.5,0,0) is inserted before the first point
    // instead. The end is left as it is because its flag is false.
    p.prolongerDe(0.5f, true, false, true);
    EXPECT_TRUE(tv::test::PointsNear(p.points(), {{-1.5f, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {1, 0, 3}}));
    t_polygone_3d single = Poly3({{1, 1, 1}});
    // A single point has no segment to follow, so nothing is added.
    single.prolongerDe(1.0f, true, true, true);
    EXPECT_EQ(1, single.Count());
}

TEST(Polygon3dUtilities, BoundingBoxes) {
    t_vect3 mini{}, maxi{};
    const t_polygone_3d p = Poly3({{1, -2, 3}, {-1, 5, 0}});
    // When the last flag is true, the box is reset and then takes the per-axis minimum and maximum
    // over all points.
    p.GetCadre(mini, maxi, true);
    EXPECT_TRUE(ObjectNear(t_vect3{-1, -2, 0}, mini));
    EXPECT_TRUE(ObjectNear(t_vect3{1, 5, 3}, maxi));
    t_vect3 a{-10, 0, 0}, b{0, 0, 10};
    p.GetCadre(a, b, false);  // widens the given box
    EXPECT_TRUE(ObjectNear(t_vect3{-10, -2, 0}, a));
    EXPECT_TRUE(ObjectNear(t_vect3{1, 5, 10}, b));
    // After a reset with no points, the box stays inverted, at 1e10 and -1e10.
    t_polygone_3d().GetCadre(mini, maxi, true);
    EXPECT_FLOAT_EQ(1e10f, mini[0]);
    EXPECT_FLOAT_EQ(-1e10f, maxi[2]);

    t_liste_polygone_3d list;
    list.GetCadre(mini, maxi);
    EXPECT_FLOAT_EQ(1e10f, mini[1]);  // the inverted box of an empty list
    EXPECT_FLOAT_EQ(-1e10f, maxi[1]);
    list.Ajouter(std::make_unique<t_polygone_3d>(p));
    list.Ajouter(std::make_unique<t_polygone_3d>(Poly3({{0, 0, -4}})));
    // The list's box is the union of its polygons' boxes; z = -4 comes from the second polygon.
    list.GetCadre(mini, maxi);
    EXPECT_TRUE(ObjectNear(t_vect3{-1, -2, -4}, mini));
    EXPECT_TRUE(ObjectNear(t_vect3{1, 5, 3}, maxi));

    t_liste_polygone_2d plans;
    t_cadre empty = plans.cadre();
    EXPECT_EQ(0.0f, empty.largeur);
    plans.Ajouter(nullptr);
    auto a2 = std::make_unique<t_polygone_2d>();
    a2->Ajouter({0, 0});
    a2->Ajouter({1, 2});
    plans.Ajouter(std::move(a2));
    auto b2 = std::make_unique<t_polygone_2d>();
    b2->Ajouter({-3, 1});
    plans.Ajouter(std::move(b2));
    // The null entry does not change the box. The width is 1 - (-3) = 4 and the height is 2 - 0 =
    // 2.
    const t_cadre c = plans.cadre();
    EXPECT_EQ(-3.0f, c.minX);
    EXPECT_EQ(2.0f, c.MaxY);
    EXPECT_EQ(4.0f, c.largeur);
    EXPECT_EQ(2.0f, c.hauteur);
}
