/*
 * Checks how a study's measuring tools, its profiles and an optional sag result become list rows,
 * each a caption with sub-items. It also checks the helpers the measurements list uses beside
 * them: export names, value texts, row height, reference length text and column widths.
 * RowsFixture builds one tool with three values and two profiles, the second without values, so
 * one study covers tools, profiles and a bare header. Table flattens each row to its caption
 * followed by its sub-items, so expectations read as tables of strings.
 */
#include "picking/measurements_rows.h"

#include <gtest/gtest.h>

#include <memory>

#include "picking/sags.h"
#include "picking/study_project.h"

namespace {

using tv::MeasurementRow;

// Makes a profile-type tool, moves it into the study's profile list and returns the reference
// ajouter gives back, so values can still be added once the study owns it.
t_outilMesure& AddProfile(t_TWVProject& study, const std::string& name) {
    auto p = std::make_unique<t_outilMesure>();
    p->f_typeOutil = t_outilMesure::type_profil;
    p->f_NomOutil = name;
    return study.f_liste_profil.ajouter(std::move(p));
}

std::vector<std::vector<std::string>> Table(const std::vector<MeasurementRow>& rows) {
    std::vector<std::vector<std::string>> t;
    for (const auto& r : rows) {
        std::vector<std::string> line{r.caption};
        line.insert(line.end(), r.subItems.begin(), r.subItems.end());
        t.push_back(line);
    }
    return t;
}

struct RowsFixture : ::testing::Test {
    t_TWVProject study;
    void SetUp() override {
        auto tool = std::make_unique<t_outilMesure>();
        // Values show with two decimals and a space before the unit: 12.345 is expected as "12.35
        // %", and 3 with no unit as "3.00 ".
        tool->AjouterValeur("Ratio", "%", 12.345f, true, "R1", 0.0f, false);
        // Added with its fourth argument false, this value is expected to give no row.
        tool->AjouterValeur("Hidden", "%", 1.0f, false, "", 0.0f, false);
        tool->AjouterValeur("Count", "", 3.0f, true, "", 0.0f, false);
        study.f_liste_outils.ajouter(std::move(tool));
        t_outilMesure& p = AddProfile(study, "Mid");
        p.AjouterValeur("Camber", "%", 11.0f, true, "CAMBER_MID", 12.5f, true);
        p.AjouterValeur("Twist", "\u00B0", -2.004f, true, "", 0.0f, false);
        AddProfile(study, "");  // no values yet: a header row only
    }
};

TEST_F(RowsFixture, CaptionsAndSubItemsIn2D) {
    // The unnamed tool and the unnamed second profile take captions from their positions, "tool_1"
    // and "stripe_2". With no sag result, no sag rows follow.
    const auto rows = tv::BuildMeasurementRows(study, false, nullptr);
    const std::vector<std::vector<std::string>> expected = {
        {"tool_1"},   {"Ratio", "12.35 %", "R1"},          {"Count", "3.00 ", ""},
        {"Mid"},      {"Camber", "11.00 %", "CAMBER_MID"}, {"Twist", "-2.00 \u00B0", ""},
        {"stripe_2"},
    };
    EXPECT_EQ(Table(rows), expected);
    EXPECT_EQ(rows[4].element, study.f_liste_profil[0]);
    EXPECT_TRUE(rows[4].elementIsProfile);
    EXPECT_EQ(rows[1].elementIndex, 0);
    EXPECT_TRUE(rows[0].IsHeader());
}

TEST_F(RowsFixture, TargetsOnlyIn3D) {
    const auto rows = tv::BuildMeasurementRows(study, true, nullptr);
    // In 3D a value whose target flag is set gains a third sub-item, its target in the value's
    // format; Camber's 12.5 becomes "12.50 %".
    EXPECT_EQ(rows[4].subItems, (std::vector<std::string>{"11.00 %", "CAMBER_MID", "12.50 %"}));
    EXPECT_EQ(rows[5].subItems.size(), 2u);  // no target flag
}

// Once computed, the sags fill 21 rows under five titles, and none of them points at an element.
// Camber is shown in percent, 0.0345 as "3.45 %", and sags in whole millimetres, 0.1236 as "124
// mm" and -0.0404 as "-40 mm".
TEST(SagRows, SectionsAndUnitsWhenComputed) {
    t_TWVProject study;
    t_SagMeasurements sags;
    sags.f_AssociatedProfilMeasurements_ForestaySagLong_Camber = 0.0345f;
    sags.f_AssociatedProfilMeasurements_HeadPtSagLong_Abs = 0.1236f;
    sags.f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refRotatedMast = -0.0404f;
    EXPECT_TRUE(tv::BuildMeasurementRows(study, true, &sags).empty());  // not computed
    sags.f_AssociatedProfilMeasurements_ok = true;
    const auto rows = tv::BuildMeasurementRows(study, true, &sags);
    const auto t = Table(rows);
    ASSERT_EQ(t.size(), 21u);
    EXPECT_EQ(t[0], (std::vector<std::string>{"Forestay sag"}));
    EXPECT_EQ(t[1], (std::vector<std::string>{"F/A Camber", "3.45 %"}));
    EXPECT_EQ(t[5], (std::vector<std::string>{"Luff sag"}));
    EXPECT_EQ(t[10], (std::vector<std::string>{"Head pt. sag"}));
    EXPECT_EQ(t[12], (std::vector<std::string>{"F/A Sag", "124 mm"}));
    EXPECT_EQ(t[15], (std::vector<std::string>{"Head anc. sag (vs straight mast)"}));
    EXPECT_EQ(t[18], (std::vector<std::string>{"Head anc. sag (vs rotated mast)"}));
    EXPECT_EQ(t[20], (std::vector<std::string>{"Lat Sag", "-40 mm"}));
    for (const auto& r : rows) EXPECT_EQ(r.element, nullptr);
}

// Why the sags are not valid, and the stripes they count measured at their
// previous tilt, stand first in the sag section as note rows; nothing when
// everything is measured.
TEST(SagRows, NotesBeforeTheSags) {
    t_TWVProject study;
    t_SagMeasurements sags;
    const std::string reason = "Sags not valid: no 3D stripe for \"60\" (height 60 %).";
    const std::string tilt =
        "Stripe \"40\" (height 40 %) is measured at its previous tilt: its tilt was "
        "not solved.";
    sags.notOkReason = reason;
    sags.previousTiltNotes = {tilt};
    // With a reason and no ok flag, the section is just the notes, reason first, with no sag rows.
    auto rows = tv::BuildMeasurementRows(study, true, &sags);
    EXPECT_EQ(Table(rows), (std::vector<std::vector<std::string>>{{reason}, {tilt}}));
    for (const auto& r : rows) {
        EXPECT_TRUE(r.note);
        EXPECT_TRUE(r.IsHeader());
        EXPECT_EQ(r.element, nullptr);
    }

    sags.notOkReason.clear();
    sags.f_AssociatedProfilMeasurements_ok = true;
    rows = tv::BuildMeasurementRows(study, true, &sags);
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[0].caption, tilt);
    EXPECT_EQ(rows[1].caption, "Forestay sag");
    EXPECT_FALSE(rows[1].note);

    sags.previousTiltNotes.clear();
    rows = tv::BuildMeasurementRows(study, true, &sags);
    ASSERT_EQ(rows.size(), 21u);
    for (const auto& r : rows) EXPECT_FALSE(r.note);
}

// ApplyExportName trims the name and stores it at the named value's position; Twist is the
// profile's second value, so its name lands at index 1. It inserts the name into the shared list
// in order and only once. A blank name is stored as empty and not listed. For a value the tool
// lacks, it returns false and changes nothing.
TEST_F(RowsFixture, ExportNameIsStoredTrimmedAndListedOnceSorted) {
    std::vector<std::string> names{"B", "Z"};
    t_outilMesure& mid = *study.f_liste_profil[0];
    ASSERT_TRUE(tv::ApplyExportName(mid, "Twist", " TWS_1 ", names));
    EXPECT_EQ(mid.f_listeNomExport[1], "TWS_1");
    ASSERT_TRUE(tv::ApplyExportName(*study.f_liste_outils[0], "Count", "TWS_1", names));
    EXPECT_EQ(names, (std::vector<std::string>{"B", "TWS_1", "Z"}));
    ASSERT_TRUE(tv::ApplyExportName(mid, "Camber", "   ", names));
    EXPECT_EQ(mid.f_listeNomExport[0], "");
    EXPECT_EQ(names.size(), 3u);
    EXPECT_FALSE(tv::ApplyExportName(mid, "No such value", "X", names));
    EXPECT_EQ(names.size(), 3u);
}

// The list shows a value that rounds to zero without its sign; the rows,
// which the exports read, keep it.
TEST(MeasurementsList, ValueRoundingToZeroIsListedWithoutItsSign) {
    // Only a minus before a zero with no other digit, with or without decimals and unit, is
    // dropped. "-0.001 m" keeps its minus, and "-nan", "-inf", "-. m" and a bare "-" stay as they
    // are.
    const struct {
        const char* row;
        const char* listed;
    } cases[] = {
        {"-0.00 m", "0.00 m"},
        {"-0.00 ", "0.00 "},
        {"-0.00", "0.00"},
        {"-0 mm", "0 mm"},
        {"-0.00 %", "0.00 %"},
        {"-0.01 m", "-0.01 m"},
        {"-10.00 m", "-10.00 m"},
        {"0.00 m", "0.00 m"},
        {"-nan ", "-nan "},
        {"-inf m", "-inf m"},
        {"-. m", "-. m"},
        {"-", "-"},
        {"", ""},
        {"-0.001 m", "-0.001 m"},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::ListedValueText(c.row), c.listed) << c.row;
    // The row text keeps the sign: -0.004 rounds to "-0.00 m".
    EXPECT_EQ(tv::ValueWithUnit(-0.004f, "m"), "-0.00 m");
}

TEST(MeasurementsList, RowHeightAndRefLengthTexts) {
    EXPECT_EQ(tv::MeasurementRowHeight(13), 17);
    EXPECT_EQ(tv::MeasurementRowHeight(16), 20);  // 20.92 truncated
    // Reference lengths get three decimals, rounded. Parsing trims blanks and rejects text, empty
    // input and 1e99, which lies beyond float range.
    EXPECT_EQ(tv::RefLengthText(1.0f), "1.000");
    EXPECT_EQ(tv::RefLengthText(12.34567f), "12.346");
    EXPECT_EQ(tv::ParseRefLength(" 2.5 "), 2.5f);
    EXPECT_FALSE(tv::ParseRefLength("abc").has_value());
    EXPECT_FALSE(tv::ParseRefLength("").has_value());
    EXPECT_FALSE(tv::ParseRefLength("1e99").has_value());
}

// The columns fit the list's width: what they need (their texts) before
// what they want beyond it (their titles, the user's widths); when even the
// needs do not fit, the widest give up room first, to one common width,
// never below the least one.
TEST(MeasurementsList, ColumnsFitTheWidth) {
    // Traced with least width 20: in "the rest shared from the largest want" the needs take 180 of
    // 240, and the 60 left goes to the wants above the needs (0, 40, 40, 10), capped at one level,
    // 25. In "the needs narrowed, widest first" the needs sum to 306, so the two widest are cut to
    // a common c with 2c + 56 + 40 = 240, so c = 72.
    struct Case {
        const char* name;
        std::vector<int> needed;
        std::vector<int> wanted;
        int available;
        std::vector<int> fitted;
    };
    const Case cases[] = {
        {"room to spare", {80, 50, 0}, {80, 60, 56}, 240, {80, 60, 56}},
        {"exactly the room", {80, 50, 0, 40}, {80, 60, 56, 60}, 256, {80, 60, 56, 60}},
        {"the needs kept, the titles share the rest",
         {100, 61, 0, 50},
         {100, 61, 62, 50},
         240,
         {100, 61, 29, 50}},
        {"the rest shared from the largest want",
         {100, 40, 20, 20},
         {100, 80, 60, 30},
         240,
         {100, 65, 45, 30}},
        {"the needs narrowed, widest first", {120, 90, 56, 40}, {130, 90, 70, 40}, 240, {72, 72, 56, 40}},
        {"the least width", {0, 0}, {10, 10}, 5, {20, 20}},
        {"a need beyond the want is the want", {90}, {60}, 50, {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> fitted = tv::FitColumnWidths(c.needed, c.wanted, c.available, 20);
        EXPECT_EQ(fitted, c.fitted);
    }
}

// With their titles given, the titles stay whole: the room beyond them is
// shared by the same rules, and a column without texts keeps its title.
TEST(MeasurementsList, ColumnTitlesStayWhole) {
    // Traced for "an empty column keeps its title": that column takes its title, 62, leaving 178.
    // The other titles take 165, and the 13 left goes to the wants above them (30, 16, 0), capped
    // at one whole level, 6, giving 76 and 51 with one unit unused. With less room than the
    // titles, the titles are returned as they are.
    struct Case {
        const char* name;
        std::vector<int> needed, wanted, titles;
        int available;
        std::vector<int> fitted;
    };
    const Case cases[] = {
        {"room to spare", {80, 50, 0}, {80, 60, 62}, {70, 45, 62}, 240, {80, 60, 62}},
        {"an empty column keeps its title",
         {100, 61, 0, 50},
         {100, 61, 62, 50},
         {70, 45, 62, 50},
         240,
         {76, 51, 62, 50}},
        {"the needs narrowed above the titles", {120, 60, 0}, {120, 60, 62}, {70, 45, 62}, 180, {71, 46, 62}},
        {"less room than the titles", {120, 60, 0}, {120, 60, 62}, {70, 45, 62}, 100, {70, 45, 62}},
        {"the least width under a short title", {0, 0}, {10, 10}, {5, 30}, 5, {20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tv::FitColumnWidths(c.needed, c.wanted, c.available, 20, c.titles), c.fitted);
    }
}

}  // namespace
