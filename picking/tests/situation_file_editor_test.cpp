/*
 * Tests the export flow from a photograph to its situation JSON file. StartSituationExport finds
 * the CSV beside the photograph, reads the situation and names the JSON file; a
 * SituationFileEditor built from that start is then prepared with the sail library, sail ID,
 * category, comment and an ID picker before sails are added or removed. Each add or removal
 * reports in a SituationEditOutcome whether the file was written, and FileSails reads the file
 * back to check what was stored. Covered are refusals to start, repeated exports of one situation,
 * removals, unreadable or unwritable files, and files the tolerant read had to change.
 */
#include "picking/situation_file_editor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "picking/situation_export.h"
#include "picking/situation_export_entry.h"
#include "picking/situation_json_reader.h"
#include "testsupport/temp_dir.h"

namespace {

// A photograph's folder with the situation CSV (two smart-batten main rows
// on port tack) beside the photograph.
struct PhotoFolder {
    tv::test::TempDir dir;
    std::string photo;
    PhotoFolder() {
        photo = (dir / "MAINPORT_0001.jpg").string();
        tv::test::WriteFileBytes(photo, "jpeg");
        // The time row names the JSON file (20250313_142205.json), and the two MainsailCamber rows
        // become two smart-batten sails, one per side.
        tv::test::WriteFileBytes(dir / "log.csv",
                                 "Name,Value\r\ntime,13/03/2025 14:22:05.0\r\nAWA,-20\r\n"
                                 "MainsailCamber25Port,8\r\nMainsailCamber50Stbd,7\r\n");
    }
    std::string JsonPath() const { return (dir / "20250313_142205.json").string(); }
};

tv::SailLibraryLists Library() {
    tv::SailLibraryLists l;
    l.sailIDs = {"M1"};
    l.sailCats = {"Main"};
    // Each list holds one row; the heights row gives two stripes, at 25 and 50.
    l.stripeHeightsPercent = {{25, 50}};
    l.stripeLengths = {{4.0f, 3.5f}};
    return l;
}

t_TWVSailData NewSail(float camber) {
    tv::ExportProfile p;
    p.name = "S1";
    p.height = 0.25f;
    p.values3D = tv::ProfileValues3D{};
    p.values3D->camber = camber;
    // A main port camera on port tack gives side "wwd"; the camera alone keeps this configuration
    // apart from the SMARTBATTENS entries.
    return tv::BuildExportSailEntry({"Main", "M1", "Port tack", "MAIN PORT CAM"}, {p}, tv::SagMeasurements{})
        .sail;
}

t_TWVSituation FileSails(const std::string& path) {
    t_TWVSituation s;
    // Reads only the sails, all the counts below need; a failed parse fails the calling test.
    EXPECT_TRUE(tv::LoadDataFromJSONString(s, tv::test::ReadFileBytes(path), true, false));
    return s;
}

// Passed where the test expects no question about a sail ID.
const tv::SailIdPicker kNoPicker;

}  // namespace

TEST(SituationFileEditor, ExportStartFindsTheCsvAndNamesTheJsonFile) {
    PhotoFolder f;
    const tv::SituationExportStart start = tv::StartSituationExport(f.photo);
    ASSERT_EQ(start.error, "");
    EXPECT_EQ(start.jsonPath, f.JsonPath());
    ASSERT_NE(start.situation, nullptr);
    EXPECT_EQ(start.situation->f_TWVSailDataList.Count(), 2);
}

TEST(SituationFileEditor, ExportStartRefusals) {
    tv::test::TempDir empty;
    const std::string photo = (empty / "p.jpg").string();
    EXPECT_EQ(tv::StartSituationExport(photo).error,
              "Error! File not found: " + (empty.path() / "*.csv").string());

    tv::test::WriteFileBytes(empty / "log.csv", "h\nTWS,3\ntime,13/13/2025 25:00:00.0\n");
    const tv::SituationExportStart start = tv::StartSituationExport(photo);
    EXPECT_NE(start.error.find("line 3"), std::string::npos) << start.error;
    EXPECT_NE(start.error.find("log.csv"), std::string::npos) << start.error;
    EXPECT_EQ(start.situation, nullptr);
    EXPECT_EQ(start.jsonPath, "");
}

TEST(SituationFileEditor, AddThreeTimesThenOverwriteAndSecondExportReadsTheFile) {
    PhotoFolder f;
    {
        tv::SituationExportStart start = tv::StartSituationExport(f.photo);
        tv::SituationFileEditor editor(start.jsonPath, *start.situation, NewSail(1));
        // The comment is given with its line break already written as backslash and n, the form
        // CommentForExport produces.
        editor.Prepare(Library(), "M1", "Main", "gusty\\nreefed", kNoPicker);
        EXPECT_FALSE(std::filesystem::exists(f.JsonPath()));  // nothing written before a change
        EXPECT_EQ(editor.SailLines(),
                  (std::vector<std::string>{"SMARTBATTENS / Main / M1 / Port tack / wwd",
                                            "SMARTBATTENS / Main / M1 / Port tack / lwd"}));
        EXPECT_FALSE(editor.HasEntryForNewSail());
        // Three adds store 2 + 3 = 5 sails, the new copies after the two smart-batten entries.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(editor.AddNewSail(false).saved);
        EXPECT_EQ(FileSails(f.JsonPath()).f_TWVSailDataList.Count(), 5);
        EXPECT_TRUE(editor.HasEntryForNewSail());
        // Overwrite replaces the first entry of the configuration.
        EXPECT_TRUE(editor.AddNewSail(true).saved);
        EXPECT_EQ(FileSails(f.JsonPath()).f_TWVSailDataList.Count(), 5);
    }
    // A second photograph of the situation: the smart-batten sails come from
    // the file (already named), not again from the CSV file.
    tv::SituationExportStart again = tv::StartSituationExport(f.photo);
    tv::SituationFileEditor editor(again.jsonPath, *again.situation, NewSail(2));
    int asked = 0;
    // An empty sail ID and the category "Jib" are given, yet the picker is never asked: the
    // smart-batten sails were named when the first export wrote them.
    editor.Prepare(Library(), "", "Jib", "", [&](const std::vector<std::string>&, const std::string&) {
        ++asked;
        return std::optional<std::string>();
    });
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(editor.SailLines().size(), 5u);
    EXPECT_TRUE(editor.AddNewSail(false).saved);
    const t_TWVSituation stored = FileSails(f.JsonPath());
    // Five sails from the file plus the new copy make six.
    ASSERT_EQ(stored.f_TWVSailDataList.Count(), 6);
    // The newest copy goes where the first entry of its configuration was.
    EXPECT_FLOAT_EQ(
        stored.f_TWVSailDataList.GetTWVSailData(2)->f_TWVStripeDataList.GetTWVStripeData(0)->f_camber, 2.0f);
    t_TWVSituation params;
    // Reading only the situation's own members shows the first export's comment did not survive
    // the second save.
    ASSERT_TRUE(tv::LoadDataFromJSONString(params, tv::test::ReadFileBytes(f.JsonPath()), false, true));
    EXPECT_EQ(params.f_Comment, "");  // the comment is the second export's
}

TEST(SituationFileEditor, RemoveAsksOnlyForSmartBattenData) {
    PhotoFolder f;
    tv::SituationExportStart start = tv::StartSituationExport(f.photo);
    tv::SituationFileEditor editor(start.jsonPath, *start.situation, NewSail(1));
    editor.Prepare(Library(), "M1", "Main", "", kNoPicker);
    ASSERT_TRUE(editor.AddNewSail(false).saved);
    // Indices 0 and 1 are the smart-batten entries from the CSV and 2 the added sail; only the
    // former need confirmation, and an index past the end needs none.
    EXPECT_TRUE(editor.RemovalNeedsConfirmation(0));
    EXPECT_FALSE(editor.RemovalNeedsConfirmation(2));
    EXPECT_FALSE(editor.RemovalNeedsConfirmation(3));
    EXPECT_FALSE(editor.RemoveSail(3).saved);  // no such entry: nothing happens
    EXPECT_FALSE(editor.RemoveSail(-1).saved);
    // RemoveSail asks nothing itself, so index 0 goes too once called, leaving only the lwd line.
    EXPECT_TRUE(editor.RemoveSail(2).saved);
    EXPECT_EQ(FileSails(f.JsonPath()).f_TWVSailDataList.Count(), 2);
    EXPECT_TRUE(editor.RemoveSail(0).saved);
    EXPECT_EQ(editor.SailLines(), (std::vector<std::string>{"SMARTBATTENS / Main / M1 / Port tack / lwd"}));
}

TEST(SituationFileEditor, UnreadableFileIsReportedAndNeverWritten) {
    PhotoFolder f;
    const std::string broken = "{\"SAILS\":[{\"sailcat\":\"Main\"}, oops";
    tv::test::WriteFileBytes(f.JsonPath(), broken);
    tv::SituationExportStart start = tv::StartSituationExport(f.photo);
    tv::SituationFileEditor editor(start.jsonPath, *start.situation, NewSail(1));
    editor.Prepare(Library(), "M1", "Main", "", kNoPicker);
    // The problem text names the file, and every refused add returns the same text as its message.
    EXPECT_NE(editor.FileProblem().find(f.JsonPath()), std::string::npos);
    const tv::SituationEditOutcome add = editor.AddNewSail(false);
    EXPECT_FALSE(add.saved);
    EXPECT_EQ(add.message, editor.FileProblem());
    EXPECT_FALSE(editor.RemoveSail(0).saved);
    // Neither the refused add nor the refused removal touched the broken bytes.
    EXPECT_EQ(tv::test::ReadFileBytes(f.JsonPath()), broken);
}

TEST(SituationFileEditor, FailedSaveLeavesTheListAsItWas) {
    PhotoFolder f;
    tv::SituationExportStart start = tv::StartSituationExport(f.photo);
    // The JSON path is a folder: it cannot be replaced by a file.
    std::filesystem::create_directories(start.jsonPath);
    tv::SituationFileEditor editor(start.jsonPath, *start.situation, NewSail(1));
    editor.Prepare(Library(), "M1", "Main", "", kNoPicker);
    const auto before = editor.SailLines();
    const tv::SituationEditOutcome add = editor.AddNewSail(false);
    EXPECT_FALSE(add.saved);
    EXPECT_NE(add.message, "");
    // The failed write leaves the editor's list as before the add, and no temporary file is left
    // beside the path.
    EXPECT_EQ(editor.SailLines(), before);
    EXPECT_FALSE(std::filesystem::exists(start.jsonPath + ".tmp"));
}

// A file the read had to change is rewritten only once the user accepts
// the loss; refused, its bytes stay as they were.
TEST(SituationFileEditor, AFileReadWithChangesIsRewrittenOnlyWhenAccepted) {
    // Both texts parse, so FileProblem stays empty, but the read skips the sails object or reads
    // "deep" as 0; each member path must show in the notice and in the question.
    const struct {
        const char* json;
        const char* member;
    } cases[] = {
        {R"({"SAILS":{}})", "SAILS: "},
        {R"({"SAILS":[{"sailcat":"Main","shape":[{"stripe":25,"camber":"deep"}]}]})",
         "SAILS[0].shape[0].camber: "},
    };
    for (const auto& c : cases) {
        PhotoFolder f;
        tv::test::WriteFileBytes(f.JsonPath(), c.json);
        tv::SituationExportStart start = tv::StartSituationExport(f.photo);
        tv::SituationFileEditor editor(start.jsonPath, *start.situation, NewSail(1));
        editor.Prepare(Library(), "M1", "Main", "", kNoPicker);
        EXPECT_EQ(editor.FileProblem(), "");
        ASSERT_TRUE(editor.SaveLosesData()) << c.json;
        EXPECT_NE(editor.ReadChangesNotice().find(f.JsonPath()), std::string::npos);
        EXPECT_NE(editor.ReadChangesNotice().find(c.member), std::string::npos) << editor.ReadChangesNotice();
        EXPECT_NE(editor.SaveQuestion().find(c.member), std::string::npos);

        // Without accepting, the add is refused, the removal too, and the file keeps its exact
        // bytes.
        const tv::SituationEditOutcome refused = editor.AddNewSail(false);
        EXPECT_FALSE(refused.saved);
        EXPECT_NE(refused.message.find("Nothing was saved"), std::string::npos);
        EXPECT_FALSE(editor.RemoveSail(0).saved);
        EXPECT_EQ(tv::test::ReadFileBytes(f.JsonPath()), c.json);

        // True as the second argument accepts the loss and lets the write go ahead.
        const tv::SituationEditOutcome accepted = editor.AddNewSail(false, true);
        EXPECT_TRUE(accepted.saved) << accepted.message;
        // Written as the program writes: read back, nothing is changed any more.
        EXPECT_FALSE(editor.SaveLosesData());
        // The stored count matches the editor's list, so what was written is what the editor
        // shows.
        EXPECT_EQ(static_cast<std::size_t>(FileSails(f.JsonPath()).f_TWVSailDataList.Count()),
                  editor.SailLines().size());
    }
}
