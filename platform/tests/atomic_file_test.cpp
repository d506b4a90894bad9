#include "platform/atomic_file.h"

#include <fcntl.h>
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

// setpriv's options that run a save as that user, in that group and those
// supplementary groups.
std::vector<std::string> AsUser(uid_t user, gid_t group, std::optional<gid_t> alsoIn) {
    return {"--reuid=" + std::to_string(user), "--regid=" + std::to_string(group),
            alsoIn ? "--groups=" + std::to_string(*alsoIn) : "--clear-groups"};
}

// The superuser without the right to replace other users' files in a
// sticky folder (CAP_FOWNER).
const std::vector<std::string> kSuperuserWithoutFowner = {"--inh-caps=-fowner", "--bounding-set=-fowner"};

Outcome SaveAs(std::vector<std::string> identity, Way way, const std::filesystem::path& file) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> arguments = std::move(identity);
    arguments.insert(
        arguments.end(),
        {"env", "TMPDIR=/tmp",
         std::string(kChildSave) + "=" + std::to_string(static_cast<int>(way)) + file.string(),
         program.string(), std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
    PipedProcess child = PipedProcess::Start("setpriv", arguments);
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
    if (!outcome) ADD_FAILURE() << "the save run through setpriv told nothing";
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

// Rewrites `file` in place with `bytes`, and gives it a modification time
// past `was`, the one it had: a change within the clock tick of the save's
// first look keeps that time where the system stamps changes coarsely, and
// the test would depend on the clock.
void Rewrite(const std::filesystem::path& file, std::string_view bytes, const timespec& was) {
    const int fd = open(file.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {{0, UTIME_OMIT}, {was.tv_sec + 1, was.tv_nsec}};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

// Which targets a save replaces, by every way of saving, and how the file
// comes out. Refused: a file whose owner may not write it (whoever runs
// the program: the owner write bit decides), a file the running user could
// not open for writing (another user's, in a folder anyone may write), a
// file in a sticky folder that the rename may not replace (neither the
// saver's nor the folder owner's, the saver without CAP_FOWNER), a target
// that is not a regular file (a FIFO, a socket, a link to a character
// device), a link in a sticky folder anyone may write that is neither the
// saver's nor the folder owner's (the file it names is left), and a target
// made read-only, swapped for another file, removed and made again,
// rewritten in place or put where there was none between the writing and
// the rename. A refused save names the file and why, and leaves it and its
// folder as they were. A replaced file keeps its mode with read and write
// for its owner, and its owner and group (the superuser sets them; another
// user keeps the group it belongs to); a new file gets 0666 less the umask.
TEST(AtomicFile, WhichTargetsASaveReplacesAndHowTheyComeOut) {
    if (const char* save = std::getenv(kChildSave)) return PrintOutcomeOfChildSave(save);
    // LinkToFile: "f.txt" links to "precious" beside it, the file the
    // row's mode and owner are for.
    enum class Target { None, File, Fifo, Socket, LinkToCharDevice, LinkToFile };
    // The owner of the file, of the link or of the folder: the user running
    // the test (the superuser), another user, another user with a group the
    // saver may belong to, or the user saving through setpriv.
    enum class Owner { Self, AnotherUser, AnotherUserInSharedGroup, Saver };
    // Other than Self: through setpriv.
    enum class Saver { Self, AnotherUser, SharedGroupMember, SuperuserWithoutFowner };
    enum class Meanwhile {
        Nothing,
        MadeReadOnly,
        SwappedForReadOnly,
        SwappedForWritable,
        PutWhereNone,
        RemovedAndMadeAgain,  // the same size
        RewrittenSameSize,
        RewrittenOtherSize,
    };
    const char* const denied = "Permission denied";
    const char* const notPermitted = "Operation not permitted";
    const char* const notRegular = "not a regular file";
    const char* const changed = "changed by another program while saving";
    const struct {
        const char* name;
        Target target = Target::File;
        mode_t mode = 0644;
        Owner owner = Owner::Self;
        Saver saver = Saver::Self;
        Meanwhile meanwhile = Meanwhile::Nothing;
        mode_t folder = 0777;
        Owner folderOwner = Owner::Self;
        Owner linkOwner = Owner::Self;  // LinkToFile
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
        {.name = "another user's 0666 in a sticky folder, saved by a user neither it nor the folder is of",
         .mode = 0666,
         .owner = Owner::AnotherUser,
         .saver = Saver::AnotherUser,
         .folder = 01777,
         .refused = notPermitted,
         .after = 0666},
        {.name =
             "another user's 0666 in that user's sticky folder, saved by the superuser without CAP_FOWNER",
         .mode = 0666,
         .owner = Owner::AnotherUser,
         .saver = Saver::SuperuserWithoutFowner,
         .folder = 01777,
         .folderOwner = Owner::AnotherUser,
         .refused = notPermitted,
         .after = 0666},
        {.name = "another user's 0666 in that user's sticky folder, saved by the superuser",
         .mode = 0666,
         .owner = Owner::AnotherUser,
         .folder = 01777,
         .folderOwner = Owner::AnotherUser,
         .after = 0666},
        {.name = "another user's 0666 in the saver's sticky folder, saved by a member of its group",
         .mode = 0666,
         .owner = Owner::AnotherUserInSharedGroup,
         .saver = Saver::SharedGroupMember,
         .folder = 01777,
         .folderOwner = Owner::Saver,
         .after = 0666,
         .ownedBySaver = true},
        {.name = "FIFO 0644", .target = Target::Fifo, .refused = notRegular},
        {.name = "socket", .target = Target::Socket, .refused = notRegular},
        {.name = "link to a character device", .target = Target::LinkToCharDevice, .refused = notRegular},
        {.name = "another user's link in a sticky folder, saved by the superuser",
         .target = Target::LinkToFile,
         .folder = 01777,
         .linkOwner = Owner::AnotherUser,
         .refused = denied},
        {.name = "another user's link in a sticky folder to the saver's file",
         .target = Target::LinkToFile,
         .owner = Owner::Saver,
         .saver = Saver::AnotherUser,
         .folder = 01777,
         .linkOwner = Owner::AnotherUser,
         .refused = denied},
        {.name = "the saver's link in a sticky folder",
         .target = Target::LinkToFile,
         .owner = Owner::Saver,
         .saver = Saver::AnotherUser,
         .folder = 01777,
         .linkOwner = Owner::Saver},
        {.name = "the folder owner's link in a sticky folder",
         .target = Target::LinkToFile,
         .owner = Owner::Saver,
         .saver = Saver::AnotherUser,
         .folder = 01777,
         .linkOwner = Owner::Self},
        {.name = "another user's link in a folder anyone may write, not sticky",
         .target = Target::LinkToFile,
         .linkOwner = Owner::AnotherUser},
        {.name = "made read-only before the rename",
         .meanwhile = Meanwhile::MadeReadOnly,
         .refused = denied,
         .after = 0444},
        {.name = "swapped for a 0444 file before the rename",
         .meanwhile = Meanwhile::SwappedForReadOnly,
         .refused = changed,
         .after = 0444},
        {.name = "swapped for another 0644 file before the rename",
         .meanwhile = Meanwhile::SwappedForWritable,
         .refused = changed},
        {.name = "a file put where there was none before the rename",
         .target = Target::None,
         .meanwhile = Meanwhile::PutWhereNone,
         .refused = changed},
        {.name = "removed and made again before the rename",
         .meanwhile = Meanwhile::RemovedAndMadeAgain,
         .refused = changed},
        {.name = "rewritten in place with the same size before the rename",
         .meanwhile = Meanwhile::RewrittenSameSize,
         .refused = changed},
        {.name = "rewritten in place with another size before the rename",
         .meanwhile = Meanwhile::RewrittenOtherSize,
         .refused = changed},
    };
    const auto uidOf = [](Owner owner) {
        return owner == Owner::Saver ? kSaver : owner == Owner::Self ? getuid() : kOwner;
    };
    const auto gidOf = [](Owner owner) {
        switch (owner) {
            case Owner::Self:
                return getgid();
            case Owner::AnotherUser:
                return kOwnerGroup;
            case Owner::AnotherUserInSharedGroup:
                return kSharedGroup;
            case Owner::Saver:
                break;
        }
        return static_cast<gid_t>(kSaver);
    };
    const std::string whyOthersCannot = WhyOthersCannotRun(std::filesystem::read_symlink("/proc/self/exe"));
    std::vector<std::string> skipped;
    for (const auto& c : cases) {
        if ((c.owner != Owner::Self || c.saver != Saver::Self || c.folderOwner != Owner::Self ||
             c.linkOwner != Owner::Self) &&
            !whyOthersCannot.empty()) {
            skipped.push_back(std::string(c.name) + ": " + whyOthersCannot);
            continue;
        }
        for (const Way way : {Way::Whole, Way::Streamed, Way::WithAnotherFile}) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(static_cast<int>(way)));
            // In a folder anyone may write, and other users reach.
            test::TempDir dir("/tmp");
            ASSERT_EQ(chmod(dir.path().c_str(), c.folder), 0);
            if (c.folderOwner != Owner::Self) {
                ASSERT_EQ(chown(dir.path().c_str(), uidOf(c.folderOwner), gidOf(c.folderOwner)), 0);
            }
            const auto file = dir / "f.txt";
            // The regular file the save would replace.
            const auto replaced = c.target == Target::LinkToFile ? dir / "precious" : file;
            switch (c.target) {
                case Target::None:
                    break;
                case Target::File:
                case Target::LinkToFile:
                    test::WriteFileBytes(replaced, "old");
                    ASSERT_EQ(chmod(replaced.c_str(), c.mode), 0);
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
                ASSERT_EQ(chown(replaced.c_str(), uidOf(c.owner), gidOf(c.owner)), 0);
            }
            if (c.target == Target::LinkToFile) {
                std::filesystem::create_symlink("precious", file);
                ASSERT_EQ(lchown(file.c_str(), uidOf(c.linkOwner), gidOf(c.linkOwner)), 0);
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
                    meanwhile.emplace(replaced, [&replaced] { chmod(replaced.c_str(), 0444); });
                    break;
                case Meanwhile::SwappedForReadOnly:
                    meanwhile.emplace(replaced, [&replaced] { Swap(replaced, 0444); });
                    break;
                case Meanwhile::SwappedForWritable:
                case Meanwhile::PutWhereNone:
                    meanwhile.emplace(replaced, [&replaced] { Swap(replaced, 0644); });
                    break;
                case Meanwhile::RemovedAndMadeAgain:
                    // The file system usually gives the new file the
                    // number the removed one had.
                    meanwhile.emplace(replaced, [&replaced, &before] {
                        std::filesystem::remove(replaced);
                        test::WriteFileBytes(replaced, "");
                        chmod(replaced.c_str(), 0644);
                        Rewrite(replaced, "two", before.st_mtim);
                    });
                    break;
                case Meanwhile::RewrittenSameSize:
                    meanwhile.emplace(replaced,
                                      [&replaced, &before] { Rewrite(replaced, "OLD", before.st_mtim); });
                    break;
                case Meanwhile::RewrittenOtherSize:
                    meanwhile.emplace(
                        replaced, [&replaced, &before] { Rewrite(replaced, "rewritten", before.st_mtim); });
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
                    outcome = SaveAs(AsUser(kSaver, kSaver, std::nullopt), way, file);
                    break;
                case Saver::SharedGroupMember:
                    outcome = SaveAs(AsUser(kSaver, kSaver, kSharedGroup), way, file);
                    break;
                case Saver::SuperuserWithoutFowner:
                    outcome = SaveAs(kSuperuserWithoutFowner, way, file);
                    break;
            }
            meanwhile.reset();

            // What the file holds when the save is refused.
            std::string kept = "old";
            switch (c.meanwhile) {
                case Meanwhile::Nothing:
                case Meanwhile::MadeReadOnly:
                    break;
                case Meanwhile::SwappedForReadOnly:
                case Meanwhile::SwappedForWritable:
                case Meanwhile::PutWhereNone:
                    kept = "swapped";
                    break;
                case Meanwhile::RemovedAndMadeAgain:
                    kept = "two";
                    break;
                case Meanwhile::RewrittenSameSize:
                    kept = "OLD";
                    break;
                case Meanwhile::RewrittenOtherSize:
                    kept = "rewritten";
                    break;
            }
            const bool sameFile =
                c.meanwhile == Meanwhile::Nothing || c.meanwhile == Meanwhile::MadeReadOnly ||
                c.meanwhile == Meanwhile::RewrittenSameSize || c.meanwhile == Meanwhile::RewrittenOtherSize;
            if (c.refused != nullptr) {
                EXPECT_FALSE(outcome.written);
                EXPECT_EQ(outcome.file, file);
                EXPECT_EQ(outcome.message, "Cannot create file \"" + file.string() + "\": " + c.refused);
                EXPECT_EQ(NamesIn(dir.path()), names);
            } else {
                EXPECT_TRUE(outcome.written) << outcome.message;
            }
            EXPECT_EQ(std::filesystem::is_symlink(file),
                      c.target == Target::LinkToCharDevice || c.target == Target::LinkToFile);
            struct stat after {};
            ASSERT_EQ(stat(file.c_str(), &after), 0);
            if (c.target != Target::File && c.target != Target::None && c.target != Target::LinkToFile) {
                EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
                EXPECT_EQ(after.st_ino, before.st_ino);
                continue;
            }
            EXPECT_TRUE(S_ISREG(after.st_mode));
            EXPECT_EQ(after.st_mode & 07777, c.after);
            if (existed && sameFile) {
                EXPECT_EQ(after.st_uid, c.ownedBySaver ? kSaver : before.st_uid);
                EXPECT_EQ(after.st_gid, before.st_gid);
            }
            chmod(file.c_str(), 0600);  // to read it back, whoever runs the test
            EXPECT_EQ(test::ReadFileBytes(file), c.refused == nullptr ? "new" : kept);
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

// A save whose steps cannot all be undone names what it left after the
// reason: here the folder is made unchangeable (read-only, and for the
// superuser immutable) just before the target is replaced, so the
// temporary cannot be removed and, for files saved together, the first
// file's previous content cannot be put back from its second name.
TEST(AtomicFile, ASaveThatCannotUndoItsStepsNamesWhatItLeft) {
    const std::string why = std::strerror(geteuid() == 0 ? EPERM : EACCES);
    for (const Way way : {Way::Whole, Way::Streamed, Way::WithAnotherFile}) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)));
        test::TempDir dir;
        const auto file = dir / "f.txt";
        test::WriteFileBytes(file, "old");
        test::WriteFileBytes(dir / "a.txt", "old other");
        const std::vector<std::string> before = NamesIn(dir.path());
        std::optional<test::ReadOnlyFolder> frozen;
        Outcome outcome;
        {
            const BeforeReplacing freeze(file, [&frozen, &dir] { frozen.emplace(dir.path()); });
            outcome = Save(way, file);
        }
        const bool enforced = frozen && frozen->Enforced();
        frozen.reset();
        if (!enforced) GTEST_SKIP() << "nothing here stops this process changing a folder";

        EXPECT_FALSE(outcome.written);
        // What was left: the temporary holding the new bytes and, for a set,
        // the first file's previous content under its second name.
        std::string temp, aside;
        for (const std::string& name : NamesIn(dir.path())) {
            if (std::find(before.begin(), before.end(), name) != before.end()) continue;
            const std::string bytes = test::ReadFileBytes(dir / name);
            if (bytes == "new") {
                temp = (dir / name).string();
            } else if (bytes == "old other") {
                aside = (dir / name).string();
            } else {
                ADD_FAILURE() << name << " holds " << bytes;
            }
        }
        ASSERT_FALSE(temp.empty());
        std::string expected = "Cannot create file \"" + file.string() + "\": " + why;
        if (way == Way::WithAnotherFile) {
            ASSERT_FALSE(aside.empty());
            expected +=
                "; \"" + (dir / "a.txt").string() + "\" could not be put back from \"" + aside + "\": " + why;
        }
        expected += "; \"" + temp + "\" could not be removed: " + why;
        EXPECT_EQ(outcome.message, expected);
        EXPECT_EQ(NamesIn(dir.path()).size(), before.size() + (way == Way::WithAnotherFile ? 2 : 1));
        EXPECT_EQ(test::ReadFileBytes(file), "old");
    }
}

}  // namespace
}  // namespace tv
