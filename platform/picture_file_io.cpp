#include "platform/picture_file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/picture_error.h"

namespace tv {

void CheckPictureSize(const std::string& name, uint64_t width, uint64_t height, const PictureLimits& limits) {
    const uint64_t kMaxSide = static_cast<uint64_t>(std::numeric_limits<int>::max());
    if (width > kMaxSide || height > kMaxSide || (height != 0 && width > limits.max_pixels / height))
        throw PictureError(name, "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                     " pixels is larger than the limit of " +
                                     std::to_string(limits.max_pixels) + " pixels");
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::vector<uint8_t> ReadPictureFileBytes(const std::filesystem::path& file) {
    const std::string name = file.string();
    FilePtr f(std::fopen(name.c_str(), "rb"));
    if (!f) throw PictureError(name, std::string("cannot open: ") + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t buffer[1 << 16];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (n < sizeof buffer) break;
    }
    if (std::ferror(f.get())) throw PictureError(name, "read error");
    return bytes;
}

void WritePictureFileBytes(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    try {
        WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const FileWriteError& e) {
        throw PictureError(file.string(), e.what());
    }
}

}  // namespace tv
