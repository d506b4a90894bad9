// t_polygone_3d: corner search, reductions to a point count, resampling to
// at most 20 points, removal of straight runs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/real_list.h"
#include "geometry/polygon_3d.h"
#include "geometry/tests/polygon_3d_fixtures.h"

using tv::test::Points;
using tv::test::PointsNear;
using tv::test::Poly3;

namespace {

// Copies the list into a std::vector so that EXPECT_EQ can compare whole index lists and print
// them when they differ.
std::vector<int> Values(const t_liste_entiers& l) {
    return std::vector<int>(l.begin(), l.end());
}

// Closed square of side 1 in z = 0 with a point in the middle of each side.
t_polygone_3d SquareWithSidePoints() {
    // Nine points with the closing copy: corners sit at the even indices 0, 2, 4, 6, 8 and the
    // side midpoints at the odd ones, so a removal by turn angle should keep the even indices.
    return Poly3({{0, 0, 0},
                  {0.5f, 0, 0},
                  {1, 0, 0},
                  {1, 0.5f, 0},
                  {1, 1, 0},
                  {0.5f, 1, 0},
                  {0, 1, 0},
                  {0, 0.5f, 0},
                  {0, 0, 0}});
}

// A closed circle of n distinct points (plus the closing copy).
t_polygone_3d Circle(int n) {
    // Holds n + 1 points, so Circle(30) starts with 31 points.
    t_polygone_3d p;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        p.ajouter({float(std::cos(a)), float(std::sin(a)), 0});
    }
    p.fermer();
    return p;
}

// Matches each coordinate within 1e-6 rather than exactly, so that points which come out of
// arithmetic still count as present.
bool Contains(const t_polygone_3d& p, const t_vect3& v) {
    for (const t_vect3& q : p.points())
        if (std::fabs(q[0] - v[0]) < 1e-6 && std::fabs(q[1] - v[1]) < 1e-6 && std::fabs(q[2] - v[2]) < 1e-6)
            return true;
    return false;
}

}  // namespace

// At the end index 0 the wrap-around neighbours are (2, 2, 0) and (1, 0, 0), whose directions are
// 45 degrees apart, so the turn there is pi - pi/4 = 3pi/4. Indices 1 and 3 turn by 0, which is
// below the 0.5 threshold.
TEST(Polygon3dCorners, CornerSearch) {
    // Open: the ends are always corners, their angles taken with the
    // wrap-around neighbours.
    const t_polygone_3d ell = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}});
    t_polygone_3d corners;
    // The list starts non-empty; the expected {0, 2, 4} shows that the search replaces the list
    // rather than appending to it.
    t_liste_indice indices{9};
    t_liste_reels angles;
    ell.RechercherCoinsPoly(&corners, &indices, 0.5f, false, false, &angles);
    EXPECT_EQ(Values(indices), (std::vector<int>{0, 2, 4}));
    EXPECT_TRUE(PointsNear(Points(corners), {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
    ASSERT_EQ(angles.Count(), 3);
    EXPECT_NEAR(angles[0], 3 * M_PI / 4, 1e-6);
    EXPECT_NEAR(angles[1], M_PI / 2, 1e-6);
    EXPECT_NEAR(angles[2], 3 * M_PI / 4, 1e-6);

    // Closed with a duplicated vertex: the duplicate is not a corner, the
    // closing point is not examined, neighbours skip the duplicate.
    const t_polygone_3d sq = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    // The corners output is optional here. Index 2 repeats index 1 and index 5 is the closing
    // point, so neither of them appears.
    sq.RechercherCoinsPoly(nullptr, &indices, 0.5f, true, true, &angles);
    EXPECT_EQ(Values(indices), (std::vector<int>{0, 1, 3, 4}));
    for (float a : angles) EXPECT_NEAR(a, M_PI / 2, 1e-6);
    // A threshold above every turn finds nothing on a closed contour.
    sq.RechercherCoinsPoly(&corners, &indices, 2.0f, true, true, nullptr);
    EXPECT_EQ(indices.Count(), 0);
    EXPECT_EQ(corners.Count(), 0);
    // An empty polygon also empties the index list that the previous call filled.
    t_polygone_3d().RechercherCoinsPoly(&corners, &indices, 0.5f, false, true, &angles);
    EXPECT_EQ(indices.Count(), 0);
}

// The expectations fit targets spread evenly along the length. For "shared nearest point" the
// targets are 0, 10, 20 and 30, and their nearest points have indices 0, 3, 4 and 4, so only three
// points survive. For "tie" the target 5 is 4 away from both x = 1 and x = 9, and the first of
// them wins.
TEST(Polygon3dCorners, EvenReductionKeepsTheNearestSourcePoints) {
    struct Case {
        const char* what;
        std::vector<float> xs;
        int nb;
        std::vector<int> kept;
    };
    const std::vector<Case> cases = {
        {"regular", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 6, {0, 2, 4, 6, 8, 10}},
        {"crowded start", {0, 0.1f, 0.2f, 0.3f, 5, 10}, 3, {0, 4, 5}},
        {"tie goes to the first", {0, 1, 9, 10}, 3, {0, 1, 3}},
        {"shared nearest point keeps fewer", {0, 0.1f, 0.2f, 0.3f, 30}, 4, {0, 3, 4}},
        {"not below the count: unchanged", {0, 1, 2}, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        t_polygone_3d p;
        for (float x : c.xs) p.ajouter({x, 0, 0});
        t_liste_indice kept;
        p.reduireNbPointsEnConservantRepartitionLaPlusUniformePossible(c.nb, &kept);
        EXPECT_EQ(Values(kept), c.kept) << c.what;
        ASSERT_EQ(p.Count(), int(c.kept.size())) << c.what;
        // Each survivor must equal the source point at its kept index, so no point is moved or
        // interpolated.
        for (std::size_t k = 0; k < c.kept.size(); ++k)
            EXPECT_EQ(p.points()[k][0], c.xs[std::size_t(c.kept[k])]);
    }
}

TEST(Polygon3dCorners, FlattestFirstKeepsCornersBeforeSidePoints) {
    t_polygone_3d sq = SquareWithSidePoints();
    t_liste_indice kept;
    sq.reduireNbPointsEnRetirantPointsAvecVariationAngleMin(5, &kept);
    // The side midpoints have no turn and go first; the four corners and the closing point remain.
    EXPECT_EQ(Values(kept), (std::vector<int>{0, 2, 4, 6, 8}));
    EXPECT_TRUE(PointsNear(Points(sq), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));

    // A coincident point has no turn and goes first.
    t_polygone_3d dup = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}});
    dup.reduireNbPointsEnRetirantPointsAvecVariationAngleMin(3, &kept);
    // Of the two coincident points, index 1 goes and index 2 stays.
    EXPECT_EQ(Values(kept), (std::vector<int>{0, 2, 3}));

    // Never below the two ends, and unchanged when nothing is to remove.
    for (int nb : {1, 0, -3}) {
        t_polygone_3d p = SquareWithSidePoints();
        p.reduireNbPointsEnRetirantPointsAvecVariationAngleMin(nb, &kept);
        EXPECT_EQ(Values(kept), (std::vector<int>{0, 8})) << nb;
    }
    t_polygone_3d p = SquareWithSidePoints();
    // A count equal to Count() removes nothing, yet the kept list still holds all nine indices.
    p.reduireNbPointsEnRetirantPointsAvecVariationAngleMin(9, &kept);
    EXPECT_EQ(p.Count(), 9);
    EXPECT_EQ(kept.Count(), 9);
    t_polygone_3d one = Poly3({{1, 1, 1}});
    // A null kept list is accepted.
    one.reduireNbPointsEnRetirantPointsAvecVariationAngleMin(0, nullptr);
    EXPECT_EQ(one.Count(), 1);
}

TEST(Polygon3dCorners, ResamplingToTwentyPoints) {
    t_polygone_3d closed = Circle(30);
    closed.ReEchantilloner(false);
    // The result has 20 points plus the closing copy.
    ASSERT_EQ(closed.Count(), 21);
    EXPECT_EQ(closed.points().front(), closed.points().back());

    t_polygone_3d open;
    // The y value is 1 only when k is a multiple of 3, so the first point is (0, 1, 0) and the
    // last is (29, 0, 0); checking both shows that the open ends are kept.
    for (int k = 0; k < 30; ++k) open.ajouter({float(k), float(k % 3 == 0), 0});
    open.ReEchantilloner(false);
    ASSERT_EQ(open.Count(), 20);
    EXPECT_EQ(open.points().front(), (t_vect3{0, 1, 0}));
    EXPECT_EQ(open.points().back(), (t_vect3{29, 0, 0}));

    // Corners weigh more than side points: a square of 40 points keeps them.
    t_polygone_3d sq;
    // Each side has 10 points at steps of 0.1, and the point for t = 0 of each side is a corner.
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 10; ++k) {
            const float t = k / 10.0f;
            const t_vect3 pts[4] = {{t, 0, 0}, {1, t, 0}, {1 - t, 1, 0}, {0, 1 - t, 0}};
            sq.ajouter(pts[side]);
        }
    sq.fermer();
    sq.ReEchantilloner(false);
    EXPECT_EQ(sq.Count(), 21);
    for (const t_vect3& c : {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{1, 1, 0}, t_vect3{0, 1, 0}})
        EXPECT_TRUE(Contains(sq, c)) << c[0] << "," << c[1];

    // Densifying a bare square: each side gets two points, nothing removed.
    t_polygone_3d bare = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    bare.ReEchantilloner(true);
    // Each of the 4 sides gains two points at its thirds: 4 corners plus 8 new points plus the
    // closing copy make 13.
    EXPECT_EQ(bare.Count(), 13);
    EXPECT_TRUE(Contains(bare, {1.0f / 3, 0, 0}));

    // Below four points, and a polyline of no length.
    t_polygone_3d three = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    three.ReEchantilloner(true);
    EXPECT_EQ(three.Count(), 3);
    t_polygone_3d still;
    for (int k = 0; k < 30; ++k) still.ajouter({1, 2, 3});
    // Thirty identical points have no length, so only the upper bound of 21 is checked.
    still.ReEchantilloner(true);
    EXPECT_LE(still.Count(), 21);
}

// The y = 0 run and the x = 3 run meet where their lines cross, at (3, 0). The parallel runs y = 0
// and y = 1 instead meet at the midpoint of (2, 0) and (3, 1), which is (2.5, 0.5).
TEST(Polygon3dCorners, StraightRunsBecomeSegments) {
    struct Case {
        const char* what;
        t_polygone_3d poly;
        std::vector<t_vect3> want;
    };
    const std::vector<Case> cases = {
        {"straight", Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), {{0, 0, 0}, {3, 0, 0}}},
        {"L-shape",
         Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}}),
         {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}}},
        {"runs apart meet where their lines cross",
         Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}}),
         {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}},
        {"parallel runs apart meet half way",
         Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}}),
         {{0, 0, 0}, {2.5f, 0.5f, 0}, {5, 1, 0}}},
        {"isolated sharp point between runs",
         Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.2f, 0.8f, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}}),
         {{0, 0, 0}, {2, 0, 0}, {2.2f, 0.8f, 0}, {3, 1, 0}, {3, 3, 0}}},
        {"two points", Poly3({{0, 0, 0}, {1, 1, 1}}), {{0, 0, 0}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        // A copy is taken because retirerPlats changes the polygon and the case is const.
        t_polygone_3d p = c.poly;
        p.retirerPlats(0.1f);
        EXPECT_TRUE(PointsNear(Points(p), c.want, 1e-5)) << c.what;
    }
}
