#pragma once
// Finding the situation CSV file and editing the sails stored in a
// situation JSON file. The editor window only calls these.

#include <string>
#include <string_view>
#include <vector>

#include "picking/situation.h"
#include "picking/situation_json_reader.h"

namespace tv {

// Full path of the first "*.csv" file of the folder; empty when none.
std::string FindSituationCSVFile(const std::string& folder);

// Reads the text of the situation JSON file `jsonPath` into the situation
// as LoadDataFromJSONString does. Text the reader refuses raises
// FileFormatError "Invalid situation file: <reason>", with the file and the
// byte where the parser stopped in its fields; the situation is then left
// as it was. Returns what the read changed or skipped.
std::vector<SituationJsonChange> LoadSituationJsonText(t_TWVSituation& situation, std::string_view text,
                                                       const std::string& jsonPath, bool p_loadSailData,
                                                       bool p_loadParamsData);

// Replaces the situation's sails by those of the JSON file when it exists
// (entries, date-time and comment stay). A file that exists but does not
// parse raises FileFormatError (see LoadSituationJsonText), the sails left
// untouched: such a file must not be saved over. EFOpenError / EReadError
// when it cannot be read. Returns what the read changed or skipped (see
// LoadDataFromJSONString): saving over the file would lose those members.
std::vector<SituationJsonChange> LoadSailsFromJSONFile(t_TWVSituation& situation,
                                                       const std::string& jsonPath);

// The changes of a read, one per line: "<path>: <what>".
std::string DescribeJsonChanges(const std::vector<SituationJsonChange>& changes);

// Writes the situation, human readable, replacing the file (UTF-8, CR LF);
// EFCreateError or EWriteError when it cannot be written, the file then
// left as it was.
void SaveJSONFile(const t_TWVSituation& situation, const std::string& jsonPath);

// Where a sail of the same category, identifier, tack and camera exists
// (found ignoring case) at index k: overwrite removes it; the copy goes to k.
// Otherwise the copy is appended. Returns the copy's index.
int AddSailData(t_TWVSituation& situation, const t_TWVSailData& newSail, bool overwrite);

// Whether a sail of the new one's configuration is already stored (the
// window asks "Overwite" or "Add" then).
bool HasSailDataForConfiguration(const t_TWVSituation& situation, const t_TWVSailData& newSail);

}  // namespace tv
