// The invalidation contract of the point lists: derived classes see every
// change through their override of invalider, and the copy sequence reaches
// the overrides of a derived class.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/liste_vect2.h"
#include "foundation/liste_vect3.h"

namespace {

// Counts invalider and transfererFrom calls, so the tests can see which overrides each operation
// reaches.
class Counting2d : public t_liste_vect2 {
public:
    Counting2d() = default;
    // Full copy sequence from the constructor body: its own transfererFrom,
    // then its own invalider.
    Counting2d(const Counting2d& p_source) : t_liste_vect2() { copier_depuis(p_source); }
    void invalider() override { ++calls; }
    // Counts, then delegates to the base, so the transfer and the invalider calls it makes still
    // happen.
    void transfererFrom(const t_liste_vect2& p_source) override {
        ++transfers;
        t_liste_vect2::transfererFrom(p_source);
    }
    int calls = 0;
    int transfers = 0;
};

class Counting3d : public t_liste_vect3 {
public:
    void invalider() override { ++calls; }
    int calls = 0;
};

// Points (3, 0), (2, 1), (1, 2) ..., counters reset.
void fill(Counting2d& l, int n) {
    // Ajouter invalidates once per point, so the counters are cleared afterwards and each case
    // counts only its own operation.
    for (int i = 0; i < n; ++i) l.Ajouter({static_cast<float>(3 - i), static_cast<float>(i)});
    l.calls = 0;
    l.transfers = 0;
}

}  // namespace

TEST(PointListInvalidation, PlanarOperationsCallTheOverride) {
    struct Case {
        std::string name;
        int points;
        std::function<void(Counting2d&)> op;
        int calls;
    };
    t_liste_indice indices;
    // Single edits call once and point-wise transforms once per point. vider calls once per point
    // plus once: 4 for 3 points, 1 when empty. inverser calls once per write plus a final call: 4
    // points need two swaps, 4 writes + 1 = 5, and 3 points need one swap, 2 + 1 = 3.
    // transfererFrom from an empty list costs the same as vider. viderSansDetruire and an empty
    // AjouterPoints call none.
    const std::vector<Case> cases = {
        {"vider", 3, [](Counting2d& l) { l.vider(); }, 4},
        {"vider empty", 0, [](Counting2d& l) { l.vider(); }, 1},
        {"Ajouter", 3,
         [](Counting2d& l) {
             l.Ajouter({9, 9});
         },
         1},
        {"AjouterPoints", 3,
         [](Counting2d& l) {
             const t_vect2 points[] = {{7, 7}, {8, 8}, {9, 9}};
             l.AjouterPoints(points, 3);
         },
         1},
        {"AjouterPoints none", 3, [](Counting2d& l) { l.AjouterPoints(nullptr, 0); }, 0},
        {"set_element", 3,
         [](Counting2d& l) {
             l.set_element(1, {9, 9});
         },
         1},
        {"set_element appends", 3,
         [](Counting2d& l) {
             l.set_element(7, {9, 9});
         },
         1},
        {"inserer", 3,
         [](Counting2d& l) {
             l.inserer({9, 9}, 0);
         },
         1},
        {"supprimer_element", 3, [](Counting2d& l) { l.supprimer_element(2); }, 1},
        {"trier", 3, [](Counting2d& l) { l.trier(0, true); }, 1},
        {"trierY", 3, [](Counting2d& l) { l.trierY(0, false); }, 1},
        {"inverser 1 point", 1, [](Counting2d& l) { l.inverser(); }, 1},
        {"inverser 3 points", 3, [](Counting2d& l) { l.inverser(); }, 3},
        {"inverser 4 points", 4, [](Counting2d& l) { l.inverser(); }, 5},
        {"Scale", 3,
         [](Counting2d& l) {
             l.Scale({2, 2});
         },
         3},
        {"Translate", 3,
         [](Counting2d& l) {
             l.Translate({2, 2});
         },
         3},
        {"Rotate", 3,
         [](Counting2d& l) {
             l.Rotate({0, 0}, 1.0f);
         },
         3},
        {"Rotate90", 3, [](Counting2d& l) { l.Rotate90(true); }, 3},
        {"SwapXY", 3, [](Counting2d& l) { l.SwapXY(); }, 3},
        {"SymetrieAxeX", 3, [](Counting2d& l) { l.SymetrieAxeX(1); }, 3},
        {"SymetrieAxeY", 3, [](Counting2d& l) { l.SymetrieAxeY(1); }, 3},
        // (0,0), (1,0), (3,0), (2,0): one swap, two writes.
        {"trierPointsAlignes", 0,
         [&indices](Counting2d& l) {
             for (float x : {0.0f, 1.0f, 3.0f, 2.0f}) l.Ajouter({x, 0});
             l.calls = 0;
             // The indices name the points in their current order; sorting along the line swaps
             // the last two, which makes two writes.
             indices.transfererFrom(t_liste_indice{0, 1, 2, 3});
             l.trierPointsAlignes(indices);
         },
         2},
        {"viderSansDetruire", 3, [](Counting2d& l) { l.viderSansDetruire(); }, 0},
        {"transfererFrom", 3, [](Counting2d& l) { l.transfererFrom(t_liste_vect2()); }, 4},
    };
    // Each case starts from a fresh list so counts do not carry over.
    for (const Case& c : cases) {
        Counting2d l;
        fill(l, c.points);
        c.op(l);
        EXPECT_EQ(l.calls, c.calls) << c.name;
    }
}

TEST(PointListInvalidation, SpatialOperationsCallTheOverride) {
    struct Case {
        std::string name;
        std::function<void(Counting3d&)> op;
        int calls;
    };
    // Unlike the planar list, vider and the scalings here call once for the whole list. A write
    // through GetPtrAtIndice calls nothing, so a derived cache does not see it.
    const std::vector<Case> cases = {
        {"vider", [](Counting3d& l) { l.vider(); }, 1},
        {"ajouter",
         [](Counting3d& l) {
             l.ajouter({1, 1, 1});
         },
         1},
        {"set_element",
         [](Counting3d& l) {
             l.set_element(0, {1, 1, 1});
         },
         1},
        {"inserer",
         [](Counting3d& l) {
             l.inserer({1, 1, 1}, 1);
         },
         1},
        {"supprimer_element", [](Counting3d& l) { l.supprimer_element(0); }, 1},
        {"Scale real", [](Counting3d& l) { l.Scale(2.0f); }, 1},
        {"Scale vector",
         [](Counting3d& l) {
             l.Scale(t_vect3{1, 2, 3});
         },
         1},
        {"TransformZtoY", [](Counting3d& l) { l.TransformZtoY(); }, 1},
        {"Rotate180AroundY", [](Counting3d& l) { l.Rotate180AroundY(); }, 1},
        {"trier", [](Counting3d& l) { l.trier(false); }, 1},
        {"inverser", [](Counting3d& l) { l.inverser(); }, 3},
        {"write through GetPtrAtIndice", [](Counting3d& l) { (*l.GetPtrAtIndice(1))[0] = 5; }, 0},
        {"transfererFrom", [](Counting3d& l) { l.transfererFrom(t_liste_vect3()); }, 1},
        // 10 points to 4: vider 1, 5 kept points appended 5, one removal 1, final 1.
        {"sousEchantilloner",
         [](Counting3d& l) {
             for (int i = 3; i < 10; ++i) l.ajouter({static_cast<float>(i), 0, 0});
             l.calls = 0;
             l.sousEchantilloner(4);
         },
         8},
        {"sousEchantilloner nothing to do", [](Counting3d& l) { l.sousEchantilloner(9); }, 0},
    };
    for (const Case& c : cases) {
        Counting3d l;
        for (int i = 0; i < 3; ++i) l.ajouter({static_cast<float>(i), 0, 0});
        l.calls = 0;
        c.op(l);
        EXPECT_EQ(l.calls, c.calls) << c.name;
    }
}

// The copy constructor of the base reaches no override (a constructor
// cannot); a derived class that builds its base empty and calls
// copier_depuis from its body gets its own transfererFrom and invalider.
TEST(PointListInvalidation, CopySequenceReachesDerivedOverrides) {
    Counting2d source;
    fill(source, 3);

    // Per the comment above: one transfer, then vider of the empty copy and the final invalider.
    Counting2d copy(source);
    EXPECT_EQ(copy.transfers, 1);
    EXPECT_EQ(copy.calls, 2);  // vider of the empty list, then the final invalider
    EXPECT_EQ(copy.points(), source.points());

    // Through a base reference the copy is plain: points only.
    const t_liste_vect2& base = source;
    // The copy made through the base reference is a plain t_liste_vect2, and copying only reads
    // the source, whose counters stay at 0.
    t_liste_vect2 plain(base);
    EXPECT_EQ(plain.points(), source.points());
    EXPECT_EQ(source.calls, 0);
}

// Derived code reads the protected storage and calls invalider itself.
TEST(PointListInvalidation, DerivedClassSeesStorage) {
    // Caches the sum of x and clears the cache in invalider, reading the protected f_points
    // directly.
    class Cached : public t_liste_vect2 {
    public:
        float sum_x() {
            if (!f_ok) {
                f_somme = 0;
                for (const t_vect2& p : f_points) f_somme += p[0];
                f_ok = true;
            }
            return f_somme;
        }
        void invalider() override { f_ok = false; }

    private:
        bool f_ok = false;
        float f_somme = 0;
    };
    Cached c;
    c.Ajouter({1, 0});
    c.Ajouter({2, 0});
    EXPECT_EQ(c.sum_x(), 3.0f);
    c.Translate({1, 0});
    // Translate by (1, 0) turns 1 + 2 into 2 + 3 = 5.
    EXPECT_EQ(c.sum_x(), 5.0f);
    c.trier(0, false);
    c.set_element(0, {10, 0});
    // trier(0, false) orders by x in descending order, giving (3, 0) then (2, 0); replacing
    // element 0 gives 10 + 2 = 12.
    EXPECT_EQ(c.sum_x(), 12.0f);
    t_liste_vect2* as_base = &c;
    // vider through a base pointer still reaches the override, because invalider is virtual.
    as_base->vider();
    EXPECT_EQ(c.sum_x(), 0.0f);
}
