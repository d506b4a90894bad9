// The workbook file back end on .xlsx and .ods files written by the tests,
// read back by the back end itself and, where this machine has them, by
// openpyxl and LibreOffice.

#include "picking/spreadsheet_workbook.h"

#include <gtest/gtest.h>

#include "picking/spreadsheet.h"
#include "picking/tests/workbook_fixtures.h"
#include "picking/workbook_archive.h"
#include "picking/workbook_file_base.h"
#include "platform/error.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/message_catcher.h"

// Declared at global scope, outside namespace tv; FuzzSeedsReplay hands each seed of the corpus to
// this entry point.
int tv_fuzz_spreadsheet_workbook(const uint8_t* data, size_t size);

namespace tv {
namespace {

using test::FixtureCells;
using test::TempDir;

// Builds a minimal .xlsx in memory from the fixture cells, plus an optional definedNames XML
// fragment, and writes it to dir/name. An empty names string gives a workbook with no defined
// names. The name parameter lets one test keep a second workbook, "other.xlsx", beside
// "book.xlsx".
std::filesystem::path WriteXlsx(const TempDir& dir, const FixtureCells& cells, const std::string& names = {},
                                const std::string& name = "book.xlsx") {
    const std::filesystem::path file = dir / name;
    test::WriteFileBytes(file, test::ZipOf(test::XlsxMembers(cells, names)));
    return file;
}

TEST(XlsxWorkbook, ReadsWritesAndSavesKeepingOtherPartsByteForByte) {
    TempDir dir;
    const std::filesystem::path file =
        WriteXlsx(dir, {{"A1", "Camber 25"}, {"B1", "Twist 25"}, {"C1", "TWS"}});
    // Snapshot taken before opening, so the test can check that edits stay in memory until Save
    // and can compare every member of the archive afterwards.
    const std::string before = test::ReadFileBytes(file);
    {
        // Scoped so this backend is destroyed before the file is reopened below.
        std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
        EXPECT_EQ(book->DocumentName(), "book.xlsx");
        EXPECT_EQ(book->SheetCount(), 1);
        EXPECT_EQ(book->SheetName(1), "Results");
        EXPECT_EQ(book->ReadCell("B1"), "Twist 25");
        // A leading "=", a lower-case sheet name and absolute "$" markers all resolve to the same
        // cell as plain "C1" on the sheet "Results".
        EXPECT_EQ(book->ReadCell("=results!$C$1"), "TWS");
        // Cells the fixture never wrote read as empty, whether past the last column of an existing
        // row (D1) or past the last row (A9); only a bad sheet or reference throws.
        EXPECT_EQ(book->ReadCell("D1"), "");
        EXPECT_EQ(book->ReadCell("A9"), "");
        // An unknown sheet and a string that is no cell reference both throw SpreadsheetError
        // rather than returning empty.
        EXPECT_THROW(book->ReadCell("Nowhere!A1"), SpreadsheetError);
        EXPECT_THROW(book->ReadCell("Camber"), SpreadsheetError);
        book->WriteCell("B2", "33.2999992370605");
        // Leading and trailing spaces and the XML characters &, < and > must survive escaping
        // unchanged.
        book->WriteCell("A2", " text & <more> ");
        // D5 lies beyond both the rows and the columns of the fixture, so writing it must grow the
        // sheet.
        book->WriteCell("D5", "-1.5E-6");
        book->WriteCell("C1", "");  // clears the header
        EXPECT_EQ(book->ReadCell("B2"), "33.2999992370605");
        EXPECT_EQ(book->ReadCell("A2"), " text & <more> ");
        // Nothing reaches the file before it is saved.
        EXPECT_EQ(test::ReadFileBytes(file), before);
        book->Save();
    }
    std::unique_ptr<SpreadsheetBackend> again = OpenWorkbookFile(file);
    EXPECT_EQ(again->ReadCell("B2"), "33.2999992370605");
    EXPECT_EQ(again->ReadCell("A2"), " text & <more> ");
    EXPECT_EQ(again->ReadCell("D5"), "-1.5E-6");
    EXPECT_EQ(again->ReadCell("C1"), "");
    EXPECT_EQ(again->ReadCell("A1"), "Camber 25");

    const WorkbookArchive original(before, "before");
    const WorkbookArchive saved(test::ReadFileBytes(file), "after");
    // Save must neither add nor drop a member of the archive.
    EXPECT_EQ(saved.Members(), original.Members());
    for (const std::string& member : original.Members()) {
        // Only these two parts may change. Every other member, including any shared-strings part,
        // must be byte-identical, so written text has to be stored in the sheet part itself.
        if (member == "xl/worksheets/sheet1.xml" || member == "xl/workbook.xml") continue;
        EXPECT_EQ(saved.Read(member), original.Read(member)) << member;
    }
    // fullCalcOnLoad="1" in the workbook part asks the application that opens the file to
    // recalculate all formulas.
    EXPECT_NE(saved.Read("xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
}

TEST(XlsxWorkbook, OpenpyxlReadsTheSavedCells) {
    if (!test::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl not installed";
    TempDir dir;
    const std::filesystem::path file = WriteXlsx(dir, {{"A1", "Camber 25"}, {"C1", "TWS"}});
    {
        std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
        book->WriteCell("A2", "33.2999992370605");
        book->WriteCell("C2", "fresh");
        // B7 stretches the used range. With C2 as the rightmost column and row 7 as the last row,
        // openpyxl must report the dimension A1:C7.
        book->WriteCell("B7", "12.5");
        book->SelectSheet(1);
        // A break inserted at A3 sits above row 3. openpyxl reports it by the row it follows, so
        // the expected id is 2.
        book->InsertPageBreak("A3");
        book->Save();
    }
    const std::string out =
        test::RunPython(dir,
                        "import sys, openpyxl\n"
                        "wb = openpyxl.load_workbook(sys.argv[1])\n"
                        "ws = wb.worksheets[0]\n"
                        "for ref in ('A1', 'A2', 'C2', 'B7'): print(ref, repr(ws[ref].value))\n"
                        "print('breaks', [b.id for b in ws.row_breaks.brk])\n"
                        "print('dimension', ws.dimensions)\n",
                        {file.string()});
    // Number-like text comes back from openpyxl unquoted, that is as a numeric cell, while "fresh"
    // and "Camber 25" stay quoted strings.
    EXPECT_EQ(out,
              "A1 'Camber 25'\nA2 33.2999992370605\nC2 'fresh'\nB7 12.5\nbreaks [2]\n"
              "dimension A1:C7\n");
}

// A workbook LibreOffice Calc 7.4 wrote (soffice --convert-to xlsx from a
// two-sheet flat ODS). Once the first save has marked the workbook part, a
// later save changes only members near the end of the archive: libzip then
// writes its new archive over a clone of the old one, which once freed our
// buffer and aborted the program. Every save must keep every change.
TEST(XlsxWorkbook, RepeatedSavesOfACalcWorkbookKeepEveryChange) {
    TempDir dir;
    const std::filesystem::path file = dir / "calc.xlsx";
    // A copy is used so the stored test workbook itself is never modified.
    std::filesystem::copy_file(test::TestDataDir() / "picking" / "workbooks" / "calc_written.xlsx", file);
    {
        std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
        // Three saves per copy, six in all. Each save after a single write changes only members
        // near the end of the archive, the case the comment above describes.
        for (const std::string copy : {"Copy 1", "Copy 2"}) {
            book->SelectSheet(1);
            book->CopyActiveSheet("Results", copy);
            book->Save();
            // Sheet names holding a space must be quoted in the reference.
            book->WriteCell("'" + copy + "'!D3", copy + " once");
            book->Save();
            book->WriteCell("'" + copy + "'!D4", "33.2999992370605");
            book->Save();
        }
    }
    std::unique_ptr<SpreadsheetBackend> again = OpenWorkbookFile(file);
    // The Calc file's two sheets, Results and Notes, plus the two copies.
    ASSERT_EQ(again->SheetCount(), 4);
    EXPECT_EQ(again->ReadCell("Results!A1"), "Camber 25");
    // Writes into the copies must not reach the source sheet.
    EXPECT_EQ(again->ReadCell("Results!D3"), "");
    EXPECT_EQ(again->ReadCell("Notes!A1"), "notes");
    for (const std::string copy : {"Copy 1", "Copy 2"}) {
        // C2 holds "light" on the copies, so copying carries the source sheet's cells over.
        EXPECT_EQ(again->ReadCell("'" + copy + "'!C2"), "light") << copy;
        EXPECT_EQ(again->ReadCell("'" + copy + "'!D3"), copy + " once") << copy;
        EXPECT_EQ(again->ReadCell("'" + copy + "'!D4"), "33.2999992370605") << copy;
    }
    if (!test::HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl not installed";
    const std::string out =
        test::RunPython(dir,
                        "import sys, openpyxl\n"
                        "wb = openpyxl.load_workbook(sys.argv[1])\n"
                        "print(wb.sheetnames)\n"
                        "for name in wb.sheetnames[:3]:\n"
                        "    ws = wb[name]\n"
                        "    print(name, ws['A1'].value, ws['B2'].value, ws['D3'].value, ws['D4'].value)\n",
                        {file.string()});
    // Each copy is placed directly after Results, so Copy 2 comes before Copy 1. The numeric B2
    // prints as 12, and empty cells print as None.
    EXPECT_EQ(out,
              "['Results', 'Copy 2', 'Copy 1', 'Notes']\n"
              "Results Camber 25 12 None None\n"
              "Copy 2 Camber 25 12 Copy 2 once 33.2999992370605\n"
              "Copy 1 Camber 25 12 Copy 1 once 33.2999992370605\n");
}

TEST(XlsxWorkbook, DefinedNamesAndSheets) {
    TempDir dir;
    const std::filesystem::path file =
        WriteXlsx(dir, {{"B3", "first"}},
                  "<definedNames><definedName name=\"Total\">Results!$B$3</definedName>"
                  "<definedName name=\"Far\">MyResults!$A$1</definedName></definedNames>");
    // Collects every message the front end would show; the test requires that none was shown.
    test::MessageCatcher messages;
    {
        t_Tableur spreadsheet(file.string(), t_Tableur::type_fichier_classeur, false, "");
        // The lookup of a defined name ignores case, and the reference comes back with a leading
        // "=".
        EXPECT_EQ(spreadsheet.FindCorrespondingField("total"), "=Results!$B$3");
        // With these arguments the value lands one row below the named cell. The reads after
        // reopening find "second" in B4, not B3.
        spreadsheet.setValue("Total", "second", "", "R+", false, 0);
        spreadsheet.selectWorksheetByIndex(1);
        // The copy is made after the write, so it carries the value in B4 as well.
        spreadsheet.CopyActiveWorksheet("Results", "Copy");
        // "Copy" already exists and names compare without regard to case, so the first free
        // variant is "copy_1".
        EXPECT_EQ(spreadsheet.FindUniqueSheetName("copy"), "copy_1");
        spreadsheet.selectWorksheetByName("Copy");
        spreadsheet.RenameActiveWorksheet("Copy 2");
        spreadsheet.selectWorksheetByIndex(1);
        // Renaming sheet 1 rewrites the defined names that point at it. "Far" names MyResults,
        // whose name contains "Results", and must stay as it was, so only whole sheet names are
        // matched.
        spreadsheet.RenameActiveWorksheet("Main");
        EXPECT_EQ(spreadsheet.FindCorrespondingField("Total"), "=Main!$B$3");
        EXPECT_EQ(spreadsheet.FindCorrespondingField("Far"), "=MyResults!$A$1");  // another sheet's name
        // The name already in use and a name with "/" are both refused.
        EXPECT_THROW(spreadsheet.RenameActiveWorksheet("Copy 2"), SpreadsheetError);
        EXPECT_THROW(spreadsheet.RenameActiveWorksheet("a/b"), SpreadsheetError);
        const std::filesystem::path other = WriteXlsx(dir, {{"A1", "imported"}}, "", "other.xlsx");
        // The imported sheet takes the name "Results", freed by the rename, is appended last and
        // becomes the active sheet.
        spreadsheet.ImportFirstSheetFromOtherFile(other.string());
        EXPECT_EQ(spreadsheet.GetActiveSheetName(), "Results");
        // enregistrerFichier reports success with true.
        EXPECT_TRUE(spreadsheet.enregistrerFichier());
    }
    EXPECT_TRUE(messages.shown.empty());
    std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
    ASSERT_EQ(book->SheetCount(), 3);
    EXPECT_EQ(book->SheetName(1), "Main");
    EXPECT_EQ(book->SheetName(2), "Copy 2");
    EXPECT_EQ(book->SheetName(3), "Results");
    EXPECT_EQ(book->ReadCell("Main!B4"), "second");
    EXPECT_EQ(book->ReadCell("'Copy 2'!B4"), "second");
    EXPECT_EQ(book->ReadCell("Results!A1"), "imported");
    // Sheet indices here count from 1, so this deletes "Copy 2" and leaves Main and Results.
    book->DeleteSheet(2);
    EXPECT_EQ(book->SheetCount(), 2);
    EXPECT_EQ(book->ActiveSheet(), 0);
    book->Save();
    // A plain return, not a skip, so the test counts as passed on machines without openpyxl.
    if (!test::HaveOpenpyxl()) return;
    const std::string out =
        test::RunPython(dir,
                        "import sys, openpyxl\n"
                        "wb = openpyxl.load_workbook(sys.argv[1])\n"
                        "print(wb.sheetnames, wb['Results']['A1'].value, wb['Main']['B4'].value)\n",
                        {file.string()});
    EXPECT_EQ(out, "['Main', 'Results'] imported second\n");
}

TEST(XlsxWorkbook, WhatOnlyAnApplicationDoesIsRefused) {
    TempDir dir;
    std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(WriteXlsx(dir, {{"A1", "x"}}));
    try {
        book->SetFontColor("A1", 0xFF);
        // Reached only if SetFontColor did not throw.
        FAIL();
    } catch (const SpreadsheetNotSupportedError& error) {
        // The whole message is fixed text naming the feature and LibreOffice.
        EXPECT_STREQ(error.what(), "Font colour is not supported without LibreOffice.");
    }
    EXPECT_THROW(book->SetFontStyle("A1", true, false, false, 0), SpreadsheetNotSupportedError);
    EXPECT_THROW(book->PasteClipboard("A1"), SpreadsheetNotSupportedError);
    EXPECT_THROW(book->RunMacro("M"), SpreadsheetNotSupportedError);
    EXPECT_THROW(book->RangeHeightPoints("A1"), SpreadsheetNotSupportedError);
    EXPECT_THROW(book->SelectCell("A1"), SpreadsheetNotSupportedError);
    // The only sheet cannot be deleted. Any SpreadsheetError passes here, unlike the narrower kind
    // expected above.
    EXPECT_THROW(book->DeleteSheet(1), SpreadsheetError);  // the only sheet
}

TEST(OdsWorkbook, WritesIntoRunsAndLibreOfficeReadsThem) {
    TempDir dir;
    const std::filesystem::path file = dir / "book.ods";
    // Rows given as lists of cell texts, with "" for an empty cell. The fixture also holds a
    // "Notes" sheet and the defined name checked below.
    test::WriteFileBytes(file, test::OdsFixture({{"Camber 25", "", "TWS"}, {"", "old"}}));
    const std::string before = test::ReadFileBytes(file);
    {
        std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
        ASSERT_EQ(book->SheetCount(), 2);
        EXPECT_EQ(book->SheetName(2), "Notes");
        EXPECT_EQ(book->ReadCell("A1"), "Camber 25");
        EXPECT_EQ(book->ReadCell("C1"), "TWS");
        EXPECT_EQ(book->ReadCell("B2"), "old");
        // Z500 lies far past the data and reads empty.
        EXPECT_EQ(book->ReadCell("Z500"), "");
        // The defined name is found although it is given in upper case.
        EXPECT_EQ(book->NamedFieldReference("TOTAL"), "=Results!$B$3");
        // E1 lies past C1 in row 1, so the write must land inside or after the row's run of empty
        // cells. D1 and F1 must still read empty afterwards.
        book->WriteCell("E1", "inside a run");
        book->WriteCell("C3", "33.2999992370605");
        // ODF text stores runs of spaces with special markup, so both blanks must survive the
        // round trip.
        book->WriteCell("A4", "two  blanks");
        book->WriteCell("B2", "");
        // D2 lies beyond the rows the Notes sheet holds, so that sheet must grow.
        book->WriteCell("Notes!D2", "beyond the rows");
        EXPECT_EQ(book->ReadCell("E1"), "inside a run");
        EXPECT_EQ(book->ReadCell("D1"), "");
        EXPECT_EQ(book->ReadCell("F1"), "");
        book->Save();
    }
    std::unique_ptr<SpreadsheetBackend> again = OpenWorkbookFile(file);
    EXPECT_EQ(again->ReadCell("E1"), "inside a run");
    EXPECT_EQ(again->ReadCell("C3"), "33.2999992370605");
    EXPECT_EQ(again->ReadCell("A4"), "two  blanks");
    EXPECT_EQ(again->ReadCell("B2"), "");
    EXPECT_EQ(again->ReadCell("C1"), "TWS");
    EXPECT_EQ(again->ReadCell("Notes!D2"), "beyond the rows");
    // Page breaks are refused for OpenDocument workbooks.
    EXPECT_THROW(again->InsertPageBreak("A1"), SpreadsheetNotSupportedError);
    // The stored "mimetype" stays the first member, as it was.
    const WorkbookArchive original(before, "before"), saved(test::ReadFileBytes(file), "after");
    EXPECT_EQ(saved.Members(), original.Members());
    EXPECT_EQ(saved.Read("mimetype"), original.Read("mimetype"));
    // The fixed part of a ZIP local file header is 30 bytes, so the name of the first entry starts
    // at offset 30. It must read "mimetype".
    EXPECT_EQ(test::ReadFileBytes(file).substr(30, 8), "mimetype");

    if (!test::HaveSoffice()) GTEST_SKIP() << "LibreOffice not installed";
    const std::string csv = test::SofficeCsv(dir, file);
    // LibreOffice's CSV of the first sheet has 4 rows of 5 columns. Row 2 is all empty because B2
    // was cleared, and C1 keeps "TWS".
    EXPECT_EQ(csv, "Camber 25,,TWS,,inside a run\n,,,,\n,,33.2999992370605,,\ntwo  blanks,,,,\n");
}

TEST(WorkbookFile, MalformedWorkbooksAreRefusedAndLeftUntouched) {
    TempDir dir;
    const auto members = test::XlsxMembers({{"A1", "x"}});
    // Returns the fixture archive without the named member.
    auto without = [&](const std::string& name) {
        std::vector<std::pair<std::string, std::string>> kept;
        for (const auto& m : members)
            if (m.first != name) kept.push_back(m);
        return test::ZipOf(kept);
    };
    // Returns the fixture archive with the content of the named member replaced.
    auto replaced = [&](const std::string& name, const std::string& content) {
        auto copy = members;
        for (auto& m : copy)
            if (m.first == name) m.second = content;
        return test::ZipOf(copy);
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a zip", "PK\x03\x04 this is not an archive"},
        {"empty", ""},
        {"no workbook part", without("xl/workbook.xml")},
        {"broken workbook XML", replaced("xl/workbook.xml", "<workbook><sheets>")},
        {"no sheets", replaced("xl/workbook.xml", "<workbook><sheets/></workbook>")},
        {"broken sheet XML", replaced("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\">")},
        {"absurd row number",
         replaced("xl/worksheets/sheet1.xml",
                  "<worksheet><sheetData><row r=\"99999999\"/></sheetData></worksheet>")},
        {"missing shared string", replaced("xl/sharedStrings.xml", "<sst/>")},
        {"no package relationships", without("_rels/.rels")},
    };
    // Every case reuses the same path, overwriting the previous case's bytes.
    for (const auto& c : cases) {
        const std::filesystem::path file = dir / "bad.xlsx";
        test::WriteFileBytes(file, c.bytes);
        try {
            // The whole open, read, write and save sequence is tried, so a fault found at any step
            // counts. Reaching the end without an exception fails the case.
            std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
            book->ReadCell("A1");
            book->WriteCell("A1", "changed");
            book->Save();
            // ADD_FAILURE rather than FAIL, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FileFormatError& error) {
            // The file in the fields; the text is the reader's own.
            EXPECT_EQ(error.File(), file.string()) << c.name;
            // The message must not contain the file name; the path is reported only through
            // File().
            EXPECT_EQ(std::string(error.what()).find("bad.xlsx"), std::string::npos)
                << c.name << ": " << error.what();
            if (std::string(c.name) == "broken workbook XML") {
                // The byte where the part stops parsing, in the fields only.
                EXPECT_EQ(
                    std::string(error.what()),
                    "The file is not a workbook that can be read: the part \"xl/workbook.xml\" is broken "
                    "(Start-end tags mismatch).");
                // For a part that fails to parse, the offset where parsing stopped is carried in
                // the error's fields, not in the message.
                EXPECT_TRUE(error.Offset().has_value());
            }
        } catch (const SpreadsheetError& error) {
            // Cases refused as a SpreadsheetError other than FileFormatError must still give a
            // non-empty message.
            EXPECT_FALSE(std::string(error.what()).empty()) << c.name;
        }
        // Whatever step failed, the file on disk must still hold exactly the bytes written before.
        EXPECT_EQ(test::ReadFileBytes(file), c.bytes) << c.name;
    }
    // Not a workbook of either kind, a legacy workbook, a missing file.
    test::WriteFileBytes(dir / "old.xls", "\xD0\xCF\x11\xE0");
    // The error names the legacy .xls format.
    try {
        OpenWorkbookFile(dir / "old.xls");
        FAIL();
    } catch (const SpreadsheetError& error) {
        EXPECT_NE(std::string(error.what()).find("legacy Excel 97-2003 workbook (.xls)"), std::string::npos);
    }
    // A file that does not exist, and one whose extension is neither workbook kind, are both
    // refused.
    EXPECT_THROW(OpenWorkbookFile(dir / "missing.xlsx"), SpreadsheetError);
    EXPECT_THROW(OpenWorkbookFile(dir / "notes.txt"), SpreadsheetError);
    test::WriteFileBytes(dir / "bad.ods",
                         test::ZipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                      {"content.xml", "<office:document-content/>"}}));
    // A correct mimetype is not enough: content without a readable spreadsheet is a format error.
    EXPECT_THROW(OpenWorkbookFile(dir / "bad.ods"), FileFormatError);
}

// Small files that expand into gigabytes: the members a workbook reads
// inflate to 64 MiB at most in all, and its parts parse into a bounded
// number of nodes (elements, attributes, texts) and shared strings, counted
// before the tree or the list is built. Each is refused naming the file and what it exceeds, and
// the file is left as it was.
TEST(WorkbookFile, ExpansionBombsAreRefusedNamingTheFile) {
    TempDir dir;
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // Starts from the one-cell fixture and swaps in the given content for each named part.
    auto xlsxWith = [&](const std::map<std::string, std::string>& parts) {
        auto members = test::XlsxMembers({{"A1", "x"}});
        for (auto& [name, content] : members)
            if (parts.count(name)) content = parts.at(name);
        return test::ZipOf(members);
    };
    // Reserves the whole size first, because some of these strings reach tens of MiB.
    auto repeated = [](const std::string& unit, std::size_t count) {
        std::string out;
        out.reserve(unit.size() * count);
        for (std::size_t i = 0; i < count; ++i) out += unit;
        return out;
    };
    const std::string sst = "<?xml version=\"1.0\"?><sst " + ns + ">";
    // 40 MiB: one part of this size stays under the 64 MiB bound, but two together reach 80 MiB.
    const std::string big(40u << 20, ' ');
    // Node counts per case: 900,000 × (si, t, text) = 2.7M; 1.3M × (element, text) = 2.6M; 2.6M
    // attributes. The 1,000,001 empty si elements stay far below the node bound and trip only the
    // shared-string bound.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"one part past the bound",
         xlsxWith(
             {{"xl/sharedStrings.xml", sst + "<si><t>" + std::string(65u << 20, ' ') + "</t></si></sst>"}}),
         "its parts expand to more than 64 MiB"},
        {"two parts past the bound together",
         xlsxWith({{"xl/sharedStrings.xml", sst + "<si><t>x</t></si><!--" + big + "--></sst>"},
                   {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><!--" + big + "--></worksheet>"}}),
         "its parts expand to more than 64 MiB"},
        {"elements and texts",
         xlsxWith({{"xl/sharedStrings.xml", sst + repeated("<si><t>x</t></si>", 900'000) + "</sst>"}}),
         "more than 2500000 elements, attributes and texts"},
        {"empty elements and texts",
         xlsxWith({{"xl/worksheets/sheet1.xml",
                    "<worksheet " + ns + "><sheetData/>" + repeated("<a/>x", 1'300'000) + "</worksheet>"}}),
         "more than 2500000 elements, attributes and texts"},
        {"attributes",
         xlsxWith({{"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData><row " +
                                                    repeated(" a=\"\"", 2'600'000) +
                                                    "/></sheetData></worksheet>"}}),
         "more than 2500000 elements, attributes and texts"},
        {"shared strings",
         xlsxWith({{"xl/sharedStrings.xml", sst + repeated("<si/>", 1'000'001) + "</sst>"}}),
         "the shared strings number more than 1000000"},
    };
    // Each case must fail with a FileFormatError that carries the path and whose message names the
    // bound exceeded; the file must stay unchanged.
    for (const auto& c : cases) {
        const std::filesystem::path file = dir / "bomb.xlsx";
        test::WriteFileBytes(file, c.bytes);
        try {
            std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
            book->ReadCell("A1");
            book->WriteCell("B2", "1");
            book->Save();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FileFormatError& error) {
            EXPECT_EQ(error.File(), file.string()) << c.name;
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
        EXPECT_EQ(test::ReadFileBytes(file), c.bytes) << c.name;
    }
    // The same bound for an OpenDocument workbook's content.
    const std::filesystem::path ods = dir / "bomb.ods";
    // 2.6 million empty elements in content.xml exceed the node bound of 2,500,000.
    std::string content =
        test::ZipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                     {"content.xml", "<office:document-content " + repeated("<a/>", 2'600'000) +
                                         "</office:document-content>"}});
    test::WriteFileBytes(ods, content);
    try {
        OpenWorkbookFile(ods);
        ADD_FAILURE() << "an ods of 2.6 million elements opened";
    } catch (const FileFormatError& error) {
        // The complete message contains the bound but never the file name.
        EXPECT_EQ(std::string(error.what()),
                  "The file is not a workbook that can be read: its parts hold more than 2500000 elements, "
                  "attributes and texts.");
        EXPECT_EQ(error.File(), ods.string());
    }

    // What is counted: start tags, comments and instructions, "=" signs and
    // the starts of texts.
    EXPECT_EQ(XmlNodeBound("<a b=\"1\" c='2'><d/>text</a>"), 5u);
    // First string, 5: tags a and d, two "=" signs and one text. Here, 3: the instruction, its "="
    // and the comment; end tags are not counted.
    EXPECT_EQ(XmlNodeBound("<?xml version=\"1.0\"?><!-- x --></a></b>"), 3u);
    // One text start, and a "<" counted as a tag though nothing follows it.
    EXPECT_EQ(XmlNodeBound("plain text <"), 2u);
    // Whitespace counts as text: the blank before the tag, the tag, and " \n" after it.
    EXPECT_EQ(XmlNodeBound(" <a/> \n"), 3u);
    EXPECT_EQ(XmlNodeBound(""), 0u);
}

TEST(WorkbookFile, FuzzSeedsReplay) {
    // Requires at least four seeds in the corpus, each replayed through the fuzz entry point.
    EXPECT_GE(test::ReplayCorpus("spreadsheet_workbook", tv_fuzz_spreadsheet_workbook), 4);
}

TEST(WorkbookFile, AFailedSaveChangesNothing) {
    TempDir dir;
    const std::filesystem::path file = WriteXlsx(dir, {{"A1", "x"}});
    std::unique_ptr<SpreadsheetBackend> book = OpenWorkbookFile(file);
    book->WriteCell("A2", "1");
    // The file's place is taken by a folder: the new content cannot go there.
    std::filesystem::remove(file);
    // A folder with content now sits where the workbook was, so the saved bytes cannot be written
    // there.
    std::filesystem::create_directory(file);
    test::WriteFileBytes(file / "inside.txt", "kept");
    // Save reports the failure as an Error instead of replacing the folder.
    EXPECT_THROW(book->Save(), Error);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(test::ReadFileBytes(file / "inside.txt"), "kept");
    // No file with a .tmp extension may remain in the directory after the failed save.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path() == file || entry.path().extension() != ".tmp") << entry.path();
}

}  // namespace
}  // namespace tv
