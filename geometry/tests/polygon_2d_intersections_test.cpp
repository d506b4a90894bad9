// Crossings of the planar polygon with lines, segments and other polygons.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "geometry/polygon_2d.h"
#include "geometry/tests/finishes_within.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

using tv::test::ObjectNear;
using namespace std::chrono_literals;

namespace {

using tv::test::Poly;

// Each call returns the same 2 x 2 square, built once; it is closed by repeating (0, 0), so
// segment 0 is the bottom edge, 1 the right edge at x = 2, 2 the top and 3 the left edge at x = 0.
const t_polygone_2d& Carre() {
    static const t_polygone_2d square = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    return square;
}

// A U open at the top, crossed four times by the line y = 5:
// x = 10 (segment 1), 7 (3), 3 (5) and 0 (7).
const t_polygone_2d& Comb() {
    static const t_polygone_2d u =
        Poly({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}, {0, 0}});
    return u;
}

}  // namespace

// The line through (1, 1) along +x meets the left edge at (0, 1) and the right edge at (2, 1); Pt1
// is the crossing behind the origin along the direction and Pt2 the one ahead.
TEST(Polygon2dIntersections, LineThroughASquareIsOrderedAlongTheDirection) {
    t_intersection_poly_2d r;
    Carre().IntersectionAvecDroite({1, 1}, {1, 0}, r);
    EXPECT_EQ(r.nb, 2);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(ObjectNear(r.Pt1, t_vect2{0, 1}));
    EXPECT_TRUE(ObjectNear(r.Pt2, t_vect2{2, 1}));
    EXPECT_EQ(r.idSeg1, 3);
    EXPECT_EQ(r.idSeg2, 1);
    // The free function, given the reversed direction, swaps the two ends, so Pt1 becomes (2, 1)
    // on segment 1.
    IntersectionDroitePolygone2d(Carre(), {1, 1}, {-1, 0}, r);
    EXPECT_TRUE(ObjectNear(r.Pt1, t_vect2{2, 1}));
    EXPECT_EQ(r.idSeg1, 1);

    // A line missing the polygon, and too few points.
    Carre().IntersectionAvecDroite({0, 5}, {1, 0}, r);
    EXPECT_EQ(r.nb, 0);
    EXPECT_FALSE(r.ok);
    // nb is set beforehand so the check shows that a one-point polygon resets the count instead of
    // leaving it.
    r.nb = 7;
    Poly({{0, 0}}).IntersectionAvecDroite({0, 0}, {1, 0}, r);
    EXPECT_EQ(r.nb, 0);
    EXPECT_FALSE(r.ok);
}

TEST(Polygon2dIntersections, VertexOnTheLineCountsOnceAtTheSegmentEndingThere) {
    const t_polygone_2d triangle = Poly({{0, 0}, {2, 0}, {1, 2}, {0, 0}});
    t_liste_indice indices;
    t_liste_vect2 points;
    points.Ajouter({9, 9});
    // The line x = 1 meets the bottom edge at (1, 0) and passes through the apex (1, 2), where
    // segments 1 and 2 join; the apex is reported once, with segment 1. The list starts with (9,
    // 9), and a count of 2 shows it was emptied.
    triangle.ToutesIntersectionsAvecDroite({1, -1}, {0, 1}, indices, points);
    ASSERT_EQ(points.Count(), 2);
    EXPECT_TRUE(ObjectNear(points[0], t_vect2{1, 0}));
    EXPECT_TRUE(ObjectNear(points[1], t_vect2{1, 2}));
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 1);
}

TEST(Polygon2dIntersections, ConcavePolygonCrossedFourTimes) {
    t_liste_indice indices;
    t_liste_vect2 points;
    Comb().ToutesIntersectionsAvecDroite({8, 5}, {1, 0}, indices, points);
    ASSERT_EQ(points.Count(), 4);

    t_intersection_poly_2d r;
    // From (8, 5), the plain search keeps the farthest crossings on each side: x = 0 behind the
    // origin and x = 10 ahead.
    Comb().IntersectionAvecDroite({8, 5}, {1, 0}, r);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(ObjectNear(r.Pt1, t_vect2{0, 5}));
    EXPECT_TRUE(ObjectNear(r.Pt2, t_vect2{10, 5}));
    EXPECT_EQ(r.idSeg1, 7);
    EXPECT_EQ(r.idSeg2, 1);

    // This search keeps the crossing nearest the origin on each side instead: x = 7 behind and x =
    // 10 ahead.
    Comb().IntersectionAvecDroitePlusProches({8, 5}, {1, 0}, r);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(ObjectNear(r.Pt1, t_vect2{7, 5}));
    EXPECT_TRUE(ObjectNear(r.Pt2, t_vect2{10, 5}));
    EXPECT_EQ(r.idSeg1, 3);
    EXPECT_EQ(r.idSeg2, 1);

    // With the direction reversed from (1, 5), x = 3 lies behind and x = 0 ahead.
    Comb().IntersectionAvecDroitePlusProches({1, 5}, {-1, 0}, r);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(ObjectNear(r.Pt1, t_vect2{3, 5}));
    EXPECT_TRUE(ObjectNear(r.Pt2, t_vect2{0, 5}));

    // The workers alone keep segment order in the record.
    Comb().IntersectionsExtremesAvecDroite({8, 5}, {1, 0}, r);
    EXPECT_EQ(r.idSeg1, 1);
    EXPECT_EQ(r.idSeg2, 7);
}

TEST(Polygon2dIntersections, FirstCrossingOfASegmentFromAStartIndex) {
    bool match = false;
    t_vect2 point{-9, -9};
    std::int32_t segment = -1;
    Carre().IntersectionAvecSegment({1, 1}, {3, 1}, match, point, segment);
    EXPECT_TRUE(match);
    EXPECT_TRUE(ObjectNear(point, t_vect2{2, 1}));
    EXPECT_EQ(segment, 1);
    // The search starts at segment 2, so the right edge, segment 1, is skipped; the top and left
    // edges are not crossed, so nothing matches.
    Carre().IntersectionAvecSegmentDepuisIndice({1, 1}, {3, 1}, 0.0f, 2, match, point, segment);
    EXPECT_FALSE(match);
    // A segment stopping short of the edge.
    point = {-9, -9};
    // With no match, the output point keeps the value it had before the call.
    Carre().IntersectionAvecSegment({1, 1}, {1.5f, 1}, match, point, segment);
    EXPECT_FALSE(match);
    EXPECT_TRUE(ObjectNear(point, t_vect2{-9, -9}));
    // Ending exactly on the edge counts.
    Carre().IntersectionAvecSegment({1, 1}, {2, 1}, match, point, segment);
    EXPECT_TRUE(match);
    EXPECT_THROW(Carre().IntersectionAvecSegmentDepuisIndice({1, 1}, {3, 1}, 0.0f, -1, match, point, segment),
                 EListError);
    Poly({{0, 0}}).IntersectionAvecSegment({1, 1}, {3, 1}, match, point, segment);
    EXPECT_FALSE(match);
}

TEST(Polygon2dIntersections, AllCrossingsOfASegmentKeptApart) {
    t_liste_vect2 points;
    // The crossings come out ordered from the segment's start at x = -1.
    Comb().ListeIntersectionsAvecSegment({-1, 5}, {11, 5}, 0.5f, 0.0f, points);
    EXPECT_EQ(points.points(), (std::vector<t_vect2>{{0, 5}, {3, 5}, {7, 5}, {10, 5}}));

    // Crossings closer than the distance to an end are left out.
    points.vider();
    // The crossing at x = 0 is 1 from the start and is dropped. The crossing at x = 7 is 2 from
    // the end at x = 9 and is kept. The one at x = 10 lies beyond the end.
    Comb().ListeIntersectionsAvecSegment({-1, 5}, {9, 5}, 1.5f, 0.0f, points);
    EXPECT_EQ(points.points(), (std::vector<t_vect2>{{3, 5}, {7, 5}}));

    points.vider();
    // The segment is 12 long, so every crossing is within 20 of one of its ends, and none is kept.
    Comb().ListeIntersectionsAvecSegment({-1, 5}, {11, 5}, 20.0f, 0.0f, points);
    EXPECT_EQ(points.Count(), 0);
}

TEST(Polygon2dIntersections, ZeroOrNegativeSpacingStillEnds) {
    // A zero, negative or NaN spacing must neither hang nor drop any of the four crossings.
    for (const float distance : {0.0f, -1.0f, std::nanf("")}) {
        t_liste_vect2 points;
        tv::test::FinishesWithin(5s, "ListeIntersectionsAvecSegment with distance <= 0", [&] {
            Comb().ListeIntersectionsAvecSegment({-1, 5}, {11, 5}, distance, 0.0f, points);
            return 0;
        });
        EXPECT_EQ(points.points(), (std::vector<t_vect2>{{0, 5}, {3, 5}, {7, 5}, {10, 5}})) << distance;
    }
    // A segment of no length on the polygon's edge.
    t_liste_vect2 points;
    tv::test::FinishesWithin(5s, "ListeIntersectionsAvecSegment on a point", [&] {
        Carre().ListeIntersectionsAvecSegment({2, 1}, {2, 1}, 0.0f, 0.1f, points);
        return 0;
    });
    EXPECT_LE(points.Count(), 1);
}

TEST(Polygon2dIntersections, ManyCrossingsDoNotExhaustTheStack) {
    t_polygone_2d zigzag;
    const int dents = 3000;
    // Even vertices are at y = -1 and odd ones at y = 1, so the line y = 0 is crossed once on each
    // of the 3000 segments, at x = i + 0.5, far above the 0.1 spacing.
    for (int i = 0; i <= dents; ++i) zigzag.Ajouter({static_cast<float>(i), i % 2 == 0 ? -1.0f : 1.0f});
    t_liste_vect2 points;
    tv::test::FinishesWithin(60s, "ListeIntersectionsAvecSegment on a zigzag", [&] {
        zigzag.ListeIntersectionsAvecSegment({-1, 0}, {dents + 1.0f, 0}, 0.1f, 0.0f, points);
        return 0;
    });
    ASSERT_EQ(points.Count(), dents);
    for (int i = 1; i < dents; ++i) EXPECT_LT(points[i - 1][0], points[i][0]);
}

TEST(Polygon2dIntersections, CrossingsBetweenTwoPolygons) {
    const t_polygone_2d traverse = Poly({{-1, 1}, {3, 1}, {3, 3}});
    std::unique_ptr<t_liste_indice> self, other;
    std::unique_ptr<t_liste_vect2> points;
    // Only the first segment of the other polygon, y = 1, crosses the square. Its second segment,
    // at x = 3, misses it.
    Carre().IntersectionsAvecPolygone(traverse, self, other, points);
    ASSERT_TRUE(self && other && points);
    // Along the first segment of the other polygon, nearest its start first.
    EXPECT_EQ(points->points(), (std::vector<t_vect2>{{0, 1}, {2, 1}}));
    EXPECT_EQ(std::vector<std::int32_t>(self->begin(), self->end()), (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(std::vector<std::int32_t>(other->begin(), other->end()), (std::vector<std::int32_t>{0, 0}));
    // Given lists are emptied first.
    Carre().IntersectionsAvecPolygone(Poly({{5, 5}, {6, 6}}), self, other, points);
    EXPECT_EQ(points->Count(), 0);
    EXPECT_EQ(self->Count(), 0);
}

TEST(Polygon2dIntersections, NearestPointOfThePolygonEvenFarAway) {
    std::int32_t index = -2;
    // (1, 1) is 1 from all four edges; the test expects the bottom edge, segment 0, and its foot
    // (1, 0).
    EXPECT_TRUE(ObjectNear(point_le_plus_proche_polygone_2d_indice({1, 1}, Carre(), index), t_vect2{1, 0}));
    EXPECT_EQ(index, 0);
    // Far beyond 1e4 (millimetre data): still the polygon's nearest point.
    EXPECT_TRUE(
        ObjectNear(point_le_plus_proche_polygone_2d_indice({1e5f, 1}, Carre(), index), t_vect2{2, 1}));
    EXPECT_EQ(index, 1);
    // A one-point or empty polygon gives back the query point itself; the empty case also sets the
    // index to -1.
    EXPECT_TRUE(ObjectNear(point_le_plus_proche_polygone_2d({5, 5}, Poly({{0, 0}})), t_vect2{5, 5}));
    EXPECT_TRUE(ObjectNear(point_le_plus_proche_polygone_2d_indice({5, 5}, Poly({}), index), t_vect2{5, 5}));
    EXPECT_EQ(index, -1);
}

TEST(Polygon2dIntersections, SegmentEndingOnAnEdgeAtPictureScale) {
    // Pixel coordinates: an end computed on a slanted edge is off the line by
    // the rounding of single precision, far above 1e-6; it still touches.
    const t_polygone_2d p = Poly({{1000, 1000}, {9000, 3777.7f}, {8000, 9000}, {1000, 1000}});
    int found = 0;
    // Each of the 99 segments starts 300 right and 1200 below a point on edge 0 and ends on that
    // point, at fraction f of the edge. All must be found on segment 0 within 0.01 of the point.
    for (int i = 1; i < 100; ++i) {
        const double f = i / 100.0;
        const t_vect2 onEdge{static_cast<float>(1000 + 8000 * f), static_cast<float>(1000 + 2777.7f * f)};
        bool match = false;
        t_vect2 point{};
        std::int32_t segment = -1;
        p.IntersectionAvecSegment({onEdge[0] + 300, onEdge[1] - 1200}, onEdge, match, point, segment);
        if (match && segment == 0 && std::fabs(point[0] - onEdge[0]) < 0.01f &&
            std::fabs(point[1] - onEdge[1]) < 0.01f)
            ++found;
    }
    EXPECT_EQ(found, 99);
}
