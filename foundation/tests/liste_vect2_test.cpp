// Edits, transforms, sorts and searches of the planar point list.
#include "foundation/liste_vect2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/errors.h"
#include "foundation/integer_lists.h"
#include "testsupport/approx.h"

using tv::test::ObjectNear;

namespace {

// Builds a list with Ajouter, keeping the given order.
t_liste_vect2 liste(std::initializer_list<t_vect2> pts) {
    t_liste_vect2 l;
    for (const t_vect2& p : pts) l.Ajouter(p);
    return l;
}

}  // namespace

TEST(ListeVect2, EditsFollowTheListContract) {
    t_liste_vect2 l = liste({{1, 1}, {2, 2}});
    // Index 7 on a two-point list appends at index 2 instead of throwing.
    l.set_element(7, {3, 3});  // above the end: appends
    l.set_element(0, {0, 0});  // in place
    l.inserer({9, 9}, 1);
    l.inserer({8, 8}, 50);  // above the end: appends
    EXPECT_EQ(l.points(), (std::vector<t_vect2>{{0, 0}, {9, 9}, {2, 2}, {3, 3}, {8, 8}}));
    // Ajouter returns the index of the new point, 5 after five points.
    EXPECT_EQ(l.Ajouter({7, 7}), 5);
    // Removing index 1 drops (9, 9), so index 2 then holds (3, 3).
    l.supprimer_element(1);
    EXPECT_EQ(l.premier(), (t_vect2{0, 0}));
    EXPECT_EQ(l.dernier(), (t_vect2{7, 7}));
    t_vect2 out{};
    l.FillWithCoordPoint(2, out);
    EXPECT_EQ(out, (t_vect2{3, 3}));
    const t_vect2 more[] = {{4, 4}, {5, 5}};
    l.AjouterPoints(more, 2);  // after the points already held, in order
    EXPECT_EQ(l.points(), (std::vector<t_vect2>{{0, 0}, {2, 2}, {3, 3}, {8, 8}, {7, 7}, {4, 4}, {5, 5}}));
    l.vider();
    EXPECT_EQ(l.Count(), 0);
}

// Negative indices and indices at or past the end throw EListError, whose message carries the
// index; the failed calls leave the list at two points.
TEST(ListeVect2, BadIndicesRaiseTheListError) {
    t_liste_vect2 l = liste({{1, 1}, {2, 2}});
    const t_liste_vect2 empty;
    EXPECT_THROW(l.get_element(2), EListError);
    EXPECT_THROW(l.get_element(-1), EListError);
    EXPECT_THROW(l.supprimer_element(2), EListError);
    EXPECT_THROW(l.set_element(-1, {0, 0}), EListError);
    EXPECT_THROW(l.inserer({0, 0}, -1), EListError);
    EXPECT_THROW(empty.dernier(), EListError);
    EXPECT_THROW(empty.premier(), EListError);
    try {
        l.get_element(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
    EXPECT_EQ(l.Count(), 2);
}

// Each transform runs on a two-point list and both points are checked, so every point is changed.
// The mirrors are about the line y = 1 or x = 1, so y = 5 becomes -3 and x = 3 becomes -1.
TEST(ListeVect2, Transforms) {
    struct Case {
        const char* name;
        void (*op)(t_liste_vect2&);
        t_vect2 in, out;
    };
    const Case cases[] = {
        {"Rotate90 trigo", [](t_liste_vect2& l) { l.Rotate90(true); }, {1, 0}, {0, 1}},
        {"Rotate90 clockwise", [](t_liste_vect2& l) { l.Rotate90(false); }, {1, 0}, {0, -1}},
        {"SymetrieAxeX", [](t_liste_vect2& l) { l.SymetrieAxeX(1); }, {3, 5}, {3, -3}},
        {"SymetrieAxeY", [](t_liste_vect2& l) { l.SymetrieAxeY(1); }, {3, 5}, {-1, 5}},
        {"SwapXY", [](t_liste_vect2& l) { l.SwapXY(); }, {3, 5}, {5, 3}},
        {"Scale",
         [](t_liste_vect2& l) {
             l.Scale({2, -3});
         },
         {3, 5},
         {6, -15}},
        {"Translate",
         [](t_liste_vect2& l) {
             l.Translate({-1, 0.5f});
         },
         {3, 5},
         {2, 5.5f}},
        {"Rotate about a centre",
         [](t_liste_vect2& l) {
             // A quarter turn about (1, 1) is counterclockwise, taking (2, 1) to (1, 2).
             l.Rotate({1, 1}, static_cast<float>(std::numbers::pi / 2));
         },
         {2, 1},
         {1, 2}},
    };
    for (const Case& c : cases) {
        t_liste_vect2 l = liste({c.in, c.in});
        c.op(l);
        EXPECT_TRUE(ObjectNear(l.get_element(0), c.out)) << c.name;
        EXPECT_TRUE(ObjectNear(l.get_element(1), c.out)) << c.name;
    }
}

TEST(ListeVect2, InverserAndSorts) {
    t_liste_vect2 l = liste({{2, 0}, {0, 3}, {1, 1}});
    l.inverser();
    EXPECT_EQ(l.points(), (std::vector<t_vect2>{{1, 1}, {0, 3}, {2, 0}}));
    // trier orders by x and trierY by y, ascending when the second argument is true.
    l.trier(0, true);
    EXPECT_EQ(l.points(), (std::vector<t_vect2>{{0, 3}, {1, 1}, {2, 0}}));
    l.trier(0, false);
    EXPECT_EQ(l.points(), (std::vector<t_vect2>{{2, 0}, {1, 1}, {0, 3}}));
    l.trierY(0, true);
    EXPECT_EQ(l.points(), (std::vector<t_vect2>{{2, 0}, {1, 1}, {0, 3}}));
    l.trierY(0, false);
    EXPECT_EQ(l.points(), (std::vector<t_vect2>{{0, 3}, {1, 1}, {2, 0}}));
}

TEST(ListeVect2, TrierPointsAlignesCarriesTheIndices) {
    // Along the direction of the first two points, measured from the first.
    t_liste_vect2 l = liste({{1, 1}, {2, 2}, {-1, -1}, {0, 0}, {5, 5}});
    t_liste_indice idx{10, 11, 12, 13, 14};
    l.trierPointsAlignes(idx);
    EXPECT_EQ(l.points(), (std::vector<t_vect2>{{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {5, 5}}));
    // The index list is reordered with the same permutation as the points.
    EXPECT_TRUE(idx.IsIdentique(t_liste_indice{12, 13, 10, 11, 14}));

    t_liste_indice short_idx{0, 1};
    // An index list shorter than the points throws and leaves the points unsorted.
    EXPECT_THROW(l.trierPointsAlignes(short_idx), EListError);
    EXPECT_EQ(l.get_element(0), (t_vect2{-1, -1}));
}

// The middle index is size / 2; for an even count the middle point averages points 1 and 2, e.g.
// (2, 2) and (4, 0) give (3, 1). An empty list gives 0 and (0, 0).
TEST(ListeVect2, Middles) {
    struct Case {
        std::vector<t_vect2> pts;
        std::int32_t indice;
        t_vect2 point;
    };
    const Case cases[] = {
        {{}, 0, {0, 0}},
        {{{4, 5}}, 0, {4, 5}},
        {{{0, 0}, {1, 1}, {2, 0}}, 1, {1, 1}},
        {{{0, 0}, {2, 2}, {4, 0}, {6, 2}}, 2, {3, 1}},
    };
    for (const Case& c : cases) {
        t_liste_vect2 l;
        for (const t_vect2& p : c.pts) l.Ajouter(p);
        EXPECT_EQ(l.IndiceMilieu(), c.indice) << c.pts.size();
        EXPECT_EQ(l.PointIndiceMilieu(), c.point) << c.pts.size();
    }
}

TEST(ListeVect2, RangeSimilarityAndBijectivity) {
    float a = 1, b = 1, c = 1, d = 1;
    t_liste_vect2().GetRange(a, b, c, d);
    EXPECT_EQ((std::vector<float>{a, b, c, d}), (std::vector<float>{0, 0, 0, 0}));
    liste({{1, -2}, {-3, 4}, {0, 0}}).GetRange(a, b, c, d);
    // GetRange writes x min, x max, y min, y max, here -3, 1, -2, 4; an empty list writes zeros.
    EXPECT_EQ((std::vector<float>{a, b, c, d}), (std::vector<float>{-3, 1, -2, 4}));

    const t_liste_vect2 p = liste({{0, 0}, {1, 1}});
    // Differences of 0.05 pass; a difference of exactly 0.1 fails, and lists of different sizes
    // are never similar.
    EXPECT_TRUE(p.IsSimilar(liste({{0.05f, 0}, {1, 0.95f}}), 0.1f));
    EXPECT_FALSE(p.IsSimilar(liste({{0.1f, 0}, {1, 1}}), 0.1f));  // strictly below the threshold
    EXPECT_FALSE(p.IsSimilar(liste({{0, 0}}), 0.1f));

    // True when each point lies further along the first-to-last chord than the one before: (2, 1)
    // then (1, 2) moves back along (3, 0).
    EXPECT_TRUE(liste({{0, 0}, {5, 5}}).IsBijectifVsCorde());
    EXPECT_TRUE(liste({{0, 0}, {1, 2}, {2, -1}, {3, 0}}).IsBijectifVsCorde());
    EXPECT_FALSE(liste({{0, 0}, {2, 1}, {1, 2}, {3, 0}}).IsBijectifVsCorde());
    EXPECT_FALSE(liste({{0, 0}, {0, 1}, {3, 0}}).IsBijectifVsCorde());  // a step across the chord
}

TEST(ListeVect2, NearestSearches) {
    const t_liste_vect2 l = liste({{0, 0}, {2, 0}, {1, 5}});
    // Both (0, 0) and (2, 0) are 1 away; the lower index wins.
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche({1, 0}, true), 0);  // tie to the lowest
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche({1, 6}, true), 2);
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche({1, 6}, false), 0);  // last point left out
    // Even with the last point left out, a single-point list still returns 0; an empty list
    // returns -1.
    EXPECT_EQ(liste({{4, 4}}).Rechercher_indice_point_le_plus_proche({0, 0}, false), 0);
    EXPECT_EQ(t_liste_vect2().Rechercher_indice_point_le_plus_proche({0, 0}, true), -1);

    EXPECT_EQ(l.Rechercher_indice_coordX_la_plus_proche(1.0f), 2);
    // x = 1.5 is 0.5 from both 2 (index 1) and 1 (index 2), and the lower index is returned.
    EXPECT_EQ(l.Rechercher_indice_coordX_la_plus_proche(1.5f), 1);  // tie between 1 and 2
    EXPECT_EQ(l.Rechercher_indice_coordX_la_plus_proche(-3.0f), 0);
    EXPECT_EQ(t_liste_vect2().Rechercher_indice_coordX_la_plus_proche(1.0f), -1);
}

// The nearest point is searched on the segments between consecutive points, not only at the
// vertices.
TEST(ListeVect2, ProjectedNearestPoint) {
    struct Case {
        t_vect2 query, expected;
    };
    const t_liste_vect2 l = liste({{0, 0}, {2, 0}, {2, 2}});
    // For (1.6, 0.5) the first segment is 0.5 away at (1.6, 0) and the second 0.4 away at (2,
    // 0.5), so the second wins.
    const Case cases[] = {
        {{1.6f, 0.5f}, {2, 0.5f}},  // following segment nearer than the preceding one
        {{1.0f, 0.3f}, {1, 0}},     // inside the first segment
        {{-1, -1}, {0, 0}},         // before the start: the vertex
        {{3, 3}, {2, 2}},
        // Far away (beyond any fixed cap): still the nearest point.
        {{1e6f, 1}, {2, 1}},
        {{-1e6f, -1e6f}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ObjectNear(l.CoordPointLePlusProcheProjete(c.query), c.expected))
            << c.query[0] << "," << c.query[1];
    EXPECT_EQ(t_liste_vect2().CoordPointLePlusProcheProjete({5, 5}), (t_vect2{0, 0}));
    // Coincident points: the zero-length segment is skipped.
    EXPECT_EQ(liste({{1, 1}, {1, 1}}).CoordPointLePlusProcheProjete({0, 0}), (t_vect2{1, 1}));
}

// A copy owns its points, so changing b leaves a alone. transfererFrom makes c equal to a while a
// still holds its points.
TEST(ListeVect2, CopyAndTransferAreIndependent) {
    t_liste_vect2 a = liste({{1, 2}, {3, 4}});
    t_liste_vect2 b(a);
    b.set_element(0, {9, 9});
    EXPECT_EQ(a.get_element(0), (t_vect2{1, 2}));
    t_liste_vect2 c = liste({{7, 7}});
    c.transfererFrom(a);
    EXPECT_EQ(c.points(), a.points());
    c.transfererFrom(c);  // from itself: unchanged
    EXPECT_EQ(c.points(), a.points());
}
