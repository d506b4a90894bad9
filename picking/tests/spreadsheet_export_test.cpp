// The study's line in a workbook the user prepared with headers.

#include "picking/spreadsheet_export.h"

#include <gtest/gtest.h>

#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/spreadsheet.h"
#include "picking/spreadsheet_workbook.h"
#include "picking/tests/workbook_fixtures.h"
#include "testsupport/message_catcher.h"

namespace tv {
namespace {

using test::TempDir;

// A 2D profile at 25 %, a profile analysed in 3D at 75 %, a measurer whose
// length is exported as "TWS", and two study parameters.
struct StudyFixture {
    // inputs points at profiles and tools, so the fixture must stay alive while its inputs are
    // used.
    t_outilMesureList profiles;
    t_outilMesureList tools;
    SpreadsheetExportInputs inputs;

    StudyFixture() {
        t_outilMesure& flat = profiles.ajouter(std::make_unique<t_outilMesure>());
        flat.f_typeOutil = t_outilMesure::type_profil;
        // With Height 25 this profile's values are exported as "Camber 25", "Twist 25" (from
        // Angle) and "Draft 25". Height itself is not in the expected list.
        flat.AjouterValeur("Camber", "%", 33.3f, true, "", 0, false);
        flat.AjouterValeur("Height", "%", 25.0f, true, "", 0, false);
        flat.AjouterValeur("Angle", "\xC2\xB0", 12.5f, true, "", 0, false);
        flat.AjouterValeur("Draft", "%", 45.0f, true, "", 0, false);
        t_outilMesure& solid = profiles.ajouter(std::make_unique<t_outilMesure>());
        solid.f_typeOutil = t_outilMesure::type_profil;
        // 3D-Height 75 gives the header "3D-Camber 75".
        solid.AjouterValeur("3D-Camber", "%", 9.75f, true, "", 0, false);
        solid.AjouterValeur("3D-Height", "%", 75.0f, true, "", 0, false);
        t_outilMesure& measurer = tools.ajouter(std::make_unique<t_outilMesure>());
        // Only the Length, which has the name "TWS", is in the expected list. The measurer's
        // Angle, with an empty name, is not.
        measurer.AjouterValeur("Length", "m", 14.0f, true, "TWS", 0, false);
        measurer.AjouterValeur("Angle", "\xC2\xB0", 3.0f, true, "", 0, false);
        inputs.profiles = &profiles;
        inputs.tools = &tools;
        // The first vector holds names and the second values, paired by index: Boat/Tervane 40,
        // Crew/"", ""/x. Only Boat, with both a name and a value, is in the expected list.
        inputs.parameters = {{"Boat", "Crew", ""}, {"Tervane 40", "", "x"}};
    }
};

// The expected order is profile values first, then the tools, then the parameters.
TEST(SpreadsheetExport, HeaderTextsAndValueTexts) {
    StudyFixture study;
    const std::vector<SpreadsheetExportValue> values = SpreadsheetExportValues(study.inputs);
    std::vector<std::string> lines;
    for (const SpreadsheetExportValue& v : values) lines.push_back(v.header + "=" + v.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Camber 25=33.2999992370605", "Twist 25=12.5", "Draft 25=45",
                                               "3D-Camber 75=9.75", "TWS=14", "Boat=Tervane 40"}));
    // 0.1f widened to double and written with fifteen significant digits.
    EXPECT_EQ(SpreadsheetValueText(0.1f), "0.100000001490116");
}

std::filesystem::path PreparedXlsx(const TempDir& dir, const test::FixtureCells& cells) {
    const std::filesystem::path file = dir / "results.xlsx";
    test::WriteFileBytes(file, test::ZipOf(test::XlsxMembers(cells)));
    return file;
}

// Saves only when something was written, so an export that writes nothing leaves the file's bytes
// as they were.
SpreadsheetExportResult ExportAndSave(const std::filesystem::path& file, const StudyFixture& study) {
    t_Tableur spreadsheet(file.string(), t_Tableur::type_fichier_classeur, false, "");
    const SpreadsheetExportResult result = ExportToSpreadsheet(spreadsheet, study.inputs);
    if (result.written > 0) {
        EXPECT_TRUE(spreadsheet.enregistrerFichier());
    }
    return result;
}

// Headers match without regard to case ("camber 25", "3d-camber 75", "boat"). "Other" matches
// nothing, so 5 of the 6 columns receive values.
TEST(SpreadsheetExport, EachExportAddsALineBelowTheLastOne) {
    TempDir dir;
    StudyFixture study;
    const std::filesystem::path file = PreparedXlsx(dir, {{"A1", "camber 25"},
                                                          {"B1", "Twist 25"},
                                                          {"C1", "TWS"},
                                                          {"D1", "3d-camber 75"},
                                                          {"E1", "Other"},
                                                          {"F2", "boat"}});
    test::MessageCatcher messages;
    SpreadsheetExportResult first = ExportAndSave(file, study);
    EXPECT_EQ(first.written, 5);
    EXPECT_EQ(first.row, 3);  // "boat" is a header of row 2
    // Row 3 is taken now; a row with a cell in another column does not count.
    {
        std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
        book->WriteCell("E4", "note");
        // The block ends the back end's life after saving, before the next export opens the same
        // file.
        book->Save();
    }
    SpreadsheetExportResult second = ExportAndSave(file, study);
    EXPECT_EQ(second.row, 4);
    EXPECT_TRUE(messages.shown.empty());

    std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
    for (const char* row : {"3", "4"}) {
        EXPECT_EQ(book->ReadCell(std::string("A") + row), "33.2999992370605");
        EXPECT_EQ(book->ReadCell(std::string("B") + row), "12.5");
        EXPECT_EQ(book->ReadCell(std::string("C") + row), "14");
        EXPECT_EQ(book->ReadCell(std::string("D") + row), "9.75");
        EXPECT_EQ(book->ReadCell(std::string("F") + row), "Tervane 40");
    }
    EXPECT_EQ(book->ReadCell("F2"), "boat");
    // The line never goes into row 2, which holds a header.
    EXPECT_EQ(book->ReadCell("A2"), "");
    if (!test::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl not installed";
    const std::string out =
        test::RunPython(dir,
                        "import sys, openpyxl\n"
                        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                        "for row in ws.iter_rows(min_row=1, max_row=4, values_only=True):\n"
                        "    print(row)\n",
                        {file.string()});
    // Exported values print unquoted (numbers), the parameter prints as text, and the note shares
    // row 4 with the second line.
    EXPECT_EQ(out,
              "('camber 25', 'Twist 25', 'TWS', '3d-camber 75', 'Other', None)\n"
              "(None, None, None, None, None, 'boat')\n"
              "(33.2999992370605, 12.5, 14, 9.75, None, 'Tervane 40')\n"
              "(33.2999992370605, 12.5, 14, 9.75, 'note', 'Tervane 40')\n");
}

// Headers sit in row 2, under a title, and A2 is empty. Both exports must go below row 2, and the
// title and headers read back unchanged.
TEST(SpreadsheetExport, HeadersInRowTwoAreNeverOverwritten) {
    TempDir dir;
    StudyFixture study;
    // A title above the headers, column A empty in row 2.
    const std::filesystem::path file =
        PreparedXlsx(dir, {{"A1", "Sail trim log"}, {"B2", "Camber 25"}, {"C2", "Twist 25"}, {"D2", "TWS"}});
    EXPECT_EQ(ExportAndSave(file, study).row, 3);
    EXPECT_EQ(ExportAndSave(file, study).row, 4);
    std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
    EXPECT_EQ(book->ReadCell("B2"), "Camber 25");
    EXPECT_EQ(book->ReadCell("A1"), "Sail trim log");
    EXPECT_EQ(book->ReadCell("D4"), "14");
}

// "Camber 50" names no height the study has, and "TWS" in row 3 lies below rows 1 and 2, where
// headers are looked for. Nothing is written, and row 0 is reported.
TEST(SpreadsheetExport, NoMatchingHeaderWritesNothing) {
    TempDir dir;
    StudyFixture study;
    const std::filesystem::path file = PreparedXlsx(dir, {{"A1", "Camber 50"}, {"B3", "TWS"}});
    const std::string before = test::ReadFileBytes(file);
    const SpreadsheetExportResult result = ExportAndSave(file, study);
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(result.row, 0);
    EXPECT_EQ(test::ReadFileBytes(file), before);
}

// The same export into an ODS file, with an empty column C between the headers.
TEST(SpreadsheetExport, IntoAnOpenDocumentWorkbook) {
    TempDir dir;
    StudyFixture study;
    const std::filesystem::path file = dir / "results.ods";
    test::WriteFileBytes(file, test::OdsFixture({{"Camber 25", "TWS", "", "Twist 25"}}));
    EXPECT_EQ(ExportAndSave(file, study).row, 2);
    EXPECT_EQ(ExportAndSave(file, study).row, 3);
    std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
    EXPECT_EQ(book->ReadCell("A3"), "33.2999992370605");
    EXPECT_EQ(book->ReadCell("D3"), "12.5");
    if (!test::HaveSoffice()) GTEST_SKIP() << "LibreOffice not installed";
    // LibreOffice's CSV shows column C still empty in both exported lines.
    EXPECT_EQ(test::SofficeCsv(dir, file),
              "Camber 25,TWS,,Twist 25\n33.2999992370605,14,,12.5\n33.2999992370605,14,,12.5\n");
}

// A workbook as a spreadsheet application writes it (styles, a formula on
// the exported column, a second sheet, a defined name): the export keeps it
// readable by openpyxl and by LibreOffice, and the formula follows the
// values when the workbook is opened.
TEST(SpreadsheetExport, IntoAWorkbookMadeByAnotherProgram) {
    // The workbook is built by openpyxl itself, so the whole test needs it.
    if (!test::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl not installed";
    TempDir dir;
    StudyFixture study;
    const std::filesystem::path file = dir / "made.xlsx";
    test::RunPython(dir,
                    "import sys, openpyxl\n"
                    "from openpyxl.styles import Font\n"
                    "from openpyxl.workbook.defined_name import DefinedName\n"
                    "wb = openpyxl.Workbook()\n"
                    "ws = wb.active\n"
                    "ws.title = 'Log'\n"
                    "ws['A1'] = 'Camber 25'; ws['A1'].font = Font(bold=True)\n"
                    "ws['B1'] = 'TWS'\n"
                    "ws['C1'] = 'Double'\n"
                    "ws['C2'] = '=B2*2'\n"
                    "wb.create_sheet('Notes')['A1'] = 'keep'\n"
                    "wb.defined_names.append(DefinedName('Wind', attr_text='Log!$B$2'))\n"
                    "wb.save(sys.argv[1])\n",
                    {file.string()});
    ASSERT_TRUE(std::filesystem::exists(file));
    {
        t_Tableur spreadsheet(file.string(), t_Tableur::type_fichier_classeur, false, "");
        // The defined name resolves to its reference with a leading "=".
        EXPECT_EQ(spreadsheet.FindCorrespondingField("Wind"), "=Log!$B$2");
        const SpreadsheetExportResult result = ExportToSpreadsheet(spreadsheet, study.inputs);
        EXPECT_EQ(result.written, 2);
        // Row 2 is still chosen, though C2 holds a formula.
        EXPECT_EQ(result.row, 2);
        ASSERT_TRUE(spreadsheet.enregistrerFichier());
    }
    const std::string out =
        test::RunPython(dir,
                        "import sys, openpyxl\n"
                        "wb = openpyxl.load_workbook(sys.argv[1])\n"
                        "ws = wb['Log']\n"
                        "print(wb.sheetnames, ws['A1'].font.b, ws['A2'].value, ws['B2'].value, "
                        "ws['C2'].value, wb['Notes']['A1'].value)\n",
                        {file.string()});
    // The sheet names, the bold font, the formula text and the second sheet's cell come back after
    // the save.
    EXPECT_EQ(out, "['Log', 'Notes'] True 33.2999992370605 14 =B2*2 keep\n");
    if (!test::HaveSoffice()) GTEST_SKIP() << "LibreOffice not installed";
    // LibreOffice computes the formula from the exported B2: 14 × 2 = 28.
    EXPECT_EQ(test::SofficeCsv(dir, file), "Camber 25,TWS,Double\n33.2999992370605,14,28\n");
}

}  // namespace
}  // namespace tv
