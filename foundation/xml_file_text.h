#pragma once
// The one way the program reads an XML data file (the boat file, the sails
// file, the global parameters) and writes one back: the text is decoded by
// its byte-order mark, else by the encoding its declaration names, else as
// UTF-8 when it is valid UTF-8, else as Windows-1252; written back, it keeps
// the encoding it was read in.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text_codec.h"

namespace tv {

// Where the value of encoding="..." lies in the XML declaration that starts
// the text (offset and length); none without a declaration or without an
// encoding in it.
struct TextSpan {
    std::size_t offset = 0;
    std::size_t size = 0;
};
std::optional<TextSpan> DeclaredXmlEncodingSpan(std::string_view text);
// That value in upper case ("WINDOWS-1252"); empty when there is none.
std::string DeclaredXmlEncoding(std::string_view text);

// The characters an XML file's encoding can hold: any, those of the
// Windows-1252 code page, of Latin-1 (U+0000 to U+00FF), of ASCII, those
// of the encoding the file declares, as the C library's converter knows
// it, or none at all.
enum class XmlCharacters { Unicode, Windows1252, Latin1, Ascii, Declared, None };

// The single-byte encodings read as Windows-1252, by their declared name in
// upper case: "WINDOWS-1252" and "CP1252", "ISO-8859-1", "ISO8859-1" and
// "LATIN1", "US-ASCII" and "ASCII", with what each can hold; none for any
// other name.
std::optional<XmlCharacters> SingleByteXmlEncoding(std::string_view declared);

struct XmlFileText {
    std::string utf8;  // the text, without its byte-order mark
    // How it is written back: the bytes as they were read (UTF-16 always
    // with its byte-order mark); a text read as Windows-1252 gives its bytes
    // back exactly.
    TextEncoding encoding = TextEncoding::Utf8;
    // The encoding the file declares, as it declares it ("ISO-8859-15"),
    // when the C library's converter decoded it; it is then written back in
    // it, and `encoding` does not apply. Empty otherwise.
    std::string declaredEncoding;
    // What the encoding named by the file can hold.
    XmlCharacters holds = XmlCharacters::Unicode;
    // False when the file's own text, written back in its declared
    // encoding, would not give its bytes back (an encoding with several
    // forms of one character): it then holds no new text.
    bool reencodes = true;
    // The encoding the file declares, as it declares it, when the file was
    // not read in it: nothing here decodes it (unknown, not the encoding of
    // the bytes that declare it, or one that reads printable ASCII as other
    // characters), or the file's bytes do not decode in it (Windows-1250
    // bytes under "UTF-8", bytes above 0x7F under "US-ASCII"). Written back,
    // the file then keeps its bytes; its encoding is taken to hold ASCII
    // only, and nothing at all when it reads ASCII bytes as other
    // characters and the file's declaration reads in it as it was read (the
    // file may well be in it: "JOHAB" reads "\" as "₩"). Empty when the
    // file was read as it declares.
    std::string undecodedEncoding;
    // The file begins with a UTF-8 byte-order mark that its other bytes do
    // not follow (they are in its declared encoding, or in one not known):
    // the mark is not part of `utf8`, and is written back before them.
    bool utf8Mark = false;

    // Whether the file's encoding can hold this text: whether the text,
    // written in it, reads back as that very text.
    bool CanHold(std::string_view text) const;
};

// Decodes the bytes of an XML file; never fails. A byte-order mark (UTF-8,
// UTF-16) wins, then UTF-16 without a mark (the first character "<" with a
// zero byte), then the declared encoding: UTF-8 (Windows-1252 where its
// bytes are not UTF-8: the file was mislabelled), Windows-1252, ISO-8859-1
// and US-ASCII (both read as Windows-1252, as the settings files are), any
// other that the C library's converter decodes whole, declaration
// included, and that reads printable ASCII as it is (the Shift_JIS names
// as CP932: see DecodeNamedEncoding); then, with none of these, UTF-8 when
// the bytes are valid UTF-8, else Windows-1252. A UTF-8 mark before bytes
// that are not UTF-8 does not win: the bytes after it are read by their
// declaration as above, and when it has none, or none that decodes them,
// the file is one not read in the encoding it declares (the mark's UTF-8
// when the declaration names none).
XmlFileText DecodeXmlFileBytes(std::string bytes);

// The UTF-8 text as the bytes of a file in that encoding (byte-order mark
// included for Utf8Bom and UTF-16; a character Windows-1252 cannot hold
// becomes "?").
std::string EncodeXmlFileText(std::string_view utf8, TextEncoding encoding);
// The UTF-8 text as the bytes of the file it was read from: in its
// declared encoding when that was decoded (tv::Error when the text holds a
// character that encoding cannot hold: see CanHold), else as above.
std::string EncodeXmlFileText(std::string_view utf8, const XmlFileText& file);

}  // namespace tv
