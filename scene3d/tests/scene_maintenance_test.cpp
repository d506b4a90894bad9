// Scene maintenance: material from colour, settings through a tree,
// re-initialisation from parameters, visibility, index paths, deletions,
// padding with null entries, counts.

#include <gtest/gtest.h>

#include "foundation/integer_lists.h"
#include "foundation/mat44.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"
#include "scene3d/tests/test_elements.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;
using tv::test::TestLeaf;

// Adds child to parent and returns it with its own type, so a test can keep a typed pointer to an
// element inside the tree.
template <class T>
T* Ajouter(t_elt3d_complexe& parent, T* child) {
    parent.ajouter_element(child);
    return child;
}

// Mesh with the given identifier and one triangle on the nodes (0, 0, 0), (1, 0, 0) and (0, 1, 0).
t_3dFilaire* Triangle(const std::string& nom) {
    auto* m = new t_3dFilaire();
    m->set_identificateur(nom);
    const int a = m->Allouer_Noeud({0, 0, 0}), b = m->Allouer_Noeud({1, 0, 0}),
              c = m->Allouer_Noeud({0, 1, 0});
    m->faireFacette(a, b, c, {}, false, false);
    return m;
}

// Builds an index path, one index per level below the root.
t_liste_indice Chemin(std::initializer_list<int> indices) {
    t_liste_indice p;
    for (const int i : indices) p.ajouter(i);
    return p;
}

TEST(Material, FromPlainColour) {
    TestLeaf e;
    e.set_couleur(CreerCoulRGB(255, 0, 0));
    e.set_couleurAlpha(128);
    e.set_CouleurEmission({1, 1, 1, 1});
    e.UpdateMatiere(false);
    // Red 255 with alpha 128 gives an ambient and diffuse colour of (1, 0, 0, 128/255 = 0.50196).
    EXPECT_TRUE(ObjectNear(e.CouleurAmbiante(), t_coul4{1, 0, 0, 0.50196f}, 1e-5));
    EXPECT_TRUE(ObjectNear(e.CouleurDiffuse(), t_coul4{1, 0, 0, 0.50196f}, 1e-5));
    EXPECT_EQ(e.CouleurSpeculaire(), e.couleurSpec());
    // The emission set above is reset to zero when the material is rebuilt from the plain colour.
    EXPECT_EQ(e.CouleurEmission(), (t_coul4{0, 0, 0, 0}));
}

TEST(Material, ThroughTheTreeOrNot) {
    t_elt3d_complexe racine;
    TestLeaf* f = Ajouter(racine, new TestLeaf("f"));
    // A null entry among the children must be stepped over by the recursive setters below.
    racine.ajouter_element(nullptr);
    const t_coul4 a{0.1f, 0.2f, 0.3f, 0.4f};
    // Only the root changes; the leaf keeps its default t_coul4{} diffuse colour.
    racine.SetMatiereNonRecurse(a, a, a, a);
    EXPECT_EQ(racine.CouleurDiffuse(), a);
    EXPECT_EQ(f->CouleurDiffuse(), (t_coul4{}));
    // The recursive form reaches the leaf, as its emission colour shows.
    racine.SetMatiere(a, a, a, a);
    EXPECT_EQ(f->CouleurEmission(), a);
    racine.set_couleur(CreerCoulRGB(0, 255, 0));
    // With the recursive update, the leaf's ambient colour follows the root's green at full alpha.
    racine.UpdateMatiere(true);
    EXPECT_TRUE(ObjectNear(f->CouleurAmbiante(), t_coul4{0, 1, 0, 1}));
}

TEST(DisplaySettings, LayoutOffsetMeshTypeAndFlags) {
    t_elt3d_complexe racine;
    TestLeaf* a = Ajouter(racine, new TestLeaf("a"));
    t_elt3d_complexe* b = Ajouter(racine, new t_elt3d_complexe());
    TestLeaf* b0 = Ajouter(*b, new TestLeaf("b0"));
    TestLeaf* b1 = Ajouter(*b, new TestLeaf("b1"));
    Ajouter(racine, new TestLeaf("c"));
    // Child i gets the parent's offset times (1 + 0.75 i): 0.01, 0.0175 and 0.025 for indices 0, 1
    // and 2. Inside b, b0 keeps b's 0.0175 and b1 gets 0.0175 * 1.75.
    racine.set_layoutOffset(0.01f);
    EXPECT_FLOAT_EQ(a->LayoutOffset(), 0.01f);
    EXPECT_FLOAT_EQ(b->LayoutOffset(), 0.0175f);
    EXPECT_FLOAT_EQ(racine.elements().get_element(2)->LayoutOffset(), 0.025f);
    EXPECT_FLOAT_EQ(b0->LayoutOffset(), 0.0175f);
    EXPECT_FLOAT_EQ(b1->LayoutOffset(), 0.0175f * 1.75f);

    b0->add_meshType(k_Voile);
    // Mesh types are OR'd into the descendants, so b0 keeps k_Voile and gains k_Latte, while the
    // root holds only the type it was given.
    racine.add_meshType(k_Latte);
    EXPECT_EQ(b0->MeshType(), k_Voile | k_Latte);
    EXPECT_EQ(racine.MeshType(), k_Latte);

    // Both flags reach the grandchild b1.
    racine.set_UseTransparency(false);
    racine.set_Draw3dOutline(true);
    EXPECT_FALSE(b1->UseTransparency());
    EXPECT_TRUE(b1->Draw3dOutline());
}

TEST(DisplaySettings, TextureProjectionAndDepthOffset) {
    t_elt3d_complexe racine;
    t_3dFilaire* m = Ajouter(racine, Triangle("m"));
    t_elt3d_complexe* under = Ajouter(racine, new t_elt3d_complexe());
    t_3dFilaire* m2 = Ajouter(*under, Triangle("m2"));
    t_projectionTexture p;
    p.idTexture = 4;
    p.textureIdent = "sail.png";
    // The projection reaches the nested mesh m2 as well as the direct child m.
    racine.SetProjectionTexture(p);
    EXPECT_EQ(m->projectionTexture(), p);
    EXPECT_EQ(m2->projectionTexture(), p);

    // Unlike the projection, the depth offset is set only on meshes that are direct children. m2,
    // under another composite, keeps 0.
    racine.SetZOffset(0.3f);
    EXPECT_FLOAT_EQ(m->ZOffset(), 0.3f);
    EXPECT_FLOAT_EQ(m2->ZOffset(), 0.0f);  // only direct mesh children
    t_liste_elements_3d textures(Ownership::References);
    // Setting a projection with texture id 4 puts neither mesh in this list.
    racine.FillListeElemsWithTexture(textures);
    EXPECT_EQ(textures.Count(), 0);
}

TEST(ReInit, FromTheParameterRecord) {
    TestLeaf e;
    e.set_code("OLD");
    // Without a parameter record the code is kept and only the material is rebuilt, giving an
    // ambient colour of (1, 0, 0, 1).
    e.ReInitFromParams(false);  // no record: only the material
    EXPECT_EQ(e.code(), "OLD");
    EXPECT_TRUE(ObjectNear(e.CouleurAmbiante(), t_coul4{1, 0, 0, 1}));

    auto record = std::make_unique<t_pElt>();
    std::string line;
    bool continued = false;
    // Each line is parsed into the record under its parameter code, and continued is kept across
    // the calls.
    for (const auto& [code, texte] :
         std::initializer_list<std::pair<t_parametre, const char*>>{{pa_nom, "nom=Boom"},
                                                                    {pa_couleur, "couleur=(0,0,255,51)"},
                                                                    {pa_position, "position=(1,2,3)"},
                                                                    {pa_angles, "angles=(0,0,90)"},
                                                                    {pa_code, "code=ECRIRE3DP"},
                                                                    {pa_code, "code=SYMETRIQUE"},
                                                                    {pa_visible, "visible=0"}}) {
        line = texte;
        record->LireParamValueFromLigneFichierDES(code, line, continued);
    }
    // The element takes the record over, and re-initialising then applies the parameters that were
    // read.
    e.DonnerRecord(std::move(record));
    e.ReInitFromParams(false);
    EXPECT_EQ(e.identificateur(), "Boom");
    EXPECT_EQ(e.couleur(), CreerCoulRGB(0, 0, 255));
    // Alpha 51 is 51/255 = 0.2, which shows in the diffuse colour checked below.
    EXPECT_EQ(e.couleurAlpha(), 51);
    // The code is given twice, and the first value, ECRIRE3DP, is the one kept.
    EXPECT_EQ(e.code(), "ECRIRE3DP");
    EXPECT_FALSE(e.aDessiner());
    EXPECT_TRUE(ObjectNear(e.CouleurDiffuse(), t_coul4{0, 0, 1, 0.2f}));
    t_vect3 q;
    mat44_transformer_point(e.position(), {1, 0, 0}, q);
    // Angles are in degrees: (0, 0, 90) turns (1, 0, 0) into (0, 1, 0), and the position (1, 2, 3)
    // then moves it to (1, 3, 3).
    EXPECT_TRUE(ObjectNear(q, t_vect3{1, 3, 3}, 1e-5));
    // The local rotation comes back in radians, so 90 degrees reads as 1.5707964.
    EXPECT_TRUE(ObjectNear(e.GetRotationLocale({}), t_vect3{0, 0, 1.5707964f}, 1e-5));
}

// root > [hidden composite > leaf], [shown composite > mesh > ...], leaf
struct Tree {
    t_elt3d_complexe racine;
    t_elt3d_complexe* cache;
    TestLeaf* subCache;
    t_elt3d_complexe* visible;
    t_3dFilaire* mesh;
    TestLeaf* leaf;
    // Root indices: 0 is the hidden composite with one leaf, 1 is the shown composite whose index
    // 0 is null and index 1 the mesh, and 2 is a leaf.
    Tree() {
        cache = Ajouter(racine, new t_elt3d_complexe());
        cache->set_aDessiner(false);
        subCache = Ajouter(*cache, new TestLeaf("a"));
        visible = Ajouter(racine, new t_elt3d_complexe());
        visible->ajouter_element(nullptr);
        mesh = Ajouter(*visible, Triangle("m"));
        leaf = Ajouter(racine, new TestLeaf("b"));
        // Called after every child is in place, so the scene is assigned across the finished tree.
        racine.reassigne_scene(&racine);
    }
};

TEST(Visibility, ThroughEveryCompositeOnThePath) {
    Tree t;
    // The hidden composite hides the leaf under it, even though the leaf itself is drawable.
    EXPECT_FALSE(t.racine.IsElementVisible(t.subCache));
    EXPECT_TRUE(t.racine.IsElementVisible(t.mesh));
    EXPECT_FALSE(t.subCache->IsVisibleRecurse());
    EXPECT_TRUE(t.mesh->IsVisibleRecurse());
    t.mesh->set_aDessiner(false);
    EXPECT_FALSE(t.mesh->IsVisibleRecurse());
    // A composite stays visible when all its children are hidden.
    EXPECT_TRUE(t.racine.IsElementVisible(t.visible));  // visible, holding only hidden children
    TestLeaf single;
    // A leaf outside any tree counts as visible.
    EXPECT_TRUE(single.IsVisibleRecurse());
}

TEST(Paths, PositionAndElementAtPosition) {
    Tree t;
    t_liste_indice p;
    ASSERT_TRUE(t.racine.GetPositionElem(t.mesh, p));
    // The mesh is at index 1 of the root and index 1 of the shown composite, after the null entry.
    EXPECT_EQ(p, Chemin({1, 1}));
    EXPECT_EQ(t.racine.GetElemAtPos(p), t.mesh);
    TestLeaf outside;
    t_liste_indice q = Chemin({7});
    EXPECT_FALSE(t.racine.GetPositionElem(&outside, q));
    // On failure, the path passed in is left unchanged.
    EXPECT_EQ(q, Chemin({7}));
    // An empty path, an index past the end, a null entry, and any index below a mesh or a leaf all
    // give null.
    EXPECT_EQ(t.racine.GetElemAtPos(Chemin({})), nullptr);
    EXPECT_EQ(t.racine.GetElemAtPos(Chemin({3})), nullptr);
    EXPECT_EQ(t.racine.GetElemAtPos(Chemin({1, 0})), nullptr);     // a null entry
    EXPECT_EQ(t.racine.GetElemAtPos(Chemin({1, 1, 0})), nullptr);  // below a mesh
    EXPECT_EQ(t.racine.GetElemAtPos(Chemin({2, 0})), nullptr);     // below a leaf
    EXPECT_EQ(t.racine.GetElemAtPos(Chemin({0, 0})), t.subCache);
}

TEST(Deletions, EmptyReferencesHiddenAndByKind) {
    t_elt3d_complexe racine;
    t_elt3d_complexe* text = Ajouter(racine, new t_elt3d_complexe());
    // Composites holding only empty composites are removed at every depth, and so is a composite
    // holding only a null entry.
    Ajouter(*Ajouter(*text, new t_elt3d_complexe()), new t_elt3d_complexe());
    t_elt3d_complexe* null = Ajouter(racine, new t_elt3d_complexe());
    null->ajouter_element(nullptr);
    Ajouter(racine, new t_3dFilaire());  // an empty mesh is never removed
    EXPECT_TRUE(racine.DeleteEmptyRefs());
    // Only the empty mesh remains. A second pass finds nothing to remove and returns false.
    EXPECT_EQ(racine.elements().Count(), 1);
    EXPECT_FALSE(racine.DeleteEmptyRefs());

    t_elt3d_complexe* group = Ajouter(racine, new t_elt3d_complexe());
    Ajouter(*group, new TestLeaf("t", "TUBE"));
    Ajouter(*group, new TestLeaf("c", "CABLE"))->set_aDessiner(false);
    TestLeaf* kept = Ajouter(*group, new TestLeaf("t2", "tube"));
    Ajouter(racine, new TestLeaf("t3", "Tube"));
    t_liste_elements_3d to_keep(Ownership::References);
    to_keep.ajouter(kept);
    // The group goes from three entries to two here. Removing hidden elements then leaves one, and
    // the last call empties the group.
    EXPECT_TRUE(racine.DeleteElemsOfGenreAndNotInListe("TUBE", to_keep));
    EXPECT_EQ(group->elements().Count(), 2);
    EXPECT_TRUE(racine.DeleteHiddenElems());
    EXPECT_EQ(group->elements().Count(), 1);
    EXPECT_TRUE(racine.DeleteElemsOfGenre({"tube"}));
    EXPECT_EQ(group->elements().Count(), 0);
    EXPECT_FALSE(racine.DeleteElemsExcludedFromTrimmingPreProcess());
}

TEST(NullEntries, PaddedCompositeWalksSafely) {
    t_elt3d_complexe racine;
    // Inserting at index 3 of an empty composite pads indices 0 to 2 with null entries and returns
    // the index used.
    EXPECT_EQ(racine.ajouter_element_at_indice(Triangle("m"), 3), 3);
    ASSERT_EQ(racine.elements().Count(), 4);
    EXPECT_EQ(racine.elements().get_element(0), nullptr);
    t_liste_lignes des;
    // Writing, searching, counting, recomputing, listing, deleting and scaling below must all step
    // over the null entries.
    racine.Ecrire_DansStringList(des, "", nullptr, false, false);
    EXPECT_EQ(des.front(), "{");
    t_liste_elements_3d l(Ownership::References);
    racine.trouve_elements_classe("t_3dFilaire", l, true);
    EXPECT_EQ(l.Count(), 1);
    std::int32_t n = 0;
    racine.NbFacettes(n);
    EXPECT_EQ(n, 3);
    // Counts the root and each non-null element: the root plus the mesh gives 2.
    EXPECT_EQ(racine.NbElemsRecurse(), 2);
    racine.invalider3D();
    racine.Recalculer3D();
    racine.reassigne_scene(&racine);
    racine.SetZOffset(1);
    t_liste_lignes list;
    racine.Liste(list, 0, " ");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(racine.DeleteHiddenElems());
    EXPECT_FALSE(racine.DeleteEmptyRefs());
    t_liste_indice p;
    // The mesh is found at index 3, past the null entries.
    EXPECT_TRUE(racine.GetPositionElem(racine.elements().get_element(3), p));
    bool ok = true;
    racine.ScaleElemVect3({2, 2, 2}, true, true, ok);
    EXPECT_FALSE(ok);  // the mesh child answers false in the base
}

TEST(Counts, HiddenSubtreesAndElementCount) {
    t_elt3d_complexe racine;
    Ajouter(racine, Triangle("a"));
    t_elt3d_complexe* cache = Ajouter(racine, new t_elt3d_complexe());
    Ajouter(*cache, Triangle("b"));
    std::int32_t nodes = 0;
    // Node counts are added to the argument, which is reset to 0 before each call. Two triangles
    // of 3 nodes each give 6.
    racine.NbNoeuds(nodes);
    EXPECT_EQ(nodes, 6);
    cache->set_aDessiner(false);
    nodes = 0;
    // The hidden composite's triangle is left out of the node count.
    racine.NbNoeuds(nodes);
    EXPECT_EQ(nodes, 3);
    // The element count still includes the hidden subtree: the root, mesh a, the composite and
    // mesh b make 4.
    EXPECT_EQ(racine.NbElemsRecurse(), 4);

    t_elt3d_complexe simple;
    Ajouter(simple, new t_3dFilaire());
    Ajouter(simple, new t_elt3d_complexe());
    EXPECT_EQ(simple.NbElemsRecurse(), 3);
    bool result = true;
    t_elt3d_complexe empty;
    // With no children, the scale result keeps its initial value of true.
    empty.ScaleElemVect3({1, 1, 1}, false, false, result);
    EXPECT_TRUE(result);
}

TEST(Names, ResetNamesOfComposites) {
    t_elt3d_complexe racine;
    racine.set_identificateur("r");
    t_elt3d_complexe* under = Ajouter(racine, new t_elt3d_complexe());
    under->set_identificateur("s");
    TestLeaf* f = Ajouter(*under, new TestLeaf("leaf"));
    // Composite identifiers are cleared down the tree, while the leaf keeps its name.
    racine.ResetIdentificateurRecurse();
    EXPECT_EQ(racine.identificateur(), "");
    EXPECT_EQ(under->identificateur(), "");
    EXPECT_EQ(f->identificateur(), "leaf");
}

}  // namespace
