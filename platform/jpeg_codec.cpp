#include "platform/jpeg_codec.h"

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/picture_file_io.h"

namespace tv {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return; we
// jump back to the setjmp of the function that drives the codec. Those
// functions keep only plain data on their frame, so nothing is skipped.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // The rows of a single-scan Huffman file are being decoded: the end of
    // the data may stand for a missing end marker.
    bool end_may_stand_for_eoi = false;
    // The data ended (libjpeg went on with an end marker of its own).
    bool data_ended = false;
};

void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

[[noreturn]] void RefuseAsTruncated(ErrorManager* err) {
    std::snprintf(err->message, sizeof err->message, "JPEG data truncated");
    std::longjmp(err->jump, 1);
}

// Warnings are silent, except those of data that end early: libjpeg would
// fill the missing rows with grey, we refuse the file as truncated. The data
// may end with the file (JWRN_JPEG_EOF), or at a marker (JWRN_HIT_MARKER,
// "premature end of data segment"): a cut copy closed with an end marker, or
// a frame declaring more rows than its data hold. A camera or a transfer
// may lose just the end marker (FF D9): when the file ends while the rows
// are decoded, libjpeg's own end marker stands in, and the picture is kept
// unless the decoder then finds data missing (its next warning), so only a
// picture whose every row came from the file is accepted. Other warnings,
// such as bytes before a marker (JWRN_EXTRANEOUS_DATA), leave the picture
// whole.
void OnMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level >= 0) return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF && err->end_may_stand_for_eoi && !err->data_ended) {
        err->data_ended = true;
        return;
    }
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || err->data_ended) RefuseAsTruncated(err);
}

// Bounds the work on hostile progressive files with thousands of scans.
constexpr int kMaxScans = 1000;
struct ProgressGuard {
    jpeg_progress_mgr pub;
};
void OnProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxScans) {
            auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
            std::snprintf(err->message, sizeof err->message, "JPEG file with more than %d scans", kMaxScans);
            std::longjmp(err->jump, 1);
        }
    }
}

struct DecompressGuard {
    jpeg_decompress_struct* cinfo;
    ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};
struct CompressGuard {
    jpeg_compress_struct* cinfo;
    ~CompressGuard() { jpeg_destroy_compress(cinfo); }
};

// Converts a CMYK row (Adobe files store it inverted) to opaque ARGB.
void CmykRow(const uint8_t* src, Color32* dst, int width, bool inverted) {
    for (int x = 0; x < width; ++x, src += 4) {
        unsigned c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        dst[x] = 0xFF000000u | (((c * k + 127) / 255) << 16) | (((m * k + 127) / 255) << 8) |
                 ((y * k + 127) / 255);
    }
}

// The byte of the file the decoder has reached: what its source has taken in.
std::uint64_t DecodedUpTo(const jpeg_decompress_struct& cinfo, std::size_t size) {
    if (cinfo.src == nullptr || cinfo.src->bytes_in_buffer > size) return 0;
    return size - cinfo.src->bytes_in_buffer;
}

// Runs the decoder; false with err->message set on a libjpeg error. The
// picture is sized between the header and the pixels (SetSizeForOverwrite may
// throw std::bad_alloc, which unwinds normally).
bool RunDecode(jpeg_decompress_struct* cinfo, ErrorManager* err, std::span<const uint8_t> bytes,
               const std::string& name, const PictureLimits& limits, Bitmap32* out,
               std::vector<uint8_t>* cmyk_row) {
    if (setjmp(err->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(cinfo, TRUE);
    CheckPictureSize(name, cinfo->image_width, cinfo->image_height, limits,
                     DecodedUpTo(*cinfo, bytes.size()));
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;  // BGRA bytes are 0xAARRGGBB words
    jpeg_start_decompress(cinfo);
    // A file of several scans (progressive) was read whole above, and an
    // arithmetic-coded one does not tell data missing at its end: both keep
    // the refusal of a file that ends early.
    err->end_may_stand_for_eoi = !jpeg_has_multiple_scans(cinfo) && !cinfo->arith_code;
    const int width = static_cast<int>(cinfo->output_width);
    const int height = static_cast<int>(cinfo->output_height);
    out->SetSizeForOverwrite(width, height);
    if (cmyk) cmyk_row->resize(static_cast<size_t>(width) * 4);
    while (cinfo->output_scanline < cinfo->output_height) {
        const int row = static_cast<int>(cinfo->output_scanline);
        if (cmyk) {
            JSAMPROW rows[1] = {cmyk_row->data()};
            jpeg_read_scanlines(cinfo, rows, 1);
            CmykRow(cmyk_row->data(), out->Row(row), width, cinfo->saw_Adobe_marker);
        } else {
            JSAMPROW rows[16];
            const int n = std::min<int>(16, height - row);
            for (int i = 0; i < n; ++i) rows[i] = reinterpret_cast<JSAMPROW>(out->Row(row + i));
            jpeg_read_scanlines(cinfo, rows, static_cast<JDIMENSION>(n));
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool RunEncode(jpeg_compress_struct* cinfo, ErrorManager* err, const Bitmap32& bitmap, int quality,
               unsigned char** buffer, unsigned long* size) {
    if (setjmp(err->jump)) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, buffer, size);
    cinfo->image_width = static_cast<JDIMENSION>(bitmap.Width());
    cinfo->image_height = static_cast<JDIMENSION>(bitmap.Height());
    cinfo->input_components = 4;
    cinfo->in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW rows[16];
        const int row = static_cast<int>(cinfo->next_scanline);
        const int n = std::min(16, bitmap.Height() - row);
        for (int i = 0; i < n; ++i)
            rows[i] = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(bitmap.Row(row + i)));
        jpeg_write_scanlines(cinfo, rows, static_cast<JDIMENSION>(n));
    }
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

bool LooksLikeJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

Bitmap32 DecodeJpeg(std::span<const uint8_t> bytes, const std::string& name, const PictureLimits& limits) {
    if (!LooksLikeJpeg(bytes)) throw PictureError(name, "not a JPEG file (no FF D8 start marker)", 0);
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    ProgressGuard progress{};
    progress.pub.progress_monitor = OnProgress;
    cinfo.progress = &progress.pub;
    DecompressGuard guard{&cinfo};
    Bitmap32 bitmap;
    std::vector<uint8_t> cmyk_row;
    if (!RunDecode(&cinfo, &err, bytes, name, limits, &bitmap, &cmyk_row))
        throw PictureError(name, std::string("cannot decode JPEG: ") + err.message,
                           DecodedUpTo(cinfo, bytes.size()));
    return bitmap;
}

std::vector<uint8_t> EncodeJpeg(const Bitmap32& bitmap, int quality) {
    if (bitmap.Empty()) throw PictureError("JPEG", "an empty picture cannot be written as JPEG");
    if (bitmap.Width() > JPEG_MAX_DIMENSION || bitmap.Height() > JPEG_MAX_DIMENSION)
        throw PictureError("JPEG", "picture too large for JPEG (" + std::to_string(bitmap.Width()) + " x " +
                                       std::to_string(bitmap.Height()) + ")");
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    CompressGuard guard{&cinfo};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = RunEncode(&cinfo, &err, bitmap, quality, &buffer, &size);
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
    if (!ok) throw PictureError("JPEG", std::string("cannot encode JPEG: ") + err.message);
    return std::vector<uint8_t>(buffer, buffer + size);
}

Bitmap32 ReadJpegFile(const std::filesystem::path& file, const PictureLimits& limits) {
    const std::vector<uint8_t> bytes = ReadPictureFileBytes(file);
    return DecodeJpeg(bytes, file.string(), limits);
}

void WriteJpegFile(const std::filesystem::path& file, const Bitmap32& bitmap, int quality) {
    std::vector<uint8_t> bytes;
    try {
        bytes = EncodeJpeg(bitmap, quality);
    } catch (const PictureError& e) {
        throw PictureError(file.string(), e.Reason());
    }
    WritePictureFileBytes(file, bytes);
}

}  // namespace tv
