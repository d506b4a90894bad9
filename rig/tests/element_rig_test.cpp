// The rig element: anchorage lists built lazily, the update counter, the
// anchorage symbol mesh with its colours, the DXF point entities, and the
// rail parameters of an induced anchorage.

#include <gtest/gtest.h>

#include "foundation/mat44.h"
#include "foundation/vector_geometry.h"
#include "geometry/dxf_model.h"
#include "rig/element_rig.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// A rig element whose mesh build adds two anchorages and counts its calls.
class TestRigElement : public t_ElementRig {
public:
    // Rebuilds the induced anchorages from scratch on each call and counts the calls, so tests can
    // see when the element rebuilds its mesh and when it reuses the cached lists.
    void CalculerMaillage() override {
        ++constructions;
        // Clearing first keeps a second build from appending duplicates, which would turn the
        // expected count of 2 into 4.
        ViderAncragesInduits();
        AjouterAncrageInduit("HOUND", {0, 0, 10}, mat44_identite);
        AjouterAncrageInduit("TIP", {0, 1, 12}, mat44_identite);
    }
    // Number of CalculerMaillage calls so far; it starts at 0, so the test can show that merely
    // building the element does not trigger a mesh build.
    int constructions = 0;
};

TEST(ElementRig, UpdateCounter) {
    t_ElementRig e;
    // An EndUpdate with no matching BeginUpdate leaves the counter at 0 instead of making it
    // negative.
    e.EndUpdate();
    EXPECT_FALSE(e.IsInUpdate());
    e.BeginUpdate();
    e.BeginUpdate();
    // Two Begins and one End leave the counter at 1, so the element is still in update until the
    // second End.
    e.EndUpdate();
    EXPECT_TRUE(e.IsInUpdate());
    e.EndUpdate();
    e.EndUpdate();
    EXPECT_FALSE(e.IsInUpdate());
    e.BeginUpdate();
    EXPECT_TRUE(e.IsInUpdate());  // the extra EndUpdate did not go below 0
}

// The anchorage lists are built on first access: the first accessor call runs CalculerMaillage
// once, and the name and rotation accessors then reuse that build.
TEST(ElementRig, AnchorageAccessorsBuildOnce) {
    TestRigElement e;
    EXPECT_EQ(e.constructions, 0);
    EXPECT_EQ(e.AncragesInduits().Count(), 2);
    EXPECT_EQ(e.constructions, 1);
    EXPECT_EQ(e.NomAncragesInduits().at(1), "TIP");
    EXPECT_EQ(e.RotAncragesInduits().Count(), 2);
    EXPECT_EQ(e.constructions, 1);
    // Invalidating the 3D state makes the next accessor call rebuild, which raises the counter to
    // 2 while the list still holds 2 entries.
    e.invalider3D();
    EXPECT_EQ(e.AncragesInduits().Count(), 2);
    EXPECT_EQ(e.constructions, 2);

    // The copy keeps the lists and starts with the counter at 0.
    e.BeginUpdate();
    const std::unique_ptr<t_element3D> copy = e.get_copy();
    auto* rig = dynamic_cast<t_ElementRig*>(copy.get());
    ASSERT_NE(rig, nullptr);
    // The copy is taken while the source is inside BeginUpdate, yet the copy reports no update in
    // progress.
    EXPECT_FALSE(rig->IsInUpdate());
}

TEST(ElementRig, AnchorageSymbolMesh) {
    t_ElementRig e;
    e.AjouterMaillageAncrage({1, 2, 3}, 0.1f, {0, 0, 255, 255}, false);
    // One symbol adds 7 nodes: the centre at index 0 plus points offset by the size along the
    // axes, so with size 0.1 node 1 is (1.1,2,3) and node 6 is (1,2,3.1).
    ASSERT_EQ(e.Noeuds().Count(), 7);
    EXPECT_TRUE(ObjectNear(e.Noeuds().get_element(1), t_vect3{1.1f, 2, 3}));
    EXPECT_TRUE(ObjectNear(e.Noeuds().get_element(6), t_vect3{1, 2, 3.1f}));
    EXPECT_EQ(e.PointsInt().Count(), 1);
    EXPECT_EQ(e.Mailles().Count(), 3);
    EXPECT_EQ(e.Normales().Count(), 3);
    ASSERT_EQ(e.facettes().Count(), 12);
    for (int f = 0; f < 12; ++f) {
        const t_liste_entiers& row = *e.facettes().Get_liste(f);
        // Each facet row holds 6 integers, with the normal index at position 0 and the three node
        // indices at positions 1, 3 and 5.
        ASSERT_EQ(row.Count(), 6);
        EXPECT_EQ(row.get_valeur(1), 0);  // the centre first
        const t_vect3 A = e.Noeuds().get_element(row.get_valeur(1));
        const t_vect3 B = e.Noeuds().get_element(row.get_valeur(3));
        const t_vect3 C = e.Noeuds().get_element(row.get_valeur(5));
        // The cross product of AB and AC, once normalised, must equal the stored normal, so each
        // facet's winding agrees with its normal.
        t_vect3 n = produit_vectoriel_3d(vecteur_3d(A, B), vecteur_3d(A, C));
        normaliser_3d(n);
        EXPECT_TRUE(ObjectNear(n, e.Normales().get_element(row.get_valeur(0)), 1e-4)) << "facet " << f;
    }
    // With the last argument false and no earlier colours, neither colour list is created, so the
    // lookup returns null.
    EXPECT_EQ(e.ListeCoulSiExiste(MeshColourList::AmbientFacets), nullptr);
    EXPECT_EQ(e.ListeCoulSiExiste(MeshColourList::AmbientMeshes), nullptr);

    // A second symbol continues the numbering.
    e.AjouterMaillageAncrage({0, 0, 0}, 1, {}, false);
    // The second symbol's first facet begins at node 7, just after the first symbol's 7 nodes, so
    // the indices stay global across symbols.
    EXPECT_EQ(e.facettes().Get_liste(12)->get_valeur(1), 7);
    EXPECT_EQ(e.facettes().Get_liste(12)->get_valeur(0), 5);
}

// When a coloured symbol is added to an element whose facets and polylines have no colours yet,
// the colour lists are first padded with the element's own colour for the earlier entries.
TEST(ElementRig, SymbolColourPadding) {
    t_ElementRig e;
    e.set_couleur({10, 20, 30});
    e.set_couleurAlpha(200);
    // Five earlier facets and two earlier polylines without colours.
    for (int i = 0; i < 7; ++i) e.Allouer_Noeud({float(i), float(i * i), 1});
    e.Allouer_Normale(vect3_Z);
    // Five facets, each using normal 0 and nodes i+1 and i+2, give the five uncoloured facets that
    // come before the symbol.
    for (int i = 0; i < 5; ++i) e.Allouer_facette(std::array<std::int32_t, 6>{0, 0, 0, i + 1, 0, i + 2});
    e.Allouer_maille(std::array<std::int32_t, 2>{0, 1});
    e.Allouer_maille(std::array<std::int32_t, 2>{1, 2});

    const t_coul4Byte red{255, 0, 0, 255};
    e.AjouterMaillageAncrage({0, 0, 0}, 0.1f, red, true);
    const t_liste_coul4Byte& facets = e.ListeCoulAmbiantesFacettes();
    const t_liste_coul4Byte& meshes = e.ListeCoulAmbiantesMailles();
    // 5 earlier facets plus the symbol's 12 gives 17, and 2 earlier polylines plus the symbol's 3
    // gives 5.
    ASSERT_EQ(facets.Count(), 17);
    ASSERT_EQ(meshes.Count(), 5);
    // The padding colour joins the RGB from set_couleur with the alpha of 200 from
    // set_couleurAlpha.
    const t_coul4Byte elementColour{10, 20, 30, 200};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(facets.get_element(i), elementColour);
    for (int i = 5; i < 17; ++i) EXPECT_EQ(facets.get_element(i), red);
    EXPECT_EQ(meshes.get_element(1), elementColour);
    EXPECT_EQ(meshes.get_element(2), red);
}

// Each induced anchorage becomes one POINT entity on layer "0", carrying the anchorage name and
// the element's RGB colour.
TEST(ElementRig, DxfPointEntities) {
    TestRigElement e;
    e.set_couleur({1, 2, 3});
    t_mat44 translation = mat44_identite;
    // The translation is in column 3 of row 0, so the element position moves x by 5 and TIP at
    // (0,1,12) is written at (5,1,12).
    translation[0][3] = 5;
    e.set_position(translation);

    t_blocDxf2005 block;
    e.CompleterListeElementDXF2005(mat44_identite, block, true, false);
    ASSERT_EQ(block.Count(), 2);
    const t_elementDxf2005& p = *block.get_elementDxf2005(1);
    EXPECT_EQ(p.f_fonction, F_POINT2005);
    EXPECT_EQ(p.f_identificateur, "TIP");
    EXPECT_EQ(p.f_layer, "0");
    EXPECT_EQ(p.f_color, (t_coulRGB{1, 2, 3}));
    EXPECT_TRUE(ObjectNear(p.f_pt1, t_vect3{5, 1, 12}));

    // With global positioning the element position is not applied, so TIP is written at its raw
    // coordinates (0,1,12).
    e.set_positionnementGlobal(true);
    t_blocDxf2005 global;
    e.CompleterListeElementDXF2005(mat44_identite, global, true, false);
    ASSERT_EQ(global.Count(), 2);
    EXPECT_TRUE(ObjectNear(global.get_elementDxf2005(1)->f_pt1, t_vect3{0, 1, 12}));

    e.set_aDessiner(false);
    t_blocDxf2005 cache, all;
    e.CompleterListeElementDXF2005(mat44_identite, cache, true, false);
    e.CompleterListeElementDXF2005(mat44_identite, all, false, false);
    // A hidden element writes nothing when the third argument is true and writes both points when
    // it is false.
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(all.Count(), 2);
}

TEST(InducedAnchorageParams, ResetAndTravellers) {
    t_param_ancrage_induit p;
    // A default record holds one traveller position of 0, one empty traveller name and nb equal to
    // 1.
    ASSERT_EQ(p.ListeTravelerPosition().Count(), 1);
    EXPECT_EQ(p.ListeTravelerPosition().GET_valeur(0), 0.0f);
    ASSERT_EQ(p.ListeTravelerNames().size(), 1u);
    EXPECT_TRUE(p.ListeTravelerNames()[0].empty());
    EXPECT_EQ(p.nb, 1);

    p.ListeTravelerPosition().vider();
    // TravelerPosition reads 0 when the list is empty, and set_TravelerPosition recreates a single
    // entry.
    EXPECT_EQ(p.TravelerPosition(), 0.0f);
    p.set_TravelerPosition(2.5f);
    ASSERT_EQ(p.ListeTravelerPosition().Count(), 1);
    EXPECT_EQ(p.TravelerPosition(), 2.5f);
    p.set_TravelerPosition(3.0f);
    // A second set overwrites the single entry instead of appending to the list.
    EXPECT_EQ(p.ListeTravelerPosition().Count(), 1);

    p.nom = "CAR";
    p.modeAncrageInduit = 3;
    p.PtRailInter = {1, 2, 3};
    p.ListeTravelerNames().push_back("B");
    t_param_ancrage_induit q;
    // TransfererFrom copies the name, the mode, the rail point, the traveller position and all
    // traveller names, so the copy holds 2 names.
    q.TransfererFrom(p);
    EXPECT_EQ(q.nom, "CAR");
    EXPECT_EQ(q.modeAncrageInduit, 3);
    EXPECT_EQ(q.PtRailInter, (t_vect3{1, 2, 3}));
    EXPECT_EQ(q.TravelerPosition(), 3.0f);
    EXPECT_EQ(q.ListeTravelerNames().size(), 2u);
    // RAZ restores the defaults, clearing the name and the mode and cutting the traveller names
    // back to one.
    q.RAZ();
    EXPECT_TRUE(q.nom.empty());
    EXPECT_EQ(q.modeAncrageInduit, 0);
    EXPECT_EQ(q.ListeTravelerNames().size(), 1u);
}

}  // namespace
