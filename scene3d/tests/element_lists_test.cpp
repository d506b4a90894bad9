// The element list (ownership, natural name order) and the colour list.

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "scene3d/element_lists.h"
#include "scene3d/tests/test_elements.h"

namespace {

using tv::test::TestLeaf;

// An element that counts its destructions.
class CountedLeaf : public TestLeaf {
public:
    // Counts destructions through a counter owned by the test, so the counter must outlive each
    // CountedLeaf.
    CountedLeaf(const std::string& nom, int* dead) : TestLeaf(nom), dead_(dead) {}
    ~CountedLeaf() override { ++*dead_; }

private:
    int* dead_;
};

// Lists identifiers in order and writes "<null>" for empty slots, so null entries can be compared
// as well.
std::vector<std::string> Names(const t_liste_elements_3d& l) {
    std::vector<std::string> names;
    for (const t_element3D* e : l) names.push_back(e != nullptr ? e->identificateur() : "<null>");
    return names;
}

// CompareNaturalNames returns -1, 0 or 1. It compares digit runs by value with leading zeros
// ignored, compares letters without case, trims surrounding spaces and puts a prefix first: Tube9
// < Tube10, x10 > x9, " B07 " equals "b7", and "" comes before "a".
TEST(NaturalNameOrder, ComparisonTable) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } testCase[] = {
        {"Tube9", "Tube10", -1},
        {"tube2", "Tube9", -1},
        {"A", "A1", -1},
        {" B07 ", "b7", 0},
        {"b7", " B07 ", 0},
        {"x10", "x9", 1},
        {"mast", "MAST", 0},
        {"a1b", "a1c", -1},
        {"", "a", -1},
        {"007", "7", 0},
        {"z", "a100", 1},
        // Latin-1 capitals fold as in every other name comparison: Étai10,
        // étai9, ÉTAI9, and Œ (not folded) against œ.
        {"\xC3\x89tai10", "\xC3\xA9tai9", 1},
        {"\xC3\xA9tai9", " \xC3\x89TAI09", 0},
        {"\xC3\x89tai", "\xC3\xA9tai1", -1},
        {"\xC5\x92il", "\xC5\x93il", -1},
    };
    // The streamed pair names the failing row.
    for (const auto& c : testCase)
        EXPECT_EQ(CompareNaturalNames(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// Sorting uses the natural comparison, so case is ignored and tube2 comes before Tube9, which
// comes before Tube10.
TEST(NaturalNameOrder, SortsElementsByName) {
    t_liste_elements_3d l;
    for (const char* nom : {"Tube10", "tube2", "Tube9", "Boom", "A1", "A"}) l.ajouter(new TestLeaf(nom));
    l.trierParNom();
    EXPECT_EQ(Names(l), (std::vector<std::string>{"A", "A1", "Boom", "tube2", "Tube9", "Tube10"}));
}

// Even with an order that is not transitive, the sort must finish without crashing or losing
// entries: 250 names plus one null stay 251 entries, and the null comes first.
TEST(NaturalNameOrder, InconsistentMixesSortWithoutHarm) {
    // a2 < a10 < a1x < a2: the order is not transitive for such names.
    t_liste_elements_3d l;
    for (int i = 0; i < 50; ++i)
        for (const char* nom : {"a2", "a10", "a1x", "", "a"}) l.ajouter(new TestLeaf(nom));
    l.ajouter(nullptr);
    l.trierParNom();
    EXPECT_EQ(l.Count(), 251);
    EXPECT_EQ(l.get_element(0), nullptr);
}

// retirer and RemplacerElementSansDetruire_at_indice hand elements back without deleting them, and
// an absent pointer or an index out of range is ignored. set_element deletes what it replaces and
// appends when the index is past the end. The four deaths are c, a (deleted by hand), d and b.
TEST(ElementList, OwnershipOfRemoveReplaceAndClear) {
    int dead = 0;
    {
        t_liste_elements_3d l;
        auto* a = new CountedLeaf("a", &dead);
        auto* b = new CountedLeaf("b", &dead);
        auto* c = new CountedLeaf("c", &dead);
        l.ajouter(a);
        l.ajouter(b);
        l.ajouter(c);
        l.retirer(b);  // handed back
        l.retirer(nullptr);
        l.retirer_at_indice(7);
        EXPECT_EQ(Names(l), (std::vector<std::string>{"a", "c"}));
        l.RemplacerElementSansDetruire_at_indice(0, nullptr);  // a handed back
        EXPECT_EQ(dead, 0);
        l.set_element(1, new CountedLeaf("d", &dead));  // c freed
        EXPECT_EQ(dead, 1);
        l.set_element(10, b);  // appends at 2
        EXPECT_EQ(Names(l), (std::vector<std::string>{"<null>", "d", "b"}));
        delete a;
        EXPECT_EQ(dead, 2);
    }
    EXPECT_EQ(dead, 4);  // d and b freed with the list
}

// Reading out of range throws EListError. On an empty list inserer accepts any index; otherwise it
// accepts indices up to Count, where it appends (2 on a list of 2), and throws beyond that (4 on a
// list of 3).
TEST(ElementList, IndexErrorsAndInsertion) {
    t_liste_elements_3d l;
    EXPECT_THROW(l.get_element(0), EListError);
    l.inserer(5, new TestLeaf("first"));  // an empty list appends whatever the index
    l.inserer(0, new TestLeaf("zero"));
    l.inserer(2, nullptr);
    EXPECT_EQ(Names(l), (std::vector<std::string>{"zero", "first", "<null>"}));
    EXPECT_THROW(l.inserer(4, nullptr), EListError);
    EXPECT_THROW(l.RemplacerElementSansDetruire_at_indice(3, nullptr), EListError);
    l.inverser();
    EXPECT_EQ(Names(l), (std::vector<std::string>{"<null>", "first", "zero"}));
}

// After transfererFrom both lists hold the same pointers. The source is emptied with
// vider_sans_detruire before it is destroyed, so destroying it frees nothing.
TEST(ElementList, TransferLeavesOneOwner) {
    int dead = 0;
    auto source = std::make_unique<t_liste_elements_3d>();
    source->ajouter(new CountedLeaf("a", &dead));
    source->ajouter(new CountedLeaf("b", &dead));
    t_liste_elements_3d cible;
    cible.transfererFrom(*source);
    EXPECT_EQ(Names(cible), Names(*source));
    source->vider_sans_detruire();
    source.reset();
    EXPECT_EQ(dead, 0);
    EXPECT_EQ(cible.get_element(1)->identificateur(), "b");
}

// A reference list frees nothing on set_element, on vider or when it is destroyed, which lets it
// hold an element on the stack.
TEST(ElementList, ReferenceListNeverFrees) {
    int dead = 0;
    CountedLeaf a("a", &dead);
    {
        t_liste_elements_3d refs(Ownership::References);
        refs.ajouter(&a);
        refs.set_element(0, &a);
        refs.vider();
        refs.ajouter(&a);
    }
    EXPECT_EQ(dead, 0);
}

// copie copies each element deeply, down to a composite's nested children, and keeps null slots;
// the child it finds is a new object, not the original.
TEST(ElementList, CopyOfACompositeCopiesItsChildren) {
    t_liste_elements_3d l;
    auto* group = new t_elt3d_complexe();
    group->set_identificateur("group");
    group->ajouter_element(new TestLeaf("x"));
    auto* under = new t_elt3d_complexe();
    under->ajouter_element(new TestLeaf("y"));
    group->ajouter_element(under);
    l.ajouter(group);
    l.ajouter(nullptr);
    const auto copie = t_liste_elements_3d::copie(l);
    ASSERT_EQ(copie->Count(), 2);
    EXPECT_EQ(copie->get_element(1), nullptr);
    auto* g = dynamic_cast<t_elt3d_complexe*>(copie->get_element(0));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g, group);
    EXPECT_NE(g->trouve_element("y", false), nullptr);
    EXPECT_NE(g->trouve_element("y", false), under->elements().get_element(0));
}

// The colour list follows the same index rules: set_element past the end appends one entry,
// supprime ignores indices out of range, and copie gives an independent list that later removals
// do not touch.
TEST(ColourList, SetAppendRemove) {
    t_liste_coul4Byte l;
    l.ajouter({1, 2, 3, 4});
    l.set_element(9, {5, 6, 7, 8});  // one entry appended
    l.set_element(0, {9, 9, 9, 9});
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.get_element(0), (t_coul4Byte{9, 9, 9, 9}));
    l.supprime(5);
    l.supprime(-1);
    EXPECT_EQ(l.Count(), 2);
    const auto copie = t_liste_coul4Byte::copie(l);
    l.supprime(0);
    EXPECT_EQ(copie->Count(), 2);
    EXPECT_EQ(l.get_element(0), (t_coul4Byte{5, 6, 7, 8}));
    EXPECT_THROW(l.get_element(1), EListError);
}

}  // namespace
