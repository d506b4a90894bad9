// Whole-file reading, atomic replacing and the shared files that other
// programs change too (desktop bookmarks, registry file): hostile paths and
// two writers at once.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_bookmarks.h"
#include "platform/file_bytes.h"
#include "platform/picture_error.h"
#include "platform/picture_reader.h"
#include "platform/registry_file.h"
#include "platform/registry_hive.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

FileReadFault FaultReading(const fs::path& file, std::uint64_t limit = kDefaultFileReadLimit) {
    try {
        ReadFileBytes(file, limit);
    } catch (const FileReadError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_EQ(e.File(), file);
        return e.Fault();
    }
    ADD_FAILURE() << "read " << file;
    return FileReadFault::ReadFailed;
}

// Runs `work(i)` in `count` child processes at once; true when all succeeded.
template <typename Work>
bool InChildProcesses(int count, Work work) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            int code = 0;
            try {
                work(i);
            } catch (...) {
                code = 1;
            }
            _exit(code);
        }
        children.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

TEST(ReadFileBytes, ReadsRegularFilesAndRefusesEverythingElse) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "a.bin", std::string("a\0b", 3));
    EXPECT_EQ(ReadFileBytes(dir / "a.bin"), std::string("a\0b", 3));
    test::WriteFileBytes(dir / "empty", "");
    EXPECT_EQ(ReadFileBytes(dir / "empty"), "");
    test::WriteFileBytes(dir / "big", std::string(200000, 'x'));
    EXPECT_EQ(ReadFileBytes(dir / "big", 200000).size(), 200000u);
    // A file longer than its reported size (those of /proc report none) is
    // read to its end, within the limit (in the cases below).
    const std::string status = ReadFileBytes("/proc/self/status");
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status;
    EXPECT_NE(status.find("\nVmHWM:"), std::string::npos);
    EXPECT_EQ(status.back(), '\n');

    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    const struct {
        fs::path file;
        std::uint64_t limit;
        FileReadFault fault;
    } cases[] = {
        {dir / "missing", kDefaultFileReadLimit, FileReadFault::CannotOpen},
        {dir.path(), kDefaultFileReadLimit, FileReadFault::NotRegular},
        {dir / "fifo", kDefaultFileReadLimit, FileReadFault::NotRegular},  // never blocks
        {dir / "zero", kDefaultFileReadLimit, FileReadFault::NotRegular},  // never endless
        {dir / "big", 199999, FileReadFault::TooLarge},
        {"/proc/self/status", 100, FileReadFault::TooLarge},
    };
    for (const auto& c : cases) EXPECT_EQ(FaultReading(c.file, c.limit), c.fault) << c.file;

    // The picture readers go through it too.
    try {
        ReadPictureFile(dir / "zero");
        ADD_FAILURE();
    } catch (const PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
}

TEST(AtomicFile, WritesThroughALinkAndNeverTouchesAFileOfATemporaryName) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "real.txt", "old");
    fs::create_symlink("real.txt", dir / "link.txt");
    // A link planted where a fixed temporary name would be, and a user's file of such a name.
    test::WriteFileBytes(dir / "victim", "precious");
    fs::create_symlink(dir / "victim", dir / "link.txt.tmp");
    test::WriteFileBytes(dir / "link.txt.tmp-write", "mine");

    WriteFileAtomically(dir / "link.txt", "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(test::ReadFileBytes(dir / "real.txt"), "new");
    EXPECT_EQ(test::ReadFileBytes(dir / "victim"), "precious");
    EXPECT_EQ(test::ReadFileBytes(dir / "link.txt.tmp-write"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 5);
}

// Programs saving one file at once: each save replaces it whole or, when
// another save replaced it between this save's look at it and its rename,
// is refused ("changed by another program while saving") and changes
// nothing.
TEST(AtomicFile, ConcurrentSavesLeaveOneWholeContent) {
    test::TempDir dir;
    const fs::path file = dir / "shared.txt";
    const bool ok = InChildProcesses(4, [&](int i) {
        const std::string text(100000, static_cast<char>('a' + i));
        for (int k = 0; k < 20; ++k) {
            try {
                WriteFileAtomically(file, text);
            } catch (const FileWriteError& e) {
                if (e.Reason() != "changed by another program while saving") throw;
            }
        }
    });
    EXPECT_TRUE(ok);
    const std::string result = test::ReadFileBytes(file);
    ASSERT_EQ(result.size(), 100000u);
    EXPECT_EQ(result, std::string(100000, result[0]));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(FileBookmarks, AReadErrorStopsTheChangeAndIsReported) {
    test::TempDir dir;
    // A path that cannot be read as a file (here a FIFO, which the old code
    // read forever); a large file past the reader's cap behaves the same.
    const fs::path fifo = dir / "bookmarks";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(AddFolderBookmark(fifo, "/projects/a"), FileReadError);
    EXPECT_THROW(RemoveFolderBookmark(fifo, "/projects/a"), FileReadError);
    EXPECT_TRUE(fs::is_fifo(fifo));

    const fs::path big = dir / "big";
    const std::string lines = std::string(17 << 20, '#') + "\nfile:///kept\n";
    test::WriteFileBytes(big, lines);
    EXPECT_THROW(AddFolderBookmark(big, "/projects/a"), FileReadError);
    EXPECT_EQ(fs::file_size(big), lines.size());
}

TEST(FileBookmarks, ProgramsAddingAtOnceKeepEveryBookmark) {
    test::TempDir dir;
    const fs::path file = dir / "gtk-3.0" / "bookmarks";
    fs::create_directories(file.parent_path());
    test::WriteFileBytes(file, "file:///user/own%20folder label\n");
    constexpr int kProcesses = 4, kEach = 40;
    EXPECT_TRUE(InChildProcesses(kProcesses, [&](int p) {
        for (int k = 0; k < kEach; ++k)
            if (!AddFolderBookmark(file, "/p" + std::to_string(p) + "/f" + std::to_string(k))) throw 1;
    }));
    const std::string text = test::ReadFileBytes(file);
    EXPECT_EQ(text.rfind("file:///user/own%20folder label\n", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + kProcesses * kEach);
    for (int p = 0; p < kProcesses; ++p)
        for (int k = 0; k < kEach; ++k)
            EXPECT_NE(text.find("file:///p" + std::to_string(p) + "/f" + std::to_string(k) + "\n"),
                      std::string::npos);
}

TEST(RegistryFile, KeyPathsDeeperThanTheLimitAreRefusedBothWays) {
    // 40,000 components on one key line: a clear error, not a tree that
    // cannot be saved.
    std::string path = "a";
    for (int i = 1; i < 40000; ++i) path += "\\a";
    RegistryKey root;
    try {
        ParseRegistryText("tervane-registry 1\nkey " + path + "\n", root, "deep.txt");
        ADD_FAILURE();
    } catch (const RegistryFileError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2: key path deeper than 512 levels"), std::string::npos)
            << e.what();
    }
    // At the limit it loads and saves; one level deeper is refused on saving.
    std::string atLimit = "k";
    for (std::size_t i = 1; i < kMaxRegistryKeyDepth; ++i) atLimit += "\\k";
    RegistryKey ok;
    ParseRegistryText("tervane-registry 1\nkey " + atLimit + "\n", ok, "limit.txt");
    const std::string text = FormatRegistryText(ok);
    EXPECT_NE(text.find("key " + atLimit + "\n"), std::string::npos);
    RegistryKey* deepest = ok.Descend(SplitRegistryPath(atLimit), false);
    ASSERT_NE(deepest, nullptr);
    deepest->CreateSubKey("one-more");
    EXPECT_THROW(FormatRegistryText(ok), RegistryError);
}

TEST(RegistryTree, ManyValuesStayFoundInOrderAfterRemovals) {
    RegistryKey key;
    for (int i = 0; i < 60000; ++i) key.SetValue(RegistryValue::MakeDword("V" + std::to_string(i), i));
    key.SetValue(RegistryValue::MakeDword("v10", 7));  // same name, other case: replaced in place
    EXPECT_TRUE(key.RemoveValue("V0"));
    EXPECT_TRUE(key.RemoveValue("v59999"));
    EXPECT_FALSE(key.RemoveValue("V0"));
    ASSERT_EQ(key.Values().size(), 59998u);
    EXPECT_EQ(key.Values().front().name, "V1");
    EXPECT_EQ(key.Values()[9].name, "V10");
    EXPECT_EQ(key.Values()[9].number, 7u);
    for (int i : {1, 2, 30000, 59998}) {
        const RegistryValue* v = key.FindValue("v" + std::to_string(i));
        ASSERT_NE(v, nullptr) << i;
        EXPECT_EQ(v->number, static_cast<std::uint64_t>(i));
    }
    key.SetValue(RegistryValue::MakeDword("V0", 0));
    EXPECT_EQ(key.Values().back().name, "V0");
    EXPECT_EQ(key.FindValue("v0"), &key.Values().back());
}

TEST(RegistryHive, FlushKeepsWhatAnotherProgramSavedMeanwhile) {
    test::TempDir dir;
    const fs::path file = dir / "registry.txt";
    {
        RegistryHive setup(file);
        setup.Root().CreateSubKey("Shared").SetValue(RegistryValue::MakeString("Old", "1"));
        setup.Root().CreateSubKey("Gone").SetValue(RegistryValue::MakeString("x", "y"));
        setup.MarkModified();
        setup.Flush();
    }
    RegistryHive first(file), second(file);
    first.Root().CreateSubKey("First").SetValue(RegistryValue::MakeDword("n", 1));
    first.Root().FindSubKey("Shared")->RemoveValue("Old");
    first.MarkModified();
    first.Flush();
    second.Root().CreateSubKey("Second").SetValue(RegistryValue::MakeDword("n", 2));
    second.Root().RemoveSubKey("Gone");
    second.MarkModified();
    second.Flush();

    const RegistryHive merged(file);
    const RegistryKey& root = merged.Root();
    ASSERT_NE(root.FindSubKey("First"), nullptr);
    ASSERT_NE(root.FindSubKey("Second"), nullptr);
    EXPECT_EQ(root.FindSubKey("Shared")->FindValue("Old"), nullptr);  // the first's removal stays
    EXPECT_EQ(root.FindSubKey("Gone"), nullptr);
    // The second program's tree now holds both sets of changes too.
    EXPECT_NE(second.Root().FindSubKey("First"), nullptr);

    // Programs flushing at once lose nothing.
    EXPECT_TRUE(InChildProcesses(4, [&](int p) {
        RegistryHive hive(file);
        for (int k = 0; k < 25; ++k) {
            hive.Root()
                .CreateSubKey("P" + std::to_string(p))
                .SetValue(RegistryValue::MakeDword("k" + std::to_string(k), k));
            hive.MarkModified();
            hive.Flush();
        }
    }));
    const RegistryHive after(file);
    for (int p = 0; p < 4; ++p) {
        const RegistryKey* key = after.Root().FindSubKey("P" + std::to_string(p));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->Values().size(), 25u);
    }
}

}  // namespace
}  // namespace tv
