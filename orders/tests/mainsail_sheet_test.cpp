/*
 * Exercises the mainsail sheet t_GvQuendalOD, which turns boat or sail measurements into the tack,
 * head and clew anchors, a crane and a backstay point. CalculateAncPoints computes these points,
 * wrapped here by Place. Both IsValid and SaveToDES reject sides that cannot form the sail. Other
 * tests cover the DES block layout and the reading of its description line, XML save and load,
 * copies and reset, spreadsheet variables gated by measurement kind, and filling the sheet from an
 * app project's answers. Most tests start from StraightMastBoat, whose corners work out to round
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "foundation/user_message.h"
#include "foundation/vector_geometry.h"
#include "orders/anchorage_geometry.h"
#include "orders/app_projects.h"
#include "orders/mainsail_sheet.h"
#include "orders/sail_spec.h"
#include "orders/sheet_des.h"
#include "orders/sheet_registry.h"
#include "orders/tests/sheet_test_support.h"

namespace {

using tv::test::RecordedMessages;

// A boat measurement on a straight mast: tack 1 above a roof 0.5 high on a
// deck 1 above the waterline, mast 0.2 wide.
void StraightMastBoat(t_GvQuendalOD& s) {
    s.f_MastRakeDegre = 0.0f;
    s.f_MastWidth = 0.2f;
    // The tack height is deck 1 + roof 0.5 + 1 = 2.5, and its x of -0.2 is the mast width aft of
    // the front.
    s.f_BASRoof = 1.0f;
    s.f_RoofHeight = 0.5f;
    s.f_WaterlineToDeckAtMastPos = 1.0f;
    s.f_B_MAXLUFF = 10.0f;
    s.f_B_MAXFOOT = 4.0f;
    // A max leech of -1 passes validation, and the spreadsheet shows it blank.
    s.f_B_MAXLEECH = -1.0f;
    s.f_B_BOOMANGLE = 90.0f;
    s.f_B_HEAD = 0.1f;
}

// The six points are kept in the order CalculateAncPoints takes them.
struct Corners {
    t_vect3 tack{}, head{}, clew{}, craneBase{}, craneEnd{}, backstay{};
};

Corners Place(const t_GvQuendalOD& s, bool sheeting, bool expectValid = true) {
    Corners c;
    // The returned flag must match expectValid, so a test can also ask for a rejected placement.
    EXPECT_EQ(s.CalculateAncPoints(c.tack, c.head, c.clew, c.craneBase, c.craneEnd, c.backstay, sheeting),
              expectValid);
    return c;
}

void ExpectPoint(const t_vect3& p, float x, float y, float z) {
    EXPECT_NEAR(p[0], x, 1e-4f);
    EXPECT_NEAR(p[1], y, 1e-4f);
    EXPECT_NEAR(p[2], z, 1e-4f);
}

TEST(MainsailSheet, FreshSheetAndMaxLeechLimit) {
    t_GvQuendalOD s;
    EXPECT_EQ(s.typeVoile(), "Mainsail");
    EXPECT_EQ(s.StrTypePC(), "Gv quendal");
    std::string errors;
    EXPECT_FALSE(s.IsValid(errors));
    // A fresh sheet lists its three missing boat fields, joined with "; ".
    EXPECT_EQ(errors, "P; E; Head");

    StraightMastBoat(s);
    for (const auto& [maxLeech, expected] : std::vector<std::pair<float, std::string>>{
             {-0.5f, ""}, {-0.4f, "Max leech"}, {0.05f, "Max leech"}}) {
        s.f_B_MAXLEECH = maxLeech;
        errors.clear();
        EXPECT_EQ(s.IsValid(errors), expected.empty()) << maxLeech;
        EXPECT_EQ(errors, expected) << maxLeech;
    }

    s.f_B_MAXLEECH = -1.0f;
    s.f_B_MeasurementMethod = 1;
    // Margins equal to the max luff 10 and max foot 4 leave no final luff or foot under method 1.
    s.f_B_HEADMARGIN = 10.0f;
    s.f_B_CLEWMARGIN = 4.0f;
    errors.clear();
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_EQ(errors, "Final luff; Final foot");
}

TEST(MainsailSheet, SailMeasurementValidation) {
    t_GvQuendalOD s;
    s.f_ISBOATMEASUREMENT = 0;
    std::string errors;
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_EQ(errors, "Luff; Leech; Foot; Head");
    s.f_S_LUFF = 10.0f;
    s.f_S_LEECH = 10.5f;
    s.f_S_FOOT = 4.0f;
    s.f_S_HEAD = 0.1f;
    s.f_BS_LEECHROACHCAMBER = 5.3f;
    // The roach position 11 lies beyond the 10.5 leech, and both camber fields are rejected
    // together.
    s.f_BS_LEECHROACHCAMBERPOS = 11.0f;
    errors.clear();
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_EQ(errors, "Leech roach camber; Leech roach camber pos.");
    s.f_BS_LEECHROACHCAMBER = 0.3f;
    s.f_BS_LEECHROACHCAMBERPOS = 5.0f;
    errors.clear();
    EXPECT_TRUE(s.IsValid(errors)) << errors;
}

TEST(MainsailSheet, CornersOnAStraightMastAndSheeting) {
    t_GvQuendalOD s;
    StraightMastBoat(s);
    Corners c = Place(s, false);
    // The tack sits on the mast's aft side at height 2.5, the head 10 above it, and the clew the 4
    // of foot further aft with the boom at 90.
    ExpectPoint(c.tack, -0.2f, 2.5f, 0.0f);
    ExpectPoint(c.head, -0.2f, 12.5f, 0.0f);
    ExpectPoint(c.clew, -4.2f, 2.5f, 0.0f);

    // Sheeting angle 0 changes nothing.
    ExpectPoint(Place(s, true).clew, -4.2f, 2.5f, 0.0f);

    // At 10 the clew swings about the vertical luff: z = 4 sin 10° ≈ 0.695 and x ≈ -0.2 - 3.939.
    s.f_B_SHEETINGANGLE = 10.0f;
    const Corners sheeted = Place(s, true);
    ExpectPoint(sheeted.tack, -0.2f, 2.5f, 0.0f);
    ExpectPoint(sheeted.head, -0.2f, 12.5f, 0.0f);
    EXPECT_GT(std::fabs(sheeted.clew[2]), 0.1f);
    EXPECT_NEAR(distance_3d(sheeted.clew, sheeted.tack), 4.0f, 1e-4f);
    // The rotation is about the vertical luff: the clew keeps its height.
    EXPECT_NEAR(sheeted.clew[1], 2.5f, 1e-4f);
    EXPECT_NEAR(sheeted.clew[2], 4.0f * std::sin(10.0f * std::numbers::pi_v<float> / 180.0f), 1e-4f);
}

TEST(MainsailSheet, CraneBackstayAndRakedMast) {
    t_GvQuendalOD s;
    StraightMastBoat(s);
    s.f_B_MAXLUFFTOTOPMAST = 0.5f;
    s.f_B_CRANE = 0.3f;
    s.f_B_TACKBACKSTAY = 2.0f;
    s.f_WaterlineToDeckAtStern = 0.8f;
    Corners c = Place(s, false);
    // The crane base sits 0.5 above the head at 12.5, and its end 0.3 further aft.
    ExpectPoint(c.craneBase, -0.2f, 13.0f, 0.0f);
    ExpectPoint(c.craneEnd, -0.5f, 13.0f, 0.0f);
    // Line from the crane end (-0.5, 13) through (-2.2, 2.5) down to y = 0.8.
    const float t = (0.8f - 13.0f) / (2.5f - 13.0f);
    ExpectPoint(c.backstay, -0.5f + t * (-2.2f + 0.5f), 0.8f, 0.0f);

    // With 5° rake the tack moves sin(5°) ≈ 0.087 aft over its 1 above the roof, and the head a
    // further 10 sin(5°) ≈ 0.872 aft.
    s.f_MastRakeDegre = 5.0f;
    c = Place(s, false);
    const float r = 5.0f * std::numbers::pi_v<float> / 180.0f;
    ExpectPoint(c.tack, -std::sin(r) - 0.2f, 2.5f, 0.0f);
    ExpectPoint(c.head, c.tack[0] - 10.0f * std::sin(r), 2.5f + 10.0f * std::cos(r), 0.0f);
    EXPECT_NEAR(distance_3d(c.clew, c.tack), 4.0f, 1e-4f);
}

TEST(MainsailSheet, CornersOnTheAftFace) {
    t_GvQuendalOD s;
    StraightMastBoat(s);
    t_liste_vect3 face;
    face.ajouter({-0.2f, 1.5f, 0.0f});
    face.ajouter({-0.2f, 20.0f, 0.0f});
    // The aft face goes in through the tenth argument; its two points make a vertical line at x
    // -0.2 reaching well above the head.
    s.MAJInfoPositionnementGeometry(1.0f, 0.5f, 0.0f, 0, 0, 0.2f, 0, 0, t_liste_vect3{}, face, 0, 0, 1.0f, 0,
                                    0, 0, 0.8f, 0.1f, 0.5f, 0);
    ASSERT_TRUE(s.f_poly3dFaceArriereMat);
    // With this face the head margin of 0.2 leaves the head at 12.5.
    s.f_B_HEADMARGIN = 0.2f;
    Corners c = Place(s, false);
    ExpectPoint(c.tack, -0.2f, 2.5f, 0.0f);
    ExpectPoint(c.head, -0.2f, 12.5f, 0.0f);
    ExpectPoint(c.clew, -4.2f, 2.5f, 0.0f);

    // A face that never reaches the tack falls back on the straight mast.
    t_liste_vect3 shortFace;
    shortFace.ajouter({-0.2f, 1.5f, 0.0f});
    shortFace.ajouter({-0.2f, 1.8f, 0.0f});
    s.MAJInfoPositionnementGeometry(1.0f, 0.5f, 0.0f, 0, 0, 0.2f, 0, 0, t_liste_vect3{}, shortFace, 0, 0,
                                    1.0f, 0, 0, 0, 0.8f, 0.1f, 0.5f, 0);
    c = Place(s, false);
    ExpectPoint(c.head, -0.2f, 12.5f, 0.0f);
}

TEST(MainsailSheet, SailMeasurementCorners) {
    t_GvQuendalOD s;
    StraightMastBoat(s);
    s.f_ISBOATMEASUREMENT = 0;
    s.f_S_LUFF = 10.0f;
    s.f_S_FOOT = 4.0f;
    // 10² + 4² = 116, so the clew is at a right angle at the tack, straight aft.
    s.f_S_LEECH = std::sqrt(116.0f);
    s.f_S_HEAD = 0.07f;
    s.f_B_SHEETINGANGLE = 20.0f;  // a boat value: ignored for a sail
    const Corners c = Place(s, true);
    ExpectPoint(c.clew, -4.2f, 2.5f, 0.0f);
    // For a sail measurement the crane end falls on the head.
    ExpectPoint(c.craneEnd, -0.2f, 12.5f, 0.0f);
}

TEST(MainsailSheet, SidesThatFormNoTriangleAreRejected) {
    t_GvQuendalOD s;
    StraightMastBoat(s);
    // 20 is more than the 10 + 4 = 14 the other two sides can span.
    s.f_B_MAXLEECH = 20.0f;  // longer than luff plus foot
    std::string errors;
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_EQ(errors, "Leech");
    Place(s, true, false);

    RecordedMessages messages;
    // SaveToDES leaves the vector as it was and raises one message naming the leech.
    std::vector<std::string> lines{"before"};
    s.SaveToDES("GV", lines);
    EXPECT_EQ(lines, std::vector<std::string>{"before"});
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Leech"), std::string::npos);
}

TEST(MainsailSheet, DesBlock) {
    t_GvQuendalOD s;
    StraightMastBoat(s);
    s.f_B_HEAD = 0.5f;
    s.f_B_SLIDESOFFSET = 0.25f;
    std::vector<std::string> lines;
    s.SaveToDES("GV1", lines);
    ASSERT_FALSE(lines.empty());
    // The block opens with a frame named REF_ followed by the given name.
    EXPECT_EQ(lines[0], "{REPEREMAT");
    EXPECT_EQ(lines[1], "nom=REF_GV1");
    int anchors = 0, geo = 0;
    std::string description;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "[ANCRAGE") ++anchors;
        // A GEOATTACH block is seven lines: the name, then black colour, zero position and zero
        // angles, the description and the closing bracket.
        if (lines[i] == "[GEOATTACH") {
            ++geo;
            EXPECT_EQ(lines[i + 1], "nom=GV1");
            EXPECT_EQ(lines[i + 2], "couleur=(0,0,0)");
            EXPECT_EQ(lines[i + 3], "position=(0,0,0)");
            EXPECT_EQ(lines[i + 4], "angles=(0,0,0)");
            description = lines[i + 5];
            EXPECT_EQ(lines[i + 6], "]");
        }
    }
    EXPECT_EQ(anchors, 3);
    EXPECT_EQ(geo, 1);
    // The head 0.5 appears in fourth place, and the slides offset 0.25 and its mode 1 come last.
    EXPECT_EQ(description,
              "description=(MAST_TackAnc, MAST_HeadAnc, BOOM_ClewAnc,0.5,0,0,0,0,0,0,0, , , ,0, ,0,0,0,0, , "
              ",0,0,0,0.25,1)");
    EXPECT_EQ(lines[lines.size() - 2], "}");
    EXPECT_EQ(lines.back(), "");
    for (const char* name : {"nom=MAST_TackAnc", "nom=MAST_HeadAnc", "nom=BOOM_ClewAnc"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(name)), lines.end()) << name;
    const Corners c = Place(s, true);
    // The clew line matches the clew computed with sheeting on, formatted by DesPointText.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "position=" + tv::DesPointText(c.clew)), lines.end());

    t_ptri_ancrages read;
    read.DES_InitFromLigneDescription(description);
    // The reader keeps references in upper case.
    EXPECT_EQ(read.f_RefAm, "MAST_TACKANC");
    EXPECT_EQ(read.f_RefDr, "MAST_HEADANC");
    EXPECT_EQ(read.f_RefEc, "BOOM_CLEWANC");
    EXPECT_FLOAT_EQ(read.f_longueur_corne, 0.5f);
    EXPECT_FLOAT_EQ(read.f_LuffSlidesOffset, 0.25f);
    EXPECT_EQ(read.f_LuffSlidesOffsetMode, 1);

    // A sail measurement writes its own head and no margins or offset.
    s.f_ISBOATMEASUREMENT = 0;
    s.f_S_LUFF = 10.0f;
    s.f_S_FOOT = 4.0f;
    s.f_S_LEECH = 10.5f;
    s.f_S_HEAD = 0.125f;
    s.f_B_HEADMARGIN = 0.3f;
    lines.clear();
    s.SaveToDES("GV1", lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "description=(MAST_TackAnc, MAST_HeadAnc, BOOM_ClewAnc,0.125,0,0,0,0,0,0,0, , , ,0, "
                        ",0,0,0,0, , ,0,0,0,0,1)"),
              lines.end());
}

t_GvQuendalOD& SetEveryStoredField(t_GvQuendalOD& s) {
    // The comment holds a CRLF, so the round trip covers a line break.
    tv::test::SetSailSheetHeader(s, "first line\r\nsecond", "ID-7");
    tv::test::SetRising({&s.f_B_MAXLUFF,
                         &s.f_B_MAXFOOT,
                         &s.f_B_MAXLEECH,
                         &s.f_B_BOOMANGLE,
                         &s.f_B_CLEWMARGIN,
                         &s.f_B_HEADMARGIN,
                         &s.f_B_SLIDESOFFSET,
                         &s.f_B_CRANE,
                         &s.f_B_TACKBACKSTAY,
                         &s.f_B_MAXLUFFTOTOPMAST,
                         &s.f_B_HEAD,
                         &s.f_B_SHEETINGANGLE,
                         &s.f_S_LUFF,
                         &s.f_S_LEECH,
                         &s.f_S_FOOT,
                         &s.f_S_HEAD,
                         &s.f_BS_LEECHROACHCAMBER,
                         &s.f_BS_LEECHROACHCAMBERPOS,
                         &s.f_M_88,
                         &s.f_M_78,
                         &s.f_M_34,
                         &s.f_M_12,
                         &s.f_M_14,
                         &s.f_M_P,
                         &s.f_M_E},
                        1.25f, 0.1f);
    s.f_B_MeasurementMethod = 2;
    s.f_NomJauge = "IRC";
    return s;
}

TEST(MainsailSheet, XmlRoundTripAndCopy) {
    t_GvQuendalOD s;
    SetEveryStoredField(s);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("sheet");
    s.SaveToNodeXML(node);
    // Each of the 32 stored fields becomes one child, from ISBOATMEASUREMENT first to NomJauge
    // last.
    EXPECT_EQ(std::distance(node.children().begin(), node.children().end()), 32);
    EXPECT_STREQ(node.first_child().attribute("name").value(), "ISBOATMEASUREMENT");
    EXPECT_STREQ(node.last_child().attribute("name").value(), "NomJauge");

    EXPECT_EQ(tv::test::ReloadedNodeText(s), tv::test::NodeText(s));
    t_GvQuendalOD loaded;
    loaded.LoadFromNodeXML(node);
    EXPECT_EQ(loaded.f_COMMENT, s.f_COMMENT);
    EXPECT_EQ(loaded.f_B_MeasurementMethod, 2);
    EXPECT_FLOAT_EQ(loaded.f_M_E, s.f_M_E);
    EXPECT_FLOAT_EQ(loaded.f_B_MAXLUFFTOTOPMAST, s.f_B_MAXLUFFTOTOPMAST);

    // Absent keys leave fields unchanged; text that is no number reads 0.
    pugi::xml_document partial;
    pugi::xml_node p = partial.append_child("sheet");
    pugi::xml_node info = p.append_child("info");
    // Key B_E feeds f_B_MAXFOOT. Its text "abc" reads 0, while f_M_E, which is absent here, keeps
    // its value.
    info.append_attribute("name") = "B_E";
    info.append_attribute("data") = "abc";
    loaded.LoadFromNodeXML(p);
    EXPECT_EQ(loaded.f_B_MAXFOOT, 0.0f);
    EXPECT_FLOAT_EQ(loaded.f_M_E, s.f_M_E);

    // Copies own their aft face.
    t_liste_vect3 face;
    face.ajouter({0, 0, 0});
    face.ajouter({0, 5, 0});
    s.MAJInfoPositionnementGeometry(1, 0.5f, 2, 0, 0, 0.2f, 0, 0, t_liste_vect3{}, face, 0, 0, 1, 0, 0, 0,
                                    0.7f, 0.1f, 0.4f, 0);
    s.SetAnglesTetiere(3.0f, 4.0f);
    std::unique_ptr<t_PriseCotesOD> copy = s.GetCopie();
    auto* gv = dynamic_cast<t_GvQuendalOD*>(copy.get());
    ASSERT_NE(gv, nullptr);
    ASSERT_TRUE(gv->f_poly3dFaceArriereMat);
    // The copy holds its own aft face, a distinct object with the same two points.
    EXPECT_NE(gv->f_poly3dFaceArriereMat.get(), s.f_poly3dFaceArriereMat.get());
    EXPECT_EQ(gv->f_poly3dFaceArriereMat->Count(), 2);
    EXPECT_FLOAT_EQ(gv->f_WaterlineToDeckAtStern, 0.7f);
    EXPECT_FLOAT_EQ(gv->f_TetiereTwist, 4.0f);
    EXPECT_EQ(gv->f_NomJauge, "IRC");

    // raz drops the aft face, clears the identifier and puts the boom angle back to 90.
    gv->raz();
    EXPECT_FALSE(gv->f_poly3dFaceArriereMat);
    EXPECT_TRUE(gv->f_identificateur.empty());
    EXPECT_EQ(gv->f_B_BOOMANGLE, 90.0f);
}

TEST(MainsailSheet, SpreadsheetVariablesFollowTheirConditions) {
    t_GvQuendalOD s;
    std::vector<std::string> names;
    s.FillListeExcelVarsPriseCotes(names);
    // A fresh sheet lists 32 spreadsheet variables, with the boom angle at 8 and the 7/8 girth at
    // 26.
    ASSERT_EQ(names.size(), 32u);
    EXPECT_EQ(names[8], "BoatMeasurement_BoomAngle");
    EXPECT_EQ(names[26], "MeasurementRules_Girth7/8");

    SetEveryStoredField(s);
    s.f_ISBOATMEASUREMENT = 1;
    s.f_B_MAXLEECH = -1.0f;
    // On a boat sheet with max leech -1 and roach position 0.0005, indexes 7, 22 and 23 read
    // blank, and the roach camber counts as undefined.
    s.f_BS_LEECHROACHCAMBERPOS = 0.0005f;
    const tv::SheetValue empty = tv::AnsiText{};
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(1), tv::SheetValue(tv::UnicodeText{"ID-7"}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(2), tv::SheetValue(std::int32_t{1}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(5), tv::SheetValue(static_cast<double>(s.f_B_MAXLUFF)));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(7), empty);
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(8), tv::SheetValue(static_cast<double>(s.f_B_BOOMANGLE)));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(9), tv::SheetValue(std::int32_t{2}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(18), empty);
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(22), empty);
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(23), empty);
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(24), tv::SheetValue(tv::AnsiText{"IRC"}));
    EXPECT_FALSE(s.getSailEdgesMeasurements().leechRoachCamberDefined);

    // On a sail sheet that is not a measured sail, the boat fields at 5 and 7 and the
    // measurement-rule fields at 24 and 31 read blank, while the sail luff and roach position are
    // shown.
    s.f_ISBOATMEASUREMENT = 0;
    s.f_ISMEASUREDSAIL = 0;
    s.f_B_MAXLEECH = 11.0f;
    s.f_BS_LEECHROACHCAMBERPOS = 3.0f;
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(5), empty);
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(7), empty);
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(18), tv::SheetValue(static_cast<double>(s.f_S_LUFF)));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(23), tv::SheetValue(3.0));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(24), empty);
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(31), empty);

    const t_sailEdgesMeasurements edges = s.getSailEdgesMeasurements();
    EXPECT_EQ(edges.mode, 0);
    EXPECT_EQ(edges.leechMode, 2);
    EXPECT_FLOAT_EQ(edges.luffLength, s.f_S_LUFF);
    EXPECT_FLOAT_EQ(edges.headLength, s.f_S_HEAD);
    EXPECT_TRUE(edges.leechRoachCamberDefined);
}

TEST(MainsailSheet, DescriptionLinesAndComment) {
    t_GvQuendalOD s;
    s.f_ISBOATMEASUREMENT = 0;
    s.f_ISMEASUREDSAIL = 1;
    s.f_S_LUFF = 10.5f;
    s.f_M_E = 4.0f;
    std::vector<std::string> lines{"old"};
    s.SaveInfoComplementaires(lines);
    // The earlier contents are replaced by 14 lines, with values written to three decimals.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Comment: ");
    EXPECT_EQ(lines[3], "Sails measurements - Luff: 10.500");
    EXPECT_EQ(lines[13], "Measurement rules - E: 4.000");

    s.AjouteAuCommentaire({"a", "b"});
    // Added comment lines are joined with CRLF.
    EXPECT_EQ(s.f_COMMENT, "a\r\nb");
}

TEST(MainsailSheet, SailSpecDefaultAndRegistry) {
    t_ListeSailSpec list;
    list.f_DefautMeasurementMethod = 1;
    t_GvQuendalOD s;
    s.InitWithListeSailSpec(list, false);
    // Passing false leaves the sheet's own measurement method; true takes the list's default.
    EXPECT_EQ(s.f_B_MeasurementMethod, 0);
    s.InitWithListeSailSpec(list, true);
    EXPECT_EQ(s.f_B_MeasurementMethod, 1);

    registerAllSheets();
    const auto created = tv::CreateSheetByClassName("t_GvQuendalOD");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->ClassName(), "t_GvQuendalOD");
}

// A project with a mainsail form and a boat form, one question per code.
class MainsailAppFill : public ::testing::Test, protected tv::test::AppProjectBuilder {};

TEST_F(MainsailAppFill, TakesFoundAnswersOnly) {
    t_AppForm* boat = AddForm("Boat");
    // The 12000 mm answer reads as a 12 max luff in metres.
    Answer(boat, "Boat_P", "mm", "12000");
    t_GvQuendalOD s;
    s.f_ISBOATMEASUREMENT = 0;
    s.f_B_MAXFOOT = 4.5f;
    s.f_S_LUFF = 3.0f;
    s.f_COMMENT = "old";
    s.FillWithAppProject(project, nullptr, nullptr);
    // Filling switches the sheet to boat measurement and zeroes the sail luff. It also empties the
    // comment and sets the boom angle to 90, while the max foot, which has no answer, is kept.
    EXPECT_EQ(s.f_ISBOATMEASUREMENT, 1);
    EXPECT_FLOAT_EQ(s.f_B_MAXLUFF, 12.0f);
    EXPECT_FLOAT_EQ(s.f_B_MAXFOOT, 4.5f);
    EXPECT_EQ(s.f_S_LUFF, 0.0f);
    EXPECT_TRUE(s.f_COMMENT.empty());
    EXPECT_FLOAT_EQ(s.f_B_BOOMANGLE, 90.0f);
}

TEST_F(MainsailAppFill, BoomAngleConvertedBackOnlyFromDegrees) {
    t_AppForm* main = AddForm("Mainsail");
    Answer(main, "Mainsail_P", "mm", "11000");
    // A Boat code answered on the mainsail form would give a 0.001 luff; it is ignored.
    Answer(main, "Boat_P", "mm", "1");  // not a code the mainsail form is asked for
    Answer(main, "Mainsail_BoomAngle", "\xC2\xB0", "87");
    Answer(main, "Mainsail_Comments", "", "windy");
    t_GvQuendalOD s;
    s.FillWithAppProject(project, nullptr, nullptr);
    EXPECT_FLOAT_EQ(s.f_B_MAXLUFF, 11.0f);
    EXPECT_NEAR(s.f_B_BOOMANGLE, 87.0f, 1e-4f);
    EXPECT_EQ(s.f_COMMENT, "windy");

    // The unit of the answer at index 2, the third added, is cleared; the boom angle still reads
    // 87.
    project.f_AppReponseList.GetReponse(2)->AppQuestion()->f_vorlaqDataUnite = "";
    t_GvQuendalOD t;
    t.FillWithAppProject(project, nullptr, nullptr);
    EXPECT_NEAR(t.f_B_BOOMANGLE, 87.0f, 1e-4f);
}

}  // namespace
