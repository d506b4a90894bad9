/*
 * Checks tv::MatchesFileMask against a table of names and masks: "*" and "?" wildcards,
 * case-insensitive letters, "*.*" also matching a name with no dot, and an empty mask matching
 * nothing.
 */
#include "foundation/file_mask.h"

#include <gtest/gtest.h>

TEST(FileMask, MatchesLikeWindowsMasks) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    const Case cases[] = {
        {"photo.jpg", "*.*", true},
        {"README", "*.*", true},
        {"README", "*", true},
        {"photo.JPG", "*.jpg", true},
        {"photo.jpeg", "*.jpg", false},
        {"a.tar.gz", "*.gz", true},
        {"img01.bmp", "img??.bmp", true},
        {"img1.bmp", "img??.bmp", false},
        {"abc", "a*c", true},
        {"abcbc", "a*bc", true},
        {"ab", "a*bc", false},
        {"", "*", true},
        {"x", "", false},
        {"study.twvk", "STUDY.*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tv::MatchesFileMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}
