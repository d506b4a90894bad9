#include "platform/bmp_codec.h"

#include "platform/picture_file_io.h"

namespace tv {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;
constexpr uint32_t kV5HeaderSize = 124;

uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A colour mask of a BI_BITFIELDS picture: only whole bytes are supported,
// which covers every 32-bit layout in use.
struct MaskShift {
    bool present = false;
    unsigned shift = 0;
};

bool ToShift(uint32_t mask, MaskShift* out) {
    if (mask == 0) {
        *out = {};
        return true;
    }
    for (unsigned s = 0; s <= 24; s += 8)
        if (mask == (0xFFu << s)) {
            *out = {true, s};
            return true;
        }
    return false;
}

}  // namespace

bool LooksLikeBmp(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

Bitmap32 DecodeBmp(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    if (size < kFileHeaderSize + 4) throw PictureError(name, "BMP file too short for its headers", size);
    if (!LooksLikeBmp(bytes)) throw PictureError(name, "not a BMP file (no \"BM\" signature)", 0);
    const uint32_t pixel_offset = Get32(data + 10);
    const uint32_t info_size = Get32(data + 14);
    if (info_size != 40 && info_size != 52 && info_size != 56 && info_size != 108 && info_size != 124)
        throw PictureError(name, "unsupported BMP header size " + std::to_string(info_size), kFileHeaderSize);
    if (size < kFileHeaderSize + info_size)
        throw PictureError(name, "BMP file truncated in its header", size);
    const uint8_t* info = data + kFileHeaderSize;
    const int32_t width = static_cast<int32_t>(Get32(info + 4));
    const int32_t raw_height = static_cast<int32_t>(Get32(info + 8));
    const uint16_t planes = Get16(info + 12);
    const uint16_t bits = Get16(info + 14);
    const uint32_t compression = Get32(info + 16);
    if (planes != 1)
        throw PictureError(name, "BMP header has " + std::to_string(planes) + " planes, not 1",
                           kFileHeaderSize + 12);
    if (bits != 24 && bits != 32)
        throw PictureError(name, "unsupported BMP colour depth of " + std::to_string(bits) + " bits",
                           kFileHeaderSize + 14);
    if (width < 0 || raw_height == INT32_MIN)
        throw PictureError(name,
                           "invalid BMP size " + std::to_string(width) + " x " + std::to_string(raw_height),
                           kFileHeaderSize + 4);
    const bool top_down = raw_height < 0;
    const int32_t height = top_down ? -raw_height : raw_height;
    CheckPictureSize(name, static_cast<uint64_t>(width), static_cast<uint64_t>(height), limits,
                     kFileHeaderSize + 4);

    // Where each channel sits in a 32-bit pixel.
    MaskShift red{true, 16}, green{true, 8}, blue{true, 0}, alpha{true, 24};
    bool alpha_from_file = bits == 32;
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
        if (bits != 32)
            throw PictureError(name, "BMP colour masks on a 24-bit picture", kFileHeaderSize + 16);
        // The masks follow a 40-byte header, or are part of a larger one.
        const size_t mask_at = kFileHeaderSize + 40;
        const bool has_alpha_mask = info_size >= 56 || compression == kBiAlphaBitfields;
        const size_t mask_bytes = has_alpha_mask ? 16 : 12;
        if (size < mask_at + mask_bytes)
            throw PictureError(name, "BMP file truncated in its colour masks", size);
        if (!ToShift(Get32(data + mask_at), &red) || !ToShift(Get32(data + mask_at + 4), &green) ||
            !ToShift(Get32(data + mask_at + 8), &blue) ||
            !ToShift(has_alpha_mask ? Get32(data + mask_at + 12) : 0, &alpha) || !red.present ||
            !green.present || !blue.present)
            throw PictureError(name, "unsupported BMP colour masks", mask_at);
        alpha_from_file = alpha.present;
    } else if (compression != kBiRgb) {
        throw PictureError(name, "unsupported BMP compression " + std::to_string(compression),
                           kFileHeaderSize + 16);
    }

    const uint64_t stride = (static_cast<uint64_t>(width) * bits / 8 + 3) & ~uint64_t{3};
    const uint64_t pixel_bytes = stride * static_cast<uint64_t>(height);
    if (pixel_offset < kFileHeaderSize + info_size || pixel_offset > size)
        throw PictureError(name,
                           "BMP pixel data offset " + std::to_string(pixel_offset) + " outside the file", 10);
    if (pixel_bytes > size - pixel_offset)
        throw PictureError(name,
                           "BMP file truncated: " + std::to_string(pixel_bytes) +
                               " bytes of pixels expected, " + std::to_string(size - pixel_offset) +
                               " present",
                           size);

    Bitmap32 bitmap;
    if (width == 0 || height == 0) return bitmap;  // empty, however many rows of nothing it claims
    bitmap.SetSizeForOverwrite(width, height);
    const uint8_t* pixels = data + pixel_offset;
    bool any_alpha = false;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* src = pixels + stride * static_cast<uint64_t>(top_down ? row : height - 1 - row);
        Color32* dst = bitmap.Row(row);
        if (bits == 24) {
            for (int32_t x = 0; x < width; ++x, src += 3)
                dst[x] = 0xFF000000u | (Color32{src[2]} << 16) | (Color32{src[1]} << 8) | src[0];
        } else {
            for (int32_t x = 0; x < width; ++x, src += 4) {
                const uint32_t v = Get32(src);
                const uint32_t a = alpha.present ? (v >> alpha.shift) & 0xFF : 0xFF;
                any_alpha |= a != 0;
                dst[x] = (a << 24) | (((v >> red.shift) & 0xFF) << 16) | (((v >> green.shift) & 0xFF) << 8) |
                         ((v >> blue.shift) & 0xFF);
            }
        }
    }
    // Many writers leave the fourth byte of 32-bit pixels at zero, unused; a
    // picture whose alpha is zero everywhere is taken as opaque, not invisible.
    if (alpha_from_file && !any_alpha && !bitmap.Empty()) {
        Color32* p = bitmap.Bits();
        for (size_t i = 0, n = bitmap.PixelCount(); i < n; ++i) p[i] |= 0xFF000000u;
    }
    return bitmap;
}

// A version-5 header with an alpha mask, bottom-up rows: the form that other
// programs read with its alpha.
std::vector<uint8_t> EncodeBmp(const Bitmap32& bitmap) {
    const uint32_t w = static_cast<uint32_t>(bitmap.Width());
    const uint32_t h = static_cast<uint32_t>(bitmap.Height());
    const size_t header = kFileHeaderSize + kV5HeaderSize;
    const size_t pixel_bytes = bitmap.ByteCount();
    std::vector<uint8_t> out(header + pixel_bytes, 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    const uint64_t total = out.size();
    Put32(p + 2, total > UINT32_MAX ? 0 : static_cast<uint32_t>(total));
    Put32(p + 10, static_cast<uint32_t>(header));
    uint8_t* info = p + kFileHeaderSize;
    Put32(info, kV5HeaderSize);
    Put32(info + 4, w);
    Put32(info + 8, h);
    Put16(info + 12, 1);
    Put16(info + 14, 32);
    Put32(info + 16, kBiBitfields);
    Put32(info + 20, pixel_bytes > UINT32_MAX ? 0 : static_cast<uint32_t>(pixel_bytes));
    Put32(info + 24, 2835);  // 72 dpi
    Put32(info + 28, 2835);
    Put32(info + 40, 0x00FF0000u);
    Put32(info + 44, 0x0000FF00u);
    Put32(info + 48, 0x000000FFu);
    Put32(info + 52, 0xFF000000u);
    Put32(info + 56, 0x73524742u);  // 'sRGB'
    Put32(info + 108, 4);           // rendering intent: perceptual
    uint8_t* dst = p + header;
    const size_t row_bytes = static_cast<size_t>(w) * 4;
    for (uint32_t row = 0; row < h; ++row, dst += row_bytes) {
        const Color32* src = bitmap.Row(static_cast<int>(h - 1 - row));
        for (uint32_t x = 0; x < w; ++x) Put32(dst + 4 * x, src[x]);
    }
    return out;
}

Bitmap32 ReadBmpFile(const std::filesystem::path& file, const PictureLimits& limits) {
    const std::vector<uint8_t> bytes = ReadPictureFileBytes(file);
    return DecodeBmp(bytes, file.string(), limits);
}

void WriteBmpFile(const std::filesystem::path& file, const Bitmap32& bitmap) {
    WritePictureFileBytes(file, EncodeBmp(bitmap));
}

}  // namespace tv
