/*
 * Tests the 2D and 3D intersection helpers: line against segment with a class code, segments and
 * lines given as origin plus direction, segments and lines given by end points, coincidence of
 * lines, line against plane in three forms, two planes, and closest points between 3D lines and
 * segments. Many cases preset the outputs to sentinel values so they show which results a function
 * writes and which it leaves untouched when it fails.
 */
#include "foundation/intersections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/vector_geometry.h"
#include "testsupport/approx.h"

using tv::test::ObjectNear;

// Class codes as the table shows: 1 for a crossing inside the segment, 0 before A, 2 beyond B, 3
// for parallel. The ends are widened slightly: t = 1.000005 and t = -0.000005 still give 1, while
// 1.00002 gives 2 and -0.0001 gives 0.
TEST(LineSegmentIntersection, ClassTable) {
    // Segment A(0,0) B(10,0); a vertical line x = 10 t crosses it at parameter t.
    const t_vect2 A{0, 0}, B{10, 0}, D{0, 1};
    const struct {
        float x;
        int classe;
    } cases[] = {
        {10.0f, 1},      // exactly at B
        {0.0f, 1},       // exactly at A
        {10.0002f, 2},   // t = 1.00002
        {-0.001f, 0},    // t = -0.0001
        {10.00005f, 1},  // t = 1.000005, inside the widened end
        {-0.00005f, 1},  // t = -0.000005
        {5.0f, 1},
    };
    for (const auto& c : cases) {
        t_vect2 I{};
        int classe = -1;
        float s = 0, t = 0;
        // The line starts at (x, -3) and runs along D; s is its parameter at the crossing and t
        // the parameter along AB.
        intersection_droite_segment_2d({c.x, -3}, A, B, D, I, classe, s, t);
        EXPECT_EQ(classe, c.classe) << c.x;
        EXPECT_FLOAT_EQ(I[0], c.x);
        EXPECT_EQ(I[1], 0.0f);
        // s is 3 because the line starts 3 units below AB and D is a unit step in y.
        EXPECT_FLOAT_EQ(s, 3.0f);
        // t is the crossing's fraction of AB, which is 10 long: x = 5 gives 0.5.
        EXPECT_FLOAT_EQ(t, c.x / 10);
    }
}

TEST(LineSegmentIntersection, ParallelLeavesOutputsUntouched) {
    t_vect2 I{7, 7};
    int classe = -1;
    float s = 42, t = 43;
    // Direction (-2, 0) is parallel to AB, so only the class is written.
    intersection_droite_segment_2d({0, 1}, {0, 0}, {10, 0}, {-2, 0}, I, classe, s, t);
    EXPECT_EQ(classe, 3);
    EXPECT_EQ(I, (t_vect2{7, 7}));
    EXPECT_EQ(s, 42);
    EXPECT_EQ(t, 43);
}

// Arguments are origin P, direction U, origin Q, direction V; the segments are P + aU and Q + bV
// for a and b in [0, 1]. The first pair meets at a = b = 0.5, that is (1, 1).
TEST(VectorFormIntersection, SegmentsAndLines) {
    t_vect2 I{9, 9};
    EXPECT_TRUE(intersection_segments_vecteurs_2d({0, 0}, {2, 2}, {0, 2}, {2, -2}, I));
    EXPECT_EQ(I, (t_vect2{1, 1}));
    // Ends count.
    EXPECT_TRUE(intersection_segments_vecteurs_2d({0, 0}, {1, 0}, {1, -1}, {0, 1}, I));
    EXPECT_EQ(I, (t_vect2{1, 0}));
    // Crossing beyond the first segment: false, I untouched.
    I = {9, 9};
    // The vertical segment is at x = 2, so a = 2 lies past the end of the first segment.
    EXPECT_FALSE(intersection_segments_vecteurs_2d({0, 0}, {1, 0}, {2, -1}, {0, 2}, I));
    EXPECT_EQ(I, (t_vect2{9, 9}));
    // The line form has no range limit.
    EXPECT_TRUE(intersection_droites_vecteurs_2d({0, 0}, {1, 0}, {2, -1}, {0, 2}, I));
    EXPECT_EQ(I, (t_vect2{2, 0}));
    // Equal directions: the line form refuses at once.
    EXPECT_FALSE(intersection_droites_vecteurs_2d({0, 0}, {1, 0}, {1, 0}, {1, 0}, I));
}

// Collinear segments count only when one ends exactly where the other starts; that shared point is
// returned, whichever segment is given first.
TEST(VectorFormIntersection, CollinearSegmentsMeetOnlyEndToEnd) {
    t_vect2 I{};
    EXPECT_TRUE(intersection_segments_vecteurs_2d({0, 0}, {1, 0}, {1, 0}, {1, 0}, I));
    EXPECT_EQ(I, (t_vect2{1, 0}));
    EXPECT_TRUE(intersection_segments_vecteurs_2d({1, 0}, {1, 0}, {0, 0}, {1, 0}, I));
    EXPECT_EQ(I, (t_vect2{1, 0}));
    I = {9, 9};
    // Segments [0, 2] and [1, 3] on the x axis overlap, and overlap is refused.
    EXPECT_FALSE(intersection_segments_vecteurs_2d({0, 0}, {2, 0}, {1, 0}, {2, 0}, I));  // overlapping
    EXPECT_FALSE(intersection_segments_vecteurs_2d({0, 0}, {1, 0}, {0, 1}, {1, 0}, I));  // parallel apart
    EXPECT_EQ(I, (t_vect2{9, 9}));
}

TEST(EndPointIntersection, SegmentsBySlopes) {
    const struct {
        t_vect2 P1, P2, P3, P4;
        bool ok;
        t_vect2 I;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true, {1.5f, 0}},    // collinear overlap: its middle
        {{0, 0}, {1, 0}, {1, 0}, {2, 0}, false, {1, 0}},      // collinear, touching only
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {0, 0}},      // parallel apart
        {{1, -1}, {1, 1}, {0, 0}, {2, 2}, true, {1, 1}},      // one vertical
        {{1, -1}, {1, 0.5f}, {0, 0}, {2, 2}, false, {1, 1}},  // vertical too short
        {{1, 0}, {1, 2}, {1, 1}, {1, 3}, true, {1, 1.5f}},    // both vertical, overlapping
        {{1, 0}, {1, 1}, {1, 1}, {1, 3}, false, {0, 0}},      // both vertical, touching only
        {{1, 0}, {1, 1}, {2, 0}, {2, 1}, false, {0, 0}},      // both vertical apart
    };
    for (const auto& c : cases) {
        t_vect2 I{9, 9};
        EXPECT_EQ(intersection_segments_2d(c.P1, c.P2, c.P3, c.P4, I), c.ok) << c.P1[0] << "," << c.P1[1];
        EXPECT_TRUE(ObjectNear(I, c.I)) << c.P1[0] << "," << c.P1[1];
    }
}

TEST(EndPointIntersection, LinesBySlopes) {
    t_vect2 I{};
    EXPECT_TRUE(intersection_droites_2d({0, 0}, {1, 0}, {3, -1}, {3, 1}, I));
    EXPECT_EQ(I, (t_vect2{3, 0}));
    // Collinear lines whose defining segments do not overlap: the middle of the gap.
    EXPECT_TRUE(intersection_droites_2d({0, 0}, {1, 1}, {3, 3}, {4, 4}, I));
    EXPECT_TRUE(ObjectNear(I, t_vect2{2, 2}));
    // Distinct parallel lines give false and a zeroed I.
    EXPECT_FALSE(intersection_droites_2d({0, 0}, {1, 0}, {0, 1}, {1, 1}, I));
    EXPECT_EQ(I, (t_vect2{0, 0}));
}

// The second and fourth arguments are directions: in the last case both are zero and the lines
// count as coincident even through different points.
TEST(EndPointIntersection, CoincidentLines) {
    EXPECT_TRUE(droites_confondues_2d({0, 0}, {1, 1}, {5, 5}, {-2, -2}));
    EXPECT_TRUE(droites_confondues_2d({0, 1}, {0, 3}, {0, -7}, {0, 1}));  // vertical
    EXPECT_FALSE(droites_confondues_2d({0, 0}, {1, 1}, {5, 5.1f}, {1, 1}));
    EXPECT_FALSE(droites_confondues_2d({0, 0}, {1, 0}, {0, 0}, {0, 1}));
    EXPECT_TRUE(droites_confondues_2d({0, 0}, {0, 0}, {3, 4}, {0, 0}));  // null directions
}

// The plane is ax + by + cz + d = 0 with (0, 0, 1, -5); the line from (1, 2, 0) along z meets it
// at (1, 2, 5).
TEST(PlaneIntersection, LineAgainstPlane) {
    bool parallel = true;
    t_vect3 I{9, 9, 9};
    intersection_droite_plan_equation({1, 2, 0}, {0, 0, 1}, parallel, 0, 0, 1, -5, I);  // z = 5
    EXPECT_FALSE(parallel);
    EXPECT_EQ(I, (t_vect3{1, 2, 5}));
    I = {9, 9, 9};
    intersection_droite_plan_equation({1, 2, 0}, {1, 0, 0}, parallel, 0, 0, 1, -5, I);
    EXPECT_TRUE(parallel);
    EXPECT_EQ(I, (t_vect3{9, 9, 9}));

    // The plane through (1, 0, 0) with normal (1, 0, 0) is x = 1; the line through the origin and
    // (2, 2, 2) crosses it at (1, 1, 1).
    intersection_droite_plan_normale({0, 0, 0}, {2, 2, 2}, {1, 0, 0}, {1, 0, 0}, parallel, I);
    EXPECT_FALSE(parallel);
    EXPECT_TRUE(ObjectNear(I, t_vect3{1, 1, 1}));

    bool fail = false;
    // The line is given by two points, (3, 4, -1) and (3, 4, 1); the plane is z = 2, spanned by X
    // and Y from (0, 0, 2).
    intersection_droite_plan_vecteurs({3, 4, -1}, {3, 4, 1}, {0, 0, 2}, vect3_X, vect3_Y, fail, I);
    EXPECT_FALSE(fail);
    EXPECT_TRUE(ObjectNear(I, t_vect3{3, 4, 2}));
    I = {9, 9, 9};
    intersection_droite_plan_vecteurs({3, 4, -1}, {3, 4, 1}, {0, 0, 2}, vect3_X, {2, 0, 0}, fail, I);
    EXPECT_TRUE(fail);  // U and V do not span a plane
    EXPECT_EQ(I, (t_vect3{9, 9, 9}));
}

// The direction must equal the cross product exactly, while the point only has to be finite and
// lie on both planes within the geometry tolerance.
TEST(PlaneIntersection, TwoPlanesGiveAPointOnBoth) {
    // Each pair: the point found lies on both planes, the direction is N1 x N2.
    const struct {
        t_vect3 P1, N1, P2, N2;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 1}, {0, 2, 0}, {0, 1, 0}},    // x normals zero: x = 0
        {{0, 0, 1}, {0, 0, 1}, {3, 0, 0}, {1, 0, 0}},    // y normals zero: y = 0
        {{1, 0, 0}, {1, 1, 0}, {0, 2, 0}, {1, -1, 0}},   // z normals zero: z = 0
        {{1, 2, 3}, {1, 2, 3}, {-1, 0, 2}, {2, -1, 1}},  // general
        {{1, 1, 1}, {1, 1, 1}, {2, 0, 0}, {2, 1, 1}},    // line lies in a plane x = const
    };
    for (const auto& c : cases) {
        t_vect3 point{}, direction{};
        intersection_plans(c.P1, c.N1, c.P2, c.N2, point, direction);
        EXPECT_EQ(direction, produit_vectoriel_3d(c.N1, c.N2));
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(point[k]));
        // A point lies on a plane when its offset from the plane's point is perpendicular to the
        // normal.
        EXPECT_NEAR(produit_scalaire_3d(c.N1, vecteur_3d(c.P1, point)), 0.0f, tv::test::kGeomEps);
        EXPECT_NEAR(produit_scalaire_3d(c.N2, vecteur_3d(c.P2, point)), 0.0f, tv::test::kGeomEps);
    }
}

TEST(ClosestPoints, LinesAndSegments) {
    t_vect3 Q1{}, Q2{};
    // The x axis and the line along y through (3, 0, 2) are closest at x = 3, two units apart in
    // z.
    EXPECT_TRUE(points_proches_droites_3d(vect3_nul, vect3_X, {3, 0, 2}, vect3_Y, Q1, Q2));
    EXPECT_TRUE(ObjectNear(Q1, t_vect3{3, 0, 0}));
    EXPECT_TRUE(ObjectNear(Q2, t_vect3{3, 0, 2}));
    // Directions X and (2, 0, 0) are parallel, so no unique closest pair exists.
    EXPECT_FALSE(points_proches_droites_3d(vect3_nul, vect3_X, {0, 1, 0}, {2, 0, 0}, Q1, Q2));

    float s = 0, t = 0;
    // The closest points are at x = 1 of the first segment (1/4 of its length) and y = 0 of the
    // second (halfway from -1 to 1).
    EXPECT_TRUE(points_proches_segments_3d({0, 0, 0}, {4, 0, 0}, {1, -1, 2}, {1, 1, 2}, Q1, Q2, s, t));
    EXPECT_TRUE(ObjectNear(Q1, t_vect3{1, 0, 0}));
    EXPECT_TRUE(ObjectNear(Q2, t_vect3{1, 0, 2}));
    EXPECT_FLOAT_EQ(s, 0.25f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // The crossing lies beyond the first segment: points written, false.
    EXPECT_FALSE(points_proches_segments_3d({0, 0, 0}, {0.5f, 0, 0}, {1, -1, 2}, {1, 1, 2}, Q1, Q2, s, t));
    EXPECT_FLOAT_EQ(s, 2.0f);
    // As a line, the first one is unbounded.
    EXPECT_TRUE(
        points_proches_droite_segment_3d({0, 0, 0}, {0.5f, 0, 0}, {1, -1, 2}, {1, 1, 2}, Q1, Q2, s, t));
}

// Both segments run along x, one unit apart in y; parallel input writes none of the four outputs.
TEST(ClosestPoints, ParallelSegmentsLeaveOutputsUntouched) {
    t_vect3 Q1{9, 9, 9}, Q2{8, 8, 8};
    float s = 7, t = 6;
    EXPECT_FALSE(points_proches_segments_3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 1, 0}, Q1, Q2, s, t));
    EXPECT_EQ(Q1, (t_vect3{9, 9, 9}));
    EXPECT_EQ(Q2, (t_vect3{8, 8, 8}));
    EXPECT_EQ(s, 7);
    EXPECT_EQ(t, 6);
}

TEST(ClosestPoints, DegenerateSegmentsArePoints) {
    t_vect3 Q1{}, Q2{};
    float s = 9, t = 9;
    // A zero-length first segment acts as a point: Q1 is that point with s = 0, and Q2 is its
    // projection onto the second segment, at a quarter of its length.
    EXPECT_TRUE(points_proches_segments_3d({1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {4, 0, 0}, Q1, Q2, s, t));
    EXPECT_EQ(Q1, (t_vect3{1, 1, 1}));
    EXPECT_EQ(Q2, (t_vect3{1, 0, 0}));
    EXPECT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(t, 0.25f);
    // Here the second segment is the point (3, 2, 0): its projection onto the line is (3, 0, 0) at
    // s = 0.75, and t is 0.
    EXPECT_TRUE(points_proches_droite_segment_3d({0, 0, 0}, {4, 0, 0}, {3, 2, 0}, {3, 2, 0}, Q1, Q2, s, t));
    EXPECT_EQ(Q1, (t_vect3{3, 0, 0}));
    EXPECT_FLOAT_EQ(s, 0.75f);
    EXPECT_EQ(t, 0.0f);
}
