// One user's road through the program on the bundled sample, driven with
// real mouse and key events on the real widgets of the program's main
// window: the photograph from the command line, filtered and flipped and
// painted as it is, zoom and pan, a stripe picked anew with "Find stripe",
// the 3D files with the sags beside that sixth profile, the stripe's height
// from the context menu, the 3D values against the truth, the vertical evolution,
// a right click away from the stripes (no menu) and on one, the old
// profile deleted, Save and Load, the exports; then the measurements
// list at the window's least size, the camera settings finder at its
// opening size, the filter toolbox closed and opened again, a copy of the
// sample without a study opened with the sample's sail chosen, a close
// after its folder was renamed and one whose save fails, then a copy whose
// study a later version wrote and one whose study is cut short (a change is
// not saved on close over the damaged file nor in its place; Save asks
// before hiding it; the study saved beside it is saved on the next load).
// The program's version module lies beside
// the test program, as beside the installed program, so its version check
// really runs, against a loopback server with a short deadline, and the
// road lasts past every timer the program starts. Each step is a helper of
// its own, so that a failure names the step.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "geometry/dxf_model.h"
#include "geometry/polygon_lists.h"
#include "picking/context_menu.h"
#include "picking/image_filters.h"
#include "picking/measurement_tool.h"
#include "picking/photograph_loading.h"
#include "picking/qt/calibration_dialog.h"
#include "picking/qt/filters_toolbox.h"
#include "picking/qt/json_export_dialog.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/qt/picking_exports.h"
#include "picking/qt/program_main.h"
#include "picking/qt/shell_window.h"
#include "picking/situation.h"
#include "picking/situation_export.h"
#include "picking/situation_json_reader.h"
#include "picking/study_file.h"
#include "picking/study_lines.h"
#include "picking/study_project.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/version_servers.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/tests/sample_window_support.h"
#include "tools/sample/tests/stripe_truth_support.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

namespace fs = std::filesystem;
using namespace tv::sample;

// An untilted stripe well inside the picture.
constexpr const char* kStripe = "40";

// The version check's deadline on this road.
constexpr std::chrono::milliseconds kVersionDeadline{500};

// The 3D values a profile shows in the measurements list.
struct ListedValues {
    double camber = 0.0;
    double twist = 0.0;
    double length = 0.0;
};

class Road {
public:
    void OpenThePhotograph();
    void SeeThePhotographUndistorted();
    void FilterAndFlipThePhotograph();
    void ZoomInAboutAPoint();
    void PanWithTheRightButton();
    void PickTheStripeAndFindIt();
    void SwitchTo3DAndLoadTheFiles();
    void SeeTheSagsBesideThePickedProfile();
    void GiveTheProfileItsStripeHeight();
    void ReadThe3DValuesInTheList();
    void ShowTheVerticalEvolution();
    void RightClickAwayFromTheStripesThenOnOne();
    void DeleteTheOldProfileOfTheStripe();
    void SaveAndLoadBack();
    void ExportHtmlJsonAndDxf();
    void SeeTheListInsideThePanelAtTheLeastSize();
    void OpenTheCameraSettingsFinder();
    void CloseAndReopenTheFilterToolbox();
    void OpenACopyWithoutAStudy();
    void OpenACopyWhoseStudyALaterVersionWrote();
    void OpenACopyWhoseStudyIsCutShort();
    void CloseWhenTheFolderIsGone();
    void CloseWhenTheSaveFails();
    void OutliveEveryTimer();
    void CloseWithoutQuestion();

private:
    TGraphicEditor32* View() const { return tv::test::Ui(main_).GraphicEditor32Picture; }
    t_outilMesureList& Profiles() const { return main_->Study().f_liste_profil; }
    QPoint Canvas(double x, double y) const;
    t_vect2 World(QPoint canvas) const;
    void ClickButton(QToolBar* bar, QAction* item);
    void Key(Qt::Key key);
    // Index of the profile with this name and this many control points
    // (any count when negative); -1 when none.
    std::int32_t ProfileNamed(const std::string& name, std::int32_t points = -1) const;
    ListedValues Listed(std::int32_t profile) const;
    void ExpectMessages(std::size_t count);
    // A folder beside the sample's with copies of its photograph, boat,
    // sails and situation files.
    fs::path CopyOfTheSample(const std::string& name) const;
    // "Load image" on the photograph: "Replace", then Yes to its files.
    void LoadImageReplacing(const fs::path& photo);
    // Whether the parameters grid shows the sample's situation file's
    // values.
    bool ShowsTheSituationsParameters() const;
    // A comment typed in the memo: a change of the study.
    void TypeAComment(const char* text);
    // A changed study closed with "Save" while its ".twv" is protected and
    // no ".twvk" is beside it: the window stays, with the study, told that
    // the ".twvk" it saves would be read in the kept file's place and why
    // that is kept; nothing replaces the file, which keeps its bytes, and
    // no new study file is written beside it.
    void CloseKeepsTheProtectedFile(const fs::path& file, tv::StudyReadFailure failure);
    // A changed study closed with "Save" that writes nothing: the question,
    // then what is told (given back); the window stays with the study.
    void CloseWithSaveKeepsTheWindow(std::string& told);
    // The same when the save fails: the file and the system's reason for
    // the error are told.
    void CloseTellsTheFailedSave(const fs::path& file, int error);
    // Save on the photograph's name while its ".twv" is kept and no ".twvk"
    // is beside it: the ".twvk" would be read in the kept file's place, so
    // Save asks; No writes nothing, Yes writes it. The file stays kept.
    void SaveBesideTheKeptFile(const fs::path& kept, tv::StudyReadFailure failure);

    tv::test::VersionServer versionSite_{
        tv::test::VersionServer::Kind::Page,
        tv::test::VersionServer::TitlePage("Tervane-Vision Online 13 / March / 2025")};
    tv::test::WindowEnvironment env_;
    OpenedSample opened_;
    TFormTWPicking* main_ = nullptr;
    const StripeTruth* truth_ = nullptr;
    ListedValues found_;
};

QPoint Road::Canvas(double x, double y) const {
    const t_vect2 c = View()->Model().ReelToCanvas({static_cast<float>(x), static_cast<float>(y)});
    return {static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1]))};
}

t_vect2 Road::World(QPoint canvas) const {
    return View()->Model().CanvasToReel({static_cast<float>(canvas.x()), static_cast<float>(canvas.y())});
}

void Road::ClickButton(QToolBar* bar, QAction* item) {
    QWidget* button = bar->widgetForAction(item);
    ASSERT_NE(button, nullptr) << item->text().toStdString();
    ASSERT_TRUE(button->isVisible()) << item->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// Keys go where the user's typing goes: the focused control of the window,
// or the window itself.
void Road::Key(Qt::Key key) {
    // The user typing after a click on the main window has it active, as
    // the window manager makes it; offscreen a click activates nothing, and
    // the floating tool window may hold the activation.
    if (QApplication::activeWindow() != main_) QApplication::setActiveWindow(main_);
    QWidget* to = QApplication::focusWidget();
    if (to == nullptr || to->window() != main_) to = main_;
    QTest::keyClick(to, key);
    QApplication::processEvents();
}

std::int32_t Road::ProfileNamed(const std::string& name, std::int32_t points) const {
    for (std::int32_t i = 0; i < Profiles().Count(); ++i) {
        const t_outilMesure& p = *Profiles()[i];
        if (p.f_NomOutil == name && (points < 0 || p.f_poly.Count() == points)) return i;
    }
    return -1;
}

ListedValues Road::Listed(std::int32_t profile) const {
    ListedValues v;
    int found = 0;
    for (const tv::MeasurementRow& row : tv::test::Ui(main_).MeasurementsList->Rows()) {
        if (!row.elementIsProfile || row.elementIndex != profile || row.IsHeader()) continue;
        const double value = std::stod(row.subItems.at(0));
        if (row.caption == "3D-Camber") v.camber = value, ++found;
        if (row.caption == "3D-Twist") v.twist = value, ++found;
        if (row.caption == "3D-Dev-Length") v.length = value, ++found;
    }
    EXPECT_EQ(found, 3) << "profile " << profile;
    return v;
}

void Road::ExpectMessages(std::size_t count) {
    std::string texts;
    for (const tv::MessageRequest& m : env_.prompter.messages) texts += "[" + m.text + "] ";
    EXPECT_EQ(env_.prompter.messages.size(), count) << texts;
    env_.prompter.messages.clear();
}

fs::path Road::CopyOfTheSample(const std::string& name) const {
    const fs::path from = opened_.photo.parent_path();
    const fs::path to = from.parent_path() / name;
    fs::create_directories(to);
    for (const char* file : {"sail.jpg", "BoatFile.xml", "SailsFile.xml", "situation.csv"})
        fs::copy_file(from / file, to / file);
    return to;
}

void Road::LoadImageReplacing(const fs::path& photo) {
    env_.prompter.fileAnswers = {photo.string()};
    env_.prompter.messageAnswers = {tv::ModalResult::Yes, tv::ModalResult::Yes};  // "Replace"; the files
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemLoadImage);
    ASSERT_GE(env_.prompter.messages.size(), 2u);
    EXPECT_EQ(env_.prompter.messages[0].text, tv::kReplaceOrAddQuestion);
    EXPECT_EQ(env_.prompter.messages[1].text.rfind("Load associated boat and sails file?", 0), 0u);
    env_.prompter.messages.erase(env_.prompter.messages.begin(), env_.prompter.messages.begin() + 2);
    EXPECT_EQ(main_->Document().f_imageFileName, photo.string());
}

bool Road::ShowsTheSituationsParameters() const {
    const QTableWidget* grid = tv::test::Ui(main_).ValueListEditorParameters;
    std::vector<std::pair<std::string, std::string>> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem* key = grid->item(r, 0);
        const QTableWidgetItem* value = grid->item(r, 1);
        rows.emplace_back(key ? key->text().toStdString() : std::string(),
                          value ? value->text().toStdString() : std::string());
    }
    const std::vector<std::pair<std::string, std::string>> situation = {
        {"TWS", kSampleTWS}, {"TWA", kSampleTWA}, {"BS", kSampleBS}};
    return rows == situation;
}

void Road::TypeAComment(const char* text) {
    QPlainTextEdit* memo = tv::test::Ui(main_).MemoComments;
    ASSERT_TRUE(memo->isVisible());
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    QTest::keyClicks(memo, text);
    QApplication::processEvents();
    ASSERT_FALSE(main_->Study().f_Comments.empty());
    EXPECT_NE(main_->Study().f_Comments.back().find(text), std::string::npos);
}

void Road::CloseWithSaveKeepsTheWindow(std::string& told) {
    const std::vector<std::string> comments = main_->Study().f_Comments;
    env_.prompter.messageAnswers = {tv::ModalResult::Yes};  // "Save"
    main_->close();
    QApplication::processEvents();
    ASSERT_EQ(env_.prompter.messages.size(), 2u);
    EXPECT_EQ(env_.prompter.messages[0].text, tv::kSaveOnCloseQuestion);
    told = env_.prompter.messages[1].text;
    env_.prompter.messages.clear();
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(main_->Study().f_Comments, comments);
    EXPECT_FALSE(main_->Study().IsSimilar(main_->PristineStudy(), false));
}

void Road::CloseTellsTheFailedSave(const fs::path& file, int error) {
    std::string told;
    ASSERT_NO_FATAL_FAILURE(CloseWithSaveKeepsTheWindow(told));
    EXPECT_NE(told.find(file.string()), std::string::npos) << told;
    EXPECT_NE(told.find(std::strerror(error)), std::string::npos) << told;
}

void Road::SaveBesideTheKeptFile(const fs::path& kept, tv::StudyReadFailure failure) {
    fs::path twvk = kept;
    twvk.replace_extension(".twvk");
    ASSERT_FALSE(fs::exists(twvk));
    const std::string question =
        tv::KeptStudyFilesQuestion({twvk}, {{twvk, kept, failure, tv::KeptStudyFileEffect::ReadInItsPlace}});
    for (const tv::ModalResult answer : {tv::ModalResult::No, tv::ModalResult::Yes}) {
        env_.prompter.fileAnswers = {kept.string()};
        env_.prompter.messageAnswers = {answer};
        ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemSaveStudy);
        ASSERT_EQ(env_.prompter.messages.size(), 1u);
        EXPECT_EQ(env_.prompter.messages[0].text, question);
        env_.prompter.messages.clear();
        EXPECT_EQ(fs::exists(twvk), answer == tv::ModalResult::Yes);
        EXPECT_EQ(main_->Study().IsSimilar(main_->PristineStudy(), false), answer == tv::ModalResult::Yes);
    }
}

void Road::CloseKeepsTheProtectedFile(const fs::path& file, tv::StudyReadFailure failure) {
    // Unchanged as loaded: closing would ask nothing.
    EXPECT_TRUE(main_->Study().IsSimilar(main_->PristineStudy(), false));
    const std::string bytes = tv::test::ReadFileBytes(file);
    fs::path twv = file;
    twv.replace_extension(".twv");
    fs::path twvk = file;
    twvk.replace_extension(".twvk");
    const bool twvThere = fs::exists(twv);
    const bool twvkThere = fs::exists(twvk);
    ASSERT_EQ(file, twv);
    ASSERT_FALSE(twvkThere);
    ASSERT_NO_FATAL_FAILURE(TypeAComment("light air"));
    std::string told;
    ASSERT_NO_FATAL_FAILURE(CloseWithSaveKeepsTheWindow(told));
    EXPECT_EQ(told, "The study is not saved: \"" + twvk.string() + "\" would be read in place of \"" +
                        twv.string() + "\".\n\"" + twv.string() + "\" " +
                        (failure == tv::StudyReadFailure::CutShort
                             ? "was read only in part"
                             : "holds a study of a later version of the program") +
                        " and is kept as it is.\nSave the study under another name.");
    EXPECT_EQ(tv::test::ReadFileBytes(file), bytes);
    EXPECT_EQ(fs::exists(twv), twvThere);
    EXPECT_EQ(fs::exists(twvk), twvkThere);
}

// The photograph named on the command line, with its boat and sails files
// (Yes to the question), its situation file and its study.
void Road::OpenThePhotograph() {
    SCOPED_TRACE("open the photograph");
    // The bundled size: "Find stripe" needs the photograph's detail to
    // measure within the tolerances of hand picks.
    env_.SetSiteAddress(versionSite_.Address());
    opened_ = OpenSample(env_, SampleOptions{});
    opened_.program->Shell()->SetVersionDeadline(kVersionDeadline);
    main_ = opened_.program->MainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    QApplication::processEvents();
    ASSERT_EQ(env_.prompter.messages.size(), 1u);
    EXPECT_EQ(env_.prompter.messages[0].text.rfind("Load associated boat and sails file?", 0), 0u);
    env_.prompter.messages.clear();
    EXPECT_EQ(main_->Document().f_imageFileName, opened_.photo.string());
    ASSERT_EQ(Profiles().Count(), static_cast<std::int32_t>(opened_.scene.truth.size()));
    // The study and the situation file agree: the port tack.
    EXPECT_EQ(tv::test::Ui(main_).ComboTack->currentIndex(), 1);
    for (const StripeTruth& t : opened_.scene.truth)
        if (t.id == kStripe) truth_ = &t;
    ASSERT_NE(truth_, nullptr);
    ASSERT_EQ(truth_->tiltDeg, 0.0);
}

void Road::SeeThePhotographUndistorted() {
    SCOPED_TRACE("see the photograph undistorted");
    const int w = main_->Document().f_Bitmap->Width();
    const int h = main_->Document().f_Bitmap->Height();
    const QPoint low = Canvas(0, 0);
    const QPoint high = Canvas(w, h);
    const double drawn = double(high.x() - low.x()) / double(low.y() - high.y());
    EXPECT_NEAR(drawn / (double(w) / h), 1.0, 0.01);
    // The whole photograph is in the view.
    EXPECT_TRUE(View()
                    ->rect()
                    .adjusted(-1, -1, 1, 1)
                    .contains(QRect(QPoint(low.x(), high.y()), QPoint(high.x(), low.y()))));
}

// The wheel towards the user zooms in about the cursor: the picture point
// under it stays there.
void Road::ZoomInAboutAPoint() {
    SCOPED_TRACE("zoom in about a point");
    const QPoint at = Canvas(truth_->middle.x, truth_->middle.y);
    const t_vect2 under = World(at);
    const float spanBefore = View()->Model().Cadrage().CadreMaxX - View()->Model().Cadrage().CadreMinX;
    QWheelEvent wheel(QPointF(at), QPointF(View()->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View(), &wheel);
    QApplication::processEvents();
    View()->Model().Epsilon();
    const t_cadrage& frame = View()->Model().Cadrage();
    EXPECT_LT(frame.CadreMaxX - frame.CadreMinX, spanBefore * 0.9f);
    EXPECT_NEAR(frame.echX / frame.echY, 1.0f, 1e-4f);
    const t_vect2 after = World(at);
    EXPECT_NEAR(after[0], under[0], 1.0f);
    EXPECT_NEAR(after[1], under[1], 1.0f);
}

// Dragging with the right button moves the picture with the mouse.
void Road::PanWithTheRightButton() {
    SCOPED_TRACE("pan with the right button");
    const QPoint from(View()->width() / 2, View()->height() / 2);
    const QPoint to = from + QPoint(-30, 20);
    const t_vect2 grabbed = World(from);
    QTest::mousePress(View(), Qt::RightButton, Qt::NoModifier, from);
    for (int step = 1; step <= 3; ++step) {
        const QPoint at = from + (to - from) * step / 3;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(View()->mapToGlobal(at)), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &move);
    }
    QTest::mouseRelease(View(), Qt::RightButton, Qt::NoModifier, to);
    QApplication::processEvents();
    EXPECT_FALSE(tv::test::Ui(main_).TBXPopupMenu->isVisible());  // a drag opens no menu
    const t_vect2 now = World(to);
    EXPECT_NEAR(now[0], grabbed[0], 1.0f);
    EXPECT_NEAR(now[1], grabbed[1], 1.0f);
}

// A filter from the toolbox, then "Flip vs X" twice from the menu: each
// gives the photograph new pixels, and the view paints them as the document
// has them. The second flip brings back the photograph as it was loaded,
// upright and unfiltered, for the stripe measured after the zoom.
void Road::FilterAndFlipThePhotograph() {
    SCOPED_TRACE("filter and flip the photograph");
    const tv::Bitmap32 loaded = main_->Document().f_Bitmap->Clone();
    tv::test::Ui(main_).TBXItemFilterImage->trigger();
    QApplication::processEvents();
    TFiltersToolbox* toolbox = tv::test::Ui(main_).TBXToolWindowFilters;
    ASSERT_TRUE(toolbox->isVisible());
    const auto expectShown = [&](const char* step, const QImage& before) {
        int changed = 0;
        EXPECT_TRUE(tv::test::PaintsTheDocumentPicture(*main_, before, &changed)) << step;
        EXPECT_GT(changed, 0) << step;
    };
    QImage before = tv::test::PaintPictureView(*main_);
    toolbox->ComboBoxFilterType->setCurrentIndex(tv::LinePickingFilterIndex("BINARISE S128"));
    ClickButton(toolbox->ToolbarFilters, toolbox->TBXItemTestFilter);
    EXPECT_FALSE(main_->Document().f_Bitmap->SamePixels(loaded));
    expectShown("filter", before);
    // The flip mirrors the filtered picture shown.
    const tv::Bitmap32 filtered = main_->Document().f_Bitmap->Clone();
    const tv::Bitmap32 mirrored = [&filtered] {
        tv::Bitmap32 picture = filtered.Clone();
        picture.FlipVertical();
        return picture;
    }();
    for (const tv::Bitmap32* expected : {&mirrored, &filtered}) {
        const char* step = expected == &mirrored ? "flip" : "flip back";
        before = tv::test::PaintPictureView(*main_);
        tv::test::Ui(main_).TBXItemFlipVsX->trigger();
        expectShown(step, before);
        EXPECT_TRUE(main_->Document().f_Bitmap->SamePixels(*expected)) << step;
    }
    toolbox->close();
    QApplication::processEvents();
    // The photograph loaded again is shown as taken.
    ASSERT_NO_FATAL_FAILURE(LoadImageReplacing(opened_.photo));
    ExpectMessages(0);
    EXPECT_TRUE(main_->Document().f_Bitmap->SamePixels(loaded));
}

// "New profile", the start, middle and end picks with Space between them,
// then Space for "Find stripe": six points on the stripe.
void Road::PickTheStripeAndFindIt() {
    SCOPED_TRACE("pick the stripe and find it");
    const std::int32_t before = Profiles().Count();
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemNewProfile);
    ASSERT_TRUE(tv::test::Ui(main_).ToolbarNewProfile->isVisible());
    ASSERT_EQ(Profiles().Count(), before + 1);
    const std::int32_t picked = before;
    const Point2 picks[3] = {truth_->start, truth_->middle, truth_->end};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) Key(Qt::Key_Space);
        const QPoint at = Canvas(picks[i].x, picks[i].y);
        ASSERT_TRUE(View()->rect().contains(at)) << "pick " << i << " is off the view";
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    ASSERT_EQ(Profiles()[picked]->f_poly.Count(), 3);
    Key(Qt::Key_Space);  // "Find stripe"
    EXPECT_EQ(main_->Picking().Controller().PickStep(), 0);
    EXPECT_FALSE(tv::test::Ui(main_).ToolbarNewProfile->isVisible());
    const t_polygone_2d& found = Profiles()[picked]->f_poly;
    ASSERT_EQ(found.Count(), 6);
    for (std::int32_t i = 0; i < found.Count(); ++i) EXPECT_LT(DistanceToStripe(*truth_, found[i]), 2.0) << i;
}

// A click on "3D mode" switches the mode; its arrow opens the list of the
// 3D items, which holds no second "3D mode".
void Road::SwitchTo3DAndLoadTheFiles() {
    SCOPED_TRACE("switch to 3D and load the files");
    QAction* mode = tv::test::Ui(main_).TBXItem3DMode;
    auto* button = qobject_cast<QToolButton*>(tv::test::Ui(main_).ToolbarMain->widgetForAction(mode));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    for (const QAction* item : mode->menu()->actions()) EXPECT_NE(item->text(), mode->text());
    // The arrow at the right end opens the list (the menu runs its own loop).
    bool listOpened = false;
    QTimer::singleShot(0, main_, [&] {
        listOpened = mode->menu()->isVisible();
        mode->menu()->close();
    });
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      QPoint(button->width() - 3, button->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(listOpened);
    ASSERT_FALSE(mode->isChecked());
    ASSERT_FALSE(tv::test::Ui(main_).ButtonLoad3DSettings->isVisible());

    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      QPoint(button->width() / 3, button->height() / 2));
    QApplication::processEvents();
    EXPECT_FALSE(mode->menu()->isVisible());
    EXPECT_TRUE(mode->isChecked());
    ASSERT_TRUE(tv::test::Ui(main_).ButtonLoad3DSettings->isVisible());
    QTest::mouseClick(tv::test::Ui(main_).ButtonLoad3DSettings, Qt::LeftButton);
    QApplication::processEvents();
    ExpectMessages(0);
    EXPECT_TRUE(main_->IsProfileMode3d());
    ASSERT_TRUE(main_->MeasurementReport().measured3D)
        << (main_->MeasurementReport().status.empty() ? "" : main_->MeasurementReport().status.front());
    EXPECT_EQ(tv::test::Ui(main_).ComboTack->currentIndex(), 1);  // the situation file's tack, as the study's
    EXPECT_EQ(tv::test::Ui(main_).ComboBoxSailID->currentText().toStdString(), "MAIN-1");
}

// The stripe picked by hand is a sixth profile, without a height yet: in 3D
// the sags of the sample's stripes stay in the measurements list, and
// nothing is said against them.
void Road::SeeTheSagsBesideThePickedProfile() {
    SCOPED_TRACE("see the sags beside the picked profile");
    ASSERT_EQ(Profiles().Count(), static_cast<std::int32_t>(opened_.scene.truth.size()) + 1);
    const std::int32_t picked = ProfileNamed("", 6);
    ASSERT_GE(picked, 0);
    EXPECT_EQ(Profiles()[picked]->f_hauteur, tv::kNotAStripeHeight);
    std::vector<std::string> sagRows;
    for (const tv::MeasurementRow& row : tv::test::Ui(main_).MeasurementsList->Rows()) {
        EXPECT_FALSE(row.note) << row.caption;
        if (row.element == nullptr) sagRows.push_back(row.caption);
    }
    ASSERT_EQ(sagRows.size(), 21u);
    EXPECT_EQ(sagRows.front(), "Forestay sag");
}

// A right click on the new profile's row of the measurements list opens its
// menu; the stripe's entry gives the profile the stripe's height and name.
void Road::GiveTheProfileItsStripeHeight() {
    SCOPED_TRACE("give the profile its stripe height");
    const std::int32_t picked = ProfileNamed("", 6);
    ASSERT_GE(picked, 0);
    TMeasurementsList* list = tv::test::Ui(main_).MeasurementsList;
    int row = -1;
    for (std::size_t i = 0; i < list->Rows().size(); ++i) {
        const tv::MeasurementRow& r = list->Rows()[i];
        if (r.elementIsProfile && r.elementIndex == picked && r.IsHeader()) row = static_cast<int>(i);
    }
    ASSERT_GE(row, 0);
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->scrollToItem(item);
    QApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, list->visualItemRect(item).center());
    QApplication::processEvents();
    QMenu* menu = tv::test::Ui(main_).TBXPopupMenu;
    ASSERT_TRUE(menu->isVisible());
    QAction* stripe = nullptr;
    for (QAction* a : tv::test::Ui(main_).ProposalItems)
        if (a->text() == QString::fromUtf8(kStripe)) stripe = a;
    ASSERT_NE(stripe, nullptr) << "no height proposal for the stripe";
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(stripe).center());
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(Profiles()[picked]->f_NomOutil, kStripe);
    EXPECT_NEAR(Profiles()[picked]->f_hauteur, truth_->height, 1e-4);
}

// The tolerances of the hand picks in the sample's accuracy test: the
// found stripe, and every hand-picked stripe of the bundled study (the
// tilted one included: the study tilts its plane as the scene does).
void Road::ReadThe3DValuesInTheList() {
    SCOPED_TRACE("read the 3D values in the list");
    for (const StripeTruth& t : opened_.scene.truth) {
        const std::int32_t hand = ProfileNamed(t.id, static_cast<std::int32_t>(t.handPicks.size()));
        ASSERT_GE(hand, 0) << t.id;
        SCOPED_TRACE(t.id);
        const t_outilMesure& profile = *Profiles()[hand];
        bool ok = false;
        EXPECT_NEAR(profile.GetValeur("3D-Camber", false, ok), t.camber3d, 0.5);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(profile.GetValeur("3D-Draft", false, ok), t.draft3d, 1.0 + 1e-3);
        EXPECT_NEAR(profile.GetValeur("3D-Twist", false, ok), t.twist3dDeg, 0.3);
    }
    const std::int32_t picked = ProfileNamed(kStripe, 6);
    ASSERT_GE(picked, 0);
    found_ = Listed(picked);
    EXPECT_NEAR(found_.camber, truth_->camber3d, 0.5);
    EXPECT_NEAR(found_.twist, truth_->twist3dDeg, 0.3);
    EXPECT_NEAR(found_.length, truth_->devLength, 0.005 * truth_->devLength);
    std::printf("found stripe %s: camber %.2f (true %.3f) twist %.2f (%.3f) length %.2f (%.4f)\n", kStripe,
                found_.camber, truth_->camber3d, found_.twist, truth_->twist3dDeg, found_.length,
                truth_->devLength);
}

void Road::ShowTheVerticalEvolution() {
    SCOPED_TRACE("show the vertical evolution");
    QDockWidget* tool = tv::test::Ui(main_).TBXToolWindowVerticalEvolution;
    ASSERT_TRUE(tool->isHidden());
    tv::test::Ui(main_).TBXItemShowVerticalEvolution->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(tool->isFloating());
}

// A right click on the sky, away from every stripe, shows no menu and leaves
// no popup to take the next click; on a stripe the menu shows its entries.
// After Escape, a left click where "Delete" was leaves every stripe.
void Road::RightClickAwayFromTheStripesThenOnOne() {
    SCOPED_TRACE("right click away from the stripes, then on one");
    const tv::PickController& pick = main_->Picking().Controller();
    // A place of the view at least 30 pixels from every stripe, on no element.
    QPoint away(-1, -1);
    for (int y = 10; y < View()->height() - 10 && away.x() < 0; y += 10) {
        for (int x = 10; x < View()->width() - 10 && away.x() < 0; x += 10) {
            std::int32_t segment = -1;
            if (pick.FindNearestProfile(World({x, y}), segment, View()->Model().DistCanvasToReel(30.0f),
                                        true) < 0 &&
                View()->Model().PointEn(x, y, 6, true, true, -1).GraphicElement.Tag1 < 0)
                away = {x, y};
        }
    }
    ASSERT_GE(away.x(), 0) << "no sky in the view";
    QTest::mouseClick(View(), Qt::RightButton, Qt::NoModifier, away);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QMenu* menu = tv::test::Ui(main_).TBXPopupMenu;
    EXPECT_FALSE(menu->isVisible());

    const std::int32_t stripe = ProfileNamed(kStripe, 6);
    ASSERT_GE(stripe, 0);
    const t_polygone_2d& spline = Profiles()[stripe]->f_polySpline;
    const t_vect2 middle = spline[spline.Count() / 2];
    QTest::mouseClick(View(), Qt::RightButton, Qt::NoModifier, Canvas(middle[0], middle[1]));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_GE(pick.SelectedProfileIndex(), 0);
    EXPECT_GT(menu->width(), 0);
    EXPECT_GT(menu->height(), 0);
    QAction* del = tv::test::Ui(main_).MenuItems[static_cast<std::size_t>(tv::ContextItem::Delete)];
    ASSERT_TRUE(del->isVisible());
    const QPoint deleteAt = View()->mapFromGlobal(menu->mapToGlobal(menu->actionGeometry(del).center()));
    QTest::keyClick(menu, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    std::vector<const t_outilMesure*> before;
    for (std::int32_t i = 0; i < Profiles().Count(); ++i) before.push_back(Profiles()[i]);
    ASSERT_TRUE(View()->rect().contains(deleteAt));
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, deleteAt);
    QApplication::processEvents();
    std::vector<const t_outilMesure*> after;
    for (std::int32_t i = 0; i < Profiles().Count(); ++i) after.push_back(Profiles()[i]);
    EXPECT_EQ(after, before);
}

// A left click on a point of the old hand-picked profile of the stripe
// selects it; Delete removes it, and only it.
void Road::DeleteTheOldProfileOfTheStripe() {
    SCOPED_TRACE("delete the old profile of the stripe");
    const std::int32_t old = ProfileNamed(kStripe, static_cast<std::int32_t>(truth_->handPicks.size()));
    const std::int32_t picked = ProfileNamed(kStripe, 6);
    ASSERT_GE(old, 0);
    ASSERT_GE(picked, 0);
    // Its point farthest from the new profile's points, in the view.
    const t_polygone_2d& points = Profiles()[old]->f_poly;
    const t_polygone_2d& found = Profiles()[picked]->f_poly;
    QPoint best;
    double bestGap = -1.0;
    for (std::int32_t i = 0; i < points.Count(); ++i) {
        const QPoint at = Canvas(points[i][0], points[i][1]);
        if (!View()->rect().adjusted(5, 5, -5, -5).contains(at)) continue;
        double gap = 1e9;
        for (std::int32_t k = 0; k < found.Count(); ++k) {
            const QPoint other = Canvas(found[k][0], found[k][1]);
            gap = std::min(gap, std::hypot(double(at.x() - other.x()), double(at.y() - other.y())));
        }
        if (gap > bestGap) bestGap = gap, best = at;
    }
    ASSERT_GT(bestGap, 8.0);
    std::vector<const t_outilMesure*> others;
    for (std::int32_t i = 0; i < Profiles().Count(); ++i)
        if (i != old) others.push_back(Profiles()[i]);

    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, best);
    QApplication::processEvents();
    ASSERT_EQ(main_->Picking().Controller().SelectedProfileIndex(), old);
    Key(Qt::Key_Delete);
    std::vector<const t_outilMesure*> left;
    for (std::int32_t i = 0; i < Profiles().Count(); ++i) left.push_back(Profiles()[i]);
    EXPECT_EQ(left, others);
    EXPECT_EQ(ProfileNamed(kStripe, static_cast<std::int32_t>(truth_->handPicks.size())), -1);
    EXPECT_GE(ProfileNamed(kStripe, 6), 0);
}

// Save writes the photograph's study (the scrambled file); Load with Yes to
// the picture and to its files brings back the same profiles and values.
void Road::SaveAndLoadBack() {
    SCOPED_TRACE("save and load back");
    std::vector<std::pair<std::string, ListedValues>> saved;
    for (std::int32_t i = 0; i < Profiles().Count(); ++i)
        saved.emplace_back(Profiles()[i]->f_NomOutil, Listed(i));
    const fs::path folder = opened_.photo.parent_path();
    env_.prompter.files.clear();
    env_.prompter.fileAnswers = {(folder / "sail.twv").string()};
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemSaveStudy);
    ASSERT_EQ(env_.prompter.files.size(), 1u);
    EXPECT_EQ(env_.prompter.files[0].fileName, "sail.twv");
    ExpectMessages(0);
    ASSERT_TRUE(fs::exists(folder / "sail.twvk"));

    env_.prompter.fileAnswers = {(folder / "sail.twvk").string()};
    env_.prompter.messageAnswers = {tv::ModalResult::Yes, tv::ModalResult::Yes};  // the picture; its files
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemLoadStudy);
    ExpectMessages(2);
    EXPECT_EQ(main_->Document().f_imageFileName, opened_.photo.string());
    EXPECT_EQ(tv::test::Ui(main_).ComboTack->currentIndex(), 1);
    ASSERT_EQ(Profiles().Count(), static_cast<std::int32_t>(saved.size()));
    for (std::int32_t i = 0; i < Profiles().Count(); ++i) {
        SCOPED_TRACE(saved[i].first);
        EXPECT_EQ(Profiles()[i]->f_NomOutil, saved[i].first);
        const ListedValues back = Listed(i);
        EXPECT_NEAR(back.camber, saved[i].second.camber, 0.011);
        EXPECT_NEAR(back.twist, saved[i].second.twist, 0.011);
        EXPECT_NEAR(back.length, saved[i].second.length, 0.011);
    }

    // Saving again would replace the scrambled file just written, not the
    // ".twv" the dialog shows: the question names it, and No keeps it.
    const std::string written = tv::test::ReadFileBytes(folder / "sail.twvk");
    env_.prompter.files.clear();
    env_.prompter.fileAnswers = {(folder / "sail.twv").string()};
    env_.prompter.messageAnswers = {tv::ModalResult::No};
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemSaveStudy);
    ASSERT_EQ(env_.prompter.files.size(), 1u);
    EXPECT_FALSE(env_.prompter.files[0].confirmOverwrite);
    ASSERT_EQ(env_.prompter.messages.size(), 1u);
    EXPECT_EQ(env_.prompter.messages[0].text, "\"sail.twvk\" already exists.\nDo you want to replace it?");
    env_.prompter.messages.clear();
    EXPECT_EQ(tv::test::ReadFileBytes(folder / "sail.twvk"), written);
}

// "Html export" (in the setup menu), then "JSON" and "DXF" of the toolbar:
// every file is written beside the photograph and reads back.
void Road::ExportHtmlJsonAndDxf() {
    SCOPED_TRACE("export HTML, JSON and DXF");
    const fs::path folder = opened_.photo.parent_path();
    TPickingExports& exports = *tv::test::Ui(main_).Exports;

    env_.desktop.opened.clear();
    tv::test::Ui(main_).TBXItemExportHtml->trigger();
    ExpectMessages(0);
    ASSERT_EQ(env_.desktop.opened.size(), 1u);
    const fs::path report = QUrl(QString::fromStdString(env_.desktop.opened[0])).toLocalFile().toStdString();
    EXPECT_EQ(report.parent_path(), folder);
    const std::string html = tv::test::ReadFileBytes(report);
    EXPECT_NE(html.find("3D-Camber"), std::string::npos);
    EXPECT_NE(html.find(tv::FixedDecimals(found_.camber, 2)), std::string::npos);

    exports.runDialog = [](QDialog& dialog) {
        auto& json = static_cast<TFormTWVJSONExport&>(dialog);
        QTest::mouseClick(json.ButtonAddSailData, Qt::LeftButton);
        return 1;
    };
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemExportJSON);
    ExpectMessages(0);
    const tv::SituationExportStart start = tv::StartSituationExport(opened_.photo.string());
    ASSERT_TRUE(start.error.empty()) << start.error;
    t_TWVSituation situation;
    ASSERT_TRUE(tv::LoadDataFromJSONString(situation, tv::test::ReadFileBytes(start.jsonPath), true, true));
    ASSERT_EQ(situation.f_TWVSailDataList.Count(), 1);
    const t_TWVSailData& sail = *situation.f_TWVSailDataList.GetTWVSailData(0);
    EXPECT_EQ(sail.f_SailID, "MAIN-1");
    const int stripe =
        sail.f_TWVStripeDataList.GetIdStripeNearHeight(static_cast<float>(100.0 * truth_->height));
    ASSERT_GE(stripe, 0);
    EXPECT_NEAR(sail.f_TWVStripeDataList.GetTWVStripeData(stripe)->f_camber, found_.camber, 0.01);

    std::set<fs::path> before;
    for (const auto& entry : fs::directory_iterator(folder)) before.insert(entry.path());
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemExport3DData);
    ExpectMessages(0);
    int dxfFiles = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (before.count(entry.path()) != 0 || entry.path().extension() != ".dxf") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++dxfFiles;
        t_fichierDxf2005 dxf;
        EXPECT_TRUE(dxf.LireDXFFromFile(entry.path().string()));
        t_liste_polygone_3d polylines;
        dxf.ExtraireListePolyLines3DEtListeFacettes(polylines, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_GT(polylines.Count(), 0);
    }
    EXPECT_GE(dxfFiles, 1);
}

// The version check answered from the module beside the program (an older
// version: the title is recognised and no new version is announced), and
// the program stays up, the study as it was, past the check's deadline and
// every other timer it started (the splash, the "File saved!" notice).
void Road::OutliveEveryTimer() {
    SCOPED_TRACE("outlive every timer");
    TFormTervaneVision* shell = opened_.program->Shell();
    ASSERT_TRUE(QTest::qWaitFor([shell] { return shell->VersionAnswered(); }, 20000));
    EXPECT_EQ(shell->windowTitle().toStdString(), "Tervane-Vision.");
    EXPECT_FALSE(tv::test::Ui(main_).TBXItemNewVersionAvailable->isVisible());
    const std::int32_t profiles = Profiles().Count();
    QTest::qWait(static_cast<int>(std::max<std::int64_t>(2 * kVersionDeadline.count(), 3000)));
    EXPECT_TRUE(main_->isVisible());
    EXPECT_EQ(Profiles().Count(), profiles);
    ExpectMessages(0);
}

// At the window's least size, in 3D, the list shows its columns within
// the panel, without a sideways scroll bar, and several rows.
void Road::SeeTheListInsideThePanelAtTheLeastSize() {
    SCOPED_TRACE("see the list inside the panel at the least size");
    ASSERT_TRUE(main_->IsProfileMode3d());
    const QSize before = main_->size();
    main_->resize(main_->minimumSizeHint());
    QApplication::processEvents();
    TMeasurementsList* list = tv::test::Ui(main_).MeasurementsList;
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->columnCount(), 4);
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c) columns += list->columnWidth(c);
    EXPECT_LE(columns, list->viewport()->width());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_GE(list->viewport()->height() / list->RowHeight(), 5)
        << "window " << main_->width() << "x" << main_->height() << ", list " << list->height();
    main_->resize(before);
    QApplication::processEvents();
}

// "Calibrate" on the selected camera: the finder, at the size it opens with
// where no window manager maximises it, shows the picture and both buttons;
// "Cancel" closes it.
void Road::OpenTheCameraSettingsFinder() {
    SCOPED_TRACE("open the camera settings finder");
    TFormPositionnementCam& finder = GetFormPositionnementCam(*main_, env_.prompter);
    bool shown = false;
    finder.RunModal = [&](TFormPositionnementCam& d) {
        shown = true;
        d.setWindowState(Qt::WindowNoState);
        d.show();
        QApplication::processEvents();
        const QRect inside = d.rect();
        EXPECT_GE(d.GraphicEditor32PickPts->width(), 300);
        EXPECT_GE(d.GraphicEditor32PickPts->height(), 200);
        QToolBar* bar = nullptr;
        for (QAction* item : {d.TBXItemCancel, d.TBXItemOK}) {
            bar = qobject_cast<QToolBar*>(item->parent());
            ASSERT_NE(bar, nullptr);
            QWidget* button = bar->widgetForAction(item);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible()) << item->text().toStdString();
            const QRect at(button->mapTo(&d, QPoint(0, 0)), button->size());
            EXPECT_TRUE(inside.contains(at)) << item->text().toStdString();
        }
        QTest::mouseClick(bar->widgetForAction(d.TBXItemCancel), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
    };
    env_.prompter.messageAnswers = {tv::ModalResult::No};  // "Select another image", when asked
    env_.prompter.fileAnswers = {opened_.photo.string()};
    QTest::mouseClick(tv::test::Ui(main_).ButtonSelectCalibrationPoints, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(finder.f_sortieOk);
    env_.prompter.messages.clear();
}

// The filter toolbox closed and opened again comes back where it was; from
// a place off every screen it comes back on screen.
void Road::CloseAndReopenTheFilterToolbox() {
    SCOPED_TRACE("close and reopen the filter toolbox");
    TFiltersToolbox* toolbox = tv::test::Ui(main_).TBXToolWindowFilters;
    QAction* open = tv::test::Ui(main_).TBXItemFilterImage;
    open->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(toolbox->isVisible());
    const QRect screen = main_->screen()->availableGeometry();
    const QPoint moved = screen.topLeft() + QPoint(150, 120);
    toolbox->move(moved);
    QApplication::processEvents();
    toolbox->close();
    QApplication::processEvents();
    ASSERT_FALSE(toolbox->isVisible());
    open->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(toolbox->isVisible());
    EXPECT_EQ(toolbox->pos(), moved);
    // Opened while open, it stays where the user put it since.
    toolbox->move(moved + QPoint(40, 30));
    open->trigger();
    QApplication::processEvents();
    EXPECT_EQ(toolbox->pos(), moved + QPoint(40, 30));

    toolbox->move(screen.topLeft() - QPoint(5000, 5000));
    toolbox->close();
    open->trigger();
    QApplication::processEvents();
    // On screen, within the few pixels a window may stand over its edge.
    EXPECT_TRUE(screen.adjusted(-4, -4, 4, 4).contains(toolbox->frameGeometry().topLeft()))
        << toolbox->pos().x() << "," << toolbox->pos().y();
    toolbox->close();
    QApplication::processEvents();
}

// A copy of the sample without its study, opened while the 3D boxes show
// the sample's sail: the profiles are deleted, the boxes keep the sail, the
// tack and the camera, and the study takes them. The stripe picked again
// measures as on the sample; saved and opened again, the boxes and the 3D
// values are the same.
void Road::OpenACopyWithoutAStudy() {
    SCOPED_TRACE("open a copy without a study");
    const auto& ui = tv::test::Ui(main_);
    const QString category = ui.ComboBoxSailCategory->currentText();
    const QString id = ui.ComboBoxSailID->currentText();
    ASSERT_EQ(id.toStdString(), "MAIN-1");
    const int tack = ui.ComboTack->currentIndex();
    const int camera = ui.ComboBoxCamera->currentIndex();
    const std::int32_t found = ProfileNamed(kStripe, 6);
    ASSERT_GE(found, 0);
    t_outilMesure stripe;
    stripe.TransfererFrom(*Profiles()[found]);
    const ListedValues onTheSample = Listed(found);
    const auto expectTheBoxes = [&] {
        EXPECT_EQ(ui.ComboBoxSailCategory->currentText(), category);
        EXPECT_EQ(ui.ComboBoxSailID->currentText(), id);
        EXPECT_EQ(ui.ComboTack->currentIndex(), tack);
        EXPECT_EQ(ui.ComboBoxCamera->currentIndex(), camera);
    };
    const auto expectTheValues = [&] {
        ASSERT_EQ(Profiles().Count(), 1);
        ASSERT_TRUE(main_->MeasurementReport().measured3D);
        const ListedValues measured = Listed(0);
        EXPECT_NEAR(measured.camber, onTheSample.camber, 0.011);
        EXPECT_NEAR(measured.twist, onTheSample.twist, 0.011);
        EXPECT_NEAR(measured.length, onTheSample.length, 0.011);
    };

    const fs::path folder = CopyOfTheSample("without");
    env_.prompter.fileAnswers = {(folder / "sail.jpg").string()};
    // "Replace"; the files; delete the profiles.
    env_.prompter.messageAnswers = {tv::ModalResult::Yes, tv::ModalResult::Yes, tv::ModalResult::Yes};
    ClickButton(ui.ToolbarMain, ui.TBXItemLoadImage);
    ASSERT_EQ(env_.prompter.messages.size(), 3u);
    EXPECT_EQ(env_.prompter.messages[2].text, tv::kDeleteProfilesQuestion);
    env_.prompter.messages.clear();
    EXPECT_EQ(main_->Document().f_imageFileName, (folder / "sail.jpg").string());
    EXPECT_EQ(Profiles().Count(), 0);
    expectTheBoxes();
    EXPECT_EQ(main_->Study().f_SailCategory, category.toStdString());
    EXPECT_EQ(main_->Study().f_SailID, id.toStdString());
    EXPECT_TRUE(main_->Study().IsSimilar(main_->PristineStudy(), false));

    // The stripe picked again, as on the sample.
    auto again = std::make_unique<t_outilMesure>();
    again->TransfererFrom(stripe);
    Profiles().ajouter(std::move(again));
    main_->RefreshDisplay(false);
    ASSERT_NO_FATAL_FAILURE(expectTheValues());

    env_.prompter.fileAnswers = {(folder / "sail.twv").string()};
    ClickButton(ui.ToolbarMain, ui.TBXItemSaveStudy);
    ExpectMessages(0);
    ASSERT_TRUE(fs::exists(folder / "sail.twvk"));
    ASSERT_NO_FATAL_FAILURE(LoadImageReplacing(folder / "sail.jpg"));
    ExpectMessages(0);
    expectTheBoxes();
    ASSERT_NO_FATAL_FAILURE(expectTheValues());
}

// A copy of the sample whose study a later version wrote: the study is
// refused and cleared, the tack and the parameters are the situation
// file's. A change closed with "Save" is told and writes nothing beside
// the refused file; Save writes the scrambled study beside it, which keeps
// its bytes.
void Road::OpenACopyWhoseStudyALaterVersionWrote() {
    SCOPED_TRACE("open a copy whose study a later version wrote");
    const fs::path folder = CopyOfTheSample("later");
    std::string text = tv::test::ReadFileBytes(opened_.photo.parent_path() / "sail.twv");
    const std::size_t tag = text.find(std::string(tv::kStudyVersion));
    ASSERT_NE(tag, std::string::npos);
    text.replace(tag, tv::kStudyVersion.size(), "14112030");
    tv::test::WriteFileBytes(folder / "sail.twv", text);

    ASSERT_NO_FATAL_FAILURE(LoadImageReplacing(folder / "sail.jpg"));
    ASSERT_EQ(env_.prompter.messages.size(), 1u);
    EXPECT_EQ(env_.prompter.messages[0].text, tv::kStudyErrorTooOld);
    env_.prompter.messages.clear();
    EXPECT_EQ(Profiles().Count(), 0);
    EXPECT_EQ(tv::test::Ui(main_).ComboTack->currentIndex(), 1);  // TWA -35.5: port
    EXPECT_TRUE(ShowsTheSituationsParameters());
    ASSERT_NO_FATAL_FAILURE(
        CloseKeepsTheProtectedFile(folder / "sail.twv", tv::StudyReadFailure::LaterVersion));

    env_.prompter.files.clear();
    ASSERT_NO_FATAL_FAILURE(SaveBesideTheKeptFile(folder / "sail.twv", tv::StudyReadFailure::LaterVersion));
    EXPECT_EQ(tv::test::ReadFileBytes(folder / "sail.twv"), text);
    t_TWVProject saved;
    std::int32_t genColor = 0;
    tv::LoadStudyFile(folder / "sail.twvk", saved, genColor);
    EXPECT_EQ(saved.f_Tack, 1);
    EXPECT_EQ(saved.f_GlobalParametersValues, (std::vector<std::string>{kSampleTWS, kSampleTWA, kSampleBS}));
}

// A copy whose study is cut short: the profiles read stay, the tack and the
// parameters (which the file holds last) are the situation file's, so the
// stripes measure as with the whole study. A change closed with "Save" is
// told and writes nothing beside the file read in part; Save writes the
// scrambled study beside it.
void Road::OpenACopyWhoseStudyIsCutShort() {
    SCOPED_TRACE("open a copy whose study is cut short");
    const fs::path folder = CopyOfTheSample("cut");
    const std::string whole = tv::test::ReadFileBytes(opened_.photo.parent_path() / "sail.twv");
    tv::test::WriteFileBytes(folder / "sail.twv", whole.substr(0, whole.size() * 6 / 10));

    ASSERT_NO_FATAL_FAILURE(LoadImageReplacing(folder / "sail.jpg"));
    ASSERT_EQ(env_.prompter.messages.size(), 1u);
    EXPECT_EQ(env_.prompter.messages[0].text,
              tv::StudyEndedEarlyMessage(folder / "sail.twv", Profiles().Count()));
    env_.prompter.messages.clear();
    ASSERT_GT(Profiles().Count(), 0);
    EXPECT_EQ(tv::test::Ui(main_).ComboTack->currentIndex(), 1);
    EXPECT_TRUE(ShowsTheSituationsParameters());
    for (std::int32_t i = 0; i < Profiles().Count(); ++i) {
        const t_outilMesure& profile = *Profiles()[i];
        const StripeTruth& truth = opened_.scene.truth[static_cast<std::size_t>(i)];
        if (static_cast<std::int32_t>(truth.handPicks.size()) != profile.f_poly.Count()) continue;  // cut
        SCOPED_TRACE(truth.id);
        bool ok = false;
        EXPECT_NEAR(profile.GetValeur("3D-Camber", false, ok), truth.camber3d, 0.5);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(profile.GetValeur("3D-Twist", false, ok), truth.twist3dDeg, 0.3);
    }
    ASSERT_NO_FATAL_FAILURE(CloseKeepsTheProtectedFile(folder / "sail.twv", tv::StudyReadFailure::CutShort));

    const std::string cut = tv::test::ReadFileBytes(folder / "sail.twv");
    ASSERT_NO_FATAL_FAILURE(SaveBesideTheKeptFile(folder / "sail.twv", tv::StudyReadFailure::CutShort));
    EXPECT_EQ(tv::test::ReadFileBytes(folder / "sail.twv"), cut);
    EXPECT_TRUE(main_->Study().IsSimilar(main_->PristineStudy(), false));

    // Opened again, the sound ".twvk" is read and the cut ".twv" stays
    // kept. The ".twvk" is the user's own: a change is saved to it when the
    // next photograph loads, and the ".twv" keeps its bytes.
    ASSERT_NO_FATAL_FAILURE(LoadImageReplacing(folder / "sail.jpg"));
    ExpectMessages(0);
    ASSERT_NO_FATAL_FAILURE(TypeAComment(" and steady"));
    const std::vector<std::string> comments = main_->Study().f_Comments;
    env_.prompter.fileAnswers = {(folder / "sail.jpg").string()};
    // "Replace"; "Save"; the files.
    env_.prompter.messageAnswers = {tv::ModalResult::Yes, tv::ModalResult::Yes, tv::ModalResult::Yes};
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemLoadImage);
    ASSERT_EQ(env_.prompter.messages.size(), 3u);
    EXPECT_EQ(env_.prompter.messages[1].text, tv::kSaveOnCloseQuestion);
    env_.prompter.messages.clear();
    EXPECT_EQ(tv::test::ReadFileBytes(folder / "sail.twv"), cut);
    t_TWVProject saved;
    std::int32_t genColor = 0;
    tv::LoadStudyFile(folder / "sail.twvk", saved, genColor);
    EXPECT_EQ(saved.f_Comments, comments);
    EXPECT_EQ(main_->Study().f_Comments, comments);
    EXPECT_TRUE(main_->Study().IsSimilar(main_->PristineStudy(), false));
}

// The folder of the open photograph renamed while the program runs: a
// change is still asked about on close, "Save" tells why it failed, and the
// window stays with the study. With the folder back, Save writes the study.
void Road::CloseWhenTheFolderIsGone() {
    SCOPED_TRACE("close when the folder is gone");
    const fs::path folder = fs::path(main_->Document().f_imageFileName).parent_path();
    ASSERT_TRUE(fs::exists(folder / "sail.twvk"));
    ASSERT_TRUE(main_->Study().IsSimilar(main_->PristineStudy(), false));
    const fs::path away = folder.string() + "-away";
    fs::rename(folder, away);
    ASSERT_NO_FATAL_FAILURE(TypeAComment("veering"));
    ASSERT_NO_FATAL_FAILURE(CloseTellsTheFailedSave(folder / "sail.twvk", ENOENT));
    EXPECT_FALSE(fs::exists(folder));

    fs::rename(away, folder);
    env_.prompter.fileAnswers = {(folder / "sail.twv").string()};
    env_.prompter.messageAnswers = {tv::ModalResult::Yes};  // replace "sail.twvk"
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemSaveStudy);
    ExpectMessages(1);
    EXPECT_TRUE(main_->Study().IsSimilar(main_->PristineStudy(), false));
}

// A changed study whose save fails (the folder cannot take the study file)
// keeps the window open with the study; once the folder takes it, Save
// writes it.
void Road::CloseWhenTheSaveFails() {
    SCOPED_TRACE("close when the save fails");
    const fs::path folder = main_->Document().f_imageFileName.empty()
                                ? fs::path()
                                : fs::path(main_->Document().f_imageFileName).parent_path();
    ASSERT_FALSE(folder.empty());
    // A change: a comment typed.
    ASSERT_NO_FATAL_FAILURE(TypeAComment("gusty"));
    // A read-only folder does not stop the superuser the tests may run as:
    // a folder in the study file's place stops every writer.
    fs::remove(folder / "sail.twvk");
    fs::create_directory(folder / "sail.twvk");
    ASSERT_NO_FATAL_FAILURE(CloseTellsTheFailedSave(folder / "sail.twvk", EISDIR));

    fs::remove(folder / "sail.twvk");
    env_.prompter.fileAnswers = {(folder / "sail.twv").string()};
    ClickButton(tv::test::Ui(main_).ToolbarMain, tv::test::Ui(main_).TBXItemSaveStudy);
    ExpectMessages(0);
    EXPECT_TRUE(main_->Study().IsSimilar(main_->PristineStudy(), false));
}

void Road::CloseWithoutQuestion() {
    SCOPED_TRACE("close without a question");
    main_->close();
    ExpectMessages(0);
}

TEST(SampleRoad, AUserWalksTheMainRoad) {
    Road road;
    ASSERT_NO_FATAL_FAILURE(road.OpenThePhotograph());
    ASSERT_NO_FATAL_FAILURE(road.SeeThePhotographUndistorted());
    ASSERT_NO_FATAL_FAILURE(road.FilterAndFlipThePhotograph());
    ASSERT_NO_FATAL_FAILURE(road.ZoomInAboutAPoint());
    ASSERT_NO_FATAL_FAILURE(road.PanWithTheRightButton());
    ASSERT_NO_FATAL_FAILURE(road.PickTheStripeAndFindIt());
    ASSERT_NO_FATAL_FAILURE(road.SwitchTo3DAndLoadTheFiles());
    ASSERT_NO_FATAL_FAILURE(road.SeeTheSagsBesideThePickedProfile());
    ASSERT_NO_FATAL_FAILURE(road.GiveTheProfileItsStripeHeight());
    ASSERT_NO_FATAL_FAILURE(road.ReadThe3DValuesInTheList());
    ASSERT_NO_FATAL_FAILURE(road.ShowTheVerticalEvolution());
    ASSERT_NO_FATAL_FAILURE(road.RightClickAwayFromTheStripesThenOnOne());
    ASSERT_NO_FATAL_FAILURE(road.DeleteTheOldProfileOfTheStripe());
    ASSERT_NO_FATAL_FAILURE(road.SaveAndLoadBack());
    ASSERT_NO_FATAL_FAILURE(road.ExportHtmlJsonAndDxf());
    ASSERT_NO_FATAL_FAILURE(road.SeeTheListInsideThePanelAtTheLeastSize());
    ASSERT_NO_FATAL_FAILURE(road.OpenTheCameraSettingsFinder());
    ASSERT_NO_FATAL_FAILURE(road.CloseAndReopenTheFilterToolbox());
    ASSERT_NO_FATAL_FAILURE(road.OpenACopyWithoutAStudy());
    ASSERT_NO_FATAL_FAILURE(road.CloseWhenTheFolderIsGone());
    ASSERT_NO_FATAL_FAILURE(road.CloseWhenTheSaveFails());
    ASSERT_NO_FATAL_FAILURE(road.OpenACopyWhoseStudyALaterVersionWrote());
    ASSERT_NO_FATAL_FAILURE(road.OpenACopyWhoseStudyIsCutShort());
    ASSERT_NO_FATAL_FAILURE(road.OutliveEveryTimer());
    ASSERT_NO_FATAL_FAILURE(road.CloseWithoutQuestion());
}

}  // namespace
