// "Excel export" of the main window, with scripted answers: into the
// spreadsheet open in Calc, or into a workbook file the user chooses.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/qt/main_window.h"
#include "picking/qt/picking_exports.h"
#include "picking/spreadsheet_workbook.h"
#include "picking/study_project.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "picking/tests/workbook_fixtures.h"

namespace tv {
namespace {

// Each export hook is replaced by a lambda over this fixture: the study, the list of spreadsheets
// open in Calc (empty by default), and a Calc connection that opens calcDocument as a plain
// workbook and counts the calls.
struct ExcelExportWindow : testing::Test {
    test::WindowEnvironment env;
    std::unique_ptr<TFormTWPicking> window;
    t_TWVProject study;
    std::vector<std::string> openInCalc;
    int calcConnections = 0;
    std::filesystem::path calcDocument;

    void SetUp() override {
        window = std::make_unique<TFormTWPicking>(env.Services());
        // Values are added with name, unit, value and flags; the measurer's "Length" carries "TWS"
        // as its fifth argument.
        t_outilMesure& profile = study.f_liste_profil.ajouter(std::make_unique<t_outilMesure>());
        profile.f_typeOutil = t_outilMesure::type_profil;
        profile.AjouterValeur("Camber", "%", 33.3f, true, "", 0, false);
        profile.AjouterValeur("Height", "%", 25.0f, true, "", 0, false);
        profile.AjouterValeur("Twist", "\xC2\xB0", 4.0f, true, "", 0, false);
        t_outilMesure& measurer = study.f_liste_outils.ajouter(std::make_unique<t_outilMesure>());
        measurer.AjouterValeur("Length", "m", 14.0f, true, "TWS", 0, false);
        TPickingExports& exports = *test::Ui(window).Exports;
        exports.sources.study = [this] { return &study; };
        exports.openCalcSpreadsheets = [this] { return openInCalc; };
        // The Calc document stands in as a workbook file that nobody saves.
        exports.connectToCurrentCalcDocument = [this] {
            ++calcConnections;
            return OpenWorkbookFile(calcDocument);
        };
    }

    // Writes an xlsx built from the given cells into the environment's temporary directory.
    std::filesystem::path Workbook(const std::string& name, const test::FixtureCells& cells) {
        const std::filesystem::path file = env.temp / name;
        test::WriteFileBytes(file, test::ZipOf(test::XlsxMembers(cells)));
        return file;
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const MessageRequest& m : env.prompter.messages) texts.push_back(m.text);
        return texts;
    }

    // Triggers the menu action, so the whole path from the click to the final message runs as for
    // a user.
    void Click() { test::Ui(window).TBXItemExcelOneSail->trigger(); }
};

// The three headers receive Camber, Twist and the measurer's 14, and Height has no column.
// Camber's float 33.3 is stored with its single-precision error, so it reads as
// "33.2999992370605". With nothing open in Calc there is no question and no connection, only an
// open-file dialog.
TEST_F(ExcelExportWindow, IntoAChosenWorkbookFileSavedWithTheCount) {
    const std::filesystem::path file =
        Workbook("log.xlsx", {{"A1", "Camber 25"}, {"B1", "Twist 25"}, {"C1", "TWS"}});
    env.prompter.fileAnswers.push_back(file.string());
    Click();
    ASSERT_EQ(env.prompter.files.size(), 1u);
    EXPECT_FALSE(env.prompter.files[0].save);
    EXPECT_EQ(env.prompter.files[0].filter, "Excel file (*.xls *.xlsx);;OpenDocument spreadsheet (*.ods)");
    EXPECT_EQ(Shown(),
              std::vector<std::string>{"3 values were written to row 2 of the first sheet of \"log.xlsx\"."});
    std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
    EXPECT_EQ(book->ReadCell("A2"), "33.2999992370605");
    EXPECT_EQ(book->ReadCell("B2"), "4");
    EXPECT_EQ(book->ReadCell("C2"), "14");
    EXPECT_EQ(calcConnections, 0);
}

// Four file answers, consumed one per call: cancelled, a missing file, a legacy .xls, and a
// workbook whose only header matches nothing. Each ends in false and a message, and the unmatched
// file stays byte for byte unchanged.
TEST_F(ExcelExportWindow, CancelledMissingLegacyOrUnmatchedWritesNothing) {
    const std::filesystem::path unmatched = Workbook("other.xlsx", {{"A1", "Camber 50"}});
    const std::string before = test::ReadFileBytes(unmatched);
    test::WriteFileBytes(env.temp / "old.xls", "\xD0\xCF\x11\xE0");
    env.prompter.fileAnswers = {std::nullopt, (env.temp / "gone.xlsx").string(),
                                (env.temp / "old.xls").string(), unmatched.string()};
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(test::Ui(window).Exports->ExportExcel());
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Excel export cancelled: nothing was written.");
    EXPECT_EQ(shown[1], "The workbook \"" + (env.temp / "gone.xlsx").string() +
                            "\" does not exist: nothing was written.");
    EXPECT_NE(shown[2].find("legacy Excel 97-2003 workbook (.xls)"), std::string::npos) << shown[2];
    EXPECT_NE(shown[2].find("Nothing was written."), std::string::npos);
    EXPECT_EQ(
        shown[3],
        "No header of the first sheet of \"other.xlsx\" matches a value of the study: nothing was written.");
    EXPECT_EQ(test::ReadFileBytes(unmatched), before);
}

// An open spreadsheet triggers a Yes/No question before any file dialog. Yes connects once and
// writes the single TWS value. The file's bytes stay unchanged, because the connection never
// saves.
TEST_F(ExcelExportWindow, AnOpenCalcSpreadsheetIsOfferedFirst) {
    calcDocument = Workbook("open.xlsx", {{"A1", "TWS"}});
    const std::string before = test::ReadFileBytes(calcDocument);
    openInCalc = {"open.xlsx"};
    env.prompter.messageAnswers = {ModalResult::Yes};
    Click();
    ASSERT_GE(env.prompter.messages.size(), 1u);
    const MessageRequest& question = env.prompter.messages[0];
    EXPECT_EQ(question.text, "An Excel file is currently opened. Do you want to export the data in it?");
    EXPECT_EQ(question.type, MessageType::Confirmation);
    EXPECT_EQ(question.buttons, (std::vector<MessageButton>{MessageButton::Yes, MessageButton::No}));
    EXPECT_EQ(calcConnections, 1);
    EXPECT_TRUE(env.prompter.files.empty());
    ASSERT_EQ(env.prompter.messages.size(), 2u);
    EXPECT_EQ(env.prompter.messages[1].text,
              "1 value was written to row 2 of the first sheet of \"open.xlsx\". The workbook stays open in "
              "LibreOffice Calc, not saved.");
    EXPECT_EQ(test::ReadFileBytes(calcDocument), before);  // left to the user to save

    // No: the file dialog instead.
    env.prompter.messages.clear();
    env.prompter.messageAnswers = {ModalResult::No};
    Click();
    EXPECT_EQ(calcConnections, 1);
    EXPECT_EQ(env.prompter.files.size(), 1u);
    EXPECT_EQ(Shown().back(), "Excel export cancelled: nothing was written.");
}

}  // namespace
}  // namespace tv
