#include "platform/atomic_file.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Reasons the system has no error number for: a target that exists and is
// neither a regular file nor a folder, and a target that another program
// changed between the save's first look at it and its rename.
constexpr int kNotRegularFile = -1;
constexpr int kChangedMeanwhile = -2;

// `left` tells what a failed save could not undo ("; ..." for each), after
// the reason; empty when it undid everything.
[[noreturn]] void Fail(const std::filesystem::path& target, int err, const std::string& left = {}) {
    const std::string reason = (err == kNotRegularFile     ? "not a regular file"
                                : err == kChangedMeanwhile ? "changed by another program while saving"
                                                           : std::strerror(err)) +
                               left;
    throw FileWriteError("Cannot create file \"" + target.string() + "\": " + reason, reason, target);
}

// Removes a file the save made beside its target; when it stays, says so
// in `left` (see Fail). A file already gone is not a failure.
void RemoveMade(const std::string& name, std::string& left) {
    if (unlink(name.c_str()) == 0 || errno == ENOENT) return;
    const int err = errno;
    left += "; \"" + name + "\" could not be removed: " + std::strerror(err);
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

std::function<void(const std::filesystem::path&)>& BeforeReplaceHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

// The test seam's moment: the target's new content is written and flushed
// and the target is about to be looked at again and replaced.
void BeforeReplace(const std::filesystem::path& target) {
    if (const auto& hook = BeforeReplaceHook()) hook(target);
}

// Whether the link `st` at `link` may be followed under the system's
// protected-links rule, which does not apply to links read here: in a
// sticky folder anyone may write (such as /tmp), only a link of the running
// user or of the folder's owner is followed, so that a link another user
// put there cannot aim a save at a file of the saver's.
bool MayFollow(const std::filesystem::path& link, const struct stat& st) {
    struct stat folder {};
    if (stat(FolderOf(link).c_str(), &folder) != 0) return false;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return st.st_uid == geteuid() || st.st_uid == folder.st_uid;
}

// A target that is a symbolic link is written through: the file it names is
// replaced and the link stays a link. Links are followed as the system does,
// up to its limit of hops; one it would not follow is refused ("Permission
// denied").
std::filesystem::path ResolveLinks(const std::filesystem::path& target) {
    std::filesystem::path path = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (!MayFollow(path, st)) Fail(target, EACCES);
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    Fail(target, ELOOP);
}

// Writes all of `bytes` to fd; 0 or the error.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EINTR) return errno;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    return 0;
}

// What a save found at its target (links resolved) before writing: the
// file it may replace, or none, with what tells a change of its content.
struct FoundTarget {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
};

// Whether this thread may replace or remove other users' files in a sticky
// folder: CAP_FOWNER in its effective set (the superuser's, unless dropped).
bool MayOverrideStickyFolder() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return geteuid() == 0;
    return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// Whether the sticky bit of the target's folder keeps this process from
// renaming over the target `st`, as the rename itself would find: only the
// file's owner, the folder's owner or a process with CAP_FOWNER may.
bool StickyFolderForbids(const std::filesystem::path& target, const struct stat& st) {
    struct stat folder {};
    if (stat(FolderOf(target).c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return false;
    const uid_t self = geteuid();
    return st.st_uid != self && folder.st_uid != self && !MayOverrideStickyFolder();
}

// 0 when a save may replace the existing file `st` at `target`, else why
// not. Only a regular file is replaced: a device, FIFO or socket would be
// swapped for a plain file. A file whose owner may not write it is the
// user's way of keeping it, whoever runs the program (the superuser's
// rights would let the rename through); a file the running user could not
// open for writing is not theirs to replace (a folder others may write
// would let the rename through). A file the rename would not be allowed to
// replace (a sticky folder's) is refused as the rename would refuse it,
// before a temporary or a second name is made beside it.
int RefusalOf(const std::filesystem::path& target, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return kNotRegularFile;
    if ((st.st_mode & S_IWUSR) == 0) return EACCES;
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    if (StickyFolderForbids(target, st)) return EPERM;
    return 0;
}

// Creates a file of a fresh name in the folder, exclusively, so that
// nothing already there (a user's file, a planted link) is opened. Its
// permissions are `mode` less the process umask, as open applies them.
// The descriptor, or -1 with errno set.
int CreateUniqueFile(const std::filesystem::path& folder, mode_t mode, std::string& name) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries) {
        std::string letters(6, ' ');
        for (char& c : letters) c = kLetters[random() % (sizeof kLetters - 1)];
        name = (folder / (".tv-save-" + letters)).string();
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The temporary beside the target, once the target is known to be one a
// save may replace (RefusalOf; nothing is written otherwise). A new file
// gets 0666 less the process umask, as a file open creates. A replacement
// keeps the permissions of the file it replaces, always with read and
// write for its owner, and its owner and group where this process may set
// them (the superuser), else its group when the user belongs to it.
int OpenTemporary(const std::filesystem::path& requested, const std::filesystem::path& target,
                  std::string& temp, FoundTarget& found) {
    struct stat old {};
    found = {};
    if (stat(target.c_str(), &old) == 0) {
        if (const int err = RefusalOf(target, old)) Fail(requested, err);
        found = {true, old.st_dev, old.st_ino, old.st_size, old.st_mtim};
    }
    const std::filesystem::path folder = FolderOf(target);
    // A replacement is private until it has the replaced file's permissions.
    const int fd = CreateUniqueFile(folder, found.exists ? 0600 : 0666, temp);
    if (fd < 0) Fail(requested, errno);
    if (found.exists) {
        // Owner and group first: changing them may clear the set-ID bits.
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither may be set here: the new file is the running user's.
        }
        fchmod(fd, (old.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
    return fd;
}

// Looks at the target (or at the name its file was moved aside to) again
// just before it is replaced: 0 when it is still the file found before
// writing, unchanged, or still nothing, and may still be replaced, else why
// not. Another file there (or a link, or none), or the same file with
// another size or modification time (rewritten in place), holds what
// another program wrote meanwhile, which the rename would lose:
// kChangedMeanwhile. The change time is not compared: the second name a
// set of files gives its targets moves it. A rewrite is seen by its
// modification time, which the system sets anew for a change made after
// the time was read (a file system whose clock ticks coarsely may not, for
// a rewrite of the same size within the tick of the first look). Only the
// rename follows, so the window left is between these two calls.
int LookAgain(const std::filesystem::path& path, const FoundTarget& found) {
    struct stat now {};
    const bool exists = lstat(path.c_str(), &now) == 0;
    if (!exists && errno != ENOENT) return errno;
    if (exists != found.exists) return kChangedMeanwhile;
    if (!exists) return 0;
    if (now.st_dev != found.device || now.st_ino != found.inode || now.st_size != found.size ||
        now.st_mtim.tv_sec != found.modified.tv_sec || now.st_mtim.tv_nsec != found.modified.tv_nsec)
        return kChangedMeanwhile;
    return RefusalOf(path, now);
}

// Flushes and closes the temporary; `err` when already set, else 0 or the
// error of these steps.
int FlushAndClose(int fd, int err) {
    if (err == 0 && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && err == 0) err = errno;
    return err;
}

// Flushes and closes the temporary, looks at the target again and renames
// the temporary over it; on any failure (`err` already set, or here) the
// temporary is removed and the target left as it was.
void Finish(const std::filesystem::path& requested, const std::filesystem::path& target, int fd,
            const std::string& temp, int err, const FoundTarget& found) {
    err = FlushAndClose(fd, err);
    if (err == 0) {
        BeforeReplace(target);
        err = LookAgain(target, found);
    }
    if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        std::string left;
        RemoveMade(temp, left);
        Fail(requested, err, left);
    }
}

// A file of a set being replaced together.
struct PendingFile {
    std::filesystem::path requested;
    std::filesystem::path target;  // links resolved
    FoundTarget found;             // what was at the target before writing
    std::string temp;              // the written temporary; empty once renamed
    std::string aside;             // the previous file's second name; empty when none
    bool movedAside = false;       // the previous file left the target's name
    bool replaced = false;
};

// Gives the target's present file a second name beside it, so that it can
// be put back. A hard link keeps the target in place meanwhile; where the
// file system has none, the file is moved to that name. Nothing is kept for
// a target that does not exist or is a folder (its replacement fails).
// 0 or the error.
int KeepAside(PendingFile& file) {
    struct stat st {};
    if (lstat(file.target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return 0;
    const std::filesystem::path folder = FolderOf(file.target);
    for (int tries = 0; tries < 100; ++tries) {
        // A fresh unique name, freed again: link() refuses a name taken
        // since, and the loop then draws another.
        std::string name = (folder / ".tv-save-XXXXXX").string();
        const int fd = mkstemp(name.data());
        if (fd < 0) return errno;
        close(fd);
        unlink(name.c_str());
        if (link(file.target.c_str(), name.c_str()) == 0) {
            file.aside = name;
            return 0;
        }
        if (errno == EEXIST) continue;
        if (rename(file.target.c_str(), name.c_str()) != 0) return errno;
        file.aside = name;
        file.movedAside = true;
        return 0;
    }
    return EEXIST;
}

// Puts every target back as it was before the set was replaced and removes
// what the attempt left beside them. Returns what could not be undone, for
// the failure's message (see Fail): empty when everything was.
std::string RollBack(std::vector<PendingFile>& files) {
    std::string left;
    for (PendingFile& file : files) {
        if (!file.temp.empty()) RemoveMade(file.temp, left);
        if (file.replaced || file.movedAside) {
            if (file.aside.empty()) {
                RemoveMade(file.target.string(), left);
            } else if (rename(file.aside.c_str(), file.target.c_str()) != 0) {
                const int err = errno;
                left += "; \"" + file.target.string() + "\" could not be put back from \"" + file.aside +
                        "\": " + std::strerror(err);
            }
        } else if (!file.aside.empty()) {
            RemoveMade(file.aside, left);
        }
    }
    return left;
}

}  // namespace

void WriteFilesAtomically(const std::vector<FileContent>& contents) {
    std::vector<PendingFile> files;
    files.reserve(contents.size());
    try {
        for (const FileContent& content : contents) {
            PendingFile file;
            file.requested = content.target;
            file.target = ResolveLinks(content.target);
            std::string temp;
            const int fd = OpenTemporary(file.requested, file.target, temp, file.found);
            file.temp = temp;
            files.push_back(std::move(file));
            if (const int err = FlushAndClose(fd, WriteAll(fd, content.bytes))) Fail(content.target, err);
        }
    } catch (const FileWriteError& e) {
        const std::string left = RollBack(files);
        if (left.empty()) throw;
        throw FileWriteError(e.what() + left, e.Reason() + left, e.File());
    } catch (...) {
        RollBack(files);
        throw;
    }
    const auto fail = [&files](const std::filesystem::path& requested, int err) {
        const std::string left = RollBack(files);
        Fail(requested, err, left);
    };
    for (PendingFile& file : files) {
        BeforeReplace(file.target);
        if (const int err = KeepAside(file)) fail(file.requested, err);
        const std::filesystem::path now = file.movedAside ? std::filesystem::path(file.aside) : file.target;
        if (const int err = LookAgain(now, file.found)) fail(file.requested, err);
        if (rename(file.temp.c_str(), file.target.c_str()) != 0) fail(file.requested, errno);
        file.temp.clear();
        file.replaced = true;
    }
    for (const PendingFile& file : files)
        if (!file.aside.empty()) unlink(file.aside.c_str());
}

void WriteFileAtomically(const std::filesystem::path& requested, std::string_view bytes) {
    const std::filesystem::path target = ResolveLinks(requested);
    std::string temp;
    FoundTarget found;
    const int fd = OpenTemporary(requested, target, temp, found);
    Finish(requested, target, fd, temp, WriteAll(fd, bytes), found);
}

void WriteFileAtomically(const std::filesystem::path& requested,
                         const std::function<void(const ByteSink&)>& produce) {
    const std::filesystem::path target = ResolveLinks(requested);
    std::string temp;
    FoundTarget found;
    const int fd = OpenTemporary(requested, target, temp, found);
    try {
        constexpr std::size_t kBlock = 1 << 20;
        std::string block;
        block.reserve(kBlock);
        const auto flush = [&] {
            if (const int err = WriteAll(fd, block)) Fail(requested, err);
            block.clear();
        };
        produce([&](std::string_view bytes) {
            if (block.size() + bytes.size() > kBlock) {
                flush();
                if (bytes.size() >= kBlock) {
                    if (const int err = WriteAll(fd, bytes)) Fail(requested, err);
                    return;
                }
            }
            block.append(bytes);
        });
        flush();
    } catch (...) {
        close(fd);
        unlink(temp.c_str());
        throw;
    }
    Finish(requested, target, fd, temp, 0, found);
}

void SetBeforeReplaceHookForTests(std::function<void(const std::filesystem::path&)> hook) {
    BeforeReplaceHook() = std::move(hook);
}

void IgnoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tv
