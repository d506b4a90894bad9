// The hierarchy of runs of segments behind the rounded margin's contact
// search: every node's frame holds its run, and every point of a run lies
// within the node's chord gap of the chord joining the run's ends, on
// straight, curved, zigzag and random polylines; points that are not finite
// leave their runs without a gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/segment_runs.h"

namespace {

// Works in long double and clamps the projection parameter t to [0, 1], so a point past an end
// measures to that end; a zero-length segment measures to p.
double DistanceToSegment(const t_vect2& x, const t_vect2& p, const t_vect2& q) {
    const long double px = p[0], py = p[1], dx = q[0] - px, dy = q[1] - py, l2 = dx * dx + dy * dy;
    const long double t = l2 > 0 ? std::clamp(((x[0] - px) * dx + (x[1] - py) * dy) / l2, 0.0L, 1.0L) : 0.0L;
    const long double ex = x[0] - (px + dx * t), ey = x[1] - (py + dy * t);
    return static_cast<double>(std::sqrt(ex * ex + ey * ey));
}

// Checks every node of the hierarchy built over the points against the
// points themselves.
void CheckNodes(const std::vector<t_vect2>& points) {
    tv::SegmentRuns runs;
    runs.build(points);
    const std::int32_t n = static_cast<std::int32_t>(points.size()) - 1;
    ASSERT_EQ(runs.segments(), std::max(n, 0));
    ASSERT_GE(runs.leaves(), runs.segments());
    // Walks the implicit binary tree level by level, from the nodes just above the leaves (span 2)
    // up to the root k = 1, whose span is leaves().
    for (std::int32_t level = runs.leaves() / 2, span = 2; level >= 1; level /= 2, span *= 2)
        for (std::int32_t k = level; k < 2 * level; ++k) {
            // Node k with span s starts at segment k*s - leaves(): with 8 leaves, node 5 at span 2
            // covers points 2 to 4; end is cut at the last point n.
            const std::int32_t from = k * span - runs.leaves(), end = std::min(from + span, n);
            const tv::SegmentRuns::Frame& f = runs.frame(static_cast<std::size_t>(k));
            if (from >= n) {
                EXPECT_GT(f.minX, f.maxX) << "node " << k << " lies past the last segment";
                continue;
            }
            // A node counts as finite only when every point of its run, ends included, is finite.
            bool finis = true;
            for (std::int32_t m = from; m <= end; ++m) {
                const t_vect2& x = points[static_cast<std::size_t>(m)];
                finis = finis && std::isfinite(x[0]) && std::isfinite(x[1]);
            }
            EXPECT_EQ(runs.finite(static_cast<std::size_t>(k)), finis) << "node " << k;
            // (A frame over a point that is not finite is not a number.)
            for (std::int32_t m = from; m <= end && finis; ++m) {
                const t_vect2& x = points[static_cast<std::size_t>(m)];
                EXPECT_TRUE(x[0] >= f.minX && x[0] <= f.maxX && x[1] >= f.minY && x[1] <= f.maxY)
                    << "node " << k << " point " << m;
            }
            const double gap = runs.chordGap(static_cast<std::size_t>(k));
            // A gap is expected only where the node's full span lies inside the polyline and all
            // its points are finite; a partial node at the tail also gives NaN.
            if (!finis || from + span > n) {
                EXPECT_TRUE(std::isnan(gap)) << "node " << k;
                continue;
            }
            ASSERT_TRUE(std::isfinite(gap)) << "node " << k;
            const t_vect2 &p = points[static_cast<std::size_t>(from)],
                          &q = points[static_cast<std::size_t>(end)];
            // Every point of the run must lie within the gap of the chord joining the run's first
            // and last points.
            for (std::int32_t m = from; m <= end; ++m)
                EXPECT_LE(DistanceToSegment(points[static_cast<std::size_t>(m)], p, q), gap)
                    << "node " << k << " point " << m;
        }
}

TEST(SegmentRuns, FramesHoldTheirRunsAndPointsLieWithinTheChordGap) {
    const double pi = std::acos(-1.0);
    std::vector<std::vector<t_vect2>> testCase;
    std::vector<t_vect2> line, circle, zigzag;
    for (int i = 0; i <= 40; ++i) line.push_back({static_cast<float>(3.0 * i), static_cast<float>(-2.0 * i)});
    for (int i = 0; i <= 300; ++i)
        circle.push_back({static_cast<float>(500.0 * std::cos(2 * pi * i / 300)),
                          static_cast<float>(500.0 * std::sin(2 * pi * i / 300))});
    // 78 points, so 77 segments, a count that is not a power of two.
    for (int i = 0; i <= 77; ++i)
        zigzag.push_back({static_cast<float>(i), static_cast<float>(i % 2 ? 5 : -5)});
    testCase = {line, circle, zigzag};
    std::mt19937 alea(41);
    std::uniform_real_distribution<float> u(-1000.0f, 1000.0f);
    for (int trial = 0; trial < 20; ++trial) {
        // Random polylines of 2 to 249 points, so the tree takes many different sizes.
        std::vector<t_vect2> p(static_cast<std::size_t>(2 + trial * 13));
        for (t_vect2& x : p) x = {u(alea), u(alea)};
        testCase.push_back(p);
    }
    for (const auto& points : testCase) CheckNodes(points);
}

TEST(SegmentRuns, PointsThatAreNotFiniteAndShortPolylines) {
    std::vector<t_vect2> p;
    for (int i = 0; i <= 50; ++i) p.push_back({static_cast<float>(i), static_cast<float>(i * i % 7)});
    // One NaN and one infinite point, at 17 and 33, spoil every node whose run reaches either of
    // them.
    p[17] = {std::numeric_limits<float>::quiet_NaN(), 1.0f};
    p[33] = {2.0f, std::numeric_limits<float>::infinity()};
    CheckNodes(p);

    tv::SegmentRuns runs;
    runs.build(p);
    // The infinite y at point 33 does not count; the finite points peak at x = 50, since i*i % 7
    // stays below 7.
    EXPECT_FLOAT_EQ(runs.largestCoordinate(), 50.0f);
    for (const std::vector<t_vect2>& court :
         {std::vector<t_vect2>{}, std::vector<t_vect2>{{1, 2}}, std::vector<t_vect2>{{1, 2}, {4, 6}}}) {
        runs.build(court);
        EXPECT_EQ(runs.segments(), std::max<std::int32_t>(0, static_cast<std::int32_t>(court.size()) - 1));
        // Up to two points, the tree has a single leaf; empty and one-point input have no
        // segments.
        EXPECT_EQ(runs.leaves(), 1);
        CheckNodes(court);
    }
    // runs still holds the last build, (1, 2) to (4, 6), so the value is 3 + 4 rather than the
    // Euclidean 5.
    EXPECT_EQ(runs.longestSegment(), 7.0);  // |dx| + |dy| of the one segment
}

}  // namespace
