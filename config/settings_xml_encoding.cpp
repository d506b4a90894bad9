#include "config/settings_xml_encoding.h"

#include "config/settings_store_errors.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"

namespace tv {

namespace {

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
    return UpperAscii(decl.substr(at, end - at));
}

}  // namespace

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
        throw SettingsFormatError("Settings file: unsupported encoding \"" + declared + "\"", source,
                                  view.find("encoding"));  // in the declaration DeclaredEncoding has read
    if (IsValidUtf8(view)) return {std::move(bytes), pugi::encoding_utf8};
    return {Windows1252ToUtf8(view), pugi::encoding_utf8};
}

}  // namespace tv
