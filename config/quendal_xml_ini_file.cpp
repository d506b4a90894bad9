#include "config/quendal_xml_ini_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>

#include "config/settings_key_path.h"
#include "config/settings_store_errors.h"
#include "config/settings_value_text.h"
#include "config/settings_xml_encoding.h"
#include "config/xml_document_text.h"
#include "config/zlib_stream.h"
#include "foundation/errors.h"
#include "foundation/logger.h"
#include "foundation/text_helpers.h"
#include "platform/atomic_file.h"

namespace {

constexpr const char* kKey = "Key";
constexpr const char* kValue = "Value";
// Their numbers in the name index (made with the tags in this order).
constexpr std::size_t kKeyTag = 0;
constexpr std::size_t kValueTag = 1;
constexpr const char* kName = "Name";
constexpr const char* kVal = "Val";

// True when `node` is `ancestor` or lies below it.
bool IsWithin(pugi::xml_node node, pugi::xml_node ancestor) {
    for (; node; node = node.parent())
        if (node == ancestor) return true;
    return false;
}

// Gives `node` the attribute `name` = `text`, as its last attribute. pugixml
// reports a lack of memory only through its results: false then, and the
// node keeps the value it had.
bool SetLastAttribute(pugi::xml_node node, const char* name, const char* text) {
    pugi::xml_attribute old = node.attribute(name);
    if (old && !old.next_attribute()) return old.set_value(text);
    // The new one is made before the old one goes, so a failure loses nothing.
    pugi::xml_attribute added = node.append_attribute(name);
    if (!added.set_value(text)) {
        if (added) node.remove_attribute(added);
        return false;
    }
    if (old) node.remove_attribute(old);
    return true;
}

// True when `copy` holds everything `source` holds: a copy pugixml has no
// memory for silently lacks nodes, attributes or texts.
bool CopyIsComplete(pugi::xml_node source, pugi::xml_node copy) {
    const auto same = [](const char* a, const char* b) { return std::strcmp(a, b) == 0; };
    const pugi::xml_node top = source;
    for (;;) {
        if (!copy || source.type() != copy.type() || !same(source.name(), copy.name()) ||
            !same(source.value(), copy.value()))
            return false;
        pugi::xml_attribute a = source.first_attribute(), b = copy.first_attribute();
        for (; a && b; a = a.next_attribute(), b = b.next_attribute())
            if (!same(a.name(), b.name()) || !same(a.value(), b.value())) return false;
        if (a || b) return false;
        // The next node in document order, in step on both sides.
        if (source.first_child()) {
            source = source.first_child();
            copy = copy.first_child();
            continue;
        }
        if (copy.first_child()) return false;
        while (source != top && !source.next_sibling()) {
            if (copy.next_sibling()) return false;
            source = source.parent();
            copy = copy.parent();
        }
        if (source == top) return true;
        source = source.next_sibling();
        copy = copy.next_sibling();
    }
}

// Copies the values and keys of `source` into `target`: a value replaces the
// "Val" of a same-named value, a key merges into a same-named key. False when
// memory ran out and some of it is missing.
bool MergeKey(tv::XmlChildIndex& index, pugi::xml_node target, pugi::xml_node source) {
    bool complete = true;
    for (pugi::xml_node child : source.children()) {
        const std::string_view tag = child.name();
        const char* name = child.attribute(kName).value();
        if (tag == kValue) {
            if (pugi::xml_node existing = index.Find(target, kValueTag, name)) {
                if (pugi::xml_attribute val = child.attribute(kVal))
                    complete = SetLastAttribute(existing, kVal, val.value()) && complete;
                else
                    existing.remove_attribute(kVal);
                continue;
            }
        } else if (tag == kKey) {
            if (pugi::xml_node existing = index.Find(target, kKeyTag, name)) {
                complete = MergeKey(index, existing, child) && complete;
                continue;
            }
        }
        const pugi::xml_node copy = target.append_copy(child);
        if (!CopyIsComplete(child, copy)) {
            if (copy) target.remove_child(copy);
            complete = false;
            continue;
        }
        if (tag == kValue) index.Added(target, kValueTag, copy);
        if (tag == kKey) index.Added(target, kKeyTag, copy);
    }
    return complete;
}

// Far above any real settings file (a large one holds some 10^5 values at a
// depth under 10): beyond them a file is refused with a clear error, so a
// small hostile file cannot make a tree of gigabytes or a save text growing
// with the square of its depth.
constexpr std::uint64_t kMaxSettingsFileBytes = std::uint64_t{512} << 20;
constexpr std::size_t kMaxSettingsElements = 4'000'000;
constexpr int kMaxSettingsDepth = 256;

// Where the node begins in the text parsed, when pugixml can tell.
std::optional<std::uint64_t> NodeOffset(pugi::xml_node node) {
    const std::ptrdiff_t at = node.offset_debug();
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
}

// The byte of the n-th (from 0) occurrence of `byte` in `text`.
std::uint64_t NthByteOffset(std::string_view text, char byte, std::size_t n) {
    std::size_t at = text.find(byte);
    for (; n > 0 && at != std::string_view::npos; --n) at = text.find(byte, at + 1);
    return at == std::string_view::npos ? text.size() : at;
}

// Raises SettingsFormatError when an element lies deeper than the limit.
// (Each step asks the tree once: a large file holds millions of nodes.)
void CheckSettingsTree(const pugi::xml_document& doc, const std::string& source) {
    int depth = 0;
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (depth >= kMaxSettingsDepth && node.type() == pugi::node_element)
            throw tv::SettingsFormatError(
                "Settings file nests keys deeper than " + std::to_string(kMaxSettingsDepth) + " levels",
                source, NodeOffset(node));
        if (const pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        pugi::xml_node next = node.next_sibling();
        while (!next) {
            node = node.parent();
            --depth;
            if (node == doc) return;
            next = node.next_sibling();
        }
        node = next;
    }
}

// How many times `byte` occurs in `text`: counted in blocks a byte-wide
// counter cannot overflow in, which the compiler turns into vector compares
// and adds (a count kept in 64 bits would widen every lane).
std::size_t CountByte(std::string_view text, char byte) {
    constexpr std::size_t kBlock = 128;
    std::size_t count = 0;
    std::size_t i = 0;
    for (; text.size() - i >= kBlock; i += kBlock) {
        unsigned char block = 0;
        for (std::size_t k = 0; k < kBlock; ++k)
            block = static_cast<unsigned char>(block + (text[i + k] == byte));
        count += block;
    }
    for (; i < text.size(); ++i) count += text[i] == byte;
    return count;
}

std::string UpperExtension(const std::string& path) {
    return tv::UpperAscii(std::filesystem::path(path).extension().string());
}

}  // namespace

t_QuendalXMLIniFile::t_QuendalXMLIniFile(std::string p_param)
    : t_QuendalIniFile(std::move(p_param)), f_childIndex{kKey, kValue} {
    f_root = f_XMLDoc.append_child("TWCnf");
    f_CurrentKey = Root();
}

pugi::xml_node t_QuendalXMLIniFile::ResolveKey(std::string_view path, pugi::xml_node start, bool create) {
    if (path.empty()) return start;
    const pugi::xml_node_struct* const from =
        path[0] == '\\' ? f_root.internal_object() : start.internal_object();
    if (!from) return WalkKeyPath(path, start, create);
    if (pugi::xml_node_struct* const known = f_resolved.Find(from, path)) return pugi::xml_node(known);
    const pugi::xml_node key = WalkKeyPath(path, start, create);
    if (key) f_resolved.Remember(from, path, key.internal_object());
    return key;
}

void t_QuendalXMLIniFile::RemovingNode(pugi::xml_node parent, pugi::xml_node child) {
    f_childIndex.Removing(parent, child);
    // Only keys are on paths: a value removed leaves every path as it was.
    if (std::string_view(child.name()) != kValue) f_resolved.Clear();
}

pugi::xml_node t_QuendalXMLIniFile::WalkKeyPath(std::string_view path, pugi::xml_node start, bool create) {
    for (;;) {
        if (path.empty()) return start;
        if (path[0] == '\\') {
            // A leading "\" restarts at the root, also in the middle of a path ("A\\B").
            start = Root();
            path.remove_prefix(1);
            continue;
        }
        if (!start) return {};
        const std::size_t cut = path.find('\\');
        const std::string_view head = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
        if (!create) {
            start = f_childIndex.Find(start, kKeyTag, head);
            if (!start) return {};
            continue;
        }
        tv::XmlChildIndex::Place place;
        pugi::xml_node child = f_childIndex.Find(start, kKeyTag, head, place);
        if (!child) {
            child = start.append_child(kKey);
            // Up to a NUL, as a C string of the name would hold it.
            if (!child.append_attribute(kName).set_value(head.data(),
                                                         std::min(head.size(), head.find('\0')))) {
                // Out of memory: no nameless key is left, and the write
                // that wanted it is lost.
                if (child) start.remove_child(child);
                f_changeLost = true;
                return {};
            }
            f_childIndex.Added(start, kKeyTag, child, place);
            f_modified = true;
        }
        start = child;
    }
}

pugi::xml_node t_QuendalXMLIniFile::FindValue(pugi::xml_node key, std::string_view name) {
    return f_childIndex.Find(key, kValueTag, name);
}

bool t_QuendalXMLIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
    const pugi::xml_node value = FindValue(ResolveKey(Section, f_CurrentKey, false), Ident);
    if (!value) return Default;
    return tv::ParseBooleanText(value.attribute(kVal).value());
}

int t_QuendalXMLIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
    const pugi::xml_node value = FindValue(ResolveKey(Section, f_CurrentKey, false), Ident);
    if (!value) return Default;
    const pugi::xml_attribute val = value.attribute(kVal);
    if (!val) return 0;
    const tv::IntegerText parsed = tv::ParseIntegerText(val.value());
    switch (parsed.kind) {
        case tv::IntegerTextKind::Integer:
            return parsed.value;
        case tv::IntegerTextKind::OutOfRange:
            return Default;  // never its low 32 bits
        case tv::IntegerTextKind::NotInteger:
            break;
    }
    return -1;
}

std::string t_QuendalXMLIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                            const std::string& Default) {
    const pugi::xml_node value = FindValue(ResolveKey(Section, f_CurrentKey, false), Ident);
    if (!value) return Default;
    return value.attribute(kVal).value();
}

void t_QuendalXMLIniFile::WriteValueText(const std::string& Section, const std::string& Ident,
                                         const std::string& text) {
    pugi::xml_node key = ResolveKey(Section, f_CurrentKey, true);
    if (!key) return;  // after a failed OpenKey: dropped, never written into the root
    tv::XmlChildIndex::Place place;
    pugi::xml_node value = f_childIndex.Find(key, kValueTag, Ident, place);
    // Out of memory, the tree stays as it was and the save is refused: a
    // file written now would lack this value, or hold it empty.
    if (!value) {
        value = key.append_child(kValue);
        if (!value.append_attribute(kName).set_value(Ident.c_str()) ||
            !value.append_attribute(kVal).set_value(text.c_str())) {
            if (value) key.remove_child(value);
            f_changeLost = true;
            return;
        }
        f_childIndex.Added(key, kValueTag, value, place);
    } else if (!SetLastAttribute(value, kVal, text.c_str())) {
        f_changeLost = true;
        return;
    }
    f_modified = true;
}

void t_QuendalXMLIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteValueText(Section, Ident, Value ? "-1" : "0");
}

void t_QuendalXMLIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
    WriteValueText(Section, Ident, std::to_string(Value));
}

void t_QuendalXMLIniFile::WriteString(const std::string& Section, const std::string& Ident,
                                      const std::string& Value) {
    WriteValueText(Section, Ident, Value);
}

bool t_QuendalXMLIniFile::OpenKey(const std::string& Key, bool CanCreate) {
    f_CurrentKey = ResolveKey(Key, Root(), CanCreate);
    return static_cast<bool>(f_CurrentKey);
}

void t_QuendalXMLIniFile::CloseKey() {
    f_CurrentKey = Root();
}

void t_QuendalXMLIniFile::GetKeyNames(std::vector<std::string>& Strings) {
    if (!f_CurrentKey) return;
    for (pugi::xml_node key : f_CurrentKey.children(kKey))
        if (*key.attribute(kName).value() != '\0') Strings.emplace_back(key.attribute(kName).value());
}

void t_QuendalXMLIniFile::GetValueNames(std::vector<std::string>& Strings) {
    if (!f_CurrentKey) return;
    for (pugi::xml_node value : f_CurrentKey.children(kValue))
        if (*value.attribute(kName).value() != '\0') Strings.emplace_back(value.attribute(kName).value());
}

bool t_QuendalXMLIniFile::KeyExists(const std::string& Key) {
    return static_cast<bool>(ResolveKey(Key, f_CurrentKey, false));
}

void t_QuendalXMLIniFile::EraseSection(const std::string& Section) {
    const auto [parentPath, last] = tv::SplitKeyPathAtLast(Section);
    const pugi::xml_node key = f_childIndex.Find(ResolveKey(parentPath, f_CurrentKey, false), kKeyTag, last);
    if (!key) return;
    // Removing the open key (or a key above it) leaves no open key.
    if (IsWithin(f_CurrentKey, key)) f_CurrentKey = pugi::xml_node();
    RemovingNode(key.parent(), key);
    key.parent().remove_child(key);
    f_modified = true;
}

bool t_QuendalXMLIniFile::DeleteValue(const std::string& Name) {
    const pugi::xml_node value = FindValue(f_CurrentKey, Name);
    if (!value) return false;
    RemovingNode(f_CurrentKey, value);
    f_CurrentKey.remove_child(value);
    f_modified = true;
    return true;
}

void t_QuendalXMLIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
    const pugi::xml_node key = f_childIndex.Find(ResolveKey(Section, f_CurrentKey, false), kKeyTag, Ident);
    if (!key) return;
    if (IsWithin(f_CurrentKey, key)) f_CurrentKey = pugi::xml_node();
    RemovingNode(key.parent(), key);
    key.parent().remove_child(key);
    f_modified = true;
}

void t_QuendalXMLIniFile::MoveKey(const std::string& OldName, const std::string& NewName, bool Delete) {
    const pugi::xml_node source = ResolveKey(OldName, f_CurrentKey, false);
    if (!source || source == Root()) return;
    const auto [parentPath, last] = tv::SplitKeyPathAtLast(NewName);
    if (last.empty()) return;
    // Copy first: the destination may be created inside the source. A copy
    // cut short by a lack of memory moves nothing, and the source stays.
    pugi::xml_document copy;
    if (!CopyIsComplete(source, copy.append_copy(source))) {
        f_changeLost = true;
        return;
    }
    pugi::xml_node parent = ResolveKey(parentPath, f_CurrentKey, true);
    if (!parent) return;
    pugi::xml_node target = f_childIndex.Find(parent, kKeyTag, last);
    f_modified = true;
    if (target) {
        if (!MergeKey(f_childIndex, target, copy.first_child())) {
            f_changeLost = true;
            return;
        }
    } else {
        target = parent.append_copy(copy.first_child());
        // Named before the index hears of it: it is the last child, so an
        // earlier key of that name would stay first (none was found above).
        if (!CopyIsComplete(copy.first_child(), target) || !target.attribute(kName).set_value(last.c_str())) {
            if (target) parent.remove_child(target);
            f_changeLost = true;
            return;
        }
        f_childIndex.Added(parent, kKeyTag, target);
    }
    // A destination inside the source would go with it: keep the source then.
    if (Delete && !IsWithin(target, source)) {
        if (IsWithin(f_CurrentKey, source)) f_CurrentKey = pugi::xml_node();
        RemovingNode(source.parent(), source);
        source.parent().remove_child(source);
    }
}

void t_QuendalXMLIniFile::WriteToTextFile(const std::string& p_filename) {
    std::string out;
    const auto visit = [&](const auto& self, pugi::xml_node node, int depth) -> void {
        out += std::to_string(depth);
        out.append(static_cast<std::size_t>(depth + 1) * 3, ' ');
        out += node.name();
        for (pugi::xml_attribute a : node.attributes()) {
            out += ' ';
            out += a.name();
            out += '=';
            out += a.value();
        }
        out += "\r\n";
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) self(self, child, depth + 1);
    };
    if (Root()) visit(visit, Root(), 0);
    try {
        tv::WriteFileAtomically(p_filename, out);
    } catch (const tv::FileWriteError& e) {
        Logger()->Error("t_QuendalXMLIniFile", e.what());
        throw EFCreateError(e.what());
    }
}

bool t_QuendalXMLIniFile::IsZipped() const {
    return UpperExtension(f_param) == ".ZIP";
}

void t_QuendalXMLIniFile::LoadFromBytes(std::string bytes, const std::string& source) {
    const tv::SettingsXmlText text = tv::PrepareSettingsXml(std::move(bytes), source);
    // Every element takes a "<": counting them bounds the tree before it is built.
    if (CountByte(text.bytes, '<') > kMaxSettingsElements)
        throw tv::SettingsFormatError(
            "Settings file holds more than " + std::to_string(kMaxSettingsElements) + " elements", source,
            NthByteOffset(text.bytes, '<', kMaxSettingsElements));
    pugi::xml_document fresh;
    // Fragment mode keeps text outside the root, so that stray text and a
    // second root element are refused rather than silently dropped.
    const pugi::xml_parse_result result = fresh.load_buffer(
        text.bytes.data(), text.bytes.size(), pugi::parse_default | pugi::parse_fragment, text.encoding);
    if (!result) {
        throw tv::SettingsFormatError(
            std::string("Settings file is not well-formed XML: ") + result.description(), source,
            static_cast<std::uint64_t>(result.offset));
    }
    CheckSettingsTree(fresh, source);
    const pugi::xml_node first = fresh.first_child();
    if (!first || first.type() != pugi::node_element || first.next_sibling()) {
        // The node that is not the one root element (the end of an empty file).
        const pugi::xml_node stray =
            !first || first.type() != pugi::node_element ? first : first.next_sibling();
        throw tv::SettingsFormatError(
            "Settings file is not well-formed XML: it must hold exactly one root element", source,
            stray ? NodeOffset(stray) : std::optional<std::uint64_t>(text.bytes.size()));
    }
    f_childIndex.Clear();
    f_resolved.Clear();
    f_XMLDoc = std::move(fresh);
    f_changeLost = false;
    f_root = f_XMLDoc.document_element();
    f_textSizeHint = text.bytes.size() + text.bytes.size() / 8;
    f_CurrentKey = Root();
}

void t_QuendalXMLIniFile::LoadData() {
    std::error_code ec;
    if (!std::filesystem::exists(f_param, ec)) return;
    // One read of the whole file; a path to something else than a regular
    // file, or a file beyond any real settings file, is refused.
    std::string bytes = tv::ReadFileBytesOrRaise(f_param, kMaxSettingsFileBytes);
    if (IsZipped()) {
        std::vector<std::uint8_t> buffer(bytes.begin(), bytes.end());
        try {
            ZLibDecompressStreamInPlace(buffer);
        } catch (const tv::ZlibError& e) {
            throw tv::ZlibError(std::string("Settings file: ") + e.what(), f_param, e.Offset());
        }
        bytes.assign(buffer.begin(), buffer.end());
    }
    LoadFromBytes(std::move(bytes), f_param);
}

namespace {

constexpr unsigned kSaveFlags = pugi::format_indent | pugi::format_no_declaration;
constexpr const char* kSaveIndent = "  ";
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

}  // namespace

std::string t_QuendalXMLIniFile::SerializedText() const {
    std::string text = tv::XmlDocumentText(f_XMLDoc, kSaveIndent, kSaveFlags, kDeclaration, f_textSizeHint);
    f_textSizeHint = text.size() + text.size() / 8;
    return text;
}

void t_QuendalXMLIniFile::SaveData() {
    if (f_changeLost) {
        // The tree lacks a change it was asked for: the previous file stays.
        const std::string message = "Cannot create file \"" + f_param + "\": out of memory";
        Logger()->Error("t_QuendalXMLIniFile", "Settings not saved: " + message);
        throw EFCreateError(message);
    }
    try {
        if (IsZipped()) {
            std::vector<std::uint8_t> buffer;
            {
                const std::string bytes = SerializedText();
                buffer.assign(bytes.begin(), bytes.end());
            }
            ZLibCompressStreamInPlace(buffer);
            tv::WriteFileAtomically(
                f_param, std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
        } else {
            // Streamed into the temporary file: the text is never held whole.
            tv::WriteFileAtomically(f_param, [this](const tv::ByteSink& sink) {
                tv::WriteXmlDocument(f_XMLDoc, kSaveIndent, kSaveFlags, kDeclaration, sink);
            });
        }
    } catch (const std::bad_alloc&) {
        // Never a partial file: the previous one stays and the failure is raised.
        const std::string message = "Cannot create file \"" + f_param + "\": out of memory";
        Logger()->Error("t_QuendalXMLIniFile", "Settings not saved: " + message);
        throw EFCreateError(message);
    } catch (const tv::FileWriteError& e) {
        // The previous file is intact; the failure is logged and raised, never swallowed.
        Logger()->Error("t_QuendalXMLIniFile", std::string("Settings not saved: ") + e.what());
        throw EFCreateError(e.what());
    }
}
