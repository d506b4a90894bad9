// Induced anchorages placed on a deformed rig model, and the drawing meshes
// of the structural entities.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/mat44.h"
#include "foundation/user_message.h"
#include "rig/structural_anchorage.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"

namespace {

// Checks each of the three components within an absolute tolerance, which is 1e-5 unless given.
void ExpectVec(const t_vect3& a, const t_vect3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a[0], b[0], eps);
    EXPECT_NEAR(a[1], b[1], eps);
    EXPECT_NEAR(a[2], b[2], eps);
}

// Fixture with a fixed node at the origin (index 0) and a dependent node under the Mast/Hound name
// for MT_EF, hung on it 10 m along the solver's -y. User messages are collected in messages.
struct DeformedRig : testing::Test {
    t_CST_listeObject root;
    t_CST_PTS* base = nullptr;
    t_CST_PTD* anchorage = nullptr;
    std::vector<std::string> messages;
    void SetUp() override {
        root.topliste = &root;
        base = new t_CST_PTS();
        base->Pos = {0, 0, 0};
        base->indice = 0;
        root.AjouterCST(base);
        anchorage = new t_CST_PTD();
        anchorage->SetNomCST(ConstruireNomCST("Mast", "Hound", MT_EF));
        anchorage->lienP = base;
        anchorage->f_Pos = {0, -10, 0};  // 10 m up in the solver's axes of EF
        anchorage->indice = 1;
        root.AjouterCST(anchorage);
        tv::SetUserMessageHook([this](const std::string& m) { messages.push_back(m); });
    }
    // The hook's lambda captures this, so the hook is removed before the fixture and its messages
    // vector are destroyed.
    void TearDown() override { tv::SetUserMessageHook(nullptr); }
};

TEST_F(DeformedRig, FromTheModelWithAndWithoutRotationNode) {
    const t_mat44 P = MatriceMiseEnPlaceCST(MT_EF, false);
    // No result list is given, so the anchorage's own offset, (0,-10,0) in EF solver axes, comes
    // back through the placement matrix as 10 m along the rig's z.
    auto r = PlacerAncrageSurRigDeforme("Hound", mat44_identite, nullptr, nullptr, &root, nullptr, P, MT_EF,
                                        true, "Mast", "t_Mat");
    ASSERT_TRUE(r.found);
    ExpectVec(r.position, {0, 0, 10});  // 10 m up the mast in rig axes
    // Only this first call reports the missing rotation node. The two failing lookups below, an
    // unknown reference name and a null tree, add no message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Admin: t_Mat.AjouterAncrageInduit / l_CST_PTS_Rot=nil");
    EXPECT_FALSE(PlacerAncrageSurRigDeforme("Spreader", mat44_identite, nullptr, nullptr, &root, nullptr, P,
                                            MT_EF, true, "Mast", "t_Mat")
                     .found);
    EXPECT_FALSE(PlacerAncrageSurRigDeforme("Hound", mat44_identite, nullptr, nullptr, nullptr, nullptr, P,
                                            MT_EF, true, "Mast", "t_Mat")
                     .found);
}

TEST_F(DeformedRig, SolverQuaternionIsCarriedBackAsAnAxialVector) {
    // A quarter turn about the solver's z axis; EF's solver z is the rig's -y.
    const float s = std::sqrt(0.5f);
    t_liste_PointsAndQuats result;
    // The point is filed under index 1, the anchorage's, and the quaternion under index 0, the
    // base's. The fast-lookup index is built once both are in.
    result.AjouterPoint({0, -10, 0}, 1);
    result.AjouterQuat({s, 0, 0, s}, 0);  // only the reference node has one
    result.BuildListeIndicesPourRechercheRapide();
    for (t_modelType mt : {MT_EF, MT_IQ}) {
        // For MT_IQ the anchorage is renamed with that type's naming, so the lookup of Hound still
        // finds it.
        if (mt == MT_IQ) anchorage->SetNomCST(ConstruireNomCST("Mast", "Hound", MT_IQ));
        const t_mat44 P = MatriceMiseEnPlaceCST(mt, false);
        auto r = PlacerAncrageSurRigDeforme("Hound", mat44_identite, nullptr, nullptr, &root, &result, P, mt,
                                            true, "Mast", "t_Mat");
        ASSERT_TRUE(r.found);
        // The rig-axis rotation turns the solver's x axis (mapped to rig axes)
        // onto the solver's y axis (mapped to rig axes).
        t_mat44 inv = mat44_identite;
        // inv maps solver axes back to rig axes, so x and y below are the solver's axes expressed
        // in rig axes.
        mat44_inverser(P, inv);
        t_vect3 x{}, y{}, rx{};
        mat44_transformer_point(inv, {1, 0, 0}, x);
        mat44_transformer_point(inv, {0, 1, 0}, y);
        mat44_transformer_point(r.rotation, x, rx);
        ExpectVec(rx, y);
    }
    // With a result list given, neither pass reports a message, unlike the call without one in the
    // previous test.
    EXPECT_TRUE(messages.empty());
}

TEST(Maillages, NodesBeamsCablesAndTriangles) {
    t_CST_PTS a, b, rot;
    b.Pos = {0, 0, 4};
    rot.Nature = NPTS_Rot;
    // After Recalculer3D a plain node draws one internal point and a rotation node draws none.
    a.Recalculer3D();
    EXPECT_EQ(a.PointsInt().Count(), 1);
    rot.Recalculer3D();
    EXPECT_EQ(rot.PointsInt().Count(), 0);
    t_CST_PTD d;
    d.lienP = &b;
    d.f_Pos = {1, 0, 0};
    d.Recalculer3D();
    EXPECT_EQ(d.Noeuds().Count(), 2);
    EXPECT_EQ(d.couleur(), (t_coulRGB{255, 127, 0}));
    t_CST_SFT c;
    c.lienP1 = &a;
    c.PtsIntermediaires = {&d};
    c.lienP2 = &b;
    // The cable a, d, b gives three nodes (its ends and the intermediate) and two meshes, one per
    // span.
    c.Recalculer3D();
    EXPECT_EQ(c.Noeuds().Count(), 3);
    EXPECT_EQ(c.Mailles().Count(), 2);
    EXPECT_EQ(c.couleur(), (t_coulRGB{0, 0, 255}));
    t_CST_T3L t;
    t.tempPosP2 = {1, 0, 0};
    t.tempPosP3 = {0, 1, 0};
    t.tempPosP4 = {-1, 0, 0};
    t.lienP4 = &a;
    // The triangle element, with its three temporary positions and lienP4, gives four nodes and
    // two meshes.
    t.Recalculer3D();
    EXPECT_EQ(t.Noeuds().Count(), 4);
    EXPECT_EQ(t.Mailles().Count(), 2);
    EXPECT_EQ(t.couleur(), (t_coulRGB{255, 0, 255}));
}

}  // namespace
