/*
 * Checks that projecting a 3D polygon orthogonally onto a frame gives, for each point in order,
 * the foot's dot products with the frame's two in-plane axes, and that an empty polygon gives an
 * empty result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_plane_projection.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

TEST(PlaneProjection, PointsTakeTheFrameCoordinatesOfTheirFoot) {
    t_polygone_3d p;
    p.ajouter({1, 2, 0});
    p.ajouter({3, -1, 0});
    auto plan = ProjetePoly_Ortho_Sur_Repere_Retourne2D(p, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    ASSERT_EQ(plan->Count(), 2);
    EXPECT_TRUE(ObjectNear(plan->get_element(0), t_vect2{1, 2}));
    EXPECT_TRUE(ObjectNear(plan->get_element(1), t_vect2{3, -1}));

    // An inclined frame at height 5: the off-plane component is dropped,
    // the axes' lengths scale the result.
    const float r = 1.0f / std::sqrt(2.0f);
    t_polygone_3d q;
    q.ajouter({2, 0, 9});  // foot (1, 1, 9)
    auto incline = ProjetePoly_Ortho_Sur_Repere_Retourne2D(q, {0, 0, 5}, {r, r, 0}, {0, 0, 2}, {r, -r, 0});
    // With origin (0, 0, 5) the offset is (2, 0, 4); its dot product with (r, r, 0) is 2r = √2 and
    // with (0, 0, 2) is 8, so an axis of length 2 doubles its coordinate.
    EXPECT_TRUE(ObjectNear(incline->get_element(0), t_vect2{std::sqrt(2.0f), 8}, 1e-5));

    t_polygone_3d empty;
    EXPECT_EQ(
        ProjetePoly_Ortho_Sur_Repere_Retourne2D(empty, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1})->Count(),
        0);
}

}  // namespace
