/*
 * Checks how user-dirs entries are parsed and how folder lookup reads the user-dirs file under
 * XDG_CONFIG_HOME, falling back to HOME when the file or its entry is missing.
 */
#include "platform/special_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/temp_dir.h"

TEST(SpecialFolders, ParsesUserDirsEntries) {
    // A leading $HOME is replaced by the home passed as the third argument, and a trailing slash
    // is dropped. An unquoted value or a quoted relative one gives an empty result, as does an
    // absent key or one that only begins a present key.
    const std::string text =
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\n"
        "XDG_PICTURES_DIR=\"/data/photos\"\n"
        "XDG_MUSIC_DIR=relative\n"
        "XDG_VIDEOS_DIR=\"relative\"\n";
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"XDG_DESKTOP_DIR", "/home/u/Desktop"},
        {"XDG_DOCUMENTS_DIR", "/home/u/Dokumente"},
        {"XDG_PICTURES_DIR", "/data/photos"},
        {"XDG_MUSIC_DIR", ""},
        {"XDG_VIDEOS_DIR", ""},
        {"XDG_DOCUMENTS", ""},
        {"XDG_TEMPLATES_DIR", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::ParseUserDirsEntry(text, c.key, "/home/u"), c.value) << c.key;
}

TEST(SpecialFolders, DocumentsFolderFollowsTheUserDirsFileElseHome) {
    // Both variables must be set before this test runs, since each one seeds a path.
    const std::filesystem::path home = std::getenv("HOME");
    const std::filesystem::path config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dirs = config / "user-dirs.dirs";
    // With the file gone, the first lookup finds no entry and Documents falls back to HOME.
    std::filesystem::remove(dirs);
    EXPECT_EQ(tv::UserFolderPath(tv::UserFolder::Documents), home);
    tv::test::WriteFileBytes(dirs, "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(tv::UserFolderPath(tv::UserFolder::Documents), home / "Docs");
    // The written file has no Desktop entry, so Desktop falls back to HOME, while AppData is the
    // config folder itself.
    EXPECT_EQ(tv::UserFolderPath(tv::UserFolder::Desktop), home);
    EXPECT_EQ(tv::UserFolderPath(tv::UserFolder::AppData), config);
    std::filesystem::remove(dirs);
    EXPECT_FALSE(tv::ExecutableFolder().empty());
}
