// Sides of a spatial polyline at its corners; removal of nearly straight
// vertices of a planar polyline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/nested_lists.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "geometry/polygon_vertex_thinning.h"
#include "geometry/tests/polygon_3d_fixtures.h"

using tv::test::Poly3;

namespace {

std::vector<std::vector<int>> Sides(const t_polygone_3d& p, int sideCount, float thresholdDeg, bool advanced,
                                    bool projection) {
    t_liste_polygone_3d sides;
    t_liste_liste_indice indices;
    p.RetrouveCotesPoly(sides, sideCount, thresholdDeg, advanced, &indices, projection);
    std::vector<std::vector<int>> out;
    EXPECT_EQ(sides.Count(), indices.Count());
    for (int s = 0; s < indices.Count(); ++s) {
        const t_liste_indice& l = indices.get_liste(s);
        out.emplace_back(l.begin(), l.end());
        EXPECT_EQ(sides[s]->Count(), l.Count());
        for (int k = 0; k < l.Count(); ++k)
            EXPECT_EQ(sides[s]->points()[std::size_t(k)], p.points()[std::size_t(l[k])]);
    }
    return out;
}

using Idx = std::vector<std::vector<int>>;

// An open arc turning by the same small angle at every vertex.
t_polygone_3d Arc(int n, double stepDeg) {
    t_polygone_3d p;
    double x = 0, y = 0, a = 0;
    for (int k = 0; k < n; ++k) {
        p.ajouter({float(x), float(y), 0});
        x += std::cos(a);
        y += std::sin(a);
        a += stepDeg * M_PI / 180;
    }
    return p;
}

}  // namespace

TEST(Polygon3dSides, ClosedSquareGivesFourSides) {
    const t_polygone_3d sq = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    const Idx four{{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    EXPECT_EQ(Sides(sq, 4, 45, false, false), four);
    EXPECT_EQ(Sides(sq, 4, 45, false, true), four);
    EXPECT_EQ(Sides(sq, 0, 45, true, false), four);
    // Turned into another plane and run clockwise: the projected turns are
    // signed with the outline's own sense, so the corners stay.
    t_polygone_3d tilted = sq;
    tilted.inverser();
    tilted.rotate(0.7f, {1, 1, 0});
    EXPECT_EQ(Sides(tilted, 4, 45, false, true), four);
    // Only two corners when asked for two: of equal turns, the first ones.
    EXPECT_EQ(Sides(sq, 2, 45, false, false), (Idx{{0, 1}, {1, 2, 3, 0}}));
}

TEST(Polygon3dSides, OpenPolylines) {
    const t_polygone_3d ell = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}});
    EXPECT_EQ(Sides(ell, 0, 45, false, false), (Idx{{0, 1, 2}, {2, 3, 4}}));
    // A Z: with two sides asked, only the sharper corner splits.
    const t_polygone_3d zed = Poly3({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 3, 0}});
    EXPECT_EQ(Sides(zed, 0, 45, false, false), (Idx{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(Sides(zed, 2, 45, false, false), (Idx{{0, 1}, {1, 2, 3}}));
    // No corner: one side, the whole polyline.
    EXPECT_EQ(Sides(Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0.01f, 0}}), 0, 45, false, false), (Idx{{0, 1, 2}}));
    // A smooth arc turning 7 degrees everywhere: every vertex is a corner at
    // 5 degrees; the advanced detection compares each inner candidate with
    // its neighbours and drops them, only the first and last candidates
    // (not compared) stay.
    const t_polygone_3d arc = Arc(8, 7);
    EXPECT_EQ(Sides(arc, 0, 5, false, false).size(), 7u);
    EXPECT_EQ(Sides(arc, 0, 5, true, false), (Idx{{0, 1}, {1, 2, 3, 4, 5, 6}, {6, 7}}));
}

TEST(VertexThinning, NearlyStraightVerticesWithCloseNeighbours) {
    t_polygone_2d p;
    for (int k = 0; k <= 10; ++k) p.Ajouter({k * 0.1f, 0});
    p.Ajouter({10, 0});
    p.Ajouter({10, 10});
    retirer_sommets_peu_anguleux(p, 1.0f);
    // Frame diagonal / 50 = 0.283: a straight vertex goes while its
    // neighbours are closer than that, so every other one stays; the corner
    // and the vertex before the long segment stay.
    std::vector<float> xs;
    for (const t_vect2& v : p.points()) xs.push_back(v[0]);
    EXPECT_EQ(xs, (std::vector<float>{0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 10, 10}));

    // Neighbours far apart: kept although straight.
    t_polygone_2d sparse;
    for (const t_vect2& v : std::vector<t_vect2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 4}}) sparse.Ajouter(v);
    retirer_sommets_peu_anguleux(sparse, 1.0f);
    EXPECT_EQ(sparse.Count(), 5);

    // A threshold of zero or too few points: unchanged.
    t_polygone_2d again;
    for (int k = 0; k <= 10; ++k) again.Ajouter({k * 0.1f, 0});
    again.Ajouter({10, 10});
    retirer_sommets_peu_anguleux(again, 0.0f);
    EXPECT_EQ(again.Count(), 12);
    t_polygone_2d two;
    two.Ajouter({0, 0});
    two.Ajouter({1, 0});
    retirer_sommets_peu_anguleux(two, 10.0f);
    EXPECT_EQ(two.Count(), 2);
}
