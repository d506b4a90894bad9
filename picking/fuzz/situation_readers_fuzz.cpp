// Fuzz harness over the situation readers. The first byte picks the CSV or
// the JSON reader; the rest is the text. The CSV text also goes through the
// reading of recorded values for the study's parameters, and the bytes, as a
// file read line by line, must give the situation their whole text gives. A situation that
// reads must write JSON that reads back and writes again identically.
// Conversion errors of the date and time members are the readers' own;
// anything else, a mismatch or a sanitizer report is a finding.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/text_codec.h"
#include "picking/photograph_data_files.h"
#include "picking/situation_csv_reader.h"
#include "picking/situation_json_reader.h"
#include "picking/situation_json_writer.h"
#include "platform/atomic_file.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_situation_readers(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Decoded as the files are (byte-order mark, UTF-8, else Windows-1252).
    const std::string text =
        tv::DecodeTextToUtf8(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    t_TWVSituation situation;
    situation.f_CSVDateTime = 45000.5;
    try {
        if (data[0] & 1) {
            tv::LoadSituationFromCsvText(situation, text);
            static const tv::test::FuzzScratchFolder scratch;
            const std::filesystem::path file = scratch.path() / "situation.csv";
            tv::WriteFileAtomically(file,
                                    std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
            t_TWVSituation fromFile;
            fromFile.f_CSVDateTime = 45000.5;
            tv::LoadDataFromCSVFile(fromFile, file.string());
            if (fromFile.f_CSVDateTime != situation.f_CSVDateTime ||
                fromFile.f_CSVDataNames != situation.f_CSVDataNames ||
                fromFile.f_CSVDataStringValues != situation.f_CSVDataStringValues ||
                tv::SaveToJSONString(fromFile, false) != tv::SaveToJSONString(situation, false))
                std::abort();
            // The same text as the data-file loading reads it, and the file
            // beside a photograph as the loading reads it line by line.
            tv::StudyParameters study{{"TWS", "BS"}, {"1"}};
            tv::PhotographDataFiles result;
            tv::ApplyRecordedValues(tv::RecordedValuesFromCsvText(text), {"TWS", "TWA", "BS"}, study, result);
            if (study.names.size() != study.values.size()) std::abort();
            const std::filesystem::path photo = scratch.path() / "photo.jpg";
            tv::WriteFileAtomically(photo, "jpeg");
            tv::StudyParameters loaded{{"TWS", "BS"}, {"1"}};
            const tv::PhotographDataFiles files =
                tv::LoadPhotographDataFiles(photo.string(), {"TWS", "TWA", "BS"}, loaded);
            if (loaded.names != study.names || loaded.values != study.values ||
                files.mastRotationRad != result.mastRotationRad ||
                files.starboardTack != result.starboardTack)
                std::abort();
        } else {
            // What the read changed is noted, each change with its member's path.
            std::vector<tv::SituationJsonChange> changes;
            if (!tv::LoadDataFromJSONString(situation, text, true, true, nullptr, &changes)) return 0;
            for (const tv::SituationJsonChange& change : changes)
                if (change.path.empty() || change.what.empty()) std::abort();
        }
    } catch (const EConvertError&) {
        return 0;
    }
    const std::string once = tv::SaveToJSONString(situation, false);
    t_TWVSituation again;
    try {
        if (!tv::LoadDataFromJSONString(again, once, true, true)) std::abort();
    } catch (const EConvertError&) {
        // A date outside what the date text can carry does not come back.
        return 0;
    }
    const std::string twice = tv::SaveToJSONString(again, false);
    t_TWVSituation third;
    if (!tv::LoadDataFromJSONString(third, twice, true, true)) std::abort();
    const std::string thrice = tv::SaveToJSONString(third, false);
    if (twice != thrice) std::abort();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_situation_readers)
