#pragma once
// PNG pictures through libpng: any PNG (palette, grey, 16-bit, with or
// without alpha or transparency) read into a 32-bit picture; written as
// 8-bit RGBA, pixel-exact with alpha.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/picture_error.h"

namespace tv {

Bitmap32 DecodePng(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits = {});
// An empty picture raises PictureError (PNG has no 0 x 0 pictures).
std::vector<uint8_t> EncodePng(const Bitmap32& bitmap);

Bitmap32 ReadPngFile(const std::filesystem::path& file, const PictureLimits& limits = {});
void WritePngFile(const std::filesystem::path& file, const Bitmap32& bitmap);

bool LooksLikePng(std::span<const uint8_t> bytes);

}  // namespace tv
