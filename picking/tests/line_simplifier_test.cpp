/*
 * Checks SimplifyTrackedLine, which rewrites a tracked line in place. A line bending farther than
 * 1e-5 of its chord becomes six points: both ends, the apex farthest from the chord, points at a
 * quarter and a half of the apex's abscissa along the chord, and one midway from the apex to the
 * far end. Straight, closed or short lines keep only their ends, or stay as they are.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picking/line_simplifier.h"
#include "testsupport/approx.h"

namespace {

// Builds a polyline by appending each point in order.
t_polygone_2d Line(const std::vector<t_vect2>& points) {
    t_polygone_2d p;
    for (const t_vect2& v : points) p.Ajouter(v);
    return p;
}

std::vector<t_vect2> Points(const t_polygone_2d& p) {
    return p.points();
}

TEST(LineSimplifier, CurveGivesSixKeyPoints) {
    // A tent: chord from (0, 0) to (100, 0), farthest point (40, 20).
    t_polygone_2d line = Line({{0, 0}, {10, 5}, {20, 10}, {40, 20}, {70, 10}, {100, 0}});
    // Tent: the apex (40, 20) is at abscissa 40. The key points therefore fall at 10, 20 and 40 +
    // 60 / 2 = 70, which gives back exactly the points already there.
    SimplifyTrackedLine(line);
    const std::vector<t_vect2> expected = {{0, 0}, {10, 5}, {20, 10}, {40, 20}, {70, 10}, {100, 0}};
    ASSERT_EQ(line.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(tv::test::ObjectNear(line[i], expected[static_cast<std::size_t>(i)], 1e-5)) << i;

    // Tilted chord, abscissas along it: s = 50 (the apex), points at 12.5, 25, 75.
    t_polygone_2d tilted = Line({{0, 0}, {20, 20}, {25, 35}, {30, 40}, {60, 60}, {60, 80}});
    // A copy taken before simplifying, since SimplifyTrackedLine overwrites the line and the
    // expected points are looked up on the original.
    const t_polygone_2d before(tilted);
    SimplifyTrackedLine(tilted);
    ASSERT_EQ(tilted.Count(), 6);
    // The chord runs from (0, 0) to (60, 80): length 100, unit direction (0.6, 0.8).
    const float l = 100.0f;
    t_vect2 u{0.6f, 0.8f};
    float best = 0;
    t_vect2 far{};
    for (const t_vect2& p : Points(before)) {
        // Distance from the chord, as the cross product with the unit direction, divided by the
        // chord length to give a fraction of the chord.
        const float dev = std::fabs(u[0] * p[1] - u[1] * p[0]) / l;
        if (dev > best) {
            best = dev;
            far = p;
        }
    }
    // The apex's abscissa along the chord: the dot product with the unit direction.
    const float s = u[0] * far[0] + u[1] * far[1];
    EXPECT_TRUE(tv::test::ObjectNear(tilted[3], far));
    EXPECT_TRUE(tv::test::ObjectNear(tilted[1], before.PointaPos(s / 4, false)));
    EXPECT_TRUE(tv::test::ObjectNear(tilted[2], before.PointaPos(s / 2, false)));
    EXPECT_TRUE(tv::test::ObjectNear(tilted[4], before.PointaPos(s + (l - s) / 2, false)));
    EXPECT_TRUE(tv::test::ObjectNear(tilted[5], t_vect2{60, 80}));
}

TEST(LineSimplifier, StraightOrShortLines) {
    struct Case {
        const char* what;
        std::vector<t_vect2> in;
        std::vector<t_vect2> out;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"one point", {{3, 4}}, {{3, 4}}},
        {"two points", {{3, 4}, {5, 6}}, {{3, 4}, {5, 6}}},
        {"straight", {{0, 0}, {1, 1}, {5, 5}, {9, 9}}, {{0, 0}, {9, 9}}},
        {"points beyond the ends, on the line", {{0, 0}, {-5, 0}, {20, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
        {"closed: no chord", {{1, 1}, {5, 9}, {1, 1}}, {{1, 1}, {1, 1}}},
        // 1e-5 of the chord is the limit: a deviation of 0.999e-5 stays straight.
        {"just below the limit", {{0, 0}, {500, 0.00999f}, {1000, 0}}, {{0, 0}, {1000, 0}}},
    };
    for (const Case& c : cases) {
        t_polygone_2d line = Line(c.in);
        SimplifyTrackedLine(line);
        ASSERT_EQ(line.Count(), static_cast<int>(c.out.size())) << c.what;
        for (int i = 0; i < line.Count(); ++i)
            EXPECT_TRUE(tv::test::ObjectNear(line[i], c.out[static_cast<std::size_t>(i)]))
                << c.what << " " << i;
    }
    // A deviation of 0.0101 over a chord of 1000 is 1.01e-5, just above the limit, so the line
    // counts as bent and gets six points.
    t_polygone_2d above = Line({{0, 0}, {500, 0.0101f}, {1000, 0}});
    SimplifyTrackedLine(above);
    EXPECT_EQ(above.Count(), 6);
}

// The three points the tracker gives when the ends are near the middle keep
// their shape: six points, the middle one among them.
TEST(LineSimplifier, ThreePointTrackKeepsItsApex) {
    // Chord (0, 0) to (60, 0), apex abscissa 30. A quarter, 7.5, gives (7.5, 2.5); a half, 15,
    // gives (15, 5); 30 + 30 / 2 = 45 gives (45, 5) on the way down.
    t_polygone_2d line = Line({{0, 0}, {30, 10}, {60, 0}});
    SimplifyTrackedLine(line);
    ASSERT_EQ(line.Count(), 6);
    EXPECT_TRUE(tv::test::ObjectNear(line[3], t_vect2{30, 10}));
    EXPECT_TRUE(tv::test::ObjectNear(line[1], t_vect2{7.5f, 2.5f}));
    EXPECT_TRUE(tv::test::ObjectNear(line[2], t_vect2{15, 5}));
    EXPECT_TRUE(tv::test::ObjectNear(line[4], t_vect2{45, 5}));
}

}  // namespace
