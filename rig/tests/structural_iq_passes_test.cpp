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

using tv::test::AddEntity;
using tv::test::AddPTS;
using tv::test::ExpectVec;

// Looks only at the direct children of p_branch, not inside sub-branches, and returns -1 when the
// entity is absent. The tests use it both to see removals and to find the entity placed right
// after another.
int IndexIn(const t_CST_listeObject& p_branch, const t_element3D* p_e) {
    for (int i = 0; i < p_branch.Count(); ++i)
        if (p_branch.Element(i) == p_e) return i;
    return -1;
}

// Adds a dependent node hung on p_lien at offset p_pos.
t_CST_PTD* AddPTD(t_CST_listeObject& p_branch, const std::string& p_nom, t_element3D* p_lien,
                  const t_vect3& p_pos) {
    auto* d = AddEntity<t_CST_PTD>(p_branch, p_nom);
    d->lienP = p_lien;
    d->f_Pos = p_pos;
    return d;
}

struct IQModel : tv::test::IQModel {
    // Adds a cable between a and b directly to root, tagged with sail system p_systeme (-1 for
    // none).
    t_CST_SFT* Cable(const std::string& p_nom, t_element3D* a, t_element3D* b, std::int32_t p_systeme) {
        auto* c = AddEntity<t_CST_SFT>(root, p_nom);
        c->lienP1 = a;
        c->lienP2 = b;
        c->iSailSystem = p_systeme;
        return c;
    }
};

struct IQPasses : testing::Test, IQModel {};

TEST(JoindreNoms, QuotesOnlySeveralNames) {
    // An empty list joins to nothing and a single name stays bare. From two names on, each name is
    // quoted, even an empty one or one holding a space, and they are joined by single spaces.
    EXPECT_EQ(JoindreNomsEntreGuillemets({}), "");
    EXPECT_EQ(JoindreNomsEntreGuillemets({"a"}), "a");
    EXPECT_EQ(JoindreNomsEntreGuillemets({"a", "", "b c"}), "\"a\" \"\" \"b c\"");
}

TEST_F(IQPasses, SharedNodesAreCopiedPerSailSystem) {
    auto* head = AddPTS(root, "Jib_Head", {0, 0, 10});
    auto* mat = AddPTS(root, "Mast_Hound", {0, 0, 9});
    auto* base = AddPTS(root, "Deck", {0, 0, 0});
    auto* bar = AddPTD(root, "Bar", base, {1, 0, 0});
    auto* c1 = Cable("Halyard", head, mat, 1);
    auto* c2 = Cable("Halyard2", mat, base, 1);
    c2->PtsIntermediaires = {bar};
    auto* c3 = Cable("MainHalyard", mat, base, 0);
    auto* withoutSail = Cable("Shroud", mat, base, -1);
    auto* rail = AddEntity<t_CST_RLS>(root, "Track");
    rail->iSailSystem = 1;
    rail->listePTDPTSRLS->AjouterCST(mat);
    rail->listePTDPTSRLS->AjouterCST(head);
    rail->listePTDPTSRLS->AjouterCST(bar);
    // Sail 1 has Halyard, Halyard2 and the rail, sail 0 has MainHalyard, and the Shroud has no
    // sail.
    const int before = root.Count();

    // Each copied node brings an elastic tie, so the 5 copies add 10 entities.
    root.IQ_V1_AjouterLSNPTSPourSharedNodes(root, tracker);

    // Sail 1: copies of the hound, the deck and the bar; sail 0: of the hound and the deck.
    EXPECT_EQ(root.Count(), before + 2 * 5);
    // Halyard's hound end now points at a fixed copy at the hound's place. The copy is named Jib,
    // with sail system 1, typePointTW 10 and Liberte 1.
    auto* copy = dynamic_cast<t_CST_PTS*>(c1->lienP2);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, mat);
    EXPECT_EQ(c1->lienP1, head);  // already of sail 1
    ExpectVec(copy->Pos, {0, 0, 9});
    EXPECT_EQ(copy->nomsCST, t_liste_lignes{"Jib"});
    EXPECT_EQ(copy->source, "Jib");
    EXPECT_EQ(copy->typePointTW, 10);
    EXPECT_EQ(copy->iSailSystem, 1);
    EXPECT_EQ(copy->Liberte, 1);
    // The tie directly follows its copy in root. It runs from the original to the copy, under the
    // sail's name, with stiffness 1e10.
    auto* link = dynamic_cast<t_CST_LSN*>(root.Element(IndexIn(root, copy) + 1));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->lienP1, mat);
    EXPECT_EQ(link->lienP2, copy);
    EXPECT_EQ(link->nomCST, "Jib");
    EXPECT_EQ(link->raideurLiaison, 1e10);
    // The second cable of sail 1 reuses the copy; its other nodes get theirs.
    EXPECT_EQ(c2->lienP1, copy);
    // The bar was a dependent node 1 along x from Deck at the origin, so its copy is a fixed node
    // at the absolute place (1,0,0).
    auto* barCopy = dynamic_cast<t_CST_PTS*>(c2->PtsIntermediaires[0]);
    ASSERT_NE(barCopy, nullptr);
    ExpectVec(barCopy->Pos, {1, 0, 0});
    EXPECT_EQ(c2->iSailSystem, 1);
    // Sail 0 gets its own copy of the hound.
    ASSERT_NE(c3->lienP1, mat);
    ASSERT_NE(c3->lienP1, copy);
    EXPECT_EQ(GetISailSystem(c3->lienP1), 0);
    EXPECT_EQ(withoutSail->lienP1, mat);  // a cable of no sail is left alone
    // The rail of sail 1 uses the copies.
    ASSERT_EQ(rail->listePTDPTSRLS->Count(), 3);
    // The rail keeps its order and size. The hound and bar entries become sail 1's copies, while
    // head, already of sail 1, stays.
    EXPECT_EQ(rail->listePTDPTSRLS->Element(0), copy);
    EXPECT_EQ(rail->listePTDPTSRLS->Element(1), head);
    EXPECT_EQ(rail->listePTDPTSRLS->Element(2), barCopy);
}

TEST_F(IQPasses, DebugNamesOfCopies) {
    // With f_debug_IQ set, the copy carries the original's name as a second entry, and its tie
    // names the original in brackets.
    tracker.f_debug_IQ = true;
    auto* mat = AddPTS(root, "Mast_Hound", {0, 0, 9});
    auto* c = Cable("Halyard", mat, mat, 1);
    root.IQ_V1_AjouterLSNPTSPourSharedNodes(root, tracker);
    auto* copy = dynamic_cast<t_CST_PTS*>(c->lienP1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nomsCST, (t_liste_lignes{"Jib", " // Mast_Hound"}));
    // A cable with both ends on one node gets one copy for both ends.
    EXPECT_EQ(c->lienP2, copy);
    EXPECT_EQ(static_cast<t_CST_LSN*>(root.Element(root.Count() - 1))->nomCST, "Jib // (Mast_Hound)");
}

TEST_F(IQPasses, BeamsForDependentNodesInBeamMode) {
    auto* R = AddPTS(root, "Root", {0, 0, 1});
    auto* other = AddPTS(root, "Other", {0, 0, 2});
    auto* s1 = AddEntity<t_CST_SCM>(root, "S1");
    auto* s2 = AddEntity<t_CST_SCM>(root, "S2");
    s1->ES = 5;
    s2->ES = 7;
    s1->EIy = 1;
    s1->EIz = 9;
    s2->EIy = 2;
    s2->EIz = 3;
    s1->GJ = 4;
    s2->GJ = 3;
    auto* B = AddEntity<t_CST_PRL>(root, "Tube");
    B->lienP1 = other;
    B->lienP2 = R;
    B->lienSec1 = s1;
    B->lienSec2 = s2;
    auto* branch = new t_CST_listeObject();
    root.AjouterCST(branch);
    // Beam-mode nodes hang on R at 0.0005 and at 0.01, and lower hangs on middle; crane is not in
    // beam mode.
    auto* small = AddPTD(*branch, "Small", R, {0.0005f, 0, 0});
    auto* middle = AddPTD(*branch, "Spreader", R, {0.01f, 0, 0});
    auto* lower = AddPTD(*branch, "iq_HeadStayTop", middle, {0, -1, 0});
    auto* crane = AddPTD(*branch, "Crane", R, {1, 0, 0});
    crane->IQ_PTD_Mode = IQPTDMode_RigidCrane;
    for (t_CST_PTD* d : {small, middle, lower}) d->IQ_PTD_Mode = IQPTDMode_Beam;

    root.IQ_AjouterPoutresPourPTDsModeBeam(root);

    // 8 is small, middle with its section and beam, lower with its section and beam, and crane.
    // The node 0.0005 from R gets no beam while the one 0.01 away does, and each new section and
    // beam follow their node.
    ASSERT_EQ(branch->Count(), 8);
    EXPECT_EQ(branch->Element(0), small);
    EXPECT_EQ(branch->Element(1), middle);
    auto* sec = dynamic_cast<t_CST_SCM*>(branch->Element(2));
    auto* beam = dynamic_cast<t_CST_PRL*>(branch->Element(3));
    ASSERT_NE(sec, nullptr);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->nomCST, "Spreadercrane");
    EXPECT_EQ(sec->nomCST, "Spreadercrane");
    EXPECT_EQ(beam->lienP1, R);
    EXPECT_EQ(beam->lienP2, middle);
    EXPECT_EQ(beam->lienSec1, sec);
    EXPECT_EQ(beam->lienSec2, sec);
    // The section takes the largest values of R's beam B: ES is max(5,7)=7 and GJ is max(4,3)=4,
    // while EIy and EIz both take the largest of 1, 9, 2 and 3, which is 9.
    EXPECT_EQ(sec->ES, 7);
    EXPECT_EQ(sec->EIy, 9);
    EXPECT_EQ(sec->EIz, 9);
    EXPECT_EQ(sec->GJ, 4);
    EXPECT_EQ(sec->Ml, 0.0f);
    EXPECT_EQ(sec->kCisy, 0.5f);
    EXPECT_EQ(branch->Element(4), lower);
    auto* beam2 = dynamic_cast<t_CST_PRL*>(branch->Element(6));
    ASSERT_NE(beam2, nullptr);
    EXPECT_EQ(beam2->nomCST, "iq_headstaycrane");
    EXPECT_EQ(beam2->lienP1, R);  // the root of the chain
    // Along -y: a unit quaternion turning x onto the beam.
    const t_vect4& q = beam2->quaternion;
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5);
    t_mat44 M{};
    mat44_quaternion_vers_matrice(q, M);
    t_vect3 x{};
    mat44_transformer_point(M, {1, 0, 0}, x);
    // lower sits at R + (0.01,0,0) + (0,-1,0), so the beam runs along (0.01,-1,0), divided by its
    // length sqrt(1.0001).
    t_vect3 expected{0.01f, -1, 0};
    const float n = std::sqrt(0.01f * 0.01f + 1);
    ExpectVec(x, {expected[0] / n, expected[1] / n, 0}, 1e-4f);
    // The rigid-crane node is left where it was, last.
    EXPECT_EQ(branch->Element(7), crane);

    // Without a beam on the root: stiff defaults.
    t_CST_listeObject alone;
    auto* r2 = AddPTS(alone, "R", {0, 0, 0});
    AddPTD(alone, "Tip", r2, {0, 0, 0.5f})->IQ_PTD_Mode = IQPTDMode_Beam;
    alone.IQ_AjouterPoutresPourPTDsModeBeam(alone);
    // 4 is R, Tip, a section and a beam. With no beam on R, the section gets 1e10 for ES and EIy
    // and 1e6 for GJ.
    ASSERT_EQ(alone.Count(), 4);
    auto* s = dynamic_cast<t_CST_SCM*>(alone.Element(2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ES, 1e10);
    EXPECT_EQ(s->EIy, 1e10);
    EXPECT_EQ(s->GJ, 1e6);
}

TEST_F(IQPasses, RailTrackNodes) {
    auto* rot = AddPTS(root, "Rot", {0, 0, 0});
    rot->Nature = NPTS_Rot;
    auto* n0 = AddPTS(root, "N0", {0, 0, 0});
    n0->lienPAssoc = rot;
    auto* n1 = AddPTS(root, "N1", {0, 0, 1});
    auto* n2 = AddPTD(root, "N2", n1, {0, 0, 1});
    auto* b0 = AddEntity<t_CST_PRL>(root, "B0");
    b0->lienP1 = n0;
    b0->lienP2 = n1;
    auto* b1 = AddEntity<t_CST_PRL>(root, "B1");
    b1->lienP1 = n1;
    b1->lienP2 = n2;
    auto* branch = new t_CST_listeObject();
    root.AjouterCST(branch);
    auto* first = AddEntity<t_CST_NUL>(*branch, "first");
    auto* rail = AddEntity<t_CST_RLS>(*branch, "Track");
    rail->source = "Mast";
    rail->listePRL = {b0, b1};
    // n0 is at the origin, n1 at z 1 and n2 at z 2. Point 0 is 0.1 from n0 and point 2 is 0.1 from
    // n2, so both get track nodes. Point 1 lies on n1 itself, so n1 is used and no node is made.
    rail->listePtsRLS = {{0.1f, 0, 0}, {0, 0, 1}, {0.1f, 0, 2}};
    // A rail of one beam whose points do not match: from the beam's ends.
    auto* rail2 = AddEntity<t_CST_RLS>(*branch, "Track2");
    rail2->listePRL = {b0};
    // With no points of its own, rail2 takes its track nodes from b0's ends. Under the identity
    // quaternion, ends (0,0,0) and (0,0,1) give nodes at (0,0.1,-0.2) and (0,0.1,0.8).
    rail2->y = 0.1f;
    rail2->z = 0.2f;
    b0->quaternion = {1, 0, 0, 0};

    root.IQ_AjouterPTDsPourRLSs(root, MT_IQ);

    // The track nodes stand before their rail.
    ASSERT_EQ(branch->Count(), 7);
    // 7 is first, t0, t2, rail, u0, u1 and rail2.
    EXPECT_EQ(branch->Element(0), first);
    auto* t0 = dynamic_cast<t_CST_PTD*>(branch->Element(1));
    auto* t2 = dynamic_cast<t_CST_PTD*>(branch->Element(2));
    ASSERT_NE(t0, nullptr);
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(branch->Element(3), rail);
    // Names carry the point's index in the rail, so the numbers skip 1, the point that needed no
    // node.
    EXPECT_EQ(t0->nomsCST, t_liste_lignes{"Track_TrackPt_0"});
    EXPECT_EQ(t2->nomsCST, t_liste_lignes{"Track_TrackPt_2"});
    EXPECT_EQ(t0->source, "Mast");
    EXPECT_EQ(t0->lienP, n0);
    // The node on n0 takes n0's associated rotation node as its lienPr.
    EXPECT_EQ(t0->lienPr, rot);
    EXPECT_EQ(t2->lienP, n2);
    EXPECT_EQ(t0->IQ_PTD_Mode, IQPTDMode_RigidLink);
    ExpectVec(GetPosAbsoluePointCST(t2), {0.1f, 0, 2});
    ASSERT_EQ(rail->listePTDPTSRLS->Count(), 3);
    EXPECT_EQ(rail->listePTDPTSRLS->Element(0), t0);
    EXPECT_EQ(rail->listePTDPTSRLS->Element(1), n1);  // the point is on the node
    EXPECT_EQ(rail->listePTDPTSRLS->Element(2), t2);

    auto* u0 = dynamic_cast<t_CST_PTD*>(branch->Element(4));
    auto* u1 = dynamic_cast<t_CST_PTD*>(branch->Element(5));
    ASSERT_NE(u0, nullptr);
    ASSERT_NE(u1, nullptr);
    EXPECT_EQ(branch->Element(6), rail2);
    ExpectVec(GetPosAbsoluePointCST(u0), {0, 0.1f, -0.2f});
    ExpectVec(GetPosAbsoluePointCST(u1), {0, 0.1f, 0.8f});
    EXPECT_EQ(u1->nomsCST, t_liste_lignes{"Track2_TrackPt_1"});
}

TEST_F(IQPasses, RailOnARigidBody) {
    auto* attachment = AddPTS(root, "Attach", {0, 0, 0});
    auto* ref = AddPTS(root, "Ref", {0, 0, 1});
    // The rigid body named Boom is created with an empty list of extra nodes.
    t_CST_listeObject empty(Ownership::References);
    CreerIQRigidBody(attachment, ref, empty, nullptr, 0, {}, {}, {}, 0, {}, nullptr, "Boom", 0, root);
    auto* rail = AddEntity<t_CST_RLS>(root, "Traveller");
    rail->set_identificateur("TravellerId");
    rail->listePtsRLS = {{1, 0, 1}, {2, 0, 1}};
    // The one source entry, boom, differs from the body name Boom only by case, yet both of the
    // rail's points are placed.
    rail->listePtsRLSMatSource = {"boom"};
    auto* withoutBody = AddEntity<t_CST_RLS>(root, "Lost");
    withoutBody->listePtsRLS = {{1, 0, 1}};
    withoutBody->listePtsRLSMatSource = {"Nothing"};
    const int before = root.Count();
    root.IQ_AjouterPTDsPourRLSs(root, MT_IQ);
    // Only Traveller's two points add nodes; Lost, whose source names no body, adds none.
    ASSERT_EQ(root.Count(), before + 2);
    const int k = IndexIn(root, rail);
    auto* p0 = dynamic_cast<t_CST_PTD*>(root.Element(k - 2));
    ASSERT_NE(p0, nullptr);
    // The first node takes the rail's identifier with its point index, plus an iq_ variant, and
    // hangs on Ref. Both nodes stand just before the rail.
    EXPECT_EQ(p0->nomsCST, (t_liste_lignes{"TravellerId_0", "iq_TravellerId_0"}));
    EXPECT_EQ(p0->lienP, ref);
    ExpectVec(GetPosAbsoluePointCST(root.Element(k - 1)), {2, 0, 1});
    EXPECT_EQ(rail->listePTDPTSRLS->Count(), 2);
    EXPECT_EQ(withoutBody->listePTDPTSRLS->Count(), 0);
}

TEST_F(IQPasses, RigidCranes) {
    auto* base = AddPTS(root, "Deck", {0, 0, 0});
    auto* sail = AddPTS(root, "Main_Tack", {0, 0, 0});
    auto* a = AddPTD(root, "A", base, {1, 0, 0});
    auto* b = AddPTD(root, "B", base, {2, 0, 0});
    b->inversePt_IQ = true;
    b->source = "Src";
    AddPTD(root, "OnSail", sail, {1, 0, 0});
    AddPTD(root, "Link", base, {1, 0, 0})->IQ_PTD_Mode = IQPTDMode_RigidLink;
    AddPTD(root, "ToBeam", base, {1, 0, 0})->IQ_lienP2_ForRigidLinkNodeToBeam = base;
    auto* branch = new t_CST_listeObject();
    root.AjouterCST(branch);
    auto* c = AddPTD(*branch, "C", base, {3, 0, 0});
    root.IQ_GenerateRigidCraneElementsFromPTD(tracker);
    // 10 is the 8 direct children given plus cranes after A and B. OnSail (hung on Main_Tack),
    // Link (in rigid-link mode) and ToBeam (with a beam node set) get none.
    ASSERT_EQ(root.Count(), 10);
    auto* ga = dynamic_cast<t_CST_IQRigidCraneElement*>(root.Element(IndexIn(root, a) + 1));
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ(ga->lienP1, base);
    EXPECT_EQ(ga->lienP2, a);
    EXPECT_EQ(ga->nomsCST, t_liste_lignes{"A"});
    auto* gb = dynamic_cast<t_CST_IQRigidCraneElement*>(root.Element(IndexIn(root, b) + 1));
    ASSERT_NE(gb, nullptr);
    // inversePt_IQ swaps the crane's ends so it runs from the node to its base, and source is
    // carried over.
    EXPECT_EQ(gb->lienP1, b);
    EXPECT_EQ(gb->lienP2, base);
    EXPECT_EQ(gb->source, "Src");
    ASSERT_EQ(branch->Count(), 2);  // appended after the last node
    EXPECT_EQ(static_cast<t_CST_IQRigidCraneElement*>(branch->Element(1))->lienP2, c);
}

// A model where every kind of entity refers to the node that a merge removes.
struct MergeModel : IQModel {
    t_CST_PTS* S = nullptr;
    t_CST_PTD *N = nullptr, *O = nullptr;
    t_CST_LSN* L = nullptr;
    t_CST_LSQ* Q = nullptr;
    // S is fixed at the origin, and N (named A) and O (named B) both hang on S at (1,0,0). L ties
    // them elastically, and Q, in a sub-branch, ties them the other way round with blocking 3;
    // both links are named Tie with source src.
    MergeModel() {
        S = AddPTS(root, "S", {0, 0, 0});
        N = AddPTD(root, "A", S, {1, 0, 0});
        O = AddPTD(root, "B", S, {1, 0, 0});
        L = AddEntity<t_CST_LSN>(root, "Tie");
        L->source = "src";
        L->lienP1 = N;
        L->lienP2 = O;
        auto* branch = new t_CST_listeObject();
        root.AjouterCST(branch);
        Q = AddEntity<t_CST_LSQ>(*branch, "Tie");
        Q->source = "src";
        Q->typeBlocage = 3;
        Q->lienPR1 = O;
        Q->lienPR2 = N;
    }
};

struct Merges : testing::Test, MergeModel {};

TEST_F(Merges, BlockedLinkMergesEveryReference) {
    auto* prl = AddEntity<t_CST_PRL>(root, "Beam");
    prl->lienP1 = O;
    prl->lienPR2 = O;
    auto* sft = AddEntity<t_CST_SFT>(root, "Cable");
    sft->lienP2 = O;
    sft->PtsIntermediaires = {S, O};
    auto* t3l = AddEntity<t_CST_T3L>(root, "T");
    t3l->lienP3 = O;
    auto* voi = AddEntity<t_CST_VOI>(root, "V");
    voi->listePTSPTD = {O, S};
    voi->Pt_Tack = O;
    auto* body = AddEntity<t_CST_IQRigidBody>(root, "Body");
    body->listePTS = {S, O};
    body->PTSConnectedTo = O;
    auto* hanging = AddPTD(root, "Hung", O, {0, 1, 0});
    hanging->IQ_lienP2_ForRigidLinkNodeToBeam = O;
    auto* pb = AddEntity<t_CST_PhysicalBeam>(root, "PB");
    pb->listeNodes = {O};
    auto* rls = AddEntity<t_CST_RLS>(root, "R");
    rls->listePTDPTSRLS->AjouterCST(O);
    auto* blseg = AddEntity<t_CST_BLSEG>(root, "BL");
    blseg->liste = {O};
    auto* crane = AddEntity<t_CST_IQRigidCraneElement>(root);
    crane->lienP2 = O;
    tracker.f_listePTSPTD_BattenStartPos = {O};
    tracker.f_SailsInfos.get_element(0)->f_ListePTSPTDGuindant.AjouterCST(O);
    tracker.f_IQ_listePTSPTD_InTheMastPoints.AjouterCST(O);
    // O is the node the merge drops and N the one it keeps; every entity and tracker list above
    // refers to O.
    const int before = root.Count();

    root.IQ_MergePTDLinkedByLSNLSQBlocked(root, MT_IQ, &tracker);

    EXPECT_EQ(root.Count(), before - 2);  // O and L gone
    EXPECT_EQ(IndexIn(root, O), -1);
    EXPECT_EQ(IndexIn(root, L), -1);
    // The kept node collects both names, its own first.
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
    EXPECT_EQ(body->listePTS, (std::vector<t_element3D*>{S, N}));
    EXPECT_EQ(body->PTSConnectedTo, N);
    EXPECT_EQ(hanging->lienP, N);
    EXPECT_EQ(hanging->IQ_lienP2_ForRigidLinkNodeToBeam, N);
    EXPECT_EQ(pb->listeNodes[0], N);
    EXPECT_EQ(rls->listePTDPTSRLS->Element(0), N);
    EXPECT_EQ(blseg->liste[0], N);
    EXPECT_EQ(crane->lienP2, N);
    EXPECT_EQ(tracker.f_listePTSPTD_BattenStartPos[0], N);
    EXPECT_EQ(tracker.f_SailsInfos.get_element(0)->f_ListePTSPTDGuindant.Element(0), N);
    EXPECT_EQ(tracker.f_IQ_listePTSPTD_InTheMastPoints.Element(0), N);
    // Now hung on N, the node sits at S + (1,0,0) + (0,1,0) = (1,1,0), so its offset stays
    // relative to the new parent.
    ExpectVec(GetPosAbsoluePointCST(hanging), {1, 1, 0});
}

TEST_F(Merges, DuplicatedLinkAfterAMergeIsRemovedAlone) {
    // L2 repeats L with its ends reversed and the same name and source. After the merge it would
    // tie N to N, and it is removed without taking N along.
    auto* L2 = AddEntity<t_CST_LSN>(root, "Tie");
    L2->source = "src";
    L2->lienP1 = O;
    L2->lienP2 = N;
    auto* L3 = AddEntity<t_CST_LSN>(root, "Other");  // not blocked: stays
    L3->lienP1 = N;
    L3->lienP2 = O;
    // No tracker is passed here, and the pass runs without one.
    root.IQ_MergePTDLinkedByLSNLSQBlocked(root, MT_IQ);
    EXPECT_EQ(IndexIn(root, L2), -1);
    EXPECT_NE(IndexIn(root, N), -1);
    ASSERT_NE(IndexIn(root, L3), -1);
    EXPECT_EQ(L3->lienP1, N);
    EXPECT_EQ(L3->lienP2, N);
    // A self-link now, but not a blocked one: a second run leaves it.
    root.IQ_MergePTDLinkedByLSNLSQBlocked(root, MT_IQ);
    EXPECT_NE(IndexIn(root, L3), -1);
    EXPECT_NE(IndexIn(root, N), -1);
}

TEST_F(Merges, NodesThatDifferAreNotMerged) {
    struct Case {
        const char* what;
        void (*change)(MergeModel&);
    };
    // Each change breaks one condition for merging N and O: O's sail system, mode or beam node, or
    // Q's blocking, name, source or node pair. In every case root keeps its count and L still
    // points at O.
    const Case cases[] = {
        {"sail system", [](MergeModel& f) { f.O->iSailSystem = 1; }},
        {"mode", [](MergeModel& f) { f.O->IQ_PTD_Mode = IQPTDMode_Beam; }},
        {"beam node", [](MergeModel& f) { f.O->IQ_lienP2_ForRigidLinkNodeToBeam = f.S; }},
        {"blocking", [](MergeModel& f) { f.Q->typeBlocage = 2; }},
        {"name", [](MergeModel& f) { f.Q->nomCST = "Other"; }},
        {"source", [](MergeModel& f) { f.Q->source = "x"; }},
        {"nodes", [](MergeModel& f) { f.Q->lienPR1 = f.S; }},
    };
    for (const Case& c : cases) {
        // Each case starts from a new model, so one change does not carry into the next.
        MergeModel f;
        c.change(f);
        const int before = f.root.Count();
        f.root.IQ_MergePTDLinkedByLSNLSQBlocked(f.root, MT_IQ);
        EXPECT_EQ(f.root.Count(), before) << c.what;
        EXPECT_EQ(f.L->lienP2, f.O) << c.what;
    }
}

TEST_F(IQPasses, IndependentNodesTiedByAnElasticLink) {
    auto* a = AddPTS(root, "A", {0, 0, 0});
    auto* b = AddPTS(root, "B", {0, 0, 0});
    auto* c = AddPTS(root, "C", {0, 0, 0});
    auto* d = AddPTS(root, "D", {0, 0, 0});
    d->Liberte = 2;
    auto* rot = AddPTS(root, "Rot", {0, 0, 0});
    // c has an associated node, yet it is still merged into a through bc.
    c->lienPAssoc = rot;
    auto* lab = AddEntity<t_CST_LSN>(root, "ab");
    lab->lienP1 = a;
    lab->lienP2 = b;
    auto* lbc = AddEntity<t_CST_LSN>(root, "bc");  // after the first merge: a-c
    lbc->lienP1 = b;
    lbc->lienP2 = c;
    auto* lad = AddEntity<t_CST_LSN>(root, "ad");  // another freedom: kept
    lad->lienP1 = a;
    lad->lienP2 = d;
    // A link from a to itself is removed.
    auto* loop = AddEntity<t_CST_LSN>(root, "aa");
    loop->lienP1 = a;
    loop->lienP2 = a;
    auto* t = AddEntity<t_CST_T3L>(root, "T");
    t->lienP1 = b;
    t->lienP2 = c;
    t->lienP3 = d;
    auto* hanging = AddPTD(root, "Hung", c, {1, 0, 0});
    hanging->lienPr = rot;

    root.IQ_MergePTSLinkedByLSN(root, MT_IQ, &tracker);

    EXPECT_EQ(a->nomsCST, t_liste_lignes{"A"});  // names are not merged
    EXPECT_EQ(t->lienP1, a);
    EXPECT_EQ(t->lienP2, a);
    EXPECT_EQ(t->lienP3, d);
    EXPECT_EQ(hanging->lienP, a);
    for (const t_element3D* e :
         {static_cast<t_element3D*>(lab), static_cast<t_element3D*>(lbc), static_cast<t_element3D*>(loop)})
        EXPECT_EQ(IndexIn(root, e), -1);
    EXPECT_NE(IndexIn(root, lad), -1);
    EXPECT_NE(IndexIn(root, a), -1);
    // There were 11 entities before; b, c, ab, bc and aa are gone.
    EXPECT_EQ(root.Count(), 6);  // a, d, rot, ad, T and the hung node
}

TEST_F(IQPasses, ReplacementOnABranchAndTrackPasses) {
    auto* a = AddPTS(root, "A", {0, 0, 0});
    auto* b = AddPTS(root, "B", {1, 0, 0});
    auto* branch = new t_CST_listeObject();
    root.AjouterCST(branch);
    auto* t = AddEntity<t_CST_T3L>(*branch, "T");
    t->lienP1 = a;
    auto* outside = AddEntity<t_CST_T3L>(root, "U");
    outside->lienP1 = a;
    // Called on the branch, the replacement reaches T inside it but not U in root.
    branch->IQ_ReplacePTS(a, b);
    EXPECT_EQ(t->lienP1, b);
    EXPECT_EQ(outside->lienP1, a);  // outside the branch
    const int before = root.Count();
    // Run in this order on this model, the four passes add or remove no direct child of root.
    root.IQ_CheckSailSystemsGLDs();
    root.IQ_MergeGLDs(root, MT_IQ);
    root.IQ_SplitGLDsFctSailSystem();
    root.IQ_SplitGLDsRailsVoile(root, MT_IQ, tracker);
    EXPECT_EQ(root.Count(), before);
}

}  // namespace
