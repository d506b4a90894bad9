#include "foundation/file_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_times.h"
#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;
using tv::test::TempDir;
using tv::test::WriteFileBytes;

namespace {

// root/
//   a.JPG  b.txt  noext  .hidden.jpg
//   sub/  c.jpg  deeper/  d.jpg
//   .git/ e.jpg
//   loop -> root (link to a folder)
class ListingTree : public testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(dir_ / "a.JPG", "a");
        WriteFileBytes(dir_ / "b.txt", "b");
        WriteFileBytes(dir_ / "noext", "n");
        WriteFileBytes(dir_ / ".hidden.jpg", "h");
        fs::create_directories(dir_ / "sub" / "deeper");
        WriteFileBytes(dir_ / "sub" / "c.jpg", "c");
        WriteFileBytes(dir_ / "sub" / "deeper" / "d.jpg", "d");
        fs::create_directories(dir_ / ".git");
        WriteFileBytes(dir_ / ".git" / "e.jpg", "e");
        fs::create_directory_symlink(dir_.path(), dir_ / "loop");
    }

    // Paths relative to the root, in listing order.
    std::vector<std::string> List(const std::string& mask, int attr, bool folders, int depth,
                                  const std::vector<std::string>* ext, bool recursive) {
        std::vector<std::string> out{"kept"};
        lister_fichiers(out, root(), mask, attr, folders, depth, ext, nullptr, recursive);
        EXPECT_EQ(out.front(), "kept");  // appended, not cleared
        std::vector<std::string> rel;
        for (std::size_t i = 1; i < out.size(); ++i) rel.push_back(out[i].substr(root().size() + 1));
        return rel;
    }
    std::string root() const { return dir_.path().string(); }

    TempDir dir_;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(ListingTree, FlatListingWithMaskAttributesAndFolders) {
    EXPECT_EQ(List("*.*", -1, false, -1, nullptr, false), (V{"a.JPG", "b.txt", "noext"}));
    EXPECT_EQ(List("*.*", -1, true, -1, nullptr, false), (V{"a.JPG", "b.txt", "loop", "noext", "sub"}));
    // Without the folder bit in the filter no folder is listed, even when asked for.
    EXPECT_EQ(List("*.*", 0, true, -1, nullptr, false), (V{"a.JPG", "b.txt", "noext"}));
    EXPECT_EQ(List("*.jpg", -1, false, -1, nullptr, false), (V{"a.JPG"}));
    EXPECT_EQ(List("?.txt", -1, false, -1, nullptr, false), (V{"b.txt"}));
}

TEST_F(ListingTree, RecursiveListingHonoursDepthExtensionsAndSkipsDotNamesAndLinks) {
    EXPECT_EQ(List("*.*", -1, false, -1, nullptr, true),
              (V{"a.JPG", "b.txt", "noext", "sub/c.jpg", "sub/deeper/d.jpg"}));
    EXPECT_EQ(List("*.*", -1, false, 0, nullptr, true), (V{"a.JPG", "b.txt", "noext"}));
    EXPECT_EQ(List("*.*", -1, false, 1, nullptr, true), (V{"a.JPG", "b.txt", "noext", "sub/c.jpg"}));
    const std::vector<std::string> jpg{".jpg"};
    EXPECT_EQ(List("*.*", -1, false, -1, &jpg, true), (V{"a.JPG", "sub/c.jpg", "sub/deeper/d.jpg"}));
    // Folders listed with their contents; the link to a folder is listed, not followed.
    EXPECT_EQ(List("*.*", -1, true, -1, nullptr, true),
              (V{"a.JPG", "b.txt", "loop", "noext", "sub", "sub/c.jpg", "sub/deeper", "sub/deeper/d.jpg"}));
    // The caller's filter without the folder bit stops the descent at the top.
    EXPECT_EQ(List("*.*", 0x01, false, -1, nullptr, true), (V{"a.JPG", "b.txt", "noext"}));
    // A missing folder lists nothing.
    std::vector<std::string> none;
    lister_fichiers(none, root() + "/missing", "*.*", -1, true, -1, nullptr, nullptr, true);
    EXPECT_TRUE(none.empty());
}

TEST_F(ListingTree, DatesComeWithTheirPaths) {
    ASSERT_TRUE(tv::WriteFileTime((dir_ / "b.txt").string(), tv::FileTimeKind::LastWrite, {0, 0}));
    std::vector<std::string> files;
    std::vector<std::string> dates;
    lister_fichiers(files, root(), "*.txt", -1, false, -1, nullptr, &dates, false);
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(dates.size(), 1u);
    std::vector<std::string> all;
    std::vector<double> times;
    lister_fichiers_recursif(all, root(), "*.*", -1, false, -1, nullptr, true, 0, &times);
    EXPECT_EQ(all.size(), times.size());
    // The epoch in local time: 1 January 1970 or 31 December 1969 depending on the zone.
    EXPECT_TRUE(dates[0].rfind("01/01/1970", 0) == 0 || dates[0].rfind("31/12/1969", 0) == 0) << dates[0];
}

// A file, or a link to one; not a folder, a broken link or an empty path.
TEST_F(ListingTree, FileExistsOnlyForRegularFiles) {
    fs::create_symlink(dir_ / "b.txt", dir_ / "to_b");
    fs::create_symlink(dir_ / "gone.txt", dir_ / "broken");
    EXPECT_TRUE(tv::FileExists(dir_ / "a.JPG"));
    EXPECT_TRUE(tv::FileExists(root() + "/sub/c.jpg"));
    EXPECT_TRUE(tv::FileExists(dir_ / "to_b"));
    EXPECT_FALSE(tv::FileExists(dir_ / "sub"));
    EXPECT_FALSE(tv::FileExists(dir_ / "broken"));
    EXPECT_FALSE(tv::FileExists(dir_ / "missing.jpg"));
    EXPECT_FALSE(tv::FileExists(""));
}
