#include "platform/exif_orientation.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <memory>

#include "platform/picture_error.h"
#include "platform/picture_file_io.h"

namespace tv {
namespace {

struct ExifDataDeleter {
    void operator()(ExifData* d) const { exif_data_unref(d); }
};

// Finds the payload of the first APP1 "Exif" segment, walking the markers
// before the first scan; empty when there is none.
std::span<const uint8_t> FindExifSegment(std::span<const uint8_t> jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return {};
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return {};
        const uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return {};             // end of image, start of scan
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without length
            at += 2;
            continue;
        }
        const size_t length = (static_cast<size_t>(jpeg[at + 2]) << 8) | jpeg[at + 3];
        if (length < 2 || at + 2 + length > jpeg.size()) return {};
        const std::span<const uint8_t> payload = jpeg.subspan(at + 4, length - 2);
        static constexpr uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && payload.size() >= 6 && std::equal(kExif, kExif + 6, payload.begin()))
            return payload;
        at += 2 + length;
    }
    return {};
}

}  // namespace

int ExifOrientationOfJpeg(std::span<const uint8_t> jpeg_bytes) {
    const std::span<const uint8_t> segment = FindExifSegment(jpeg_bytes);
    if (segment.empty()) return 1;
    std::unique_ptr<ExifData, ExifDataDeleter> data(exif_data_new());
    if (!data) return 1;
    // Only the main directory is wanted: no maker notes, no tag fixing.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_load_data(data.get(), segment.data(), static_cast<unsigned int>(segment.size()));
    ExifContent* main_section = data->ifd[EXIF_IFD_0];
    if (!main_section) return 1;
    ExifEntry* entry = exif_content_get_entry(main_section, EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data ||
        entry->size < 2)
        return 1;
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

int ReadExifOrientation(const std::filesystem::path& file) {
    try {
        return ExifOrientationOfJpeg(ReadPictureFileBytes(file));
    } catch (const PictureError&) {
        return 1;
    }
}

void ApplyExifOrientation(Bitmap32& bitmap, int orientation) {
    switch (orientation) {
        case 3:
            bitmap.Rotate180();
            break;
        case 6:
            bitmap.RotateClockwise();
            break;
        case 8:
            bitmap.RotateCounterClockwise();
            break;
        default:
            break;
    }
}

}  // namespace tv
