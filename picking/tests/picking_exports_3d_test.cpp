// The 3D exports of the main window with the 3D settings loaded and the 3D
// mode off: the DXF exports rebuild what they need themselves, the JSON
// export needs the profiles' 3D values and says how to get them.

#include <gtest/gtest.h>

#include <QAction>

#include "picking/measurement_tool.h"
#include "picking/qt/main_window.h"
#include "picking/qt/picking_exports.h"
#include "picking/study_project.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/stripe_3d_scene.h"
#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

struct Exports3DModeOff : testing::Test {
    test::WindowEnvironment env;
    std::unique_ptr<TFormTWPicking> w;
    test::Scene scene;

    void SetUp() override {
        w = std::make_unique<TFormTWPicking>(env.Services());
        w->SetPickingMode(false, "Tervane", "TW", false, "", 0, -1, -1, true, true, 77);
        const fs::path photo = env.temp / "MAINPORT_0001.jpg";
        test::WriteFileBytes(photo, "jpeg");
        w->Document().f_imageFileName = photo.string();
        test::StripeShape shape;
        w->Study().f_liste_profil.ajouter(scene.Profile(shape));
        ASSERT_FALSE(w->IsProfileMode3d());
    }
    // The boat file's camera and sail category, as loading it gives them.
    void LoadBoatSettings() {
        t_TWPicking3DSettings& settings = *w->Document().f_TWPicking3DSettings;
        settings.f_CamSettingsList.push_back(std::move(scene.settings.f_CamSettingsList.front()));
        settings.AddSailCategory("Main", 0, test::ToF(scene.tack), test::ToF(scene.head));
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const MessageRequest& m : env.prompter.messages) texts.push_back(m.text);
        return texts;
    }
};

TEST_F(Exports3DModeOff, RebuildElementsExportNeedsTheSettingsNotTheMode) {
    test::Ui(w).TBXItemExport3DRebuildElements->trigger();
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "The 3D settings and data files are not loaded: no DXF file was written."});

    LoadBoatSettings();
    env.prompter.messages.clear();
    test::Ui(w).TBXItemExport3DRebuildElements->trigger();
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_TRUE(fs::exists(env.temp / "MAIN_PORT_CAM__elems.dxf"));
}

TEST_F(Exports3DModeOff, JsonExportAsksForThe3DMode) {
    LoadBoatSettings();
    test::WriteFileBytes(env.temp / "log.csv", "Name,Value\r\ntime,13/03/2025 14:22:05.0\r\n");
    test::Ui(w).TBXItemExportJSON->trigger();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Switch the 3D mode on first."});
    EXPECT_FALSE(fs::exists(env.temp / "20250313_142205.json"));
}

}  // namespace
}  // namespace tv
