#pragma once
// Small text helpers of the text formats: blanks, last positions, character
// classes and lists of integers in a text. Positions are 1-based byte
// positions in the UTF-8 text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8_characters.h"

// First character that is not a space; a space for an empty or all-space text.
char premier_caractere_non_blanc(std::string_view texte);
// 1-based position of that character; 1 for an empty or all-space text.
int position_premier_non_blanc(std::string_view texte);

// 1-based position of the last c, 0 when absent.
int derniere_position_caractere(std::string_view texte, char c);
// 1-based position of the last c, -1 when absent or the text is empty.
int rechercher_dernier_caractere(char c, std::string_view texte);

// Unicode decimal digit (Nd) and letter. Letters are recognised in the
// Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic, Devanagari, kana, Hangul,
// CJK and full-width Latin ranges, which covers the names these files hold.
bool est_chiffre(char32_t c);
bool est_lettre(char32_t c);

// With a separator: one integer per piece (trimmed; 0 when not an integer).
// Without: the runs of decimal digits in turn, each ended by one dropped
// character; no sign is recognised. The list is cleared first.
void lire_liste_entiers_texte(std::string_view texte, std::string_view separateur,
                              std::vector<std::int32_t>& liste);

namespace tv {

// The text without its leading and trailing blanks and control characters
// (every byte up to the space).
std::string TrimBlanks(std::string_view text);
// The same, as a view into the text (for readers that hold the whole text).
std::string_view TrimBlanksView(std::string_view text);
// Equal UTF-8 texts when letters are compared without regard to case: ASCII
// and Latin-1 capitals ("A".."Z", "\u00C0".."\u00DE" but the multiplication
// sign) equal their small letters (FoldLatin1). Other characters, and bytes
// that are not UTF-8, must match exactly.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// NextFoldedCharacter and CompareTextIgnoringCase (0 exactly when
// SameTextIgnoringCase finds two texts equal) come with the fold from
// platform/utf8_characters.h.
// The text begins (ends) with the given part, compared as SameTextIgnoringCase does.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start);
bool EndsWithIgnoringCase(std::string_view text, std::string_view end);
// The part occurs somewhere in the text, compared as SameTextIgnoringCase does
// (an empty part occurs in every text).
bool ContainsIgnoringCase(std::string_view text, std::string_view part);
// The text with its ASCII letters in upper case (other bytes unchanged), the
// way names and references of the DES texts are upper-cased.
std::string UpperAscii(std::string_view text);
// The character in lower case when it is an ASCII capital, else unchanged.
// Unlike std::tolower it never depends on the locale, which under a
// single-byte locale would change "I" or the bytes of UTF-8 sequences.
constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
// The text with its ASCII letters in lower case (other bytes unchanged), for
// names and extensions compared without regard to case.
std::string LowerAscii(std::string_view text);

}  // namespace tv
