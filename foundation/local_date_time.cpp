#include "foundation/local_date_time.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace tv {

namespace {

constexpr long long kMsPerDay = 86400000;
// Days from 30 December 1899 to 1 January 1970.
constexpr long long kUnixEpochDays = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

struct Civil {
    long long y;
    unsigned m;
    unsigned d;
};

Civil CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<long long>(yoe) + era * 400 + (m <= 2), m, d};
}

// Splits a date-time into whole days and milliseconds of the day.
bool Split(double local, long long& days, long long& ms) {
    if (!std::isfinite(local) || local < -693593.0 || local > 2958466.0) return false;
    days = static_cast<long long>(std::floor(local));
    ms = static_cast<long long>(std::nearbyint((local - static_cast<double>(days)) * kMsPerDay));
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
    const Civil c = CivilFromDays(days - kUnixEpochDays);
    std::tm tm{};
    tm.tm_year = static_cast<int>(c.y - 1900);
    tm.tm_mon = static_cast<int>(c.m) - 1;
    tm.tm_mday = static_cast<int>(c.d);
    const long long secOfDay = ms / 1000;
    tm.tm_hour = static_cast<int>(secOfDay / 3600);
    tm.tm_min = static_cast<int>(secOfDay / 60 % 60);
    tm.tm_sec = static_cast<int>(secOfDay % 60);
    tm.tm_isdst = -1;  // let the time zone rules decide summer time
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
    return FileTimestamp{static_cast<std::int64_t>(t), static_cast<std::int32_t>(ms % 1000) * 1000000};
}

std::string FormatListingDateTime(double local) {
    long long days = 0;
    long long ms = 0;
    if (!Split(local, days, ms)) return {};
    const Civil c = CivilFromDays(days - kUnixEpochDays);
    const long long sec = ms / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%02u/%02u/%04lld %02lld:%02lld:%02lld", c.d, c.m, c.y, sec / 3600,
                  sec / 60 % 60, sec % 60);
    return text;
}

}  // namespace tv
