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
    EXPECT_EQ(main->f_imageFileName, photo.string());
    EXPECT_EQ(main->f_Bitmap->Width(), 800);
    EXPECT_EQ(main->f_Bitmap->Height(), 600);
    ASSERT_EQ(main->Study().f_liste_profil.Count(), static_cast<std::int32_t>(scene.truth.size()));
    EXPECT_EQ(main->ComboBoxSailCategory->currentText().toStdString(), "Main");
    EXPECT_EQ(main->ComboBoxSailID->currentText().toStdString(), "MAIN-1");
    // Measured in 2D on the picture already.
    bool valid = false;
    main->Study().f_liste_profil[0]->GetValeur("Camber", false, valid);
    EXPECT_TRUE(valid);

    // The 3D mode and "Load files": the profiles measured through the camera.
    main->TBXItem3DModeSwitch->trigger();
    env.prompter.messages.clear();
    main->ButtonLoad3DSettings->click();
    EXPECT_TRUE(main->IsProfileMode3d());
    EXPECT_TRUE(main->f_measurementReport.measured3D)
        << (main->f_measurementReport.status.empty() ? "" : main->f_measurementReport.status.front());
    for (const tv::MessageRequest& m : env.prompter.messages) ADD_FAILURE() << m.text;
    env.prompter.messages.clear();
    main->close();
}

}  // namespace
