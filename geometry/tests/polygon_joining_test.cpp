// Joining polylines, stretching one onto two points, list membership, and
// the list operations built on them: comparison, joining broken outlines,
// transforms, leftmost polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/boolean_list.h"
#include "foundation/errors.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "geometry/tests/polygon_3d_fixtures.h"
#include "testsupport/approx.h"

using tv::test::ObjectNear;
using tv::test::Poly3;

namespace {

// Appends each point in order with Ajouter; an empty vector gives an empty polyline.
t_polygone_2d Poly2(const std::vector<t_vect2>& pts) {
    t_polygone_2d p;
    for (const t_vect2& v : pts) p.Ajouter(v);
    return p;
}

// The lists take ownership through unique_ptr, so polylines are built on the heap here.
std::unique_ptr<t_polygone_2d> New2(const std::vector<t_vect2>& pts) {
    return std::make_unique<t_polygone_2d>(Poly2(pts));
}

// Point-by-point comparison with an absolute tolerance of 1e-5 per coordinate, for results of
// rotations and scalings; the message names the first point that differs.
testing::AssertionResult Near2(const std::vector<t_vect2>& got, const std::vector<t_vect2>& want) {
    if (got.size() != want.size())
        return testing::AssertionFailure() << "counts differ: " << got.size() << " vs " << want.size();
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::fabs(got[i][0] - want[i][0]) > 1e-5 || std::fabs(got[i][1] - want[i][1]) > 1e-5)
            return testing::AssertionFailure()
                   << "point " << i << ": (" << got[i][0] << ", " << got[i][1] << ")";
    return testing::AssertionSuccess();
}

// A to B is a unit span along x; D sits before A and C after B, so each join direction can be
// built from them.
const t_vect2 A{0, 0}, B{1, 0}, C{2, 0.5f}, D{-1, 0.5f};

}  // namespace

TEST(PolygonJoining, JoinWhenEndsTouch) {
    struct Case {
        const char* what;
        std::vector<t_vect2> here, add;
        bool joined;
        std::vector<t_vect2> want;
    };
    const std::vector<Case> cases = {
        {"first to last", {A, B}, {B, C}, true, {A, B, C}},
        {"last to last", {A, B}, {C, B}, true, {A, B, C}},
        {"first to first", {A, B}, {A, D}, true, {D, A, B}},
        {"last to first", {A, B}, {D, A}, true, {D, A, B}},
        {"within a ten-thousandth of the span", {A, B}, {{1.00005f, 0}, C}, true, {A, B, C}},
        {"far apart", {A, B}, {{1.01f, 0}, C}, false, {A, B}},
        {"into an empty polyline", {}, {B, C}, true, {B, C}},
        {"an empty polyline", {A, B}, {}, true, {A, B}},
        {"two single points never join", {A}, {A}, false, {A}},
    };
    for (const Case& c : cases) {
        t_polygone_2d here = Poly2(c.here);
        const t_polygone_2d add = Poly2(c.add);
        EXPECT_EQ(here.AjouterPolySiJointif(add), c.joined) << c.what;
        EXPECT_EQ(here.points(), c.want) << c.what;
        EXPECT_EQ(add.points(), c.add) << c.what;
    }
}

// from and fin say whether the first and last points of the added polyline are included, in either
// direction; e.g. from true, fin false, croissant false drops (4, 0) and walks back: 3, 2, 1.
TEST(PolygonJoining, AppendRangesAndDirections) {
    const t_polygone_2d add = Poly2({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
    struct Case {
        bool from, fin, croissant;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {true, true, true, {1, 2, 3, 4}},
        {false, true, true, {2, 3, 4}},
        {true, false, false, {3, 2, 1}},
        {false, false, false, {3, 2}},
    };
    for (const Case& c : cases) {
        t_polygone_2d p = Poly2({{0, 0}});
        EXPECT_TRUE(p.AjouterPoly(add, c.from, c.fin, c.croissant));
        std::vector<t_vect2> want{{0, 0}};
        for (float x : c.xs) want.push_back({x, 0});
        EXPECT_EQ(p.points(), want);
    }
    t_polygone_2d p = Poly2({{0, 0}});
    // With from false a single point leaves an empty range: the call still returns true and
    // appends nothing.
    EXPECT_TRUE(p.AjouterPoly(Poly2({{5, 5}}), false, true, true));  // empty range
    EXPECT_EQ(p.Count(), 1);

    t_polygone_3d q = Poly3({{0, 0, 0}});
    // The flag true puts the added points in front, false appends them at the end.
    q.AjouterPoly(Poly3({{1, 1, 1}, {2, 2, 2}}), true);
    q.AjouterPoly(Poly3({{3, 3, 3}}), false);
    EXPECT_EQ(q.points(), (std::vector<t_vect3>{{1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {3, 3, 3}}));
}

TEST(PolygonJoining, StretchOntoTwoPoints) {
    t_polygone_2d line = Poly2({{0, 0}, {1, 0}, {4, 0}});
    // The first point goes onto the first target and the last onto the second by scaling, rotating
    // and translating: the span 4 along x maps to 2 along y, so (1, 0) becomes (0, 0.5).
    line.AccrochePolyOuvertSurPoints({0, 0}, {0, 2});
    EXPECT_TRUE(Near2(line.points(), {{0, 0}, {0, 0.5f}, {0, 2}}));

    // The shape is kept: a right angle stays a right angle.
    t_polygone_2d elbow = Poly2({{1, 1}, {2, 1}, {2, 2}});
    // Ends (1, 1) and (2, 2) are √2 apart and the targets 2√2, so scale 2 and a 45 degree turn;
    // the corner's offset (1, 0) becomes (√2, √2).
    elbow.AccrochePolyOuvertSurPoints({10, 10}, {10, 10 + 2 * std::sqrt(2.0f)});
    const float r2 = std::sqrt(2.0f);
    EXPECT_TRUE(Near2(elbow.points(), {{10, 10}, {10 + r2, 10 + r2}, {10, 10 + 2 * r2}}));

    // Coincident ends: only a translation.
    t_polygone_2d loop = Poly2({{1, 1}, {2, 1}, {2, 2}, {1, 1}});
    // With first and last points equal there is no scale or turn to take: the polyline only moves
    // by (4, 4) onto the first target, and the second target is ignored.
    loop.AccrochePolyOuvertSurPoints({5, 5}, {7, 7});
    EXPECT_TRUE(Near2(loop.points(), {{5, 5}, {6, 5}, {6, 6}, {5, 5}}));

    // A single point takes the first target; two points become exactly the two targets.
    t_polygone_2d one = Poly2({{3, 3}});
    one.AccrochePolyOuvertSurPoints({1, 2}, {5, 6});
    EXPECT_EQ(one.points(), (std::vector<t_vect2>{{1, 2}}));
    t_polygone_2d two = Poly2({{3, 3}, {4, 4}});
    two.AccrochePolyOuvertSurPoints({1, 2}, {5, 6});
    EXPECT_EQ(two.points(), (std::vector<t_vect2>{{1, 2}, {5, 6}}));
}

TEST(PolygonJoining, PointInAListOfPolygons) {
    t_liste_polygone_2d list;
    list.Ajouter(nullptr);
    list.Ajouter(New2({}));
    list.Ajouter(New2({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));
    list.Ajouter(New2({{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}));
    std::int32_t id = 7;
    // The index is that of the first polygon in list order that contains the point; null and empty
    // entries are passed over.
    EXPECT_TRUE(list.est_interieur2({1.5f, 1.5f}, id, nullptr));
    EXPECT_EQ(id, 2);  // the first of the overlapping polygons
    EXPECT_TRUE(list.est_interieur2({2.5f, 2.5f}, id, nullptr));
    EXPECT_EQ(id, 3);
    EXPECT_FALSE(list.est_interieur2({5, 5}, id, nullptr));
    EXPECT_EQ(id, -1);
    // A false flag skips the polygon at that index, so polygon 2 is left out and the answer is 3;
    // a flag list shorter than the polygon list throws EListError.
    const t_liste_Boolean skipSecond{true, true, false, true};
    EXPECT_TRUE(list.est_interieur2({1.5f, 1.5f}, id, &skipSecond));
    EXPECT_EQ(id, 3);
    EXPECT_TRUE(list.est_interieur({0.5f, 0.5f}, nullptr));
    const t_liste_Boolean tooShort{true};
    EXPECT_THROW(list.est_interieur({9, 9}, &tooShort), EListError);

    // retirer gives the polygon to the caller.
    std::unique_ptr<t_polygone_2d> taken = list.retirer(2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(taken->Count(), 5);
    EXPECT_THROW(list.retirer(3), EListError);
}

// Pieces whose ends touch exactly are merged whatever their order in the list, reversed where
// needed; the merged result takes the place of the first piece, and (1.1, 0) is not close enough
// to (1, 0) to join.
TEST(PolygonListOperations, LierPolyJointifs) {
    struct Case {
        const char* what;
        std::vector<std::vector<t_vect2>> polys;
        std::vector<std::vector<t_vect2>> want;
    };
    const std::vector<Case> cases = {
        {"consecutive chain",
         {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {3, 1}}},
         {{{0, 0}, {1, 0}, {2, 0}, {3, 1}}}},
        {"two polylines ending at the same point",
         {{{0, 0}, {1, 0}}, {{2, 1}, {1, 0}}},
         {{{0, 0}, {1, 0}, {2, 1}}}},
        {"a later piece joins at the end, out of order",
         {{{0, 0}, {1, 0}}, {{5, 5}, {6, 6}}, {{1, 0}, {2, 0}}},
         {{{0, 0}, {1, 0}, {2, 0}}, {{5, 5}, {6, 6}}}},
        {"pieces joining at the start",
         {{{1, 0}, {2, 0}}, {{1, 0}, {0, 0}}, {{3, 3}, {2, 0}}},
         {{{0, 0}, {1, 0}, {2, 0}, {3, 3}}}},
        {"apart and single points stay",
         {{{0, 0}, {1, 0}}, {{1.1f, 0}, {2, 0}}, {{1, 0}}},
         {{{0, 0}, {1, 0}}, {{1.1f, 0}, {2, 0}}, {{1, 0}}}},
    };
    for (const Case& c : cases) {
        t_liste_polygone_2d list;
        for (const auto& p : c.polys) list.Ajouter(New2(p));
        list.LierPolyJointifs();
        ASSERT_EQ(list.Count(), int(c.want.size())) << c.what;
        for (std::size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(list[int(i)]->points(), c.want[i]) << c.what;
    }
}

TEST(PolygonListOperations, ComparisonTransformsAndElements) {
    t_liste_polygone_2d a, b;
    a.Ajouter(New2({{0, 0}, {1, 1}}));
    a.Ajouter(nullptr);
    b.Ajouter(New2({{0, 0.05f}, {1, 1}}));
    b.Ajouter(nullptr);
    // Per these checks, lists match when their counts match, nulls pair with nulls, and every
    // point differs by at most the tolerance: the 0.05 offset passes at 0.1 and fails at 0.01, and
    // an extra entry fails at any tolerance.
    EXPECT_TRUE(a.IsSimilar(b, 0.1f));
    EXPECT_FALSE(a.IsSimilar(b, 0.01f));
    EXPECT_TRUE(t_liste_polygone_2d().IsSimilar(t_liste_polygone_2d(), 0));
    b.Ajouter(New2({}));
    EXPECT_FALSE(a.IsSimilar(b, 10));

    // Scaling before translating: (1, 1) times (2, 3) plus (1, 1) gives (3, 4).
    a.Scale({2, 3});
    a.Translate({1, 1});
    EXPECT_EQ(a[0]->points(), (std::vector<t_vect2>{{1, 1}, {3, 4}}));
    // A quarter turn about (1, 1): (3, 4) sits (2, 3) away and turns to (-3, 2), giving (-2, 3).
    a.Rotate({1, 1}, float(M_PI / 2));
    EXPECT_TRUE(Near2(a[0]->points(), {{1, 1}, {-2, 3}}));

    // The 3D list: insert, take out without freeing.
    t_liste_polygone_3d l3;
    // ajouter returns the new index; inserer at 0 then moves that polygon to index 1.
    EXPECT_EQ(l3.ajouter(std::make_unique<t_polygone_3d>(Poly3({{1, 0, 0}}))), 0);
    l3.inserer(std::make_unique<t_polygone_3d>(Poly3({{2, 0, 0}})), 0);
    t_polygone_3d* second = l3[1];
    // The element is found by address and handed back unfreed; an address no longer held gives
    // null.
    std::unique_ptr<t_polygone_3d> taken = l3.RetirerElementSansDetruire(second);
    ASSERT_EQ(taken.get(), second);
    EXPECT_EQ(taken->points()[0], (t_vect3{1, 0, 0}));
    EXPECT_EQ(l3.RetirerElementSansDetruire(second), nullptr);
    EXPECT_EQ(l3.Count(), 1);

    // The list of lists: leftmost polygon and translation.
    t_liste_liste_polygone_2d ll;
    EXPECT_EQ(ll.ajouter(std::make_unique<t_liste_polygone_2d>()), 0);
    ll.ajouter(nullptr);
    auto l1 = std::make_unique<t_liste_polygone_2d>();
    l1->Ajouter(New2({{5, 0}}));
    l1->Ajouter(nullptr);
    l1->Ajouter(New2({{3, 0}, {-2, 1}}));
    ll.ajouter(std::move(l1));
    std::int32_t idList = 9, idPoly = 9;
    // The leftmost point is (-2, 1), in list 2, polygon 2; the null list, the empty list and the
    // null polygon are passed over. With no lists at all idList is -1 and idPoly 0.
    ll.RetournePolyPlusAGauche(idList, idPoly);
    EXPECT_EQ(idList, 2);
    EXPECT_EQ(idPoly, 2);
    ll.Translate({1, 0});
    // Translate moves every polygon of every list, so (-2, 1) becomes (-1, 1).
    EXPECT_EQ(ll[2]->get_element(2)->points()[1], (t_vect2{-1, 1}));
    t_liste_liste_polygone_2d none;
    none.RetournePolyPlusAGauche(idList, idPoly);
    EXPECT_EQ(idList, -1);
    EXPECT_EQ(idPoly, 0);
}
