#pragma once
// What the situation files beside a photograph bring to its study when the
// 3D data files are loaded: the camera named in the photograph's file name,
// the mast rotation and the tack recorded in the CSV file, the values of the
// global parameters, and the comment stored in the situation's JSON file.
// The boat and sails files are loaded by their own readers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picking/parameters_grid.h"

namespace tv {

// Camera index from the photograph's file name in upper case: "MAINPORT" 0,
// else "MAINSTBD" 1, else "JIB" 2; none otherwise (the camera stays).
std::optional<int> CameraFromPhotographName(const std::string& photographPath);

struct RecordedValue {
    std::string name;
    std::string value;
};

// The decoded text of a situation file (the CSV file or the JSON file). One
// that cannot be opened or read raises FileReadError, which names the file
// in its text and keeps it in its field.
std::string SituationFileText(const std::string& path);

// A CSV line after the header as a name and a value: split at the first
// comma (a line without one is all name), blanks trimmed.
RecordedValue RecordedValueFromCsvLine(std::string_view line);
// The same for every line of a CSV text after its header.
std::vector<RecordedValue> RecordedValuesFromCsvText(std::string_view text);

struct PhotographDataFiles {
    std::optional<int> camera;
    // Of the CSV file's names and values, those the rules of
    // ApplyRecordedValues read with these global parameters: the first of
    // each name.
    std::vector<RecordedValue> recorded;
    float mastRotationRad = 0;          // from "MASTROTATIONANGLE" in degrees
    std::optional<bool> starboardTack;  // from "TWA", else "AWA"; none leaves the tack
    std::string comment;                // CR LF line breaks; empty without a JSON file
    std::vector<std::string> messages;  // for the user
};

// The recorded values' rules (names compared ignoring case): the mast
// rotation, the tack (a positive angle is the starboard tack) and, for every
// global parameter, the study's value: the recorded one, or empty when the
// CSV file does not record it.
void ApplyRecordedValues(const std::vector<RecordedValue>& recorded,
                         const std::vector<std::string>& globalParameters, StudyParameters& study,
                         PhotographDataFiles& result);

// The stored comment shown with line breaks: line feeds and the two
// characters backslash and "n" become CR LF.
std::string CommentFromSituationFile(const std::string& stored);

// Reads the first "*.csv" file of the photograph's folder, line by line
// without holding it, and the situation JSON file it names. Without a
// photograph ("Please load an image first"), without a CSV file, or with a
// CSV file that cannot be read, the study's parameters are left as they
// are. A "time" that does not read names no JSON file; a JSON file that
// does not read gives no comment. A CSV file that cannot be read, its time,
// and the JSON file are told alike, never raised: the reader's text, then
// the file and the line or byte (FileReadFailureText; a failure such as
// running out of memory with the file's name).
PhotographDataFiles LoadPhotographDataFiles(const std::string& photographPath,
                                            const std::vector<std::string>& globalParameters,
                                            StudyParameters& study);

}  // namespace tv
