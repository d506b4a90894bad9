/*
 * Gathers what a photograph's folder records for its study: the camera named in the photograph's
 * file name, named values from the folder's CSV file, and the comment of the situation JSON file
 * that the CSV's time names. LoadPhotographDataFiles drives the path. It streams the CSV lines
 * through RecordedValuesKept, which keeps only the first value of each name the rules read. It
 * then hands them to ApplyRecordedValues to set the mast rotation, the tack and the study's
 * parameters, and only then looks for the JSON file. Read failures are caught there and become
 * messages for the user.
 */
#include "picking/photograph_data_files.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <utility>

#include "foundation/errors.h"
#include "foundation/number_text.h"
#include "foundation/text_codec.h"
#include "foundation/text_file_lines.h"
#include "foundation/user_message.h"
#include "picking/situation.h"
#include "picking/situation_csv_reader.h"
#include "picking/situation_file_editing.h"
#include "picking/situation_json_reader.h"
#include "platform/file_bytes.h"

namespace tv {

std::optional<int> CameraFromPhotographName(const std::string& photographPath) {
    // Only the file name is searched, in upper case, so "jib" matches. A name holding both
    // "MAINPORT" and "JIB" gives 0 because of the test order.
    const std::string name = UpperAscii(std::filesystem::path(photographPath).filename().string());
    if (name.find("MAINPORT") != std::string::npos) return 0;
    if (name.find("MAINSTBD") != std::string::npos) return 1;
    if (name.find("JIB") != std::string::npos) return 2;
    return std::nullopt;
}

std::string SituationFileText(const std::string& path) {
    return DecodeTextToUtf8(ReadFileBytes(path, kMaxSituationFileBytes));
}

RecordedValue RecordedValueFromCsvLine(std::string_view line) {
    const std::string_view trimmed = TrimBlanksView(line);
    const std::size_t comma = trimmed.find(',');
    // The line is split at the first comma only: " Heel , 12.5 " gives {"Heel", "12.5"} and
    // "A,b,c" gives {"A", "b,c"}.
    if (comma == std::string_view::npos) return {std::string(trimmed), ""};
    return {TrimBlanks(trimmed.substr(0, comma)), TrimBlanks(trimmed.substr(comma + 1))};
}

std::vector<RecordedValue> RecordedValuesFromCsvText(std::string_view text) {
    std::vector<RecordedValue> out;
    bool header = true;
    ForEachLine(text, [&](std::string_view line) {
        // std::exchange returns the flag's old value and clears it, so only the first line is
        // skipped as the header.
        if (!std::exchange(header, false)) out.push_back(RecordedValueFromCsvLine(line));
    });
    return out;
}

namespace {

// The names whose recorded values the rules read, besides the global
// parameters.
constexpr const char* kMastRotationName = "MASTROTATIONANGLE";
constexpr const char* kTrueWindAngleName = "TWA";
constexpr const char* kApparentWindAngleName = "AWA";

// Keeps, of the recorded values read one by one, the first of each name the
// rules read: all that ApplyRecordedValues looks at, whatever the number of
// lines.
class RecordedValuesKept {
public:
    explicit RecordedValuesKept(const std::vector<std::string>& globalParameters)
        : names_{kMastRotationName, kTrueWindAngleName, kApparentWindAngleName} {
        names_.insert(names_.end(), globalParameters.begin(), globalParameters.end());
        found_.assign(names_.size(), false);
    }

    void Add(RecordedValue value, std::vector<RecordedValue>& kept) {
        bool keep = false;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            // Every matching name is flagged, so a value matching a rule name and a parameter of
            // the same name is kept once. A later line with an already found name is dropped.
            if (found_[i] || !SameTextIgnoringCase(value.name, names_[i])) continue;
            found_[i] = true;
            keep = true;
        }
        if (keep) kept.push_back(std::move(value));
    }

private:
    std::vector<std::string> names_;
    std::vector<bool> found_;
};

// The value of the first recorded name equal to name ignoring case.
const std::string* RecordedValueOf(const std::vector<RecordedValue>& recorded, const std::string& name) {
    for (const RecordedValue& r : recorded)
        if (SameTextIgnoringCase(r.name, name)) return &r.value;
    return nullptr;
}

std::optional<double> WholeNumber(const std::string* text) {
    double v = 0;
    // Any finite real that ScanReal reads with code 0 qualifies. A missing name, an empty text or
    // an unreadable one gives none, which leaves the field it would set unchanged.
    if (text == nullptr || text->empty() || ScanReal(*text, v) != 0 || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

void ApplyRecordedValues(const std::vector<RecordedValue>& recorded,
                         const std::vector<std::string>& globalParameters, StudyParameters& study,
                         PhotographDataFiles& result) {
    // 90 degrees gives π / 2 ≈ 1.5708 rad. Without a readable value, mastRotationRad keeps its
    // value.
    if (const std::optional<double> degrees = WholeNumber(RecordedValueOf(recorded, kMastRotationName)))
        result.mastRotationRad = static_cast<float>(*degrees / 180.0 * std::numbers::pi);

    const std::string* angle = RecordedValueOf(recorded, kTrueWindAngleName);
    // AWA is consulted only when no TWA is recorded at all, so a TWA whose text does not read
    // leaves the tack unset. A zero angle gives false.
    if (angle == nullptr) angle = RecordedValueOf(recorded, kApparentWindAngleName);
    if (const std::optional<double> a = WholeNumber(angle)) result.starboardTack = *a > 0;

    // The values are sized to the names so that every index FindNameIgnoringCase returns is valid.
    study.values.resize(study.names.size());
    for (const std::string& parameter : globalParameters) {
        const std::string* value = RecordedValueOf(recorded, parameter);
        int i = FindNameIgnoringCase(study.names, parameter);
        // A recorded parameter is set even when its text is empty, and is added to the study if
        // absent. One the CSV lacks is cleared but keeps its name. Study names outside the global
        // list are left alone.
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
    // CR LF counts as one break, and a lone CR is copied as it is. "a\nb" with a literal backslash
    // gives "a", CR LF, "b".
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
    // The camera is set before any check, so it is returned even when the photograph is missing.
    result.camera = CameraFromPhotographName(photographPath);
    std::error_code ec;
    if (photographPath.empty() || !std::filesystem::is_regular_file(photographPath, ec)) {
        result.messages.push_back("Please load an image first");
        return result;
    }
    const std::filesystem::path folder = std::filesystem::path(photographPath).parent_path();
    const std::string csvPath = FindSituationCSVFile(folder.string());
    // A missing CSV file is not an error: there is no message, and the study is untouched.
    if (csvPath.empty()) return result;

    // The CSV file is read once, line by line, for the recorded values the
    // rules read and the moment of the situation; its values apply once it
    // is read whole. A time that does not read names no situation file, and
    // a situation file that does not read gives no comment. Any failure to
    // read a file, running out of memory included, is told with the file's
    // name, and what was read before stays.
    std::string reading = csvPath;
    // Tells a failure while the CSV is read from a later one. After the first, the partial
    // recorded list is dropped and the study is untouched; after the second, the applied values
    // stay.
    bool csvRead = false;
    try {
        RecordedValuesKept kept(globalParameters);
        t_TWVSituation situation;
        std::size_t unreadableTimeLine = 0;
        ForEachSituationCsvLine(csvPath, [&](std::string_view line, std::size_t number) {
            kept.Add(RecordedValueFromCsvLine(line), result.recorded);
            int code = 0;
            // Only the first line whose time reads with a nonzero code is remembered, for the
            // error's line number.
            if (ReadSituationCsvTime(line, situation.f_CSVDateTime, code) && code != 0 &&
                unreadableTimeLine == 0)
                unreadableTimeLine = number;
        });
        csvRead = true;
        // The values are applied before the time check, so an unreadable time still brings the
        // mast rotation, the tack and the parameters.
        ApplyRecordedValues(result.recorded, globalParameters, study, result);
        if (unreadableTimeLine > 0)
            throw FileFormatError("The time cannot be read; no situation file is looked for.", csvPath,
                                  static_cast<std::uint64_t>(unreadableTimeLine));
        const std::string jsonPath = (folder / situation.GetJSONFilename()).string();
        if (std::filesystem::exists(jsonPath, ec)) {
            // From here on, a failure is reported with the JSON file's name. A missing JSON file
            // leaves the comment empty without a message.
            reading = jsonPath;
            LoadSituationJsonText(situation, SituationFileText(jsonPath), jsonPath, false, true);
            result.comment = CommentFromSituationFile(situation.f_Comment);
        }
    } catch (const std::exception& e) {
        if (!csvRead) result.recorded.clear();
        result.messages.push_back(FileReadFailureText("LoadPhotographDataFiles", reading, e));
    }
    return result;
}

}  // namespace tv
