// The mesh element: facet builders, coloured nodes, lazy building,
// invalidation, copies, counts and transforms.

#include <gtest/gtest.h>

#include <vector>

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "scene3d/mesh_element.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Tests the building side of t_3dFilaire: single facets from three nodes, strips of triangles
// between two polylines, facet rows given directly, per-node colour lists, deep copies, lazy
// rebuilding through CalculerMaillage, counts and node transforms. Row copies a t_Mat_entiers row
// for comparison, and Grid lays out two parallel polylines of n nodes each, the first at y = 0 and
// the second at y = 1. Facet rows store a (normal index, node index) pair per corner, so the strip
// tests also read which normal each triangle uses. CountingMesh counts its builds to show when
// invalidation and the Recalculer calls trigger one.
std::vector<std::int32_t> Row(const t_Mat_entiers& m, int i) {
    const t_liste_entiers* l = m.Get_liste(i);
    return {l->begin(), l->end()};
}

// A 2 x n grid: row 0 at y = 0, row 1 at y = 1, x = 0 .. n-1; polylines 0 and 1.
void Grid(t_3dFilaire& m, int n) {
    std::vector<std::int32_t> r0, r1;
    // Row 0 gets node indices 0 to n-1 and row 1 gets n to 2n-1; with n = 5, Q0 is node 5.
    for (int i = 0; i < n; ++i) r0.push_back(m.Allouer_Noeud({float(i), 0, 0}));
    for (int i = 0; i < n; ++i) r1.push_back(m.Allouer_Noeud({float(i), 1, 0}));
    m.Allouer_maille(r0);
    m.Allouer_maille(r1);
}

TEST(MeshFacet, NormalAndDegenerateTriangles) {
    t_3dFilaire m;
    const int a = m.Allouer_Noeud({0, 0, 0}), b = m.Allouer_Noeud({1, 0, 0}), c = m.Allouer_Noeud({0, 1, 0});
    const int d = m.Allouer_Noeud({2, 0, 0}), e = m.Allouer_Noeud({1, 0, 0});
    // Each of these five calls is refused without side effects: afterwards no normal and no facet
    // has been added.
    m.faireFacette(a, b, b, {}, false, false);   // two equal nodes
    m.faireFacette(a, b, d, {}, false, false);   // collinear
    m.faireFacette(a, b, e, {}, false, false);   // coincident positions
    m.faireFacette(a, b, 99, {}, false, false);  // outside the nodes
    m.faireFacette(-1, b, c, {}, false, false);
    EXPECT_EQ(m.Normales().Count(), 0);
    EXPECT_EQ(m.facettes().Count(), 0);

    // The alpha set here replaces the 255 alpha of the given colour in the facet's ambient,
    // diffuse and specular entries.
    m.set_couleurAlpha(200);
    // The expected -z normal equals (c - a) x (b - a) = (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    m.faireFacette(a, b, c, CreerCoulRGB(10, 20, 30), true, true);
    ASSERT_EQ(m.Normales().Count(), 1);
    EXPECT_TRUE(ObjectNear(m.Normales().get_element(0), t_vect3{0, 0, -1}));
    EXPECT_EQ(Row(m.facettes(), 0), (std::vector<std::int32_t>{0, a, 0, b, 0, c}));
    EXPECT_EQ(m.ListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{10, 20, 30, 200}));
    EXPECT_EQ(m.ListeCoulDiffusesFacettes().get_element(0), (t_coul4Byte{10, 20, 30, 200}));
    // The specular entry does not follow the given colour but takes the mesh alpha; the emission
    // entry stays all zero.
    EXPECT_EQ(m.ListeCoulSpeculairesFacettes().get_element(0), (t_coul4Byte{50, 200, 50, 200}));
    EXPECT_EQ(m.ListeCoulEmissionsFacettes().get_element(0), (t_coul4Byte{0, 0, 0, 0}));
}

TEST(MeshStrip, TwoRowsOfFiveNodes) {
    t_3dFilaire m;
    Grid(m, 5);
    // Five nodes per row give four quads of two triangles each, and every triangle gets a normal
    // of its own.
    m.faireFacettes_entreMailles(0, 1, false, false, false, false, 0);
    ASSERT_EQ(m.facettes().Count(), 8);
    EXPECT_EQ(m.Normales().Count(), 8);
    // Quad r: (P0, P1, Q0) then (Q1, Q0, P1), cut along P1-Q0; normals
    // (Q0 - P0) x (P1 - P0) point to -z for these rows.
    EXPECT_EQ(Row(m.facettes(), 0), (std::vector<std::int32_t>{0, 0, 0, 1, 0, 5}));
    // Triangle 1 is (Q1 = 6, Q0 = 5, P1 = 1) and uses normal 1.
    EXPECT_EQ(Row(m.facettes(), 1), (std::vector<std::int32_t>{1, 6, 1, 5, 1, 1}));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(ObjectNear(m.Normales().get_element(i), t_vect3{0, 0, -1})) << i;
}

TEST(MeshStrip, SymmetryTurnsTheLastDiagonals) {
    t_3dFilaire m;
    Grid(m, 5);
    m.faireFacettes_entreMailles(0, 1, false, true, false, false, 0);
    ASSERT_EQ(m.facettes().Count(), 8);
    // Quads 1 and 2 (r <= 2) as without symmetry; quads 3 and 4 cut along P0-Q1.
    EXPECT_EQ(Row(m.facettes(), 2), (std::vector<std::int32_t>{2, 1, 2, 2, 2, 6}));
    // Triangles 4 and 5 come from quad 3 (P2 = 2, P3 = 3, Q2 = 7, Q3 = 8) and share the diagonal
    // 2-8.
    EXPECT_EQ(Row(m.facettes(), 4), (std::vector<std::int32_t>{4, 7, 4, 2, 4, 8}));
    EXPECT_EQ(Row(m.facettes(), 5), (std::vector<std::int32_t>{5, 3, 5, 8, 5, 2}));
    EXPECT_EQ(Row(m.facettes(), 7), (std::vector<std::int32_t>{7, 4, 7, 9, 7, 3}));
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(ObjectNear(m.Normales().get_element(i), t_vect3{0, 0, -1})) << i;
}

TEST(MeshStrip, ClosedRowsAndReversedOrder) {
    t_3dFilaire m;
    Grid(m, 4);
    m.faireFacettes_entreMailles(0, 1, false, false, true, false, 0);
    ASSERT_EQ(m.facettes().Count(), 6);
    // The last quad closes onto the first nodes of both rows.
    EXPECT_EQ(Row(m.facettes(), 4), (std::vector<std::int32_t>{4, 2, 4, 0, 4, 6}));
    EXPECT_EQ(Row(m.facettes(), 5), (std::vector<std::int32_t>{5, 4, 5, 6, 5, 0}));

    t_3dFilaire inverse;
    Grid(inverse, 3);
    // With n = 3, row 1 is nodes 3 to 5. Triangle 0 becomes (Q0 = 3, Q1 = 4, P0 = 0), with the
    // rows' roles swapped, and its normal (P0 - Q0) x (Q1 - Q0) = (0, -1, 0) x (1, 0, 0) points to
    // +z.
    inverse.faireFacettes_entreMailles(0, 1, true, false, false, false, 0);
    EXPECT_EQ(Row(inverse.facettes(), 0), (std::vector<std::int32_t>{0, 3, 0, 4, 0, 0}));
    EXPECT_TRUE(ObjectNear(inverse.Normales().get_element(0), t_vect3{0, 0, 1}));
}

TEST(MeshStrip, RepeatedNodeSkippedOrRepaired) {
    // Second row repeats its node 2: (0,1) (1,1) (1,1) (2,1) (3,1).
    const auto build = [](t_3dFilaire& m) {
        std::vector<std::int32_t> r0, r1;
        for (int i = 0; i < 5; ++i) r0.push_back(m.Allouer_Noeud({float(i), 0, 0}));
        // Row 1 is nodes 5 to 9, with nodes 6 and 7 at the same position (1, 1).
        for (const float x : {0.f, 1.f, 1.f, 2.f, 3.f}) r1.push_back(m.Allouer_Noeud({x, 1, 0}));
        m.Allouer_maille(r0);
        m.Allouer_maille(r1);
    };
    t_3dFilaire skip;
    build(skip);
    // The sixth argument turns on skipping, which drops the one triangle with zero area.
    skip.faireFacettes_entreMailles(0, 1, false, false, false, true, 0);
    EXPECT_EQ(skip.facettes().Count(), 7);  // the triangle with Q0 = Q1 is left out

    t_3dFilaire repaired;
    build(repaired);
    repaired.faireFacettes_entreMailles(0, 1, false, false, false, false, 0);
    ASSERT_EQ(repaired.facettes().Count(), 8);
    // Triangle 3 is (Q1, Q0, P1) with Q1 = Q0: its zero normal takes normal 2.
    EXPECT_EQ(repaired.Normales().get_element(3), repaired.Normales().get_element(2));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(ObjectNear(repaired.Normales().get_element(i), t_vect3{0, 0, -1})) << i;
}

TEST(MeshStrip, ShortSecondRowRaisesBeforeAnyChange) {
    t_3dFilaire m;
    Grid(m, 4);
    // A two-node row cannot pair with the four nodes of row 0.
    const std::int32_t court[] = {4, 5};
    m.Allouer_maille(court);
    EXPECT_THROW(m.faireFacettes_entreMailles(0, 2, false, false, false, false, 0), EListError);
    // Node 99 does not exist, so this row also fails.
    const std::int32_t bad[] = {4, 5, 99, 7};
    m.Allouer_maille(bad);
    EXPECT_THROW(m.faireFacettes_entreMailles(0, 3, false, false, false, false, 0), EListError);
    // Neither failed call added facets or normals, so the rows are checked before anything is
    // built.
    EXPECT_EQ(m.facettes().Count(), 0);
    EXPECT_EQ(m.Normales().Count(), 0);
    EXPECT_THROW(m.faireFacettes_entreMailles(0, 9, false, false, false, false, 0), EListError);
    t_3dFilaire empty;
    // A mesh with no polylines at all returns quietly for rows 0 and 1, whereas a missing row 9
    // throws on a mesh that does have polylines.
    EXPECT_NO_THROW(empty.faireFacettes_entreMailles(0, 1, false, false, false, false, 0));
}

TEST(MeshRows, FacetRowsHoldWholeTriangles) {
    t_3dFilaire m;
    const std::int32_t quad[] = {0, 10, 1, 11, 2, 12, 3, 13};
    m.Allouer_facette(quad);
    // Four corners are split as a fan from the first corner into (0, 1, 2) and (0, 2, 3), so a row
    // always holds whole triangles.
    EXPECT_EQ(Row(m.facettes(), 0), (std::vector<std::int32_t>{0, 10, 1, 11, 2, 12, 0, 10, 2, 12, 3, 13}));
    const std::int32_t two[] = {0, 1, 0, 2, 0, 3, 1, 4, 1, 5, 1, 6};
    m.Allouer_facette(two);
    const std::int32_t lame[] = {0, 1, 0, 2, 0};
    // Five values do not form whole triangles; the call throws and the row count stays at 2.
    EXPECT_THROW(m.Allouer_facette(lame), tv::Error);
    EXPECT_EQ(m.facettes().Count(), 2);
}

TEST(MeshColours, ColouredNodes) {
    t_3dFilaire m;
    m.Allouer_NoeudWithColor({0, 0, 0}, CreerCoulRGB(1, 2, 3), {9, 9, 9, 9}, true, true);
    // No mesh alpha has been set here, so the ambient and diffuse entries keep the 255 alpha of
    // the given colour.
    EXPECT_EQ(m.ListeCoulAmbiantesNoeuds().get_element(0), (t_coul4Byte{1, 2, 3, 255}));
    EXPECT_EQ(m.ListeCoulDiffusesNoeuds().get_element(0), (t_coul4Byte{1, 2, 3, 255}));
    EXPECT_EQ(m.ListeCoulSpeculairesNoeuds().get_element(0), (t_coul4Byte{9, 9, 9, 9}));
    EXPECT_EQ(m.ListeCoulEmissionsNoeuds().get_element(0), (t_coul4Byte{0, 0, 0, 0}));
    // Ambient colours already longer than diffuse ones: only ambient (and specular).
    m.ListeCoulAmbiantesNoeuds().ajouter({7, 7, 7, 7});
    // Ambient now has two entries and diffuse one; the new node appends only to ambient and
    // specular, leaving diffuse and emission at one entry.
    m.Allouer_NoeudWithColor({1, 0, 0}, CreerCoulRGB(4, 5, 6), {8, 8, 8, 8}, true, true);
    EXPECT_EQ(m.ListeCoulAmbiantesNoeuds().Count(), 3);
    EXPECT_EQ(m.ListeCoulDiffusesNoeuds().Count(), 1);
    EXPECT_EQ(m.ListeCoulEmissionsNoeuds().Count(), 1);
    EXPECT_EQ(m.ListeCoulSpeculairesNoeuds().Count(), 2);

    // With both flags false, only the ambient list for interior points gets an entry; the diffuse
    // list is never created.
    m.Allouer_PointIntWithColor({0, 0, 1}, CreerCoulRGB(1, 1, 1), {}, false, false);
    EXPECT_EQ(m.PointsInt().Count(), 1);
    EXPECT_EQ(m.ListeCoulAmbiantesPointsInt().Count(), 1);
    EXPECT_EQ(m.ListeCoulSiExiste(MeshColourList::DiffusePointsInt), nullptr);
}

TEST(MeshCopy, DeepCopyKeepsAbsentListsAbsent) {
    t_3dFilaire m;
    Grid(m, 3);
    m.faireFacettes_entreMailles(0, 1, false, false, false, false, 0);
    m.set_ZOffset(0.5f);
    m.set_PointSize(3);
    m.ListeCoulAmbiantesMailles().ajouter({1, 2, 3, 4});
    const std::unique_ptr<t_element3D> copy = m.get_copy();
    auto* c = dynamic_cast<t_3dFilaire*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Noeuds().Count(), 6);
    EXPECT_EQ(c->facettes().Count(), 4);
    EXPECT_EQ(c->ZOffset(), 0.5f);
    EXPECT_EQ(c->PointSize(), 3.0f);
    EXPECT_EQ(c->ListeCoulAmbiantesMailles().Count(), 1);
    // ListeCoulSiExiste returns nullptr for a list that was never created; the source never
    // touched facet ambient colours, so the copy has none either.
    EXPECT_EQ(c->ListeCoulSiExiste(MeshColourList::AmbientFacets), nullptr);
    EXPECT_EQ(c->ListeCoulAmbiantesFacettes().Count(), 0);  // created empty on first use
    // Emptying the source's nodes leaves the copy's six nodes in place, so the copy does not share
    // node storage.
    m.Noeuds().vider();
    EXPECT_EQ(c->Noeuds().Count(), 6);
}

// A mesh that builds three nodes and one triangle, counting its builds.
class CountingMesh : public t_3dFilaire {
public:
    // The override returns a CountingMesh, so copies keep the counting build and their counter.
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::unique_ptr<t_element3D>(new CountingMesh(*this));
    }
    // Each build appends three nodes; a node count that stays at 3 after a rebuild therefore shows
    // the lists were emptied before it.
    void CalculerMaillage() override {
        ++builds;
        const int a = Allouer_Noeud({0, 0, 0}), b = Allouer_Noeud({1, 0, 0}), c = Allouer_Noeud({0, 1, 0});
        faireFacette(a, b, c, {}, false, false);
    }
    int builds = 0;
};

TEST(MeshBuild, LazyBuildRunsOnce) {
    CountingMesh m;
    // After invalidation, Recalculer3DSiNecessaire runs exactly one build.
    m.invalider3D();
    m.Recalculer3DSiNecessaire();
    EXPECT_EQ(m.Noeuds().Count(), 3);
    EXPECT_EQ(m.facettes().Count(), 1);
    EXPECT_EQ(m.builds, 1);

    m.Recalculer3D();  // rebuilt, not appended to
    EXPECT_EQ(m.builds, 2);
    EXPECT_EQ(m.Noeuds().Count(), 3);
    EXPECT_EQ(m.Normales().Count(), 1);
    EXPECT_EQ(m.builds, 2);

    // After invalidation maillage_Ok reports false, yet the node count shows that one more build
    // has run; the count is 3 rather than 6, so that build also started from empty lists.
    m.invalider3D();
    EXPECT_FALSE(m.maillage_Ok());
    EXPECT_EQ(m.Noeuds().Count(), 3);
    EXPECT_EQ(m.builds, 3);
}

TEST(MeshBuild, DirectlyFilledMeshSurvivesRebuilds) {
    t_3dFilaire m;
    Grid(m, 3);
    // A plain mesh filled directly keeps its six nodes through an explicit rebuild and through a
    // conditional one.
    m.Recalculer3D();
    EXPECT_EQ(m.Noeuds().Count(), 6);
    m.Recalculer3DSiNecessaire();
    EXPECT_EQ(m.Noeuds().Count(), 6);

    // With clearing switched off, invalidation marks the mesh as not built but keeps its nodes.
    m.set_ViderContenuSiInvalidation(false);
    m.invalider3D();
    EXPECT_FALSE(m.maillage_Ok());
    EXPECT_EQ(m.Normales().Count(), 0);
    EXPECT_EQ(m.Noeuds().Count(), 6);

    m.set_ViderContenuSiInvalidation(true);
    m.invalider3D();
    // With clearing on, the same invalidation empties the node list.
    EXPECT_EQ(m.Noeuds().Count(), 0);
}

TEST(MeshCounts, CornersAndLineEnds) {
    t_3dFilaire m;
    const int a = m.Allouer_Noeud({0, 0, 0}), b = m.Allouer_Noeud({1, 0, 0}), c = m.Allouer_Noeud({0, 1, 0});
    m.Allouer_Noeud({1, 1, 0});
    m.faireFacette(a, b, c, {}, false, false);
    m.faireFacette(b, 3, c, {}, false, false);
    const std::int32_t line[] = {0, 1, 2};
    m.Allouer_maille(line);
    std::int32_t nodes = 0, corners = 0, edges = 0, meshes = 0;
    m.NbNoeuds(nodes);
    m.NbFacettes(corners);
    m.NbFacettesFilaires(edges);
    m.NbMailles(meshes);
    EXPECT_EQ(nodes, 4);
    // Two triangles at three corners each give 2 × 3 = 6.
    EXPECT_EQ(corners, 6);
    EXPECT_EQ(edges, 12);
    EXPECT_EQ(meshes, 4);
    // Turning drawing off does not change the corner count.
    m.set_aDessiner(false);
    m.NbFacettes(corners);
    EXPECT_EQ(corners, 6);
}

TEST(MeshGeometry, AreaScaleAndTransform) {
    t_3dFilaire m;
    const int a = m.Allouer_Noeud({0, 0, 0}), b = m.Allouer_Noeud({2, 0, 0}), c = m.Allouer_Noeud({0, 3, 0});
    m.faireFacette(a, b, c, {}, false, false);
    // The right triangle with legs 2 and 3 has area 2 × 3 / 2 = 3.
    EXPECT_FLOAT_EQ(SurfaceFacette(*m.facettes().Get_liste(0), m.Noeuds()), 3.0f);
    const std::int32_t two[] = {0, a, 0, b, 0, c, 0, a, 0, c, 0, b};
    m.Allouer_facette(two);
    // A row holding two triangles reports the sum of both areas, 3 + 3 = 6.
    EXPECT_FLOAT_EQ(SurfaceFacette(*m.facettes().Get_liste(1), m.Noeuds()), 6.0f);

    // Scaling x by 2 moves node 1 from (2, 0, 0) to (4, 0, 0).
    m.ScaleNoeuds3dFilaire({2, 1, 1});
    EXPECT_EQ(m.Noeuds().get_element(1), (t_vect3{4, 0, 0}));
    m.Allouer_PointInt({1, 1, 1});
    t_mat44 t;
    mat44_rotation_euler({0, 0, 0}, {0, 0, 10}, true, t);
    // Nodes and interior points move by 10 in z, while the normal keeps its direction.
    m.ApplyTransfoNoeudsNormalesPointsInt3dFilaire(t);
    EXPECT_EQ(m.Noeuds().get_element(1), (t_vect3{4, 0, 10}));
    EXPECT_EQ(m.PointsInt().get_element(0), (t_vect3{1, 1, 11}));
    EXPECT_TRUE(ObjectNear(m.Normales().get_element(0), t_vect3{0, 0, -1}));  // no translation
}

}  // namespace
