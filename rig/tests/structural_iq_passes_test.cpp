// Passes preparing a structural-model tree for the solver IQ: sail-system
// copies of shared nodes, beams for dependent nodes in beam mode, rail track
// nodes, rigid cranes, node merges and the replacement of references.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/mat44.h"
#include "foundation/quaternions.h"
#include "rig/structural_rigid_bodies.h"
#include "rig/structural_tracker.h"
#include "rig/tests/structural_test_support.h"
#include "scene3d/composite_element.h"

namespace {

using tv::test::Ajouter;
using tv::test::AjouterPTS;
using tv::test::ExpectVec;

int Indice(const t_CST_listeObject& p_branche, const t_element3D* p_e) {
    for (int i = 0; i < p_branche.Count(); ++i)
        if (p_branche.Element(i) == p_e) return i;
    return -1;
}

t_CST_PTD* AjouterPTD(t_CST_listeObject& p_branche, const std::string& p_nom, t_element3D* p_lien,
                      const t_vect3& p_pos) {
    auto* d = Ajouter<t_CST_PTD>(p_branche, p_nom);
    d->lienP = p_lien;
    d->f_Pos = p_pos;
    return d;
}

struct ModeleIQ : tv::test::ModeleIQ {
    t_CST_SFT* Cable(const std::string& p_nom, t_element3D* a, t_element3D* b, std::int32_t p_systeme) {
        auto* c = Ajouter<t_CST_SFT>(racine, p_nom);
        c->lienP1 = a;
        c->lienP2 = b;
        c->iSailSystem = p_systeme;
        return c;
    }
};

struct PassesIQ : testing::Test, ModeleIQ {};

TEST(JoindreNoms, QuotesOnlySeveralNames) {
    EXPECT_EQ(JoindreNomsEntreGuillemets({}), "");
    EXPECT_EQ(JoindreNomsEntreGuillemets({"a"}), "a");
    EXPECT_EQ(JoindreNomsEntreGuillemets({"a", "", "b c"}), "\"a\" \"\" \"b c\"");
}

TEST_F(PassesIQ, SharedNodesAreCopiedPerSailSystem) {
    auto* tete = AjouterPTS(racine, "Jib_Head", {0, 0, 10});
    auto* mat = AjouterPTS(racine, "Mast_Hound", {0, 0, 9});
    auto* base = AjouterPTS(racine, "Deck", {0, 0, 0});
    auto* barre = AjouterPTD(racine, "Bar", base, {1, 0, 0});
    auto* c1 = Cable("Halyard", tete, mat, 1);
    auto* c2 = Cable("Halyard2", mat, base, 1);
    c2->PtsIntermediaires = {barre};
    auto* c3 = Cable("MainHalyard", mat, base, 0);
    auto* sansVoile = Cable("Shroud", mat, base, -1);
    auto* rail = Ajouter<t_CST_RLS>(racine, "Track");
    rail->iSailSystem = 1;
    rail->listePTDPTSRLS->AjouterCST(mat);
    rail->listePTDPTSRLS->AjouterCST(tete);
    rail->listePTDPTSRLS->AjouterCST(barre);
    const int avant = racine.Count();

    racine.IQ_V1_AjouterLSNPTSPourSharedNodes(racine, suivi);

    // Sail 1: copies of the hound, the deck and the bar; sail 0: of the hound and the deck.
    EXPECT_EQ(racine.Count(), avant + 2 * 5);
    auto* copie = dynamic_cast<t_CST_PTS*>(c1->lienP2);
    ASSERT_NE(copie, nullptr);
    ASSERT_NE(copie, mat);
    EXPECT_EQ(c1->lienP1, tete);  // already of sail 1
    ExpectVec(copie->Pos, {0, 0, 9});
    EXPECT_EQ(copie->nomsCST, t_liste_lignes{"Jib"});
    EXPECT_EQ(copie->source, "Jib");
    EXPECT_EQ(copie->typePointTW, 10);
    EXPECT_EQ(copie->iSailSystem, 1);
    EXPECT_EQ(copie->Liberte, 1);
    auto* lien = dynamic_cast<t_CST_LSN*>(racine.Element(Indice(racine, copie) + 1));
    ASSERT_NE(lien, nullptr);
    EXPECT_EQ(lien->lienP1, mat);
    EXPECT_EQ(lien->lienP2, copie);
    EXPECT_EQ(lien->nomCST, "Jib");
    EXPECT_EQ(lien->raideurLiaison, 1e10);
    // The second cable of sail 1 reuses the copy; its other nodes get theirs.
    EXPECT_EQ(c2->lienP1, copie);
    auto* copieBarre = dynamic_cast<t_CST_PTS*>(c2->PtsIntermediaires[0]);
    ASSERT_NE(copieBarre, nullptr);
    ExpectVec(copieBarre->Pos, {1, 0, 0});
    EXPECT_EQ(c2->iSailSystem, 1);
    // Sail 0 gets its own copy of the hound.
    ASSERT_NE(c3->lienP1, mat);
    ASSERT_NE(c3->lienP1, copie);
    EXPECT_EQ(GetISailSystem(c3->lienP1), 0);
    EXPECT_EQ(sansVoile->lienP1, mat);  // a cable of no sail is left alone
    // The rail of sail 1 uses the copies.
    ASSERT_EQ(rail->listePTDPTSRLS->Count(), 3);
    EXPECT_EQ(rail->listePTDPTSRLS->Element(0), copie);
    EXPECT_EQ(rail->listePTDPTSRLS->Element(1), tete);
    EXPECT_EQ(rail->listePTDPTSRLS->Element(2), copieBarre);
}

TEST_F(PassesIQ, DebugNamesOfCopies) {
    suivi.f_debug_IQ = true;
    auto* mat = AjouterPTS(racine, "Mast_Hound", {0, 0, 9});
    auto* c = Cable("Halyard", mat, mat, 1);
    racine.IQ_V1_AjouterLSNPTSPourSharedNodes(racine, suivi);
    auto* copie = dynamic_cast<t_CST_PTS*>(c->lienP1);
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->nomsCST, (t_liste_lignes{"Jib", " // Mast_Hound"}));
    EXPECT_EQ(c->lienP2, copie);
    EXPECT_EQ(static_cast<t_CST_LSN*>(racine.Element(racine.Count() - 1))->nomCST, "Jib // (Mast_Hound)");
}

TEST_F(PassesIQ, BeamsForDependentNodesInBeamMode) {
    auto* R = AjouterPTS(racine, "Root", {0, 0, 1});
    auto* autre = AjouterPTS(racine, "Other", {0, 0, 2});
    auto* s1 = Ajouter<t_CST_SCM>(racine, "S1");
    auto* s2 = Ajouter<t_CST_SCM>(racine, "S2");
    s1->ES = 5;
    s2->ES = 7;
    s1->EIy = 1;
    s1->EIz = 9;
    s2->EIy = 2;
    s2->EIz = 3;
    s1->GJ = 4;
    s2->GJ = 3;
    auto* B = Ajouter<t_CST_PRL>(racine, "Tube");
    B->lienP1 = autre;
    B->lienP2 = R;
    B->lienSec1 = s1;
    B->lienSec2 = s2;
    auto* branche = new t_CST_listeObject();
    racine.AjouterCST(branche);
    auto* petit = AjouterPTD(*branche, "Small", R, {0.0005f, 0, 0});
    auto* milieu = AjouterPTD(*branche, "Spreader", R, {0.01f, 0, 0});
    auto* bas = AjouterPTD(*branche, "iq_HeadStayTop", milieu, {0, -1, 0});
    auto* grue = AjouterPTD(*branche, "Crane", R, {1, 0, 0});
    grue->IQ_PTD_Mode = IQPTDMode_RigidCrane;
    for (t_CST_PTD* d : {petit, milieu, bas}) d->IQ_PTD_Mode = IQPTDMode_Beam;

    racine.IQ_AjouterPoutresPourPTDsModeBeam(racine);

    ASSERT_EQ(branche->Count(), 8);
    EXPECT_EQ(branche->Element(0), petit);
    EXPECT_EQ(branche->Element(1), milieu);
    auto* sec = dynamic_cast<t_CST_SCM*>(branche->Element(2));
    auto* poutre = dynamic_cast<t_CST_PRL*>(branche->Element(3));
    ASSERT_NE(sec, nullptr);
    ASSERT_NE(poutre, nullptr);
    EXPECT_EQ(poutre->nomCST, "Spreadercrane");
    EXPECT_EQ(sec->nomCST, "Spreadercrane");
    EXPECT_EQ(poutre->lienP1, R);
    EXPECT_EQ(poutre->lienP2, milieu);
    EXPECT_EQ(poutre->lienSec1, sec);
    EXPECT_EQ(poutre->lienSec2, sec);
    EXPECT_EQ(sec->ES, 7);
    EXPECT_EQ(sec->EIy, 9);
    EXPECT_EQ(sec->EIz, 9);
    EXPECT_EQ(sec->GJ, 4);
    EXPECT_EQ(sec->Ml, 0.0f);
    EXPECT_EQ(sec->kCisy, 0.5f);
    EXPECT_EQ(branche->Element(4), bas);
    auto* poutre2 = dynamic_cast<t_CST_PRL*>(branche->Element(6));
    ASSERT_NE(poutre2, nullptr);
    EXPECT_EQ(poutre2->nomCST, "iq_headstaycrane");
    EXPECT_EQ(poutre2->lienP1, R);  // the root of the chain
    // Along -y: a unit quaternion turning x onto the beam.
    const t_vect4& q = poutre2->quaternion;
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5);
    t_mat44 M{};
    mat44_quaternion_vers_matrice(q, M);
    t_vect3 x{};
    mat44_transformer_point(M, {1, 0, 0}, x);
    t_vect3 attendu{0.01f, -1, 0};
    const float n = std::sqrt(0.01f * 0.01f + 1);
    ExpectVec(x, {attendu[0] / n, attendu[1] / n, 0}, 1e-4f);
    EXPECT_EQ(branche->Element(7), grue);

    // Without a beam on the root: stiff defaults.
    t_CST_listeObject seul;
    auto* r2 = AjouterPTS(seul, "R", {0, 0, 0});
    AjouterPTD(seul, "Tip", r2, {0, 0, 0.5f})->IQ_PTD_Mode = IQPTDMode_Beam;
    seul.IQ_AjouterPoutresPourPTDsModeBeam(seul);
    ASSERT_EQ(seul.Count(), 4);
    auto* s = dynamic_cast<t_CST_SCM*>(seul.Element(2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ES, 1e10);
    EXPECT_EQ(s->EIy, 1e10);
    EXPECT_EQ(s->GJ, 1e6);
}

TEST_F(PassesIQ, RailTrackNodes) {
    auto* rot = AjouterPTS(racine, "Rot", {0, 0, 0});
    rot->Nature = NPTS_Rot;
    auto* n0 = AjouterPTS(racine, "N0", {0, 0, 0});
    n0->lienPAssoc = rot;
    auto* n1 = AjouterPTS(racine, "N1", {0, 0, 1});
    auto* n2 = AjouterPTD(racine, "N2", n1, {0, 0, 1});
    auto* b0 = Ajouter<t_CST_PRL>(racine, "B0");
    b0->lienP1 = n0;
    b0->lienP2 = n1;
    auto* b1 = Ajouter<t_CST_PRL>(racine, "B1");
    b1->lienP1 = n1;
    b1->lienP2 = n2;
    auto* branche = new t_CST_listeObject();
    racine.AjouterCST(branche);
    auto* premier = Ajouter<t_CST_NUL>(*branche, "first");
    auto* rail = Ajouter<t_CST_RLS>(*branche, "Track");
    rail->source = "Mast";
    rail->listePRL = {b0, b1};
    rail->listePtsRLS = {{0.1f, 0, 0}, {0, 0, 1}, {0.1f, 0, 2}};
    // A rail of one beam whose points do not match: from the beam's ends.
    auto* rail2 = Ajouter<t_CST_RLS>(*branche, "Track2");
    rail2->listePRL = {b0};
    rail2->y = 0.1f;
    rail2->z = 0.2f;
    b0->quaternion = {1, 0, 0, 0};

    racine.IQ_AjouterPTDsPourRLSs(racine, MT_IQ);

    // The track nodes stand before their rail.
    ASSERT_EQ(branche->Count(), 7);
    EXPECT_EQ(branche->Element(0), premier);
    auto* t0 = dynamic_cast<t_CST_PTD*>(branche->Element(1));
    auto* t2 = dynamic_cast<t_CST_PTD*>(branche->Element(2));
    ASSERT_NE(t0, nullptr);
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(branche->Element(3), rail);
    EXPECT_EQ(t0->nomsCST, t_liste_lignes{"Track_TrackPt_0"});
    EXPECT_EQ(t2->nomsCST, t_liste_lignes{"Track_TrackPt_2"});
    EXPECT_EQ(t0->source, "Mast");
    EXPECT_EQ(t0->lienP, n0);
    EXPECT_EQ(t0->lienPr, rot);
    EXPECT_EQ(t2->lienP, n2);
    EXPECT_EQ(t0->IQ_PTD_Mode, IQPTDMode_RigidLink);
    ExpectVec(GetPosAbsoluePointCST(t2), {0.1f, 0, 2});
    ASSERT_EQ(rail->listePTDPTSRLS->Count(), 3);
    EXPECT_EQ(rail->listePTDPTSRLS->Element(0), t0);
    EXPECT_EQ(rail->listePTDPTSRLS->Element(1), n1);  // the point is on the node
    EXPECT_EQ(rail->listePTDPTSRLS->Element(2), t2);

    auto* u0 = dynamic_cast<t_CST_PTD*>(branche->Element(4));
    auto* u1 = dynamic_cast<t_CST_PTD*>(branche->Element(5));
    ASSERT_NE(u0, nullptr);
    ASSERT_NE(u1, nullptr);
    EXPECT_EQ(branche->Element(6), rail2);
    ExpectVec(GetPosAbsoluePointCST(u0), {0, 0.1f, -0.2f});
    ExpectVec(GetPosAbsoluePointCST(u1), {0, 0.1f, 0.8f});
    EXPECT_EQ(u1->nomsCST, t_liste_lignes{"Track2_TrackPt_1"});
}

TEST_F(PassesIQ, RailOnARigidBody) {
    auto* attache = AjouterPTS(racine, "Attach", {0, 0, 0});
    auto* ref = AjouterPTS(racine, "Ref", {0, 0, 1});
    t_CST_listeObject vide(Ownership::References);
    CreerIQRigidBody(attache, ref, vide, nullptr, 0, {}, {}, {}, 0, {}, nullptr, "Boom", 0, racine);
    auto* rail = Ajouter<t_CST_RLS>(racine, "Traveller");
    rail->set_identificateur("TravellerId");
    rail->listePtsRLS = {{1, 0, 1}, {2, 0, 1}};
    rail->listePtsRLSMatSource = {"boom"};
    auto* sansCorps = Ajouter<t_CST_RLS>(racine, "Lost");
    sansCorps->listePtsRLS = {{1, 0, 1}};
    sansCorps->listePtsRLSMatSource = {"Nothing"};
    const int avant = racine.Count();
    racine.IQ_AjouterPTDsPourRLSs(racine, MT_IQ);
    ASSERT_EQ(racine.Count(), avant + 2);
    const int k = Indice(racine, rail);
    auto* p0 = dynamic_cast<t_CST_PTD*>(racine.Element(k - 2));
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(p0->nomsCST, (t_liste_lignes{"TravellerId_0", "iq_TravellerId_0"}));
    EXPECT_EQ(p0->lienP, ref);
    ExpectVec(GetPosAbsoluePointCST(racine.Element(k - 1)), {2, 0, 1});
    EXPECT_EQ(rail->listePTDPTSRLS->Count(), 2);
    EXPECT_EQ(sansCorps->listePTDPTSRLS->Count(), 0);
}

TEST_F(PassesIQ, RigidCranes) {
    auto* base = AjouterPTS(racine, "Deck", {0, 0, 0});
    auto* voile = AjouterPTS(racine, "Main_Tack", {0, 0, 0});
    auto* a = AjouterPTD(racine, "A", base, {1, 0, 0});
    auto* b = AjouterPTD(racine, "B", base, {2, 0, 0});
    b->inversePt_IQ = true;
    b->source = "Src";
    AjouterPTD(racine, "OnSail", voile, {1, 0, 0});
    AjouterPTD(racine, "Link", base, {1, 0, 0})->IQ_PTD_Mode = IQPTDMode_RigidLink;
    AjouterPTD(racine, "ToBeam", base, {1, 0, 0})->IQ_lienP2_ForRigidLinkNodeToBeam = base;
    auto* branche = new t_CST_listeObject();
    racine.AjouterCST(branche);
    auto* c = AjouterPTD(*branche, "C", base, {3, 0, 0});
    racine.IQ_GenerateRigidCraneElementsFromPTD(suivi);
    ASSERT_EQ(racine.Count(), 10);
    auto* ga = dynamic_cast<t_CST_IQRigidCraneElement*>(racine.Element(Indice(racine, a) + 1));
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ(ga->lienP1, base);
    EXPECT_EQ(ga->lienP2, a);
    EXPECT_EQ(ga->nomsCST, t_liste_lignes{"A"});
    auto* gb = dynamic_cast<t_CST_IQRigidCraneElement*>(racine.Element(Indice(racine, b) + 1));
    ASSERT_NE(gb, nullptr);
    EXPECT_EQ(gb->lienP1, b);
    EXPECT_EQ(gb->lienP2, base);
    EXPECT_EQ(gb->source, "Src");
    ASSERT_EQ(branche->Count(), 2);  // appended after the last node
    EXPECT_EQ(static_cast<t_CST_IQRigidCraneElement*>(branche->Element(1))->lienP2, c);
}

// A model where every kind of entity refers to the node that a merge removes.
struct ModeleFusion : ModeleIQ {
    t_CST_PTS* S = nullptr;
    t_CST_PTD *N = nullptr, *O = nullptr;
    t_CST_LSN* L = nullptr;
    t_CST_LSQ* Q = nullptr;
    ModeleFusion() {
        S = AjouterPTS(racine, "S", {0, 0, 0});
        N = AjouterPTD(racine, "A", S, {1, 0, 0});
        O = AjouterPTD(racine, "B", S, {1, 0, 0});
        L = Ajouter<t_CST_LSN>(racine, "Tie");
        L->source = "src";
        L->lienP1 = N;
        L->lienP2 = O;
        auto* branche = new t_CST_listeObject();
        racine.AjouterCST(branche);
        Q = Ajouter<t_CST_LSQ>(*branche, "Tie");
        Q->source = "src";
        Q->typeBlocage = 3;
        Q->lienPR1 = O;
        Q->lienPR2 = N;
    }
};

struct Fusion : testing::Test, ModeleFusion {};

TEST_F(Fusion, BlockedLinkMergesEveryReference) {
    auto* prl = Ajouter<t_CST_PRL>(racine, "Beam");
    prl->lienP1 = O;
    prl->lienPR2 = O;
    auto* sft = Ajouter<t_CST_SFT>(racine, "Cable");
    sft->lienP2 = O;
    sft->PtsIntermediaires = {S, O};
    auto* t3l = Ajouter<t_CST_T3L>(racine, "T");
    t3l->lienP3 = O;
    auto* voi = Ajouter<t_CST_VOI>(racine, "V");
    voi->listePTSPTD = {O, S};
    voi->Pt_Tack = O;
    auto* corps = Ajouter<t_CST_IQRigidBody>(racine, "Body");
    corps->listePTS = {S, O};
    corps->PTSConnectedTo = O;
    auto* pendu = AjouterPTD(racine, "Hung", O, {0, 1, 0});
    pendu->IQ_lienP2_ForRigidLinkNodeToBeam = O;
    auto* pb = Ajouter<t_CST_PhysicalBeam>(racine, "PB");
    pb->listeNodes = {O};
    auto* rls = Ajouter<t_CST_RLS>(racine, "R");
    rls->listePTDPTSRLS->AjouterCST(O);
    auto* blseg = Ajouter<t_CST_BLSEG>(racine, "BL");
    blseg->liste = {O};
    auto* grue = Ajouter<t_CST_IQRigidCraneElement>(racine);
    grue->lienP2 = O;
    suivi.f_listePTSPTD_BattenStartPos = {O};
    suivi.f_SailsInfos.get_element(0)->f_ListePTSPTDGuindant.AjouterCST(O);
    suivi.f_IQ_listePTSPTD_InTheMastPoints.AjouterCST(O);
    const int avant = racine.Count();

    racine.IQ_MergePTDLinkedByLSNLSQBlocked(racine, MT_IQ, &suivi);

    EXPECT_EQ(racine.Count(), avant - 2);  // O and L gone
    EXPECT_EQ(Indice(racine, O), -1);
    EXPECT_EQ(Indice(racine, L), -1);
    EXPECT_EQ(N->nomsCST, (t_liste_lignes{"A", "B"}));
    EXPECT_EQ(Q->lienPR1, N);
    EXPECT_EQ(Q->lienPR2, N);
    EXPECT_EQ(prl->lienP1, N);
    EXPECT_EQ(prl->lienPR2, N);
    EXPECT_EQ(sft->lienP2, N);
    EXPECT_EQ(sft->PtsIntermediaires, (std::vector<t_element3D*>{S, N}));
    EXPECT_EQ(t3l->lienP3, N);
    EXPECT_EQ(voi->listePTSPTD, (std::vector<t_element3D*>{N, S}));
    EXPECT_EQ(voi->Pt_Tack, N);
    EXPECT_EQ(corps->listePTS, (std::vector<t_element3D*>{S, N}));
    EXPECT_EQ(corps->PTSConnectedTo, N);
    EXPECT_EQ(pendu->lienP, N);
    EXPECT_EQ(pendu->IQ_lienP2_ForRigidLinkNodeToBeam, N);
    EXPECT_EQ(pb->listeNodes[0], N);
    EXPECT_EQ(rls->listePTDPTSRLS->Element(0), N);
    EXPECT_EQ(blseg->liste[0], N);
    EXPECT_EQ(grue->lienP2, N);
    EXPECT_EQ(suivi.f_listePTSPTD_BattenStartPos[0], N);
    EXPECT_EQ(suivi.f_SailsInfos.get_element(0)->f_ListePTSPTDGuindant.Element(0), N);
    EXPECT_EQ(suivi.f_IQ_listePTSPTD_InTheMastPoints.Element(0), N);
    ExpectVec(GetPosAbsoluePointCST(pendu), {1, 1, 0});
}

TEST_F(Fusion, DuplicatedLinkAfterAMergeIsRemovedAlone) {
    auto* L2 = Ajouter<t_CST_LSN>(racine, "Tie");
    L2->source = "src";
    L2->lienP1 = O;
    L2->lienP2 = N;
    auto* L3 = Ajouter<t_CST_LSN>(racine, "Other");  // not blocked: stays
    L3->lienP1 = N;
    L3->lienP2 = O;
    racine.IQ_MergePTDLinkedByLSNLSQBlocked(racine, MT_IQ);
    EXPECT_EQ(Indice(racine, L2), -1);
    EXPECT_NE(Indice(racine, N), -1);
    ASSERT_NE(Indice(racine, L3), -1);
    EXPECT_EQ(L3->lienP1, N);
    EXPECT_EQ(L3->lienP2, N);
    // A self-link now, but not a blocked one: a second run leaves it.
    racine.IQ_MergePTDLinkedByLSNLSQBlocked(racine, MT_IQ);
    EXPECT_NE(Indice(racine, L3), -1);
    EXPECT_NE(Indice(racine, N), -1);
}

TEST_F(Fusion, NodesThatDifferAreNotMerged) {
    struct Cas {
        const char* quoi;
        void (*changer)(ModeleFusion&);
    };
    const Cas cas[] = {
        {"sail system", [](ModeleFusion& f) { f.O->iSailSystem = 1; }},
        {"mode", [](ModeleFusion& f) { f.O->IQ_PTD_Mode = IQPTDMode_Beam; }},
        {"beam node", [](ModeleFusion& f) { f.O->IQ_lienP2_ForRigidLinkNodeToBeam = f.S; }},
        {"blocking", [](ModeleFusion& f) { f.Q->typeBlocage = 2; }},
        {"name", [](ModeleFusion& f) { f.Q->nomCST = "Other"; }},
        {"source", [](ModeleFusion& f) { f.Q->source = "x"; }},
        {"nodes", [](ModeleFusion& f) { f.Q->lienPR1 = f.S; }},
    };
    for (const Cas& c : cas) {
        ModeleFusion f;
        c.changer(f);
        const int avant = f.racine.Count();
        f.racine.IQ_MergePTDLinkedByLSNLSQBlocked(f.racine, MT_IQ);
        EXPECT_EQ(f.racine.Count(), avant) << c.quoi;
        EXPECT_EQ(f.L->lienP2, f.O) << c.quoi;
    }
}

TEST_F(PassesIQ, IndependentNodesTiedByAnElasticLink) {
    auto* a = AjouterPTS(racine, "A", {0, 0, 0});
    auto* b = AjouterPTS(racine, "B", {0, 0, 0});
    auto* c = AjouterPTS(racine, "C", {0, 0, 0});
    auto* d = AjouterPTS(racine, "D", {0, 0, 0});
    d->Liberte = 2;
    auto* rot = AjouterPTS(racine, "Rot", {0, 0, 0});
    c->lienPAssoc = rot;
    auto* lab = Ajouter<t_CST_LSN>(racine, "ab");
    lab->lienP1 = a;
    lab->lienP2 = b;
    auto* lbc = Ajouter<t_CST_LSN>(racine, "bc");  // after the first merge: a-c
    lbc->lienP1 = b;
    lbc->lienP2 = c;
    auto* lad = Ajouter<t_CST_LSN>(racine, "ad");  // another freedom: kept
    lad->lienP1 = a;
    lad->lienP2 = d;
    auto* boucle = Ajouter<t_CST_LSN>(racine, "aa");
    boucle->lienP1 = a;
    boucle->lienP2 = a;
    auto* t = Ajouter<t_CST_T3L>(racine, "T");
    t->lienP1 = b;
    t->lienP2 = c;
    t->lienP3 = d;
    auto* pendu = AjouterPTD(racine, "Hung", c, {1, 0, 0});
    pendu->lienPr = rot;

    racine.IQ_MergePTSLinkedByLSN(racine, MT_IQ, &suivi);

    EXPECT_EQ(a->nomsCST, t_liste_lignes{"A"});  // names are not merged
    EXPECT_EQ(t->lienP1, a);
    EXPECT_EQ(t->lienP2, a);
    EXPECT_EQ(t->lienP3, d);
    EXPECT_EQ(pendu->lienP, a);
    for (const t_element3D* e :
         {static_cast<t_element3D*>(lab), static_cast<t_element3D*>(lbc), static_cast<t_element3D*>(boucle)})
        EXPECT_EQ(Indice(racine, e), -1);
    EXPECT_NE(Indice(racine, lad), -1);
    EXPECT_NE(Indice(racine, a), -1);
    EXPECT_EQ(racine.Count(), 6);  // a, d, rot, ad, T and the hung node
}

TEST_F(PassesIQ, ReplacementOnABranchAndTrackPasses) {
    auto* a = AjouterPTS(racine, "A", {0, 0, 0});
    auto* b = AjouterPTS(racine, "B", {1, 0, 0});
    auto* branche = new t_CST_listeObject();
    racine.AjouterCST(branche);
    auto* t = Ajouter<t_CST_T3L>(*branche, "T");
    t->lienP1 = a;
    auto* dehors = Ajouter<t_CST_T3L>(racine, "U");
    dehors->lienP1 = a;
    branche->IQ_ReplacePTS(a, b);
    EXPECT_EQ(t->lienP1, b);
    EXPECT_EQ(dehors->lienP1, a);  // outside the branch
    const int avant = racine.Count();
    racine.IQ_CheckSailSystemsGLDs();
    racine.IQ_MergeGLDs(racine, MT_IQ);
    racine.IQ_SplitGLDsFctSailSystem();
    racine.IQ_SplitGLDsRailsVoile(racine, MT_IQ, suivi);
    EXPECT_EQ(racine.Count(), avant);
}

}  // namespace
