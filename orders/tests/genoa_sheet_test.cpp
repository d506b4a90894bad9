/*
 * Exercises the genoa sheet t_GeQuendalOD through its public calls: validation messages, the DES
 * text lines written by SaveToDES, the clew solver, chain-plate and barber placement, spreadsheet
 * variables and XML load and save. Most tests build one boat with ConsistentBoat, whose measured
 * distances all come from a single known geometry. Each test then checks that the sheet rebuilds
 * that geometry from the distances alone. Helpers read the written lines back: Des collects them,
 * Has matches a whole line, and AnchorPosition parses the position of a named block.
 * RecordedMessages collects the user messages raised while it is alive, so a test declares it
 * before the call it watches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "orders/genoa_sheet.h"
#include "orders/sail_spec.h"
#include "orders/sheet_registry.h"
#include "orders/tests/sheet_test_support.h"

namespace {

using tv::test::RecordedMessages;

float Dist3(const t_vect3& a, const t_vect3& b) {
    return distance_3d(a, b);
}

// A boat whose measurements all come from one real geometry: mast at x 0
// standing on a deck 1 above the waterline, forestay deck point 6 forward,
// forestay up to the mast at I = 10, a track from (3, 1, 0.8) to (1, 1, 0.9).
void ConsistentBoat(t_GeQuendalOD& s, float topToTack) {
    s.f_ISBOATMEASUREMENT = 1;
    s.f_I = 10.0f;
    s.f_J = 6.0f;
    s.f_WaterlineToDeckAtMastPos = 1.0f;
    s.f_WaterlineToDeckAtTackAttachment = 1.0f;
    s.f_RoofHeight = 0.0f;
    s.f_B_TopToTackPtLuffMax = topToTack;
    s.f_B_TackPtToForestayDeckInter = 0.0f;
    // The forestay runs from this deck point, J = 6 forward on a deck 1 up, to the mast head at
    // (0, 11, 0), so u starts as (-6, 10, 0). Its length is sqrt(136) ≈ 11.66. A hoist of 9
    // therefore stops below the mast head, while 12 would pass it.
    const t_vect3 tack{6.0f, 1.0f, 0.0f};
    t_vect3 u{-6.0f, 10.0f, 0.0f};
    normaliser_3d(u);
    const t_vect3 top = somme_3d(tack, multiplier_3d(u, topToTack));
    const t_vect3 fwd{3.0f, 1.0f, 0.8f}, aft{1.0f, 1.0f, 0.9f};
    // Each track end is fixed only by its distances from the tack and the top plus its centreline
    // offset. ForestayTrackAndDesOrder checks that the sheet finds (3, 1, 0.8) and (1, 1, 0.9)
    // again from these four lengths.
    s.f_B_TACKROLLERFWD = Dist3(tack, fwd);
    s.f_B_TOPROLLERFWD = Dist3(top, fwd);
    s.f_B_TACKROLLERAFT = Dist3(tack, aft);
    s.f_B_TOPROLLERAFT = Dist3(top, aft);
    s.f_B_CENTERLINEROLLERFWD = 0.8f;
    s.f_B_CENTERLINEROLLERAFT = 0.9f;
    s.f_B_HEAD = 0.05f;
}

// SaveToDES appends to lines under the name "GE". A sheet that writes nothing leaves the vector
// empty.
std::vector<std::string> Des(const t_GeQuendalOD& s) {
    std::vector<std::string> lines;
    s.SaveToDES("GE", lines);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The position of a named anchor block.
t_vect3 AnchorPosition(const std::vector<std::string>& lines, const std::string& name) {
    // The position line is expected three lines after "nom=<name>". When the name is missing, or
    // fewer than four lines remain from it, a failure is recorded and the zero vector comes back.
    const auto it = std::find(lines.begin(), lines.end(), "nom=" + name);
    EXPECT_NE(it, lines.end()) << name;
    if (it == lines.end() || std::distance(it, lines.end()) < 4) return {};
    std::string pos = *(it + 3);
    EXPECT_EQ(pos.rfind("position=(", 0), 0u) << pos;
    // Commas become spaces so the stream can read three numbers. substr(10) drops exactly
    // "position=(", and the closing ")" simply ends the third read.
    std::replace(pos.begin(), pos.end(), ',', ' ');
    std::istringstream in(pos.substr(10));
    t_vect3 p{};
    in >> p[0] >> p[1] >> p[2];
    return p;
}

// A point that failed to compute shows up as a NaN or infinity spelling anywhere in a written
// line.
bool AllFinite(const std::vector<std::string>& lines) {
    return std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("NAN") != std::string::npos || l.find("nan") != std::string::npos ||
               l.find("INF") != std::string::npos;
    });
}

TEST(GenoaSheet, FreshSheetValidationAndAnchorLength) {
    t_GeQuendalOD s;
    EXPECT_EQ(s.typeVoile(), "Genoa");
    EXPECT_EQ(s.StrTypePC(), "Ge quendal");
    std::string errors;
    EXPECT_FALSE(s.IsValid(errors));
    // A fresh boat-measurement sheet lacks only the maximum hoist.
    EXPECT_EQ(errors, "Max hoist to tack");

    // A hoist of 12 is longer than the 11.66 forestay and still passes validation.
    ConsistentBoat(s, 12.0f);
    s.f_B_HEAD = 0.01f;
    errors.clear();
    EXPECT_TRUE(s.IsValid(errors)) << errors;

    const std::vector<std::string> lines = Des(s);
    // The anchor length is written twice, once rounded to three decimals and once at full double
    // precision of the float value.
    EXPECT_TRUE(Has(lines, "longueur=(0.020)"));
    EXPECT_TRUE(Has(lines, "tailleancragesinduits=0.0199999995529652"));

    // ConsistentBoat puts the head back to 0.05; with a hoist of 2 the written length becomes
    // 0.010.
    ConsistentBoat(s, 2.0f);
    EXPECT_TRUE(Has(Des(s), "longueur=(0.010)"));

    // Each clew definition mode, with foot and LP both zeroed, reports only the field that mode
    // needs. errors is cleared first, so each message stands alone.
    for (const auto& [mode, message] :
         std::vector<std::pair<int, std::string>>{{1, "Tack ref to clew"}, {2, "LP"}, {3, "Foot"}}) {
        s.f_B_ClewDefMode = mode;
        s.f_B_ClewDefFoot = 0.0f;
        s.f_B_ClewDefLP = 0.0f;
        errors.clear();
        EXPECT_FALSE(s.IsValid(errors));
        EXPECT_EQ(errors, message);
    }

    // A sail-measured sheet lists every missing edge, joined with "; ".
    t_GeQuendalOD sail;
    sail.f_ISBOATMEASUREMENT = 0;
    errors.clear();
    EXPECT_FALSE(sail.IsValid(errors));
    EXPECT_EQ(errors, "Luff; Leech; Foot/LP/Overlap");
}

TEST(GenoaSheet, ForestayTrackAndDesOrder) {
    t_GeQuendalOD s;
    ConsistentBoat(s, 9.0f);
    const std::vector<std::string> lines = Des(s);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(AllFinite(lines));
    const t_vect3 F = AnchorPosition(lines, "ForestayAnc");
    // The forestay anchor sits at the tack deck point (6, 1).
    EXPECT_NEAR(F[0], 6.0f, 1e-4f);
    EXPECT_NEAR(F[1], 1.0f, 1e-4f);
    const t_vect3 hound = AnchorPosition(lines, "MAST_Hound");
    EXPECT_NEAR(hound[0], 0.0f, 1e-4f);
    // The hound is at the mast, x 0, and at deck 1 plus I 10.
    EXPECT_NEAR(hound[1], 11.0f, 1e-4f);
    // The track rebuilt from the distances is the real one.
    EXPECT_NEAR(s.f_AncRailAv[0], 3.0f, 1e-3f);
    EXPECT_NEAR(s.f_AncRailAv[1], 1.0f, 1e-3f);
    // The centreline offset 0.8 is given directly, so z is held far tighter than x and y, which
    // come from trilateration.
    EXPECT_NEAR(s.f_AncRailAv[2], 0.8f, 1e-6f);
    EXPECT_NEAR(s.f_AncRailArr[0], 1.0f, 1e-3f);
    EXPECT_NEAR(s.f_AncRailArr[1], 1.0f, 1e-3f);
    // The rebuilt top stays exactly the hoist, 9, from the tack.
    EXPECT_NEAR(Dist3(s.f_AncAmure, s.f_AncDrisse), 9.0f, 1e-4f);

    // Blocks in their order.
    const auto at = [&](const std::string& l) {
        // A missing line gives lines.size(), so it compares as coming after every found line.
        return std::find(lines.begin(), lines.end(), l) - lines.begin();
    };
    EXPECT_LT(at("nom=ForestayAnc"), at("nom=MAST_Hound"));
    EXPECT_LT(at("nom=MAST_Hound"), at("nom=Forestay"));
    EXPECT_LT(at("nom=Forestay"), at("nom=GenoaClewTrack"));
    EXPECT_LT(at("nom=GenoaClewTrack"), at("[GEOATTACH"));
    EXPECT_TRUE(Has(lines, "description=(ForestayAnc, MAST_Hound, , )"));
    const auto cable = std::find(lines.begin(), lines.end(), "nom=Forestay");
    ASSERT_NE(cable, lines.end());
    // One line after the cable name comes its colour; four lines after come its two induced
    // anchors, each at 9, the hoist.
    EXPECT_EQ(*(cable + 1), "couleur=(255,0,255)");
    EXPECT_EQ(*(cable + 4),
              "ancragesinduits=(GenoaTopRef,9.000000,0,0,0)(GenoaHound-Estimated,9.000000,0,0,0)");
    // 0.05 is the head written at double precision. The 15 matches the lateral sheeting angle a
    // fresh sheet holds.
    EXPECT_TRUE(Has(lines,
                    "description=(ForestayAnc, Forestay, GenoaClewTrack,0.0500000007450581,0,0,0,0,0,"
                    "0.400000005960464,15, ,GenoaTopRef,GenoaClewTrack_Traveler)"));
    EXPECT_EQ(lines[lines.size() - 2], "}");
}

TEST(GenoaSheet, ClewSolvedByTheFoot) {
    t_GeQuendalOD s;
    ConsistentBoat(s, 9.0f);
    s.f_B_ClewDefMode = 3;
    s.f_B_ClewDefFoot = 4.5f;
    s.f_B_ClewDefClewHeight = 0.3f;
    s.f_B_ClewDefDistanceRollerToRollerFwd = 0.2f;
    RecordedMessages messages;
    const std::vector<std::string> lines = Des(s);
    // Mode 3 places the clew so that the foot is 4.5 from the tack, and the solve reports no
    // message.
    EXPECT_FALSE(s.ClewSolveFailed());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_NEAR(Dist3(s.LastClew(), s.f_AncAmure), 4.5f, 1e-4f);
    EXPECT_TRUE(AllFinite(lines));

    // An unreachable foot: the last estimate is written and the failure told.
    s.f_B_ClewDefFoot = 40.0f;
    const std::vector<std::string> failed = Des(s);
    EXPECT_TRUE(s.ClewSolveFailed());
    EXPECT_TRUE(Has(failed, "[GEOATTACH"));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("foot"), std::string::npos);
}

TEST(GenoaSheet, InconsistentDistancesWriteNothing) {
    t_GeQuendalOD s;
    ConsistentBoat(s, 9.0f);
    s.f_ChainPlatesDistance = 2.0f;
    s.f_B_TOPCHAINPLATES = 0.5f;  // shorter than half the chain-plate distance
    s.f_B_TACKCHAINPLATES = 0.6f;
    RecordedMessages messages;
    // The pre-filled line shows that SaveToDES only appends. When the distances cannot meet, the
    // vector comes back unchanged and one message is raised.
    std::vector<std::string> lines{"kept"};
    s.SaveToDES("GE", lines);
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    ASSERT_EQ(messages.texts.size(), 1u);
    std::string errors;
    // IsValid reports the same chain-plate problem, so the sheet can be rejected before writing.
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_NE(errors.find("chain plates"), std::string::npos) << errors;
}

TEST(GenoaSheet, ChainPlateConstruction) {
    // Chain plates 1 either side of the centreline at the mast; the top
    // of the hoist 9 up the forestay from its deck point 6 forward.
    t_GeQuendalOD s;
    ConsistentBoat(s, 9.0f);
    s.f_ChainPlatesDistance = 2.0f;
    const t_vect3 tack{6.0f, 1.0f, 0.0f};
    t_vect3 u{-6.0f, 10.0f, 0.0f};
    normaliser_3d(u);
    const t_vect3 top = somme_3d(tack, multiplier_3d(u, 9.0f));
    // The real chain plate sits at the mast, x 0, on deck 1, and 1 off the centreline, half the 2
    // between plates.
    const t_vect3 plate{0.0f, 1.0f, 1.0f};
    s.f_B_TOPCHAINPLATES = Dist3(top, plate);
    s.f_B_TACKCHAINPLATES = Dist3(tack, plate);
    // Here the tack-to-mast-front distance is 5, while the real tack is 6 forward of the plate.
    s.f_B_TACKTOMASTFWD = 5.0f;
    const std::vector<std::string> lines = Des(s);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(AllFinite(lines));
    const t_vect3 F = AnchorPosition(lines, "ForestayAnc");
    // The mast front at the roof is 5 aft of the tack: x 1 when the tack is at 6.
    const t_vect3 check = AnchorPosition(lines, "MesuredChainPlatesForCheck");
    // The tack-to-plate spacing of 6 survives, and the plate keeps its lateral 1. The tack itself
    // lands at x 5, the given tack-to-mast distance.
    EXPECT_NEAR(F[0] - check[0], 6.0f, 1e-3f);
    EXPECT_NEAR(check[2], 1.0f, 1e-6f);
    EXPECT_NEAR(F[0], 5.0f, 1e-3f);
}

TEST(GenoaSheet, BarberOffsetsGivenFromMinus998) {
    t_GeQuendalOD s;
    ConsistentBoat(s, 9.0f);
    s.f_B_BarberAndInHauler = true;
    // P is the aft track end rebuilt at about (1, 1, 0.9), sqrt(25 + 0.81) ≈ 5.08 from the
    // forestay deck point. With -998.5 the ring sits 5.08 / 20 ≈ 0.254 above P, at y ≈ 1.254.
    s.f_B_BarberBlockPosV = -998.5f;
    std::vector<std::string> lines = Des(s);
    ASSERT_FALSE(lines.empty());
    const t_vect3 P = s.f_AncRailArr;
    const t_vect3 F{6.0f, 1.0f, 0.0f};
    EXPECT_NEAR(AnchorPosition(lines, "GenoaBarberRing")[1], P[1] + Dist3(P, F) / 20.0f, 1e-4f);
    EXPECT_TRUE(Has(lines, "nom=GenoaBarber"));
    EXPECT_TRUE(Has(lines, "nom=GenoaSheetEnd"));
    EXPECT_TRUE(Has(lines, "description=(GenoaBarberRing, GenoaClewTrack, , GenoaClewTrack_Traveler)"));

    // With -998 the value is taken as a plain vertical offset, so the ring lands about 997 below
    // the waterline.
    s.f_B_BarberBlockPosV = -998.0f;
    lines = Des(s);
    EXPECT_NEAR(AnchorPosition(lines, "GenoaBarberRing")[1], P[1] - 998.0f, 1e-3f);
}

TEST(GenoaSheet, SailMeasurementBlock) {
    t_GeQuendalOD s;
    s.f_ISBOATMEASUREMENT = 0;
    s.f_S_LUFF = 12.0f;
    s.f_S_HEAD = 0.125f;
    // Without I, J and the deck heights a sail-measured sheet writes nothing at all.
    EXPECT_TRUE(Des(s).empty());
    s.f_I = 10.0f;
    s.f_J = 4.0f;
    s.f_WaterlineToDeckAtMastPos = 1.0f;
    s.f_WaterlineToDeckAtTackAttachment = 1.0f;
    s.f_S_FOOTANGLE = 0.0f;
    const std::vector<std::string> lines = Des(s);

    // The tack lands at J = 4 forward on the deck 1 up, and the hound at the mast, 1 + I = 11
    // high.
    EXPECT_TRUE(Has(lines, "position=(4,1,0)"));
    EXPECT_TRUE(Has(lines, "position=(0,11,0)"));
    EXPECT_TRUE(Has(lines, "visible=0"));
    // A sail measurement writes the head 0.125 and the lateral angle 15. It has no top reference
    // and no clew track.
    EXPECT_TRUE(
        Has(lines, "description=(GenoaTackAnc, MAST_Hound, GenoaClewAnc,0.125,0,0,0,0,0,0,15, , , )"));
}

TEST(GenoaSheet, TargetParameterAndDefaults) {
    t_GeQuendalOD s;
    // A fresh sheet has no clew target to adjust.
    EXPECT_FALSE(s.get_adjustForTargetParameter());
    s.f_B_ClewDefMode = 2;
    s.f_B_ClewDefLP = 5.5f;
    EXPECT_TRUE(s.get_adjustForTargetParameter());
    EXPECT_EQ(s.GetTargetType(), 2);
    EXPECT_FLOAT_EQ(s.GetTargetParameterValue(), 5.5f);
    // Whatever the target type, the value set goes into the roller-to-roller distance.
    s.SetTargetVarToModify(0.7f);
    EXPECT_FLOAT_EQ(s.f_B_ClewDefDistanceRollerToRollerFwd, 0.7f);
    s.f_B_ClewDefMode = 3;
    s.f_B_ClewDefFoot = 4.0f;
    EXPECT_EQ(s.GetTargetType(), 3);
    EXPECT_FLOAT_EQ(s.GetTargetParameterValue(), 4.0f);

    for (const auto& [encoded, mode, choice] :
         std::vector<std::tuple<int, int, bool>>{{101, 1, false}, {2, 2, true}, {-1, 0, true}}) {
        t_ListeSailSpec list;
        list.f_DefautTackRefMode = encoded;
        list.f_DefautPosSDepuisAxe = 0;
        list.f_DefautBarberRingMethod = 1;
        list.f_DefautPositionAttaches = 0;
        t_GeQuendalOD g;
        g.InitWithListeSailSpec(list, true);
        EXPECT_EQ(g.f_B_TACKREFMODE, mode) << encoded;
        EXPECT_EQ(g.f_B_TACKREFMODE_letUserChoose, choice) << encoded;
        EXPECT_TRUE(g.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline);
        EXPECT_EQ(g.f_B_BarberRingMeasurementMethod, 1);
        EXPECT_TRUE(g.f_UseBoatMeasurementsForSailAttachmentsPosition);
    }

    t_GeQuendalOD b;
    b.f_GenoaAttachments = 2;
    // The arguments are positional: the ninth sets I = 13, the tenth J = 6, the sixteenth the deck
    // height at the tack 1.4, and the last the chain-plate distance 2.5.
    b.MAJInfoPositionnementGeometry(1, 0.3f, 2, 10, 4, 0.2f, 13, 6, t_liste_vect3{}, t_liste_vect3{}, 8, 3,
                                    1.1f, 1.2f, 1.3f, 1.4f, 0.9f, 0, 0, 2.5f);
    EXPECT_FLOAT_EQ(b.f_I, 13.0f);
    EXPECT_FLOAT_EQ(b.f_J, 6.0f);
    EXPECT_FLOAT_EQ(b.f_WaterlineToDeckAtTackAttachment, 1.4f);
    EXPECT_FLOAT_EQ(b.f_ChainPlatesDistance, 2.5f);

    registerAllSheets();
    // After registration the sheet can be created from its class name alone.
    ASSERT_NE(tv::CreateSheetByClassName("t_GeQuendalOD"), nullptr);
}

TEST(GenoaSheet, XmlRoundTripAndReadDefaults) {
    t_GeQuendalOD s;
    tv::test::SetSailSheetHeader(s, "note", "G-1");
    tv::test::SetRising({&s.f_B_TopToTackPtLuffMax,
                         &s.f_B_TackPtToForestayDeckInter,
                         &s.f_B_TACKMARGIN,
                         &s.f_B_HEADMARGIN,
                         &s.f_B_TOPROLLERAFT,
                         &s.f_B_TOPROLLERFWD,
                         &s.f_B_TOPCHAINPLATES,
                         &s.f_B_TOPMASTSTEPROOF,
                         &s.f_B_TACKROLLERAFT,
                         &s.f_B_TACKROLLERFWD,
                         &s.f_B_TACKTOMASTFWD,
                         &s.f_B_TACKCHAINPLATES,
                         &s.f_B_CENTERLINEROLLERAFT,
                         &s.f_B_CENTERLINEROLLERFWD,
                         &s.f_B_HOUNDTOPDISTANCE,
                         &s.f_B_SHEETINGANGLE,
                         &s.f_B_ClewDefDistanceRollerToRollerFwd,
                         &s.f_B_ClewDefClewMargin,
                         &s.f_B_ClewDefFoot,
                         &s.f_B_ClewDefLP,
                         &s.f_B_ClewDefClewHeight,
                         &s.f_B_ClewDefSheetDir,
                         &s.f_B_ClewDefSheetDirLatDeg,
                         &s.f_B_HEAD,
                         &s.f_B_BarberBlockPosL,
                         &s.f_B_BarberBlockPosV,
                         &s.f_B_BarberBlockPosS,
                         &s.f_B_InhaulerAncPosL,
                         &s.f_B_InhaulerAncPosV,
                         &s.f_B_InhaulerAncPosS,
                         &s.f_B_WinchPosL,
                         &s.f_B_WinchPosV,
                         &s.f_B_WinchPosS,
                         &s.f_B_BarberCarPos,
                         &s.f_S_LUFF,
                         &s.f_S_LEECH,
                         &s.f_S_FOOT,
                         &s.f_S_LPSAIL,
                         &s.f_S_OVERLAP,
                         &s.f_S_TACKSET,
                         &s.f_S_HEAD,
                         &s.f_S_FOOTANGLE,
                         &s.f_BS_LEECHROACHCAMBER,
                         &s.f_BS_LEECHROACHCAMBERPOS,
                         &s.f_M_LUFF,
                         &s.f_M_LP,
                         &s.f_M_HEAD_88,
                         &s.f_M_78,
                         &s.f_M_34,
                         &s.f_M_12,
                         &s.f_M_14},
                        0.5f, 0.25f);
    s.f_B_TACKREFMODE = 1;
    s.f_B_BarberAndInHauler = true;
    s.f_B_ClewDefMode = 2;
    s.f_B_ClewAttachmentType = 3;
    s.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = true;
    s.f_B_BarberRingMeasurementMethod = 1;
    s.f_GenoaAttachments = 2;
    s.f_UseBoatMeasurementsForSailAttachmentsPosition = true;

    // Saving, reloading and saving again must give the same text, so every stored field survives
    // the trip.
    EXPECT_EQ(tv::test::ReloadedNodeText(s), tv::test::NodeText(s));
    pugi::xml_document doc;
    s.SaveToNodeXML(doc.append_child("sheet"));
    t_GeQuendalOD loaded;
    // Loading into a fresh sheet checks an integer, a boolean and the last real of the stored set.
    loaded.LoadFromNodeXML(doc.child("sheet"));
    EXPECT_EQ(loaded.f_GenoaAttachments, 2);
    EXPECT_TRUE(loaded.f_UseBoatMeasurementsForSailAttachmentsPosition);
    EXPECT_FLOAT_EQ(loaded.f_M_14, s.f_M_14);
    EXPECT_FLOAT_EQ(loaded.f_B_BarberCarPos, s.f_B_BarberCarPos);

    // GetCopie returns the same concrete type, owned by the unique_ptr, with its fields carried
    // over.
    std::unique_ptr<t_PriseCotesOD> copy = s.GetCopie();
    auto* ge = dynamic_cast<t_GeQuendalOD*>(copy.get());
    ASSERT_NE(ge, nullptr);
    EXPECT_FLOAT_EQ(ge->f_S_FOOTANGLE, s.f_S_FOOTANGLE);
    EXPECT_EQ(ge->f_B_ClewAttachmentType, 3);

    // A fresh sheet reads -999 positions, -1 mast step and 15 lateral angle.
    t_GeQuendalOD fresh;
    EXPECT_EQ(fresh.f_B_WinchPosS, -999.0f);
    EXPECT_EQ(fresh.f_B_BarberCarPos, -999.0f);
    EXPECT_EQ(fresh.f_B_TOPMASTSTEPROOF, -1.0f);
    EXPECT_EQ(fresh.f_B_ClewDefSheetDirLatDeg, 15.0f);
    std::vector<std::string> names;
    fresh.FillListeExcelVarsPriseCotes(names);
    // A fresh sheet lists 54 spreadsheet variables. Index 13 reads as integer 0, and indexes 25
    // and 42 read as blank text.
    EXPECT_EQ(names.size(), 54u);
    EXPECT_EQ(fresh.GetExcelVarsPriseCotesValue(13), tv::SheetValue(std::int32_t{0}));
    EXPECT_EQ(fresh.GetExcelVarsPriseCotesValue(25), tv::SheetValue(tv::AnsiText{}));
    EXPECT_EQ(fresh.GetExcelVarsPriseCotesValue(42), tv::SheetValue(tv::AnsiText{}));
}

// A node whose keys are empty or not numbers: the mast step reads -1, the
// lateral sheeting angle 15 and the ten barber, inhauler, winch and car
// positions -999 ("not given"), whatever the sheet held; other reals read 0.
TEST(GenoaSheet, EmptyAndMalformedKeysReadTheirDefaults) {
    // The order here matches the read array below, so the two are compared index by index.
    const std::pair<const char*, float> expected[] = {
        {"B_TOPMASTSTEPROOF", -1.0f},
        {"B_ClewDefSheetDirLat", 15.0f},
        {"B_BarberBlockPosL", -999.0f},
        {"B_BarberBlockPosV", -999.0f},
        {"B_BarberBlockPosS", -999.0f},
        {"B_InhaulerAncPosL", -999.0f},
        {"B_InhaulerAncPosV", -999.0f},
        {"B_InhaulerAncPosS", -999.0f},
        {"B_WinchPosL", -999.0f},
        {"B_WinchPosV", -999.0f},
        {"B_WinchPosS", -999.0f},
        {"B_BarberCarPos", -999.0f},
        {"B_HEAD", 0.0f},
        {"B_TOPCHAINPLATES", 0.0f},
    };
    // Blank, letters, a double dot and a lone space must all read as no number.
    for (const char* texte : {"", "abc", "1..5", " "}) {
        SCOPED_TRACE(std::string("\"") + texte + "\"");
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("sheet");
        for (const auto& [key, want] : expected) tv::AddSheetInfo(node, key, texte);
        t_GeQuendalOD s;
        // Seeding 7 first shows that the defaults come from the load itself and not from what the
        // sheet held.
        for (float* f : {&s.f_B_TOPMASTSTEPROOF, &s.f_B_ClewDefSheetDirLatDeg, &s.f_B_WinchPosS, &s.f_B_HEAD})
            *f = 7.0f;
        s.LoadFromNodeXML(node);
        const float read[] = {s.f_B_TOPMASTSTEPROOF,
                              s.f_B_ClewDefSheetDirLatDeg,
                              s.f_B_BarberBlockPosL,
                              s.f_B_BarberBlockPosV,
                              s.f_B_BarberBlockPosS,
                              s.f_B_InhaulerAncPosL,
                              s.f_B_InhaulerAncPosV,
                              s.f_B_InhaulerAncPosS,
                              s.f_B_WinchPosL,
                              s.f_B_WinchPosV,
                              s.f_B_WinchPosS,
                              s.f_B_BarberCarPos,
                              s.f_B_HEAD,
                              s.f_B_TOPCHAINPLATES};
        for (std::size_t i = 0; i < std::size(expected); ++i)
            EXPECT_EQ(read[i], expected[i].second) << expected[i].first;
    }
    // Numbers in those keys are read as they are.
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("sheet");
    // "0" is a real number here and must not be taken as missing; the negative -2.5 is kept as it
    // is.
    tv::AddSheetInfo(node, "B_WinchPosV", "0");
    tv::AddSheetInfo(node, "B_ClewDefSheetDirLat", "-2.5");
    t_GeQuendalOD s;
    s.LoadFromNodeXML(node);
    EXPECT_EQ(s.f_B_WinchPosV, 0.0f);
    EXPECT_EQ(s.f_B_ClewDefSheetDirLatDeg, -2.5f);
    EXPECT_EQ(s.f_B_WinchPosL, -999.0f);  // absent: the fresh sheet's value
}

}  // namespace
