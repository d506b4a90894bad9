#include "foundation/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/errors.h"
#include "foundation/file_mask.h"
#include "foundation/message_pump.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlockSize = 8192;

// Owns a descriptor; closes it on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Fills the buffer up to its size; fewer bytes only at the end of the file.
// -1 on a read error.
long ReadBlock(int fd, char* buf, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t r = ::read(fd, buf + got, size - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<long>(got);
}

bool WriteAll(int fd, const char* buf, std::size_t size) {
    while (size > 0) {
        const ssize_t w = ::write(fd, buf, size);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        buf += w;
        size -= static_cast<std::size_t>(w);
    }
    return true;
}

// Removes the half-written target unless the copy completed. Only the
// regular file opened for the copy, reached by that very name, is removed:
// never a device such as /dev/full, nor a link to a file.
class PartialTargetGuard {
public:
    PartialTargetGuard(std::string path, int fd) : path_(std::move(path)) {
        struct stat opened {};
        regular_ = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
        dev_ = opened.st_dev;
        ino_ = opened.st_ino;
    }
    ~PartialTargetGuard() {
        if (done_ || !regular_) return;
        struct stat named {};
        if (::lstat(path_.c_str(), &named) == 0 && S_ISREG(named.st_mode) && named.st_ino == ino_ &&
            named.st_dev == dev_)
            ::unlink(path_.c_str());
    }
    PartialTargetGuard(const PartialTargetGuard&) = delete;
    PartialTargetGuard& operator=(const PartialTargetGuard&) = delete;
    void Done() { done_ = true; }

private:
    std::string path_;
    bool regular_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    bool done_ = false;
};

}  // namespace

std::int64_t copier_fichier(const std::string& source, const std::string& cible, int /*mode_ouverture*/,
                            bool traiter_messages) {
    if (traiter_messages) tv::ProcessPendingMessages();
    std::error_code ec;
    const fs::path target = fs::absolute(cible, ec);
    const fs::path from = fs::absolute(source, ec);
    // The file system decides whether both names reach the same file
    // ("./x", a link, or "A.txt" on a case-insensitive volume).
    if (fs::exists(target, ec) && fs::exists(from, ec) && fs::equivalent(from, target, ec) && !ec) return 0;

    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);

    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || S_ISDIR(st.st_mode))
        throw EFOpenError("Cannot open file " + source);
    Descriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.get() < 0) throw EFCreateError("Cannot create file " + cible);
    PartialTargetGuard guard(target.string(), out.get());

    std::vector<char> buffer(kBlockSize);
    std::int64_t total = 0;
    for (;;) {
        if (traiter_messages) tv::ProcessPendingMessages();
        const long got = ReadBlock(in.get(), buffer.data(), kBlockSize);
        if (got < 0) throw EReadError("Cannot read file " + source, source);
        if (got > 0 && !WriteAll(out.get(), buffer.data(), static_cast<std::size_t>(got)))
            throw EWriteError("Cannot write file " + cible);
        total += got;
        if (static_cast<std::size_t>(got) < kBlockSize) break;
    }
    if (!out.Close()) throw EWriteError("Cannot write file " + cible);
    guard.Done();
    return total;
}

std::int64_t taille_fichier(const std::string& nom) {
    std::error_code ec;
    const fs::path path(nom);
    const std::string name = path.filename().string();
    if (!tv::HasWildcards(name)) {
        const auto size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
        return ec ? 0 : static_cast<std::int64_t>(size);
    }
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (tv::MatchesFileMask(it->path().filename().string(), name)) matches.push_back(it->path());
    }
    if (matches.empty()) return 0;
    const fs::path first = *std::min_element(matches.begin(), matches.end());
    const auto size = fs::is_regular_file(first, ec) ? fs::file_size(first, ec) : 0;
    return ec ? 0 : static_cast<std::int64_t>(size);
}
