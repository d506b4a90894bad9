#pragma once
// Reads the situation CSV file kept beside the photographs: a header line,
// then one "name,value" line per recorded value, telltale series and the
// rows of the mainsail's instrumented battens.

#include <string>
#include <string_view>

#include "picking/situation.h"

namespace tv {

struct SituationCsvReport {
    // 1-based line of a "time" value that did not read as a date-time; 0
    // when every "time" line read. The situation then holds the reader's
    // failure moment, which must not be used to name a file.
    int unreadableTimeLine = 0;
};

// Replaces the sails, entries and comment of situation by the CSV text
// (already decoded to UTF-8). The date-time changes only with a "time" line.
SituationCsvReport LoadSituationFromCsvText(t_TWVSituation& situation, std::string_view text);

// Reads the file (byte-order mark detection, else UTF-8 when valid, else
// Windows-1252); EFOpenError when it cannot be opened, and the situation is
// then left as it was.
SituationCsvReport LoadDataFromCSVFile(t_TWVSituation& situation, const std::string& p_filename);

// Reads a whole file's bytes; EFOpenError when it cannot be opened.
std::string ReadFileBytes(const std::string& path);

}  // namespace tv
