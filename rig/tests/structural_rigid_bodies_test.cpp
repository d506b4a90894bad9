// Rigid bodies of the solver IQ: releases, creation with orphan nodes, nodes
// hung on a body for a polyline, the local frame of a polyline, copies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/liste_vect3.h"
#include "foundation/user_message.h"
#include "geometry/polygon_3d.h"
#include "rig/structural_rigid_bodies.h"
#include "rig/tests/structural_test_support.h"

namespace {

using tv::test::AddEntity;
using tv::test::AddPTS;
using tv::test::ExpectVec;

// Copies an index list into a vector so whole parts can be compared in one expectation.
std::vector<std::int32_t> Values(const t_liste_indice& p_liste) {
    std::vector<std::int32_t> r;
    for (int i = 0; i < p_liste.Count(); ++i) r.push_back(p_liste.get_valeur(i));
    return r;
}

TEST(CorpsRigide, ReleaseCodes) {
    struct Case {
        std::int32_t code;
        bool x, y, z;
    };
    // Codes 1 to 7 each give a fixed combination of released axes, and 0, 8 and -1 release none.
    // Every flag starts as true, so each case shows the call writes all three flags.
    const Case cases[] = {{0, false, false, false}, {1, true, true, true},   {2, false, true, true},
                          {3, false, false, true},  {4, false, true, false}, {5, true, false, false},
                          {6, true, false, true},   {7, true, true, false},  {8, false, false, false},
                          {-1, false, false, false}};
    for (const Case& c : cases) {
        bool x = true, y = true, z = true;
        ReleasesFromCode(c.code, x, y, z);
        EXPECT_EQ(x, c.x) << c.code;
        EXPECT_EQ(y, c.y) << c.code;
        EXPECT_EQ(z, c.z) << c.code;
    }
}

struct BodyFixture : testing::Test {
    t_CST_listeObject root;
    t_CST_PTS* attachment = nullptr;
    t_CST_PTS* reference = nullptr;
    t_CST_PTS* rotation = nullptr;
    std::vector<std::string> messages;
    void SetUp() override {
        root.topliste = &root;
        attachment = AddPTS(root, "Attach", {0, 0, 0});
        reference = AddPTS(root, "Ref", {0, 0, 1});
        // The reference's associated rotation node is later given as lienPr to a PTD hung on that
        // reference.
        rotation = AddPTS(root, "Rot", {0, 0, 0});
        rotation->Nature = NPTS_Rot;
        reference->lienPAssoc = rotation;
        // The hook captures this and collects the user messages. TearDown removes it so no later
        // message writes into a destroyed fixture.
        tv::SetUserMessageHook([this](const std::string& m) { messages.push_back(m); });
    }
    void TearDown() override { tv::SetUserMessageHook(nullptr); }
    t_CST_PTD* PTD(const std::string& p_nom, t_element3D* p_lien, const t_vect3& p_pos) {
        auto* d = AddEntity<t_CST_PTD>(root, p_nom);
        d->lienP = p_lien;
        d->f_Pos = p_pos;
        return d;
    }
};

TEST_F(BodyFixture, CreationWithAnEmptyFirstList) {
    t_CST_listeObject empty(Ownership::References);
    // With an empty first list, the body has only the reference as node 0 and one part {0}.
    // Release code 6 releases X and Z, as in the table above. The body is appended last to the
    // given tree and takes the name as its source, and its lookup ignores case.
    t_CST_IQRigidBody* c = CreerIQRigidBody(attachment, reference, empty, nullptr, 6, {1, 0, 0}, {0, 1, 0},
                                            {0, 0, 1}, 12.5f, {0, 0, 0.5f}, nullptr, "Crane", 0, root);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(root.Element(root.Count() - 1), c);
    EXPECT_EQ(c->nomCST, "Crane");
    EXPECT_EQ(c->source, "Crane");
    EXPECT_EQ(c->PTSConnectedTo, attachment);
    ASSERT_EQ(c->listePTS.size(), 1u);
    EXPECT_EQ(c->listePTS[0], reference);
    EXPECT_EQ(c->idPTSRef, 0);
    ASSERT_EQ(c->Parts.Count(), 1);
    EXPECT_EQ(Values(c->Parts.get_liste(0)), std::vector<std::int32_t>{0});
    EXPECT_TRUE(c->ReleaseX);
    EXPECT_FALSE(c->ReleaseY);
    EXPECT_TRUE(c->ReleaseZ);
    EXPECT_FLOAT_EQ(c->MassKg, 12.5f);
    ExpectVec(c->GravityCenterPosition, {0, 0, 0.5f});
    ExpectVec(c->AxeReleaseY, {0, 1, 0});
    EXPECT_EQ(c->ListePolysGeneratrices3D.Count(), 0);
    EXPECT_EQ(root.RechercheIQRigidBodyByIdent("crane", true, false), c);
    EXPECT_TRUE(messages.empty());
}

TEST_F(BodyFixture, PartsAndOrphanNodes) {
    // Orphan hangs on the attachment node, which is not on the body, so it is left out with one
    // warning. The other nodes are listed in order: reference, A, B, OnA, OnOnA.
    t_CST_PTD* a = PTD("A", reference, {0, 0, 1});
    t_CST_PTD* b = PTD("B", reference, {0, 0, 2});
    t_CST_PTD* onA = PTD("OnA", a, {1, 0, 0});
    t_CST_PTD* orphan = PTD("Orphan", attachment, {1, 0, 0});
    t_CST_PTD* onOnA = PTD("OnOnA", onA, {0, 1, 0});
    t_CST_listeObject firstPart(Ownership::References), following(Ownership::References);
    firstPart.AjouterCST(a);
    firstPart.AjouterCST(rotation);  // not a PTD: ignored
    firstPart.AjouterCST(b);
    following.AjouterCST(onA);
    following.AjouterCST(orphan);
    following.AjouterCST(onOnA);
    t_liste_polygone_3d polys;
    auto poly = std::make_unique<t_polygone_3d>();
    poly->ajouter({0, 0, 0});
    poly->ajouter({0, 0, 3});
    polys.ajouter(std::move(poly));
    t_CST_IQRigidBody* c = CreerIQRigidBody(attachment, reference, firstPart, &following, 1, {}, {}, {}, 0.0f,
                                            {}, &polys, "Spreader", 7, root);
    EXPECT_EQ(c->listePTS, (std::vector<t_element3D*>{reference, a, b, onA, onOnA}));
    ASSERT_EQ(c->Parts.Count(), 3);
    // The first part is {0, 1, 2} (reference, A, B). Each later PTD gives a part with its parent's
    // index and its own: OnA on A gives {1, 3}, and OnOnA on OnA gives {3, 4}.
    EXPECT_EQ(Values(c->Parts.get_liste(0)), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(Values(c->Parts.get_liste(1)), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(Values(c->Parts.get_liste(2)), (std::vector<std::int32_t>{3, 4}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Warning, Orphen node! (Elem: Spreader)");
    ASSERT_EQ(c->ListePolysGeneratrices3D.Count(), 1);
    EXPECT_EQ(polys.Count(), 1);  // copied, not taken

    // A tree copy keeps the body and points it at the copied nodes.
    auto copy = root.CopyTree();
    auto* cc = copy->RechercheIQRigidBodyByIdent("Spreader", true, false);
    ASSERT_NE(cc, nullptr);
    ASSERT_NE(cc, c);
    ASSERT_EQ(cc->listePTS.size(), 5u);
    // In the tree copy, the body's node and attachment pointers lead to the copied nodes found by
    // the same names.
    EXPECT_EQ(cc->listePTS[1], copy->RecherchePTDByIdent("A", true, false));
    EXPECT_EQ(cc->PTSConnectedTo, copy->RecherchePTDPTSByIdent("Attach", true, false, false));
    EXPECT_EQ(cc->Parts.Count(), 3);
    EXPECT_EQ(cc->ListePolysGeneratrices3D.Count(), 1);
    // A single body's copy keeps its fields and shares its references.
    auto alone = c->get_copy();
    auto* cs = dynamic_cast<t_CST_IQRigidBody*>(alone.get());
    ASSERT_NE(cs, nullptr);
    // get_copy keeps the same node pointers as the original body.
    EXPECT_EQ(cs->listePTS, c->listePTS);
    EXPECT_EQ(cs->Parts.Count(), 3);
    EXPECT_TRUE(cs->ReleaseY);
}

TEST_F(BodyFixture, NodesForAPolyline) {
    t_CST_PTD* upper = PTD("Top", reference, {0, 0, 2});  // at (0, 0, 3)
    t_CST_listeObject firstPart(Ownership::References);
    firstPart.AjouterCST(upper);
    t_CST_IQRigidBody* c = CreerIQRigidBody(attachment, reference, firstPart, nullptr, 0, {}, {}, {}, 0.0f,
                                            {}, nullptr, "Body", 0, root);
    c->set_identificateur("BodyId");
    t_polygone_3d rail;
    // Each rail point is hung on a body node: z 0.9 and 2.0 on the reference at z 1, and z 3.2 on
    // Top at z 3. Each offset is set so that the absolute position lands on the rail point.
    rail.ajouter({0.1f, 0, 0.9f});
    rail.ajouter({0.2f, 0, 2.0f});
    rail.ajouter({0.3f, 0, 3.2f});
    t_CST_listeObject result(Ownership::References);
    AjouterPTDsCorpsRigide(result, *c, rail, "Track");
    ASSERT_EQ(result.Count(), 3);
    const t_element3D* expectedValues[] = {reference, reference, upper};
    for (int i = 0; i < 3; ++i) {
        auto* d = dynamic_cast<t_CST_PTD*>(result.Element(i));
        ASSERT_NE(d, nullptr);
        const std::string name = "Track_" + std::to_string(i);
        EXPECT_EQ(d->nomsCST, (t_liste_lignes{name, "iq_" + name}));
        EXPECT_EQ(d->source, "BodyId");
        EXPECT_EQ(d->IQ_PTD_Mode, IQPTDMode_RigidBody);
        EXPECT_EQ(d->lienP, expectedValues[i]) << i;
        ExpectVec(GetPosAbsoluePointCST(d), rail.get_element(i));
    }
    // The first new PTD, hung on the reference, takes the reference's associated rotation node as
    // lienPr.
    EXPECT_EQ(static_cast<t_CST_PTD*>(result.Element(0))->lienPr, rotation);
    ASSERT_EQ(c->Parts.Count(), 2);
    // The body already held the reference and Top at indices 0 and 1, so the three new PTDs are 2,
    // 3 and 4, grouped in one new part.
    EXPECT_EQ(Values(c->Parts.get_liste(1)), (std::vector<std::int32_t>{2, 3, 4}));
    // The result list holds only references, so the new PTDs are handed to the tree to be owned
    // and freed.
    for (int i = 0; i < result.Count(); ++i) root.AjouterCST(result.Element(i));  // the tree owns them

    // No candidate: an empty part.
    t_CST_IQRigidBody empty;
    t_CST_listeObject result2(Ownership::References);
    // A body with no nodes gets no PTDs, yet one empty part is still added.
    AjouterPTDsCorpsRigide(result2, empty, rail, "X");
    EXPECT_EQ(result2.Count(), 0);
    ASSERT_EQ(empty.Parts.Count(), 1);
    EXPECT_EQ(empty.Parts.get_liste(0).Count(), 0);
}

TEST(CorpsRigide, LocalFrameOnAPolyline) {
    t_CST_PTS node;
    node.Pos = {1.1f, 0.2f, 0};
    t_polygone_3d poly;
    poly.ajouter({0, 0, 0});
    poly.ajouter({1, 0, 0});
    poly.ajouter({2, 0, 0});
    t_liste_vect3 tangents, axes2, axes3;
    for (int i = 0; i < 3; ++i) {
        tangents.ajouter({0, 0, 1});  // not used: the tangent comes from the polyline
        axes2.ajouter({0, 1, 0.5f});
        axes3.ajouter({0, 0, 0});
    }
    t_vect3 X{}, Y{}, Z{};
    // X is the polyline's direction at the node, (1, 0, 0). Y is the second axis (0, 1, 0.5)
    // normalised to (0, 0.894, 0.447). Z = X × Y = (0, -0.447, 0.894).
    RepereLocalSurPolyligne(&node, poly, tangents, axes2, axes3, X, Y, Z);
    ExpectVec(X, {1, 0, 0});
    ExpectVec(Z, {0, -0.4472136f, 0.8944272f});
    ExpectVec(Y, {0, 0.8944272f, 0.4472136f});
    // A second axis along the tangent gives zero axes.
    t_liste_vect3 parallel;
    // A second axis along X makes the cross product zero, so Y and Z both come out as zero
    // vectors.
    for (int i = 0; i < 3; ++i) parallel.ajouter({2, 0, 0});
    RepereLocalSurPolyligne(&node, poly, tangents, parallel, axes3, X, Y, Z);
    ExpectVec(Z, {0, 0, 0});
    ExpectVec(Y, {0, 0, 0});
}

}  // namespace
