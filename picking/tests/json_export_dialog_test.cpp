// The JSON export editor and the sail ID picker on real widgets, questions
// answered by the scripted prompter.

#include "picking/qt/json_export_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "picking/situation_export.h"
#include "picking/situation_export_entry.h"
#include "picking/situation_json_reader.h"
#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

// Each test gets a fresh temporary folder holding a photograph and a log.csv, a three-sail library
// and a jib entry to export. The tests hand the photograph to StartSituationExport, which returns
// the CSV path, the JSON path and the situation that the dialog is prepared with.
struct JsonExportDialog : testing::Test {
    void SetUp() override {
        test::EnsureQtApplication();
        photo = (dir / "MAINPORT_0001.jpg").string();
        test::WriteFileBytes(photo, "jpeg");
        // Two smart-batten rows of the main sail, on port tack.
        test::WriteFileBytes(dir / "log.csv",
                             "Name,Value\r\ntime,13/03/2025 14:22:05.0\r\nAWA,-20\r\n"
                             "MainsailCamber25Port,8\r\nMainsailCamber50Port,7\r\n");
        // The four library lists are parallel, one index per sail. J1 is a jib with one stripe at
        // 30 %, and M1 and M2 are mains with stripes at 25 and 50 %, the heights of the CSV's two
        // camber rows. The picker is offered only the identifiers of the matching category.
        library.sailIDs = {"J1", "M1", "M2"};
        library.sailCats = {"Jib", "Main", "Main"};
        library.stripeHeightsPercent = {{30}, {25, 50}, {25, 50}};
        library.stripeLengths = {{2.0f}, {4.0f, 3.5f}, {4.2f, 3.6f}};
        // The photograph's sail is a jib: the smart-batten category differs.
        ExportProfile p;
        p.height = 0.3f;
        p.values3D = ProfileValues3D{};
        // One profile at height 0.3 with default 3D values. Only the built entry's sail is kept,
        // and the dialog lists it as "JIB CAM / Jib / J1 / Port tack / ".
        newSail = BuildExportSailEntry({"Jib", "J1", "Port tack", "JIB CAM"}, {p}, SagMeasurements{}).sail;
    }

    // Returns the list box texts in row order, one per entry the dialog shows, so tests compare
    // what the user sees.
    std::vector<std::string> Lines(const TFormTWVJSONExport& d) const {
        std::vector<std::string> lines;
        for (int i = 0; i < d.ListBoxSailDataInJSONFile->count(); ++i)
            lines.push_back(d.ListBoxSailDataInJSONFile->item(i)->text().toStdString());
        return lines;
    }

    // Parses the JSON file the dialog wrote. A parse failure marks the test failed but the
    // situation is still returned.
    t_TWVSituation FileSails() const {
        t_TWVSituation s;
        EXPECT_TRUE(LoadDataFromJSONString(s, test::ReadFileBytes(jsonPath), true, false));
        return s;
    }

    test::TempDir dir;
    test::ScriptedPrompter prompter;
    std::string photo;
    // Empty until a test copies it from StartSituationExport; FileSails reads from it.
    std::string jsonPath;
    SailLibraryLists library;
    t_TWVSailData newSail;
};

TEST_F(JsonExportDialog, FirstExportAsksThePickerWritesBothSailsAndThenAsksOverwriteOrAdd) {
    SituationExportStart start = StartSituationExport(photo);
    ASSERT_EQ(start.error, "");
    jsonPath = start.jsonPath;

    // Each picker call is recorded with the identifiers offered and the title, so the test can
    // check that it is asked exactly once.
    std::vector<std::pair<std::vector<std::string>, std::string>> asked;
    const SailIdPicker picker = [&](const std::vector<std::string>& ids, const std::string& title) {
        asked.emplace_back(ids, title);
        return std::optional<std::string>("M2");
    };
    TFormTWVJSONExport d(prompter);
    EXPECT_EQ(d.windowTitle().toStdString(), "TWV JSON Export");
    // Prepare asks the picker because the smart-batten sail read from the CSV has no identifier
    // yet, and uses the picker's M2 for it. It lists only that entry, since the jib is not written
    // until Add.
    d.Prepare(jsonPath, start.csvPath, *start.situation, newSail, library, "J1", "Jib", "a\\nb", picker);
    // Asked once, for the main sail, among the main sail identifiers.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, (std::vector<std::string>{"M1", "M2"}));
    EXPECT_EQ(asked[0].second, "Select Smart-Batten sail ID for: Main");
    EXPECT_EQ(Lines(d), (std::vector<std::string>{"SMARTBATTENS / Main / M2 / Port tack / wwd"}));
    EXPECT_FALSE(std::filesystem::exists(jsonPath));  // nothing written before a change

    d.show();
    EXPECT_FALSE(d.LabelFileSaved->isVisible());
    // The first Add finds no entry of this configuration, so it asks nothing. It writes the
    // smart-batten sail (M2) first, then the jib, and shows the saved notice with a 1500 ms timer.
    QTest::mouseClick(d.ButtonAddSailData, Qt::LeftButton);
    EXPECT_TRUE(prompter.messages.empty());  // no entry of this configuration yet
    const t_TWVSituation written = FileSails();
    ASSERT_EQ(written.f_TWVSailDataList.Count(), 2);
    EXPECT_EQ(written.f_TWVSailDataList.GetTWVSailData(0)->f_SailID, "M2");
    EXPECT_EQ(written.f_TWVSailDataList.GetTWVSailData(1)->f_SailID, "J1");
    EXPECT_EQ(Lines(d).size(), 2u);
    EXPECT_EQ(Lines(d)[1], "JIB CAM / Jib / J1 / Port tack / ");
    EXPECT_TRUE(d.LabelFileSaved->isVisible());
    EXPECT_EQ(d.TimerMessageFileSaved->interval(), 1500);
    EXPECT_TRUE(d.TimerMessageFileSaved->isActive());

    // The same configuration again: "Overwite" / "Add", 100 pixels each, no default.
    prompter.messageAnswers = {ModalResult::No};  // "Add"
    // The prompter answers No, which the dialog takes as the second button, Add, so a third entry
    // is written.
    QTest::mouseClick(d.ButtonAddSailData, Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1u);
    const MessageRequest& q = prompter.messages[0];
    EXPECT_EQ(
        q.text,
        "There are already some sail data for this configuration. Overwrite it or add new data to the list?");
    EXPECT_EQ(q.captions, (std::vector<std::string>{"Overwite", "Add"}));
    EXPECT_EQ(q.widths, (std::vector<int>{100, 100}));
    EXPECT_EQ(q.defaultResult, ModalResult::None);
    EXPECT_EQ(FileSails().f_TWVSailDataList.Count(), 3);

    // Yes is the first button, Overwite: the matching entry is replaced, so the file still holds
    // three.
    prompter.messageAnswers = {ModalResult::Yes};  // "Overwite"
    QTest::mouseClick(d.ButtonAddSailData, Qt::LeftButton);
    EXPECT_EQ(FileSails().f_TWVSailDataList.Count(), 3);

    // The notice goes 1500 ms after the last save.
    QTest::qWait(1700);
    // qWait(1700) waits 200 ms past the 1500 ms interval, so the timer has fired and hidden the
    // label.
    EXPECT_FALSE(d.LabelFileSaved->isVisible());
}

// Two exports from the same photograph. The first writes M1 for the main sail, and the second
// reads that identifier back from the file.
TEST_F(JsonExportDialog, LaterExportsReadTheSmartBattenSailsBackAndRemovalAsksOnlyForThem) {
    SituationExportStart first = StartSituationExport(photo);
    jsonPath = first.jsonPath;
    int asks = 0;
    const SailIdPicker picker = [&](const std::vector<std::string>&, const std::string&) {
        ++asks;
        return std::optional<std::string>("M1");
    };
    {
        // The first dialog lives only in this block, so it is gone before the second one opens the
        // written file.
        TFormTWVJSONExport d(prompter);
        d.Prepare(jsonPath, first.csvPath, *first.situation, newSail, library, "J1", "Jib", "", picker);
        // Calling the click handler directly saves without showing the dialog; it writes M1 and
        // J1.
        d.ButtonAddSailDataClick();
    }
    ASSERT_EQ(asks, 1);

    SituationExportStart second = StartSituationExport(photo);
    TFormTWVJSONExport d(prompter);
    d.Prepare(jsonPath, second.csvPath, *second.situation, newSail, library, "J1", "Jib", "", picker);
    EXPECT_EQ(asks, 1);  // the stored smart-batten sail has its identifier
    ASSERT_EQ(Lines(d).size(), 2u);
    d.show();

    // Nothing selected: nothing happens.
    QTest::mouseClick(d.ButtonRemoveSelectedSailData, Qt::LeftButton);
    // With no row selected (current row -1), the remove button leaves the file unchanged.
    EXPECT_EQ(FileSails().f_TWVSailDataList.Count(), 2);

    // The jib entry goes at once.
    d.ListBoxSailDataInJSONFile->setCurrentRow(1);
    // Row 1 is the jib. An entry that is not smart-batten data is removed without a question, and
    // the selection is cleared to -1.
    QTest::mouseClick(d.ButtonRemoveSelectedSailData, Qt::LeftButton);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(FileSails().f_TWVSailDataList.Count(), 1);
    EXPECT_EQ(d.ListBoxSailDataInJSONFile->currentRow(), -1);

    // The smart-batten entry only after "Yes".
    d.ListBoxSailDataInJSONFile->setCurrentRow(0);
    // No keeps the smart-batten entry in the file; the row is selected again before the Yes try.
    prompter.messageAnswers = {ModalResult::No};
    QTest::mouseClick(d.ButtonRemoveSelectedSailData, Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Are you sure that you want to remove this \"smartbattens\" data?");
    EXPECT_EQ(FileSails().f_TWVSailDataList.Count(), 1);
    d.ListBoxSailDataInJSONFile->setCurrentRow(0);
    prompter.messageAnswers = {ModalResult::Yes};
    QTest::mouseClick(d.ButtonRemoveSelectedSailData, Qt::LeftButton);
    EXPECT_EQ(FileSails().f_TWVSailDataList.Count(), 0);
    EXPECT_TRUE(Lines(d).empty());
}

// Prepare reports the unreadable file once through the prompter, and Add then leaves its bytes as
// they were. isVisibleTo(&d) checks the label relative to the dialog, which is never shown here.
TEST_F(JsonExportDialog, AnUnreadableFileIsNeverWrittenOver) {
    SituationExportStart start = StartSituationExport(photo);
    jsonPath = start.jsonPath;
    test::WriteFileBytes(jsonPath, "{ not json");
    TFormTWVJSONExport d(prompter);
    d.Prepare(
        jsonPath, start.csvPath, *start.situation, newSail, library, "J1", "Jib", "",
        [](const std::vector<std::string>&, const std::string&) { return std::optional<std::string>(); });
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find("could not be read"), std::string::npos);
    d.ButtonAddSailDataClick();
    EXPECT_EQ(test::ReadFileBytes(jsonPath), "{ not json");
    EXPECT_FALSE(d.LabelFileSaved->isVisibleTo(&d));
}

// The stored sail carries a stripe member that a rewrite would lose. The dialog's first message
// names both the file and that member's JSON path.
TEST_F(JsonExportDialog, AFileReadWithChangesIsNamedAndRewrittenOnlyOnConfirmation) {
    SituationExportStart start = StartSituationExport(photo);
    jsonPath = start.jsonPath;
    const std::string stored = R"({"SAILS":[{"sailcat":"Jib","shape":[{"stripe":"high"}]}]})";
    test::WriteFileBytes(jsonPath, stored);
    TFormTWVJSONExport d(prompter);
    d.Prepare(
        jsonPath, start.csvPath, *start.situation, newSail, library, "J1", "Jib", "",
        [](const std::vector<std::string>&, const std::string&) { return std::optional<std::string>(); });
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find(jsonPath), std::string::npos);
    EXPECT_NE(prompter.messages[0].text.find("SAILS[0].shape[0].stripe"), std::string::npos)
        << prompter.messages[0].text;

    // "Add" asks whether to lose the member: refused.
    prompter.messageAnswers = {ModalResult::No};
    // Refusing adds two messages after the opening one: the question naming the member, then a
    // notice that nothing was saved. The file keeps its exact bytes.
    d.ButtonAddSailDataClick();
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_NE(prompter.messages[1].text.find("SAILS[0].shape[0].stripe"), std::string::npos);
    EXPECT_NE(prompter.messages[2].text.find("Nothing was saved"), std::string::npos);
    EXPECT_EQ(test::ReadFileBytes(jsonPath), stored);
    EXPECT_FALSE(d.LabelFileSaved->isVisibleTo(&d));

    prompter.messageAnswers = {ModalResult::Yes};
    // Accepting rewrites the file, leaving two entries in it, and shows the saved notice.
    d.ButtonAddSailDataClick();
    EXPECT_NE(test::ReadFileBytes(jsonPath), stored);
    EXPECT_EQ(FileSails().f_TWVSailDataList.Count(), 2);
    EXPECT_TRUE(d.LabelFileSaved->isVisibleTo(&d));
}

// In the picker dialog, OK sets f_sortieOk and accepts. Each Prepare clears the flag and keeps the
// current text only when it is among the new identifiers: M2 survives {M0, M2, M3} but becomes
// empty for {X}.
TEST_F(JsonExportDialog, PickerKeepsTheRememberedChoiceAndAnswersOkOrCancel) {
    TFormSelectSailID picker;
    EXPECT_EQ(picker.windowTitle().toStdString(), "Select Sail ID");
    picker.Prepare({"M1", "M2"}, "Select Smart-Batten sail ID for: Main");
    EXPECT_EQ(picker.LabelTitle->text().toStdString(), "Select Smart-Batten sail ID for: Main");
    EXPECT_TRUE(picker.LabelTitle->font().bold());
    EXPECT_TRUE(picker.ComboBoxList->isEditable());
    EXPECT_EQ(picker.ComboBoxList->maxVisibleItems(), 30);
    picker.ComboBoxList->setCurrentIndex(1);

    picker.show();
    QTest::mouseClick(picker.TBXItemOK, Qt::LeftButton);
    EXPECT_TRUE(picker.f_sortieOk);
    EXPECT_EQ(picker.result(), QDialog::Accepted);

    // "M2" is among the new identifiers: it stays chosen; the answer is cleared.
    picker.Prepare({"M0", "M2", "M3"}, "t");
    EXPECT_FALSE(picker.f_sortieOk);
    EXPECT_EQ(picker.ComboBoxList->currentText().toStdString(), "M2");
    picker.Prepare({"X"}, "t");
    EXPECT_EQ(picker.ComboBoxList->currentText().toStdString(), "");

    // A typed identifier is the answer; "Cancel" clears the flag.
    picker.ComboBoxList->setEditText(QStringLiteral("M9"));
    // The combo box is editable, so a typed M9 that is in no list stays as its text; Cancel leaves
    // f_sortieOk false.
    picker.show();
    QTest::mouseClick(picker.TBXItemCancel, Qt::LeftButton);
    EXPECT_FALSE(picker.f_sortieOk);
    EXPECT_EQ(picker.ComboBoxList->currentText().toStdString(), "M9");
}

}  // namespace
}  // namespace tv
