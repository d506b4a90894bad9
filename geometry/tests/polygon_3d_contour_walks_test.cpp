// Spatial polylines: the point at a straight-line distance along the contour,
// the sharpest vertex, fragments between two points, the way round a closed
// outline avoiding a point, and the local frame of a roughly planar outline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/errors.h"
#include "geometry/polygon_3d_searches.h"
#include "geometry/tests/polygon_3d_fixtures.h"

using tv::test::ObjectNear;
using tv::test::Points;
using tv::test::PointsNear;
using tv::test::Poly3;

namespace {

// Closed unit square, counter-clockwise seen from +z, closing point repeated.
t_polygone_3d SquareOutline(float side) {
    return Poly3({{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}, {0, 0, 0}});
}

// A closed ellipse of half-axes 4 (x) and 1 (y) in z = 0, 16 distinct points.
t_polygone_3d Ellipse() {
    t_polygone_3d p;
    for (int k = 0; k < 16; ++k) {
        const double a = 2.0 * M_PI * k / 16.0;
        p.ajouter(t_vect3{float(4.0 * std::cos(a)), float(std::sin(a)), 0.0f});
    }
    p.fermer();
    return p;
}

}  // namespace

TEST(Polygon3dContourWalks, PointAtAStraightLineDistance) {
    struct Case {
        const char* what;
        t_polygone_3d poly;
        t_vect3 ref;
        float distance;
        int start;
        bool forwards;
        bool closed;  // skip the closing point and wrap
        t_vect3 want;
    };
    const std::vector<Case> cases = {
        {"forwards along the first side", SquareOutline(10), {0, 0, 0}, 5, 0, true, true, {5, 0, 0}},
        {"backwards wraps to the last side", SquareOutline(10), {0, 0, 0}, 5, 0, false, true, {0, 5, 0}},
        {"past a corner", SquareOutline(10), {0, 0, 0}, 12, 0, true, true, {10, std::sqrt(44.0f), 0}},
        {"backwards from the far corner", SquareOutline(10), {10, 10, 0}, 5, 2, false, true, {10, 5, 0}},
        {"reference off the polyline",
         Poly3({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}}),
         {2, 3, 0},
         5,
         0,
         true,
         false,
         {6, 0, 0}},
        {"coincident vertices are stepped over",
         Poly3({{0, 0, 0}, {0, 0, 0}, {0, 0, 4}, {0, 0, 4}, {0, 0, 8}}),
         {0, 0, 0},
         6,
         0,
         true,
         false,
         {0, 0, 6}},
    };
    for (const Case& c : cases) {
        t_vect3 got{-1, -1, -1};
        ASSERT_TRUE(TrouvePtDistantSurContour(c.poly, c.ref, c.distance, c.start, c.forwards, c.closed,
                                              c.closed, got))
            << c.what;
        EXPECT_TRUE(ObjectNear(got, c.want, 1e-5)) << c.what;
        EXPECT_NEAR(std::hypot(got[0] - c.ref[0], got[1] - c.ref[1], got[2] - c.ref[2]), c.distance, 1e-4)
            << c.what;
    }

    // Every vertex within the distance: false, the output untouched.
    const t_polygone_3d shortLine = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    t_vect3 untouched{7, 7, 7};
    EXPECT_FALSE(TrouvePtDistantSurContour(shortLine, {0, 0, 0}, 5, 0, true, false, false, untouched));
    EXPECT_EQ(untouched, (t_vect3{7, 7, 7}));
    EXPECT_FALSE(
        TrouvePtDistantSurContour(SquareOutline(1), {0.5f, 0.5f, 0}, 3, 2, true, true, true, untouched));
    EXPECT_THROW(TrouvePtDistantSurContour(shortLine, {0, 0, 0}, 1, 3, true, false, false, untouched),
                 EListError);
}

TEST(Polygon3dContourWalks, SharpestVertex) {
    struct Case {
        const char* what;
        t_polygone_3d poly;
        bool closed;
        int want;
        float angle;
    };
    const std::vector<Case> cases = {
        {"open elbow", Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1.2f, 0}}), false, 1, float(M_PI / 2)},
        {"closed square: first of equal turns", SquareOutline(1), true, 0, float(M_PI / 2)},
        {"open square: the ends are not candidates", SquareOutline(1), false, 1, float(M_PI / 2)},
        {"straight line", Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), false, -1, 0},
        {"too few points (open)", Poly3({{0, 0, 0}, {1, 0, 0}}), false, -1, 0},
        {"too few points (closed)", Poly3({{0, 0, 0}}), true, -1, 0},
        {"empty", Poly3({}), true, -1, 0},
    };
    for (const Case& c : cases) {
        float angle = -1;
        EXPECT_EQ(TrouveIndicePtAnglePlusImportant(c.poly, c.closed, angle), c.want) << c.what;
        EXPECT_NEAR(angle, c.angle, 1e-6) << c.what;
    }
}

TEST(Polygon3dContourWalks, FragmentBetweenTheVerticesNearestTwoPoints) {
    const t_polygone_3d sq = SquareOutline(1);
    EXPECT_TRUE(PointsNear(Points(*fragmentPoint(sq, {1, 0.1f, 0}, {0, 0.9f, 0})),
                           {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    // From a later vertex to an earlier one: the way round through the start.
    EXPECT_TRUE(PointsNear(Points(*fragmentPoint(sq, {0.05f, 1, 0}, {1, 0.05f, 0})),
                           {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}}));
    // Both ends at the start vertex: the whole outline.
    EXPECT_EQ(fragmentPoint(sq, {0, 0, 0}, {0, 0, 0})->Count(), 5);
    EXPECT_EQ(fragmentPoint(Poly3({}), {0, 0, 0}, {1, 1, 1})->Count(), 0);
}

TEST(Polygon3dContourWalks, WayRoundAClosedOutlineAvoidsAPoint) {
    const t_polygone_3d sq = SquareOutline(1);
    const t_vect3 near0{-0.1f, -0.1f, 0}, near1{1.1f, -0.1f, 0}, near2{1.1f, 1.1f, 0}, near3{-0.1f, 1.1f, 0};
    struct Case {
        t_vect3 deb, fin, avoid;
        std::vector<t_vect3> want;
    };
    const std::vector<Case> cases = {
        {near0, near2, near1, {near0, {0, 1, 0}, near2}}, {near0, near2, near3, {near0, {1, 0, 0}, near2}},
        {near2, near0, near3, {near2, {1, 0, 0}, near0}}, {near2, near0, near1, {near2, {0, 1, 0}, near0}},
        {near3, near1, near2, {near3, {0, 0, 0}, near1}}, {near1, near1, near2, {near1, near1}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        t_liste_vect3 out;
        out.ajouter({9, 9, 9});  // what the list held is kept
        FillPolyFragmentPoint(sq, cases[k].deb, cases[k].fin, cases[k].avoid, out);
        std::vector<t_vect3> want{{9, 9, 9}};
        want.insert(want.end(), cases[k].want.begin(), cases[k].want.end());
        EXPECT_TRUE(PointsNear(Points(out), want)) << "case " << k;
    }
    t_liste_vect3 out;
    FillPolyFragmentPoint(Poly3({}), near0, near1, near2, out);
    EXPECT_TRUE(PointsNear(Points(out), {near0, near1}));
}

TEST(Polygon3dContourWalks, LocalProjectionFrame) {
    // In z = 0: u along the long axis when the reference leans that way.
    t_vect3 u{1, 0.2f, 0}, v{0, 1, 0}, n{};
    FindRepereProjectionLocale(Ellipse(), u, v, n);
    EXPECT_TRUE(ObjectNear(u, t_vect3{1, 0, 0}, 1e-5));
    EXPECT_TRUE(ObjectNear(v, t_vect3{0, 1, 0}, 1e-5));
    EXPECT_TRUE(ObjectNear(n, t_vect3{0, 0, 1}, 1e-5));

    // A reference across the long axis picks the short axis, turned like it.
    u = {0.1f, -1, 0};
    v = {1, 0, 0};
    FindRepereProjectionLocale(Ellipse(), u, v, n);
    EXPECT_TRUE(ObjectNear(u, t_vect3{0, -1, 0}, 1e-5));
    EXPECT_TRUE(ObjectNear(v, t_vect3{1, 0, 0}, 1e-5));
    EXPECT_TRUE(ObjectNear(n, t_vect3{0, 0, 1}, 1e-5));

    // Tilted by 30 degrees about x: the normal follows.
    t_polygone_3d tilted = Ellipse();
    tilted.rotate(float(M_PI / 6), {1, 0, 0});
    u = {1, 0, 0};
    v = {0, 1, 0};
    FindRepereProjectionLocale(tilted, u, v, n);
    EXPECT_TRUE(ObjectNear(n, t_vect3{0, -0.5f, float(std::sqrt(3.0) / 2)}, 1e-5));
    EXPECT_NEAR(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], 0.0, 1e-6);

    // Fewer than five points: unchanged.
    u = {3, 0, 0};
    v = {0, 3, 0};
    n = {0, 0, 3};
    FindRepereProjectionLocale(Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), u, v, n);
    EXPECT_EQ(u, (t_vect3{3, 0, 0}));
    EXPECT_EQ(v, (t_vect3{0, 3, 0}));
    EXPECT_EQ(n, (t_vect3{0, 0, 3}));
}
