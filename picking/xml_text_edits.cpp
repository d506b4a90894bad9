/*
 * Edits an XML text at the byte level and uses a pugixml tree of the same text only to locate
 * nodes, so every byte outside an edit stays as it was. SetValue, SetAttributes and Replace record
 * (offset, size, replacement) edits against the original text_, and AppendChild queues whole
 * elements for each parent; nothing is applied until Result. Result turns each parent's queued
 * elements into one insertion that matches the surrounding line ends and indentation, sorts all
 * edits by offset and splices them in one pass. Offsets from offset_debug index text_ directly, so
 * the tree must come from exactly these bytes.
 */
#include "picking/xml_text_edits.h"

#include <algorithm>

#include "picking/html_report.h"
#include "platform/error.h"

namespace tv {

namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where pugixml found the node's name (an element) or value (a text).
std::size_t NodeOffset(pugi::xml_node node) {
    // pugixml gives -1 when it does not know the place. 0 is refused as well, since an element's
    // name always has its "<" before it.
    const std::ptrdiff_t at = node.offset_debug();
    if (at <= 0) throw Error("The place of an XML node in its text is not known");
    return static_cast<std::size_t>(at);
}

std::size_t Found(std::size_t at) {
    if (at == std::string_view::npos) throw Error("The XML text ends inside a tag");
    return at;
}

// An element's start tag. The text is well-formed: pugixml read it.
struct StartTag {
    std::size_t open = 0;           // its "<"
    std::size_t nameEnd = 0;        // after the element's name
    std::size_t attributesEnd = 0;  // after the last attribute's closing quote (nameEnd without any)
    std::size_t end = 0;            // after its ">"
    bool selfClosed = false;        // it ends with "/>"
};

StartTag ScanStartTag(std::string_view text, std::size_t open) {
    StartTag tag;
    tag.open = open;
    std::size_t i = open + 1;
    while (i < text.size() && !IsXmlSpace(text[i]) && text[i] != '/' && text[i] != '>') ++i;
    // Example "<c r=\"A1\">": nameEnd falls after "c", attributesEnd after the closing quote of
    // "A1", and end after ">". A quoted value is skipped whole, so a ">" or "/" inside it does not
    // end the tag.
    tag.nameEnd = tag.attributesEnd = i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '>' || c == '/') {
            tag.selfClosed = c == '/';
            tag.end = Found(text.find('>', i)) + 1;
            return tag;
        }
        if (c == '"' || c == '\'') {
            i = Found(text.find(c, i + 1));
            tag.attributesEnd = i + 1;
        }
    }
    throw Error("The XML text ends inside a tag");
}

StartTag ElementStartTag(std::string_view text, pugi::xml_node element) {
    return ScanStartTag(text, NodeOffset(element) - 1);
}

// The "<" of the end tag of an element that is not self-closed.
std::size_t EndTagOpen(std::string_view text, const StartTag& tag) {
    // Counts nested start and end tags from just after the start tag. Comments, CDATA,
    // instructions and declarations are skipped whole, so a "<" inside them is not counted.
    // Example, after "<a>" in "<a><b/><c>x</c></a>": "<b/>" leaves depth at 1, "<c>" raises it to
    // 2, "</c>" lowers it to 1, and "</a>" reaches 0 and is returned.
    std::size_t depth = 1;
    std::size_t i = tag.end;
    for (;;) {
        i = Found(text.find('<', i));
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = Found(text.find("-->", i + 4)) + 3;
        } else if (rest.starts_with("<![CDATA[")) {
            i = Found(text.find("]]>", i + 9)) + 3;
        } else if (rest.starts_with("<?")) {
            i = Found(text.find("?>", i + 2)) + 2;
        } else if (rest.starts_with("<!")) {
            i = Found(text.find('>', i + 2)) + 1;
        } else if (rest.starts_with("</")) {
            if (--depth == 0) return i;
            i = Found(text.find('>', i)) + 1;
        } else {
            const StartTag inner = ScanStartTag(text, i);
            if (!inner.selfClosed) ++depth;
            i = inner.end;
        }
    }
}

// The blanks before the "<" at `open` when they start its line; false when
// something else stands before it on its line.
bool IndentBefore(std::string_view text, std::size_t open, std::string& indent) {
    // "\n  <row" gives "  " and true; "x <row" gives false; a tag at the very start of the text
    // has an empty indent.
    std::size_t k = open;
    while (k > 0 && (text[k - 1] == ' ' || text[k - 1] == '\t')) --k;
    if (k > 0 && text[k - 1] != '\n' && text[k - 1] != '\r') return false;
    indent = std::string(text.substr(k, open - k));
    return true;
}

// The text's first line end; empty when it has none.
std::string LineEnd(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return {};
    if (text[at] == '\n') return "\n";
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

std::string AttributesText(const XmlAttributes& attributes) {
    std::string out;
    for (const auto& [name, value] : attributes) out += " " + name + "=\"" + HtmlEscape(value) + "\"";
    return out;
}

}  // namespace

std::vector<XmlTextEdits::TextPiece> XmlTextEdits::TextPieces(std::size_t begin, std::size_t end) const {
    std::vector<TextPiece> pieces;
    std::size_t i = begin;
    // Splits [begin, end) into the element's own text runs and CDATA sections. Comments,
    // instructions and declarations are dropped, and a child element is skipped whole, its text
    // included.
    while (i < end) {
        const std::string_view rest = text_.substr(i);
        if (text_[i] != '<') {
            const std::size_t next = std::min(Found(text_.find('<', i)), end);
            pieces.push_back({i, next - i, false});
            i = next;
        } else if (rest.starts_with("<![CDATA[")) {
            const std::size_t close = Found(text_.find("]]>", i + 9)) + 3;
            pieces.push_back({i, close - i, true});
            i = close;
        } else if (rest.starts_with("<!--")) {
            i = Found(text_.find("-->", i + 4)) + 3;
        } else if (rest.starts_with("<?")) {
            i = Found(text_.find("?>", i + 2)) + 2;
        } else if (rest.starts_with("<!")) {
            i = Found(text_.find('>', i + 2)) + 1;
        } else {
            const StartTag inner = ScanStartTag(text_, i);
            i = inner.selfClosed ? inner.end : Found(text_.find('>', EndTagOpen(text_, inner))) + 1;
        }
    }
    return pieces;
}

// A CDATA section's content, a text as pugixml read it, or blanks, which
// pugixml drops but other readers keep.
std::string XmlTextEdits::PieceText(pugi::xml_node element, const TextPiece& piece) const {
    if (piece.cdata) return std::string(text_.substr(piece.offset + 9, piece.size - 12));
    // A text that pugixml kept has a node starting at the piece's offset, and its value has
    // references decoded. When no node starts there, the raw bytes are used.
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata &&
            child.offset_debug() == static_cast<std::ptrdiff_t>(piece.offset))
            return child.value();
    return std::string(text_.substr(piece.offset, piece.size));
}

bool XmlTextEdits::HoldsValue(pugi::xml_node element, std::string_view value) const {
    const StartTag tag = ElementStartTag(text_, element);
    // A self-closed element holds only the empty value. Otherwise all pieces are joined, so
    // "a<!--x-->b" holds "ab".
    if (tag.selfClosed) return value.empty();
    std::string whole;
    for (const TextPiece& piece : TextPieces(tag.end, EndTagOpen(text_, tag)))
        whole += PieceText(element, piece);
    return whole == value;
}

void XmlTextEdits::SetValue(pugi::xml_node element, std::string_view value) {
    // Left byte for byte when it holds the value already, character
    // references, CDATA sections and comments included.
    if (HoldsValue(element, value)) return;
    const StartTag tag = ElementStartTag(text_, element);
    const std::string escaped = HtmlEscape(value);
    if (tag.selfClosed) {
        // The "/>" forms the last two bytes of the tag, so "<v/>" becomes "<v>" followed by the
        // escaped value and "</v>".
        Replace(tag.end - 2, 2, ">" + escaped + "</" + element.name() + ">");
        return;
    }
    const std::size_t close = EndTagOpen(text_, tag);
    const std::vector<TextPiece> pieces = TextPieces(tag.end, close);
    if (pieces.empty()) {
        Replace(close, 0, escaped);
        return;
    }
    // The first piece that is not blanks (a CDATA section counts) takes the
    // value, the first of all when every one is blanks; the others go, so
    // the element's whole text is the value.
    const auto blank = [&](const TextPiece& piece) {
        if (piece.cdata) return false;
        const std::string_view bytes = text_.substr(piece.offset, piece.size);
        return std::all_of(bytes.begin(), bytes.end(), IsXmlSpace);
    };
    const auto first =
        std::find_if(pieces.begin(), pieces.end(), [&](const TextPiece& p) { return !blank(p); });
    // Example: with pieces "\n  ", "<![CDATA[x]]>" and "\n", the CDATA section takes the value and
    // both blank runs are removed.
    const TextPiece& kept = first == pieces.end() ? pieces.front() : *first;
    for (const TextPiece& piece : pieces) {
        if (&piece != &kept) {
            Replace(piece.offset, piece.size, {});
        } else if (!piece.cdata || value.empty()) {
            Replace(piece.offset, piece.size, escaped);
        } else {
            // Still a CDATA section; "]]>" is split across two sections, as
            // pugixml writes it.
            std::string cdata(value);
            // Each "]]>" becomes the 15 bytes "]]]]><![CDATA[>", and the search resumes past them.
            // So "a]]>b" is written "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as "a]]>b".
            for (std::size_t at = cdata.find("]]>"); at != std::string::npos; at = cdata.find("]]>", at + 15))
                cdata.replace(at, 3, "]]]]><![CDATA[>");
            Replace(piece.offset, piece.size, "<![CDATA[" + cdata + "]]>");
        }
    }
}

void XmlTextEdits::SetAttributes(pugi::xml_node element, const XmlAttributes& attributes) {
    // Compares in order. The same names and values in the same sequence, with no attribute left
    // over, means no edit at all.
    pugi::xml_attribute a = element.first_attribute();
    bool same = true;
    for (const auto& [name, value] : attributes) {
        if (!a || name != a.name() || value != a.value()) {
            same = false;
            break;
        }
        a = a.next_attribute();
    }
    if (same && !a) return;
    const StartTag tag = ElementStartTag(text_, element);
    // The span from the end of the name to the last closing quote is rewritten, including the
    // blanks before the first attribute; the blanks after the last attribute and the "/>" or ">"
    // stay. Without attributes the span is empty, and the new ones are inserted right after the
    // name.
    Replace(tag.nameEnd, tag.attributesEnd - tag.nameEnd, AttributesText(attributes));
}

void XmlTextEdits::AppendChild(pugi::xml_node parent, std::string_view name, const XmlAttributes& attributes,
                               std::string_view value) {
    std::string element = "<";
    element.append(name).append(AttributesText(attributes));
    if (value.empty()) {
        element += "/>";
    } else {
        element.append(">").append(HtmlEscape(value)).append("</").append(name).append(">");
    }
    appended_.push_back({parent, std::move(element)});
}

void XmlTextEdits::Replace(std::size_t offset, std::size_t size, std::string replacement) {
    edits_.push_back({offset, size, std::move(replacement)});
}

std::string XmlTextEdits::Result() const {
    std::vector<Edit> edits = edits_;
    // The elements appended to one parent go in one piece, in the order asked.
    std::vector<pugi::xml_node> parents;
    for (const Appended& a : appended_)
        if (std::find(parents.begin(), parents.end(), a.parent) == parents.end()) parents.push_back(a.parent);
    const std::string eol = LineEnd(text_);
    for (const pugi::xml_node parent : parents) {
        const StartTag tag = ElementStartTag(text_, parent);
        std::string parentIndent, childIndent;
        // Appended elements go on lines of their own only when the text has a line end and the
        // parent's "<" starts its line. When the parent has an element child, that child decides
        // instead, and its indentation is copied.
        bool lines = !eol.empty() && IndentBefore(text_, tag.open, parentIndent);
        pugi::xml_node last = parent.last_child();
        while (last && last.type() != pugi::node_element) last = last.previous_sibling();
        // With no element child, the new elements go one step deeper than the parent: a tab when
        // the parent's indent holds one, otherwise two spaces.
        if (last)
            lines = !eol.empty() && IndentBefore(text_, NodeOffset(last) - 1, childIndent);
        else
            childIndent = parentIndent + (parentIndent.find('\t') != std::string::npos ? "\t" : "  ");
        std::string block;
        for (const Appended& a : appended_)
            if (a.parent == parent) block += (lines ? eol + childIndent : std::string()) + a.element;
        if (tag.selfClosed) {
            const std::string close =
                (lines ? eol + parentIndent : std::string()) + "</" + parent.name() + ">";
            // A self-closed parent is opened: "<sheetData/>" becomes "<sheetData>", then the
            // block, then "</sheetData>", on its own line at the parent's indent when lines are
            // used.
            edits.push_back({tag.end - 2, 2, ">" + block + close});
        } else {
            // After the last child, before the blanks that lead to the end tag.
            std::size_t at = EndTagOpen(text_, tag);
            while (at > tag.end && IsXmlSpace(text_[at - 1])) --at;
            // Example: in "<r>\n  <c/>\n</r>" the block goes right after "<c/>", so "\n</r>" still
            // follows it.
            edits.push_back({at, 0, block});
        }
    }
    // The sort is stable, so edits at the same offset apply in the order they were recorded, with
    // the appended blocks after those of edits_.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.offset < b.offset; });
    std::string out;
    out.reserve(text_.size() + 256);
    std::size_t at = 0;
    for (const Edit& e : edits) {
        // Two insertions may share an offset. An edit that starts inside the span an earlier one
        // replaced, or that reaches past the text, throws.
        if (e.offset < at || e.offset + e.size > text_.size())
            throw Error("Overlapping changes of an XML text");
        out.append(text_.substr(at, e.offset - at));
        out += e.replacement;
        at = e.offset + e.size;
    }
    out.append(text_.substr(at));
    return out;
}

}  // namespace tv
