#include "platform/picture_reader.h"

#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/picture_file_io.h"
#include "platform/png_codec.h"

namespace tv {

Bitmap32 DecodePicture(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits) {
    if (LooksLikeJpeg(bytes)) return DecodeJpeg(bytes, name, limits);
    if (LooksLikePng(bytes)) return DecodePng(bytes, name, limits);
    if (LooksLikeBmp(bytes)) return DecodeBmp(bytes, name, limits);
    throw PictureError(name, "unknown picture format (not BMP, JPEG or PNG)", 0);
}

Bitmap32 ReadPictureFile(const std::filesystem::path& file, const PictureLimits& limits) {
    const std::vector<uint8_t> bytes = ReadPictureFileBytes(file);
    if (bytes.empty()) throw PictureError(file.string(), "empty file (0 bytes)", 0);
    return DecodePicture(bytes, file.string(), limits);
}

}  // namespace tv
