#include "picking/photograph_data_files.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include "foundation/errors.h"
#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "picking/situation.h"
#include "picking/situation_csv_reader.h"
#include "picking/situation_file_editing.h"
#include "picking/situation_json_reader.h"

namespace tv {

std::optional<int> CameraFromPhotographName(const std::string& photographPath) {
    const std::string name = UpperAscii(std::filesystem::path(photographPath).filename().string());
    if (name.find("MAINPORT") != std::string::npos) return 0;
    if (name.find("MAINSTBD") != std::string::npos) return 1;
    if (name.find("JIB") != std::string::npos) return 2;
    return std::nullopt;
}

std::vector<RecordedValue> RecordedValuesFromCsvText(std::string_view text) {
    // Lines end at CR LF, CR or LF; a final line end opens no further line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));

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

    std::string text;
    try {
        text = DecodeTextToUtf8(ReadFileBytesOrRaise(csvPath, kMaxSituationFileBytes));
    } catch (const tv::Error& e) {
        result.messages.push_back(e.what());
        return result;
    }
    t_TWVSituation situation;
    const SituationCsvReport report = LoadSituationFromCsvText(situation, text);
    if (report.unreadableTimeLine > 0) {
        result.messages.push_back("The time on line " + std::to_string(report.unreadableTimeLine) + " of \"" +
                                  csvPath + "\" cannot be read; no situation file is looked for.");
    } else {
        const std::filesystem::path jsonPath = folder / situation.GetJSONFilename();
        if (std::filesystem::exists(jsonPath, ec)) {
            bool read = false;
            try {
                read = LoadDataFromJSONString(
                    situation, DecodeTextToUtf8(ReadFileBytesOrRaise(jsonPath, kMaxSituationFileBytes)),
                    false, true);
            } catch (const tv::Error&) {
                read = false;
            }
            if (read)
                result.comment = CommentFromSituationFile(situation.f_Comment);
            else
                result.messages.push_back("The situation file \"" + jsonPath.string() +
                                          "\" cannot be read; its comment is not shown.");
        }
    }
    result.recorded = RecordedValuesFromCsvText(text);
    ApplyRecordedValues(result.recorded, globalParameters, study, result);
    return result;
}

}  // namespace tv
