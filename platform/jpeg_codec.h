#pragma once
// JPEG pictures through libjpeg-turbo: grey, colour and CMYK reading into a
// 32-bit picture (opaque), writing at a given quality. The EXIF orientation
// is read apart (exif_orientation.h): the caller decides whether to turn.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/picture_error.h"

namespace tv {

Bitmap32 DecodeJpeg(std::span<const uint8_t> bytes, const std::string& name,
                    const PictureLimits& limits = {});
// quality 1..100 (90 for picture streams); alpha is dropped. An empty picture
// or one wider or higher than 65500 pixels raises PictureError.
std::vector<uint8_t> EncodeJpeg(const Bitmap32& bitmap, int quality);

Bitmap32 ReadJpegFile(const std::filesystem::path& file, const PictureLimits& limits = {});
void WriteJpegFile(const std::filesystem::path& file, const Bitmap32& bitmap, int quality);

// True when the bytes start with the JPEG start-of-image marker FF D8.
bool LooksLikeJpeg(std::span<const uint8_t> bytes);

}  // namespace tv
