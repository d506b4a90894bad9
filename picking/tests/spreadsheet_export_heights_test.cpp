// The heights in the spreadsheet export's headers and the row its line goes
// to: profiles analysed as the program analyses them, at heights whose
// single-precision percent has no short decimal of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/spreadsheet.h"
#include "picking/spreadsheet_export.h"
#include "picking/spreadsheet_workbook.h"
#include "picking/stripe_3d_values.h"
#include "picking/stripe_height_text.h"
#include "picking/tests/stripe_3d_scene.h"
#include "picking/tests/workbook_fixtures.h"
#include "testsupport/message_catcher.h"

namespace tv {
namespace {

using test::TempDir;

// StripeHeightPercent turns a stored height fraction into a float percent that StripeHeightText
// prints as its plain whole or half number. For example, 0.6f must give "60", although 0.6f times
// 100 in float is not 60.
TEST(StripeHeightText, EveryWholeAndHalfPercentNamesItself) {
    for (int percent = 0; percent <= 100; ++percent) {
        // The fraction is computed in float, as the program keeps it, so each of 0..100 % checks
        // the float rounding the header text has to undo.
        const float fraction = static_cast<float>(percent) / 100.0f;
        EXPECT_EQ(StripeHeightText(StripeHeightPercent(fraction)), std::to_string(percent)) << percent;
        // As the profile's height is typed in percent and kept as a fraction.
        const float half = (static_cast<float>(percent) + 0.5f) / 100.0f;
        EXPECT_EQ(StripeHeightText(StripeHeightPercent(half)), std::to_string(percent) + ".5") << percent;
    }
    // The product the heights were once written from.
    EXPECT_NE(0.6f * 100.0f, 60.0f);
    EXPECT_EQ(StripeHeightPercent(0.6f), 60.0f);
    const struct {
        float percent;
        const char* text;
    } cases[] = {{33.3f, "33.3"}, {0.0f, "0"}, {-0.0f, "0"}, {-5.0f, "-5"}, {12.345678f, "12.345678"}};
    for (const auto& c : cases) EXPECT_EQ(StripeHeightText(c.percent), c.text) << c.text;
}

// Writes the cells as a zipped xlsx named results.xlsx in the given folder.
std::filesystem::path PreparedXlsx(const TempDir& dir, const test::FixtureCells& cells) {
    const std::filesystem::path file = dir / "results.xlsx";
    test::WriteFileBytes(file, test::ZipOf(test::XlsxMembers(cells)));
    return file;
}

// Only the profiles are filled in, so only profile values can match. The workbook is saved only
// when something was written, so a failed export leaves the prepared file untouched.
SpreadsheetExportResult ExportAndSave(const std::filesystem::path& file, const t_outilMesureList& profiles) {
    SpreadsheetExportInputs inputs;
    inputs.profiles = &profiles;
    t_Tableur spreadsheet(file.string(), t_Tableur::type_fichier_classeur, false, "");
    const SpreadsheetExportResult result = ExportToSpreadsheet(spreadsheet, inputs);
    if (result.written > 0) {
        EXPECT_TRUE(spreadsheet.enregistrerFichier());
    }
    return result;
}

// A 2D stripe profile at p_height, analysed.
void AddProfile2D(t_outilMesureList& p_profiles, float p_height) {
    t_outilMesure& profile = p_profiles.ajouter(std::make_unique<t_outilMesure>());
    profile.f_typeOutil = t_outilMesure::type_profil;
    profile.f_hauteur = p_height;
    for (const t_vect2 p : {t_vect2{2, 5}, t_vect2{8, 7}, t_vect2{15, 5}}) profile.f_poly.Ajouter(p);
    profile.SetSplineMode(0);
    profile.MajOutils(t_AnalyseOutilEntrees{});
}

// Prints each of the first rows as a Python tuple. Texts are quoted and numbers are not, so the
// output shows whether a value was stored as a number.
std::string OpenpyxlRows(const TempDir& dir, const std::filesystem::path& file, int rows) {
    return test::RunPython(dir,
                           "import sys, openpyxl\n"
                           "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                           "for row in ws.iter_rows(min_row=1, max_row=int(sys.argv[2]), values_only=True):\n"
                           "    print(row)\n",
                           {file.string(), std::to_string(rows)});
}

// Heights 0.60 and 0.27 must give the headers "Camber 60" and "Twist 27". The profile's angle is
// exported under Twist, as in the other export test.
TEST(SpreadsheetExportHeights, StripesAtSixtyAndTwentySevenPercentFindTheirHeaders) {
    TempDir dir;
    t_outilMesureList profiles;
    AddProfile2D(profiles, 0.60f);
    AddProfile2D(profiles, 0.27f);
    const std::filesystem::path file = PreparedXlsx(dir, {{"A1", "Camber 60"}, {"B1", "Twist 27"}});
    test::MessageCatcher messages;
    const SpreadsheetExportResult result = ExportAndSave(file, profiles);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.row, 2);
    // No message means the export found both headers without reporting anything.
    EXPECT_TRUE(messages.shown.empty());
    std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
    const std::string camber = book->ReadCell("A2");
    const std::string twist = book->ReadCell("B2");
    EXPECT_FALSE(camber.empty());
    EXPECT_FALSE(twist.empty());
    if (!test::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl not installed";
    // camber and twist appear in the tuple without quotes, so openpyxl reads both cells as
    // numbers.
    EXPECT_EQ(OpenpyxlRows(dir, file, 2), "('Camber 60', 'Twist 27')\n(" + camber + ", " + twist + ")\n");
}

// The same height checked through the 3D analysis. Its 3D-Height must be exactly 60.0f for
// "3D-Camber 60" and "3D-Draft 60" to match.
TEST(SpreadsheetExportHeights, AStripeAnalysedIn3DFindsItsHeader) {
    const test::Scene scene;
    test::StripeShape shape;
    shape.height = 0.6;
    t_outilMesureList profiles;
    t_outilMesure& profile = profiles.ajouter(scene.Profile(shape));
    t_Analyse3DEntrees in;
    in.settings = &scene.settings;
    in.idCamera = 0;
    in.sailID = "S1";
    in.sailCategory = "Main";
    // The 3D analysis takes the scene's camera settings and a sail ID and category, in addition to
    // the 2D inputs.
    MajOutils(profile, t_AnalyseOutilEntrees{}, in);
    bool ok = false;
    ASSERT_EQ(profile.GetValeur("3D-Height", false, ok), 60.0f);

    TempDir dir;
    const std::filesystem::path file = PreparedXlsx(dir, {{"A1", "3D-Camber 60"}, {"B1", "3D-Draft 60"}});
    const SpreadsheetExportResult result = ExportAndSave(file, profiles);
    EXPECT_EQ(result.written, 2);
    EXPECT_EQ(result.row, 2);
    if (!test::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl not installed";
    const std::string out = OpenpyxlRows(dir, file, 2);
    EXPECT_EQ(out.substr(0, out.find('\n')), "('3D-Camber 60', '3D-Draft 60')");
    // No None in rows 1 and 2 means both prepared columns received a value in row 2.
    EXPECT_EQ(out.find("None"), std::string::npos) << out;
}

// Row 2 is a header row when any of its cells holds a text, matched or not;
// a number there is a value and leaves row 2 to the line.
TEST(SpreadsheetExportHeights, TheLineGoesBelowTheHeaderRows) {
    // The expected row for each layout. Any text in row 2, matched or not, pushes the line to row
    // 3, while a number or a blank text leaves row 2 free. A 4.5 under the header also takes row
    // 2, so the line goes to row 3.
    const struct {
        const char* name;
        test::FixtureCells cells;
        int row;
    } cases[] = {
        {"headers in row 1 only", {{"A1", "Camber 60"}}, 2},
        {"an unmatched header in row 2", {{"A1", "Camber 60"}, {"C2", "Notes"}}, 3},
        {"a matched header in row 2", {{"A1", "Title"}, {"A2", "Camber 60"}}, 3},
        {"a number in row 2", {{"A1", "Camber 60"}, {"C2", "12.5"}}, 2},
        {"a blank text in row 2", {{"A1", "Camber 60"}, {"C2", "  "}}, 2},
        {"row 2 holding a value under the header", {{"A1", "Camber 60"}, {"A2", "4.5"}}, 3},
    };
    t_outilMesureList profiles;
    AddProfile2D(profiles, 0.6f);
    // A new folder and file per case keep the cases apart. The loop also checks that every
    // prepared cell reads back unchanged after the export.
    for (const auto& c : cases) {
        TempDir dir;
        const std::filesystem::path file = PreparedXlsx(dir, c.cells);
        const SpreadsheetExportResult result = ExportAndSave(file, profiles);
        EXPECT_EQ(result.written, 1) << c.name;
        EXPECT_EQ(result.row, c.row) << c.name;
        std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
        for (const auto& [reference, text] : c.cells) EXPECT_EQ(book->ReadCell(reference), text) << c.name;
    }
}

}  // namespace
}  // namespace tv
