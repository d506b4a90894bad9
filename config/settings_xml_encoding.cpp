#include "config/settings_xml_encoding.h"

#include "config/settings_store_errors.h"

namespace tv {

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252.
constexpr char16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string Upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The value of encoding="..." in a leading XML declaration; empty when absent.
std::string DeclaredEncoding(std::string_view text) {
    if (!StartsWith(text, "<?xml")) return {};
    const std::size_t close = text.find("?>");
    const std::string_view decl = text.substr(0, close);
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    at += 8;
    while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n'))
        ++at;
    if (at >= decl.size() || decl[at] != '=') return {};
    ++at;
    while (at < decl.size() && (decl[at] == ' ' || decl[at] == '\t' || decl[at] == '\r' || decl[at] == '\n'))
        ++at;
    if (at >= decl.size() || (decl[at] != '"' && decl[at] != '\'')) return {};
    const char quote = decl[at++];
    const std::size_t end = decl.find(quote, at);
    if (end == std::string_view::npos) return {};
    return Upper(decl.substr(at, end - at));
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const char32_t cp = b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = 0, min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
            min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
            min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
            min = 0x10000;
        } else
            return false;
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

SettingsXmlText PrepareSettingsXml(std::string bytes, const std::string& source) {
    const std::string_view view(bytes);
    // A byte-order mark, or UTF-16/UTF-32 text: pugixml recognises these itself.
    if (StartsWith(view, "\xEF\xBB\xBF") || StartsWith(view, "\xFF\xFE") || StartsWith(view, "\xFE\xFF") ||
        (view.size() >= 2 && (view[0] == '\0' || view[1] == '\0')))
        return {std::move(bytes), pugi::encoding_auto};

    const std::string declared = DeclaredEncoding(view);
    if (declared == "UTF-8" || declared == "UTF8") return {std::move(bytes), pugi::encoding_utf8};
    if (declared == "WINDOWS-1252" || declared == "CP1252" || declared == "ISO-8859-1" ||
        declared == "ISO8859-1" || declared == "LATIN1" || declared == "US-ASCII" || declared == "ASCII")
        return {Windows1252ToUtf8(view), pugi::encoding_utf8};
    if (!declared.empty())
        throw SettingsFormatError("Settings file \"" + source + "\": unsupported encoding \"" + declared +
                                  "\"");
    if (IsValidUtf8(view)) return {std::move(bytes), pugi::encoding_utf8};
    return {Windows1252ToUtf8(view), pugi::encoding_utf8};
}

}  // namespace tv
