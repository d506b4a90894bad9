#pragma once
// Windows BMP pictures: reading every depth in use (1-, 4- and 8-bit palette
// pictures, uncompressed or RLE4/RLE8; 16-bit, 5-5-5 or with colour masks
// such as 5-6-5; 24-bit; 32-bit, plain or with colour masks), bottom-up or
// top-down; writing 32-bit pictures with their alpha (the 32-bit bitmap's
// own stream format).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/picture_error.h"

namespace tv {

// A BMP 0 pixels wide or high: the empty picture, as a picture stream stores
// one, or refused, as a picture file holds none (PNG and JPEG files cannot).
enum class EmptyBmp { Taken, Refused };

// name labels errors (a file name, or what the bytes come from). A damaged
// file (cut short, a palette index past the palette, RLE codes past the
// picture) raises PictureError with the reason and the byte.
Bitmap32 DecodeBmp(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits = {},
                   EmptyBmp empty = EmptyBmp::Taken);
std::vector<uint8_t> EncodeBmp(const Bitmap32& bitmap);

// An empty picture is refused.
Bitmap32 ReadBmpFile(const std::filesystem::path& file, const PictureLimits& limits = {});
void WriteBmpFile(const std::filesystem::path& file, const Bitmap32& bitmap);

// True when the bytes start like a BMP file ("BM").
bool LooksLikeBmp(std::span<const uint8_t> bytes);

}  // namespace tv
