/*
 * Checks the conversions between calendar values and day numbers, and between those and fixed text
 * patterns. A timestamp is the count of days since 30 December 1899 plus the time of day as a
 * fraction of a day. The tests cover dates before that epoch, rounding to whole seconds and the
 * inputs each parser rejects. The encoders and strict parsers throw EConvertError, while
 * lire_date_heure reports failure through its code argument and returns -1.
 */
#include "foundation/date_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/errors.h"

namespace {

// Builds a full timestamp by adding a date's day number to a time's day fraction, so expected
// values can be written in calendar terms.
tv::DateTime At(int y, int mo, int d, int h, int mi, int s) {
    return tv::CombineDateTime(tv::EncodeDate(y, mo, d), tv::EncodeTime(h, mi, s, 0));
}

}  // namespace

TEST(DateText, DayNumbersMatchThePlatformEpoch) {
    EXPECT_EQ(tv::EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(tv::EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(tv::EncodeDate(2024, 3, 5), 45356.0);
    // Dates before the epoch get negative day numbers: 1 January 1800 lies 36522 days before 30
    // December 1899.
    EXPECT_EQ(tv::EncodeDate(1800, 1, 1), -36522.0);
    const tv::DateParts p = tv::DecodeDateTime(At(2000, 2, 29, 23, 59, 59));
    EXPECT_EQ(p.year, 2000);
    EXPECT_EQ(p.month, 2);
    EXPECT_EQ(p.day, 29);
    // Packs hour, minute and second into one number so a single check covers all three, 23:59:59
    // giving 235959.
    EXPECT_EQ(p.hour * 10000 + p.minute * 100 + p.second, 235959);
    // before the epoch the fraction still means the time of day
    EXPECT_EQ(heure_vers_texte_hhmmss(At(1850, 6, 1, 6, 0, 0)), "060000");
    // The expected day rules out truncating the negative total toward zero, which would give 2
    // June instead of 1 June.
    EXPECT_EQ(date_vers_texte(At(1850, 6, 1, 6, 0, 0)), "01/06/1850");
    // Rejected: 29 February in a non-leap year, month 13 and year 0.
    for (const auto& bad : {std::array{2023, 2, 29}, std::array{2024, 13, 1}, std::array{0, 1, 1}})
        EXPECT_THROW(tv::EncodeDate(bad[0], bad[1], bad[2]), EConvertError);
    // Hour 24 is out of range; the last valid time is 23:59:59.
    EXPECT_THROW(tv::EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateText, FixedPatterns) {
    const tv::DateTime d = At(2024, 3, 5, 9, 7, 2);
    // The compact form is yyyymmdd, the given separator, then hhmmss, every part zero-padded.
    EXPECT_EQ(date_heure_vers_texte_compact("_", d), "20240305_090702");
    EXPECT_EQ(date_vers_texte(d), "05/03/2024");
    // Years below 1000 are padded to four digits.
    EXPECT_EQ(date_vers_texte_aaaammjj(tv::EncodeDate(987, 1, 2)), "09870102");
    EXPECT_EQ(texte_vers_date("05/03/2024"), tv::EncodeDate(2024, 3, 5));
    EXPECT_EQ(texte_vers_date("5/3/2024"), tv::EncodeDate(2024, 3, 5));
    EXPECT_EQ(texte_aaaammjj_vers_date("20240305"), tv::EncodeDate(2024, 3, 5));
    // The hour may lose its leading zero, so "90702" reads as 09:07:02.
    EXPECT_EQ(texte_hhmmss_vers_heure("90702"), tv::EncodeTime(9, 7, 2, 0));
    EXPECT_EQ(texte_hhmmss_vers_heure("235959"), tv::EncodeTime(23, 59, 59, 0));
    // a time a hair before the next second is written as that second
    EXPECT_EQ(heure_vers_texte_hhmmss(tv::EncodeTime(9, 7, 1, 999) + 0.0006 / 86400.0), "090702");

    for (const char* bad : {"", "31/02/2024", "05-03-2024", "05/03/2024x", "aa/bb/cccc", "05/03"})
        EXPECT_THROW(texte_vers_date(bad), EConvertError) << bad;
    for (const char* bad : {"2024030", "20241305", "2024ab05", ""})
        EXPECT_THROW(texte_aaaammjj_vers_date(bad), EConvertError) << bad;
    for (const char* bad : {"240000", "126000", "1a0000", "-10000"})
        EXPECT_THROW(texte_hhmmss_vers_heure(bad), EConvertError) << bad;
}

TEST(DateText, LireDateHeure) {
    // Failures expect code -1 and value -1. With an am/pm marker the date reads month first, so
    // "03/05/2024 10:20:30 pm" is 5 March at 22:20:30, while without one the same digits give 3
    // May. 12 AM is midnight, 12 pm is noon, and 13 with pm fails.
    const struct {
        const char* text;
        int code;
        tv::DateTime value;
    } cases[] = {
        {"03/05/2024 10:20:30", 0, At(2024, 5, 3, 10, 20, 30)},
        {"03/05/2024 10:20:30 pm", 0, At(2024, 3, 5, 22, 20, 30)},
        {"03/05/2024 12:00:00 AM", 0, At(2024, 3, 5, 0, 0, 0)},
        {"03/05/2024 12:00:00 pm", 0, At(2024, 3, 5, 12, 0, 0)},
        {"03/05/2024", 0, tv::EncodeDate(2024, 5, 3)},
        {"03/05/2024 10.20.30", 0, At(2024, 5, 3, 10, 20, 30)},
        {"03/05/2024 10:20", 0, At(2024, 5, 3, 10, 20, 0)},
        {"03/05/2024 10:20:30.500", 0, At(2024, 5, 3, 10, 20, 30) + 0.5 / 86400.0},
        {"", -1, -1},
        {"03/05/2024 25:00:00", -1, -1},
        {"03/05/2024 13:00:00 pm", -1, -1},
        {"30/02/2024", -1, -1},
        {"hello", -1, -1},
        {"03/05/2024 10:20:30 xyz", -1, -1},
    };
    for (const auto& c : cases) {
        // Code starts at 5 so each check proves the function writes it, success included.
        int code = 5;
        const tv::DateTime v = lire_date_heure(c.text, code);
        EXPECT_EQ(code, c.code) << c.text;
        // A tolerance of 1e-9 day, about 86 microseconds, absorbs rounding of fractional seconds
        // such as ".500".
        EXPECT_NEAR(v, c.value, 1e-9) << c.text;
    }
}
