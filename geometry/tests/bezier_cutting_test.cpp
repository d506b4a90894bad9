// Cutting a closed Bezier path by a line: in place, with overlap, and along
// a segment into two closed pieces.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/vector_geometry.h"
#include "geometry/bezier_path.h"
#include "geometry/tests/bezier_test_support.h"
#include "testsupport/approx.h"

using tv::test::Circle;
using tv::test::Element;

namespace {

// A closed path of six curved elements through the corners of a hexagon.
t_bezier Hexagon(float r) {
    std::vector<t_vect2> pts;
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.14159265358979 / 3;
        pts.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    t_bezier b;
    for (int k = 0; k < 6; ++k) {
        const t_vect2 a = pts[std::size_t(k)], c = pts[std::size_t((k + 1) % 6)];
        b.ajoute(Element(a, {a[0] + (c[0] - a[0]) / 3, a[1] + (c[1] - a[1]) / 3},
                         {a[0] + 2 * (c[0] - a[0]) / 3, a[1] + 2 * (c[1] - a[1]) / 3}, c));
    }
    b.set_ferme(true);
    return b;
}

void ExpectChained(const t_bezier& b, float tol) {
    for (int i = 0; i < b.Count(); ++i) {
        const t_vect2 end = b.get_element(i)->get_point_controle(3);
        const t_vect2 from = b.get_element((i + 1) % b.Count())->get_point_controle(0);
        EXPECT_LT(distance_2d(end, from), tol) << "after element " << i;
    }
}

}  // namespace

TEST(BezierCutting, InPlaceKeepsOneSideClosedByAStraightElement) {
    struct Case {
        bool gauche;
        float signe;  // expected sign of y on the kept half
    };
    for (const Case& testCase : {Case{true, 1.0f}, Case{false, -1.0f}}) {
        t_bezier b = Circle(10);
        t_liste_vect2 points;
        ASSERT_TRUE(
            b.DecoupeSelonDroiteEtRetourneSegmentsDecoupe({-20, 0}, {20, 0}, testCase.gauche, &points));
        EXPECT_EQ(b.Count(), 3);
        int straight = 0;
        for (int i = 0; i < b.Count(); ++i) {
            const t_element_bezier& e = *b.get_element(i);
            if (e.Segment()) {
                ++straight;
                continue;
            }
            for (int k = 0; k < 4; ++k) EXPECT_GE(testCase.signe * e.get_point_controle(k)[1], -1e-5f);
        }
        EXPECT_EQ(straight, 1);
        ExpectChained(b, 1e-5f);
        ASSERT_EQ(points.Count(), 2);
        EXPECT_NEAR(std::fabs(points[0][0]), 10.0f, tv::test::kGeomEps);
        EXPECT_NEAR(points[1][0], -points[0][0], tv::test::kGeomEps);
        EXPECT_NEAR(b.Getsurface(), 157.0f, 1.0f);  // half of the disc
    }
}

TEST(BezierCutting, CrossingsInsideElementsSplitThem) {
    // A line x = 3 crosses two elements away from any junction.
    t_bezier b = Circle(10);
    ASSERT_TRUE(b.DecoupeSelonDroite({3, -20}, {3, 20}, false));  // right of an upward line: x > 3
    EXPECT_EQ(b.Count(), 3);  // the right-hand pieces of two split elements and the closing element
    for (int i = 0; i < b.Count(); ++i)
        for (int k = 0; k < 4; k += 3) EXPECT_GE(b.get_element(i)->get_point_controle(k)[0], 3.0f - 1e-4f);
    ExpectChained(b, 1e-4f);
    const float y = std::sqrt(100.0f - 9.0f);
    t_polygone_2d junctions;
    b.FillPolyWithControlPoints(junctions);
    bool top = false, bottom = false;
    for (const t_vect2& p : junctions.points()) {
        top = top || (std::fabs(p[0] - 3) < 1e-3f && std::fabs(p[1] - y) < 2e-3f);
        bottom = bottom || (std::fabs(p[0] - 3) < 1e-3f && std::fabs(p[1] + y) < 2e-3f);
    }
    EXPECT_TRUE(top && bottom);
}

TEST(BezierCutting, LinesThatDoNotCutLeaveThePath) {
    for (const auto& [p1, p2] : {std::pair<t_vect2, t_vect2>{{-20, 10}, {20, 10}},  // tangent at one junction
                                 std::pair<t_vect2, t_vect2>{{-20, 30}, {20, 30}}}) {  // misses
        t_bezier b = Circle(10);
        const t_bezier before(b, false);
        t_liste_vect2 points;
        EXPECT_FALSE(b.DecoupeSelonDroiteEtRetourneSegmentsDecoupe(p1, p2, true, &points));
        EXPECT_TRUE(b.IsSimilar(before, 1e-30f));
        EXPECT_EQ(points.Count(), 0);
    }
}

TEST(BezierCutting, OverlappingCutGivesTwoPiecesAndATrace) {
    t_bezier b = Circle(10);
    t_paths_extraits pieces, traces;
    EXPECT_EQ(b.Decoupe({-20, 0}, {20, 0}, pieces, 2.0f, traces), "");
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(b.Count(), 4);  // the source is unchanged
    // First piece: cut along y = 1, right side kept (below); second along y = -1, above.
    const t_cadre bottom = pieces[0]->GetPolygone().cadre(true);
    const t_cadre top = pieces[1]->GetPolygone().cadre(true);
    EXPECT_NEAR(bottom.MaxY, 1.0f, 1e-4);
    EXPECT_NEAR(bottom.minY, -10.0f, 1e-3);
    EXPECT_NEAR(top.minY, -1.0f, 1e-4);
    EXPECT_NEAR(top.MaxY, 10.0f, 1e-3);
    ASSERT_EQ(traces[0]->Count(), 1);
    EXPECT_TRUE(traces[0]->get_element(0)->Segment());
    EXPECT_NEAR(traces[0]->get_point_controle(0)[1], -1.0f, tv::test::kGeomEps);
    EXPECT_NEAR(std::fabs(traces[0]->get_point_controle(0)[0]), std::sqrt(99.0f), 1e-2);

    // A line that misses: the right-hand copy uncut, no left piece, no trace.
    t_paths_extraits p2, t2;
    b.DecoupeAvecRecou({-20, 50}, {20, 50}, p2, 2.0f, t2);
    ASSERT_EQ(p2.size(), 1u);
    EXPECT_TRUE(p2[0]->IsSimilar(b, 1e-30f));
    EXPECT_TRUE(t2.empty());
}

TEST(BezierCutting, SegmentCutIntoTwoClosedPieces) {
    t_bezier b = Hexagon(10);
    const t_vect2 p1 = b.get_point_controle(10), p2 = b.get_point_controle(40);
    t_paths_extraits pieces, traces;
    EXPECT_EQ(b.Decoupe(p1, p2, pieces, 0.0f, traces), "");
    EXPECT_EQ(b.Count(), 6);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->Count() + pieces[1]->Count(), 8);
    EXPECT_EQ(pieces[0]->Count(), 4);
    for (const auto& p : pieces) {
        EXPECT_TRUE(p->get_element(p->Count() - 1)->Segment());
        ExpectChained(*p, 1e-5f);
    }
    EXPECT_TRUE(traces.empty());

    // A segment crossing two elements inside them: the path gains the two junctions.
    t_bezier c = Hexagon(10);
    t_paths_extraits parts;
    c.Decoupe({0.7f, -20}, {0.7f, 20}, parts, 0.0f, traces);
    EXPECT_EQ(c.Count(), 8);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->Count() + parts[1]->Count(), 10);
    // A segment that stops inside the path crosses it once: nothing happens.
    t_bezier d = Hexagon(10);
    t_paths_extraits nothing;
    d.Decoupe({0.7f, 0}, {0.7f, 20}, nothing, 0.0f, traces);
    EXPECT_TRUE(nothing.empty());
    EXPECT_EQ(d.Count(), 6);
}
