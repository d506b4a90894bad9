/*
 * Detects the text encoding of a DXF file from its first bytes and its header variables, and
 * converts text between that encoding and UTF-8. DxfEncodingOf chooses a kind from a byte-order
 * mark, else from $ACADVER and $DWGCODEPAGE, and AppendDecodedDxfText uses that choice to turn raw
 * bytes into UTF-8. AssignDxfString then expands \U+XXXX escapes in a decoded value. AppendDxfText
 * goes the other way, writing UTF-8 as Windows-1252 bytes and escaping everything else.
 */
#include "geometry/dxf_code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"

namespace {

// The value of a header variable: the line after the group code line that
// follows the variable's name.
std::string_view HeaderValue(std::string_view head, std::string_view name) {
    // The first occurrence of the name anywhere in the header is used. Example: "$ACADVER\n
    // 1\nAC1027\n" gives "AC1027".
    const std::size_t at = head.find(name);
    if (at == std::string_view::npos) return {};
    std::size_t line = head.find('\n', at);
    if (line == std::string_view::npos) return {};
    line = head.find('\n', line + 1);  // past the group code line
    if (line == std::string_view::npos) return {};
    const std::size_t end = head.find('\n', line + 1);
    // Trimmed of every blank and control byte: besides spaces, tabs and the
    // CR the values only ever carry, a stray control byte no longer hides a
    // known version or code page.
    return tv::TrimBlanksView(
        head.substr(line + 1, end == std::string_view::npos ? std::string_view::npos : end - line - 1));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The code point of a "\U+XXXX" escape at s[i], or -1.
long EscapeAt(std::string_view s, std::size_t i) {
    // Exactly four hex digits are read after the backslash, U or u, and plus sign, so "\U+00E9"
    // gives 0xE9 while "\U+E9" gives -1.
    if (i + 7 > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+')
        return -1;
    long cp = 0;
    for (std::size_t k = i + 3; k < i + 7; ++k) {
        const int d = HexDigit(s[k]);
        if (d < 0) return -1;
        cp = cp * 16 + d;
    }
    return cp;
}

// The Windows-1252 byte of a code point, or 0 when the code page lacks it.
unsigned char Windows1252Byte(char32_t cp) {
    // ASCII and 0xA0 to 0xFF map to themselves. The 32 code points of bytes 0x80 to 0x9F are found
    // once by running each byte through Windows1252ToUtf8, so encoding agrees with decoding.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    static const std::array<char32_t, 32> kHigh = [] {
        std::array<char32_t, 32> high{};
        for (int b = 0; b < 32; ++b) {
            const std::string utf8 = tv::Windows1252ToUtf8(std::string(1, static_cast<char>(0x80 + b)));
            std::size_t i = 0;
            high[static_cast<std::size_t>(b)] = tv::NextCodePoint(utf8, i);
        }
        return high;
    }();
    for (int b = 0; b < 32; ++b)
        if (kHigh[static_cast<std::size_t>(b)] == cp) return static_cast<unsigned char>(0x80 + b);
    return 0;
}

void AppendEscape(std::string& out, unsigned cp) {
    // Only the low 16 bits are written, always as four uppercase digits, so larger code points
    // must be split into surrogates first.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char text[7] = {
        '\\', 'U', '+', kHex[(cp >> 12) & 15], kHex[(cp >> 8) & 15], kHex[(cp >> 4) & 15], kHex[cp & 15]};
    out.append(text, 7);
}

void AppendThroughIconv(std::string& out, std::string_view bytes, const std::string& name) {
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out += tv::Windows1252ToUtf8(bytes);  // the code page is missing here: the common one
        return;
    }
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::array<char, 16384> buffer;
    // E2BIG only means the buffer filled: its contents are appended and iconv is called again. Any
    // other error puts U+FFFD in place of one byte, skips that byte and resets the conversion
    // state before going on.
    while (inLeft > 0) {
        char* o = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        out.append(buffer.data(), static_cast<std::size_t>(o - buffer.data()));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // A byte that does not decode (or a character cut at the end).
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
}

}  // namespace

namespace tv {

DxfEncoding DxfEncodingOf(std::string_view p_head) {
    DxfEncoding enc;
    const auto starts = [&](std::string_view mark) { return p_head.substr(0, mark.size()) == mark; };
    // A UTF-8 mark only sets bomBytes so the caller can skip it; kind stays as constructed.
    if (starts("\xEF\xBB\xBF")) {
        enc.bomBytes = 3;
        return enc;
    }
    if (starts("\xFF\xFE")) {
        enc.kind = DxfEncoding::Kind::Utf16LE;
        enc.bomBytes = 2;
        return enc;
    }
    if (starts("\xFE\xFF")) {
        enc.kind = DxfEncoding::Kind::Utf16BE;
        enc.bomBytes = 2;
        return enc;
    }
    // The HEADER comes first; its variables are looked up there only.
    const std::size_t endHeader = p_head.find("ENDSEC");
    const std::string_view header = p_head.substr(0, endHeader);
    // R2007 (AC1021) and later are UTF-8 whatever code page they declare.
    const std::string version = tv::UpperAscii(HeaderValue(header, "$ACADVER"));
    // Six-character "AC" versions compare as strings like their numbers: "AC1018" goes on to the
    // code page, "AC1024" returns here.
    if (version.size() == 6 && version.compare(0, 2, "AC") == 0 && version >= "AC1021") return enc;
    const std::string page = tv::UpperAscii(HeaderValue(header, "$DWGCODEPAGE"));
    if (page == "ANSI_1252") {
        enc.kind = DxfEncoding::Kind::Windows1252;
        return enc;
    }
    static constexpr std::string_view kPages[] = {"1250", "1251", "1253", "1254", "1255", "1256", "1257",
                                                  "1258", "874",  "932",  "936",  "949",  "950"};
    // The upper-cased name must match exactly, so "ANSI_1251" becomes iconv's "CP1251"; any other
    // name, or none, leaves kind as it was.
    for (std::string_view number : kPages) {
        if (page.size() == 5 + number.size() && page.compare(0, 5, "ANSI_") == 0 &&
            page.compare(5, std::string::npos, number) == 0) {
            enc.kind = DxfEncoding::Kind::CodePage;
            enc.iconvName = "CP" + std::string(number);
        }
    }
    return enc;
}

void AppendDecodedDxfText(std::string& p_out, std::string_view p_bytes, const DxfEncoding& p_encoding) {
    switch (p_encoding.kind) {
        case DxfEncoding::Kind::Utf8OrAnsi:
            // Bytes pass through unchanged.
            p_out.append(p_bytes);
            break;
        case DxfEncoding::Kind::Utf16LE:
        case DxfEncoding::Kind::Utf16BE:
            p_out += Utf16BytesToUtf8(p_bytes, p_encoding.kind == DxfEncoding::Kind::Utf16BE);
            break;
        case DxfEncoding::Kind::Windows1252:
            // ASCII runs as they are, each other byte through the code page.
            for (std::size_t i = 0; i < p_bytes.size();) {
                std::size_t run = i;
                while (run < p_bytes.size() && static_cast<unsigned char>(p_bytes[run]) < 0x80) ++run;
                p_out.append(p_bytes.substr(i, run - i));
                if (run < p_bytes.size()) p_out += Windows1252ToUtf8(p_bytes.substr(run, 1));
                i = run + 1;
            }
            break;
        case DxfEncoding::Kind::CodePage:
            AppendThroughIconv(p_out, p_bytes, p_encoding.iconvName);
            break;
    }
}

void AssignDxfString(std::string& p_out, std::string_view p_value) {
    std::size_t i = p_value.find('\\');
    if (i == std::string_view::npos) {
        p_out.assign(p_value);
        return;
    }
    // Text before the first backslash is copied as it is; a backslash that starts no valid escape
    // is kept literally.
    p_out.assign(p_value.substr(0, i));
    while (i < p_value.size()) {
        const long cp = EscapeAt(p_value, i);
        if (cp < 0) {
            p_out += p_value[i++];
            continue;
        }
        i += 7;
        // A high surrogate followed at once by an escaped low one combines. Example:
        // \U+D83D\U+DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const long low = EscapeAt(p_value, i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(p_out, static_cast<char32_t>(0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00)));
                i += 7;
                continue;
            }
        }
        AppendUtf8(p_out, static_cast<char32_t>(cp));  // a lone surrogate gives U+FFFD
    }
}

void AppendDxfText(std::string& p_out, std::string_view p_utf8) {
    // The leading printable ASCII is copied in one append before decoding code points one at a
    // time.
    std::size_t plain = 0;
    while (plain < p_utf8.size() && static_cast<unsigned char>(p_utf8[plain]) >= 0x20 &&
           static_cast<unsigned char>(p_utf8[plain]) < 0x80)
        ++plain;
    p_out.append(p_utf8.substr(0, plain));
    for (std::size_t i = plain; i < p_utf8.size();) {
        const char32_t cp = NextCodePoint(p_utf8, i);
        // Control characters and DEL become spaces.
        if (cp < 0x20 || cp == 0x7F) {
            p_out += ' ';
        } else if (const unsigned char b = Windows1252Byte(cp); b != 0 && !(cp >= 0x80 && cp < 0xA0)) {
            p_out += static_cast<char>(b);
        } else if (cp > 0xFFFF) {
            const unsigned v = static_cast<unsigned>(cp) - 0x10000;
            AppendEscape(p_out, 0xD800 + (v >> 10));
            AppendEscape(p_out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendEscape(p_out, static_cast<unsigned>(cp));
        }
    }
}

}  // namespace tv
