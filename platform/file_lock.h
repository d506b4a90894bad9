#pragma once
// An advisory lock held while a file shared with other programs (the desktop
// bookmarks, the registry file) is read, changed and written back, so two
// programs changing it at once do not lose each other's changes. The lock is
// taken with flock on "<file>.lock" beside the file: the file itself is
// replaced by rename on every save, so it cannot carry the lock.

#include <filesystem>

namespace tv {

class SharedFileLock {
public:
    // Blocks until the lock is held; creates the folder and the lock file as
    // needed. Raises FileWriteError when the lock file cannot be created.
    explicit SharedFileLock(const std::filesystem::path& file);
    ~SharedFileLock();
    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;

    static std::filesystem::path LockFileOf(const std::filesystem::path& file);

private:
    int fd_ = -1;
};

}  // namespace tv
