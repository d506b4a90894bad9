// Element, dimension and selection records: defaults, list semantics,
// freeing of point lists, stale handles, and the dimension duplicate test.

#include <gtest/gtest.h>

#include "foundation/liste_vect2.h"
#include "view/graphic_element.h"

namespace {

// Checks the element and dimension records and their lists. It covers the default records that
// callers copy, copy-out reads, and writes that append when out of range. It also checks emptying
// that leaves point lists alone, freeing that frees each shared point list once, handles that go
// null once their list is emptied or destroyed, and the test for duplicate or degenerate
// dimensions. Each test starts from GraphicElementParDefaut or GraphicCotationParDefaut and
// changes only the fields under test.
TEST(GraphicElementRecords, DefaultsAreThoseCallersStartFrom) {
    // A reference to the global default, so the checks read the shared record itself.
    const t_GraphicElement& e = GraphicElementParDefaut;
    EXPECT_TRUE(e.Dessiner && e.Editer && e.DessinerCourbe && e.RelierPoints && e.CourbeAntialiase);
    EXPECT_FALSE(e.DessinerTitre || e.Remplir || e.UseCanvasCoordinates || e.Bitmap32Puce);
    EXPECT_EQ(e.CouleurCourbe, 0xFFFFFFu);
    EXPECT_EQ(e.CouleurElementsInternes, 0x808000u);
    EXPECT_EQ(e.CouleurDebut, 0xFF0000u);
    EXPECT_EQ(e.CouleurFin, 0x0000FFu);
    EXPECT_EQ(e.TaillePoint, 2.0f);
    EXPECT_EQ(e.TailleTitre, 8.0f);
    EXPECT_EQ(e.QuickDraw, -1);
    EXPECT_EQ(e.AntiAliasingLevel, 2);
    EXPECT_EQ(e.TransparenceRemplissageCentrePoint, 100);
    EXPECT_EQ(e.FormePoint, FP_Rond);
    EXPECT_EQ(e.Tag1, -1);
    EXPECT_EQ(e.Courbe, nullptr);

    const t_GraphicCotation& c = GraphicCotationParDefaut;
    EXPECT_EQ(c.Point2, (t_vect2{1.0f, 0.0f}));
    EXPECT_EQ(c.UniteStr, "m");
    EXPECT_EQ(c.PoliceName, "Verdana");
    EXPECT_FLOAT_EQ(c.LongeurFleche, 0.1f);
    EXPECT_FLOAT_EQ(c.OuvertureFleche, 20.0f);
    EXPECT_EQ(c.TailleTexte, 10);
    EXPECT_FALSE(c.selectionnable);
}

TEST(GraphicElementLists, GetGivesACopyAndSetOutOfRangeAppends) {
    t_liste_GraphicElement list;
    // On an empty list get_element throws EListError instead of returning a record.
    EXPECT_THROW(list.get_element(0), EListError);
    t_GraphicElement e = GraphicElementParDefaut;
    e.Tag1 = 1;
    list.set_element(0, e);  // empty list: appends
    e.Tag1 = 2;
    // Index -1 also appends, as does Count() below, so after these three calls the list holds Tag1
    // 1, 2 and 3 in that order.
    list.set_element(-1, e);
    e.Tag1 = 3;
    list.set_element(list.Count(), e);
    ASSERT_EQ(list.Count(), 3);
    // get_element returns by value, so changing copy leaves the stored record at Tag1 2.
    t_GraphicElement copy = list.get_element(1);
    copy.Tag1 = 99;
    EXPECT_EQ(list.get_element(1).Tag1, 2);
    e.Tag1 = 7;
    // Index 1 exists, so this replaces that record and Count stays 3.
    list.set_element(1, e);
    EXPECT_EQ(list.get_element(1).Tag1, 7);
    // Removal shifts later records down: the 7 moves to index 0 and Tag1 3 moves to index 1.
    list.supprimer(0);
    EXPECT_EQ(list.get_element(0).Tag1, 7);
    // An index past the end throws and leaves the count at 2.
    EXPECT_THROW(list.supprimer(5), EListError);
    EXPECT_EQ(list.Count(), 2);
}

TEST(GraphicElementLists, EmptyingKeepsReferencedObjectsAlive) {
    t_liste_vect2 points;
    points.Ajouter({1, 2});
    t_liste_GraphicElement list;
    t_GraphicElement e = GraphicElementParDefaut;
    // Both records point at a list that lives on the test's stack, so vider must not free it.
    e.ListePoints = &points;
    list.ajouter(e);
    list.ajouter(e);
    list.vider();
    EXPECT_EQ(list.Count(), 0);
    // The point list still holds its one point, so vider removed only the records.
    EXPECT_EQ(points.Count(), 1);
    // A second vider on an empty list must do nothing and must not throw.
    list.vider();
}

TEST(GraphicElementLists, FreeingPointListsFreesEachSharedListOnce) {
    t_liste_GraphicElement list;
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = new t_liste_vect2;
    list.ajouter(e);
    list.ajouter(e);  // shares the list
    // The freeing calls must skip a record with a null point list.
    e.ListePoints = nullptr;
    list.ajouter(e);
    e.ListePoints = new t_liste_vect2;
    list.ajouter(e);
    // Removing the first element frees the shared list; the second element
    // no longer refers to it.
    list.supprimerEtDesallouer(0);
    // Index 0 is now the former second record, which shared the freed list; its pointer was set to
    // null, so later freeing skips it.
    EXPECT_EQ(list.get_element(0).ListePoints, nullptr);
    list.viderEtDessalouer();  // the sanitizer build catches a double free
    EXPECT_EQ(list.Count(), 0);
}

TEST(GraphicElementLists, HandleGivesWriteAccessUntilTheListIsRebuilt) {
    t_liste_GraphicElement list;
    list.ajouter(GraphicElementParDefaut);
    list.ajouter(GraphicElementParDefaut);
    // Handle refers to the stored record in place, unlike get_element's copy, so a write through
    // it shows in get_element.
    const tv::GraphicElementHandle h = list.Handle(1);
    ASSERT_NE(h.get(), nullptr);
    h.get()->Tag2 = 42;
    EXPECT_EQ(list.get_element(1).Tag2, 42);
    list.ajouter(GraphicElementParDefaut);  // appending keeps positions
    EXPECT_NE(h.get(), nullptr);

    // Emptying and refilling to the same size still empties h, so a handle is not tied to a
    // position alone.
    list.vider();
    list.ajouter(GraphicElementParDefaut);
    list.ajouter(GraphicElementParDefaut);
    EXPECT_EQ(h.get(), nullptr);
    // A handle that refers to nothing converts to false.
    EXPECT_FALSE(h);

    tv::GraphicElementHandle outlived;
    {
        t_liste_GraphicElement gone;
        gone.ajouter(GraphicElementParDefaut);
        outlived = gone.Handle(0);
        EXPECT_TRUE(outlived);
    }
    // Once its list is destroyed, the handle gives nullptr instead of a pointer into freed
    // storage.
    EXPECT_EQ(outlived.get(), nullptr);
    EXPECT_EQ(tv::GraphicElementHandle().get(), nullptr);
}

TEST(GraphicElementLists, DimensionDuplicatesAndDegeneratePairs) {
    t_liste_GraphicCotation list;
    // A true result also means not valid: points 0.000001 apart count as degenerate, so even an
    // empty list reports them.
    EXPECT_TRUE(list.CotationExisteDejaDansListeOuNonValide({0, 0}, {0, 0.000001f}));
    EXPECT_FALSE(list.CotationExisteDejaDansListeOuNonValide({0, 0}, {1, 0}));
    t_GraphicCotation c = GraphicCotationParDefaut;
    c.Point1 = {0, 0};
    c.Point2 = {1, 0};
    // Index -1 appends the (0,0)-(1,0) dimension.
    list.set_element(-1, c);
    struct Case {
        t_vect2 a, b;
        bool existe;
    };
    // Against that one dimension, a match depends on the span between the two points, in either
    // order, and not on where the pair sits: (0,5)-(1,5) matches, while (0,0)-(2,0) and
    // (0,0)-(1,1) do not.
    const Case cases[] = {
        {{1, 0}, {0, 0}, true},   // swapped
        {{0, 5}, {1, 5}, true},   // shifted together in y
        {{0, 0}, {2, 0}, false},  // other span
        {{0, 0}, {1, 1}, false},  // other y span
        {{3, 0}, {3, 0}, true},   // degenerate
    };
    for (const Case& k : cases) EXPECT_EQ(list.CotationExisteDejaDansListeOuNonValide(k.a, k.b), k.existe);
    c.Point1 = {5, 0};
    c.Point2 = {5, 2};
    list.set_element(-1, c);
    // The vertical (5,0)-(5,2) dimension matches in reverse order, but a longer span of 3 does
    // not.
    EXPECT_TRUE(list.CotationExisteDejaDansListeOuNonValide({5, 2}, {5, 0}));
    EXPECT_FALSE(list.CotationExisteDejaDansListeOuNonValide({5, 0}, {5, 3}));
}

}  // namespace
