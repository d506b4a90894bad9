#include "platform/jpeg_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/tests/picture_fixtures.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

TEST(JpegCodec, QualityNinetyRoundTripStaysClose) {
    const Bitmap32 source = test::TestPicture(96, 64, /*with_alpha=*/true);
    const std::vector<uint8_t> bytes = EncodeJpeg(source, 90);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    const Bitmap32 back = DecodeJpeg(bytes, "mem");
    ASSERT_EQ(back.Width(), 96);
    ASSERT_EQ(back.Height(), 64);
    EXPECT_LT(test::MeanChannelError(source, back), 2.0);
    for (int y = 0; y < back.Height(); ++y)
        for (int x = 0; x < back.Width(); ++x) ASSERT_EQ(AlphaOf(back.Pixel(x, y)), 255);
    // Lower quality gives a smaller file.
    EXPECT_LT(EncodeJpeg(source, 20).size(), bytes.size());
}

TEST(JpegCodec, FileRoundTripAndOddSizes) {
    test::TempDir dir;
    for (auto [w, h] : {std::pair{1, 1}, {17, 3}, {3, 33}}) {
        // Uniform colour: tiny gradients would measure chroma subsampling, not the codec.
        const Bitmap32 source(w, h, MakeColor32(200, 120, 40));
        WriteJpegFile(dir / "p.jpg", source, 90);
        const Bitmap32 back = ReadJpegFile(dir / "p.jpg");
        EXPECT_EQ(back.Width(), w);
        EXPECT_EQ(back.Height(), h);
        EXPECT_LT(test::MeanChannelError(source, back), 6.0) << w << "x" << h;
    }
}

TEST(JpegCodec, WritingAnEmptyPictureIsRefusedAndLeavesNoFile) {
    test::TempDir dir;
    EXPECT_THROW(WriteJpegFile(dir / "e.jpg", Bitmap32(), 90), PictureError);
    EXPECT_FALSE(std::filesystem::exists(dir / "e.jpg"));
}

TEST(JpegCodec, MalformedFilesGiveAClearError) {
    const std::vector<uint8_t> good = EncodeJpeg(test::TestPicture(64, 48, false), 90);
    std::vector<uint8_t> corrupt = good;
    for (size_t i = 20; i < 200; ++i) corrupt[i] ^= 0x5A;
    // A frame header claiming 60000 x 60000 (3.6 GP) in an otherwise good file.
    std::vector<uint8_t> huge = good;
    for (size_t i = 2; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 0xEA, huge[i + 6] = 0x60, huge[i + 7] = 0xEA, huge[i + 8] = 0x60;
            break;
        }
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason_part;
    } cases[] = {
        {"empty", {}, "not a JPEG"},
        {"soi only", {0xFF, 0xD8}, "cannot decode JPEG"},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 100), "cannot decode JPEG"},
        {"truncated data", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), "truncated"},
        {"corrupt", corrupt, "cannot decode JPEG"},
        {"huge", huge, "larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeJpeg(c.file, "bad.jpg");
            ADD_FAILURE() << "no error";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.File(), "bad.jpg");
            EXPECT_NE(e.Reason().find(c.reason_part), std::string::npos) << e.what();
        }
    }
}

std::vector<uint8_t> CorpusJpeg(const char* name) {
    const std::string bytes = test::ReadFileBytes(test::TestDataDir() / "fuzz" / "jpeg_reader" / name);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> WithoutLast(const std::vector<uint8_t>& bytes, size_t n) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(n));
}

// A camera or a transfer that loses the end marker (FF D9) leaves every row
// in the file: the picture is the whole file's. A file cut inside its data
// is still refused, even by one byte.
TEST(JpegCodec, AFileWithoutItsEndMarkerIsReadWhenEveryRowIsThere) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"written here", EncodeJpeg(test::TestPicture(301, 203, false), 90)},
        {"colour", CorpusJpeg("colour.jpg")},
        {"grey", CorpusJpeg("grey.jpg")},
        {"cmyk", CorpusJpeg("cmyk.jpg")},
        {"restart intervals", CorpusJpeg("restart.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.file[c.file.size() - 2], 0xFF);
        ASSERT_EQ(c.file.back(), 0xD9);
        const Bitmap32 whole = DecodeJpeg(c.file, "whole.jpg");
        EXPECT_TRUE(DecodeJpeg(WithoutLast(c.file, 2), "no_end.jpg").SamePixels(whole));
        EXPECT_TRUE(DecodeJpeg(WithoutLast(c.file, 1), "half_end.jpg").SamePixels(whole));
        for (const size_t keep : {c.file.size() - 3, c.file.size() / 2}) {
            try {
                DecodeJpeg(
                    std::vector<uint8_t>(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(keep)),
                    "cut.jpg");
                ADD_FAILURE() << "cut after " << keep << " bytes read";
            } catch (const PictureError& e) {
                EXPECT_NE(e.Reason().find("JPEG data truncated"), std::string::npos) << e.what();
            }
        }
    }
    // A progressive file cut between two scans would look the same as one
    // without its end marker: it is refused.
    EXPECT_THROW(DecodeJpeg(WithoutLast(CorpusJpeg("progressive.jpg"), 2), "progressive.jpg"), PictureError);
}

// Where the first segment with the marker `match` starts (its FF), found
// by walking the segments before it.
size_t SegmentAt(const std::vector<uint8_t>& file, bool (*match)(uint8_t marker)) {
    for (size_t at = 2; at + 4 <= file.size() && file[at] == 0xFF;) {
        if (match(file[at + 1])) return at;
        at += 2 + static_cast<size_t>(file[at + 2] << 8 | file[at + 3]);
    }
    ADD_FAILURE() << "segment not found";
    return 0;
}

// The file with its frame header (SOFn) declaring `rows` rows.
std::vector<uint8_t> WithDeclaredRows(std::vector<uint8_t> file, uint16_t rows) {
    const size_t at = SegmentAt(
        file, [](uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; });
    file[at + 5] = static_cast<uint8_t>(rows >> 8);
    file[at + 6] = static_cast<uint8_t>(rows);
    return file;
}

// Data that stop before the picture's last row at a marker: a copy cut in
// its data and closed with an end marker (as tools repairing an interrupted
// copy leave it), or a frame declaring more rows than its data hold. libjpeg
// would fill the missing rows with grey: the file is refused as truncated.
// Bytes before the end marker, which libjpeg also warns of, leave the
// picture whole.
TEST(JpegCodec, DataEndingBeforeTheLastRowAtAMarkerAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"written here", EncodeJpeg(test::TestPicture(301, 203, false), 90)},
        {"colour", CorpusJpeg("colour.jpg")},
        {"grey", CorpusJpeg("grey.jpg")},
        {"cmyk", CorpusJpeg("cmyk.jpg")},
        {"restart intervals", CorpusJpeg("restart.jpg")},
        {"progressive", CorpusJpeg("progressive.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap32 whole = DecodeJpeg(c.file, "whole.jpg");
        // Cut halfway through the first scan's data.
        const size_t scan = SegmentAt(c.file, [](uint8_t m) { return m == 0xDA; });
        const size_t data = scan + 2 + static_cast<size_t>(c.file[scan + 2] << 8 | c.file[scan + 3]);
        std::vector<uint8_t> closed(c.file.begin(),
                                    c.file.begin() + static_cast<std::ptrdiff_t>((data + c.file.size()) / 2));
        closed.insert(closed.end(), {0xFF, 0xD9});
        // Two more rows of blocks than the data hold, whatever the blocks' height.
        const std::vector<uint8_t> taller =
            WithDeclaredRows(c.file, static_cast<uint16_t>(whole.Height() + 32));
        for (const auto& [what, file] :
             {std::pair{"cut and closed", closed}, {"more rows declared", taller}}) {
            try {
                DecodeJpeg(file, "short.jpg");
                ADD_FAILURE() << what << ": read";
            } catch (const PictureError& e) {
                EXPECT_NE(e.Reason().find("JPEG data truncated"), std::string::npos)
                    << what << ": " << e.what();
            }
        }
        std::vector<uint8_t> padded = c.file;
        padded.insert(padded.end() - 2, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
        EXPECT_TRUE(DecodeJpeg(padded, "padded.jpg").SamePixels(whole));
    }
}

}  // namespace
}  // namespace tv
