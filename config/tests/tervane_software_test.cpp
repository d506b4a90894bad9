/*
 * Exercises the application-wide settings object: backup names built from an injected clock, the
 * settings file location chosen by edition, and saving and loading between the documents folder,
 * the executable folder and the registry. Further tests cover locating an external optimiser tool,
 * preparing file dialogs through a places bar or a bookmarks file, and the single global instance.
 * Each test builds its objects over a ConfigSandbox, whose documents and executable folders and
 * captured reports and messages the assertions inspect.
 */
#include "config/tervane_software.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/file_bookmarks.h"

#include "config/tests/config_test_environment.h"

namespace fs = std::filesystem;
using tv::test::ConfigSandbox;
using tv::test::kRoot;

namespace {

// Builds a vision-edition object whose clock always returns the same moment, so the backup names
// below are predictable.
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

// Counts .xmlbak files directly in the folder, not in its sub-folders.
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
    // Without the second flag the backup name carries only year and month, which gives one backup
    // per month. With it, the name carries the full date and time. Both replace .xml with .xmlbak
    // after a space and the stamp.
    EXPECT_EQ(s.GetConfigBackupFileName("/d/ZIDeduri/cnfZIDeduri.xml", false),
              "/d/ZIDeduri/cnfZIDeduri 2026-03.xmlbak");
    EXPECT_EQ(s.GetConfigBackupFileName("/d/ZIDeduri/cnfZIDeduri.xml", true),
              "/d/ZIDeduri/cnfZIDeduri 2026-03-12 07-05-09.xmlbak");
    EXPECT_EQ(s.DocumentsSettingsPath(), box.documents + "/ZIDeduri/cnfZIDeduri.xml");
    s.f_viewerEdition = true;  // takes precedence
    EXPECT_EQ(s.DocumentsSettingsPath(), box.documents + "/TervaneViewer/cnfViewer.xml");
    s.f_viewerEdition = s.f_visionEdition = false;
    // With neither edition flag set, the generic Tervane folder and cnf.xml are used.
    EXPECT_EQ(s.DocumentsSettingsPath(), box.documents + "/Tervane/cnf.xml");
}

// A first save writes the documents file. Each of two later loads names the same monthly backup,
// so the folder ends with exactly one.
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
        // Loading derives ExportPath from ExportedFilesPath with a separator appended, "/exports"
        // to "/exports/". The project folder comes from the last opened file's folder,
        // "/photos/boat/".
        EXPECT_EQ(s.f_configuration.f_config.Paths.ExportPath, "/exports/");
        EXPECT_EQ(s.f_projectFolder, "/photos/boat/");
        EXPECT_EQ(s.f_registryPath, kRoot);
    }
    EXPECT_TRUE(fs::exists(folder / "cnfZIDeduri 2026-03.xmlbak"));
    EXPECT_EQ(CountBackups(folder), 1);
}

// When the documents file is not XML, loading falls back to what was saved in the registry and
// keeps the bad file as a backup. The problem goes out as one report, not a message.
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
    // A failure backup uses the full date-and-time name, not the monthly one.
    EXPECT_TRUE(fs::exists(folder / "cnfZIDeduri 2026-03-12 07-05-09.xmlbak"));
    EXPECT_TRUE(box.messages.empty());
    // The report names the file and the byte where reading stopped; the
    // reader's message itself carries neither.
    ASSERT_EQ(box.reports.size(), 1u);
    const std::string& report = box.reports[0];
    EXPECT_NE(report.find("\"" + (folder / "cnfZIDeduri.xml").string() + "\" could not be read at byte "),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Settings file is not well-formed XML"), std::string::npos) << report;
}

// A settings file beside the executable is read when the documents folder has none. Saving on exit
// then writes it to the documents folder.
TEST(TervaneSoftware, FileBesideExecutableIsReadAndExitSaveWritesDocuments) {
    ConfigSandbox box;
    {
        t_TervaneSoftware s = VisionSoftware(box);
        s.f_configuration.f_config.Paths.LastOpenedFile = "/x/y.jpg";
        ASSERT_TRUE(s.SaveConfig(kRoot));
    }
    const fs::path docFile = fs::path(box.documents) / "ZIDeduri" / "cnfZIDeduri.xml";
    // Moving the file leaves the documents folder without it.
    fs::rename(docFile, fs::path(box.exeFolder) / "cnfZIDeduri.xml");
    t_TervaneSoftware s = VisionSoftware(box);
    s.LoadConfig(kRoot);
    EXPECT_EQ(s.f_configuration.f_config.Paths.LastOpenedFile, "/x/y.jpg");
    s.SaveConfigOnExit();
    EXPECT_TRUE(fs::exists(docFile));
}

// Saving still succeeds and writes the documents file when the registry backup cannot be written.
// The registry failure shows up only as a report.
TEST(TervaneSoftware, FailedRegistryBackupStillWritesTheFile) {
    ConfigSandbox box;
    // The registry file's folder is a plain file: the registry cannot be written.
    const fs::path blocker = box.dir / "blocker";
    tv::test::WriteFileBytes(blocker, "x");
    tv::ConfigEnvironment env = box.Environment();
    // The hive's file path runs through a regular file, so creating registry.txt must fail.
    env.registry = std::make_shared<tv::RegistryHive>(blocker / "registry.txt");
    t_TervaneSoftware s(env);
    s.f_visionEdition = true;
    s.f_configuration.f_config.Misc.BackUpSettingsInRegistry = true;
    EXPECT_TRUE(s.SaveConfig(kRoot));
    EXPECT_TRUE(fs::exists(fs::path(box.documents) / "ZIDeduri" / "cnfZIDeduri.xml"));
    EXPECT_FALSE(box.reports.empty());
}

// The optimiser is found as Kelmaro.exe either in a KelmaroTools sub-folder of the tools folder or
// directly in the tools folder. An empty sub-folder alone is not enough.
TEST(TervaneSoftware, LocatesOptimiserInEitherFolder) {
    ConfigSandbox box;
    t_TervaneSoftware s(box.Environment());
    const fs::path tools = box.dir / "tools";
    fs::create_directories(tools / "KelmaroTools");
    s.f_configuration.f_config.Paths.FSIToolsFolder = tools.string();
    // Each call checks the disk again and overwrites f_optimiserFound.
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

namespace {

// Reads the whole file as raw bytes, with no line-ending translation.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// With old-style dialogs, preparing fills the places bar with the folder to open first and the
// root last, and unpreparing empties it. PreparedFileDialog does both around its scope.
TEST(TervaneSoftwareFileDialog, PlacesBarOffersTheProjectFolderWhileTheDialogIsOpen) {
    ConfigSandbox box;
    t_TervaneSoftware s = VisionSoftware(box);
    auto& cfg = s.f_configuration.f_config;
    cfg.Misc.UseOldStyleDialogs = true;
    const fs::path photos = box.dir / "photos";
    fs::create_directories(photos);
    std::ofstream(photos / "a.twv") << "x";
    cfg.Paths.LastOpenedOrSavedFile = (photos / "a.twv").string();
    cfg.Paths.ProjectsPath = "/projects";

    // No project folder: the folder of the last file, with its separator.
    {
        tv::PreparedFileDialog dialog(s);
        ASSERT_FALSE(s.f_placesBar.empty());
        // The folder of the last opened or saved file, with a trailing separator, is used when
        // there is no project folder.
        EXPECT_EQ(s.f_placesBar.front(), photos.string() + "/");
        EXPECT_EQ(s.f_placesBar.back(), "/");
    }
    EXPECT_TRUE(s.f_placesBar.empty());

    // A project folder takes priority over the last file's folder and is used as given.
    s.f_projectFolder = box.documents;
    s.PrepareFileDialog();
    EXPECT_EQ(s.f_placesBar.front(), box.documents);
    s.UnPrepareFileDialog();

    // Neither a project folder nor an existing last file: the projects path, unchecked.
    s.f_projectFolder = "  ";
    cfg.Paths.LastOpenedOrSavedFile = (photos / "gone.twv").string();
    EXPECT_EQ(s.FileDialogFolder(), "/projects");
}

// With new-style dialogs and pinning on, preparing appends the project folder's file URL to the
// bookmarks file, and unpreparing removes that line. The folder is kept in f_quickAccessFolder.
TEST(TervaneSoftwareFileDialog, BookmarkIsAddedForTheDialogAndRemovedAfter) {
    ConfigSandbox box;
    t_TervaneSoftware s = VisionSoftware(box);
    auto& cfg = s.f_configuration.f_config;
    cfg.Misc.UseOldStyleDialogs = false;
    cfg.Misc.AddProjectFolderToQuickAccess = true;
    s.f_bookmarksFile = box.dir / "gtk-3.0" / "bookmarks";
    const fs::path project = box.dir / "Sail studies" / "é";
    fs::create_directories(project);
    // The bookmark URL drops this trailing separator, and the space and é are percent-encoded as
    // UTF-8 bytes.
    s.f_projectFolder = project.string() + "/";
    const std::string url = tv::FileUrlFromPath(project.string());
    EXPECT_NE(url.find("Sail%20studies/%C3%A9"), std::string::npos);

    s.PrepareFileDialog();
    EXPECT_EQ(ReadText(s.f_bookmarksFile), url + "\n");
    s.UnPrepareFileDialog();
    EXPECT_EQ(ReadText(s.f_bookmarksFile), "");
    EXPECT_EQ(s.f_quickAccessFolder, project.string());

    // A folder the user bookmarked (with a label) stays, and no second line is added.
    const std::string userLines = "file:///home/u/Music\n" + url + "/ Studies\n";
    std::ofstream(s.f_bookmarksFile, std::ios::binary) << userLines;
    {
        tv::PreparedFileDialog dialog(s);
        EXPECT_EQ(ReadText(s.f_bookmarksFile), userLines);
    }
    EXPECT_EQ(ReadText(s.f_bookmarksFile), userLines);

    // Pinning off: nothing is written.
    fs::remove(s.f_bookmarksFile);
    cfg.Misc.AddProjectFolderToQuickAccess = false;
    s.PrepareFileDialog();
    s.UnPrepareFileDialog();
    // With pinning off, the bookmarks file is not even created.
    EXPECT_FALSE(fs::exists(s.f_bookmarksFile));
}

// Unprepare acts on what prepare recorded, not on the current settings, so switching to old-style
// dialogs in between still removes the bookmark.
TEST(TervaneSoftwareFileDialog, UnprepareUndoesWhatPrepareDidEvenIfTheSettingChanged) {
    ConfigSandbox box;
    t_TervaneSoftware s = VisionSoftware(box);
    auto& cfg = s.f_configuration.f_config;
    cfg.Misc.UseOldStyleDialogs = false;
    cfg.Misc.AddProjectFolderToQuickAccess = true;
    s.f_bookmarksFile = box.dir / "bookmarks";
    s.f_projectFolder = box.documents;
    s.PrepareFileDialog();
    ASSERT_NE(ReadText(s.f_bookmarksFile), "");
    cfg.Misc.UseOldStyleDialogs = true;
    s.UnPrepareFileDialog();
    EXPECT_EQ(ReadText(s.f_bookmarksFile), "");
}

TEST(FileBookmarks, UrlsDecodeAndMalformedLinesAreKept) {
    EXPECT_EQ(tv::PathFromFileUrl("file:///a%20b/c"), "/a b/c");
    for (const char* bad : {"http://x/y", "file://%zz", "file://%2", "file://relative"})
        EXPECT_EQ(tv::PathFromFileUrl(bad), "") << bad;
    tv::test::TempDir dir;
    const fs::path file = dir / "bookmarks";
    std::ofstream(file, std::ios::binary) << "garbage line\r\nfile:///x%ZZ\nfile:///t\n";
    EXPECT_TRUE(tv::RemoveFolderBookmark(file, "/t/"));
    EXPECT_EQ(ReadText(file), "garbage line\r\nfile:///x%ZZ\n");
    EXPECT_FALSE(tv::RemoveFolderBookmark(file, "/t"));
}

// TervaneSoftware() hands out one object for the run. FinishTervaneSoftware frees it, and since
// nothing was loaded nothing is saved.
TEST(TervaneSoftwareGlobal, OneObjectForTheRunFreedAtTheEnd) {
    t_TervaneSoftware* first = &tv::TervaneSoftware();
    EXPECT_EQ(first, &tv::TervaneSoftware());
    EXPECT_TRUE(first->f_registryPath.empty());  // never loaded: nothing is saved
    tv::FinishTervaneSoftware();
    // A second call after the object is freed must do no harm.
    tv::FinishTervaneSoftware();
}
