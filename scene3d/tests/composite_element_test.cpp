// The composite: recursion with frames, searches, lock rules, the DES block.

#include <gtest/gtest.h>

#include "foundation/mat44.h"
#include "scene3d/composite_element.h"
#include "scene3d/des_text_file.h"
#include "scene3d/tests/test_elements.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::TestLeaf;

// Builds a pure translation matrix, so the expected frames below can be written as sums of
// offsets.
t_mat44 Translation(float x, float y, float z) {
    t_mat44 m;
    mat44_translation({x, y, z}, m);
    return m;
}

// Adds the child and gives it back with its own type, so a setter can follow on the same line.
// Children made with new are never deleted by the tests, except a leaf taken out with
// retirer_element_global.
template <class T>
T* Ajouter(t_elt3d_complexe& parent, T* child) {
    parent.ajouter_element(child);
    return child;
}

// A heap composite with only its identifier set, ready to be handed to a parent.
t_elt3d_complexe* Composite(const std::string& nom) {
    auto* c = new t_elt3d_complexe();
    c->set_identificateur(nom);
    return c;
}

// The tree of the DES golden file: a locked root holding a leaf, a hidden
// leaf, a nested composite that hides its children's display and holds a
// filtered child, and a filtered last child.
struct DesTree {
    t_elt3d_complexe racine;
    DesTree() {
        racine.set_identificateur("Scene");
        racine.set_locked(true);
        Ajouter(racine, new TestLeaf("Mast", "MAT"));
        // The hidden leaf is written only when hidden elements are saved too.
        Ajouter(racine, new TestLeaf("Hidden"))->set_aDessiner(false);
        t_elt3d_complexe* under = Ajouter(racine, Composite("Sub"));
        // Written as "DisplayAllChildElems=0" in the composite's block.
        under->set_DisplayAllChildElems(false);
        Ajouter(*under, new TestLeaf("Boom", "BOOM"));
        Ajouter(*under, new TestLeaf("Note", "NOTE"));
        Ajouter(racine, new TestLeaf("Filtered", "note"));
    }
};

// Compared byte for byte with the golden file, so any change to the written lines or to their
// separators fails here.
TEST(CompositeDes, GoldenBlock) {
    DesTree t;
    t_liste_lignes textLines;
    const t_liste_lignes excluded{"Note"};
    // The fourth argument false saves hidden elements too; "Note" is passed as the excluded list.
    t.racine.Ecrire_DansStringList(textLines, "", &excluded, false, false);
    EXPECT_EQ(tv::StringListText(textLines),
              tv::test::ReadFileBytes(tv::test::TestDataDir() / "scene3d" / "des" / "composite_tree.des"));
}

TEST(CompositeDes, VisibilityFiltersAndNullEntries) {
    DesTree t;
    // A null entry in the children must be skipped while writing.
    t.racine.ajouter_element(nullptr);
    t_liste_lignes textLines;
    // With the fourth argument true only visible elements are saved: Hidden is missing from the
    // expected lines.
    t.racine.Ecrire_DansStringList(textLines, "", nullptr, true, false);
    // Each composite opens "{" with its own lines (nom, visible, then locked or
    // DisplayAllChildElems), and each leaf writes nom and visible. A blank line follows each
    // child. Note, last in Sub, is followed directly by "}", while Filtered, followed only by the
    // null entry, still has its blank line.
    const t_liste_lignes expected{"{",
                                  "nom=Scene",
                                  "visible=1",
                                  "locked=1",
                                  "nom=Mast",
                                  "visible=1",
                                  "",
                                  "{",
                                  "nom=Sub",
                                  "visible=1",
                                  "DisplayAllChildElems=0",
                                  "nom=Boom",
                                  "visible=1",
                                  "",
                                  "nom=Note",
                                  "visible=1",
                                  "}",
                                  "",
                                  "nom=Filtered",
                                  "visible=1",
                                  "",
                                  "}"};
    EXPECT_EQ(textLines, expected);

    // A hidden root writes nothing when only visible elements are saved.
    t.racine.set_aDessiner(false);
    textLines.clear();
    t.racine.Ecrire_DansStringList(textLines, "", nullptr, true, false);
    EXPECT_TRUE(textLines.empty());
}

// A child's record can hide it even though the element's own drawing flag is set.
TEST(CompositeDes, HiddenRecordsOfChildren) {
    t_elt3d_complexe racine;
    auto* cache = Ajouter(racine, new TestLeaf("Rec"));
    auto record = std::make_unique<t_pElt>();
    record->nom = "Rec";
    record->visible = false;
    // The record is moved in, so the leaf owns it from here.
    cache->DonnerRecord(std::move(record));
    Ajouter(racine, new TestLeaf("Plain"));
    // With this off, children whose record says hidden are not written.
    racine.set_SaveAlsoHiddenChildElems(false);
    t_liste_lignes textLines;
    racine.Ecrire_DansStringList(textLines, "", nullptr, false, false);
    // The root has no identifier, so its block has no nom line, only visible. Rec leaves nothing,
    // not even a blank line.
    EXPECT_EQ(textLines, (t_liste_lignes{"{", "visible=1", "nom=Plain", "visible=1", "}"}));
}

// Writing to a .des file skips the root's own lines: only the children's lines appear, inside one
// pair of braces.
TEST(CompositeDes, TextFileHoldsOnlyTheChildren) {
    tv::test::TempDir dir;
    t_elt3d_complexe racine;
    racine.set_identificateur("root");
    Ajouter(racine, new TestLeaf("a"));
    racine.ajouter_element(nullptr);
    Ajouter(racine, new TestLeaf("b"));
    t_fichierTexteDes f;
    // The file is read only after Fermer_FichierDes.
    t_element3D::Ouvrir_FichierDes((dir / "s.des").string(), f);
    racine.Ecrire_DansfichierDes(f);
    t_element3D::Fermer_FichierDes(f);
    // Lines end in CR LF, the null entry is skipped, and no blank line separates the siblings
    // here.
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "s.des"),
              "{\r\nnom=a\r\nvisible=1\r\nnom=b\r\nvisible=1\r\n}\r\n");
}

// root (translation x 1) > middle (y 2) > leaf (z 3), plus a global leaf.
struct FrameTree {
    t_elt3d_complexe racine;
    t_elt3d_complexe* milieu;
    TestLeaf* leaf;
    TestLeaf* global;
    FrameTree() {
        racine.set_identificateur("root");
        racine.set_position(Translation(1, 0, 0));
        milieu = Ajouter(racine, Composite("middle"));
        milieu->set_position(Translation(0, 2, 0));
        // A null entry inside a nested composite: every search and listing below must step over
        // it.
        milieu->ajouter_element(nullptr);
        leaf = Ajouter(*milieu, new TestLeaf("leaf"));
        leaf->set_position(Translation(0, 0, 3));
        global = Ajouter(*milieu, new TestLeaf("global"));
        global->set_position(Translation(5, 5, 5));
        // A globally placed leaf's frame does not compose its parents' placements.
        global->set_positionnementGlobal(true);
    }
};

// Each frame is the product of the placements from the root down: x 1, then y 2, then z 3 give (1,
// 2, 3).
TEST(CompositeFrames, ProductOfPlacementsAlongThePath) {
    FrameTree t;
    t_mat44 r;
    // "LEAF" finds "leaf", so the name match ignores case.
    ASSERT_TRUE(t.racine.trouve_chgt_repere("LEAF", mat44_identite, r));
    EXPECT_EQ(r, Translation(1, 2, 3));
    // The start frame is composed too: z 10 plus the path gives (1, 2, 13).
    ASSERT_TRUE(t.racine.trouve_chgt_repere_elem(t.leaf, Translation(0, 0, 10), r));
    EXPECT_EQ(r, Translation(1, 2, 13));
    // A composite's frame includes its own placement.
    ASSERT_TRUE(t.racine.trouve_chgt_repere("middle", mat44_identite, r));
    EXPECT_EQ(r, Translation(1, 2, 0));
    // The global leaf gives identity from an identity start, without its own (5, 5, 5) or its
    // parents'.
    ASSERT_TRUE(t.racine.trouve_chgt_repere("global", mat44_identite, r));
    EXPECT_EQ(r, mat44_identite);
    // An unknown name returns false, and r still equals identity.
    EXPECT_FALSE(t.racine.trouve_chgt_repere("absent", mat44_identite, r));
    EXPECT_EQ(r, mat44_identite);
}

// parent_element gives the composite directly holding an element, or null for the root itself and
// for elements outside the tree.
TEST(CompositeTree, ParentElementAndGlobalRemoval) {
    FrameTree t;
    EXPECT_EQ(t.racine.parent_element(t.leaf), t.milieu);
    EXPECT_EQ(t.racine.parent_element(t.milieu), &t.racine);
    EXPECT_EQ(t.racine.parent_element(&t.racine), nullptr);
    TestLeaf outside("out");
    EXPECT_EQ(t.racine.parent_element(&outside), nullptr);

    int level = -1;
    // The root counts as level 0 when starting from 0, so leaf, two composites down, is level 2.
    EXPECT_EQ(t.racine.trouve_element_and_level("Leaf", false, 0, level), t.leaf);
    EXPECT_EQ(level, 2);

    // Removes the leaf from whichever composite holds it without freeing it.
    t.racine.retirer_element_global(t.leaf);
    EXPECT_EQ(t.racine.trouve_element("leaf", false), nullptr);
    delete t.leaf;                              // handed back to the caller
    // An element not in the tree is ignored.
    t.racine.retirer_element_global(&outside);  // nothing
}

TEST(CompositeTree, ListingIndentsByLevel) {
    FrameTree t;
    t_liste_lignes l;
    // The prefix is repeated once per level: middle at level 1 gets one dot, its children two. The
    // null entry writes no line.
    t.racine.Liste(l, 0, ".");
    EXPECT_EQ(l, (t_liste_lignes{"root", ".middle", "..leaf", "..global"}));
}

// The kind search ignores case for leaves but not for the composite: "RIG" finds both leaves and
// not the "rig" root, while "rig" finds all three.
TEST(CompositeSearches, KindTextIsCaseSensitiveOnlyForComposites) {
    t_elt3d_complexe racine;
    racine.set_genre("rig");
    Ajouter(racine, new TestLeaf("a", "rig"));
    Ajouter(racine, new TestLeaf("b", "RIG"));
    t_liste_elements_3d l(Ownership::References);
    racine.trouve_elements_genre("RIG", l, false);
    EXPECT_EQ(l.Count(), 2);  // both leaves, not the composite
    EXPECT_FALSE(l.indice(&racine) >= 0);
    // Clears without deleting, because the elements still belong to the tree.
    l.vider_sans_detruire();
    racine.trouve_elements_genre("rig", l, false);
    EXPECT_EQ(l.Count(), 3);
}

TEST(CompositeSearches, HiddenCompositeHidesItsSubtree) {
    t_elt3d_complexe racine;
    t_elt3d_complexe* cache = Ajouter(racine, Composite("hidden"));
    cache->set_aDessiner(false);
    Ajouter(*cache, new TestLeaf("shown"));
    t_liste_elements_3d l(Ownership::References);
    // With the visible-only flag set, nothing under a hidden composite is found, even a visible
    // leaf.
    racine.trouve_elements_classe("TestLeaf", l, true);
    EXPECT_EQ(l.Count(), 0);
    racine.trouve_elements_classe("TestLeaf", l, false);
    EXPECT_EQ(l.Count(), 1);

    t_liste_elements_3d parents(Ownership::References);
    l.vider_sans_detruire();
    // The root counts too, so two composites are found. The parents list runs in step with the
    // results: the root gets the nullptr passed in, the hidden composite gets the root.
    racine.trouve_elements_classe_avec_parent("t_elt3d_complexe", l, false, nullptr, parents);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(parents.get_element(0), nullptr);
    EXPECT_EQ(parents.get_element(1), &racine);

    l.vider_sans_detruire();
    racine.trouve_elements_visible(false, l);
    EXPECT_EQ(l.Count(), 1);
}

// The fourth argument lets the search go down below a match; the fifth lets it go inside locked
// composites.
TEST(CompositeSearches, NamePartSearchStopsAtFirstOrAtLocks) {
    t_elt3d_complexe racine;
    racine.set_identificateur("mast group");
    Ajouter(racine, new TestLeaf("mast"));
    t_liste_elements_3d l(Ownership::References);
    racine.trouve_elements_identContientString("mast", l, false, false, true);
    EXPECT_EQ(l.Count(), 1);  // the root only: it does not descend
    l.vider_sans_detruire();
    racine.trouve_elements_identContientString("mast", l, false, true, true);
    EXPECT_EQ(l.Count(), 2);
    l.vider_sans_detruire();
    racine.set_locked(true);
    // A locked root still matches, but its children are not searched.
    racine.trouve_elements_identContientString("mast", l, false, true, false);
    EXPECT_EQ(l.Count(), 1);
}

// Colour setters on the root reach a leaf two levels down and skip the null entry.
TEST(CompositeColours, SettersReachEveryChild) {
    t_elt3d_complexe racine;
    t_elt3d_complexe* under = Ajouter(racine, Composite("s"));
    TestLeaf* f = Ajouter(*under, new TestLeaf("f"));
    racine.ajouter_element(nullptr);
    racine.set_couleur(CreerCoulRGB(1, 2, 3));
    racine.set_couleurAlpha(7);
    racine.set_dessinerCouleurs(false);
    EXPECT_EQ(f->couleur(), CreerCoulRGB(1, 2, 3));
    EXPECT_EQ(f->couleurAlpha(), 7);
    EXPECT_FALSE(f->dessinerCouleurs());
    // UpdateCouleur changes the children only when its last argument is true.
    racine.UpdateCouleur(CreerCoulRGB(4, 5, 6), 8, {0, 0, 0, 0}, false);
    EXPECT_EQ(f->couleur(), CreerCoulRGB(1, 2, 3));
    racine.UpdateCouleur(CreerCoulRGB(4, 5, 6), 8, {0, 0, 0, 0}, true);
    EXPECT_EQ(f->couleur(), CreerCoulRGB(4, 5, 6));
}

// Drawing passes go into locked composites, but the leaves there are told their parent is locked.
TEST(CompositeDrawing, LockedCompositesAndSelection) {
    t_elt3d_complexe racine;
    racine.set_position(Translation(1, 0, 0));
    t_elt3d_complexe* lock = Ajouter(racine, Composite("locked"));
    lock->set_locked(true);
    TestLeaf* a = Ajouter(*lock, new TestLeaf("a"));
    TestLeaf* b = Ajouter(racine, new TestLeaf("b"));
    racine.ajouter_element(nullptr);

    // A leaf directly under the root is drawn in the root's frame, here translation x 1.
    racine.glDessiner3d_Mailles(mat44_identite, false, false, true, nullptr);
    EXPECT_EQ(a->drawings, 1);
    EXPECT_EQ(b->drawings, 1);
    EXPECT_FALSE(a->lastParentUnlocked);
    EXPECT_TRUE(b->lastParentUnlocked);
    EXPECT_EQ(b->lastFrame, Translation(1, 0, 0));

    // In a picking pass the locked composite's children are not drawn; the third argument true
    // draws them as well.
    racine.glDessiner3d_Mailles(mat44_identite, true, false, true, nullptr);  // picking
    EXPECT_EQ(a->drawings, 1);
    EXPECT_EQ(b->drawings, 2);
    racine.glDessiner3d_Mailles(mat44_identite, true, true, true, nullptr);  // picking locked ones too
    EXPECT_EQ(a->drawings, 2);
    EXPECT_EQ(b->drawings, 3);

    // A hidden composite draws none of its children.
    lock->set_aDessiner(false);
    racine.glDessiner3d_Mailles(mat44_identite, false, false, true, nullptr);
    EXPECT_EQ(a->drawings, 2);
    t_ensemble_a_dessiner without = racine.ensemble_a_dessiner();
    // Removing DMAILLAGE from the root's drawing set stops the whole tree from drawing.
    without.exclure(DMAILLAGE);
    racine.set_ensemble_a_dessiner(without);
    racine.glDessiner3d_Mailles(mat44_identite, false, false, true, nullptr);
    EXPECT_EQ(b->drawings, 4);  // drawn once more while the locked group was hidden, not since
}

// The source lives in a unique_ptr so it can be destroyed while the copy is still in use.
TEST(CompositeCopy, DeepCopyIsIndependent) {
    auto source = std::make_unique<FrameTree>();
    source->racine.set_locked(true);
    source->racine.set_SaveAlsoHiddenChildElems(false);
    const std::unique_ptr<t_element3D> copy = source->racine.get_copy();
    auto* c = dynamic_cast<t_elt3d_complexe*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->locked());
    EXPECT_FALSE(c->SaveAlsoHiddenChildElems());
    // Only middle is directly under the root; leaf and global are one level down.
    EXPECT_EQ(c->elements().Count(), 1);
    TestLeaf* copiedLeaf = dynamic_cast<TestLeaf*>(c->trouve_element("leaf", false));
    ASSERT_NE(copiedLeaf, nullptr);
    EXPECT_NE(copiedLeaf, source->leaf);
    // Any child shared between the copy and the source would be freed here, so the frame search
    // below checks that the copy owns its whole tree.
    source.reset();  // freeing the source leaves the copy whole
    t_mat44 r;
    ASSERT_TRUE(c->trouve_chgt_repere("leaf", mat44_identite, r));
    EXPECT_EQ(r, Translation(1, 2, 3));
}

}  // namespace
