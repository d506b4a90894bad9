#include "picking/study_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/quendal_cipher.h"
#include "foundation/stream.h"
#include "foundation/text_codec.h"
#include "platform/atomic_file.h"

namespace tv {

namespace {

constexpr std::string_view kAddKey = "tazupre";
constexpr std::u16string_view kXorKey = u"vemtalqorbunx";

// Scrambles or unscrambles the whole buffer. The cipher restarts both keys at
// every call, so the buffer goes through in pieces whose size is a multiple
// of both key lengths (7 x 13).
void Scramble(std::vector<std::uint8_t>& p_bytes, bool p_encode) {
    T_QuendalCipher cipher;
    cipher.keyXOR = std::u16string(kXorKey);
    constexpr std::size_t kPiece = std::size_t{91} * 1024 * 1024;
    for (std::size_t done = 0; done < p_bytes.size(); done += kPiece) {
        const auto size = static_cast<std::uint32_t>(std::min(kPiece, p_bytes.size() - done));
        if (p_encode)
            cipher.Encode(kAddKey, p_bytes.data() + done, size);
        else
            cipher.Decode(kAddKey, p_bytes.data() + done, size);
    }
}

}  // namespace

bool IsScrambledStudyFileName(const std::filesystem::path& p_file) {
    std::string ext = p_file.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".twvk";
}

t_liste_lignes ScrambledStudyBytesToLines(std::vector<std::uint8_t> p_bytes) {
    if (p_bytes.empty()) return {};
    if (p_bytes.size() < 8) throw InvalidStudyFileError();
    Scramble(p_bytes, false);
    // The count must fit the bytes that follow it; a negative one is no
    // study either.
    std::uint64_t count = 0;
    for (int k = 7; k >= 0; --k) count = (count << 8) | p_bytes[static_cast<std::size_t>(k)];
    if (count > p_bytes.size() - 8) throw InvalidStudyFileError();
    MemoryStream stream(std::move(p_bytes));
    t_liste_lignes lines;
    lire_stringlist_stream(lines, stream);
    return lines;
}

std::vector<std::uint8_t> LinesToScrambledStudyBytes(const t_liste_lignes& p_lines) {
    MemoryStream stream;
    ecrire_stringlist_stream(p_lines, stream);
    std::vector<std::uint8_t> bytes = stream.TakeBytes();
    Scramble(bytes, true);
    return bytes;
}

void ReadStudyFile(const std::filesystem::path& p_file, t_liste_lignes& pv_lines) {
    if (!IsScrambledStudyFileName(p_file)) {
        charger_stringlist_fichier(pv_lines, p_file);
        return;
    }
    const std::string bytes = ReadFileBytesOrRaise(p_file);
    pv_lines = ScrambledStudyBytesToLines(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void WriteStudyFile(const std::filesystem::path& p_file, const t_liste_lignes& p_lines) {
    if (!IsScrambledStudyFileName(p_file)) {
        // The lines go to the file as they are, each with its "\r\n", in
        // pieces of about 64 KB: the joined text is never built, and the
        // writer is called once per piece, not twice per line.
        WriteFileAtomically(p_file, [&p_lines](const ByteSink& sink) {
            constexpr std::size_t kPiece = std::size_t{1} << 16;
            std::string piece;
            piece.reserve(kPiece);
            for (const std::string& line : p_lines) {
                if (piece.size() + line.size() + 2 > kPiece && !piece.empty()) {
                    sink(piece);
                    piece.clear();
                }
                piece.append(line);
                piece.append("\r\n", 2);
            }
            if (!piece.empty()) sink(piece);
        });
        return;
    }
    const std::vector<std::uint8_t> bytes = LinesToScrambledStudyBytes(p_lines);
    WriteFileAtomically(p_file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void LoadStudyFile(const std::filesystem::path& p_file, t_TWVProject& p_project, std::int32_t& p_genColor,
                   std::string& pv_error, std::optional<FileFormatError>* pv_failure) {
    if (pv_failure) pv_failure->reset();
    const auto report = [&](std::size_t p_line) {
        if (!pv_failure || pv_error.empty()) return;
        std::string message = "Study file \"" + p_file.string() + "\"";
        std::optional<std::uint64_t> line;
        if (p_line > 0) {
            line = p_line;
            message += ", line " + std::to_string(p_line);
        }
        pv_failure->emplace(message + ": " + pv_error, p_file.string(), line);
    };
    // A plain file's text is read where its lines lie; a scrambled one
    // gives its lines.
    const bool scrambled = IsScrambledStudyFileName(p_file);
    std::string text;
    t_liste_lignes lines;
    try {
        if (scrambled)
            ReadStudyFile(p_file, lines);
        else
            text = DecodeTextToUtf8(ReadFileBytesOrRaise(p_file));
    } catch (const InvalidStudyFileError&) {
        // As for any file that is not a study: cleared, photograph upright.
        p_project.vider();
        p_project.f_BackgroundImageOrientation = 1;
        pv_error = kStudyErrorInvalid;
        report(0);
        return;
    }
    p_project.f_LayerBitmapList.f_photoFolder = p_file.parent_path();
    std::size_t stoppedAt = 0;
    if (scrambled)
        p_project.LoadStudyFromStringList(lines, p_genColor, pv_error, &stoppedAt);
    else
        p_project.LoadStudyFromText(text, p_genColor, pv_error, &stoppedAt);
    report(stoppedAt);
}

void SaveStudyFile(const std::filesystem::path& p_file, const t_TWVProject& p_project,
                   std::int32_t p_genColor) {
    t_liste_lignes lines;
    p_project.SaveStudyToStringList(lines, p_genColor);
    WriteStudyFile(p_file, lines);
}

}  // namespace tv
