/*
 * Tests for comparing a version tag of digits against a reference. The comparison works either on
 * plain text or on a t_chaine8, including one read back from a stream. A tag counts as later only
 * when it is strictly newer. Only the first eight characters count, and any non-digit raises
 * EConvertError.
 */
#include "foundation/version_tag.h"

#include <gtest/gtest.h>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/stream.h"

TEST(VersionTag, LaterOnlyWhenStrictlyNewer) {
    const struct {
        const char* reference;
        const char* file;
        bool later;
    } cases[] = {
        {"01062010", "02062010", true},   {"01062010", "01062010", false},
        {"02062010", "01062010", false},  {"01062010", "311299", false},   // 31 December 1999
        {"010100", "01012000", true},     {"31121999", "01012000", true},  // year counts before month and day
        {"01062010", "010620109", false},  // characters past the eighth are ignored
    };
    for (const auto& c : cases) EXPECT_EQ(est_version_posterieure(c.reference, c.file), c.later) << c.file;
    // Any non-digit in either string throws, including the '-' sign in the next case.
    EXPECT_THROW(est_version_posterieure("01a62010", "01062010"), EConvertError);
    EXPECT_THROW(est_version_posterieure("01062010", "-1062010"), EConvertError);
}

// Both six- and eight-digit forms are accepted inside a t_chaine8 too.
TEST(VersionTag, StreamTagComparesLikeItsText) {
    const t_chaine8 tag = CreerChaine8("01062010");
    EXPECT_TRUE(est_version_posterieure_chaine8("31052010", tag));
    EXPECT_FALSE(est_version_posterieure_chaine8("01062010", tag));
    EXPECT_TRUE(est_version_posterieure_chaine8("010100", CreerChaine8("311299")));

    // nine bytes of digits without a length byte, ended by a zero byte
    t_chaine8 raw{};
    const char digits[] = "02062010";
    for (int k = 0; k < 8; ++k) raw.bytes[k] = digits[k];
    // Without a length byte, the first byte is the digit '0' rather than 8, yet the tag still
    // reads as "02062010".
    EXPECT_TRUE(est_version_posterieure_chaine8("01062010", raw));

    t_chaine8 junk = CreerChaine8("01062010");
    // One non-digit byte inside the tag makes the comparison throw.
    junk.bytes[3] = 'x';
    EXPECT_THROW(est_version_posterieure_chaine8("01062010", junk), EConvertError);
}

TEST(VersionTag, TagReadFromAStreamComparesLikeItsText) {
    tv::MemoryStream s;
    tv::WriteString8(s, CreerChaine8("01062010"));
    // The stream holds the length byte plus eight characters.
    ASSERT_EQ(s.Size(), 9);
    s.SetPosition(0);
    const t_chaine8 tag = tv::ReadString8(s);
    // The tag read back must compare the same as its text for each reference, whether earlier,
    // equal, later or six-digit.
    for (const char* reference : {"31052010", "01062010", "02062010", "311299"})
        EXPECT_EQ(est_version_posterieure_chaine8(reference, tag),
                  est_version_posterieure(reference, "01062010"))
            << reference;
}
