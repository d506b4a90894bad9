// The tube's structural-model build: stations, nodes and beams by model
// type, the fluid wing, the mass of the tube's beams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "rig/mast_element.h"
#include "rig/structural_entities.h"
#include "rig/structural_rigid_bodies.h"
#include "rig/structural_tracker.h"
#include "rig/tests/structural_test_support.h"
#include "rig/tube_structure.h"

namespace {

using tv::test::ExpectVec;

// Reads the tube parameters from a description holding only the sections, each group ending in its
// height. The sub-element count is set after the parse, so p_children (4 unless a test passes
// another) is the count the tube uses.
std::unique_ptr<t_pMat> Params(const std::string& p_sections, std::int32_t p_children = 4) {
    auto p = std::make_unique<t_pMat>();
    std::string line = p_sections;
    bool continued = false;
    p->LireParamValueFromLigneFichierDES(pa_sections, line, continued);
    p->f_StructureSubElemsNumber = p_children;
    return p;
}

// Name and identifier both get p_ident, which the tests use to look up entities, as in
// "Mat1|TubePoint_Attachment" and "Mat1-Jack".
std::unique_ptr<t_Mat> Tube(std::unique_ptr<t_pMat> p, const std::string& p_ident = "Mat1") {
    p->nom = p_ident;
    auto t = std::make_unique<t_Mat>(std::move(p));
    t->set_identificateur(p_ident);
    return t;
}

// Runs only the station stage of the builder under an EF tracker and returns each station's
// height. The 3D update comes first, then the stations are built, then their geometry is computed,
// in that order. With sections at 0 and 10 and four sub-elements it gives 0, 2.5, 5, 7.5, 10.
std::vector<float> Heights(t_Mat& p_tube) {
    t_SuiviModelFile tracker(MT_EF, 1, false);
    p_tube.Recalculer3DSiNecessaire();
    TubeStructureBuilder c(p_tube, tracker, tracker.f_listeObjRoot, mat44_identite, nullptr);
    c.ConstruireStationsTube();
    c.ComputeStationGeometry();
    std::vector<float> h;
    for (const StationGeometry& g : c.Stations()) h.push_back(g.h);
    return h;
}

// Runs the whole structural export in the frame p_repere into the tracker's root list and returns
// the export's result, which is false when nothing is added. The exported-name list starts empty
// so the tube is not taken as already exported. The last argument is true only for an IQ tracker.
bool Build(t_Mat& p_tube, t_SuiviModelFile& p_tracker, const t_mat44& p_repere = mat44_identite) {
    t_liste_lignes exported;
    return p_tube.CompleterListeElementCSTFile(
        p_repere, mat44_identite, &p_tracker, &p_tracker.f_listeObjRoot, true, nullptr, true, false,
        &exported, nullptr, nullptr, nullptr, p_tracker.f_modelType == MT_IQ);
}

// Collects, in walk order, every element whose dynamic type is T or derives from it. Tests that
// index the result, such as the first beam, the third triangle or the first aero point, rely on
// this order. The visitor returns false for every element.
template <class T>
std::vector<T*> OfClass(t_CST_listeObject& p_liste) {
    std::vector<T*> r;
    p_liste.Parcourir(true, false, [&](t_element3D* e) {
        if (auto* x = dynamic_cast<T*>(e)) r.push_back(x);
        return false;
    });
    return r;
}

// Records the user messages for the lifetime of the object.
struct Messages {
    std::vector<std::string> texts;
    Messages() {
        tv::SetUserMessageHook([this](const std::string& t) { texts.push_back(t); });
    }
    // The destructor clears the hook instead of restoring an earlier one, so only one Messages may
    // live at a time. Each test or loop pass makes its own and counts from zero.
    ~Messages() { tv::SetUserMessageHook(nullptr); }
};

// The child count is the number of equal beam elements: 4 cuts 10 m into 2.5 m steps and 3 into
// thirds, while 0, 1 or a negative count leave only the two section ends.
TEST(TubeStations, SubdivisionAndCount) {
    const struct {
        std::int32_t subElements;
        std::vector<float> expected;
    } cases[] = {{4, {0, 2.5f, 5, 7.5f, 10}},
                 {0, {0, 10}},
                 {-3, {0, 10}},
                 {1, {0, 10}},
                 {3, {0, 10.0f / 3, 20.0f / 3, 10}}};
    for (const auto& c : cases) {
        auto tube = Tube(Params("sections=(0.05,0.03,0)(0.04,0.02,10)", c.subElements));
        const std::vector<float> h = Heights(*tube);
        ASSERT_EQ(h.size(), c.expected.size()) << c.subElements;
        for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], c.expected[i], 1e-4) << c.subElements;
    }
}

TEST(TubeStations, MergeKeepsForcedStationsAndDropsTheCrowdedOne) {
    // Two forced stations 0.005 apart in a 2 m tube both stay.
    std::vector<TubeStation> s{{0, true}, {0.995f, true}, {1.0f, true}, {2, true}};
    MergeTubeStations(s);
    EXPECT_EQ(s.size(), 4u);
    // Unforced: the one nearer to its other neighbour goes.
    s = {{0, true}, {0.5f, false}, {0.995f, false}, {1.0f, false}, {2, true}};
    MergeTubeStations(s);
    ASSERT_EQ(s.size(), 4u);
    // 0.995 is 0.495 from its other neighbour 0.5, while 1.0 is 1.0 from 2. So 0.995 goes and the
    // list reads 0, 0.5, 1.0, 2.
    EXPECT_FLOAT_EQ(s[2].h, 1.0f);
    s = {{0, true}, {0.98f, false}, {0.985f, false}, {1.5f, false}, {2, true}};
    MergeTubeStations(s);
    ASSERT_EQ(s.size(), 4u);
    // 0.985 is 0.515 from its other neighbour 1.5, while 0.98 is 0.98 from 0. So 0.985 goes and
    // 0.98 stays at index 1.
    EXPECT_FLOAT_EQ(s[1].h, 0.98f);
    // One forced: the other goes; forced on the same height: one goes.
    s = {{0, true}, {1.0f, false}, {1.004f, true}, {2, true}};
    MergeTubeStations(s);
    ASSERT_EQ(s.size(), 3u);
    // The unforced 1.0 is dropped and the forced 1.004 is left at index 1.
    EXPECT_FLOAT_EQ(s[1].h, 1.004f);
    s = {{0, true}, {2, true}, {2, true}};
    MergeTubeStations(s);
    // Two forced stations at the same height 2 collapse to one.
    EXPECT_EQ(s.size(), 2u);
}

// By these cases a name forces a station when, trimmed and in either case, it is s followed by one
// digit from 1 to 9, ends in a single plus sign, or is empty. "s10", "s0", "a++" and "a+b" do not
// force one.
TEST(TubeStations, AnchorageNamesThatForceAStation) {
    const struct {
        const char* name;
        bool force;
    } cases[] = {{"s3", true},   {" S9 ", true}, {"x+", true},   {"", true},    {"+", true},
                 {"a+b", false}, {"s10", false}, {"a++", false}, {"s0", false}, {"spi", false}};
    for (const auto& c : cases) EXPECT_EQ(AnchorageNameForcesStation(c.name), c.force) << c.name;
    // In a tube: 0.05 below the forced top section (tolerance 0.1), a
    // forced anchorage stays and an unforced one goes.
    for (const auto& c : cases) {
        // With no sub-elements the only stations are the two ends, so the anchorage at 9.95 must
        // survive the merge to make a third.
        auto p = Params("sections=(0.05,0.03,0)(0.04,0.02,10)", 0);
        p->listePoints.ajouter({0, 0, 9.95f});
        p->listeNoms.push_back(c.name);
        auto tube = Tube(std::move(p));
        const std::vector<float> h = Heights(*tube);
        ASSERT_EQ(h.size(), c.force ? 3u : 2u) << c.name;
        if (c.force) {
            EXPECT_NEAR(h[1], 9.95f, 1e-5);
        }
    }
}

// A million sub-elements over 10 m stop at the cap. The last station stays at the top height 10,
// and exactly one capped message with that count is shown per pass.
TEST(TubeStations, SubdivisionIsCapped) {
    for (const std::int32_t cap : {k_maxStationsTube, 49}) {
        Messages messages;
        std::vector<TubeStation> s{{0, true}, {10, true}};
        SubdivideTubeStations(s, 1000000, cap);
        EXPECT_EQ(s.size(), static_cast<std::size_t>(cap));
        EXPECT_FLOAT_EQ(s.back().h, 10.0f);
        EXPECT_EQ(messages.texts, std::vector<std::string>{StationsCappedMessage(cap)});
    }
    EXPECT_EQ(StationsCappedMessage(49),
              "Warning: the tube is divided into too many beam elements; only 49 stations are used.");
}

// With one section record, the EF build still gives a single physical beam and the RUVURIDA build
// adds no station-pair beam.
TEST(TubeStructure, OneSectionTubeBuilds) {
    auto tube = Tube(Params("sections=(0.05,0.03,0)", 4));
    tube->pMat().f_StructureDeformationMode = 1;
    t_SuiviModelFile tracker(MT_EF, 1, false);
    EXPECT_TRUE(Build(*tube, tracker));
    EXPECT_EQ(OfClass<t_CST_PhysicalBeam>(tracker.f_listeObjRoot).size(), 1u);
    auto tube2 = Tube(Params("sections=(0.05,0.03,0)", 4));
    t_SuiviModelFile tracker2(MT_RUVURIDA, 1, false);
    EXPECT_TRUE(Build(*tube2, tracker2));
    EXPECT_TRUE(OfClass<t_CST_PRL>(tracker2.f_listeObjRoot).empty());
}

// With the sail system "Undefined", an IQ build returns false and leaves the root list empty.
TEST(TubeStructure, UndefinedSailSystemUnderIQAddsNothing) {
    auto tube = Tube(Params("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    tube->pMat().f_IQ_System = "Undefined";
    t_SuiviModelFile tracker(MT_IQ, 1, false);
    EXPECT_FALSE(Build(*tube, tracker));
    EXPECT_EQ(tracker.f_listeObjRoot.Count(), 0);
    // Already exported: nothing either.
    t_liste_lignes exported{"Mat1"};
    t_SuiviModelFile ef(MT_EF, 1, false);
    EXPECT_FALSE(tube->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &ef, &ef.f_listeObjRoot,
                                                    true, nullptr, true, false, &exported, nullptr, nullptr,
                                                    nullptr, false));
    EXPECT_EQ(ef.f_listeObjRoot.Count(), 0);
}

// Under NASTRAN the nodes have empty merged names and no track is built even with track mode 1.
// The four station-pair beams of the five stations are still there.
TEST(TubeStructure, NastranHasNoNamesAndNoTrack) {
    auto tube = Tube(Params("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    tube->pMat().f_StructureDeformationMode = 1;
    tube->pMat().f_StructureTrackMode = 1;
    t_SuiviModelFile tracker(MT_NASTRAN, 1, false);
    ASSERT_TRUE(Build(*tube, tracker));
    const auto nodes = OfClass<t_CST_PT>(tracker.f_listeObjRoot);
    ASSERT_FALSE(nodes.empty());
    for (const t_CST_PT* n : nodes) EXPECT_EQ(n->GetNomCSTMerged(), "");
    EXPECT_TRUE(OfClass<t_CST_RLS>(tracker.f_listeObjRoot).empty());
    EXPECT_EQ(OfClass<t_CST_PRL>(tracker.f_listeObjRoot).size(), 4u);
    // Under RUVURIDA the track is there.
    auto tube2 = Tube(Params("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    tube2->pMat().f_StructureDeformationMode = 1;
    tube2->pMat().f_StructureTrackMode = 1;
    t_SuiviModelFile r(MT_RUVURIDA, 1, false);
    ASSERT_TRUE(Build(*tube2, r));
    const auto rails = OfClass<t_CST_RLS>(r.f_listeObjRoot);
    ASSERT_EQ(rails.size(), 1u);
    // The RUVURIDA track references the four beams and takes one point per station, five in all.
    EXPECT_EQ(rails[0]->listePRL.size(), 4u);
    EXPECT_EQ(rails[0]->listePtsRLS.size(), 5u);
}

// Deformation mode 0 makes the tube rigid, and under IQ it becomes one rigid body. Each of the
// five station points hangs on the attachment point in rigid-body mode, and no beam or section is
// built.
TEST(TubeStructure, RigidIQTubeHangsOnItsAttachment) {
    auto tube = Tube(Params("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    tube->pMat().f_StructureDeformationMode = 0;
    tube->pMat().f_StructureRotationMode = 0;
    tube->pMat().f_IQ_System = "Sail_1_";
    t_SuiviModelFile tracker(MT_IQ, 1, false);
    ASSERT_TRUE(Build(*tube, tracker));
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    t_CST_PT* attachment = root.RecherchePTDPTSByIdent("Mat1|TubePoint_Attachment", true, false, false);
    ASSERT_NE(attachment, nullptr);
    for (int i = 1; i <= 5; ++i) {
        auto* d = root.RecherchePTDByIdent("Mat1|TubePoint_" + std::to_string(i) + "/5", true, false);
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(d->lienP, attachment) << i;
        EXPECT_EQ(d->IQ_PTD_Mode, IQPTDMode_RigidBody);
        // The sail system "Sail_1_" is expected as index 0.
        EXPECT_EQ(d->iSailSystem, 0);
    }
    EXPECT_TRUE(OfClass<t_CST_PRL>(root).empty());
    EXPECT_TRUE(OfClass<t_CST_SCM>(root).empty());
    EXPECT_EQ(OfClass<t_CST_IQRigidBody>(root).size(), 1u);
    // The polylines of the build: one point per station.
    ASSERT_NE(tube->FSI_poly3dFaceAvantPourIQ(), nullptr);
    EXPECT_EQ(tube->FSI_poly3dFaceAvantPourIQ()->Count(), 5);
    // The generatrix list has one more entry than the section outline has points.
    EXPECT_EQ(tube->FSI_listePolysGeneratrices3DPourIQ().Count(), tube->SectionPointCount() + 1);
}

// With deformation mode 1 under EF the tube is one physical beam over five stations. It has four
// sections, four unit quaternions and natural lengths of 10 / 4 = 2.5 m, and the nonzero drag Cd0
// of 1.2 adds one windage entity.
TEST(TubeStructure, DeformableEFTubeIsOnePhysicalBeam) {
    auto tube = Tube(Params("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    tube->pMat().f_StructureDeformationMode = 1;
    tube->pMat().f_StructureRotationMode = 1;
    tube->pMat().f_StructureCalculateDragCd0 = 1.2f;
    t_SuiviModelFile tracker(MT_EF, 1, false);
    ASSERT_TRUE(Build(*tube, tracker));
    const auto beams = OfClass<t_CST_PhysicalBeam>(tracker.f_listeObjRoot);
    ASSERT_EQ(beams.size(), 1u);
    const t_CST_PhysicalBeam& b = *beams[0];
    ASSERT_EQ(b.listeNodes.size(), 5u);
    EXPECT_EQ(b.listeSections.size(), 4u);
    ASSERT_EQ(b.listeQuaternions.size(), 4u);
    for (const t_vect4& q : b.listeQuaternions)
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5);
    for (float l : b.listeLongueursNaturelles) EXPECT_NEAR(l, 2.5f, 1e-4);
    // The stations are on the tube axis, placed in the EF axes.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NE(b.listeNodes[i], nullptr);
    EXPECT_EQ(OfClass<t_CST_Windage>(tracker.f_listeObjRoot).size(), 1u);
    EXPECT_TRUE(OfClass<t_CST_PRL>(tracker.f_listeObjRoot).empty());
    // Every reference of the tree points into it.
    const auto nodes = OfClass<t_element3D>(tracker.f_listeObjRoot);
    // Each beam node is found among the elements of the same tree.
    for (t_element3D* n : b.listeNodes) EXPECT_NE(std::find(nodes.begin(), nodes.end(), n), nodes.end());
}

// RUVURIDA with rotation mode 3 and the integrated jack gives one LSN and one LSQ (blocking type
// 2, axis 2) tied to the first beam. The jack station makes six stations and five beams. The first
// beam uses the same zero-ES section at both ends, and the jack cable gets a negative EA.
TEST(TubeStructure, DeformableRuvuridaTubeLinksAndBeams) {
    Messages messages;
    auto tube = Tube(Params("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    tube->pMat().f_StructureDeformationMode = 1;
    tube->pMat().f_StructureRotationMode = 3;
    tube->pMat().f_StructureIntegratedMastJackSystem = 1;
    t_SuiviModelFile tracker(MT_RUVURIDA, 1, false);
    tracker.f_UtilisePTDPourSectionsMatTresRaides = true;
    t_sectionProperties sp = tube->pMat().f_sectionsProperties.get_element(0);
    sp.Sec_ES = 1e14;  // stiff enough for a rigid link between stations
    tube->pMat().f_sectionsProperties.set_element(0, sp);
    ASSERT_TRUE(Build(*tube, tracker));
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    EXPECT_EQ(OfClass<t_CST_LSN>(root).size(), 1u);
    const auto lsq = OfClass<t_CST_LSQ>(root);
    ASSERT_EQ(lsq.size(), 1u);
    EXPECT_EQ(lsq[0]->typeBlocage, 2);
    EXPECT_EQ(lsq[0]->VecteurLiaisonAxis, 2);
    const auto prl = OfClass<t_CST_PRL>(root);
    ASSERT_EQ(prl.size(), 5u);  // the jack station at 1 %
    EXPECT_EQ(lsq[0]->PRL, prl[0]);
    EXPECT_EQ(prl[0]->lienSec2, prl[0]->lienSec1);
    EXPECT_EQ(prl[0]->lienSec1->ES, 0.0);
    const auto cables = OfClass<t_CST_SFT>(root);
    ASSERT_EQ(cables.size(), 1u);
    EXPECT_EQ(cables[0]->nomCST, "Mat1-Jack");
    EXPECT_LT(cables[0]->lienTFL->RigiditeEA_N, 0.0f);
    // High compression stiffness: stations hang on their neighbour, one warning.
    EXPECT_EQ(messages.texts.size(), 1u);
}

// Builds a 10 m tube of constant outline whose two records carry the linear masses ml0 and ml1. It
// sets visibility and exclusion, then computes mass and centre with the given mode.
TEST(TubeMass, LinearMassAlongTheTube) {
    const auto mass = [](float ml0, float ml1, bool visible, bool excluded, std::int32_t mode, float& m,
                         t_vect3& G) {
        auto tube = Tube(Params("sections=(0.05,0.03,0)(0.05,0.03,10)", 4));
        t_pMat& p = tube->pMat();
        for (std::int32_t i = 0; i < 2; ++i) {
            t_sectionProperties sp = p.f_sectionsProperties.get_element(i);
            sp.Sec_ML = i == 0 ? ml0 : ml1;
            p.f_sectionsProperties.set_element(i, sp);
        }
        p.f_ExcludedFromTrimmingPreProcess = excluded;
        tube->set_aDessiner(visible);
        tube->CalculeMasseEtBarycentre(mat44_identite, mode, nullptr, m, G);
    };
    // The outputs start at -1 and (9, 9, 9), so the checks show that they are overwritten.
    float m = -1;
    t_vect3 G{9, 9, 9};
    mass(1, 3, true, false, 0, m, G);
    EXPECT_NEAR(m, 20.0f, 1e-4);
    // The stations carry 1, 1.5, 2, 2.5 and 3 kg/m. Each 2.5 m segment weighs its mean times 2.5
    // (3.125, 4.375, 5.625 and 6.875 kg, 20 in all) and sits at its midpoint. So G = 115.625 / 20
    // = 5.78125 on Y, the height axis in the output frame.
    ExpectVec(G, {0, 5.78125f, 0}, 1e-4f);
    mass(2, 2, true, false, 0, m, G);
    EXPECT_NEAR(m, 20.0f, 1e-4);
    ExpectVec(G, {0, 5, 0}, 1e-4f);
    mass(1, 3, false, false, 0, m, G);
    // An undrawn tube weighs nothing and its centre is zero.
    EXPECT_EQ(m, 0.0f);
    ExpectVec(G, {0, 0, 0});
    mass(1, 3, true, true, 1, m, G);
    // An excluded tube under mode 1 weighs nothing as well.
    EXPECT_EQ(m, 0.0f);
    ExpectVec(G, {0, 0, 0});
    mass(1, 3, true, true, 0, m, G);  // the exclusion counts only with an include mode
    EXPECT_NEAR(m, 20.0f, 1e-4);
}

// R translates by (1, 0, -2). A uniform 2 kg/m over 10 m gives 20 kg centred at height 5, which
// moves to (1, 5, -2).
TEST(TubeMass, FrameOfTheCaller) {
    auto tube = Tube(Params("sections=(0.05,0.03,0)(0.05,0.03,10)", 4));
    for (std::int32_t i = 0; i < 2; ++i) {
        t_sectionProperties sp = tube->pMat().f_sectionsProperties.get_element(i);
        sp.Sec_ML = 2;
        tube->pMat().f_sectionsProperties.set_element(i, sp);
    }
    t_mat44 R = mat44_identite;
    R[0][3] = 1;
    R[2][3] = -2;
    float m = 0;
    t_vect3 G{};
    tube->CalculeMasseEtBarycentre(R, 0, nullptr, m, G);
    EXPECT_NEAR(m, 20.0f, 1e-4);
    ExpectVec(G, {1, 5, -2}, 1e-4f);
}

// A tube with a fluid wing of v points.
std::unique_ptr<t_Mat> TubeWithWing(std::int32_t v, bool merged, std::int32_t subElements = 4) {
    // Builds a deformable tube with aero mode 0. v sets the wing points per station (v + 1 in
    // these tests: 4 gives 5, 20 gives 21), merged selects the merged surface, and the factor 1.3
    // scales the fluid grid.
    auto tube = Tube(Params("sections=(0.05,0.03,0)(0.04,0.02,10)", subElements));
    t_pMat& p = tube->pMat();
    p.f_StructureDeformationMode = 1;
    p.f_StructureAeroMode = 0;
    p.f_StructurePlanarMeshForAeroLoadHorizontalDefinition = v;
    p.f_StructureMergeVOI = merged;
    p.f_StructureFluidMeshWidthFactor = 1.3f;
    return tube;
}

// Fraction of the chord of station s at which a point lies.
float ChordFraction(const t_Mat& p_tube, std::int32_t s, const t_element3D* p_point) {
    // Projects P onto the chord from point s of the front polyline to point s of the back one, as
    // (AP·AB)/|AB|². The result is 0 at the front and 1 at the back.
    const t_vect3 A = p_tube.FSI_poly3dFaceAvantPourIQ()->get_element(s);
    const t_vect3 B = p_tube.FSI_poly3dFaceArrierePourIQ()->get_element(s);
    const t_vect3 P = GetPosAbsoluePointCST(p_point);
    const t_vect3 AB = vecteur_3d(A, B), AP = vecteur_3d(A, P);
    const float l2 = AB[0] * AB[0] + AB[1] * AB[1] + AB[2] * AB[2];
    return (AP[0] * AB[0] + AP[1] * AB[1] + AP[2] * AB[2]) / l2;
}

TEST(TubeWing, PointsTrianglesAndFluidMesh) {
    auto tube = TubeWithWing(4, false);
    t_SuiviModelFile tracker(MT_EF, 1, false);
    ASSERT_TRUE(Build(*tube, tracker));
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    const auto see = OfClass<t_CST_VOI>(root);
    ASSERT_EQ(see.size(), 1u);
    const t_CST_VOI& voi = *see[0];
    // 11 × 1.3 = 14.3 rounds to 14, and 17 × 1.3 = 22.1 rounds to 22.
    EXPECT_EQ(voi.Nx, static_cast<std::int32_t>(std::lround(11 * 1.3f)));
    EXPECT_EQ(voi.Ny, static_cast<std::int32_t>(std::lround(17 * 1.3f)));
    EXPECT_EQ(voi.listeNomPanneaux, t_liste_lignes{"Mat1"});
    ASSERT_EQ(voi.listePTSPTD.size(), 5u * 5u);
    // The points are stored station after station, five each, packed closer toward both edges of
    // the chord.
    const float expected[] = {0, 1.0f / 6, 0.5f, 5.0f / 6, 1};
    for (std::int32_t s = 0; s < 5; ++s)
        for (std::int32_t k = 0; k < 5; ++k)
            EXPECT_NEAR(ChordFraction(*tube, s, voi.listePTSPTD[std::size_t(s * 5 + k)]), expected[k], 1e-4)
                << s << " " << k;
    // Four strips between five points, two triangles each, over four station gaps make 32
    // triangles.
    EXPECT_EQ(OfClass<t_CST_T3L>(root).size(), 8u * 4u);
    const auto cloths = OfClass<t_CST_TIS>(root);
    ASSERT_EQ(cloths.size(), 1u);
    EXPECT_EQ(cloths[0]->NomCST, "MastMembrane_Mat1");
    // The membrane is given no surface mass.
    EXPECT_EQ(cloths[0]->MasseSurfaciqueKgM2, 0.0f);
    ASSERT_EQ(tracker.f_WingsInfos.Count(), 1);
    EXPECT_EQ(tracker.f_WingsInfos.get_element(0)->f_nomSuivi, "Mat1");
    EXPECT_EQ(tracker.f_WingsInfos.get_element(0)->f_WingMode, 0);
    const auto* d = dynamic_cast<const t_CST_PTD*>(voi.listePTSPTD[0]);
    ASSERT_NE(d, nullptr);
    // The merged name upper-cases the identifier and carries 1-based indices and the point's edge
    // code. The code is -5 for the first station's front point, as in the next test's identity
    // case.
    EXPECT_EQ(d->GetNomCSTMerged(), "MAT1 - AEROPT_1_1_TYPE-5");
}

TEST(TubeWing, MergedSurfaceHasPointsOnly) {
    auto tube = TubeWithWing(1, true);
    t_SuiviModelFile tracker(MT_EF, 1, false);
    ASSERT_TRUE(Build(*tube, tracker));
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    EXPECT_TRUE(OfClass<t_CST_VOI>(root).empty());
    EXPECT_TRUE(OfClass<t_CST_T3L>(root).empty());
    EXPECT_EQ(tracker.f_WingsInfos.Count(), 0);
    std::vector<t_CST_PTD*> aero;
    for (t_CST_PTD* d : OfClass<t_CST_PTD>(root))
        if (d->GetNomCSTMerged().find("AEROPT_") != std::string::npos) aero.push_back(d);
    ASSERT_EQ(aero.size(), 2u * 5u);
    EXPECT_NEAR(ChordFraction(*tube, 0, aero[0]), 0.0f, 1e-5);
    EXPECT_NEAR(ChordFraction(*tube, 0, aero[1]), 0.125f, 1e-5);
    // A negative aero mode adds nothing.
    auto without = TubeWithWing(4, false);
    without->pMat().f_StructureAeroMode = -1;
    t_SuiviModelFile s2(MT_EF, 1, false);
    ASSERT_TRUE(Build(*without, s2));
    EXPECT_TRUE(OfClass<t_CST_VOI>(s2.f_listeObjRoot).empty());
}

TEST(TubeWing, EdgeCodesFollowTheChordOrientation) {
    // Rotation about Z by the angle a, used as the export frame.
    const auto rotationZ = [](float a) {
        t_mat44 R = mat44_identite;
        R[0][0] = std::cos(a);
        R[0][1] = -std::sin(a);
        R[1][0] = std::sin(a);
        R[1][1] = std::cos(a);
        return R;
    };
    const float pi = 3.14159265f;
    // Along the model's vertical (oblique to Y and X), along X, along minus X.
    const struct {
        t_mat44 frame;
        std::int32_t codes[3][3];
    } cases[] = {{mat44_identite, {{-5, 3, -4}, {2, -1, 0}, {-2, 1, -3}}},
                 {rotationZ(-pi / 2), {{-4, 0, -3}, {3, -1, 1}, {-5, 2, -2}}},
                 {rotationZ(pi / 2), {{-2, 2, -5}, {1, -1, 3}, {-3, 0, -4}}}};
    // Each row of codes gives, for one station, the code of the front point, of the three inner
    // points, and of the back point.
    for (const auto& c : cases) {
        auto tube = TubeWithWing(4, false, 2);
        t_SuiviModelFile tracker(MT_EF, 1, false);
        ASSERT_TRUE(Build(*tube, tracker, c.frame));
        const t_CST_VOI& voi = *OfClass<t_CST_VOI>(tracker.f_listeObjRoot).at(0);
        ASSERT_EQ(voi.listePTSPTD.size(), 15u);
        for (std::int32_t s = 0; s < 3; ++s) {
            const std::int32_t k[] = {0, 1, 2, 3, 4};
            for (std::int32_t j : k) {
                // j 0 and j 4 are the chord's ends, and j 1 to 3 share one expected code.
                const std::int32_t column = j == 0 ? 0 : j == 4 ? 2 : 1;
                EXPECT_EQ(GetTypePointTWAero(voi.listePTSPTD[std::size_t(s * 5 + j)]), c.codes[s][column])
                    << s << " " << j;
            }
        }
    }
}

// A complete three-station wing is a closed mesh, so CheckMaillage reports zero.
TEST(TubeWing, MembraneCheckFindsTheHole) {
    auto tube = TubeWithWing(4, false, 2);
    t_SuiviModelFile tracker(MT_EF, 1, false);
    ASSERT_TRUE(Build(*tube, tracker));
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    int total = -1;
    std::string details;
    t_liste_polygone_3d polys;
    root.CheckMaillage(total, details, polys, mat44_identite);
    EXPECT_EQ(total, 0) << details;
    // Without the triangle (station 1, point 2), (station 1, point 3),
    // (station 2, point 3): its two edges that touch the interior node
    // (station 2, point 3) are isolated, the one along the first station
    // is the wing's edge.
    const auto triangles = OfClass<t_CST_T3L>(root);
    // Four strips × two triangles × two station gaps make 16 triangles.
    ASSERT_EQ(triangles.size(), 16u);
    t_CST_T3L* hole = triangles[2];
    const t_element3D* inner = hole->lienP3;
    EXPECT_EQ(GetTypePointTWAero(inner), -1);
    root.retirer_element(hole);
    // The removed triangle is deleted by this unique_ptr at the end of the test.
    const std::unique_ptr<t_CST_T3L> freed(hole);
    polys.vider();
    root.CheckMaillage(total, details, polys, mat44_identite);
    // The two isolated edges give a total of 2, with one polygon each.
    EXPECT_EQ(total, 2) << details;
    EXPECT_EQ(polys.Count(), 2);
}

// 499 sub-elements, 20 wing points, 19 half-section points and 40 anchorages load the build. The
// outline gets 2 × 19 - 1 = 37 points, each station 21 wing points, and each station gap 2 × 20
// triangles.
TEST(TubeStructure, HeavyBuild) {
    auto tube = TubeWithWing(20, false, 499);
    t_pMat& p = tube->pMat();
    p.f_StructureNbPtsToDescribeHalfSection = 19;  // e = 37
    for (int a = 0; a < 40; ++a) {
        p.listePoints.ajouter({0, 0, 0.2f + 0.24f * static_cast<float>(a)});
        // Even a give the forcing names s1 to s9 (a % 9 + 1) and odd a give ANC names, at heights
        // from 0.2 to 9.56 m.
        p.listeNoms.push_back(a % 2 == 0 ? "s" + std::to_string(a % 9 + 1) : "ANC" + std::to_string(a));
    }
    t_SuiviModelFile tracker(MT_EF, 1, false);
    ASSERT_TRUE(Build(*tube, tracker));
    EXPECT_EQ(tube->SectionPointCount(), 37);
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    const std::int32_t N = tube->FSI_poly3dFaceAvantPourIQ()->Count();
    // The 499 sub-elements alone give 500 stations.
    EXPECT_GE(N, 500);
    const auto beams = OfClass<t_CST_PhysicalBeam>(root);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->listeNodes.size(), std::size_t(N));
    EXPECT_EQ(beams[0]->listeSections.size(), std::size_t(N - 1));
    const auto see = OfClass<t_CST_VOI>(root);
    ASSERT_EQ(see.size(), 1u);
    EXPECT_EQ(see[0]->listePTSPTD.size(), std::size_t(21 * N));
    EXPECT_EQ(OfClass<t_CST_T3L>(root).size(), std::size_t(2 * 20 * (N - 1)));
    EXPECT_EQ(tube->FSI_listePolysGeneratrices3DPourIQ().Count(), 38);
    // The 40 declared anchorages and the two ends each get their node.
    std::size_t anchorages = 0;
    for (t_CST_PTD* d : OfClass<t_CST_PTD>(root)) {
        const std::string n = d->GetNomCSTMerged();
        if (n.find(" - S") != std::string::npos || n.find(" - ANC") != std::string::npos) ++anchorages;
    }
    // The matched names are the upper-cased s and ANC anchorages after " - ".
    EXPECT_EQ(anchorages, 42u);
    int total = -1;
    std::string details;
    t_liste_polygone_3d polys;
    root.CheckMaillage(total, details, polys, mat44_identite);
    EXPECT_EQ(total, 0);
}

TEST(TubeStructure, BendMeasurementPointsAndMastHalfWidth) {
    auto p = Params("sections=(0.12,0.08,0)(0.09,0.06,5)(0.05,0.03,10)", 4);
    p->listePoints.ajouter({0, 0, 4.6f});
    p->listeNoms.push_back("GOOSENECK");
    auto tube = Tube(std::move(p), "Mast");
    tube->pMat().f_StructureDeformationMode = 1;
    tube->pMat().f_StructureBendMeasurementCurve = 1;
    t_SuiviModelFile tracker(MT_EF, 1, false);
    ASSERT_TRUE(Build(*tube, tracker));
    t_CST_listeObject& root = tracker.f_listeObjRoot;
    const std::int32_t N = tube->FSI_poly3dFaceAvantPourIQ()->Count();
    std::int32_t refs = 0, curve = 0;
    for (t_CST_PTD* d : OfClass<t_CST_PTD>(root)) {
        const std::string n = d->GetNomCSTMerged();
        if (n.find("**REFPT_") != std::string::npos) ++refs;
        if (n.find("**CURVEPT_") != std::string::npos) ++curve;
    }
    EXPECT_EQ(refs, 3);
    EXPECT_EQ(curve, N);
    EXPECT_NE(root.RecherchePTDByIdent("MAST - **CURVEPT_00001", true, false), nullptr);
    EXPECT_FLOAT_EQ(tracker.f_IQ_HalfWidthMast, 0.09f);
}

// The tube of TubeWithWing (with two section records of 2 kg/m) read from a
// description line giving the wing points per station, the points per
// half section and the beam elements.
std::unique_ptr<t_Mat> DescribedTube(std::int64_t p_aile, std::int64_t p_half,
                                     std::int64_t p_subElements = 4) {
    auto p = Params("sections=(0.05,0.03,0)(0.04,0.02,10)", 4);
    // The counts are int64 so values beyond int32, down to INT32_MIN, can be written into the
    // line. The sub-element count sits in the middle, and the wing and half-section counts are the
    // last two fields.
    std::string line =
        "description=(0,0,0,0,0,0,0,0,0,1,0,1,,,,,0,"
        "2,0,1200,3,4,0,6,10,1000,2,3,0,5,"                     // records: h, area, I1, I2, I12, J
        "70,26,0.3,2700,1,"                                     // moduli, density, kind
        "1e7,1e5,1e5,1e5,2,0.5,0.5,1e7,1e5,1e5,1e5,2,0.5,0.5,"  // ES .. kCisz per record
        "0,0," +
        std::to_string(p_subElements) +
        ",0,0,0,"   // .. sub-elements, aero mode
        "0,0,0,0,"  // centroids
        "1,0,2," +
        std::to_string(p_aile) + "," + std::to_string(p_half) + ")";
    // The description is read after Params, so its counts take the place of the four sub-elements
    // Params set.
    p->DES_InitFromLigneDescription(line);
    return Tube(std::move(p));
}

// Counts from a damaged line are capped at 1000 where the mesh and the
// structure use them, with the tube's message; the fields keep what was
// read (and are written back so).
TEST(TubeCounts, OversizedPointCountsAreCapped) {
    const std::string halfSectionPoints = k_halfSectionPointsCappedMessage, wing = k_wingPointsCappedMessage;
    const struct {
        std::int64_t wing, halfSectionPoints;
        std::int32_t Q;          // points per section outline
        std::size_t perStation;  // wing points per station
        std::set<std::string> messages;
    } cases[] = {
        {21, 10000000, 1999, 23, {halfSectionPoints}},
        {21, 1500000000, 1999, 23, {halfSectionPoints}},
        {21, 1000, 1999, 23, {}},
        {2000000, 19, 37, 1001, {wing}},
        {-2147483648LL, 19, 37, 1001, {wing}},
        {-1000, 19, 37, 1001, {}},
        {1000, -2147483648LL, 37, 1001, {}},
        {2000000, 10000000, 1999, 1001, {halfSectionPoints, wing}},
    };
    // The capped outline has 2 × 1000 - 1 = 1999 points and the capped wing 1001 per station. Some
    // cases reach a bound with no message: 1000 half-section points, 1000 or -1000 wing points,
    // and INT32_MIN half-section points, which give the same 37 as 19.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wing) + " " + std::to_string(c.halfSectionPoints));
        Messages messages;
        auto tube = DescribedTube(c.wing, c.halfSectionPoints);
        // The parameter fields keep the raw values, even those beyond the caps.
        EXPECT_EQ(tube->pMat().f_StructurePlanarMeshForAeroLoadHorizontalDefinition, c.wing);
        EXPECT_EQ(tube->pMat().f_StructureNbPtsToDescribeHalfSection, c.halfSectionPoints);
        tube->Recalculer3DSiNecessaire();
        EXPECT_EQ(tube->SectionPointCount(), c.Q);
        t_SuiviModelFile tracker(MT_EF, 1, false);
        ASSERT_TRUE(Build(*tube, tracker));
        const auto see = OfClass<t_CST_VOI>(tracker.f_listeObjRoot);
        ASSERT_EQ(see.size(), 1u);
        EXPECT_EQ(see[0]->listePTSPTD.size(), 5 * c.perStation);
        for (const t_element3D* d : see[0]->listePTSPTD) {
            const t_vect3 P = GetPosAbsoluePointCST(d);
            ASSERT_TRUE(std::isfinite(P[0]) && std::isfinite(P[1]) && std::isfinite(P[2]));
        }
        float m = 0;
        t_vect3 G{};
        tube->CalculeMasseEtBarycentre(mat44_identite, 0, nullptr, m, G);
        // Two 2 kg/m records over 10 m give 20 kg whatever the counts.
        EXPECT_NEAR(m, 20.0f, 1e-3);
        EXPECT_EQ(std::set<std::string>(messages.texts.begin(), messages.texts.end()), c.messages);
    }
}

// A structural build shows the capped half-section count once, whether it
// builds the tube's mesh on the way or finds it built.
TEST(TubeCounts, CappedHalfSectionIsShownOncePerBuild) {
    Messages messages;
    auto tube = DescribedTube(21, 10000000);
    const auto shown = [&] {
        return std::count(messages.texts.begin(), messages.texts.end(), k_halfSectionPointsCappedMessage);
    };
    t_SuiviModelFile first(MT_EF, 1, false);
    ASSERT_TRUE(Build(*tube, first));
    EXPECT_EQ(shown(), 1);
    t_SuiviModelFile second(MT_EF, 1, false);
    ASSERT_TRUE(Build(*tube, second));
    EXPECT_EQ(shown(), 2);
}

// The stations a tube is cut into at most, by the points each carries: the
// outline bound, the wing bound, the station bound, whichever is lowest.
TEST(TubeCounts, StationBoundFollowsThePointsPerStation) {
    const struct {
        std::int32_t outline, wing, stations;
    } cases[] = {{37, 0, k_maxStationsTube},
                 {37, 23, 2173},
                 {1999, 0, 500},
                 {1999, 23, 500},
                 {37, 1001, 49},
                 {1999, 1001, 49},
                 {3, 3, k_maxStationsTube},
                 {1000000, 0, 2}};
    for (const auto& c : cases) {
        // Zero wing points leave only the outline and station bounds, and a million outline points
        // still keep the two ends.
        EXPECT_EQ(MaxTubeStations(c.outline, c.wing), c.stations) << c.outline << " " << c.wing;
        // Never fewer than the two ends, whatever the outline.
        if (c.stations > 2) {
            EXPECT_LE(std::int64_t{c.stations} * c.outline, k_maxTubeOutlinePoints);
        }
        EXPECT_LE(std::int64_t{c.stations} * c.wing, k_maxTubeWingPoints);
    }
}

// A line asking for 2^31 - 1 beam elements, wing points per station and
// points per half section once built 10,000 stations of 1,999 outline and
// 1,001 wing points (30 million entities): each count is capped where it
// is used, the stations are cut no further than the outline and wing
// points of the whole tube allow (with the tube's message for each cap),
// and the mesh has no more rings than its points allow.
TEST(TubeCounts, HostileLineIsBoundAsAWhole) {
    const std::int64_t huge = 2147483647;
    const struct {
        std::int64_t wing, subElements;
        std::int32_t stations;
        std::set<std::string> messages;
    } cases[] = {
        {21, huge, 2173, {StationsCappedMessage(2173)}},
        {huge, huge, 49, {StationsCappedMessage(49)}},  // the wing's own message comes with the wing
        {21, 50, 51, {}},
    };
    // A 37-point outline with 23 wing points per station stops at 2173 stations, and with 1001
    // wing points at 49, matching the bound test. 50 sub-elements give 51 stations and no message.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wing) + " " + std::to_string(c.subElements));
        Messages messages;
        auto tube = DescribedTube(c.wing, 19, c.subElements);
        const std::vector<float> h = Heights(*tube);
        ASSERT_EQ(h.size(), static_cast<std::size_t>(c.stations));
        EXPECT_FLOAT_EQ(h.back(), 10.0f);
        EXPECT_EQ(std::set<std::string>(messages.texts.begin(), messages.texts.end()), c.messages);
    }
    // The whole build of the line asking for 2^31 - 1 of all three.
    Messages messages;
    // With all three counts at 2^31 - 1 the build has a 1999-point outline and 49 stations. It
    // holds 49 × 1001 wing points and 2 × 48 × 1000 triangles, and shows each cap message once.
    auto tube = DescribedTube(huge, huge, huge);
    t_SuiviModelFile tracker(MT_EF, 1, false);
    ASSERT_TRUE(Build(*tube, tracker));
    EXPECT_EQ(tube->SectionPointCount(), 1999);
    EXPECT_EQ(tube->FSI_poly3dFaceAvantPourIQ()->Count(), 49);
    // The tube's own mesh rings times points per ring stay within the mesh bound.
    EXPECT_LE(std::int64_t{tube->NbSecGlob()} * tube->NptsPerSec(), k_maxTubeMeshPoints);
    const auto see = OfClass<t_CST_VOI>(tracker.f_listeObjRoot);
    ASSERT_EQ(see.size(), 1u);
    EXPECT_EQ(see[0]->listePTSPTD.size(), 49u * 1001u);
    EXPECT_EQ(OfClass<t_CST_T3L>(tracker.f_listeObjRoot).size(), 2u * 48u * 1000u);
    EXPECT_EQ(std::set<std::string>(messages.texts.begin(), messages.texts.end()),
              (std::set<std::string>{k_halfSectionPointsCappedMessage, k_wingPointsCappedMessage,
                                     StationsCappedMessage(49)}));
    EXPECT_EQ(std::count(messages.texts.begin(), messages.texts.end(), StationsCappedMessage(49)), 1);
}

}  // namespace
