#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& target, int err) {
    const std::string reason = std::strerror(err);
    throw FileWriteError("Cannot create file \"" + target.string() + "\": " + reason, reason, target);
}

// A target that is a symbolic link is written through: the file it names is
// replaced and the link stays a link. Links are followed as the system does,
// up to its limit of hops.
std::filesystem::path ResolveLinks(const std::filesystem::path& target) {
    std::filesystem::path path = target;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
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

// The temporary beside the target, with the permissions of the file it
// replaces, always readable and writable by its owner (0644 for a new
// file). A file whose owner may not write it is the user's way of keeping
// it: it is never replaced, whoever runs the program (the superuser's
// rights would let the rename through), and nothing is written.
int OpenTemporary(const std::filesystem::path& requested, const std::filesystem::path& target,
                  std::string& temp) {
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISDIR(old.st_mode) && (old.st_mode & S_IWUSR) == 0) Fail(requested, EACCES);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    temp = (folder / ".tv-save-XXXXXX").string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) Fail(requested, errno);
    fchmod(fd, exists ? (old.st_mode & 07777) | S_IRUSR | S_IWUSR : 0644);
    return fd;
}

// Flushes and closes the temporary; `err` when already set, else 0 or the
// error of these steps.
int FlushAndClose(int fd, int err) {
    if (err == 0 && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && err == 0) err = errno;
    return err;
}

// Flushes and closes the temporary and renames it over the target; on any
// failure (`err` already set, or here) the temporary is removed and the
// target left as it was.
void Finish(const std::filesystem::path& requested, const std::filesystem::path& target, int fd,
            const std::string& temp, int err) {
    err = FlushAndClose(fd, err);
    if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        unlink(temp.c_str());
        Fail(requested, err);
    }
}

// A file of a set being replaced together.
struct PendingFile {
    std::filesystem::path requested;
    std::filesystem::path target;  // links resolved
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
    const std::filesystem::path folder = file.target.has_parent_path() ? file.target.parent_path() : ".";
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
// what the attempt left beside them.
void RollBack(std::vector<PendingFile>& files) {
    for (PendingFile& file : files) {
        if (!file.temp.empty()) unlink(file.temp.c_str());
        if (file.replaced || file.movedAside) {
            if (!file.aside.empty()) {
                rename(file.aside.c_str(), file.target.c_str());
            } else {
                unlink(file.target.c_str());
            }
        } else if (!file.aside.empty()) {
            unlink(file.aside.c_str());
        }
    }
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
            const int fd = OpenTemporary(file.requested, file.target, temp);
            file.temp = temp;
            files.push_back(std::move(file));
            if (const int err = FlushAndClose(fd, WriteAll(fd, content.bytes))) Fail(content.target, err);
        }
    } catch (...) {
        RollBack(files);
        throw;
    }
    const auto fail = [&files](const std::filesystem::path& requested, int err) {
        RollBack(files);
        Fail(requested, err);
    };
    for (PendingFile& file : files) {
        if (const int err = KeepAside(file)) fail(file.requested, err);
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
    const int fd = OpenTemporary(requested, target, temp);
    Finish(requested, target, fd, temp, WriteAll(fd, bytes));
}

void WriteFileAtomically(const std::filesystem::path& requested,
                         const std::function<void(const ByteSink&)>& produce) {
    const std::filesystem::path target = ResolveLinks(requested);
    std::string temp;
    const int fd = OpenTemporary(requested, target, temp);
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
    Finish(requested, target, fd, temp, 0);
}

void IgnoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tv
