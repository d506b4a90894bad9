// The .xlsx workbook file: an Office Open XML package whose workbook part
// lists the sheets (each a worksheet part through the workbook's
// relationships), with text cells in the shared strings part or inline, and
// defined names in the workbook part. Written cells become inline strings or
// numbers; the shared strings part is never rewritten.

#include <algorithm>
#include <cstring>

#include "foundation/column_letters.h"
#include "foundation/number_text.h"
#include "foundation/text_helpers.h"
#include "picking/workbook_file_base.h"
#include "platform/file_bytes.h"

namespace tv {

namespace {

// Member name of the package's content-type list; DeleteSheet, AddSheet and AskFullRecalculation
// add or remove its Override entries so each part listed there matches a part that exists.
constexpr const char* kContentTypes = "[Content_Types].xml";
constexpr const char* kWorksheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kWorksheetRelation =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";

// True when `text` finishes with `end`; the size test comes first so substr never gets a start
// past the end. An empty `end` always matches.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The folder part of a member name with its trailing slash kept, so it can be prefixed directly:
// "xl/workbook.xml" gives "xl/", and a name with no slash gives an empty string (the package
// root).
std::string FolderOf(const std::string& member) {
    const std::size_t slash = member.rfind('/');
    return slash == std::string::npos ? std::string() : member.substr(0, slash + 1);
}

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string RelsOf(const std::string& member) {
    const std::string folder = FolderOf(member);
    return folder + "_rels/" + member.substr(folder.size()) + ".rels";
}

// A relationship target made a member name: absolute targets from the
// package root, relative ones from the source's folder ("../" allowed).
std::string ResolveTarget(const std::string& folder, const std::string& target) {
    if (!target.empty() && target.front() == '/') return target.substr(1);
    std::vector<std::string> parts;
    std::string path = folder + target;
    std::size_t start = 0;
    // Splits on "/" and rebuilds the path, so from folder "xl/worksheets/" the target
    // "../media/a.png" becomes "xl/media/a.png"; a ".." with nothing left to pop is dropped, and
    // empty or "." segments are skipped.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out;
    // Joins the kept segments with single slashes and no leading slash, the form member names
    // take.
    for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
    return out;
}

// The relationship id attribute ("r:id" whatever the prefix).
pugi::xml_attribute RelationId(pugi::xml_node node) {
    // Returns the first attribute whose name ends in ":id", so a workbook that binds the
    // relationships namespace to a prefix other than "r" still works; an empty attribute means the
    // node has none.
    for (pugi::xml_attribute a : node.attributes())
        if (EndsWith(a.name(), ":id")) return a;
    return {};
}

// The name of an element without its namespace prefix.
std::string_view LocalName(pugi::xml_node node) {
    // Only the text after the first colon is compared, so "x:row" and "row" are treated alike.
    std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// First child whose local name matches, or an empty node when none does, which callers test or
// read as empty text.
pugi::xml_node ChildLocal(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node child : node.children())
        if (LocalName(child) == name) return child;
    return {};
}

// The text of a rich or plain string item: its <t> texts, phonetic runs left out.
std::string StringItemText(pugi::xml_node item) {
    std::string text;
    // Only direct <t> children and the <t> of each <r> run are read; every other child, such as a
    // phonetic run, adds nothing. A plain item "<t>ab</t>" gives "ab", and runs "a" and "b" give
    // "ab".
    for (pugi::xml_node child : item.children()) {
        const std::string_view name = LocalName(child);
        if (name == "t") {
            text += child.text().get();
        } else if (name == "r") {
            text += ChildLocal(child, "t").text().get();
        }
    }
    return text;
}

// A sheet name as a formula writes it: quoted when it holds anything but
// letters, digits, "_" and ".", or begins with a digit.
std::string QuotedSheet(const std::string& name) {
    // An empty name, or one starting with a digit such as "3D", is never plain and goes through
    // QuotedSheetName; "Sheet1" stays as it is.
    bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.'))
            plain = false;
    return plain ? name : QuotedSheetName(name);
}

// Where a formula names the sheet: "Name!" not preceded by a character of
// a longer name ("Results!" is not in "OldResults!").
std::vector<std::size_t> SheetMentions(const std::string& text, const std::string& prefix) {
    std::vector<std::size_t> found;
    // Each match is tested on the character just before it: an ASCII letter, digit, "_", ".", or
    // any byte of a multi-byte UTF-8 character means the match sits inside a longer name. For a
    // quoted prefix, a preceding quote means an escaped quote of another name.
    for (std::size_t pos = text.find(prefix); pos != std::string::npos; pos = text.find(prefix, pos + 1)) {
        const char before = pos == 0 ? ' ' : text[pos - 1];
        const bool partOfName = (before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z') ||
                                (before >= '0' && before <= '9') || before == '_' || before == '.' ||
                                (prefix.front() == '\'' && before == '\'') ||
                                static_cast<unsigned char>(before) >= 0x80;
        if (!partOfName) found.push_back(pos);
    }
    return found;
}

std::string ReplaceSheetMentions(std::string text, const std::string& from, const std::string& to) {
    const std::vector<std::size_t> found = SheetMentions(text, from);
    // Replacements go from the last position to the first, because the new name can be longer or
    // shorter than the old one and would otherwise shift the positions still to be replaced.
    for (auto pos = found.rbegin(); pos != found.rend(); ++pos) text.replace(*pos, from.size(), to);
    return text;
}

// Inserts a new element before the first existing child among `later`
// (the elements the schema puts after it), else at the end.
pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name,
                             std::initializer_list<std::string_view> later) {
    // Elements must stay in schema order. The new element goes before the first child whose local
    // name is in `later`, checking children in document order; if no such child exists, it is
    // appended.
    for (pugi::xml_node child : parent.children()) {
        for (std::string_view l : later)
            if (LocalName(child) == l) return parent.insert_child_before(name, child);
    }
    return parent.append_child(name);
}

// One workbook sheet as this back end holds it. `node` and `member` are set by LoadSheets; the row
// index is filled lazily by Worksheet.
struct XlsxSheet {
    pugi::xml_node node;  // the <sheet> of the workbook part
    std::string member;   // the worksheet part; empty for a chart sheet
    // Set once Worksheet has filled `sheetData` and `rows`; LoadSheets builds fresh entries with
    // it false, so rows are indexed again after the sheet list changes.
    bool indexed = false;
    pugi::xml_node sheetData;
    // Row number (from 1) to its <row> element, kept in step with the XML by FindOrAddRow; its
    // ordering lets upper_bound find where a new row goes.
    std::map<std::int32_t, pugi::xml_node> rows;
};

class XlsxWorkbook final : public WorkbookFileBase {
public:
    // Finds the workbook part, loads the shared strings, then lists the sheets; any structural
    // fault raises through Broken, so an object that exists always has at least one sheet.
    XlsxWorkbook(std::string bytes, std::filesystem::path file)
        : WorkbookFileBase(std::move(bytes), std::move(file)) {
        workbook_ = "xl/workbook.xml";
        // "xl/workbook.xml" is only the default; the package root's officeDocument relationship,
        // when there is one, names the real part, and the last match wins.
        pugi::xml_node rels = Xml("_rels/.rels").child("Relationships");
        for (pugi::xml_node rel : rels.children("Relationship"))
            if (EndsWith(rel.attribute("Type").value(), "/officeDocument"))
                workbook_ = ResolveTarget("", rel.attribute("Target").value());
        if (!Xml(workbook_).child("workbook")) Broken("the workbook part has no workbook");
        if (HasMember(RelsOf(workbook_))) {
            for (pugi::xml_node rel :
                 Xml(RelsOf(workbook_)).child("Relationships").children("Relationship")) {
                if (EndsWith(rel.attribute("Type").value(), "/sharedStrings")) {
                    const std::string member =
                        ResolveTarget(FolderOf(workbook_), rel.attribute("Target").value());
                    const pugi::xml_node sst = Xml(member).child("sst");
                    // The items are counted and checked against kWorkbookMaxSharedStrings before
                    // anything is reserved or copied, so an oversized part fails before memory is
                    // committed. Indexes into shared_ follow the <si> order.
                    std::size_t count = 0;
                    for (pugi::xml_node si = sst.child("si"); si; si = si.next_sibling("si")) ++count;
                    if (count > kWorkbookMaxSharedStrings)
                        Broken("the shared strings number more than " +
                               std::to_string(kWorkbookMaxSharedStrings));
                    shared_.reserve(count);
                    for (pugi::xml_node si : sst.children("si")) shared_.push_back(StringItemText(si));
                }
            }
        }
        LoadSheets();
        if (sheets_.empty()) Broken("the workbook has no sheet");
    }

    // Sheets are numbered from 1 for callers; sheets_ holds them from 0.
    int SheetCount() override { return static_cast<int>(sheets_.size()); }
    std::string SheetName(int index) override { return Sheet(index).node.attribute("name").value(); }

    // A row or cell absent from the file reads as empty text, the same as a cell without a value.
    std::string ReadCell(const std::string& reference) override {
        CellAddress address;
        XlsxSheet& sheet = Worksheet(SheetOf(reference, address));
        auto row = sheet.rows.find(address.row);
        if (row == sheet.rows.end()) return {};
        const pugi::xml_node cell = FindCell(row->second, address.column, false);
        return cell ? CellText(cell) : std::string();
    }

    void WriteCell(const std::string& reference, const std::string& text) override {
        CellAddress address;
        XlsxSheet& sheet = Worksheet(SheetOf(reference, address));
        pugi::xml_node row = FindOrAddRow(sheet, address.row);
        pugi::xml_node cell = FindCell(row, address.column, true);
        // The old formula, value and inline string are removed before the new content goes in.
        // Removing a formula sets formulaRemoved_ so AskFullRecalculation also drops the
        // calculation chain. The next sibling is taken first because removal ends the walk from
        // `child`.
        for (pugi::xml_node child = cell.first_child(); child;) {
            const pugi::xml_node next = child.next_sibling();
            const std::string_view name = LocalName(child);
            if (name == "f") formulaRemoved_ = true;
            if (name == "f" || name == "v" || name == "is") cell.remove_child(child);
            child = next;
        }
        // The type attribute is dropped because a number cell carries none and a text cell gets a
        // fresh "inlineStr"; an empty `text` leaves a cell with no value that reads back as empty.
        cell.remove_attribute("t");
        const pugi::xml_node extension = ChildLocal(cell, "extLst");
        // New children go before any <extLst>, which the schema keeps last in a cell.
        auto add = [&](const char* name) {
            return extension ? cell.insert_child_before(name, extension) : cell.append_child(name);
        };
        // "12.5" becomes <v>12.5</v> with no type; "abc" becomes t="inlineStr" with
        // <is><t>abc</t></is>.
        if (IsPlainNumber(text)) {
            add("v").text().set(text.c_str());
        } else if (!text.empty()) {
            cell.append_attribute("t") = "inlineStr";
            pugi::xml_node t = add("is").append_child("t");
            t.text().set(text.c_str());
            // Leading or trailing spaces and line breaks are kept only when xml:space="preserve"
            // is set on the <t>.
            if (text.front() == ' ' || text.back() == ' ' || text.find('\n') != std::string::npos)
                t.append_attribute("xml:space") = "preserve";
        }
        row.remove_attribute("spans");  // an optional hint that may no longer hold
        ExtendDimension(sheet, address);
        MarkChanged(sheet.member);
        AskFullRecalculation();
    }

    // A name local to the active sheet returns as soon as it is seen. Otherwise the first
    // workbook-wide name with no localSheetId is used. localSheetId counts from 0, hence active_ -
    // 1. The result is prefixed with "=", and an unknown name gives an empty string.
    std::string NamedFieldReference(const std::string& name) override {
        pugi::xml_node found;
        for (pugi::xml_node defined :
             Xml(workbook_).child("workbook").child("definedNames").children("definedName")) {
            if (!SameTextIgnoringCase(defined.attribute("name").value(), name)) continue;
            const pugi::xml_attribute local = defined.attribute("localSheetId");
            if (local && local.as_int(-1) == active_ - 1) return "=" + TrimBlanks(defined.text().get());
            if (!local && !found) found = defined;
        }
        return found ? "=" + TrimBlanks(found.text().get()) : std::string();
    }

    void InsertPageBreak(const std::string& reference) override {
        CellAddress address;
        XlsxSheet& sheet = Worksheet(SheetOf(reference, address));
        // The break lists sit beside <sheetData> in the <worksheet> element, which is why the
        // parent is used.
        pugi::xml_node worksheet = sheet.sheetData.parent();
        pugi::xml_node breaks = worksheet.child("rowBreaks");
        if (!breaks)
            breaks =
                InsertInOrder(worksheet, "rowBreaks",
                              {"colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags",
                               "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture",
                               "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"});
        // A break above row r is stored with the row's index from 0.
        const std::int32_t id = address.row - 1;
        // A break already recorded at this row is left as it is, so repeated calls add nothing.
        for (pugi::xml_node brk : breaks.children("brk"))
            if (brk.attribute("id").as_int(-1) == id) return;
        // `max` spans the full column range and `man` marks the break as manual.
        pugi::xml_node brk = breaks.append_child("brk");
        brk.append_attribute("id") = id;
        brk.append_attribute("max") = kSpreadsheetMaxColumns - 1;
        brk.append_attribute("man") = 1;
        // Both counts are computed again over all breaks, not incremented, so they stay right even
        // if the file held wrong values. Prepending `count` last makes it come first.
        const auto count =
            static_cast<int>(std::distance(breaks.children("brk").begin(), breaks.children("brk").end()));
        int manual = 0;
        for (pugi::xml_node b : breaks.children("brk")) manual += b.attribute("man").as_bool() ? 1 : 0;
        breaks.remove_attribute("count");
        breaks.remove_attribute("manualBreakCount");
        breaks.prepend_attribute("manualBreakCount") = manual;
        breaks.prepend_attribute("count") = count;
        MarkChanged(sheet.member);
    }

    void RenameActiveSheet(const std::string& newName) override {
        // RequireActive yields the active sheet's index from 1; CheckNewSheetName gets that index,
        // presumably so the sheet keeping its own name is not counted as a clash.
        const int index = RequireActive();
        CheckNewSheetName(newName, index);
        const std::string oldName = SheetName(index);
        Sheet(index).node.attribute("name").set_value(newName.c_str());
        // Defined names follow the sheet.
        for (pugi::xml_node defined :
             Xml(workbook_).child("workbook").child("definedNames").children("definedName")) {
            std::string text = defined.text().get();
            // Every "Old!" or "'Old Name'!" reference in each defined name is rewritten to the new
            // name in the same quoting form. Other formulas in the worksheets are not touched
            // here.
            text = ReplaceSheetMentions(text, QuotedSheet(oldName) + "!", QuotedSheet(newName) + "!");
            defined.text().set(text.c_str());
        }
        MarkChanged(workbook_);
    }

    void CopyActiveSheet(const std::string& afterName, const std::string& destName) override {
        const int index = RequireActive();
        // A sheet with any relationship is refused. The copied XML would point at relationship ids
        // that the new part, which has no relationships part, does not hold.
        CheckNewSheetName(destName, 0);
        XlsxSheet& source = Worksheet(index);
        if (HasMember(RelsOf(source.member)) &&
            Xml(RelsOf(source.member)).child("Relationships").child("Relationship"))
            NotSupported("Copying a sheet with drawings, tables, comments or links");
        pugi::xml_document copy;
        // The copy is a separate document, so clearing its tab selection leaves the source sheet
        // unchanged.
        copy.reset(Xml(source.member));
        ClearTabSelection(copy);
        // A result of 0 from IndexOfSheetName places the copy after the last sheet.
        const int after = IndexOfSheetName(afterName);
        AddSheet(after == 0 ? SheetCount() : after, destName, SerialiseWorkbookXml(copy));
    }

    void DeleteSheet(int index) override {
        // Called only for its index check, so an out-of-range index raises before anything
        // changes.
        Sheet(index);
        if (SheetCount() == 1) throw SpreadsheetError("The only sheet of a workbook cannot be deleted.");
        const std::string name = SheetName(index);
        pugi::xml_node book = Xml(workbook_).child("workbook");
        // The member and relationship id are read before the <sheet> node is removed, because both
        // are reached through that node.
        const std::string member = sheets_[static_cast<std::size_t>(index - 1)].member;
        const std::string relId = RelationId(Sheet(index).node).value();
        book.child("sheets").remove_child(Sheet(index).node);
        // Names of the sheet go with it; names of later sheets move down.
        if (pugi::xml_node names = book.child("definedNames")) {
            // Example, deleting sheet 2: names local to 0-based sheet 1, or mentioning the sheet's
            // name, are removed; local ids of 2 and above drop by one. An emptied <definedNames>
            // is removed as well.
            for (pugi::xml_node defined = names.child("definedName"); defined;) {
                const pugi::xml_node next = defined.next_sibling("definedName");
                pugi::xml_attribute local = defined.attribute("localSheetId");
                const std::string text = defined.text().get();
                if ((local && local.as_int() == index - 1) ||
                    !SheetMentions(text, QuotedSheet(name) + "!").empty())
                    names.remove_child(defined);
                else if (local && local.as_int() > index - 1)
                    local.set_value(local.as_int() - 1);
                defined = next;
            }
            if (!names.first_child()) book.remove_child(names);
        }
        // SheetCount still counts the deleted sheet here because LoadSheets has not run yet.
        for (pugi::xml_node view : book.child("bookViews").children("workbookView")) {
            if (view.attribute("activeTab").as_int() >= SheetCount() - 1) view.remove_attribute("activeTab");
            if (view.attribute("firstSheet").as_int() >= SheetCount() - 1)
                view.remove_attribute("firstSheet");
        }
        // The workbook's relationship to the deleted part is removed by its id; only the first
        // match is taken out.
        pugi::xml_node rels = Xml(RelsOf(workbook_)).child("Relationships");
        for (pugi::xml_node rel : rels.children("Relationship"))
            if (relId == rel.attribute("Id").value()) {
                rels.remove_child(rel);
                break;
            }
        // A sheet with no worksheet part (empty member) has no part, content-type override or
        // relationships part to remove.
        if (!member.empty()) {
            pugi::xml_node types = Xml(kContentTypes).child("Types");
            for (pugi::xml_node o : types.children("Override"))
                if ("/" + member == o.attribute("PartName").value()) {
                    types.remove_child(o);
                    break;
                }
            // SetRawMember with nullopt takes the member out of the package; the sheet's own
            // relationships part goes as well when it has one.
            SetRawMember(member, std::nullopt);
            if (HasMember(RelsOf(member))) SetRawMember(RelsOf(member), std::nullopt);
            MarkChanged(kContentTypes);
        }
        MarkChanged(workbook_);
        MarkChanged(RelsOf(workbook_));
        // The sheet list is rebuilt from the changed XML, and the active sheet is reset to none
        // (0), so callers must choose again.
        LoadSheets();
        active_ = 0;
    }

    void ImportFirstSheet(const std::string& fileName, const std::string& newName) override {
        CheckNewSheetName(newName, 0);
        const std::filesystem::path path(fileName);
        // The other workbook is read in full as a separate XlsxWorkbook, so it gets the same
        // structural checks as an opened file before its first sheet is taken.
        std::string bytes = ReadWorkbookToImport(path, {".xlsx", ".xlsm"});
        XlsxWorkbook other(std::move(bytes), path);
        AddSheet(SheetCount(), newName, other.PortableFirstSheet());
    }

    // The first worksheet as a part that stands on its own: texts inline,
    // without styles or anything that refers to other parts.
    std::string PortableFirstSheet() {
        // Worksheet(1) raises when the first sheet is a chart sheet, so a workbook whose first
        // sheet is not a worksheet cannot be imported.
        XlsxSheet& sheet = Worksheet(1);
        pugi::xml_document copy;
        copy.reset(Xml(sheet.member));
        pugi::xml_node worksheet = copy.document_element();
        // Each listed element refers to other parts or to styles in the source package, so every
        // occurrence of it is removed from the copy.
        for (const char* name :
             {"drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
              "tableParts", "hyperlinks", "conditionalFormatting", "extLst"})
            while (pugi::xml_node n = worksheet.child(name)) worksheet.remove_child(n);
        if (pugi::xml_node setup = worksheet.child("pageSetup"))
            setup.remove_attribute(RelationId(setup).name());
        // The code name ties the sheet to macros of the source workbook.
        if (pugi::xml_node pr = worksheet.child("sheetPr")) pr.remove_attribute("codeName");
        for (pugi::xml_node col : worksheet.child("cols").children("col")) col.remove_attribute("style");
        for (pugi::xml_node row : worksheet.child("sheetData").children("row")) {
            row.remove_attribute("s");
            row.remove_attribute("customFormat");
            // Style indexes point into the source's styles part, so they are dropped. A
            // shared-string cell is turned into an inline string with the text resolved through
            // this workbook's shared_, because the target keeps its own shared strings part
            // unchanged.
            for (pugi::xml_node cell : row.children("c")) {
                cell.remove_attribute("s");
                if (std::string_view(cell.attribute("t").value()) != "s") continue;
                const std::string text = CellText(cell);
                cell.remove_child(cell.child("v"));
                cell.attribute("t").set_value("inlineStr");
                cell.append_child("is").append_child("t").text().set(text.c_str());
            }
        }
        ClearTabSelection(copy);
        return SerialiseWorkbookXml(copy);
    }

private:
    // Every structural fault in the file raises UnreadableWorkbookError with the file's name and a
    // description of what is wrong.
    [[noreturn]] void Broken(const std::string& what) const {
        throw UnreadableWorkbookError(FileName(), what);
    }

    void LoadSheets() {
        // Only relationships of the worksheet type are collected; a <sheet> whose id matches none
        // keeps an empty member.
        std::map<std::string, std::string> targets;  // relationship id -> worksheet part
        if (HasMember(RelsOf(workbook_)))
            for (pugi::xml_node rel : Xml(RelsOf(workbook_)).child("Relationships").children("Relationship"))
                if (EndsWith(rel.attribute("Type").value(), "/worksheet"))
                    targets[rel.attribute("Id").value()] =
                        ResolveTarget(FolderOf(workbook_), rel.attribute("Target").value());
        sheets_.clear();
        for (pugi::xml_node node : Xml(workbook_).child("workbook").child("sheets").children("sheet")) {
            XlsxSheet sheet;
            sheet.node = node;
            auto target = targets.find(RelationId(node).value());
            if (target != targets.end()) sheet.member = target->second;
            sheets_.push_back(std::move(sheet));
        }
    }

    // CheckSheetIndex raises for an index outside 1..SheetCount, so the vector access below always
    // stays in range.
    XlsxSheet& Sheet(int index) {
        CheckSheetIndex(index);
        return sheets_[static_cast<std::size_t>(index - 1)];
    }

    // The sheet with its rows indexed by number.
    XlsxSheet& Worksheet(int index) {
        XlsxSheet& sheet = Sheet(index);
        if (sheet.member.empty())
            throw SpreadsheetError("The sheet \"" + SheetName(index) + "\" is not a worksheet.");
        if (sheet.indexed) return sheet;
        sheet.sheetData = Xml(sheet.member).child("worksheet").child("sheetData");
        if (!sheet.sheetData) Broken("the sheet \"" + SheetName(index) + "\" has no cell data");
        // Example: rows with r="3", then none, then none get the numbers 3, 4, 5, and the missing
        // numbers are written into the XML so later lookups and saves agree.
        std::int32_t previous = 0;
        for (pugi::xml_node row : sheet.sheetData.children("row")) {
            std::int32_t number = row.attribute("r").as_int(0);
            if (!row.attribute("r")) {
                // Rows may leave their number to their place.
                number = previous + 1;
                row.append_attribute("r") = number;
            }
            // Numbers outside 1..kSpreadsheetMaxRows make the whole sheet unreadable instead of
            // being skipped; a duplicate number keeps its first row in the index because emplace
            // does not replace.
            if (number < 1 || number > kSpreadsheetMaxRows)
                Broken("the sheet \"" + SheetName(index) + "\" has a row numbered " +
                       row.attribute("r").value());
            sheet.rows.emplace(number, row);
            previous = number;
        }
        sheet.indexed = true;
        return sheet;
    }

    pugi::xml_node FindOrAddRow(XlsxSheet& sheet, std::int32_t number) {
        auto found = sheet.rows.find(number);
        if (found != sheet.rows.end()) return found->second;
        // The new row goes before the first row with a higher number, else at the end, so
        // <sheetData> stays sorted and the index stays in step.
        auto next = sheet.rows.upper_bound(number);
        pugi::xml_node row = next == sheet.rows.end()
                                 ? sheet.sheetData.append_child("row")
                                 : sheet.sheetData.insert_child_before("row", next->second);
        row.append_attribute("r") = number;
        sheet.rows.emplace(number, row);
        return row;
    }

    // The cell of the row at the column; with `create` a new cell is put in
    // its place among the others.
    pugi::xml_node FindCell(pugi::xml_node row, std::int32_t column, bool create) {
        const std::int32_t rowNumber = row.attribute("r").as_int();
        std::int32_t previous = 0;
        // Cells with a missing or unreadable r take the column after the previous cell and get
        // that address written back. Example: cells B2 and an unnamed one give columns 2 and 3.
        // The walk stops at the first cell past `column`, where a new cell is inserted to keep
        // column order.
        for (pugi::xml_node cell : row.children("c")) {
            std::int32_t at = previous + 1;
            if (const std::optional<CellAddress> a = ParseCellAddress(cell.attribute("r").value()))
                at = a->column;
            else
                cell.remove_attribute("r");
            if (!cell.attribute("r")) cell.append_attribute("r") = CellName(at, rowNumber).c_str();
            if (at == column) return cell;
            if (at > column) {
                if (!create) return {};
                pugi::xml_node added = row.insert_child_before("c", cell);
                added.append_attribute("r") = CellName(column, rowNumber).c_str();
                return added;
            }
            previous = at;
        }
        // Without `create` a missing cell gives an empty node; with it the cell is appended after
        // every existing cell of the row.
        if (!create) return {};
        pugi::xml_node added = row.append_child("c");
        added.append_attribute("r") = CellName(column, rowNumber).c_str();
        return added;
    }

    std::string CellText(pugi::xml_node cell) const {
        // Cells marked "inlineStr" are read from <is>, "s" through shared_, and "b" as TRUE or
        // FALSE. Untyped or "n" values that parse as numbers go through double_vers_texte; any
        // other value is returned as written.
        const std::string_view type = cell.attribute("t").value();
        if (type == "inlineStr") return StringItemText(cell.child("is"));
        const pugi::xml_node value = cell.child("v");
        if (!value) return {};
        const std::string text = value.text().get();
        if (type == "s") {
            // An index that does not parse gives -1, so it fails the range check like an index
            // past the end and raises for that cell only.
            const std::int32_t index = texte_vers_entier_def(TrimBlanks(text), -1);
            if (index < 0 || static_cast<std::size_t>(index) >= shared_.size())
                throw SpreadsheetError("The cell " + std::string(cell.attribute("r").value()) +
                                       " refers to a text the workbook does not hold.");
            return shared_[static_cast<std::size_t>(index)];
        }
        if (type == "b") return text == "1" ? "TRUE" : "FALSE";
        if (type.empty() || type == "n") {
            int code = 0;
            const double number = texte_vers_double(text, code, true, 0.0);
            if (code == 0) return double_vers_texte(number);
        }
        return text;
    }

    void ExtendDimension(XlsxSheet& sheet, const CellAddress& cell) {
        pugi::xml_node dimension = sheet.sheetData.parent().child("dimension");
        if (!dimension) return;
        // A reference without a colon is a single cell and serves as both corners. An unreadable
        // reference is replaced by the written cell alone.
        const std::string ref = dimension.attribute("ref").value();
        const std::size_t colon = ref.find(':');
        const std::optional<CellAddress> from = ParseCellAddress(ref.substr(0, colon));
        const std::optional<CellAddress> to =
            colon == std::string::npos ? from : ParseCellAddress(ref.substr(colon + 1));
        CellAddress first = cell;
        CellAddress last = cell;
        // True when the written cell is the only cell in the sheet; then the old reference (often
        // "A1" for an empty sheet) is ignored. Writing C3 there gives "C3", not "A1:C3".
        const bool wasEmpty = sheet.rows.size() == 1 && sheet.rows.begin()->first == cell.row &&
                              !sheet.rows.begin()->second.child("c").next_sibling("c");  // "A1"
        // Otherwise the range grows to cover the cell: "B2:D5" with a write to A7 becomes "A2:D7".
        if (from && to && !wasEmpty) {
            first.column = std::min(from->column, cell.column);
            first.row = std::min(from->row, cell.row);
            last.column = std::max(to->column, cell.column);
            last.row = std::max(to->row, cell.row);
        }
        std::string text = CellName(first.column, first.row);
        if (first.column != last.column || first.row != last.row)
            text += ":" + CellName(last.column, last.row);
        if (!dimension.attribute("ref")) dimension.append_attribute("ref");
        dimension.attribute("ref").set_value(text.c_str());
    }

    // Formulas that use the written cells are recomputed when the workbook
    // opens; a removed formula also drops the calculation chain, which
    // Excel rebuilds (a chain naming a cell without formula is damage).
    void AskFullRecalculation() {
        pugi::xml_node book = Xml(workbook_).child("workbook");
        pugi::xml_node calc = book.child("calcPr");
        if (!calc)
            calc =
                InsertInOrder(book, "calcPr",
                              {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes",
                               "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"});
        // The flag is added once and never removed, so later writes change nothing here and mark
        // nothing.
        if (!calc.attribute("fullCalcOnLoad")) {
            calc.append_attribute("fullCalcOnLoad") = "1";
            MarkChanged(workbook_);
        }
        // The chain is dropped at most once per workbook object, together with its relationship
        // and content-type override; its part is removed only if it exists.
        if (formulaRemoved_ && !chainDropped_) {
            chainDropped_ = true;
            pugi::xml_node rels = Xml(RelsOf(workbook_)).child("Relationships");
            for (pugi::xml_node rel : rels.children("Relationship")) {
                if (!EndsWith(rel.attribute("Type").value(), "/calcChain")) continue;
                const std::string member =
                    ResolveTarget(FolderOf(workbook_), rel.attribute("Target").value());
                rels.remove_child(rel);
                MarkChanged(RelsOf(workbook_));
                if (HasMember(member)) SetRawMember(member, std::nullopt);
                pugi::xml_node types = Xml(kContentTypes).child("Types");
                for (pugi::xml_node o : types.children("Override"))
                    if ("/" + member == o.attribute("PartName").value()) {
                        types.remove_child(o);
                        MarkChanged(kContentTypes);
                        break;
                    }
                break;
            }
        }
    }

    // Only the copy's own <sheetView> elements are touched; it stays selected only if the copy is
    // itself the active tab.
    void ClearTabSelection(pugi::xml_document& sheet) {
        for (pugi::xml_node view : sheet.document_element().child("sheetViews").children("sheetView"))
            view.remove_attribute("tabSelected");
    }

    // A new worksheet part with the given content, listed at position
    // `after` (the number of sheets before it).
    void AddSheet(int after, const std::string& name, const std::string& content) {
        const std::string folder = FolderOf(workbook_);
        std::string member;
        // The first free "sheetK.xml" in the workbook's worksheets folder, and the first unused
        // "rIdK" among the workbook's relationships, are taken.
        for (int k = 1;; ++k) {
            member = folder + "worksheets/sheet" + std::to_string(k) + ".xml";
            if (!HasMember(member)) break;
        }
        pugi::xml_node rels = Xml(RelsOf(workbook_)).child("Relationships");
        std::string relId;
        for (int k = 1;; ++k) {
            relId = "rId" + std::to_string(k);
            bool used = false;
            for (pugi::xml_node rel : rels.children("Relationship"))
                used |= relId == rel.attribute("Id").value();
            if (!used) break;
        }
        pugi::xml_node rel = rels.append_child("Relationship");
        rel.append_attribute("Id") = relId.c_str();
        rel.append_attribute("Type") = kWorksheetRelation;
        rel.append_attribute("Target") = member.substr(folder.size()).c_str();
        pugi::xml_node types = Xml(kContentTypes).child("Types");
        pugi::xml_node override = types.append_child("Override");
        override.append_attribute("PartName") = ("/" + member).c_str();
        override.append_attribute("ContentType") = kWorksheetContentType;

        pugi::xml_node book = Xml(workbook_).child("workbook");
        pugi::xml_node list = book.child("sheets");
        // The new sheetId is one more than the highest in use. The id attribute copies the prefix
        // the existing <sheet> elements use, so it matches their namespace binding.
        int sheetId = 0;
        std::string idName = "r:id";
        for (pugi::xml_node s : list.children("sheet")) {
            sheetId = std::max(sheetId, s.attribute("sheetId").as_int());
            if (RelationId(s)) idName = RelationId(s).name();
        }
        // Example: `after` 2 puts the new <sheet> before the current third sheet, or at the end
        // when there are only two.
        pugi::xml_node before = after < SheetCount() ? Sheet(after + 1).node : pugi::xml_node();
        pugi::xml_node node = before ? list.insert_child_before("sheet", before) : list.append_child("sheet");
        node.append_attribute("name") = name.c_str();
        node.append_attribute("sheetId") = sheetId + 1;
        node.append_attribute(idName.c_str()) = relId.c_str();
        // The new sheet takes 0-based position `after`, so names local to that sheet or a later
        // one move up by one.
        for (pugi::xml_node defined : book.child("definedNames").children("definedName")) {
            pugi::xml_attribute local = defined.attribute("localSheetId");
            if (local && local.as_int() >= after) local.set_value(local.as_int() + 1);
        }
        AddXml(member, content);
        MarkChanged(workbook_);
        MarkChanged(RelsOf(workbook_));
        MarkChanged(kContentTypes);
        // The active sheet keeps pointing at the same sheet: an active sheet 3 with `after` 2
        // becomes 4.
        const int keep = active_;
        LoadSheets();
        active_ = keep > after ? keep + 1 : keep;
    }

    // The workbook part's member name, fixed by the constructor.
    std::string workbook_;
    // Shared string texts in <si> order, read once when the workbook is opened; cell values of
    // type "s" index into it.
    std::vector<std::string> shared_;
    std::vector<XlsxSheet> sheets_;
    // Set by WriteCell when it removes a formula; AskFullRecalculation reads it.
    bool formulaRemoved_ = false;
    // Keeps the calculation chain from being searched and removed more than once.
    bool chainDropped_ = false;
};

}  // namespace

// Builds the .xlsx workbook over bytes already in memory; `file` is the path the saved workbook is
// written to.
std::unique_ptr<SpreadsheetBackend> OpenXlsxBytes(std::string bytes, const std::filesystem::path& file) {
    return std::make_unique<XlsxWorkbook>(std::move(bytes), file);
}

}  // namespace tv
