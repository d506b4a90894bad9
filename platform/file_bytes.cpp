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
    for (;;) {
        // The file may grow while it is read: keep reading to its end, within the cap.
        if (done == bytes.size()) {
            if (bytes.size() >= maxBytes) {
                char probe;
                const ssize_t n = read(fd, &probe, 1);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) throw FileReadError(file, FileReadFault::ReadFailed, std::strerror(errno));
                if (n > 0) throw tooLarge();
                break;
            }
            const std::uint64_t grown = std::min<std::uint64_t>(maxBytes, bytes.size() + 65536);
            bytes.resize(static_cast<std::size_t>(grown));
        }
        const ssize_t n = read(fd, reinterpret_cast<char*>(bytes.data()) + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileReadError(file, FileReadFault::ReadFailed, std::strerror(errno));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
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
