// Golden pictures of the 3D panel, the measurements list, the vertical
// evolution chart and the camera settings finder on the bundled sample
// (at 800 x 600), in the 3D mode after "Load files".

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <filesystem>

#include "picking/qt/calibration_dialog.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/qt/program_main.h"
#include "picking/qt/vertical_evolution_chart.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/sample_files.h"
#include "tools/sample/sample_scene.h"
#include "tools/sample/tests/sample_window_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tv::sample;

TEST(SamplePanel3DWindows, GoldenPicturesInThe3DMode) {
    tv::test::WindowEnvironment env;
    const OpenedSample opened = OpenSmallSample(env);  // Yes: the associated boat and sails files
    const SampleScene& scene = opened.scene;
    const fs::path& photo = opened.photo;
    TFormTWPicking* main = opened.program->MainWindow();
    tv::test::Ui(main).TBXItem3DMode->trigger();
    tv::test::Ui(main).ButtonLoad3DSettings->click();
    ASSERT_TRUE(main->MeasurementReport().measured3D);
    tv::test::Ui(main).TBXToolWindowVerticalEvolution->show();
    // The golden pictures hold only in the 3D mode with the boat and sails files read, so the mode
    // is switched on and "Load files" clicked first; the assertion stops the test before any
    // picture is compared if nothing was measured in 3D.
    main->RefreshDisplay(false);
    // The refresh's queued layout and paint events must run before any widget is grabbed, or the
    // pictures show a stale state.
    QApplication::processEvents();

    // The file rows show names without the temporary folder.
    for (QLineEdit* edit :
         {tv::test::Ui(main).EditBoatFile, tv::test::Ui(main).EditSailsFile, tv::test::Ui(main).EditCSVFile})
        edit->setText(QString::fromStdString(fs::path(edit->text().toStdString()).filename().string()));
    QWidget* tools = main->findChild<QWidget*>(QStringLiteral("TBXAlignmentPanelTools"));
    ASSERT_NE(tools, nullptr);
    // A fixed width of 300 at the hinted height gives the grab the same size on every run, which
    // the golden picture comparison needs.
    tools->resize(300, tools->sizeHint().height());
    QApplication::processEvents();
    EXPECT_TRUE(tv::test::MatchesGoldenPicture(tools->grab().toImage(), "sample_panel_3d", 24, 300));

    TMeasurementsList* list = tv::test::Ui(main).MeasurementsList;
    // The list takes the height the window gains.
    main->resize(main->width(), 1200);
    // Scrolled to the top, the grab shows the first rows whatever earlier steps scrolled.
    list->scrollToTop();
    QApplication::processEvents();
    EXPECT_EQ(list->columnCount(), 4);
    EXPECT_TRUE(tv::test::MatchesGoldenPicture(list->grab().toImage(), "sample_measurements_list", 24, 400));

    TVerticalEvolutionChart* chart = tv::test::Ui(main).VerticalEvolutionChart;
    tv::test::Ui(main).TBXToolWindowVerticalEvolution->resize(380, 460);
    QApplication::processEvents();
    // The dock is resized and its events run before the chart is drawn, so the chart is drawn at
    // its final size.
    main->DrawVerticalEvolution();
    QApplication::processEvents();
    // One tilt point is expected for each stripe of the scene's truth.
    EXPECT_EQ(chart->Curves().tiltPoints.size(), scene.truth.size());
    EXPECT_TRUE(
        tv::test::MatchesGoldenPicture(chart->grab().toImage(), "sample_vertical_evolution_chart", 24, 400));

    TFormPositionnementCam& dialog = GetFormPositionnementCam(*main, env.prompter);
    bool shown = false;
    // The modal loop is replaced: the dialog is shown unmaximised at 640 x 480, refreshed, checked
    // for an empty status message, grabbed and cancelled; shown records that the click reached it.
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        shown = true;
        d.setWindowState(Qt::WindowNoState);
        d.show();
        d.resize(640, 480);
        QApplication::processEvents();
        d.MAJ(true);
        EXPECT_TRUE(d.StatusBar->currentMessage().isEmpty()) << d.StatusBar->currentMessage().toStdString();
        EXPECT_TRUE(tv::test::MatchesGoldenPicture(d.grab().toImage(), "sample_calibration_dialog", 24, 600));
        d.TBXItemCancel->trigger();
    };
    // The answers are queued before the click that asks for them: No to the question, then the
    // photograph for the file prompt.
    env.prompter.messageAnswers = {tv::ModalResult::No};  // "Select another image", when asked
    env.prompter.fileAnswers = {photo.string()};
    tv::test::Ui(main).ButtonSelectCalibrationPoints->click();
    EXPECT_TRUE(shown);
    main->close();
}

}  // namespace
