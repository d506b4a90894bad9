#pragma once
// What the .xlsx and .ods back ends share: the archive, its XML parts parsed
// on demand and serialised again on save when changed, the current sheet,
// the atomic save, and the operations a workbook file cannot carry out.

#include <pugixml.hpp>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "picking/cell_references.h"
#include "picking/spreadsheet_workbook.h"
#include "picking/workbook_archive.h"

namespace tv {

class WorkbookFileBase : public SpreadsheetBackend {
public:
    WorkbookFileBase(std::string bytes, std::filesystem::path file);

    std::string DocumentName() override;
    void SelectSheet(int index) override;
    int ActiveSheet() override { return active_; }

    void SetFontColor(const std::string& reference, std::uint32_t color) override;
    void SetFontStyle(const std::string& reference, bool bold, bool underline, bool italic,
                      std::uint32_t color) override;
    double RangeHeightPoints(const std::string& reference) override;
    double RangeWidthPoints(const std::string& reference) override;
    void SelectCell(const std::string& reference) override;
    void PasteClipboard(const std::string& reference) override;
    void RunMacro(const std::string& name) override;

    void Save() override;
    void Close() override {}
    void QuitIfNoDocumentOpen() override {}

protected:
    // The part parsed (once); raises FileFormatError when missing or broken.
    pugi::xml_document& Xml(const std::string& member);
    bool HasMember(const std::string& member) const;
    // The part is serialised again on save.
    void MarkChanged(const std::string& member) { changed_.insert(member); }
    // A part written as these bytes on save, or removed (none).
    void SetRawMember(const std::string& member, std::optional<std::string> bytes);
    std::string ReadMember(const std::string& member) const;
    // A fresh part, parsed from text the back end built itself.
    pugi::xml_document& AddXml(const std::string& member, std::string text);

    // The sheet (from 1) a cell reference designates: its prefix's sheet
    // (by name, without regard to case), else the current sheet, else the
    // first. Raises SpreadsheetError for a reference that is not one cell or
    // names no sheet of the workbook.
    int SheetOf(const std::string& reference, CellAddress& address);
    int IndexOfSheetName(const std::string& name);
    // Raises SpreadsheetError for a name no sheet may take (empty, too long,
    // forbidden characters, already used by another sheet than `except`).
    void CheckNewSheetName(const std::string& name, int except);
    [[noreturn]] void NotSupported(const std::string& what) const;
    // Raises SpreadsheetError unless the workbook has sheet `index` (from 1).
    void CheckSheetIndex(int index);
    // The current sheet; raises SpreadsheetError when none is selected.
    int RequireActive() const;
    // The bytes of another workbook whose first sheet is imported: its
    // extension must be one of `extensions` (the first names the format in
    // the message); a file that cannot be read raises SpreadsheetError.
    std::string ReadWorkbookToImport(const std::filesystem::path& path,
                                     std::initializer_list<const char*> extensions);
    const std::string& FileName() const { return fileName_; }

    int active_ = 0;

private:
    WorkbookArchive archive_;
    std::filesystem::path file_;
    std::string fileName_;
    // A part's tree, parsed in place from its text (which it refers to, so
    // the text goes after the tree): the text is not held twice.
    struct ParsedPart {
        std::string text;
        pugi::xml_document doc;
    };
    std::map<std::string, std::unique_ptr<ParsedPart>> docs_;
    std::set<std::string> changed_;
    std::map<std::string, std::optional<std::string>> raw_;
    std::uint64_t nodes_ = 0;  // nodes of the parts parsed (a bound)
};

// Parsing options of the workbook parts: comments, processing instructions
// and single-blank texts are kept, attribute blanks are not normalised.
// The text is parsed in place: the tree refers to it, so it must outlive it.
pugi::xml_parse_result ParseWorkbookXml(pugi::xml_document& doc, std::string& text);
std::string SerialiseWorkbookXml(const pugi::xml_document& doc);

// An upper bound of the nodes an XML text parses into: its elements,
// comments and instructions ("<" not followed by "/"), its attributes ("="
// signs) and its texts (each begins after a ">" not followed by "<", or at
// the start).
std::uint64_t XmlNodeBound(std::string_view text);

// Numbers a workbook stores as numbers rather than text: an optional "-",
// digits, an optional "." with digits, an optional exponent; finite.
bool IsPlainNumber(const std::string& text);

std::unique_ptr<SpreadsheetBackend> OpenXlsxBytes(std::string bytes, const std::filesystem::path& file);
std::unique_ptr<SpreadsheetBackend> OpenOdsBytes(std::string bytes, const std::filesystem::path& file);

}  // namespace tv
