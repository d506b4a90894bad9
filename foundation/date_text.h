#pragma once
// Dates and times as the system stores them, and their fixed text patterns.
// A date-time is a double counting days since 30 December 1899, the fraction
// being the time of day. Nothing here depends on the locale.

#include <string>
#include <string_view>

namespace tv {

using DateTime = double;

// Builds a date or a time of day; EConvertError when the parts are impossible
// (year outside 1..9999, month 13, 30 February, hour 24, ...).
DateTime EncodeDate(int year, int month, int day);
DateTime EncodeTime(int hour, int minute, int second, int millisecond);
// Date plus time of day (for dates before 1899 the time is subtracted, so
// the fraction keeps meaning the time of day).
DateTime CombineDateTime(DateTime date, DateTime time);

struct DateParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};
// Splits a date-time; the time of day is rounded to the millisecond.
DateParts DecodeDateTime(DateTime d);

}  // namespace tv

// "dd/MM/yyyy" (day and month may have one digit, a two-digit year is taken
// in 1950..2049); EConvertError when invalid.
tv::DateTime texte_vers_date(std::string_view texte);
std::string date_vers_texte(tv::DateTime d);

// "yyyymmdd" and back; EConvertError on invalid digits or an impossible date.
tv::DateTime texte_aaaammjj_vers_date(std::string_view texte);
std::string date_vers_texte_aaaammjj(tv::DateTime d);

// Six digits hhmmss (a shorter text is left-padded with "0"); EConvertError
// when invalid.
tv::DateTime texte_hhmmss_vers_heure(std::string_view texte);
std::string heure_vers_texte_hhmmss(tv::DateTime d);

// "yyyymmdd" + separateur + "hhmmss".
std::string date_heure_vers_texte_compact(std::string_view separateur, tv::DateTime d);

// Reads "dd/MM/yyyy[ hh:nn[:ss[.zzz]]]", or with "am"/"pm" in the text
// "MM/dd/yyyy hh:nn[:ss] am|pm". A "." among the first 17 characters is read
// as ":". Code 0 and the value, or code -1 and -1.
tv::DateTime lire_date_heure(std::string_view texte, int& code);
