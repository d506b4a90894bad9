/*
 * Checks that dossier_special returns the documents folder named on the first line of
 * DocFolder.txt in the given executable folder when that folder exists, and the home folder
 * otherwise. The line may carry a UTF-8 or UTF-16 byte-order mark, surrounding blanks and a
 * trailing separator. A FIFO, a folder, a link to a device or a file over a megabyte counts as no
 * override.
 */
#include "foundation/special_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;
using tv::test::TempDir;
using tv::test::WriteFileBytes;

namespace {
// Appends a zero byte after each character, which gives UTF-16 little endian for ASCII text.
std::string Utf16Le(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}
}  // namespace

TEST(DossierSpecial, DocFolderFileRedirectsTheDocumentsFolder) {
    // HOME is both the default documents folder and the fallback for every rejected file here.
    const std::string home = std::getenv("HOME");
    TempDir exeDir;
    TempDir docs;
    fs::create_directory(docs / "My Studies");
    const std::string target = (docs / "My Studies").string();
    struct Case {
        std::string content;
        std::string expected;
    };
    const Case cases[] = {
        {"", home},                                                        // empty file
        {"  " + target + "/ \r\nsecond line\r\n", target},                 // trimmed, no trailing separator
        {"\xEF\xBB\xBF" + target + "\n", target},                          // with a byte-order mark
        {(docs / "missing").string() + "\n", home},                        // a missing folder: fall back
        {"\n" + target + "\n", home},                                      // only the first line counts
        {std::string("\xFF\xFE", 2) + Utf16Le(target + "\r\nx"), target},  // UTF-16 with its mark
    };
    for (const auto& c : cases) {
        WriteFileBytes(exeDir / "DocFolder.txt", c.content);
        EXPECT_EQ(dossier_special(tv::kFolderDocuments, exeDir.path()), c.expected) << c.content;
    }
    // The redirection is for the documents folder only.
    EXPECT_EQ(dossier_special(tv::kFolderDesktop, exeDir.path()), home);
    fs::remove(exeDir / "DocFolder.txt");
    EXPECT_EQ(dossier_special(tv::kFolderDocuments, exeDir.path()), home);
    EXPECT_EQ(dossier_special(tv::kFolderDocuments), home);
    // The application data folder follows XDG_CONFIG_HOME, and an unknown folder id gives an empty
    // string.
    EXPECT_EQ(dossier_special(tv::kFolderAppData), std::string(std::getenv("XDG_CONFIG_HOME")));
    EXPECT_EQ(dossier_special(12345), "");
}

TEST(DossierSpecial, DocFolderFileThatCannotBeReadIsNoOverride) {
    const std::string home = std::getenv("HOME");
    TempDir docs;
    const std::string target = docs.path().string();
    struct Case {
        const char* what;
        void (*make)(const fs::path& file, const std::string& target);
    };
    const Case cases[] = {
        // Opened as a stream, a FIFO without a writer hung the program at start.
        {"a FIFO", [](const fs::path& f, const std::string&) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& f, const std::string&) { fs::create_directory(f); }},
        {"a link to a device",
         [](const fs::path& f, const std::string&) { fs::create_symlink("/dev/zero", f); }},
        {"beyond a megabyte",
         [](const fs::path& f, const std::string& t) {
             WriteFileBytes(f, t + "\n" + std::string(1 << 20, '#'));
         }},
    };
    for (const Case& c : cases) {
        TempDir exeDir;
        // Each case gets a fresh executable folder, so the FIFO or folder made for one case cannot
        // affect the next.
        c.make(exeDir / "DocFolder.txt", target);
        EXPECT_EQ(dossier_special(tv::kFolderDocuments, exeDir.path()), home) << c.what;
    }
    // Below the limit, a long file still gives its first line.
    TempDir exeDir;
    // 500000 bytes of filler stay under the megabyte limit that rejected the case above.
    WriteFileBytes(exeDir / "DocFolder.txt", target + "\n" + std::string(500000, '#'));
    EXPECT_EQ(dossier_special(tv::kFolderDocuments, exeDir.path()), target);
}
