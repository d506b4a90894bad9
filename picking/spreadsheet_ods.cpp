// The .ods workbook file: an OpenDocument package whose content part holds
// the sheets as table:table elements. Rows and cells come in runs
// (table:number-rows-repeated, table:number-columns-repeated); a cell written
// inside a run splits it into the part before, the cell and the part after.
// Named ranges are the spreadsheet's table:named-range elements.

#include <algorithm>

#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "picking/workbook_file_base.h"
#include "platform/file_bytes.h"

namespace tv {

namespace {

// The package part that holds the sheets; every edit marks this part as changed.
constexpr const char* kContent = "content.xml";

std::string_view Name(pugi::xml_node node) {
    return node.name();
}

bool IsRowContainer(pugi::xml_node node) {
    const std::string_view name = Name(node);
    return name == "table:table-header-rows" || name == "table:table-row-group" || name == "table:table-rows";
}

bool IsCell(pugi::xml_node node) {
    return Name(node) == "table:table-cell" || Name(node) == "table:covered-table-cell";
}

// The repeat count of a run, at least 1 and never beyond the largest sheet.
std::int64_t Repeat(pugi::xml_node node, const char* attribute) {
    // Both row and column repeats are clamped to kSpreadsheetMaxRows. A missing or zero attribute
    // reads as 1.
    const long long n = node.attribute(attribute).as_llong(1);
    return std::clamp<long long>(n, 1, kSpreadsheetMaxRows);
}

void SetRepeat(pugi::xml_node node, const char* attribute, std::int64_t n) {
    // A count of 1 is the default, so the attribute is dropped rather than written as 1.
    node.remove_attribute(attribute);
    if (n > 1) node.append_attribute(attribute) = static_cast<long long>(n);
}

// The text of a paragraph: spans and links read through, text:s as blanks,
// tabs and line breaks as themselves; notes and annotations left out.
// Nesting deeper than any real paragraph is not read (the recursion stays bounded).
constexpr int kMaxNesting = 64;

void AppendParagraphText(pugi::xml_node node, std::string& out, int depth = 0) {
    if (depth > kMaxNesting) return;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
            continue;
        }
        const std::string_view name = Name(child);
        if (name == "text:s") {
            // The count of a text:s element is clamped between 1 and 1000 blanks, so a huge or
            // negative text:c cannot blow up the string.
            out.append(static_cast<std::size_t>(std::clamp(child.attribute("text:c").as_int(1), 1, 1000)),
                       ' ');
        } else if (name == "text:tab") {
            out += '\t';
        } else if (name == "text:line-break") {
            out += '\n';
        } else if (name != "office:annotation" && name != "text:note") {
            AppendParagraphText(child, out, depth + 1);
        }
    }
}

// The run (of `runAttribute` repeats) holding position `index` among the
// `items` elements: split so that position is a run of its own.
pugi::xml_node SplitRun(pugi::xml_node run, std::int64_t offset, const char* runAttribute) {
    // For example, a run of 5 with offset 2 becomes a copy repeated 2 times, this node with no
    // repeat, and a copy repeated 2 times. The copies carry the run's children, so the surrounding
    // cells keep their contents.
    const std::int64_t count = Repeat(run, runAttribute);
    if (count == 1) return run;
    pugi::xml_node parent = run.parent();
    if (offset > 0) {
        pugi::xml_node before = parent.insert_copy_before(run, run);
        SetRepeat(before, runAttribute, offset);
    }
    if (offset + 1 < count) {
        pugi::xml_node after = parent.insert_copy_after(run, run);
        SetRepeat(after, runAttribute, count - offset - 1);
    }
    SetRepeat(run, runAttribute, 1);
    return run;
}

// A sheet name as an OpenDocument range address writes it.
std::string OdsQuotedSheet(const std::string& name) {
    // A name is left unquoted only when it is non-empty and made of ASCII letters, digits and
    // underscores. Anything else goes through QuotedSheetName.
    bool plain = !name.empty();
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            plain = false;
    return plain ? name : QuotedSheetName(name);
}

// "$Sheet1.$B$3" (or "'My sheet'.B3") as the defined name of a workbook
// gives it: "=Sheet1!$B$3". Ranges keep their first cell's sheet prefix.
std::string ExcelFormOfAddress(std::string address) {
    // Worked example: "$Sheet1.$A$1:.$B$2" loses its leading "$", splits at the first dot outside
    // quotes, drops the second sheet prefix, and gives "=Sheet1!$A$1:$B$2".
    if (!address.empty() && address.front() == '$') address.erase(0, 1);
    bool quoted = false;
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < address.size(); ++i) {
        // A dot inside a quoted sheet name, as in "'a.b'.C1", does not end the sheet part.
        if (address[i] == '\'') quoted = !quoted;
        if (address[i] == '.' && !quoted) {
            dot = i;
            break;
        }
    }
    // An address with no sheet part keeps its text unchanged after the "=".
    if (dot == std::string::npos) return "=" + address;
    std::string cell = address.substr(dot + 1);
    // A range "A1:.B2" keeps the first cell only when the second names the sheet again.
    const std::size_t colon = cell.find(':');
    if (colon != std::string::npos) {
        std::string second = cell.substr(colon + 1);
        const std::size_t dot2 = second.rfind('.');
        if (dot2 != std::string::npos) second = second.substr(dot2 + 1);
        cell = cell.substr(0, colon) + ":" + second;
    }
    return "=" + address.substr(0, dot) + "!" + cell;
}

class OdsWorkbook final : public WorkbookFileBase {
public:
    OdsWorkbook(std::string bytes, std::filesystem::path file)
        : WorkbookFileBase(std::move(bytes), std::move(file)) {
        // Every sheet operation below works on the tables under this office:spreadsheet node.
        spreadsheet_ =
            Xml(kContent).child("office:document-content").child("office:body").child("office:spreadsheet");
        // A package without this path, or with no table, is refused with UnreadableWorkbookError
        // rather than opened empty.
        if (!spreadsheet_) Broken("it holds no spreadsheet");
        LoadSheets();
        if (tables_.empty()) Broken("the spreadsheet has no sheet");
    }

    int SheetCount() override { return static_cast<int>(tables_.size()); }
    // Sheet indexes start at 1, and Table checks the range.
    std::string SheetName(int index) override { return Table(index).attribute("table:name").value(); }

    std::string ReadCell(const std::string& reference) override {
        CellAddress address;
        const pugi::xml_node table = Table(SheetOf(reference, address));
        std::int64_t offset = 0;
        // The offset found for the row is overwritten by the cell lookup; only the cell's offset
        // would matter, and neither is used.
        const pugi::xml_node row = FindRun(RowRuns(table), address.row, "table:number-rows-repeated", offset);
        // Rows and cells past the end of the stored runs read as empty text.
        if (!row) return {};
        const pugi::xml_node cell =
            FindRun(CellRuns(row), address.column, "table:number-columns-repeated", offset);
        return cell ? CellText(cell) : std::string();
    }

    void WriteCell(const std::string& reference, const std::string& text) override {
        CellAddress address;
        pugi::xml_node table = Table(SheetOf(reference, address));
        pugi::xml_node row =
            RunAt(table, RowRuns(table), address.row, "table:table-row", "table:number-rows-repeated");
        pugi::xml_node cell =
            RunAt(row, CellRuns(row), address.column, "table:table-cell", "table:number-columns-repeated");
        if (Name(cell) == "table:covered-table-cell")
            throw SpreadsheetError("The cell " + CellName(address.column, address.row) +
                                   " lies under a merged cell and cannot be written.");
        // Every earlier value, type and formula is cleared first, so the new text fully replaces
        // the cell's old content.
        for (const char* attribute : {"office:value-type", "office:value", "office:date-value",
                                      "office:time-value", "office:boolean-value", "office:string-value",
                                      "office:currency", "table:formula", "calcext:value-type"})
            cell.remove_attribute(attribute);
        for (pugi::xml_node child = cell.first_child(); child;) {
            const pugi::xml_node next = child.next_sibling();
            // Annotations are kept, while paragraphs and any other children are removed.
            if (Name(child) != "office:annotation") cell.remove_child(child);
            child = next;
        }
        // Empty text leaves the cell with no value type, which reads back as empty.
        if (!text.empty()) {
            // A text that IsPlainNumber accepts is stored as a float value, with its text as the
            // office:value, and is also shown as a paragraph.
            const bool number = IsPlainNumber(text);
            cell.append_attribute("office:value-type") = number ? "float" : "string";
            if (number) cell.append_attribute("office:value") = text.c_str();
            // Line breaks of the text become paragraphs; runs of blanks text:s.
            std::size_t start = 0;
            while (true) {
                const std::size_t end = text.find('\n', start);
                // For example, "a\nb" gives two text:p elements, "a" and "b". A trailing newline
                // adds an empty paragraph.
                AppendParagraph(cell.append_child("text:p"),
                                text.substr(start, end == std::string::npos ? end : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
        MarkChanged(kContent);
    }

    std::string NamedFieldReference(const std::string& name) override {
        // Matching is case-insensitive and the first match wins. An unknown name gives an empty
        // string.
        for (pugi::xml_node range :
             spreadsheet_.child("table:named-expressions").children("table:named-range"))
            if (SameTextIgnoringCase(range.attribute("table:name").value(), name))
                return ExcelFormOfAddress(range.attribute("table:cell-range-address").value());
        return {};
    }

    void InsertPageBreak(const std::string&) override {
        // Page breaks are refused for this format through NotSupported.
        NotSupported("A page break in an OpenDocument workbook");
    }

    void RenameActiveSheet(const std::string& newName) override {
        const int index = RequireActive();
        CheckNewSheetName(newName, index);
        const std::string oldName = SheetName(index);
        Table(index).attribute("table:name").set_value(newName.c_str());
        // The sheet node stays the same, so tables_ needs no reload. Only the named-range
        // addresses that name the old sheet are rewritten.
        RenameInRanges(oldName, newName);
        MarkChanged(kContent);
    }

    void CopyActiveSheet(const std::string& afterName, const std::string& destName) override {
        const int index = RequireActive();
        CheckNewSheetName(destName, 0);
        const int after = IndexOfSheetName(afterName);
        const pugi::xml_node source = Table(index);
        // If afterName is not found, IndexOfSheetName gives 0 and the copy goes after the last
        // sheet.
        const pugi::xml_node place = Table(after == 0 ? SheetCount() : after);
        pugi::xml_node copy = spreadsheet_.insert_copy_after(source, place);
        copy.attribute("table:name").set_value(destName.c_str());
        const int keep = active_;
        // tables_ holds the nodes in document order, so it must be reloaded after the insert.
        LoadSheets();
        // The active sheet keeps pointing at the same table. For example, with 3 sheets, sheet 3
        // active and the copy placed after sheet 1, the copy becomes sheet 2 and the active index
        // moves to 4.
        active_ = keep > (after == 0 ? SheetCount() - 1 : after) ? keep + 1 : keep;
        MarkChanged(kContent);
    }

    void DeleteSheet(int index) override {
        // Table checks the index before the only-sheet rule is tested.
        pugi::xml_node table = Table(index);
        if (SheetCount() == 1) throw SpreadsheetError("The only sheet of a workbook cannot be deleted.");
        const std::string name = SheetName(index);
        spreadsheet_.remove_child(table);
        // Named ranges of the deleted sheet go with it.
        pugi::xml_node names = spreadsheet_.child("table:named-expressions");
        for (pugi::xml_node range = names.child("table:named-range"); range;) {
            const pugi::xml_node next = range.next_sibling("table:named-range");
            const std::string address = range.attribute("table:cell-range-address").value();
            // A range is removed when its address contains the sheet's name written as in an
            // address, followed by a dot.
            if (address.find(OdsQuotedSheet(name) + ".") != std::string::npos) names.remove_child(range);
            range = next;
        }
        LoadSheets();
        // After a deletion the active index is reset to 0 rather than kept.
        active_ = 0;
        MarkChanged(kContent);
    }

    void ImportFirstSheet(const std::string& fileName, const std::string& newName) override {
        CheckNewSheetName(newName, 0);
        const std::filesystem::path path(fileName);
        // Only .ods files are imported. The other file is fully parsed, so a broken file throws
        // before anything is copied.
        std::string bytes = ReadWorkbookToImport(path, {".ods"});
        OdsWorkbook other(std::move(bytes), path);
        // The first sheet of the other workbook is copied after this workbook's last sheet.
        pugi::xml_node copy = spreadsheet_.insert_copy_after(other.Table(1), Table(SheetCount()));
        copy.attribute("table:name").set_value(newName.c_str());
        // The other workbook's styles are not this one's: cells take the defaults.
        StripStyles(copy);
        LoadSheets();
        MarkChanged(kContent);
    }

private:
    [[noreturn]] void Broken(const std::string& what) const {
        // Every unreadable-structure case ends here and never returns.
        throw UnreadableWorkbookError(FileName(), what);
    }

    void LoadSheets() {
        // Table() indexes this cache, so every insertion or removal of a table element must be
        // followed by a reload.
        tables_.clear();
        for (pugi::xml_node table : spreadsheet_.children("table:table")) tables_.push_back(table);
    }

    pugi::xml_node Table(int index) {
        CheckSheetIndex(index);
        // The index is 1-based and must be checked first, since index 0 would underflow.
        return tables_[static_cast<std::size_t>(index - 1)];
    }

    // The row runs of a table in order, through header rows and groups.
    static void CollectRows(pugi::xml_node parent, std::vector<pugi::xml_node>& rows, int depth = 0) {
        // Rows nested in header rows, row groups and row lists are collected in document order.
        // The depth bound stops runaway nesting.
        if (depth > kMaxNesting) return;
        for (pugi::xml_node child : parent.children()) {
            if (Name(child) == "table:table-row")
                rows.push_back(child);
            else if (IsRowContainer(child))
                CollectRows(child, rows, depth + 1);
        }
    }
    static std::vector<pugi::xml_node> RowRuns(pugi::xml_node table) {
        std::vector<pugi::xml_node> rows;
        CollectRows(table, rows);
        return rows;
    }
    static std::vector<pugi::xml_node> CellRuns(pugi::xml_node row) {
        std::vector<pugi::xml_node> cells;
        for (pugi::xml_node child : row.children())
            if (IsCell(child)) cells.push_back(child);
        return cells;
    }

    // The run covering position `index` (from 1), its offset within the run.
    static pugi::xml_node FindRun(const std::vector<pugi::xml_node>& runs, std::int64_t index,
                                  const char* attribute, std::int64_t& offset) {
        // For example, runs of 3 and 1 with index 4: the first covers positions 1 to 3, the second
        // covers 4 with offset 0. An index past every run gives a null node.
        std::int64_t first = 1;
        for (pugi::xml_node run : runs) {
            const std::int64_t count = Repeat(run, attribute);
            if (index < first + count) {
                offset = index - first;
                return run;
            }
            first += count;
        }
        return {};
    }

    // The element at position `index`, split out of its run, or appended
    // (after an empty run filling the gap) when the table or row is shorter.
    pugi::xml_node RunAt(pugi::xml_node parent, const std::vector<pugi::xml_node>& runs, std::int64_t index,
                         const char* element, const char* attribute) {
        std::int64_t offset = 0;
        if (pugi::xml_node run = FindRun(runs, index, attribute, offset))
            return SplitRun(run, offset, attribute);
        // The length is the number of positions the existing runs cover.
        std::int64_t length = 0;
        for (pugi::xml_node run : runs) length += Repeat(run, attribute);
        pugi::xml_node last = runs.empty() ? pugi::xml_node() : runs.back();
        // New elements go into the container of the last run, which may be a row group, so they
        // follow it in order.
        pugi::xml_node container = last ? last.parent() : parent;
        auto add = [&](pugi::xml_node after) {
            if (after) return container.insert_child_after(element, after);
            // The first row of a table goes after its column descriptions.
            pugi::xml_node lastColumn;
            // Only the last of these leading children matters: the new element goes right after
            // it, or first in the container when there is none.
            for (pugi::xml_node child : container.children())
                if (std::string_view(child.name()).rfind("table:table-column", 0) == 0 ||
                    Name(child) == "table:table-source" || Name(child) == "table:scenario" ||
                    Name(child) == "office:forms" || Name(child) == "table:shapes" ||
                    Name(child) == "table:title" || Name(child) == "table:desc")
                    lastColumn = child;
            return lastColumn ? container.insert_child_after(element, lastColumn)
                              : container.prepend_child(element);
        };
        // For example, with 3 rows stored and index 7, a gap repeated 3 times covers rows 4 to 6,
        // and the new row becomes row 7. A gap row gets one empty cell.
        if (index - length > 1) {
            pugi::xml_node gap = add(last);
            SetRepeat(gap, attribute, index - length - 1);
            if (std::string_view(element) == "table:table-row") gap.append_child("table:table-cell");
            last = gap;
        }
        // The new element has no repeat attribute, so it covers exactly one position.
        return add(last);
    }

    static void AppendParagraph(pugi::xml_node paragraph, const std::string& line) {
        std::string pending;
        std::size_t i = 0;
        while (i < line.size()) {
            // Blanks after the first, tabs: kept with text:s and text:tab.
            if (line[i] == '\t' || (line[i] == ' ' && (i == 0 || line[i - 1] == ' '))) {
                if (!pending.empty()) paragraph.append_child(pugi::node_pcdata).set_value(pending.c_str());
                pending.clear();
                if (line[i] == '\t') {
                    paragraph.append_child("text:tab");
                    ++i;
                    continue;
                }
                std::size_t n = 0;
                while (i < line.size() && line[i] == ' ') ++n, ++i;
                pugi::xml_node s = paragraph.append_child("text:s");
                if (n > 1) s.append_attribute("text:c") = static_cast<unsigned>(n);
                continue;
            }
            pending.push_back(line[i++]);
        }
        if (!pending.empty()) paragraph.append_child(pugi::node_pcdata).set_value(pending.c_str());
    }

    static std::string CellText(pugi::xml_node cell) {
        std::string text;
        bool first = true;
        bool anyParagraph = false;
        for (pugi::xml_node p : cell.children()) {
            if (Name(p) != "text:p" && Name(p) != "text:h") continue;
            // Paragraphs and headings are joined with a newline, the reverse of how WriteCell
            // splits lines.
            if (!first) text += '\n';
            AppendParagraphText(p, text);
            first = false;
            anyParagraph = true;
        }
        if (anyParagraph) return text;
        // A cell with no paragraph falls back to its typed value attribute.
        const std::string_view type = cell.attribute("office:value-type").value();
        if (type == "string") return cell.attribute("office:string-value").value();
        if (type == "boolean")
            return std::string_view(cell.attribute("office:boolean-value").value()) == "true" ? "TRUE"
                                                                                              : "FALSE";
        if (type == "date") return cell.attribute("office:date-value").value();
        if (type == "time") return cell.attribute("office:time-value").value();
        if (!type.empty()) {
            int code = 0;
            const double number = texte_vers_double(cell.attribute("office:value").value(), code, true, 0.0);
            // A numeric value that parses is rewritten in the program's number text. One that does
            // not parse is returned exactly as stored.
            if (code == 0) return double_vers_texte(number);
            return cell.attribute("office:value").value();
        }
        // A cell with no paragraph and no value type reads as empty.
        return {};
    }

    void RenameInRanges(const std::string& oldName, const std::string& newName) {
        for (pugi::xml_node range :
             spreadsheet_.child("table:named-expressions").children("table:named-range")) {
            pugi::xml_attribute address = range.attribute("table:cell-range-address");
            std::string text = address.value();
            const std::string from = OdsQuotedSheet(oldName) + ".";
            const std::string to = OdsQuotedSheet(newName) + ".";
            // Every occurrence is replaced. The search resumes after the inserted text, so a new
            // name that contains the old one is not replaced again.
            for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
                text.replace(pos, from.size(), to);
            address.set_value(text.c_str());
        }
    }

    static void StripStyles(pugi::xml_node table) {
        struct Stripper : pugi::xml_tree_walker {
            bool for_each(pugi::xml_node& node) override {
                node.remove_attribute("table:style-name");
                node.remove_attribute("table:default-cell-style-name");
                node.remove_attribute("text:style-name");
                // Returning true keeps the walk going through the whole subtree.
                return true;
            }
        } stripper;
        // traverse visits only the descendants, so the table's own style is removed separately.
        table.remove_attribute("table:style-name");
        table.traverse(stripper);
    }

    pugi::xml_node spreadsheet_;
    std::vector<pugi::xml_node> tables_;
};

}  // namespace

// Construction parses the bytes at once, so a broken package throws here rather than on first use.
std::unique_ptr<SpreadsheetBackend> OpenOdsBytes(std::string bytes, const std::filesystem::path& file) {
    return std::make_unique<OdsWorkbook>(std::move(bytes), file);
}

}  // namespace tv
