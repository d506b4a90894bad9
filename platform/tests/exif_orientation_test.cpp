#include "platform/exif_orientation.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/jpeg_codec.h"
#include "platform/tests/picture_fixtures.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

// An APP1 segment holding one orientation tag in the main directory, in
// little-endian ("II") or big-endian ("MM") TIFF order.
std::vector<uint8_t> OrientationSegment(uint16_t value, bool big_endian) {
    auto u16 = [&](std::vector<uint8_t>& v, uint16_t x) {
        if (big_endian)
            v.insert(v.end(), {uint8_t(x >> 8), uint8_t(x)});
        else
            v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)});
    };
    auto u32 = [&](std::vector<uint8_t>& v, uint32_t x) {
        if (big_endian)
            u16(v, uint16_t(x >> 16)), u16(v, uint16_t(x));
        else
            u16(v, uint16_t(x)), u16(v, uint16_t(x >> 16));
    };
    std::vector<uint8_t> tiff;
    tiff.insert(tiff.end(), big_endian ? std::initializer_list<uint8_t>{'M', 'M'}
                                       : std::initializer_list<uint8_t>{'I', 'I'});
    u16(tiff, 42);
    u32(tiff, 8);       // main directory right after the header
    u16(tiff, 1);       // one entry
    u16(tiff, 0x0112);  // orientation
    u16(tiff, 3);       // SHORT
    u32(tiff, 1);       // one value
    u16(tiff, value);   // stored in the first bytes of the value field
    u16(tiff, 0);
    u32(tiff, 0);  // no next directory
    std::vector<uint8_t> seg = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    seg.insert(seg.end(), tiff.begin(), tiff.end());
    const size_t length = seg.size() - 2;
    seg[2] = uint8_t(length >> 8);
    seg[3] = uint8_t(length);
    return seg;
}

std::vector<uint8_t> WithSegment(std::vector<uint8_t> jpeg, const std::vector<uint8_t>& segment) {
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

TEST(ExifOrientation, ReadsTheTagOrFallsBackToUpright) {
    const std::vector<uint8_t> plain = EncodeJpeg(test::TestPicture(16, 16, false), 90);
    std::vector<uint8_t> garbage = OrientationSegment(6, false);
    for (size_t i = 10; i < garbage.size(); ++i) garbage[i] = 0xEE;
    std::vector<uint8_t> cut = OrientationSegment(6, false);
    cut.resize(cut.size() - 8);
    cut[3] = uint8_t(cut.size() - 2);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int expected;
    } cases[] = {
        {"6 little-endian", WithSegment(plain, OrientationSegment(6, false)), 6},
        {"8 big-endian", WithSegment(plain, OrientationSegment(8, true)), 8},
        {"3", WithSegment(plain, OrientationSegment(3, false)), 3},
        {"no exif", plain, 1},
        {"out of range", WithSegment(plain, OrientationSegment(9, false)), 1},
        {"garbage exif", WithSegment(plain, garbage), 1},
        {"cut directory", WithSegment(plain, cut), 1},
        {"not a jpeg", {1, 2, 3}, 1},
        {"segment past end", {0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 'E', 'x'}, 1},
        {"after a fill byte and another segment",
         WithSegment(WithSegment(plain, OrientationSegment(8, false)),
                     {0xFF, 0xFF, 0xE2, 0x00, 0x04, 0xAB, 0xCD}),
         8},
        {"after the scan",
         [&] {
             std::vector<uint8_t> late = plain;
             const std::vector<uint8_t> segment = OrientationSegment(6, false);
             late.insert(late.end() - 2, segment.begin(), segment.end());
             return late;
         }(),
         1},
    };
    // The file reader reads only the marker heads and the EXIF block; it
    // must agree with the reading of the whole bytes in every case.
    test::TempDir dir;
    for (const Case& c : cases) {
        EXPECT_EQ(ExifOrientationOfJpeg(c.file), c.expected) << c.name;
        test::WriteFileBytes(dir / "r.jpg", std::string(c.file.begin(), c.file.end()));
        EXPECT_EQ(ReadExifOrientation(dir / "r.jpg"), c.expected) << c.name << " (file)";
    }
    EXPECT_EQ(ReadExifOrientation(dir / "missing.jpg"), 1);
    EXPECT_EQ(ReadExifOrientation(dir.path()), 1);  // a folder
}

// A camera held on its side stores the picture turned; orientation 6 says a
// quarter turn clockwise makes it upright again.
TEST(ExifOrientation, TurningByTheTagGivesTheUprightPicture) {
    const Bitmap32 upright = test::TestPicture(48, 32, false);
    struct Case {
        int orientation;
        void (Bitmap32::*as_stored)();  // how the camera stored it
    } cases[] = {
        {6, &Bitmap32::RotateCounterClockwise}, {8, &Bitmap32::RotateClockwise}, {3, &Bitmap32::Rotate180}};
    const Bitmap32 upright_decoded = DecodeJpeg(EncodeJpeg(upright, 90), "upright");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        Bitmap32 stored = upright.Clone();
        (stored.*c.as_stored)();
        const std::vector<uint8_t> file =
            WithSegment(EncodeJpeg(stored, 90), OrientationSegment(uint16_t(c.orientation), false));
        ASSERT_EQ(ExifOrientationOfJpeg(file), c.orientation);
        Bitmap32 loaded = DecodeJpeg(file, "turned");
        ApplyExifOrientation(loaded, c.orientation);
        ASSERT_EQ(loaded.Width(), 48);
        ASSERT_EQ(loaded.Height(), 32);
        EXPECT_LT(test::MeanChannelError(loaded, upright_decoded), 2.0);
    }
    // Mirrored orientations are not applied.
    Bitmap32 b = upright.Clone();
    for (int o : {0, 1, 2, 4, 5, 7, 9}) ApplyExifOrientation(b, o);
    EXPECT_TRUE(b.SamePixels(upright));
}

}  // namespace
}  // namespace tv
