#include "foundation/special_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;
using tv::test::TempDir;
using tv::test::WriteFileBytes;

namespace {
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
    EXPECT_EQ(dossier_special(tv::kFolderAppData), std::string(std::getenv("XDG_CONFIG_HOME")));
    EXPECT_EQ(dossier_special(12345), "");
}
