// t_polygone_3d: points at a chord abscissa, a developed distance or a
// fraction of the developed length; fragments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/errors.h"
#include "geometry/polygon_3d.h"
#include "geometry/tests/polygon_3d_fixtures.h"

using tv::test::ObjectNear;
using tv::test::Points;
using tv::test::PointsNear;
using tv::test::Poly3;

namespace {

// This helper is true when all three coordinates are finite.
bool finite(const t_vect3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

}  // namespace

TEST(Polygon3dPosition, PointaDevLimits) {
    const t_polygone_3d seg = Poly3({{0, 0, 0}, {10, 0, 0}});
    struct Case {
        float dist;
        bool limitMin, limitMax;
        t_vect3 want;
    };
    // limitMin clamps a negative distance to the first point, and limitMax clamps a distance
    // beyond the length to the last point. Without these clamps the point runs on along the end
    // segment, so -1 gives (-1,0,0) and 12 gives (12,0,0).
    const Case cases[] = {
        {-1, true, false, {0, 0, 0}},   {-1, false, false, {-1, 0, 0}}, {12, false, true, {10, 0, 0}},
        {12, false, false, {12, 0, 0}}, {4, true, true, {4, 0, 0}},     {0, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The index starts at -5 so the check proves the call overwrites it.
        int index = -5;
        EXPECT_TRUE(ObjectNear(seg.PointaDev(c.dist, index, c.limitMin, c.limitMax), c.want)) << c.dist;
        EXPECT_EQ(index, 0);
        EXPECT_TRUE(ObjectNear(seg.PointaDev(c.dist, c.limitMin, c.limitMax), c.want)) << c.dist;
    }

    const t_polygone_3d elbow = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    int index = -1;
    // The first segment has length 1, so 1.5 lands 0.5 along the second segment, at index 1. A
    // distance of exactly 1.0 reports segment 0, and 3.0 extends the second segment to (1,2,0).
    EXPECT_TRUE(ObjectNear(elbow.PointaDev(1.5f, index, false, false), t_vect3{1, 0.5f, 0}));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(ObjectNear(elbow.PointaDev(1.0f, index, false, false), t_vect3{1, 0, 0}));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(ObjectNear(elbow.PointaDev(3.0f, index, false, false), t_vect3{1, 2, 0}));
    EXPECT_EQ(index, 1);
    // An empty polyline gives vect3_nul, and a single point gives that point back.
    EXPECT_EQ(t_polygone_3d().PointaDev(1.0f, index, false, false), vect3_nul);
    EXPECT_EQ(Poly3({{1, 2, 3}}).PointaDev(1.0f, false, false), (t_vect3{1, 2, 3}));
}

TEST(Polygon3dPosition, PointaPosAlongTheChord) {
    const t_polygone_3d seg = Poly3({{0, 0, 0}, {2, 0, 0}});
    // When the flag is true, the position is a fraction of the chord; when false, it is an
    // abscissa along it. On the chord of length 2, the fraction 0.5 is abscissa 1.
    EXPECT_TRUE(ObjectNear(seg.PointaPos(0.5f, true), t_vect3{1, 0, 0}));
    EXPECT_TRUE(ObjectNear(seg.PointaPos(3.0f, false), t_vect3{3, 0, 0}));  // last segment extended
    EXPECT_TRUE(ObjectNear(seg.PointaPos(-1.0f, false), t_vect3{-1, 0, 0}));
    const t_polygone_3d arch = Poly3({{0, 0, 0}, {1, 1, 1}, {4, 0, 0}});
    // The chord runs from (0,0,0) to (4,0,0). The fraction 0.25 is abscissa 1, which is where
    // (1,1,1) projects. Abscissa 2.5 lies halfway between the abscissas 1 and 4, which gives
    // (2.5,0.5,0.5).
    EXPECT_TRUE(ObjectNear(arch.PointaPos(0.25f, true), t_vect3{1, 1, 1}));
    EXPECT_TRUE(ObjectNear(arch.PointaPos(2.5f, false), t_vect3{2.5f, 0.5f, 0.5f}));
    EXPECT_EQ(t_polygone_3d().PointaPos(1.0f, false), vect3_nul);
    EXPECT_EQ(Poly3({{1, 2, 3}}).PointaPos(1.0f, false), (t_vect3{1, 2, 3}));
}

TEST(Polygon3dPosition, PointaPosBetweenPointsOfOneAbscissaTakesTheLaterPoint) {
    // The last two points have the same abscissa along the chord: no
    // division by zero, the later point.
    const t_polygone_3d hook = Poly3({{0, 0, 0}, {2, 1, 0}, {2, 0, 0}});
    // The abscissas are 0, 2 and 2. Both 3.0 and the fraction 1.0 resolve to the later point
    // (2,0,0).
    EXPECT_EQ(hook.PointaPos(3.0f, false), (t_vect3{2, 0, 0}));
    EXPECT_EQ(hook.PointaPos(1.0f, true), (t_vect3{2, 0, 0}));
    // Closed polyline: no chord at all.
    const t_polygone_3d ring = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
    // First and last points coincide, so the chord length is zero; only finite output is checked.
    for (const float pos : {-1.0f, 0.0f, 0.5f, 2.0f}) {
        EXPECT_TRUE(finite(ring.PointaPos(pos, false))) << pos;
        EXPECT_TRUE(finite(ring.PointaPos(pos, true))) << pos;
    }
}

TEST(Polygon3dPosition, PointaRelAndItsExtension) {
    const t_polygone_3d seg = Poly3({{0, 0, 0}, {4, 0, 0}, {4, 0, 0}});  // ends on a repeated point
    int index = -5;
    // The position is the fraction times the given length 4. So 0.25 gives 1, and 1.5 gives 6,
    // which without extension clamps to the last point at index 2.
    EXPECT_TRUE(ObjectNear(seg.PointaRel(0.25f, 4.0f, index, false), t_vect3{1, 0, 0}));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(ObjectNear(seg.PointaRel(1.5f, 4.0f, index, false), t_vect3{4, 0, 0}));
    EXPECT_EQ(index, 2);
    // Extended along the last segment that has a length, by the caller's length.
    EXPECT_TRUE(ObjectNear(seg.PointaRel(1.5f, 4.0f, index, true), t_vect3{6, 0, 0}));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(ObjectNear(seg.PointaRel(1.5f, 4.0f, true), t_vect3{6, 0, 0}));
    const t_polygone_3d elbow = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_TRUE(ObjectNear(elbow.PointaRel(0.75f, 2.0f, index, false), t_vect3{1, 0.5f, 0}));
    EXPECT_EQ(index, 1);
    // A single point gives itself at index 0; an empty polyline gives vect3_nul at index -1.
    EXPECT_EQ(Poly3({{1, 2, 3}}).PointaRel(0.5f, 1.0f, index, false), (t_vect3{1, 2, 3}));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(t_polygone_3d().PointaRel(0.5f, 1.0f, index, false), vect3_nul);
    EXPECT_EQ(index, -1);
}

TEST(Polygon3dFragment, BetweenIndicesWithWrapAround) {
    std::vector<t_vect3> P;
    for (int i = 0; i < 5; ++i) P.push_back({static_cast<float>(i), static_cast<float>(i * i), 0});
    t_polygone_3d ring;
    for (const t_vect3& p : P) ring.ajouter(p);
    ring.fermer();  // 6 points, P5 = P0
    // When start is past end, the fragment wraps over the closing point without repeating it.
    // Starting at the closing index 5 is the same as starting at 0.
    EXPECT_EQ(Points(*ring.fragment3d(3, 1)), (std::vector<t_vect3>{P[3], P[4], P[0], P[1]}));
    EXPECT_EQ(Points(*ring.fragment3d(1, 3)), (std::vector<t_vect3>{P[1], P[2], P[3]}));
    EXPECT_EQ(Points(*ring.fragment3d(5, 1)), (std::vector<t_vect3>{P[0], P[1]}));
    EXPECT_EQ(Points(*ring.fragment3d(2, 2)), (std::vector<t_vect3>{P[2]}));
    // Index 6 is one past the last point, and -1 is below the first; both throw.
    EXPECT_THROW(ring.fragment3d(0, 6), EListError);
    EXPECT_THROW(ring.fragment3d(-1, 2), EListError);
}

TEST(Polygon3dFragment, WidenedToTheNearestCorners) {
    // Square of side 2 with a point in the middle of every side, closed.
    const t_polygone_3d sq = Poly3(
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 0}});
    // The mid-side points do not turn, so the ends widen to the nearest corners: (1,3) becomes
    // (0,4). Likewise (3,7) becomes (2,0), which wraps to seven points: 2, 3, 4, 5, 6, 7, 0.
    EXPECT_EQ(Points(*sq.fragmentAvecSeuilAngle(1, 3, 0.1f)), Points(*sq.fragment3d(0, 4)));
    EXPECT_EQ(Points(*sq.fragmentAvecSeuilAngle(3, 7, 0.1f)), Points(*sq.fragment3d(2, 0)));
    EXPECT_EQ(sq.fragmentAvecSeuilAngle(3, 7, 0.1f)->Count(), 7);
    // Corners kept: a start on a corner stays there.
    EXPECT_EQ(Points(*sq.fragmentAvecSeuilAngle(2, 4, 0.1f)), Points(*sq.fragment3d(2, 4)));
    // Above every turn angle the ends go round once and come back.
    EXPECT_EQ(Points(*sq.fragmentAvecSeuilAngle(1, 3, 2.0f)), Points(*sq.fragment3d(1, 3)));
}

TEST(Polygon3dFragment, BetweenFractionsOfTheLength) {
    const t_polygone_3d line = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // With a total length of 3, the fractions 0.25 and 0.75 give distances 0.75 and 2.25, and the
    // inner vertices 1 and 2 are kept between them.
    EXPECT_TRUE(PointsNear(Points(*line.fragmentPourcentage(0.25f, 0.75f, 3.0f)),
                           {{0.75f, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.25f, 0, 0}}));
    // Ends on vertices: no repeated point.
    EXPECT_TRUE(
        PointsNear(Points(*line.fragmentPourcentage(1.0f / 3, 2.0f / 3, 3.0f)), {{1, 0, 0}, {2, 0, 0}}));
    // A single point returns itself whatever fractions are asked.
    EXPECT_EQ(Points(*Poly3({{1, 1, 1}}).fragmentPourcentage(0.2f, 0.8f, 1.0f)),
              (std::vector<t_vect3>{{1, 1, 1}}));
}
