/*
 * Tests the picture record in a binary stream: an optional 32-bit type word, a 64-bit
 * little-endian byte count, then an encoded image, JPEG when the type is 1 and a BMP otherwise.
 * lire_bitmap32_stream must consume exactly the record and leave the bitmap untouched when the
 * count is zero or negative or the data fails. It raises EReadError for short or oversize counts
 * and tv::PictureError for undecodable images. Writing from a file path reports a missing file
 * through the user message hook and writes an empty picture. A corpus replay runs the fuzz entry
 * point.
 */
#include "foundation/picture_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "foundation/binary_stream.h"
#include "foundation/user_message.h"
#include "platform/bmp_codec.h"
#include "platform/picture_error.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/temp_dir.h"

namespace {

// A picture with distinct pixels and alphas, so that flips and channel swaps show.
TBitmap32 TestPicture(int w = 17, int h = 9) {
    // The channels are x*15, y*28 and x + y, with alpha 200 + y, so pixels differ and alpha
    // changes by row. Values past 255 wrap through the uint8_t cast, as in the 64 x 48 picture.
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetAt(x, y,
                    tv::MakeColor32(static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 28),
                                    static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(200 + y)));
    return b;
}

std::int64_t Read64At(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::int64_t v = 0;
    // Reads eight bytes at at as little-endian, starting from the highest byte and shifting each
    // lower byte in.
    for (int k = 7; k >= 0; --k) v = (v << 8) | b[at + static_cast<std::size_t>(k)];
    return v;
}

// Captures what the user would be shown.
class MessageCapture {
public:
    // Collects every message shown to the user; the destructor installs an empty hook so that
    // later messages do not reach this object.
    MessageCapture() {
        tv::SetUserMessageHook([this](const std::string& t) { messages.push_back(t); });
    }
    ~MessageCapture() { tv::SetUserMessageHook({}); }
    std::vector<std::string> messages;
};

}  // namespace

TEST(PictureStream, JpegFormHasTypeOneACountAndAJpegImage) {
    const TBitmap32 picture = TestPicture(64, 48);
    tv::MemoryStream s;
    ecrire_image_stream(s, picture, "", "", true, true, true);
    const auto& b = s.Bytes();
    ASSERT_GT(b.size(), 14u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1] | b[2] | b[3], 0);
    // Bytes 4 to 11 hold the count of everything after the 12-byte header, and the image starts
    // with FF D8, the JPEG start marker.
    EXPECT_EQ(Read64At(b, 4), static_cast<std::int64_t>(b.size() - 12));
    EXPECT_EQ(b[12], 0xFF);
    EXPECT_EQ(b[13], 0xD8);

    s.SetPosition(0);
    TBitmap32 back;
    lire_bitmap32_stream(s, back, true);
    // Position equal to Size shows the reader took the whole record and nothing more.
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_EQ(back.Width(), 64);
    ASSERT_EQ(back.Height(), 48);
    // Lossy, but close: the green ramp survives within a few levels.
    EXPECT_NEAR(tv::GreenOf(back.At(10, 40)), tv::GreenOf(picture.At(10, 40)), 12);
}

TEST(PictureStream, BitmapFormReadsBackPixelExactWithAndWithoutType) {
    const TBitmap32 picture = TestPicture();
    struct Case {
        bool withType;
        bool compress;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{false, true}}) {
        tv::MemoryStream s;
        ecrire_image_stream(s, picture, "", "", true, c.withType, c.compress);
        const auto& b = s.Bytes();
        // The header is 12 bytes with the type word and 8 without; the BMP data starts with "BM".
        const std::size_t head = c.withType ? 12 : 8;
        if (c.withType) {
            EXPECT_EQ(b[0] | b[1] | b[2] | b[3], 0);  // type 0
        }
        EXPECT_EQ(Read64At(b, head - 8), static_cast<std::int64_t>(b.size() - head));
        EXPECT_EQ(b[head], 'B');
        EXPECT_EQ(b[head + 1], 'M');
        s.SetPosition(0);
        // back starts at 3 x 3, so matching pixels show that reading replaced its size.
        TBitmap32 back(3, 3);
        lire_bitmap32_stream(s, back, c.withType);
        EXPECT_TRUE(back.SamePixels(picture));
        EXPECT_EQ(s.Position(), s.Size());
    }
}

TEST(PictureStream, ZeroOrNegativeCountsKeepTheBitmap) {
    for (std::int64_t count : {std::int64_t{0}, std::int64_t{-5}}) {
        tv::MemoryStream s;
        // A type of 1 and a count only: the reader stops after the 12 header bytes without
        // touching kept.
        ecrire_entier_stream(s, 1);
        ecrire_int64_stream(s, count);
        s.SetPosition(0);
        TBitmap32 kept = TestPicture();
        lire_bitmap32_stream(s, kept, true);
        EXPECT_TRUE(kept.SamePixels(TestPicture()));
        EXPECT_EQ(s.Position(), 12);
    }
}

TEST(PictureStream, MalformedStreamsRaiseAndKeepTheBitmap) {
    const TBitmap32 original = TestPicture();
    tv::MemoryStream good;
    ecrire_image_stream(good, original, "", "", true, true, false);
    std::vector<std::uint8_t> truncated = good.Bytes();
    truncated.resize(truncated.size() - 10);
    std::vector<std::uint8_t> huge = good.Bytes();
    // Byte 11 is the top byte of the count, so the count far exceeds the bytes the stream holds.
    huge[11] = 0x7F;  // count of about 9e18 bytes
    // garbage is type 0 with a count of 6 and six bytes that are no image; jpegGarbage is the same
    // with type 1; shortHeader ends inside the count.
    std::vector<std::uint8_t> garbage = {0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', '!'};
    std::vector<std::uint8_t> jpegGarbage = garbage;
    jpegGarbage[0] = 1;
    std::vector<std::uint8_t> shortHeader = {1, 0, 0, 0, 9, 0};

    for (const auto* bytes : {&truncated, &huge, &shortHeader}) {
        tv::MemoryStream s(*bytes);
        TBitmap32 bitmap = TestPicture();
        EXPECT_THROW(lire_bitmap32_stream(s, bitmap, true), EReadError);
        EXPECT_TRUE(bitmap.SamePixels(original));
    }
    for (const auto* bytes : {&garbage, &jpegGarbage}) {
        tv::MemoryStream s(*bytes);
        TBitmap32 bitmap = TestPicture();
        EXPECT_THROW(lire_bitmap32_stream(s, bitmap, true), tv::PictureError);
        EXPECT_TRUE(bitmap.SamePixels(original));
    }
}

TEST(PictureStream, PictureFromAFileOrAnEmptyOneWhenMissing) {
    tv::test::TempDir dir;
    const TBitmap32 picture = TestPicture();
    std::filesystem::create_directory(dir / "photos");
    tv::WriteBmpFile(dir / "photos" / "p.bmp", picture);

    MessageCapture capture;
    tv::MemoryStream s;
    // With the fifth argument false the picture comes from the path, joined to the given
    // directory, and the bitmap passed in is not used.
    ecrire_image_stream(s, TBitmap32(), "photos/p.bmp", dir.path().string(), false, false, false);
    s.SetPosition(0);
    TBitmap32 back;
    lire_bitmap32_stream(s, back, false);
    EXPECT_TRUE(back.SamePixels(picture));
    EXPECT_TRUE(capture.messages.empty());

    tv::MemoryStream missing;
    ecrire_image_stream(missing, picture, "photos/none.bmp", dir.path().string(), false, true, false);
    ASSERT_EQ(capture.messages.size(), 1u);
    // The message starts with "File not found: " and CR LF and names the missing file.
    EXPECT_EQ(capture.messages[0].rfind("File not found: \r\n", 0), 0u);
    EXPECT_NE(capture.messages[0].find("none.bmp"), std::string::npos);
    missing.SetPosition(0);
    TBitmap32 empty = TestPicture();
    lire_bitmap32_stream(missing, empty, true);
    // Without the file, an empty picture was written even though a bitmap was passed.
    EXPECT_TRUE(empty.Empty());  // an empty picture was written, not the given bitmap

    // An empty path writes an empty picture without a message; in the JPEG
    // form that is a count of 0.
    tv::MemoryStream none;
    ecrire_image_stream(none, picture, "", dir.path().string(), false, true, true);
    EXPECT_EQ(capture.messages.size(), 1u);
    // No second message was shown, and the record is only the 12-byte header holding a count of 0.
    EXPECT_EQ(none.Size(), 12);
}

// Fuzz entry point over a raw byte buffer, declared so the replay can call it.
int tv_fuzz_picture_stream(const uint8_t* data, size_t size);

TEST(PictureStream, FuzzCorpusReplaysWithoutFindings) {
    // ReplayCorpus must run at least one input from the picture_stream corpus without a failure.
    EXPECT_GT(tv::test::ReplayCorpus("picture_stream", tv_fuzz_picture_stream), 0);
}
