#pragma once
// The picture of a production-detail entry or choice. It is held read-only
// and shared between copies: changing a picture means putting another one in
// its place. A picture read from a template stream keeps the JPEG bytes it
// came from, so that writing it back unchanged stores those same bytes
// instead of a new, lossier encoding.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/stream.h"
#include "platform/bitmap32.h"
#include "platform/picture_error.h"

namespace tv {

struct DetailPicture {
    TBitmap32 bitmap;
    // The JPEG bytes the bitmap was decoded from; empty for a picture made here.
    std::vector<std::uint8_t> jpeg;
};

// Null when there is no picture.
using DetailPictureRef = std::shared_ptr<const DetailPicture>;

DetailPictureRef MakeDetailPicture(TBitmap32 bitmap);

// The picture named by a file name (trimmed); null when the name is empty or
// no such file exists. A file that exists but is not a picture raises
// PictureError.
DetailPictureRef LoadDetailPictureFile(const std::string& fileName);

// Picture block of a template stream: a 32-bit type (1 JPEG, otherwise the
// bitmap's own format), a 64-bit byte count, the bytes. A count of 0 or less
// gives an empty picture. A count larger than what remains raises EReadError
// before anything is allocated; bytes that do not decode raise EReadError
// naming the picture's reason.
DetailPictureRef ReadDetailPictureBlock(Stream& stream, const PictureLimits& limits);

// Writes the block as JPEG: the original bytes when the picture has them,
// else a new quality-90 encoding (an empty picture as a count of 0).
void WriteDetailPictureBlock(Stream& stream, const DetailPicture& picture);

}  // namespace tv
