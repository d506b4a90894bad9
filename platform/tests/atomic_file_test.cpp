#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testsupport/temp_dir.h"

namespace tv {
namespace {

using test::NamesIn;

std::size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(AtomicFile, ReplacesContentAndKeepsPermissions) {
    test::TempDir dir;
    const auto file = dir / "a.txt";
    WriteFileAtomically(file, "first");
    EXPECT_EQ(test::ReadFileBytes(file), "first");
    chmod(file.c_str(), 0600);
    WriteFileAtomically(file, std::string(100000, 'x'));
    EXPECT_EQ(test::ReadFileBytes(file), std::string(100000, 'x'));
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

// A file whose owner may not write it is kept as it is by every way of
// saving: the save fails with its path and "Permission denied", whoever
// runs the program (the owner write bit decides, not what this process may
// do), and leaves the file and its folder as they were. A file written can
// always be read and written by its owner; its other permission bits stay.
TEST(AtomicFile, AFileItsOwnerMayNotWriteIsNeverReplaced) {
    const struct {
        const char* name;
        int mode;  // -1: no file yet
        bool written;
        mode_t after;
    } cases[] = {
        {"0444", 0444, false, 0444},  {"0400", 0400, false, 0400}, {"000", 0, false, 0},
        {"0644", 0644, true, 0644},   {"0600", 0600, true, 0600},  {"0220, write only", 0220, true, 0620},
        {"new file", -1, true, 0644},
    };
    enum class Way { Whole, Streamed, WithAnotherFile };
    for (const auto& c : cases) {
        for (const Way way : {Way::Whole, Way::Streamed, Way::WithAnotherFile}) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(static_cast<int>(way)));
            test::TempDir dir;
            const auto file = dir / "f.txt";
            if (c.mode >= 0) {
                test::WriteFileBytes(file, "old");
                ASSERT_EQ(chmod(file.c_str(), static_cast<mode_t>(c.mode)), 0);
            }
            const std::vector<std::string> before = NamesIn(dir.path());
            try {
                switch (way) {
                    case Way::Whole:
                        WriteFileAtomically(file, "new");
                        break;
                    case Way::Streamed:
                        WriteFileAtomically(file, [](const ByteSink& sink) { sink("new"); });
                        break;
                    case Way::WithAnotherFile:
                        WriteFilesAtomically({{dir / "a.txt", "other"}, {file, "new"}});
                        break;
                }
                EXPECT_TRUE(c.written);
            } catch (const FileWriteError& e) {
                EXPECT_FALSE(c.written) << e.what();
                EXPECT_EQ(e.File(), file);
                EXPECT_EQ(std::string(e.what()),
                          "Cannot create file \"" + file.string() + "\": Permission denied");
                EXPECT_EQ(NamesIn(dir.path()), before);
            }
            struct stat st {};
            ASSERT_EQ(stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.after);
            chmod(file.c_str(), 0600);  // to read it back, whoever runs the test
            EXPECT_EQ(test::ReadFileBytes(file), c.written ? "new" : "old");
        }
    }
}

TEST(AtomicFile, StreamedBytesArriveWholeAndInOrder) {
    test::TempDir dir;
    const auto file = dir / "s.txt";
    WriteFileAtomically(file, "old");
    // Pieces of every size about the writer's block, so that blocks fill,
    // flush and are bypassed by pieces larger than themselves.
    std::string expected;
    WriteFileAtomically(file, [&](const ByteSink& sink) {
        for (std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{(1 << 20) - 3},
                                 std::size_t{7}, std::size_t{3 << 20}, std::size_t{0}, std::size_t{65536}}) {
            const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
            expected += piece;
            sink(piece);
        }
    });
    EXPECT_EQ(test::ReadFileBytes(file), expected);
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicFile, StreamedWriteThatThrowsLeavesTargetAndNoTemporary) {
    test::TempDir dir;
    const auto file = dir / "s.txt";
    WriteFileAtomically(file, "old");
    EXPECT_THROW(WriteFileAtomically(file,
                                     [](const ByteSink& sink) {
                                         sink(std::string(3 << 20, 'x'));
                                         throw std::runtime_error("producer failed");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(test::ReadFileBytes(file), "old");
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicFile, FailureLeavesTargetAndNoTemporary) {
    test::TempDir dir;
    // A folder in the way: the rename fails after the temporary was written.
    std::filesystem::create_directories(dir / "taken" / "inside");
    EXPECT_THROW(WriteFileAtomically(dir / "taken", "data"), FileWriteError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "inside"));
    EXPECT_EQ(EntriesIn(dir.path()), 1u);
    // A missing folder: nothing can be created.
    try {
        WriteFileAtomically(dir / "missing" / "f.txt", "data");
        ADD_FAILURE();
    } catch (const FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/f.txt"), std::string::npos);
    }
}

TEST(AtomicFile, FilesWrittenTogetherAreAllReplaced) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "a.obj", "old geometry");
    chmod((dir / "a.obj").c_str(), 0600);
    WriteFilesAtomically({{dir / "a.obj", "new geometry"}, {dir / "a.mtl", "new materials"}});
    EXPECT_EQ(test::ReadFileBytes(dir / "a.obj"), "new geometry");
    EXPECT_EQ(test::ReadFileBytes(dir / "a.mtl"), "new materials");
    struct stat st {};
    ASSERT_EQ(stat((dir / "a.obj").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_nlink, 1u);  // the previous file's second name is gone
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"a.mtl", "a.obj"}));
}

// When the second file cannot be written or cannot take its place, the
// first is as it was: its previous bytes back, or no file when it had none.
TEST(AtomicFile, FilesWrittenTogetherFailAsOne) {
    const struct {
        const char* name;
        bool firstExisted;
        const char* second;  // a folder stands at "taken"; "missing" does not exist
    } cases[] = {
        {"second's place is a folder, first existed", true, "taken"},
        {"second's place is a folder, first was new", false, "taken"},
        {"second's folder is missing", true, "missing/b.mtl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::filesystem::create_directories(dir / "taken" / "inside");
        if (c.firstExisted) test::WriteFileBytes(dir / "a.obj", "old geometry");
        const std::vector<std::string> before = NamesIn(dir.path());
        try {
            WriteFilesAtomically({{dir / "a.obj", "new geometry"}, {dir / c.second, "new materials"}});
            ADD_FAILURE() << "written";
        } catch (const FileWriteError& e) {
            EXPECT_EQ(e.File(), dir / c.second);
            EXPECT_NE(std::string(e.what()).find((dir / c.second).string()), std::string::npos) << e.what();
        }
        EXPECT_EQ(NamesIn(dir.path()), before);
        if (c.firstExisted) {
            EXPECT_EQ(test::ReadFileBytes(dir / "a.obj"), "old geometry");
        }
        EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "inside"));
    }
}

}  // namespace
}  // namespace tv
