/*
 * Builds spreadsheet workbooks in memory for tests and checks for outside readers. ZipOf is the
 * archive layer. XlsxMembers produces the parts of a one-sheet .xlsx as name and content pairs for
 * it, and OdsFixture builds a two-sheet .ods and zips it itself. XmlEscaped guards every cell text
 * put into the XML. HaveOpenpyxl and HaveSoffice tell whether the system python's openpyxl and the
 * soffice program are present. RunPython and SofficeCsv run them inside a TempDir and return their
 * text output, so tests can compare it with what they expect.
 */
#pragma once
// Small workbooks written by the tests themselves: a zip archive of given
// members, an .xlsx whose first sheet holds given texts, an .ods with row
// and cell runs, and the independent readers (openpyxl, LibreOffice) when
// this machine has them.

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/column_letters.h"
#include "testsupport/temp_dir.h"

namespace tv::test {

// The zip archive of the members, in order, deflated at p_level (0 to 9);
// "mimetype" is stored.
inline std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& members, int p_level = 0) {
    // Error state for the libzip calls that report into it; it is released at the end with
    // zip_error_fini.
    zip_error_t error;
    zip_error_init(&error);
    // An empty growable buffer in memory is the archive's target, so nothing touches the disk.
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    // Adds a reference so the buffer survives zip_close, which drops the archive's own; the bytes
    // are read from it afterwards, and it is freed at the end.
    zip_source_keep(source);
    for (const auto& [name, content] : members) {
        // The member's text is not copied; libzip reads it when zip_close writes, while `members`
        // is still alive in this call.
        zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        // The index returned by zip_file_add selects the member just added; the level is passed as
        // libzip's compression flags.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 name == "mimetype" ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(p_level));
    }
    // Writes every member into the buffer source.
    zip_close(archive);
    // Reopens the written buffer for reading from its start; its stat gives the archive's size in
    // bytes.
    zip_source_open(source);
    zip_stat_t stat;
    zip_source_stat(source, &stat);
    std::string out(static_cast<std::size_t>(stat.size), '\0');
    zip_source_read(source, out.data(), out.size());
    zip_source_close(source);
    zip_source_free(source);
    zip_error_fini(&error);
    return out;
}

// Replaces &, <, > and " with their entities and copies every other byte, so UTF-8 passes through
// unchanged; a<b&c becomes a&lt;b&amp;c. Apostrophes are kept as they are, which suits element
// text and double-quoted attributes.
inline std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out.push_back(c);
    }
    return out;
}

// Cells of a fixture: "B2" -> text (texts go to the shared strings).
using FixtureCells = std::map<std::string, std::string>;

// Builds the eight members of a one-sheet workbook whose sheet is named Results and whose cells
// all hold shared strings. definedNames goes inside <workbook> after <sheets>, and extraSheetXml
// goes after <sheetData>.
inline std::vector<std::pair<std::string, std::string>> XlsxMembers(const FixtureCells& cells,
                                                                    const std::string& definedNames = {},
                                                                    const std::string& extraSheetXml = {}) {
    std::string shared;
    std::map<int, std::string> rows;
    // Shared-string indexes follow the map's order of references, which is text order: A10 comes
    // before A2, so A10 gets 0 and A2 gets 1.
    int count = 0;
    for (const auto& [ref, text] : cells) {
        std::size_t letters = 0;
        while (letters < ref.size() && ref[letters] >= 'A' && ref[letters] <= 'Z') ++letters;
        const int row = std::stoi(ref.substr(letters));
        // Style 1 is the second cellXfs entry below, whose font 1 is bold.
        rows[row] += "<c r=\"" + ref + "\" t=\"s\" s=\"1\"><v>" + std::to_string(count++) + "</v></c>";
        // Every cell adds its own entry, so equal texts are not merged.
        shared += "<si><t>" + XmlEscaped(text) + "</t></si>";
    }
    std::string sheetData;
    // The rows map orders rows by number; within a row, cells keep the reference order of the
    // input map.
    for (const auto& [row, xml] : rows)
        sheetData += "<row r=\"" + std::to_string(row) + "\" spans=\"1:3\">" + xml + "</row>";
    // Namespaces shared by the workbook, sheet, shared strings and styles parts.
    const std::string ns =
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // The sheet's dimension A1:C2 and each row's spans 1:3 are fixed whatever cells are given;
    // count and uniqueCount both equal the number of cells.
    return {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><workbook " + ns +
                                "><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>"
                                "<sheet name=\"Results\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" +
                                definedNames + "</workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
         "Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet " + ns +
             "><dimension ref=\"A1:C2\"/><sheetViews><sheetView tabSelected=\"1\" "
             "workbookViewId=\"0\"/></sheetViews><sheetData>" +
             sheetData + "</sheetData>" + extraSheetXml + "</worksheet>"},
        {"xl/sharedStrings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><sst " + ns +
                                     " count=\"" + std::to_string(count) + "\" uniqueCount=\"" +
                                     std::to_string(count) + "\">" + shared + "</sst>"},
        {"xl/styles.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><styleSheet " + ns +
                              "><fonts count=\"2\"><font><sz val=\"11\"/><name "
                              "val=\"Calibri\"/></font><font><b/><sz val=\"11\"/>"
                              "<name val=\"Calibri\"/></font></fonts><fills count=\"2\"><fill><patternFill "
                              "patternType=\"none\"/></fill>"
                              "<fill><patternFill patternType=\"gray125\"/></fill></fills><borders "
                              "count=\"1\"><border><left/><right/>"
                              "<top/><bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf "
                              "numFmtId=\"0\" fontId=\"0\" "
                              "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\"><xf "
                              "numFmtId=\"0\" fontId=\"0\" "
                              "fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" "
                              "fillId=\"0\" borderId=\"0\" "
                              "xfId=\"0\" applyFont=\"1\"/></cellXfs></styleSheet>"},
        {"docProps/custom.bin", std::string("\x00\x01\x02keep me\xff", 11)},
    };
}

// An .ods whose first sheet "Results" holds the cells of `rows` (each a list
// of texts from column A; an empty text is an empty cell), the rest of the
// sheet in one run of empty rows, a second sheet "Notes", and the named range
// "Total" on Results.B3.
inline std::string OdsFixture(const std::vector<std::vector<std::string>>& rows) {
    // Each given row becomes its cells followed by one empty cell repeated up to 1024 cells; a row
    // of three texts gets a run of 1021.
    std::string body;
    for (const auto& row : rows) {
        body += "<table:table-row>";
        for (const std::string& text : row) {
            // An empty text gives a cell with no value.
            if (text.empty())
                body += "<table:table-cell/>";
            else
                body +=
                    "<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\"><text:p>" +
                    XmlEscaped(text) + "</text:p></table:table-cell>";
        }
        body += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(1024 - row.size()) +
                "\"/></table:table-row>";
    }
    // One repeated empty row fills the sheet to 1048576 rows, so two given rows leave a run of
    // 1048574.
    body += "<table:table-row table:number-rows-repeated=\"" + std::to_string(1048576 - rows.size()) +
            "\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>";
    // Results declares its 1024 columns in one run, and Notes holds a single empty cell. The named
    // range Total points at Results.B3, with A1 as its base.
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "office:version=\"1.3\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"Results\"><table:table-column table:number-columns-repeated=\"1024\"/>" +
        body +
        "</table:table><table:table "
        "table:name=\"Notes\"><table:table-column/><table:table-row><table:table-cell/>"
        "</table:table-row></table:table>"
        "<table:named-expressions><table:named-range table:name=\"Total\" "
        "table:base-cell-address=\"$Results.$A$1\" table:cell-range-address=\"$Results.$B$3\"/>"
        "</table:named-expressions></office:spreadsheet></office:body></office:document-content>";
    // The manifest names the package root, with the spreadsheet media type, and content.xml; no
    // styles or meta parts are written.
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    // mimetype comes first and is stored uncompressed by ZipOf; the other members are deflated
    // with p_level left at 0.
    return ZipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                  {"content.xml", content},
                  {"META-INF/manifest.xml", manifest}});
}

// Debian's python3 (with openpyxl and the LibreOffice bridge), not the one
// first on PATH.
inline constexpr const char* kSystemPython = "/usr/bin/python3";

// std::system returns 0 only when python exits normally after importing openpyxl; all output is
// discarded.
inline bool HaveOpenpyxl() {
    return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0;
}

// Only checks that the program file exists; it is not started.
inline bool HaveSoffice() {
    return std::filesystem::exists("/usr/bin/soffice");
}

// Runs a python script with arguments; its standard output.
inline std::string RunPython(const TempDir& dir, const std::string& script,
                             const std::vector<std::string>& args) {
    // The script is written to script.py in dir, replacing any script from an earlier call.
    WriteFileBytes(dir / "script.py", script);
    std::string command = std::string(kSystemPython) + " -W ignore '" + (dir / "script.py").string() + "'";
    // Each argument is wrapped in single quotes for the shell.
    for (const std::string& a : args) command += " '" + a + "'";
    // Standard error goes to out.txt as well, so a python traceback comes back as the returned
    // text.
    command += " > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    (void)status;  // the output says what went wrong
    return ReadFileBytes(dir / "out.txt");
}

// The cells of the first sheet of a workbook as LibreOffice reads them,
// converted to CSV in a private profile (tests may run side by side).
inline std::string SofficeCsv(const TempDir& dir, const std::filesystem::path& workbook) {
    // The CSV is written to dir/csv and named after the workbook's stem, so results.xlsx gives
    // csv/results.csv.
    const std::filesystem::path out = dir / "csv";
    std::filesystem::create_directories(out);
    const std::string command = "/usr/bin/soffice -env:UserInstallation=file://" +
                                (dir / "profile").string() + " --headless --convert-to csv --outdir '" +
                                out.string() + "' '" + workbook.string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    (void)status;  // a missing CSV says it
    // When the CSV is absent, for whatever reason, the result is an empty string.
    const std::filesystem::path csv = out / (workbook.stem().string() + ".csv");
    return std::filesystem::exists(csv) ? ReadFileBytes(csv) : std::string();
}

}  // namespace tv::test
