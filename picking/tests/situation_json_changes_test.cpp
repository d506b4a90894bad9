// What a tolerant read of a situation JSON text changes or skips, named by
// the member's path, and objects far wider than a situation's read whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picking/situation_csv_reader.h"
#include "picking/situation_json_reader.h"
#include "picking/situation_json_writer.h"

namespace tv {
namespace {

// Loads with the given sail and entry flags and turns each change into "path: what", the form of
// the expected lists below; a failed parse fails the test.
std::vector<std::string> Changes(const std::string& json, bool sails = true, bool params = false) {
    t_TWVSituation s;
    std::vector<SituationJsonChange> changes;
    EXPECT_TRUE(LoadDataFromJSONString(s, json, sails, params, nullptr, &changes)) << json;
    std::vector<std::string> lines;
    for (const SituationJsonChange& c : changes) lines.push_back(c.path + ": " + c.what);
    return lines;
}

TEST(SituationJsonChanges, AFileAsTheProgramWritesItReadsUnchanged) {
    t_TWVSituation s;
    LoadSituationFromCsvText(s,
                             "h\ntime,13/03/2025 14:22:05.0\nTWS,10\nSAILS,none\nTELLTALE1,3\n"
                             "MainsailCamber25Port,8\nMainsailDraft50Port,40\n");
    s.f_TWVSailDataList.GetTWVSailData(0)->f_SagDataOk = true;
    const std::string json = SaveToJSONString(s, true);
    // Text written by the program must read back with no change, with the sails alone or with the
    // situation's own members too.
    EXPECT_TRUE(Changes(json).empty());
    EXPECT_TRUE(Changes(json, true, true).empty());
}

TEST(SituationJsonChanges, EveryChangeNamesItsMember) {
    const struct {
        const char* json;
        std::vector<std::string> changes;
    } cases[] = {
        {R"({"SAILS":{}})", {"SAILS: an object, not an array: its sails were skipped"}},
        {R"({"SAILS":"none"})", {"SAILS: a text, not an array: its sails were skipped"}},
        {R"({"SAILS":[{"shape":[{"stripe":25,"camber":"deep"}]}]})",
         {"SAILS[0].shape[0].camber: a text where a number stands, read as 0"}},
        {R"({"SAILS":[{"shape":[{},{"draft":"12.5","twist":null,"exit":true,"girth":1e39}]}]})",
         {"SAILS[0].shape[1].draft: a text where a number stands, read as 12.5",
          "SAILS[0].shape[1].twist: null where a number stands, read as 0",
          "SAILS[0].shape[1].exit: a Boolean where a number stands, read as 0",
          "SAILS[0].shape[1].girth: a number out of range, read as 0"}},
        {R"({"SAILS":[7,{"sailID":12,"camera":null}]})",
         {"SAILS[0]: a number, not an object: skipped",
          "SAILS[1].sailID: a number where a text stands, read as 12",
          "SAILS[1].camera: null where a text stands, read as null"}},
        {R"({"SAILS":[{"shape":{"stripe":25}}]})", {"SAILS[0].shape: an object, not an array: skipped"}},
        {R"({"SAILS":[{"shape":[[1,2]]}]})", {"SAILS[0].shape[0]: an array, not an object: skipped"}},
        {R"({"SAILS":[{"sag luff":[1],"sag Head pt":{"F/A Sag":"x","note":1}}]})",
         {"SAILS[0].sag luff: an array, not an object: skipped",
          "SAILS[0].sag Head pt.F/A Sag: a text where a number stands, read as 0",
          "SAILS[0].sag Head pt.note: not a member the program reads: skipped"}},
        {R"({"SAILS":[{"tack":"Port tack","crew":"Ann","shape":[{"stripe":25,"depth":3}]}]})",
         {"SAILS[0].shape[0].depth: not a member the program reads: skipped",
          "SAILS[0].crew: not a member the program reads: skipped"}},
        // An entry named "SAILS" before the sails is a recorded value, not the sails.
        {R"({"SAILS":"none","SAILS":[]})", {}},
        {R"({"SAILS":[],"SAILS":[{}]})", {"SAILS: a second sail list: skipped"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Changes(c.json), c.changes) << c.json;
}

TEST(SituationJsonChanges, OnlyTheMembersAskedForAreNoted) {
    // With neither flag nothing is noted, not even the SAILS object; asking for entries notes only
    // the TELLTALE item.
    EXPECT_TRUE(Changes(R"({"SAILS":{},"TELLTALE":[1,"x"]})", false, false).empty());
    EXPECT_EQ(Changes(R"({"SAILS":{},"TELLTALE":[1,"x"]})", false, true),
              std::vector<std::string>{"TELLTALE[1]: a text where a number stands, read as 0"});
}

// An object of 100,000 distinct members (1.2 MB) reads whole, in order; a
// repeated member keeps its first place and its last value.
TEST(SituationJsonChanges, AVeryWideObjectReadsWhole) {
    std::string json = R"({"WIDE":{)";
    for (int i = 0; i < 100000; ++i) json += "\"member" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // member1 returns with "last" and must keep its place after member0; the sail's sailcat
    // repeats too and ends as "Jib".
    json += R"("member1":"last"},"SAILS":[{"sailcat":"Main",)";
    for (int i = 0; i < 1000; ++i) json += "\"x" + std::to_string(i) + "\":0,";
    json += R"("sailcat":"Jib"}]})";
    // Makes sure the text is as wide as the test claims.
    ASSERT_GT(json.size(), 1200000u);

    t_TWVSituation s;
    std::vector<SituationJsonChange> changes;
    ASSERT_TRUE(LoadDataFromJSONString(s, json, true, true, nullptr, &changes));
    // SAILS is the sail list, not an entry, so WIDE is the only entry and its text is the object's
    // JSON.
    ASSERT_EQ(s.f_CSVDataNames, std::vector<std::string>{"WIDE"});
    const std::string& wide = s.f_CSVDataStringValues[0];
    EXPECT_TRUE(wide.starts_with(R"({"member0":0,"member1":"last","member2":2,)")) << wide.substr(0, 60);
    EXPECT_TRUE(wide.ends_with(R"(,"member99999":99999})"));
    ASSERT_EQ(s.f_TWVSailDataList.Count(), 1);
    EXPECT_EQ(s.f_TWVSailDataList.GetTWVSailData(0)->f_SailCat, "Jib");
    // Each of the 1000 unknown sail members is noted in text order, ending with x999.
    ASSERT_EQ(changes.size(), 1000u);
    EXPECT_EQ(changes[999].path, "SAILS[0].x999");
}

}  // namespace
}  // namespace tv
