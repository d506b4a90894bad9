#pragma once
// The one UTF-8 decoder and the one case fold of the program, for the
// platform's settings tree and for the text helpers above it alike, so that
// both treat ill-formed bytes the same way: never as a character, only ever
// equal to the same bytes.

#include <cstddef>
#include <string_view>

namespace tv {

// Reads one code point of UTF-8 at bytes[i] and advances i. An ill-formed
// sequence (a lone continuation byte, a sequence cut short, an overlong
// form, a surrogate, a value above U+10FFFF, a byte that never begins one)
// gives U+FFFD and advances over its maximal ill-formed subpart (the bytes
// that could still have begun a valid sequence), with `ok` false.
char32_t NextUtf8(std::string_view bytes, std::size_t& i, bool& ok);

// The same, for callers that take U+FFFD for what cannot be read.
inline char32_t NextCodePoint(std::string_view bytes, std::size_t& i) {
    bool ok = true;
    return NextUtf8(bytes, i, ok);
}

// The small letter of an ASCII or Latin-1 capital ("A".."Z", U+00C0..U+00DE
// but the multiplication sign); any other code point unchanged. The fold
// every case-blind comparison of names uses.
constexpr char32_t FoldLatin1(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

// The character at text[i] folded (FoldLatin1), i moved past it. A byte of
// an ill-formed sequence comes alone, as 0x110000 plus the byte (above every
// character), so that it only equals the same byte.
char32_t NextFoldedCharacter(std::string_view text, std::size_t& i);

// Orders UTF-8 texts by their folded characters (NextFoldedCharacter), a
// text before the longer ones it begins: -1, 0 or 1.
int CompareTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tv
