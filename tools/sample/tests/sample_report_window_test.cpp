// What the 3D measurement tells beside the values, on the bundled sample in
// the 3D mode: a boat file whose camera was calibrated on another picture
// size, or whose camera cannot be used, is told in the status bar at once,
// beside the picking hint; the line goes when the boat file is mended and
// "Load files" reads it again, and when the 3D mode is left.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "picking/boat_settings.h"
#include "picking/qt/main_window.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/sample_files.h"
#include "tools/sample/tests/sample_window_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tv::sample;

TEST(SampleReportWindow, AMisfitCameraIsToldInTheStatusBarUntilItIsMended) {
    struct Case {
        const char* name;
        std::function<void(t_TWPicking3DSettingsCam&)> spoil;
        const char* told;
        bool measured3D;
    };
    const Case cases[] = {
        {"the camera calibrated on a picture of another size",
         [](t_TWPicking3DSettingsCam& cam) {
             // The same camera, on a picture twice as large each way.
             cam.f_ImageWidth = 1600;
             cam.f_ImageHeight = 1200;
             for (t_vect2* pixel : {&cam.f_RefPtA_Image, &cam.f_RefPtB_Image})
                 *pixel = {2.0f * (*pixel)[0], 2.0f * (*pixel)[1]};
         },
         "Warning: the photograph is 800 x 600 pixels but camera \"MainCam\" was calibrated on 1600 x 1200 "
         "pixels: the 3D values may be wrong.",
         true},
        {"a camera that cannot be used",
         [](t_TWPicking3DSettingsCam& cam) { cam.f_RefPtB_Image = cam.f_RefPtA_Image; },
         "No 3D values: camera \"MainCam\" is unusable: the two reference points have the same pixel "
         "position.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tv::test::WindowEnvironment env;
        const OpenedSample opened = OpenSmallSample(env);  // Yes: the associated boat and sails files
        TFormTWPicking* main = opened.program->MainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        auto ui = tv::test::Ui(main);
        QLabel* panel = ui.StatusBarPanel1;
        const fs::path boatFile = ui.EditBoatFile->text().toStdString();
        ASSERT_TRUE(fs::is_regular_file(boatFile));
        const auto loadBoatFile = [&](bool spoilt) {
            t_TWPicking3DSettings boat;
            FillBoatSettings(opened.scene, boat);
            if (spoilt) c.spoil(*boat.f_CamSettingsList.at(0));
            boat.SaveToXMLBoatFile(boatFile);
            QPushButton* load = ui.ButtonLoad3DSettings;
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                              load->mapTo(main, load->rect().center()));
            QApplication::processEvents();
        };
        // The line shown in the status bar, to the right of the picking
        // hint, whole as far as the window is wide.
        const auto told = [&] {
            if (!panel->isVisible() || !panel->text().contains(QString::fromStdString(c.told))) return false;
            const QRect place(panel->mapTo(main, QPoint(0, 0)), panel->size());
            EXPECT_TRUE(main->statusBar()->geometry().contains(place.center()));
            EXPECT_GE(place.left(),
                      ui.StatusBarPanel0->mapTo(main, QPoint(0, 0)).x() + ui.StatusBarPanel0->width());
            EXPECT_GE(place.width(), 300);
            EXPECT_TRUE(panel->toolTip().contains(QString::fromStdString(c.told)));
            return true;
        };

        ui.TBXItem3DMode->trigger();
        loadBoatFile(false);
        ASSERT_TRUE(main->MeasurementReport().measured3D);
        EXPECT_FALSE(told());
        const QString hint = ui.StatusBarPanel0->text();
        const int leastWidth = main->statusBar()->minimumSizeHint().width();

        loadBoatFile(true);
        EXPECT_EQ(main->MeasurementReport().measured3D, c.measured3D);
        EXPECT_TRUE(told()) << panel->text().toStdString();
        EXPECT_EQ(ui.StatusBarPanel0->text(), hint);  // the hint keeps its panel
        // However long the line, the status bar asks the window for no more
        // width than the room between two panels.
        EXPECT_LT(main->statusBar()->minimumSizeHint().width(), leastWidth + 20);

        loadBoatFile(false);
        EXPECT_TRUE(main->MeasurementReport().measured3D);
        EXPECT_FALSE(told()) << panel->text().toStdString();

        // Spoilt again, then out of the 3D mode: nothing measured in 3D,
        // nothing told about it.
        loadBoatFile(true);
        EXPECT_TRUE(told());
        ui.TBXItem3DMode->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(main->IsProfileMode3d());
        EXPECT_FALSE(panel->isVisible());
        env.prompter.messageAnswers = {tv::ModalResult::No};  // close without saving
        main->close();
    }
}

}  // namespace
