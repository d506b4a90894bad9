/*
 * Reads one of a file's times with statx, either through a descriptor opened on the file or by
 * path without opening it. Sets the access or modification time with futimens on a descriptor
 * opened for writing. TimeOf is the shared reader: it asks statx for only the chosen field and
 * treats a field the call did not fill as absent. FileDescriptor closes every descriptor these
 * functions open.
 */
#include "platform/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

// Closes the descriptor on every path.
struct FileDescriptor {
    int fd;
    explicit FileDescriptor(int f) : fd(f) {}
    // A negative descriptor from a failed open is never closed.
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

std::optional<FileTimestamp> TimeOf(int dirfd, const char* path, int flags, FileTimeKind kind) {
    struct statx st {};
    const unsigned want = kind == FileTimeKind::Creation    ? STATX_BTIME
                          : kind == FileTimeKind::LastWrite ? STATX_MTIME
                                                            : STATX_ATIME;
    if (::statx(dirfd, path, flags, want, &st) != 0) return std::nullopt;
    // statx can succeed yet leave a requested field unfilled, such as the creation time on a file
    // system that does not keep it; the mask tells which fields were filled.
    if (!(st.stx_mask & want)) return std::nullopt;
    const statx_timestamp& t = kind == FileTimeKind::Creation    ? st.stx_btime
                               : kind == FileTimeKind::LastWrite ? st.stx_mtime
                                                                 : st.stx_atime;
    return FileTimestamp{t.tv_sec, static_cast<std::int32_t>(t.tv_nsec)};
}

}  // namespace

std::optional<FileTimestamp> ReadFileTime(const std::string& path, FileTimeKind kind) {
    // Non-blocking so that a named pipe does not wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return std::nullopt;
    // With AT_EMPTY_PATH and an empty path, statx describes the open descriptor itself.
    return TimeOf(file.fd, "", AT_EMPTY_PATH, kind);
}

std::optional<FileTimestamp> StatFileTime(const std::string& path, FileTimeKind kind) {
    // Flags 0 follow a symbolic link at the end of the path; a relative path is resolved against
    // the working directory.
    return TimeOf(AT_FDCWD, path.c_str(), 0, kind);
}

bool WriteFileTime(const std::string& path, FileTimeKind kind, FileTimestamp time) {
    if (kind == FileTimeKind::Creation) return false;
    // Out-of-range nanoseconds are refused before the file is opened, so a caller's value can
    // never be taken as UTIME_NOW or UTIME_OMIT.
    if (time.nanoseconds < 0 || time.nanoseconds > 999999999) return false;
    const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.fd < 0) return false;
    // futimens takes the access time first and the modification time second. Both start as
    // UTIME_OMIT, so only the chosen slot changes: LastWrite with {100, 5} sets times[1] to 100 s
    // 5 ns and leaves the access time as it was.
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = times[0];
    timespec& chosen = kind == FileTimeKind::LastAccess ? times[0] : times[1];
    chosen.tv_sec = static_cast<time_t>(time.seconds);
    chosen.tv_nsec = time.nanoseconds;
    return ::futimens(file.fd, times) == 0;
}

}  // namespace tv
