#pragma once
// The study file beside the photograph: plain ".twv" text (CR LF line ends,
// UTF-8 without byte-order mark; read with byte-order-mark detection, then
// UTF-8 when valid, else Windows-1252) or scrambled ".twvk" (a 64-bit byte
// count and the text bytes, the whole stream scrambled). The form follows the
// extension in lower case: ".twvk" is scrambled, anything else plain.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/errors.h"
#include "foundation/text_streams.h"
#include "picking/study_project.h"

namespace tv {

// A scrambled file whose content is not a study stream: too short to hold a
// byte count, or a count that is negative or larger than the bytes after it. Its text is the study reader's
// "Error: invalid file!".
class InvalidStudyFileError : public FileFormatError {
public:
    InvalidStudyFileError() : FileFormatError(kStudyErrorInvalid) {}
};

// True when the file name's extension in lower case is ".twvk".
bool IsScrambledStudyFileName(const std::filesystem::path& p_file);

// The lines held by the content of a scrambled file (none for an empty
// one); InvalidStudyFileError when the content is not a study stream.
t_liste_lignes ScrambledStudyBytesToLines(std::vector<std::uint8_t> p_bytes);
std::vector<std::uint8_t> LinesToScrambledStudyBytes(const t_liste_lignes& p_lines);

// The file's text, read once and decoded (as the lines below hold it): a
// scrambled file's stream is unscrambled where it was read. EFOpenError when
// the file cannot be opened, InvalidStudyFileError for a bad scrambled stream.
std::string ReadStudyText(const std::filesystem::path& p_file);
// Reads the file into the lines (replacing them). EFOpenError when the file
// cannot be opened, InvalidStudyFileError for a bad scrambled stream (the
// lines are then left as they were).
void ReadStudyFile(const std::filesystem::path& p_file, t_liste_lignes& pv_lines);
// Replaces the file all at once (FileWriteError on failure, the old file
// then left as it was).
void WriteStudyFile(const std::filesystem::path& p_file, const t_liste_lignes& p_lines);
// The same from the lines' text (each line followed by "\r\n").
void WriteStudyText(const std::filesystem::path& p_file, std::string_view p_text);
// The study's lines as the text of a plain file: each line followed by "\r\n".
std::string StudyText(const t_TWVProject& p_project, std::int32_t p_genColor);

// Reads a study file into the study: layer pictures are also looked for in
// the file's folder (the photograph's), which becomes the layer list's
// photo folder. A bad scrambled stream sets
// pv_error to "Error: invalid file!" and clears the study; the other
// outcomes are those of LoadStudyFromStringList. EFOpenError when the file
// cannot be opened. With an error, pv_failure (when given) receives it as a
// FileFormatError naming the file and the line where reading stopped
// ("Study file "<path>", line <n>: " and the error's text). pv_endedEarly
// (when given) tells whether the file ended before the study did.
void LoadStudyFile(const std::filesystem::path& p_file, t_TWVProject& p_project, std::int32_t& p_genColor,
                   std::string& pv_error, std::optional<FileFormatError>* pv_failure = nullptr,
                   bool* pv_endedEarly = nullptr);
// The same into each study in turn, the file read and decoded once; each
// ends as LoadStudyFile would leave it, and the outcomes are those of the
// last.
void LoadStudyFile(const std::filesystem::path& p_file, std::span<t_TWVProject* const> p_projects,
                   std::int32_t& p_genColor, std::string& pv_error,
                   std::optional<FileFormatError>* pv_failure = nullptr, bool* pv_endedEarly = nullptr);
// Writes the study's lines to the file; a plain file's text goes to it as
// it is made, without the list of lines or the whole text being held.
void SaveStudyFile(const std::filesystem::path& p_file, const t_TWVProject& p_project,
                   std::int32_t p_genColor);

}  // namespace tv
