// t_polygone_3d: rotations, translation, sorting, new start of a closed
// polyline, duplicate and spike removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/errors.h"
#include "geometry/polygon_3d.h"
#include "geometry/tests/polygon_3d_fixtures.h"

using tv::test::Points;
using tv::test::PointsNear;
using tv::test::Poly3;

// A quarter turn about +z sends (1,0,0) to (0,1,0) and (0,2,0) to (-2,0,0), while z stays the
// same; the axis {0,0,5} gives the same result as the unit z axis.
TEST(Polygon3dTransform, RotateTranslateAndQuarterTurn) {
    t_polygone_3d p = Poly3({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}});
    p.rotate(static_cast<float>(M_PI / 2), {0, 0, 5});  // the axis is normalised
    EXPECT_TRUE(PointsNear(Points(p), {{0, 1, 0}, {-2, 0, 0}, {0, 0, 3}}));
    // The same offset is added to every point, so (0,1,0) becomes (1,2,1).
    p.translate({1, 1, 1});
    EXPECT_TRUE(PointsNear(Points(p), {{1, 2, 1}, {-1, 1, 1}, {1, 1, 4}}));
    const std::vector<t_vect3> before = Points(p);
    // With a zero axis the points stay exactly equal, not just near, since the check is EXPECT_EQ.
    p.rotate(1.0f, {0, 0, 0});  // no axis: nothing turns
    EXPECT_EQ(Points(p), before);

    // Quarter turn about the chord direction (here z), through the origin.
    t_polygone_3d q = Poly3({{0, 0, 0}, {1, 0, 1}, {0, 0, 2}});
    // The chord runs from (0,0,0) to (0,0,2). With true, the middle point (1,0,1) turns to
    // (0,1,1), so x goes to y; false turns it back.
    q.rotation_90(true);
    EXPECT_TRUE(PointsNear(Points(q), {{0, 0, 0}, {0, 1, 1}, {0, 0, 2}}));
    q.rotation_90(false);
    EXPECT_TRUE(PointsNear(Points(q), {{0, 0, 0}, {1, 0, 1}, {0, 0, 2}}));
}

TEST(Polygon3dTransform, SortAlongAnAxisAndRestartAClosedPolyline) {
    t_polygone_3d p = Poly3({{0, 3, 0}, {9, 1, 0}, {5, 2, 0}, {7, 1, 1}});
    // Points are ordered by y, ascending. The two points with y = 1 keep their input order,
    // (9,1,0) before (7,1,1), so the sort is stable.
    p.TrierPoints({0, 1, 0});
    EXPECT_EQ(Points(p), (std::vector<t_vect3>{{9, 1, 0}, {7, 1, 1}, {5, 2, 0}, {0, 3, 0}}));  // stable

    const t_vect3 A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0}, D{0, 1, 0};
    t_polygone_3d ring = Poly3({A, B, C, D, A});
    // The ring A B C D A restarts at C. The closing point is rewritten too, so the ring stays
    // closed: C D A B C.
    ring.StartPolyFermeAtIndice(2);
    EXPECT_EQ(Points(ring), (std::vector<t_vect3>{C, D, A, B, C}));
    ring.StartPolyFermeAtIndice(4);  // the closing point: nothing
    EXPECT_EQ(Points(ring), (std::vector<t_vect3>{C, D, A, B, C}));
    // A negative index is out of range and throws.
    EXPECT_THROW(ring.StartPolyFermeAtIndice(-1), EListError);
}

TEST(Polygon3dCleanup, DuplicatePointsWithAssociatedObjects) {
    const t_vect3 P{0, 0, 0}, Q{1, 0, 0}, R{2, 0, 0};
    const t_vect3 Pnear{0, 0, 5e-6f};
    struct Case {
        const char* name;
        std::vector<t_vect3> in;
        bool consecutive;
        std::vector<t_vect3> out;
        std::vector<std::string> objects;  // remaining objects, one per input point
    };
    // Pnear lies 5e-6 from P and counts as a duplicate. In the "not consecutive" case the second Q
    // and the last Q go, but the later P stays, so the first point does not remove later copies of
    // itself.
    const Case cases[] = {
        {"P P Q", {P, Pnear, Q}, true, {P, Q}, {"a", "c"}},
        {"last kept", {P, Q, Q}, true, {P, Q}, {"a", "c"}},
        {"run", {P, P, P, Q, R, R, R}, true, {P, Q, R}, {"a", "d", "g"}},
        {"not consecutive", {P, Q, R, Q, P, Q}, false, {P, Q, R, P}, {"a", "b", "c", "e"}},
        {"first is no reference", {P, Q, P, Q}, false, {P, Q, P}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        t_polygone_3d p;
        std::vector<std::string> objects;
        for (std::size_t i = 0; i < c.in.size(); ++i) {
            p.ajouter(c.in[i]);
            objects.push_back(std::string(1, static_cast<char>('a' + i)));
        }
        // Each object is removed together with its point, so the list stays one object per
        // remaining point.
        p.retirer_doublons(c.consecutive, &objects);
        EXPECT_TRUE(PointsNear(Points(p), c.out, 1e-4)) << c.name;
        EXPECT_EQ(objects, c.objects) << c.name;
    }
    t_polygone_3d plain = Poly3({P, P, Q});
    // Without an object list, duplicates are still removed.
    plain.retirer_doublons(true);
    EXPECT_EQ(plain.Count(), 2);

    t_polygone_3d near = Poly3({{0, 0, 0}, {0.05f, 0, 0}, {1, 0, 0}, {1.05f, 0, 0}});
    // The squared gaps of 0.0025 are below 0.01, so one point of each close pair goes. The first
    // point (0,0,0) and the last point (1.05,0,0) stay.
    near.retirer_doublons_consecutifs_seuilCarre(0.01f);
    EXPECT_EQ(Points(near), (std::vector<t_vect3>{{0, 0, 0}, {1.05f, 0, 0}}));
}

TEST(Polygon3dCleanup, SpikesGoAndTheWalkStepsBack) {
    // A spike out and back at (2, 5).
    t_polygone_3d spike = Poly3({{0, 0, 0}, {2, 0, 0}, {2.01f, 5, 0}, {2.02f, 0, 0}, {4, 0, 0}});
    // The vertex (2.01,5,0) goes out and comes back almost along the same line, so it is removed.
    spike.retirer_pointes(0.1f);
    EXPECT_EQ(Points(spike), (std::vector<t_vect3>{{0, 0, 0}, {2, 0, 0}, {2.02f, 0, 0}, {4, 0, 0}}));

    // Two turn-backs in a row: removing the first makes the walk look again
    // at the point before.
    t_polygone_3d zigzag = Poly3({{0, 0, 0}, {4, 0, 0}, {1, 0.001f, 0}, {3, 0.002f, 0}, {5, 0, 0}});
    zigzag.retirer_pointes(0.1f);
    EXPECT_EQ(Points(zigzag), (std::vector<t_vect3>{{0, 0, 0}, {1, 0.001f, 0}, {3, 0.002f, 0}, {5, 0, 0}}));

    t_polygone_3d smooth = Poly3({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    // A plain right-angle turn at (1,1,0) is not a spike, so all three points stay.
    smooth.retirer_pointes(0.1f);
    EXPECT_EQ(smooth.Count(), 3);
}
