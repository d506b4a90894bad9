// A first start: nothing stored anywhere gives every default.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "config/config_groups.h"
#include "config_test_environment.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

// The parameter picks the back end: true loads from the settings file at box.settingsFile, false
// from the sandbox registry, as the suite names given at the instantiation show.
class ConfigDefaults : public testing::TestWithParam<bool> {};

TEST_P(ConfigDefaults, EmptyStoreGivesTheDefaults) {
    ConfigSandbox box;
    auto config = box.NewConfig();
    // The final false loads as the full edition; with true the default temporary folder moves to
    // the viewer's own (see ViewerEditionTakesItsOwnTemporaryFolder).
    config->LoadConfigTervane2004(kRoot, GetParam(), box.settingsFile.string(), false);
    const t_configMisc& m = config->f_config.Misc;
    EXPECT_TRUE(m.AutoSaveSails);
    EXPECT_FALSE(m.AutoSaveRig);
    EXPECT_EQ(m.AutoSaveTimeInterval, 60);
    EXPECT_EQ(m.RecentFilesNumber, 10);
    EXPECT_EQ(m.TWO, 1);
    EXPECT_TRUE(m.ShowTWO);
    EXPECT_TRUE(m.UseOldStyleDialogs);
    EXPECT_TRUE(m.AddProjectFolderToQuickAccess);
    EXPECT_TRUE(m.BackUpSettingsInRegistry);
    EXPECT_FALSE(m.InvertMouseWheelZoom);
    EXPECT_EQ(m.UndoLevel, 10);
    EXPECT_EQ(m.ReelTypeFile, rtSingle);
    EXPECT_FLOAT_EQ(m.PrintoutDrawingScale, 1.0f);
    EXPECT_FLOAT_EQ(m.DXFExportScaleFactor, 1.0f);
    EXPECT_EQ(m.DefaultExportParamNbSlices, 50);
    EXPECT_EQ(m.MouldEditorUnitAngle, 1);
    EXPECT_EQ(m.Color3DPtSelector, 32768);
    EXPECT_EQ(m.SailIdentSeparator, "_");
    EXPECT_FLOAT_EQ(m.PrimaryMonitorScaleFactor, -1.0f);  // not stored: the constructor's

    const t_configPaths& p = config->f_config.Paths;
    const std::string& exe = box.exeFolder;
    // Each row holds a reference to the loaded field, so the loop compares what the load produced.
    // The relative names are appended to exe with no separator of their own. PanelEditor follows
    // the family-folder rule of PanelEditorBesideTheFamilyFolder. FSIToolsFolder and
    // DXFLogosFolder only come from a stored Export or Materials path, so with nothing stored they
    // stay empty.
    const struct {
        const std::string& field;
        std::string expected;
    } paths[] = {
        {p.PanelEditor, (box.dir / "Programs").string() + "/Nalt2000/Nalt2000.exe"},
        {p.MaterialsFile, exe + "Elements/Materials.csv"},
        {p.BattenLengthsFile, exe + "Elements/BattenLengths.dat"},
        {p.ProductionDetailsTemplatesFile, exe + "Elements/ProdDetailsTemplate.bdt"},
        {p.MRulesPath, exe + "Measurement Rules/"},
        {p.ERulesPath, exe + "Evolution Rules/"},
        {p.ModelsPath, exe + "ShapeMoulds/"},
        {p.ProjectsPath, exe + "Projects/"},
        {p.ExportPath, ""},
        {p.GlobalLayoutPath, exe + "Layouts/Global/"},
        {p.SeamsLayoutPath, exe + "Layouts/Panels/"},
        {p.ProductionDetailsLayoutPath, exe + "Layouts/ProductionDetails/"},
        {p.RigGroupsPath, exe + "RigGroups/"},
        {p.FibresFile, exe + "Elements/Fibres.csv"},
        {p.StringerHeadFibresMixFile, exe + "Elements/StringerHeadFibresMix.csv"},
        {p.ExportedFilesPath, exe + "Output/"},
        {p.TempFolder, box.documents + "/Tervane/Temp/"},
        {p.FSIToolsFolder, ""},
        {p.DXFLogosFolder, ""},
        {p.FSILibraryFile, exe + "Elements/FSILibrary.xml"},
        {p.TapesFile, exe + "Elements/Tapes.xls"},
        {p.LastTWPickingFile, ""},
    };
    for (const auto& c : paths) EXPECT_EQ(c.field, c.expected);
    // The default temporary folder must exist after the load, not merely be named.
    EXPECT_TRUE(std::filesystem::is_directory(p.TempFolder));
    EXPECT_TRUE(p.UseProjectLibraryFiles);
    EXPECT_FALSE(p.DefaultExportPathIsProjectFolder);

    const t_confWindows& w = config->f_config.confWindows;
    EXPECT_FALSE(w.reset);
    EXPECT_TRUE(config->f_config.listConfWindows.empty());
    // With no placement stored, every slot equals {true, -1, -1, -1, -1, 0}; streaming
    // slot.section names any slot that differs.
    for (const tv::WindowSlot& slot : tv::WindowSlots())
        EXPECT_EQ(w.*slot.field, (t_configWindow{true, -1, -1, -1, -1, 0})) << slot.section;
}

// Runs each ConfigDefaults case once per back end. The parameter becomes the suffix Registry or
// SettingsFile.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, ConfigDefaults, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

// Registry back end with an empty settings path: the load alone must leave the five group keys
// present, each without values or sub-keys, so reading defaults writes nothing into them.
TEST(ConfigDefaultsRegistry, LoadCreatesTheGroupKeysEmpty) {
    ConfigSandbox box;
    box.NewConfig()->LoadConfigTervane2004(kRoot, false, "", false);
    // The assertion stops the test before a missing product key would be dereferenced.
    const tv::RegistryKey* root = box.hive->Root().Descend({"Software", "qzm", "Tervane2K"}, false);
    ASSERT_NE(root, nullptr);
    for (const char* key : {"Misc", "Path", "StarterTervane", "Windows", "WindowsConfigs"}) {
        const tv::RegistryKey* k = root->FindSubKey(key);
        ASSERT_NE(k, nullptr) << key;
        EXPECT_TRUE(k->Values().empty() && k->SubKeys().empty()) << key;
    }
}

// With the viewer flag set, the default temporary folder is TervaneViewer/Temp under the documents
// folder instead of Tervane/Temp.
TEST(ConfigDefaultsFile, ViewerEditionTakesItsOwnTemporaryFolder) {
    ConfigSandbox box;
    auto config = box.NewConfig();
    config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), true);
    EXPECT_EQ(config->f_config.Paths.TempFolder, box.documents + "/TervaneViewer/Temp/");
}

// Each stored value feeds another default. MouldEditorVert -1 sets the stacked-profiles mode.
// Export /exports gives FSIToolsFolder /exports/ with a separator added. The folder of Materials,
// /lib/, gives DXFLogosFolder and the templates file. The starter's Install folder gives the
// batten lengths file.
TEST(ConfigDefaultsFile, DefaultsThatComeFromOtherFields) {
    ConfigSandbox box;
    box.Put(true, "Misc", "MouldEditor", "MouldEditorVert", "-1");
    box.Put(true, "Path", "Folders", "Export", "/exports");
    box.Put(true, "Path", "ConfigFiles", "Materials", "/lib/Materials.csv");
    box.Put(true, "Path", "Folders", "TempFolder", box.dir.path().string());
    box.Put(true, "StarterTervane", "Path", "Install", "/opt/Tervane/Starter");
    auto config = box.NewConfig();
    // Set before the load, because PanelEditor is derived from the executable folder while
    // loading: /opt/TervaneSuite/bin/ is cut before Tervane to /opt/.
    config->environment().executableFolder = "/opt/TervaneSuite/bin/";
    config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false);
    EXPECT_TRUE(config->f_config.Misc.MouldEditorModeStackedProfiles);
    const t_configPaths& p = config->f_config.Paths;
    EXPECT_EQ(p.FSIToolsFolder, "/exports/");
    EXPECT_EQ(p.DXFLogosFolder, "/lib/");
    EXPECT_EQ(p.ProductionDetailsTemplatesFile, "/lib/ProdDetailsTemplate.bdt");
    EXPECT_EQ(p.BattenLengthsFile, "/opt/Tervane/Starter/Elements/BattenLengths.dat");
    EXPECT_EQ(p.PanelEditor, "/opt/Nalt2000/Nalt2000.exe");
    // An existing writable temporary folder is kept (with its separator) and
    // the write test leaves nothing behind.
    EXPECT_EQ(p.TempFolder, box.dir.path().string() + "/");
    EXPECT_FALSE(std::filesystem::exists(box.dir / "TWTestWrite.txt"));
}

// The panel editor lies beside the family's folder: the executable's folder
// cut before its first "Tervane", or nothing of it when the word is absent.
TEST(ConfigDefaultsFile, PanelEditorBesideTheFamilyFolder) {
    // Trace of the first row: the first Tervane in /opt/TervaneSuite/bin/ starts at index 5, so
    // /opt/ is kept and Nalt2000/Nalt2000.exe appended. In the second row the earlier of the two
    // matches wins.
    const struct {
        const char* exeFolder;
        const char* expected;
    } cases[] = {
        {"/opt/TervaneSuite/bin/", "/opt/Nalt2000/Nalt2000.exe"},
        {"/a/Tervane/b/Tervane/", "/a/Nalt2000/Nalt2000.exe"},
        {"/usr/local/bin/", "Nalt2000/Nalt2000.exe"},
        {"/opt/tervane/", "Nalt2000/Nalt2000.exe"},  // the word is matched with its case
    };
    // A fresh sandbox per case, so no case sees what an earlier load stored or created.
    for (const auto& c : cases) {
        ConfigSandbox box;
        auto config = box.NewConfig();
        config->environment().executableFolder = c.exeFolder;
        config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false);
        EXPECT_EQ(config->f_config.Paths.PanelEditor, c.expected) << c.exeFolder;
    }
}

TEST(ConfigDefaultsFile, UnusableTemporaryFolderIsReplaced) {
    ConfigSandbox box;
    tv::test::WriteFileBytes(box.dir / "plain-file", "x");
    // A path that does not exist and a path naming a plain file are both rejected and replaced by
    // the documents default.
    for (const std::string& stored : {(box.dir / "missing").string(), (box.dir / "plain-file").string()}) {
        box.Put(true, "Path", "Folders", "TempFolder", stored);
        auto config = box.NewConfig();
        config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false);
        EXPECT_EQ(config->f_config.Paths.TempFolder, box.documents + "/Tervane/Temp/") << stored;
        // What the next save writes is the replacement.
        config->SaveConfigTervane2004(kRoot, true, box.settingsFile.string());
        EXPECT_EQ(box.StoredText(true, "Path", "Folders", "TempFolder"), box.documents + "/Tervane/Temp/");
    }
}

TEST(ConfigDefaultsFile, WriteTestNeverTouchesAFileItDidNotCreate) {
    ConfigSandbox box;
    const std::filesystem::path temp = box.dir / "temp";
    std::filesystem::create_directories(temp);
    // A user's file of the probe's old fixed name, and a folder of that name.
    tv::test::WriteFileBytes(temp / "TWTestWrite.txt", "user data");
    std::filesystem::create_directories(box.dir / "other" / "TWTestWrite.txt");
    // temp holds a user's file with the probe's old name, and other holds a folder of that name;
    // either folder must still be accepted as the temporary folder.
    for (const std::filesystem::path& folder : {temp, box.dir / "other"}) {
        box.Put(true, "Path", "Folders", "TempFolder", folder.string());
        auto config = box.NewConfig();
        config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false);
        EXPECT_EQ(config->f_config.Paths.TempFolder, folder.string() + "/");
        // Each folder still holds exactly its one entry afterwards: the probe left nothing of its
        // own and did not remove or replace the existing entry.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << folder;
    }
    // The user's file keeps its bytes, so the probe did not write into it.
    EXPECT_EQ(tv::test::ReadFileBytes(temp / "TWTestWrite.txt"), "user data");
}

TEST(ConfigDefaultsFile, ReadOnlyTemporaryFolderIsReplaced) {
    // The superuser can write into a folder without write permission, so the replacement could not
    // be observed.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ConfigSandbox box;
    const std::filesystem::path locked = box.dir / "locked";
    std::filesystem::create_directories(locked);
    // Read and search only: the folder exists and can be listed, but the load's write test fails
    // in it.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    box.Put(true, "Path", "Folders", "TempFolder", locked.string());
    auto config = box.NewConfig();
    config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false);
    // Write permission comes back before any check, so the folder is not left locked whatever the
    // checks report.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(config->f_config.Paths.TempFolder, box.documents + "/Tervane/Temp/");
}

// Stored values below 30, negative ones included, load as 30, and 30 and above are kept. The save
// then writes the clamped value, so a stored 10 comes back as 30.
TEST(ConfigDefaultsFile, AutoSaveIntervalIsAtLeastThirty) {
    const struct {
        const char* stored;
        int loaded;
    } cases[] = {{"10", 30}, {"29", 30}, {"30", 30}, {"45", 45}, {"-5", 30}};
    for (const auto& c : cases) {
        ConfigSandbox box;
        box.Put(true, "Misc", "Autosave", "TimeInterval", c.stored);
        auto config = box.NewConfig();
        config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false);
        EXPECT_EQ(config->f_config.Misc.AutoSaveTimeInterval, c.loaded) << c.stored;
        config->SaveConfigTervane2004(kRoot, true, box.settingsFile.string());
        EXPECT_EQ(box.StoredText(true, "Misc", "Autosave", "TimeInterval"), std::to_string(c.loaded));
    }
}

}  // namespace
