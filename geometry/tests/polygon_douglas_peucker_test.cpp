// Douglas-Peucker reduction of planar and spatial polylines: thresholds,
// kept corners and forced points, index lists, and deep splits.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/boolean_list.h"
#include "foundation/errors.h"
#include "foundation/integer_lists.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_douglas_peucker.h"
#include "geometry/tests/polygon_3d_fixtures.h"

using tv::test::Poly3;

namespace {

t_polygone_2d Poly2(const std::vector<t_vect2>& pts) {
    t_polygone_2d p;
    for (const t_vect2& v : pts) p.Ajouter(v);
    return p;
}

std::vector<int> Values(const t_liste_entiers& l) {
    return std::vector<int>(l.begin(), l.end());
}

// Distance from P to the segment [A, B].
double SegmentDistance(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
    const double abx = B[0] - A[0], aby = B[1] - A[1];
    const double l2 = abx * abx + aby * aby;
    double t = l2 > 0 ? ((P[0] - A[0]) * abx + (P[1] - A[1]) * aby) / l2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(P[0] - (A[0] + t * abx), P[1] - (A[1] + t * aby));
}

}  // namespace

TEST(DouglasPeucker, ThresholdsSplitAtTheFarthestPoint) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        float threshold;
        std::vector<int> kept;
    };
    const std::vector<Case> cases = {
        {"peak above the threshold", {{0, 0}, {1, 1}, {2, 0}}, 0.5f, {0, 1, 2}},
        {"distance equal to the threshold is dropped", {{0, 0}, {1, 1}, {2, 0}}, 1.0f, {0, 2}},
        // (1, 0.3) lies 0.495 from the chord (0,0)-(3,3) found on the second split.
        {"nested splits", {{0, 0}, {1, 0.3f}, {2, 0}, {3, 3}, {4, 0}}, 0.5f, {0, 2, 3, 4}},
        {"nested splits, lower threshold",
         {{0, 0}, {1, 0.3f}, {2, 0}, {3, 3}, {4, 0}},
         0.25f,
         {0, 1, 2, 3, 4}},
        // The distance is to the segment, not to its line: a point past the
        // end is kept although it lies on the line.
        {"point beyond the segment end", {{0, 0}, {5, 0}, {4, 0}}, 0.5f, {0, 1, 2}},
        {"closed outline measures from the shared end",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         1.2f,
         {0, 2, 4}},
    };
    for (const Case& c : cases) {
        const t_polygone_2d src = Poly2(c.pts);
        t_polygone_2d dest;
        t_liste_entiers indices;
        EXPECT_EQ(src.simplifier_douglas_peucker(dest, false, &indices, nullptr, 0, c.threshold),
                  int(c.kept.size()))
            << c.what;
        EXPECT_EQ(Values(indices), c.kept) << c.what;
        ASSERT_EQ(dest.Count(), int(c.kept.size())) << c.what;
        for (std::size_t k = 0; k < c.kept.size(); ++k)
            EXPECT_EQ(dest.points()[k], c.pts[std::size_t(c.kept[k])]);

        // The 3D form gives the same answer on the same points in z = 0.
        t_polygone_3d src3;
        for (const t_vect2& v : c.pts) src3.ajouter({v[0], v[1], 0});
        t_polygone_3d dest3;
        t_liste_entiers indices3;
        EXPECT_EQ(src3.simplifier_douglas_peucker_3d(dest3, &indices3, false, 0, c.threshold),
                  int(c.kept.size()));
        EXPECT_EQ(Values(indices3), c.kept) << c.what;
    }
}

TEST(DouglasPeucker, StraightPolylineReducesToItsEnds) {
    t_polygone_2d line;
    t_polygone_3d line3;
    for (int i = 0; i < 1000; ++i) {
        line.Ajouter({i * 0.01f, i * 0.02f});
        line3.ajouter({i * 0.01f, -i * 0.02f, i * 0.005f});
    }
    t_liste_indice kept;
    line.OptimiserNombrePtsMethodeDouglasPeuckers(1e-4f, 0, false, &kept);
    EXPECT_EQ(Values(kept), (std::vector<int>{0, 999}));
    EXPECT_EQ(line.points(), (std::vector<t_vect2>{{0, 0}, {9.99f, 19.98f}}));
    line3.OptimiserNombrePtsMethodeDouglasPeuckers(1e-4f, 0, false);
    EXPECT_EQ(line3.Count(), 2);
    EXPECT_EQ(line3.points().back(), (t_vect3{9.99f, -19.98f, 4.995f}));
}

TEST(DouglasPeucker, KeptCornersAndForcedPoints) {
    // A closed square with a point in the middle of each side; the threshold
    // is larger than the square.
    const std::vector<t_vect2> square = {{0, 0},    {0.5f, 0}, {1, 0},    {1, 0.5f}, {1, 1},
                                         {0.5f, 1}, {0, 1},    {0, 0.5f}, {0, 0}};
    t_polygone_2d poly = Poly2(square);
    t_polygone_2d dest;
    t_liste_entiers indices;
    EXPECT_EQ(poly.simplifier_douglas_peucker(dest, false, &indices, nullptr, 1.0f, 10.0f), 2);
    EXPECT_EQ(poly.simplifier_douglas_peucker(dest, true, &indices, nullptr, 1.0f, 10.0f), 5);
    EXPECT_EQ(Values(indices), (std::vector<int>{0, 2, 4, 6, 8}));
    // A corner angle above the turn keeps nothing more.
    EXPECT_EQ(poly.simplifier_douglas_peucker(dest, true, &indices, nullptr, 1.6f, 10.0f), 2);

    t_polygone_3d poly3;
    for (const t_vect2& v : square) poly3.ajouter({v[0], 2.0f, v[1]});
    poly3.OptimiserNombrePtsMethodeDouglasPeuckers(10.0f, 1.0f, true);
    EXPECT_EQ(poly3.points(), (std::vector<t_vect3>{{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}, {0, 2, 0}}));

    // Forced points: a list shorter than the polygon forces the indices it
    // has; a false flag forces nothing; the ends are kept anyway.
    t_polygone_2d line;
    for (int i = 0; i < 6; ++i) line.Ajouter({float(i), 0});
    const t_liste_Boolean shortFlags{false, false, true};
    EXPECT_EQ(line.simplifier_douglas_peucker(dest, false, &indices, &shortFlags, 0, 1), 3);
    EXPECT_EQ(Values(indices), (std::vector<int>{0, 2, 5}));
    const t_liste_Boolean longFlags{false, true, false, false, true, false, true, true};
    EXPECT_EQ(line.simplifier_douglas_peucker(dest, false, &indices, &longFlags, 0, 1), 4);
    EXPECT_EQ(Values(indices), (std::vector<int>{0, 1, 4, 5}));
}

TEST(DouglasPeucker, FewPointsDestinationAndFlagging) {
    // Below three points every point is copied and the result is 0.
    const t_polygone_2d two = Poly2({{1, 2}, {3, 4}});
    t_polygone_2d dest = Poly2({{9, 9}, {9, 9}, {9, 9}});
    t_liste_entiers indices{7, 7};
    EXPECT_EQ(two.simplifier_douglas_peucker(dest, true, &indices, nullptr, 0, 1), 0);
    EXPECT_EQ(dest.points(), two.points());
    EXPECT_EQ(Values(indices), (std::vector<int>{0, 1}));
    t_polygone_3d dest3 = Poly3({{9, 9, 9}});
    EXPECT_EQ(t_polygone_3d().simplifier_douglas_peucker_3d(dest3, nullptr, false, 0, 1), 0);
    EXPECT_EQ(dest3.Count(), 0);

    // Reducing into itself.
    t_polygone_2d self = Poly2({{0, 0}, {1, 1}, {2, 0.5f}, {3, 0}});
    EXPECT_EQ(self.simplifier_douglas_peucker(self, false, nullptr, nullptr, 0, 0.1f), 3);
    EXPECT_EQ(self.points(), (std::vector<t_vect2>{{0, 0}, {1, 1}, {3, 0}}));

    // The flagging alone, on a sub-range, with checked indices.
    const t_polygone_2d zig = Poly2({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}});
    t_liste_Boolean flags{false, false, false, false, false};
    douglas_peucker_2d(0.01f, zig, flags, 2, 0);
    EXPECT_EQ(std::vector<bool>({flags[0], flags[1], flags[2], flags[3], flags[4]}),
              (std::vector<bool>{false, true, false, false, false}));
    douglas_peucker_2d(0.01f, zig, flags, 1, 0);  // no inner point: nothing checked, nothing flagged
    EXPECT_THROW(douglas_peucker_2d(0.01f, zig, flags, 5, 0), EListError);
    t_liste_Boolean shortFlags{false, false};
    EXPECT_THROW(douglas_peucker_2d(0.01f, zig, shortFlags, 4, 0), EListError);
    t_liste_Boolean flags3{false, false, false};
    douglas_peucker_3d(0.01f, Poly3({{0, 0, 0}, {0, 0, 1}, {0, 0, 0}}), flags3, 2, 0);
    EXPECT_TRUE(flags3[1]);
}

namespace {

struct DeepRun {
    t_polygone_2d poly;
    int kept = 0;
};

void* RunDeep(void* arg) {
    auto* run = static_cast<DeepRun*>(arg);
    t_polygone_2d dest;
    run->kept = run->poly.simplifier_douglas_peucker(dest, false, nullptr, nullptr, 0, 0.1f);
    return nullptr;
}

}  // namespace

TEST(DouglasPeucker, DeepSplitsRunOnASmallStack) {
    // On a zigzag every split peels one point off its range: thousands of
    // nested ranges. They must not use the call stack, so the reduction runs
    // here on a thread with a small stack.
    DeepRun run;
    const int n = 4001;
    for (int i = 0; i < n; ++i) run.poly.Ajouter({float(i), float(i % 2)});
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, RunDeep, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.kept, n);
}

TEST(DouglasPeucker, DroppedPointsLieWithinTheThresholdOfTheResult) {
    // A long random walk: every point left out must lie within the threshold
    // of the kept segment that spans it.
    std::mt19937 rng(12345);
    std::normal_distribution<float> step(0.0f, 1.0f);
    t_polygone_2d walk;
    t_vect2 p{0, 0};
    const int n = 1000000;
    walk.reserver(n);
    for (int i = 0; i < n; ++i) {
        walk.Ajouter(p);
        p = {p[0] + 1.0f + 0.2f * step(rng), p[1] + step(rng)};
    }
    const float threshold = 5.0f;
    t_polygone_2d dest;
    t_liste_entiers kept;
    const int count = walk.simplifier_douglas_peucker(dest, false, &kept, nullptr, 0, threshold);
    ASSERT_GT(count, 2);
    ASSERT_LT(count, n / 10);
    EXPECT_EQ(kept[0], 0);
    EXPECT_EQ(kept[count - 1], n - 1);
    double worst = 0;
    for (int k = 0; k + 1 < count; ++k) {
        const t_vect2 A = walk.points()[std::size_t(kept[k])];
        const t_vect2 B = walk.points()[std::size_t(kept[k + 1])];
        for (int i = kept[k] + 1; i < kept[k + 1]; ++i)
            worst = std::fmax(worst, SegmentDistance(walk.points()[std::size_t(i)], A, B));
    }
    EXPECT_LE(worst, threshold * (1 + 1e-5));
}
