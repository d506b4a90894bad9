#pragma once
// The EXIF orientation of a JPEG photograph (tag 0x0112 of the main image
// directory), read with libexif, and the turn the picture loader applies.

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/bitmap32.h"

namespace tv {

// 1..8 as stored; 1 (upright) when the file has no EXIF block, no
// orientation tag, or a value outside 1..8. Never raises on bad EXIF data.
int ExifOrientationOfJpeg(std::span<const uint8_t> jpeg_bytes);
// As above from a file, of which only the marker heads and the EXIF block
// are read; 1 as well when the file cannot be read.
int ReadExifOrientation(const std::filesystem::path& file);

// Turns the picture the way the picture loader does: 3 a half turn, 6 a
// quarter turn clockwise, 8 a quarter turn counter-clockwise; any other value
// (the mirrored orientations 2, 4, 5, 7 included) leaves it as it is.
void ApplyExifOrientation(Bitmap32& bitmap, int orientation);

}  // namespace tv
