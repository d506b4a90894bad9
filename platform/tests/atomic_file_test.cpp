#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/piped_process.h"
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

// Users and groups other than the one running the test: files are made
// theirs and saves run as them only by the superuser.
constexpr uid_t kOwner = 61001;        // owns "another user's" files
constexpr uid_t kSaver = 61002;        // saves them, in its own group
constexpr gid_t kOwnerGroup = 61011;   // the owner's group
constexpr gid_t kSharedGroup = 61012;  // a group of the owner's file the saver may belong to

enum class Way { Whole, Streamed, WithAnotherFile };

struct Outcome {
    bool written = false;
    std::string message;  // the refusal's
    std::filesystem::path file;
};

Outcome Save(Way way, const std::filesystem::path& file) {
    try {
        switch (way) {
            case Way::Whole:
                WriteFileAtomically(file, "new");
                break;
            case Way::Streamed:
                WriteFileAtomically(file, [](const ByteSink& sink) { sink("new"); });
                break;
            case Way::WithAnotherFile:
                WriteFilesAtomically({{file.parent_path() / "a.txt", "other"}, {file, "new"}});
                break;
        }
        return {true, {}, {}};
    } catch (const FileWriteError& e) {
        return {false, e.what(), e.File()};
    }
}

// A save run by another user: this test runs again, through setpriv as
// that user with those supplementary groups, and its child does the save
// (see kChildSave) and prints the outcome on a line of its own.
constexpr const char* kChildSave = "TV_ATOMIC_FILE_SAVE";  // "<way><file>"
constexpr std::string_view kOutcomeLine = "atomic-file-outcome\t";

void PrintOutcomeOfChildSave(const char* save) {
    const Outcome o = Save(static_cast<Way>(save[0] - '0'), save + 1);
    std::printf("%s%d\t%s\t%s\n", std::string(kOutcomeLine).c_str(), o.written ? 1 : 0, o.file.c_str(),
                o.message.c_str());
    std::fflush(stdout);
}

// Why another user cannot run this test's program here; empty when it can.
std::string WhyOthersCannotRun(const std::filesystem::path& program) {
    if (geteuid() != 0) return "files of other users are made and saved as them by the superuser only";
    if (std::system("setpriv --version > /dev/null 2>&1") != 0) return "setpriv is missing";
    for (std::filesystem::path p = program; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return "other users cannot reach " + program.string();
    }
    struct stat tmp {};
    if (stat("/tmp", &tmp) != 0 || (tmp.st_mode & (S_IWOTH | S_IXOTH)) != (S_IWOTH | S_IXOTH))
        return "other users cannot write in /tmp";
    return {};
}

Outcome SaveAs(uid_t user, gid_t group, std::optional<gid_t> alsoIn, Way way,
               const std::filesystem::path& file) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    PipedProcess child = PipedProcess::Start(
        "setpriv",
        {"--reuid=" + std::to_string(user), "--regid=" + std::to_string(group),
         alsoIn ? "--groups=" + std::to_string(*alsoIn) : "--clear-groups", "env", "TMPDIR=/tmp",
         std::string(kChildSave) + "=" + std::to_string(static_cast<int>(way)) + file.string(),
         program.string(), std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
    EXPECT_TRUE(child);
    // Read to the end, so that the child ends by itself and removes its own
    // temporary folders.
    std::optional<Outcome> outcome;
    std::string line;
    while (child.ReadLine(line, std::chrono::seconds(120), 1 << 16) == PipedProcess::ReadStatus::Line) {
        if (line.rfind(kOutcomeLine, 0) != 0) continue;
        std::istringstream fields(line.substr(kOutcomeLine.size()));
        Outcome o;
        std::string written, path;
        std::getline(fields, written, '\t');
        std::getline(fields, path, '\t');
        std::getline(fields, o.message);
        o.written = written == "1";
        o.file = path;
        outcome = o;
    }
    if (!outcome) ADD_FAILURE() << "the save run as user " << user << " told nothing";
    return outcome.value_or(Outcome{});
}

// Runs `change` when a save of `file` has written its new content and is
// about to look at the target again and replace it, while the object lives.
class BeforeReplacing {
public:
    BeforeReplacing(const std::filesystem::path& file, std::function<void()> change) {
        SetBeforeReplaceHookForTests([file, change](const std::filesystem::path& target) {
            if (target == file) change();
        });
    }
    ~BeforeReplacing() { SetBeforeReplaceHookForTests(nullptr); }
    BeforeReplacing(const BeforeReplacing&) = delete;
    BeforeReplacing& operator=(const BeforeReplacing&) = delete;
};

// Puts a new file of `mode` holding "swapped" in the place of `file`.
void Swap(const std::filesystem::path& file, mode_t mode) {
    const std::filesystem::path other = file.parent_path() / "swap";
    test::WriteFileBytes(other, "swapped");
    chmod(other.c_str(), mode);
    std::filesystem::rename(other, file);
}

// Which targets a save replaces, by every way of saving, and how the file
// comes out. Refused: a file whose owner may not write it (whoever runs
// the program: the owner write bit decides), a file the running user could
// not open for writing (another user's, in a folder anyone may write), a
// target that is not a regular file (a FIFO, a socket, a link to a
// character device), and a target made read-only, swapped for another file
// or put where there was none between the writing and the rename. A
// refused save names the file and why, and leaves it and its folder as
// they were. A replaced file keeps its mode with read and write for its
// owner, and its owner and group (the superuser sets them; another user
// keeps the group it belongs to); a new file gets 0666 less the umask.
TEST(AtomicFile, WhichTargetsASaveReplacesAndHowTheyComeOut) {
    if (const char* save = std::getenv(kChildSave)) return PrintOutcomeOfChildSave(save);
    enum class Target { None, File, Fifo, Socket, LinkToCharDevice };
    enum class Owner { Self, AnotherUser, AnotherUserInSharedGroup };
    enum class Saver { Self, AnotherUser, SharedGroupMember };  // other than Self: through setpriv
    enum class Meanwhile { Nothing, MadeReadOnly, SwappedForReadOnly, SwappedForWritable, PutWhereNone };
    const char* const denied = "Permission denied";
    const char* const notRegular = "not a regular file";
    const struct {
        const char* name;
        Target target = Target::File;
        mode_t mode = 0644;
        Owner owner = Owner::Self;
        Saver saver = Saver::Self;
        Meanwhile meanwhile = Meanwhile::Nothing;
        mode_t umask = 022;
        const char* refused = nullptr;  // the reason; nullptr: written
        mode_t after = 0644;            // a regular file's mode after the save
        bool ownedBySaver = false;      // written, the file is the saver's (its group kept)
    } cases[] = {
        {.name = "0444", .mode = 0444, .refused = denied, .after = 0444},
        {.name = "0400", .mode = 0400, .refused = denied, .after = 0400},
        {.name = "000", .mode = 0, .refused = denied, .after = 0},
        {.name = "0644"},
        {.name = "0600", .mode = 0600, .after = 0600},
        {.name = "0220, write only", .mode = 0220, .after = 0620},
        {.name = "new file, umask 022", .target = Target::None},
        {.name = "new file, umask 077", .target = Target::None, .umask = 077, .after = 0600},
        {.name = "another user's 0644, saved by the superuser", .owner = Owner::AnotherUser},
        {.name = "another user's 0644, saved by a user who may not write it",
         .owner = Owner::AnotherUser,
         .saver = Saver::AnotherUser,
         .refused = denied},
        {.name = "another user's 0664, saved by a member of its group",
         .mode = 0664,
         .owner = Owner::AnotherUserInSharedGroup,
         .saver = Saver::SharedGroupMember,
         .after = 0664,
         .ownedBySaver = true},
        {.name = "FIFO 0644", .target = Target::Fifo, .refused = notRegular},
        {.name = "socket", .target = Target::Socket, .refused = notRegular},
        {.name = "link to a character device", .target = Target::LinkToCharDevice, .refused = notRegular},
        {.name = "made read-only before the rename",
         .meanwhile = Meanwhile::MadeReadOnly,
         .refused = denied,
         .after = 0444},
        {.name = "swapped for a 0444 file before the rename",
         .meanwhile = Meanwhile::SwappedForReadOnly,
         .refused = denied,
         .after = 0444},
        {.name = "swapped for another 0644 file before the rename",
         .meanwhile = Meanwhile::SwappedForWritable,
         .refused = denied},
        {.name = "a file put where there was none before the rename",
         .target = Target::None,
         .meanwhile = Meanwhile::PutWhereNone,
         .refused = denied},
    };
    const std::string whyOthersCannot = WhyOthersCannotRun(std::filesystem::read_symlink("/proc/self/exe"));
    std::vector<std::string> skipped;
    for (const auto& c : cases) {
        if ((c.owner != Owner::Self || c.saver != Saver::Self) && !whyOthersCannot.empty()) {
            skipped.push_back(std::string(c.name) + ": " + whyOthersCannot);
            continue;
        }
        for (const Way way : {Way::Whole, Way::Streamed, Way::WithAnotherFile}) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(static_cast<int>(way)));
            // In a folder anyone may write, and other users reach.
            test::TempDir dir("/tmp");
            ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
            const auto file = dir / "f.txt";
            switch (c.target) {
                case Target::None:
                    break;
                case Target::File:
                    test::WriteFileBytes(file, "old");
                    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
                    break;
                case Target::Fifo:
                    ASSERT_EQ(mkfifo(file.c_str(), c.mode), 0);
                    break;
                case Target::Socket: {
                    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                    sockaddr_un address{};
                    address.sun_family = AF_UNIX;
                    ASSERT_LT(file.string().size(), sizeof address.sun_path);
                    std::strcpy(address.sun_path, file.c_str());
                    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
                    close(fd);
                    break;
                }
                case Target::LinkToCharDevice:
                    // The system's null device, made here: a save that went
                    // through would replace this one only.
                    if (mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
                        if (way == Way::Whole)
                            skipped.push_back(std::string(c.name) + ": devices cannot be made here");
                        continue;
                    }
                    std::filesystem::create_symlink("null", file);
                    break;
            }
            if (c.owner != Owner::Self) {
                const gid_t group = c.owner == Owner::AnotherUser ? kOwnerGroup : kSharedGroup;
                ASSERT_EQ(chown(file.c_str(), kOwner, group), 0);
            }
            struct stat before {};
            const bool existed = stat(file.c_str(), &before) == 0;
            // What a refused save leaves: the folder as it was, with what
            // was put there meanwhile.
            std::vector<std::string> names = NamesIn(dir.path());
            if (c.meanwhile == Meanwhile::PutWhereNone) names = {"f.txt"};

            std::optional<BeforeReplacing> meanwhile;
            switch (c.meanwhile) {
                case Meanwhile::Nothing:
                    break;
                case Meanwhile::MadeReadOnly:
                    meanwhile.emplace(file, [&file] { chmod(file.c_str(), 0444); });
                    break;
                case Meanwhile::SwappedForReadOnly:
                    meanwhile.emplace(file, [&file] { Swap(file, 0444); });
                    break;
                case Meanwhile::SwappedForWritable:
                case Meanwhile::PutWhereNone:
                    meanwhile.emplace(file, [&file] { Swap(file, 0644); });
                    break;
            }
            Outcome outcome;
            switch (c.saver) {
                case Saver::Self: {
                    const mode_t umaskBefore = umask(c.umask);
                    outcome = Save(way, file);
                    umask(umaskBefore);
                    break;
                }
                case Saver::AnotherUser:
                    outcome = SaveAs(kSaver, kSaver, std::nullopt, way, file);
                    break;
                case Saver::SharedGroupMember:
                    outcome = SaveAs(kSaver, kSaver, kSharedGroup, way, file);
                    break;
            }
            meanwhile.reset();

            const bool swapped = c.meanwhile == Meanwhile::SwappedForReadOnly ||
                                 c.meanwhile == Meanwhile::SwappedForWritable ||
                                 c.meanwhile == Meanwhile::PutWhereNone;
            if (c.refused != nullptr) {
                EXPECT_FALSE(outcome.written);
                EXPECT_EQ(outcome.file, file);
                EXPECT_EQ(outcome.message, "Cannot create file \"" + file.string() + "\": " + c.refused);
                EXPECT_EQ(NamesIn(dir.path()), names);
            } else {
                EXPECT_TRUE(outcome.written) << outcome.message;
            }
            struct stat after {};
            ASSERT_EQ(stat(file.c_str(), &after), 0);
            if (c.target != Target::File && c.target != Target::None) {
                EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(std::filesystem::is_symlink(file), c.target == Target::LinkToCharDevice);
                continue;
            }
            EXPECT_TRUE(S_ISREG(after.st_mode));
            EXPECT_EQ(after.st_mode & 07777, c.after);
            if (existed && !swapped) {
                EXPECT_EQ(after.st_uid, c.ownedBySaver ? kSaver : before.st_uid);
                EXPECT_EQ(after.st_gid, before.st_gid);
            }
            chmod(file.c_str(), 0600);  // to read it back, whoever runs the test
            EXPECT_EQ(test::ReadFileBytes(file), c.refused == nullptr ? "new" : swapped ? "swapped" : "old");
        }
    }
    if (!skipped.empty()) {
        std::string rows;
        for (const std::string& row : skipped) rows += "\n" + row;
        GTEST_SKIP() << "rows not run:" << rows;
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
// That holds when the second is refused before anything is written, and
// when it is refused at its rename, the first being replaced already.
TEST(AtomicFile, FilesWrittenTogetherFailAsOne) {
    const struct {
        const char* name;
        bool firstExisted;
        // A folder stands at "taken"; "missing" does not exist; "fifo" is a
        // FIFO; "swapped.mtl" is swapped for a 0444 file before its rename.
        const char* second;
    } cases[] = {
        {"second's place is a folder, first existed", true, "taken"},
        {"second's place is a folder, first was new", false, "taken"},
        {"second's folder is missing", true, "missing/b.mtl"},
        {"second is a FIFO, first existed", true, "fifo"},
        {"second swapped before its rename, first existed", true, "swapped.mtl"},
        {"second swapped before its rename, first was new", false, "swapped.mtl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::filesystem::create_directories(dir / "taken" / "inside");
        ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
        test::WriteFileBytes(dir / "swapped.mtl", "old materials");
        if (c.firstExisted) test::WriteFileBytes(dir / "a.obj", "old geometry");
        const std::vector<std::string> before = NamesIn(dir.path());
        const BeforeReplacing swap(dir / "swapped.mtl", [&dir] { Swap(dir / "swapped.mtl", 0444); });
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
