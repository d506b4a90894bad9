// Dependent elements: resolution of references by name, renames that the
// references follow, unique names on paste.

#include <gtest/gtest.h>

#include "scene3d/composite_element.h"
#include "scene3d/tests/test_elements.h"

namespace {

using tv::test::TestLeaf;

// An element that depends on others by name, with an internal reference
// (an induced anchorage name) for each; its anchorages are named
// <element>_top and <element>_bottom.
class RigLeaf : public TestLeaf {
public:
    using TestLeaf::TestLeaf;
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::unique_ptr<t_element3D>(new RigLeaf(*this));
    }
    void GetRefElementDependants(t_liste_lignes& p_refs, bool, bool, t_liste_lignes*) override {
        p_refs.insert(p_refs.end(), refs.begin(), refs.end());
    }
    void GetRefInterneElementDependants(t_liste_lignes& p_refs, bool, bool) override {
        p_refs.insert(p_refs.end(), internes.begin(), internes.end());
    }
    void SetNomRefElementDependant(std::int32_t i, const std::string& nom) override {
        refs[static_cast<std::size_t>(i)] = nom;
    }
    void SetNomRefInterneElementDependant(std::int32_t i, const std::string& nom) override {
        internes[static_cast<std::size_t>(i)] = nom;
    }
    void FillNomsAncragesInduitsDependantNomElem(const std::string& nom, t_liste_lignes& names) override {
        names.push_back(nom + "_top");
        names.push_back(nom + "_bottom");
    }
    t_liste_lignes refs, internes;
};

template <class T>
T* Ajouter(t_elt3d_complexe& parent, T* child) {
    parent.ajouter_element(child);
    return child;
}

t_elt3d_complexe* Groupe(const std::string& nom) {
    auto* g = new t_elt3d_complexe();
    g->set_identificateur(nom);
    return g;
}

// scene > [group A > mast, stay], [group B > mast], annex > boom
struct Scene {
    t_elt3d_complexe racine;
    t_elt3d_complexe annexes;
    t_elt3d_complexe* groupA;
    TestLeaf* mastA;
    RigLeaf* stay;
    TestLeaf* mastB;
    TestLeaf* boom;
    Scene() {
        racine.set_identificateur("scene");
        groupA = Ajouter(racine, Groupe("A"));
        mastA = Ajouter(*groupA, new TestLeaf("mast"));
        stay = Ajouter(*groupA, new RigLeaf("stay"));
        t_elt3d_complexe* groupB = Ajouter(racine, Groupe("B"));
        mastB = Ajouter(*groupB, new TestLeaf("MAST"));
        boom = Ajouter(annexes, new TestLeaf("boom"));
        racine.reassigne_scene(&racine);
        racine.reassigne_elementsAnnexes(&annexes);
        stay->refs = {"Mast", "", "boom", "nowhere"};
        stay->internes = {"mast_top", "", "", ""};
    }
};

TEST(Dependants, ResolvedThroughParentSceneAndAnnexes) {
    Scene s;
    // The parent's own mast wins over the other group's.
    s.racine.elements().inverser();
    t_liste_elements_3d elems(Ownership::References);
    t_liste_lignes refs, internes;
    s.stay->GetElementDependants(elems, refs, internes);
    ASSERT_EQ(elems.Count(), 4);
    EXPECT_EQ(elems.get_element(0), s.mastA);
    EXPECT_EQ(elems.get_element(1), nullptr);
    EXPECT_EQ(elems.get_element(2), s.boom);
    EXPECT_EQ(elems.get_element(3), nullptr);
    t_element3D* first = nullptr;
    s.stay->GetPremierElementDependant(first);
    EXPECT_EQ(first, s.mastA);
    s.stay->refs[0] = "unknown";
    s.stay->GetPremierElementDependant(first);
    EXPECT_EQ(first, nullptr);
}

TEST(Dependants, RenameOfOneElementStopsAtLockedComposites) {
    Scene s;
    t_liste_lignes ini{"mast_top", "mast_bottom"}, modif{"mast2_top", "mast2_bottom"};
    s.groupA->set_locked(true);
    s.racine.MAJElementDependant("mast2", s.mastA, &ini, &modif);
    EXPECT_EQ(s.stay->refs[0], "Mast");
    s.groupA->set_locked(false);
    s.racine.MAJElementDependant("mast2", s.mastA, &ini, &modif);
    EXPECT_EQ(s.stay->refs[0], "mast2");
    EXPECT_EQ(s.stay->internes[0], "mast2_top");
    EXPECT_EQ(s.stay->refs[2], "boom");
}

TEST(Dependants, ReplaceNameAndReferencePair) {
    Scene s;
    s.groupA->set_locked(true);  // names are replaced under locks too
    s.racine.RemplacerNomElementDependant("BOOM", "boom2", nullptr, nullptr);
    EXPECT_EQ(s.stay->refs[2], "boom2");
    s.racine.RemplacerRefElementDependant("mast", "MAST_TOP", "mastB", "mastB_top");
    EXPECT_EQ(s.stay->refs[0], "mastB");
    EXPECT_EQ(s.stay->internes[0], "mastB_top");
}

TEST(Dependants, PasteGivesAUniqueNameAndReferencesFollow) {
    // Source scene: the mast to paste and a stay that refers to it.
    t_elt3d_complexe source;
    RigLeaf* mat = Ajouter(source, new RigLeaf("mast"));
    auto record = std::make_unique<t_pElt>();
    record->nom = "mast";
    mat->DonnerRecord(std::move(record));
    RigLeaf* stayElement = Ajouter(source, new RigLeaf("stay"));
    stayElement->refs = {"mast"};
    stayElement->internes = {"mast_bottom"};
    // Target scene already holds mast and mastx.
    t_elt3d_complexe cible;
    Ajouter(cible, new TestLeaf("mast"));
    Ajouter(cible, new TestLeaf("MASTX"));

    mat->CheckNomsEnDouble(&source, &cible);
    EXPECT_EQ(mat->identificateur(), "mastxx");
    EXPECT_EQ(mat->pElt()->nom, "mastxx");
    EXPECT_EQ(stayElement->refs[0], "mastxx");
    EXPECT_EQ(stayElement->internes[0], "mastxx_bottom");

    // A name free in the target stays as it is.
    stayElement->CheckNomsEnDouble(&source, &cible);
    EXPECT_EQ(stayElement->identificateur(), "stay");

    // A composite checks itself, then its children.
    t_elt3d_complexe group;
    group.set_identificateur("mast");
    Ajouter(group, new TestLeaf("MASTX"));
    group.CheckNomsEnDouble(&source, &cible);
    EXPECT_EQ(group.identificateur(), "mastxxx");
    EXPECT_EQ(group.elements().get_element(0)->identificateur(), "MASTXxx");
}

}  // namespace
