// Union of planar polygons, chord resampling, loop removal and end tangents.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/errors.h"
#include "geometry/polygon_2d.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

namespace {

using tv::test::Poly;

t_polygone_2d Carre(float x0, float y0, float cote) {
    return Poly({{x0, y0}, {x0 + cote, y0}, {x0 + cote, y0 + cote}, {x0, y0 + cote}, {x0, y0}});
}

void ExpectPoint(const t_vect2& want, const t_vect2& got, float tol = 1e-5f) {
    EXPECT_NEAR(want[0], got[0], tol);
    EXPECT_NEAR(want[1], got[1], tol);
}

void ExpectPoints(const std::vector<t_vect2>& expected, const t_polygone_2d& p, float tol = 1e-5f) {
    ASSERT_EQ(static_cast<std::int32_t>(expected.size()), p.Count()) << p.ToText(true);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ExpectPoint(expected[i], p[static_cast<std::int32_t>(i)], tol);
}

// Corners of a closed outline, as a set, ignoring the start point.
bool ContainsVertex(const t_polygone_2d& p, const t_vect2& v, float tol = 1e-4f) {
    for (std::int32_t i = 0; i < p.Count(); ++i)
        if (std::fabs(p[i][0] - v[0]) < tol && std::fabs(p[i][1] - v[1]) < tol) return true;
    return false;
}

}  // namespace

TEST(PolygonUnion, OverlappingSquaresGiveTheEightVertexOutline) {
    for (const float scale : {1.0f, 1000.0f}) {
        SCOPED_TRACE(scale);
        const t_polygone_2d a = Carre(0, 0, 2 * scale);
        const t_polygone_2d b = Carre(scale, scale, 2 * scale);
        const auto u = a.sommePoly(b);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->Count(), 9);  // eight vertices, closed
        EXPECT_TRUE(u->IsFerme(1e-5f));
        EXPECT_NEAR(u->surface(), 7.0f * scale * scale, 1e-4f * scale * scale);
        for (const t_vect2& v :
             std::vector<t_vect2>{{0, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 2}, {0, 2}})
            EXPECT_TRUE(ContainsVertex(*u, {v[0] * scale, v[1] * scale}, 1e-4f * scale))
                << v[0] << "," << v[1];
    }
}

TEST(PolygonUnion, NoCrossingGivesNoUnion) {
    EXPECT_EQ(Carre(0, 0, 1).sommePoly(Carre(5, 5, 1)), nullptr);  // disjoint
    EXPECT_EQ(Carre(0, 0, 4).sommePoly(Carre(1, 1, 1)), nullptr);  // one inside the other
    EXPECT_EQ(t_polygone_2d().sommePoly(Carre(0, 0, 1)), nullptr);
}

TEST(PolygonUnion, AdjacencyOfEdges) {
    struct Case {
        const char* nom;
        t_polygone_2d other;
        bool adjacent;
    };
    const t_polygone_2d square = Carre(0, 0, 1);
    const std::vector<Case> testCase = [] {
        std::vector<Case> v;
        v.push_back({"whole edge", Carre(1, 0, 1), true});
        v.push_back({"half edge", Carre(1, 0.5f, 1), true});
        v.push_back({"corner only", Carre(1, 1, 1), false});
        v.push_back({"same line, apart", Carre(1, 2, 1), false});
        v.push_back({"small square on the edge", Carre(1, 0.25f, 0.5f), true});
        return v;
    }();
    for (const Case& c : testCase) EXPECT_EQ(square.polygoneEstAdjacent(c.other), c.adjacent) << c.nom;
}

TEST(PolygonUnion, SquaresSharingAnEdgeGiveTheRectangle) {
    const t_polygone_2d a = Carre(0, 0, 1);
    // The other square in both turning senses.
    const t_polygone_2d b = Carre(1, 0, 1);
    t_polygone_2d bInverse(b);
    bInverse.inverser();
    for (const t_polygone_2d* other : std::vector<const t_polygone_2d*>{&b, &bInverse}) {
        const auto u = a.sommePolyAdjacents(*other);
        ASSERT_NE(u, nullptr);
        EXPECT_TRUE(u->IsFerme(1e-5f));
        EXPECT_NEAR(u->surface(), 2.0f, tv::test::kGeomEps);
        for (const t_vect2& v : std::vector<t_vect2>{{0, 0}, {2, 0}, {2, 1}, {0, 1}})
            EXPECT_TRUE(ContainsVertex(*u, v)) << u->ToText(true);
        for (std::int32_t i = 0; i < u->Count(); ++i)
            EXPECT_TRUE(u->get_element(i)[1] == 0.0f || u->get_element(i)[1] == 1.0f) << u->ToText(true);
    }
    EXPECT_EQ(a.sommePolyAdjacents(Carre(1, 1, 1)), nullptr);  // corner only
    t_polygone_2d open = Carre(1, 0, 1);
    open.supprimer_element(4);
    EXPECT_EQ(a.sommePolyAdjacents(open), nullptr);
}

TEST(PolygonUnion, HalfEdgeAdjacencyKeepsTheArea) {
    const auto u = Carre(0, 0, 1).sommePolyAdjacents(Carre(1, 0.5f, 1));
    ASSERT_NE(u, nullptr);
    EXPECT_NEAR(u->surface(), 2.0f, tv::test::kGeomEps);
    EXPECT_TRUE(ContainsVertex(*u, {2, 1.5f}));
}

TEST(PolygonResampling, ChordFractions) {
    t_liste_reels fractions;
    for (float f : {0.0f, 0.5f, 1.0f, 1.5f}) fractions.ajouter(f);
    t_polygone_2d p = Poly({{0, 0}, {1, 0}, {4, 0}});
    p.ReEchantillonerSuivantCorde(fractions, true);
    ExpectPoints({{0, 0}, {2, 0}, {4, 0}, {6, 0}}, p);

    t_polygone_2d q = Poly({{0, 0}, {1, 0}, {4, 0}});
    q.ReEchantillonerSuivantCorde(fractions, false);
    ExpectPoints({{0, 0}, {2, 0}, {4, 0}, {4, 0}}, q);

    // A bent polyline: abscissae are measured on the chord line.
    t_polygone_2d r = Poly({{0, 0}, {1, 1}, {2, 0}});
    t_liste_reels quart;
    quart.ajouter(0.25f);
    r.ReEchantillonerSuivantCorde(quart, false);
    ExpectPoints({{0.5f, 0.5f}}, r);

    t_polygone_2d single = Poly({{3, 3}});
    single.ReEchantillonerSuivantCorde(fractions, true);
    ExpectPoints({{3, 3}}, single);
}

TEST(PolygonLoops, FigureOfEightKeepsTheLobeOfTheStartPoint) {
    t_polygone_2d eight = Poly({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}});
    eight.RetirerBoucles(0);
    ExpectPoints({{0, 0}, {1, 1}, {0, 2}, {0, 0}}, eight);

    // Started on the other lobe.
    t_polygone_2d other = Poly({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}});
    other.RetirerBoucles(2);
    EXPECT_TRUE(other.IsFerme(1e-6f));
    EXPECT_TRUE(ContainsVertex(other, {2, 0}));
    EXPECT_TRUE(ContainsVertex(other, {1, 1}));
    EXPECT_FALSE(ContainsVertex(other, {0, 2}));
    EXPECT_NEAR(other.surface(), 1.0f, tv::test::kGeomEps);
}

TEST(PolygonLoops, SimpleOutlinesAreUnchangedAndBadIndicesRefused) {
    t_polygone_2d square = Carre(0, 0, 1);
    for (std::int32_t start = 0; start < 4; ++start) {
        t_polygone_2d p = Carre(0, 0, 1);
        p.RetirerBoucles(start);
        EXPECT_TRUE(p.IsSimilar(square, 1e-6f)) << start << ": " << p.ToText(true);
    }
    EXPECT_THROW(square.RetirerBoucles(5), EListError);
}

TEST(PolygonLoops, SmallLoopOnAnOutlineIsCut) {
    // A square whose bottom edge makes a small knot.
    t_polygone_2d p = Poly({{0, 0}, {6, 0}, {4, -1}, {4, 1}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    p.RetirerBoucles(5);
    EXPECT_TRUE(p.IsFerme(1e-6f));
    EXPECT_FALSE(ContainsVertex(p, {6, 0}));
    EXPECT_FALSE(ContainsVertex(p, {4, -1}));
    EXPECT_TRUE(ContainsVertex(p, {10, 10}));
}

TEST(PolygonTangents, EndTangents) {
    t_vect2 a{}, b{};
    t_polygone_2d().CalculateExtremityTangentsWithCurvatureContinuity(a, b);
    ExpectPoint({1, 0}, a);
    ExpectPoint({0, -1}, b);
    Poly({{0, 0}, {2, 0}}).CalculateExtremityTangentsWithCurvatureContinuity(a, b);
    ExpectPoint({1, 0}, a);
    ExpectPoint({-1, 0}, b);
    Poly({{0, 0}, {1, 0}, {2, 0}}).CalculateExtremityTangentsWithCurvatureContinuity(a, b);
    ExpectPoint({1, 0}, a);
    ExpectPoint({-1, 0}, b);

    // On a circle the start tangent is turned from the first chord by half
    // the angle between that chord and the circle's tangent.
    const double pi = std::acos(-1.0);
    t_polygone_2d arc;
    for (int i = 0; i <= 4; ++i) {
        const double t = -pi / 2 + i * pi / 8;  // from the bottom, counter-clockwise
        arc.Ajouter({static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t))});
    }
    arc.CalculateExtremityTangentsWithCurvatureContinuity(a, b);
    // Chord at pi/16 above the circle tangent (1, 0): half way is pi/32.
    ExpectPoint({static_cast<float>(std::cos(pi / 32)), static_cast<float>(std::sin(pi / 32))}, a, 1e-5f);
    EXPECT_NEAR(std::hypot(b[0], b[1]), 1.0f, 1e-6f);
}
