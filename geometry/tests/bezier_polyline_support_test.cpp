// The polyline reductions the Bezier fitting and smoothing rely on: the
// polygon's Douglas-Peucker reduction and end tangents as they call them,
// and their own removal of flat vertices.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/bezier_polyline_support.h"
#include "testsupport/geometry_builders.h"

using namespace tv::bezier_support;

namespace {

using tv::test::Poly;

}  // namespace

TEST(BezierPolylineSupport, DouglasPeuckerKeepsEndsFarPointsAndForcedOnes) {
    t_polygone_2d line;
    for (int i = 0; i < 1000; ++i) line.Ajouter({float(i), 0.001f * float(i % 3)});
    t_polygone_2d r;
    EXPECT_EQ(line.simplifier_douglas_peucker(r, false, nullptr, nullptr, 0.0f, 0.01f), 2);
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(r[1], line.dernier());

    const t_polygone_2d bump = Poly({{0, 0}, {1, 0.05f}, {2, 1}, {3, 0.05f}, {4, 0}});
    EXPECT_EQ(bump.simplifier_douglas_peucker(r, false, nullptr, nullptr, 0.0f, 0.5f), 3);
    EXPECT_EQ(r[1], (t_vect2{2, 1}));
    t_liste_Boolean forces{false, true, false};  // shorter than the polyline: only its indices count
    EXPECT_EQ(bump.simplifier_douglas_peucker(r, false, nullptr, &forces, 0.0f, 0.5f), 4);
    EXPECT_EQ(r[1], (t_vect2{1, 0.05f}));

    EXPECT_EQ(Poly({{0, 0}, {1, 1}}).simplifier_douglas_peucker(r, false, nullptr, nullptr, 0.0f, 0.5f), 0);
    EXPECT_EQ(r.Count(), 2);
}

TEST(BezierPolylineSupport, FlatVerticesGoOnlyWhenTheirNeighboursAreClose) {
    // Dense nearly straight run: a vertex goes while its neighbours are within
    // a fiftieth of the frame's diagonal, so about every other one.
    t_polygone_2d dense;
    for (int i = 0; i <= 100; ++i) dense.Ajouter({float(i) * 0.01f, 0.00001f * float(i % 2)});
    dense.Ajouter({1, 1});
    RemoveFlatVertices(dense, 0.5f);
    EXPECT_LT(dense.Count(), 60);
    EXPECT_GT(dense.Count(), 40);
    EXPECT_EQ(dense.premier(), (t_vect2{0, 0}));
    EXPECT_EQ(dense.dernier(), (t_vect2{1, 1}));
    // A small turn between far neighbours stays.
    t_polygone_2d loin = Poly({{0, 0}, {50, 0.1f}, {100, 0}, {100, 100}});
    RemoveFlatVertices(loin, 0.5f);
    EXPECT_EQ(loin.Count(), 4);
    // No threshold: nothing happens.
    t_polygone_2d nothing = Poly({{0, 0}, {0.1f, 0}, {0.2f, 0}});
    RemoveFlatVertices(nothing, 0.0f);
    EXPECT_EQ(nothing.Count(), 3);
}

TEST(BezierPolylineSupport, EndTangentsSkipRepeatedPoints) {
    const t_polygone_2d p = Poly({{1, 1}, {1, 1}, {4, 5}, {6, 5}, {6, 5}});
    EXPECT_EQ(p.GetTangenteExtremite(true), (t_vect2{3, 4}));
    EXPECT_EQ(p.GetTangenteExtremite(false), (t_vect2{-2, 0}));
    EXPECT_EQ(Poly({{1, 1}}).GetTangenteExtremite(true), (t_vect2{0, 0}));
}
