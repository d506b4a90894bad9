// The bundled sample opened the way the run command opens it: the main
// window shows the photograph and the study of hand-picked profiles, and
// after "Load files" in the 3D mode the profiles are measured in 3D.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <filesystem>

#include "picking/measurement_tool.h"
#include "picking/qt/main_window.h"
#include "picking/qt/program_main.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/sample_files.h"
#include "tools/sample/sample_scene.h"
#include "tools/sample/tests/sample_window_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tv::sample;

TEST(SampleWindow, RunCommandOpensThePhotographAndItsMeasurements) {
    tv::test::WindowEnvironment env;
    const OpenedSample opened = OpenSmallSample(env);  // Yes: the associated boat and sails files
    const SampleScene& scene = opened.scene;
    const fs::path& photo = opened.photo;
    TFormTWPicking* main = opened.program->MainWindow();
    ASSERT_EQ(env.prompter.messages.size(), 1u);
    EXPECT_EQ(main->Document().f_imageFileName, photo.string());
    EXPECT_EQ(main->Document().f_Bitmap->Width(), 800);
    EXPECT_EQ(main->Document().f_Bitmap->Height(), 600);
    ASSERT_EQ(main->Study().f_liste_profil.Count(), static_cast<std::int32_t>(scene.truth.size()));
    EXPECT_EQ(tv::test::Ui(main).ComboBoxSailCategory->currentText().toStdString(), "Main");
    EXPECT_EQ(tv::test::Ui(main).ComboBoxSailID->currentText().toStdString(), "MAIN-1");
    // Measured in 2D on the picture already.
    bool valid = false;
    main->Study().f_liste_profil[0]->GetValeur("Camber", false, valid);
    EXPECT_TRUE(valid);

    // The 3D mode and "Load files": the profiles measured through the camera.
    tv::test::Ui(main).TBXItem3DMode->trigger();
    env.prompter.messages.clear();
    tv::test::Ui(main).ButtonLoad3DSettings->click();
    EXPECT_TRUE(main->IsProfileMode3d());
    EXPECT_TRUE(main->MeasurementReport().measured3D)
        << (main->MeasurementReport().status.empty() ? "" : main->MeasurementReport().status.front());
    for (const tv::MessageRequest& m : env.prompter.messages) ADD_FAILURE() << m.text;
    env.prompter.messages.clear();
    // The study and its situation file agree on the port tack, which the
    // scene shows, and the study tilts the tilted stripe's plane as the
    // scene does: every hand-picked profile measures the truth, within the
    // accuracy test's tolerances.
    EXPECT_EQ(tv::test::Ui(main).ComboTack->currentIndex(), 1);
    for (std::int32_t i = 0; i < main->Study().f_liste_profil.Count(); ++i) {
        const t_outilMesure& profile = *main->Study().f_liste_profil[i];
        const StripeTruth& truth = scene.truth[static_cast<std::size_t>(i)];
        SCOPED_TRACE(truth.id);
        bool ok = false;
        EXPECT_NEAR(profile.GetValeur("3D-Camber", false, ok), truth.camber3d, 0.5);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(profile.GetValeur("3D-Draft", false, ok), truth.draft3d, 1.0 + 1e-3);
        EXPECT_NEAR(profile.GetValeur("3D-Twist", false, ok), truth.twist3dDeg, 0.3);
        EXPECT_NEAR(profile.GetValeur("3D-Dev-Length", false, ok), truth.devLength, 0.005 * truth.devLength);
    }
    main->close();
    EXPECT_TRUE(env.prompter.messages.empty());  // nothing changed: nothing to save
}

// "Load" of the photograph's own study with Yes to its picture and to its
// files: the situation file changes nothing of the study.
TEST(SampleWindow, LoadingTheStudyWithItsDataFilesChangesNothing) {
    tv::test::WindowEnvironment env;
    const OpenedSample opened = OpenSmallSample(env);
    TFormTWPicking* main = opened.program->MainWindow();
    env.prompter.messages.clear();
    env.prompter.fileAnswers = {(opened.photo.parent_path() / "sail.twv").string()};
    env.prompter.messageAnswers = {tv::ModalResult::Yes, tv::ModalResult::Yes};  // the picture; its files
    tv::test::Ui(main).TBXItemLoadStudy->trigger();
    EXPECT_EQ(env.prompter.messages.size(), 2u);
    EXPECT_EQ(tv::test::Ui(main).ComboTack->currentIndex(), 1);
    EXPECT_EQ(main->Study().f_Tack, 1);
    EXPECT_TRUE(main->Study().IsSimilar(main->PristineStudy(), false));
    env.prompter.messages.clear();
    main->close();
    EXPECT_TRUE(env.prompter.messages.empty());
}

}  // namespace
