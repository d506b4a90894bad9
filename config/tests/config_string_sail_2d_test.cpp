// The 2D string-sail export settings: default lists, the fixed loop modes,
// dependent defaults, the loop setting stored under two names, and the save
// that rewrites each list.

#include <gtest/gtest.h>

#include <memory>

#include "config/config_groups.h"
#include "config_test_environment.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

// Group key under kRoot whose sections, such as "Panel", "Machine" and the two fixed loop modes,
// hold the settings kept outside the lists.
const std::string kGroup = "StringSails2D";
// Sub-key of the group where each section is one element of LoopSettingsArray, named after its
// section: storing one value in section "Wide" is enough to make a list of one.
const std::string kLoops = "StringSails2D\\Settings";

// Builds a config on the sandbox's environment and loads it from the registry tree when fromFile
// is false, otherwise from the sandbox's settings file. Each call gives a new object, so a test
// can save with one and reload into another.
std::unique_ptr<t_configTervane2004> Load(ConfigSandbox& box, bool fromFile) {
    auto config = box.NewConfig();
    config->LoadConfigTervane2004(kRoot, fromFile, box.settingsFile.string(), false);
    return config;
}

// Checks a loop element against the values it holds when nothing is stored. Only the name and loop
// mode differ between the default entry and the two fixed modes, so those two are passed in.
void ExpectDefaultLoop(const t_loopSettings& l, const std::string& name, int mode) {
    EXPECT_EQ(l.Name, name);
    EXPECT_EQ(l.LoopMode, mode);
    EXPECT_FLOAT_EQ(l.MachineHeadWidth, 0.1f);
    EXPECT_FLOAT_EQ(l.MachineCurvRadius, 0.2f);
    EXPECT_FLOAT_EQ(l.ArcLoopsAccuracy, 0.017453f);
    EXPECT_FLOAT_EQ(l.MaxDistForConnection, 4.0f);
    EXPECT_TRUE(l.PathExtDueToHeadWidth);
    EXPECT_TRUE(l.MachineConstrainedHeadRotation);
    EXPECT_FALSE(l.AllowConnectionOverPanel);
    EXPECT_FLOAT_EQ(l.PanelExtension, 0.25f);
    EXPECT_FLOAT_EQ(l.FixedExtension, 0.25f);
    EXPECT_FLOAT_EQ(l.TableLength, 15.0f);
    EXPECT_FLOAT_EQ(l.TableWidth, 2.0f);
    EXPECT_TRUE(l.AddPathStartAndEndExtensions);
    EXPECT_FALSE(l.PathLimitsOnBottomEdge);
    EXPECT_FALSE(l.OptimizeSavedPath);
    EXPECT_FLOAT_EQ(l.StraightConMaxAngle, 3.141593f);
    EXPECT_FLOAT_EQ(l.StraightConUTurnAngle, -1.0f);
    EXPECT_FLOAT_EQ(l.StraightConUTurnSquareSize, 0.2f);
    EXPECT_FLOAT_EQ(l.StraightConUTurnPtDistance, 0.04f);
    EXPECT_FLOAT_EQ(l.StraightConMaxPtDistForTwistedConnection, 0.025f);
}

// The parameter picks the back end: false for the registry tree, true for the settings file, as
// the instantiation below names them.
class StringSail2DStore : public testing::TestWithParam<bool> {};

// A sandbox with nothing stored must give the built-in elements: the fixed modes copied into the
// loop list, one scrim group and one batten group.
TEST_P(StringSail2DStore, EmptyStoreGivesTheDefaultElements) {
    ConfigSandbox box;
    auto config = Load(box, GetParam());
    const t_configStringSail2D& s = config->f_config.StringSail2D;
    EXPECT_FLOAT_EQ(s.PanelMargin, 0.5f);
    EXPECT_FLOAT_EQ(s.MargeCnxSavedPaths, -1.0f);
    ExpectDefaultLoop(s.DefaultSettings, "Default", 0);
    ExpectDefaultLoop(s.LoopModePanelByPanelSettings, "Panel by panel", 0);
    ExpectDefaultLoop(s.LoopModeOnePieceSettings, "One piece", 1);
    // The default loop list holds the panel-by-panel mode first and the one-piece mode second.
    ASSERT_EQ(s.LoopSettingsArray.size(), 2u);
    ExpectDefaultLoop(s.LoopSettingsArray[0], "Panel by panel", 0);
    ExpectDefaultLoop(s.LoopSettingsArray[1], "One piece", 1);
    ASSERT_EQ(s.AddScrimGroupSettingsArray.size(), 1u);
    EXPECT_EQ(s.AddScrimGroupSettingsArray[0],
              (t_AddScrimGroupSettings{"default-horizontal", 0.15f, 0.15f, 0.0f, 1000.0f, 1000.0f, 0}));
    ASSERT_EQ(s.AddBattenGroupSettingsArray.size(), 1u);
    // The default element's camber and position are not those of a missing value.
    EXPECT_EQ(s.AddBattenGroupSettingsArray[0],
              (t_AddBattenGroupSettings{"default", 5, 0.1f, 0.5f, 0.01f, 0.005f, true, true}));
}

// Values stored for a fixed mode are read, except its name, its loop mode and three switches.
// Those keep the mode's own values whatever is stored: a stored mode of 0 still reads 1, and the
// three stored switches are ignored.
TEST_P(StringSail2DStore, FixedLoopModesKeepTheirIdentity) {
    const bool file = GetParam();
    ConfigSandbox box;
    box.Put(file, kGroup, "LoopModeOnePiece", "LoopMode", "0");
    box.Put(file, kGroup, "LoopModeOnePiece", "LoopPathLimitsOnBottomEdge", "1");
    box.Put(file, kGroup, "LoopModeOnePiece", "LoopOptimizeSavedPath", "1");
    box.Put(file, kGroup, "LoopModeOnePiece", "LoopAddPathStartAndEndExtensions", "0");
    // Lengths are stored as integers in millionths: 12000000 / 1000000 gives a TableLength of 12.
    box.Put(file, kGroup, "LoopModeOnePiece", "TableLength", "12000000");
    // An out-of-range mode stored for the panel-by-panel section is also replaced by that
    // section's fixed 0.
    box.Put(file, kGroup, "LoopModePanelByPanel", "LoopMode", "4");
    auto config = Load(box, file);
    const t_configStringSail2D& s = config->f_config.StringSail2D;
    EXPECT_EQ(s.LoopModeOnePieceSettings.Name, "One piece");
    EXPECT_EQ(s.LoopModeOnePieceSettings.LoopMode, 1);
    EXPECT_FALSE(s.LoopModeOnePieceSettings.PathLimitsOnBottomEdge);
    EXPECT_FALSE(s.LoopModeOnePieceSettings.OptimizeSavedPath);
    EXPECT_TRUE(s.LoopModeOnePieceSettings.AddPathStartAndEndExtensions);
    EXPECT_FLOAT_EQ(s.LoopModeOnePieceSettings.TableLength, 12.0f);  // the rest is read
    EXPECT_EQ(s.LoopModePanelByPanelSettings.LoopMode, 0);
    // The default list copies the modes as fixed.
    ASSERT_EQ(s.LoopSettingsArray.size(), 2u);
    // The list's second element equals the one-piece settings as read, TableLength of 12 included,
    // so the default list is built after the fixed mode has been loaded and fixed.
    EXPECT_EQ(s.LoopSettingsArray[1], s.LoopModeOnePieceSettings);
}

// Lists saved empty are stored as present, so a reload keeps them empty instead of giving the
// defaults seen in the first test.
TEST_P(StringSail2DStore, StoredEmptyListsStayEmpty) {
    const bool file = GetParam();
    ConfigSandbox box;
    auto config = box.NewConfig();
    // A config that was never loaded has empty lists, so the save writes each list with no
    // element.
    config->SaveConfigTervane2004(kRoot, file, box.settingsFile.string());  // every list empty
    const auto holder = Load(box, file);
    const t_configStringSail2D& s = holder->f_config.StringSail2D;
    EXPECT_TRUE(s.LoopSettingsArray.empty());
    EXPECT_TRUE(s.AddScrimGroupSettingsArray.empty());
    EXPECT_TRUE(s.AddBattenGroupSettingsArray.empty());
}

// The twisted-connection distance defaults to a tenth of the extension, both in the default
// settings and in each list element. In a list element, FixedExtension also defaults to that
// element's PanelExtension.
TEST_P(StringSail2DStore, ExtensionDefaultsFollowThePanelExtension) {
    const bool file = GetParam();
    ConfigSandbox box;
    // Panel extension of 400000 millionths, that is 0.4. DefaultSettings.FixedExtension follows
    // it.
    box.Put(file, kGroup, "Panel", "Extension", "400000");
    box.Put(file, kLoops, "Wide", "PanelExtension", "333333");
    auto config = Load(box, file);
    const t_configStringSail2D& s = config->f_config.StringSail2D;
    EXPECT_FLOAT_EQ(s.DefaultSettings.FixedExtension, 0.4f);
    // 0.4 / 10 = 0.04, where the unstored default gives 0.25 / 10 = 0.025.
    EXPECT_FLOAT_EQ(s.DefaultSettings.StraightConMaxPtDistForTwistedConnection, 0.04f);
    ASSERT_EQ(s.LoopSettingsArray.size(), 1u);
    EXPECT_FLOAT_EQ(s.LoopSettingsArray[0].FixedExtension, 0.333333f);
    // 333333 / 10 rounded: 33333.
    EXPECT_FLOAT_EQ(s.LoopSettingsArray[0].StraightConMaxPtDistForTwistedConnection, 0.033333f);
}

// Loop settings in their own sub-keys are written under
// "MachinePathExtDueToHeadWidth" and read from it first, then from the name
// older versions read, "PathExtDueToHeadWidth".
TEST_P(StringSail2DStore, PathExtensionSwitchUnderEitherName) {
    const bool file = GetParam();
    {
        ConfigSandbox box;
        auto config = box.NewConfig();
        t_loopSettings off;
        off.Name = "Off";
        off.PathExtDueToHeadWidth = false;
        config->f_config.StringSail2D.LoopSettingsArray = {off};
        config->f_config.StringSail2D.LoopModeOnePieceSettings.PathExtDueToHeadWidth = false;
        config->f_config.StringSail2D.DefaultSettings.PathExtDueToHeadWidth = false;
        config->SaveConfigTervane2004(kRoot, file, box.settingsFile.string());
        // The list element is written under the newer name.
        EXPECT_EQ(box.StoredText(file, kLoops, "Off", "MachinePathExtDueToHeadWidth"), "0");
        // Outside the list, the switch is stored under the older name in the group's Machine
        // section.
        EXPECT_EQ(box.StoredText(file, kGroup, "Machine", "PathExtDueToHeadWidth"), "0");
        const auto holder = Load(box, file);
        const t_configStringSail2D& s = holder->f_config.StringSail2D;
        ASSERT_EQ(s.LoopSettingsArray.size(), 1u);
        EXPECT_FALSE(s.LoopSettingsArray[0].PathExtDueToHeadWidth);
        EXPECT_FALSE(s.LoopModeOnePieceSettings.PathExtDueToHeadWidth);
        EXPECT_FALSE(s.DefaultSettings.PathExtDueToHeadWidth);
    }
    // Stored texts for the two names in one list section. A nullptr leaves that name unwritten.
    const struct {
        const char* older;  // "PathExtDueToHeadWidth"; nullptr: absent
        const char* newer;  // "MachinePathExtDueToHeadWidth"
        bool expected;
    } cases[] = {{nullptr, nullptr, true}, {"0", nullptr, false}, {"1", "0", false}, {"0", "1", true}};
    for (const auto& c : cases) {
        ConfigSandbox box;
        if (c.older) box.Put(file, kLoops, "Loop", "PathExtDueToHeadWidth", c.older);
        if (c.newer) box.Put(file, kLoops, "Loop", "MachinePathExtDueToHeadWidth", c.newer);
        // Written in every case so the section exists, and the list has its one element, even when
        // neither switch name is stored.
        box.Put(file, kLoops, "Loop", "LoopType", "2");
        const auto holder = Load(box, file);
        const t_configStringSail2D& s = holder->f_config.StringSail2D;
        ASSERT_EQ(s.LoopSettingsArray.size(), 1u);
        // The failure message shows the pair of texts, with "-" for a name left unwritten.
        EXPECT_EQ(s.LoopSettingsArray[0].PathExtDueToHeadWidth, c.expected)
            << (c.older ? c.older : "-") << " " << (c.newer ? c.newer : "-");
    }
}

// Runs each StringSail2DStore test once per back end, named Registry and SettingsFile.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, StringSail2DStore, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

// Each list is erased before it is written: removed elements go, and two
// elements of one name end as one holding the values written last.
TEST(StringSail2DRegistry, SaveRewritesEachList) {
    ConfigSandbox box;
    // Stale registry entries for two lists that the new config holds empty.
    box.Put(false, kLoops, "Removed", "LoopType", "3");
    box.Put(false, "StringSails2D\\AddBattenGroupSettings", "Old",
            "AddBattenGroupSettings_BattenNumberOfPasses", "9");
    auto config = box.NewConfig();
    // The same name "Twin" twice. The second element carries different values so the winner can be
    // told apart.
    t_AddScrimGroupSettings first{"Twin", 0.1f, 0.1f, 0.0f, 0.0f, 0.0f, 1};
    t_AddScrimGroupSettings second{"Twin", 0.2f, 0.3f, 0.5f, 0.0f, 0.0f, 2};
    config->f_config.StringSail2D.AddScrimGroupSettingsArray = {first, second};
    // Registry back end, so no settings file name is needed.
    config->SaveConfigTervane2004(kRoot, false, "");
    const auto holder = Load(box, false);
    const t_configStringSail2D& s = holder->f_config.StringSail2D;
    // Both stale sections are gone because each list key is erased before it is written, even when
    // the list is empty.
    EXPECT_TRUE(s.LoopSettingsArray.empty());
    EXPECT_TRUE(s.AddBattenGroupSettingsArray.empty());
    ASSERT_EQ(s.AddScrimGroupSettingsArray.size(), 1u);
    // Both elements were written to one section, the second overwriting the first.
    EXPECT_EQ(s.AddScrimGroupSettingsArray[0], second);
}

// A view point's projection mode is held to 0 and 1; the list follows the
// stored sub-keys and is rewritten by the save.
TEST(View3DViewPoints, ProjectionModeIsClampedAndTheListRewritten) {
    // Runs the same steps on the registry tree and then on the settings file.
    for (const bool file : {false, true}) {
        ConfigSandbox box;
        const std::string points = "View3D\\ViewPoints";
        // 5 is clamped to 1 and -3 to 0. The expectations show that 1 reads as MPOrtho and 0 as
        // MPPerspective.
        box.Put(file, points, "A", "modeProjection", "5");
        box.Put(file, points, "B", "modeProjection", "-3");
        box.Put(file, points, "C", "modeProjection", "1");
        // Positions and angles are stored in millionths: -2500000 reads as -2.5 and 750000 as
        // 0.75.
        box.Put(file, points, "C", "posViseeZ", "-2500000");
        box.Put(file, points, "C", "anglePerspectiveY", "750000");
        auto config = Load(box, file);
        const auto& list = config->f_config.View3D.viewPointsArray;
        // One element per stored section, in the order A, B, C.
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].nom, "A");
        EXPECT_EQ(list[0].viewPoint.modeProjection, MPOrtho);
        EXPECT_EQ(list[1].viewPoint.modeProjection, MPPerspective);
        EXPECT_EQ(list[2].viewPoint.modeProjection, MPOrtho);
        EXPECT_FLOAT_EQ(list[2].viewPoint.posVisee[2], -2.5f);
        EXPECT_FLOAT_EQ(list[2].viewPoint.anglePerspectiveY, 0.75f);

        // Removing the first element before saving must remove its section, since the save erases
        // the list key and writes only what remains.
        config->f_config.View3D.viewPointsArray.erase(config->f_config.View3D.viewPointsArray.begin());
        config->SaveConfigTervane2004(kRoot, file, box.settingsFile.string());
        EXPECT_EQ(box.StoredText(file, points, "A", "modeProjection"), "<missing>");
        // The remaining point is written back in the same millionths form.
        EXPECT_EQ(box.StoredText(file, points, "C", "posViseeZ"), "-2500000");
        EXPECT_EQ(Load(box, file)->f_config.View3D.viewPointsArray.size(), 2u);
    }
}

}  // namespace
