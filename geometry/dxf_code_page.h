#pragma once
// The character encodings of DXF text. Files before R2007 are written in the
// code page their HEADER declares ($DWGCODEPAGE, e.g. "ANSI_1251"), with
// characters outside it as "\U+XXXX" escapes; files of R2007 and later are
// UTF-8. Strings inside the program are UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace tv {

// How the bytes of a DXF file turn into UTF-8.
struct DxfEncoding {
    enum class Kind {
        Utf8OrAnsi,   // UTF-8 when the whole text is valid UTF-8, else Windows-1252
        Utf16LE,      // after a byte-order mark
        Utf16BE,      // after a byte-order mark
        Windows1252,  // declared ANSI_1252
        CodePage,     // another declared code page, decoded through iconv
    };
    Kind kind = Kind::Utf8OrAnsi;
    std::string iconvName;     // for CodePage
    std::size_t bomBytes = 0;  // byte-order mark to skip
};

// The encoding of a DXF file from its first bytes (the byte-order mark and
// the HEADER's $ACADVER and $DWGCODEPAGE). A code page this program does not
// know is taken as undeclared.
DxfEncoding DxfEncodingOf(std::string_view p_head);

// Appends the UTF-8 text of bytes in a single-byte or multi-byte encoding
// (Windows1252 or CodePage; the chunk must end on a character boundary, e.g.
// after a line end). Bytes that do not decode become U+FFFD.
void AppendDecodedDxfText(std::string& p_out, std::string_view p_bytes, const DxfEncoding& p_encoding);

// A value of the file as a program string: its "\U+XXXX" escapes decoded
// (an escaped surrogate pair gives one character, a lone one U+FFFD).
void AssignDxfString(std::string& p_out, std::string_view p_value);

// Appends a program string as DXF text in Windows-1252, each character
// outside that code page as "\U+XXXX" (a surrogate pair beyond U+FFFF);
// control characters become blanks so the value stays on one line.
void AppendDxfText(std::string& p_out, std::string_view p_utf8);

}  // namespace tv
