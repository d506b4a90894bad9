// t_polygone_3d: crossings with a plane.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/intersection_3d.h"
#include "geometry/polygon_3d.h"
#include "geometry/tests/polygon_3d_fixtures.h"

using tv::test::ObjectNear;
using tv::test::Poly3;

namespace {

// Closed diamond with vertices on the axes, centred on c, radius r.
t_polygone_3d diamond(const t_vect3& c = {0, 0, 0}, float r = 1) {
    return Poly3({{c[0], c[1] - r, c[2]},
                  {c[0] + r, c[1], c[2]},
                  {c[0], c[1] + r, c[2]},
                  {c[0] - r, c[1], c[2]},
                  {c[0], c[1] - r, c[2]}});
}

}  // namespace

TEST(Polygon3dPlane, ThroughOneVertexCountsOnce) {
    t_intersection_poly_3d result;
    diamond().IntersectionAvecPlan({1, 0, 0}, {1, 0, 0}, 2, result);
    EXPECT_EQ(result.nb, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(ObjectNear(result.Pt1, t_vect3{1, 0, 0}));
    EXPECT_EQ(result.idSeg1, 0);
    // Through the closing vertex, met by the first and the last segment.
    diamond().IntersectionAvecPlan({0, -1, 0}, {0, 1, 0}, 2, result);
    EXPECT_EQ(result.nb, 1);
    EXPECT_FALSE(result.ok);
    // Millimetre-sized coordinates, a tilted plane through one vertex.
    const t_polygone_3d big = diamond({1000.3f, 2000.7f, 3000.1f}, 750.25f);
    const t_vect3 vertex = big[1];
    big.IntersectionAvecPlan(vertex, {0.6f, 0.0f, 0.8f}, 2, result);
    EXPECT_EQ(result.nb, 1);
    EXPECT_FALSE(result.ok);
}

TEST(Polygon3dPlane, ThroughTwoVerticesAndAcrossEdges) {
    t_intersection_poly_3d result;
    // y = 0 through the vertices (1, 0, 0) and (-1, 0, 0): ordered along x.
    diamond().IntersectionAvecPlan({0, 0, 0}, {0, 1, 0}, 2, result);
    EXPECT_EQ(result.nb, 2);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(ObjectNear(result.Pt1, t_vect3{-1, 0, 0}));
    EXPECT_TRUE(ObjectNear(result.Pt2, t_vect3{1, 0, 0}));
    EXPECT_EQ(result.idSeg1, 2);
    EXPECT_EQ(result.idSeg2, 0);
    EXPECT_EQ(result.reserve, 0.0f);

    // Square ring cut by x = 0.5, ordered along -y with the equation form.
    const t_polygone_3d ring = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    ring.IntersectionAvecPlanEquation({0, -1, 0}, result, 2, 1, 0, 0, -0.5f);
    EXPECT_EQ(result.nb, 2);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(ObjectNear(result.Pt1, t_vect3{0.5f, 1, 0}));
    EXPECT_EQ(result.idSeg1, 2);
    EXPECT_TRUE(ObjectNear(result.Pt2, t_vect3{0.5f, 0, 0}));
    EXPECT_EQ(result.idSeg2, 0);
    ring.IntersectionAvecPlanEquation({0, 1, 0}, result, 2, 1, 0, 0, -0.5f);
    EXPECT_TRUE(ObjectNear(result.Pt1, t_vect3{0.5f, 0, 0}));
}

TEST(Polygon3dPlane, DegenerateCases) {
    t_intersection_poly_3d result;
    const t_polygone_3d ring = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    // The ring lies in the plane: every segment is parallel, none counts.
    ring.IntersectionAvecPlan({0, 0, 0}, {0, 0, 1}, 2, result);
    EXPECT_EQ(result.nb, 0);
    EXPECT_FALSE(result.ok);
    // A plane that misses it.
    ring.IntersectionAvecPlan({5, 0, 0}, {1, 0, 0}, 2, result);
    EXPECT_EQ(result.nb, 0);
    // The count asked for caps the crossings; the record never holds more than two.
    ring.IntersectionAvecPlanEquation(vect3_X, result, 1, 1, 0, 0, -0.5f);
    EXPECT_EQ(result.nb, 1);
    EXPECT_FALSE(result.ok);
    ring.IntersectionAvecPlanEquation(vect3_X, result, 0, 1, 0, 0, -0.5f);
    EXPECT_EQ(result.nb, 0);
    const t_polygone_3d zigzag = Poly3({{0, 0, 0}, {2, 1, 0}, {0, 2, 0}, {2, 3, 0}, {0, 4, 0}});
    zigzag.IntersectionAvecPlanEquation(vect3_Y, result, 10, 1, 0, 0, -1);
    EXPECT_EQ(result.nb, 2);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.idSeg1, 0);
    EXPECT_EQ(result.idSeg2, 1);
    // Nothing to cut.
    t_polygone_3d().IntersectionAvecPlan({0, 0, 0}, {1, 0, 0}, 2, result);
    EXPECT_EQ(result.nb, 0);
    EXPECT_FALSE(result.ok);
    Poly3({{0, 0, 0}}).IntersectionAvecPlan({0, 0, 0}, {1, 0, 0}, 2, result);
    EXPECT_EQ(result.nb, 0);
}
