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

Bitmap32 DecodePicture(std::span<const uint8_t> bytes, const std::string& name,
                       const PictureLimits& limits = {});
// A file of 0 bytes is refused as empty.
Bitmap32 ReadPictureFile(const std::filesystem::path& file, const PictureLimits& limits = {});

}  // namespace tv
