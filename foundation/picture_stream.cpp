/*
 * Reads and writes a picture as a type, a byte count and the encoded bytes. Reading checks the
 * count, decodes into a temporary and re-raises decoding errors with stream offsets. Writing takes
 * the bitmap or loads a file, encodes it as BMP or JPEG and copies the bytes out in 1 MiB blocks.
 */
#include "foundation/picture_stream.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "foundation/binary_stream.h"
#include "foundation/path_text.h"
#include "foundation/user_message.h"
#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/picture_reader.h"

namespace {

constexpr std::int32_t kTypeJpeg = 1;
constexpr std::int32_t kTypeBitmap = 0;
constexpr int kJpegQuality = 90;
constexpr std::size_t kCopyBlock = 1 << 20;

}  // namespace

void lire_bitmap32_stream(tv::Stream& stream, TBitmap32& bitmap, bool avec_type,
                          const tv::PictureLimits& limits) {
    const std::int32_t type = avec_type ? lire_entier_stream(stream) : kTypeBitmap;
    const std::int64_t count = lire_int64_stream(stream);
    // Only the type and the count have been consumed here, and the bitmap keeps its content.
    if (count <= 0) return;
    if (count > stream.Remaining())
        throw tv::ReadErrorAt(stream, "Picture stream: count larger than the stream");
    // Where the picture's bytes begin, so that decoder offsets can be turned into stream offsets.
    const std::int64_t start = stream.Position();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    stream.ReadBuffer(bytes.data(), bytes.size());
    // Decoded into a fresh picture: the caller's bitmap changes only on success.
    TBitmap32 picture;
    try {
        // Any type other than 1 is decoded as BMP.
        picture = type == kTypeJpeg ? tv::DecodeJpeg(bytes, "picture stream", limits)
                                    : tv::DecodeBmp(bytes, "picture stream", limits);
    } catch (const tv::PictureError& e) {
        // The place in the stream rather than in the picture's own bytes,
        // and the stream's file when it has one (the message stays as it is).
        const std::string file = stream.Name().empty() ? e.File() : stream.Name();
        // Example: picture bytes that start at stream offset 200 with a fault at picture byte 14
        // report 214; a fault without an offset reports 200.
        throw tv::PictureError(e.File(), e.Reason(),
                               static_cast<std::uint64_t>(start) + e.Offset().value_or(0), file);
    }
    bitmap = std::move(picture);
}

void ecrire_image_stream(tv::Stream& stream, const TBitmap32& bitmap, const std::string& chemin,
                         const std::string& dossier_base, bool depuis_bitmap, bool avec_type,
                         bool compresse) {
    const bool jpeg = avec_type && compresse;
    TBitmap32 loaded;
    const TBitmap32* picture = &bitmap;
    if (!depuis_bitmap) {
        picture = &loaded;
        const std::string path = chemin_absolu(chemin, dossier_base);
        std::error_code ec;
        if (chemin.empty()) {
            // nothing to load: an empty picture
        } else if (std::filesystem::is_regular_file(path, ec)) {
            loaded = tv::ReadPictureFile(path);
        } else {
            // A missing file, or a failed file check, is reported to the user and not raised;
            // loaded stays empty and is written as it is.
            tv::ShowUserMessage("File not found: \r\n" + couper_chemin_en_lignes(path));
        }
    }
    std::vector<std::uint8_t> bytes;
    if (!jpeg) {
        bytes = tv::EncodeBmp(*picture);
    } else if (!picture->Empty()) {
        bytes = tv::EncodeJpeg(*picture, kJpegQuality);
    }
    if (avec_type) ecrire_entier_stream(stream, jpeg ? kTypeJpeg : kTypeBitmap);
    ecrire_int64_stream(stream, static_cast<std::int64_t>(bytes.size()));
    // Example: 2.5 MiB go out as 1 MiB, 1 MiB, then 0.5 MiB.
    for (std::size_t done = 0; done < bytes.size(); done += kCopyBlock)
        stream.WriteBuffer(bytes.data() + done, std::min(kCopyBlock, bytes.size() - done));
}
