// The boat and rig sheet: rig estimates from I, P and the rig type, spreader
// table, evaluated mast bend, comparison, XML node (older keys, malformed
// values), spreadsheet variables, copy and the measurement-app fill.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "orders/boat_sheet.h"
#include "orders/sheet_registry.h"
#include "orders/tests/sheet_test_support.h"

namespace {

using tv::test::SheetNode;

TEST(BoatSheet, RigTypeFractionGivesTheHeightUnderP) {
    struct Case {
        const char* rig;
        float I, P, bas;
    };
    for (const Case& c : {Case{"Fractional 7/8", 10, 9, 10.0f / 0.875f - 9.0f}, Case{"Masthead", 10, 9, 1},
                          Case{"0.05", 10, 9, 1}, Case{"Fractional 3/4 rig", 9, 6, 6},
                          Case{"Masthead", 8, 9, 0}, Case{"", 10, 9, 1}}) {
        // A fresh sheet per case, so no value derived from an earlier rig text carries over.
        t_BoatGenOD s;
        s.f_greement = c.rig;
        s.f_I = c.I;
        s.f_P = c.P;
        s.InitValuesFromIJPE();
        // The rig text goes into the failure message so a failing case can be told apart.
        EXPECT_NEAR(s.f_BASRoof, c.bas, 1e-5) << c.rig;
    }
}

// InitValuesFromIJPE both fills estimates and clears fields. With I = 12, P = 10 and two spreader
// pairs it sets fixed mast and chain-plate estimates. It also empties the bend class, the hull
// beam and the loaded bend, although all three were set first.
TEST(BoatSheet, EstimatedRigValues) {
    t_BoatGenOD s;
    s.f_I = 12;
    s.f_P = 10;
    s.f_mast_NbBdf = 2;
    s.f_mast_MastBend = "Bent";
    s.f_HullMaxBeam = 3;
    s.f_mast_CintreMaxLoadedMast = 0.2f;
    s.InitValuesFromIJPE();
    EXPECT_FLOAT_EQ(s.f_ChainPlatesDistance, 1.9f);
    EXPECT_FLOAT_EQ(s.f_ChainPlatesPosVsBackMast, 0.2f);
    EXPECT_FLOAT_EQ(s.f_MastWidth, 0.15f);
    EXPECT_FLOAT_EQ(s.f_MastThickness, 0.1f);
    EXPECT_FLOAT_EQ(s.f_MastRakeDegre, 1.0f);
    EXPECT_EQ(s.f_mast_TypeBdf, "Swept");
    EXPECT_EQ(s.f_bastaques, "0");
    EXPECT_EQ(s.f_guignol, "0");
    EXPECT_EQ(s.f_mast_MastBend, "");
    EXPECT_EQ(s.f_HullMaxBeam, 0.0f);
    EXPECT_EQ(s.f_mast_CintreMaxLoadedMast, 0.0f);
    // The forestay-to-bow distance is reset to −100, not 0.
    EXPECT_EQ(s.f_HullForestayToBow, -100.0f);
    // The second spreader sits at I × 2 / 3 = 8, the same rule the spreader table uses.
    EXPECT_FLOAT_EQ(s.f_Spreader2height, 8.0f);

    // Rerunning with no spreader pairs shows that the chain plates and spreader heights depend on
    // the pair count: both come back as 0.
    s.f_mast_NbBdf = 0;
    s.InitValuesFromIJPE();
    EXPECT_EQ(s.f_ChainPlatesDistance, 0.0f);
    EXPECT_EQ(s.f_Spreader1height, 0.0f);
}

// EvaluateSpreaderHeightAndLength spaces the heights evenly on I: pair k of n sits at I × k / (n +
// 1), which gives 4 and 8 for I = 12 and two pairs. When forced, it also clears the rows above the
// count, which is why the fifth height set to 7 reads 0.
TEST(BoatSheet, SpreaderTable) {
    t_BoatGenOD s;
    s.f_I = 12;
    s.f_ChainPlatesDistance = 1;
    s.f_mast_NbBdf = 2;
    s.f_Spreader5height = 7;
    s.EvaluateSpreaderHeightAndLength(true);
    EXPECT_FLOAT_EQ(s.f_Spreader1height, 4.0f);
    EXPECT_FLOAT_EQ(s.f_Spreader2height, 8.0f);
    EXPECT_FLOAT_EQ(s.f_Spreader1Length, 0.47975f);
    EXPECT_FLOAT_EQ(s.f_Spreader2Length, 0.3325f);
    EXPECT_EQ(s.f_Spreader5height, 0.0f);

    // Unforced: only the values below 0.1 are replaced.
    s.f_Spreader1height = 3;
    // The height of 3 stays as given, while the length of 0.05 counts as unset and gets the
    // two-pair length 0.3325 again.
    s.f_Spreader2Length = 0.05f;
    s.EvaluateSpreaderHeightAndLength(false);
    EXPECT_EQ(s.f_Spreader1height, 3.0f);
    EXPECT_FLOAT_EQ(s.f_Spreader2Length, 0.3325f);

    // Six pairs use the last row; a count out of range changes nothing.
    s.f_mast_NbBdf = 6;
    // With six pairs the last height is 12 × 6 / 7, and the last length uses the factor 0.32 that
    // the expected value writes out.
    s.EvaluateSpreaderHeightAndLength(true);
    EXPECT_FLOAT_EQ(s.f_Spreader6Length, 0.5f * 0.32f * 0.95f);
    EXPECT_FLOAT_EQ(s.f_Spreader6height, 12.0f * 6 / 7);
    // The six-pair height is checked after each call, so a change made by the first out-of-range
    // call cannot be hidden by the second.
    for (const int n : {7, -1}) {
        s.f_mast_NbBdf = n;
        s.EvaluateSpreaderHeightAndLength(true);
        EXPECT_FLOAT_EQ(s.f_Spreader6height, 12.0f * 6 / 7);
    }
}

// For the "Measured" class the expected values are 0.12 / 12 and 0.12 / 24. The divisor is P plus
// BAS plus the luff-top-to-mast-top distance: 10 + 1 + 1 with the boat's own P, then 22 + 1 + 1
// with the mainsail's P.
TEST(BoatSheet, EvaluatedMastBend) {
    t_BoatGenOD s;
    s.f_P = 10;
    s.f_BASRoof = 1;
    s.f_MainMaxLuffToTopMast = 1;
    s.f_mast_CintreMaxUnloadedMast = 0.1f;
    s.f_mast_CintreMaxLoadedMast = 0.14f;
    s.f_mast_CintreMaxPosUnloadedMast = 6;
    s.f_mast_MastBend = "Measured";
    EXPECT_FLOAT_EQ(s.EvaluatedMastBend(), 0.01f);
    EXPECT_FLOAT_EQ(s.EvaluatedMastBendPos(), 0.5f);  // one position not given
    // Once both positions are given, the position is their mean, (6 + 7) / 2 = 6.5.
    s.f_mast_CintreMaxPosLoadedMast = 7;
    EXPECT_FLOAT_EQ(s.EvaluatedMastBendPos(), 6.5f);

    // The referenced mainsail's P counts while that sheet lives.
    {
        // f_PriseCoteGvRef points at this stack sheet, and while it exists MainsailP reads its
        // f_B_MAXLUFF (22) instead of the boat's own P.
        t_GvQuendalOD mainsail;
        mainsail.f_B_MAXLUFF = 22;
        s.f_PriseCoteGvRef = &mainsail;
        EXPECT_FLOAT_EQ(s.MainsailP(), 22.0f);
        EXPECT_FLOAT_EQ(s.EvaluatedMastBend(), 0.12f / 24.0f);
    }
    // After the mainsail sheet is destroyed the reference reads null, so MainsailP goes back to
    // f_P = 10.
    EXPECT_EQ(s.f_PriseCoteGvRef.get(), nullptr);
    EXPECT_FLOAT_EQ(s.MainsailP(), 10.0f);

    struct Case {
        const char* bend;
        float value, pos;
    };
    // Class names are matched with case: lower-case "measured" and empty text give 0 and 0.
    // Straight, Medium and Bent give fixed bends of 0.002, 0.007 and 0.014, each at position 0.55.
    for (const Case& c : {Case{"measured", 0, 0}, Case{"Straight", 0.002f, 0.55f},
                          Case{"Medium", 0.007f, 0.55f}, Case{"Bent", 0.014f, 0.55f}, Case{"", 0, 0}}) {
        s.f_mast_MastBend = c.bend;
        EXPECT_FLOAT_EQ(s.EvaluatedMastBend(), c.value) << c.bend;
        EXPECT_FLOAT_EQ(s.EvaluatedMastBendPos(), c.pos) << c.bend;
    }
    s.f_mast_MastBend = "Measured";
    // A zero P makes the measured bend 0, even though BAS and the top distance are still 1 each.
    s.f_P = 0;
    EXPECT_EQ(s.EvaluatedMastBend(), 0.0f);
}

// isIdentique ignores changes to the customer, the mast step and the delivery date. A different
// boat name or seagull striker height makes the sheets differ.
TEST(BoatSheet, IdentityComparesTheRigNotTheOrder) {
    t_BoatGenOD a, b;
    a.f_I = b.f_I = 12;
    EXPECT_TRUE(a.isIdentique(b));
    b.f_customerName = "someone";
    b.f_mast_MastStep = "keel";
    b.f_RequiredDeliveryDate += 3;
    EXPECT_TRUE(a.isIdentique(b));
    b.f_nomBateau = "Other";
    EXPECT_FALSE(a.isIdentique(b));
    // Clearing the name restores equality on that field, so the next check isolates the striker
    // height.
    b.f_nomBateau.clear();
    b.f_HullCataSeagullStrikerHeight = 0.5f;
    EXPECT_FALSE(a.isIdentique(b));
}

// A filled sheet is saved, its node's shape checked, then reloaded and copied. The model filename
// and the genoa reference survive the copy but not the XML.
TEST(BoatSheet, XmlNodeRoundTripAndCopy) {
    t_BoatGenOD s;
    s.f_nomBateau = "Aile";
    s.f_BoatNumber = "FRA 42";
    s.f_customerPhone = "+33";
    s.f_mast_NbBdf = 3;
    s.f_HullType = 2;
    s.f_I = 12.5f;
    s.f_Spreader3Length = 0.4f;
    s.f_HullCataSeagullStrikerHeight = 0.3f;
    s.f_RequiredDeliveryDate = tv::EncodeDate(2027, 3, 9);
    s.f_VorlaqModelFilename = "model.vq";
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("sheet");
    s.SaveToNodeXML(node);
    // The node has 87 children, starting with ISBOATMEASUREMENT and ending with the striker
    // height.
    EXPECT_EQ(std::distance(node.children().begin(), node.children().end()), 87);
    EXPECT_STREQ(node.first_child().attribute("name").value(), "ISBOATMEASUREMENT");
    EXPECT_STREQ(node.last_child().attribute("name").value(), "HullCataSeagullStrikerHeight");
    // The delivery date is written day first, then month, then year, with two-digit day and month.
    EXPECT_STREQ(node.find_child_by_attribute("name", "RequiredDeliveryDate").attribute("data").value(),
                 "09/03/2027");
    // Saving, loading and saving again gives the same text, so each stored value reads back into
    // the field it came from.
    EXPECT_EQ(tv::test::ReloadedNodeText(s), tv::test::NodeText(s));

    t_BoatGenOD loaded;
    loaded.LoadFromNodeXML(node);
    EXPECT_TRUE(loaded.isIdentique(s));
    EXPECT_EQ(loaded.f_customerPhone, "+33");
    EXPECT_EQ(loaded.f_VorlaqModelFilename, "");  // never stored

    t_GeQuendalOD genoa;
    // The genoa sheet is only referenced; the copy must point at this same object.
    s.f_PriseCoteGeRef = &genoa;
    std::unique_ptr<t_PriseCotesOD> copy = s.GetCopie();
    // GetCopie returns the base type; the dynamic_cast checks that the copy keeps the boat sheet's
    // concrete type.
    auto* boat = dynamic_cast<t_BoatGenOD*>(copy.get());
    ASSERT_NE(boat, nullptr);
    EXPECT_TRUE(boat->isIdentique(s));
    EXPECT_EQ(boat->f_VorlaqModelFilename, "model.vq");
    EXPECT_EQ(boat->f_RequiredDeliveryDate, s.f_RequiredDeliveryDate);
    EXPECT_EQ(boat->f_PriseCoteGeRef.get(), &genoa);
}

TEST(BoatSheet, OlderKeysAndMalformedValues) {
    // "BAS" is read as the height under P and written back as "BASROOF".
    t_BoatGenOD s;
    pugi::xml_document doc;
    // Unknown keys and sail-spec keys are skipped rather than failing the load.
    s.LoadFromNodeXML(
        SheetNode(doc, {{"BAS", "1.5"}, {"UNKNOWN", "x"}, {"SailSpecValue_0_Cloth", "Dacron"}}));
    EXPECT_FLOAT_EQ(s.f_BASRoof, 1.5f);
    EXPECT_TRUE(s.f_SailSpecValues.empty());  // the boat sheet holds no sail spec values
    // NodeText saves the sheet and returns the text; only the new key may appear in it.
    const std::string text = tv::test::NodeText(s);
    EXPECT_NE(text.find("\"BASROOF\" data=\"1.5\""), std::string::npos);
    EXPECT_EQ(text.find("\"BAS\""), std::string::npos);

    // The spreader sweep angle of older nodes gives the chain plates.
    t_BoatGenOD angle;
    pugi::xml_document doc2;
    // The angle is listed before the length and mast width. The expected values match 2 × 1 × cos
    // 60° = 1 across, and 1 × sin 60° − 0.2 / 2 from the back of the mast.
    angle.LoadFromNodeXML(SheetNode(
        doc2, {{"MASTBDFANGLE", "60"}, {"Spreader1Length", "1"}, {"MASTWIDTH", "0.2"}, {"MASTNBBDF", "1"}}));
    EXPECT_NEAR(angle.f_ChainPlatesDistance, 1.0f, 1e-6);
    EXPECT_NEAR(angle.f_ChainPlatesPosVsBackMast, std::sin(60 * M_PI / 180) - 0.1, 1e-6);

    // A bad date or angle keeps the field and the rest of the node is read.
    t_BoatGenOD bad;
    const tv::DateTime before = bad.f_RequiredDeliveryDate;
    pugi::xml_document doc3;
    // This node holds an impossible date, a non-numeric angle, and MASTNBBDF twice, the second
    // time not a number.
    bad.LoadFromNodeXML(SheetNode(doc3, {{"RequiredDeliveryDate", "31/02/2027"},
                                         {"MASTBDFANGLE", "sixty"},
                                         {"Spreader1Length", "1"},
                                         {"MASTNBBDF", "1"},
                                         {"I", "11"},
                                         {"MASTNBBDF", "x"}}));
    // The impossible date leaves the earlier value in place.
    EXPECT_EQ(bad.f_RequiredDeliveryDate, before);
    // A non-numeric angle gives no chain-plate conversion, so the distance stays 0.
    EXPECT_EQ(bad.f_ChainPlatesDistance, 0.0f);
    EXPECT_FLOAT_EQ(bad.f_I, 11.0f);
    EXPECT_EQ(bad.f_mast_NbBdf, 0);  // an integer that is no number reads 0
    pugi::xml_document doc4;
    // A single-digit day and month are accepted and read day first.
    bad.LoadFromNodeXML(SheetNode(doc4, {{"RequiredDeliveryDate", "1/2/2028"}}));
    EXPECT_EQ(bad.f_RequiredDeliveryDate, tv::EncodeDate(2028, 2, 1));
}

// FillListeExcelVarsPriseCotes lists 80 names. GetExcelVarsPriseCotesValue takes an index into
// that list and returns a typed value.
TEST(BoatSheet, SpreadsheetVariables) {
    t_BoatGenOD s;
    s.f_BoatNumber = "FRA 42";
    s.f_mast_NbBdf = 2;
    s.f_RequiredDeliveryDate = tv::EncodeDate(2027, 12, 1);
    s.f_MastThickness = 0.1f;
    s.f_customerName = "Ann";
    std::vector<std::string> names;
    s.FillListeExcelVarsPriseCotes(names);
    ASSERT_EQ(names.size(), 80u);
    EXPECT_EQ(names[14], "RequiredDeliveryDate");
    EXPECT_EQ(names[45], "BoatMeasurement_MastThickness");
    EXPECT_EQ(names[78], "BackStayContactMeasurementPtPosOnMast");
    EXPECT_EQ(names[79], "BoatNumber");
    // Index 0 holds the customer name as narrow text.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(0), tv::SheetValue(tv::AnsiText{"Ann"}));
    // The date is given as formatted text, day first, not as a date value.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(14), tv::SheetValue(tv::AnsiText{"01/12/2027"}));
    // Integer fields come back as 32-bit integers.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(26), tv::SheetValue(std::int32_t{2}));
    // Real fields are the float widened to double, so the expectation widens 0.1f instead of
    // writing 0.1.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(45), tv::SheetValue(static_cast<double>(0.1f)));
    // Index 67 is −1 on this sheet.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(67), tv::SheetValue(std::int32_t{-1}));
    // Of the indexes checked, only the boat number at the last one comes back as Unicode text.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(79), tv::SheetValue(tv::UnicodeText{"FRA 42"}));
    // Indexes past either end give empty narrow text.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(80), tv::SheetValue(tv::AnsiText{}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(-1), tv::SheetValue(tv::AnsiText{}));
}

TEST(BoatSheet, CommentInformationAndTheAbstractOperations) {
    t_BoatGenOD s;
    // AjouteAuCommentaire joins its lines with CR LF.
    s.AjouteAuCommentaire({"a", "b"});
    EXPECT_EQ(s.f_COMMENT, "a\r\nb");
    std::vector<std::string> info{"old"};
    // SaveInfoComplementaires replaces the list's contents with one labelled comment line; the
    // "old" entry is gone.
    s.SaveInfoComplementaires(info);
    EXPECT_EQ(info, std::vector<std::string>{"Commentaire : a\r\nb"});
    std::vector<std::string> lines;
    // The boat sheet writes no DES lines, and a default sheet validates with no errors.
    s.SaveToDES("B", lines);
    EXPECT_TRUE(lines.empty());
    std::string errors;
    EXPECT_TRUE(s.IsValid(errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(s.getIsBoatMeasurement());
    // The sail edges are the defaults, compared here on the foot length.
    EXPECT_EQ(s.getSailEdgesMeasurements().footLength, k_SailEdgesMeasurementsDefaut.footLength);
    s.f_I = 3;
    s.f_Spreader1height = 2;
    s.raz();
    EXPECT_EQ(s.f_I, 0.0f);
    EXPECT_EQ(s.f_Spreader1height, 2.0f);  // the reset keeps the spreaders
    EXPECT_EQ(s.f_COMMENT, "");
    // The lookup by class name is tried only after registerAllSheets has been called.
    registerAllSheets();
    EXPECT_NE(tv::CreateSheetByClassName("t_BoatGenOD"), nullptr);
}

// The fixture inherits the project builder, so tests call AddForm and Answer on its shared
// project.
class BoatAppFill : public ::testing::Test, protected tv::test::AppProjectBuilder {};

// Answers are given per form with a unit, and "mm" values are divided by 1000: P 10000 mm reads
// 10, and the loaded bend 120 mm reads 0.12.
TEST_F(BoatAppFill, BoatAnswersWithTheMainsailFallback) {
    t_AppForm* boat = AddForm("Boat");
    t_AppForm* main = AddForm("Mainsail");
    project.f_boatName = "Aile";
    Answer(boat, "Boat_RigType", "", "Fractional 7/8");
    Answer(boat, "Boat_P", "mm", "10000");
    Answer(boat, "Boat_I", "", "12");
    // The loaded bend comes from the Mainsail form, and the sheet then reports the bend class as
    // Measured.
    Answer(main, "Mainsail_MastBendLoaded", "mm", "120");
    // The rake is the distance over P taken as radians and converted to degrees: 0.1745 / 10 × 180
    // / π ≈ 1.0°.
    Answer(boat, "Boat_MastRakeEvaluationDist", "mm", "174.5");
    // The answers TRUE and no become "1" for the runners and "0" for the jumper stay.
    Answer(boat, "Boat_Runner", "", "TRUE");
    Answer(boat, "Boat_JumperStay", "", "no");
    Answer(boat, "Boat_MastSpreaderNb", "", "2");
    t_BoatGenOD s;
    s.f_BoatNumber = "FRA 1";
    s.f_E = 4;
    s.f_Spreader1height = 5;
    s.f_COMMENT = "old";
    s.FillWithAppProject(project, nullptr, nullptr);
    // A text field without an answer is emptied, as the boat number shows; the boat name comes
    // from the project itself.
    EXPECT_EQ(s.f_BoatNumber, "");
    EXPECT_EQ(s.f_nomBateau, "Aile");
    EXPECT_EQ(s.f_greement, "Fractional 7/8");
    EXPECT_EQ(s.f_COMMENT, "");  // a text not answered is emptied
    EXPECT_FLOAT_EQ(s.f_P, 10.0f);
    EXPECT_FLOAT_EQ(s.f_E, 4.0f);  // a real not answered is kept
    EXPECT_FLOAT_EQ(s.f_mast_CintreMaxLoadedMast, 0.12f);
    EXPECT_EQ(s.f_mast_MastBend, "Measured");
    EXPECT_NEAR(s.f_MastRakeDegre, 0.1745f / 10.0f * 180.0 / M_PI, 1e-4);
    EXPECT_EQ(s.f_bastaques, "1");
    EXPECT_EQ(s.f_guignol, "0");
    EXPECT_EQ(s.f_mast_NbBdf, 2);
    // The spreader height set before the fill reads 0 after it.
    EXPECT_EQ(s.f_Spreader1height, 0.0f);
    EXPECT_EQ(s.f_HullType, 0);
    EXPECT_EQ(s.f_ModeIJPE, -1);

    // Without a loaded bend the class is emptied; without P the rake is 0.
    t_BoatGenOD other;
    other.f_mast_MastBend = "Bent";
    other.f_MastRakeDegre = 2;
    AppProjectBuilder empty;
    other.FillWithAppProject(empty.project, nullptr, nullptr);
    EXPECT_EQ(other.f_mast_MastBend, "");
    EXPECT_EQ(other.f_MastRakeDegre, 0.0f);
}

}  // namespace
