/*
 * Holds an exclusive flock on the lock file beside a shared file for as long as a SharedFileLock
 * lives. The constructor blocks until the lock is held, and the destructor gives it up by closing
 * the descriptor.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/atomic_file.h"

namespace tv {

// Appends to the whole name instead of replacing an extension, so "/cfg/bookmarks" gives
// "/cfg/bookmarks.lock".
std::filesystem::path SharedFileLock::LockFileOf(const std::filesystem::path& file) {
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

SharedFileLock::SharedFileLock(const std::filesystem::path& file) {
    const std::filesystem::path lock = LockFileOf(file);
    std::error_code ec;
    // A failure to create the folder is not raised here; it shows up as the open below failing.
    if (lock.has_parent_path()) std::filesystem::create_directories(lock.parent_path(), ec);
    // O_NOFOLLOW: a link planted under the lock's name is not followed.
    fd_ = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) throw FileWriteError("Cannot lock file \"" + file.string() + "\": " + std::strerror(errno));
    // A wait interrupted by a signal is retried. On any other error the descriptor is closed so it
    // does not leak, and errno is saved first because close may change it.
    while (flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        close(fd_);
        throw FileWriteError("Cannot lock file \"" + file.string() + "\": " + std::strerror(err));
    }
}

SharedFileLock::~SharedFileLock() {
    // Closing the descriptor releases the lock.
    close(fd_);
}

}  // namespace tv
