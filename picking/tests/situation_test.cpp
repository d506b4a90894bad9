/*
 * Tests reading a sailing situation from CSV and JSON and writing it back as JSON. A seed corpus
 * is replayed through the reader entry point, and a shared CSV fixture is checked against a golden
 * JSON file. Other tests cover the CSV reader's tack, row and character rules, JSON round trips,
 * and the JSON reader's failures. FixtureSituation loads the fixture that most tests start from.
 */
#include <gtest/gtest.h>

#include "picking/situation.h"
#include "picking/situation_csv_reader.h"
#include "picking/situation_json_reader.h"
#include "picking/situation_json_writer.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_situation_readers(const uint8_t* data, size_t size);

TEST(SituationFuzz, SeedsReplay) {
    // The replay must report at least 1, so a corpus that yields nothing fails the test.
    EXPECT_GE(tv::test::ReplayCorpus("situation_readers", tv_fuzz_situation_readers), 1);
}

#include <cstdlib>
#include <fstream>

#include "testsupport/temp_dir.h"

namespace {

t_TWVSituation FixtureSituation() {
    t_TWVSituation s;
    const auto report =
        tv::LoadDataFromCSVFile(s, (tv::test::TestDataDir() / "picking" / "situation.csv").string());
    // A non-zero value would be the 1-based line of an unreadable time, as the test of "yesterday"
    // below shows.
    EXPECT_EQ(report.unreadableTimeLine, 0);
    return s;
}

}  // namespace

TEST(SituationCsv, FixtureGivesTheGoldenJsonAndName) {
    t_TWVSituation s = FixtureSituation();
    EXPECT_EQ(s.GetJSONFilename(), "20250313_142205.json");
    const std::string json = tv::SaveToJSONString(s, true);
    const auto golden = tv::test::TestDataDir() / "picking" / "situation_golden.json";
    // With TV_REGENERATE_GOLDEN set, the golden file is first rewritten from this output, so the
    // comparison then passes by construction.
    if (std::getenv("TV_REGENERATE_GOLDEN")) tv::test::WriteFileBytes(golden, json);
    EXPECT_EQ(json, tv::test::ReadFileBytes(golden));
}

TEST(SituationCsv, SmartBattenRowsOnPortTack) {
    t_TWVSituation s = FixtureSituation();
    // AWA -22: port tack, PORT rows are windward, only twist changes sign.
    t_TWVSailData* wwd = s.GetTWVSailData(TWVST_MainWwd, true);
    ASSERT_NE(wwd, nullptr);
    EXPECT_EQ(wwd->f_Tack, "Port tack");
    ASSERT_EQ(wwd->f_TWVStripeDataList.Count(), 5);
    const t_TWVStripeData& first = *wwd->f_TWVStripeDataList.GetTWVStripeData(0);
    EXPECT_FLOAT_EQ(first.f_stripeHeightPercent, 12.5f);
    EXPECT_FLOAT_EQ(first.f_camber, 6.0f);  // the row of 13 wins over 12
    EXPECT_FLOAT_EQ(first.f_twist, -3.0f);
    t_TWVSailData* lwd = s.GetTWVSailData(TWVST_MainLwd, true);
    ASSERT_NE(lwd, nullptr);
    // 12 (as 12.5), 25, 50 (Foo: zeros), 75; the 88 row with "---" is plain.
    ASSERT_EQ(lwd->f_TWVStripeDataList.Count(), 4);
    EXPECT_FLOAT_EQ(lwd->f_TWVStripeDataList.GetTWVStripeData(2)->f_camber, 0.0f);
    EXPECT_EQ(s.GetTWVSailData(TWVST_Jib, true), nullptr);
}

TEST(SituationCsv, UnreadableTimeIsReportedWithItsLine) {
    t_TWVSituation s;
    const auto report = tv::LoadSituationFromCsvText(s, "h\nTWS,3\ntime,yesterday\n");
    EXPECT_EQ(report.unreadableTimeLine, 3);
}

TEST(SituationCsv, NamesAndValuesLoseControlCharactersAndDel) {
    t_TWVSituation s;
    // DEL, the control byte and the surrounding blanks are all stripped, so the name becomes "TWS"
    // and the value still parses as 12.5.
    tv::LoadSituationFromCsvText(s, "header\n\x7F TWS\t,\x01 12.5 \x7F\n");
    ASSERT_EQ(s.EntryCount(), 1);
    EXPECT_EQ(s.f_CSVDataNames[0], "TWS");
    EXPECT_EQ(s.f_CSVDataTypes.At(0), kSituationEntryNumber);
    EXPECT_FLOAT_EQ(s.f_CSVDataValues.At(0), 12.5f);
}

TEST(SituationCsv, HeaderOnlyKeepsTheMoment) {
    t_TWVSituation s;
    s.f_CSVDateTime = 45000.25;
    // Text with no newline is a header alone, so no entry is added and the date-time set before
    // the call survives.
    tv::LoadSituationFromCsvText(s, "header only");
    EXPECT_EQ(s.EntryCount(), 0);
    EXPECT_EQ(s.f_CSVDateTime, 45000.25);
}

TEST(SituationJson, WriteReadWriteIsStable) {
    t_TWVSituation s = FixtureSituation();
    s.f_TWVSailDataList.GetTWVSailData(0)->f_SagDataOk = true;
    s.f_TWVSailDataList.GetTWVSailData(0)->f_SagHeadPtFA_mm = 12345.6f;
    s.f_TWVSailDataList.GetTWVSailData(0)->f_SagLuffFACamber_Percent = 1234.5f;
    const std::string once = tv::SaveToJSONString(s, true);
    EXPECT_NE(once.find("\"F/A Camber\": 1234.5,"), std::string::npos);
    // The sag of 12345.6 mm is written rounded to 12346, while the camber keeps its decimal as
    // 1234.5.
    EXPECT_NE(once.find("\"F/A Sag mm\": 12346,"), std::string::npos);
    t_TWVSituation back;
    ASSERT_TRUE(tv::LoadDataFromJSONString(back, once, true, true));
    EXPECT_EQ(back.f_CSVDateTime, s.f_CSVDateTime);
    const std::string twice = tv::SaveToJSONString(back, true);
    t_TWVSituation again;
    ASSERT_TRUE(tv::LoadDataFromJSONString(again, twice, true, true));
    // The first load may normalise values, but a second write and read must then reproduce the
    // same text exactly.
    EXPECT_EQ(tv::SaveToJSONString(again, true), twice);
}

TEST(SituationJson, ReaderRules) {
    t_TWVSituation s;
    s.f_Comment = "kept";
    // An array and a truncated object both return false and leave the situation untouched, as the
    // kept comment shows.
    EXPECT_FALSE(tv::LoadDataFromJSONString(s, "[1,2]", true, true));
    EXPECT_FALSE(tv::LoadDataFromJSONString(s, "{\"a\":", true, true));
    EXPECT_EQ(s.f_Comment, "kept");
    // Names are upper-cased; null reads as the text "null".
    ASSERT_TRUE(tv::LoadDataFromJSONString(
        s, R"({"date":"20250313","time":"142205","comment":"c1","Heel":null,"x":"4.5"})", false, true));
    EXPECT_EQ(s.f_Comment, "c1");
    ASSERT_EQ(s.EntryCount(), 2);
    EXPECT_EQ(s.f_CSVDataNames[0], "HEEL");
    EXPECT_EQ(s.f_CSVDataStringValues[0], "null");
    EXPECT_EQ(s.f_CSVDataTypes.At(0), -1);
    EXPECT_EQ(s.f_CSVDataTypes.At(1), 0);
    EXPECT_EQ(s.GetJSONFilename(), "20250313_142205.json");
    // A malformed date throws EConvertError rather than returning false. The comment "z", read
    // earlier in the same object, is not kept either.
    EXPECT_THROW(tv::LoadDataFromJSONString(s, R"({"comment":"z","date":"2025x313"})", true, true),
                 EConvertError);
    EXPECT_EQ(s.f_Comment, "c1");
}

TEST(SituationJson, IndependentParserAcceptsTheFile) {
    // Skipped without python3; json.tool exits non-zero on text it cannot parse, so the file is
    // checked by a parser outside the program.
    if (std::system("/usr/bin/python3 -c 1 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 absent";
    tv::test::TempDir dir;
    const auto file = dir / "s.json";
    tv::test::WriteFileBytes(file, tv::SaveToJSONString(FixtureSituation(), true));
    const std::string cmd = "/usr/bin/python3 -m json.tool '" + file.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}
