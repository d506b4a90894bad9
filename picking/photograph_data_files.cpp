#include "picking/photograph_data_files.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include "foundation/errors.h"
#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "foundation/text_streams.h"
#include "foundation/user_message.h"
#include "picking/situation.h"
#include "picking/situation_csv_reader.h"
#include "picking/situation_file_editing.h"
#include "picking/situation_json_reader.h"
#include "platform/file_bytes.h"

namespace tv {

std::optional<int> CameraFromPhotographName(const std::string& photographPath) {
    const std::string name = UpperAscii(std::filesystem::path(photographPath).filename().string());
    if (name.find("MAINPORT") != std::string::npos) return 0;
    if (name.find("MAINSTBD") != std::string::npos) return 1;
    if (name.find("JIB") != std::string::npos) return 2;
    return std::nullopt;
}

std::string SituationFileText(const std::string& path) {
    return DecodeTextToUtf8(ReadFileBytes(path, kMaxSituationFileBytes));
}

std::vector<RecordedValue> RecordedValuesFromCsvText(std::string_view text) {
    const t_liste_lignes lines = SplitLines(text);
    std::vector<RecordedValue> out;
    for (std::size_t li = 1; li < lines.size(); ++li) {
        const std::string line = TrimBlanks(lines[li]);
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos)
            out.push_back({line, ""});
        else
            out.push_back({TrimBlanks(line.substr(0, comma)), TrimBlanks(line.substr(comma + 1))});
    }
    return out;
}

namespace {

// The value of the first recorded name equal to name ignoring case.
const std::string* RecordedValueOf(const std::vector<RecordedValue>& recorded, const std::string& name) {
    for (const RecordedValue& r : recorded)
        if (SameTextIgnoringCase(r.name, name)) return &r.value;
    return nullptr;
}

std::optional<double> WholeNumber(const std::string* text) {
    double v = 0;
    if (text == nullptr || text->empty() || ScanReal(*text, v) != 0 || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

void ApplyRecordedValues(const std::vector<RecordedValue>& recorded,
                         const std::vector<std::string>& globalParameters, StudyParameters& study,
                         PhotographDataFiles& result) {
    if (const std::optional<double> degrees = WholeNumber(RecordedValueOf(recorded, "MASTROTATIONANGLE")))
        result.mastRotationRad = static_cast<float>(*degrees / 180.0 * std::numbers::pi);

    const std::string* angle = RecordedValueOf(recorded, "TWA");
    if (angle == nullptr) angle = RecordedValueOf(recorded, "AWA");
    if (const std::optional<double> a = WholeNumber(angle)) result.starboardTack = *a > 0;

    study.values.resize(study.names.size());
    for (const std::string& parameter : globalParameters) {
        const std::string* value = RecordedValueOf(recorded, parameter);
        int i = FindNameIgnoringCase(study.names, parameter);
        if (value != nullptr) {
            if (i < 0) {
                study.names.push_back(parameter);
                study.values.emplace_back();
                i = static_cast<int>(study.names.size()) - 1;
            }
            study.values[static_cast<std::size_t>(i)] = *value;
        } else if (i >= 0) {
            study.values[static_cast<std::size_t>(i)].clear();
        }
    }
}

std::string CommentFromSituationFile(const std::string& stored) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        if (c == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else if (c == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

PhotographDataFiles LoadPhotographDataFiles(const std::string& photographPath,
                                            const std::vector<std::string>& globalParameters,
                                            StudyParameters& study) {
    PhotographDataFiles result;
    result.camera = CameraFromPhotographName(photographPath);
    std::error_code ec;
    if (photographPath.empty() || !std::filesystem::is_regular_file(photographPath, ec)) {
        result.messages.push_back("Please load an image first");
        return result;
    }
    const std::filesystem::path folder = std::filesystem::path(photographPath).parent_path();
    const std::string csvPath = FindSituationCSVFile(folder.string());
    if (csvPath.empty()) return result;

    // The CSV file's values apply once it is read. A time that does not read
    // names no situation file, and a situation file that does not read gives
    // no comment. A file that cannot be opened or read (FileReadError) and
    // one whose content does not read (FileFormatError) are told here alike.
    try {
        const std::string text = SituationFileText(csvPath);
        result.recorded = RecordedValuesFromCsvText(text);
        ApplyRecordedValues(result.recorded, globalParameters, study, result);
        t_TWVSituation situation;
        const SituationCsvReport report = LoadSituationFromCsvText(situation, text);
        if (report.unreadableTimeLine > 0)
            throw FileFormatError("The time cannot be read; no situation file is looked for.", csvPath,
                                  static_cast<std::uint64_t>(report.unreadableTimeLine));
        const std::string jsonPath = (folder / situation.GetJSONFilename()).string();
        if (std::filesystem::exists(jsonPath, ec)) {
            LoadSituationJsonText(situation, SituationFileText(jsonPath), jsonPath, false, true);
            result.comment = CommentFromSituationFile(situation.f_Comment);
        }
    } catch (const Error& e) {
        result.messages.push_back(ErrorTextForUser("LoadPhotographDataFiles", e));
    }
    return result;
}

}  // namespace tv
