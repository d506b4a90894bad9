/*
 * Turns the bytes of an XML file into UTF-8 text and back, and records in XmlFileText how they
 * were read: the encoding to write with, whether a UTF-8 mark came first, a declared encoding to
 * re-encode into, and which characters new text may use. DecodeXmlFileBytes tests for a mark
 * first, then for UTF-16 from a leading '<' beside a zero byte; otherwise DecodeDeclaredXmlBytes
 * reads the encoding pseudo-attribute. EncodeXmlFileText takes the same XmlFileText back to bytes,
 * and CanHold answers, from holds, whether a given text may be written into the file.
 */
#include "foundation/xml_file_text.h"

#include <algorithm>

#include "foundation/text_helpers.h"
#include "platform/error.h"

namespace tv {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The byte is compared as unsigned char because plain char may be signed, which would make bytes
// of 0x80 and above negative.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Returns the offset and length of the encoding value inside a leading <?xml ... ?> declaration,
// quotes excluded. The declaration must start at offset 0, so any byte before it, a mark included,
// gives no span; without ?> the whole text is searched.
std::optional<TextSpan> DeclaredXmlEncodingSpan(std::string_view text) {
    if (!text.starts_with("<?xml")) return std::nullopt;
    const std::string_view decl = text.substr(0, text.find("?>"));
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return std::nullopt;
    at += 8;
    while (at < decl.size() && IsXmlSpace(decl[at])) ++at;
    if (at >= decl.size() || decl[at] != '=') return std::nullopt;
    ++at;
    while (at < decl.size() && IsXmlSpace(decl[at])) ++at;
    if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return std::nullopt;
    const char quote = decl[at++];
    // The closing quote must match the opening one and lie before ?>; otherwise there is no span.
    const std::size_t end = decl.find(quote, at);
    if (end == std::string_view::npos) return std::nullopt;
    return TextSpan{at, end - at};
}

// The name is upper-cased so it can be compared with the names in SingleByteXmlEncoding; it is
// empty when nothing is declared.
std::string DeclaredXmlEncoding(std::string_view text) {
    const std::optional<TextSpan> span = DeclaredXmlEncodingSpan(text);
    return span ? UpperAscii(text.substr(span->offset, span->size)) : std::string();
}

// Names are compared exactly, so the argument must already be upper case; any other name, UTF-8
// included, gives nullopt.
std::optional<XmlCharacters> SingleByteXmlEncoding(std::string_view declared) {
    if (declared == "WINDOWS-1252" || declared == "CP1252") return XmlCharacters::Windows1252;
    if (declared == "ISO-8859-1" || declared == "ISO8859-1" || declared == "LATIN1")
        return XmlCharacters::Latin1;
    if (declared == "US-ASCII" || declared == "ASCII") return XmlCharacters::Ascii;
    return std::nullopt;
}

bool XmlFileText::CanHold(std::string_view text) const {
    switch (holds) {
        case XmlCharacters::Unicode:
            return true;
        case XmlCharacters::Windows1252:
            // True only when converting to Windows-1252 and back returns the text unchanged.
            return Windows1252ToUtf8(Utf8ToWindows1252(text)) == text;
        case XmlCharacters::Latin1:
            for (std::size_t i = 0; i < text.size();) {
                // NextCodePoint advances i. U+0000..U+007F and U+00A0..U+00FF pass, and
                // U+0080..U+009F is refused.
                const char32_t c = NextCodePoint(text, i);
                if (c >= 0x80 && (c < 0xA0 || c > 0xFF)) return false;
            }
            return true;
        case XmlCharacters::Ascii:
            return IsAscii(text);
        case XmlCharacters::Declared:
            // A declared encoding holds the text only when the file's bytes re-encoded exactly and
            // this text encodes in it.
            return reencodes && EncodeNamedEncoding(text, declaredEncoding).has_value();
        case XmlCharacters::None:
            return false;
    }
    return false;
}

namespace {

// Bytes without a byte-order mark, read by the encoding they declare.
XmlFileText DecodeDeclaredXmlBytes(std::string bytes) {
    XmlFileText out;
    const std::string_view view(bytes);
    const std::optional<TextSpan> span = DeclaredXmlEncodingSpan(view);
    const std::string name = span ? std::string(view.substr(span->offset, span->size)) : std::string();
    const std::string declared = UpperAscii(name);
    // UTF-8 validity is checked once on all the bytes, both for a UTF-8 declaration and for the
    // fallback at the end.
    const bool utf8 = IsValidUtf8(view);
    if (declared == "UTF-8" || declared == "UTF8") {
        if (utf8) {
            out.utf8 = std::move(bytes);
            return out;
        }
        // Other bytes under a UTF-8 declaration (Windows-1250 text, say):
        // read as Windows-1252, kept as they are, new text in ASCII only.
        out.utf8 = Windows1252ToUtf8(view);
        out.encoding = TextEncoding::Windows1252;
        out.holds = XmlCharacters::Ascii;
        // undecodedEncoding keeps the name as written, not upper-cased, here and below.
        out.undecodedEncoding = name;
        return out;
    }
    // Every single-byte name is decoded as Windows-1252, and holds narrows what may be added. An
    // ASCII declaration over bytes of 0x80 and above also records the name in undecodedEncoding.
    if (const std::optional<XmlCharacters> single = SingleByteXmlEncoding(declared)) {
        out.utf8 = Windows1252ToUtf8(view);
        out.encoding = TextEncoding::Windows1252;
        out.holds = *single;
        if (*single == XmlCharacters::Ascii && !IsAscii(view)) out.undecodedEncoding = name;
        return out;
    }
    // Set only when the declared encoding reads ASCII differently; new text is then refused
    // entirely.
    bool holdsNothing = false;
    if (!declared.empty()) {
        // The declaration was found reading the bytes as ASCII: an encoding
        // that does not give it back as it was read (UTF-16 named in a
        // single-byte file) is not the file's.
        const std::size_t close = view.find("?>");
        // The declaration up to and including ?>, or all the bytes when it is unclosed.
        const std::string_view declaration =
            view.substr(0, close == std::string_view::npos ? view.size() : close + 2);
        if (!ChangesPrintableAscii(name)) {
            // The name is accepted only when decoding succeeds and the decoded text still starts
            // with the same declaration. reencodes records whether encoding it back gives the very
            // same bytes, which CanHold requires.
            if (std::optional<std::string> decoded = DecodeNamedEncoding(view, name);
                decoded && std::string_view(*decoded).starts_with(declaration)) {
                out.reencodes = EncodeNamedEncoding(*decoded, name) == bytes;
                out.utf8 = std::move(*decoded);
                out.declaredEncoding = name;
                out.holds = XmlCharacters::Declared;
                return out;
            }
        } else {
            // An encoding that reads ASCII bytes as other characters, in
            // which the declaration reads as it was read: the file may well
            // be in it, and ASCII written into it would not read back so.
            holdsNothing = DecodeNamedEncoding(declaration, name) == declaration;
        }
        // Reached when the declared name was not used: the name is kept, and the bytes fall
        // through to UTF-8 or Windows-1252.
        out.undecodedEncoding = name;
    }
    if (utf8) {
        out.utf8 = std::move(bytes);
    } else {
        out.utf8 = Windows1252ToUtf8(view);
        out.encoding = TextEncoding::Windows1252;
        out.holds = XmlCharacters::Windows1252;
    }
    // Any declaration that was not used limits new text to ASCII, or to nothing when holdsNothing
    // is set.
    if (!declared.empty()) out.holds = holdsNothing ? XmlCharacters::None : XmlCharacters::Ascii;
    return out;
}

}  // namespace

XmlFileText DecodeXmlFileBytes(std::string bytes) {
    const std::string_view view(bytes);
    // This test must come before the next one, which would otherwise send a mark followed by bytes
    // that are not UTF-8 to DecodeFileBytes.
    if (view.starts_with(kUtf8Mark) && !IsValidUtf8(view.substr(kUtf8Mark.size()))) {
        // A UTF-8 mark before bytes that are not UTF-8: they are read as
        // their declaration says, and written back after the mark.
        const std::string_view body = view.substr(kUtf8Mark.size());
        // The body is checked rather than the whole, since DeclaredXmlEncodingSpan needs <?xml at
        // offset 0 and the mark would hide it.
        const bool declares = DeclaredXmlEncodingSpan(body).has_value();
        XmlFileText out = DecodeDeclaredXmlBytes(std::string(body));
        out.utf8Mark = true;
        if (!declares) {
            // Only the mark names an encoding, and the bytes are not in it.
            out.holds = XmlCharacters::Ascii;
            out.undecodedEncoding = "UTF-8";
        }
        return out;
    }
    // A UTF-8, UTF-16 little-endian or UTF-16 big-endian mark is left to DecodeFileBytes;
    // declaredEncoding and holds keep their constructed values.
    if (view.starts_with(kUtf8Mark) || view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")) {
        XmlFileText out;
        DecodedText decoded = DecodeFileBytes(view);
        out.utf8 = std::move(decoded.utf8);
        out.encoding = decoded.encoding;
        return out;
    }
    // Without a mark, UTF-16 is recognised only from '<' beside a zero byte: '<' first is
    // little-endian, zero first is big-endian.
    if (view.size() >= 2 && ((view[0] == '<' && view[1] == '\0') || (view[0] == '\0' && view[1] == '<'))) {
        XmlFileText out;
        const bool bigEndian = view[0] == '\0';
        out.utf8 = Utf16BytesToUtf8(view, bigEndian);
        out.encoding = bigEndian ? TextEncoding::Utf16BE : TextEncoding::Utf16LE;
        return out;
    }
    return DecodeDeclaredXmlBytes(std::move(bytes));
}

// Utf8Bom and both UTF-16 forms are written with the same marks DecodeXmlFileBytes recognises.
std::string EncodeXmlFileText(std::string_view utf8, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return std::string(utf8);
        case TextEncoding::Utf8Bom:
            return "\xEF\xBB\xBF" + std::string(utf8);
        case TextEncoding::Utf16LE:
            return "\xFF\xFE" + Utf8ToUtf16Bytes(utf8, false);
        case TextEncoding::Utf16BE:
            return "\xFE\xFF" + Utf8ToUtf16Bytes(utf8, true);
        case TextEncoding::Windows1252:
            return Utf8ToWindows1252(utf8);
    }
    // Reached only for a value outside the listed enumerators.
    return std::string(utf8);
}

// A declared encoding takes precedence over encoding, and text it cannot hold throws Error.
std::string EncodeXmlFileText(std::string_view utf8, const XmlFileText& file) {
    std::string bytes;
    if (file.declaredEncoding.empty()) {
        bytes = EncodeXmlFileText(utf8, file.encoding);
    } else {
        std::optional<std::string> declared = EncodeNamedEncoding(utf8, file.declaredEncoding);
        if (!declared)
            throw Error("The text holds characters that " + file.declaredEncoding + " cannot hold");
        bytes = std::move(*declared);
    }
    // The mark is added after encoding, so it also precedes declared or Windows-1252 bytes when
    // the file was read with one.
    if (file.utf8Mark) bytes.insert(0, kUtf8Mark);
    return bytes;
}

}  // namespace tv
