/*
 * Checks both directions between the parameters grid and a study's parameter lists: rows are built
 * from the global names with the study's values, and validation turns rows back into names and
 * values.
 */
#include "picking/parameters_grid.h"

#include <gtest/gtest.h>

using Names = std::vector<std::string>;

TEST(ParametersGrid, RowsShowTheStudysValuesByName) {
    const tv::StudyParameters study{{"tws", "Old", "BS"}, {"12", "1", "7"}};
    // Names match ignoring case, so "tws" fills TWS. A global name the study lacks shows an empty
    // value, and "Old", not a global name, gets no row.
    const std::vector<tv::ParameterRow> rows = tv::ParametersGridRows({"TWS", "TWA", "BS", ""}, study);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].key, "TWS");
    EXPECT_EQ(rows[0].value, "12");
    EXPECT_EQ(rows[1].value, "");
    EXPECT_EQ(rows[2].value, "7");
    EXPECT_EQ(rows[3].key, "");
    // A study whose value list is shorter than its names shows nothing there.
    EXPECT_EQ(tv::ParametersGridRows({"A"}, tv::StudyParameters{{"A"}, {}})[0].value, "");
}

TEST(ParametersGrid, ValidationKeepsRowsWithAValue) {
    struct Case {
        const char* what;
        std::vector<tv::ParameterRow> rows;
        const char* key;
        const char* value;
        Names names;
        Names values;
    };
    const Case cases[] = {
        {"trimmed, empty rows dropped",
         {{"TWS", " 12 "}, {"TWA", "  "}, {"BS", "7"}},
         "BS",
         "7",
         {"TWS", "BS"},
         {"12", "7"}},
        {"edited value not yet in the rows",
         {{"TWS", "12"}, {"BS", "7"}},
         "bs",
         " 8 ",
         {"TWS", "BS"},
         {"12", "8"}},
        {"a new value shows at the next validation", {{"TWS", ""}, {"BS", "7"}}, "TWS", "9", {"BS"}, {"7"}},
        {"a cleared value goes once the row is empty", {{"TWS", ""}, {"BS", "7"}}, "TWS", "", {"BS"}, {"7"}},
        {"cleared but still in the rows", {{"TWS", "12"}}, "TWS", "", {"TWS"}, {"12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The edit, trimmed and matched ignoring case, only replaces the value of a row that
        // already has one, and only with a non-empty value. Otherwise the rows decide, so new and
        // cleared values wait for the next validation.
        const tv::StudyParameters study = tv::StudyParametersFromGrid(c.rows, c.key, c.value);
        EXPECT_EQ(study.names, c.names);
        EXPECT_EQ(study.values, c.values);
    }
}
