#pragma once
// The error every picture reader and writer raises: which file (or stream
// name) and what was wrong with it.

#include <cstdint>
#include <string>

#include "platform/error.h"

namespace tv {

class PictureError : public Error {
public:
    PictureError(std::string file, std::string reason)
        : Error(file + ": " + reason), file_(std::move(file)), reason_(std::move(reason)) {}
    const std::string& File() const { return file_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    std::string reason_;
};

// Pictures larger than this are refused before any pixel memory is taken.
struct PictureLimits {
    static constexpr uint64_t kDefaultMaxPixels = 300'000'000;
    uint64_t max_pixels = kDefaultMaxPixels;
};

// Raises PictureError when width x height (in 64 bits) is above the ceiling
// or does not fit the picture type.
void CheckPictureSize(const std::string& name, uint64_t width, uint64_t height, const PictureLimits& limits);

}  // namespace tv
