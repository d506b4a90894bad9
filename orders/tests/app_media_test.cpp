/*
 * Checks how one media record of an app project is written to and read back from a binary memory
 * stream, given a tag string and a real-number mode. Filled builds a media whose content has a
 * deterministic byte pattern. ExpectReset checks the state that a refused or skipped read must
 * leave behind. The cases cover the exact record layout, streams tagged before the record existed,
 * damaged counts and truncation, the short-string limit and older single-byte text, and copying of
 * owned content.
 */
#include <gtest/gtest.h>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "orders/app_projects.h"

namespace {

const t_chaine8 kTag2018 = CreerChaine8("01012018");
const t_chaine8 kTagIntroduced = CreerChaine8("25062017");

// The reset state is id -1, an empty name and path, and no content stream; the media type is not
// checked here.
void ExpectReset(const t_AppMedia& media) {
    EXPECT_EQ(media.f_mediaId, -1);
    EXPECT_EQ(media.f_mediaName, "");
    EXPECT_EQ(media.f_path, "");
    EXPECT_EQ(media.f_MediaMemoryStream, nullptr);
}

// With contentBytes 0 no content stream is created, so the record is written with a zero count.
t_AppMedia Filled(std::size_t contentBytes) {
    t_AppMedia media;
    media.f_mediaId = 42;
    media.f_mediaName = "Gr\xC3\xA9ment.jpg";
    media.f_path = "/photos/rig";
    media.f_mediaType = "image/jpeg";
    if (contentBytes > 0) {
        std::vector<std::uint8_t> bytes(contentBytes);
        // The i / 4096 term shifts the pattern in each 4096-byte block. Byte 0 is 0 and byte 4096
        // is (28672 + 1) mod 256 = 1, so a block read at the wrong offset fails the comparison,
        // which i * 7 alone would repeat every 256 bytes.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
        media.f_MediaMemoryStream = std::make_unique<tv::MemoryStream>(std::move(bytes));
    }
    return media;
}

TEST(AppMedia, RecordRoundTripsIdNamePathAndContent) {
    const t_AppMedia media = Filled(3 * 1024 * 1024 + 17);
    tv::MemoryStream stream;
    media.WriteToStream(stream, kTag2018, rtDouble);
    // The layout is a 4-byte id, three short strings of 256 bytes each whatever their text, an
    // 8-byte content count and the raw content: 4 + 768 + 8 + 3145745 bytes here.
    EXPECT_EQ(stream.Size(), 4 + 3 * 256 + 8 + 3 * 1024 * 1024 + 17);

    stream.SetPosition(0);
    t_AppMedia back;
    back.LireFromStream(stream, kTag2018, rtDouble);
    EXPECT_EQ(back.f_mediaId, 42);
    EXPECT_EQ(back.f_mediaName, media.f_mediaName);
    EXPECT_EQ(back.f_path, "/photos/rig");
    EXPECT_EQ(back.f_mediaType, "") << "the type is not stored";
    ASSERT_NE(back.f_MediaMemoryStream, nullptr);
    EXPECT_EQ(back.f_MediaMemoryStream->Bytes(), media.f_MediaMemoryStream->Bytes());
    // Reading consumes exactly one record, leaving no bytes behind.
    EXPECT_EQ(stream.Remaining(), 0);

    // Without content: a zero count and no content stream on reading.
    tv::MemoryStream empty;
    Filled(0).WriteToStream(empty, kTag2018, rtSingle);
    empty.SetPosition(0);
    back.LireFromStream(empty, kTag2018, rtSingle);
    EXPECT_EQ(back.f_mediaId, 42);
    EXPECT_EQ(back.f_MediaMemoryStream, nullptr);
}

TEST(AppMedia, StreamsTaggedUpToItsIntroductionHoldNoRecord) {
    tv::MemoryStream stream;
    Filled(10).WriteToStream(stream, kTagIntroduced, rtDouble);
    EXPECT_EQ(stream.Size(), 0) << "nothing at all is written";

    // These 2000 bytes would parse as a record if the reader took them; position 0 afterwards
    // shows it reads nothing and only resets the media.
    tv::MemoryStream other(std::vector<std::uint8_t>(2000, 1));
    t_AppMedia media = Filled(10);
    media.LireFromStream(other, kTagIntroduced, rtDouble);
    ExpectReset(media);
    EXPECT_EQ(other.Position(), 0);
}

TEST(AppMedia, DamagedRecordsAreRefusedAndLeaveTheMediaReset) {
    tv::MemoryStream good;
    Filled(100).WriteToStream(good, kTag2018, rtDouble);
    const std::vector<std::uint8_t> bytes = good.Bytes();
    // Offset 772 holds the int64 content count, after the id and the three strings.
    const std::size_t countAt = 4 + 3 * 256;

    // Overwrites only the count in a copy of a valid 100-byte record, so each case differs from
    // the good record in that one field.
    auto withCount = [&](std::int64_t count) {
        tv::MemoryStream s(bytes);
        s.SetPosition(static_cast<std::int64_t>(countAt));
        ecrire_int64_stream(s, count);
        s.SetPosition(0);
        return std::vector<std::uint8_t>(s.Bytes());
    };
    // The 300-byte cut ends inside the second short string, which spans bytes 260 to 515.
    const std::vector<std::uint8_t> cases[] = {
        withCount(101),                                                 // one byte more than the stream holds
        withCount(std::int64_t{1} << 60),                               // a length no stream holds
        withCount(-5),                                                  // a negative length
        std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 300),  // cut inside a name
    };
    for (const auto& damaged : cases) {
        tv::MemoryStream s(damaged);
        t_AppMedia media = Filled(3);
        // Each damaged input raises EReadError and must leave the media reset, neither keeping its
        // Filled values nor a partial read.
        EXPECT_THROW(media.LireFromStream(s, kTag2018, rtDouble), EReadError);
        ExpectReset(media);
    }
}

TEST(AppMedia, NamesGoThroughShortStrings) {
    t_AppMedia media = Filled(0);
    // 256 characters exceed the 255 a short string holds, so the write throws before any byte
    // reaches the stream.
    media.f_path = std::string(256, 'p');
    tv::MemoryStream stream;
    EXPECT_THROW(media.WriteToStream(stream, kTag2018, rtDouble), EShortStringConvertError);
    EXPECT_EQ(stream.Size(), 0) << "a text too long writes nothing at all";

    // A name written by an earlier version in Windows-1252 reads as such.
    ecrire_entier_stream(stream, 5);
    for (int i = 0; i < 3; ++i) ecrire_chaine_shortstring_stream(stream, i == 1 ? "p" : "Gr\xE9ment");
    ecrire_int64_stream(stream, 0);
    stream.SetPosition(0);
    media.LireFromStream(stream, kTag2018, rtDouble);
    // The single-byte name comes back as the same UTF-8 bytes Filled uses, while the ASCII path is
    // unchanged.
    EXPECT_EQ(media.f_mediaName, "Gr\xC3\xA9ment");
    EXPECT_EQ(media.f_path, "p");
}

TEST(AppMedia, CopyOwnsItsContent) {
    t_AppMedia source = Filled(64);
    t_AppMedia copy;
    // The copy gets its own content stream: dropping the source's stream afterwards leaves the
    // copy's 64 bytes.
    copy.TransfererFrom(source);
    source.f_MediaMemoryStream.reset();
    ASSERT_NE(copy.f_MediaMemoryStream, nullptr);
    EXPECT_EQ(copy.f_MediaMemoryStream->Size(), 64);
    // Copying from a source without content clears the copy's stream instead of keeping it, and
    // the media type, which the stream record drops, is carried over.
    copy.TransfererFrom(source);
    EXPECT_EQ(copy.f_MediaMemoryStream, nullptr);
    EXPECT_EQ(copy.f_mediaType, "image/jpeg");
}

}  // namespace
