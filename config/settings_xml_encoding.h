#pragma once
// Choosing how the bytes of a settings file are decoded before parsing:
// files we write are UTF-8; legacy files may be Windows-1252, named in their
// XML declaration (or without any declaration of encoding and not valid
// UTF-8), and are converted to UTF-8 first.

#include <pugixml.hpp>

#include <string>

namespace tv {

struct SettingsXmlText {
    std::string bytes;
    pugi::xml_encoding encoding = pugi::encoding_auto;
};

// Raises SettingsFormatError naming `source` for an encoding we do not read.
SettingsXmlText PrepareSettingsXml(std::string bytes, const std::string& source);

}  // namespace tv
