#include "platform/png_codec.h"

#include <png.h>

#include <zlib.h>

#include <algorithm>
#include <optional>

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

std::uint32_t BigEndian32(const uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Where libpng stopped, as near as the chunks tell (its simplified interface
// does not say): the first chunk cut short or failing its CRC; failing that,
// the first chunk for a header that did not read, or the first image-data
// chunk (the end of the file when there is none) for pixels that did not.
std::uint64_t PngFaultOffset(std::span<const uint8_t> bytes, bool inHeader) {
    std::optional<std::uint64_t> firstData;
    std::size_t at = 8;  // after the signature
    while (at < bytes.size()) {
        if (bytes.size() - at < 12) return at;
        const std::uint32_t length = BigEndian32(&bytes[at]);
        if (length > bytes.size() - at - 12) return at;
        const uint8_t* typeAndData = &bytes[at + 4];
        const auto crc = static_cast<std::uint32_t>(crc32(0L, typeAndData, static_cast<uInt>(length) + 4));
        if (crc != BigEndian32(typeAndData + 4 + length)) return at;
        if (!firstData && std::equal(typeAndData, typeAndData + 4, "IDAT")) firstData = at;
        at += 12 + static_cast<std::size_t>(length);
    }
    if (inHeader) return 8;
    return firstData.value_or(bytes.size());
}

}  // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

Bitmap32 DecodePng(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits) {
    if (!LooksLikePng(bytes)) throw PictureError(name, "not a PNG file (no PNG signature)", 0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{&image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw PictureError(name, std::string("cannot read PNG: ") + image.message,
                           PngFaultOffset(bytes, true));
    CheckPictureSize(name, image.width, image.height, limits, 16);  // the width in the first chunk
    image.format = PNG_FORMAT_BGRA;
    Bitmap32 bitmap;
    bitmap.SetSizeForOverwrite(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, bitmap.Bits(), 0, nullptr))
        throw PictureError(name, std::string("cannot decode PNG: ") + image.message,
                           PngFaultOffset(bytes, false));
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
