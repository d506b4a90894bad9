// "Excel export" without a window: a scripted prompter chooses where the
// line goes; a workbook file stands in for the spreadsheet open in Calc.

#include "picking/spreadsheet_export_command.h"

#include <gtest/gtest.h>

#include <memory>

#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/spreadsheet_workbook.h"
#include "picking/study_project.h"
#include "picking/tests/scripted_prompter.h"
#include "picking/tests/workbook_fixtures.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// The question the export asks first when the Calc spreadsheet list it is given is not empty. The
// test compares the prompter's first message to it word for word.
const char* const kCalcQuestion = "An Excel file is currently opened. Do you want to export the data in it?";

// Each test gets a fresh study and prompter. openInCalc is what the command's Calc callback
// reports as open, calcConnections counts how often the command connects to Calc, and calcDocument
// is the workbook file that connection opens instead of a live Calc document.
struct SpreadsheetCommand : testing::Test {
    test::TempDir temp;
    test::ScriptedPrompter prompter;
    t_TWVProject study;
    std::vector<std::string> openInCalc;
    int calcConnections = 0;
    fs::path calcDocument;

    // The profile's Camber is exported under "Camber 25" because its Height is 25. The measurer's
    // Length goes out under the name "TWS" it is given here. The workbooks below are built to
    // match those two headers.
    void SetUp() override {
        t_outilMesure& profile = study.f_liste_profil.ajouter(std::make_unique<t_outilMesure>());
        profile.f_typeOutil = t_outilMesure::type_profil;
        profile.AjouterValeur("Camber", "%", 33.3f, true, "", 0, false);
        profile.AjouterValeur("Height", "%", 25.0f, true, "", 0, false);
        t_outilMesure& measurer = study.f_liste_outils.ajouter(std::make_unique<t_outilMesure>());
        measurer.AjouterValeur("Length", "m", 14.0f, true, "TWS", 0, false);
    }

    // Zips the fixture cells into an xlsx file in the test's temporary folder and returns its
    // path.
    fs::path Workbook(const std::string& name, const test::FixtureCells& cells) {
        const fs::path file = temp.path() / name;
        test::WriteFileBytes(file, test::ZipOf(test::XlsxMembers(cells)));
        return file;
    }

    // Builds a new command on every call, so openInCalc, calcDocument and the prompter's queued
    // answers set just before the call decide the outcome. The photograph's folder is where the
    // file dialog is expected to open.
    bool Export() {
        SpreadsheetExportCommand command;
        command.photograph = (temp.path() / "photos" / "sail.jpg").string();
        command.study = &study;
        // Both lambdas capture this, so they read openInCalc and calcDocument when the command
        // calls them, not when Export builds the command.
        command.openCalcSpreadsheets = [this] { return openInCalc; };
        command.connectToCurrentCalcDocument = [this] {
            ++calcConnections;
            return OpenWorkbookFile(calcDocument);
        };
        return ExportStudyToSpreadsheet(command, prompter);
    }
};

// Each case queues one answer for the file dialog, or none for a cancel. It then expects exactly
// one open (not save) dialog in the photograph's folder, exactly one message with the given text,
// and the given return value.
TEST_F(SpreadsheetCommand, IntoAChosenWorkbookSavedOrNothingWrittenAndWhy) {
    const fs::path good = Workbook("log.xlsx", {{"A1", "Camber 25"}, {"B1", "TWS"}});
    const fs::path unmatched = Workbook("other.xlsx", {{"A1", "Camber 50"}});
    // Kept so the end of the test can prove the unmatched export left the file byte for byte as it
    // was.
    const std::string unmatchedBefore = test::ReadFileBytes(unmatched);
    const fs::path notes = temp.path() / "notes.xlsx";
    // A file with an .xlsx name that is not a zip, so the workbook reader fails on it.
    test::WriteFileBytes(notes, "a note, not a workbook");
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        bool written;
        std::string told;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false, "Excel export cancelled: nothing was written."},
        {"no such file", (temp.path() / "gone.xlsx").string(), false,
         "The workbook \"" + (temp.path() / "gone.xlsx").string() +
             "\" does not exist: nothing was written."},
        // The reader's text, then the file (and byte) it names in its fields.
        {"not a workbook", notes.string(), false,
         "The file is not a workbook that can be read: not a zip archive (Not a zip archive).\n" +
             notes.string() + ", byte 0\nNothing was written."},
        {"no header matches", unmatched.string(), false,
         "No header of the first sheet of \"other.xlsx\" matches a value of the study: nothing was written."},
        {"written", good.string(), true,
         "2 values were written to row 2 of the first sheet of \"log.xlsx\"."},
    };
    // The prompter's records are cleared so each case counts only its own dialog and message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        prompter.files.clear();
        prompter.fileAnswers = {c.chosen};
        EXPECT_EQ(Export(), c.written);
        ASSERT_EQ(prompter.files.size(), 1u);
        EXPECT_FALSE(prompter.files[0].save);
        EXPECT_EQ(prompter.files[0].folder, (temp.path() / "photos").string());
        ASSERT_EQ(prompter.messages.size(), 1u) << prompter.Texts();
        EXPECT_EQ(prompter.messages[0].text, c.told);
    }
    // The unmatched case saved nothing.
    EXPECT_EQ(test::ReadFileBytes(unmatched), unmatchedBefore);
    std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(good);
    // 33.3f widened to double is 33.2999992370605... and is written with fifteen significant
    // digits. 14.0f comes out as "14", with no decimals.
    EXPECT_EQ(book->ReadCell("A2"), "33.2999992370605");
    EXPECT_EQ(book->ReadCell("B2"), "14");
    // openInCalc is empty in this test, so no case asks about Calc or connects to it.
    EXPECT_EQ(calcConnections, 0);
}

// Answering Yes writes through the back end opened on calcDocument, but nothing saves it, so the
// file on disk must keep its earlier bytes.
TEST_F(SpreadsheetCommand, TheSpreadsheetOpenInCalcIsOfferedFirstAndLeftUnsaved) {
    calcDocument = Workbook("open.xlsx", {{"A1", "TWS"}});
    const std::string before = test::ReadFileBytes(calcDocument);
    openInCalc = {"open.xlsx"};
    prompter.messageAnswers = {ModalResult::Yes};
    EXPECT_TRUE(Export());
    ASSERT_EQ(prompter.messages.size(), 2u) << prompter.Texts();
    EXPECT_EQ(prompter.messages[0].text, kCalcQuestion);
    EXPECT_EQ(prompter.messages[1].text,
              "1 value was written to row 2 of the first sheet of \"open.xlsx\". The workbook stays open in "
              "LibreOffice Calc, not saved.");
    // With Calc chosen, no file dialog is shown.
    EXPECT_TRUE(prompter.files.empty());
    EXPECT_EQ(calcConnections, 1);
    EXPECT_EQ(test::ReadFileBytes(calcDocument), before);

    // No: the file dialog instead. A Calc that cannot be asked counts as
    // none running: no question.
    prompter.messages.clear();
    // Answering No leads to the file dialog. No file answer is queued, so the export returns
    // false, and the Calc connection count stays at the one from the Yes run.
    prompter.messageAnswers = {ModalResult::No};
    EXPECT_FALSE(Export());
    EXPECT_EQ(prompter.files.size(), 1u);
    EXPECT_EQ(calcConnections, 1);
    // A command with only the Calc callback set, and that callback throwing. The error must not
    // leave ExportStudyToSpreadsheet. The run ends with the same single cancel message as a
    // cancelled file dialog.
    SpreadsheetExportCommand failing;
    failing.openCalcSpreadsheets = []() -> std::vector<std::string> {
        throw std::runtime_error("no bridge");
    };
    prompter.messages.clear();
    EXPECT_FALSE(ExportStudyToSpreadsheet(failing, prompter));
    ASSERT_EQ(prompter.messages.size(), 1u) << prompter.Texts();
    EXPECT_EQ(prompter.messages[0].text, "Excel export cancelled: nothing was written.");
}

}  // namespace
}  // namespace tv
