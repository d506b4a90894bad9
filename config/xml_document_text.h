#pragma once
// The text of an XML document, built through a pugi::xml_writer into one
// string. Unlike saving into a std::ostringstream, which only sets a flag
// when memory runs out and leaves a truncated text behind, a failure here
// raises std::bad_alloc: a caller never takes a partial text for the whole.

#include <cstddef>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace tv {

// `prefix` (e.g. an XML declaration) starts the text; `reserve` is the size
// expected, to grow the string once.
std::string XmlDocumentText(const pugi::xml_document& doc, const char* indent, unsigned flags,
                            std::string_view prefix = {}, std::size_t reserve = 0);

// The same text handed piece by piece to `sink`, in the blocks pugixml
// writes, without ever holding all of it.
void WriteXmlDocument(const pugi::xml_document& doc, const char* indent, unsigned flags,
                      std::string_view prefix, const std::function<void(std::string_view)>& sink);

}  // namespace tv
