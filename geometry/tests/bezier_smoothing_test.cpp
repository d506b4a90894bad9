// Reshaping whole Bezier paths: smooth tangents, conversion to a polyline,
// reductions, zero-length elements and the start corner.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/bezier_path.h"
#include "geometry/tests/bezier_test_support.h"
#include "testsupport/approx.h"

using tv::test::Element;
using tv::test::PathThrough;

namespace {

// Single-precision pi, so the half-disc samples below are computed in float like the path's own
// points.
constexpr float kPi = tv::geom::kPiF;

// Builds a path from the points through initialise_from_poly; n points give n - 1 elements, e.g.
// four points give the three elements the merging test reduces to two.
t_bezier Polyline(std::initializer_list<t_vect2> points) {
    t_polygone_2d p;
    for (const t_vect2& v : points) p.Ajouter(v);
    t_bezier b;
    b.initialise_from_poly(p);
    return b;
}

// Component-wise a - b, used to turn a handle's position into its offset from the junction it
// leaves.
t_vect2 Minus(const t_vect2& a, const t_vect2& b) {
    return {a[0] - b[0], a[1] - b[1]};
}

}  // namespace

// The five junctions end where they start, so the path is closed in shape though not flagged; a
// 180 threshold smooths every junction, and each handle pair is checked against the chord from the
// previous to the next junction, indices wrapping with % n.
TEST(BezierSmoothing, TangentsFollowTheNeighbouringJunctions) {
    t_bezier b = PathThrough({{0, 0}, {10, 0}, {12, 8}, {-2, 6}, {0, 0}});
    EXPECT_FALSE(b.ferme());
    b.CalculateBezierTangents(180.0f);
    EXPECT_TRUE(b.ferme());  // the flag follows the geometry
    EXPECT_TRUE(b.updateTangents());
    const int n = b.Count();
    for (int i = 0; i < n; ++i) {
        // Control point ids are element index × 10 for each element's start, while id 1 reads the
        // path's final point, as the other tests also use them.
        const t_vect2 P = b.get_point_controle(i * 10);
        const t_vect2 A = b.get_point_controle(((i + n - 1) % n) * 10);
        const t_vect2 C = b.get_point_controle(((i + 1) % n) * 10);
        const t_vect2 before = Minus(b.get_element((i + n - 1) % n)->get_point_controle(2), P);
        const t_vect2 after = Minus(b.get_element(i)->get_point_controle(1), P);
        const t_vect2 chord = Minus(C, A);
        const float f = distance_2d(A, P), g = distance_2d(C, P);
        EXPECT_NEAR(produit_vectoriel_2d(after, chord), 0.0f, 1e-3) << i;
        EXPECT_GT(produit_scalaire_2d(after, chord), 0.0f) << i;
        EXPECT_NEAR(produit_vectoriel_2d(before, chord), 0.0f, 1e-3) << i;
        // At junction 1, (10,0): A = (0,0), C = (12,8), f = 10, g = √68 ≈ 8.25 and the chord is ≈
        // 14.42 long, so the outgoing handle is 14.42 / 3 × 8.25 / 18.25 ≈ 2.17 long and the
        // incoming one ≈ 2.64.
        EXPECT_NEAR(norme_2d(after), norme_2d(chord) / 3 * g / (f + g), 1e-4) << i;
        EXPECT_NEAR(norme_2d(before), norme_2d(chord) / 3 * f / (f + g), 1e-4) << i;
    }

    // With a zero threshold every junction is a corner: a closed path of
    // curved elements keeps its handles.
    t_bezier c = PathThrough({{0, 0}, {10, 0}, {12, 8}, {-2, 6}, {0, 0}});
    // Snapshot copy; IsSimilar with 1e-30 then demands the handles come back practically bit for
    // bit.
    const t_bezier before(c, false);
    // Cleared beforehand so the final check shows a zero-threshold call leaves the flag unset,
    // unlike the smoothing above where it read true.
    c.SetUpdateTangents(false);
    c.CalculateBezierTangents(0.0f);
    EXPECT_TRUE(c.IsSimilar(before, 1e-30f));
    EXPECT_FALSE(c.updateTangents());
}

TEST(BezierSmoothing, EndsAndStraightNeighboursAreMadeSymmetric) {
    // With two junctions only, the single element, built with off-chord handles, comes out as a
    // straight segment.
    t_bezier un = PathThrough({{0, 0}, {5, 5}});
    un.CalculateBezierTangents(10.0f);
    EXPECT_TRUE(un.get_element(0)->Segment());

    // Open path: the first element's start handle mirrors its end handle, and
    // the last element's end handle mirrors its start handle.
    t_bezier b;
    b.ajoute(Element({0, 0}, {1, 5}, {7, 2}, {10, 0}));
    b.ajoute(Element({10, 0}, {12, 1}, {18, 4}, {20, 0}));
    b.CalculateBezierTangents(1.0f);
    const t_element_bezier& e0 = *b.get_element(0);
    const t_element_bezier& e1 = *b.get_element(1);
    // The start handle mirrors the end handle across x = 5, the perpendicular bisector of the
    // chord (0,0)-(10,0): an end handle at (7.5, y) puts the start handle at (2.5, y); for e1 the
    // bisector is x = 15, hence 30.
    EXPECT_NEAR(e0.get_point_controle(1)[0], 10 - e0.get_point_controle(2)[0], 1e-4);
    EXPECT_NEAR(e0.get_point_controle(1)[1], e0.get_point_controle(2)[1], 1e-4);
    EXPECT_NEAR(e1.get_point_controle(2)[0], 30 - e1.get_point_controle(1)[0], 1e-4);

    // A curved element beside a straight one.
    t_bezier c;
    c.ajoute(Element({0, 0}, {}, {}, {10, 0}, true));
    c.ajoute(Element({10, 0}, {13, 4}, {16, 1}, {20, 0}));
    c.ajoute(Element({20, 0}, {}, {}, {30, 0}, true));
    c.CalculateBezierTangents(1.0f);
    const t_element_bezier& m = *c.get_element(1);
    // Between two straight neighbours on y = 0 the curved element gets handles at equal heights
    // and equal offsets from its ends at x = 10 and x = 20, and the first straight neighbour stays
    // a segment.
    EXPECT_NEAR(m.get_point_controle(1)[1], m.get_point_controle(2)[1], 1e-4);
    EXPECT_NEAR(m.get_point_controle(1)[0] - 10, 20 - m.get_point_controle(2)[0], 1e-4);
    EXPECT_TRUE(c.get_element(0)->Segment());
}

TEST(BezierSmoothing, PathToPolyline) {
    t_bezier straight = Polyline({{0, 0}, {4, 3}});
    // A path that is already straight stays one element with its end unchanged.
    straight.CourbeToPoly();
    ASSERT_EQ(straight.Count(), 1);
    EXPECT_EQ(straight.get_point_controle(1), (t_vect2{4, 3}));

    t_bezier curve;
    curve.ajoute(Element({0, 0}, {0, 10}, {10, 10}, {10, 0}));
    // Unflattened copy, so the polyline's junctions can be measured against the original curve
    // with distanceP.
    const t_bezier source(curve, false);
    curve.CourbeToPoly();
    // The arch becomes more than three and at most 100 pieces, all segments, still ending at
    // (10,0).
    EXPECT_GT(curve.Count(), 3);
    EXPECT_LE(curve.Count(), 100);
    for (int i = 0; i < curve.Count(); ++i) EXPECT_TRUE(curve.get_element(i)->Segment());
    EXPECT_EQ(curve.get_point_controle(1), (t_vect2{10, 0}));
    for (int i = 0; i < curve.Count(); ++i)
        EXPECT_LT(source.distanceP(curve.get_point_controle(i * 10)), 1e-2f);
}

TEST(BezierSmoothing, MergingCollinearStraightElements) {
    t_bezier three = Polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    three.simplifier(false, 0.01f, 0);
    ASSERT_EQ(three.Count(), 2);  // the last pair is not examined
    // The first two elements merged into one, so the second now starts at (2,0).
    EXPECT_EQ(three.get_point_controle(10), (t_vect2{2, 0}));
    t_bezier two = Polyline({{0, 0}, {1, 0}, {2, 0}});
    two.simplifier(false, 0.01f, 0);
    EXPECT_EQ(two.Count(), 1);
    EXPECT_EQ(two.get_point_controle(1), (t_vect2{2, 0}));
    t_bezier five = Polyline({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}});
    five.simplifier(false, 0.01f, 0);
    EXPECT_EQ(five.Count(), 3);  // (0,0)-(2,0), (2,0)-(2,2), (2,2)-(2,3)
    EXPECT_EQ(five.get_point_controle(20), (t_vect2{2, 2}));
    // A right-angle turn has nothing to merge, so both elements stay.
    t_bezier elbow = Polyline({{0, 0}, {1, 0}, {1, 1}});
    elbow.simplifier(false, 0.01f, 0);
    EXPECT_EQ(elbow.Count(), 2);
}

TEST(BezierSmoothing, SimplifyingRunsOfStraightElements) {
    t_bezier b;
    b.ajoute(Element({-5, 0}, {-4, 2}, {-1, 2}, {0, 0}));
    b.ajoute(Element({0, 0}, {}, {}, {1, 0.01f}, true));
    b.ajoute(Element({1, 0.01f}, {}, {}, {2, 0}, true));
    b.ajoute(Element({2, 0}, {}, {}, {3, 0.01f}, true));
    b.ajoute(Element({3, 0.01f}, {3.5f, 1}, {4.5f, 1}, {5, 0}));
    b.ajoute(Element({5, 0}, {}, {}, {6, 0}, true));
    b.ajoute(Element({6, 0}, {7, 1}, {8, 1}, {9, 0}));
    const t_bezier before(b, false);
    // Tolerance 0.1 exceeds the 0.01 bumps, so the three straight elements from (0,0) to (3,0.01)
    // become one segment and seven elements become five; the curved elements and the lone straight
    // one from (5,0) come through unchanged.
    b.simplifier(true, 0, 0.1f);
    ASSERT_EQ(b.Count(), 5);
    EXPECT_TRUE(b.get_element(0)->IsSimilar(*before.get_element(0), 1e-30f));
    EXPECT_EQ(b.get_element(1)->get_point_controle(0), (t_vect2{0, 0}));
    EXPECT_EQ(b.get_element(1)->get_point_controle(3), (t_vect2{3, 0.01f}));
    EXPECT_TRUE(b.get_element(1)->Segment());
    EXPECT_TRUE(b.get_element(2)->IsSimilar(*before.get_element(4), 1e-30f));
    EXPECT_TRUE(b.get_element(3)->IsSimilar(*before.get_element(5), 1e-30f));
    // A threshold below the bumps keeps every point.
    t_bezier c(before, false);
    c.SimplifierPortionsSegments(0.001f);
    EXPECT_EQ(c.Count(), 7);
}

TEST(BezierSmoothing, ReducingThePolygonWithPropertyRuns) {
    t_bezier b = Polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    t_liste_indice props{1, 1, 1, 2, 2, 2};
    b.OptimiserNombrePtsMethodeDouglasPeuckers(0.1f, 0.1f, &props);
    // Two runs of three collinear points keep their ends: four points.
    EXPECT_EQ(b.Count(), 3);
    // The property list shrinks with the points, one entry per kept point.
    EXPECT_EQ(props, (t_liste_indice{1, 1, 2, 2}));
    t_bezier c = Polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    // Two entries for six points: the list is left untouched and the collinear line reduces to a
    // single element ending at (5,0).
    t_liste_indice wrong{1, 2};
    c.OptimiserNombrePtsMethodeDouglasPeuckers(0.1f, 0.1f, &wrong);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(wrong, (t_liste_indice{1, 2}));
    EXPECT_EQ(c.get_point_controle(1), (t_vect2{5, 0}));
}

TEST(BezierSmoothing, ZeroLengthElementsAreRemoved) {
    t_bezier b = Polyline({{0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 10}});
    // The repeated (10,0) points give two zero-length elements, which are dropped so the
    // neighbours join at (10,0).
    b.SupprimerDoublons();
    ASSERT_EQ(b.Count(), 2);
    EXPECT_EQ(b.get_point_controle(10), (t_vect2{10, 0}));
    EXPECT_EQ(b.get_point_controle(1), (t_vect2{10, 10}));
    t_bezier end = Polyline({{0, 0}, {10, 0}, {10, 0}});
    end.SupprimerDoublons();
    ASSERT_EQ(end.Count(), 1);
    EXPECT_EQ(end.get_point_controle(1), (t_vect2{10, 0}));
    // When every element has zero length one element is kept rather than an empty path.
    t_bezier point = Polyline({{1, 1}, {1, 1}});
    point.SupprimerDoublons();
    EXPECT_EQ(point.Count(), 1);
}

TEST(BezierSmoothing, ClosedPathStartsAtItsSharpCorner) {
    // A half disc travelled along its diameter: corners at indices 2 and 11.
    const float r = 10;
    std::vector<t_vect2> pts{{r / 3, 0}, {2 * r / 3, 0}};
    for (int k = 0; k <= 9; ++k) pts.push_back({r * std::cos(k * kPi / 9), r * std::sin(k * kPi / 9)});
    for (int k = 1; k <= 3; ++k) pts.push_back({-r + k * r / 3, 0});
    pts.push_back(pts.front());
    t_polygone_2d poly;
    for (const t_vect2& p : pts) poly.Ajouter(p);
    t_bezier b;
    b.initialise_from_poly(poly);
    ASSERT_EQ(b.Count(), 15);
    // The start moves to the corner at (r, 0); the path is only rotated, still 15 elements.
    b.StartBezierOnCorner();
    EXPECT_NEAR(b.get_point_controle(0)[0], r, tv::test::kGeomEps);
    EXPECT_NEAR(b.get_point_controle(0)[1], 0, tv::test::kGeomEps);
    EXPECT_EQ(b.Count(), 15);

    t_bezier straight = Polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // An open line with no turn keeps its start, and an empty path stays empty.
    straight.StartBezierOnCorner();
    EXPECT_EQ(straight.get_point_controle(0), (t_vect2{0, 0}));
    t_bezier empty;
    empty.StartBezierOnCorner();
    EXPECT_EQ(empty.Count(), 0);
}
