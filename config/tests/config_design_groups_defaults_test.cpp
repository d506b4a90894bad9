// The design and display groups with nothing stored, and the defaults that
// come from other values of the same group.

#include <gtest/gtest.h>

#include <memory>

#include "config/config_groups.h"
#include "config_test_environment.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

// Loads a fresh full-edition configuration from the sandbox through the chosen back end; the
// caller owns the result.
std::unique_ptr<t_configTervane2004> Load(ConfigSandbox& box, bool fromFile) {
    auto config = box.NewConfig();
    config->LoadConfigTervane2004(kRoot, fromFile, box.settingsFile.string(), false);
    return config;
}

// true reads the settings file, false the registry.
class DesignGroupDefaults : public testing::TestWithParam<bool> {};

TEST_P(DesignGroupDefaults, EmptyStore) {
    ConfigSandbox box;
    auto config = Load(box, GetParam());
    const t_configRecord& r = config->f_config;

    const auto& sig = r.EvolutionRulesCreator.ArrayOfSignificantValues;
    for (int k = 0; k < kSignificantValueCount; ++k) {
        // Indices 0 to 3 expect 0.001, 4 and 5 expect 1.0, and the rest 0.01; for example k = 5
        // gives 1.0 and k = 6 gives 0.01.
        const float expected = k < 4 ? 0.001f : k < 6 ? 1.0f : 0.01f;
        EXPECT_FLOAT_EQ(sig[k], expected) << k;
    }

    // Compared as a whole struct, so the order of the ten fields fixes which default each value
    // checks.
    EXPECT_EQ(r.Units, (t_configUnits{TU_MM, TU_M, TU_DEGRE, TU_MASS_GR, TU_MASS_KG, 1, 3, 1, 1, 2}));

    const t_configBroadseamsWindow& b = r.BroadseamsWindow;
    EXPECT_EQ(b.BeforeBroadseamingPanelsNumber, 8);
    EXPECT_EQ(b.EdgesDivisionCount, 8);
    EXPECT_FLOAT_EQ(b.AfterBroadseamingLimiteLargeurPanneauRatioCorde, 0.33f);
    EXPECT_FALSE(b.DetailsDisplayValuesInPercentage);
    EXPECT_TRUE(b.DetailsDisplayValuesInMM);
    EXPECT_EQ(b.BroadseamsValuesDisplayMode, 2);

    const t_configView3D& v = r.View3D;
    // Colours pack red + green * 256 + blue * 65536: here red 85, green 136, blue 187.
    EXPECT_EQ(v.BackGroundColor, 85 + 136 * 256 + 187 * 65536);
    EXPECT_EQ(v.ReferencePlanColor, 17 + 51 * 256 + 187 * 65536);
    EXPECT_FLOAT_EQ(v.LineWidth, 0.75f);
    EXPECT_FLOAT_EQ(v.FarClipPlanDist, 500.0f);
    EXPECT_FLOAT_EQ(v.RefScaleMultZ, 1.0f);
    EXPECT_EQ(v.MRulesPanelFontSize, 8);
    EXPECT_FALSE(v.TdxInputDLLRegistered);
    EXPECT_TRUE(v.viewPointsArray.empty());

    const t_configParam3DScreenShotOptions& shot = r.Param3DScreenShotOptions;
    EXPECT_EQ(shot.BackgroundColorR, 250);
    EXPECT_EQ(shot.BackgroundColorG, 0);
    EXPECT_EQ(shot.BackgroundColorB, 200);
    EXPECT_EQ(shot.WebNotes, "Notes:\r\n<i>Enter some information</i>\r\n<b>Using HTML code</b>");
    EXPECT_EQ(shot.JpegQuality, 80);

    EXPECT_FLOAT_EQ(r.FormCoupe.PreNestDefaultMaterialWidth, 1.37f);
    EXPECT_FLOAT_EQ(r.FormCoupe.PreNestDefaultSlidingThresholdAngle, 0.05236f);
    EXPECT_EQ(r.StringSails.MaxDisplayedPasses, -1);
    EXPECT_FLOAT_EQ(r.StringSails.DPIAdjustmentAutoSecuCoeff, 1.2f);
    EXPECT_EQ(r.ThumbNail.View3DBackGroundColor, 12290133);
    EXPECT_TRUE(r.PresentationProperties.ShowMeasurementTools);
    EXPECT_EQ(r.PanelLayout.DefaultMeshingMethodSeamLayout, 3);
    EXPECT_FLOAT_EQ(r.PanelLayout.StraightEdgeAccuracy, 0.0002f);
    EXPECT_EQ(r.Admin, (t_configAdmin{0, true}));
}

// Defaults taken from a value read just before in the same group.
TEST_P(DesignGroupDefaults, DefaultsFromOtherValues) {
    // Run with both stored settings. DetailsDisplayValuesInMM comes out opposite to
    // UnitIsPercentage each time, SlicesNumber 12 sets EdgesDivisionCount, and PercentageMode 3
    // sets DetailsPercentageMode.
    for (const bool percentage : {false, true}) {
        ConfigSandbox box;
        box.Put(GetParam(), "BroadseamsWindow", "UnitIsPercentage", "Value", percentage ? "1" : "0");
        box.Put(GetParam(), "BroadseamsWindow", "SlicesNumber", "Value", "12");
        box.Put(GetParam(), "BroadseamsWindow", "PercentageMode", "Value", "3");
        auto config = Load(box, GetParam());
        const t_configBroadseamsWindow& b = config->f_config.BroadseamsWindow;
        EXPECT_EQ(b.DetailsDisplayValuesInPercentage, percentage);
        EXPECT_EQ(b.DetailsDisplayValuesInMM, !percentage);
        EXPECT_EQ(b.EdgesDivisionCount, 12);
        EXPECT_EQ(b.DetailsPercentageMode, 3);
    }
}

// The administration switches are written but every load starts afresh.
TEST_P(DesignGroupDefaults, AdminIsNeverRead) {
    ConfigSandbox box;
    // Both stored values differ from the defaults, yet the load returns {0, true}.
    box.Put(GetParam(), "Admin", "MouldSurfaceMode", "value", "4");
    box.Put(GetParam(), "Admin", "ReportMemoryLeaks", "value", "0");
    EXPECT_EQ(Load(box, GetParam())->f_config.Admin, (t_configAdmin{0, true}));
}

// A unit is one byte: the low 8 bits of what is stored.
TEST_P(DesignGroupDefaults, UnitsKeepTheLowByte) {
    ConfigSandbox box;
    // Stored 256 + TU_INCH loads as TU_INCH once the low byte is taken. Digits 5 is read
    // unchanged, so only the unit is narrowed.
    box.Put(GetParam(), "Units", "Large", "Unit", std::to_string(256 + TU_INCH));
    box.Put(GetParam(), "Units", "Large", "Digits", "5");
    auto config = Load(box, GetParam());
    EXPECT_EQ(config->f_config.Units.Large, TU_INCH);
    EXPECT_EQ(config->f_config.Units.DigitsLarge, 5);
}

// Runs each case once per back end, named Registry or SettingsFile by the parameter.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, DesignGroupDefaults, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

}  // namespace
