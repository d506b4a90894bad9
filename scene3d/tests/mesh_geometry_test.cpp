// Mesh geometry: smoothing, centre of gravity, projected contour, merges,
// points and polylines in the scene frame, mass and barycentre.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/colour_lists.h"
#include "foundation/integer_lists.h"
#include "foundation/mat44.h"
#include "foundation/nested_lists.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Copies row i of an integer matrix into a vector so that a whole facet or polyline row can be
// compared in one EXPECT_EQ. Row i must exist, because the list pointer is dereferenced without a
// check.
std::vector<std::int32_t> Row(const t_Mat_entiers& m, int i) {
    const t_liste_entiers* l = m.Get_liste(i);
    return {l->begin(), l->end()};
}

// Two triangles sharing the edge 0-1; the second turned about it by the
// given angle. Each has its own normal.
void TwoTriangles(t_3dFilaire& m, float angle, bool sameRow) {
    // Nodes 0 to 2 form the first triangle in z = 0. Node 3 lies across the shared edge, at (1,
    // -1, 0) for angle 0 and at about (1, 0, 1) for a quarter turn. Normal 1, (0, sin, cos), stays
    // perpendicular to that second triangle at every angle.
    m.Allouer_Noeud({0, 0, 0});
    m.Allouer_Noeud({1, 0, 0});
    m.Allouer_Noeud({0, 1, 0});
    m.Allouer_Noeud({1, -std::cos(angle), std::sin(angle)});
    m.Allouer_Normale({0, 0, 1});
    m.Allouer_Normale({0, std::sin(angle), std::cos(angle)});
    // Each corner is a (normal index, node index) pair. t1 is nodes 0, 1, 2 with normal 0, and t2
    // is nodes 1, 0, 3 with normal 1, so even entries are normal indices.
    const std::int32_t t1[] = {0, 0, 0, 1, 0, 2};
    const std::int32_t t2[] = {1, 1, 1, 0, 1, 3};
    if (sameRow) {
        // The same twelve entries in a single row, so both triangles live in facet row 0.
        const std::int32_t two[] = {0, 0, 0, 1, 0, 2, 1, 1, 1, 0, 1, 3};
        m.Allouer_facette(two);
    } else {
        m.Allouer_facette(t1);
        m.Allouer_facette(t2);
    }
}

// Reads the given row entry as a normal index and returns that normal. The entry must be even for
// it to name a normal rather than a node.
t_vect3 CornerNormal(t_3dFilaire& m, int row, int entry) {
    return m.Normales().get_element(m.facettes().Get_liste(row)->get_valeur(entry));
}

TEST(Smoothing, CoplanarPairSharesTheNormalAndACornerKeepsItsOwn) {
    t_3dFilaire m;
    TwoTriangles(m, 0.0f, false);
    // With threshold 0.5 the coplanar pair is averaged, so both triangles' corners at the shared
    // nodes end up with (0, 0, 1).
    m.LisserNormalesFacettes(0.5f);
    EXPECT_TRUE(ObjectNear(CornerNormal(m, 0, 0), t_vect3{0, 0, 1}));
    EXPECT_TRUE(ObjectNear(CornerNormal(m, 1, 2), t_vect3{0, 0, 1}));

    t_3dFilaire corner;
    TwoTriangles(corner, 1.5707964f, false);  // 90 degrees
    // At a quarter turn the face normals are perpendicular, so under the same 0.5 threshold each
    // triangle keeps its own normal at node 0.
    corner.LisserNormalesFacettes(0.5f);
    EXPECT_TRUE(ObjectNear(CornerNormal(corner, 0, 0), t_vect3{0, 0, 1}));
    EXPECT_TRUE(ObjectNear(CornerNormal(corner, 1, 0), t_vect3{0, 1, 0}, 1e-5));
    // A negative threshold averages everything around a node by area.
    t_3dFilaire tout;
    TwoTriangles(tout, 1.5707964f, false);
    tout.LisserNormalesFacettes(-1.0f);
    // Both triangles have area 0.5, so the area-weighted average of (0, 0, 1) and (0, 1, 0) at
    // node 0 normalises to (0, r, r) with r = 1/sqrt(2).
    const float r = 1.0f / std::sqrt(2.0f);
    EXPECT_TRUE(ObjectNear(CornerNormal(tout, 0, 0), t_vect3{0, r, r}, 1e-5));
    EXPECT_TRUE(ObjectNear(CornerNormal(tout, 0, 4), t_vect3{0, 0, 1}));  // node 2 is only in the first
}

TEST(Smoothing, RepeatedSmoothingKeepsTheNormalCountAndRowsOfTwoTriangles) {
    t_3dFilaire m;
    TwoTriangles(m, 0.3f, true);
    m.LisserNormalesFacettes(0.5f);
    const int after1 = m.Normales().Count();
    // Six normals means one per corner of the two triangles. A second pass must reuse them and not
    // add more.
    EXPECT_EQ(after1, 6);
    m.LisserNormalesFacettes(0.5f);
    EXPECT_EQ(m.Normales().Count(), after1);
    // Both triangles of the row are smoothed: the shared corners agree.
    EXPECT_TRUE(ObjectNear(CornerNormal(m, 0, 0), CornerNormal(m, 0, 8)));
    EXPECT_TRUE(ObjectNear(CornerNormal(m, 0, 2), CornerNormal(m, 0, 6)));
    // Every normal index of the row, entries 0 to 10, must still fall inside the normal list after
    // two passes.
    for (int k = 0; k < 12; k += 2) EXPECT_LT(m.facettes().Get_liste(0)->get_valeur(k), m.Normales().Count());
}

TEST(CentreOfGravity, AreaWeightedAndZeroWithoutTriangles) {
    t_3dFilaire m;
    TwoTriangles(m, 0.0f, false);
    float area = 0;
    // The triangle centroids are (1/3, 1/3, 0) and (2/3, -1/3, 0), each with area 0.5. Weighting
    // by area gives a total area of 1 and a centre of (0.5, 0, 0).
    const t_vect3 g = m.GetCentreGravite(area);
    EXPECT_FLOAT_EQ(area, 1.0f);
    EXPECT_TRUE(ObjectNear(g, t_vect3{0.5f, 0.0f, 0.0f}));
    t_3dFilaire empty;
    // With no triangles, both the centre and the area come back as zero, overwriting the area from
    // the call above.
    EXPECT_EQ(empty.GetCentreGravite(area), (t_vect3{0, 0, 0}));
    EXPECT_EQ(area, 0.0f);
}

// Shoelace sum over consecutive points without wrapping back to the first. It relies on the
// contour repeating its first point at the end, and its sign follows the winding, hence fabs at
// the callers.
double Area(const t_polygone_2d& p) {
    double a = 0;
    for (int i = 0; i + 1 < p.Count(); ++i)
        a += double(p[i][0]) * p[i + 1][1] - double(p[i + 1][0]) * p[i][1];
    return a / 2;
}

// Adds a square of side cote with its corner at (x0, y0) in z = 0, as triangles a-b-c and a-c-d. A
// normal is added on each call, but the rows always use normal 0, which is (0, 0, 1) in every mesh
// built here.
void Carre(t_3dFilaire& m, float x0, float y0, float cote) {
    const int a = m.Allouer_Noeud({x0, y0, 0}), b = m.Allouer_Noeud({x0 + cote, y0, 0}),
              c = m.Allouer_Noeud({x0 + cote, y0 + cote, 0}), d = m.Allouer_Noeud({x0, y0 + cote, 0});
    m.Allouer_Normale({0, 0, 1});
    const std::int32_t t1[] = {0, a, 0, b, 0, c}, t2[] = {0, a, 0, c, 0, d};
    m.Allouer_facette(t1);
    m.Allouer_facette(t2);
}

// The origin and the x, y and z unit vectors are passed, and the tests read the result as the
// outline in x and y.
void Contour(t_3dFilaire& m, t_polygone_2d& c) {
    m.ContourProjete3DFilaire(c, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

TEST(ProjectedContour, SquareGapAndLargestOuterPath) {
    t_3dFilaire m;
    Carre(m, 0, 0, 1);
    t_polygone_2d c;
    Contour(m, c);
    // Four corners plus the first corner repeated to close the path.
    ASSERT_EQ(c.Count(), 5);
    EXPECT_TRUE(c.IsFerme(1e-8f));
    EXPECT_NEAR(std::fabs(Area(c)), 1.0, 1e-4);

    // Two triangles 5e-6 apart are joined by the first offset.
    t_3dFilaire g;
    g.Allouer_Normale({0, 0, 1});
    for (const t_vect3& v :
         {t_vect3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1.000005f, 0, 0}, {1.000005f, 1, 0}, {0.000005f, 1, 0}})
        g.Allouer_Noeud(v);
    // The two triangles share no node; only their 5e-6 offset lets them join into a near-unit
    // square of area about 1.
    const std::int32_t t1[] = {0, 0, 0, 1, 0, 2}, t2[] = {0, 3, 0, 4, 0, 5};
    g.Allouer_facette(t1);
    g.Allouer_facette(t2);
    t_polygone_2d cg;
    Contour(g, cg);
    EXPECT_NEAR(std::fabs(Area(cg)), 1.0, 1e-3);

    // An L of three squares and a detached island: the L is the contour.
    t_3dFilaire l;
    Carre(l, 0, 0, 1);
    Carre(l, 1, 0, 1);
    Carre(l, 0, 1, 1);
    // The island of area 0.25, at x 5 to 5.5, is dropped: the area stays 3 and no point passes x =
    // 2.1.
    Carre(l, 5, 5, 0.5f);
    t_polygone_2d cl;
    Contour(l, cl);
    EXPECT_NEAR(std::fabs(Area(cl)), 3.0, 0.01);
    for (const t_vect2& p : cl.points()) EXPECT_LT(p[0], 2.1f);

    t_3dFilaire empty;
    t_polygone_2d cv;
    // The point added beforehand shows that the output is cleared even when the mesh has no
    // triangles.
    cv.Ajouter({1, 1});
    Contour(empty, cv);
    EXPECT_EQ(cv.Count(), 0);
}

TEST(MergeTree, PlacesNodesTurnsNormalsRenumbersAndSkipsHiddenPolylines) {
    t_elt3d_complexe scene;
    auto* group = new t_elt3d_complexe;
    t_mat44 T;
    // The group shifts everything under it by 10 along x, and m2 is also turned a quarter turn
    // about z inside the group.
    mat44_translation({10, 0, 0}, T);
    group->set_position(T);
    auto* m1 = new t_3dFilaire;
    Carre(*m1, 0, 0, 1);
    auto* m2 = new t_3dFilaire;
    Carre(*m2, 0, 0, 2);
    t_mat44 R;
    mat44_rotation_axe({0, 0, 1}, R, 1.5707964f);
    m2->set_position(R);
    const std::int32_t p1[] = {0, 1}, p2[] = {2, 3};
    m2->Allouer_maille(p1);
    m2->Allouer_maille(p2);
    // A single display flag, false, hides polyline 0. Polyline 1 has no flag and is still merged.
    m2->Mailles_a_dessiner().ajouter(false);
    group->ajouter_element(m1);
    group->ajouter_element(m2);
    scene.ajouter_element(group);

    t_3dFilaire dest;
    // The trailing true merges only visible elements, which the hidden-mesh case below relies on.
    scene.FusionnerDans3DFilaire(mat44_identite, dest, true);
    ASSERT_EQ(dest.Noeuds().Count(), 8);
    EXPECT_TRUE(ObjectNear(dest.Noeuds().get_element(0), t_vect3{10, 0, 0}));
    // Node 5 is m2's node 1, (2, 0, 0). The quarter turn gives (0, 2, 0), and the group shift
    // gives (10, 2, 0).
    EXPECT_TRUE(ObjectNear(dest.Noeuds().get_element(5), t_vect3{10, 2, 0}, 1e-5));
    ASSERT_EQ(dest.Normales().Count(), 2);
    // m2's normal follows m1's at index 1. The rotation leaves (0, 0, 1) unchanged, and no
    // translation is applied to normals.
    EXPECT_TRUE(ObjectNear(dest.Normales().get_element(1), t_vect3{0, 0, 1}, 1e-6));  // turned, not moved
    ASSERT_EQ(dest.facettes().Count(), 4);
    // m2's first triangle, {0, 0, 0, 1, 0, 2}, is renumbered past m1's one normal and four nodes.
    EXPECT_EQ(Row(dest.facettes(), 2), (std::vector<std::int32_t>{1, 4, 1, 5, 1, 6}));
    ASSERT_EQ(dest.Mailles().Count(), 1);  // the hidden polyline is left out
    // m2's polyline {2, 3}, shifted past m1's four nodes.
    EXPECT_EQ(Row(dest.Mailles(), 0), (std::vector<std::int32_t>{6, 7}));

    // A hidden mesh is skipped when only visible elements are merged.
    m1->set_aDessiner(false);
    t_3dFilaire visible;
    scene.FusionnerDans3DFilaire(mat44_identite, visible, true);
    EXPECT_EQ(visible.Noeuds().Count(), 4);

    // One mesh merged into another where the tree places it, normals turned.
    t_3dFilaire receives;
    Carre(receives, 0, 0, 1);
    // The normal is set to (1, 0, 0) so that the quarter turn shows up as (0, 1, 0) in the
    // receiving mesh.
    m2->Normales().set_element(0, {1, 0, 0});
    receives.FusionnerAvec(*m2, scene);
    ASSERT_EQ(receives.Noeuds().Count(), 8);
    // The group's translation shows in the expected (10, 2, 0), so m2's place is found through the
    // scene passed in.
    EXPECT_TRUE(ObjectNear(receives.Noeuds().get_element(5), t_vect3{10, 2, 0}, 1e-5));
    EXPECT_TRUE(ObjectNear(receives.Normales().get_element(1), t_vect3{0, 1, 0}, 1e-6));
    EXPECT_EQ(Row(receives.facettes(), 2), (std::vector<std::int32_t>{1, 4, 1, 5, 1, 6}));
}

TEST(SceneLists, PointsAndPolylinesWithParallelColours) {
    t_elt3d_complexe scene;
    t_mat44 T;
    // The root's shift of 5 along z is applied to every listed point.
    mat44_translation({0, 0, 5}, T);
    scene.set_position(T);
    auto* m = new t_3dFilaire;
    m->set_couleur(CreerCoulRGB(1, 2, 3));
    m->Allouer_Noeud({1, 0, 0});
    m->Allouer_Noeud({2, 0, 0});
    const std::int32_t p[] = {0, 1};
    m->Allouer_maille(p);
    m->Allouer_maille(p);
    // The false flag on polyline 0 does not filter these lists, so both polylines are returned.
    m->Mailles_a_dessiner().ajouter(false);  // listed all the same
    scene.ajouter_element(m);
    t_liste_vect3 points;
    scene.FillListePoints(points, mat44_identite, true);
    ASSERT_EQ(points.Count(), 2);
    EXPECT_TRUE(ObjectNear(points.get_element(1), t_vect3{2, 0, 5}));
    t_liste_polygone_3d polys;
    t_liste_Color colours;
    scene.FillListePoly(polys, &colours, mat44_identite, true);
    ASSERT_EQ(polys.Count(), 2);
    ASSERT_EQ(colours.Count(), 2);
    // There is one colour per polyline, in step with polys. RGB(1, 2, 3) packs red in the low
    // byte, giving 1 + 512 + 196608.
    EXPECT_EQ(colours.get_valeur(0), 1u + 2u * 256u + 3u * 65536u);
    m->set_aDessiner(false);
    t_liste_polygone_3d none;
    // Once the mesh is hidden nothing is listed, and a null colour list is accepted.
    scene.FillListePoly(none, nullptr, mat44_identite, true);
    EXPECT_EQ(none.Count(), 0);
}

// A leaf with a mass, standing for the weighed elements of other subsystems.
class Masse : public t_3dFilaire {
public:
    // Test leaf that ignores geometry and reports the fixed mass f_m at the point f_p.
    Masse(float m, t_vect3 p) : f_m(m), f_p(p) {}
    void CalculeMasseEtBarycentre(const t_mat44& p_repere, std::int32_t, t_elt3d_complexe*, float& pv_MasseKG,
                                  t_vect3& pv_BaryCentre) override {
        pv_MasseKG = f_m;
        // The barycentre is f_p mapped by the frame passed in, so the parent transforms reach it.
        mat44_transformer_point(p_repere, f_p, pv_BaryCentre);
    }

private:
    float f_m;
    t_vect3 f_p;
};

TEST(MassAndBarycentre, WeightedOverChildrenZeroWhenWeightless) {
    t_elt3d_complexe scene;
    scene.ajouter_element(new Masse(1, {0, 0, 0}));
    scene.ajouter_element(new Masse(3, {4, 0, 0}));
    scene.ajouter_element(new t_3dFilaire);
    // Starts at -1 so the test can see the call overwrite it.
    float masse = -1;
    t_vect3 b{};
    // Masses of 1 at x 0 and 3 at x 4 give a total of 4 and a barycentre of (0*1 + 4*3)/4 = 3. The
    // plain mesh adds no mass.
    scene.CalculeMasseEtBarycentre(mat44_identite, 0, &scene, masse, b);
    EXPECT_FLOAT_EQ(masse, 4);
    EXPECT_TRUE(ObjectNear(b, t_vect3{3, 0, 0}));
    t_elt3d_complexe empty;
    empty.ajouter_element(new t_3dFilaire);
    // With only a massless child, the total mass is 0 and the barycentre comes back as the origin.
    empty.CalculeMasseEtBarycentre(mat44_identite, 0, &empty, masse, b);
    EXPECT_EQ(masse, 0);
    EXPECT_EQ(b, (t_vect3{0, 0, 0}));
}

}  // namespace
