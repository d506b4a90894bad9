// Edits, transforms, sub-sampling and searches of the spatial point list.
#include "foundation/liste_vect3.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/errors.h"
#include "foundation/liste_vect2.h"

namespace {

// Appends the points in initializer order, so index i holds the i-th point given.
t_liste_vect3 liste(std::initializer_list<t_vect3> pts) {
    t_liste_vect3 l;
    for (const t_vect3& p : pts) l.ajouter(p);
    return l;
}

// P0..P(n-1) with Pi = (i, 10 i, -i).
t_liste_vect3 numbered(int n) {
    t_liste_vect3 l;
    // Y is ten times X in every point, which lets later checks prove that whole points moved and
    // not single coordinates.
    for (int i = 0; i < n; ++i) l.ajouter({static_cast<float>(i), 10.0f * i, static_cast<float>(-i)});
    return l;
}

// Keeps only the first coordinate of each point, in list order, so an order check compares a short
// float vector.
std::vector<float> xs(const t_liste_vect3& l) {
    std::vector<float> v;
    for (const t_vect3& p : l.points()) v.push_back(p[0]);
    return v;
}

}  // namespace

TEST(ListeVect3, EditsAndCheckedAccess) {
    t_liste_vect3 l = liste({{1, 2, 3}});
    // ajouter is expected to return the new element's index: 1, since one point was already there.
    EXPECT_EQ(l.ajouter({4, 5, 6}), 1);
    // Index 9 is past the end of a two-point list, and the X order {0, 1, 4, 7} below shows the
    // point is appended, not refused.
    l.set_element(9, {7, 8, 9});
    l.inserer({0, 0, 0}, 0);
    EXPECT_EQ(xs(l), (std::vector<float>{0, 1, 4, 7}));
    // Removes the point with X 1, leaving X values 0, 4 and 7.
    l.supprimer_element(1);
    EXPECT_EQ(l.premier(), (t_vect3{0, 0, 0}));
    EXPECT_EQ(l.dernier(), (t_vect3{7, 8, 9}));
    (*l.GetPtrAtIndice(1))[2] = -1;
    // The write through the pointer changed the stored point, so GetPtrAtIndice reaches the
    // element itself.
    EXPECT_EQ(l.get_element(1), (t_vect3{4, 5, -1}));
    // Index 3 equals Count, one past the last valid index.
    EXPECT_THROW(l.GetPtrAtIndice(3), EListError);
    EXPECT_THROW(l.get_element(-1), EListError);
    EXPECT_THROW(l.supprimer_element(3), EListError);
    // An empty list throws from dernier rather than giving a default point.
    EXPECT_THROW(t_liste_vect3().dernier(), EListError);
    t_liste_vect3 copy(l);
    l.vider();
    EXPECT_EQ(l.Count(), 0);
    // The copy keeps its three points after the source is emptied, so it does not share storage
    // with l.
    EXPECT_EQ(copy.Count(), 3);
}

TEST(ListeVect3, Transforms) {
    struct Case {
        const char* name;
        // A plain function pointer works because none of the lambdas captures anything.
        void (*op)(t_liste_vect3&);
        t_vect3 out;
    };
    // From (1, 2, 3): TransformZtoY negates X and swaps Y and Z to give (-1, 3, 2);
    // Rotate180AroundY negates X and Z.
    const Case cases[] = {
        {"Scale real", [](t_liste_vect3& l) { l.Scale(2.0f); }, {2, 4, 6}},
        {"Scale vector",
         [](t_liste_vect3& l) {
             l.Scale(t_vect3{1, -1, 0.5f});
         },
         {1, -2, 1.5f}},
        {"TransformZtoY", [](t_liste_vect3& l) { l.TransformZtoY(); }, {-1, 3, 2}},
        {"Rotate180AroundY", [](t_liste_vect3& l) { l.Rotate180AroundY(); }, {-1, 2, -3}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh (1, 2, 3), so no case depends on an earlier one.
        t_liste_vect3 l = liste({{1, 2, 3}});
        c.op(l);
        EXPECT_EQ(l.get_element(0), c.out) << c.name;
    }
    t_liste_vect3 l = liste({{2, 0, 0}, {0, 1, 0}, {1, 2, 0}});
    // For these three points, true gives ascending and false descending X order.
    l.trier(true);
    EXPECT_EQ(xs(l), (std::vector<float>{0, 1, 2}));
    l.trier(false);
    EXPECT_EQ(xs(l), (std::vector<float>{2, 1, 0}));
    // inverser reverses the current order, so the descending 2, 1, 0 becomes 0, 1, 2.
    l.inverser();
    EXPECT_EQ(xs(l), (std::vector<float>{0, 1, 2}));
}

TEST(ListeVect3, SousEchantillonerKeepsPointsInReverseOrder) {
    struct Case {
        int count, wanted;
        std::vector<float> kept;
    };
    // Ten points down to 4 keeps indices 9, 6, 2 and 0, listed from the end. A count no greater
    // than wanted + 1 is left as it is (10 to 9, 2 to 1). Wanted 0 or negative also leaves the
    // list alone, while 3 points down to 1 keep only the last.
    const Case cases[] = {
        {10, 4, {9, 6, 2, 0}},
        {10, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // not above wanted + 1: unchanged
        {10, 8, {9, 8, 7, 6, 3, 2, 1, 0}},
        {10, 2, {9, 4}},
        {10, 1, {9}},
        {10, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {10, -3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {2, 1, {0, 1}},
        {3, 1, {2}},
    };
    for (const Case& c : cases) {
        t_liste_vect3 l = numbered(c.count);
        l.sousEchantilloner(c.wanted);
        EXPECT_EQ(xs(l), c.kept) << c.count << " -> " << c.wanted;
        // Y must still be ten times X, so each kept entry is one original point.
        for (const t_vect3& p : l.points()) EXPECT_EQ(p[1], 10 * p[0]);  // whole points moved
    }
}

TEST(ListeVect3, MiddleRangeAndSum) {
    // An empty list gives the zero point instead of throwing.
    EXPECT_EQ(t_liste_vect3().PointIndiceMilieu(), (t_vect3{0, 0, 0}));
    EXPECT_EQ(numbered(3).PointIndiceMilieu(), (t_vect3{1, 10, -1}));
    // With an even count the result is the mean of the two middle points: indices 1 and 2 give
    // (1.5, 15, -1.5).
    EXPECT_EQ(numbered(4).PointIndiceMilieu(), (t_vect3{1.5f, 15, -1.5f}));

    // Both bounds start at 9, so the checks below show that GetRange overwrites them even when it
    // fails.
    t_vect3 lo{9, 9, 9}, hi{9, 9, 9};
    // An empty list returns false and sets both bounds to zero.
    EXPECT_FALSE(t_liste_vect3().GetRange(lo, hi));
    EXPECT_EQ(lo, (t_vect3{0, 0, 0}));
    EXPECT_EQ(hi, (t_vect3{0, 0, 0}));
    // Each axis is bounded on its own: lo takes -1 from the second point, -5 from the first and 0
    // from the second.
    EXPECT_TRUE(liste({{1, -5, 2}, {-1, 3, 0}}).GetRange(lo, hi));
    EXPECT_EQ(lo, (t_vect3{-1, -5, 0}));
    EXPECT_EQ(hi, (t_vect3{1, 3, 2}));

    EXPECT_EQ(t_liste_vect3().GetSum(), (t_vect3{0, 0, 0}));
    // X is 0 + 1 + 2 + 3 = 6, Y ten times that and Z its negative.
    EXPECT_EQ(numbered(4).GetSum(), (t_vect3{6, 60, -6}));
    // Partial sums stay in single precision: 1e8 + 1 + 1 is 1e8.
    EXPECT_EQ(liste({{1e8f, 0, 0}, {1, 0, 0}, {1, 0, 0}}).GetSum()[0], 1e8f);
}

TEST(ListeVect3, NearestSearches) {
    const t_liste_vect3 l = liste({{0, 0, 0}, {2, 0, 0}, {1, 5, 0}});
    // (1, 0, 0) is at distance 1 from both index 0 and index 1, and the expected 0 shows the lower
    // index wins the tie.
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche({1, 0, 0}, true), 0);
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche({1, 6, 0}, true), 2);
    // With the flag false the same query is expected to give index 0 instead of 2.
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche({1, 6, 0}, false), 0);
    EXPECT_EQ(t_liste_vect3().Rechercher_indice_point_le_plus_proche({0, 0, 0}, true), -1);

    // Only the chosen coordinate is compared: on axis 0 the value 1.0 equals the X of point 2.
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche_Coord(0, 1.0f), 2);
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche_Coord(0, 1.5f), 1);  // tie between 1 and 2
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche_Coord(1, 4.0f), 2);
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche_Coord(2, 4.0f), 0);  // all equal: the first
    // Any axis outside 0..2 gives -1, as does an empty list.
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche_Coord(3, 0.0f), -1);
    EXPECT_EQ(l.Rechercher_indice_point_le_plus_proche_Coord(-1, 0.0f), -1);
    EXPECT_EQ(t_liste_vect3().Rechercher_indice_point_le_plus_proche_Coord(0, 0.0f), -1);
}

TEST(ListeVect3, CreerListe2d) {
    const t_liste_vect3 l = liste({{1, 2, 3}, {4, 5, 6}});
    // Mode 0 keeps (x, y), 1 keeps (x, z) and 2 keeps (y, z). Any other mode, such as 5 or -1,
    // still gives one point per source point, each (0, 0).
    const std::vector<std::pair<int, std::vector<t_vect2>>> cases = {
        {0, {{1, 2}, {4, 5}}}, {1, {{1, 3}, {4, 6}}},  {2, {{2, 3}, {5, 6}}},
        {5, {{0, 0}, {0, 0}}}, {-1, {{0, 0}, {0, 0}}},
    };
    for (const auto& [mode, expected] : cases) EXPECT_EQ(l.CreerListe2d(mode)->points(), expected) << mode;
}
