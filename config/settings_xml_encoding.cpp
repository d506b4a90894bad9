/*
 * Chooses how settings bytes are decoded before parsing. Text with a mark or wide text is left to
 * pugixml's own detection, declared UTF-8 is kept, and a declared single-byte encoding is
 * converted from Windows-1252. Undeclared text is kept if it is valid UTF-8 and converted
 * otherwise, while any other declared encoding raises an error.
 */
#include "config/settings_xml_encoding.h"

#include "config/settings_store_errors.h"
#include "foundation/text_codec.h"
#include "foundation/xml_file_text.h"

namespace tv {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

SettingsXmlText PrepareSettingsXml(std::string bytes, const std::string& source) {
    const std::string_view view(bytes);
    // A byte-order mark, or UTF-16/UTF-32 text: pugixml recognises these itself.
    if (StartsWith(view, "\xEF\xBB\xBF") || StartsWith(view, "\xFF\xFE") || StartsWith(view, "\xFE\xFF") ||
        (view.size() >= 2 && (view[0] == '\0' || view[1] == '\0')))
        return {std::move(bytes), pugi::encoding_auto};

    const std::string declared = DeclaredXmlEncoding(view);
    if (declared == "UTF-8" || declared == "UTF8") return {std::move(bytes), pugi::encoding_utf8};
    if (SingleByteXmlEncoding(declared)) return {Windows1252ToUtf8(view), pugi::encoding_utf8};
    if (!declared.empty())
        throw SettingsFormatError("Settings file: unsupported encoding \"" + declared + "\"", source,
                                  view.find("encoding"));  // in the declaration DeclaredXmlEncoding has read
    // Without a declared encoding, text that is valid UTF-8 is kept as it is and anything else is
    // read as Windows-1252.
    if (IsValidUtf8(view)) return {std::move(bytes), pugi::encoding_utf8};
    return {Windows1252ToUtf8(view), pugi::encoding_utf8};
}

}  // namespace tv
