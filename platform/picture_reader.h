#pragma once
// The generic picture loader: BMP, JPEG or PNG told apart by their first
// bytes, whatever the file name says.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/bitmap32.h"
#include "platform/picture_error.h"

namespace tv {

// A BMP of 0 pixels wide or high gives the empty picture (a picture
// stream's).
Bitmap32 DecodePicture(std::span<const uint8_t> bytes, const std::string& name,
                       const PictureLimits& limits = {});
// A file of 0 bytes, or a picture of 0 pixels wide or high, is refused.
Bitmap32 ReadPictureFile(const std::filesystem::path& file, const PictureLimits& limits = {});

}  // namespace tv
