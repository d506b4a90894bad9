// The spreadsheet object's rules over an in-memory back end, and its
// reference helpers.

#include "picking/spreadsheet.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "foundation/text_helpers.h"
#include "testsupport/message_catcher.h"

namespace tv {
namespace {

// Each case gives a reference, whether to step the row, whether to step the column, and the
// expected result. Letters come back upper case, a sheet prefix and the dollar signs are kept, and
// Z steps to AA. References that are not cells throw SpreadsheetError.
TEST(CellReferenceHelpers, StepReferencesKeepingPrefixAndDollars) {
    const struct {
        const char* reference;
        bool row, column;
        const char* expected;
    } cases[] = {
        {"B3", false, true, "C3"},    {"$B$3", false, true, "$C$3"},
        {"B3", true, false, "B4"},    {"=Sheet1!$B$3", true, false, "=SHEET1!$B$4"},
        {"z9", false, true, "AA9"},   {"B$3", true, true, "C$4"},
        {"$b3", false, false, "$B3"}, {"='My data'!C12", true, false, "='MY DATA'!C13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseNameReference(c.reference, c.row, c.column), c.expected) << c.reference;
    for (const char* bad : {"B", "Camber", "B3x", ""})
        EXPECT_THROW(ParseNameReference(bad, true, false), SpreadsheetError) << bad;
}

TEST(CellReferenceHelpers, TextHelpers) {
    EXPECT_FALSE(IsCellReference("25"));
    EXPECT_FALSE(IsCellReference("Camber"));
    EXPECT_FALSE(IsCellReference(""));
    EXPECT_TRUE(IsCellReference("C12"));
    EXPECT_EQ(KeepDigits("C12x4"), "124");
    EXPECT_EQ(KeepNonDigits("C12x4"), "Cx");
    EXPECT_EQ(ReplaceAngleByTwist("Angle"), "Twist");
    EXPECT_EQ(ReplaceAngleByTwist("Entry ANGLE angle"), "Entry Twist Twist");
    EXPECT_EQ(ReplaceAngleByTwist("Camber"), "Camber");

    // Column and row come back zero-based: C12 gives 2 and 11, aa1 gives 26 and 0. The -5 start
    // shows both are overwritten.
    std::int32_t col = -5, row = -5;
    SplitCellReference("C12", col, row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 11);
    SplitCellReference("aa1", col, row);
    EXPECT_EQ(col, 26);
    EXPECT_EQ(row, 0);
    EXPECT_THROW(SplitCellReference("Camber", col, row), SpreadsheetError);

    EXPECT_EQ(ToFileURL("C:\\Data\\sails.xlsx"), "file:///C:/Data/sails.xlsx");
    EXPECT_EQ(ToFileURL("FILE:///C:\\x.ods"), "FILE:///C:/x.ods");
    EXPECT_EQ(ToFileURL("/home/me/sails.ods"), "file:///home/me/sails.ods");
}

// ParseCellAddress returns a one-based column and row, and a sheet name without "=" or quotes,
// where a doubled quote reads as one. XFD1048576 is the largest cell accepted, and one step past
// it in either direction is rejected, as are ranges and an empty sheet name.
TEST(CellReferenceHelpers, CellAddresses) {
    const struct {
        const char* reference;
        const char* sheet;
        std::int32_t column, row;
    } good[] = {
        {"B3", "", 2, 3},
        {"$b$3", "", 2, 3},
        {"=Sheet1!$B$3", "Sheet1", 2, 3},
        {"'It''s'!XFD1048576", "It's", 16384, 1048576},
        {"=SHEET1!AA10", "SHEET1", 27, 10},
    };
    for (const auto& c : good) {
        const std::optional<CellAddress> a = ParseCellAddress(c.reference);
        ASSERT_TRUE(a) << c.reference;
        EXPECT_EQ(a->sheet, c.sheet);
        EXPECT_EQ(a->column, c.column);
        EXPECT_EQ(a->row, c.row);
    }
    for (const char* bad : {"", "B", "3", "B0", "XFE1", "A1048577", "A1:B2", "!A1", "AB12C", "A99999999999"})
        EXPECT_FALSE(ParseCellAddress(bad)) << bad;
    // CellName takes one-based numbers: column 28 is AB.
    EXPECT_EQ(CellName(28, 4), "AB4");
}

// Cells in memory: sheets by name, defined names, and references that fail.
class MemoryBackend : public SpreadsheetBackend {
public:
    // Sheets are numbered from 1, so index 1 is sheets[0]. active 0 means no sheet is selected
    // yet. reads counts ReadCell calls, and points is the size every range reports.
    std::vector<std::string> sheets{"Data", "data_1", "Other"};
    std::map<std::pair<int, std::string>, std::string> cells;  // (sheet, "B3") -> text
    std::map<std::string, std::string> names;
    std::set<std::string> failing;  // references that raise
    int active = 0;
    int reads = 0;
    double points = 0;

    std::string DocumentName() override { return "Book.xlsx"; }
    int SheetCount() override { return static_cast<int>(sheets.size()); }
    // The index is one-based, so index - 1 is used for the vector.
    std::string SheetName(int index) override { return sheets.at(static_cast<std::size_t>(index - 1)); }
    void SelectSheet(int index) override {
        if (index < 1 || index > SheetCount()) throw SpreadsheetError("no sheet");
        active = index;
    }
    int ActiveSheet() override { return active; }
    void RenameActiveSheet(const std::string& n) override {
        sheets.at(static_cast<std::size_t>(active - 1)) = n;
    }
    // A copy only appends the new name, and an import does the same.
    void CopyActiveSheet(const std::string&, const std::string& d) override { sheets.push_back(d); }
    // Removes the one-based sheet and leaves no sheet selected.
    void DeleteSheet(int index) override {
        sheets.erase(sheets.begin() + (index - 1));
        active = 0;
    }
    void ImportFirstSheet(const std::string&, const std::string& n) override { sheets.push_back(n); }
    // Every cell access goes through Key. A reference in failing throws, matched on its exact text
    // first. The rest is normalised with ParseCellAddress and CellName, so "$b$3" and "B3" reach
    // the same cell. Any sheet prefix is dropped, so cells are always on the active sheet.
    std::string Key(const std::string& reference) {
        if (failing.count(reference)) throw SpreadsheetError("cannot");
        const std::optional<CellAddress> a = ParseCellAddress(reference);
        if (!a) throw SpreadsheetError("not a cell");
        return CellName(a->column, a->row);
    }
    // Counts the read and returns an empty text for a cell never written.
    std::string ReadCell(const std::string& reference) override {
        ++reads;
        auto found = cells.find({active, Key(reference)});
        return found == cells.end() ? std::string() : found->second;
    }
    void WriteCell(const std::string& reference, const std::string& text) override {
        cells[{active, Key(reference)}] = text;
    }
    void SetFontColor(const std::string&, std::uint32_t) override {}
    // The call exists only so that a failing reference throws, as a real back end would.
    void SetFontStyle(const std::string& r, bool, bool, bool, std::uint32_t) override { Key(r); }
    std::string NamedFieldReference(const std::string& name) override {
        auto found = names.find(name);
        return found == names.end() ? std::string() : found->second;
    }
    void InsertPageBreak(const std::string& r) override { Key(r); }
    double RangeHeightPoints(const std::string& r) override {
        Key(r);
        return points;
    }
    // Width reports the same points as height, so one points value drives both tests.
    double RangeWidthPoints(const std::string& r) override { return RangeHeightPoints(r); }
    void SelectCell(const std::string&) override {}
    void PasteClipboard(const std::string&) override {}
    void RunMacro(const std::string&) override {}
    void Save() override {}
    void Close() override {}
    void QuitIfNoDocumentOpen() override {}
};

// backend points into the MemoryBackend owned by spreadsheet, and stays valid while spreadsheet
// holds it. Open replaces both together.
struct SpreadsheetFixture : ::testing::Test {
    MemoryBackend* backend = nullptr;
    std::unique_ptr<t_Tableur> spreadsheet;
    test::MessageCatcher messages;

    void Open(std::int32_t type) {
        auto owned = std::make_unique<MemoryBackend>();
        backend = owned.get();
        spreadsheet = std::make_unique<t_Tableur>(std::move(owned), type);
    }
    void SetUp() override { Open(t_Tableur::type_fichier_classeur); }
    // Put and At go straight to the map, bypassing Key. ref must therefore be in CellName form,
    // upper case with no dollar signs. At adds an empty entry when the cell is missing.
    void Put(const std::string& ref, const std::string& text, int sheet = 1) {
        backend->cells[{sheet, ref}] = text;
    }
    std::string At(const std::string& ref, int sheet = 1) { return backend->cells[{sheet, ref}]; }
};

TEST_F(SpreadsheetFixture, UniqueSheetNamesIgnoreCase) {
    // "Data" and, without regard to case, "data_1" are taken, so "Data" becomes "Data_2". "DATA_1"
    // is taken, so it becomes "DATA_1_1".
    EXPECT_EQ(spreadsheet->FindUniqueSheetName("Data"), "Data_2");
    EXPECT_EQ(spreadsheet->FindUniqueSheetName("DATA_1"), "DATA_1_1");
    EXPECT_EQ(spreadsheet->FindUniqueSheetName("Fresh"), "Fresh");
    EXPECT_TRUE(spreadsheet->SheetNameExists("other"));
}

// Headers are looked for only in rows 1 and 2, so D3 is not found, and IV1 lies past the last
// column searched. When both rows match, row 1 wins. A reference that throws during the search
// yields "" and one message.
TEST_F(SpreadsheetFixture, HeaderSearchLooksInRowsOneAndTwoWithoutCase) {
    Put("C2", "CAMBER");
    Put("D3", "Draft");
    Put("IV1", "Twist");  // column 256: beyond the search
    EXPECT_EQ(spreadsheet->searchValue("Camber", ""), "C2");
    EXPECT_EQ(spreadsheet->searchValue("Draft", ""), "");
    EXPECT_EQ(spreadsheet->searchValue("Twist", ""), "");
    EXPECT_EQ(backend->active, 1);  // sheet 1 became current
    Put("A1", "camber");
    EXPECT_EQ(spreadsheet->searchValue("Camber", ""), "A1");  // row 1 first
    EXPECT_TRUE(messages.shown.empty());

    backend->failing.insert("A1");
    EXPECT_EQ(spreadsheet->searchValue("Camber", ""), "");
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Error: field \"Camber\" not found."});
}

// C2 wins over E2 because it comes first in the row. searchValues must give what separate
// searchValue calls give, from one pass: 510 reads, that is 255 columns × 2 rows, for all four
// texts. A failing B2 empties every result and reports only the first text.
TEST_F(SpreadsheetFixture, SeveralHeadersAreSearchedInOneReading) {
    Put("C2", "CAMBER");
    Put("E2", "camber");
    Put("B1", "TWS");
    Put("D3", "Draft");
    const std::vector<std::string> texts{"Camber", "tws", "Draft", "Twist"};
    std::vector<std::string> one;
    for (const std::string& text : texts) one.push_back(spreadsheet->searchValue(text, ""));
    backend->reads = 0;
    EXPECT_EQ(spreadsheet->searchValues(texts, ""), one);
    EXPECT_EQ(one, (std::vector<std::string>{"C2", "B1", "", ""}));
    EXPECT_EQ(backend->reads, 510);
    backend->failing.insert("B2");
    EXPECT_EQ(spreadsheet->searchValues(texts, ""), std::vector<std::string>(4));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Error: field \"Camber\" not found."});
}

TEST_F(SpreadsheetFixture, NamedFieldsStepToTheirFirstEmptyCell) {
    // The named field's cells start at B3. B3..B5 are filled and C3 holds a text, so stepping down
    // ("r+") lands on B6 and stepping right ("C+") on D3.
    backend->names["Total"] = "=Data!$B$3";
    Put("B3", "1");
    Put("B4", "2");
    Put("B5", "3");
    Put("C3", "x");
    ASSERT_TRUE(spreadsheet->setValue("Total", "4", "", "r+", false, 0));
    EXPECT_EQ(At("B6"), "4");
    ASSERT_TRUE(spreadsheet->setValue("Total", "right", "", "C+", false, 0));
    EXPECT_EQ(At("D3"), "right");
    // Without a step the value goes to the reference itself; an unknown
    // field keeps its own text as the target.
    EXPECT_EQ(spreadsheet->FindCorrespondingField("Nothing"), "Nothing");
    ASSERT_TRUE(spreadsheet->setValue("E7", "plain", "", "", false, 0));
    EXPECT_EQ(At("E7"), "plain");
    // F2 is no defined name and holds nothing, so the value lands on F2 itself.
    ASSERT_TRUE(spreadsheet->setValue("F2", "stepped", "", "R+", false, 0));
    EXPECT_EQ(At("F2"), "stepped");
    // A field whose cells cannot be read leaves the target where it was.
    backend->failing.insert("=Data!$B$3");
    ASSERT_TRUE(spreadsheet->setValue("B9", "kept", "", "R+", false, 0));
    EXPECT_EQ(At("B9"), "kept");
    EXPECT_TRUE(messages.shown.empty());
}

// In a workbook file, a read that fails returns "" and a write returns false, each with its own
// message. The Calc type lets the SpreadsheetError out of setValue instead.
TEST_F(SpreadsheetFixture, ReadAndWriteFailuresAreReportedOrRaisedByType) {
    backend->failing.insert("Z9");
    EXPECT_EQ(spreadsheet->getValue("Z9", ""), "");
    EXPECT_FALSE(spreadsheet->setValue("Z9", "1", "", "", false, 0));
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Error: field \"Z9\" not found.",
                                                        "setValueExcel Error: field \"Z9\" not found."}));
    Open(t_Tableur::type_libre_office);
    backend->failing.insert("Z9");
    EXPECT_THROW(spreadsheet->setValue("Z9", "1", "", "", false, 0), SpreadsheetError);
    // Calc measures no ranges and sets no styles: nothing reaches it.
    backend->points = 15;
    // The Calc type returns 0 even with the back end reporting 15 points.
    EXPECT_EQ(spreadsheet->getRangeHeightPx("A1", 96), 0);
}

// pixels = points × ppi / 72, rounded half to even. 15 × 96 / 72 = 20, 27 × 4 / 72 = 1.5 → 2, 45 ×
// 4 / 72 = 2.5 → 2, 63 × 4 / 72 = 3.5 → 4.
TEST_F(SpreadsheetFixture, RangeSizesInPixelsRoundHalvesToEven) {
    const struct {
        double points;
        std::int32_t ppi, pixels;
    } cases[] = {{15, 96, 20}, {27, 4, 2}, {45, 4, 2}, {63, 4, 4}, {0, 96, 0}};
    for (const auto& c : cases) {
        backend->points = c.points;
        EXPECT_EQ(spreadsheet->getRangeHeightPx("A1", c.ppi), c.pixels) << c.points;
        EXPECT_EQ(spreadsheet->getRangeWidthPx("A1", c.ppi), c.pixels) << c.points;
    }
    // A failing range gives 0 pixels. The page break and the font style report the failure instead
    // of throwing, each with one message.
    backend->failing.insert("A1");
    EXPECT_EQ(spreadsheet->getRangeHeightPx("A1", 96), 0);
    spreadsheet->InsertPageBreak("A1");
    spreadsheet->SetFontStyle("A1", true, false, false, 0);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"getRangeHeightPx Error: Range \"A1\" not found.",
                                                        "InsertPageBreak Error: field \"A1\" not found.",
                                                        "SetFontStyle Error: field \"A1\" not found."}));
}

TEST_F(SpreadsheetFixture, SheetsSelectionAndDeletion) {
    // Sheet names match without regard to case, and "Other" keeps its own case when read back.
    EXPECT_TRUE(spreadsheet->selectWorksheetByName("OTHER"));
    EXPECT_FALSE(spreadsheet->selectWorksheetByName("Missing"));
    EXPECT_EQ(spreadsheet->GetActiveSheetName(), "Other");
    spreadsheet->SelectSheet("");  // a sheet is current: nothing changes
    EXPECT_EQ(backend->active, 3);
    spreadsheet->RenameActiveWorksheet("Renamed");
    EXPECT_EQ(spreadsheet->GetActiveSheetName(), "Renamed");
    // Only one sheet is left after the deletions, and the document name comes from the back end.
    spreadsheet->DeleteAllSheetsExceptFirst();
    EXPECT_EQ(backend->sheets, std::vector<std::string>{"Renamed"});  // the last one stays
    EXPECT_EQ(spreadsheet->ActiveDocumentName(), "Book.xlsx");
}

// Type 7 is neither a workbook file nor Calc. Each call only records its message and returns an
// empty text or false. The messages are compared as they stand, in call order.
TEST_F(SpreadsheetFixture, AnUnknownTypeOnlyReports) {
    spreadsheet = std::make_unique<t_Tableur>(std::make_unique<MemoryBackend>(), 7);
    EXPECT_EQ(spreadsheet->getValue("A1", ""), "");
    EXPECT_FALSE(spreadsheet->setValue("A1", "x", "", "", false, 0));
    spreadsheet->selectWorksheetByIndex(1);
    spreadsheet->CopyActiveWorksheet("A", "B");
    EXPECT_EQ(spreadsheet->GetActiveSheetName(), "");
    EXPECT_EQ(spreadsheet->ActiveDocumentName(), "");
    spreadsheet->RunMacro("m");
    EXPECT_EQ(messages.shown, (std::vector<std::string>{
                                  "err", "err : unknown document type ", "err : unknown document type ",
                                  "Error worksheet selection", "Error worksheet copy",
                                  "err : getting sheet name.", "err : getting workboob name.", "Error"}));
}

}  // namespace
}  // namespace tv
