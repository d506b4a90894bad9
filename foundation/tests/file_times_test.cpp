/*
 * Tests ecrire_date_fichier and lire_date_fichier, which exchange file times as local days since
 * 30 December 1899. Kind 1 is compared with tv::ReadFileTime's LastWrite, kind 2 is the second
 * settable time and kind 0 can only be read. ScopedTimeZone switches TZ around each case, so one
 * local value maps to different UTC seconds. The last test covers tv::FormatListingDateTime text.
 */
#include "foundation/file_times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/local_date_time.h"
#include "platform/file_times.h"
#include "testsupport/temp_dir.h"

namespace {

// Sets the time zone for one test and restores the previous one.
class ScopedTimeZone {
public:
    // Calls tzset after setenv so the C library re-reads TZ; without it, local-time conversions
    // would keep using the previous zone.
    explicit ScopedTimeZone(const char* tz) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // Puts the saved TZ back, or removes it if it was absent, then calls tzset again so later
    // tests see the original zone.
    ~ScopedTimeZone() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Records whether TZ existed at all, so the destructor unsets it instead of setting it to
    // old_.
    bool had_ = false;
    std::string old_;
};

// 5 March 2024 09:07:02.123 as days since 30 December 1899.
constexpr double kMarch5 = 45356.0 + (9 * 3600 + 7 * 60 + 2.123) / 86400.0;

}  // namespace

TEST(FileDates, WrittenLocalTimeIsTheFileTimeInThatZone) {
    tv::test::TempDir dir;
    const std::string file = (dir / "f").string();
    tv::test::WriteFileBytes(file, "x");
    struct Case {
        const char* tz;
        std::int64_t utcSeconds;
    };
    // 2024-03-05 09:07:02 local is 09:07:02 UTC, 08:07:02 UTC in Paris (winter), 14:07:02 UTC in New York.
    const Case cases[] = {{"UTC0", 1709629622},
                          {"CET-1CEST,M3.5.0,M10.5.0/3", 1709626022},
                          {"EST5EDT,M3.2.0,M11.1.0", 1709647622}};
    // Each iteration builds its own ScopedTimeZone, so the zone is restored before the next case
    // sets another.
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.tz);
        ASSERT_TRUE(ecrire_date_fichier(file, 1, kMarch5));
        const auto t = tv::ReadFileTime(file, tv::FileTimeKind::LastWrite);
        ASSERT_TRUE(t);
        // The UTC seconds differ by the zone offset: 1709629622 minus 3600 for Paris, plus 18000
        // for New York.
        EXPECT_EQ(t->seconds, c.utcSeconds) << c.tz;
        // The .123 s part of kMarch5 must survive as 123000000 ns.
        EXPECT_EQ(t->nanoseconds, 123000000) << c.tz;
        double back = -1;
        ASSERT_TRUE(lire_date_fichier(file, back, 1));
        // Half a millisecond expressed in days is the tolerance.
        EXPECT_NEAR(back, kMarch5, 0.5 / 86400000.0) << c.tz;  // to the millisecond
    }
}

TEST(FileDates, EachTimeAloneAndFailures) {
    tv::test::TempDir dir;
    const std::string file = (dir / "f").string();
    tv::test::WriteFileBytes(file, "x");
    ASSERT_TRUE(ecrire_date_fichier(file, 1, kMarch5));
    // Ten days later, so the access time is distinguishable from the write time when both are read
    // back.
    ASSERT_TRUE(ecrire_date_fichier(file, 2, kMarch5 + 10));
    double write = 0;
    double access = 0;
    ASSERT_TRUE(lire_date_fichier(file, write, 1));
    ASSERT_TRUE(lire_date_fichier(file, access, 2));
    // 1e-8 days is under a millisecond, so each kind must keep its own value and not overwrite the
    // other.
    EXPECT_NEAR(write, kMarch5, 1e-8);
    EXPECT_NEAR(access, kMarch5 + 10, 1e-8);

    EXPECT_FALSE(ecrire_date_fichier(file, 0, kMarch5));  // creation time cannot be set here
    double created = -1;
    // Reading creation time may fail on file systems that do not store it, so only a successful
    // read is checked.
    if (lire_date_fichier(file, created, 0)) {  // when the file system keeps it
        EXPECT_GT(created, 45000.0);
    }

    double date = 123;
    EXPECT_FALSE(lire_date_fichier((dir / "missing").string(), date, 1));
    // A failed read resets the output to 0 rather than leaving the caller's 123.
    EXPECT_EQ(date, 0.0);
    // Kind 3 is outside 0 to 2 and is refused.
    EXPECT_FALSE(lire_date_fichier(file, date, 3));
    EXPECT_FALSE(ecrire_date_fichier((dir / "missing").string(), 1, kMarch5));
    EXPECT_FALSE(ecrire_date_fichier(file, 1, std::nan("")));
}

TEST(FileDates, ListingTextIsFixedDayMonthYear) {
    EXPECT_EQ(tv::FormatListingDateTime(kMarch5), "05/03/2024 09:07:02");
    EXPECT_EQ(tv::FormatListingDateTime(0.0), "30/12/1899 00:00:00");
    // The value is 0.4 ms before midnight and the text shows the next day's midnight, so rounding
    // carries into the date instead of truncating to 23:59:59.
    EXPECT_EQ(tv::FormatListingDateTime(45356.0 + 86399.9996 / 86400.0), "06/03/2024 00:00:00");
}
