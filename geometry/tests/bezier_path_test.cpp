// The Bezier path: control-point codes and their coupling rules, element
// editing, parameters and splitting, measures, transforms and the stream.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/vector_geometry.h"
#include "geometry/bezier_path.h"
#include "geometry/tests/bezier_test_support.h"
#include "testsupport/approx.h"
#include "testsupport/temp_dir.h"

using tv::test::Element;
using tv::test::PathThrough;

namespace {

// Compares each coordinate within tol instead of requiring exact equality.
void ExpectPoint(const t_vect2& expected, const t_vect2& got, float tol = 1e-5f) {
    EXPECT_NEAR(got[0], expected[0], tol);
    EXPECT_NEAR(got[1], expected[1], tol);
}

// Vector from a to b, used to measure handles relative to their junction.
t_vect2 Gap(const t_vect2& a, const t_vect2& b) {
    return {b[0] - a[0], b[1] - a[1]};
}

// Three curved elements (0,0) -> (10,0) -> (20,5) -> (30,0).
t_bezier ThreeElements() {
    return PathThrough({{0, 0}, {10, 0}, {20, 5}, {30, 0}});
}

t_bezier UprightSquare() {
    t_polygone_2d p;
    for (t_vect2 v : {t_vect2{0, 0}, t_vect2{1, 0}, t_vect2{1, 1}, t_vect2{0, 1}, t_vect2{0, 0}})
        p.Ajouter(v);
    t_bezier b;
    // Five points, with the first repeated at the end, give four straight elements that close the
    // outline.
    b.initialise_from_poly(p);
    return b;
}

}  // namespace

TEST(BezierPath, CodesReadTheNamedPoints) {
    const t_bezier b = ThreeElements();
    const t_element_bezier& e0 = *b.get_element(0);
    const t_element_bezier& e1 = *b.get_element(1);
    const t_element_bezier& e2 = *b.get_element(2);
    struct Case {
        int code;
        t_vect2 expected;
    };
    // Codes 0 and 5 read the start, 1 and 8 the end, 3 the first handle and 4 the last handle.
    // Junction j uses 10j for its point, 10j+1 for the handle before it and 10j+2 for the handle
    // after it; 10j+5 to 10j+7 read the same three points. At the end junction, 30, the after
    // handle wraps round to element 0's first handle. Codes 2, 6, 9, 13 and 18 read (0,0). Code
    // 90, past the last junction, reads the end.
    const Case testCase[] = {{0, e0.get_point_controle(0)},
                             {5, e0.get_point_controle(0)},
                             {1, e2.get_point_controle(3)},
                             {8, e2.get_point_controle(3)},
                             {3, e0.get_point_controle(1)},
                             {4, e2.get_point_controle(2)},
                             {2, {0, 0}},
                             {6, {0, 0}},
                             {9, {0, 0}},
                             {10, e1.get_point_controle(0)},
                             {11, e0.get_point_controle(2)},
                             {12, e1.get_point_controle(1)},
                             {15, e1.get_point_controle(0)},
                             {16, e0.get_point_controle(2)},
                             {17, e1.get_point_controle(1)},
                             {13, {0, 0}},
                             {18, {0, 0}},
                             {21, e1.get_point_controle(2)},
                             {30, e2.get_point_controle(3)},
                             {31, e2.get_point_controle(2)},
                             {32, e0.get_point_controle(1)},
                             {35, e2.get_point_controle(3)},
                             {37, e0.get_point_controle(1)},
                             {90, e2.get_point_controle(3)}};
    for (const Case& c : testCase) {
        EXPECT_EQ(b.get_point_controle(c.code), c.expected) << c.code;
    }
    const t_bezier empty;
    // On an empty path, codes below 10 read (0,0). Code 10 and above throws, as a negative code
    // does on any path.
    for (int code = 0; code < 10; ++code) EXPECT_EQ(empty.get_point_controle(code), (t_vect2{0, 0}));
    EXPECT_THROW(empty.get_point_controle(10), EListError);
    EXPECT_THROW(b.get_point_controle(-10), EListError);
}

TEST(BezierPath, JunctionMoveCarriesBothHandles) {
    t_bezier b = ThreeElements();
    const t_bezier before(b, false);
    const t_vect2 N{12, 3};
    // d is the junction's offset; both handles beside the junction must shift by this same d.
    const t_vect2 d = Gap(b.get_point_controle(10), N);
    b.set_point_controle(10, N);
    const t_element_bezier &a0 = *before.get_element(0), &a1 = *before.get_element(1);
    const t_element_bezier &e0 = *b.get_element(0), &e1 = *b.get_element(1);
    ExpectPoint({a0.get_point_controle(2)[0] + d[0], a0.get_point_controle(2)[1] + d[1]},
                e0.get_point_controle(2));
    ExpectPoint(N, e0.get_point_controle(3));
    ExpectPoint(N, e1.get_point_controle(0));
    ExpectPoint({a1.get_point_controle(1)[0] + d[0], a1.get_point_controle(1)[1] + d[1]},
                e1.get_point_controle(1));
    // The far handle of element 0 and the whole of element 2 stay untouched.
    EXPECT_EQ(e0.get_point_controle(1), a0.get_point_controle(1));
    EXPECT_TRUE(b.get_element(2)->IsSimilar(*before.get_element(2), 1e-30f));

    // The "alone" code moves the shared point only.
    t_bezier c = ThreeElements();
    // Code 15, the alone variant of 10, moves the shared point and leaves both handles where they
    // were.
    c.set_point_controle(15, N);
    EXPECT_EQ(c.get_element(0)->get_point_controle(2), a0.get_point_controle(2));
    EXPECT_EQ(c.get_element(1)->get_point_controle(1), a1.get_point_controle(1));
    ExpectPoint(N, c.get_element(0)->get_point_controle(3));
    ExpectPoint(N, c.get_element(1)->get_point_controle(0));

    // Start and end move their handle along.
    c.set_point_controle(0, {-1, -1});
    ExpectPoint({-1, -1}, c.get_point_controle(0));
    ExpectPoint({a0.get_point_controle(1)[0] - 1, a0.get_point_controle(1)[1] - 1}, c.get_point_controle(3));
}

TEST(BezierPath, CoupledHandlesKeepTheirAngleAndRatio) {
    t_bezier b = ThreeElements();
    const t_vect2 J = b.get_point_controle(10);
    // Make the handles around junction 1 unequal and not collinear.
    b.set_point_controle(16, {J[0] - 2, J[1] - 1});
    b.set_point_controle(17, {J[0] + 3, J[1] + 4});
    const t_vect2 before = Gap(J, b.get_point_controle(11)), after = Gap(J, b.get_point_controle(12));
    const float angle = angle_signe_2d(before, after);
    // Drag the handle before to twice its length, same direction.
    b.set_point_controle(11, {J[0] + 2 * before[0], J[1] + 2 * before[1]});
    const t_vect2 created = Gap(J, b.get_point_controle(12));
    EXPECT_NEAR(norme_2d(created), 2 * norme_2d(after), 1e-4);
    EXPECT_NEAR(angle_signe_2d(after, created), 0.0f, tv::test::kGeomEps);
    // Turn the handle after by 90 degrees: the one before turns with it.
    const t_vect2 h = Gap(J, b.get_point_controle(12));
    // (x, y) to (-y, x) is a quarter turn. The before handle turns with it, so the signed angle
    // between the two handles stays what it was.
    b.set_point_controle(12, {J[0] - h[1], J[1] + h[0]});
    EXPECT_NEAR(angle_signe_2d(Gap(J, b.get_point_controle(11)), Gap(J, b.get_point_controle(12))), angle,
                1e-5);

    // A zero-length handle gives no ratio: the opposite one is left as it was.
    t_bezier z = ThreeElements();
    const t_vect2 K = z.get_point_controle(10);
    // Collapsing the before handle onto the junction gives it zero length, so the next drag has no
    // ratio to apply.
    z.set_point_controle(16, K);
    const t_vect2 opposite = z.get_point_controle(12);
    z.set_point_controle(11, {K[0] - 3, K[1]});
    ExpectPoint({K[0] - 3, K[1]}, z.get_point_controle(11));
    // The opposite handle keeps its place, and its coordinates stay finite.
    EXPECT_EQ(z.get_point_controle(12), opposite);
    const t_vect2 P = z.get_point_controle(12);
    EXPECT_TRUE(std::isfinite(P[0]) && std::isfinite(P[1]));
}

TEST(BezierPath, CodesAtTheEndJunction) {
    t_bezier b = ThreeElements();
    ExpectPoint({30, 0}, b.get_point_controle(30));
    // At the end junction, code 32 writes element 0's first handle, the same point it reads.
    b.set_point_controle(32, {7, 7});
    ExpectPoint({7, 7}, b.get_element(0)->get_point_controle(1));
    // Code 30 is the end point itself, so code 1 reads the new value.
    b.set_point_controle(30, {31, 1});
    ExpectPoint({31, 1}, b.get_point_controle(1));
    // Code 36 writes element 2's last handle, the point code 31 reads.
    b.set_point_controle(36, {29, 2});
    ExpectPoint({29, 2}, b.get_element(2)->get_point_controle(2));
    // Setting a code past the last junction throws, whereas reading clamps (see code 90 above).
    EXPECT_THROW(b.set_point_controle(40, {0, 0}), EListError);
    // Codes naming nothing write nothing.
    const t_bezier before(b, false);
    for (int code : {2, 6, 7, 9, 13, 14, 19}) b.set_point_controle(code, {99, 99});
    EXPECT_TRUE(b.IsSimilar(before, 1e-30f));
    t_bezier empty;
    // Writing to an empty path creates no element.
    empty.set_point_controle(0, {1, 1});
    EXPECT_EQ(empty.Count(), 0);
}

TEST(BezierPath, DividingSplitsTheCurveExactly) {
    t_bezier b;
    b.ajoute(Element({0, 0}, {1, 3}, {4, 3}, {5, 0}));
    const t_bezier original(b, false);
    // The split returns code 10, the new junction between the two halves.
    EXPECT_EQ(b.diviser(0.5f), 10);
    ASSERT_EQ(b.Count(), 2);
    double maxGap = 0;
    // Over 1001 samples, parameter t of the original maps to 2t on the first half and to 2t - 1 on
    // the second. The largest distance must stay under 1e-5.
    for (int k = 0; k <= 1000; ++k) {
        const double t = k / 1000.0;
        const t_vect2 expected = original.get_element(0)->coordonnees(float(t));
        const t_element_bezier& half = *b.get_element(t < 0.5 ? 0 : 1);
        const t_vect2 got = half.coordonnees(float(t < 0.5 ? 2 * t : 2 * t - 1));
        maxGap = std::fmax(maxGap, distance_2d(expected, got));
    }
    EXPECT_LT(maxGap, 1e-5);
    EXPECT_EQ(b.get_element(0)->get_point_controle(3), b.get_element(1)->get_point_controle(0));

    // A quarter into a two-element path splits element 0 at its middle.
    t_bezier two = PathThrough({{0, 0}, {10, 0}, {20, 0}});
    // Global 0.25 on two elements is element 0 at local 0.5 (0.25 × 2), so the new junction is
    // again code 10.
    EXPECT_EQ(two.diviser(0.25f), 10);
    EXPECT_EQ(two.Count(), 3);

    t_bezier straight;
    // Empty handles with the last argument true build a straight segment from (0,0) to (6,0).
    straight.ajoute(Element({0, 0}, {}, {}, {6, 0}, true));
    straight.get_element(0)->set_precision(7);
    EXPECT_EQ(straight.diviser(0.5f), 10);
    EXPECT_TRUE(straight.get_element(0)->Segment());
    EXPECT_TRUE(straight.get_element(1)->Segment());
    // The first half keeps precision 7, while the new second half takes precision_defaut_bezier.
    EXPECT_EQ(straight.get_element(0)->precision(), 7);
    EXPECT_EQ(straight.get_element(1)->precision(), precision_defaut_bezier);
    ExpectPoint({3, 0}, straight.get_point_controle(10));
    // The junction lands at (3,0). The second half's first handle lands at (4,0), one third of the
    // way along its span from (3,0) to (6,0).
    ExpectPoint({4, 0}, straight.get_element(1)->get_point_controle(1));

    t_bezier empty;
    EXPECT_THROW(empty.diviser(0.5f), EListError);
}

TEST(BezierPath, ParametersAndNearestTimes) {
    t_bezier b = PathThrough({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    float t = 0;
    // With four elements, global 1.0 falls in element 3 at local 0.999, just short of 1.
    EXPECT_EQ(b.IndiceEtTempsElementCorrespondant(1.0f, t), 3);
    EXPECT_FLOAT_EQ(t, 0.999f);
    // 0.375 × 4 = 1.5, which is element 1 at local 0.5.
    EXPECT_EQ(b.IndiceEtTempsElementCorrespondant(0.375f, t), 1);
    EXPECT_NEAR(t, 0.5f, 1e-6);
    ExpectPoint({4, 0}, b.coordonnees(1.0f));
    ExpectPoint({0, 0}, b.coordonnees(0.0f));
    // Global 0.6 lies 2.4 element-lengths in, which is element 2 at local 0.4.
    ExpectPoint(b.get_element(2)->coordonnees(0.4f), b.coordonnees(0.6f));
    // A point on the path finds its own parameter.
    const t_vect2 P = b.coordonnees(0.3f);
    // temps_correspondant inverts coordonnees to within 1e-4 for a point lying on the path.
    EXPECT_NEAR(b.temps_correspondant(P), 0.3f, 1e-4);
}

TEST(BezierPath, RemovingAndInsertingJunctions) {
    t_bezier b = ThreeElements();
    const t_vect2 end = b.get_point_controle(1), handle = b.get_element(2)->get_point_controle(2);
    const t_bezier before(b, false);
    // Removing junction 20 merges elements 1 and 2. The merged element keeps element 2's last
    // handle and the path end, and element 0 is unchanged.
    b.supprimer_point(20);
    ASSERT_EQ(b.Count(), 2);
    EXPECT_TRUE(b.get_element(0)->IsSimilar(*before.get_element(0), 1e-30f));
    EXPECT_EQ(b.get_element(1)->get_point_controle(3), end);
    EXPECT_EQ(b.get_element(1)->get_point_controle(2), handle);
    // Code 0 removes the start, dropping one more element.
    b.supprimer_point(0);
    EXPECT_EQ(b.Count(), 1);
    b.supprimer_point(1);
    EXPECT_EQ(b.Count(), 1);  // a single element is never removed

    t_bezier c = ThreeElements();
    // A default element inserted at 1 is collapsed onto the junction it lands on, so all four of
    // its points sit at (10,0).
    c.insere(1, std::make_unique<t_element_bezier>());
    ASSERT_EQ(c.Count(), 4);
    for (int k = 0; k < 4; ++k) ExpectPoint({10, 0}, c.get_element(1)->get_point_controle(k));
    // Index 10 is past the end, so the element is appended and collapsed onto the end point
    // (30,0).
    c.insere(10, std::make_unique<t_element_bezier>());
    EXPECT_EQ(c.Count(), 5);
    ExpectPoint({30, 0}, c.get_element(4)->get_point_controle(0));
    ExpectPoint({30, 0}, c.get_element(4)->get_point_controle(3));

    t_bezier d = ThreeElements();
    // The prepended element keeps its start (-5,-5), and its last point reads (0,0), the old start
    // of the path.
    d.insere_au_debut_sans_modifier(Element({-5, -5}, {-4, -4}, {-3, -3}, {-2, -2}));
    EXPECT_EQ(d.Count(), 4);
    ExpectPoint({0, 0}, d.get_element(0)->get_point_controle(3));
    ExpectPoint({-5, -5}, d.get_point_controle(0));
}

TEST(BezierPath, ElementListHousekeeping) {
    t_bezier b = ThreeElements();
    // Index 7, past the end, reads the last element, as in the path list.
    EXPECT_EQ(b.get_element(7), b.get_element(2));
    EXPECT_THROW(b.get_element(-1), EListError);
    EXPECT_EQ(t_bezier().get_element(0), nullptr);

    // Replacing frees the old element (the sanitizer build checks the leak);
    // handing the stored element back keeps a single owner.
    b.set_element(1, Element({1, 1}, {1, 1}, {1, 1}, {1, 1}));
    ExpectPoint({1, 1}, b.get_point_controle(10));
    b.set_element(1, std::unique_ptr<t_element_bezier>(b.get_element(1)));
    EXPECT_EQ(b.Count(), 3);
    // Index 5, past the end, appends the element and raises the count to 4.
    b.set_element(5, Element({2, 2}, {2, 2}, {2, 2}, {2, 2}));
    EXPECT_EQ(b.Count(), 4);

    t_bezier c = ThreeElements();
    // After StartBezierWithElem(2), both the start and the end read (20,5), the start of the old
    // element 2.
    c.StartBezierWithElem(2);
    ExpectPoint({20, 5}, c.get_point_controle(0));
    ExpectPoint({20, 5}, c.get_point_controle(1));
    // Reversing keeps (20,5) as the start, and the first junction then reads (10,0).
    c.inverser();
    ExpectPoint({20, 5}, c.get_point_controle(0));
    ExpectPoint({10, 0}, c.get_point_controle(10));

    t_bezier d = ThreeElements();
    t_bezier e = PathThrough({{30, 0}, {40, 0}});
    // The appended path starts at the current end (30,0). Its one element is added and the end
    // moves to (40,0).
    d.AjouteBezier(e, false);
    EXPECT_EQ(d.Count(), 4);
    ExpectPoint({40, 0}, d.get_point_controle(1));
    d.AjouteBezier(d, true);  // a path may append its own reverse
    EXPECT_EQ(d.Count(), 8);
    // The reversed self-copy doubles the count to 8 and brings the end back to the start, (0,0).
    ExpectPoint({0, 0}, d.get_point_controle(1));
    t_bezier f = PathThrough({{-10, 0}, {0, 0}});
    t_bezier g = ThreeElements();
    // f ends at (0,0), where g starts, so inserting it as it is moves the start to (-10,0).
    g.InsereBezierAuDebut(f, false);
    ExpectPoint({-10, 0}, g.get_point_controle(0));
    // With true the path is reversed before insertion, so it runs from (-20,0) to (-10,0) and
    // meets the current start; 3 + 1 + 1 gives five elements.
    g.InsereBezierAuDebut(PathThrough({{-10, 0}, {-20, 0}}), true);
    ExpectPoint({-20, 0}, g.get_point_controle(0));
    EXPECT_EQ(g.Count(), 5);
}

TEST(BezierPath, ClosingAndSelection) {
    t_bezier b = ThreeElements();
    // Closing an open path adds a straight closing element and sets the closed flag; isFerme tests
    // the geometry.
    b.fermer();
    EXPECT_EQ(b.Count(), 4);
    EXPECT_TRUE(b.ferme());
    EXPECT_TRUE(b.get_element(3)->Segment());
    EXPECT_TRUE(b.isFerme());
    // ouvrir clears only the flag, and the closing element stays.
    b.ouvrir();
    EXPECT_FALSE(b.ferme());
    b.fermer();
    EXPECT_EQ(b.Count(), 4);  // already closed geometrically: nothing added

    b.tout_select();
    // Selecting all on four elements gives 13 codes.
    EXPECT_EQ(b.ind_pt_select().Count(), 13);
    EXPECT_TRUE(b.tout_est_select());
    b.vider_pt_select();
    EXPECT_FALSE(b.tout_est_select());

    t_polygone_2d poly;
    // An empty path still yields one point, (0,0). Three elements yield four points, one per
    // junction, both ends included.
    t_bezier().FillPolyWithControlPoints(poly);
    ASSERT_EQ(poly.Count(), 1);
    ExpectPoint({0, 0}, poly[0]);
    poly.vider();
    ThreeElements().FillPolyWithControlPoints(poly);
    EXPECT_EQ(poly.Count(), 4);

    // With true, start and end count as one place: the point before code 0 is junction 20, and
    // after code 1 comes 10. With false, those neighbours are code 1 and code 1.
    EXPECT_EQ(ThreeElements().IndicePtPrecedent(0, true), 20);
    EXPECT_EQ(ThreeElements().IndicePtPrecedent(0, false), 1);
    EXPECT_EQ(ThreeElements().IndicePtSuivant(20, false), 1);
    EXPECT_EQ(ThreeElements().IndicePtSuivant(1, true), 10);
    // (19,4) is nearest junction (20,5), code 20, and (29,1) is nearest the end, (30,0).
    EXPECT_EQ(ThreeElements().indicePointLePlusProche({19, 4}), 20);
    ExpectPoint({30, 0}, ThreeElements().pointLePlusProche({29, 1}));
}

TEST(BezierPath, MeasuresOfAStraightSquare) {
    const t_bezier b = UprightSquare();
    EXPECT_EQ(b.Count(), 4);
    EXPECT_FLOAT_EQ(b.GetLdev(), 4.0f);
    EXPECT_FLOAT_EQ(b.GetLdev(), 4.0f);
    EXPECT_FLOAT_EQ(b.Getsurface(), 1.0f);
    ExpectPoint({0.5f, 0.5f}, b.Getcentre());
    EXPECT_TRUE(b.EstInterieur({0.5f, 0.5f}));
    EXPECT_FALSE(b.EstInterieur({1.5f, 0.5f}));
    EXPECT_TRUE(b.isFerme());
    // (0.5,2) is one unit above the top side.
    EXPECT_NEAR(b.distanceP({0.5f, 2}), 1.0f, 1e-6);
    // At junction 10, the corner (1,0), the path makes a quarter turn, pi/2.
    EXPECT_NEAR(b.AngleAuPoint(10, false), 1.5707964f, 1e-6);
    // At the start with false there is no element before it, so the angle is 0. With true the
    // closing element is used and the corner gives pi/2.
    EXPECT_EQ(b.AngleAuPoint(0, false), 0.0f);
    EXPECT_NEAR(b.AngleAuPoint(0, true), 1.5707964f, 1e-6);
    // An element edited directly through get_element is seen by the measures.
    t_bezier square = UprightSquare();
    EXPECT_FLOAT_EQ(square.GetLdev(), 4.0f);
    // This edit goes through the element pointer rather than the path's setters, yet the length
    // read afterwards reflects it.
    square.get_element(0)->set_point_controle(3, {2, 0});
    EXPECT_FLOAT_EQ(square.GetLdev(), 4.0f + std::sqrt(2.0f));  // (0,0) (2,0) (1,1) (0,1) (0,0)

    t_bezier un;
    t_polygone_2d p;
    p.Ajouter({2, 2});
    // A one-point polyline gives a single element collapsed onto (2,2).
    un.initialise_from_poly(p);
    EXPECT_EQ(un.Count(), 1);
    EXPECT_TRUE(un.IsPoint(1e-3f));
    // Depth of an arch: half a unit above a chord of 2 at its middle.
    t_bezier arch;
    arch.ajoute(Element({0, 0}, {0, 2.0f / 3}, {2, 2.0f / 3}, {2, 0}));
    // Handles at height 2/3 put the middle at 3/4 × 2/3 = 0.5. The expected 0.25 is that height
    // over the chord of 2.
    EXPECT_NEAR(arch.Creux_at(0.5f), 0.25f, 1e-3);
    EXPECT_EQ(UprightSquare().Creux_at(0.5f), 0.0f);  // closed: no chord
}

TEST(BezierPath, TransformsMoveEveryPoint) {
    struct Case {
        const char* nom;
        void (*apply)(t_bezier&);
        t_vect2 (*point)(const t_vect2&);
        float largeur;
    };
    // Each case transforms a copy of ThreeElements with width 2 and states the expected point map
    // and width.
    const Case testCase[] = {
        {"Translation", [](t_bezier& b) { b.Translation(1, 2); },
         [](const t_vect2& p) -> t_vect2 {
             // Translation(1, 2) moves every point by (-1, -2).
             return {p[0] - 1, p[1] - 2};
         },
         2},
        {"ChangeEchelle Y", [](t_bezier& b) { b.ChangeEchelle('Y', 2); },
         [](const t_vect2& p) -> t_vect2 {
             // 'Y' and lowercase 'x' both scale y and double the width; only uppercase 'X' scales
             // x.
             return {p[0], 2 * p[1]};
         },
         4},
        {"ChangeEchelle x", [](t_bezier& b) { b.ChangeEchelle('x', 2); },
         [](const t_vect2& p) -> t_vect2 {
             return {p[0], 2 * p[1]};
         },
         4},
        {"ChangeEchelle X", [](t_bezier& b) { b.ChangeEchelle('X', 2); },
         [](const t_vect2& p) -> t_vect2 {
             return {2 * p[0], p[1]};
         },
         4},
        {"ChangeEchelleXY", [](t_bezier& b) { b.ChangeEchelleXY(3); },
         [](const t_vect2& p) -> t_vect2 {
             // Uniform scaling by 3 triples the width, while the reflections and rotations keep it
             // at 2.
             return {3 * p[0], 3 * p[1]};
         },
         6},
        {"SymetrieAxeX", [](t_bezier& b) { b.SymetrieAxeX(1); },
         [](const t_vect2& p) -> t_vect2 {
             // Mirror in the line y = 1, where y becomes 2 - y.
             return {p[0], 2 - p[1]};
         },
         2},
        {"SymetrieAxeY", [](t_bezier& b) { b.SymetrieAxeY(1); },
         [](const t_vect2& p) -> t_vect2 {
             // Mirror in the line x = 1, where x becomes 2 - x.
             return {2 - p[0], p[1]};
         },
         2},
        {"Pivote", [](t_bezier& b) { b.Pivote(1.5707964f); },
         [](const t_vect2& p) -> t_vect2 {
             return {-p[1], p[0]};
         },
         2},
        {"RotationAngleRefOrigine", [](t_bezier& b) { b.RotationAngleRefOrigine(3.1415927f); },
         [](const t_vect2& p) -> t_vect2 {
             return {-p[0], -p[1]};
         },
         2},
        {"RotationHoriz",
         [](t_bezier& b) {
             // Turns about (1,1) so that the upward direction towards (1,5) becomes horizontal, a
             // clockwise quarter turn.
             b.RotationHoriz({1, 1}, {1, 5});
         },
         [](const t_vect2& p) -> t_vect2 {
             return {1 + (p[1] - 1), 1 - (p[0] - 1)};
         },
         2},
        {"Rotation3pts",
         [](t_bezier& b) {
             // Turns about (1,1) by the angle from direction (2,1) to direction (1,3), a
             // counterclockwise quarter turn.
             b.Rotation3pts({1, 1}, {2, 1}, {1, 3});
         },
         [](const t_vect2& p) -> t_vect2 {
             return {1 - (p[1] - 1), 1 + (p[0] - 1)};
         },
         2},
    };
    for (const Case& c : testCase) {
        t_bezier b = ThreeElements();
        b.SetWidth(2);
        const t_bezier before(b, false);
        c.apply(b);
        EXPECT_FLOAT_EQ(b.Width(), c.largeur) << c.nom;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k)
                ExpectPoint(c.point(before.get_element(i)->get_point_controle(k)),
                            b.get_element(i)->get_point_controle(k), 2e-5f * 40);
    }
}

TEST(BezierPath, StreamRoundTripAndSize) {
    t_bezier b = ThreeElements();
    b.get_element(1)->SetSegment(true);
    b.reconstruireElements();
    b.SetBezierLayerIdent("bande 2");
    b.SetWidth(0.35f);
    b.SetCouleur({1, 2, 3});
    b.set_ferme(true);
    b.SetUpdateTangents(false);
    b.set_precision(12);
    b.ind_pt_select().ajouter(10);
    b.ind_pt_select().ajouter(21);
    for (t_ReelTypeEnum type : {rtSingle, rtDouble, rtExtended}) {
        tv::MemoryStream s;
        b.ecrire_sur_stream(s, CreerChaine8("14052021"), type);
        // The size is the same for single, double and extended reals. It holds a 9-byte tag, the
        // selection (a 4-byte count plus 4 bytes per code), a fixed header and 125 bytes for each
        // of the three elements.
        EXPECT_EQ(s.Size(), 9 + (4 + 4 * 2) + 4 + 1 + 256 + 10 + 3 + 1 + 4 + 125 * 3);
        s.SetPosition(0);
        EXPECT_EQ(TextOfChaine8(tv::ReadString8(s)), "14052021");
        s.SetPosition(0);
        t_bezier read;
        // The read is given a different tag from the one written, still succeeds, and consumes the
        // stream exactly.
        read.Lire_Stream(s, CreerChaine8("01011990"), type);
        EXPECT_EQ(s.Remaining(), 0);
        EXPECT_TRUE(read.IsSimilar(b, 1e-30f));
        EXPECT_EQ(read.BezierLayerIdent(), "bande 2");
        EXPECT_EQ(read.Width(), 0.35f);
        EXPECT_EQ(read.Couleur(), (t_coulRGB{1, 2, 3}));
        EXPECT_TRUE(read.ferme());
        EXPECT_FALSE(read.updateTangents());
        EXPECT_EQ(read.precision(), 12);
        EXPECT_EQ(read.ind_pt_select(), b.ind_pt_select());
    }
}

TEST(BezierPath, MalformedStreamsLeaveThePathAsItWas) {
    t_bezier b = ThreeElements();
    tv::MemoryStream s;
    const t_chaine8 tag = CreerChaine8("01012020");
    b.ecrire_sur_stream(s, tag, rtSingle);
    const auto bytes = s.Bytes();
    for (std::size_t coupe : {std::size_t{0}, std::size_t{5}, std::size_t{20}, std::size_t{200},
                              std::size_t{290}, bytes.size() - 125, bytes.size() - 1}) {
        tv::MemoryStream truncated(bytes.data(), coupe);
        t_bezier cible = PathThrough({{5, 5}, {6, 6}});
        EXPECT_THROW(cible.Lire_Stream(truncated, tag, rtSingle), EReadError) << coupe;
        EXPECT_EQ(cible.Count(), 1);
        ExpectPoint({5, 5}, cible.get_point_controle(0));
    }
    // Counts: a negative element count and one the stream cannot hold.
    for (std::int32_t n : {-1, 1000000}) {
        auto corrupt = bytes;
        // The element count comes after the tag, an empty selection count and the fixed header.
        const std::size_t pos = 9 + 4 + 4 + 1 + 256 + 10 + 3 + 1;
        // Writes n little-endian, low byte first; -1 becomes four 0xFF bytes.
        for (int k = 0; k < 4; ++k) corrupt[pos + std::size_t(k)] = std::uint8_t(std::uint32_t(n) >> (8 * k));
        tv::MemoryStream m(corrupt);
        t_bezier cible;
        // A count of -1, or one far beyond the remaining bytes, throws, and the target stays
        // empty.
        EXPECT_ANY_THROW(cible.Lire_Stream(m, tag, rtSingle));
        EXPECT_EQ(cible.Count(), 0);
    }
    // An over-long layer is refused before any byte is written.
    b.SetBezierLayerIdent(std::string(256, 'c'));
    tv::MemoryStream refusal;
    EXPECT_THROW(b.ecrire_sur_stream(refusal, tag, rtSingle), EShortStringConvertError);
    EXPECT_EQ(refusal.Size(), 0);
}

// The stream bytes of a path, against a file encoded independently of this code.
TEST(BezierPath, StreamMatchesTheGoldenFile) {
    t_bezier b;
    auto e = Element({0, 0}, {1, 2}, {3, 2}, {4, 0});
    e->SetDensiteP0Av(1);
    e->SetDensiteP0Ap(2);
    e->SetDensiteP3Av(3);
    e->SetDensiteP3Ap(4);
    b.ajoute(std::move(e));
    auto s = std::make_unique<t_element_bezier>();
    s->set_point_controle(0, {4, 0});
    s->set_point_controle(3, {7, 0});
    s->SetSegment(true);
    s->set_precision(10);
    b.ajoute(std::move(s));
    for (int code : {0, 10, 21}) b.ind_pt_select().ajouter(code);
    b.SetBezierLayerIdent("bande 1");
    b.SetWidth(0.5f);
    tv::MemoryStream written;
    // The path is written with rtSingle, and every byte must match the stored file, so any change
    // to the layout fails here.
    b.ecrire_sur_stream(written, CreerChaine8("01012020"), rtSingle);
    tv::MemoryStream expected;
    expected.LoadFromFile(tv::test::TestDataDir() / "geometry" / "bezier_path.bin");
    EXPECT_EQ(written.Bytes(), expected.Bytes());
}
