// The named 3D display presets: the defaults of a first start, the
// completion of presets written with fewer flags, the backup copy, and the
// save that rewrites the presets but only writes over the backup.

#include <gtest/gtest.h>

#include <memory>

#include "config/config_display_presets.h"
#include "config/config_groups.h"
#include "config_test_environment.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

// Loads a fresh configuration through the chosen back end; viewer selects the viewer edition,
// whose default presets differ.
std::unique_ptr<t_configTervane2004> Load(ConfigSandbox& box, bool fromFile, bool viewer = false) {
    auto config = box.NewConfig();
    config->LoadConfigTervane2004(kRoot, fromFile, box.settingsFile.string(), viewer);
    return config;
}

// Reduces the presets to pairs of name and flag text, so whole lists compare in order.
std::vector<std::pair<std::string, std::string>> Presets(const t_configConfVisu& visu) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const t_configVisu& v : visu.configArray) out.emplace_back(v.nom, tv::ConfigVisuFlagsText(v));
    return out;
}

// Ten clear flags that pad the 30-character default strings to the 40 flags a preset holds.
const std::string kTen(10, '0');

class DisplayPresetsStore : public testing::TestWithParam<bool> {};

TEST_P(DisplayPresetsStore, FirstStartGivesTheDefaultPresets) {
    ConfigSandbox box;
    const auto holder = Load(box, GetParam());
    const t_configConfVisu& visu = holder->f_config.confVisu;
    // -1: no preset is current on a first start.
    EXPECT_EQ(visu.visuConfigEnCour, -1);
    EXPECT_EQ(Presets(visu), (std::vector<std::pair<std::string, std::string>>{
                                 {"Final", "110010000000010111000111101011" + kTen},
                                 {"Mesh", "101100001000000100000001100010" + kTen},
                                 {"Mould", "101010001100000000000111101010" + kTen},
                                 {"Panel check", "000010000000000000000001110010" + kTen},
                                 {"Skeleton", "101010001000000000000111101010" + kTen},
                             }));
    // A fresh sandbox for the viewer load. The viewer edition gets four presets: its Final also
    // sets flag 14 (counting from 0), and Selected sail stands where Mesh and Panel check were.
    ConfigSandbox viewerBox;
    EXPECT_EQ(Presets(Load(viewerBox, GetParam(), true)->f_config.confVisu),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Final", "110010000000011111000111101011" + kTen},
                  {"Mould", "101010001100000000000111101010" + kTen},
                  {"Skeleton", "101010001000000000000111101010" + kTen},
                  {"Selected sail", "010010000000011111000110000011" + kTen},
              }));
}

// Flags a short preset string does not reach: 28 set below 29 characters,
// 29 copied from 17 below 30, 36 set below 37; the rest beyond the string clear.
TEST_P(DisplayPresetsStore, ShortPresetsAreCompleted) {
    // Length 29 with flag 17 set, so the copy into flag 29 is visible.
    const std::string base29 = "10000000000000000100000000000";  // flag 17 set
    const struct {
        std::string stored;
        std::string expected;
    } cases[] = {
        {"10", "1000000000000000000000000000100000001000"},
        {base29, base29 + "1000000100" + "0"},
        {base29 + "0", base29 + "0" + "0000001000"},
        {base29 + "0" + "111111", base29 + "0" + "111111" + "100" + "0"},
        {base29 + "0" + "1111111", base29 + "0" + "1111111" + "000"},
        {std::string(45, '1'), std::string(40, '1')},
        {"1x1 12", "1010000000000000000000000000100000001000"},
    };
    // Trace of base29: length 29 is not below 29, so flag 28 stays as read (0). It is below 30, so
    // flag 29 copies flag 17 (1). It is below 37, so flag 36 is set. Flags 30 to 35 and 37 to 39
    // lie beyond the string and clear. A 45-character string is cut to 40.
    for (const auto& c : cases) {
        ConfigSandbox box;
        box.Put(GetParam(), "VisuConfig", "P", "CheckBoxesFlags", c.stored);
        // Read only when a preset is too short: its presets would replace the list.
        box.Put(GetParam(), "VisuConfigBackup1", "From backup", "CheckBoxesFlags", "1");
        const auto holder = Load(box, GetParam());
        const t_configConfVisu& visu = holder->f_config.confVisu;
        ASSERT_EQ(visu.configArray.size(), 1u) << c.stored;
        // Stored strings under 29 characters send the load to the backup. For them only the
        // backup's preset is checked, and their expected text goes unused.
        const bool fromBackup = c.stored.size() < 29;
        if (fromBackup) {
            // The backup's single 1 completes to flags 0, 28 and 36 set; flag 29 copies the clear
            // flag 17.
            EXPECT_EQ(Presets(visu)[0],
                      std::make_pair(std::string("From backup"),
                                     std::string("1000000000000000000000000000100000001000")));
            continue;
        }
        EXPECT_EQ(Presets(visu)[0], std::make_pair(std::string("P"), c.expected)) << c.stored;
    }
}

// The backup copy is read when a preset is shorter than 29 flags; its
// presets take flags 28 to 39 from the fixed completion whatever their length.
TEST_P(DisplayPresetsStore, TooShortPresetSendsTheLoadToTheBackup) {
    ConfigSandbox box;
    const bool file = GetParam();
    box.Put(file, "VisuConfig", "A", "CheckBoxesFlags", std::string(40, '1'));
    box.Put(file, "VisuConfig", "B", "CheckBoxesFlags", "10");
    box.Put(file, "VisuConfigBackup1", "Long", "CheckBoxesFlags", std::string(40, '1'));
    box.Put(file, "VisuConfigBackup1", "Short", "CheckBoxesFlags", "");
    const auto holder = Load(box, file);
    const t_configConfVisu& visu = holder->f_config.confVisu;
    // Trace: Long keeps flags 0 to 27, gets 28 set, 29 copied from flag 17 (1), 30 to 35 clear and
    // 36 set. Short has no flags, so 28 is set and 29 copies the clear flag 17. Presets A and B
    // are dropped.
    EXPECT_EQ(Presets(visu), (std::vector<std::pair<std::string, std::string>>{
                                 {"Long", std::string(28, '1') + "11" + "000000" + "1" + "000"},
                                 {"Short", std::string(28, '0') + "10" + "000000" + "1" + "000"},
                             }));
}

// When the backup holds no preset either, the presets just read are kept
// (completed) rather than replaced by the defaults.
TEST_P(DisplayPresetsStore, EmptyBackupKeepsTheUsersPresets) {
    ConfigSandbox box;
    const bool file = GetParam();
    // The empty sub-key name addresses a value of the group itself: the current preset index,
    // which loads as 1.
    box.Put(file, "VisuConfig", "", "indexVisuConfEnCour", "1");
    box.Put(file, "VisuConfig", "Mine", "CheckBoxesFlags", "10");
    box.Put(file, "VisuConfig", "Other", "CheckBoxesFlags", std::string(40, '0'));
    const auto holder = Load(box, file);
    const t_configConfVisu& visu = holder->f_config.confVisu;
    EXPECT_EQ(visu.visuConfigEnCour, 1);
    EXPECT_EQ(Presets(visu), (std::vector<std::pair<std::string, std::string>>{
                                 {"Mine", "1000000000000000000000000000100000001000"},
                                 {"Other", std::string(40, '0')},
                             }));
}

// Saving writes each preset as 40 flags and writes the same presets and index into
// VisuConfigBackup1; loading back gives the list and index unchanged.
TEST_P(DisplayPresetsStore, SavedPresetsReadBackWithFortyFlags) {
    ConfigSandbox box;
    const bool file = GetParam();
    auto config = box.NewConfig();
    t_configVisu a, b;
    InitConfigVisuFromFlags(a, "A", "0000000000000000000000000000000000000001");
    InitConfigVisuFromFlags(b, "b", "1");
    config->f_config.confVisu = {{a, b}, 7};  // the index is not checked against the list
    config->SaveConfigTervane2004(kRoot, file, box.settingsFile.string());
    // b was built from a single flag, yet it is written as 40 characters.
    EXPECT_EQ(box.StoredText(file, "VisuConfig", "b", "CheckBoxesFlags"), "1" + std::string(39, '0'));
    EXPECT_EQ(box.StoredText(file, "VisuConfigBackup1", "A", "CheckBoxesFlags"), tv::ConfigVisuFlagsText(a));
    EXPECT_EQ(box.StoredText(file, "VisuConfigBackup1", "", "indexVisuConfEnCour"), "7");
    const auto holder = Load(box, file);
    const t_configConfVisu& loaded = holder->f_config.confVisu;
    EXPECT_EQ(loaded, config->f_config.confVisu);
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, DisplayPresetsStore, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

// The presets are erased before they are written; the backup is written over.
TEST(DisplayPresetsRegistry, RemovedPresetsStayOnlyInTheBackup) {
    // Registry only: the save erases VisuConfig before writing, so a preset no longer in the list
    // disappears there. VisuConfigBackup1 is written over, so it keeps Removed beside the new
    // Kept.
    ConfigSandbox box;
    box.Put(false, "VisuConfig", "Removed", "CheckBoxesFlags", std::string(40, '1'));
    box.Put(false, "VisuConfigBackup1", "Removed", "CheckBoxesFlags", std::string(40, '1'));
    auto config = box.NewConfig();
    t_configVisu kept;
    InitConfigVisuFromFlags(kept, "Kept", "01");
    config->f_config.confVisu = {{kept}, 0};
    config->SaveConfigTervane2004(kRoot, false, "");
    // StoredText reports an absent value as <missing>.
    EXPECT_EQ(box.StoredText(false, "VisuConfig", "Removed", "CheckBoxesFlags"), "<missing>");
    EXPECT_EQ(box.StoredText(false, "VisuConfigBackup1", "Removed", "CheckBoxesFlags"), std::string(40, '1'));
    EXPECT_EQ(box.StoredText(false, "VisuConfigBackup1", "Kept", "CheckBoxesFlags"),
              tv::ConfigVisuFlagsText(kept));
}

// Flags beyond the given string are cleared even when they were set before, and the character 2
// reads as a clear flag.
TEST(InitConfigVisuFromFlags, ClearsFlagsBeyondTheString) {
    t_configVisu visu;
    visu.configFlags.fill(true);
    InitConfigVisuFromFlags(visu, "N", "1012");
    EXPECT_EQ(visu.nom, "N");
    EXPECT_EQ(tv::ConfigVisuFlagsText(visu), "1010" + std::string(36, '0'));
}

}  // namespace
