#pragma once
// Date-time values as days since 30 December 1899 with the time of day as
// the fraction, in local time, converted from and to file times (UTC).

#include <optional>
#include <string>

#include "platform/file_times.h"

namespace tv {

// The local date-time of a UTC instant, milliseconds kept (finer parts dropped).
double LocalDateTimeFromUtc(FileTimestamp utc);

// The UTC instant of a local date-time, to the nearest millisecond; empty
// for a value outside years 1..9999 or not finite.
std::optional<FileTimestamp> UtcFromLocalDateTime(double local);

// "dd/mm/yyyy hh:nn:ss", the date-time text of file listings.
std::string FormatListingDateTime(double local);

}  // namespace tv
