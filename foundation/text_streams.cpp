#include "foundation/text_streams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/text_codec.h"

namespace {

constexpr std::size_t kBlock = 1048576;  // lists move in blocks of 1 MB

}  // namespace

namespace tv {

std::string StringListText(const t_liste_lignes& liste) {
    std::size_t size = 0;
    for (const auto& line : liste) size += line.size() + 2;
    // Sized once and filled through a cursor: no capacity check per line.
    std::string text(size, '\0');
    char* out = text.data();
    for (const auto& line : liste) {
        std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

t_liste_lignes SplitLines(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    // Lines end at "\r\n", "\r" or "\n"; counted first so the list grows
    // once. The test has no branch, so the count goes over many bytes at once.
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        count += static_cast<std::size_t>((p[i] == '\n') | ((p[i] == '\r') & (p[i + 1] != '\n')));
    if (n > 0) count += p[n - 1] == '\n' || p[n - 1] == '\r';
    t_liste_lignes lines;
    lines.reserve(count + 1);
    // A short line is made by copying a fixed 15 bytes (the string's own
    // inner buffer in every standard library) and trimming it: a few moves,
    // where a copy of the exact size is a call per line.
    constexpr std::size_t kInner = 15;
    const char* const end = p + n;
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\r' && *q != '\n') ++q;
        const auto size = static_cast<std::size_t>(q - p);
        if (size <= kInner && static_cast<std::size_t>(end - p) >= kInner)
            lines.emplace_back(p, kInner).resize(size);
        else
            lines.emplace_back(p, size);
        p = q;
        if (p < end && *p == '\r') ++p;
        if (p < end && *p == '\n') ++p;
    }
    return lines;
}

}  // namespace tv

void ecrire_chaine_stream(tv::Stream& stream, std::string_view texte) {
    const std::u16string units = tv::Utf8ToUtf16(texte);
    if (units.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EWriteError();
    std::string bytes(4 + 2 * units.size(), '\0');
    const auto count = static_cast<std::uint32_t>(units.size());
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<char>(count >> (8 * k));
    for (std::size_t i = 0; i < units.size(); ++i) {
        bytes[4 + 2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[5 + 2 * i] = static_cast<char>(units[i] >> 8);
    }
    stream.WriteBuffer(bytes.data(), bytes.size());
}

std::string lire_chaine_stream(tv::Stream& stream) {
    const std::int32_t count = lire_entier_stream(stream);
    if (count <= 0) return {};
    const std::int64_t bytes = 2 * static_cast<std::int64_t>(count);
    if (bytes > stream.Remaining()) throw tv::ReadErrorAt(stream);
    std::string raw(static_cast<std::size_t>(bytes), '\0');
    stream.ReadBuffer(raw.data(), raw.size());
    return tv::Utf16BytesToUtf8(raw, false);
}

void ecrire_stringlist_stream(const t_liste_lignes& liste, tv::Stream& stream) {
    const std::string text = tv::StringListText(liste);
    ecrire_int64_stream(stream, static_cast<std::int64_t>(text.size()));
    for (std::size_t done = 0; done < text.size(); done += kBlock)
        stream.WriteBuffer(text.data() + done, std::min(kBlock, text.size() - done));
}

void lire_stringlist_stream(t_liste_lignes& liste, tv::Stream& stream) {
    const std::int64_t count = lire_int64_stream(stream);
    if (count <= 0) return;
    if (count > stream.Remaining()) throw tv::ReadErrorAt(stream);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (std::size_t done = 0; done < bytes.size(); done += kBlock)
        stream.ReadBuffer(bytes.data() + done, std::min(kBlock, bytes.size() - done));
    liste = tv::SplitLines(tv::DecodeTextToUtf8(std::move(bytes)));
}

void charger_stringlist_fichier(t_liste_lignes& liste, const std::filesystem::path& nom_fichier) {
    // Regular files only: a device or a FIFO is an error, never an endless read.
    liste = tv::SplitLines(tv::DecodeTextToUtf8(tv::ReadFileBytesOrRaise(nom_fichier)));
}
