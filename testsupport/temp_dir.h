#pragma once
// A temporary folder removed with its contents when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace tv::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Whole-file helpers for tests.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

// Root of the committed test data (testdata/ of the source tree).
std::filesystem::path TestDataDir();

}  // namespace tv::test
