/*
 * Serializes a pugixml document as UTF-8, either into one string or piece by piece into a
 * callback. Each path uses a small pugi::xml_writer that forwards every block pugixml writes, and
 * each emits a prefix before the document.
 */
#include "config/xml_document_text.h"

#include <algorithm>

namespace tv {

namespace {

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    // std::bad_alloc leaves through pugixml's save, which holds no resource
    // that would leak.
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

class SinkWriter : public pugi::xml_writer {
public:
    explicit SinkWriter(const std::function<void(std::string_view)>& sink) : sink_(sink) {}
    // Exceptions of the sink leave through pugixml's save as above.
    void write(const void* data, std::size_t size) override {
        sink_(std::string_view(static_cast<const char*>(data), size));
    }

private:
    // Holds a reference: the sink must outlive the writer, as it does while both live inside
    // WriteXmlDocument.
    const std::function<void(std::string_view)>& sink_;
};

}  // namespace

std::string XmlDocumentText(const pugi::xml_document& doc, const char* indent, unsigned flags,
                            std::string_view prefix, std::size_t reserve) {
    std::string text;
    // At least the prefix is reserved. For example, a reserve of 0 with a 40-byte prefix still
    // reserves 40.
    text.reserve(std::max(reserve, prefix.size()));
    text += prefix;
    StringWriter writer(text);
    doc.save(writer, indent, flags, pugi::encoding_utf8);
    return text;
}

void WriteXmlDocument(const pugi::xml_document& doc, const char* indent, unsigned flags,
                      std::string_view prefix, const std::function<void(std::string_view)>& sink) {
    // An empty prefix is skipped, so the sink is never called with an empty first piece.
    if (!prefix.empty()) sink(prefix);
    SinkWriter writer(sink);
    doc.save(writer, indent, flags, pugi::encoding_utf8);
}

}  // namespace tv
