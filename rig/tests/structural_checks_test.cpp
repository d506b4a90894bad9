// Checks and queries of the build tracker: cable and cloth checks, sail
// entities and highest point, sail systems, sail attachment for the solver
// IQ, the attachment point of a tube.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rig/structural_tracker.h"
#include "rig/tests/structural_test_support.h"
#include "scene3d/composite_element.h"

namespace {

using tv::test::AddEntity;
using tv::test::AddPTS;

struct CableChecks : testing::Test {
    t_SuiviModelFile tracker{MT_EF, 0, false};
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    // Adds two end nodes named p_nom_a and p_nom_b, p_longueur apart along z, and a cable between
    // them. All three entities go directly into root.
    t_CST_SFT* Cable(const std::string& p_nom, float p_longueur, t_CST_TFL* p_tfl) {
        auto* a = AddPTS(root, p_nom + "_a", {0, 0, 0});
        auto* b = AddPTS(root, p_nom + "_b", {0, 0, p_longueur});
        auto* c = AddEntity<t_CST_SFT>(root, p_nom);
        c->lienP1 = a;
        c->lienP2 = b;
        c->lienTFL = p_tfl;
        c->deltaIni = 1.0f;  // not part of the checked length
        return c;
    }
};

TEST_F(CableChecks, EmptyModelGivesNoFinding) {
    // Both checks report an empty string when the tree holds nothing.
    EXPECT_EQ(tracker.CheckLongueurCables(), "");
    EXPECT_EQ(tracker.CheckSymetrieEtValiditeTissus(), "");
}

TEST_F(CableChecks, LengthAgainstFourRadii) {
    auto* tfl = AddEntity<t_CST_TFL>(root, "Wire");
    // Four radii of 0.005 make 0.02. The cable of exactly 0.02 is reported as too short, while the
    // one 1e-4 longer passes.
    tfl->RayonExt = 0.005f;
    Cable("Exact", 0.02f, tfl);
    Cable("Longer", 0.02f + 1e-4f, tfl);
    // A cable with no TFL gets its own finding instead of a length check.
    Cable("Bare", 5.0f, nullptr);
    auto* branch = new t_CST_listeObject();
    root.AjouterCST(branch);
    root.AjouterCST(new t_CST_listeObject());  // an empty sub-branch
    auto* shortCable = AddEntity<t_CST_SFT>(*branch, "Short");
    // root.Element(1) is Exact_a, so Short has both ends on one node and zero length. Short sits
    // in a sub-branch, so the check descends into branches, and the empty branch beside it adds
    // nothing.
    shortCable->lienP1 = root.Element(1);
    shortCable->lienP2 = root.Element(1);
    shortCable->lienTFL = tfl;
    // Findings follow tree order and are joined with CRLF, with none after the last.
    const std::string expected =
        "Cable too short: Exact  (Length < 4 x Radius)\r\n"
        "No mechanical properties for cable: Bare\r\n"
        "Cable too short: Short  (Length < 4 x Radius)";
    for (t_modelType mt : {MT_EF, MT_NASTRAN, MT_IQ}) {
        tracker.f_modelType = mt;
        EXPECT_EQ(tracker.CheckLongueurCables(), expected) << int(mt);
    }
    // Under MT_RUVURIDA the whole check is empty, the missing-properties finding included, unless
    // f_ExportTFLWithRealRadiusForRUDA is set.
    tracker.f_modelType = MT_RUVURIDA;
    EXPECT_EQ(tracker.CheckLongueurCables(), "");
    tracker.f_ExportTFLWithRealRadiusForRUDA = true;
    EXPECT_EQ(tracker.CheckLongueurCables(), expected);
    // 12 is the TFL, three cables of three entities each, and the two branches; Short lives inside
    // branch and is not counted.
    EXPECT_EQ(root.Count(), 12);  // nothing removed or freed
}

TEST_F(CableChecks, ClothMatrices) {
    AddEntity<t_CST_TIS>(root)->NomCST = "Good";
    auto* asym = AddEntity<t_CST_TIS>(root);
    asym->NomCST = "Asym";
    // Off-diagonal terms of 5 and 5.01 count as not symmetrical.
    asym->MComp12 = 5.0f;
    asym->MComp21 = 5.01f;
    auto* neg = AddEntity<t_CST_TIS>(root);
    neg->NomCST = "Neg";
    // A negative MComp33 is an invalid value, while the default cloth Good passes.
    neg->MComp33 = -1.0f;
    EXPECT_EQ(tracker.CheckSymetrieEtValiditeTissus(),
              "Invalid cloth properties: Asym  (matrix not symmetrical or invalid values)\r\n"
              "Invalid cloth properties: Neg  (matrix not symmetrical or invalid values)");
    EXPECT_EQ(root.Count(), 3);
}

TEST_F(CableChecks, SailEntitiesAndHighestPoint) {
    auto* v1 = AddEntity<t_CST_VOI>(root, "Main");
    auto* branch = new t_CST_listeObject();
    root.AjouterCST(branch);
    auto* v2 = AddEntity<t_CST_VOI>(*branch, "Jib");
    AddPTS(*branch, "Top", {0, 0, 17.5f});
    AddPTS(root, "Base", {0, 0, 1});
    // The stale nullptr must be gone afterwards. FillListeVOI rebuilds the list rather than
    // appending to it, taking sails from root and its sub-branches in tree order.
    tracker.f_listeVOI.push_back(nullptr);
    tracker.FillListeVOI();
    EXPECT_EQ(tracker.f_listeVOI, (std::vector<t_CST_VOI*>{v1, v2}));
    tracker.CalculerHauteurPtLePlusHautDuRig();
    // The highest node is the one in the sub-branch, at 17.5, above Base at 1.
    EXPECT_FLOAT_EQ(tracker.f_HauteurPtLePlusHautDuRig, 17.5f);
}

// Nodes, dependent nodes, cables and rails carry a sail system, which reads -1 until set. TFL, PRL
// and null refuse the set and read -1.
TEST(SailSystem, GetAndSetByKind) {
    t_CST_PTS pts;
    t_CST_PTD ptd;
    t_CST_SFT sft;
    t_CST_RLS rls;
    t_CST_TFL tfl;
    t_CST_PRL prl;
    for (t_element3D* e : std::initializer_list<t_element3D*>{&pts, &ptd, &sft, &rls}) {
        EXPECT_EQ(GetISailSystem(e), -1);
        EXPECT_TRUE(SetISailSystem(e, 2));
        EXPECT_EQ(GetISailSystem(e), 2);
    }
    for (t_element3D* e : std::initializer_list<t_element3D*>{&tfl, &prl, nullptr}) {
        EXPECT_FALSE(SetISailSystem(e, 2));
        EXPECT_EQ(GetISailSystem(e), -1);
    }
}

struct SailAttachment : testing::Test, tv::test::IQModel {
    // These are the section lines searched in node names; a node whose name holds the second one,
    // Sail_2_, maps to system 1.
    t_liste_lignes sections{"Sail_1_", "Sail_2_"};
    void SetUp() override {
        tracker.f_SailsInfos.ajouter(std::make_unique<t_SuiviModelSail>());  // no sail element
    }
};

TEST_F(SailAttachment, NodesAndCables) {
    auto* tack = AddPTS(root, "MAIN - TACK", {0, 0, 0});
    // The tack carries two names, which give systems 0 and 1.
    tack->AddNomCST("JIB - TACK");
    auto* mat = AddPTS(root, "Mast", {0, 0, 0});
    auto* section = AddPTS(root, "x_Sail_2_y", {0, 0, 0});
    auto* sailSystem = AddPTS(root, "Main", {0, 0, 0});
    sailSystem->iSailSystem = 1;
    auto* d = AddEntity<t_CST_PTD>(root, "D");
    d->lienP = tack;
    t_liste_indice sails;
    // The 7 placed beforehand is gone after the call, because the list is cleared and refilled.
    sails.ajouter(7);
    EXPECT_TRUE(tracker.IQ_IsPTDConnectedToSail(d, sails));
    ASSERT_EQ(sails.Count(), 2);
    EXPECT_EQ(sails.get_valeur(0), 0);
    EXPECT_EQ(sails.get_valeur(1), 1);
    d->lienP = mat;
    d->lienPr = mat;
    // Hung on the mast node by both lienP and lienPr, the node touches no sail: the call returns
    // false and the list is emptied.
    EXPECT_FALSE(tracker.IQ_IsPTDConnectedToSail(d, sails));
    EXPECT_EQ(sails.Count(), 0);

    EXPECT_EQ(tracker.IQ_IsPtConnectedToSailOrInSailSystem(tack, sections), 0);
    EXPECT_EQ(tracker.IQ_IsPtConnectedToSailOrInSailSystem(sailSystem, sections), 1);  // its own system first
    EXPECT_EQ(tracker.IQ_IsPtConnectedToSailOrInSailSystem(section, sections), 1);     // from the lines
    EXPECT_EQ(tracker.IQ_IsPtConnectedToSailOrInSailSystem(mat, sections), -1);
    // A node just created with no name belongs to no system.
    EXPECT_EQ(tracker.IQ_IsPtConnectedToSailOrInSailSystem(AddEntity<t_CST_PTS>(root), sections), -1);

    auto* c = AddEntity<t_CST_SFT>(root, "Sheet");
    c->lienP1 = mat;
    c->lienP2 = sailSystem;
    c->PtsIntermediaires = {tack, sailSystem};
    t_liste_indice result;
    // The cable's end node is sailSystem, and its intermediates are tack and sailSystem again; the
    // repeated system 1 is listed only once.
    EXPECT_TRUE(tracker.IQ_IsSFTConnectedToSail(c, &result, sections));
    ASSERT_EQ(result.Count(), 2);  // 1 from the end node, then 0
    EXPECT_EQ(result.get_valeur(0), 1);
    EXPECT_EQ(result.get_valeur(1), 0);
    c->nomCST = "Reef_sail_1_line";  // several systems: the line in the name decides
    // The name holds sail_1_, which matches the first section line up to case, and the result is
    // just 0.
    EXPECT_TRUE(tracker.IQ_IsSFTConnectedToSail(c, &result, sections));
    ASSERT_EQ(result.Count(), 1);
    EXPECT_EQ(result.get_valeur(0), 0);
    c->iSailSystem = 2;
    c->nomCST = "Sheet";
    // A system set on the cable itself is enough, and the result pointer may be null.
    EXPECT_TRUE(tracker.IQ_IsSFTConnectedToSail(c, nullptr, sections));
    c->iSailSystem = -1;
    c->lienP2 = mat;
    c->PtsIntermediaires.clear();
    // With no system on the cable or its nodes, the call returns false and result is emptied.
    EXPECT_FALSE(tracker.IQ_IsSFTConnectedToSail(c, &result, sections));
    EXPECT_EQ(result.Count(), 0);
}

TEST(AttacheTube, ByReferenceName) {
    for (t_modelType mt : {MT_EF, MT_IQ}) {
        t_SuiviModelFile tracker(mt, 0, false);
        auto* base = AddPTS(tracker.f_listeObjRoot, "Deck", {0, 0, 0});
        auto* upper = AddEntity<t_CST_PTD>(tracker.f_listeObjRoot, ConstruireNomCST("Mast", "Hound", mt));
        upper->lienP = base;
        auto* elsewhere = AddEntity<t_CST_PTD>(tracker.f_listeObjRoot, ConstruireNomCST("Mast", "Tip", mt));
        elsewhere->lienP = base;
        elsewhere->f_Pos = {0, 0, 1e-3f};
        t_elt3d_complexe tube;
        // For the solver IQ a node at its reference's place stands for it.
        EXPECT_EQ(RecherchePointAttacheTube(tracker, &tube, "Mast", "Hound"),
                  mt == MT_IQ ? static_cast<t_CST_PT*>(base) : upper);
        // Tip sits 1e-3 away from Deck, so under both types it is returned itself.
        EXPECT_EQ(RecherchePointAttacheTube(tracker, &tube, "Mast", "Tip"), elsewhere);
        // An unknown reference or an empty tube name finds nothing.
        EXPECT_EQ(RecherchePointAttacheTube(tracker, &tube, "Mast", "Spreader"), nullptr);
        EXPECT_EQ(RecherchePointAttacheTube(tracker, &tube, "", "Hound"), nullptr);
    }
}

}  // namespace
