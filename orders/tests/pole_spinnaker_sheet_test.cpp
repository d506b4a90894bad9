// The spinnaker-with-pole sheet: pole length and hound fallbacks, the pole
// turned about the vertical, the sail-triangle correction, the clew, its DES
// block, validation, XML node, spreadsheet variables and edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/number_text.h"
#include "foundation/vector_geometry.h"
#include "orders/pole_spinnaker_sheet.h"
#include "orders/sheet_registry.h"
#include "orders/tests/sheet_test_support.h"
#include "testsupport/approx.h"

namespace {

using tv::test::ObjectNear;

// Computes the pole geometry and fails the current test with the failure text if
// CalculatePolePoints refuses; the points are returned either way.
t_SpiQuendalOD::PolePoints Points(const t_SpiQuendalOD& s) {
    t_SpiQuendalOD::PolePoints p;
    std::string failure;
    EXPECT_TRUE(s.CalculatePolePoints(p, failure)) << failure;
    return p;
}

TEST(PoleSpinnakerSheet, PoleLengthAndHoundFallbacks) {
    t_SpiQuendalOD s;
    s.f_SpiQuendal_SF = 9;
    s.f_SpiQuendal_SL = 10;
    s.f_SpiQuendal_I = 12;
    EXPECT_NEAR(distance_3d(Points(s).poleEnd, Points(s).base), 5.0f, 1e-5);  // SF / 1.8
    // Once J is set it takes over from SF as the pole length, here 4.
    s.f_SpiQuendal_J = 4;
    EXPECT_NEAR(distance_3d(Points(s).poleEnd, Points(s).base), 4.0f, 1e-5);
    // An explicit pole length overrides both J and SF.
    s.f_SpiQuendal_PoleLength = 4.5f;
    EXPECT_NEAR(distance_3d(Points(s).poleEnd, Points(s).base), 4.5f, 1e-5);

    // Without I the hound is where the luff reaches from J.
    s.f_SpiQuendal_I = 0;
    // The hound height is sqrt((SL / 0.95)^2 - J^2): 10 / 0.95 ≈ 10.526, squared ≈ 110.80, minus
    // 16 ≈ 94.80, and its root ≈ 9.737.
    EXPECT_NEAR(Points(s).hound[1], std::sqrt(std::pow(10 / 0.95, 2) - 16), 1e-4);
    EXPECT_NEAR(Points(s).hound[1], 9.737, 1e-3);
    s.f_SpiQuendal_J = 0;  // then from the pole length
    // With pole length 4.5 in J's place: 110.80 - 20.25 = 90.55, root ≈ 9.516.
    EXPECT_NEAR(Points(s).hound[1], std::sqrt(std::pow(10 / 0.95, 2) - 4.5 * 4.5), 1e-4);

    // On a raked mast, the base and the hound lean aft along the mast line.
    s.f_SpiQuendal_I = 12;
    s.f_SpiQuendal_PoleHeight = 1;
    s.MAJInfoPositionnementGeometry(0, 0.5f, 3, 0, 0, 0, 0, 0, t_liste_vect3{}, t_liste_vect3{}, 0, 0, 1, 0,
                                    0, 0, 0, 0, 0, 0);
    // The expected points use a 3-degree rake, the 3 passed above; both points lean toward -x by
    // sin(rake) per unit along the mast, so the hound 12 up the mast sits 12 · sin 3° ≈ 0.628 aft.
    const auto p = Points(s);
    const double rake = 3 * std::numbers::pi / 180;
    EXPECT_TRUE(ObjectNear(p.base, t_vect3{static_cast<float>(-std::sin(rake)), 2.5f, 0}, 1e-6));
    EXPECT_TRUE(ObjectNear(
        p.hound,
        t_vect3{static_cast<float>(-12 * std::sin(rake)), static_cast<float>(1 + 12 * std::cos(rake)), 0},
        1e-5));
}

TEST(PoleSpinnakerSheet, PoleTurnedAboutTheVerticalAndTheClew) {
    t_SpiQuendalOD s;
    s.f_SpiQuendal_I = 12;
    s.f_SpiQuendal_PoleLength = 5;
    s.f_SpiQuendal_PoleAngle = 40;
    // The pole turns by PoleAngle from +x toward -z: at 40 degrees and length 5 the end is offset
    // by (5 cos 40°, 0, -5 sin 40°) ≈ (3.83, 0, -3.21).
    auto p = Points(s);
    const double a = 40 * std::numbers::pi / 180;
    EXPECT_TRUE(ObjectNear(
        vecteur_3d(p.base, p.poleEnd),
        t_vect3{static_cast<float>(5 * std::cos(a)), 0, static_cast<float>(-5 * std::sin(a))}, 1e-5));
    // Without the sail triangle the clew is the pole end mirrored.
    EXPECT_FLOAT_EQ(p.clew[2], -p.poleEnd[2]);
    // Without the sail triangle the head angle stays at 90 degrees.
    EXPECT_EQ(p.headAngleDeg, 90.0);

    // With a tack-to-clew distance of 5 and the pole end at z = -3: z = 2.
    s.f_SpiQuendal_PoleAngle = static_cast<float>(std::asin(0.6) * 180 / std::numbers::pi);
    s.f_UseTriangleVoileForCalculation = true;
    s.f_TriangleVoile.ecoute = {0, 0, 5};
    p = Points(s);
    EXPECT_NEAR(p.poleEnd[2], -3.0f, 1e-5);
    EXPECT_NEAR(p.clew[2], 2.0f, 1e-5);
}

TEST(PoleSpinnakerSheet, SailTriangleCorrection) {
    t_SpiQuendalOD s;
    s.f_SpiQuendal_I = 12;
    s.f_SpiQuendal_PoleLength = 5;
    s.f_UseTriangleVoileForCalculation = true;
    s.f_TriangleVoile.drisse = {0, 13, 0};  // luff 13
    s.f_TriangleVoile.ecoute = {0, 0, 6};
    const auto p = Points(s);
    // The pole end keeps the pole length from the base and lies at the
    // corrected luff from the hound.
    const double k = std::sin(50 * std::numbers::pi / 180) * 0.15;
    const double luff = std::sqrt(169 - k * k) + 0.05 + std::sqrt(0.15 * 0.15 - k * k);
    EXPECT_NEAR(distance_3d(p.base, p.poleEnd), 5.0f, 1e-4);
    EXPECT_NEAR(distance_3d(p.hound, p.poleEnd), luff, 1e-4);
    // With the triangle in use the head angle is computed; here it falls strictly between 0 and
    // 180 and is not the 90 default.
    EXPECT_GT(p.headAngleDeg, 0.0);
    EXPECT_LT(p.headAngleDeg, 180.0);
    EXPECT_NE(p.headAngleDeg, 90.0);

    std::vector<std::string> lines;
    // The description line names the pole, the hound and the clew and ends with -50 and the head
    // angle as formatted by double_vers_texte; the block ends with an empty line.
    s.SaveToDES("SPI", lines);
    const auto description = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("description=(Pole, MAST_Hound, Clew,0.01,0,0,", 0) == 0;
    });
    ASSERT_NE(description, lines.end());
    EXPECT_NE(description->find(",0,0,0,Anc_1, , ,0.0, ,-50," + double_vers_texte(p.headAngleDeg) + ")"),
              std::string::npos)
        << *description;
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "nom=Pole") != lines.end());
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "nom=MAST_PoleAnc") != lines.end());
    EXPECT_EQ(lines.back(), "");
}

TEST(PoleSpinnakerSheet, ValidationAndUnplaceablePoints) {
    t_SpiQuendalOD s;
    std::string errors;
    // A blank sheet reports SL, SF and SMG joined by "; "; with SizeParameter 1 the third check is
    // Surface instead of SMG.
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_EQ(errors, "SL; SF; SMG");
    s.f_SpiQuendal_SizeParameter = 1;
    errors.clear();
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_EQ(errors, "SL; SF; Surface");

    // A luff too short for J leaves the hound without a height.
    s.f_SpiQuendal_SL = 3;
    s.f_SpiQuendal_SF = 9;
    s.f_SpiQuendal_Surface = 80;
    s.f_SpiQuendal_J = 4;
    errors.clear();
    EXPECT_FALSE(s.IsValid(errors));
    EXPECT_EQ(errors, "SL");
    // RecordedMessages captures the messages raised while it lives: the failing SaveToDES writes
    // no lines and raises exactly one.
    tv::test::RecordedMessages messages;
    std::vector<std::string> lines;
    s.SaveToDES("S", lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(messages.texts.size(), 1u);

    // 12 / 0.95 ≈ 12.63 exceeds J = 4, so the hound has a height and the sheet is valid.
    s.f_SpiQuendal_SL = 12;
    errors.clear();
    EXPECT_TRUE(s.IsValid(errors)) << errors;
}

TEST(PoleSpinnakerSheet, XmlNodeAndPoleAngleDefaults) {
    t_SpiQuendalOD s;
    EXPECT_FALSE(s.getIsBoatMeasurement());
    EXPECT_EQ(s.f_SpiQuendal_PoleAngle, 40.0f);
    s.f_SpiQuendal_SL = 11;
    s.f_SpiQuendal_PoleAngle = 35;
    s.f_SpiQuendal_SizeParameter = 1;
    s.f_COMMENT = "c";
    s.f_ISBOATMEASUREMENT = 1;
    // Saving, reloading and saving again must give the same node text.
    EXPECT_EQ(tv::test::ReloadedNodeText(s), tv::test::NodeText(s));
    pugi::xml_document doc;
    s.SaveToNodeXML(doc.append_child("sheet"));
    // With these fields set the saved node has 17 child elements.
    EXPECT_EQ(std::distance(doc.child("sheet").children().begin(), doc.child("sheet").children().end()), 17);

    t_SpiQuendalOD loaded;
    loaded.LoadFromNodeXML(doc.child("sheet"));
    EXPECT_EQ(loaded.f_SpiQuendal_PoleAngle, 35.0f);
    pugi::xml_document noAngle;
    // A node without a pole angle loads it as 60, not the constructor's 40, while raz returns it
    // to 40.
    loaded.LoadFromNodeXML(tv::test::SheetNode(noAngle, {{"SL", "9"}}));
    EXPECT_EQ(loaded.f_SpiQuendal_PoleAngle, 60.0f);
    EXPECT_EQ(loaded.f_SpiQuendal_SL, 9.0f);
    loaded.raz();
    EXPECT_EQ(loaded.f_SpiQuendal_PoleAngle, 40.0f);
    EXPECT_EQ(loaded.f_SpiQuendal_SL, 0.0f);
    EXPECT_EQ(loaded.f_COMMENT, "c");  // the reset keeps the comment and the flags
    EXPECT_EQ(loaded.f_ISBOATMEASUREMENT, 1);

    // GetCopie returns a new sheet of the same dynamic type whose saved text matches the
    // original's.
    std::unique_ptr<t_PriseCotesOD> copy = s.GetCopie();
    auto* spi = dynamic_cast<t_SpiQuendalOD*>(copy.get());
    ASSERT_NE(spi, nullptr);
    EXPECT_EQ(tv::test::NodeText(*spi), tv::test::NodeText(s));
    // After registerAllSheets the class name creates a sheet through the registry.
    registerAllSheets();
    EXPECT_NE(tv::CreateSheetByClassName("t_SpiQuendalOD"), nullptr);
}

TEST(PoleSpinnakerSheet, SpreadsheetVariablesEdgesAndInformation) {
    t_SpiQuendalOD s;
    s.f_SpiQuendal_SL = 11;
    s.f_SpiQuendal_SF = 7;
    s.f_SpiQuendal_SMG = 6;
    s.f_SpiQuendal_Surface = 70;
    std::vector<std::string> names;
    s.FillListeExcelVarsPriseCotes(names);
    // The spreadsheet publishes 16 names; index 7 holds the float 0.05, hence the cast through
    // float in the expected value.
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names[15], "SailMeasurement_SailArea");
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(7), tv::SheetValue(static_cast<double>(0.05f)));
    // Index 14 carries SMG and 15 the surface; only the one that SizeParameter chooses holds a
    // number, and the other is empty text.
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(14), tv::SheetValue(6.0));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(15), tv::SheetValue(tv::AnsiText{}));
    t_sailEdgesMeasurements e = s.getSailEdgesMeasurements();
    // SizeParameter 0 gives width mode 1 with SMG as the target, and 1 gives mode 2 with Surface;
    // the leech length is SL.
    EXPECT_EQ(e.WidthAdjustementMode, 1);
    EXPECT_EQ(e.WidthTarget, 6.0f);
    EXPECT_TRUE(e.SymetricalSail);
    EXPECT_EQ(e.leechLength, 11.0f);
    EXPECT_EQ(e.headTwist, 0.0f);
    s.f_SpiQuendal_SizeParameter = 1;
    e = s.getSailEdgesMeasurements();
    EXPECT_EQ(e.WidthAdjustementMode, 2);
    EXPECT_EQ(e.WidthTarget, 70.0f);
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(14), tv::SheetValue(tv::AnsiText{}));
    EXPECT_EQ(s.GetExcelVarsPriseCotesValue(15), tv::SheetValue(70.0));

    s.f_identificateur = "P-1";
    std::vector<std::string> info;
    // SaveInfoComplementaires writes "name : value" lines for three flags and the measurement id.
    s.SaveInfoComplementaires(info);
    EXPECT_EQ(info, (std::vector<std::string>{"ISBOATMEASUREMENT : 0", "ISMEASUREDSAIL : 0", "ModeIJPE : 0",
                                              "MeasurementID : P-1"}));
    s.SetAnglesTetiere(3, 4);
    // SetAnglesTetiere stores its first argument in f_TetiereAngle.
    EXPECT_EQ(s.f_TetiereAngle, 3.0f);
    EXPECT_FALSE(s.EstimatedMeasurements());
}

}  // namespace
