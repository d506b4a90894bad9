// The global parameter list in the main window when "GlobalParameters.xml"
// cannot be read: reported at start, never written over by loading a study,
// and replaced only from the list editor, which says why. The "Parameters"
// label's button opens that editor. A file not read in the encoding it
// declares is not written over by loading a study either.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>

#include "picking/global_parameters.h"
#include "picking/qt/main_window.h"
#include "picking/qt/parameters_windows.h"
#include "picking/qt/picking_exports.h"
#include "picking/study_file.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/study_fixture.h"
#include "picking/tests/window_test_support.h"
#include "platform/png_codec.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

struct UnreadableParametersFile : testing::Test {
    test::WindowEnvironment env;
    std::unique_ptr<TFormTWPicking> w;
    const std::string malformed = "<Tervane-Vision><Param ParameterName=\"Heel\"";
    fs::path File() const { return env.Documents() / "Tervane" / "GlobalParameters.xml"; }

    void SetUp() override {
        fs::create_directories(File().parent_path());
        test::WriteFileBytes(File(), malformed);
        w = std::make_unique<TFormTWPicking>(env.Services());
        w->SetPickingMode(false, "Tervane", "TW", false, "", 0, -1, -1, true, true, 77);
    }

    // A photograph with its study, which brings the parameter "Wind".
    void LoadStudyWithParameters() {
        const fs::path photo = env.temp / "sail.png";
        WritePngFile(photo, test::QuadrantPicture(32, 24));
        t_TWVProject study;
        study.f_GlobalParameters = {"Wind"};
        study.f_GlobalParametersValues = {"fresh"};
        SaveStudyFile(env.temp / "sail.twv", study, 0);
        w->LoadImage(photo.string(), true, false);
    }
};

TEST_F(UnreadableParametersFile, LoadingAStudyLeavesTheFileAsItIs) {
    ASSERT_EQ(env.prompter.messages.size(), 1u);
    EXPECT_NE(env.prompter.messages[0].text.find(File().string()), std::string::npos);
    EXPECT_TRUE(w->Document().f_listeGlobaleParameters.empty());

    LoadStudyWithParameters();
    // The study's names are shown, the file is not replaced by them.
    EXPECT_EQ(w->Document().f_listeGlobaleParameters, std::vector<std::string>{"Wind"});
    ASSERT_EQ(test::Ui(w).ValueListEditorParameters->rowCount(), 1);
    EXPECT_EQ(test::Ui(w).ValueListEditorParameters->item(0, 1)->text().toStdString(), "fresh");
    EXPECT_EQ(test::ReadFileBytes(File()), malformed);
}

TEST_F(UnreadableParametersFile, TheListEditorSaysSoAndOnlyItsOkReplacesTheFile) {
    LoadStudyWithParameters();
    EXPECT_EQ(test::Ui(w).LabelParameters->text().toStdString(), "Parameters");
    EXPECT_EQ(test::Ui(w).SpeedButtonEditParameters->toolTip().toStdString(), "Edit parameters list");

    std::string notice, names;
    bool noticeShown = false;
    int answer = QDialog::Rejected;
    test::Ui(w).Exports->runDialog = [&](QDialog& d) {
        auto& editor = static_cast<TFormZIDeduriParameters&>(d);
        notice = editor.LabelFileNotice->text().toStdString();
        noticeShown = !editor.LabelFileNotice->isHidden();
        names = editor.MemoParameters->toPlainText().toStdString();
        return answer;
    };
    test::Ui(w).SpeedButtonEditParameters->click();
    EXPECT_TRUE(noticeShown);
    EXPECT_NE(notice.find("could not be read"), std::string::npos) << notice;
    EXPECT_NE(notice.find(File().string()), std::string::npos) << notice;
    EXPECT_EQ(names, "Wind");
    EXPECT_EQ(test::ReadFileBytes(File()), malformed);  // closed without OK

    answer = QDialog::Accepted;
    test::Ui(w).SpeedButtonEditParameters->click();
    EXPECT_EQ(LoadGlobalParameters(env.Documents(), "Tervane"), std::vector<std::string>{"Wind"});

    // Read again now: the editor has nothing to say, and a study that
    // brings a new name saves the list as usual.
    test::Ui(w).TBXItemParametersList->trigger();
    EXPECT_FALSE(noticeShown);
    w->Document().f_TWVProject->f_GlobalParameters = {"Heel"};
    w->Document().f_TWVProject->f_GlobalParametersValues = {"5"};
    MergeProjectParameters(w->Document(), WorkflowContext{env.prompter, *env.software, {}, 0, true});
    EXPECT_EQ(LoadGlobalParameters(env.Documents(), "Tervane"), (std::vector<std::string>{"Wind", "Heel"}));
}

// A list not read in the encoding its file declares may hold misread names
// ("Gîte" in UTF-8 under a US-ASCII declaration reads "GÃ®te"): a study
// that brings names the list lacks adds them in memory only, the file's
// bytes stay as they are, and nothing is said. Saved from the list editor,
// the file holds the list, and a study's new names are saved again.
TEST(MisreadParametersFile, LoadingAStudyLeavesTheFileAsItIs) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"";
    const auto list = [](const std::string& name) {
        return "<Tervane-Vision>\n  <Param ParameterName=\"TWS\"/>\n  <Param ParameterName=\"" + name +
               "\"/>\n</Tervane-Vision>\n";
    };
    const std::string gite = "G\xC3\xAEte";  // "Gîte"
    const struct {
        const char* what;
        std::string bytes;
        std::string read;  // the second name as read
    } cases[] = {
        {"US-ASCII over UTF-8", decl + "US-ASCII\"?>\n" + list(gite), "G\xC3\x83\xC2\xAEte"},
        // JOHAB reads the backslash as "₩".
        {"JOHAB", decl + "JOHAB\"?>\n" + list("Heel\\port"), "Heel\\port"},
        // "Łódź" in Windows-1250 after a UTF-8 mark, under a UTF-8 declaration.
        {"a UTF-8 mark before Windows-1250 bytes",
         "\xEF\xBB\xBF" + decl + "UTF-8\"?>\n" + list("\xA3\xF3\x64\x9F"), "\xC2\xA3\xC3\xB3\x64\xC5\xB8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WindowEnvironment env;
        const fs::path file = env.Documents() / "Tervane" / "GlobalParameters.xml";
        fs::create_directories(file.parent_path());
        test::WriteFileBytes(file, c.bytes);
        auto w = std::make_unique<TFormTWPicking>(env.Services());
        w->SetPickingMode(false, "Tervane", "TW", false, "", 0, -1, -1, true, true, 77);
        ASSERT_EQ(w->Document().f_listeGlobaleParameters, (std::vector<std::string>{"TWS", c.read}));

        const fs::path photo = env.temp / "sail.png";
        WritePngFile(photo, test::QuadrantPicture(32, 24));
        t_TWVProject study;
        study.f_GlobalParameters = {gite, "Wind"};
        study.f_GlobalParametersValues = {"3", "fresh"};
        SaveStudyFile(env.temp / "sail.twv", study, 0);
        w->LoadImage(photo.string(), true, false);
        EXPECT_EQ(w->Document().f_listeGlobaleParameters,
                  (std::vector<std::string>{"TWS", c.read, gite, "Wind"}));
        ASSERT_EQ(test::Ui(w).ValueListEditorParameters->rowCount(), 4);
        EXPECT_EQ(test::Ui(w).ValueListEditorParameters->item(2, 1)->text().toStdString(), "3");
        EXPECT_EQ(test::ReadFileBytes(file), c.bytes);
        EXPECT_TRUE(env.prompter.messages.empty());

        // Saved from the list editor, the file is the list's.
        test::Ui(w).Exports->runDialog = [](QDialog&) { return int(QDialog::Accepted); };
        test::Ui(w).SpeedButtonEditParameters->click();
        EXPECT_EQ(LoadGlobalParameters(env.Documents(), "Tervane"),
                  (std::vector<std::string>{"TWS", c.read, gite, "Wind"}));
        w->Document().f_TWVProject->f_GlobalParameters = {"Heel"};
        w->Document().f_TWVProject->f_GlobalParametersValues = {"5"};
        MergeProjectParameters(w->Document(), WorkflowContext{env.prompter, *env.software, {}, 0, true});
        EXPECT_EQ(LoadGlobalParameters(env.Documents(), "Tervane"),
                  (std::vector<std::string>{"TWS", c.read, gite, "Wind", "Heel"}));
    }
}

}  // namespace
}  // namespace tv
