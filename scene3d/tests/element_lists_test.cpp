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
    CountedLeaf(const std::string& nom, int* morts) : TestLeaf(nom), morts_(morts) {}
    ~CountedLeaf() override { ++*morts_; }

private:
    int* morts_;
};

std::vector<std::string> Noms(const t_liste_elements_3d& l) {
    std::vector<std::string> noms;
    for (const t_element3D* e : l) noms.push_back(e != nullptr ? e->identificateur() : "<null>");
    return noms;
}

TEST(NaturalNameOrder, ComparisonTable) {
    const struct {
        const char* a;
        const char* b;
        int attendu;
    } cas[] = {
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
    for (const auto& c : cas) EXPECT_EQ(ComparerNomsNaturels(c.a, c.b), c.attendu) << c.a << " / " << c.b;
}

TEST(NaturalNameOrder, SortsElementsByName) {
    t_liste_elements_3d l;
    for (const char* nom : {"Tube10", "tube2", "Tube9", "Boom", "A1", "A"}) l.ajouter(new TestLeaf(nom));
    l.trierParNom();
    EXPECT_EQ(Noms(l), (std::vector<std::string>{"A", "A1", "Boom", "tube2", "Tube9", "Tube10"}));
}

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

TEST(ElementList, OwnershipOfRemoveReplaceAndClear) {
    int morts = 0;
    {
        t_liste_elements_3d l;
        auto* a = new CountedLeaf("a", &morts);
        auto* b = new CountedLeaf("b", &morts);
        auto* c = new CountedLeaf("c", &morts);
        l.ajouter(a);
        l.ajouter(b);
        l.ajouter(c);
        l.retirer(b);  // handed back
        l.retirer(nullptr);
        l.retirer_at_indice(7);
        EXPECT_EQ(Noms(l), (std::vector<std::string>{"a", "c"}));
        l.RemplacerElementSansDetruire_at_indice(0, nullptr);  // a handed back
        EXPECT_EQ(morts, 0);
        l.set_element(1, new CountedLeaf("d", &morts));  // c freed
        EXPECT_EQ(morts, 1);
        l.set_element(10, b);  // appends at 2
        EXPECT_EQ(Noms(l), (std::vector<std::string>{"<null>", "d", "b"}));
        delete a;
        EXPECT_EQ(morts, 2);
    }
    EXPECT_EQ(morts, 4);  // d and b freed with the list
}

TEST(ElementList, IndexErrorsAndInsertion) {
    t_liste_elements_3d l;
    EXPECT_THROW(l.get_element(0), EListError);
    l.inserer(5, new TestLeaf("first"));  // an empty list appends whatever the index
    l.inserer(0, new TestLeaf("zero"));
    l.inserer(2, nullptr);
    EXPECT_EQ(Noms(l), (std::vector<std::string>{"zero", "first", "<null>"}));
    EXPECT_THROW(l.inserer(4, nullptr), EListError);
    EXPECT_THROW(l.RemplacerElementSansDetruire_at_indice(3, nullptr), EListError);
    l.inverser();
    EXPECT_EQ(Noms(l), (std::vector<std::string>{"<null>", "first", "zero"}));
}

TEST(ElementList, TransferLeavesOneOwner) {
    int morts = 0;
    auto source = std::make_unique<t_liste_elements_3d>();
    source->ajouter(new CountedLeaf("a", &morts));
    source->ajouter(new CountedLeaf("b", &morts));
    t_liste_elements_3d cible;
    cible.transfererFrom(*source);
    EXPECT_EQ(Noms(cible), Noms(*source));
    source->vider_sans_detruire();
    source.reset();
    EXPECT_EQ(morts, 0);
    EXPECT_EQ(cible.get_element(1)->identificateur(), "b");
}

TEST(ElementList, ReferenceListNeverFrees) {
    int morts = 0;
    CountedLeaf a("a", &morts);
    {
        t_liste_elements_3d refs(Ownership::References);
        refs.ajouter(&a);
        refs.set_element(0, &a);
        refs.vider();
        refs.ajouter(&a);
    }
    EXPECT_EQ(morts, 0);
}

TEST(ElementList, CopyOfACompositeCopiesItsChildren) {
    t_liste_elements_3d l;
    auto* groupe = new t_elt3d_complexe();
    groupe->set_identificateur("group");
    groupe->ajouter_element(new TestLeaf("x"));
    auto* sous = new t_elt3d_complexe();
    sous->ajouter_element(new TestLeaf("y"));
    groupe->ajouter_element(sous);
    l.ajouter(groupe);
    l.ajouter(nullptr);
    const auto copie = t_liste_elements_3d::copie(l);
    ASSERT_EQ(copie->Count(), 2);
    EXPECT_EQ(copie->get_element(1), nullptr);
    auto* g = dynamic_cast<t_elt3d_complexe*>(copie->get_element(0));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g, groupe);
    EXPECT_NE(g->trouve_element("y", false), nullptr);
    EXPECT_NE(g->trouve_element("y", false), sous->elements().get_element(0));
}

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
