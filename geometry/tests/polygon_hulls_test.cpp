// Convex hulls of planar point sets and the bijectivity test.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "geometry/polygon_2d.h"
#include "geometry/polygon_lists.h"

#if __has_include(<boost/geometry.hpp>)
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
// Defined only when the Boost.Geometry headers are found, so the comparison test further down is
// compiled only where that library is available.
#define TV_HAVE_BOOST_GEOMETRY 1
#endif

namespace {

// Appends each point in order with Ajouter; an empty vector gives an empty polyline.
t_polygone_2d Poly2(const std::vector<t_vect2>& pts) {
    t_polygone_2d p;
    for (const t_vect2& v : pts) p.Ajouter(v);
    return p;
}

}  // namespace

// Each case runs through both enveloppeGraham and enveloppeGraham_mod on separate copies and
// expects the same hull, so the two must agree on pivot choice, tie breaking and dropping
// collinear points.
TEST(ConvexHull, TableOfPointSets) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        // The pivot is the point with the greatest y, the leftmost on a tie; e.g. in the square
        // case (1, 1) and (0, 1) share y = 1, so the hull starts at (0, 1) and runs (0, 0), (1,
        // 0), (1, 1), back to (0, 1). Fewer than two points give an empty hull.
        std::vector<t_vect2> hull;  // closed, from the pivot, counter-clockwise
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one point", {{1, 2}}, {}},
        {"two points", {{0, 0}, {1, 1}}, {{1, 1}, {0, 0}, {1, 1}}},
        {"square with inner point",
         {{0, 0}, {1, 0}, {0.5f, 0.5f}, {1, 1}, {0, 1}},
         {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        // Two points share the greatest y: the pivot is the leftmost, and the
        // nearly level point must not hide the far corner.
        {"level tie at the top",
         {{0, 0}, {-10, 0}, {-1, -0.001f}, {0, -5}},
         {{-10, 0}, {0, -5}, {0, 0}, {-10, 0}}},
        {"collinear points on edges are dropped, first edge included",
         {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {1, 1}},
         {{0, 2}, {0, 0}, {2, 0}, {0, 2}}},
        {"all collinear", {{0, 0}, {1, -1}, {2, -2}, {0.5f, -0.5f}}, {{0, 0}, {2, -2}, {0, 0}}},
        {"duplicates of the pivot",
         {{0, 1}, {0, 1}, {1, 0}, {-1, 0}, {0, 1}},
         {{0, 1}, {-1, 0}, {1, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        t_polygone_2d p = Poly2(c.pts);
        EXPECT_EQ(p.enveloppeGraham()->points(), c.hull) << c.what;
        // A fresh copy is needed because enveloppeGraham reorders the points of its source, as the
        // next test shows.
        t_polygone_2d q = Poly2(c.pts);
        EXPECT_EQ(q.enveloppeGraham_mod()->points(), c.hull) << c.what;
    }
}

// The call reorders its source: pivot first, then the rest by angle around it; the inner point
// (0.5, 0.5) stays in the source although it is not on the hull.
TEST(ConvexHull, SourceIsLeftInPivotThenAngleOrder) {
    t_polygone_2d p = Poly2({{0, 0}, {1, 0}, {0.5f, 0.5f}, {1, 1}, {0, 1}});
    p.enveloppeGraham();
    EXPECT_EQ(p.points(), (std::vector<t_vect2>{{0, 1}, {0, 0}, {0.5f, 0.5f}, {1, 0}, {1, 1}}));
}

// Null entries are skipped, and the member polygons keep their own point order, unlike a single
// polygon passed to enveloppeGraham.
TEST(ConvexHull, ListHullGathersEveryPolygon) {
    t_liste_polygone_2d list;
    list.Ajouter(std::make_unique<t_polygone_2d>(Poly2({{0, 0}, {1, 0}})));
    list.Ajouter(nullptr);
    list.Ajouter(std::make_unique<t_polygone_2d>(Poly2({{1, 1}, {0, 1}, {0.5f, 0.5f}})));
    EXPECT_EQ(list.enveloppeGraham()->points(),
              (std::vector<t_vect2>{{0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(list[0]->points(), (std::vector<t_vect2>{{0, 0}, {1, 0}}));  // unchanged
    // An empty list still returns a hull object, with no points.
    EXPECT_EQ(t_liste_polygone_2d().enveloppeGraham()->Count(), 0);
}

#ifdef TV_HAVE_BOOST_GEOMETRY
// Two rounds of 100000 points, uniform in a square and then a normal blob; both hulls drop their
// repeated closing point and are sorted before comparing, since start vertex and direction may
// differ.
TEST(ConvexHull, SameVerticesAsBoostGeometry) {
    namespace bg = boost::geometry;
    using BPoint = bg::model::d2::point_xy<double>;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-1000.0f, 1000.0f);
    std::normal_distribution<float> blob(0.0f, 300.0f);
    for (int round = 0; round < 2; ++round) {
        t_polygone_2d p;
        bg::model::multi_point<BPoint> mp;
        for (int i = 0; i < 100000; ++i) {
            const t_vect2 v = round == 0 ? t_vect2{coord(rng), coord(rng)} : t_vect2{blob(rng), blob(rng)};
            p.Ajouter(v);
            mp.push_back(BPoint(v[0], v[1]));
        }
        bg::model::polygon<BPoint> bhull;
        bg::convex_hull(mp, bhull);
        std::vector<std::pair<double, double>> want;
        for (const BPoint& b : bhull.outer()) want.emplace_back(b.x(), b.y());
        want.pop_back();  // closing point
        std::vector<std::pair<double, double>> got;
        const auto hull = p.enveloppeGraham();
        for (const t_vect2& v : hull->points()) got.emplace_back(v[0], v[1]);
        got.pop_back();
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << "round " << round;
        EXPECT_GT(hull->surface(), 0.0f);
    }
}
#endif

// Per these cases estBijectif is true below three points and while every inner point stays between
// the perpendiculars to the chord at its two ends, a point on such a perpendicular still counting;
// a U that bends back past either end gives false.
TEST(Bijectivity, InnerPointsWithinTheChordStrip) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        bool want;
    };
    const std::vector<Case> cases = {
        {"fewer than three points", {{0, 0}, {-5, 3}}, true},
        {"arch", {{0, 0}, {0.5f, 1}, {1, 0}}, true},
        {"point on the perpendicular at an end", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"U bending back behind the start", {{0, 0}, {-0.2f, 1}, {1.2f, 1}, {1, 0}}, false},
        {"U bending back behind the end", {{0, 0}, {0.2f, 1}, {1.2f, 1}, {1, 0}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Poly2(c.pts).estBijectif(), c.want) << c.what;
}
