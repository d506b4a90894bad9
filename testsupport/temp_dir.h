#pragma once
// A temporary folder removed with its contents when the object goes, and a
// folder made read-only for a while.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv::test {

class TempDir {
public:
    TempDir();
    // Made in `parent` instead of the system's temporary folder.
    explicit TempDir(const std::filesystem::path& parent);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A folder made read-only for the life of the object: its mode loses the
// write bits and, where the process still writes there (the superuser
// ignores the mode), the file system's immutable flag is set too.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when nothing here stops this process writing into the folder
    // (the superuser on a file system without the immutable flag, or
    // without the right to set it): a test then skips its read-only case.
    bool Enforced() const { return enforced_; }

private:
    std::filesystem::path folder_;
    bool immutable_ = false;
    bool enforced_ = false;
};

// A file made unreadable for the life of the object: its mode loses every
// permission and, where the process would still read it (the superuser),
// the calling thread gives up for the time its right to pass over file
// permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH).
class UnreadableFile {
public:
    explicit UnreadableFile(std::filesystem::path file);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // False when this process still reads the file: a test then skips its
    // unreadable case.
    bool Enforced() const { return enforced_; }

private:
    std::filesystem::path file_;
    bool capabilitiesDropped_ = false;
    bool enforced_ = false;
};

// Whole-file helpers for tests.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);
// The names of a folder's entries, sorted: what a write left beside its file.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

// Root of the committed test data (testdata/ of the source tree).
std::filesystem::path TestDataDir();

}  // namespace tv::test
