#include "platform/exif_orientation.h"

#include <libexif/exif-data.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <vector>

namespace tv {
namespace {

struct ExifDataDeleter {
    void operator()(ExifData* d) const { exif_data_unref(d); }
};

// The orientation in the payload of an APP1 "Exif" segment (1 when it has
// none or a value outside 1..8).
int OrientationOfExifSegment(std::span<const uint8_t> segment) {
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

// Walks the markers before the first scan of a JPEG of p_size bytes and
// reads the orientation from the first APP1 "Exif" segment (1 when there is
// none). p_read(offset, out) fills out with the bytes at offset and answers
// false when it cannot; only the marker heads and that segment are read, so
// a file needs no more than its header in memory.
template <class Read>
int OrientationOfJpegMarkers(std::uint64_t p_size, Read&& p_read) {
    std::array<uint8_t, 4> head{};
    if (p_size < 4 || !p_read(0, std::span<uint8_t>(head.data(), 2)) || head[0] != 0xFF || head[1] != 0xD8)
        return 1;
    std::uint64_t at = 2;
    while (at + 4 <= p_size) {
        if (!p_read(at, std::span<uint8_t>(head))) return 1;
        if (head[0] != 0xFF) return 1;
        const uint8_t marker = head[1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return 1;              // end of image, start of scan
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without length
            at += 2;
            continue;
        }
        const std::uint64_t length = (static_cast<std::uint64_t>(head[2]) << 8) | head[3];
        if (length < 2 || at + 2 + length > p_size) return 1;
        static constexpr uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && length - 2 >= 6) {
            std::vector<uint8_t> payload(static_cast<std::size_t>(length - 2));
            if (!p_read(at + 4, std::span<uint8_t>(payload))) return 1;
            if (std::equal(kExif, kExif + 6, payload.begin())) return OrientationOfExifSegment(payload);
        }
        at += 2 + length;
    }
    return 1;
}

}  // namespace

int ExifOrientationOfJpeg(std::span<const uint8_t> jpeg_bytes) {
    return OrientationOfJpegMarkers(jpeg_bytes.size(), [&](std::uint64_t p_at, std::span<uint8_t> p_out) {
        std::copy_n(jpeg_bytes.begin() + static_cast<std::ptrdiff_t>(p_at), p_out.size(), p_out.begin());
        return true;
    });
}

int ReadExifOrientation(const std::filesystem::path& file) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; only regular
    // files are read.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 1;
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } const closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 1;
    return OrientationOfJpegMarkers(
        static_cast<std::uint64_t>(st.st_size), [fd](std::uint64_t p_at, std::span<uint8_t> p_out) {
            std::size_t done = 0;
            while (done < p_out.size()) {
                const ssize_t n =
                    pread(fd, p_out.data() + done, p_out.size() - done, static_cast<off_t>(p_at + done));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
                done += static_cast<std::size_t>(n);
            }
            return true;
        });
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
