/*
 * Converts between UTC file times and local day-count date-times through the C library's local
 * time zone and the civil-day helpers. Split rounds a value to whole milliseconds and rejects the
 * same out-of-range or non-finite input for both the reverse conversion and the listing text,
 * which then both fail (empty result) together.
 */
#include "foundation/local_date_time.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "foundation/civil_days.h"

namespace tv {

namespace {

constexpr long long kMsPerDay = 86400000;

// Splits a date-time into whole days and milliseconds of the day.
bool Split(double local, long long& days, long long& ms) {
    if (!std::isfinite(local) || local < -693593.0 || local > 2958466.0) return false;
    // floor keeps the fraction non-negative. For example, -0.25 splits into day -1 and 0.75 of a
    // day, which is 64800000 ms, or 18:00.
    days = static_cast<long long>(std::floor(local));
    ms = static_cast<long long>(std::nearbyint((local - static_cast<double>(days)) * kMsPerDay));
    // Rounding can reach a full day. For example, a fraction of 0.9999999999 rounds to 86400000
    // ms, which is carried over to the next day at 0 ms.
    if (ms >= kMsPerDay) {
        ++days;
        ms -= kMsPerDay;
    }
    return true;
}

}  // namespace

double LocalDateTimeFromUtc(FileTimestamp utc) {
    const auto t = static_cast<std::time_t>(utc.seconds);
    std::tm tm{};
    // If the conversion fails, the result is 0.0.
    if (!localtime_r(&t, &tm)) return 0.0;
    const long long days = DaysFromCivil(tm.tm_year + 1900LL, static_cast<unsigned>(tm.tm_mon + 1),
                                         static_cast<unsigned>(tm.tm_mday)) +
                           kUnixEpochDays;
    const long long ms =
        ((tm.tm_hour * 60LL + tm.tm_min) * 60LL + tm.tm_sec) * 1000LL + utc.nanoseconds / 1000000;
    return static_cast<double>(days) + static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

std::optional<FileTimestamp> UtcFromLocalDateTime(double local) {
    long long days = 0;
    long long ms = 0;
    if (!Split(local, days, ms)) return std::nullopt;
    const CivilDate c = CivilFromDays(days - kUnixEpochDays);
    std::tm tm{};
    tm.tm_year = static_cast<int>(c.year - 1900);
    tm.tm_mon = static_cast<int>(c.month) - 1;
    tm.tm_mday = static_cast<int>(c.day);
    // Example: 45296789 ms gives 45296 s, or 12:34:56. The remaining 789 ms comes back below as
    // 789000000 ns.
    const long long secOfDay = ms / 1000;
    tm.tm_hour = static_cast<int>(secOfDay / 3600);
    tm.tm_min = static_cast<int>(secOfDay / 60 % 60);
    tm.tm_sec = static_cast<int>(secOfDay % 60);
    tm.tm_isdst = -1;  // let the time zone rules decide summer time
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    // mktime also returns -1 for a valid instant one second before the epoch, so the call counts
    // as failed only when errno was set.
    if (t == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
    return FileTimestamp{static_cast<std::int64_t>(t), static_cast<std::int32_t>(ms % 1000) * 1000000};
}

std::string FormatListingDateTime(double local) {
    long long days = 0;
    long long ms = 0;
    if (!Split(local, days, ms)) return {};
    const CivilDate c = CivilFromDays(days - kUnixEpochDays);
    const long long sec = ms / 1000;
    char text[128];  // room for the widest values, so nothing is cut
    std::snprintf(text, sizeof text, "%02u/%02u/%04lld %02lld:%02lld:%02lld", c.day, c.month, c.year,
                  sec / 3600, sec / 60 % 60, sec % 60);
    return text;
}

}  // namespace tv
