/*
 * Prepares the JSON export of a photograph by finding the situation CSV file in the photograph's
 * folder, reading it into a new situation, and taking the JSON file's name from that situation.
 * Each failure returns at once with only error set, plus csvPath once a file was found. So a
 * caller must check error before using situation or jsonPath, which stay null and empty.
 */
#include "picking/situation_export.h"

#include <filesystem>

#include "foundation/errors.h"
#include "foundation/user_message.h"
#include "picking/situation_csv_reader.h"
#include "picking/situation_file_editing.h"

namespace tv {

SituationExportStart StartSituationExport(const std::string& photographPath) {
    SituationExportStart out;
    const std::filesystem::path folder = std::filesystem::path(photographPath).parent_path();
    out.csvPath = FindSituationCSVFile(folder.string());
    if (out.csvPath.empty()) {
        out.error = "Error! File not found: " + (folder / "*.csv").string();
        return out;
    }
    auto situation = std::make_unique<t_TWVSituation>();
    try {
        // A time that did not read leaves the situation holding the reader's failure moment, which
        // must not name the JSON file, so the export stops here.
        const SituationCsvReport report = LoadDataFromCSVFile(*situation, out.csvPath);
        if (report.unreadableTimeLine > 0) {
            out.error = "Error! The time on line " + std::to_string(report.unreadableTimeLine) + " of \"" +
                        out.csvPath + "\" cannot be read, so the situation file cannot be named.";
            return out;
        }
    } catch (const tv::Error& e) {
        out.error = std::string("Error! ") + e.what();
        return out;
    } catch (const std::exception& e) {
        // Out of memory, for one: told with the file's name.
        out.error = "Error! " + FileReadFailureText("StartSituationExport", out.csvPath, e);
        return out;
    }
    out.jsonPath = (folder / situation->GetJSONFilename()).string();
    out.situation = std::move(situation);
    return out;
}

}  // namespace tv
