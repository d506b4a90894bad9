// The sags in the real main window on the bundled sample, with real events:
// a profile that is not a stripe yet ("New profile", then Escape) leaves the
// sag section of the measurements list and the DXF exports as the sample's
// stripes alone give them; a stripe whose 3D rebuild fails is named where
// the sags would stand (and only there: not in the HTML report).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "picking/context_menu.h"
#include "picking/dxf_exports.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/qt/program_main.h"
#include "picking/study_project.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "testsupport/temp_dir.h"
#include "tools/sample/tests/sample_window_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tv::sample;

const char* const kSagSectionFirstRow = "Forestay sag";

class SagsWindow {
public:
    SagsWindow() {
        opened_ = OpenSmallSample(env_);  // Yes: the associated boat and sails files
        main_ = opened_.program->MainWindow();
        env_.prompter.messages.clear();
    }
    ~SagsWindow() {
        env_.prompter.messageAnswers = {tv::ModalResult::No};  // no save of the changed study
        main_->close();
    }

    TFormTWPicking& Main() { return *main_; }
    t_outilMesureList& Profiles() { return main_->Study().f_liste_profil; }
    TMeasurementsList& List() { return *tv::test::Ui(main_).MeasurementsList; }

    void ClickButton(QToolBar* bar, QAction* item) {
        QWidget* button = bar->widgetForAction(item);
        ASSERT_NE(button, nullptr) << item->text().toStdString();
        ASSERT_TRUE(button->isVisible()) << item->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Keys go where the user's typing goes: the focused control of the
    // window, or the window itself.
    void Key(Qt::Key key) {
        if (QApplication::activeWindow() != main_) QApplication::setActiveWindow(main_);
        QWidget* to = QApplication::focusWidget();
        if (to == nullptr || to->window() != main_) to = main_;
        QTest::keyClick(to, key);
        QApplication::processEvents();
    }

    // "3D mode" on the toolbar, then "Load files".
    void SwitchTo3D() {
        ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItem3DMode);
        ASSERT_TRUE(tv::test::Ui(main_).ButtonLoad3DSettings->isVisible());
        QTest::mouseClick(tv::test::Ui(main_).ButtonLoad3DSettings, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(main_->IsProfileMode3d());
        ASSERT_TRUE(main_->MeasurementReport().measured3D);
        EXPECT_TRUE(env_.prompter.messages.empty());
    }

    // A left click on the header row of profile `index` in the list.
    void ClickProfileRow(std::int32_t index) {
        int row = -1;
        for (std::size_t i = 0; i < List().Rows().size(); ++i) {
            const tv::MeasurementRow& r = List().Rows()[i];
            if (r.elementIsProfile && r.elementIndex == index && r.IsHeader()) row = static_cast<int>(i);
        }
        ASSERT_GE(row, 0) << "no row of profile " << index;
        QTreeWidgetItem* item = List().topLevelItem(row);
        List().scrollToItem(item);
        QApplication::processEvents();
        QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::NoModifier,
                          List().visualItemRect(item).center());
        QApplication::processEvents();
        ASSERT_EQ(main_->Picking().Controller().SelectedProfileIndex(), index);
    }

    // The rows of the list from the first row of the sag section or its
    // first note on: caption and value of each.
    std::vector<std::vector<std::string>> SagSection() {
        std::vector<std::vector<std::string>> rows;
        bool in = false;
        for (const tv::MeasurementRow& r : List().Rows()) {
            in = in || r.note || (r.element == nullptr && r.caption == kSagSectionFirstRow);
            if (!in) continue;
            std::vector<std::string> line{r.caption};
            line.insert(line.end(), r.subItems.begin(), r.subItems.end());
            rows.push_back(line);
        }
        return rows;
    }

    // The files the toolbar's "DXF" and then "Export 3D rebuild elements"
    // write, by name without the camera and category prefix, with their
    // contents. Files of an earlier export are removed first.
    std::map<std::string, std::string> ExportDxf() {
        const fs::path folder = opened_.photo.parent_path();
        const std::string prefix =
            tv::DxfFilePrefix(tv::test::Ui(main_).ComboBoxCamera->currentText().toStdString(),
                              tv::test::Ui(main_).ComboBoxSailCategory->currentText().toStdString());
        const char* const names[] = {"stripes.dxf", "Forestay.dxf",    "LeechPts.dxf",
                                     "elems.dxf",   "ForestayPts.dxf", "Luff.dxf"};
        for (const char* name : names) fs::remove(folder / (prefix + name));
        ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemExport3DData);
        tv::test::Ui(main_).TBXItemExport3DRebuildElements->trigger();
        QApplication::processEvents();
        std::map<std::string, std::string> written;
        for (const char* name : names)
            if (fs::exists(folder / (prefix + name)))
                written[name] = tv::test::ReadFileBytes(folder / (prefix + name));
        return written;
    }

    // "Html export": the text of the report it opens.
    std::string HtmlReport() {
        env_.desktop.opened.clear();
        tv::test::Ui(main_).TBXItemExportHtml->trigger();
        QApplication::processEvents();
        EXPECT_EQ(env_.desktop.opened.size(), 1u);
        if (env_.desktop.opened.empty()) return {};
        return tv::test::ReadFileBytes(
            QUrl(QString::fromStdString(env_.desktop.opened[0])).toLocalFile().toStdString());
    }

private:
    tv::test::WindowEnvironment env_;
    OpenedSample opened_;
    TFormTWPicking* main_ = nullptr;
};

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
}

// "New profile", then Escape: a profile without points and without height.
// In 3D the sag section stays, with no note, and the DXF export writes the
// stripes, forestay and leech files, "Export 3D rebuild elements" the
// forestay points and luff. Deleting the profile changes none of the sags,
// nor of the files that come from them.
TEST(SampleSagsWindow, NewProfileThenEscapeKeepsTheSags) {
    SagsWindow w;
    const std::int32_t stripes = w.Profiles().Count();
    w.ClickButton(tv::test::Ui(w.Main()).ToolbarMain, tv::test::Ui(w.Main()).TBXItemNewProfile);
    ASSERT_EQ(w.Profiles().Count(), stripes + 1);
    w.Key(Qt::Key_Escape);
    EXPECT_FALSE(tv::test::Ui(w.Main()).ToolbarNewProfile->isVisible());
    ASSERT_EQ(w.Profiles().Count(), stripes + 1);
    const t_outilMesure& added = *w.Profiles()[stripes];
    EXPECT_EQ(added.f_poly.Count(), 0);
    EXPECT_EQ(added.f_hauteur, tv::kNotAStripeHeight);

    ASSERT_NO_FATAL_FAILURE(w.SwitchTo3D());
    const auto section = w.SagSection();
    ASSERT_EQ(section.size(), 21u);
    EXPECT_EQ(section.front(), std::vector<std::string>{kSagSectionFirstRow});
    const auto files = w.ExportDxf();
    EXPECT_EQ(Names(files), (std::vector<std::string>{"Forestay.dxf", "ForestayPts.dxf", "LeechPts.dxf",
                                                      "Luff.dxf", "elems.dxf", "stripes.dxf"}));

    ASSERT_NO_FATAL_FAILURE(w.ClickProfileRow(stripes));
    w.Key(Qt::Key_Delete);
    ASSERT_EQ(w.Profiles().Count(), stripes);
    EXPECT_EQ(w.SagSection(), section);
    const auto without = w.ExportDxf();
    ASSERT_EQ(Names(without), Names(files));
    for (const char* name : {"Forestay.dxf", "LeechPts.dxf", "ForestayPts.dxf", "Luff.dxf"})
        EXPECT_EQ(without.at(name), files.at(name)) << name;
}

// Stripe "60" selected in the list and given a tilt of 60 degrees: its
// plane turns away from the camera and its 3D rebuild fails. The sag section
// says so, naming the stripe, in place of the sags; the DXF export writes no
// forestay or leech file. Its tilt typed back, the sags are back.
TEST(SampleSagsWindow, AStripeWithoutRebuildIsNamedInPlaceOfTheSags) {
    SagsWindow w;
    ASSERT_NO_FATAL_FAILURE(w.SwitchTo3D());
    const auto section = w.SagSection();
    ASSERT_EQ(section.size(), 21u);
    std::int32_t stripe = -1;
    for (std::int32_t i = 0; i < w.Profiles().Count(); ++i)
        if (w.Profiles()[i]->f_NomOutil == "60") stripe = i;
    ASSERT_GE(stripe, 0);
    ASSERT_NO_FATAL_FAILURE(w.ClickProfileRow(stripe));
    QLineEdit* tilt = tv::test::Ui(w.Main()).EditProfilesModeDefaultTiltRd;
    ASSERT_TRUE(tilt->isEnabled());  // the sample's stripes keep their own tilt
    const std::string before = tilt->text().toStdString();

    const auto typeTilt = [&](const char* degrees) {
        QTest::mouseClick(tilt, Qt::LeftButton);
        tilt->selectAll();
        QTest::keyClicks(tilt, degrees);
        QTest::keyClick(tilt, Qt::Key_Return);
        QApplication::processEvents();
    };
    typeTilt("60");
    EXPECT_EQ(w.Profiles()[stripe]->f_Profile3D.Count(), 0);
    EXPECT_EQ(
        w.SagSection(),
        (std::vector<std::vector<std::string>>{{"Sags not valid: no 3D stripe for \"60\" (height 60 %)."}}));
    EXPECT_EQ(Names(w.ExportDxf()), (std::vector<std::string>{"elems.dxf", "stripes.dxf"}));
    // The note is told, not measured: the HTML report of the list leaves it out.
    EXPECT_EQ(w.HtmlReport().find("Sags not valid"), std::string::npos);

    typeTilt(before.c_str());
    const auto back = w.SagSection();
    ASSERT_EQ(back.size(), 21u);
    EXPECT_EQ(back.front(), std::vector<std::string>{kSagSectionFirstRow});
}

}  // namespace
