// Which root members of a situation JSON text are the situation's own and
// which are recorded entries, when names repeat.

#include <gtest/gtest.h>

#include "picking/situation_csv_reader.h"
#include "picking/situation_json_reader.h"
#include "picking/situation_json_writer.h"

namespace {

// Entry names in the order they were recorded.
std::vector<std::string> Names(const t_TWVSituation& s) {
    return s.f_CSVDataNames;
}

}  // namespace

TEST(SituationJsonMembers, EntriesNamedLikeTheSituationsOwnMembersSurviveARoundTrip) {
    t_TWVSituation s;
    // The CSV holds entries named like the situation's own members (comment, date, SAILS) and TWS
    // twice; the time row gives the file name and the Mainsail row a smart-batten sail.
    tv::LoadSituationFromCsvText(s,
                                 "h\n"
                                 "time,13/03/2025 14:22:05.0\n"
                                 "TWS,10\n"
                                 "comment,from the log\n"
                                 "date,yesterday\n"
                                 "SAILS,none\n"
                                 "TWS,11\n"
                                 "MainsailCamber25Port,8\n");
    s.f_Comment = "the real comment";
    const std::string json = tv::SaveToJSONString(s, true);

    t_TWVSituation back;
    ASSERT_TRUE(tv::LoadDataFromJSONString(back, json, true, true));
    EXPECT_EQ(back.GetJSONFilename(), "20250313_142205.json");
    EXPECT_EQ(back.f_Comment, "the real comment");
    // Entry names come back in upper case and in their first order, while the real comment, the
    // time and the sail list stay apart from them.
    EXPECT_EQ(Names(back), (std::vector<std::string>{"TWS", "COMMENT", "DATE", "SAILS", "TWS"}));
    EXPECT_EQ(back.f_CSVDataStringValues[1], "from the log");
    EXPECT_EQ(back.f_CSVDataStringValues[3], "none");
    // The second TWS keeps its own value, 11, next to the first.
    EXPECT_FLOAT_EQ(back.f_CSVDataValues.At(4), 11.0f);
    ASSERT_EQ(back.f_TWVSailDataList.Count(), 1);
    EXPECT_EQ(back.f_TWVSailDataList.GetTWVSailData(0)->f_Camera, "SMARTBATTENS");

    // Written again and read again: nothing moves any more.
    const std::string twice = tv::SaveToJSONString(back, true);
    t_TWVSituation again;
    ASSERT_TRUE(tv::LoadDataFromJSONString(again, twice, true, true));
    EXPECT_EQ(tv::SaveToJSONString(again, true), twice);
}

TEST(SituationJsonMembers, OnlyTheFirstOfRepeatedMembersIsSpecial) {
    struct Case {
        const char* what;
        const char* json;
        const char* comment;
        int sails;
        std::vector<std::string> names;
    };
    // Only the first comment, the first SAILS array and the first date and time fill the
    // situation's own fields; later ones, and a SAILS that is not an array, become entries, and
    // same-named entries in any case are all kept, named in upper case.
    const Case cases[] = {
        {"second comment is an entry", R"({"comment":"a","comment":"b"})", "a", 0, {"COMMENT"}},
        {"SAILS that is no array is an entry",
         R"({"SAILS":3,"SAILS":[{"sailcat":"Jib"}]})",
         "",
         1,
         {"SAILS"}},
        {"second SAILS array is an entry", R"({"SAILS":[{}],"SAILS":[{},{}]})", "", 1, {"SAILS"}},
        {"second date and time are entries",
         R"({"date":"20250313","time":"010203","date":"x","time":"y"})",
         "",
         0,
         {"DATE", "TIME"}},
        {"repeated entries all kept", R"({"TWS":1,"TWS":2,"tws":3})", "", 0, {"TWS", "TWS", "TWS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t_TWVSituation s;
        ASSERT_TRUE(tv::LoadDataFromJSONString(s, c.json, true, true));
        EXPECT_EQ(s.f_Comment, c.comment);
        EXPECT_EQ(s.f_TWVSailDataList.Count(), c.sails);
        EXPECT_EQ(Names(s), c.names);
    }
}

TEST(SituationJsonMembers, EntryTextIsTheValueAsWritten) {
    t_TWVSituation s;
    ASSERT_TRUE(
        tv::LoadDataFromJSONString(s, R"({"a":1.50,"b":-2,"c":true,"d":"x y","e":1e2})", false, true));
    // Each entry keeps its value's text as written, so 1.50 keeps its trailing zero and 1e2 its
    // exponent, while its number is still parsed: 1e2 gives 100.
    EXPECT_EQ(s.f_CSVDataStringValues, (std::vector<std::string>{"1.50", "-2", "true", "x y", "1e2"}));
    // The Boolean at index 2 is recorded with the text type.
    EXPECT_EQ(s.f_CSVDataTypes.At(2), kSituationEntryText);
    EXPECT_FLOAT_EQ(s.f_CSVDataValues.At(4), 100.0f);
}

TEST(SituationJsonMembers, TextsThatAreNoObjectLoadNothing) {
    // Refused are texts whose top value is not an object, empty text, a second value after the
    // object, and malformed or unclosed objects; a refused text leaves the comment, the entry and
    // the sail as they were.
    const char* const refused[] = {"[1,2]",       "3",        "\"x\"",
                                   "null",        "",         "{\"a\":1} {}",
                                   "{\"a\":[1,}", "{\"a\":1", "{\"SAILS\":[{\"shape\":[{\"camber\":1}]}]"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        t_TWVSituation s;
        s.f_Comment = "kept";
        s.AddCSVDataSimpleStr("NAME", "v");
        s.f_TWVSailDataList.ajouter(t_TWVSailData());
        EXPECT_FALSE(tv::LoadDataFromJSONString(s, text, true, true));
        EXPECT_EQ(s.f_Comment, "kept");
        EXPECT_EQ(s.EntryCount(), 1);
        EXPECT_EQ(s.f_TWVSailDataList.Count(), 1);
    }
}

TEST(SituationJsonMembers, DateAndTimeGiveTheFileName) {
    // The file name is the date and time digits joined by an underscore, even for year 1012 and
    // for moments just before and just after midnight starting 1899-12-30.
    const char* const moments[][2] = {
        {"20250313", "142205"}, {"10120313", "140000"}, {"18991229", "235959"}, {"18991230", "000001"}};
    for (const auto& m : moments) {
        SCOPED_TRACE(m[0]);
        t_TWVSituation s;
        const std::string json = std::string(R"({"date":")") + m[0] + R"(","time":")" + m[1] + R"("})";
        ASSERT_TRUE(tv::LoadDataFromJSONString(s, json, false, true));
        EXPECT_EQ(s.GetJSONFilename(), std::string(m[0]) + "_" + m[1] + ".json");
    }
}

TEST(SituationJsonMembers, NestingFarDeeperThanASituationIsRefused) {
    // Builds depth opening brackets followed by as many closing ones.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    t_TWVSituation s;
    s.f_Comment = "kept";
    // 100,000 levels are refused whether they sit in an entry or in a stripe list, and the failed
    // loads keep the comment.
    EXPECT_FALSE(tv::LoadDataFromJSONString(s, R"({"x":)" + nested(100000) + "}", true, true));
    EXPECT_FALSE(
        tv::LoadDataFromJSONString(s, R"({"SAILS":[{"shape":)" + nested(100000) + "}]}", true, true));
    EXPECT_EQ(s.f_Comment, "kept");
    // Moderate nesting still reads; the value's text is its JSON.
    ASSERT_TRUE(tv::LoadDataFromJSONString(s, R"({"x":)" + nested(60) + "}", true, true));
    ASSERT_EQ(s.EntryCount(), 1);
    EXPECT_EQ(s.f_CSVDataStringValues[0], nested(60));
}
