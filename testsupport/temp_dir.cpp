/*
 * Implements test helpers on the Linux file system: a self-deleting temporary folder, a folder
 * kept read-only and a file kept unreadable for an object's life, and whole-file reading, writing
 * and listing. The two guards first clear permission bits. When access or open shows the process
 * still gets through, they fall back to the immutable flag or to dropping the permission-override
 * capabilities. Each destructor undoes whichever step its constructor took.
 */
#include "testsupport/temp_dir.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace tv::test {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& parent) {
    std::string pattern = (parent / "tvtest-XXXXXX").string();
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder with mode
    // 0700; failure throws rather than aborting.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Errors go into the error_code, so the destructor never throws even when removal fails.
    std::filesystem::remove_all(path_, ec);
}

namespace {

// Sets or clears the immutable flag of a folder; false when the file system
// does not support it or the process may not change it.
bool SetImmutable(const std::filesystem::path& folder, bool on) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes; if the read fails,
    // the write is skipped.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    chmod(folder_.c_str(), 0555);
    // The immutable flag is tried only when the mode alone did not stop writing, as happens for
    // the superuser.
    if (access(folder_.c_str(), W_OK) == 0) immutable_ = SetImmutable(folder_, true);
    // Checked again after both steps, so enforced_ reflects what the process can actually do now.
    enforced_ = immutable_ || access(folder_.c_str(), W_OK) != 0;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (immutable_) SetImmutable(folder_, false);
    // Restores mode 0755 whatever the mode was before the object was made.
    chmod(folder_.c_str(), 0755);
}

namespace {

// Raises or lowers, in the calling thread's effective set, the capabilities
// that let it pass over file permissions; false when they cannot change.
bool SetFilePermissionOverride(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    // Raising the bits adds only those also in the permitted set, so the request never asks for
    // more than the thread holds; lowering simply clears both.
    const std::uint32_t bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    data[0].effective = on ? (data[0].effective | (data[0].permitted & bits)) : (data[0].effective & ~bits);
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

UnreadableFile::UnreadableFile(std::filesystem::path file) : file_(std::move(file)) {
    chmod(file_.c_str(), 0);
    // Capabilities are dropped only if access still grants reading after the mode was set to 0.
    if (access(file_.c_str(), R_OK) == 0) capabilitiesDropped_ = SetFilePermissionOverride(false);
    // Enforcement is judged by a real open rather than by access; O_NONBLOCK keeps the open from
    // waiting on special files.
    const int fd = open(file_.c_str(), O_RDONLY | O_NONBLOCK);
    enforced_ = fd < 0;
    if (fd >= 0) close(fd);
}

UnreadableFile::~UnreadableFile() {
    if (capabilitiesDropped_) SetFilePermissionOverride(true);
    chmod(file_.c_str(), 0644);
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // Reads until end of file in binary mode, so an empty file gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked only after the write, so a file that could not be opened also
    // throws here.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::filesystem::path TestDataDir() {
#ifdef TV_TESTDATA_DIR
    return TV_TESTDATA_DIR;
#else
    return "testdata";
#endif
}

}  // namespace tv::test
