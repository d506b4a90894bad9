#include "platform/png_codec.h"

#include <png.h>

#include <algorithm>

#include "platform/picture_file_io.h"

namespace tv {
namespace {

// libpng's simplified interface: it expands palette, grey, 16-bit and
// transparency itself and reports errors in the image record, not by jumps
// into our frames. BGRA bytes are 0xAARRGGBB words, straight alpha.
struct ImageGuard {
    png_image* image;
    ~ImageGuard() { png_image_free(image); }
};

}  // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

Bitmap32 DecodePng(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits) {
    if (!LooksLikePng(bytes)) throw PictureError(name, "not a PNG file (no PNG signature)");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{&image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw PictureError(name, std::string("cannot read PNG: ") + image.message);
    CheckPictureSize(name, image.width, image.height, limits);
    image.format = PNG_FORMAT_BGRA;
    Bitmap32 bitmap;
    bitmap.SetSizeForOverwrite(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, bitmap.Bits(), 0, nullptr))
        throw PictureError(name, std::string("cannot decode PNG: ") + image.message);
    return bitmap;
}

std::vector<uint8_t> EncodePng(const Bitmap32& bitmap) {
    if (bitmap.Empty()) throw PictureError("PNG", "an empty picture cannot be written as PNG");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    image.format = PNG_FORMAT_BGRA;
    ImageGuard guard{&image};
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.Bits(), 0, nullptr))
        throw PictureError("PNG", std::string("cannot encode PNG: ") + image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bitmap.Bits(), 0, nullptr))
        throw PictureError("PNG", std::string("cannot encode PNG: ") + image.message);
    out.resize(size);
    return out;
}

Bitmap32 ReadPngFile(const std::filesystem::path& file, const PictureLimits& limits) {
    const std::vector<uint8_t> bytes = ReadPictureFileBytes(file);
    return DecodePng(bytes, file.string(), limits);
}

void WritePngFile(const std::filesystem::path& file, const Bitmap32& bitmap) {
    std::vector<uint8_t> bytes;
    try {
        bytes = EncodePng(bitmap);
    } catch (const PictureError& e) {
        throw PictureError(file.string(), e.Reason());
    }
    WritePictureFileBytes(file, bytes);
}

}  // namespace tv
