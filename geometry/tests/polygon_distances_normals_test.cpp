// Spatial polylines: projections on a plane, distances to points, between
// polylines and to lists, points at a distance, the mean plane and the mean
// normal; distance statistics of planar polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/errors.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "geometry/tests/polygon_3d_fixtures.h"
#include "testsupport/approx.h"

using tv::test::ObjectNear;
using tv::test::Points;
using tv::test::PointsNear;
using tv::test::Poly3;

namespace {

t_polygone_3d SquareZ0() {
    return Poly3({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
}

t_polygone_2d Poly2(const std::vector<t_vect2>& pts) {
    t_polygone_2d p;
    for (const t_vect2& v : pts) p.Ajouter(v);
    return p;
}

// A closed circle of radius r in the plane through c spanned by u and v.
t_polygone_3d Circle(int n, const t_vect3& c, const t_vect3& u, const t_vect3& v, float r) {
    t_polygone_3d p;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double cu = r * std::cos(a), sv = r * std::sin(a);
        p.ajouter({float(c[0] + cu * u[0] + sv * v[0]), float(c[1] + cu * u[1] + sv * v[1]),
                   float(c[2] + cu * u[2] + sv * v[2])});
    }
    p.fermer();
    return p;
}

}  // namespace

TEST(PolygonProjections, OnAPlaneAndIntoItsCoordinates) {
    t_polygone_3d p = Poly3({{1, 2, 3}, {-1, 0, 5}});
    const auto flat = p.ProjetePoly_Ortho_Sur_Plan_Retourne2D({0, 0, 1}, {0, 0, 1}, {2, 0, 0});
    EXPECT_EQ(flat->points(), (std::vector<t_vect2>{{1, 2}, {-1, 0}}));
    // A tilted frame: u along (1, 1, 0), normal +z, v = n x u.
    const auto tilted = p.ProjetePoly_Ortho_Sur_Plan_Retourne2D({0, 0, 0}, {0, 0, 1}, {1, 1, 0});
    const float h = float(1 / std::sqrt(2.0));
    EXPECT_TRUE(ObjectNear(tilted->points()[0], t_vect2{3 * h, h}));
    p.ProjetePoly_Ortho_Sur_Plan({0, 0, 1}, {0, 0, 1});
    EXPECT_EQ(p.points(), (std::vector<t_vect3>{{1, 2, 1}, {-1, 0, 1}}));
}

TEST(PolygonDistances, PointToPolyline) {
    const t_polygone_3d p = Poly3({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    struct Case {
        t_vect3 pt;
        int deb, fin;
        float dist;
        int indice;
    };
    const Case cases[] = {
        {{5, -2, 0}, 0, -1, 2, 0},
        {{12, 5, 0}, 0, -1, 2, 1},
        {{5, 11, 0}, 0, -1, 1, 2},
        {{5, 5, 3}, 0, -1, 5.83095f, 0},  // equally near four sides... the first wins
        {{5, 11, 0}, 0, 1, 11, 0},        // range limited to the first segment
        {{-1, -1, 0}, 0, -1, std::sqrt(2.0f), 0},
    };
    for (const Case& c : cases) {
        int indice = -7;
        EXPECT_NEAR(p.calculerDistanceMinPtPolyEtRetourneIndiceProche(c.pt, indice, c.deb, c.fin, false),
                    c.dist, 1e-5)
            << c.pt[0] << "," << c.pt[1];
        EXPECT_EQ(indice, c.indice);
        EXPECT_NEAR(p.calculerDistanceMinPtPolyEtRetourneIndiceProche(c.pt, indice, c.deb, c.fin, true),
                    c.dist * c.dist, 1e-4);
    }
    int indice = -1;
    EXPECT_FLOAT_EQ(
        Poly3({{1, 1, 1}}).calculerDistanceMinPtPolyEtRetourneIndiceProche({1, 1, 3}, indice, 0, -1, false),
        2);
    EXPECT_EQ(indice, 0);
    EXPECT_FLOAT_EQ(t_polygone_3d().calculerDistanceMinPtPoly({0, 0, 0}, true), 1e20f);
    EXPECT_FLOAT_EQ(p.calculerDistanceMinPtPoly({5, -3, 4}, false), 5);
    EXPECT_THROW(p.calculerDistanceMinPtPolyEtRetourneIndiceProche({0, 0, 0}, indice, 0, 9, false),
                 EListError);
}

TEST(PolygonDistances, PolylineToPolylineAndLists) {
    // Two skew segments crossing 1 apart: the closest points are inside
    // both segments, found by the segment refinement.
    const t_polygone_3d a = Poly3({{-5, 0, 0}, {5, 0, 0}});
    const t_polygone_3d b = Poly3({{0, -5, 1}, {0, 5, 1}});
    int ia = -9, ib = -9;
    t_vect3 pa{}, pb{};
    EXPECT_NEAR(a.calculerDistanceMinPolyPoly(b, ia, ib, pa, pb), 1.0f, 1e-6);
    EXPECT_EQ(ia, 0);
    EXPECT_EQ(ib, 0);
    EXPECT_TRUE(ObjectNear(pa, t_vect3{0, 0, 0}));
    EXPECT_TRUE(ObjectNear(pb, t_vect3{0, 0, 1}));

    // A vertex of the other polyline nearest: outputs on their own sides.
    const t_polygone_3d c = Poly3({{3, 2, 0}, {3, 4, 0}});
    EXPECT_NEAR(a.calculerDistanceMinPolyPoly(c, ia, ib, pa, pb), 2.0f, 1e-6);
    EXPECT_EQ(ia, 0);
    EXPECT_EQ(ib, 0);
    EXPECT_TRUE(ObjectNear(pb, t_vect3{3, 2, 0}));
    EXPECT_EQ(a.calculerDistanceMinPolyPoly(t_polygone_3d(), ia, ib, pa, pb), 1e10f);
    EXPECT_EQ(ia, -1);

    t_liste_polygone_3d list;
    float d2 = 0;
    int seg = 0;
    EXPECT_EQ(list.trouveIndicePolyPlusProche({0, 0, 0}, d2, seg), -1);
    EXPECT_EQ(d2, 1e20f);
    EXPECT_EQ(list.GetDistMinPoly(a), 1e20f);
    list.ajouter(std::make_unique<t_polygone_3d>(b));
    list.ajouter(nullptr);
    list.ajouter(std::make_unique<t_polygone_3d>(c));
    EXPECT_EQ(list.trouveIndicePolyPlusProche({3, 5, 0}, d2, seg), 2);
    EXPECT_FLOAT_EQ(d2, 1);
    EXPECT_EQ(seg, 0);
    EXPECT_NEAR(list.GetDistMinPoly(Poly3({{9, 9, 9}, {3, 1, 0}})), 1.0f, 1e-6);
    EXPECT_EQ(list.GetDistMinPoly(t_polygone_3d()), 1e20f);
}

TEST(PolygonDistances, PointsAtADistanceContinueTheWalk) {
    const t_polygone_3d p = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {1, 2, 2}});
    int index = 0;
    float walked = 0;
    EXPECT_TRUE(ObjectNear(p.calculerPointIntermediaireSurPoly(index, 1, 0.5f, walked), t_vect3{0.5f, 0, 0}));
    EXPECT_TRUE(ObjectNear(p.calculerPointIntermediaireSurPoly(index, 1, 2.0f, walked), t_vect3{1, 1, 0}));
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(walked, 1);
    EXPECT_TRUE(ObjectNear(p.calculerPointIntermediaireSurPoly(index, 1, 4.5f, walked), t_vect3{1, 2, 1.5f}));
    EXPECT_EQ(index, 2);
    // Walking backwards from the end.
    index = 3;
    walked = 0;
    EXPECT_TRUE(ObjectNear(p.calculerPointIntermediaireSurPoly(index, -1, 3, walked), t_vect3{1, 1, 0}));
    // Beyond the length: the end in the walking direction.
    EXPECT_EQ(p.calculerPointIntermediaireSurPoly(index, 1, 9, walked), (t_vect3{1, 2, 2}));
    EXPECT_EQ(p.calculerPointIntermediaireSurPoly(index, -1, 9, walked), (t_vect3{0, 0, 0}));
    index = 7;
    walked = 0;
    EXPECT_THROW(p.calculerPointIntermediaireSurPoly(index, 1, 1, walked), EListError);
}

TEST(PolygonNormals, MeanPlane) {
    t_vect3 bary, u, v, n;
    SquareZ0().GetPlanMoyen(bary, u, v, n, true, 0, 0);
    EXPECT_TRUE(ObjectNear(bary, t_vect3{1, 1, 0}));
    EXPECT_TRUE(ObjectNear(n, t_vect3{0, 0, 1}));
    const float h = float(1 / std::sqrt(2.0));
    EXPECT_TRUE(ObjectNear(u, t_vect3{-h, -h, 0}));  // towards the first farthest vertex, (0, 0)
    EXPECT_TRUE(ObjectNear(v, t_vect3{h, -h, 0}));   // n x u

    // Clockwise: the normal turns over.
    t_polygone_3d cw = SquareZ0();
    cw.inverser();
    cw.GetPlanMoyen(bary, u, v, n, true, 0, 0);
    EXPECT_TRUE(ObjectNear(n, t_vect3{0, 0, -1}));

    // Mode 1: u along the longest extent, turned by the chosen axis.
    const t_polygone_3d rect = Poly3({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    for (int axis = 0; axis < 7; ++axis) {
        rect.GetPlanMoyen(bary, u, v, n, true, 1, axis);
        const t_vect3 ref[7] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1}, {-1, 0, 0},
                                {0, -1, 0}, {0, 0, -1}, {1, 0, 0}};
        EXPECT_GE(u[0] * ref[axis][0] + u[1] * ref[axis][1] + u[2] * ref[axis][2], -1e-6) << axis;
        EXPECT_NEAR(u[0] * n[0] + u[1] * n[1] + u[2] * n[2], 0, 1e-6);
    }
    rect.GetPlanMoyen(bary, u, v, n, true, 1, 4);
    EXPECT_LE(u[1], 0.0f);
}

TEST(PolygonNormals, MeanNormal) {
    const float s = float(std::sqrt(0.5));
    struct Case {
        const char* what;
        t_polygone_3d poly;
        bool newMethod;
        t_vect3 ref, want;
    };
    const std::vector<Case> cases = {
        {"circle in z = 0", Circle(40, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3), true, {0, 0, 1}, {0, 0, 1}},
        {"turned towards the reference",
         Circle(40, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3),
         true,
         {0, 0, -1},
         {0, 0, -1}},
        {"old method", Circle(40, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3), false, {0, 0, 1}, {0, 0, 1}},
        {"tilted plane", Circle(25, {5, 5, 5}, {1, 0, 0}, {0, s, s}, 100), true, {0, 0, 1}, {0, -s, s}},
        {"square", SquareZ0(), true, {0, 0.1f, 1}, {0, 0, 1}},
        // No triangle at all: the reference direction, normalised, or +z.
        {"two points", Poly3({{0, 0, 0}, {1, 0, 0}}), true, {0, 3, 4}, {0, 0.6f, 0.8f}},
        {"nothing and no reference", Poly3({}), true, {0, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const t_vect3 got = c.poly.GetNormaleMoyenne(c.newMethod, c.ref);
        EXPECT_TRUE(ObjectNear(got, c.want, 1e-5)) << c.what;
        EXPECT_TRUE(std::isfinite(got[0]) && std::isfinite(got[1]) && std::isfinite(got[2])) << c.what;
    }
}

TEST(PolygonDistances, PlanarStatistics) {
    const t_polygone_2d p = Poly2({{0, 0}, {3, 4}, {3, 5}});
    EXPECT_FLOAT_EQ(p.DistPointsMax(), 5);
    EXPECT_FLOAT_EQ(p.DistPointsMoy(), 3);
    EXPECT_FLOAT_EQ(Poly2({{0, 0}, {3, 4}}).DistPointsMoy(), 5);
    EXPECT_FLOAT_EQ(Poly2({{1, 1}}).DistPointsMax(), 0);
    EXPECT_FLOAT_EQ(Poly2({{1, 1}}).DistPointsMoy(), 0);
    EXPECT_FLOAT_EQ(p.DistanceMinPtsPoly(Poly2({{10, 10}, {4, 4.5f}, {-1, 0}})), 1);
    EXPECT_FLOAT_EQ(p.DistanceMinPtsPoly(t_polygone_2d()), 1e10f);
}

TEST(PolygonModelProjection, PointsMoveOntoTheModel) {
    // A straight model: the inner points go to their nearest model points.
    t_polygone_2d p = Poly2({{0, 1}, {1, 1.2f}, {2, 0.8f}, {3, 1}});
    p.ProjetePolySurModele(0, 3, Poly2({{0, 0}, {3, 0}}), 0, 1, -1);
    EXPECT_EQ(p.points(), (std::vector<t_vect2>{{0, 1}, {1, 0}, {2, 0}, {3, 1}}));

    // A deep model: the points move along the normal of its chord.
    t_polygone_2d q = Poly2({{0, 0}, {0.5f, 0.3f}, {1.5f, 0.4f}, {3, 0}});
    q.ProjetePolySurModele(0, 3, Poly2({{0, 0}, {1, -1}, {2, -1}, {3, 0}}), 0, 3, -1);
    EXPECT_TRUE(ObjectNear(q.points()[1], t_vect2{0.5f, -0.5f}, 1e-5));
    EXPECT_TRUE(ObjectNear(q.points()[2], t_vect2{1.5f, -1}, 1e-5));

    // A corner of the model is matched with the polyline's corner: it lands
    // on the model's corner and each side goes onto its own model side.
    t_polygone_2d r = Poly2({{0, 0.1f}, {1, 0.1f}, {1.9f, 0.1f}, {1.9f, 1}, {1.9f, 2}});
    r.ProjetePolySurModele(0, 4, Poly2({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}), 0, 4, -1);
    EXPECT_TRUE(ObjectNear(r.points()[2], t_vect2{2, 0}, 1e-5));
    EXPECT_NEAR(r.points()[1][1], 0, tv::test::kGeomEps);
    EXPECT_NEAR(r.points()[3][0], 2, tv::test::kGeomEps);
    EXPECT_EQ(r.points()[0], (t_vect2{0, 0.1f}));
    EXPECT_EQ(r.points()[4], (t_vect2{1.9f, 2}));

    EXPECT_THROW(p.ProjetePolySurModele(0, 9, Poly2({{0, 0}, {3, 0}}), 0, 1, 0), EListError);
}
