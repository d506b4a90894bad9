#include "picking/study_file.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/quendal_cipher.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "foundation/text_streams.h"
#include "picking/study_lines.h"
#include "platform/atomic_file.h"

namespace tv {

namespace {

// Scrambles the whole buffer. The cipher restarts both keys at every call,
// so the buffer goes through in pieces whose size is a multiple of both key
// lengths (7 x 13).
void Scramble(std::uint8_t* p_bytes, std::size_t p_size) {
    T_QuendalCipher cipher;
    cipher.keyXOR = std::u16string(kStudyXorKey);
    constexpr std::size_t kPiece = std::size_t{91} * 1024 * 1024;
    for (std::size_t done = 0; done < p_size; done += kPiece)
        cipher.Encode(kStudyAddKey, p_bytes + done,
                      static_cast<std::uint32_t>(std::min(kPiece, p_size - done)));
}

constexpr std::size_t kCountBytes = 8;

// The text of a scrambled study stream, unscrambled where it lies: the byte
// count first, then that many bytes of text moved to the buffer's front as
// they are unscrambled (bytes after them are ignored). None for an empty
// stream; InvalidStudyFileError when the stream is too short to hold a count
// or the count (negative ones included) does not fit the bytes after it.
// pv_ascii (when given) tells whether the text is all ASCII, found as it is
// unscrambled.
std::string UnscrambledStudyBytes(std::string p_stream, bool* pv_ascii = nullptr) {
    if (pv_ascii) *pv_ascii = true;
    if (p_stream.empty()) return {};
    if (p_stream.size() < kCountBytes) throw InvalidStudyFileError();
    T_QuendalCipher cipher;
    cipher.keyXOR = std::u16string(kStudyXorKey);
    auto* const bytes = reinterpret_cast<std::uint8_t*>(p_stream.data());
    std::uint8_t countBytes[kCountBytes];
    cipher.DecodeAt(kStudyAddKey, bytes, countBytes, kCountBytes, 0);
    std::uint64_t count = 0;
    for (std::size_t k = kCountBytes; k-- > 0;) count = (count << 8) | countBytes[k];
    if (count > p_stream.size() - kCountBytes) throw InvalidStudyFileError();
    const bool ascii = cipher.DecodeAt(kStudyAddKey, bytes + kCountBytes, bytes,
                                       static_cast<std::size_t>(count), kCountBytes);
    if (pv_ascii) *pv_ascii = ascii;
    p_stream.resize(static_cast<std::size_t>(count));
    return p_stream;
}

// Turns room for the byte count followed by the text into the scrambled
// stream, where it lies: the count is filled in, then all is scrambled.
void SealScrambledStream(std::string& pv_stream) {
    auto count = static_cast<std::uint64_t>(pv_stream.size() - kCountBytes);
    for (std::size_t k = 0; k < kCountBytes; ++k, count >>= 8) pv_stream[k] = static_cast<char>(count & 0xFF);
    Scramble(reinterpret_cast<std::uint8_t*>(pv_stream.data()), pv_stream.size());
}

// The scrambled stream of the text the writer produces, laid after room
// for its byte count.
std::string ScrambledStream(const std::function<void(StudyLineSink&)>& p_write) {
    std::string stream(kCountBytes, '\0');
    const StudyTextPieces::Consumer append = [&stream](std::string_view p_piece) { stream.append(p_piece); };
    StudyTextPieces pieces(append);
    p_write(pieces);
    pieces.Finish();
    SealScrambledStream(stream);
    return stream;
}

// Replaces the file with the text the writer produces: a plain one streamed
// to the file in pieces, never held whole; a scrambled one whole, since its
// count comes first.
void WriteStudyLines(const std::filesystem::path& p_file,
                     const std::function<void(StudyLineSink&)>& p_write) {
    if (IsScrambledStudyFileName(p_file)) {
        WriteFileAtomically(p_file, ScrambledStream(p_write));
        return;
    }
    WriteFileAtomically(p_file, [&p_write](const ByteSink& p_sink) {
        StudyTextPieces pieces(p_sink);
        p_write(pieces);
        pieces.Finish();
    });
}

void PutLines(const t_liste_lignes& p_lines, StudyLineSink& p_sink) {
    for (const std::string& line : p_lines) p_sink.Line(line);
}

}  // namespace

bool IsScrambledStudyFileName(const std::filesystem::path& p_file) {
    return tv::LowerAscii(p_file.extension().string()) == ".twvk";
}

t_liste_lignes ScrambledStudyBytesToLines(std::vector<std::uint8_t> p_bytes) {
    return SplitLines(DecodeTextToUtf8(UnscrambledStudyBytes(std::string(p_bytes.begin(), p_bytes.end()))));
}

std::vector<std::uint8_t> LinesToScrambledStudyBytes(const t_liste_lignes& p_lines) {
    const std::string stream =
        ScrambledStream([&p_lines](StudyLineSink& p_sink) { PutLines(p_lines, p_sink); });
    return std::vector<std::uint8_t>(stream.begin(), stream.end());
}

std::string ReadStudyText(const std::filesystem::path& p_file) {
    std::string bytes = ReadFileBytesOrRaise(p_file);
    if (IsScrambledStudyFileName(p_file)) {
        bool ascii = false;
        try {
            bytes = UnscrambledStudyBytes(std::move(bytes), &ascii);
        } catch (const InvalidStudyFileError&) {
            throw InvalidStudyFileError(p_file.string());
        }
        // ASCII text is valid UTF-8 and starts with no byte-order mark:
        // decoding would return it as it is, after a pass over it.
        if (ascii) return bytes;
    }
    return DecodeTextToUtf8(std::move(bytes));
}

void ReadStudyFile(const std::filesystem::path& p_file, t_liste_lignes& pv_lines) {
    pv_lines = SplitLines(ReadStudyText(p_file));
}

void WriteStudyFile(const std::filesystem::path& p_file, const t_liste_lignes& p_lines) {
    WriteStudyLines(p_file, [&p_lines](StudyLineSink& p_sink) { PutLines(p_lines, p_sink); });
}

void WriteStudyText(const std::filesystem::path& p_file, std::string_view p_text) {
    if (!IsScrambledStudyFileName(p_file)) {
        WriteFileAtomically(p_file, p_text);
        return;
    }
    std::string stream;
    stream.reserve(kCountBytes + p_text.size());
    stream.append(kCountBytes, '\0');
    stream.append(p_text);
    SealScrambledStream(stream);
    WriteFileAtomically(p_file, stream);
}

std::string StudyText(const t_TWVProject& p_project, std::int32_t p_genColor) {
    std::string text;
    const StudyTextPieces::Consumer append = [&text](std::string_view p_piece) { text.append(p_piece); };
    StudyTextPieces pieces(append);
    p_project.SaveStudyToLines(pieces, p_genColor);
    pieces.Finish();
    return text;
}

void LoadStudyFile(const std::filesystem::path& p_file, t_TWVProject& p_project, std::int32_t& p_genColor,
                   bool* pv_endedEarly, StudyPart* pv_lastPartRead) {
    if (pv_endedEarly) *pv_endedEarly = false;
    if (pv_lastPartRead) *pv_lastPartRead = StudyPart::None;
    // Read and decoded once; the study reads the text where its lines lie.
    std::string text;
    try {
        text = ReadStudyText(p_file);
    } catch (const InvalidStudyFileError&) {
        // As for any file that is not a study: cleared, photograph upright.
        p_project.vider();
        p_project.f_BackgroundImageOrientation = 1;
        throw;
    }
    std::string error;
    std::size_t stoppedAt = 0;
    StudyRefusal refusal = StudyRefusal::None;
    p_project.f_LayerBitmapList.f_photoFolder = p_file.parent_path();
    p_project.LoadStudyFromText(text, p_genColor, error, &stoppedAt, pv_endedEarly, pv_lastPartRead,
                                &refusal);
    if (error.empty()) return;
    // The reader's text as it is; where it stopped in the fields (an empty
    // file has no line: its first byte).
    if (stoppedAt > 0) throw StudyFileError(refusal, error, p_file.string(), stoppedAt);
    throw StudyFileError(refusal, error, p_file.string(), std::nullopt, 0);
}

void SaveStudyFile(const std::filesystem::path& p_file, const t_TWVProject& p_project,
                   std::int32_t p_genColor) {
    WriteStudyLines(p_file, [&p_project, p_genColor](StudyLineSink& p_sink) {
        p_project.SaveStudyToLines(p_sink, p_genColor);
    });
}

}  // namespace tv
