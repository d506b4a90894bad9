#include "platform/bmp_codec.h"

#include <algorithm>

#include "platform/picture_file_io.h"

namespace tv {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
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

// One channel's bits in a 16- or 32-bit pixel: a run of contiguous bits,
// scaled to 0..255 (5 bits of 31 give 255). No bits: the channel is absent.
struct ChannelMask {
    unsigned shift = 0;
    unsigned bits = 0;

    bool Present() const { return bits != 0; }
    uint8_t Of(uint32_t pixel) const {
        if (bits == 8) return static_cast<uint8_t>(pixel >> shift);
        const uint64_t max = (uint64_t{1} << bits) - 1;
        const uint64_t value = (pixel >> shift) & max;
        return static_cast<uint8_t>((value * 255 + max / 2) / max);
    }
};

// False for a mask whose bits are not contiguous or lie outside the pixel.
bool ToChannelMask(uint32_t mask, unsigned depth, ChannelMask* out) {
    *out = {};
    if (mask == 0) return true;
    if (depth < 32 && (mask >> depth) != 0) return false;
    unsigned shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const uint64_t run = uint64_t{mask} >> shift;
    if ((run & (run + 1)) != 0) return false;  // not 0b0..01..1
    unsigned bits = 0;
    while ((run >> bits) != 0) ++bits;
    *out = {shift, bits};
    return true;
}

// What the headers say of a BMP file, checked against the file's size.
struct BmpLayout {
    int32_t width = 0;
    int32_t height = 0;
    bool top_down = false;
    uint16_t bits = 0;
    uint32_t compression = kBiRgb;
    uint32_t pixel_offset = 0;
    // Where each channel sits in a 16- or 32-bit pixel.
    ChannelMask red, green, blue, alpha;
    // The colour table of a picture of 8 bits or fewer, as opaque colours.
    std::vector<Color32> palette;
};

const char* CompressionName(uint32_t compression) {
    switch (compression) {
        case kBiRle8:
            return "RLE8";
        case kBiRle4:
            return "RLE4";
        case kBiBitfields:
            return "colour mask";
        default:
            return "colour and alpha mask";
    }
}

BmpLayout ReadLayout(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    if (size < kFileHeaderSize + 4) throw PictureError(name, "BMP file too short for its headers", size);
    if (!LooksLikeBmp(bytes)) throw PictureError(name, "not a BMP file (no \"BM\" signature)", 0);
    BmpLayout layout;
    layout.pixel_offset = Get32(data + 10);
    const uint32_t info_size = Get32(data + 14);
    if (info_size != 40 && info_size != 52 && info_size != 56 && info_size != 108 && info_size != 124)
        throw PictureError(name, "unsupported BMP header size " + std::to_string(info_size), kFileHeaderSize);
    if (size < kFileHeaderSize + info_size)
        throw PictureError(name, "BMP file truncated in its header", size);
    const uint8_t* info = data + kFileHeaderSize;
    layout.width = static_cast<int32_t>(Get32(info + 4));
    const int32_t raw_height = static_cast<int32_t>(Get32(info + 8));
    const uint16_t planes = Get16(info + 12);
    layout.bits = Get16(info + 14);
    layout.compression = Get32(info + 16);
    const uint16_t bits = layout.bits;
    const uint32_t compression = layout.compression;
    if (planes != 1)
        throw PictureError(name, "BMP header has " + std::to_string(planes) + " planes, not 1",
                           kFileHeaderSize + 12);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw PictureError(name, "unsupported BMP colour depth of " + std::to_string(bits) + " bits",
                           kFileHeaderSize + 14);
    if (compression != kBiRgb && compression != kBiRle8 && compression != kBiRle4 &&
        compression != kBiBitfields && compression != kBiAlphaBitfields)
        throw PictureError(name, "unsupported BMP compression " + std::to_string(compression),
                           kFileHeaderSize + 16);
    const bool masked = compression == kBiBitfields || compression == kBiAlphaBitfields;
    if (masked && bits == 24)
        throw PictureError(name, "BMP colour masks on a 24-bit picture", kFileHeaderSize + 16);
    if ((masked && bits != 16 && bits != 32) || (compression == kBiRle8 && bits != 8) ||
        (compression == kBiRle4 && bits != 4))
        throw PictureError(name,
                           std::string("BMP ") + CompressionName(compression) + " compression on a " +
                               std::to_string(bits) + "-bit picture",
                           kFileHeaderSize + 16);
    if (layout.width < 0 || raw_height == INT32_MIN)
        throw PictureError(
            name, "invalid BMP size " + std::to_string(layout.width) + " x " + std::to_string(raw_height),
            kFileHeaderSize + 4);
    layout.top_down = raw_height < 0;
    layout.height = layout.top_down ? -raw_height : raw_height;
    CheckPictureSize(name, static_cast<uint64_t>(layout.width), static_cast<uint64_t>(layout.height), limits,
                     kFileHeaderSize + 4);
    if (layout.pixel_offset < kFileHeaderSize + info_size || layout.pixel_offset > size)
        throw PictureError(
            name, "BMP pixel data offset " + std::to_string(layout.pixel_offset) + " outside the file", 10);

    if (bits == 16 && !masked) {
        // 5-5-5, the fifth bit of each 16 unused.
        ToChannelMask(0x7C00u, 16, &layout.red);
        ToChannelMask(0x03E0u, 16, &layout.green);
        ToChannelMask(0x001Fu, 16, &layout.blue);
    } else if (bits == 32 && !masked) {
        layout.red = {16, 8}, layout.green = {8, 8}, layout.blue = {0, 8}, layout.alpha = {24, 8};
    } else if (masked) {
        // The masks follow a 40-byte header, or are part of a larger one.
        const size_t mask_at = kFileHeaderSize + 40;
        const bool has_alpha_mask = info_size >= 56 || compression == kBiAlphaBitfields;
        const size_t mask_bytes = has_alpha_mask ? 16 : 12;
        if (size < mask_at + mask_bytes)
            throw PictureError(name, "BMP file truncated in its colour masks", size);
        if (!ToChannelMask(Get32(data + mask_at), bits, &layout.red) ||
            !ToChannelMask(Get32(data + mask_at + 4), bits, &layout.green) ||
            !ToChannelMask(Get32(data + mask_at + 8), bits, &layout.blue) ||
            !ToChannelMask(has_alpha_mask ? Get32(data + mask_at + 12) : 0, bits, &layout.alpha) ||
            !layout.red.Present() || !layout.green.Present() || !layout.blue.Present())
            throw PictureError(name, "unsupported BMP colour masks", mask_at);
    } else if (bits <= 8) {
        // The colour table lies between the headers and the pixels; it
        // declares its length, or has one entry per possible index. Only
        // the entries before the pixels count.
        const size_t table_at = kFileHeaderSize + info_size;
        const uint32_t declared = Get32(info + 32);
        const size_t possible = size_t{1} << bits;
        const size_t count = std::min({declared == 0 ? possible : std::min<size_t>(declared, possible),
                                       (layout.pixel_offset - table_at) / 4});
        if (count == 0)
            throw PictureError(
                name, "BMP picture of " + std::to_string(bits) + " bits without a colour table", table_at);
        layout.palette.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* entry = data + table_at + 4 * i;
            layout.palette[i] = MakeColor32(entry[2], entry[1], entry[0]);
        }
    }
    return layout;
}

[[noreturn]] void IndexPastPalette(const std::string& name, unsigned index, size_t colours, size_t at) {
    throw PictureError(name,
                       "BMP palette index " + std::to_string(index) + " past the " + std::to_string(colours) +
                           " colours of its palette",
                       at);
}

// The rows stored one after the other, each padded to 4 bytes.
void DecodeUncompressed(std::span<const uint8_t> bytes, const std::string& name, const BmpLayout& layout,
                        Bitmap32& bitmap, bool* any_alpha) {
    const int32_t width = layout.width;
    const int32_t height = layout.height;
    const unsigned bits = layout.bits;
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    const uint64_t pixel_bytes = stride * static_cast<uint64_t>(height);
    const size_t available = bytes.size() - layout.pixel_offset;
    if (pixel_bytes > available)
        throw PictureError(name,
                           "BMP file truncated: " + std::to_string(pixel_bytes) +
                               " bytes of pixels expected, " + std::to_string(available) + " present",
                           bytes.size());
    if (width == 0 || height == 0) return;
    const uint8_t* pixels = bytes.data() + layout.pixel_offset;
    const Color32* palette = layout.palette.data();
    const size_t colours = layout.palette.size();
    const ChannelMask red = layout.red, green = layout.green, blue = layout.blue, alpha = layout.alpha;
    for (int32_t row = 0; row < height; ++row) {
        const uint64_t row_at = stride * static_cast<uint64_t>(layout.top_down ? row : height - 1 - row);
        const uint8_t* src = pixels + row_at;
        Color32* dst = bitmap.Row(row);
        if (bits <= 8) {
            const unsigned per_byte = 8 / bits;
            const unsigned low = (1u << bits) - 1;
            for (int32_t x = 0; x < width; ++x) {
                const auto byte = static_cast<uint32_t>(x) / per_byte;
                const unsigned index = (src[byte] >> (8 - bits * (x % per_byte + 1))) & low;
                if (index >= colours)
                    IndexPastPalette(name, index, colours, layout.pixel_offset + row_at + byte);
                dst[x] = palette[index];
            }
        } else if (bits == 24) {
            for (int32_t x = 0; x < width; ++x, src += 3)
                dst[x] = 0xFF000000u | (Color32{src[2]} << 16) | (Color32{src[1]} << 8) | src[0];
        } else {
            const unsigned step = bits / 8;
            for (int32_t x = 0; x < width; ++x, src += step) {
                const uint32_t v = bits == 16 ? Get16(src) : Get32(src);
                const uint8_t a = alpha.Present() ? alpha.Of(v) : uint8_t{0xFF};
                *any_alpha |= a != 0;
                dst[x] = MakeColor32(red.Of(v), green.Of(v), blue.Of(v), a);
            }
        }
    }
}

// Run-length coded rows of palette indexes (8 bits, or 4 bits two to a
// byte), bottom-up as stored. Pixels the codes skip (a move, a row or the
// picture ended early) stay transparent. Pixels a run puts past the row's
// width are dropped, as other readers drop them: some tools write every row
// out to its padded width. Without a bitmap the codes are only checked, so
// that damaged data is refused before the picture's memory is taken.
void DecodeRle(std::span<const uint8_t> bytes, const std::string& name, const BmpLayout& layout,
               Bitmap32* bitmap) {
    const bool rle4 = layout.compression == kBiRle4;
    const uint64_t width = static_cast<uint64_t>(layout.width);
    const uint64_t height = static_cast<uint64_t>(layout.height);
    const uint8_t* data = bytes.data();
    const size_t end = bytes.size();
    const size_t colours = layout.palette.size();
    size_t at = layout.pixel_offset;
    uint64_t x = 0;    // never past the row's width
    uint64_t row = 0;  // counted as stored
    // The row a run of `count` pixels writes (none when only checking), and
    // how many of its pixels lie within the row.
    const auto start_run = [&](uint64_t count, size_t code_at, uint64_t* kept) -> Color32* {
        if (row >= height) throw PictureError(name, "BMP RLE data runs past the end of the picture", code_at);
        *kept = std::min(count, width - x);
        if (bitmap == nullptr) return nullptr;
        return bitmap->Row(static_cast<int>(layout.top_down ? row : height - 1 - row));
    };
    const auto put = [&](Color32* dst, unsigned index, size_t byte_at) {
        if (index >= colours) IndexPastPalette(name, index, colours, byte_at);
        if (dst != nullptr) dst[x] = layout.palette[index];
        ++x;
    };
    for (;;) {
        if (end - at < 2) {
            // The end-of-picture code may be missing after the last pixel.
            if (row >= height || (row + 1 == height && x == width)) return;
            throw PictureError(
                name, "BMP RLE data ends at row " + std::to_string(row) + " of " + std::to_string(height),
                end);
        }
        const size_t code_at = at;
        const unsigned count = data[at];
        const unsigned value = data[at + 1];
        at += 2;
        if (count > 0) {  // a run of one index, or of two alternating ones
            uint64_t kept = 0;
            Color32* dst = start_run(count, code_at, &kept);
            for (unsigned i = 0; i < kept; ++i)
                put(dst, rle4 ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value, code_at + 1);
            continue;
        }
        if (value == 0) {  // end of row
            if (row >= height)
                throw PictureError(name, "BMP RLE data runs past the end of the picture", code_at);
            ++row;
            x = 0;
        } else if (value == 1) {  // end of picture
            return;
        } else if (value == 2) {  // move right and up
            if (end - at < 2) throw PictureError(name, "BMP RLE data ends inside a move", end);
            x += data[at];
            row += data[at + 1];
            at += 2;
            if (x > width || row >= height)
                throw PictureError(name, "BMP RLE move past the picture", code_at);
        } else {  // `value` indexes stored as they are, padded to 2 bytes
            uint64_t kept = 0;
            Color32* dst = start_run(value, code_at, &kept);
            const size_t stored = rle4 ? (value + 1) / 2 : value;
            const size_t padded = stored + stored % 2;
            if (end - at < padded) throw PictureError(name, "BMP RLE data ends inside a row", end);
            for (unsigned i = 0; i < kept; ++i) {
                const size_t byte_at = at + (rle4 ? i / 2 : i);
                const unsigned byte = data[byte_at];
                put(dst, rle4 ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte, byte_at);
            }
            at += padded;
        }
    }
}

}  // namespace

bool LooksLikeBmp(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

Bitmap32 DecodeBmp(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits,
                   EmptyBmp empty) {
    const BmpLayout layout = ReadLayout(bytes, name, limits);
    if (empty == EmptyBmp::Refused && (layout.width == 0 || layout.height == 0))
        throw PictureError(
            name,
            "picture of " + std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels",
            kFileHeaderSize + 4);
    Bitmap32 bitmap;
    const bool rle = layout.compression == kBiRle8 || layout.compression == kBiRle4;
    if (rle) {
        if (layout.width == 0 || layout.height == 0) return bitmap;
        // A few bytes of codes may declare a picture of gigabytes: they are
        // gone through once before its memory is taken.
        DecodeRle(bytes, name, layout, nullptr);
        bitmap.SetSize(layout.width, layout.height);  // transparent where the codes skip
        DecodeRle(bytes, name, layout, &bitmap);
        return bitmap;
    }
    if (layout.width != 0 && layout.height != 0) bitmap.SetSizeForOverwrite(layout.width, layout.height);
    bool any_alpha = false;
    DecodeUncompressed(bytes, name, layout, bitmap, &any_alpha);
    // Many writers leave the fourth byte of 32-bit pixels at zero, unused; a
    // picture whose alpha is zero everywhere is taken as opaque, not invisible.
    if (layout.alpha.Present() && !any_alpha && !bitmap.Empty()) {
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
    return DecodeBmp(bytes, file.string(), limits, EmptyBmp::Refused);
}

void WriteBmpFile(const std::filesystem::path& file, const Bitmap32& bitmap) {
    WritePictureFileBytes(file, EncodeBmp(bitmap));
}

}  // namespace tv
