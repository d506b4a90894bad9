/*
 * Tests that the last-write and last-access times can each be set and read back with nanosecond
 * precision without disturbing the other, that a creation time cannot be written, and that writes
 * fail on missing files, out-of-range nanoseconds and read-only files while reading still
 * succeeds.
 */
#include "platform/file_times.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "testsupport/temp_dir.h"

TEST(FileTimes, SetsAndReadsEachTimeAlone) {
    tv::test::TempDir dir;
    const std::string file = (dir / "f.txt").string();
    tv::test::WriteFileBytes(file, "x");
    // The two kinds get different seconds and nanoseconds, so a mix-up between them shows in
    // either field.
    const tv::FileTimestamp write{1709629622, 123000000};
    const tv::FileTimestamp access{1600000000, 5000000};
    ASSERT_TRUE(tv::WriteFileTime(file, tv::FileTimeKind::LastWrite, write));
    ASSERT_TRUE(tv::WriteFileTime(file, tv::FileTimeKind::LastAccess, access));
    const auto w = tv::ReadFileTime(file, tv::FileTimeKind::LastWrite);
    const auto a = tv::ReadFileTime(file, tv::FileTimeKind::LastAccess);
    ASSERT_TRUE(w && a);
    EXPECT_EQ(w->seconds, write.seconds);
    EXPECT_EQ(w->nanoseconds, write.nanoseconds);  // setting the access time kept the write time
    EXPECT_EQ(a->seconds, access.seconds);
    EXPECT_EQ(a->nanoseconds, access.nanoseconds);
    // Creation time is not writable here, so this write fails even on an existing file.
    EXPECT_FALSE(tv::WriteFileTime(file, tv::FileTimeKind::Creation, write));
}

TEST(FileTimes, MissingOrUnwritableFilesFail) {
    tv::test::TempDir dir;
    const std::string missing = (dir / "none").string();
    EXPECT_FALSE(tv::ReadFileTime(missing, tv::FileTimeKind::LastWrite));
    EXPECT_FALSE(tv::WriteFileTime(missing, tv::FileTimeKind::LastWrite, {0, 0}));
    const std::string file = (dir / "f").string();
    tv::test::WriteFileBytes(file, "x");
    // One billion nanoseconds is a whole second, out of range for the field, so the write is
    // refused.
    EXPECT_FALSE(tv::WriteFileTime(file, tv::FileTimeKind::LastWrite, {0, 1000000000}));
    ::chmod(file.c_str(), 0444);
    if (::geteuid() != 0) {  // root opens read-only files for writing anyway
        EXPECT_FALSE(tv::WriteFileTime(file, tv::FileTimeKind::LastWrite, {100, 0}));
    }
    // Read-only permission still allows the time to be read.
    EXPECT_TRUE(tv::ReadFileTime(file, tv::FileTimeKind::LastWrite));
}
