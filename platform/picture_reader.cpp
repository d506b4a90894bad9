/*
 * Chooses a decoder from the leading bytes, trying JPEG, then PNG, then BMP. Reading from memory
 * and reading from a file differ only in how empty input is treated.
 */
#include "platform/picture_reader.h"

#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/picture_file_io.h"
#include "platform/png_codec.h"

namespace tv {

namespace {

Bitmap32 Decode(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits,
                EmptyBmp empty) {
    if (LooksLikeJpeg(bytes)) return DecodeJpeg(bytes, name, limits);
    if (LooksLikePng(bytes)) return DecodePng(bytes, name, limits);
    if (LooksLikeBmp(bytes)) return DecodeBmp(bytes, name, limits, empty);
    // Offset 0 is reported because the first bytes matched no signature.
    throw PictureError(name, "unknown picture format (not BMP, JPEG or PNG)", 0);
}

}  // namespace

Bitmap32 DecodePicture(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits) {
    return Decode(bytes, name, limits, EmptyBmp::Taken);
}

Bitmap32 ReadPictureFile(const std::filesystem::path& file, const PictureLimits& limits) {
    const std::vector<uint8_t> bytes = ReadPictureFileBytes(file);
    // A zero-length file is refused here, before sniffing would report it as an unknown format.
    if (bytes.empty()) throw PictureError(file.string(), "empty file (0 bytes)", 0);
    return Decode(bytes, file.string(), limits, EmptyBmp::Refused);
}

}  // namespace tv
