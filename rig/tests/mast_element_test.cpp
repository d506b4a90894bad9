// The mast element: bend curve, mapping between the straight and the bent
// tube, the lazy mesh with its counts, connections and anchorages.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/mat44.h"
#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "rig/mast_element.h"
#include "rig/structural_anchorage.h"
#include "rig/structural_entities.h"
#include "rig/structural_tracker.h"
#include "scene3d/composite_element.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Builds the parameter record through the same DES line parser a file would use: one sections line
// and one bend line. The bend values are written as percents, so the defaults (0, 50) give a va of
// 0 and a po of 0.5.
std::unique_ptr<t_pMat> Tube(const std::string& p_sections, float p_va = 0.0f, float p_po = 50.0f) {
    auto p = std::make_unique<t_pMat>();
    std::string line = p_sections;
    bool continued = false;
    p->LireParamValueFromLigneFichierDES(pa_sections, line, continued);
    std::string bend = "cintre=(" + std::to_string(p_va) + "," + std::to_string(p_po) + ")";
    p->LireParamValueFromLigneFichierDES(pa_cintre, bend, continued);
    return p;
}

TEST(MastElement, StraightTubeMeshCounts) {
    t_Mat tube(Tube("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    // The developed length is read before any mesh is built; with no bend it equals the height of
    // the last station, 10.
    EXPECT_NEAR(tube.GetLongueurDevCintre(), 10.0f, 1e-4);
    EXPECT_EQ(tube.pMat().f_sectionsProperties.Count(), 2);  // one record per station
    tube.Recalculer3DSiNecessaire();
    // The default subdivision cuts the tube into 50 sections of 37 points each (2·19 − 1 from the
    // default 19 points per half section), which gives the 50 · 37 = 1850 skin nodes counted
    // below.
    EXPECT_EQ(tube.NbSecGlob(), 50);
    EXPECT_EQ(tube.NptsPerSec(), 37);
    // 1850 skin nodes, then the two end symbols of 7 nodes each.
    EXPECT_EQ(tube.Noeuds().Count(), 1850 + 14);
    // The test expects one mesh per section and one per section point, 50 + 37, plus six more.
    EXPECT_EQ(tube.Mailles().Count(), 50 + 37 + 6);
    EXPECT_GT(tube.facettes().Count(), 0);
    // When the record lists no anchorages, two are induced, named from Anc_0. The second sits at
    // the top station, 10 along y.
    ASSERT_EQ(tube.NomAncragesInduits().size(), 2u);
    EXPECT_EQ(tube.NomAncragesInduits()[0], "Anc_0");
    EXPECT_TRUE(ObjectNear(tube.AncragesInduits().get_element(1), t_vect3{0, 10, 0}, 1e-4));
    // The reference line has one point per section.
    EXPECT_EQ(tube.poly3dRefLine().Count(), 50);
}

TEST(MastElement, SectionCountFollowsSubElements) {
    // Each case gives the requested subdivision n, the stations and the expected section count R.
    // 50 is kept and 800 is capped at 500. 0 falls back to the two stations, and 4 over three
    // stations gives 3.
    const struct {
        std::int32_t n;
        std::string sections;
        std::int32_t R;
    } cases[] = {{50, "sections=(0.05,0.03,0)(0.04,0.02,10)", 50},
                 {4, "sections=(0.05,0.03,0)(0.05,0.03,5)(0.04,0.02,10)", 3},
                 {0, "sections=(0.05,0.03,0)(0.04,0.02,10)", 2},
                 {800, "sections=(0.05,0.03,0)(0.04,0.02,10)", 500}};
    for (const auto& c : cases) {
        auto p = Tube(c.sections);
        // Set before the element is built, so the first Recalculer3DSiNecessaire uses it.
        p->f_StructureSubElemsNumber = c.n;
        t_Mat tube(std::move(p));
        tube.Recalculer3DSiNecessaire();
        EXPECT_EQ(tube.NbSecGlob(), c.R) << c.n;
    }
}

TEST(MastElement, TubeWithoutSections) {
    // An empty record has no stations, so no skin is built. Only the 14 nodes of the two end
    // symbols remain, and the inverse mapping returns the origin for any point.
    t_Mat tube(std::make_unique<t_pMat>());
    tube.Recalculer3DSiNecessaire();
    EXPECT_EQ(tube.NbSecGlob(), 0);
    EXPECT_EQ(tube.Noeuds().Count(), 14);  // the two end symbols only
    EXPECT_EQ(tube.GetInverseImagePoint({1, 2, 3}), (t_vect3{0, 0, 0}));
}

TEST(MastElement, BuiltOncePerInvalidation) {
    t_Mat tube(Tube("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    // There is no Recalculer3DSiNecessaire call here, so Noeuds() builds the mesh on first access.
    // After invalider3D the next access rebuilds it, and the count must match.
    const std::int32_t n = tube.Noeuds().Count();
    EXPECT_EQ(tube.Noeuds().Count(), n);
    tube.invalider3D();
    EXPECT_EQ(tube.Noeuds().Count(), n);
}

TEST(MastElement, MappingRoundTripOnABentTube) {
    t_Mat tube(Tube("sections=(0.05,0.03,0)(0.04,0.02,10)", 2, 40));
    tube.Recalculer3DSiNecessaire();
    const float L = tube.GetLongueurDevCintre();
    EXPECT_NEAR(L, 10.0f, 1e-3);
    // The length-to-parameter mapping clamps: a negative length gives 0 and anything beyond L
    // gives 1.
    EXPECT_EQ(tube.ParametreCintreDeLongueur(-1), 0.0f);
    EXPECT_EQ(tube.ParametreCintreDeLongueur(2 * L), 1.0f);
    for (const t_vect3& P : {t_vect3{0.02f, 0.01f, 3}, t_vect3{-0.03f, 0.02f, 7.5f}, t_vect3{0, 0, 0.5f}}) {
        t_mat44 rot;
        t_vect3 dir;
        // Each point is sent onto the bent tube, brought into the element's frame and mapped back.
        // The axial tolerance is 2·L/50000, which is 0.0004 for L = 10; the cross-section
        // tolerance is 1e-3.
        const t_vect3 image =
            tube.TransformerVersRepereElement(tube.GetImagePoint(P, true, L, 0.001f, rot, dir));
        const t_vect3 back = tube.GetInverseImagePoint(image);
        EXPECT_NEAR(back[2], P[2], L / 50000 * 2) << P[2];
        EXPECT_NEAR(back[0], P[0], 1e-3);
        EXPECT_NEAR(back[1], P[1], 1e-3);
    }
    // Before the start, with the limits passed: on the start tangent.
    t_mat44 rot;
    t_vect3 dir;
    const t_vect3 C0 = tube.cintre()->Point_a(0);
    // With true, a point before z = 0 goes on along the start tangent, so z = −1 lands exactly 1
    // from the curve start. With false it is clamped onto the start point.
    const t_vect3 before = tube.GetImagePoint({0, 0, -1}, true, L, 0.001f, rot, dir);
    EXPECT_NEAR(distance_3d(before, C0), 1.0f, 1e-4);
    EXPECT_EQ(tube.GetImagePoint({0, 0, -1}, false, L, 0.001f, rot, dir), C0);
}

TEST(MastElement, PolylineBendOfOnePointFallsBackToTheParabola) {
    auto p = Tube("sections=(0.05,0.03,0)(0.04,0.02,10)");
    // Type 1 selects the polyline bend. One point cannot describe a curve, and the developed
    // length stays the straight tube's 10.
    p->f_typeCourbeCintre = 1;
    p->f_polylineCintre3d.ajouter({0, 0, 0});
    t_Mat tube(std::move(p));
    EXPECT_NEAR(tube.GetLongueurDevCintre(), 10.0f, 1e-4);
}

TEST(MastElement, PolylineBend) {
    auto p = Tube("sections=(0.05,0.03,0)(0.04,0.02,10)");
    p->f_typeCourbeCintre = 1;
    // The polyline's own length is 2·√25.01 ≈ 10.002, outside the 1e-3 tolerance, so the expected
    // 10 is the stations' length, not the polyline's.
    for (const t_vect3& v : {t_vect3{0, 0, 0}, t_vect3{0.1f, 0, 5}, t_vect3{0, 0, 10}})
        p->f_polylineCintre3d.ajouter(v);
    t_Mat tube(std::move(p));
    EXPECT_NEAR(tube.GetLongueurDevCintre(), 10.0f, 1e-3);
}

TEST(MastElement, ConnectionsAreCreatedOnce) {
    auto p = Tube("sections=(0.05,0.03,0)(0.04,0.02,10)");
    std::string line = "ancragesinduits=(lowercon,0,0,0)";
    bool continued = false;
    p->LireParamValueFromLigneFichierDES(pa_ancragesinduits, line, continued);
    // A specific lower connection adds a second name, the anchorage name followed by "_", and
    // stores it as f_SpecificLowerConnectionRef; the lower-case input is stored upper case.
    p->f_SpecificLowerConnection = true;
    p->f_LowerConnection = {0, 0, 1};
    t_Mat tube(std::move(p));
    tube.Recalculer3DSiNecessaire();
    EXPECT_EQ(tube.pMat().listeNoms, (t_liste_lignes{"LOWERCON", "LOWERCON_"}));
    EXPECT_EQ(tube.pMat().f_SpecificLowerConnectionRef, "LOWERCON_");
    // A second build must find LOWERCON_ already listed and not add it again, so the list stays at
    // two names.
    tube.invalider3D();
    tube.Recalculer3DSiNecessaire();
    EXPECT_EQ(tube.pMat().listeNoms.size(), 2u);
}

TEST(MastElement, NeutralAxisColour) {
    for (const auto& [colour, expected] :
         {std::pair{t_coulRGB{100, 100, 100}, t_coul4Byte{255, 255, 255, 255}},
          std::pair{t_coulRGB{200, 200, 200}, t_coul4Byte{0, 0, 0, 255}}}) {
        auto p = Tube("sections=(0.05,0.03,0)(0.04,0.02,10)");
        p->f_ShowNeutralAxis = true;
        p->teinte = colour;  // the element takes its colour from its parameters
        t_Mat tube(std::move(p));
        tube.Recalculer3DSiNecessaire();
        const t_liste_coul4Byte& c = tube.ListeCoulAmbiantesMailles();
        // With the neutral axis shown there are 50 + 37 + 1 = 88 colours, and index 87, the last,
        // belongs to the axis.
        ASSERT_EQ(c.Count(), 50 + 37 + 1);
        EXPECT_EQ(c.get_element(87), expected);
    }
}

TEST(MastElement, CopyKeepsParametersAndCurve) {
    t_Mat tube(Tube("sections=(0.05,0.03,0)(0.04,0.02,10)", 2, 40));
    const std::unique_ptr<t_element3D> copy = tube.get_copy();
    auto* m = dynamic_cast<t_Mat*>(copy.get());
    ASSERT_NE(m, nullptr);
    // The copy owns its own parameter record at a different address, yet gives the same developed
    // length. Its pElt() points at that new record.
    EXPECT_NE(&m->pMat(), &tube.pMat());
    EXPECT_NEAR(m->GetLongueurDevCintre(), tube.GetLongueurDevCintre(), 1e-6);
    EXPECT_EQ(m->pElt(), &m->pMat());
}

}  // namespace

namespace {

// Places every anchorage but the first on the deformed rig at (1, n, 0).
class TestPlacer : public DeformedRigPlacer {
public:
    // Returning false for Anc_0 leaves that anchorage where the straight tube puts it. calls
    // counts successful placements only, so Anc_1, the first one placed, goes to (1, 1, 0).
    bool PlaceAnchorage(const t_Mat&, const std::string& p_nom, t_vect3& pv_point, t_mat44&) override {
        if (p_nom == "Anc_0") return false;
        pv_point = {1, float(++calls), 0};
        return true;
    }
    int calls = 0;
};

TEST(MastElement, DeformedRigPlacesTheAnchorages) {
    TestPlacer placer;
    // The placer is a local object, so it is unregistered again before the test ends.
    SetDeformedRigPlacer(&placer);
    t_elt3d_complexe deformedRig;
    t_Mat tube(Tube("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    // Attaching a deformed rig makes the registered placer decide where the anchorages go.
    tube.setListeObjRigDeforme(&deformedRig, nullptr, mat44_identite, 2);
    tube.Recalculer3DSiNecessaire();
    // The skin is not built while the deformed rig is shown.
    EXPECT_EQ(tube.Noeuds().Count(), 14);
    ASSERT_EQ(tube.AncragesInduits().Count(), 2);
    EXPECT_TRUE(ObjectNear(tube.AncragesInduits().get_element(1), t_vect3{1, 1, 0}, 1e-5));
    // Detaching the rig and the placer, then invalidating, must bring back the straight tube's
    // anchorage at (0, 10, 0) on the next access.
    tube.setListeObjRigDeforme(nullptr, nullptr, mat44_identite, 0);
    SetDeformedRigPlacer(nullptr);
    tube.invalider3D();
    EXPECT_TRUE(ObjectNear(tube.AncragesInduits().get_element(1), t_vect3{0, 10, 0}, 1e-4));
}

}  // namespace

namespace {

// Without a test placer the tube finds its anchorages on the structural
// model of the deformed rig, by their structural names.
TEST(MastElement, AnchorageFoundOnTheDeformedStructuralModel) {
    t_CST_listeObject deformedRig;
    // The list names itself as its own top list.
    deformedRig.topliste = &deformedRig;
    auto* foot = new t_CST_PTS();
    foot->Pos = {0, 0, 0};
    deformedRig.AjouterCST(foot);
    auto* rotation = new t_CST_PTS();  // a quarter turn about the solver's x axis
    rotation->Pos = {std::sqrt(0.5f), 0, 0};
    deformedRig.AjouterCST(rotation);
    auto* anchorage = new t_CST_PTD();
    // The structural name is built from the element name "Mast" and the anchorage name, so the
    // tube below must carry the name Mast for the node to be found.
    anchorage->SetNomCST(ConstruireNomCST("Mast", "Anc_1", MT_EF));
    // The anchorage hangs on the foot node for position and on the second node for rotation. f_Pos
    // is its offset from the foot.
    anchorage->lienP = foot;
    anchorage->lienPr = rotation;
    anchorage->f_Pos = {0.5f, -9.0f, 0.2f};
    deformedRig.AjouterCST(anchorage);

    std::vector<std::string> messages;
    // Every user message is collected and the test expects none. The hook captures this local
    // vector, so it is cleared at the end.
    tv::SetUserMessageHook([&](const std::string& m) { messages.push_back(m); });
    const t_mat44 P = MatriceMiseEnPlaceCST(MT_EF, false);
    t_Mat tube(Tube("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    tube.pMat().nom = "Mast";
    // Reinitialised after the rename so the anchorages are rebuilt under the name Mast.
    tube.ReInitFromParams(true);
    tube.setListeObjRigDeforme(&deformedRig, nullptr, P, MT_EF);
    ASSERT_EQ(tube.AncragesInduits().Count(), 2);
    t_Mat straight(Tube("sections=(0.05,0.03,0)(0.04,0.02,10)"));
    // The reference placement is computed directly from the straight tube's rotation for Anc_1,
    // with the same rig, matrix and names. The tube's result can then be compared with it element
    // by element.
    const DeformedAnchoragePlacement expected =
        PlacerAncrageSurRigDeforme("Anc_1", straight.RotAncragesInduits().get_element(1), nullptr, &tube,
                                   &deformedRig, nullptr, P, MT_EF, false, "Mast", "t_Mat");
    ASSERT_TRUE(expected.found);
    // The offset turned by the node's rotation to (0.5, -0.2, -9) in the
    // solver's axes, then into rig axes (the solver's -y is the rig's z).
    EXPECT_TRUE(ObjectNear(tube.AncragesInduits().get_element(1), t_vect3{0.5f, -9.0f, 0.2f}, 1e-4));
    EXPECT_TRUE(ObjectNear(tube.AncragesInduits().get_element(1), expected.position, 1e-4));
    const t_mat44& r = tube.RotAncragesInduits().get_element(1);
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(r[i][j], expected.rotation[i][j], 1e-5);
    const t_mat44& r0 = straight.RotAncragesInduits().get_element(1);
    // The second column of the rotation must differ from the straight tube's by more than 0.5 in
    // total, which shows the node's rotation was applied.
    EXPECT_GT(std::fabs(r[1][1] - r0[1][1]) + std::fabs(r[2][1] - r0[2][1]), 0.5f);  // turned
    // "Anc_0" has no node in the model: the straight tube's point stays.
    EXPECT_TRUE(ObjectNear(tube.AncragesInduits().get_element(0), t_vect3{0, 0, 0}, 1e-4));
    EXPECT_TRUE(messages.empty());
    tube.setListeObjRigDeforme(nullptr, nullptr, mat44_identite, 0);
    tube.invalider3D();
    EXPECT_TRUE(ObjectNear(tube.AncragesInduits().get_element(1), t_vect3{0, 10, 0}, 1e-4));
    tv::SetUserMessageHook(nullptr);
}

}  // namespace
