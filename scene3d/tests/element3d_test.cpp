// The base element: defaults, copies, searches, frames, DES lines, report line.

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/mat44.h"
#include "platform/atomic_file.h"
#include "scene3d/des_text_file.h"
#include "scene3d/element_lists.h"
#include "scene3d/tests/test_elements.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::TestLeaf;
using tv::test::TestLeafDerived;

// Builds a pure translation matrix, so tests can compare composed frames with an expected
// translation by value.
t_mat44 Translation(float x, float y, float z) {
    t_mat44 m;
    mat44_translation({x, y, z}, m);
    return m;
}

// A TestLeaf built with no arguments starts with an identity frame and no scene, and reports the
// empty-element kind with its en_US label; any change to the base defaults must be mirrored in
// these expectations.
TEST(Element3D, DefaultsOfANewElement) {
    const TestLeaf e;
    EXPECT_EQ(e.position(), mat44_identite);
    EXPECT_EQ(e.couleur(), CreerCoulRGB(255, 0, 0));
    EXPECT_EQ(e.couleurAlpha(), 255);
    EXPECT_EQ(e.couleurSpec(), (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
    EXPECT_TRUE(e.aDessiner());
    EXPECT_TRUE(e.estSelectionnable());
    EXPECT_TRUE(e.exportable());
    EXPECT_TRUE(e.useLighting());
    EXPECT_TRUE(e.UseTransparency());
    EXPECT_FALSE(e.Draw3dOutline());
    EXPECT_EQ(e.ensemble_a_dessiner().bits, 0x1F);
    EXPECT_EQ(e.DessinGroupeIsElemSecondaire(), -1);
    EXPECT_EQ(e.GenreElt(), ELTVIDE);
    EXPECT_EQ(e.GenreStr(bl_en_US), "EMPTY_ELEMENT");
    EXPECT_EQ(e.scene(), nullptr);
}

// Operations that the base leaves abstract throw EAbstractError instead of returning a default.
// Writing DES lines is implemented in the base, so it must not throw on the same leaf.
TEST(Element3D, AbstractOperationsRaise) {
    TestLeaf e;
    std::int32_t n = 0;
    EXPECT_THROW(e.NbNoeuds(n), EAbstractError);
    EXPECT_THROW(e.glDessiner3d_Points(mat44_identite, false, false, true), EAbstractError);
    t_liste_lignes textLines;
    EXPECT_NO_THROW(e.Ecrire_DansStringList(textLines, "", nullptr, false, false));
}

// get_copy copies properties by value but keeps the same resource-name list pointer, so copy and
// original share one list, and that list must outlive both.
TEST(Element3D, CopySharesResourceListsAndCopiesProperties) {
    t_liste_lignes resources{"a.png"};
    TestLeaf e("Spreader", "BDF");
    e.set_listeRessourcesNames(&resources);
    e.set_position(Translation(1, 2, 3));
    e.set_couleur(CreerCoulRGB(1, 2, 3));
    e.set_positionnementGlobal(true);
    e.add_meshType(k_Latte);
    const std::unique_ptr<t_element3D> copy = e.get_copy();
    EXPECT_EQ(copy->listeRessourcesNames(), &resources);
    EXPECT_EQ(copy->identificateur(), "Spreader");
    EXPECT_EQ(copy->genre(), "BDF");
    EXPECT_EQ(copy->position(), e.position());
    EXPECT_EQ(copy->couleur(), CreerCoulRGB(1, 2, 3));
    EXPECT_TRUE(copy->positionnementGlobal());
    EXPECT_EQ(copy->MeshType(), k_Latte);
}

// Mesh types are bit flags that add_meshType ORs together. The two HasFlags checks show that it is
// true when any one of the given bits is set, not only when all of them are.
TEST(Element3D, MeshTypeFlags) {
    TestLeaf e;
    e.add_meshType(k_Voile);
    e.add_meshType(k_Patch);
    EXPECT_EQ(e.MeshType(), k_Voile | k_Patch);
    EXPECT_TRUE(HasFlags(e.MeshType(), k_Patch | k_Latte));
    EXPECT_FALSE(HasFlags(e.MeshType(), k_Latte));
    EXPECT_EQ(AddFlags(k_Latte, k_Panneau), 6u);
}

// The name lookup ignores case and composes the parent frame with the element's own: parent x+1
// with own z+5 gives a translation of (1,0,5). A miss returns false and resets the output to
// identity.
TEST(Element3D, FrameLookupByNameWithoutRegardToCase) {
    TestLeaf e("Mast");
    e.set_position(Translation(0, 0, 5));
    const t_mat44 parent = Translation(1, 0, 0);
    t_mat44 r = mat44_nulle;
    ASSERT_TRUE(e.trouve_chgt_repere("mAST", parent, r));
    EXPECT_EQ(r, Translation(1, 0, 5));
    EXPECT_FALSE(e.trouve_chgt_repere("boom", parent, r));
    EXPECT_EQ(r, mat44_identite);

    // Once positioning is global, both the name lookup and the pointer lookup give identity, not
    // parent times own position.
    e.set_positionnementGlobal(true);
    ASSERT_TRUE(e.trouve_chgt_repere("mast", parent, r));
    EXPECT_EQ(r, mat44_identite);
    ASSERT_TRUE(e.trouve_chgt_repere_elem(&e, parent, r));
    EXPECT_EQ(r, mat44_identite);
}

// Genre and class searches ignore case and match only the element's own class; substring search on
// the identifier is case-sensitive. Genre, exact class and "stay" each add the same element, so
// the list keeps duplicates and ends with three entries.
TEST(Element3D, CollectingSearches) {
    TestLeafDerived e("Forestay 2", "cable");
    // A reference list never deletes what it holds, which is required here because e lives on the
    // stack.
    t_liste_elements_3d l(Ownership::References);
    e.trouve_elements_genre("CABLE", l, false);
    e.trouve_elements_classe("testleafderived", l, false);
    e.trouve_elements_classe("TestLeaf", l, false);  // an ancestor class is not collected
    e.trouve_elements_identContientString("stay", l, false, true, true);
    e.trouve_elements_identContientString("STAY", l, false, true, true);  // case-sensitive
    EXPECT_EQ(l.Count(), 3);

    // Once the element is hidden, searches given true for the last flag skip it. The genre-list
    // search given false and trouve_elements_visible(false) each add it, which makes two; "Cable"
    // matches "cable" without regard to case.
    e.set_aDessiner(false);
    t_liste_elements_3d caches(Ownership::References);
    e.trouve_elements_genre("cable", caches, true);
    e.trouve_elements_listeGenre({"RIG", "Cable"}, caches, true);
    EXPECT_EQ(caches.Count(), 0);
    e.trouve_elements_listeGenre({"RIG", "Cable"}, caches, false);
    e.trouve_elements_visible(false, caches);
    EXPECT_EQ(caches.Count(), 2);

    // The parent passed in is recorded once for the single match, so parents holds exactly
    // &parent.
    t_liste_elements_3d parents(Ownership::References);
    TestLeaf parent("p");
    e.trouve_elements_classe_avec_parent("TESTLEAFDERIVED", caches, false, &parent, parents);
    ASSERT_EQ(parents.Count(), 1);
    EXPECT_EQ(parents.get_element(0), &parent);
}

// The name matches without case and the level passed in is written back. On a miss the result is
// nullptr and the level is left untouched, so callers must preset it.
TEST(Element3D, NameSearchAndListing) {
    TestLeaf e("Boom");
    int level = -5;
    EXPECT_EQ(e.trouve_element_and_level("boom", false, 3, level), &e);
    EXPECT_EQ(level, 3);
    level = -5;
    EXPECT_EQ(e.trouve_element_and_level("mast", false, 3, level), nullptr);
    EXPECT_EQ(level, -5);
    // Liste prefixes the name with the indent string once per level: level 2 with "--" gives
    // "----Boom".
    t_liste_lignes textLines;
    e.Liste(textLines, 2, "--");
    EXPECT_EQ(textLines, (t_liste_lignes{"----Boom"}));
}

// UpdateCouleur needs a record, given here by DonnerRecord. Colour and alpha reach both the
// element and the record, but the specular argument does not, so the record keeps the default
// specular.
TEST(Element3D, UpdateCouleurSetsTheRecordColour) {
    TestLeaf e;
    e.DonnerRecord(std::make_unique<t_pElt>());
    e.UpdateCouleur(CreerCoulRGB(9, 8, 7), 100, {0.1f, 0.2f, 0.3f, 0.4f}, false);
    EXPECT_EQ(e.couleur(), CreerCoulRGB(9, 8, 7));
    EXPECT_EQ(e.pElt()->teinte, CreerCoulRGB(9, 8, 7));
    EXPECT_EQ(e.pElt()->alpha, 100);
    EXPECT_EQ(e.pElt()->coulSpec, (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));  // not the record's specular
}

// Collects an element's base DES lines with an empty prefix and no extra arguments.
t_liste_lignes DesLines(t_element3D& e) {
    t_liste_lignes l;
    e.Ecrire_DansStringList(l, "", nullptr, false, false);
    return l;
}

// A name made only of whitespace writes no nom line, while a name with content keeps its
// surrounding spaces. A record's name takes precedence over the identifier, and visible is written
// as 0 or 1 in each case.
TEST(Element3D, BaseDesLines) {
    TestLeaf white(" \t ");
    EXPECT_EQ(DesLines(white), (t_liste_lignes{"visible=1"}));

    TestLeaf e(" Mast ");
    e.set_aDessiner(false);
    EXPECT_EQ(DesLines(e), (t_liste_lignes{"nom= Mast ", "visible=0"}));

    auto record = std::make_unique<t_pElt>();
    record->nom = "FromRecord";
    e.DonnerRecord(std::move(record));
    EXPECT_EQ(DesLines(e), (t_liste_lignes{"nom=FromRecord", "visible=0"}));

    // A line break inside a name cannot split the block.
    TestLeaf coupe("a\r\nb");
    // CR and LF each become one space, so "a\r\nb" yields two spaces between the letters.
    EXPECT_EQ(DesLines(coupe), (t_liste_lignes{"nom=a  b", "visible=1"}));
}

// Opening only buffers, and the file appears on disk only when Fermer_FichierDes runs. The block
// is written in braces with CR LF line endings, the newline inside the name becomes a space, and
// the accented letter is stored as a single byte.
TEST(Element3D, DesTextFileIsWrittenWhole) {
    tv::test::TempDir dir;
    const auto path = dir / "scene.des";
    TestLeaf e("Mât\nbas");
    t_fichierTexteDes f;
    t_element3D::Ouvrir_FichierDes(path.string(), f);
    e.Ecrire_DansfichierDes(f);
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing on disk before closing
    t_element3D::Fermer_FichierDes(f);
    EXPECT_EQ(tv::test::ReadFileBytes(path), "{\r\nnom=M\xE2t bas\r\nvisible=1\r\n}\r\n");

    // Write errors surface at close: when the target folder does not exist, opening goes through
    // but Fermer_FichierDes throws FileWriteError.
    t_fichierTexteDes elsewhere;
    t_element3D::Ouvrir_FichierDes((dir / "missing" / "x.des").string(), elsewhere);
    EXPECT_THROW(t_element3D::Fermer_FichierDes(elsewhere), tv::FileWriteError);
}

// The report line escapes <, >, & and the double quote as entities, then wraps the name in bold
// after a two-space indent and ends it with a line break tag.
TEST(Element3D, ReportLineEscapesTheName) {
    TestLeaf e("A<B>&\"C\"");
    t_liste_lignes l;
    e.ExportToReport(l, true);
    EXPECT_EQ(l, (t_liste_lignes{"  <b>A&lt;B&gt;&amp;&quot;C&quot;</b><br />"}));
}

}  // namespace
