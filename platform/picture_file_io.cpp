#include "platform/picture_file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>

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
    const std::string name = file.string();
    std::filesystem::path temp = file;
    temp += ".part~";
    {
        FilePtr f(std::fopen(temp.string().c_str(), "wb"));
        if (!f) throw PictureError(name, std::string("cannot create: ") + std::strerror(errno));
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() &&
                        std::fflush(f.get()) == 0;
        if (!ok || std::fclose(f.release()) != 0) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw PictureError(name, "write error");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw PictureError(name, "cannot replace the file: " + ec.message());
    }
}

}  // namespace tv
