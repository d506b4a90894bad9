#pragma once
// The error every picture reader and writer raises: which file (or stream
// name) and what was wrong with it; a reader also says at which byte of the
// picture's bytes it stopped, where it knows.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/error.h"

namespace tv {

class PictureError : public FileFormatError {
public:
    PictureError(std::string file, std::string reason, std::optional<std::uint64_t> offset = std::nullopt)
        : Error(file + ": " + reason),
          FileFormatError(std::move(file), std::nullopt, offset),
          reason_(std::move(reason)) {}
    // The message names the bytes as `name` says (such as "picture stream"),
    // File() the file they were read from.
    PictureError(const std::string& name, std::string reason, std::optional<std::uint64_t> offset,
                 std::string file)
        : Error(name + ": " + reason),
          FileFormatError(std::move(file), std::nullopt, offset),
          reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// Pictures larger than this are refused before any pixel memory is taken.
struct PictureLimits {
    static constexpr uint64_t kDefaultMaxPixels = 300'000'000;
    uint64_t max_pixels = kDefaultMaxPixels;
};

// Raises PictureError when width x height (in 64 bits) is above the ceiling
// or does not fit the picture type; `offset` is where the size was read.
void CheckPictureSize(const std::string& name, uint64_t width, uint64_t height, const PictureLimits& limits,
                      std::optional<uint64_t> offset = std::nullopt);

}  // namespace tv
