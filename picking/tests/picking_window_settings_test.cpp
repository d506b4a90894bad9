// The main window's registry preferences: defaults, exact sections and
// names, the thousandths of the line width, the lower bound of the tools
// panel, malformed texts, and the tool window kept on the screen.

#include <gtest/gtest.h>

#include "config/quendal_registry_ini_file.h"
#include "picking/picking_window_settings.h"
#include "platform/registry_hive.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

// SettingsStore: a temporary registry hive file, with helpers that read and write raw text under
// kTWPickingSettingsKey's sections directly, so the tests can check the exact text the settings
// code stores and feed it hand-written entries.
struct SettingsStore {
    test::TempDir temp;
    // temp is declared before hive, so it is built first and its path exists when the hive's file
    // is placed in it; each test starts from an empty hive.
    std::shared_ptr<RegistryHive> hive = std::make_shared<RegistryHive>(temp.path() / "registry.txt");

    const RegistryKey* Section(const std::string& section) {
        // Passing false reads without creating the section; Text treats a null result as a missing
        // section.
        RegistryKey* key = hive->Root().Descend(
            SplitRegistryPath(std::string(kTWPickingSettingsKey) + "\\" + section), false);
        return key;
    }
    // Returns marker texts for a missing section or value, so that an expected empty text such as
    // BoatFile's "" only matches a value that was really saved.
    std::string Text(const std::string& section, const std::string& name) {
        const RegistryKey* key = Section(section);
        if (key == nullptr) return "<no key>";
        const RegistryValue* v = key->FindValue(name);
        return v == nullptr ? "<no value>" : v->text;
    }
    // Passing true creates the section if needed; this stands in for a value saved by an earlier
    // run.
    void Put(const std::string& section, const std::string& name, const std::string& text) {
        RegistryKey* key = hive->Root().Descend(
            SplitRegistryPath(std::string(kTWPickingSettingsKey) + "\\" + section), true);
        key->SetValue(RegistryValue::MakeString(name, text));
    }
};

// An empty hive loads the value-initialised struct; saving it must then write every entry in the
// table under its exact section and name, with StripeWidth 1.5 stored as "1500" thousandths.
TEST(PickingWindowSettings, FirstStartGivesTheDefaultsAndSavesEveryValueUnderItsName) {
    SettingsStore s;
    t_QuendalRegistryIniFile store(kTWPickingSettingsKey, s.hive);
    const TWPickingSettings loaded = LoadTWPickingSettings(store, kTWPickingSettingsKey);
    EXPECT_EQ(loaded, TWPickingSettings{});
    EXPECT_EQ(loaded.panelToolsWidth, 260);
    EXPECT_FLOAT_EQ(loaded.stripeWidth, 1.5f);
    SaveTWPickingSettings(store, kTWPickingSettingsKey, loaded);

    const struct {
        const char* section;
        const char* name;
        const char* text;
    } expected[] = {
        {"AutoscaleOnMouseRelease", "value", "0"},
        {"SwapResultsFromStarboardToPort", "value", "0"},
        {"UpdateTwist", "value", "0"},
        {"Controls", "PointSize", "3"},
        {"Controls", "StripeWidth", "1500"},
        {"DeckView", "value", "1"},
        {"TopView", "value", "0"},
        {"StarboardTackPicture", "value", "1"},
        {"PortTackPicture", "value", "0"},
        {"WhiteAboveBlackUnder", "value", "1"},
        {"BlackAboveWhiteUnder", "value", "0"},
        {"WindowSize", "PanelToolsWidth", "260"},
        {"WindowSize", "CommentsHeight", "84"},
        {"WindowSize", "CommentsAndParametersHeight", "250"},
        {"ValueListEditorParameters", "Col_0_width", "100"},
        {"ValueListEditorParameters", "Col_1_width", "100"},
        {"ListViewProperties", "Col_0_width", "80"},
        {"ListViewProperties", "Col_1_width", "60"},
        {"ListViewProperties", "Col_2_width", "56"},
        {"ListViewProperties", "Col_3_width", "60"},
        {"3D", "BoatFile", ""},
        {"3D", "SailsFile", ""},
        {"SplineMode", "Value", "0"},
        {"RemoveTackMarginForLuffSagCalculation", "Value", "1"},
        {"ImportDXFInTervane", "value", "0"},
        {"DefaultColors", "Tool", "0"},
        {"DefaultColors", "Profile", "16711680"},
        {"DefaultColors", "ProfileWithError", "2366701"},
        {"DefaultColors", "SelectedProfile", "15778304"},
        {"DefaultColors", "SelectedProfileWithError", "2588671"},
        {"DefaultColors", "UnassignedProfile", "3507475"},
        {"ToolWindowVerticalEvolution", "Top", "50"},
        {"ToolWindowVerticalEvolution", "Left", "50"},
        {"ToolWindowVerticalEvolution", "Width", "100"},
        {"ToolWindowVerticalEvolution", "Height", "200"},
        {"ToolWindowVerticalEvolution", "RealignLuffCurves", "0"},
        {"ToolWindowVerticalEvolution", "ScaleTilt", "0"},
    };
    // The section and name streamed after the check identify which entry failed.
    for (const auto& e : expected) {
        EXPECT_EQ(s.Text(e.section, e.name), e.text) << e.section << " / " << e.name;
    }
}

// Stored texts are loaded back, with bounds and fallbacks applied, then saved and reloaded
// unchanged.
TEST(PickingWindowSettings, StoredValuesComeBackAndTheirLimitsHold) {
    SettingsStore s;
    s.Put("Controls", "StripeWidth", "2500");
    // Below the panel's lower bound: it loads as 10, as checked further down.
    s.Put("WindowSize", "PanelToolsWidth", "3");
    s.Put("Controls", "PointSize", "seven");  // malformed: the default
    s.Put("DeckView", "value", "0");
    s.Put("StarboardTackPicture", "value", "5");  // any non-zero integer is true
    s.Put("SplineMode", "Value", "1");
    s.Put("3D", "BoatFile", "/boats/BoatFile.xml");
    s.Put("DefaultColors", "Profile", "255");
    t_QuendalRegistryIniFile store(kTWPickingSettingsKey, s.hive);
    TWPickingSettings loaded = LoadTWPickingSettings(store, kTWPickingSettingsKey);
    EXPECT_FLOAT_EQ(loaded.stripeWidth, 2.5f);
    EXPECT_EQ(loaded.panelToolsWidth, 10);
    EXPECT_EQ(loaded.pointSize, 3);
    EXPECT_FALSE(loaded.deckView);
    EXPECT_TRUE(loaded.starboardTackPicture);
    EXPECT_EQ(loaded.splineMode, 1);
    EXPECT_EQ(loaded.boatFile, "/boats/BoatFile.xml");
    EXPECT_EQ(loaded.colorProfile, 255);

    SaveTWPickingSettings(store, kTWPickingSettingsKey, loaded);
    // TopView was never put, yet it saves as "1" once DeckView has loaded as false.
    EXPECT_EQ(s.Text("Controls", "StripeWidth"), "2500");
    EXPECT_EQ(s.Text("TopView", "value"), "1");
    EXPECT_EQ(s.Text("WindowSize", "PanelToolsWidth"), "10");
    // Loading what was just saved gives equal settings, so save and load round-trip.
    EXPECT_EQ(LoadTWPickingSettings(store, kTWPickingSettingsKey), loaded);
}

TEST(PickingWindowSettings, LineWidthThousandthsRoundToNearest) {
    SettingsStore s;
    t_QuendalRegistryIniFile store(kTWPickingSettingsKey, s.hive);
    const struct {
        float width;
        const char* text;
    } cases[] = {{2.5f, "2500"}, {1.2344f, "1234"}, {1.2346f, "1235"},
                 {0.0004f, "0"}, {3.0f, "3000"},    {1.0006f, "1001"}};
    // Each case saves fresh default settings with only stripeWidth changed, overwriting the same
    // entry, so each check sees only its own case's text.
    for (const auto& c : cases) {
        TWPickingSettings settings;
        settings.stripeWidth = c.width;
        SaveTWPickingSettings(store, kTWPickingSettingsKey, settings);
        EXPECT_EQ(s.Text("Controls", "StripeWidth"), c.text) << c.width;
    }
}

// A tool window placed far outside the work area is pulled back inside it. With the default width
// of 100, a left of 5000 becomes 1920 - 100 + 4 = 1824, and a top of -900 becomes -4. Both
// expected values sit 4 pixels beyond the edges.
TEST(PickingWindowSettings, ToolWindowOffTheMonitorComesBack) {
    TWPickingSettings settings;
    settings.verticalEvolutionLeft = 5000;  // a monitor no longer attached
    settings.verticalEvolutionTop = -900;
    KeepToolWindowOnScreen(settings, WorkArea{0, 0, 1920, 1040});
    EXPECT_EQ(settings.verticalEvolutionLeft, 1920 - 100 + 4);
    EXPECT_EQ(settings.verticalEvolutionTop, -4);
}

}  // namespace
}  // namespace tv
