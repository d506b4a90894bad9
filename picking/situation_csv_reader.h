#pragma once
// Reads the situation CSV file kept beside the photographs: a header line,
// then one "name,value" line per recorded value, telltale series and the
// rows of the mainsail's instrumented battens.

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Reads the file as LoadSituationFromCsvText reads its decoded text, line
// by line, without holding the text (byte-order mark detection, else UTF-8
// when valid, else Windows-1252); EFOpenError when it cannot be opened,
// EReadError when it is not a regular file, too large or fails to read; the
// situation is then left as it was.
SituationCsvReport LoadDataFromCSVFile(t_TWVSituation& situation, const std::string& p_filename);

// The lines of the CSV file after its header, decoded as LoadDataFromCSVFile
// decodes them, one at a time with their line number (the header is line
// 1), without holding the file. FileReadError when the file cannot be opened
// or read, at any line.
void ForEachSituationCsvLine(const std::string& p_filename,
                             const std::function<void(std::string_view line, std::size_t number)>& p_line);

// When the line is a "time" line, the moment it gives as the readers above
// read it, with lire_date_heure's code (0 when it read); nothing otherwise.
bool ReadSituationCsvTime(std::string_view line, DateTime& moment, int& code);

// Far above any real situation file (CSV or JSON); larger ones are refused.
inline constexpr std::uint64_t kMaxSituationFileBytes = std::uint64_t{256} << 20;

}  // namespace tv
