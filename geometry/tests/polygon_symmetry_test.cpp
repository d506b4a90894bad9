// Symmetry of planar polygons and non-dimensional profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/errors.h"
#include "geometry/polygon_2d.h"
#include "testsupport/approx.h"

using tv::test::ObjectNear;

namespace {

// Builds a polygon from the points in the given order through Ajouter.
t_polygone_2d Poly2(const std::vector<t_vect2>& pts) {
    t_polygone_2d p;
    for (const t_vect2& v : pts) p.Ajouter(v);
    return p;
}

// Compares pointwise and in order, within 1e-5 on each coordinate; reports a count mismatch first,
// otherwise the first point that differs.
testing::AssertionResult Near2(const std::vector<t_vect2>& got, const std::vector<t_vect2>& want) {
    if (got.size() != want.size())
        return testing::AssertionFailure() << "counts differ: " << got.size() << " vs " << want.size();
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::fabs(got[i][0] - want[i][0]) > 1e-5 || std::fabs(got[i][1] - want[i][1]) > 1e-5)
            return testing::AssertionFailure()
                   << "point " << i << ": (" << got[i][0] << ", " << got[i][1] << ")";
    return testing::AssertionSuccess();
}

}  // namespace

TEST(PolygonSymmetry, AboutTheXAxis) {
    struct Case {
        const char* what;
        std::vector<t_vect2> pts;
        bool want;
    };
    const std::vector<Case> cases = {
        {"empty", {}, true},
        {"points on the axis match themselves", {{0, 0}, {1, 1}, {2, 0}, {1, -1}}, true},
        {"within the threshold", {{1, 1}, {1.005f, -0.995f}}, true},
        {"two points sharing one partner", {{1, 1}, {1, 1}, {1, -1}}, false},
        {"no partner", {{1, 1}, {2, -1}}, false},
    };
    // Each point needs its own mirror partner within 0.01; a point on the axis is its own partner,
    // and in the duplicate case one (1, -1) cannot serve both copies of (1, 1).
    for (const Case& c : cases) EXPECT_EQ(Poly2(c.pts).CheckSymetrieAxeX(0.01f), c.want) << c.what;

    const t_polygone_2d a = Poly2({{1, 2}, {3, -4}});
    EXPECT_TRUE(a.CheckSymetrieAxeXAutrePoly(Poly2({{1, -2}, {3, 4}}), 0.01f));
    EXPECT_FALSE(a.CheckSymetrieAxeXAutrePoly(Poly2({{3, 4}, {1, -2}}), 0.01f));  // point by point
    // A shorter partner fails even though its one point mirrors the first one here.
    EXPECT_FALSE(a.CheckSymetrieAxeXAutrePoly(Poly2({{1, -2}}), 0.01f));
    EXPECT_TRUE(t_polygone_2d().CheckSymetrieAxeXAutrePoly(t_polygone_2d(), 0.01f));
}

TEST(PolygonSymmetry, SymmetriseAboutTheXAxis) {
    // A closed outline crossing the axis at x = 4 (first, on segment 2) and
    // x = 0, lopsided below: rebuilt from the first crossing upwards.
    t_polygone_2d p = Poly2({{0, -1}, {2, -3}, {4, -1}, {4, 1}, {2, 2}, {0, 1}, {0, -1}});
    // Trace of the expected result: start at the crossing (4, 0), keep the upper side (4, 1), (2,
    // 2), (0, 1) up to the second crossing (0, 0), then mirror those upper points in reverse as
    // (0, -1), (2, -2), (4, -1) and close at (4, 0).
    ASSERT_TRUE(p.SymetriseAxeX(0.01f));
    EXPECT_TRUE(
        Near2(p.points(), {{4, 0}, {4, 1}, {2, 2}, {0, 1}, {0, 0}, {0, -1}, {2, -2}, {4, -1}, {4, 0}}));
    // The input's lower vertex (2, -3) had no partner at (2, 3); the rebuilt outline passes even
    // at 1e-4.
    EXPECT_TRUE(p.CheckSymetrieAxeX(1e-4f));

    // Crossing once or not at all: false, unchanged.
    for (const std::vector<t_vect2>& pts :
         {std::vector<t_vect2>{{0, 1}, {1, 2}, {2, 1}, {0, 1}}, std::vector<t_vect2>{{0, 1}, {1, -1}}}) {
        t_polygone_2d q = Poly2(pts);
        // The closed loop stays above the axis and the two-point line crosses once; both must come
        // back with their points untouched.
        EXPECT_FALSE(q.SymetriseAxeX(0.01f));
        EXPECT_EQ(q.points(), pts);
    }
}

TEST(PolygonSymmetry, ChordCoordinates) {
    const t_polygone_2d p = Poly2({{1, 1}, {3, 1}, {1, 3}, {2, 1.5f}});
    struct Case {
        int indice;
        t_vect2 want;
    };
    // Coordinates are the offset from the chord start divided by the chord length (2 here), along
    // and across the chord: (2, 1.5) has offset (1, 0.5), giving (0.5, 0.25).
    const Case cases[] = {{0, {0, 0}}, {1, {1, 0}}, {2, {0, 1}}, {3, {0.5f, 0.25f}}};
    for (const Case& c : cases)
        EXPECT_TRUE(ObjectNear(p.PosAdim(c.indice, {1, 1}, {3, 1}), c.want)) << c.indice;
    // A zero-length chord gives (0, 0) instead of dividing by zero.
    EXPECT_EQ(p.PosAdim(2, {1, 1}, {1, 1}), (t_vect2{0, 0}));
    EXPECT_EQ(Poly2({{5, 5}}).PosAdim(0, {0, 0}, {1, 0}), (t_vect2{0, 0}));
    // An index equal to the count throws EListError.
    EXPECT_THROW(p.PosAdim(4, {0, 0}, {1, 0}), EListError);

    t_polygone_2d q = Poly2({{2, 2}, {2, 4}, {1, 3}, {2, 6}});  // chord of length 4 along +y
    // The chord runs from the first to the last point, here (2, 2) to (2, 6); (1, 3) has offset
    // (-1, 1), which is 1/4 along the chord and 1/4 to its left, giving (0.25, 0.25).
    q.SetAdim();
    EXPECT_TRUE(Near2(q.points(), {{0, 0}, {0.5f, 0}, {0.25f, 0.25f}, {1, 0}}));
    t_polygone_2d loop = Poly2({{1, 1}, {5, 7}, {3, 3}, {1, 1}});
    // When the first and last points coincide, point i becomes (i/(n-1), 0); four points step by
    // 1/3.
    loop.SetAdim();
    EXPECT_TRUE(Near2(loop.points(), {{0, 0}, {1.0f / 3, 0}, {2.0f / 3, 0}, {1, 0}}));
    t_polygone_2d single = Poly2({{4, 4}});
    single.SetAdim();
    EXPECT_EQ(single.points(), (std::vector<t_vect2>{{0, 0}}));
}

TEST(PolygonSymmetry, NonDimensionalProfiles) {
    // Point i must match point n-1-i at (1-x, y); an odd count's middle point must sit on x = 0.5,
    // so 0.6 fails.
    EXPECT_TRUE(
        Poly2({{0, 0}, {0.25f, 0.1f}, {0.5f, 0.2f}, {0.75f, 0.1f}, {1, 0}}).checkSymetryPolyAdim(1e-5f));
    EXPECT_FALSE(
        Poly2({{0, 0}, {0.25f, 0.1f}, {0.6f, 0.2f}, {0.75f, 0.1f}, {1, 0}}).checkSymetryPolyAdim(1e-5f));
    EXPECT_TRUE(Poly2({{0, 0}, {0.3f, 0.1f}, {0.7f, 0.1f}, {1, 0}}).checkSymetryPolyAdim(1e-5f));
    EXPECT_FALSE(Poly2({{0, 0}, {0.3f, 0.1f}, {0.7f, 0.12f}, {1, 0}}).checkSymetryPolyAdim(1e-5f));
    // An empty polygon passes even with zero tolerance.
    EXPECT_TRUE(t_polygone_2d().checkSymetryPolyAdim(0));

    // The half up to the middle is kept and mirrored; a point on the axis
    // occurs once; the result passes the symmetry test.
    t_polygone_2d odd = Poly2({{0, 0}, {0.25f, 0.1f}, {0.5f, 0.2f}, {0.8f, 0.3f}, {1, 0}});
    odd.SymetrisePolyAdim();
    EXPECT_TRUE(Near2(odd.points(), {{0, 0}, {0.25f, 0.1f}, {0.5f, 0.2f}, {0.75f, 0.1f}, {1, 0}}));
    EXPECT_TRUE(odd.checkSymetryPolyAdim(1e-5f));
    t_polygone_2d even = Poly2({{0, 0}, {0.3f, 0.1f}, {0.6f, 0.2f}, {1, 0}});
    // With four points, the first two are kept and mirrored to (0.7, 0.1) and (1, 0); the input's
    // (0.6, 0.2) is dropped.
    even.SymetrisePolyAdim();
    EXPECT_TRUE(Near2(even.points(), {{0, 0}, {0.3f, 0.1f}, {0.7f, 0.1f}, {1, 0}}));
    EXPECT_TRUE(even.checkSymetryPolyAdim(1e-5f));
}

TEST(PolygonSymmetry, MirrorAndTurningSense) {
    t_polygone_2d p = Poly2({{1, 2}, {-3, 4}});
    // Mirrors about the line through (0, 0) along (0, 1), so each x is negated.
    p.symetrieAxe({0, 0}, {0, 1});
    EXPECT_TRUE(Near2(p.points(), {{-1, 2}, {3, 4}}));
    p.symetrieAxe({0, 1}, {1, 0});  // about y = 1
    EXPECT_TRUE(Near2(p.points(), {{-1, 0}, {3, -2}}));

    const std::vector<t_vect2> ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    std::vector<t_vect2> cw(ccw.rbegin(), ccw.rend());
    t_polygone_2d a = Poly2(ccw);
    // The unit square traced through (1, 0) then (1, 1) turns counter-clockwise and reports true;
    // SetSensRotation(true) then leaves the points as they are.
    EXPECT_TRUE(a.SensRotationIsTrigo());
    a.SetSensRotation(true);
    EXPECT_EQ(a.points(), ccw);
    t_polygone_2d b = Poly2(cw);
    EXPECT_FALSE(b.SensRotationIsTrigo());
    // A differing sense reverses the point order, so the clockwise copy returns exactly to ccw and
    // back again.
    b.SetSensRotation(true);
    EXPECT_EQ(b.points(), ccw);
    b.SetSensRotation(false);
    EXPECT_EQ(b.points(), cw);
    // A straight turn at the lowest point.
    EXPECT_TRUE(Poly2({{1, 0}, {2, 0}, {1, 1}, {0, 0}, {1, 0}}).SensRotationIsTrigo());
    // The same outline traced backwards, with the same collinear lowest vertex, must report the
    // opposite sense.
    EXPECT_FALSE(Poly2({{1, 0}, {0, 0}, {1, 1}, {2, 0}, {1, 0}}).SensRotationIsTrigo());
}
