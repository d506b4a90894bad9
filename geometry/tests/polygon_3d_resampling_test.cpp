// t_polygone_3d: shortening, resampling and splitting of long segments,
// with the guards against degenerate input (each bounded in time).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/real_list.h"
#include "geometry/polygon_3d.h"
#include "geometry/tests/polygon_3d_fixtures.h"

using tv::test::FinishesWithin;
using tv::test::Points;
using tv::test::PointsNear;
using tv::test::Poly3;

namespace {

constexpr std::chrono::seconds kLimit{10};

// Lengths of the segments.
std::vector<float> lengths(const t_polygone_3d& p) {
    std::vector<float> out;
    for (int i = 1; i < p.Count(); ++i) out.push_back(p.longueur_dev_entre(i - 1, i));
    return out;
}

}  // namespace

TEST(Polygon3dShorten, CutsDevelopedDistancesOffBothEnds) {
    t_polygone_3d seg = Poly3({{0, 0, 0}, {10, 0, 0}});
    seg.Racourcir(1, 1);
    EXPECT_TRUE(PointsNear(Points(seg), {{1, 0, 0}, {9, 0, 0}}));

    // Across a corner; a remaining point closer than a quarter of the mean
    // spacing to the new end goes.
    t_polygone_3d elbow = Poly3({{0, 0, 0}, {1.2f, 0, 0}, {5, 0, 0}, {5, 5, 0}});
    elbow.Racourcir(1, 2);  // mean spacing 10 / 3
    EXPECT_TRUE(PointsNear(Points(elbow), {{1, 0, 0}, {5, 0, 0}, {5, 3, 0}}));

    t_polygone_3d untouched = Poly3({{0, 0, 0}, {10, 0, 0}});
    untouched.Racourcir(0, 1e-9f);
    EXPECT_EQ(Points(untouched), (std::vector<t_vect3>{{0, 0, 0}, {10, 0, 0}}));
}

TEST(Polygon3dShorten, PolylineOfNoLengthIsLeftAsItIs) {
    t_polygone_3d dot = Poly3({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    dot.Racourcir(1, 1);
    EXPECT_EQ(Points(dot), (std::vector<t_vect3>{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}));
    t_polygone_3d one = Poly3({{1, 2, 3}});
    one.Racourcir(1, 1);
    EXPECT_EQ(one.Count(), 1);
}

TEST(Polygon3dResample, EvenSectionsIgnoringCorners) {
    t_polygone_3d line = Poly3({{0, 0, 0}, {4, 0, 0}});
    line.discretiserSansTenirCompteDesCoins(4);
    EXPECT_TRUE(PointsNear(Points(line), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));

    t_polygone_3d elbow = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    elbow.discretiserSansTenirCompteDesCoins(4);
    EXPECT_TRUE(PointsNear(Points(elbow), {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}}));

    // Three sections of 1/3 on a length of 1: the rounded last target may fall
    // short of the end, which is then appended; never twice.
    t_polygone_3d third = Poly3({{0, 0, 0}, {1, 0, 0}});
    third.discretiserSansTenirCompteDesCoins(3);
    EXPECT_EQ(third.Count(), 4);
    EXPECT_EQ(third.dernier(), (t_vect3{1, 0, 0}));

    t_polygone_3d dot = Poly3({{2, 2, 2}, {2, 2, 2}});
    dot.discretiserSansTenirCompteDesCoins(2);
    EXPECT_EQ(Points(dot), (std::vector<t_vect3>{{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}));
    // No section asked: nothing changes (no division by zero).
    t_polygone_3d none = Poly3({{0, 0, 0}, {4, 0, 0}});
    none.discretiserSansTenirCompteDesCoins(0);
    EXPECT_EQ(none.Count(), 2);
}

TEST(Polygon3dResample, ChordFractions) {
    const t_polygone_3d arch = Poly3({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    t_polygone_3d p(arch);
    p.ReEchantillonerSuivantCorde(t_liste_reels{0.0f, 0.25f, 0.5f, 1.0f}, false);
    EXPECT_TRUE(PointsNear(Points(p), {{0, 0, 0}, {0.5f, 0.5f, 0}, {1, 1, 0}, {2, 0, 0}}));

    t_polygone_3d clamped(arch);
    clamped.ReEchantillonerSuivantCorde(t_liste_reels{-0.5f, 1.5f}, false);
    EXPECT_TRUE(PointsNear(Points(clamped), {{0, 0, 0}, {2, 0, 0}}));

    t_polygone_3d extended(arch);
    extended.ReEchantillonerSuivantCorde(t_liste_reels{0.5f, 1.5f}, true);
    EXPECT_TRUE(PointsNear(Points(extended), {{1, 1, 0}, {3, -1, 0}}));

    t_polygone_3d one = Poly3({{1, 1, 1}});
    one.ReEchantillonerSuivantCorde(t_liste_reels{0.5f}, false);
    EXPECT_EQ(one.Count(), 1);
}

TEST(Polygon3dResample, EvenlyAlongTheDevelopedLength) {
    const t_polygone_3d elbow = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    t_polygone_3d d = Poly3({{9, 9, 9}});
    elbow.ReEchantillonerSuivantLongueurDev(3, d);
    EXPECT_TRUE(PointsNear(Points(d), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    elbow.ReEchantillonerSuivantLongueurDev(5, d);
    EXPECT_TRUE(PointsNear(Points(d), {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}}));
    EXPECT_EQ(d.dernier(), (t_vect3{1, 1, 0}));

    // Into itself.
    t_polygone_3d self = Poly3({{0, 0, 0}, {3, 0, 0}});
    self.ReEchantillonerSuivantLongueurDev(4, self);
    EXPECT_TRUE(PointsNear(Points(self), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));

    // Fewer than two points asked: the first point, or nothing.
    elbow.ReEchantillonerSuivantLongueurDev(1, d);
    EXPECT_EQ(Points(d), (std::vector<t_vect3>{{0, 0, 0}}));
    elbow.ReEchantillonerSuivantLongueurDev(0, d);
    EXPECT_EQ(d.Count(), 0);
    Poly3({{4, 5, 6}}).ReEchantillonerSuivantLongueurDev(3, d);
    EXPECT_EQ(Points(d), (std::vector<t_vect3>{{4, 5, 6}}));
}

TEST(Polygon3dResample, LongSegmentsAreHalvedAgainstTheirNeighbours) {
    t_polygone_3d p = Poly3({{0, 0, 0}, {1, 0, 0}, {11, 0, 0}});
    p.RajouterPointsSiNecessairePourRendreRepartitionPlusUniforme();
    EXPECT_EQ(lengths(p), (std::vector<float>{1, 2.5f, 2.5f, 5}));

    // Long segments on both sides of a short one, and a cascade.
    t_polygone_3d q = Poly3({{-64, 0, 0}, {0, 0, 0}, {1, 0, 0}, {65, 0, 0}});
    q.RajouterPointsSiNecessairePourRendreRepartitionPlusUniforme();
    const std::vector<float> l = lengths(q);
    for (std::size_t i = 1; i < l.size(); ++i) {
        EXPECT_LE(l[i], 4 * l[i - 1]) << i;
        EXPECT_LE(l[i - 1], 4 * l[i]) << i;
    }
    EXPECT_FLOAT_EQ(q.longueur_dev(), 129.0f);
}

TEST(Polygon3dResample, DuplicatePointsDoNotDrawSplits) {
    FinishesWithin(kLimit, [] {
        t_polygone_3d p = Poly3({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {11, 0, 0}});
        p.RajouterPointsSiNecessairePourRendreRepartitionPlusUniforme();
        // The duplicates are looked through: the same splits as without them.
        EXPECT_EQ(lengths(p), (std::vector<float>{0, 5, 2.5f, 2.5f, 0, 1}));
    });
}

TEST(Polygon3dResample, NonFiniteSegmentsAreLeftWhole) {
    FinishesWithin(kLimit, [] {
        const float inf = std::numeric_limits<float>::infinity();
        t_polygone_3d p = Poly3({{0, 0, 0}, {1, 0, 0}, {inf, 0, 0}});
        p.RajouterPointsSiNecessairePourRendreRepartitionPlusUniforme();
        EXPECT_EQ(p.Count(), 3);
        t_polygone_3d big = Poly3({{0, 0, 0}, {1, 0, 0}, {3e38f, 0, 0}});
        big.RajouterPointsSiNecessairePourRendreRepartitionPlusUniforme();
        EXPECT_GT(big.Count(), 3);
        EXPECT_LT(big.Count(), 300);  // a ladder of halvings, not a runaway
    });
}
