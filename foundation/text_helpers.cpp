/*
 * Helpers for plain text and for character classes. The French-named functions report 1-based
 * character positions, treating only the space character as blank. They also test code points
 * against fixed tables of digit blocks and letter ranges, and parse lists of integers. The tv
 * functions trim blanks and compare UTF-8 text without regard to case, using folding helpers from
 * the included headers. They also change the case of ASCII letters only.
 */
#include "foundation/text_helpers.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/number_text.h"

namespace {

// First code points of the blocks of ten decimal digits in the Basic
// Multilingual Plane and the mathematical digits.
constexpr std::array<char32_t, 39> kDigitZeros = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6,  0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90,  0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10, 0x104A0, 0x11066,
};

struct Range {
    char32_t first, last;
};
// Inclusive ranges, searched one by one by est_lettre; their order does not matter.
constexpr Range kLetters[] = {
    {0x41, 0x5A},     {0x61, 0x7A},     {0xAA, 0xAA},     {0xB5, 0xB5},     {0xBA, 0xBA},
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2C1},    {0x2C6, 0x2D1},   {0x2E0, 0x2E4},
    {0x370, 0x374},   {0x376, 0x377},   {0x37A, 0x37D},   {0x37F, 0x37F},   {0x386, 0x386},
    {0x388, 0x3F5},   {0x3F7, 0x481},   {0x48A, 0x52F},   {0x531, 0x556},   {0x561, 0x587},
    {0x5D0, 0x5EA},   {0x620, 0x64A},   {0x671, 0x6D3},   {0x904, 0x939},   {0x1E00, 0x1F15},
    {0x1F18, 0x1FBC}, {0x1FC2, 0x1FFC}, {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},
};

}  // namespace

// Only ' ' is skipped, not tabs; empty or all-space text gives ' '. For example, "  ab" gives 'a'.
char premier_caractere_non_blanc(std::string_view texte) {
    const std::size_t p = texte.find_first_not_of(' ');
    return p == std::string_view::npos ? ' ' : texte[p];
}

// A 1-based position: "  ab" gives 3. Empty or all-space text gives 1, the same as text whose
// first byte is not a space.
int position_premier_non_blanc(std::string_view texte) {
    const std::size_t p = texte.find_first_not_of(' ');
    return p == std::string_view::npos ? 1 : static_cast<int>(p) + 1;
}

// A 1-based position with 0 for absent, while rechercher_dernier_caractere gives -1 for absent:
// ',' in "a,b," gives 4 in both.
int derniere_position_caractere(std::string_view texte, char c) {
    const std::size_t p = texte.rfind(c);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int rechercher_dernier_caractere(char c, std::string_view texte) {
    const std::size_t p = texte.rfind(c);
    return p == std::string_view::npos ? -1 : static_cast<int>(p) + 1;
}

// A code point is a digit when it lies within the ten code points from any listed zero (0x0669 is
// 0x0660 + 9), or in the 50 code points 0x1D7CE..0x1D7FF.
bool est_chiffre(char32_t c) {
    return std::any_of(kDigitZeros.begin(), kDigitZeros.end(),
                       [c](char32_t z) { return c >= z && c < z + 10; }) ||
           (c >= 0x1D7CE && c <= 0x1D7FF);
}

bool est_lettre(char32_t c) {
    return std::any_of(std::begin(kLetters), std::end(kLetters),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// With a separator, every field gives one entry, and an empty or unreadable field gives 0: "1,,3"
// gives 1, 0, 3. Empty text gives an empty list. Without a separator, runs of ASCII digits are
// read, each followed by one skipped byte: "12-3" gives 12, 3.
void lire_liste_entiers_texte(std::string_view texte, std::string_view separateur,
                              std::vector<std::int32_t>& liste) {
    liste.clear();
    if (!separateur.empty()) {
        if (texte.empty()) return;
        for (;;) {
            const std::size_t cut = texte.find(separateur);
            liste.push_back(texte_vers_entier_def(tv::TrimBlanksView(texte.substr(0, cut)), 0));
            if (cut == std::string_view::npos) break;
            texte.remove_prefix(cut + separateur.size());
        }
        return;
    }
    texte = tv::TrimBlanksView(texte);
    while (!texte.empty()) {
        std::size_t run = 0;
        while (run < texte.size() && texte[run] >= '0' && texte[run] <= '9') ++run;
        std::int32_t v = 0;
        int code = 0;
        essayer_texte_vers_entier(texte.substr(0, run), v, code);
        // A run that does not convert (code not 0) is dropped, not stored as 0.
        if (run > 0 && code == 0) liste.push_back(v);
        // The min keeps substr from starting past the end when the run reached the end.
        texte = tv::TrimBlanksView(texte.substr(std::min(run + 1, texte.size())));
    }
}

namespace tv {

// Any byte up to 0x20 counts as blank here, control characters included. The result views the
// caller's text.
std::string_view TrimBlanksView(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return text.substr(b, e - b);
}

std::string TrimBlanks(std::string_view text) {
    return std::string(TrimBlanksView(text));
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    // Folding keeps the UTF-8 length (ASCII to ASCII, Latin-1 two bytes to
    // two bytes), so texts of different lengths differ.
    if (a.size() != b.size()) return false;
    std::size_t i = 0, j = 0;
    // Non-ASCII characters go through NextFoldedCharacter, which advances i and j by however many
    // bytes it reads.
    while (i < a.size() && j < b.size()) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
        if (x < 0x80 && y < 0x80) {
            if (FoldLatin1(x) != FoldLatin1(y)) return false;
            ++i;
            ++j;
            continue;
        }
        if (NextFoldedCharacter(a, i) != NextFoldedCharacter(b, j)) return false;
    }
    return i == a.size() && j == b.size();
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && SameTextIgnoringCase(text.substr(0, start.size()), start);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && SameTextIgnoringCase(text.substr(text.size() - end.size()), end);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    // Each window has the byte length of part, since SameTextIgnoringCase rejects texts of unequal
    // length.
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (SameTextIgnoringCase(text.substr(i, part.size()), part)) return true;
    return false;
}

// Bytes of 0x80 and above are left as they are, so UTF-8 sequences pass unchanged.
std::string UpperAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return s;
}

std::string LowerAscii(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = LowerAscii(c);
    return s;
}

}  // namespace tv
