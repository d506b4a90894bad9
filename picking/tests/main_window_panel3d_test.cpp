// The 3D panel in the main window: "Load files" on a photograph with its
// boat, sails and CSV files, the 3D mode on and off, the stripe heights of
// the selected sail, the select and edit buttons, "Calibrate", and the
// measurements list and vertical-evolution chart following the refreshes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "picking/qt/calibration_dialog.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/qt/program_main.h"
#include "picking/qt/vertical_evolution_chart.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/stripe_3d_scene.h"
#include "picking/tests/window_test_support.h"
#include "platform/png_codec.h"
#include "view/qt/graphic_editor_widget.h"

namespace tv {
namespace {

// The main sail M1 has three stripes with IDs S1 to S3 at luff heights 25, 50 and 75. The first
// test expects the matching profiles to get heights 0.25 and 0.75 once this sail is selected and
// the files are loaded.
constexpr const char* kSails = R"(<?xml version="1.0" encoding="utf-8"?>
<TolixaSailsConfigFile>
  <SailConfigsLibrary>
    <SailConfig>
      <Ident>M1</Ident>
      <SailCategory>Main</SailCategory>
      <Measurements><TackMargin>0</TackMargin><HeadMargin>0</HeadMargin></Measurements>
      <StripeList>
        <Stripe LuffHeight="25" Length="4.1" ID="S1"/>
        <Stripe LuffHeight="50" Length="4.1" ID="S2"/>
        <Stripe LuffHeight="75" Length="4.1" ID="S3"/>
      </StripeList>
    </SailConfig>
  </SailConfigsLibrary>
</TolixaSailsConfigFile>
)";

// A photograph of the synthetic scene's camera (800 x 600), the boat file of
// that camera, a sails file and a CSV file beside the photograph.
struct Panel3DFixture : ::testing::Test {
    // Supplies the services, the prompter that records messages and file dialogs, the desktop that
    // records opened files, and the temporary folder.
    test::WindowEnvironment env;
    test::Scene scene;
    std::filesystem::path folder, photo, boatFile, sailsFile;

    // Builds one calibrated camera and writes the photograph, boat, sails and CSV files into a
    // single folder, so every test finds them side by side.
    void SetUp() override {
        using test::Vec;
        // The camera looks from this position toward (-1.8, 8, 0). The aim is (0.2, 7.5, 3.0), so
        // the yaw is atan2(3.0, 0.2), about 1.50 rad, and the pitch is atan2(7.5, 3.007), about
        // 1.19 rad.
        const Vec position{-2.0, 0.5, -3.0};
        const Vec aim = Vec{-1.8, 8.0, 0.0} - position;
        scene.camera =
            test::SyntheticCamera::Make(position, std::atan2(aim.z, aim.x),
                                        std::atan2(aim.y, std::hypot(aim.x, aim.z)), 0.05, 400.0, 800, 600);
        // The position and points A and B pass through ToF and back through FromF, so the scene
        // holds exactly the values these give back.
        scene.camera.position = test::FromF(test::ToF(scene.camera.position));
        // Two points that the camera sees at pixels (160, 480) and (660, 140) calibrate it.
        const Vec A = test::FromF(test::ToF(scene.camera.PointAt({160, 480}, 12)));
        const Vec B = test::FromF(test::ToF(scene.camera.PointAt({660, 140}, 9)));
        // The boat file holds this one camera only, so the first test expects index 0 in the
        // camera combo after loading.
        scene.settings.f_CamSettingsList.clear();
        scene.settings.f_CamSettingsList.push_back(scene.camera.Calibrated(A, B, 0));
        scene.settings.f_CamSettingsList[0]->f_comment = "MainPort";

        folder = env.temp / "shots";
        std::filesystem::create_directories(folder);
        photo = folder / "photo_MAINPORT.png";
        // A plain picture of the camera's 800 x 600 size. Its name carries MAINPORT, as the
        // camera's comment does.
        WritePngFile(photo, Bitmap32(800, 600, 0xFFB0B8C0u));
        boatFile = folder / "BoatFile.xml";
        scene.settings.SaveToXMLBoatFile(boatFile);
        sailsFile = folder / "SailsFile.xml";
        test::WriteFileBytes(sailsFile, kSails);
        // TWS has spaces around it and is expected back as "14.25". TWA is negative, which gives
        // the port tack. A mast rotation of 10 degrees becomes 10 * pi / 180 = 0.17453 rad.
        test::WriteFileBytes(
            folder / "situation.csv",
            "Name,Value\ntime,13/03/2025 14:22:05.0\nTWS, 14.25 \nTWA,-35.5\nMASTROTATIONANGLE,10\n");
    }

    // Adds three profiles named after the sail's stripe IDs, with shape heights 0.25, 0.5 and
    // 0.75. Only the third is tilted, by 3 degrees.
    void AddProfiles(TFormTWPicking& w) {
        const char* names[] = {"S1", "S2", "S3"};
        for (int i = 0; i < 3; ++i) {
            test::StripeShape s;
            s.height = 0.25 * (i + 1);
            s.tiltDeg = i == 2 ? 3.0 : 0.0;
            auto p = scene.Profile(s, 30);
            p->f_NomOutil = names[i];
            p->f_hauteur = 0.0f;  // "Load files" gives the sail's heights
            w.Study().f_liste_profil.ajouter(std::move(p));
        }
    }
};

// The 3D mode is on before "Load files", so the settings panel shows. A second load with a sail
// selected sets the stripe heights. Switching the mode off and on again reuses what was loaded.
TEST_F(Panel3DFixture, LoadFilesThenThe3DModeOffAndOnAgain) {
    TervaneVisionProgram program(env.Services(), {});
    TFormTWPicking& w = *program.MainWindow();
    w.LoadImage(photo.string(), true, false);
    AddProfiles(w);
    test::Ui(w).EditBoatFile->setText(QString::fromStdString(boatFile.string()));
    test::Ui(w).EditSailsFile->setText(QString::fromStdString(sailsFile.string()));
    test::Ui(w).TBXItem3DMode->trigger();
    ASSERT_FALSE(test::Ui(w).TBXAlignmentPanel3DSettings->isHidden());
    // The first load has no sail selected: it reads the camera, the tack, the mast rotation and
    // TWS from the boat and CSV files.
    test::Ui(w).ButtonLoad3DSettings->click();

    EXPECT_EQ(test::Ui(w).ComboBoxCamera->currentIndex(), 0);
    EXPECT_EQ(test::Ui(w).ComboBoxCamera->currentText(), "MAIN PORT CAM");
    EXPECT_EQ(test::Ui(w).ComboTack->currentIndex(), 1);  // TWA -35.5: port tack
    EXPECT_NEAR(w.Document().f_TWPicking3DSettings->f_MastRotationRad, 0.17453f, 1e-5);
    EXPECT_EQ(w.Study().f_GlobalParametersValues.at(0), "14.25");

    test::Ui(w).ComboBoxSailCategory->setCurrentIndex(test::Ui(w).ComboBoxSailCategory->findText("Main"));
    test::Ui(w).ComboBoxSailID->setCurrentIndex(test::Ui(w).ComboBoxSailID->findText("M1"));
    test::Ui(w).ButtonLoad3DSettings->click();  // now with a sail selected: its stripe heights
    EXPECT_FLOAT_EQ(w.Study().f_liste_profil[0]->f_hauteur, 0.25f);
    EXPECT_FLOAT_EQ(w.Study().f_liste_profil[2]->f_hauteur, 0.75f);

    // The chart window is shown before the refresh whose curves are checked.
    test::Ui(w).TBXToolWindowVerticalEvolution->show();
    w.RefreshDisplay(false);
    // On failure, the first status line of the report explains why nothing was measured in 3D.
    ASSERT_TRUE(w.MeasurementReport().measured3D)
        << (w.MeasurementReport().status.empty() ? std::string() : w.MeasurementReport().status[0]);
    EXPECT_EQ(test::Ui(w).MeasurementsList->columnCount(), 4);
    EXPECT_EQ(test::Ui(w).MeasurementsList->headerItem()->text(3), "Target");
    // One tilt point for each of the three profiles.
    EXPECT_EQ(test::Ui(w).VerticalEvolutionChart->Curves().tiltPoints.size(), 3u);

    test::Ui(w).TBXItem3DMode->trigger();  // off: 2D values at this refresh
    EXPECT_FALSE(w.MeasurementReport().measured3D);
    EXPECT_EQ(test::Ui(w).MeasurementsList->columnCount(), 3);
    EXPECT_EQ(
        test::Ui(w).VerticalEvolutionChart->GraphicEditor32VerticalEvolution->Model().ListeElements().Count(),
        0);

    // Turning the mode back on must add no message; the last message is printed if it does.
    const auto messages = env.prompter.messages.size();
    test::Ui(w).TBXItem3DMode->trigger();  // on again, nothing reloaded
    EXPECT_TRUE(w.MeasurementReport().measured3D);
    EXPECT_EQ(test::Ui(w).MeasurementsList->columnCount(), 4);
    EXPECT_EQ(test::Ui(w).VerticalEvolutionChart->Curves().tiltPoints.size(), 3u);
    EXPECT_EQ(env.prompter.messages.size(), messages) << env.prompter.messages.back().text;

    // The realign check and the scale redraw the chart at once.
    test::Ui(w).TrackBarScaleTilt->setValue(-10);
    // Read right after the slider moves, with no RefreshDisplay call in between. The third curve's
    // first value must be its tilt point times 0.01.
    const auto& tilt = test::Ui(w).VerticalEvolutionChart->Curves();
    EXPECT_NEAR(tilt.tilt[2][0], tilt.tiltPoints[2].tiltDeg * 0.01f, 1e-5);
    w.close();
}

// A boat or sails file its reader refuses is told with the reader's text
// and, on a line of its own, the file and the byte where reading stopped.
TEST_F(Panel3DFixture, RefusedBoatAndSailsFilesAreToldWithTheirPlace) {
    // Both files are unreadable. Each one must produce its own message, and no sail configuration
    // is kept.
    TervaneVisionProgram program(env.Services(), {});
    TFormTWPicking& w = *program.MainWindow();
    w.LoadImage(photo.string(), true, false);
    test::WriteFileBytes(boatFile, "<R><FileInformation><Version>5</Version></R>");
    test::WriteFileBytes(sailsFile, "<r attr=\"unterminated></r>");
    test::Ui(w).EditBoatFile->setText(QString::fromStdString(boatFile.string()));
    test::Ui(w).EditSailsFile->setText(QString::fromStdString(sailsFile.string()));
    // Only the messages from this click are compared.
    const std::size_t before = env.prompter.messages.size();
    test::Ui(w).ButtonLoad3DSettings->click();
    std::vector<std::string> shown;
    for (std::size_t i = before; i < env.prompter.messages.size(); ++i)
        shown.push_back(env.prompter.messages[i].text);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Invalid boat file: Start-end tags mismatch\n" + boatFile.string() + ", byte 42",
                         "Invalid sails file: Error parsing element attribute\n" + sailsFile.string() +
                             ", byte 9"}));
    // The refused sails file leaves the sail library empty.
    EXPECT_EQ(w.Document().f_SailConfigLibrary->Count(), 0);
    w.close();
}

TEST_F(Panel3DFixture, SelectAndEditButtonsOfTheFileRows) {
    TervaneVisionProgram program(env.Services(), {});
    TFormTWPicking& w = *program.MainWindow();
    // The path is padded with spaces. The file dialog still opens in the folder of the trimmed
    // path.
    test::Ui(w).EditBoatFile->setText(QString::fromStdString("  " + boatFile.string() + " "));
    // The first dialog returns a path and the second is cancelled.
    env.prompter.fileAnswers = {std::string("/chosen/Boat.xml"), std::nullopt};
    test::Ui(w).BitBtnSelectBoatFile->click();
    ASSERT_EQ(env.prompter.files.size(), 1u);
    EXPECT_EQ(env.prompter.files[0].title, "Select boat file");
    EXPECT_EQ(env.prompter.files[0].filter, "Boat file (*.xml *.txt)");
    EXPECT_EQ(env.prompter.files[0].folder, folder.string());
    EXPECT_EQ(test::Ui(w).EditBoatFile->text().toStdString(), "/chosen/Boat.xml");
    test::Ui(w).EditSailsFile->clear();
    test::Ui(w).BitBtnSelectSailsFile->click();  // cancelled: the edit stays
    ASSERT_EQ(env.prompter.files.size(), 2u);
    EXPECT_EQ(env.prompter.files[1].title, "Select sails file");
    EXPECT_EQ(env.prompter.files[1].filter, "Sails file (*.xml)");
    EXPECT_FALSE(env.prompter.files[1].folder.empty());  // the last picking folder
    EXPECT_TRUE(test::Ui(w).EditSailsFile->text().isEmpty());

    test::Ui(w).BitBtnEditBoatFile->click();   // a file that does not exist: nothing
    test::Ui(w).BitBtnEditSailsFile->click();  // empty: nothing
    EXPECT_TRUE(env.desktop.opened.empty());
    // The leading space is trimmed before the file is opened.
    test::Ui(w).EditSailsFile->setText(QString::fromStdString(" " + sailsFile.string()));
    test::Ui(w).BitBtnEditSailsFile->click();
    EXPECT_EQ(env.desktop.opened, (std::vector<std::string>{sailsFile.string()}));
    // In 2D mode the CSV row stays disabled.
    EXPECT_FALSE(test::Ui(w).EditCSVFile->isEnabled());
    w.close();
}

TEST_F(Panel3DFixture, CalibrateWritesTheBoatFileOfTheSelectedCamera) {
    TervaneVisionProgram program(env.Services(), {});
    TFormTWPicking& w = *program.MainWindow();
    w.LoadImage(photo.string(), true, false);
    test::Ui(w).EditBoatFile->setText(QString::fromStdString(boatFile.string()));
    test::Ui(w).TBXItem3DMode->trigger();
    test::Ui(w).ButtonLoad3DSettings->click();
    // Cleared so that the last message afterward comes from the calibration.
    env.prompter.messages.clear();

    TFormPositionnementCam& dialog = GetFormPositionnementCam(w, env.prompter);
    int runs = 0;
    // Replaces the modal run. It shows the dialog, lets it settle, requires an empty status bar
    // and presses OK, counting each run.
    dialog.RunModal = [&](TFormPositionnementCam& d) {
        ++runs;
        d.show();
        QApplication::processEvents();
        EXPECT_TRUE(d.StatusBar->currentMessage().isEmpty()) << d.StatusBar->currentMessage().toStdString();
        d.TBXItemOK->trigger();
    };
    w.SetCamera(2);  // no such camera in the boat file: nothing happens
    test::Ui(w).ButtonSelectCalibrationPoints->click();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(env.prompter.files.empty());

    w.SetCamera(0);
    // The photograph is the answer to the calibration image dialog.
    env.prompter.fileAnswers = {photo.string()};
    test::Ui(w).ButtonSelectCalibrationPoints->click();
    EXPECT_EQ(runs, 1);
    ASSERT_FALSE(env.prompter.messages.empty());
    EXPECT_EQ(env.prompter.messages.back().text, "Boat file updated!");
    EXPECT_EQ(w.Document().f_TWPicking3DSettings->GetCamSettings(0).f_imageFilenameForCalibration,
              photo.string());
    // Reading the boat file back from disk shows that the calibration image was written to it.
    t_TWPicking3DSettings reread;
    reread.LoadFromBoatFile(boatFile.string());
    EXPECT_EQ(reread.GetCamSettings(0).f_imageFilenameForCalibration, photo.string());
    w.close();
}

// Bare file names are used so the picture does not depend on the temporary folder's path.
TEST_F(Panel3DFixture, GoldenPictureOfThe3DPanel) {
    TervaneVisionProgram program(env.Services(), {});
    TFormTWPicking& w = *program.MainWindow();
    w.LoadImage(photo.string(), true, false);
    test::Ui(w).EditBoatFile->setText(QString::fromStdString(boatFile.filename().string()));
    test::Ui(w).EditSailsFile->setText(QString::fromStdString(sailsFile.filename().string()));
    test::Ui(w).TBXItem3DMode->trigger();
    QWidget* tools = w.findChild<QWidget*>(QStringLiteral("TBXAlignmentPanelTools"));
    ASSERT_NE(tools, nullptr);
    test::Ui(w).EditCSVFile->setText(QStringLiteral("situation.csv"));  // not the temporary folder's name
    // A fixed width of 300 with the height from the size hint keeps the grab the same size as the
    // golden picture.
    tools->resize(300, tools->sizeHint().height());
    QApplication::processEvents();
    EXPECT_TRUE(test::MatchesGoldenPicture(tools->grab().toImage(), "panel_3d", 24, 300));
    w.close();
}

}  // namespace
}  // namespace tv
