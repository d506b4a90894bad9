/*
 * Wraps the general file byte reader and the atomic writer so their failures come out as
 * PictureError naming the file. Also holds the pixel-count check that the codecs call before
 * taking pixel memory.
 */
#include "platform/picture_file_io.h"

#include <limits>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/file_bytes.h"
#include "platform/picture_error.h"

namespace tv {

void CheckPictureSize(const std::string& name, uint64_t width, uint64_t height, const PictureLimits& limits,
                      std::optional<uint64_t> offset) {
    const uint64_t kMaxSide = static_cast<uint64_t>(std::numeric_limits<int>::max());
    // Dividing the ceiling by the height, instead of multiplying, keeps the test free of overflow.
    // For example, with the default 300'000'000, a height of 20'000 allows widths up to 15'000. A
    // height of 0 skips the product test, so only the per-side bound applies.
    if (width > kMaxSide || height > kMaxSide || (height != 0 && width > limits.max_pixels / height))
        throw PictureError(name,
                           "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels is larger than the limit of " + std::to_string(limits.max_pixels) +
                               " pixels",
                           offset);
}

namespace {

// Far above any photograph's file; a larger file is refused before reading.
constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{2} << 30;

}  // namespace

std::vector<uint8_t> ReadPictureFileBytes(const std::filesystem::path& file) {
    try {
        return ReadFileByteVector(file, kMaxPictureFileBytes);
    } catch (const FileReadError& e) {
        const bool open = e.Fault() == FileReadFault::CannotOpen;
        const std::string what = e.what();
        // The reason after "Cannot open/read file "<path>": ".
        const std::size_t cut = what.find("\": ");
        // When the separator is not found, the whole message is kept as the reason.
        throw PictureError(file.string(), std::string(open ? "cannot open: " : "cannot read: ") +
                                              (cut == std::string::npos ? what : what.substr(cut + 3)));
    }
}

void WritePictureFileBytes(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    try {
        WriteFileAtomically(file,
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const FileWriteError& e) {
        throw PictureError(file.string(), e.what());
    }
}

}  // namespace tv
