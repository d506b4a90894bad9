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
    ~FdCloser() {
        if (fd_ >= 0) close(fd_);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    void Release() { fd_ = -1; }

private:
    int fd_;
};

}  // namespace

FileReadError::FileReadError(std::filesystem::path file, FileReadFault fault, const std::string& reason)
    : Error(Message(file, fault, reason)), file_(std::move(file)), fault_(fault), reason_(reason) {}

namespace {

FileReadError TooLargeError(const std::filesystem::path& file, std::uint64_t maxBytes) {
    return FileReadError(file, FileReadFault::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
}

// Opens a regular file of at most maxBytes for reading; its size in `size`.
int OpenRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes, std::uint64_t& size) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileReadError(file, FileReadFault::CannotOpen, std::strerror(errno));
    FdCloser closer(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) throw FileReadError(file, FileReadFault::ReadFailed, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw FileReadError(file, FileReadFault::NotRegular, "not a regular file");
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) throw TooLargeError(file, maxBytes);
    size = static_cast<std::uint64_t>(st.st_size);
    closer.Release();
    return fd;
}

// Reads up to `size` bytes; fewer only at the end of the file.
std::size_t ReadFully(int fd, const std::filesystem::path& file, char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, into + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileReadError(file, FileReadFault::ReadFailed, std::strerror(errno));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Both forms of the reader: `Buffer` is std::string or a byte vector.
template <class Buffer>
Buffer ReadWhole(const std::filesystem::path& file, std::uint64_t maxBytes) {
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(file, maxBytes, size);
    const FdCloser closer(fd);
    Buffer bytes;
    bytes.resize(static_cast<std::size_t>(size));
    // Shorter when the file shrank while it was read.
    std::size_t done = ReadFully(fd, file, reinterpret_cast<char*>(bytes.data()), bytes.size());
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
        if (static_cast<std::uint64_t>(done) + static_cast<std::uint64_t>(n) > maxBytes)
            throw TooLargeError(file, maxBytes);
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

FileBlocks::FileBlocks(std::filesystem::path file, std::uint64_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {
    std::uint64_t size = 0;
    fd_ = OpenRegularFile(file_, maxBytes_, size);
}

FileBlocks::~FileBlocks() {
    close(fd_);
}

std::string_view FileBlocks::Next(std::string& buffer, std::size_t size) {
    buffer.resize(size);
    const std::size_t n = ReadFully(fd_, file_, buffer.data(), size);
    done_ += n;
    if (done_ > maxBytes_) throw TooLargeError(file_, maxBytes_);
    return std::string_view(buffer.data(), n);
}

void FileBlocks::Rewind() {
    if (lseek(fd_, 0, SEEK_SET) != 0)
        throw FileReadError(file_, FileReadFault::ReadFailed, std::strerror(errno));
    done_ = 0;
}

}  // namespace tv
