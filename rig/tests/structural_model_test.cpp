// The structural model: nodes and their reference chains, the tree searches,
// property strings, section interpolation, cloths, tree copies, the build
// tracker and its sail records.

#include <gtest/gtest.h>

#include <cmath>

#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"
#include "rig/tests/structural_test_support.h"
#include "testsupport/fuzz_replay.h"

namespace {

using tv::test::AddEntity;
using tv::test::ExpectVec;

// ---- Nodes ----

struct NodesFixture : testing::Test {
    t_CST_listeObject root;
    t_CST_PTS* pts = nullptr;
    t_CST_PTD* ptd = nullptr;
    t_CST_PTS* rot = nullptr;
    void SetUp() override {
        // The root is its own top list, so searches asked to start from the top begin here.
        root.topliste = &root;
        pts = AddEntity<t_CST_PTS>(root, "BASE");
        pts->Pos = {0, 0, 5};
        ptd = AddEntity<t_CST_PTD>(root, "TIP");
        ptd->lienP = pts;
        ptd->f_Pos = {1, 0, 0};
        rot = AddEntity<t_CST_PTS>(root, "ROT");
        rot->Nature = NPTS_Rot;
        // A rotation node's Pos is a rotation vector. With {0, 0, 1}, the offset (1, 0, 0) turns
        // into (-1, 0, 0) in the assertions below.
        rot->Pos = {0, 0, 1};  // half turn about z
    }
};

// With no rotation, the absolute position is BASE + offset = (0, 0, 5) + (1, 0, 0). With ROT, the
// offset is turned first, giving (-1, 0, 5). SetPos with true maps the given absolute-frame vector
// back through the half turn, so (0, 1, 0) is stored as (0, -1, 0). With false, the vector is
// stored as given.
TEST_F(NodesFixture, AbsolutePositionAlongTheChain) {
    ExpectVec(GetPosAbsoluePointCST(ptd), {1, 0, 5});
    ptd->lienPr = rot;
    ExpectVec(GetPosAbsoluePointCST(ptd), {-1, 0, 5});
    ptd->SetPos({0, 1, 0}, true);
    ExpectVec(ptd->GetPos(), {0, -1, 0});
    ptd->SetPos({0, 1, 0}, false);
    ExpectVec(ptd->GetPos(), {0, 1, 0});
    // A null node yields the zero vector, and a rotation node yields its own Pos. GetPTSRacine
    // follows lienP back to the PTS at the head of the chain.
    ExpectVec(GetPosAbsoluePointCST(nullptr), {0, 0, 0});
    ExpectVec(GetPosAbsoluePointCST(rot), {0, 0, 1});
    EXPECT_EQ(GetPTSRacine(ptd), pts);
}

TEST_F(NodesFixture, OrientationThroughReferencesAndRoundingNeverGivesNaN) {
    // The reference's rotation node turns a dependent node that has none.
    pts->lienPAssoc = rot;
    ExpectVec(GetPosAbsoluePointCST(ptd), {-1, 0, 5});
    bool found = false;
    GetQuaternionReferencePTD(ptd, found);
    EXPECT_TRUE(found);
    // A vector part a hair longer than 1.
    const t_vect4 q = QuaternionFromCSTVector({0.0f, 0.0f, 1.0000001f});
    EXPECT_FALSE(std::isnan(q[0]));
    EXPECT_EQ(q[0], 0.0f);
}

// Chains that loop, whether directly, after a detour or onto themselves, give the zero position.
// They report no reference quaternion and no root PTS, and they do not hang.
TEST_F(NodesFixture, CyclicChainEnds) {
    auto* a = AddEntity<t_CST_PTD>(root, "A");
    auto* b = AddEntity<t_CST_PTD>(root, "B");
    a->lienP = b;
    b->lienP = a;
    a->f_Pos = {1, 0, 0};
    b->f_Pos = {0, 1, 0};
    ExpectVec(GetPosAbsoluePointCST(a), {0, 0, 0});
    // A chain that runs into a cycle further on.
    auto* c = AddEntity<t_CST_PTD>(root, "C");
    c->lienP = a;
    ExpectVec(GetPosAbsoluePointCST(c), {0, 0, 0});
    auto* self = AddEntity<t_CST_PTD>(root, "SELF");
    self->lienP = self;
    ExpectVec(GetPosAbsoluePointCST(self), {0, 0, 0});
    bool found = true;
    GetQuaternionReferencePTD(a, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(GetPTSRacine(a), nullptr);
    a->lienPr = rot;
    b->lienPr = rot;
    // Shortening under NASTRAN must stop on the loop and leave both the link and the stored offset
    // as they were.
    a->CheckLiensPTDRecurse(MT_NASTRAN);  // ends, leaves a cycle as a cycle
    EXPECT_EQ(a->lienP, b);
    ExpectVec(a->GetPos(), {1, 0, 0});
}

// The integer after "_TYPE" in the name is stored in both type fields, and a minus sign is kept. A
// non-numeric suffix ("B") or no marker at all gives 99.
TEST(NoeudsTypes, PointTypeFromNames) {
    struct Case {
        const char* name;
        int expected;
    };
    for (const Case& c : {Case{"MAST - AEROPT_LUFF_TYPE2", 2}, Case{"X - AEROPT_A_TYPEB", 99},
                          Case{"PLAIN", 99}, Case{"S - AEROPT_CLEW_TYPE-3", -3}}) {
        t_CST_PTD d;
        d.SetNomCST(c.name);
        d.GetTypePointFromNomCST();
        EXPECT_EQ(d.typePointTW, c.expected) << c.name;
        EXPECT_EQ(d.typePointTWAero, c.expected) << c.name;
    }
}

// D3 → D2 → D1 → BASE all share ROT. IQ keeps the chain as built. NASTRAN hangs D3 straight on
// BASE and sums the three offsets, all in the same rotated frame: (1, 0, 0) + (0, 2, 0) + (0, 0,
// 3) = (1, 2, 3).
TEST_F(NodesFixture, ChainShorteningDependsOnTheSolver) {
    auto* d1 = AddEntity<t_CST_PTD>(root, "D1");
    d1->lienP = pts;
    d1->lienPr = rot;
    d1->f_Pos = {1, 0, 0};
    auto* d2 = AddEntity<t_CST_PTD>(root, "D2");
    d2->lienP = d1;
    d2->lienPr = rot;
    d2->f_Pos = {0, 2, 0};
    auto* d3 = AddEntity<t_CST_PTD>(root, "D3");
    d3->lienP = d2;
    d3->lienPr = rot;
    d3->f_Pos = {0, 0, 3};
    d3->CheckLiensPTDRecurse(MT_IQ);
    EXPECT_EQ(d3->lienP, d2);
    d3->CheckLiensPTDRecurse(MT_NASTRAN);
    EXPECT_EQ(d3->lienP, pts);
    ExpectVec(d3->GetPos(), {1, 2, 3});
}

TEST(NoeudsNoms, NamesAndBlocking) {
    t_CST_PTS s;
    s.SetNomCST("a");
    // "A" differs from "a" only in case and does not appear in the merged names. The merged form
    // quotes each name. identificateur ends each name with a newline.
    s.AddNomCST("A");
    s.AddNomCST("b");
    EXPECT_EQ(s.GetNomCSTMerged(), "\"a\" \"b\"");
    EXPECT_EQ(s.identificateur(), "a\nb\n");
    // With Liberte 0, any blocked axis creates the IQ rotation-blocking record, and all three
    // false removes it. With Liberte 1, a PTS gets no record even with every axis blocked. A PTD
    // gets one from the same call.
    s.Liberte = 0;
    DefinirBlocageRotationPoint(&s, vect3_X, vect3_Y, vect3_Z, true, false, false);
    ASSERT_NE(s.blocageRotPoint_IQ, nullptr);
    EXPECT_FALSE(s.blocageRotPoint_IQ->BlocageAxeLocalY);
    DefinirBlocageRotationPoint(&s, vect3_X, vect3_Y, vect3_Z, false, false, false);
    EXPECT_EQ(s.blocageRotPoint_IQ, nullptr);
    s.Liberte = 1;
    DefinirBlocageRotationPoint(&s, vect3_X, vect3_Y, vect3_Z, true, true, true);
    EXPECT_EQ(s.blocageRotPoint_IQ, nullptr);
    t_CST_PTD d;
    DefinirBlocageRotationPoint(&d, vect3_X, vect3_Y, vect3_Z, true, true, true);
    EXPECT_NE(d.blocageRotPoint_IQ, nullptr);
}

// ---- Searches ----

struct TreeFixture : testing::Test {
    t_CST_listeObject root;
    t_CST_listeObject* branch = nullptr;
    void SetUp() override {
        root.topliste = &root;
        // The root name the tracker also gives its own root.
        root.nomCST = "***ROOT***";
        branch = new t_CST_listeObject();
        root.AjouterCST(branch);
        AddEntity<t_CST_PRL>(*branch, "K");
        // The names include quoted multi-name strings, a near miss ("kx"), an "iq_" prefix with
        // and without quotes, a trailing bracket comment and a rotation node with index 7. These
        // drive the identifier rules tested below.
        AddEntity<t_CST_PRL>(*branch, "\"a\" \"k\"");
        AddEntity<t_CST_PRL>(*branch, "\"iq_k\"");
        AddEntity<t_CST_PRL>(*branch, "kx");
        AddEntity<t_CST_PRL>(*branch, "iq_k");
        AddEntity<t_CST_PTD>(*branch, "HOUND [!--note]");
        AddEntity<t_CST_PTD>(*branch, "iq_spreader");
        auto* r = AddEntity<t_CST_PTS>(*branch, "ROTNODE");
        r->Nature = NPTS_Rot;
        r->indice = 7;
    }
};

// The search ident is trimmed, and "K" matches regardless of case. Three of the five beams match:
// the first is "K" and the third is the quoted "iq_k".
TEST_F(TreeFixture, BeamNameRuleAndFromTop) {
    t_CST_listeObject result(Ownership::References);
    root.RecherchePRLByIdent(" k ", true, false, result);
    ASSERT_EQ(result.Count(), 3);
    EXPECT_EQ(static_cast<t_CST_PRL*>(result.Element(0))->nomCST, "K");
    EXPECT_EQ(static_cast<t_CST_PRL*>(result.Element(2))->nomCST, "\"iq_k\"");
    t_CST_listeObject result2(Ownership::References);
    // The arguments after the ident are recursion and start-from-top. From the branch,
    // start-from-top moves the search to the root. Without recursion, the root's direct children
    // hold no beam, so nothing is found.
    branch->RecherchePRLByIdent("k", false, true, result2);  // moved to the top, recursion off
    EXPECT_EQ(result2.Count(), 0);
    branch->RecherchePRLByIdent("k", true, true, result2);
    EXPECT_EQ(result2.Count(), 3);
    // Without a top, only the list itself.
    t_CST_listeObject single;
    AddEntity<t_CST_PRL>(single, "k");
    t_CST_listeObject result3(Ownership::References);
    single.RecherchePRLByIdent("k", true, true, result3);
    EXPECT_EQ(result3.Count(), 1);
}

TEST_F(TreeFixture, NodeIdentifiersCommentsAndIqPrefix) {
    // The "[!--note]" comment is ignored when matching, so "hound" finds "HOUND [!--note]".
    // "spreader" finds "iq_spreader" only when the last flag allows the "iq_" prefix.
    EXPECT_NE(root.RecherchePTDPTSByIdent("hound", true, false, false), nullptr);
    EXPECT_EQ(root.RecherchePTDPTSByIdent("spreader", true, false, false), nullptr);
    EXPECT_NE(root.RecherchePTDPTSByIdent("spreader", true, false, true), nullptr);
    // A rotation node is not returned by ident, yet the index searches do find it by its indice 7.
    // -1 matches nothing.
    EXPECT_EQ(root.RecherchePTDPTSByIdent("ROTNODE", true, false, false), nullptr);
    EXPECT_NE(root.RecherchePTDPTSByIndice(7, true, false, false), nullptr);
    EXPECT_NE(root.RecherchePTSByIndice(7, true, false), nullptr);
    EXPECT_EQ(root.RecherchePTDPTSByIndice(-1, true, false, false), nullptr);
    t_CST_listeObject result(Ownership::References);
    root.RecherchePTDPTSByPartialIdent("rotn", true, false, result);
    EXPECT_EQ(result.Count(), 1);
    // The bracketed comment is cut out and the spaces around it collapse to one. An unclosed
    // "[!--" drops the rest of the name.
    EXPECT_EQ(RetirerCommentaireNomCST("A [!--x] B"), "A B");
    EXPECT_EQ(RetirerCommentaireNomCST("A [!--x"), "A");
}

TEST_F(TreeFixture, DirectChildrenWinAndCleanUp) {
    auto* upper = AddEntity<t_CST_TIS>(root);
    upper->NomCST = "Cloth";
    // Starting from the branch with start-from-top, the empty ident still reaches the cloth that
    // hangs directly under the root.
    EXPECT_EQ(branch->RechercheTISByIdent("", true, true), upper);
    auto* empty = new t_CST_listeObject();
    empty->AjouterCST(new t_CST_listeObject());
    root.AjouterCST(empty);
    // The nested empty branches are removed as a whole. Only the original branch and the cloth
    // stay, so the count is 2.
    root.retirerBranchesVides();
    EXPECT_EQ(root.Count(), 2);
    t_CST_listeObject list(Ownership::References);
    list.AjouterCST(upper);
    list.AjouterCST(branch);
    list.AjouterCST(upper);
    // The repeated pointer to the cloth is dropped, and first occurrences keep their place.
    list.retirerDoublons();
    EXPECT_EQ(list.Count(), 2);
    t_CST_listeObject nothing(Ownership::References);
    root.FillListeGLD(nothing, true, false);
    EXPECT_EQ(nothing.Count(), 0);
}

// The triangle has A(0, 0, 0), B(3, 0, 0) and C(0, 3, 7). Its barycentre is the mean of the
// corners: (1, 1, 7/3).
TEST(ArbreGeometrie, NearestTriangleNodeAndHighestPoint) {
    t_CST_listeObject root;
    auto* a = AddEntity<t_CST_PTS>(root, "A");
    auto* b = AddEntity<t_CST_PTS>(root, "B");
    auto* c = AddEntity<t_CST_PTS>(root, "C");
    a->Pos = {0, 0, 0};
    b->Pos = {3, 0, 0};
    c->Pos = {0, 3, 7};
    auto* t = AddEntity<t_CST_T3L>(root);
    t->lienP1 = a;
    t->lienP2 = b;
    t->lienP3 = c;
    float d = 0;
    // High above the triangle the search returns null, but the distance output is still written,
    // here 0.2.
    EXPECT_EQ(root.RechercheT3LPlusProchePoint({1, 1, 50}, d), nullptr);
    EXPECT_FLOAT_EQ(d, 0.2f);
    // Beyond the edge AB, 0.1 away: found through the edge distance.
    EXPECT_EQ(root.RechercheT3LPlusProchePoint({1.5f, -0.1f, 0}, d), t);
    EXPECT_NEAR(d, 0.1f, 1e-5f);
    ExpectVec(t->get_BaryCentre(), {1, 1, 7.0f / 3.0f});
    float d2 = 1e10f;
    // d2 starts large, and B at x 3 is the node nearest to x 2.9. The highest point of the rig is
    // C's z of 7.
    EXPECT_EQ(root.RecherchePTSPlusProche({2.9f, 0, 0}, d2, true, false), b);
    EXPECT_FLOAT_EQ(root.CalculerHauteurPtLePlusHautDuRig(), 7.0f);
}

// ---- Property strings ----

TEST(ProprietesTexte, WriteAndRead) {
    std::string s;
    t_CST_SCM scm;
    // Each field is written with ';' after it. The cloth's string ends with its description in
    // brackets instead.
    scm.SavePropToString(s);
    EXPECT_EQ(s, "73500000.000;76000.000;76000.000;140000.000;0.001;0.500;0.500;");
    t_CST_LSN lsn;
    lsn.SavePropToString(s);
    EXPECT_EQ(s, "10000000000.000;");
    t_CST_TIS tis;
    tis.SavePropToString(s);
    EXPECT_EQ(
        s,
        "0.030;0.001000;1691484.00;304945.09;0.00;304945.09;1691484.00;0.00;0.00;0.00;355769.19;[default]");

    t_CST_PRL prl;
    prl.AverageSectionI2 = 3e-8f;
    prl.YoungModulusGPa = 70;
    // Only two fields are given. They are scaled by 1e-4 and 1e-8 respectively (1.5 → 1.5e-4, 2.5
    // → 2.5e-8), and the fields not present keep their values.
    prl.LoadPropFromString("1.5;2.5;");
    EXPECT_FLOAT_EQ(prl.AverageSectionArea, 1.5e-4f);
    EXPECT_FLOAT_EQ(prl.AverageSectionI1, 2.5e-8f);
    EXPECT_FLOAT_EQ(prl.AverageSectionI2, 3e-8f);  // not read: unchanged
    EXPECT_FLOAT_EQ(prl.YoungModulusGPa, 70.0f);

    // A small value survives the round trip.
    t_CST_TFL tfl;
    // 9.82e-10 must be written with enough precision to be read back exactly, not rounded to zero
    // by a fixed count of decimals.
    tfl.TorsionalConstant = 9.82e-10f;
    tfl.SectionArea = 1.25e-5f;
    tfl.SavePropToString(s);
    t_CST_TFL reread;
    reread.LoadPropFromString(s);
    EXPECT_EQ(reread.TorsionalConstant, tfl.TorsionalConstant);
    EXPECT_NEAR(reread.SectionArea, tfl.SectionArea, 1e-10f);
    EXPECT_EQ(reread.RayonExt, tfl.RayonExt);

    // Garbage leaves the fields unchanged.
    t_CST_SCM g;
    // Tokens that do not parse leave every field at its default; ES stays 73500000.
    g.LoadPropFromString("abc;;x");
    EXPECT_EQ(g.ES, 73500000.0);
}

TEST(ProprietesTexte, ClothDescription) {
    t_CST_TIS t;
    // A ';' in the description becomes ',', so it cannot split the property string. On save, inner
    // brackets become braces so that the closing bracket of the field is unambiguous. After a
    // reload the braces stay.
    t.set_Descriptif("a;b[c]");
    EXPECT_EQ(t.Descriptif(), "a,b[c]");
    std::string s;
    t.SavePropToString(s);
    EXPECT_TRUE(s.ends_with(";[a,b{c}]"));
    t_CST_TIS r;
    r.LoadPropFromString(s);
    EXPECT_EQ(r.Descriptif(), "a,b{c}");
    // A string without the bracketed field clears the description. Its first number is still read
    // as the surface mass.
    r.LoadPropFromString("0.1;0.2;");
    EXPECT_EQ(r.Descriptif(), "");
    EXPECT_FLOAT_EQ(r.MasseSurfaciqueKgM2, 0.1f);
}

// ---- Measures ----

TEST(Mesures, CableStiffnessAndSections) {
    t_CST_PTS a, b;
    b.Pos = {3, 4, 0};
    t_CST_SFT c;
    c.lienP1 = &a;
    c.lienP2 = &b;
    c.deltaIni = 0.5f;
    // The node distance is |(3, 4, 0)| = 5. The false variant adds deltaIni, giving 5.5; the true
    // variant gives the bare 5.
    EXPECT_FLOAT_EQ(LongueurSFT(c, false), 5.5f);
    EXPECT_FLOAT_EQ(LongueurSFT(c, true), 5.0f);
    t_SuiviModelFile tracker(MT_EF, 1, false);
    tracker.f_BoatLengthFeet = 30;
    // For a 30-foot boat the default link stiffness is 1e9.
    EXPECT_FLOAT_EQ(RaideurLSNParDefaut(tracker), 1e9f);
    t_CST_SCM s;
    s.ES = s.EIy = s.EIz = s.GJ = 0;
    // Stiffness data counts as valid as soon as one of ES, EIy, EIz or GJ is non-zero.
    EXPECT_FALSE(s.IsStiffnessDataValid());
    s.GJ = 1;
    EXPECT_TRUE(s.IsStiffnessDataValid());
    t_CST_SCM s2(s);
    // The comparison includes Ml, so changing it alone makes the two differ.
    EXPECT_TRUE(SCMIdentiques(s, s2, true));
    s2.Ml = 0.002f;
    EXPECT_FALSE(SCMIdentiques(s, s2, true));
}

TEST(Mesures, SectionInterpolation) {
    t_sectionProperties s1 = k_sectionPropertiesDefaut, s2 = k_sectionPropertiesDefaut;
    s1.Sec_Height = 0;
    s2.Sec_Height = 10;
    s1.Sec_EIy = s1.Sec_EIz = s1.Sec_GJ = 100;
    s2.Sec_EIy = s2.Sec_EIz = s2.Sec_GJ = 300;
    s1.Sec_Area = 2;
    s2.Sec_Area = 4;
    s1.Sec_I12 = 5;
    const t_vect2 dim{0.1f, 0.2f};
    // At height 5 between stations at 0 and 10, with equal dimensions, the values are plain linear
    // means: EIy (100 + 300) / 2 = 150 and area (2 + 4) / 2 = 3. I12 comes out 0, and the height
    // is the one asked for.
    const auto r = InterpolerSectionProperties(false, s1, s2, 5, 0, 10, dim, dim, dim);
    EXPECT_NEAR(r.Sec_EIy, 150.0, 1e-3);
    EXPECT_NEAR(r.Sec_Area, 3.0f, 1e-5f);
    EXPECT_EQ(r.Sec_I12, 0.0f);
    EXPECT_EQ(r.Sec_Height, 5.0f);
    // A zero first dimension at the station being computed must not yield infinities or NaN.
    const auto z = InterpolerSectionProperties(false, s1, s2, 5, 0, 10, {0, 0.2f}, {0, 0.2f}, dim);
    for (double v : {double(z.Sec_Area), double(z.Sec_I1), z.Sec_EIy, z.Sec_EIz, z.Sec_GJ})
        EXPECT_TRUE(std::isfinite(v));
    // At height 12, above the upper station, the upper value 300 is returned. With the first
    // argument true, the lower station's 100 is returned at height 5.
    EXPECT_EQ(InterpolerSectionProperties(false, s1, s2, 12, 0, 10, dim, dim, dim).Sec_EIy, 300.0);
    EXPECT_EQ(InterpolerSectionProperties(true, s1, s2, 5, 0, 10, dim, dim, dim).Sec_EIy, 100.0);
}

// A solid aluminium tube (E 70 GPa, G 26 GPa) tapering from 120 x 80 mm at
// 0 m to 80 x 50 mm at 10 m, with each station's stiffness that of its
// rectangle: the ratio moment / stiffness is 1 / E at both stations, so the
// stiffness at any height is that of the rectangle there, not the linear
// mean of the two stations (208367 for EIy at mid-height).
TEST(Mesures, SectionStiffnessOfATaperedAluminiumTube) {
    const double E = 70e9, G = 26e9;
    // These are second moments of a solid w × d rectangle about its two axes. GJ below uses their
    // sum, the polar moment.
    const auto Iy = [](double w, double d) { return w * d * d * d / 12; };
    const auto Iz = [](double w, double d) { return d * w * w * w / 12; };
    const auto station = [&](float h, double w, double d) {
        t_sectionProperties s = k_sectionPropertiesDefaut;
        s.Sec_Height = h;
        s.Sec_EIy = E * Iy(w, d);
        s.Sec_EIz = E * Iz(w, d);
        s.Sec_GJ = G * (Iy(w, d) + Iz(w, d));
        return s;
    };
    const t_sectionProperties lower = station(0, 0.12, 0.08), upper = station(10, 0.08, 0.05);
    for (const float h : {1.0f, 2.5f, 5.0f, 9.0f}) {
        SCOPED_TRACE(h);
        // The width and depth taper linearly: at h 5 they are 0.10 × 0.065, and at h 10 they are
        // 0.08 × 0.05.
        const double w = 0.12 - 0.004 * h, d = 0.08 - 0.003 * h;
        const auto r = InterpolerSectionProperties(false, lower, upper, h, 0, 10,
                                                   {static_cast<float>(w), static_cast<float>(d)},
                                                   {0.12f, 0.08f}, {0.08f, 0.05f});
        EXPECT_NEAR(r.Sec_EIy, E * Iy(w, d), 1e-3 * E * Iy(w, d));
        EXPECT_NEAR(r.Sec_EIz, E * Iz(w, d), 1e-3 * E * Iz(w, d));
        EXPECT_NEAR(r.Sec_GJ, G * (Iy(w, d) + Iz(w, d)), 1e-3 * G * (Iy(w, d) + Iz(w, d)));
    }
    // E·Iy at mid-height is 70e9 · 0.1 · 0.065³ / 12 = 160198. The linear mean of the stations,
    // (358400 + 58333) / 2 = 208367, would lie far outside the tolerance.
    EXPECT_NEAR(InterpolerSectionProperties(false, lower, upper, 5, 0, 10, {0.1f, 0.065f}, {0.12f, 0.08f},
                                            {0.08f, 0.05f})
                    .Sec_EIy,
                160198.0, 160.0);
    // Stations without dimensions: no moment to follow, the linear mean.
    EXPECT_NEAR(InterpolerSectionProperties(false, lower, upper, 5, 0, 10, {0, 0}, {0, 0}, {0, 0}).Sec_EIy,
                (lower.Sec_EIy + upper.Sec_EIy) / 2, 1e-6 * lower.Sec_EIy);
}

TEST(Tissu, MatrixChecksAndLayers) {
    t_CST_TIS t;
    // With E 1000, ν 0.3 and these inputs: MComp11 = 1000 / (1 - 0.09) · 1000 = 1098901.1, MComp12
    // = 0.3 · MComp11, and MComp33 = 1000 / (2 · 1.3) · 1000 = 384615.4.
    t.CalculerMatriceRaideurPourMatIsotrope(1000, 0.3f, 0.001f);
    EXPECT_NEAR(t.MComp11, 1098901.1f, 0.2f);
    EXPECT_NEAR(t.MComp12, 329670.3f, 0.1f);
    EXPECT_NEAR(t.MComp33, 384615.4f, 0.1f);
    t.MComp12 = 5;
    // A mismatch of 0.0005 between the mirrored terms still passes the symmetry check. A symmetric
    // pair of -1 terms makes the matrix invalid.
    t.MComp21 = 5.0005f;
    EXPECT_TRUE(t.CheckMatriceSymetriqueEtValide());
    t.MComp13 = t.MComp31 = -1;
    EXPECT_FALSE(t.CheckMatriceSymetriqueEtValide());
    t_CST_TIS d;
    // Doubling the layers doubles the thickness (0.001 → 0.002) and the stiffness terms, while the
    // Poisson ratio is unchanged.
    d.MultiplierCouches(2);
    EXPECT_FLOAT_EQ(d.Epaisseur, 0.002f);
    EXPECT_FLOAT_EQ(d.MComp11, 2 * 1691484.0f);
    EXPECT_FLOAT_EQ(d.IQ_Poisson, 0.3f);
}

// ---- Copies ----

TEST(Copies, TreeCopyKeepsClassesFieldsAndLinksInsideItself) {
    auto root = std::make_unique<t_CST_listeObject>();
    root->topliste = root.get();
    auto* b = new t_CST_listeObject();
    b->nomCST = "BR";
    root->AjouterCST(b);
    auto* cstNull = AddEntity<t_CST_NUL>(*b, "NUL");
    cstNull->source = "src";
    auto* p1 = AddEntity<t_CST_PTS>(*b, "P1");
    auto* p2 = AddEntity<t_CST_PTS>(*b, "P2");
    p2->Pos = {0, 0, 2};
    auto* lsn = AddEntity<t_CST_LSN>(*b, "L");
    lsn->lienP1 = p1;
    lsn->lienP2 = p2;
    lsn->raideurLiaison = 5;
    auto* prl = AddEntity<t_CST_PRL>(*b, "B");
    prl->lienP1 = p1;
    prl->lienP2 = p2;
    auto* tfl = AddEntity<t_CST_TFL>(*b, "T");
    tfl->RayonExt = 0.01f;
    auto* sft = AddEntity<t_CST_SFT>(*b, "S");
    sft->lienP1 = p1;
    sft->lienP2 = p2;
    sft->lienTFL = tfl;
    auto* tis = AddEntity<t_CST_TIS>(*b);
    auto* t3l = AddEntity<t_CST_T3L>(*b, "TRI");
    t3l->lienP1 = p1;
    t3l->lienP2 = p2;
    t3l->lienP3 = p1;
    t3l->Tissu = tis;
    t3l->listeFibreDansTriangle = std::make_unique<t_listeFibreDansTriangle>();
    t3l->listeFibreDansTriangle->ajouter(std::make_unique<t_FibreDansTriangle>());
    auto* voi = AddEntity<t_CST_VOI>(*b, "SAIL");
    voi->Pt_Tack = p1;
    voi->Nx = 3;

    // The copied branch's children keep the original order: 0 NUL, 1 P1, 2 P2, 3 LSN, 4 PRL, 5
    // TFL, 6 SFT, 7 TIS, 8 T3L, 9 VOI. Each link must point at the copy with the same index.
    auto copy = root->CopyTree();
    ASSERT_EQ(copy->Count(), 1);
    auto* cb = dynamic_cast<t_CST_listeObject*>(copy->Element(0));
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->nomCST, "BR");
    // The copied branch's top is the copied root, not the original one.
    EXPECT_EQ(cb->topliste, copy.get());
    ASSERT_EQ(cb->Count(), b->Count());
    for (int i = 0; i < b->Count(); ++i) EXPECT_EQ(cb->Element(i)->ClassName(), b->Element(i)->ClassName());
    auto* cnul = static_cast<t_CST_NUL*>(cb->Element(0));
    EXPECT_EQ(cnul->source, "src");
    auto* cp1 = cb->Element(1);
    auto* cp2 = cb->Element(2);
    auto* clsn = static_cast<t_CST_LSN*>(cb->Element(3));
    EXPECT_EQ(clsn->raideurLiaison, 5.0);
    EXPECT_EQ(clsn->lienP1, cp1);
    EXPECT_EQ(clsn->lienP2, cp2);
    EXPECT_EQ(static_cast<t_CST_PRL*>(cb->Element(4))->lienP2, cp2);
    auto* csft = static_cast<t_CST_SFT*>(cb->Element(6));
    EXPECT_EQ(csft->lienTFL, cb->Element(5));
    EXPECT_EQ(static_cast<t_CST_TFL*>(cb->Element(5))->RayonExt, 0.01f);
    auto* ct3l = static_cast<t_CST_T3L*>(cb->Element(8));
    EXPECT_EQ(ct3l->Tissu, cb->Element(7));
    ASSERT_NE(ct3l->listeFibreDansTriangle, nullptr);
    // The fibre list owned by the triangle is copied along with it.
    EXPECT_EQ(ct3l->listeFibreDansTriangle->Count(), 1);
    auto* cvoi = static_cast<t_CST_VOI*>(cb->Element(9));
    EXPECT_EQ(cvoi->Pt_Tack, cp1);
    EXPECT_EQ(cvoi->Nx, 3);
    EXPECT_FLOAT_EQ(LongueurSFT(*csft, true), 2.0f);
    root.reset();  // the copy must not point into the freed original
    // The length is still |(0, 0, 2)| = 2 after the original tree is freed, because the cable now
    // refers to the copied nodes.
    EXPECT_FLOAT_EQ(LongueurSFT(*csft, true), 2.0f);
}

// ---- Tracker ----

TEST(Suivi, CountersNamesAndHelpers) {
    // The two solvers start their counters differently: IQ numbers RLS from 1 and VOI from 0, and
    // EF does the opposite.
    t_SuiviModelFile iq(MT_IQ, 1, false);
    EXPECT_EQ(iq.IncrementeEtRetourneIndexRLS(), 1);
    EXPECT_EQ(iq.IncrementeEtRetourneIndexVOI(), 0);
    t_SuiviModelFile ef(MT_EF, 1, false);
    EXPECT_EQ(ef.IncrementeEtRetourneIndexRLS(), 0);
    EXPECT_EQ(ef.IncrementeEtRetourneIndexVOI(), 1);
    // A non-negative argument is returned as the index, and -1 takes the next one after it (10 →
    // 11).
    EXPECT_EQ(ef.IncrementeEtRetourneIndexPTS(10), 10);
    EXPECT_EQ(ef.IncrementeEtRetourneIndexPTS(-1), 11);
    ef.IncrementeEtRetourneGIDIndex();
    ef.RAZSuiviCST();
    // RAZSuiviCST leaves the GID counter running, so the second call gives 2.
    EXPECT_EQ(ef.IncrementeEtRetourneGIDIndex(), 2);  // keeps counting
    EXPECT_EQ(ef.f_listeObjRoot.nomCST, "***ROOT***");
    EXPECT_EQ(ef.f_listeObjRoot.topliste, &ef.f_listeObjRoot);
    EXPECT_EQ(ef.f_SuiviModelVersion, "V7.1");

    // EF upper-cases both parts and joins them with " - ". NASTRAN builds no name. IQ joins with
    // '|', or keeps the first part alone when the second is empty.
    EXPECT_EQ(ConstruireNomCST("Mast", "Hound", MT_EF), "MAST - HOUND");
    EXPECT_EQ(ConstruireNomCST("Mast", "Hound", MT_NASTRAN), "");
    EXPECT_EQ(ConstruireNomCST("Mast", "", MT_IQ), "Mast");
    EXPECT_EQ(ConstruireNomCST("Mast", "h", MT_IQ), "Mast|h");
    // Empty names are skipped. Several names are each quoted, but a single name stays bare.
    EXPECT_EQ(ConcatenerNomsCSTEntreGuillemets({"a", "", "b"}), "\"a\" \"b\"");
    EXPECT_EQ(ConcatenerNomsCSTEntreGuillemets({"a"}), "a");
    std::int32_t nx = 0, ny = 0;
    GetNxNyMaillageFluide(1, nx, ny);
    EXPECT_EQ(nx, 11);
    EXPECT_EQ(ny, 17);
    t_liste_lignes pre;
    FillListePrefixesVoilesIQ(pre, true);
    EXPECT_EQ(pre, (t_liste_lignes{"Sail_1_", "Sail_1bis_", "Sail_2_"}));
    // The search ignores case: "main" is found in "The MAIN sail", giving index 1.
    EXPECT_EQ(IndicePremiereLigneContenueDansTexte("The MAIN sail", {"jib", "main"}), 1);
}

TEST(Suivi, SailRecords) {
    t_SuiviModelFile tracker(MT_EF, 1, false);
    t_CST_PTS node;
    t_element3D sail;
    sail.set_identificateur("Main");
    auto r = std::make_unique<t_SuiviModelSail>();
    r->f_SailObject = &sail;
    r->f_ClewTrack = "T";
    r->f_LuffTrack = "Mast";
    r->f_SailMeshSizeCoef = 2;
    r->f_ListePTSPTDGuindant.AjouterCST(&node);
    tracker.f_SailsInfos.ajouter(std::move(r));
    // Record 1 has no sail object, and valid sail IDs are only 0 and 1.
    tracker.f_SailsInfos.ajouter(std::make_unique<t_SuiviModelSail>());
    EXPECT_EQ(tracker.f_SailsInfos.GetSailInfoFromSailID(-1), nullptr);
    EXPECT_EQ(tracker.f_SailsInfos.GetSailInfoFromSailID(2), nullptr);
    // Identifiers match regardless of case. Only the luff track is compared, also regardless of
    // case, so the clew track "T" does not count.
    EXPECT_EQ(tracker.f_SailsInfos.GetIndiceVoileFromStringIdent("MAIN"), 0);
    EXPECT_FALSE(tracker.f_SailsInfos.IsSailAttachedToTrack("t"));
    EXPECT_TRUE(tracker.f_SailsInfos.IsSailAttachedToTrack("MAST"));
    EXPECT_EQ(tracker.f_SailsInfos.GetSailMeshSizeCoef(&sail), 2.0f);
    t_element3D other;
    // An object with no record gives -1 as its mesh coefficient.
    EXPECT_EQ(tracker.f_SailsInfos.GetSailMeshSizeCoef(&other), -1.0f);
    EXPECT_EQ(tracker.f_SailsInfos.GetLuffTrack(&sail), "Mast");
    // The luff node list holds references only, so the stack node is untouched and its names stay
    // empty.
    tracker.f_SailsInfos.vider();  // frees the records, not the node
    EXPECT_EQ(node.nomsCST.size(), 0u);
}

}  // namespace

int tv_fuzz_structural_property_strings(const uint8_t* data, size_t size);

TEST(ProprietesTexte, FuzzCorpusReplays) {
    // At least 9 corpus inputs must be found and replayed through the fuzz entry.
    EXPECT_GE(tv::test::ReplayCorpus("structural_property_strings", tv_fuzz_structural_property_strings), 9);
}

TEST(ProprietesTexte, OnlyDecimalNumbersAreRead) {
    t_CST_SCM s;
    // nan, inf and an overflowing 1e400 are rejected and leave ES, EIy and EIz at their defaults.
    // "+5" is accepted as 5.
    s.LoadPropFromString("nan;inf;1e400;+5;");
    EXPECT_EQ(s.ES, 73500000.0);
    EXPECT_EQ(s.EIy, 76000.0);
    EXPECT_EQ(s.EIz, 76000.0);
    EXPECT_EQ(s.GJ, 5.0);
    float f = 3;
    std::string l = "2,5";
    LireSingleDepuisLigne(l, f);
    EXPECT_EQ(f, 2.0f);  // the comma ends the token
}
