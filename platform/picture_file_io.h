#pragma once
// Whole-file reading and safe writing for the picture codecs.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tv {

// Reads the whole file; PictureError when it cannot be opened or read.
std::vector<uint8_t> ReadPictureFileBytes(const std::filesystem::path& file);

// Replaces the file all at once (WriteFileAtomically), so a failed write
// leaves any old file as it was; failures raise PictureError.
void WritePictureFileBytes(const std::filesystem::path& file, std::span<const uint8_t> bytes);

}  // namespace tv
