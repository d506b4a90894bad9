#pragma once
// The study file beside the photograph: plain ".twv" text (CR LF line ends,
// UTF-8 without byte-order mark; read with byte-order-mark detection, then
// UTF-8 when valid, else Windows-1252) or scrambled ".twvk" (a 64-bit byte
// count and the text bytes, the whole stream scrambled). The form follows the
// extension in lower case: ".twvk" is scrambled, anything else plain.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/errors.h"
#include "foundation/text_streams.h"
#include "picking/study_project.h"

namespace tv {

// A study file the study reader refuses. The message is the reader's own
// text, as LoadStudyFromStringList gives it ("Error: empty file!", "Error:
// invalid file!", "Error: your software version is too old to open this
// file!"); why it refused, the file and the line where reading stopped are
// in the fields (byte 0 for a file that has no line to point at).
class StudyFileError : public FileFormatError {
public:
    StudyFileError(StudyRefusal p_refusal, const std::string& p_message, std::string p_file,
                   std::optional<std::uint64_t> p_line, std::optional<std::uint64_t> p_offset = std::nullopt)
        : Error(p_message), FileFormatError(std::move(p_file), p_line, p_offset), refusal_(p_refusal) {}

    StudyRefusal Refusal() const { return refusal_; }

private:
    StudyRefusal refusal_;
};

// A scrambled file whose content is not a study stream: too short to hold a
// byte count, or a count that is negative or larger than the bytes after it.
// Its text is the study reader's "Error: invalid file!"; its place the count,
// at byte 0.
class InvalidStudyFileError : public StudyFileError {
public:
    explicit InvalidStudyFileError(std::string p_file = {})
        : Error(kStudyErrorInvalid),
          StudyFileError(StudyRefusal::Invalid, kStudyErrorInvalid, std::move(p_file), std::nullopt, 0) {}
};

// True when the file name's extension in lower case is ".twvk".
bool IsScrambledStudyFileName(const std::filesystem::path& p_file);

// The lines held by the content of a scrambled file (none for an empty
// one); InvalidStudyFileError when the content is not a study stream.
t_liste_lignes ScrambledStudyBytesToLines(std::vector<std::uint8_t> p_bytes);
std::vector<std::uint8_t> LinesToScrambledStudyBytes(const t_liste_lignes& p_lines);

// The file's text, read once and decoded (as the lines below hold it): a
// scrambled file's stream is unscrambled where it was read. EFOpenError when
// the file cannot be opened, InvalidStudyFileError naming the file for a bad
// scrambled stream.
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
// photo folder. When the study reader refuses the file (the error text
// LoadStudyFromStringList would give), StudyFileError with that text, the
// study left as the reader leaves it; a bad scrambled stream raises
// InvalidStudyFileError and clears the study, the photograph upright. The
// other outcomes are those of LoadStudyFromStringList; EFOpenError when the
// file cannot be opened. pv_endedEarly (when given) tells whether the file
// ended before the study did, and pv_lastPartRead (when given) the last
// part such a file gave whole.
void LoadStudyFile(const std::filesystem::path& p_file, t_TWVProject& p_project, std::int32_t& p_genColor,
                   bool* pv_endedEarly = nullptr, StudyPart* pv_lastPartRead = nullptr);
// Writes the study's lines to the file; a plain file's text goes to it as
// it is made, without the list of lines or the whole text being held.
void SaveStudyFile(const std::filesystem::path& p_file, const t_TWVProject& p_project,
                   std::int32_t p_genColor);

}  // namespace tv
