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

double DistanceAuSegment(const t_vect2& x, const t_vect2& p, const t_vect2& q) {
    const long double px = p[0], py = p[1], dx = q[0] - px, dy = q[1] - py, l2 = dx * dx + dy * dy;
    const long double t = l2 > 0 ? std::clamp(((x[0] - px) * dx + (x[1] - py) * dy) / l2, 0.0L, 1.0L) : 0.0L;
    const long double ex = x[0] - (px + dx * t), ey = x[1] - (py + dy * t);
    return static_cast<double>(std::sqrt(ex * ex + ey * ey));
}

// Checks every node of the hierarchy built over the points against the
// points themselves.
void VerifierNoeuds(const std::vector<t_vect2>& points) {
    tv::SegmentRuns runs;
    runs.build(points);
    const std::int32_t n = static_cast<std::int32_t>(points.size()) - 1;
    ASSERT_EQ(runs.segments(), std::max(n, 0));
    ASSERT_GE(runs.leaves(), runs.segments());
    for (std::int32_t niveau = runs.leaves() / 2, taille = 2; niveau >= 1; niveau /= 2, taille *= 2)
        for (std::int32_t k = niveau; k < 2 * niveau; ++k) {
            const std::int32_t debut = k * taille - runs.leaves(), fin = std::min(debut + taille, n);
            const tv::SegmentRuns::Frame& f = runs.frame(static_cast<std::size_t>(k));
            if (debut >= n) {
                EXPECT_GT(f.minX, f.maxX) << "node " << k << " lies past the last segment";
                continue;
            }
            bool finis = true;
            for (std::int32_t m = debut; m <= fin; ++m) {
                const t_vect2& x = points[static_cast<std::size_t>(m)];
                finis = finis && std::isfinite(x[0]) && std::isfinite(x[1]);
            }
            EXPECT_EQ(runs.finite(static_cast<std::size_t>(k)), finis) << "node " << k;
            // (A frame over a point that is not finite is not a number.)
            for (std::int32_t m = debut; m <= fin && finis; ++m) {
                const t_vect2& x = points[static_cast<std::size_t>(m)];
                EXPECT_TRUE(x[0] >= f.minX && x[0] <= f.maxX && x[1] >= f.minY && x[1] <= f.maxY)
                    << "node " << k << " point " << m;
            }
            const double ecart = runs.chordGap(static_cast<std::size_t>(k));
            if (!finis || debut + taille > n) {
                EXPECT_TRUE(std::isnan(ecart)) << "node " << k;
                continue;
            }
            ASSERT_TRUE(std::isfinite(ecart)) << "node " << k;
            const t_vect2 &p = points[static_cast<std::size_t>(debut)],
                          &q = points[static_cast<std::size_t>(fin)];
            for (std::int32_t m = debut; m <= fin; ++m)
                EXPECT_LE(DistanceAuSegment(points[static_cast<std::size_t>(m)], p, q), ecart)
                    << "node " << k << " point " << m;
        }
}

TEST(SegmentRuns, FramesHoldTheirRunsAndPointsLieWithinTheChordGap) {
    const double pi = std::acos(-1.0);
    std::vector<std::vector<t_vect2>> cas;
    std::vector<t_vect2> droite, cercle, zigzag;
    for (int i = 0; i <= 40; ++i)
        droite.push_back({static_cast<float>(3.0 * i), static_cast<float>(-2.0 * i)});
    for (int i = 0; i <= 300; ++i)
        cercle.push_back({static_cast<float>(500.0 * std::cos(2 * pi * i / 300)),
                          static_cast<float>(500.0 * std::sin(2 * pi * i / 300))});
    for (int i = 0; i <= 77; ++i)
        zigzag.push_back({static_cast<float>(i), static_cast<float>(i % 2 ? 5 : -5)});
    cas = {droite, cercle, zigzag};
    std::mt19937 alea(41);
    std::uniform_real_distribution<float> u(-1000.0f, 1000.0f);
    for (int essai = 0; essai < 20; ++essai) {
        std::vector<t_vect2> p(static_cast<std::size_t>(2 + essai * 13));
        for (t_vect2& x : p) x = {u(alea), u(alea)};
        cas.push_back(p);
    }
    for (const auto& points : cas) VerifierNoeuds(points);
}

TEST(SegmentRuns, PointsThatAreNotFiniteAndShortPolylines) {
    std::vector<t_vect2> p;
    for (int i = 0; i <= 50; ++i) p.push_back({static_cast<float>(i), static_cast<float>(i * i % 7)});
    p[17] = {std::numeric_limits<float>::quiet_NaN(), 1.0f};
    p[33] = {2.0f, std::numeric_limits<float>::infinity()};
    VerifierNoeuds(p);

    tv::SegmentRuns runs;
    runs.build(p);
    EXPECT_FLOAT_EQ(runs.largestCoordinate(), 50.0f);
    for (const std::vector<t_vect2>& court :
         {std::vector<t_vect2>{}, std::vector<t_vect2>{{1, 2}}, std::vector<t_vect2>{{1, 2}, {4, 6}}}) {
        runs.build(court);
        EXPECT_EQ(runs.segments(), std::max<std::int32_t>(0, static_cast<std::int32_t>(court.size()) - 1));
        EXPECT_EQ(runs.leaves(), 1);
        VerifierNoeuds(court);
    }
    EXPECT_EQ(runs.longestSegment(), 7.0);  // |dx| + |dy| of the one segment
}

}  // namespace
