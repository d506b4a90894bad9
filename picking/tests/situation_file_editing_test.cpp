/*
 * Tests editing a situation's sail list and its JSON file: where AddSailData puts a new copy of a
 * configuration, how a file is saved, reloaded and refused when it cannot be parsed, how a
 * folder's CSV file is found, and that saving never writes through a link at a temporary name.
 * Sail builds a Jib entry that differs from another only in sail ID and first-stripe camber, and
 * FirstCamber reads that camber back to tell copies apart.
 */
#include "picking/situation_file_editing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/errors.h"
#include "testsupport/temp_dir.h"

namespace {
t_TWVSailData Sail(const std::string& id, float camber) {
    t_TWVSailData s;
    s.f_SailCat = "Jib";
    s.f_SailID = id;
    s.f_Tack = "Port tack";
    s.f_Camera = "JIB CAM";
    t_TWVStripeData stripe;
    stripe.f_camber = camber;
    s.f_TWVStripeDataList.ajouter(stripe);
    return s;
}
float FirstCamber(const t_TWVSituation& s, int i) {
    return s.f_TWVSailDataList.GetTWVSailData(i)->f_TWVStripeDataList.GetTWVStripeData(0)->f_camber;
}
}  // namespace

TEST(SituationFileEditing, AddThreeTimesThenOverwrite) {
    t_TWVSituation s;
    s.f_TWVSailDataList.ajouter(Sail("other", 1));
    // Each add returns 1 and the newest copy takes index 1, the place of the first entry of its
    // configuration: after cambers 2, 3 and 4 the list reads other, 4, 3, 2.
    EXPECT_EQ(tv::AddSailData(s, Sail("J1", 2), false), 1);
    // "j1" still matches "J1": configurations compare the sail ID ignoring case.
    EXPECT_TRUE(tv::HasSailDataForConfiguration(s, Sail("j1", 0)));
    EXPECT_EQ(tv::AddSailData(s, Sail("J1", 3), false), 1);
    EXPECT_EQ(tv::AddSailData(s, Sail("J1", 4), false), 1);
    ASSERT_EQ(s.f_TWVSailDataList.Count(), 4);
    EXPECT_EQ(FirstCamber(s, 1), 4);
    EXPECT_EQ(FirstCamber(s, 3), 2);
    // With overwrite the first entry of the configuration is replaced in place, so the count stays
    // 4 and index 1 holds camber 9.
    EXPECT_EQ(tv::AddSailData(s, Sail("J1", 9), true), 1);
    ASSERT_EQ(s.f_TWVSailDataList.Count(), 4);
    EXPECT_EQ(FirstCamber(s, 1), 9);
}

TEST(SituationFileEditing, SaveReloadAndUnparsableFileKept) {
    tv::test::TempDir dir;
    const std::string path = (dir / "20250313_142205.json").string();
    t_TWVSituation s;
    EXPECT_NO_THROW(tv::LoadSailsFromJSONFile(s, path));  // no file yet
    tv::AddSailData(s, Sail("J1", 2), false);
    tv::SaveJSONFile(s, path);
    t_TWVSituation back;
    ASSERT_NO_THROW(tv::LoadSailsFromJSONFile(back, path));
    EXPECT_EQ(back.f_TWVSailDataList.Count(), 1);

    // The error's fields name the file and the byte where the parser
    // stopped; its text is the reader's own, without them.
    tv::test::WriteFileBytes(path, "{\"SAILS\":[ broken");
    try {
        tv::LoadSailsFromJSONFile(back, path);
        ADD_FAILURE() << "no error";
    } catch (const tv::FileFormatError& e) {
        EXPECT_EQ(e.File(), path);
        // Counting from 0, the brace, the quoted key, the colon, the bracket and the space fill
        // bytes 0 to 10.
        EXPECT_EQ(e.Offset(), std::optional<std::uint64_t>(11));  // the "b"
        EXPECT_EQ(std::string(e.what()),
                  "Invalid situation file: parse error: syntax error while parsing value - invalid literal; "
                  "last read: '\"SAILS\":[ b'");
    }
    // The failed load leaves the situation it was given as it was, and the broken file is not
    // rewritten.
    EXPECT_EQ(back.f_TWVSailDataList.Count(), 1);
    EXPECT_EQ(tv::test::ReadFileBytes(path), "{\"SAILS\":[ broken");
}

TEST(SituationFileEditing, FindsTheCsvFile) {
    tv::test::TempDir dir;
    EXPECT_EQ(tv::FindSituationCSVFile(dir.path().string()), "");
    tv::test::WriteFileBytes(dir / "log.csv", "h\n");
    tv::test::WriteFileBytes(dir / "photo.jpg", "x");
    // Only the file ending in .csv is returned; the photograph is ignored, and an empty folder
    // gives "".
    EXPECT_EQ(std::filesystem::path(tv::FindSituationCSVFile(dir.path().string())).filename(), "log.csv");
}

TEST(SituationFileEditing, SaveNeverWritesThroughAFileOfATemporaryName) {
    // A link planted at the old fixed temporary name: the file it names must
    // survive the save, and the link stays as it was.
    tv::test::TempDir dir;
    const std::string path = (dir / "20250313_142205.json").string();
    tv::test::WriteFileBytes(dir / "precious.txt", "keep me");
    std::filesystem::create_symlink(dir / "precious.txt", path + ".tmp");
    t_TWVSituation s;
    tv::AddSailData(s, Sail("J1", 2), false);
    tv::SaveJSONFile(s, path);
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "precious.txt"), "keep me");
    EXPECT_TRUE(std::filesystem::is_symlink(path + ".tmp"));
    t_TWVSituation back;
    ASSERT_NO_THROW(tv::LoadSailsFromJSONFile(back, path));
    EXPECT_EQ(back.f_TWVSailDataList.Count(), 1);
    // A path that is not a regular file reads as an error, never as empty.
    std::filesystem::remove(path);
    // /dev/zero is a device that never reaches end of file.
    std::filesystem::create_symlink("/dev/zero", path);
    EXPECT_THROW(tv::LoadSailsFromJSONFile(back, path), EReadError);
}
