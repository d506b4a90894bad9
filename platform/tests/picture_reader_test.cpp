/*
 * Tests that ReadPictureFile chooses the decoder by the file's content rather than its extension,
 * and reports unrecognised content with the file's path. It also tests that failed writes leave an
 * existing file and its folder as they were.
 */
#include "platform/picture_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/png_codec.h"
#include "platform/tests/picture_fixtures.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

// The loader goes by content: a PNG named .jpg still loads.
TEST(PictureReader, TellsFormatsApartByContent) {
    test::TempDir dir;
    const Bitmap32 source = test::TestPicture(20, 10, true);
    WritePngFile(dir / "png_named.jpg", source);
    WriteBmpFile(dir / "bmp_named.png", source);
    WriteJpegFile(dir / "jpeg_named.bmp", source, 90);
    EXPECT_TRUE(ReadPictureFile(dir / "png_named.jpg").SamePixels(source));
    EXPECT_TRUE(ReadPictureFile(dir / "bmp_named.png").SamePixels(source));
    // JPEG is lossy, so only the size is compared, not the pixels.
    EXPECT_EQ(ReadPictureFile(dir / "jpeg_named.bmp").Width(), 20);

    test::WriteFileBytes(dir / "text.png", "hello");
    try {
        ReadPictureFile(dir / "text.png");
        FAIL();
    } catch (const PictureError& e) {
        EXPECT_EQ(e.File(), (dir / "text.png").string());
        EXPECT_NE(e.Reason().find("unknown picture format"), std::string::npos);
    }
}

TEST(PictureReader, FailedWriteKeepsTheOldFile) {
    test::TempDir dir;
    WriteBmpFile(dir / "keep.bmp", test::TestPicture(3, 3, false));
    const std::string before = test::ReadFileBytes(dir / "keep.bmp");
    // Writing an empty picture over an existing file throws and must leave the old bytes in place.
    EXPECT_THROW(WritePngFile(dir / "keep.bmp", Bitmap32()), PictureError);
    EXPECT_THROW(WriteBmpFile(dir / "no_such_folder" / "x.bmp", Bitmap32(1, 1)), PictureError);
    EXPECT_EQ(test::ReadFileBytes(dir / "keep.bmp"), before);
    // A single remaining entry shows that neither failed write left a temporary or partial file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace tv
