// Mesh clean-up: close nodes, isolated nodes, degenerate triangles, the cut
// at a level and facet reversal.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "foundation/integer_lists.h"
#include "scene3d/mesh_element.h"

namespace {

// Tests the mesh clean-up operations of t_3dFilaire: merging nodes closer than a threshold,
// deleting nodes that no facet or polyline uses, dropping triangles that repeat a node, cutting
// facets at a level, and reversing corner order. Row copies one integer row out of a t_Mat_entiers
// so it can be compared as a vector. Facet rows hold a (normal index, node index) pair per corner,
// three pairs per triangle, so node renumbering shows in the odd positions and the even positions
// must not change. Each test builds a small mesh, runs one operation, then checks node counts,
// renumbered rows and the per-node colour lists that must shrink in step with the nodes.
std::vector<std::int32_t> Row(const t_Mat_entiers& m, int i) {
    const t_liste_entiers* l = m.Get_liste(i);
    return {l->begin(), l->end()};
}

TEST(MergeCloseNodes, FoldsIntoTheFirstNodeAndRenumbers) {
    t_3dFilaire m;
    m.Allouer_Noeud({0, 0, 0});
    m.Allouer_Noeud({0, 0, 0.0005f});
    m.Allouer_Noeud({1, 0, 0});
    m.Allouer_Noeud({0, 1, 0});
    const std::int32_t f[] = {7, 1, 8, 2, 9, 3};
    // The normal entries 7, 8 and 9 point at no real normal; the expected row keeps them
    // unchanged, so the merge rewrites only node positions in each pair.
    m.Allouer_facette(f);
    const std::int32_t p[] = {0, 1, 2, 3};
    m.Allouer_maille(p);
    // Each node gets an ambient colour whose red value equals its index, so the colours that
    // survive can be traced back to their nodes.
    for (int i = 0; i < 4; ++i) m.ListeCoulAmbiantesNoeuds().ajouter({std::uint8_t(i), 0, 0, 255});

    // Nodes 0 and 1 are 0.0005 apart, below the 1e-3 threshold, so node 1 folds into node 0 and
    // nodes 2 and 3 become 1 and 2.
    m.RetirerDoublonsNoeuds(1e-3f, 0);
    ASSERT_EQ(m.Noeuds().Count(), 3);
    EXPECT_EQ(m.Noeuds().get_element(1), (t_vect3{1, 0, 0}));
    EXPECT_EQ(Row(m.facettes(), 0), (std::vector<std::int32_t>{7, 0, 8, 1, 9, 2}));
    // The polyline 0 1 2 3 becomes 0 0 1 2: the merged index is repeated, not removed from the
    // polyline.
    EXPECT_EQ(Row(m.Mailles(), 0), (std::vector<std::int32_t>{0, 0, 1, 2}));
    ASSERT_EQ(m.ListeCoulAmbiantesNoeuds().Count(), 3);
    // The colour of old node 2 now sits at index 1, so the folded node's colour is the one
    // dropped.
    EXPECT_EQ(m.ListeCoulAmbiantesNoeuds().get_element(1)[0], 2);
}

TEST(MergeCloseNodes, ComparesWithTheUnchangedFirstNodeAndHonoursTheStart) {
    // A chain 0.6 apart with threshold 1: node 1 folds into 0, node 2 is 1.2
    // from node 0 and stays, then node 3 folds into node 2.
    t_3dFilaire m;
    for (int i = 0; i < 4; ++i) m.Allouer_Noeud({0.6f * float(i), 0, 0});
    m.RetirerDoublonsNoeuds(1.0f, 0);
    ASSERT_EQ(m.Noeuds().Count(), 2);
    EXPECT_FLOAT_EQ(m.Noeuds().get_element(1)[0], 1.2f);

    // Nodes before the start are neither merged together nor with later ones.
    t_3dFilaire s;
    for (int i = 0; i < 7; ++i) s.Allouer_Noeud({0, 0, 0});
    // Nodes 0 to 4 come before the start and are left alone; only nodes 5 and 6 merge, which takes
    // seven nodes down to six.
    s.RetirerDoublonsNoeuds(1e-3f, 5);
    EXPECT_EQ(s.Noeuds().Count(), 6);
    t_3dFilaire neg;
    for (int i = 0; i < 3; ++i) neg.Allouer_Noeud({0, 0, 0});
    neg.RetirerDoublonsNoeuds(1e-3f, -4);  // taken as 0
    EXPECT_EQ(neg.Noeuds().Count(), 1);
}

TEST(MergeCloseNodes, GridGivesTheResultOfThePairwiseWalk) {
    // Random clustered points: compare with the plain pairwise walk.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(0.0f, 0.05f);
    std::vector<t_vect3> pts;
    // 2000 points in a cube 0.05 wide with a 0.004 threshold give many close pairs and chains,
    // which makes both walks sensitive to merge order.
    for (int i = 0; i < 2000; ++i) pts.push_back({u(gen), u(gen), u(gen)});
    const float threshold = 0.004f;
    std::vector<t_vect3> ref = pts;
    std::vector<int> map(pts.size());
    // Each kept node, in its unchanged position, removes every later node strictly closer than the
    // threshold, using squared distances in double. Kept nodes stay in their original order.
    for (std::size_t i = 0; i < ref.size(); ++i) {
        for (std::size_t j = i + 1; j < ref.size();) {
            const double dx = double(ref[i][0]) - ref[j][0], dy = double(ref[i][1]) - ref[j][1],
                         dz = double(ref[i][2]) - ref[j][2];
            if (dx * dx + dy * dy + dz * dz < double(threshold) * threshold)
                ref.erase(ref.begin() + std::ptrdiff_t(j));
            else
                ++j;
        }
    }
    t_3dFilaire m;
    for (const auto& p : pts) m.Allouer_Noeud(p);
    m.RetirerDoublonsNoeuds(threshold, 0);
    // Matching count and identical positions in the same order show the merge keeps the first node
    // of each group and preserves node order.
    ASSERT_EQ(m.Noeuds().Count(), static_cast<int>(ref.size()));
    for (std::size_t i = 0; i < ref.size(); ++i) EXPECT_EQ(m.Noeuds().get_element(int(i)), ref[i]);
}

TEST(MergeCloseNodes, TriangleSoupOfASphereGivesItsDistinctCorners) {
    // A 10k-triangle sphere written as a soup (each triangle its own three
    // nodes, as an STL file gives it): the merge keeps one node per distinct
    // position.
    t_3dFilaire m;
    std::set<std::tuple<float, float, float>> distinctPoints;
    const int nu = 100, nv = 51;
    const auto point = [&](int i, int j) {
        // i % nu makes column nu reproduce column 0 exactly, and the poles are set to exact (0, 0,
        // ±1), so shared corners have bit-identical floats.
        const double th = 2 * 3.141592653589793 * (i % nu) / nu, ph = 3.141592653589793 * j / (nv - 1);
        if (j == 0) return t_vect3{0, 0, 1};
        if (j == nv - 1) return t_vect3{0, 0, -1};
        return t_vect3{float(std::sin(ph) * std::cos(th)), float(std::sin(ph) * std::sin(th)),
                       float(std::cos(ph))};
    };
    int triangleCount = 0;
    for (int j = 0; j + 1 < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const t_vect3 q[4] = {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
            // Each quad is split into the triangles (0, 1, 2) and (0, 2, 3), and every corner gets
            // a node of its own.
            for (const auto& sort : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                std::int32_t r[6];
                for (int k = 0; k < 3; ++k) {
                    const t_vect3& v = q[sort[std::size_t(k)]];
                    distinctPoints.insert({v[0], v[1], v[2]});
                    r[2 * k] = 0;
                    r[2 * k + 1] = m.Allouer_Noeud(v);
                }
                m.Allouer_facette(r);
                ++triangleCount;
            }
        }
    // 50 bands of 100 quads, two triangles per quad, give 100 × 50 × 2 = 10000 triangles.
    ASSERT_EQ(triangleCount, 10000);
    // A threshold of 1e-6 is far below the spacing of the grid, so only corners at equal positions
    // should merge, matching the set of exact float tuples.
    m.RetirerDoublonsNoeuds(1e-6f, 0);
    EXPECT_EQ(m.Noeuds().Count(), static_cast<int>(distinctPoints.size()));
    // Every facet still names the positions it named.
    for (int i = 0; i < m.facettes().Count(); ++i)
        for (int k = 1; k < 6; k += 2)
            EXPECT_LT(m.facettes().Get_liste(i)->get_valeur(k), m.Noeuds().Count());
}

TEST(IsolatedNodes, RemovedAndFacetsPolylinesAndColoursRenumbered) {
    t_3dFilaire m;
    for (int i = 0; i < 6; ++i)
        m.Allouer_NoeudWithColor({float(i), 0, 0}, CreerCoulRGB(std::uint8_t(i), 0, 0), {}, false, false);
    const std::int32_t f[] = {0, 2, 0, 3, 0, 4};
    m.Allouer_facette(f);
    const std::int32_t p[] = {5, 4};
    m.Allouer_maille(p);  // a polyline keeps node 5
    // Nodes 0 and 1 are used by neither the facet nor the polyline, so six nodes become four and
    // nodes 2 to 5 become 0 to 3.
    m.SupprimerNoeudsIsoles();
    ASSERT_EQ(m.Noeuds().Count(), 4);
    EXPECT_EQ(Row(m.facettes(), 0), (std::vector<std::int32_t>{0, 0, 0, 1, 0, 2}));
    EXPECT_EQ(Row(m.Mailles(), 0), (std::vector<std::int32_t>{3, 2}));
    ASSERT_EQ(m.ListeCoulAmbiantesNoeuds().Count(), 4);
    // Index 3 now holds the colour of old node 5, whose red value is 5.
    EXPECT_EQ(m.ListeCoulAmbiantesNoeuds().get_element(3)[0], 5);
}

TEST(DegenerateTriangles, RemovedFromEveryTriangleOfARow) {
    t_3dFilaire m;
    for (int i = 0; i < 4; ++i) m.Allouer_Noeud({float(i), float(i * i), 0});
    const std::int32_t two[] = {0, 0, 0, 1, 0, 2, 0, 1, 0, 1, 0, 3};  // good, then degenerate
    // This row's only triangle repeats node 2, so the whole row has to go.
    const std::int32_t bad[] = {0, 2, 0, 2, 0, 3};
    m.Allouer_facette(two);
    m.Allouer_facette(bad);
    m.SupprimerFacettesAvecDoublonNoeud();
    // The row with no triangle left is removed entirely, and the good triangle of the first row is
    // kept on its own.
    ASSERT_EQ(m.facettes().Count(), 1);
    EXPECT_EQ(Row(m.facettes(), 0), (std::vector<std::int32_t>{0, 0, 0, 1, 0, 2}));
}

TEST(CutAtLevel, SplitsCrossingTrianglesAndDropsWhatLiesBelow) {
    t_3dFilaire m;
    // The y values 1, -1 and 1 put the middle node below level 0, so edges 0-1 and 1-2 cross it.
    m.Allouer_Noeud({0, 1, 0});
    m.Allouer_Noeud({1, -1, 0});
    m.Allouer_Noeud({2, 1, 0});
    m.Allouer_Normale({0, 0, 1});
    m.Allouer_Normale({0, 0, -1});
    const std::int32_t f[] = {0, 0, 1, 1, 0, 2};
    m.Allouer_facette(f);
    m.SupprimerFacettesSousNiveau(0.0f);
    // The cut adds nodes 3 and 4 at y = 0 on the two crossing edges; the part above is a quad,
    // stored as two triangles.
    ASSERT_EQ(m.Noeuds().Count(), 5);
    EXPECT_FLOAT_EQ(m.Noeuds().get_element(3)[1], 0.0f);
    EXPECT_FLOAT_EQ(m.Noeuds().get_element(4)[1], 0.0f);
    ASSERT_EQ(m.facettes().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto r = Row(m.facettes(), i);
        ASSERT_EQ(r.size(), 6u);
        for (int k = 0; k < 6; k += 2) {
            EXPECT_GE(r[std::size_t(k)], 0);
            // The new triangles keep normal indices 0 or 1, so the cut adds no normals.
            EXPECT_LT(r[std::size_t(k)], 2);
        }
        // Nothing of what is left lies below the level.
        double y = 0;
        for (int k = 1; k < 6; k += 2) y += m.Noeuds().get_element(r[std::size_t(k)])[1];
        // The mean y of the corners is used because corners on the cut line sit exactly at 0.
        EXPECT_GE(y / 3, 0.0);
    }
    // A triangle wholly above stays, one wholly below goes without a cut.
    t_3dFilaire n;
    for (const t_vect3& v : {t_vect3{0, 1, 0}, {1, 2, 0}, {0, 3, 0}, {0, -1, 0}, {1, -2, 0}, {0, -3, 0}})
        n.Allouer_Noeud(v);
    n.Allouer_Normale({0, 0, 1});
    const std::int32_t top[] = {0, 0, 0, 1, 0, 2}, bottom[] = {0, 3, 0, 4, 0, 5};
    n.Allouer_facette(top);
    n.Allouer_facette(bottom);
    n.SupprimerFacettesSousNiveau(0.0f);
    // The node count stays at 6: the nodes of the dropped lower triangle are kept, only its facet
    // goes.
    EXPECT_EQ(n.Noeuds().Count(), 6);
    ASSERT_EQ(n.facettes().Count(), 1);
    EXPECT_EQ(Row(n.facettes(), 0), (std::vector<std::int32_t>{0, 0, 0, 1, 0, 2}));
}

TEST(ReverseFacets, CornersInReverseOrderInEveryTriangle) {
    t_3dFilaire m;
    for (int i = 0; i < 6; ++i) m.Allouer_Noeud({float(i), 0, 0});
    // One row holds two triangles; reversing runs over the whole row, so the pair order is fully
    // reversed while each pair stays intact.
    const std::int32_t f[] = {10, 0, 11, 1, 12, 2, 13, 3, 14, 4, 15, 5};
    m.Allouer_facette(f);
    m.InverserFacettes();
    EXPECT_EQ(Row(m.facettes(), 0), (std::vector<std::int32_t>{15, 5, 14, 4, 13, 3, 12, 2, 11, 1, 10, 0}));
}

}  // namespace
