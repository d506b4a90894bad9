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

using tv::test::Ajouter;
using tv::test::AjouterPTS;

struct Cables : testing::Test {
    t_SuiviModelFile suivi{MT_EF, 0, false};
    t_CST_listeObject& racine = suivi.f_listeObjRoot;
    t_CST_SFT* Cable(const std::string& p_nom, float p_longueur, t_CST_TFL* p_tfl) {
        auto* a = AjouterPTS(racine, p_nom + "_a", {0, 0, 0});
        auto* b = AjouterPTS(racine, p_nom + "_b", {0, 0, p_longueur});
        auto* c = Ajouter<t_CST_SFT>(racine, p_nom);
        c->lienP1 = a;
        c->lienP2 = b;
        c->lienTFL = p_tfl;
        c->deltaIni = 1.0f;  // not part of the checked length
        return c;
    }
};

TEST_F(Cables, EmptyModelGivesNoFinding) {
    EXPECT_EQ(suivi.CheckLongueurCables(), "");
    EXPECT_EQ(suivi.CheckSymetrieEtValiditeTissus(), "");
}

TEST_F(Cables, LengthAgainstFourRadii) {
    auto* tfl = Ajouter<t_CST_TFL>(racine, "Wire");
    tfl->RayonExt = 0.005f;
    Cable("Exact", 0.02f, tfl);
    Cable("Longer", 0.02f + 1e-4f, tfl);
    Cable("Bare", 5.0f, nullptr);
    auto* branche = new t_CST_listeObject();
    racine.AjouterCST(branche);
    racine.AjouterCST(new t_CST_listeObject());  // an empty sub-branch
    auto* court = Ajouter<t_CST_SFT>(*branche, "Short");
    court->lienP1 = racine.Element(1);
    court->lienP2 = racine.Element(1);
    court->lienTFL = tfl;
    const std::string attendu =
        "Cable too short: Exact  (Length < 4 x Radius)\r\n"
        "No mechanical properties for cable: Bare\r\n"
        "Cable too short: Short  (Length < 4 x Radius)";
    for (t_modelType mt : {MT_EF, MT_NASTRAN, MT_IQ}) {
        suivi.f_modelType = mt;
        EXPECT_EQ(suivi.CheckLongueurCables(), attendu) << int(mt);
    }
    suivi.f_modelType = MT_RUVURIDA;
    EXPECT_EQ(suivi.CheckLongueurCables(), "");
    suivi.f_ExportTFLWithRealRadiusForRUDA = true;
    EXPECT_EQ(suivi.CheckLongueurCables(), attendu);
    EXPECT_EQ(racine.Count(), 12);  // nothing removed or freed
}

TEST_F(Cables, ClothMatrices) {
    Ajouter<t_CST_TIS>(racine)->NomCST = "Good";
    auto* asym = Ajouter<t_CST_TIS>(racine);
    asym->NomCST = "Asym";
    asym->MComp12 = 5.0f;
    asym->MComp21 = 5.01f;
    auto* neg = Ajouter<t_CST_TIS>(racine);
    neg->NomCST = "Neg";
    neg->MComp33 = -1.0f;
    EXPECT_EQ(suivi.CheckSymetrieEtValiditeTissus(),
              "Invalid cloth properties: Asym  (matrix not symmetrical or invalid values)\r\n"
              "Invalid cloth properties: Neg  (matrix not symmetrical or invalid values)");
    EXPECT_EQ(racine.Count(), 3);
}

TEST_F(Cables, SailEntitiesAndHighestPoint) {
    auto* v1 = Ajouter<t_CST_VOI>(racine, "Main");
    auto* branche = new t_CST_listeObject();
    racine.AjouterCST(branche);
    auto* v2 = Ajouter<t_CST_VOI>(*branche, "Jib");
    AjouterPTS(*branche, "Top", {0, 0, 17.5f});
    AjouterPTS(racine, "Base", {0, 0, 1});
    suivi.f_listeVOI.push_back(nullptr);
    suivi.FillListeVOI();
    EXPECT_EQ(suivi.f_listeVOI, (std::vector<t_CST_VOI*>{v1, v2}));
    suivi.CalculerHauteurPtLePlusHautDuRig();
    EXPECT_FLOAT_EQ(suivi.f_HauteurPtLePlusHautDuRig, 17.5f);
}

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

struct AttacheVoiles : testing::Test, tv::test::ModeleIQ {
    t_liste_lignes sections{"Sail_1_", "Sail_2_"};
    void SetUp() override {
        suivi.f_SailsInfos.ajouter(std::make_unique<t_SuiviModelSail>());  // no sail element
    }
};

TEST_F(AttacheVoiles, NodesAndCables) {
    auto* amure = AjouterPTS(racine, "MAIN - TACK", {0, 0, 0});
    amure->AddNomCST("JIB - TACK");
    auto* mat = AjouterPTS(racine, "Mast", {0, 0, 0});
    auto* section = AjouterPTS(racine, "x_Sail_2_y", {0, 0, 0});
    auto* systeme = AjouterPTS(racine, "Main", {0, 0, 0});
    systeme->iSailSystem = 1;
    auto* d = Ajouter<t_CST_PTD>(racine, "D");
    d->lienP = amure;
    t_liste_indice voiles;
    voiles.ajouter(7);
    EXPECT_TRUE(suivi.IQ_IsPTDConnectedToSail(d, voiles));
    ASSERT_EQ(voiles.Count(), 2);
    EXPECT_EQ(voiles.get_valeur(0), 0);
    EXPECT_EQ(voiles.get_valeur(1), 1);
    d->lienP = mat;
    d->lienPr = mat;
    EXPECT_FALSE(suivi.IQ_IsPTDConnectedToSail(d, voiles));
    EXPECT_EQ(voiles.Count(), 0);

    EXPECT_EQ(suivi.IQ_IsPtConnectedToSailOrInSailSystem(amure, sections), 0);
    EXPECT_EQ(suivi.IQ_IsPtConnectedToSailOrInSailSystem(systeme, sections), 1);  // its own system first
    EXPECT_EQ(suivi.IQ_IsPtConnectedToSailOrInSailSystem(section, sections), 1);  // from the lines
    EXPECT_EQ(suivi.IQ_IsPtConnectedToSailOrInSailSystem(mat, sections), -1);
    EXPECT_EQ(suivi.IQ_IsPtConnectedToSailOrInSailSystem(Ajouter<t_CST_PTS>(racine), sections), -1);

    auto* c = Ajouter<t_CST_SFT>(racine, "Sheet");
    c->lienP1 = mat;
    c->lienP2 = systeme;
    c->PtsIntermediaires = {amure, systeme};
    t_liste_indice res;
    EXPECT_TRUE(suivi.IQ_IsSFTConnectedToSail(c, &res, sections));
    ASSERT_EQ(res.Count(), 2);  // 1 from the end node, then 0
    EXPECT_EQ(res.get_valeur(0), 1);
    EXPECT_EQ(res.get_valeur(1), 0);
    c->nomCST = "Reef_sail_1_line";  // several systems: the line in the name decides
    EXPECT_TRUE(suivi.IQ_IsSFTConnectedToSail(c, &res, sections));
    ASSERT_EQ(res.Count(), 1);
    EXPECT_EQ(res.get_valeur(0), 0);
    c->iSailSystem = 2;
    c->nomCST = "Sheet";
    EXPECT_TRUE(suivi.IQ_IsSFTConnectedToSail(c, nullptr, sections));
    c->iSailSystem = -1;
    c->lienP2 = mat;
    c->PtsIntermediaires.clear();
    EXPECT_FALSE(suivi.IQ_IsSFTConnectedToSail(c, &res, sections));
    EXPECT_EQ(res.Count(), 0);
}

TEST(AttacheTube, ByReferenceName) {
    for (t_modelType mt : {MT_EF, MT_IQ}) {
        t_SuiviModelFile suivi(mt, 0, false);
        auto* base = AjouterPTS(suivi.f_listeObjRoot, "Deck", {0, 0, 0});
        auto* haut = Ajouter<t_CST_PTD>(suivi.f_listeObjRoot, ConstruireNomCST("Mast", "Hound", mt));
        haut->lienP = base;
        auto* ailleurs = Ajouter<t_CST_PTD>(suivi.f_listeObjRoot, ConstruireNomCST("Mast", "Tip", mt));
        ailleurs->lienP = base;
        ailleurs->f_Pos = {0, 0, 1e-3f};
        t_elt3d_complexe tube;
        // For the solver IQ a node at its reference's place stands for it.
        EXPECT_EQ(RecherchePointAttacheTube(suivi, &tube, "Mast", "Hound"),
                  mt == MT_IQ ? static_cast<t_CST_PT*>(base) : haut);
        EXPECT_EQ(RecherchePointAttacheTube(suivi, &tube, "Mast", "Tip"), ailleurs);
        EXPECT_EQ(RecherchePointAttacheTube(suivi, &tube, "Mast", "Spreader"), nullptr);
        EXPECT_EQ(RecherchePointAttacheTube(suivi, &tube, "", "Hound"), nullptr);
    }
}

}  // namespace
