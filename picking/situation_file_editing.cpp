#include "picking/situation_file_editing.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/errors.h"
#include "foundation/file_listing.h"
#include "foundation/text_codec.h"
#include "picking/situation_csv_reader.h"
#include "picking/situation_json_reader.h"
#include "picking/situation_json_writer.h"

namespace tv {

std::string FindSituationCSVFile(const std::string& folder) {
    std::vector<std::string> files;
    lister_fichiers(files, folder, "*.csv", -1, false, 0, nullptr, nullptr, false);
    return files.empty() ? std::string() : files.front();
}

bool LoadSailsFromJSONFile(t_TWVSituation& situation, const std::string& jsonPath) {
    std::error_code ec;
    if (!std::filesystem::exists(jsonPath, ec)) return true;
    const std::string text = DecodeTextToUtf8(ReadFileBytes(jsonPath));
    return LoadDataFromJSONString(situation, text, true, false);
}

void SaveJSONFile(const t_TWVSituation& situation, const std::string& jsonPath) {
    const std::string text = SaveToJSONString(situation, true);
    // Written beside the file and renamed over it, so a failed write leaves
    // the stored sails as they were.
    const std::string temporary = jsonPath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw EFCreateError("Cannot create file \"" + jsonPath + "\"");
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            throw EWriteError("Cannot write file \"" + jsonPath + "\"");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, jsonPath, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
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
    if (k < 0) return list.ajouter(newSail);
    if (overwrite) list.supprimer(k);
    if (k >= list.Count()) return list.ajouter(newSail);
    list.inserer(newSail, k);
    return k;
}

}  // namespace tv
