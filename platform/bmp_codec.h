#pragma once
// Windows BMP pictures: reading 24- and 32-bit uncompressed pictures (bottom-up
// or top-down, plain or with byte-aligned colour masks), writing 32-bit
// pictures with their alpha (the 32-bit bitmap's own stream format).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/picture_error.h"

namespace tv {

// name labels errors (a file name, or what the bytes come from).
Bitmap32 DecodeBmp(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits = {});
std::vector<uint8_t> EncodeBmp(const Bitmap32& bitmap);

Bitmap32 ReadBmpFile(const std::filesystem::path& file, const PictureLimits& limits = {});
void WriteBmpFile(const std::filesystem::path& file, const Bitmap32& bitmap);

// True when the bytes start like a BMP file ("BM").
bool LooksLikeBmp(std::span<const uint8_t> bytes);

}  // namespace tv
