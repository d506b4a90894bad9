/*
 * Builds, loads, reads and writes the shared pictures of template entries and choices. A picture
 * comes from a file on disk or from a picture block in a template stream. A block read as JPEG
 * keeps its bytes, which WriteDetailPictureBlock copies out as they are; any other picture is
 * written through ecrire_image_stream.
 */
#include "config/detail_picture.h"

#include <string>
#include <system_error>

#include "foundation/binary_stream.h"
#include "foundation/picture_stream.h"
#include "foundation/text_helpers.h"
#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/picture_reader.h"

namespace tv {
namespace {

constexpr std::int32_t kTypeJpeg = 1;

}  // namespace

DetailPictureRef MakeDetailPicture(TBitmap32 bitmap) {
    auto picture = std::make_shared<DetailPicture>();
    picture->bitmap = std::move(bitmap);
    return picture;
}

DetailPictureRef LoadDetailPictureFile(const std::string& fileName) {
    const std::string name = TrimBlanks(fileName);
    if (name.empty()) return nullptr;
    std::error_code ec;
    // The error_code form makes a name that cannot be checked give null instead of throwing.
    if (!std::filesystem::is_regular_file(name, ec)) return nullptr;
    return MakeDetailPicture(ReadPictureFile(name));
}

DetailPictureRef ReadDetailPictureBlock(Stream& stream, const PictureLimits& limits) {
    const std::int32_t type = lire_entier_stream(stream);
    const std::int64_t count = lire_int64_stream(stream);
    auto picture = std::make_shared<DetailPicture>();
    // The result is a non-null picture with a default bitmap, not null.
    if (count <= 0) return picture;
    // Checked before allocating, so a corrupt count cannot ask for a huge buffer.
    if (count > stream.Remaining()) throw ReadErrorAt(stream);
    // Position of the first picture byte, so a decoder's offset inside the bytes becomes a
    // position in the stream.
    const std::int64_t start = stream.Position();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    stream.ReadBuffer(bytes.data(), bytes.size());
    try {
        if (type == kTypeJpeg) {
            picture->bitmap = DecodeJpeg(bytes, "template picture", limits);
            picture->jpeg = std::move(bytes);
        } else {
            // Any type other than 1, for example 0, is decoded as BMP and keeps no bytes, so it is
            // re-encoded when written back.
            picture->bitmap = DecodeBmp(bytes, "template picture", limits);
        }
    } catch (const PictureError& e) {
        // At the place in the stream where the picture stops making sense.
        throw EReadError("Stream read error: " + std::string(e.what()), stream.Name(), std::nullopt,
                         static_cast<std::uint64_t>(start) + e.Offset().value_or(0));
    }
    return picture;
}

void WriteDetailPictureBlock(Stream& stream, const DetailPicture& picture) {
    if (picture.jpeg.empty()) {
        ecrire_image_stream(stream, picture.bitmap, {}, {}, true, true, true);
        return;
    }
    ecrire_entier_stream(stream, kTypeJpeg);
    ecrire_int64_stream(stream, static_cast<std::int64_t>(picture.jpeg.size()));
    stream.WriteBuffer(picture.jpeg.data(), picture.jpeg.size());
}

}  // namespace tv
