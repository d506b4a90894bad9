// The asymmetric spinnaker sheet: corners from the boat distances (head
// estimate, head reference circles, mast line), tubes, the sail measurement,
// geometry input, target interface, XML node, spreadsheet variables and the
// measurement-app fill.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "orders/asymmetric_spinnaker_sheet.h"
#include "orders/sheet_des.h"
#include "orders/sheet_registry.h"
#include "orders/tests/sheet_test_support.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;
using tv::test::RecordedMessages;

// The position written in the anchor block of that name.
std::string AnchorPosition(const std::vector<std::string>& lines, const std::string& name) {
    // In an anchor block the position line comes three lines after the nom= line. A missing name,
    // or fewer than three lines after it, gives an empty string.
    const auto it = std::find(lines.begin(), lines.end(), "nom=" + name);
    if (it == lines.end() || it + 3 >= lines.end()) return "";
    return *(it + 3);
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Tack 1 above the waterline; tack to head 10, clew to tack 6, clew to head 8.
void Triangle(t_AsyQuendalOD& s) {
    s.f_WaterlineToDeckAtTackAttachment = 1;
    s.f_WaterlineToDeckAtMastPos = 1;
    s.f_distamuredrisse = 10;
    s.f_distpoulieamure = 6;
    s.f_distpouliedrisse = 8;
}

TEST(AsymmetricSpinnakerSheet, HeadEstimateWithoutATackDistance) {
    t_AsyQuendalOD s;
    Triangle(s);
    // I2 and rake are set so that a head placed from the mast would differ from the estimate
    // checked below.
    s.f_I2 = 12;  // mast data that must not be used
    s.f_MastRakeDegre = 3;
    t_AsyQuendalOD::Corners c;
    std::string failure;
    ASSERT_TRUE(s.CalculateCorners(c, failure)) << failure;
    // Heron: s = 12, A = 24, height over the clew-to-tack side 2A/a = 8.
    EXPECT_TRUE(ObjectNear(c.head, t_vect2{-6.0f, 9.0f}, 1e-6));
    EXPECT_TRUE(ObjectNear(c.tack, t_vect2{0.0f, 1.0f}));
    // The clew: k = 2A/t = 4.8 off the luff, p = 3.6 along it.
    const t_vect2 u{-0.6f, 0.8f}, n{-0.8f, -0.6f};
    EXPECT_TRUE(
        ObjectNear(c.clew, t_vect3{3.6f * u[0] + 4.8f * n[0], 1 + 3.6f * u[1] + 4.8f * n[1], 0}, 1e-5));
    std::vector<std::string> lines;
    s.SaveToDES("ASY", lines);
    // The hound anchor takes the computed head, with z 0.
    EXPECT_EQ(AnchorPosition(lines, "MAST_Hound"), "position=(-6,9,0)");
    EXPECT_EQ(lines.front(), "{REPEREMAT");
    EXPECT_TRUE(Has(lines, "nom=REF_ASY"));
    // Floats are written widened to double, so a stored 0.03 prints as 0.0299999993294477.
    EXPECT_TRUE(
        Has(lines,
            "description=(AsyTackAnc, MAST_Hound, AsyClewAnc, 0.0299999993294477,0,0,0,0,3.79999995231628,"
            "0.300000011920929,30.0000008348261, , , )"));
    // With J at 0 and the tack at x 0 the tack is not forward of J, so no bowsprit block is
    // written.
    EXPECT_FALSE(Has(lines, "nom=BowSprit"));
}

TEST(AsymmetricSpinnakerSheet, HeadFromTheReferenceCirclesOrTheMastLine) {
    t_AsyQuendalOD s;
    Triangle(s);
    s.f_J2 = 4;
    s.f_I2 = 9;
    s.f_J = 3;
    t_AsyQuendalOD::Corners c;
    std::string failure;
    // From the mast base (0, 1): the circle of radius 8 meets the tack's of radius 10.
    s.f_headRefToMastBase = 8;
    // The circles meet twice, and the point above the deck height of 1 is taken.
    ASSERT_TRUE(s.CalculateCorners(c, failure));
    EXPECT_NEAR(std::hypot(c.head[0], c.head[1] - 1), 8, 1e-4);
    EXPECT_NEAR(std::hypot(c.head[0] - 4, c.head[1] - 1), 10, 1e-4);
    EXPECT_GT(c.head[1], 1.0f);
    // Too long for the circles: the mast line at I2 from the deck.
    s.f_headRefToMastBase = 30;
    ASSERT_TRUE(s.CalculateCorners(c, failure));
    EXPECT_TRUE(ObjectNear(c.head, t_vect2{0.0f, 10.0f}, 1e-6));
    // A raked mast leans the hound aft.
    s.f_MastRakeDegre = 2;
    ASSERT_TRUE(s.CalculateCorners(c, failure));
    // A 2-degree rake moves the head to x = -9 sin 2°, about -0.314.
    EXPECT_NEAR(c.head[0], -9 * std::sin(2 * M_PI / 180), 1e-5);
    // Without I2, the mast line meets the circle of the tack-to-head distance.
    s.f_MastRakeDegre = 0;
    s.f_I2 = 0;
    ASSERT_TRUE(s.CalculateCorners(c, failure));
    EXPECT_NEAR(c.head[0], 0.0f, 1e-6);
    // With the tack at (4, 1), the line x = 0 meets the radius-10 circle at height 1 + sqrt(100 -
    // 16) = 1 + sqrt(84).
    EXPECT_NEAR(c.head[1], 1 + std::sqrt(84.0), 1e-4);
    // A front face takes over: its first point at I2 from the deck.
    s.f_I2 = 9;
    t_liste_vect3 face;
    // The face runs vertically at x 0.1, from height 1 to 20.
    face.ajouter({0.1f, 1, 0});
    face.ajouter({0.1f, 20, 0});
    // A non-empty face sets f_poly3dFaceAvantMat, and from then on the head lies on the face, 9
    // from the mast base.
    s.MAJInfoPositionnementGeometry(0, 0, 0, 0, 3, 0.2f, 9, 4, face, t_liste_vect3{}, 0, 0, 1, 1, 1, 1, 0, 0,
                                    0, 0);
    ASSERT_TRUE(s.f_poly3dFaceAvantMat);
    ASSERT_TRUE(s.CalculateCorners(c, failure));
    EXPECT_NEAR(c.head[0], 0.1f, 1e-6);
    EXPECT_NEAR(std::hypot(c.head[0], c.head[1] - 1), 9, 1e-4);

    // The bowsprit goes from J to the tack only when the tack lies forward of J.
    std::vector<std::string> lines;
    s.SaveToDES("A", lines);
    EXPECT_TRUE(Has(lines, "nom=BowSprit"));
    // With J raised to 4 the tack is no longer forward of it.
    s.f_J = 4;
    lines.clear();
    s.SaveToDES("A", lines);
    EXPECT_FALSE(Has(lines, "nom=BowSprit"));
}

TEST(AsymmetricSpinnakerSheet, ReferenceOffsetTubesAndMargins) {
    t_AsyQuendalOD s;
    Triangle(s);
    // A tube block is written only when an offset exceeds 0.001: 0.001 writes none and 0.0011
    // does.
    for (const auto& [offset, tube] : {std::pair{0.001f, false}, std::pair{0.0011f, true}}) {
        s.f_TackRefOffset = offset;
        s.f_HeadRefOffset = offset;
        std::vector<std::string> lines;
        s.SaveToDES("A", lines);
        EXPECT_EQ(Has(lines, "nom=TackRefOffset"), tube) << offset;
        EXPECT_EQ(Has(lines, "nom=HeadRefOffset"), tube) << offset;
    }
    // Tack margin |TR - T| + margin; head margin (H - HR).u + margin.
    s.f_TackRefOffset = 0.5f;
    s.f_HeadRefOffset = 0.25f;
    s.f_MargeAmure = 0.1f;
    s.f_MargeDrisse = 0.2f;
    std::vector<std::string> lines;
    s.SaveToDES("A", lines);
    // Finds the anchor description line and splits it at commas after the 13 characters of
    // "description=(".
    const auto description = std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("description=(Asy", 0) == 0; });
    ASSERT_NE(description, lines.end());
    std::vector<std::string> fields;
    std::stringstream text(description->substr(13));
    for (std::string field; std::getline(text, field, ',');) fields.push_back(field);
    ASSERT_EQ(fields.size(), 14u) << *description;
    // Field 6 is the tack margin, 0.5 + 0.1 = 0.6, and field 7 the head margin, 0.25 + 0.2 = 0.45.
    EXPECT_NEAR(std::stod(fields[6]), 0.6, 1e-6);
    EXPECT_NEAR(std::stod(fields[7]), 0.45, 1e-5);
    // An empty text field is written as a single space.
    EXPECT_EQ(fields[11], " ");
}

TEST(AsymmetricSpinnakerSheet, InconsistentDistancesAreReportedAndNotWritten) {
    struct Case {
        float tackHead, clewTack, clewHead, centreline, tackRef;
        const char* message;
    };
    // In the first case sides 2 and 3 together fall short of 10, so no triangle closes. A clew 7
    // off the centreline is reported under the same message. A tack reference distance with roof
    // height 1 gets its own message, and all-zero distances are refused.
    for (const Case& c : {Case{10, 2, 3, 0, 0, "Tack to head, clew to head and clew to tack distances"},
                          Case{10, 6, 8, 7, 0, "Tack to head, clew to head and clew to tack distances"},
                          Case{10, 6, 8, 0, 0.5f, "Tack ref to mast base"},
                          Case{0, 0, 0, 0, 0, "Tack to head, clew to head and clew to tack distances"}}) {
        t_AsyQuendalOD s;
        Triangle(s);
        s.f_RoofHeight = 1;
        s.f_distamuredrisse = c.tackHead;
        s.f_distpoulieamure = c.clewTack;
        s.f_distpouliedrisse = c.clewHead;
        s.f_distpoulieBoatCenterLine = c.centreline;
        s.f_tackRefToMastBase = c.tackRef;
        std::string errors;
        EXPECT_FALSE(s.IsValid(errors));
        EXPECT_EQ(errors, c.message);
        // RecordedMessages collects the messages raised while it lives; each refused save raises
        // exactly one.
        RecordedMessages messages;
        std::vector<std::string> lines;
        s.SaveToDES("A", lines);
        // An inconsistent sheet writes no lines at all.
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(messages.texts.size(), 1u);
    }
    t_AsyQuendalOD good;
    Triangle(good);
    std::string errors;
    EXPECT_TRUE(good.IsValid(errors)) << errors;
    good.f_ISBOATMEASUREMENT = 0;  // sail measurements place no triangle
    // A zero tack-to-head distance, refused above for a boat measurement, now passes.
    good.f_distamuredrisse = 0;
    EXPECT_TRUE(good.IsValid(errors)) << errors;
}

TEST(AsymmetricSpinnakerSheet, SailMeasurement) {
    t_AsyQuendalOD s;
    s.f_ISBOATMEASUREMENT = 0;
    s.f_J2 = 5;
    s.f_J = 4;
    s.f_WaterlineToDeckAtMastPos = 1.2f;
    s.f_WaterlineToDeckAtTackAttachment = 1;
    std::vector<std::string> lines;
    s.SaveToDES("A", lines);
    EXPECT_TRUE(lines.empty());  // no I2
    s.f_I2 = 12;
    s.f_S_SheetingAngleRad = 0;
    s.SaveToDES("A", lines);
    // The clew anchor sits at the deck height at the mast, 1.2, and the head at 1.2 + I2 = 13.2,
    // both printed widened to double.
    EXPECT_EQ(AnchorPosition(lines, "AsyClewAnc"), "position=(0,1.20000004768372,0)");
    EXPECT_EQ(AnchorPosition(lines, "MAST_Head"), "position=(0,13.1999998092651,0)");
    EXPECT_TRUE(Has(lines, "nom=BowSprit"));
    // Without boat distances the description carries head length 0.01, then zeros and 20.
    EXPECT_TRUE(Has(lines, "description=(AsyTackAnc, MAST_Head, AsyClewAnc, 0.01,0,0,0,0,0,0,20, , , )"));
    // The output ends with a closing brace and then an empty line.
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 2], "}");

    s.f_S_LUFF = 14;
    s.f_S_LEECH = 13;
    s.f_S_FOOT = 8;
    // The luff is taken as given, and these settings give a head length of 0.01 and a head twist
    // of 18.
    const t_sailEdgesMeasurements e = s.getSailEdgesMeasurements();
    EXPECT_EQ(e.mode, 0);
    EXPECT_EQ(e.footMode, 1);
    EXPECT_EQ(e.luffLength, 14.0f);
    EXPECT_EQ(e.headLength, 0.01f);
    EXPECT_EQ(e.headTwist, 18.0f);
    s.f_ISBOATMEASUREMENT = 2;
    // With ISBOATMEASUREMENT 2 the default measurements come back instead.
    EXPECT_EQ(s.getSailEdgesMeasurements().luffLength, k_SailEdgesMeasurementsDefaut.luffLength);
}

TEST(AsymmetricSpinnakerSheet, GeometryInputAndTargetInterface) {
    t_AsyQuendalOD s;
    // Bowsprit attachment without a bowsprit: J and the forestay freeboard.
    s.MAJInfoPositionnementGeometry(0, 0.3f, 1, 14, 4, 0.2f, 15, 0, t_liste_vect3{}, t_liste_vect3{}, 13,
                                    3.5f, 1.1f, 1.2f, 1.3f, 1.4f, 0, 0, 0, 0);
    // With both attachment flags 0, J2 comes from the fifth argument, the tack deck height from
    // the fourteenth and I2 from the seventh; an empty face leaves f_poly3dFaceAvantMat unset.
    EXPECT_EQ(s.f_J2, 4.0f);
    EXPECT_EQ(s.f_WaterlineToDeckAtTackAttachment, 1.2f);
    EXPECT_EQ(s.f_I2, 15.0f);
    EXPECT_FALSE(s.f_poly3dFaceAvantMat);
    s.f_AsyAttachments = 1;
    s.f_AsyAttachmentsHead = 1;
    // With both attachment flags set to 1 the same values come from the twelfth, fifteenth and
    // eleventh arguments: 3.5, 1.3 and 13.
    s.MAJInfoPositionnementGeometry(0, 0.3f, 1, 14, 4, 0.2f, 15, 0, t_liste_vect3{}, t_liste_vect3{}, 13,
                                    3.5f, 1.1f, 1.2f, 1.3f, 1.4f, 0, 0, 0, 0);
    EXPECT_EQ(s.f_J2, 3.5f);
    EXPECT_EQ(s.f_WaterlineToDeckAtTackAttachment, 1.3f);
    EXPECT_EQ(s.f_I2, 13.0f);

    EXPECT_TRUE(s.get_adjustForTargetParameter());
    s.f_ClewDefinitionSurface = 60;
    s.f_ClewDefinitionFootLength = 7;
    // Mode 0 targets the surface with threshold 0.01, mode 1 the foot length with 0.001, and an
    // unknown mode gives value 0 and type 0.
    EXPECT_EQ(s.GetTargetParameterValue(), 60.0f);
    EXPECT_EQ(s.GetTargetSeuil(), 0.01f);
    EXPECT_EQ(s.GetTargetType(), 0);
    s.f_ClewDefinitionMode = 1;
    EXPECT_EQ(s.GetTargetParameterValue(), 7.0f);
    EXPECT_EQ(s.GetTargetSeuil(), 0.001f);
    EXPECT_EQ(s.GetTargetType(), 1);
    s.f_ClewDefinitionMode = 5;
    EXPECT_EQ(s.GetTargetParameterValue(), 0.0f);
    EXPECT_EQ(s.GetTargetType(), 0);
    // The value adjusted to reach the target is the sheet margin f_MargeEcoute.
    s.SetTargetVarToModify(2.5f);
    EXPECT_EQ(s.f_MargeEcoute, 2.5f);
    s.f_ModeIJPE = 1;
    // ModeIJPE 1 marks the measurements as estimated.
    EXPECT_TRUE(s.EstimatedMeasurements());
}

TEST(AsymmetricSpinnakerSheet, XmlNodeCopyAndSpreadsheetVariables) {
    t_AsyQuendalOD s;
    tv::test::SetSailSheetHeader(s, "c", "ASY-1");
    tv::test::SetRising({&s.f_headRefToMastBase, &s.f_tackRefToMastBase, &s.f_distamuredrisse,
                         &s.f_distpouliedrisse, &s.f_distpoulieamure, &s.f_distpoulieBoatCenterLine,
                         &s.f_TetiereLongueur, &s.f_MargeAmure, &s.f_S_LEECH, &s.f_S_SheetingAngleRad},
                        0.5f, 0.25f);
    s.f_ClewDefinitionMode = 1;
    s.f_AsyAttachmentsHead = 0;
    s.f_J2 = 3;  // rig geometry: copied, not stored
    // Saving, reloading and saving again gives the same node text.
    EXPECT_EQ(tv::test::ReloadedNodeText(s), tv::test::NodeText(s));
    pugi::xml_document doc;
    s.SaveToNodeXML(doc.append_child("sheet"));
    // The node holds 30 children and J2 is not among them, so the loaded sheet keeps 0.
    EXPECT_EQ(std::distance(doc.child("sheet").children().begin(), doc.child("sheet").children().end()), 30);
    t_AsyQuendalOD loaded;
    loaded.LoadFromNodeXML(doc.child("sheet"));
    EXPECT_EQ(loaded.f_J2, 0.0f);
    EXPECT_EQ(loaded.f_AsyAttachmentsHead, 0);
    EXPECT_FLOAT_EQ(loaded.f_S_SheetingAngleRad, s.f_S_SheetingAngleRad);

    pugi::xml_document bad;
    // Unreadable numbers fall back field by field: the head length to 0.03 and the tack margin to
    // 0.
    loaded.LoadFromNodeXML(tv::test::SheetNode(bad, {{"B_HEADLENGTH", "abc"}, {"B_TACKMARGIN", "x"}}));
    EXPECT_EQ(loaded.f_TetiereLongueur, 0.03f);
    EXPECT_EQ(loaded.f_MargeAmure, 0.0f);

    // GetCopie carries J2 over, which the XML node does not, and its node text matches the
    // source's.
    std::unique_ptr<t_PriseCotesOD> copy = s.GetCopie();
    auto* asy = dynamic_cast<t_AsyQuendalOD*>(copy.get());
    ASSERT_NE(asy, nullptr);
    EXPECT_EQ(asy->f_J2, 3.0f);
    EXPECT_EQ(tv::test::NodeText(*asy), tv::test::NodeText(s));

    std::vector<std::string> names;
    s.FillListeExcelVarsPriseCotes(names);
    // The names run from index 0 to 29, so index 30 below lies past the list and gives empty ANSI
    // text.
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names[23], "BoatMeasurement_ClewLateralAngle");
    s.f_ISBOATMEASUREMENT = 1;
    // Under boat measurement, indexes 20 and 26 give empty ANSI text and 21 a double 0. Value
    // types vary by index, and the measurement id comes as Unicode text.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(20), tv::SheetValue(tv::AnsiText{}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(21), tv::SheetValue(0.0));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(26), tv::SheetValue(tv::AnsiText{}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(6), tv::SheetValue(std::int32_t{0}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(1), tv::SheetValue(tv::UnicodeText{"ASY-1"}));
    s.f_ISBOATMEASUREMENT = 0;
    // Index 29 holds the sheeting angle converted from radians to degrees.
    EXPECT_NEAR(std::get<double>(s.GetExcelVarsPriseCotesValue(29)), s.f_S_SheetingAngleRad * 180 / M_PI,
                1e-4);
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(30), tv::SheetValue(tv::AnsiText{}));

    std::vector<std::string> info;
    s.SaveInfoComplementaires(info);
    // The info lines are "name : value" for the comment, the two measurement flags, the mode and
    // the measurement id.
    EXPECT_EQ(info,
              (std::vector<std::string>{"Commentaire : c", "ISBOATMEASUREMENT : 0", "ISMEASUREDSAIL : 1",
                                        "ModeIJPE : 1", "MeasurementID : ASY-1"}));
    s.AjouteAuCommentaire({"x"});
    // Appended comment lines are joined with CR LF.
    EXPECT_EQ(s.f_COMMENT, "c\r\nx");
    s.SetAnglesTetiere(5, 6);
    // The second argument of SetAnglesTetiere sets the head twist.
    EXPECT_EQ(s.f_TetiereTwist, 6.0f);
    s.raz();
    // raz restores defaults such as ISMEASUREDSAIL 1 and a sheet margin of 3.8.
    EXPECT_EQ(s.f_ISMEASUREDSAIL, 1);
    EXPECT_EQ(s.f_MargeEcoute, 3.8f);
    // Sheets must be registered before one can be created by class name.
    registerAllSheets();
    EXPECT_NE(tv::CreateSheetByClassName("t_AsyQuendalOD"), nullptr);
}

class AsyAppFill : public ::testing::Test, protected tv::test::AppProjectBuilder {};

TEST_F(AsyAppFill, TakesTheAsyFormAndResetsTheRest) {
    t_AppForm* asy = AddForm("Asy");
    // The tack-to-head answer has no unit and is taken as 14; the centreline answer in mm turns
    // 1500 into 1.5.
    Answer(asy, "Asy_TackAttachToHeadAttach", "", "14");
    Answer(asy, "Asy_ClewAttachToCenterLine", "mm", "1500");
    t_AsyQuendalOD s;
    s.f_ISBOATMEASUREMENT = 0;
    s.f_distpoulieamure = 7;
    s.f_MargeEcoute = 2;
    s.f_AsyAttachments = 2;
    s.f_TetiereAngle = 4;
    s.f_COMMENT = "old";
    s.FillWithAppProject(project, nullptr, nullptr);
    // Filling switches the sheet to boat measurement and clears the measured-sail flag.
    EXPECT_EQ(s.f_ISBOATMEASUREMENT, 1);
    EXPECT_EQ(s.f_ISMEASUREDSAIL, 0);
    EXPECT_EQ(s.f_distamuredrisse, 14.0f);
    EXPECT_FLOAT_EQ(s.f_distpoulieBoatCenterLine, 1.5f);
    // The unanswered clew-to-tack distance keeps its 7, while the sheet margin, attachment choice
    // and comment are reset; the head angle keeps its 4.
    EXPECT_EQ(s.f_distpoulieamure, 7.0f);
    EXPECT_EQ(s.f_MargeEcoute, 0.0f);
    EXPECT_EQ(s.f_AsyAttachments, 0);
    EXPECT_EQ(s.f_TetiereAngle, 4.0f);
    EXPECT_EQ(s.f_COMMENT, "");
}

}  // namespace
