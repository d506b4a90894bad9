// Picking and collisions: ray and cone against meshes and trees, triangles
// and meshes against meshes, the picking collectors, and explode.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/mat44.h"
#include "foundation/real_list.h"
#include "geometry/polygon_lists.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// A square of two triangles in the plane z = h, corners at +-s.
t_3dFilaire* Plaque(float h, float s = 1.0f) {
    auto* m = new t_3dFilaire;
    m->Allouer_Noeud({-s, -s, h});
    m->Allouer_Noeud({s, -s, h});
    m->Allouer_Noeud({s, s, h});
    m->Allouer_Noeud({-s, s, h});
    m->Allouer_Normale({0, 0, 1});
    const std::int32_t f[] = {0, 0, 0, 1, 0, 2, 0, 0, 0, 2, 0, 3};  // both triangles in one row
    m->Allouer_facette(f);
    return m;
}

bool Rayon(t_3dFilaire& m, const t_vect3& A, const t_vect3& d, t_vect3& X, float& dist, bool facettes = true,
           bool mailles = false, bool ortho = false, float marge = 0.005f, bool clip = false) {
    return m.intersection3dFilaire(A, d, X, dist, true, false, mat44_identite, 1e-6f, facettes, mailles,
                                   ortho, marge, clip, 0.0f, 1e9f);
}

TEST(RayMesh, HitPointDistanceEdgesAndBehind) {
    std::unique_ptr<t_3dFilaire> m(Plaque(0));
    t_vect3 X{};
    float dist = 0;
    ASSERT_TRUE(Rayon(*m, {0, 0, 5}, {0, 0, -1}, X, dist));  // through the shared edge
    EXPECT_TRUE(ObjectNear(X, t_vect3{0, 0, 0}));
    EXPECT_FLOAT_EQ(dist, 5);
    ASSERT_TRUE(Rayon(*m, {1, 0.3f, 2}, {0, 0, -2}, X, dist));  // on an outer edge
    EXPECT_TRUE(ObjectNear(X, t_vect3{1, 0.3f, 0}));
    EXPECT_FALSE(Rayon(*m, {1.01f, 0, 2}, {0, 0, -1}, X, dist));
    // From below, looking down: the point behind is reported unless clipped.
    EXPECT_TRUE(Rayon(*m, {0, 0, -3}, {0, 0, -1}, X, dist));
    EXPECT_FALSE(Rayon(*m, {0, 0, -3}, {0, 0, -1}, X, dist, true, false, false, 0.005f, true));
    // The hit comes from the ray, not from a stored normal: a wrong normal
    // does not move it.
    m->Normales().set_element(0, {1, 0, 0});
    ASSERT_TRUE(Rayon(*m, {0.2f, 0.1f, 5}, {0, 0, -1}, X, dist));
    EXPECT_TRUE(ObjectNear(X, t_vect3{0.2f, 0.1f, 0}));
}

TEST(RayMesh, PolylinesOnlyWhenNoFacetIsHitAndMargins) {
    std::unique_ptr<t_3dFilaire> m(Plaque(0));
    const int a = m->Allouer_Noeud({-1, 0.005f, 3}), b = m->Allouer_Noeud({1, 0.005f, 3});
    const std::int32_t p[] = {a, b};
    m->Allouer_maille(p);
    t_vect3 X{};
    float dist = 0;
    ASSERT_TRUE(Rayon(*m, {0, 0, 5}, {0, 0, -1}, X, dist, true, true, true, 0.01f));
    EXPECT_FLOAT_EQ(X[2], 0.0f);  // the facet, though the polyline is nearer
    ASSERT_TRUE(Rayon(*m, {0, 0, 5}, {0, 0, -1}, X, dist, false, true, true, 0.01f));
    EXPECT_TRUE(ObjectNear(X, t_vect3{0, 0.005f, 3}));
    EXPECT_FALSE(Rayon(*m, {0, 0.025f, 5}, {0, 0, -1}, X, dist, false, true, true, 0.01f));
    // Perspective: the margin is relative to the distance.
    EXPECT_TRUE(Rayon(*m, {0, 0, 5}, {0, 0, -1}, X, dist, false, true, false, 0.01f));
    EXPECT_FALSE(Rayon(*m, {0, 0, 3.5f}, {0, 0, -1}, X, dist, false, true, false, 0.001f));
}

TEST(RayTree, NearestComposedFramesAndNothingBehindTheEye) {
    t_elt3d_complexe scene;
    auto* group = new t_elt3d_complexe;
    t_mat44 T;
    mat44_translation({0, 0, 1}, T);
    group->set_position(T);
    auto* loin = Plaque(1);  // at z = 2 through the group
    auto* near = Plaque(2);  // at z = 3
    auto* behind = Plaque(8);
    group->ajouter_element(loin);
    group->ajouter_element(near);
    scene.ajouter_element(group);
    scene.ajouter_element(behind);
    t_vect3 X{};
    t_3dFilaire* touch = nullptr;
    ASSERT_TRUE(scene.intersection3dCplx({0, 0, 5}, {0, 0, -1}, X, touch, true, true, mat44_identite));
    EXPECT_EQ(touch, near);
    EXPECT_TRUE(ObjectNear(X, t_vect3{0, 0, 3}));
    // First-hit mode tries the mesh found last time first.
    touch = loin;
    ASSERT_TRUE(scene.intersection3dCplx({0, 0, 5}, {0, 0, -1}, X, touch, false, true, mat44_identite));
    EXPECT_EQ(touch, loin);
    EXPECT_TRUE(ObjectNear(X, t_vect3{0, 0, 2}));
    // Looking away from everything: nothing, although the lines cross them.
    touch = nullptr;
    EXPECT_FALSE(scene.intersection3dCplx({0, 0, 10}, {0, 0, 1}, X, touch, true, true, mat44_identite));
    EXPECT_EQ(touch, nullptr);
}

TEST(RayCollector, ListsHitsInParallelAndHonoursLocksAndVisibility) {
    t_elt3d_complexe scene;
    auto* a = Plaque(0);
    auto* b = Plaque(1);
    auto* group = new t_elt3d_complexe;
    auto* c = Plaque(2);
    group->ajouter_element(c);
    group->set_locked(true);
    scene.ajouter_element(a);
    scene.ajouter_element(b);
    scene.ajouter_element(group);
    b->set_aDessiner(false);
    const auto collect = [&](bool lockedAussi) {
        t_liste_elements_3d elems(Ownership::References);
        t_liste_vect3 points;
        t_liste_reels dist;
        scene.FillIntersectionAvecDroite(mat44_identite, {0, 0, 5}, {0, 0, -1}, lockedAussi, true, elems,
                                         points, dist, 1e-6f, false, 0.005f, false, 0, 100, true, true, false,
                                         true, false);
        EXPECT_EQ(points.Count(), elems.Count());
        EXPECT_EQ(dist.Count(), elems.Count());
        std::vector<t_element3D*> r;
        for (int i = 0; i < elems.Count(); ++i) r.push_back(elems.get_element(i));
        return r;
    };
    EXPECT_EQ(collect(false), (std::vector<t_element3D*>{a}));
    EXPECT_EQ(collect(true), (std::vector<t_element3D*>{a, c}));
}

TEST(ConeMesh, InsideBesideAndPolylines) {
    // A cone along -z around the axis x = cx, y = 0, 0.2 wide (orthographic:
    // four planes x = cx +- 0.1, y = +-0.1, normals inward).
    const auto cone = [](t_3dFilaire& m, float cx, bool facettes, bool mailles) {
        std::int32_t dbg = 0;
        return m.intersection3dFilaireAvecConeBaseRect(
            {cx - 0.1f, -0.1f, 5}, {0, 1, 0}, {cx + 0.1f, -0.1f, 5}, {-1, 0, 0}, {cx + 0.1f, 0.1f, 5},
            {0, -1, 0}, {cx - 0.1f, 0.1f, 5}, {1, 0, 0}, false, mat44_identite, facettes, mailles, true,
            false, 0, 0, 0, dbg);
    };
    std::unique_ptr<t_3dFilaire> m(Plaque(0));
    EXPECT_TRUE(cone(*m, 0.0f, true, false));  // the diagonal edge passes through
    EXPECT_TRUE(cone(*m, 1.0f, true, false));  // an outer edge
    EXPECT_FALSE(cone(*m, 3.0f, true, false));
    const int a = m->Allouer_Noeud({3, -5, 0}), b = m->Allouer_Noeud({3, 5, 0});
    const std::int32_t p[] = {a, b};
    m->Allouer_maille(p);
    EXPECT_TRUE(cone(*m, 3.0f, true, true));
    EXPECT_FALSE(cone(*m, 3.0f, true, false));
}

TEST(MeshMesh, TriangleAndFacetsPlacedByTheirFrames) {
    std::unique_ptr<t_3dFilaire> m(Plaque(0));
    t_liste_polygone_3d debug;
    EXPECT_TRUE(
        m->TriangleIntersecteFacettes(mat44_identite, {0, 0, -1}, {0.5f, 0, 1}, {0, 0.5f, 1}, &debug));
    EXPECT_GE(debug.Count(), 1);
    t_mat44 loin;
    mat44_translation({0, 0, 5}, loin);
    EXPECT_FALSE(m->TriangleIntersecteFacettes(loin, {0, 0, -1}, {0.5f, 0, 1}, {0, 0.5f, 1}, nullptr));

    // A vertical plate crossing the horizontal one, then moved away.
    std::unique_ptr<t_3dFilaire> v(Plaque(0, 0.5f));
    t_mat44 R;
    mat44_rotation_axe({1, 0, 0}, R, 1.5707964f);
    EXPECT_TRUE(m->FacettesElementIntersecteFacettes(mat44_identite, *v, R));
    t_mat44 RT;
    mat44_multiplier(loin, R, RT);
    EXPECT_FALSE(m->FacettesElementIntersecteFacettes(mat44_identite, *v, RT));
}

// A unit cube of 12 triangles centred at c.
t_3dFilaire* Cube(const t_vect3& c) {
    auto* m = new t_3dFilaire;
    for (int i = 0; i < 8; ++i)
        m->Allouer_Noeud({c[0] + ((i & 1) ? 0.5f : -0.5f), c[1] + ((i & 2) ? 0.5f : -0.5f),
                          c[2] + ((i & 4) ? 0.5f : -0.5f)});
    m->Allouer_Normale({0, 0, 1});
    const int q[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : q) {
        const std::int32_t r[] = {0, f[0], 0, f[1], 0, f[2], 0, f[0], 0, f[2], 0, f[3]};
        m->Allouer_facette(r);
    }
    return m;
}

TEST(Explode, PushesWholeStepsUntilApartAndStopsAtTheBound) {
    t_elt3d_complexe scene;
    auto* bottom = Cube({0, 0, 0});
    auto* top = Cube({0, 0, 0.3f});
    bottom->set_LayerEclatement(1);
    top->set_LayerEclatement(2);
    scene.ajouter_element(bottom);
    scene.ajouter_element(top);
    const TFunctionVect3Parameter toTop = [](const t_vect3&) { return t_vect3{0, 0, 1}; };
    scene.Eclater(mat44_identite, &scene, toTop, 0.1f);
    EXPECT_FALSE(top->ExplosionCapped());
    EXPECT_FALSE(top->FacettesElementIntersecteFacettes(mat44_identite, *bottom, mat44_identite));
    // The lower cube never moves; the upper one moved by whole steps.
    EXPECT_FLOAT_EQ(bottom->Noeuds().get_element(0)[2], -0.5f);
    const float dz = top->Noeuds().get_element(0)[2] - (0.3f - 0.5f);
    EXPECT_NEAR(dz / 0.1f, std::round(dz / 0.1f), 1e-3);
    EXPECT_GE(std::round(dz / 0.1f), 1.0);

    // A zero step never separates them: the bound stops it and says so.
    auto* other = Cube({0, 0, 0.3f});
    other->set_LayerEclatement(3);
    scene.ajouter_element(other);
    other->Eclater(mat44_identite, &scene, toTop, 0.0f);
    EXPECT_TRUE(other->ExplosionCapped());

    t_liste_elements_3d all(Ownership::References);
    scene.FillListeElementsEclates(all, 5);
    EXPECT_EQ(all.Count(), 4);
    bottom->set_aDessiner(false);
    t_liste_elements_3d caches(Ownership::References);
    scene.FillListeElementsEclates(caches, 0);
    EXPECT_EQ(caches.Count(), 1);
}

}  // namespace
