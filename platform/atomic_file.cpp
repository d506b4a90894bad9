#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

namespace tv {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& target, int err) {
    const std::string reason = std::strerror(err);
    throw FileWriteError("Cannot create file \"" + target.string() + "\": " + reason, reason);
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
// replaces.
int OpenTemporary(const std::filesystem::path& requested, const std::filesystem::path& target,
                  std::string& temp) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    temp = (folder / ".tv-save-XXXXXX").string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) Fail(requested, errno);
    struct stat old {};
    if (stat(target.c_str(), &old) == 0)
        fchmod(fd, old.st_mode & 07777);
    else
        fchmod(fd, 0644);
    return fd;
}

// Flushes and closes the temporary and renames it over the target; on any
// failure (`err` already set, or here) the temporary is removed and the
// target left as it was.
void Finish(const std::filesystem::path& requested, const std::filesystem::path& target, int fd,
            const std::string& temp, int err) {
    if (err == 0 && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        unlink(temp.c_str());
        Fail(requested, err);
    }
}

}  // namespace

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

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace tv
