/*
 * Converts between the serial date-time double and calendar parts and fixed texts. EncodeDate and
 * EncodeTime check their parts and build the whole-day and fraction halves, CombineDateTime joins
 * them, and DecodeDateTime splits a value back through CivilFromDays. The text readers use
 * ReadDateNumbers and ReadTime to cut the text into numbers and leave range checks to the
 * encoders. They turn the encoders' EConvertError into an "is not a valid date" error, or into
 * code -1 in lire_date_heure. The writers decode first and then pad each part with
 * entier_vers_texte_zeros.
 */
#include "foundation/date_text.h"

#include <cmath>
#include <string>

#include "foundation/civil_days.h"
#include "foundation/errors.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"

namespace tv {
namespace {

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1..12; EncodeDate tests the month before it calls this, so the table is never
    // indexed out of range.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Every text reader ends here, so the message always quotes the whole input and not the part that
// failed.
[[noreturn]] void InvalidDate(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid date");
}

}  // namespace

DateTime EncodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError("Invalid argument to date encode");
    // The civil day count is shifted by kUnixEpochDays onto the serial scale; the result is a
    // whole number, so its time of day is zero.
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                               kUnixEpochDays);
}

DateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw EConvertError("Invalid argument to time encode");
    // Time as a fraction of a day: 12:00:00.000 gives 43200000 / 86400000 = 0.5.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

DateTime CombineDateTime(DateTime date, DateTime time) {
    // A date before the origin is negative, and the time goes further from zero. Day -1 at 06:00
    // is -1.25, which DecodeDateTime truncates to -1 with the fraction 0.25.
    return date < 0 ? date - time : date + time;
}

DateParts DecodeDateTime(DateTime d) {
    DateParts p;
    // All fields then stay 0.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e6) return p;  // outside any encodable date
    double whole = std::trunc(d);
    // The time comes from the absolute fraction, so negative dates decode to the same time of day
    // as positive ones; a fraction within half a millisecond of a whole day rounds to 86400000.
    long long ms = static_cast<long long>(std::nearbyint(std::fabs(d - whole) * 86400000.0));
    if (ms >= 86400000) {  // rounding reached the next day
        ms -= 86400000;
        // The carry moves away from zero, following the sign of the value.
        whole += d < 0 ? -1 : 1;
    }
    const CivilDate c = CivilFromDays(static_cast<long long>(whole) - kUnixEpochDays);
    p.year = static_cast<int>(c.year);
    p.month = static_cast<int>(c.month);
    p.day = static_cast<int>(c.day);
    // ms is now 0..86399999, so the hour is 0..23.
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millisecond = static_cast<int>(ms % 1000);
    return p;
}

}  // namespace tv

namespace {

// Two-digit zero-padded part for day, month, hour, minute and second.
std::string Two(int v) {
    return entier_vers_texte_zeros(v, 2);
}

// Reads "a/b/c" as three numbers; false when the text is anything else.
bool ReadDateNumbers(std::string_view t, int (&parts)[3], std::size_t& used) {
    // Leading spaces are skipped. used receives the index just after the third number, and any
    // text after it is left for the caller to judge.
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= t.size() || t[i] != '/') return false;
            ++i;
        }
        const std::size_t start = i;
        int v = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 4) v = v * 10 + (t[i++] - '0');
        // An empty field fails, and so does a fifth digit.
        if (i == start || (i < t.size() && t[i] >= '0' && t[i] <= '9')) return false;
        parts[k] = v;
        // Only the third field with one or two digits is widened: "49" becomes 2049, "50" becomes
        // 1950, while "123" stays the year 123.
        if (k == 2 && i - start <= 2) parts[k] += v < 50 ? 2000 : 1900;
    }
    used = i;
    return true;
}

// Reads "hh[:nn[:ss[.zzz]]]" with an optional am/pm marker; false when invalid.
bool ReadTime(std::string_view t, bool twelve_hour, tv::DateTime& out) {
    // f holds hour, minute, second and millisecond; missing parts stay 0.
    std::size_t i = 0;
    const auto skip_spaces = [&] {
        while (i < t.size() && t[i] == ' ') ++i;
    };
    const auto number = [&](int max_digits, int& v) {
        const std::size_t start = i;
        v = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && static_cast<int>(i - start) < max_digits)
            v = v * 10 + (t[i++] - '0');
        return i > start;
    };
    int f[4] = {0, 0, 0, 0};
    skip_spaces();
    // A blank text is no time.
    if (i == t.size()) return false;
    if (!number(2, f[0])) return false;
    // At most two ":" groups, so "hh", "hh:nn" and "hh:nn:ss" are accepted.
    for (int k = 1; k < 3 && i < t.size() && t[i] == ':'; ++k) {
        ++i;
        if (!number(2, f[k])) return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        const std::size_t start = i;
        if (!number(3, f[3])) return false;
        // Scales the fraction digits to milliseconds: ".5" gives 500 and ".25" gives 250.
        for (std::size_t k = i - start; k < 3; ++k) f[3] *= 10;
    }
    skip_spaces();
    if (twelve_hour) {
        const std::string_view rest = t.substr(i);
        // Only the lowercase marker is recognised; lire_date_heure lowercases the text before
        // calling.
        if (rest.starts_with("am") || rest.starts_with("pm")) {
            if (f[0] < 1 || f[0] > 12) return false;
            // 12am gives 0, 12pm gives 12 and 1pm gives 13.
            f[0] = f[0] % 12 + (rest[0] == 'p' ? 12 : 0);
            i += 2;
            skip_spaces();
        }
    }
    // Anything left over fails, including a marker when twelve_hour is false.
    if (i != t.size()) return false;
    try {
        out = tv::EncodeTime(f[0], f[1], f[2], f[3]);
    } catch (const EConvertError&) {
        return false;
    }
    return true;
}

}  // namespace

tv::DateTime texte_vers_date(std::string_view texte) {
    int p[3];
    std::size_t used = 0;
    // InvalidDate never returns, so no path falls off the end without a value.
    if (!ReadDateNumbers(texte, p, used)) tv::InvalidDate(texte);
    while (used < texte.size() && texte[used] == ' ') ++used;
    if (used != texte.size()) tv::InvalidDate(texte);
    try {
        // Fields are day, month, year, and EncodeDate takes them year first.
        return tv::EncodeDate(p[2], p[1], p[0]);
    } catch (const EConvertError&) {
        tv::InvalidDate(texte);
    }
}

std::string date_vers_texte(tv::DateTime d) {
    const tv::DateParts p = tv::DecodeDateTime(d);
    return Two(p.day) + "/" + Two(p.month) + "/" + entier_vers_texte_zeros(p.year, 4);
}

tv::DateTime texte_aaaammjj_vers_date(std::string_view texte) {
    const auto part = [&](std::size_t from, std::size_t count) {
        // substr throws std::out_of_range for a start beyond the size, so a short text yields an
        // empty slice and the converter's code decides.
        const std::string_view s = from < texte.size() ? texte.substr(from, count) : std::string_view();
        std::int32_t v = 0;
        int code = 0;
        essayer_texte_vers_entier(s, v, code);
        if (code != 0) tv::InvalidDate(texte);
        return v;
    };
    // Fixed offsets: yyyy at 0, mm at 4, dd at 6. Text beyond the eighth character is never read.
    const int y = part(0, 4), m = part(4, 2), d = part(6, 2);
    try {
        return tv::EncodeDate(y, m, d);
    } catch (const EConvertError&) {
        tv::InvalidDate(texte);
    }
}

std::string date_vers_texte_aaaammjj(tv::DateTime d) {
    const tv::DateParts p = tv::DecodeDateTime(d);
    return entier_vers_texte_zeros(p.year, 4) + Two(p.month) + Two(p.day);
}

tv::DateTime texte_hhmmss_vers_heure(std::string_view texte) {
    std::string t(texte);
    // A short text is left-padded, so "930" becomes "000930", which is 00:09:30.
    if (t.size() < 6) t.insert(0, 6 - t.size(), '0');
    int f[3];
    for (int k = 0; k < 3; ++k) {
        std::int32_t v = 0;
        int code = 0;
        // Only the first six characters are read; a longer text keeps its extra characters
        // unchecked.
        essayer_texte_vers_entier(std::string_view(t).substr(2 * k, 2), v, code);
        if (code != 0) throw EConvertError("'" + std::string(texte) + "' is not a valid time");
        f[k] = v;
    }
    try {
        return tv::EncodeTime(f[0], f[1], f[2], 0);
    } catch (const EConvertError&) {
        throw EConvertError("'" + std::string(texte) + "' is not a valid time");
    }
}

std::string heure_vers_texte_hhmmss(tv::DateTime d) {
    const tv::DateParts p = tv::DecodeDateTime(d);
    // Milliseconds are dropped, not rounded into the seconds.
    return Two(p.hour) + Two(p.minute) + Two(p.second);
}

std::string date_heure_vers_texte_compact(std::string_view separateur, tv::DateTime d) {
    return date_vers_texte_aaaammjj(d) + std::string(separateur) + heure_vers_texte_hhmmss(d);
}

tv::DateTime lire_date_heure(std::string_view texte, int& code) {
    // Preset to failure, so every early return leaves -1.
    code = -1;
    if (texte.empty()) return -1;
    std::string t = tv::LowerAscii(texte);
    // The search restarts from the start each round and stops at the first dot at index 17 or
    // beyond. "hh.nn.ss" after the date thus reads as "hh:nn:ss", while a later millisecond dot is
    // kept.
    for (std::size_t dot = t.find('.'); dot != std::string::npos && dot < 17; dot = t.find('.')) t[dot] = ':';
    // A marker anywhere in the text switches both the field order and the hour reading.
    const bool twelve_hour = t.find("am") != std::string::npos || t.find("pm") != std::string::npos;
    int p[3];
    std::size_t used = 0;
    if (!ReadDateNumbers(t, p, used)) return -1;
    const int day = twelve_hour ? p[1] : p[0];
    const int month = twelve_hour ? p[0] : p[1];
    tv::DateTime date = 0, time = 0;
    try {
        date = tv::EncodeDate(p[2], month, day);
    } catch (const EConvertError&) {
        return -1;
    }
    const std::string_view rest = std::string_view(t).substr(used);
    // Text after the date that is only spaces leaves the time at 0, midnight.
    if (rest.find_first_not_of(' ') != std::string_view::npos && !ReadTime(rest, twelve_hour, time))
        return -1;
    code = 0;
    return tv::CombineDateTime(date, time);
}
