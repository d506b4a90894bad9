#pragma once
// A file's creation, last-write and last-access times as local date-times
// (days since 30 December 1899, milliseconds kept).

#include <string>

// quelle: 0 creation, 1 last write, 2 last access. The date is set to 0
// first; false when the file cannot be opened for reading, the time is not
// kept by the file system, or quelle is none of these.
bool lire_date_fichier(const std::string& nom, double& date, int quelle);

// Sets only the chosen time from a local date-time; false when the file
// cannot be opened for writing or the time cannot be set (the creation time
// never can on Linux).
bool ecrire_date_fichier(const std::string& nom, int quelle, double date);
