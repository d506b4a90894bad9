#include "platform/png_codec.h"

#include <png.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "platform/picture_file_io.h"

namespace tv {
namespace {

// Writing goes through libpng's simplified interface, which reports errors
// in the image record. BGRA bytes are 0xAARRGGBB words, straight alpha.
struct ImageGuard {
    png_image* image;
    ~ImageGuard() { png_image_free(image); }
};

// Reading goes through libpng's full interface: its simplified one puts the
// rows of an interlaced 16-bit picture in the wrong places. libpng reports
// errors by a jump back to ReadPicture's setjmp; the message is kept here.
struct PngReadState {
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
    bool in_header = true;
    char message[256] = {};
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (count > state->bytes.size() - state->at) png_error(png, "read beyond end of data");
    std::memcpy(out, state->bytes.data() + state->at, count);
    state->at += count;
}

struct ReadGuard {
    png_structp png;
    png_infop info;
    ~ReadGuard() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Reads the picture as 8-bit BGRA with straight alpha: palette, grey and
// transparency expanded, 16-bit samples reduced to 8 bits, interlaced rows
// put in place. Samples are taken as sRGB, the output's encoding, unless
// the file states another gamma (gAMA or sRGB chunk), which is converted:
// 16-bit samples of a file that states none (often with only an ICC
// profile) are the sRGB values photo editors and raw converters write, not
// linear light, which would brighten every mid-tone. False with the state's
// message on a libpng error. Only plain data lives on this frame: the
// picture is sized between the header and the pixels (SetSizeForOverwrite
// may throw std::bad_alloc, which unwinds normally).
bool ReadPicture(const ReadGuard& guard, PngReadState* state, const std::string& name,
                 const PictureLimits& limits, Bitmap32* out, std::vector<png_bytep>* rows) {
    png_structp png = guard.png;
    png_infop info = guard.info;
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    state->in_header = false;
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    CheckPictureSize(name, width, height, limits, 16);  // the width in the first chunk
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out->SetSizeForOverwrite(static_cast<int>(width), static_cast<int>(height));
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = reinterpret_cast<png_bytep>(out->Row(static_cast<int>(y)));
    png_read_image(png, rows->data());
    return true;
}

std::uint32_t BigEndian32(const uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Where libpng stopped, as near as the chunks tell: the first chunk cut
// short or failing its CRC; failing that, the first chunk for a header that
// did not read, or the first image-data chunk (the end of the file when
// there is none) for pixels that did not.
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
    PngReadState state;
    state.bytes = bytes;
    ReadGuard guard{png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning), nullptr};
    if (guard.png == nullptr) throw std::bad_alloc();
    guard.info = png_create_info_struct(guard.png);
    if (guard.info == nullptr) throw std::bad_alloc();
    png_set_read_fn(guard.png, &state, ReadPngBytes);
    Bitmap32 bitmap;
    std::vector<png_bytep> rows;
    if (!ReadPicture(guard, &state, name, limits, &bitmap, &rows)) {
        const bool header = state.in_header;
        throw PictureError(name,
                           std::string(header ? "cannot read PNG: " : "cannot decode PNG: ") + state.message,
                           PngFaultOffset(bytes, header));
    }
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
