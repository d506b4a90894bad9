#include "platform/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tv {

namespace {

std::string Message(const std::filesystem::path& file, FileReadFault fault, const std::string& reason) {
    const char* verb = fault == FileReadFault::CannotOpen ? "Cannot open file \"" : "Cannot read file \"";
    return verb + file.string() + "\": " + reason;
}

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { close(fd_); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd_;
};

}  // namespace

FileReadError::FileReadError(std::filesystem::path file, FileReadFault fault, const std::string& reason)
    : Error(Message(file, fault, reason)), file_(std::move(file)), fault_(fault) {}

namespace {

// Both forms of the reader: `Buffer` is std::string or a byte vector.
template <class Buffer>
Buffer ReadWhole(const std::filesystem::path& file, std::uint64_t maxBytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileReadError(file, FileReadFault::CannotOpen, std::strerror(errno));
    const FdCloser closer(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) throw FileReadError(file, FileReadFault::ReadFailed, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw FileReadError(file, FileReadFault::NotRegular, "not a regular file");
    const auto tooLarge = [&] {
        return FileReadError(file, FileReadFault::TooLarge,
                             "larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) throw tooLarge();

    Buffer bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, reinterpret_cast<char*>(bytes.data()) + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileReadError(file, FileReadFault::ReadFailed, std::strerror(errno));
        }
        if (n == 0) break;  // shrank while read
        done += static_cast<std::size_t>(n);
    }
    // The file may have grown while it was read (or a file such as those of
    // /proc reports no size): read on to its end, within the cap. The common
    // case, a file that kept its size, ends on the first empty read without
    // growing the buffer.
    while (done == bytes.size()) {
        char more[16384];
        const ssize_t n = read(fd, more, sizeof more);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileReadError(file, FileReadFault::ReadFailed, std::strerror(errno));
        }
        if (n == 0) break;
        if (static_cast<std::uint64_t>(done) + static_cast<std::uint64_t>(n) > maxBytes) throw tooLarge();
        bytes.insert(bytes.end(), more, more + n);
        done = bytes.size();
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& file, std::uint64_t maxBytes) {
    return ReadWhole<std::string>(file, maxBytes);
}

std::vector<std::uint8_t> ReadFileByteVector(const std::filesystem::path& file, std::uint64_t maxBytes) {
    return ReadWhole<std::vector<std::uint8_t>>(file, maxBytes);
}

}  // namespace tv
