#pragma once
// The one text codec of the program. Strings inside the program are UTF-8;
// files may hold UTF-8 (with or without a byte-order mark), UTF-16 LE/BE
// with a byte-order mark, or Windows-1252 text written by earlier versions
// on Windows. Nothing here depends on the locale. Code points are read with
// the platform's one UTF-8 decoder (NextUtf8, NextCodePoint).

#include <optional>
#include <string>
#include <string_view>

#include "platform/utf8_characters.h"

namespace tv {

// What DecodeFileBytes found the bytes to be.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

struct DecodedText {
    std::string utf8;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Decodes the whole content of a text file to UTF-8: a byte-order mark
// selects UTF-8, UTF-16 LE or UTF-16 BE (the mark is dropped); without one
// the bytes are taken as UTF-8 when they are valid UTF-8, else as
// Windows-1252. Never fails: undecodable UTF-16 (a lone surrogate, an odd
// trailing byte) becomes U+FFFD.
DecodedText DecodeFileBytes(std::string_view bytes);

// Same as DecodeFileBytes, the text only.
std::string DecodeTextToUtf8(std::string_view bytes);
// The same for bytes the caller gives up: UTF-8 without a byte-order mark,
// the usual case, is handed back as it is, without a copy.
std::string DecodeTextToUtf8(std::string&& bytes);
inline std::string DecodeTextToUtf8(const char* bytes) {
    return DecodeTextToUtf8(std::string_view(bytes));
}

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// UTF-8 to UTF-16 code units. Ill-formed sequences become U+FFFD, one per
// maximal ill-formed subpart, so no input is lost silently or crashes.
std::u16string Utf8ToUtf16(std::string_view utf8);

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// UTF-16 bytes (no byte-order mark) of the given byte order to UTF-8; an odd
// trailing byte becomes U+FFFD.
std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian);

// UTF-8 to UTF-16 bytes (no byte-order mark) of the given byte order;
// ill-formed sequences become U+FFFD as in Utf8ToUtf16.
std::string Utf8ToUtf16Bytes(std::string_view utf8, bool bigEndian);

// Windows-1252 bytes to UTF-8. The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value,
// as Windows does.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252, the 8-bit code page of the text files the system
// writes: a character the code page cannot hold becomes "?" (one byte).
std::string Utf8ToWindows1252(std::string_view utf8);

// Bytes in an encoding the C library's converter (iconv) knows by name
// ("ISO-8859-15", "windows-1250"), decoded to UTF-8; and UTF-8 text
// encoded in such an encoding. None when the name is not an encoding name
// as XML writes one (a letter, then letters, digits, ".", "_" or "-"), when
// the converter does not know it, or when the text does not convert whole:
// bytes the encoding does not define or that end cut short, a character it
// cannot hold, which includes one whose bytes read back as another
// character (CP932 writes "〜" as the bytes of "～", EUC-JP "¥" as "\").
// The Shift_JIS names ("Shift_JIS", "SHIFT-JIS", "SJIS",
// "MS_KANJI", "csShiftJIS", "x-sjis", in any case) stand for CP932
// ("WINDOWS-31J"), as browsers take them: Japanese Windows software writes
// CP932 under them, and the converter's own Shift_JIS reads "\" and "~" as
// "¥" and "‾".
std::optional<std::string> DecodeNamedEncoding(std::string_view bytes, std::string_view encoding);
std::optional<std::string> EncodeNamedEncoding(std::string_view utf8, std::string_view encoding);

// Whether the converter knows an encoding named as above and does not read
// the printable ASCII bytes (0x20 to 0x7E) as those characters: "JOHAB"
// reads "\" as "₩", "UTF-16" reads them as other characters altogether.
// Found once per name.
bool ChangesPrintableAscii(std::string_view encoding);

// Appends the UTF-8 form of one code point (U+FFFD for a surrogate or a
// value above U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tv
