/*
 * Connects the editor to the situation readers and writer. It finds the CSV file and reads a JSON
 * file's sails into a situation, turning every refusal by the reader into FileFormatError. It
 * writes the file by whole replacement and adds or replaces a sail entry by its configuration.
 */
#include "picking/situation_file_editing.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/errors.h"
#include "foundation/file_listing.h"
#include "foundation/text_codec.h"
#include "picking/situation_csv_reader.h"
#include "picking/situation_json_reader.h"
#include "picking/situation_json_writer.h"
#include "platform/atomic_file.h"

namespace tv {

std::string FindSituationCSVFile(const std::string& folder) {
    std::vector<std::string> files;
    // When several CSV files exist, the order that lister_fichiers lists them in decides which one
    // is used.
    lister_fichiers(files, folder, "*.csv", -1, false, 0, nullptr, nullptr, false);
    return files.empty() ? std::string() : files.front();
}

std::vector<SituationJsonChange> LoadSituationJsonText(t_TWVSituation& situation, std::string_view text,
                                                       const std::string& jsonPath, bool p_loadSailData,
                                                       bool p_loadParamsData) {
    SituationJsonFailure failure;
    std::vector<SituationJsonChange> changes;
    try {
        // A false return means the text was refused, and failure then carries the reason and byte
        // offset thrown below.
        if (LoadDataFromJSONString(situation, text, p_loadSailData, p_loadParamsData, &failure, &changes))
            return changes;
    } catch (const FileFormatError&) {
        // Caught before Error, so a format error passes through unchanged with its own file and
        // offset.
        throw;
    } catch (const Error& e) {
        // A value the reader refuses (a date that is no date): the file is as unreadable.
        throw FileFormatError("Invalid situation file: " + std::string(e.what()), jsonPath);
    }
    throw FileFormatError("Invalid situation file: " + failure.reason, jsonPath, std::nullopt,
                          failure.offset);
}

std::vector<SituationJsonChange> LoadSailsFromJSONFile(t_TWVSituation& situation,
                                                       const std::string& jsonPath) {
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, yields no changes and leaves the
    // situation untouched.
    if (!std::filesystem::exists(jsonPath, ec)) return {};
    const std::string text = DecodeTextToUtf8(ReadFileBytesOrRaise(jsonPath, kMaxSituationFileBytes));
    // Only sails are loaded, so the entries, date-time and comment from the CSV file stay.
    return LoadSituationJsonText(situation, text, jsonPath, true, false);
}

std::string DescribeJsonChanges(const std::vector<SituationJsonChange>& changes) {
    std::string text;
    for (const SituationJsonChange& change : changes) {
        if (!text.empty()) text += "\n";
        text += change.path + ": " + change.what;
    }
    return text;
}

void SaveJSONFile(const t_TWVSituation& situation, const std::string& jsonPath) {
    const std::string text = SaveToJSONString(situation, true);
    // Replaced whole, so a failed write leaves the stored sails as they were.
    try {
        WriteFileAtomically(jsonPath, text);
    } catch (const FileWriteError&) {
        throw EWriteError("Cannot write file \"" + jsonPath + "\"");
    }
}

bool HasSailDataForConfiguration(const t_TWVSituation& situation, const t_TWVSailData& newSail) {
    return situation.f_TWVSailDataList.FindSailData(newSail.f_SailCat, newSail.f_SailID, newSail.f_Tack,
                                                    newSail.f_Camera) >= 0;
}

int AddSailData(t_TWVSituation& situation, const t_TWVSailData& newSail, bool overwrite) {
    t_TWVSailDataList& list = situation.f_TWVSailDataList;
    const int k = list.FindSailData(newSail.f_SailCat, newSail.f_SailID, newSail.f_Tack, newSail.f_Camera);
    // Example: with entries A, B, C and a match at k=1, overwrite gives A, new, C. Without
    // overwrite it gives A, new, B, C.
    if (k < 0) return list.ajouter(newSail);
    if (overwrite) list.supprimer(k);
    // After the last entry is removed, k equals Count, so the copy is appended.
    if (k >= list.Count()) return list.ajouter(newSail);
    list.inserer(newSail, k);
    return k;
}

}  // namespace tv
