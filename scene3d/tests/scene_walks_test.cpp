// The DXF 2005 list filling and the structural-model walk (with a fake
// structural list object standing for the rig model's classes).

#include <gtest/gtest.h>

#include "foundation/mat44.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_3d.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"
#include "scene3d/tests/test_elements.h"

namespace {

using tv::test::TestLeaf;

// Two shown polylines, one hidden, and four triangles over six of the eight
// nodes (two rows of two triangles); node 7 is unused.
t_3dFilaire* Mesh() {
    auto* m = new t_3dFilaire();
    m->set_identificateur("sail");
    m->set_couleur(CreerCoulRGB(1, 2, 3));
    // Node i sits at (i, 0, 0), so an output point's x names its node: after the (0, 10, 0) shift,
    // node 6 reads (6, 10, 0).
    for (int i = 0; i < 8; ++i) m->Allouer_Noeud({float(i), 0, 0});
    m->Allouer_Normale({0, 0, 1});
    // Polylines of 2, 3 and 1 nodes; the tests tell the emitted ones apart by these point counts.
    const std::int32_t l0[] = {0, 1}, l1[] = {2, 3, 4}, l2[] = {5};
    m->Allouer_maille(l0);
    m->Allouer_maille(l1);
    m->Allouer_maille(l2);
    // The drawn flags go by polyline index: polyline 0 is shown and polyline 1 is hidden.
    m->Mailles_a_dessiner().ajouter(true);
    m->Mailles_a_dessiner().ajouter(false);  // polyline 2 is beyond the list: shown
    // Each row holds six pairs whose second value is a node, giving the triangles (0, 1, 2) and
    // (2, 1, 3) in r0 and (3, 4, 5) and (5, 4, 6) in r1; the first value of every pair is 0.
    const std::int32_t r0[] = {0, 0, 0, 1, 0, 2, 0, 2, 0, 1, 0, 3};
    const std::int32_t r1[] = {0, 3, 0, 4, 0, 5, 0, 5, 0, 4, 0, 6};
    m->Allouer_facette(r0);
    m->Allouer_facette(r1);
    return m;
}

TEST(Dxf2005, PolylinesAndOneFacetEntity) {
    std::unique_ptr<t_3dFilaire> m(Mesh());
    t_mat44 t;
    // The element's own position must be applied even under an identity parent frame: node 6 at
    // (6, 0, 0) is expected at (6, 10, 0).
    mat44_translation({0, 10, 0}, t);
    m->set_position(t);
    t_blocDxf2005 bloc;
    m->CompleterListeElementDXF2005(mat44_identite, bloc, true, false);
    // Polylines 0 and 2 give one entity each, and one facet entity follows; hidden polyline 1
    // gives nothing.
    ASSERT_EQ(bloc.Count(), 3);
    EXPECT_EQ(bloc.get_elementDxf2005(0)->f_listePoint->Count(), 2);
    EXPECT_EQ(bloc.get_elementDxf2005(1)->f_listePoint->Count(), 1);
    const t_elementDxf2005& f = *bloc.get_elementDxf2005(2);
    EXPECT_EQ(f.f_fonction, F_POLYLINE2005);
    EXPECT_EQ(f.f_identificateur, "sail");
    EXPECT_EQ(f.f_color, CreerCoulRGB(1, 2, 3));
    EXPECT_EQ(f.f_layer, "0");
    // Node 7 belongs to no triangle and is left out, so the point list stops at seven.
    ASSERT_EQ(f.f_listePoint->Count(), 7);  // nodes 0..6, each once
    EXPECT_EQ(f.f_listePoint->get_element(6), (t_vect3{6, 10, 0}));
    ASSERT_EQ(f.f_listeFacette->Count(), 4);
    // Nodes 0..6 keep their order in the point list, so each triangle keeps its node numbers and
    // winding; the fourth index is -1 for each triangle.
    EXPECT_EQ(f.f_listeFacette->get_element(1), (t_facette{2, 1, 3, -1}));
    EXPECT_EQ(f.f_listeFacette->get_element(3), (t_facette{5, 4, 6, -1}));

    t_blocDxf2005 double_;
    // With the last flag set, each triangle is followed by its reverse, (0, 1, 2) then (2, 1, 0),
    // so 4 triangles give 8 facets.
    m->CompleterListeElementDXF2005(mat44_identite, double_, true, true);
    const t_liste_facette& d = *double_.get_elementDxf2005(2)->f_listeFacette;
    ASSERT_EQ(d.Count(), 8);
    EXPECT_EQ(d.get_element(0), (t_facette{0, 1, 2, -1}));
    EXPECT_EQ(d.get_element(1), (t_facette{2, 1, 0, -1}));

    // A hidden element yields no entity at all, its polylines included.
    m->set_aDessiner(false);
    t_blocDxf2005 isEmpty;
    m->CompleterListeElementDXF2005(mat44_identite, isEmpty, true, false);
    EXPECT_EQ(isEmpty.Count(), 0);
}

TEST(Dxf2005, CompositeFramesAndDrawingSet) {
    t_elt3d_complexe racine;
    t_mat44 t;
    mat44_translation({100, 0, 0}, t);
    racine.set_position(t);
    // The null child is skipped: only the mesh's three entities come out.
    racine.ajouter_element(nullptr);
    racine.ajouter_element(Mesh());
    t_blocDxf2005 bloc;
    racine.CompleterListeElementDXF2005(mat44_identite, bloc, true, false);
    ASSERT_EQ(bloc.Count(), 3);
    // Frames compose: the composite's (100, 0, 0) shift plus node 1 at (1, 0, 0) gives (101, 0,
    // 0).
    EXPECT_EQ(bloc.get_elementDxf2005(0)->f_listePoint->get_element(1), (t_vect3{101, 0, 0}));
    t_ensemble_a_dessiner without = racine.ensemble_a_dessiner();
    // With DMAILLAGE out of the composite's drawing set, the walk emits nothing from its mesh
    // child.
    without.exclure(DMAILLAGE);
    racine.set_ensemble_a_dessiner(without);
    t_blocDxf2005 nothing;
    racine.CompleterListeElementDXF2005(mat44_identite, nothing, true, false);
    EXPECT_EQ(nothing.Count(), 0);
}

// ---- Structural walk ----

std::vector<std::string> g_order;

// The structural list object: a composite that makes list objects of its kind.
class FakeListObject : public t_elt3d_complexe {
public:
    std::string_view ClassName() const override { return "FakeListObject"; }
    // Makes a new list object of this same class, named after p_nomCST, so nested composites get
    // nested FakeListObjects; a plain t_elt3d_complexe makes none, as the last structural tests
    // rely on.
    t_elt3d_complexe* Create_CST_listeObject(const std::string& p_nomCST) override {
        auto* o = new FakeListObject();
        o->set_identificateur(p_nomCST);
        return o;
    }
};

// An element that depends on others by name and, when taken, adds a marker
// entity to the current list object.
class CstLeaf : public TestLeaf {
public:
    using TestLeaf::TestLeaf;
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::unique_ptr<t_element3D>(new CstLeaf(*this));
    }
    // Reports the names in refs as this element's dependencies; the walk takes those elements
    // before this one.
    void GetRefElementDependants(t_liste_lignes& p_refs, bool, bool, t_liste_lignes*) override {
        p_refs.insert(p_refs.end(), refs.begin(), refs.end());
    }
    bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                      t_SuiviModelFile* s, t_elt3d_complexe* p_CurrentListeObj, bool p_trim,
                                      t_liste_elements_3d* p_excl, bool p_force, bool p_recurse,
                                      t_liste_lignes* p_already, t_elt3d_complexe* p_root,
                                      t_element3D* p_single, t_elt3d_complexe* p_dock, bool p_iq) override {
        // The base call decides whether this element is taken; when it returns false nothing is
        // recorded and no marker is added, so g_order lists exactly the taken elements.
        if (!t_element3D::CompleterListeElementCSTFile(p_repere, p_repereRoot, s, p_CurrentListeObj, p_trim,
                                                       p_excl, p_force, p_recurse, p_already, p_root,
                                                       p_single, p_dock, p_iq))
            return false;
        g_order.push_back(identificateur());
        // The marker goes into whichever list object the walk is filling at that moment. It is a
        // TestLeaf, and so is CstLeaf itself through the ClassName it inherits.
        p_CurrentListeObj->ajouter_element(new TestLeaf("cst_" + identificateur()));
        return true;
    }
    t_liste_lignes refs;
};

struct Walk {
    t_elt3d_complexe racine;
    FakeListObject sortie;
    t_liste_lignes already;
    // g_order is global and shared by all the tests, so each Walk starts it empty.
    Walk() { g_order.clear(); }
    bool Run(t_liste_elements_3d* excluded = nullptr) {
        // The tree is built after Walk's construction, so the scene is assigned here, just before
        // the walk.
        racine.reassigne_scene(&racine);
        // Forced and recursive, not trimmed and not for IQ, with no single element and no dock.
        // The root is both the walked element and p_root, and sortie receives the list objects.
        return racine.CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, &sortie, false,
                                                   excluded, true, true, &already, &racine, nullptr, nullptr,
                                                   false);
    }
};

TEST(StructuralWalk, DependencyFirstAndOnlyOnce) {
    Walk w;
    w.racine.set_identificateur("rig");
    auto* group = new t_elt3d_complexe();
    group->set_identificateur("group");
    w.racine.ajouter_element(group);
    auto* b = new CstLeaf("B");
    b->refs = {"A"};
    group->ajouter_element(b);
    w.racine.ajouter_element(new CstLeaf("A"));
    ASSERT_TRUE(w.Run());
    // B comes first in tree order, inside group, which is added before A; it depends on A, so A is
    // taken first.
    EXPECT_EQ(g_order, (std::vector<std::string>{"A", "B"}));
    // already receives each taken name once, in the order taken.
    EXPECT_EQ(w.already, (t_liste_lignes{"A", "B"}));
    // One list object for the root holds the group's object and A's marker.
    ASSERT_GE(w.sortie.elements().Count(), 1);
    t_liste_elements_3d markers(Ownership::References);
    // Finds the two markers cst_A and cst_B, B's inside the group's list object. The CstLeafs also
    // report TestLeaf but live under racine, not under sortie.
    w.sortie.trouve_elements_classe("TestLeaf", markers, false);
    EXPECT_EQ(markers.Count(), 2);
}

TEST(StructuralWalk, MutualDependenciesEnd) {
    Walk w;
    auto* a = new CstLeaf("A");
    auto* b = new CstLeaf("B");
    a->refs = {"B"};
    b->refs = {"A"};
    w.racine.ajouter_element(a);
    w.racine.ajouter_element(b);
    // The cycle A → B → A must still end with each element taken once; which comes first is not
    // pinned, hence the sort.
    ASSERT_TRUE(w.Run());
    std::sort(g_order.begin(), g_order.end());
    EXPECT_EQ(g_order, (std::vector<std::string>{"A", "B"}));
}

TEST(StructuralWalk, ExcludedAndEmptyCompositesLeaveNoObject) {
    Walk w;
    auto* group = new t_elt3d_complexe();
    group->set_identificateur("g");
    auto* x = new CstLeaf("X");
    group->ajouter_element(x);
    w.racine.ajouter_element(group);
    t_liste_elements_3d excluded(Ownership::References);
    // Excluding X leaves group with nothing to take, and no list object for it stays in sortie.
    excluded.ajouter(x);
    ASSERT_TRUE(w.Run(&excluded));
    EXPECT_EQ(w.sortie.elements().Count(), 0);
    EXPECT_TRUE(g_order.empty());

    // Without a structural list object nothing below is walked.
    Walk withoutObject;
    withoutObject.racine.ajouter_element(new CstLeaf("Y"));
    // A plain composite does not override Create_CST_listeObject, so no list object is made and
    // the walk never reaches Y, yet the call reports success.
    t_elt3d_complexe simple;  // makes no list objects
    withoutObject.racine.reassigne_scene(&withoutObject.racine);
    EXPECT_TRUE(withoutObject.racine.CompleterListeElementCSTFile(
        mat44_identite, mat44_identite, nullptr, &simple, false, nullptr, true, true, &withoutObject.already,
        &withoutObject.racine, nullptr, nullptr, false));
    EXPECT_TRUE(g_order.empty());
}

TEST(StructuralWalk, TrimmingFlagsChooseTheElements) {
    Walk w;
    w.racine.ajouter_element(new CstLeaf("T"));
    w.racine.reassigne_scene(&w.racine);
    // Not forced, not for IQ: an element is taken when its exclusion flag
    // differs from the pre-process flag (false == false: not taken).
    EXPECT_TRUE(w.racine.CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, &w.sortie,
                                                      false, nullptr, false, true, &w.already, &w.racine,
                                                      nullptr, nullptr, false));
    EXPECT_TRUE(g_order.empty());
    // With p_trim true the flags differ (false against true), so T is taken.
    EXPECT_TRUE(w.racine.CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr, &w.sortie,
                                                      true, nullptr, false, true, &w.already, &w.racine,
                                                      nullptr, nullptr, false));
    EXPECT_EQ(g_order, (std::vector<std::string>{"T"}));
}

}  // namespace
