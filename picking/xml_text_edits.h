#pragma once
// Changing a few elements of an XML text in place, for the saves that write
// back a user's file: every byte outside the values changed stays as it was
// (the declaration, comments, processing instructions, the other elements,
// their spacing and line ends). The elements are found with pugixml; the
// changes are made to the text pugixml parsed.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace tv {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

class XmlTextEdits {
public:
    // `text` is the UTF-8 text the document was parsed from (load_buffer
    // with pugi::encoding_utf8): the nodes' offsets point into it. Every
    // call raises tv::Error for a node whose place pugixml does not know.
    explicit XmlTextEdits(std::string_view text) : text_(text) {}

    // Whether the element's whole text is `value`: its texts and CDATA
    // sections at its own level, in order, as every reader takes them
    // (blanks included, which pugixml drops but other readers keep).
    bool HoldsValue(pugi::xml_node element, std::string_view value) const;
    // The element's whole text becomes `value`: its first text or CDATA
    // section that is not only blanks (else its first text) takes it, its
    // other texts and CDATA sections go, and an element without any gets a
    // text at its end; its comments, processing instructions and child
    // elements stay. Nothing changes when the element already holds that
    // text (HoldsValue), in however many pieces.
    void SetValue(pugi::xml_node element, std::string_view value);
    // The element's attributes replaced by these, in this order. Nothing
    // changes when they are already these.
    void SetAttributes(pugi::xml_node element, const XmlAttributes& attributes);
    // A new element after the last child of `parent`, on a line of its own
    // indented as its last child element (the text's line ends; on the same
    // line in a text without any); empty `value`: a self-closed element.
    void AppendChild(pugi::xml_node parent, std::string_view name, const XmlAttributes& attributes,
                     std::string_view value = {});
    // The bytes [offset, offset + size) of the text replaced.
    void Replace(std::size_t offset, std::size_t size, std::string replacement);

    // The text with every change made.
    std::string Result() const;

private:
    // A text (character data) or a CDATA section, markers included, among
    // an element's children.
    struct TextPiece {
        std::size_t offset;
        std::size_t size;
        bool cdata;
    };
    // The text pieces of the content [begin, end) of an element, at its
    // own level.
    std::vector<TextPiece> TextPieces(std::size_t begin, std::size_t end) const;
    // A piece of the element as every reader takes it.
    std::string PieceText(pugi::xml_node element, const TextPiece& piece) const;

    struct Edit {
        std::size_t offset;
        std::size_t size;
        std::string replacement;
    };
    struct Appended {
        pugi::xml_node parent;
        std::string element;
    };

    std::string_view text_;
    std::vector<Edit> edits_;
    std::vector<Appended> appended_;
};

}  // namespace tv
