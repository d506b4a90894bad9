#pragma once
// XML data files as users make them: declared in an encoding or not, with a
// byte-order mark or not, in UTF-8, UTF-16, Windows-1252 or another
// encoding the C library's converter knows (ISO-8859-15, windows-1250,
// ISO-8859-2, CP932 declared "Shift_JIS" or "SJIS", EUC-JP), after a UTF-8
// byte-order mark or not, or declared in one nothing here knows, with LF or
// CR LF line ends. A document is written in UTF-8 with
// the placeholders "{DECL}" (the variant's declaration line, or nothing)
// and "{TEXT}" (an accented text the variant's encoding holds), then
// encoded as the variant says; the tests compare what the readers make of
// it with the UTF-8 text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text_codec.h"
#include "platform/error.h"

namespace tv::test {

struct XmlFileVariant {
    const char* name;
    const char* declared;  // the encoding the declaration names; null: no declaration line
    TextEncoding bytes;    // how the document is encoded (UTF-16 with its byte-order mark)
    bool mark = true;      // UTF-16 only: false for UTF-16 without a byte-order mark
    const char* eol = "\n";
    const char* text = "B\xC3\xA2teau \xC3\xA9t\xC3\xA9 \xE2\x82\xAC";  // "Bâteau été €"
    bool wellFormed = true;  // false: other readers rightly refuse the file
    // The document in this encoding, through the C library's converter
    // (`bytes` then does not apply); null: as `bytes` says.
    const char* charset = nullptr;
    bool knownEncoding = true;  // false: the declared encoding is known nowhere
    // A picture name the encoding holds, for the calibration save; null:
    // the tests' own name (with "É" and characters to escape).
    const char* picture = nullptr;
    // False: xmllint reads the declared name otherwise (as the C library's
    // converter does: "Shift_JIS" with "¥" for the backslash).
    bool xmllintReadsIt = true;
    // A UTF-8 byte-order mark before the document's bytes (in `charset`).
    bool utf8Mark = false;
};

// "Łódź żagiel" ("Łódź sail"): letters of Central Europe.
inline constexpr const char* kPolishText =
    "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC5\xBC"
    "agiel";

// "MAIN~2 C:\写真\ソ" and a picture "/data/sail~2/帆\cal.jpg": "~" and
// the backslash among Japanese letters (the second byte of "ソ" in CP932 is
// that of the backslash).
inline constexpr const char* kShiftJisText = "MAIN~2 C:\\\xE5\x86\x99\xE7\x9C\x9F\\\xE3\x82\xBD";
inline constexpr const char* kShiftJisPicture = "/data/sail~2/\xE5\xB8\x86\\cal.jpg";

inline std::vector<XmlFileVariant> XmlFileVariants() {
    return {
        {"UTF-8 declared", "UTF-8", TextEncoding::Utf8},
        {"declared windows-1252", "windows-1252", TextEncoding::Windows1252},
        {"declared windows-1252, CR LF", "windows-1252", TextEncoding::Windows1252, true, "\r\n"},
        {"declared ISO-8859-1", "ISO-8859-1", TextEncoding::Windows1252, true, "\n",
         "B\xC3\xA2teau \xC3\xA9t\xC3\xA9"},
        {"UTF-16 with byte-order mark", "UTF-16", TextEncoding::Utf16LE, true, "\r\n"},
        {"UTF-16 big-endian with byte-order mark", "UTF-16", TextEncoding::Utf16BE},
        {"UTF-16 without byte-order mark", "UTF-16", TextEncoding::Utf16LE, false},
        {"UTF-8 with byte-order mark", "UTF-8", TextEncoding::Utf8Bom},
        {"UTF-8 without declaration", nullptr, TextEncoding::Utf8},
        // Windows-1252 bytes that also read as UTF-8 ("° é"): the
        // declaration says what they are.
        {"declared windows-1252, bytes that are also UTF-8", "windows-1252", TextEncoding::Windows1252, true,
         "\n", "\xC3\x82\xC2\xB0 \xC3\x83\xC2\xA9"},
        {"Windows-1252 without declaration", nullptr, TextEncoding::Windows1252, true, "\n",
         "B\xC3\xA2teau \xC3\xA9t\xC3\xA9 \xE2\x82\xAC", false},
        // "Bâteau été € Œ": the euro sign and Œ where Latin-1 has ¤ and ¼.
        {"declared ISO-8859-15", "ISO-8859-15", TextEncoding::Utf8, true, "\n",
         "B\xC3\xA2teau \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC5\x92", true, "ISO-8859-15"},
        {"declared windows-1250, CR LF", "windows-1250", TextEncoding::Utf8, true, "\r\n", kPolishText, true,
         "windows-1250"},
        {"declared ISO-8859-2", "ISO-8859-2", TextEncoding::Utf8, true, "\n", kPolishText, true,
         "ISO-8859-2"},
        // CP932, as Japanese Windows software writes it under "Shift_JIS".
        {"declared Shift_JIS", "Shift_JIS", TextEncoding::Utf8, true, "\r\n", kShiftJisText, true,
         "WINDOWS-31J", true, kShiftJisPicture, false},
        {"declared SJIS", "SJIS", TextEncoding::Utf8, true, "\n", kShiftJisText, true, "WINDOWS-31J", true,
         kShiftJisPicture, false},
        {"declared EUC-JP", "EUC-JP", TextEncoding::Utf8, true, "\n", kShiftJisText, true, "EUC-JP", true,
         kShiftJisPicture},
        // A UTF-8 byte-order mark before bytes in the declared encoding, as
        // some editors save a file.
        {"UTF-8 mark, declared windows-1250", "windows-1250", TextEncoding::Utf8, true, "\n", kPolishText,
         true, "windows-1250", true, nullptr, true, true},
        {"UTF-8 mark, declared Shift_JIS", "Shift_JIS", TextEncoding::Utf8, true, "\r\n", kShiftJisText, true,
         "WINDOWS-31J", true, kShiftJisPicture, false, true},
        // Read as without a declaration (here: UTF-8).
        {"declared in an encoding unknown here", "x-tolixa-boat", TextEncoding::Utf8, true, "\n",
         "B\xC3\xA2teau \xC3\xA9t\xC3\xA9 \xE2\x82\xAC", false, nullptr, false},
    };
}

// The document's UTF-8 text for the variant: placeholders filled, line ends
// as the variant's.
inline std::string XmlVariantText(const XmlFileVariant& v, std::string_view document) {
    std::string text(document);
    const auto fill = [&text](std::string_view key, const std::string& value) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    };
    fill("{DECL}",
         v.declared ? std::string("<?xml version=\"1.0\" encoding=\"") + v.declared + "\"?>\n" : "");
    fill("{TEXT}", v.text);
    fill("\n", v.eol);
    return text;
}

// The UTF-8 text encoded as the variant's file.
inline std::string XmlVariantBytes(const XmlFileVariant& v, std::string_view utf8) {
    const std::string mark = v.utf8Mark ? "\xEF\xBB\xBF" : "";
    if (v.charset) {
        const std::optional<std::string> bytes = EncodeNamedEncoding(utf8, v.charset);
        if (!bytes) throw Error(std::string("The text does not go into ") + v.charset);
        return mark + *bytes;
    }
    if (v.utf8Mark && v.bytes != TextEncoding::Utf8) throw Error("A UTF-8 mark goes before other bytes");
    switch (v.bytes) {
        case TextEncoding::Utf8:
            return mark + std::string(utf8);
        case TextEncoding::Utf8Bom:
            return "\xEF\xBB\xBF" + std::string(utf8);
        case TextEncoding::Utf16LE:
            return (v.mark ? "\xFF\xFE" : "") + Utf8ToUtf16Bytes(utf8, false);
        case TextEncoding::Utf16BE:
            return (v.mark ? "\xFE\xFF" : "") + Utf8ToUtf16Bytes(utf8, true);
        case TextEncoding::Windows1252:
            return Utf8ToWindows1252(utf8);
    }
    return {};
}

}  // namespace tv::test
