/*
 * Exercises the measurement-sheet base class t_PriseCotesOD through MinimalSheet, a small
 * subclass, and also the class registry. The tests cover how error messages are joined, validation
 * of shown mandatory sail-spec parameters, and the length-prefixed project document written by
 * SaveToStream and read back by LoadFromStream. They also check spreadsheet variables, copying,
 * date reading, DES output and the base defaults. Each test builds its own sheets and specs, so
 * the only state shared between tests is the global class registry that registerAllSheets and
 * RegisterSheetClass fill.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "foundation/binary_stream.h"
#include "foundation/local_date_time.h"
#include "minimal_sheet.h"
#include "orders/sail_spec.h"
#include "orders/sheet_registry.h"

namespace {

using tv::test::MinimalSheet;

// The first message is stored as given and each later one is appended after "; ", so "P" then "E"
// gives "P; E".
TEST(MeasurementSheet, ErrorMessagesJoinWithSemicolons) {
    std::string errors;
    t_PriseCotesOD::AddErrorMessage(errors, "P");
    EXPECT_EQ(errors, "P");
    t_PriseCotesOD::AddErrorMessage(errors, "E");
    EXPECT_EQ(errors, "P; E");
}

// The third argument of AddParameter marks a parameter mandatory; only mandatory parameters whose
// visibility flag is true are checked.
TEST(MeasurementSheet, MandatoryShownParametersNeedAValue) {
    t_SailSpec spec("Mainsail");
    spec.AddParameter("Cloth", "Cloth type", true);
    spec.AddParameter("Colour", "", true);
    spec.AddParameter("Logo", "Logo", false);
    spec.AddParameter("Numbers", "Sail numbers", true);  // more parameters than values
    struct Case {
        const char* cloth;
        bool clothShown;
        const char* colour;
        bool colourShown;
        bool valid;
        const char* errors;
    };
    // Each row gives the cloth and colour values, whether each is shown, the expected validity and
    // the joined messages. Whitespace-only text such as "  " or "\t" counts as empty, while " x "
    // passes. An unshown parameter is skipped. The message is the caption, or the identifier when
    // the caption is empty.
    const Case cases[] = {
        {"  ", true, "Red", true, false, "Cloth type"},    {"  ", false, "Red", true, true, ""},
        {"Dacron", true, "\t", true, false, "Colour"},  // no caption: the identifier
        {"", true, "", true, false, "Cloth type; Colour"}, {" x ", true, "", false, true, ""},
    };
    for (const Case& c : cases) {
        MinimalSheet sheet;
        sheet.f_SailSpec = &spec;
        // Three values for four parameters: Logo is empty but not mandatory, and Numbers has no
        // value at all, yet neither is reported.
        sheet.f_SailSpecValues = {c.cloth, c.colour, ""};
        sheet.f_SailSpecParamsVisible = t_liste_Boolean{c.clothShown, c.colourShown, true};
        std::string errors;
        EXPECT_EQ(sheet.SailSpecValuesValid(errors), c.valid) << c.errors;
        EXPECT_EQ(errors, c.errors);
    }
    // With no sail spec the values are not checked. IsValid still adds its own "Luff" message
    // because the luff is 0.
    MinimalSheet noSpec;
    noSpec.f_SailSpecValues = {""};
    noSpec.f_SailSpecParamsVisible.ajouter(true);
    std::string errors;
    EXPECT_TRUE(noSpec.SailSpecValuesValid(errors));
    noSpec.f_luff = 0.0f;
    EXPECT_FALSE(noSpec.IsValid(errors));
    EXPECT_EQ(errors, "Luff");
}

// The identifier holds non-ASCII bytes and the comment holds a newline, so text must survive the
// document unchanged.
TEST(MeasurementSheet, ProjectDocumentRoundTripsEveryKey) {
    MinimalSheet sheet;
    sheet.f_identificateur = "GV 42 \xC3\xA9t\xC3\xA9";
    sheet.f_idBateau = 7;
    sheet.f_idVoile = 8;
    sheet.f_luff = 12.345f;
    sheet.f_comment = "two\nlines";
    sheet.f_SailSpecValues = {"A", "", "C"};
    sheet.f_SailSpecParamsVisible = t_liste_Boolean{true, true, true};
    tv::MemoryStream stream;
    sheet.SaveToStream(stream);
    stream.SetPosition(0);
    // SaveToStream writes an 8-byte count followed by the document, and the count must equal the
    // stream size minus those 8 bytes.
    EXPECT_EQ(static_cast<std::int64_t>(lire_int64_stream(stream)), stream.Size() - 8);
    stream.SetPosition(0);

    MinimalSheet back;
    back.LoadFromStream(stream);
    EXPECT_EQ(back.f_identificateur, sheet.f_identificateur);
    EXPECT_EQ(back.f_idBateau, 7);
    EXPECT_EQ(back.f_idVoile, 8);
    EXPECT_EQ(back.f_luff, 12.345f);
    EXPECT_EQ(back.f_comment, "two\nlines");
    EXPECT_EQ(back.f_SailSpecValues, sheet.f_SailSpecValues);
    // The loader must consume exactly the bytes written, leaving none behind.
    EXPECT_EQ(stream.Remaining(), 0);
}

// The root element is not named TWViewerProject here, yet its info child still sets the luff.
TEST(MeasurementSheet, ProjectDocumentOfAnyRootNameLoads) {
    const std::string text = "<Other><info name=\"Luff\" data=\"3\"/></Other>";
    tv::MemoryStream stream;
    ecrire_int64_stream(stream, static_cast<std::int64_t>(text.size()));
    stream.WriteBuffer(text.data(), text.size());
    stream.SetPosition(0);
    MinimalSheet sheet;
    sheet.LoadFromStream(stream);
    EXPECT_EQ(sheet.f_luff, 3.0f);
}

// Each damaged stream must throw tv::Error and still reset the sheet. The luff, identifier and
// both sail-spec lists that are prefilled below must all end up cleared.
TEST(MeasurementSheet, DamagedProjectDocumentsFailAndLeaveTheSheetReset) {
    MinimalSheet source;
    source.f_luff = 5.0f;
    tv::MemoryStream good;
    source.SaveToStream(good);

    // The length prefix is written separately from the text, so a count that disagrees with the
    // bytes that follow can be built.
    auto withBytes = [](std::int64_t count, const std::string& text) {
        tv::MemoryStream s;
        ecrire_int64_stream(s, count);
        s.WriteBuffer(text.data(), text.size());
        return std::vector<std::uint8_t>(s.Bytes());
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The cases are: a count larger than the bytes present, a count of 2^62, three bytes where the
    // 8-byte count is needed, text that is not XML, mismatched tags, and a count of 0 with nothing
    // after it.
    const Case cases[] = {
        {"count beyond the stream", withBytes(good.Size(), "<a/>")},
        {"huge count", withBytes(std::int64_t{1} << 62, "<a/>")},
        {"cut count", {1, 2, 3}},
        {"not XML", withBytes(9, "not <xml>")},
        {"unclosed element", withBytes(10, "<a><b></a>")},
        {"nothing", withBytes(0, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MinimalSheet sheet;
        sheet.f_luff = 9.0f;
        sheet.f_identificateur = "id";
        sheet.f_SailSpecValues = {"x"};
        sheet.f_SailSpecParamsVisible.ajouter(true);
        tv::MemoryStream stream(c.bytes);
        EXPECT_THROW(sheet.LoadFromStream(stream), tv::Error);
        EXPECT_EQ(sheet.f_luff, 0.0f);
        EXPECT_EQ(sheet.f_identificateur, "");
        EXPECT_TRUE(sheet.f_SailSpecValues.empty());
        EXPECT_EQ(sheet.f_SailSpecParamsVisible.Count(), 0);
    }
}

// The variable list is the base's four general variables, then the sheet's own two, then one per
// sail-spec parameter identifier. GetExcelVarsPriseCotesNb counts only the sheet's own two.
TEST(MeasurementSheet, SpreadsheetVariables) {
    t_SailSpec spec("Mainsail");
    spec.AddParameter("Cloth", "Cloth type", true);
    spec.AddParameter("Colour", "Colour", false);
    MinimalSheet sheet;
    sheet.f_SailSpec = &spec;
    sheet.f_SailSpecValues = {"Dacron"};
    sheet.f_SailSpecParamsVisible.ajouter(true);
    sheet.f_GeneralVar_UserName = "Ann";
    sheet.f_GeneralVar_UserEmail = "ann@example.org";
    sheet.f_luff = 0.5f;

    std::vector<std::string> names;
    sheet.FillListeExcelVars(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Date", "Time", "UserName", "UserEmail", "Luff", "Comment",
                                               "Cloth", "Colour"}));
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesNb(), 2);

    // Today in the fixed form, whatever the locale (read twice around midnight).
    auto today = [] {
        // Builds the expected dd/mm/yyyy text from the local date of the current UTC time, without
        // any locale formatting.
        const auto parts = tv::DecodeDateTime(tv::LocalDateTimeFromUtc({std::time(nullptr), 0}));
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", parts.day, parts.month, parts.year);
        return std::string(text);
    };
    const std::string before = today();
    const tv::SheetValue date = sheet.GetExcelVarsValue(0);
    ASSERT_TRUE(std::holds_alternative<tv::AnsiText>(date));
    const std::string& dateText = std::get<tv::AnsiText>(date).text;
    // The date is read between two calls to today(), so a midnight rollover matches the second
    // call instead of failing.
    EXPECT_TRUE(dateText == before || dateText == today()) << dateText;
    const tv::SheetValue time = sheet.GetExcelVarsValue(1);
    ASSERT_TRUE(std::holds_alternative<tv::AnsiText>(time));
    // Only the hh:mm:ss shape is checked, since the seconds keep moving.
    EXPECT_TRUE(std::regex_match(std::get<tv::AnsiText>(time).text, std::regex(R"(\d\d:\d\d:\d\d)")));

    EXPECT_EQ(sheet.GetExcelVarsValue(2), tv::SheetValue(tv::AnsiText{"Ann"}));
    EXPECT_EQ(sheet.GetExcelVarsValue(3), tv::SheetValue(tv::AnsiText{"ann@example.org"}));
    // Index 4 is Luff, returned as a double; 0.5f converts exactly.
    EXPECT_EQ(sheet.GetExcelVarsValue(4), tv::SheetValue(0.5));
    EXPECT_EQ(sheet.GetExcelVarsValue(5), tv::SheetValue(tv::AnsiText{})) << "no comment: not applicable";
    // Index 6 is the Cloth parameter. Index 7, Colour, has no stored value. Indexes past the end
    // and negative ones also give empty text rather than failing.
    EXPECT_EQ(sheet.GetExcelVarsValue(6), tv::SheetValue(tv::AnsiText{"Dacron"}));
    EXPECT_EQ(sheet.GetExcelVarsValue(7), tv::SheetValue(tv::AnsiText{})) << "past the values";
    EXPECT_EQ(sheet.GetExcelVarsValue(100), tv::SheetValue(tv::AnsiText{}));
    EXPECT_EQ(sheet.GetExcelVarsValue(-1), tv::SheetValue(tv::AnsiText{}));
}

// With the list holding Genoa then Mainsail, a sheet of type Mainsail must end up pointing at the
// second entry.
TEST(MeasurementSheet, CopySharesTheSailSpecAndOwnsItsLists) {
    t_ListeSailSpec list;
    list.Ajouter(std::make_unique<t_SailSpec>("Genoa"));
    list.Ajouter(std::make_unique<t_SailSpec>("Mainsail"));
    MinimalSheet sheet;
    sheet.InitWithListeSailSpec(list, true);
    EXPECT_EQ(sheet.f_SailSpec, list.GetSailSpec(1));
    sheet.f_SailSpecValues = {"A"};
    sheet.f_SailSpecParamsVisible.ajouter(true);
    sheet.f_luff = 4.0f;
    sheet.f_TriangleVoile.drisse = {0, 10, 0};

    // The copy shares the sail-spec pointer, which stays owned by the list, but it gets its own
    // value and visibility lists. Changing the copy's lists below must leave the original's lists
    // untouched.
    std::unique_ptr<t_PriseCotesOD> copy = sheet.GetCopie();
    auto* same = dynamic_cast<MinimalSheet*>(copy.get());
    ASSERT_NE(same, nullptr) << "a sheet of the same class";
    EXPECT_EQ(same->f_SailSpec, sheet.f_SailSpec);
    EXPECT_EQ(same->f_luff, 4.0f);
    EXPECT_EQ(same->f_TriangleVoile.drisse, sheet.f_TriangleVoile.drisse);
    same->f_SailSpecValues[0] = "B";
    same->f_SailSpecParamsVisible.SET_valeur(0, false);
    EXPECT_EQ(sheet.f_SailSpecValues[0], "A");
    EXPECT_TRUE(sheet.f_SailSpecParamsVisible[0]);

    t_ListeSailSpec empty;
    // An empty list leaves no spec to pick, so the pointer becomes null.
    sheet.InitWithListeSailSpec(empty, false);
    EXPECT_EQ(sheet.f_SailSpec, nullptr);
}

// Only the dd/mm/yyyy form parses. ISO text, an empty string and an impossible day such as 31/02
// all give 31/12/1999.
TEST(MeasurementSheet, DatesReadInTheFixedFormElseTheLastDayOf1999) {
    MinimalSheet sheet;
    EXPECT_EQ(sheet.LireDate("25/12/2020"), tv::EncodeDate(2020, 12, 25));
    EXPECT_EQ(sheet.LireDate("2020-12-25"), tv::EncodeDate(1999, 12, 31));
    EXPECT_EQ(sheet.LireDate(""), tv::EncodeDate(1999, 12, 31));
    EXPECT_EQ(sheet.LireDate("31/02/2020"), tv::EncodeDate(1999, 12, 31));
}

// The lines are appended after "before". The 0.1f amure coordinate appears as 0.100000001490116
// because the float is written with 15 significant digits.
TEST(MeasurementSheet, DesFrameAndAnchorBlock) {
    MinimalSheet sheet;
    sheet.f_TriangleVoile.amure = {0.1f, -2.0f, 0.0f};
    std::vector<std::string> lines{"before"};
    sheet.SaveToDES("GV1", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "before", "{REPEREMAT", "nom=REF_GV1", "translation=(0,0,0)", "rotation=(0,0,0)",
                         "description=(,)", "[ANCRAGE", "nom=Tack", "longueur=(0.04)", "couleur=(255,0,0)",
                         "position=(0.100000001490116,-2,0)", "angles=(0,0,0)", "]", "", "}", ""}));
}

// Edge measurements come from k_SailEdgesMeasurementsDefaut, with only luffLength replaced by
// MinimalSheet, so mode, leech length and head twist show the base defaults.
TEST(MeasurementSheet, DefaultsOfTheBase) {
    MinimalSheet sheet;
    EXPECT_FALSE(sheet.get_adjustForTargetParameter());
    EXPECT_FALSE(sheet.EstimatedMeasurements());
    EXPECT_EQ(sheet.GetTargetSeuil(), 0.001f);
    EXPECT_EQ(sheet.typeVoile(), "Mainsail");
    EXPECT_EQ(sheet.f_SailSpec, nullptr);
    EXPECT_EQ(sheet.f_TriangleVoile.corne, (t_vect3{0, 0, 0}));
    const t_sailEdgesMeasurements edges = sheet.getSailEdgesMeasurements();
    EXPECT_EQ(edges.mode, 1);
    EXPECT_FLOAT_EQ(edges.leechLength, 10.3f);
    EXPECT_FLOAT_EQ(edges.headTwist, 18.0f);
}

TEST(SheetRegistry, CreatesRegisteredClassesByName) {
    // A second call must be accepted and must not fail.
    registerAllSheets();
    registerAllSheets();
    tv::RegisterSheetClass("t_MinimalSheetOD", [] { return std::make_unique<MinimalSheet>(); });
    std::unique_ptr<t_PriseCotesOD> sheet = tv::CreateSheetByClassName("t_MinimalSheetOD");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ClassName(), "t_MinimalSheetOD");
    EXPECT_EQ(tv::CreateSheetByClassName("t_minimalsheetod"), nullptr) << "class names match exactly";
    EXPECT_EQ(tv::CreateSheetByClassName("t_PriseCotesOD"), nullptr) << "the base is not registered";
    const auto names = tv::RegisteredSheetClassNames();
    // After all the registrations, the name appears exactly once in the list.
    EXPECT_EQ(std::count(names.begin(), names.end(), "t_MinimalSheetOD"), 1);
}

}  // namespace
