/*
 * Holds what the .xlsx and .ods back ends share: choosing and finding sheets, XML parts parsed on
 * demand, and the save. Xml reads a part through ReadMember, which prefers pending bytes in raw_
 * over the archive, checks the node bound, parses the part in place and caches the tree in docs_.
 * MarkChanged and AddXml put trees in changed_, and SetRawMember puts bytes or a removal in raw_;
 * AddXml and SetRawMember each cancel the other's entry for that member. Save merges both into one
 * change map, rewrites the archive, checks that the new bytes open as an archive, writes the file
 * and only then adopts them.
 */
#include "picking/workbook_file_base.h"

#include <cmath>
#include <sstream>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "platform/atomic_file.h"
#include "platform/file_bytes.h"

namespace tv {

namespace {

// parse_eol turns "\r\n" and a lone "\r" into "\n" in the tree, so a part serialised again has
// "\n" line ends throughout. parse_ws_pcdata_single keeps a blank text only when it is its
// element's sole child.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                   pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                                   pugi::parse_ws_pcdata_single;

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

// With parse_escapes the parse decodes references by writing into the buffer itself, so after this
// call `text` no longer holds the part's original XML.
pugi::xml_parse_result ParseWorkbookXml(pugi::xml_document& doc, std::string& text) {
    return doc.load_buffer_inplace(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
}

std::string SerialiseWorkbookXml(const pugi::xml_document& doc) {
    StringWriter writer;
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.text;
}

std::uint64_t XmlNodeBound(std::string_view text) {
    if (text.empty()) return 0;
    // Text before the first "<" counts as one text. Example "<a x=\"1\">hi</a>": the "<" of <a>
    // counts 1, the "=" 1 and the ">" before "h" 1, while "</a>" and the final ">" count nothing,
    // giving 3: the element, its attribute and its text.
    std::uint64_t count = text.front() == '<' ? 0 : 1;
    const std::size_t n = text.size();
    // A "=" or ">" inside a text or a value also counts, as do blanks between tags that pugixml
    // may drop, so the count can exceed the nodes actually built.
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '=')
            ++count;
        else if (c == '<' && (i + 1 == n || text[i + 1] != '/'))
            ++count;
        else if (c == '>' && i + 1 < n && text[i + 1] != '<')
            ++count;
    }
    return count;
}

bool IsPlainNumber(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-') ++i;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        return i > start;
    };
    // The grammar refuses ".5", "1.", "+1", "1e" and any surrounding blank before any conversion;
    // "-12.5e+3" passes it.
    if (!digits()) return false;
    if (i < n && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return false;
    }
    if (i != n) return false;
    int code = 0;
    const double value = texte_vers_double(text, code, false, 0.0);
    return code == 0 && std::isfinite(value);
}

// archive_ is declared before file_, so it is built from the parameter `file`, because file_ does
// not exist yet. A file that is not a zip archive or is too large throws here, and no back end is
// made.
WorkbookFileBase::WorkbookFileBase(std::string bytes, std::filesystem::path file)
    : archive_(std::move(bytes), file.string()), file_(std::move(file)), fileName_(file_.string()) {}

std::string WorkbookFileBase::DocumentName() {
    return file_.filename().string();
}

void WorkbookFileBase::CheckSheetIndex(int index) {
    if (index < 1 || index > SheetCount())
        throw SpreadsheetError("The workbook has no sheet " + std::to_string(index) + ".");
}

int WorkbookFileBase::RequireActive() const {
    if (active_ == 0) throw SpreadsheetError("No sheet is selected.");
    return active_;
}

void WorkbookFileBase::SelectSheet(int index) {
    CheckSheetIndex(index);
    active_ = index;
}

// Declared [[noreturn]], which lets the overrides below that return double end without a return
// statement.
void WorkbookFileBase::NotSupported(const std::string& what) const {
    throw SpreadsheetNotSupportedError(what + " is not supported without LibreOffice.");
}

void WorkbookFileBase::SetFontColor(const std::string&, std::uint32_t) {
    NotSupported("Font colour");
}
void WorkbookFileBase::SetFontStyle(const std::string&, bool, bool, bool, std::uint32_t) {
    NotSupported("Font style");
}
double WorkbookFileBase::RangeHeightPoints(const std::string&) {
    NotSupported("Range height");
}
double WorkbookFileBase::RangeWidthPoints(const std::string&) {
    NotSupported("Range width");
}
void WorkbookFileBase::SelectCell(const std::string&) {
    NotSupported("Cell selection");
}
void WorkbookFileBase::PasteClipboard(const std::string&) {
    NotSupported("Pasting");
}
void WorkbookFileBase::RunMacro(const std::string&) {
    NotSupported("Running a macro");
}

// A part is read and parsed at most once. ParsedPart sits on the heap, so moving it into docs_
// leaves in place the text the tree refers to.
pugi::xml_document& WorkbookFileBase::Xml(const std::string& member) {
    auto found = docs_.find(member);
    if (found != docs_.end()) return found->second->doc;
    auto part = std::make_unique<ParsedPart>();
    part->text = ReadMember(member);
    // Counted before the tree is built, which takes some 64 bytes for each:
    // the parts of a workbook hold a bounded number of nodes between them.
    nodes_ += XmlNodeBound(part->text);
    // nodes_ adds up the bounds of every part parsed so far, so many moderate parts are refused
    // together, just as one huge part is.
    if (nodes_ > kWorkbookMaxNodes)
        throw UnreadableWorkbookError(fileName_, "its parts hold more than " +
                                                     std::to_string(kWorkbookMaxNodes) +
                                                     " elements, attributes and texts");
    const pugi::xml_parse_result parsed = ParseWorkbookXml(part->doc, part->text);
    // The offset passed on is the byte within this part's text where pugixml stopped, not a byte
    // of the workbook file.
    if (!parsed)
        throw UnreadableWorkbookError(fileName_,
                                      "the part \"" + member + "\" is broken (" + parsed.description() + ")",
                                      static_cast<std::uint64_t>(parsed.offset));
    return docs_.emplace(member, std::move(part)).first->second->doc;
}

// The parse result is not checked, and this text does not count towards nodes_. Assigning
// docs_[member] destroys any tree that Xml returned earlier for the member, so a reference to that
// tree must not be kept across this call.
pugi::xml_document& WorkbookFileBase::AddXml(const std::string& member, std::string text) {
    auto part = std::make_unique<ParsedPart>();
    part->text = std::move(text);
    ParseWorkbookXml(part->doc, part->text);
    raw_.erase(member);
    changed_.insert(member);
    return (docs_[member] = std::move(part))->doc;
}

// A pending entry in raw_ decides on its own: bytes mean the member is present, and a removal
// means it is absent even when the archive still holds it.
bool WorkbookFileBase::HasMember(const std::string& member) const {
    auto raw = raw_.find(member);
    if (raw != raw_.end()) return raw->second.has_value();
    return docs_.count(member) > 0 || archive_.Has(member);
}

std::string WorkbookFileBase::ReadMember(const std::string& member) const {
    auto raw = raw_.find(member);
    // Parsed trees are not consulted here. A part edited through Xml reads as the archive holds it
    // until Save, and a part created only by AddXml is reported missing by the archive.
    if (raw != raw_.end() && raw->second) return *raw->second;
    if (raw != raw_.end()) throw FileFormatError("The workbook has no part \"" + member + "\".", fileName_);
    return archive_.Read(member);
}

// Dropping the cached tree and its changed mark lets these bytes reach the save. A later Xml call
// then parses these bytes, or throws after a removal.
void WorkbookFileBase::SetRawMember(const std::string& member, std::optional<std::string> bytes) {
    docs_.erase(member);
    changed_.erase(member);
    raw_[member] = std::move(bytes);
}

int WorkbookFileBase::IndexOfSheetName(const std::string& name) {
    const int count = SheetCount();
    for (int i = 1; i <= count; ++i)
        if (SameTextIgnoringCase(SheetName(i), name)) return i;
    return 0;
}

// A reference whose prefix names a sheet resolves through IndexOfSheetName. One without a prefix
// gives active_ when a sheet is selected, otherwise 1, provided the workbook has any sheet.
int WorkbookFileBase::SheetOf(const std::string& reference, CellAddress& address) {
    const std::optional<CellAddress> parsed = ParseCellAddress(reference);
    if (!parsed) throw SpreadsheetError("\"" + reference + "\" is not a cell reference.");
    address = *parsed;
    if (!address.sheet.empty()) {
        const int index = IndexOfSheetName(address.sheet);
        if (index == 0) throw SpreadsheetError("The workbook has no sheet named \"" + address.sheet + "\".");
        return index;
    }
    if (active_ > 0) return active_;
    if (SheetCount() == 0) throw SpreadsheetError("The workbook has no sheet.");
    return 1;
}

std::string WorkbookFileBase::ReadWorkbookToImport(const std::filesystem::path& path,
                                                   std::initializer_list<const char*> extensions) {
    bool known = false;
    for (const char* extension : extensions)
        known = known || SameTextIgnoringCase(path.extension().string(), extension);
    if (!known)
        throw SpreadsheetError("Only the first sheet of another " + std::string(*extensions.begin()) +
                               " workbook can be imported into \"" + DocumentName() + "\".");
    try {
        return ReadFileBytes(path, kWorkbookMaxFileBytes);
    } catch (const FileReadError& error) {
        throw SpreadsheetError(error.what());
    }
}

void WorkbookFileBase::CheckNewSheetName(const std::string& name, int except) {
    if (name.empty() || name.size() > 31 || name.find_first_of("[]:*?/\\") != std::string::npos ||
        name.front() == '\'' || name.back() == '\'')
        throw SpreadsheetError("\"" + name + "\" cannot be the name of a sheet.");
    const int existing = IndexOfSheetName(name);
    // A name must have 1 to 31 bytes. `except` lets a sheet keep its own name, so renaming sheet 2
    // from "data" to "Data" with except 2 passes, even though the lookup ignores case.
    if (existing != 0 && existing != except)
        throw SpreadsheetError("The workbook already has a sheet named \"" + name + "\".");
}

void WorkbookFileBase::Save() {
    // Raw entries go in first. A member that is also marked changed then ends up with its
    // serialised tree.
    std::map<std::string, std::optional<std::string>> changes = raw_;
    for (const std::string& member : changed_) changes[member] = SerialiseWorkbookXml(docs_.at(member)->doc);
    std::string bytes = archive_.Rewritten(changes);
    // The new content must read again before it replaces the user's file.
    WorkbookArchive written(bytes, fileName_);
    // Carrying the inflated byte count over keeps the bound running across saves instead of
    // starting again at zero.
    written.CountReadsOf(archive_);
    // archive_ and the pending sets change only after the file is written, so if writing throws,
    // the changes stay pending against the old archive. The trees in docs_ are kept and go on
    // serving Xml.
    WriteFileAtomically(file_, bytes);
    archive_ = std::move(written);
    changed_.clear();
    raw_.clear();
}

std::unique_ptr<SpreadsheetBackend> OpenWorkbookBytes(std::string p_bytes, bool p_isOds,
                                                      const std::filesystem::path& p_file) {
    if (p_isOds) return OpenOdsBytes(std::move(p_bytes), p_file);
    return OpenXlsxBytes(std::move(p_bytes), p_file);
}

std::unique_ptr<SpreadsheetBackend> OpenWorkbookFile(const std::filesystem::path& p_file) {
    const std::string extension = p_file.extension().string();
    if (SameTextIgnoringCase(extension, ".xls"))
        throw SpreadsheetError("\"" + p_file.filename().string() +
                               "\" is a legacy Excel 97-2003 workbook (.xls), which this program does not "
                               "write. Save it as an .xlsx workbook and export again.");
    const bool ods = SameTextIgnoringCase(extension, ".ods");
    if (!ods && !SameTextIgnoringCase(extension, ".xlsx") && !SameTextIgnoringCase(extension, ".xlsm"))
        throw SpreadsheetError("\"" + p_file.filename().string() +
                               "\" is not an Excel (.xlsx) or OpenDocument (.ods) workbook.");
    std::error_code ec;
    // With the error_code overload, a failing status check counts as a missing file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(p_file, ec))
        throw SpreadsheetError("The workbook \"" + p_file.string() + "\" does not exist.");
    std::string bytes;
    try {
        bytes = ReadFileBytes(p_file, kWorkbookMaxFileBytes);
    } catch (const FileReadError& error) {
        throw SpreadsheetError(error.what());
    }
    return OpenWorkbookBytes(std::move(bytes), ods, p_file);
}

}  // namespace tv
