// The symmetric spinnaker sheet: the flat triangle and its DES block with
// fixed names, edges, extra information, copy, reset and the project
// document of a sheet whose node holds only its three distances.

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/binary_stream.h"
#include "orders/mainsail_sheet.h"
#include "orders/sheet_registry.h"
#include "orders/symmetric_spinnaker_sheet.h"
#include "orders/tests/sheet_test_support.h"

namespace {

using tv::test::RecordedMessages;

// Tack to head 10, clew to tack 6 and clew to head 8 make a right triangle: tack at the origin,
// clew at (-6,0,0), head at (-6,8,0), so tack to head is sqrt(36 + 64) = 10.
TEST(SymmetricSpinnakerSheet, FlatTriangleWithFixedNames) {
    t_SpiGenOD s;
    s.f_Spigen_distamuredrisse = 10;
    s.f_Spigen_distpoulieamure = 6;
    s.f_Spigen_distpouliedrisse = 8;
    s.f_Spigen_TetiereLongueur = 0.25f;
    s.f_Spigen_MargeEcoute = 0.5f;
    std::vector<std::string> lines;
    // The prefix passed here shows nowhere in the lines; the frame and anchor names are the same
    // for every prefix.
    s.SaveToDES("anything", lines);
    // Two nested frames hold the three anchors; the head-board length 0.25 set above follows the
    // three anchor names in the attachment's description.
    const std::vector<std::string> expected{"{REPEREMAT",
                                            "nom=REF_Spigen",
                                            "translation=(0,0,0)",
                                            "rotation=(0,0,0)",
                                            "description=(,)",
                                            "{REPEREMAT",
                                            "nom=REF_Spigen_elements",
                                            "translation=(0,0,0)",
                                            "rotation=(0,0,0)",
                                            "description=(,)",
                                            "[ANCRAGE",
                                            "nom=Tack",
                                            "longueur=(0.04)",
                                            "couleur=(255,0,0)",
                                            "position=(0,0,0)",
                                            "angles=(0,0,0)",
                                            "]",
                                            "",
                                            "[ANCRAGE",
                                            "nom=Head",
                                            "longueur=(0.04)",
                                            "couleur=(255,0,0)",
                                            "position=(-6,8,0)",
                                            "angles=(0,0,0)",
                                            "]",
                                            "",
                                            "[ANCRAGE",
                                            "nom=Clew",
                                            "longueur=(0.04)",
                                            "couleur=(255,0,0)",
                                            "position=(-6,0,0)",
                                            "angles=(0,0,0)",
                                            "]",
                                            "",
                                            "}",
                                            "",
                                            "}",
                                            "",
                                            "[GEOATTACH",
                                            "nom=TRIANCRAGES_SpiGEN",
                                            "couleur=(0,0,0)",
                                            "position=(0,0,0)",
                                            "angles=(0,0,0)",
                                            "description=(Tack, Head, Clew, 0.25,0,0,0,0,0.5,0.5,30, , , )",
                                            "]"};
    EXPECT_EQ(lines, expected);
}

// Each case places no triangle: 2 + 3 is less than 10, all sides are zero, and 5, 5, 0 has a side
// of zero length.
TEST(SymmetricSpinnakerSheet, DistancesThatFormNoTriangle) {
    for (const auto& [th, ch, ct] :
         {std::tuple{10.0f, 2.0f, 3.0f}, std::tuple{0.0f, 0.0f, 0.0f}, std::tuple{5.0f, 5.0f, 0.0f}}) {
        t_SpiGenOD s;
        s.f_Spigen_distamuredrisse = th;
        s.f_Spigen_distpouliedrisse = ch;
        s.f_Spigen_distpoulieamure = ct;
        // Created inside the loop, so each case counts only its own messages, and the hook is
        // cleared when the case ends.
        RecordedMessages messages;
        std::vector<std::string> lines;
        s.SaveToDES("S", lines);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(messages.texts.size(), 1u);
        std::string errors;
        // With f_ISBOATMEASUREMENT at 0, the distances are not checked; set to 1, the sheet is
        // invalid and names the three distances.
        EXPECT_TRUE(s.IsValid(errors));  // a sail measurement places no triangle
        s.f_ISBOATMEASUREMENT = 1;
        EXPECT_FALSE(s.IsValid(errors));
        EXPECT_EQ(errors, "Tack to head, clew to head and clew to tack distances");
    }
}

// A new sheet is a sail measurement with foot mode 1, zero edge lengths and no symmetrical flag.
TEST(SymmetricSpinnakerSheet, EdgesInformationCopyAndReset) {
    t_SpiGenOD s;
    EXPECT_FALSE(s.getIsBoatMeasurement());
    EXPECT_EQ(s.typeVoile(), "");
    t_sailEdgesMeasurements e = s.getSailEdgesMeasurements();
    EXPECT_EQ(e.footMode, 1);
    EXPECT_EQ(e.luffLength, 0.0f);
    EXPECT_EQ(e.footLength, 0.0f);
    EXPECT_FALSE(e.SymetricalSail);
    // Only the value 1 counts as a boat measurement here; 2 reads as false, and the edges keep the
    // default foot mode.
    s.f_ISBOATMEASUREMENT = 2;
    EXPECT_FALSE(s.getIsBoatMeasurement());
    EXPECT_EQ(s.getSailEdgesMeasurements().footMode, k_SailEdgesMeasurementsDefaut.footMode);

    std::vector<std::string> info;
    // A new sheet's extra information is three lines: an empty comment and both flags at 0.
    t_SpiGenOD().SaveInfoComplementaires(info);
    EXPECT_EQ(info,
              (std::vector<std::string>{"Commentaire : ", "ISBOATMEASUREMENT : 0", "ISMEASUREDSAIL : 0"}));

    s.f_Spigen_model = "A2";
    s.f_S_LEECH = 9;
    s.f_identificateur = "S-1";
    // The copy is a new t_SpiGenOD behind a base pointer, carrying its own fields, the flag value
    // 2 and the base identifier.
    std::unique_ptr<t_PriseCotesOD> copy = s.GetCopie();
    auto* spi = dynamic_cast<t_SpiGenOD*>(copy.get());
    ASSERT_NE(spi, nullptr);
    EXPECT_EQ(spi->f_Spigen_model, "A2");
    EXPECT_EQ(spi->f_S_LEECH, 9.0f);
    EXPECT_EQ(spi->f_ISBOATMEASUREMENT, 2);
    EXPECT_EQ(spi->f_identificateur, "S-1");

    // A sheet of another class brings only the base fields.
    t_GvQuendalOD mainsail;
    mainsail.f_identificateur = "GV";
    // From a mainsail sheet only the base fields arrive: the identifier changes and the spinnaker
    // model stays.
    spi->TransfererFrom(mainsail);
    EXPECT_EQ(spi->f_identificateur, "GV");
    EXPECT_EQ(spi->f_Spigen_model, "A2");

    // raz clears the sheet's own text and float fields and sets the flag back to 0.
    spi->raz();
    EXPECT_EQ(spi->f_Spigen_model, "");
    EXPECT_EQ(spi->f_S_LEECH, 0.0f);
    EXPECT_EQ(spi->f_ISBOATMEASUREMENT, 0);
    // Once the sheets are registered, the class name creates a sheet.
    registerAllSheets();
    EXPECT_NE(tv::CreateSheetByClassName("t_SpiGenOD"), nullptr);
}

// The three distances are the only values set; the node text then holds th = 10 and ct = 6.
TEST(SymmetricSpinnakerSheet, ProjectDocumentOfANewSheet) {
    t_SpiGenOD s;
    s.f_Spigen_distamuredrisse = 10;
    s.f_Spigen_distpouliedrisse = 8;
    s.f_Spigen_distpoulieamure = 6;
    tv::MemoryStream stream;
    s.SaveToStream(stream);
    // More than 8 bytes are written, both for a sheet with distances and for a new sheet.
    EXPECT_GT(stream.Size(), 8);
    const std::string text = tv::test::NodeText(s);
    EXPECT_NE(text.find("name=\"th\" data=\"10\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"ct\" data=\"6\""), std::string::npos) << text;
    // Its loader reads nothing back.
    stream.SetPosition(0);
    // LoadFromStream reads nothing into the sheet, so its tack to head distance stays at the new
    // sheet's 0.
    t_SpiGenOD back;
    back.LoadFromStream(stream);
    EXPECT_EQ(back.f_Spigen_distamuredrisse, 0.0f);
    tv::MemoryStream fresh;
    t_SpiGenOD().SaveToStream(fresh);
    EXPECT_GT(fresh.Size(), 8);
}

}  // namespace
