/*
 * Tests copier_fichier, which copies in 8192-byte blocks and returns the byte count. It replaces
 * an existing target, creates missing folders and copies nothing when source and target are the
 * same file. Failures raise typed errors with the path in the message, and a read error removes
 * the partial target. CountingPump counts event-pump calls during a copy. taille_fichier returns
 * the size of a named file or of the first file matching a mask, and 0 otherwise.
 */
#include "foundation/file_copy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/errors.h"
#include "foundation/message_pump.h"
#include "testsupport/temp_dir.h"

namespace fs = std::filesystem;
using tv::test::ReadFileBytes;
using tv::test::TempDir;
using tv::test::WriteFileBytes;

namespace {

std::string Pattern(std::size_t n) {
    std::string s(n, '\0');
    // Bytes vary with position, and the i / 256 term shifts each 256-byte run (byte 256 is 1, not
    // 0), so a misplaced or repeated block changes the copy.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
    return s;
}

// Counts the calls of the event pump during a test.
class CountingPump {
public:
    // Installs the counting pump on construction and clears it on destruction, so each loop pass
    // starts from 0 and later tests run without it.
    CountingPump() {
        tv::SetMessagePump({[this] { ++calls; }, {}});
    }
    ~CountingPump() { tv::SetMessagePump({}); }
    int calls = 0;
};

}  // namespace

TEST(CopierFichier, CopiesByteForByteAcrossBlockBoundaries) {
    TempDir dir;
    // Sizes around the block length: empty, one byte, one short, exact, one over, and three blocks
    // plus five bytes.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{8191}, std::size_t{8192},
                             std::size_t{8193}, std::size_t{3 * 8192 + 5}}) {
        const std::string data = Pattern(size);
        WriteFileBytes(dir / "src.bin", data);
        // The old target is larger than any source, so leftover bytes would show if it were not
        // replaced.
        WriteFileBytes(dir / "dst.bin", std::string(20000, 'x'));  // replaced, not overwritten in place
        // For 8192 bytes: one call first, one before the full block and one before the read that
        // returns 0, three in all.
        CountingPump pump;
        EXPECT_EQ(copier_fichier((dir / "src.bin").string(), (dir / "dst.bin").string(), 0, true),
                  static_cast<std::int64_t>(size));
        EXPECT_EQ(ReadFileBytes(dir / "dst.bin"), data) << size;
        // Once first, then before each block read (the last one may return 0 bytes).
        EXPECT_EQ(pump.calls, 1 + static_cast<int>(size / 8192) + 1) << size;
    }
}

TEST(CopierFichier, SameFileUnderAnotherSpellingCopiesNothing) {
    TempDir dir;
    const std::string data = Pattern(10000);
    WriteFileBytes(dir / "x.bin", data);
    fs::create_symlink(dir / "x.bin", dir / "link.bin");
    fs::create_hard_link(dir / "x.bin", dir / "hard.bin");
    const std::string source = (dir / "x.bin").string();
    // The same file reached through a "." step, a "sub/.." step, a symbolic link and a hard link.
    const std::string spellings[] = {
        source,
        (dir / "." / "x.bin").string(),
        (dir / "sub" / ".." / "x.bin").string(),
        (dir / "link.bin").string(),
        (dir / "hard.bin").string(),
    };
    // Made before any copy, since the "sub/.." spelling must resolve.
    fs::create_directory(dir / "sub");
    for (const auto& target : spellings) {
        // Returns 0 and leaves the source intact; copying onto itself would empty it.
        EXPECT_EQ(copier_fichier(source, target, 0, false), 0) << target;
        EXPECT_EQ(ReadFileBytes(dir / "x.bin"), data) << target;
    }
}

TEST(CopierFichier, NamesDifferingInCaseAreTwoFiles) {
    TempDir dir;
    WriteFileBytes(dir / "A.txt", "upper");
    WriteFileBytes(dir / "a.txt", "lower");
    // On a case-sensitive file system these are two files, so the five bytes are copied.
    EXPECT_EQ(copier_fichier((dir / "A.txt").string(), (dir / "a.txt").string(), 0, false), 5);
    EXPECT_EQ(ReadFileBytes(dir / "a.txt"), "upper");
}

TEST(CopierFichier, CreatesMissingTargetFolders) {
    TempDir dir;
    WriteFileBytes(dir / "src.txt", "hello");
    const fs::path target = dir / "one" / "two" / "three" / "out.txt";
    // Three missing folder levels are created before writing.
    EXPECT_EQ(copier_fichier((dir / "src.txt").string(), target.string(), 0, false), 5);
    EXPECT_EQ(ReadFileBytes(target), "hello");
}

TEST(CopierFichier, ReportsOpenCreateAndWriteFailures) {
    TempDir dir;
    const std::string missing = (dir / "missing.txt").string();
    try {
        copier_fichier(missing, (dir / "out.txt").string(), 0, false);
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
    }
    // A failed open creates no target.
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
    // A folder as source fails to open.
    EXPECT_THROW(copier_fichier(dir.path().string(), (dir / "out.txt").string(), 0, false), EFOpenError);

    WriteFileBytes(dir / "src.txt", "data");
    fs::create_directory(dir / "adir");
    // An existing folder as target cannot be created as a file.
    const std::string target = (dir / "adir").string();
    try {
        copier_fichier((dir / "src.txt").string(), target, 0, false);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + target);
    }

    // A full disk: /dev/full refuses every write. The error is raised instead
    // of a partial count returned as success.
    if (::access("/dev/full", W_OK) == 0) {
        EXPECT_THROW(copier_fichier((dir / "src.txt").string(), "/dev/full", 0, false), EWriteError);
        EXPECT_TRUE(fs::is_character_file("/dev/full"));  // a failed copy never removes a device
    }
}

TEST(CopierFichier, ReadErrorIsRaisedAndThePartialTargetRemoved) {
    TempDir dir;
    // Reading a folder through a descriptor fails: stand in with /proc/self/mem,
    // whose read at offset 0 fails (no mapping there).
    if (::access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
    // The read fails at once, and the half-written target is removed.
    EXPECT_THROW(copier_fichier("/proc/self/mem", (dir / "out.bin").string(), 0, false), EReadError);
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
}

TEST(TailleFichier, SizesByNameOrFirstMatchOfAMask) {
    TempDir dir;
    WriteFileBytes(dir / "b.dat", std::string(300, 'b'));
    WriteFileBytes(dir / "a.dat", std::string(70000, 'a'));
    fs::create_directory(dir / "folder");
    EXPECT_EQ(taille_fichier((dir / "b.dat").string()), 300);
    EXPECT_EQ(taille_fichier((dir / "*.dat").string()), 70000);  // a.dat comes first
    // Mask letters match regardless of case.
    EXPECT_EQ(taille_fichier((dir / "?.DAT").string()), 70000);
    // A missing name, a mask with no match and a folder all give 0.
    EXPECT_EQ(taille_fichier((dir / "none.dat").string()), 0);
    EXPECT_EQ(taille_fichier((dir / "*.none").string()), 0);
    EXPECT_EQ(taille_fichier((dir / "folder").string()), 0);
}
