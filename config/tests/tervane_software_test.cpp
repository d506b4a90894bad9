#include "config/tervane_software.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/tests/config_test_environment.h"

namespace fs = std::filesystem;
using tv::test::ConfigSandbox;
using tv::test::kRoot;

namespace {

t_TervaneSoftware VisionSoftware(ConfigSandbox& box) {
    t_TervaneSoftware s(box.Environment());
    s.f_visionEdition = true;
    s.f_clock = [] {
        tv::DateParts p;
        p.year = 2026, p.month = 3, p.day = 12, p.hour = 7, p.minute = 5, p.second = 9;
        return p;
    };
    return s;
}

int CountBackups(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".xmlbak") ++n;
    return n;
}

}  // namespace

TEST(TervaneSoftware, BackupNamesAndSettingsLocationByEdition) {
    ConfigSandbox box;
    t_TervaneSoftware s = VisionSoftware(box);
    EXPECT_EQ(s.GetConfigBackupFileName("/d/ZIDeduri/cnfZIDeduri.xml", false),
              "/d/ZIDeduri/cnfZIDeduri 2026-03.xmlbak");
    EXPECT_EQ(s.GetConfigBackupFileName("/d/ZIDeduri/cnfZIDeduri.xml", true),
              "/d/ZIDeduri/cnfZIDeduri 2026-03-12 07-05-09.xmlbak");
    EXPECT_EQ(s.DocumentsSettingsPath(), box.documents + "/ZIDeduri/cnfZIDeduri.xml");
    s.f_viewerEdition = true;  // takes precedence
    EXPECT_EQ(s.DocumentsSettingsPath(), box.documents + "/TervaneViewer/cnfViewer.xml");
    s.f_viewerEdition = s.f_visionEdition = false;
    EXPECT_EQ(s.DocumentsSettingsPath(), box.documents + "/Tervane/cnf.xml");
}

TEST(TervaneSoftware, SaveThenTwoStartsMakeOneMonthlyBackup) {
    ConfigSandbox box;
    {
        t_TervaneSoftware s = VisionSoftware(box);
        s.f_configuration.f_config.Paths.LastOpenedFile = "/photos/boat/a.jpg";
        s.f_configuration.f_config.Paths.ExportedFilesPath = "/exports";
        ASSERT_TRUE(s.SaveConfig(kRoot));
    }
    const fs::path folder = fs::path(box.documents) / "ZIDeduri";
    ASSERT_TRUE(fs::exists(folder / "cnfZIDeduri.xml"));
    for (int start = 0; start < 2; ++start) {
        t_TervaneSoftware s = VisionSoftware(box);
        s.LoadConfig(kRoot);
        EXPECT_EQ(s.f_configuration.f_config.Paths.LastOpenedFile, "/photos/boat/a.jpg");
        EXPECT_EQ(s.f_configuration.f_config.Paths.ExportPath, "/exports/");
        EXPECT_EQ(s.f_projectFolder, "/photos/boat/");
        EXPECT_EQ(s.f_registryPath, kRoot);
    }
    EXPECT_TRUE(fs::exists(folder / "cnfZIDeduri 2026-03.xmlbak"));
    EXPECT_EQ(CountBackups(folder), 1);
}

TEST(TervaneSoftware, MalformedFileLeavesFailureBackupAndRegistryIsUsed) {
    ConfigSandbox box;
    {
        auto reg = box.NewConfig();
        reg->f_config.Paths.LastOpenedFile = "/from/registry.jpg";
        reg->SaveConfigTervane2004(kRoot, false, "");
    }
    const fs::path folder = fs::path(box.documents) / "ZIDeduri";
    fs::create_directories(folder);
    tv::test::WriteFileBytes(folder / "cnfZIDeduri.xml", "this is not XML");
    t_TervaneSoftware s = VisionSoftware(box);
    s.LoadConfig(kRoot);
    EXPECT_EQ(s.f_configuration.f_config.Paths.LastOpenedFile, "/from/registry.jpg");
    EXPECT_TRUE(fs::exists(folder / "cnfZIDeduri 2026-03-12 07-05-09.xmlbak"));
    EXPECT_TRUE(box.messages.empty());
    EXPECT_FALSE(box.reports.empty());
}

TEST(TervaneSoftware, FileBesideExecutableIsReadAndExitSaveWritesDocuments) {
    ConfigSandbox box;
    {
        t_TervaneSoftware s = VisionSoftware(box);
        s.f_configuration.f_config.Paths.LastOpenedFile = "/x/y.jpg";
        ASSERT_TRUE(s.SaveConfig(kRoot));
    }
    const fs::path docFile = fs::path(box.documents) / "ZIDeduri" / "cnfZIDeduri.xml";
    fs::rename(docFile, fs::path(box.exeFolder) / "cnfZIDeduri.xml");
    t_TervaneSoftware s = VisionSoftware(box);
    s.LoadConfig(kRoot);
    EXPECT_EQ(s.f_configuration.f_config.Paths.LastOpenedFile, "/x/y.jpg");
    s.SaveConfigOnExit();
    EXPECT_TRUE(fs::exists(docFile));
}

TEST(TervaneSoftware, FailedRegistryBackupStillWritesTheFile) {
    ConfigSandbox box;
    // The registry file's folder is a plain file: the registry cannot be written.
    const fs::path blocker = box.dir / "blocker";
    tv::test::WriteFileBytes(blocker, "x");
    tv::ConfigEnvironment env = box.Environment();
    env.registry = std::make_shared<tv::RegistryHive>(blocker / "registry.txt");
    t_TervaneSoftware s(env);
    s.f_visionEdition = true;
    s.f_configuration.f_config.Misc.BackUpSettingsInRegistry = true;
    EXPECT_TRUE(s.SaveConfig(kRoot));
    EXPECT_TRUE(fs::exists(fs::path(box.documents) / "ZIDeduri" / "cnfZIDeduri.xml"));
    EXPECT_FALSE(box.reports.empty());
}

TEST(TervaneSoftware, LocatesOptimiserInEitherFolder) {
    ConfigSandbox box;
    t_TervaneSoftware s(box.Environment());
    const fs::path tools = box.dir / "tools";
    fs::create_directories(tools / "KelmaroTools");
    s.f_configuration.f_config.Paths.FSIToolsFolder = tools.string();
    s.LocateOptimiserTool();
    EXPECT_FALSE(s.f_optimiserFound);
    tv::test::WriteFileBytes(tools / "KelmaroTools" / "Kelmaro.exe", "");
    s.LocateOptimiserTool();
    EXPECT_TRUE(s.f_optimiserFound);
    fs::remove(tools / "KelmaroTools" / "Kelmaro.exe");
    tv::test::WriteFileBytes(tools / "Kelmaro.exe", "");
    s.LocateOptimiserTool();
    EXPECT_TRUE(s.f_optimiserFound);
}
