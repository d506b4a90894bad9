/*
 * Checks what is read from the files beside a photograph. The camera comes from the photograph's
 * file name, and a CSV file in its folder gives recorded values that set global study parameters,
 * the tack and the mast rotation. A JSON situation file, named from the CSV's time row, gives the
 * comment. Failures become messages, and the tests pin their wording and which values are still
 * applied. Photo writes a small file under the given name in a fresh temporary folder, and the
 * other files are written beside it.
 */
#include "picking/photograph_data_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/error.h"
#include "platform/file_bytes.h"
#include "testsupport/temp_dir.h"

namespace {

using Names = std::vector<std::string>;

const Names kGlobal = {"TWS", "TWA", "BS", "Heel"};

tv::StudyParameters StudyWith(Names names, Names values) {
    return {std::move(names), std::move(values)};
}

struct Photo {
    tv::test::TempDir dir;
    std::string path;
    // The default name holds MAINSTBD, which maps to camera 1.
    explicit Photo(const std::string& name = "MAINSTBD_0001.jpg") {
        path = (dir / name).string();
        tv::test::WriteFileBytes(path, "jpeg");
    }
};

}  // namespace

TEST(PhotographDataFiles, CameraFromTheFileName) {
    struct Case {
        const char* path;
        std::optional<int> camera;
    };
    // Only the file name is searched, ignoring case, for MAINPORT (0), MAINSTBD (1) and JIB (2),
    // in that order; a name with none of them gives no camera.
    const Case cases[] = {
        {"/x/MAINPORT_1.jpg", 0},
        {"/x/shot_mainstbd_2.jpg", 1},
        {"/x/Jib-3.png", 2},
        {"/x/JIB_MAINPORT.jpg", 0},  // "MAINPORT" is looked for first
        {"/x/MainStbdJib.jpg", 1},
        {"/x/deck.jpg", std::nullopt},
        {"/MAINPORT/deck.jpg", std::nullopt},  // the folder does not count
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(tv::CameraFromPhotographName(c.path), c.camera);
    }
}

TEST(PhotographDataFiles, RecordedValueRules) {
    struct Case {
        const char* what;
        const char* csv;
        float rotation;
        std::optional<bool> starboard;
    };
    // TWA sets the tack: starboard above 0, port at or below 0. AWA is read only when there is no
    // TWA row. The mast rotation is given in degrees and stored in radians, 10° as 0.17453292. A
    // value that does not read as a number is ignored. Names match ignoring case, values are
    // trimmed, and the first of repeated names wins.
    const Case cases[] = {
        {"TWA -35.5: port", "h\nTWA,-35.5\nAWA,10\n", 0, false},
        {"TWA 0: port", "h\nTWA,0\n", 0, false},
        {"TWA positive: starboard", "h\ntwa, 40 \n", 0, true},
        {"TWA not a number: tack stays, AWA not used", "h\nTWA,n/a\nAWA,12\n", 0, std::nullopt},
        {"AWA when no TWA", "h\nAWA,-12\n", 0, false},
        {"mast rotation in degrees", "h\nMASTROTATIONANGLE,10\n", 0.17453292f, std::nullopt},
        {"mast rotation not a number", "h\nMastRotationAngle,10deg\n", 0, std::nullopt},
        {"first of repeated names", "h\nTWA,5\nTWA,-5\n", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tv::StudyParameters study;
        tv::PhotographDataFiles r;
        // No global names are passed here; only the tack and the rotation are checked.
        tv::ApplyRecordedValues(tv::RecordedValuesFromCsvText(c.csv), {}, study, r);
        EXPECT_NEAR(r.mastRotationRad, c.rotation, 1e-6);
        EXPECT_EQ(r.starboardTack, c.starboard);
    }
}

TEST(PhotographDataFiles, GlobalParameterValuesFromTheCsv) {
    // TWS recorded, TWA recorded but absent from the study, BS not recorded
    // but in the study, Heel recorded without a comma.
    tv::StudyParameters study = StudyWith({"bs", "tws", "Other"}, {"6", "9", "x"});
    tv::PhotographDataFiles r;
    // The header line is skipped, and names and values are trimmed. Each global name in the study
    // takes its recorded value, or an empty one when not recorded ("bs"). Recorded global names
    // the study lacks are appended in the global spelling. "Other" is not global and stays. Heel,
    // with no comma, gets an empty value.
    tv::ApplyRecordedValues(
        tv::RecordedValuesFromCsvText("Name,Value\r\n TWS , 14.2 \r\nTWA,-40\r\nHeel\r\n"), kGlobal, study,
        r);
    EXPECT_EQ(study.names, (Names{"bs", "tws", "Other", "TWA", "Heel"}));
    EXPECT_EQ(study.values, (Names{"", "14.2", "x", "-40", ""}));

    // A CSV file with only its header empties every global parameter.
    tv::ApplyRecordedValues(tv::RecordedValuesFromCsvText("Name,Value\r\n"), kGlobal, study, r);
    EXPECT_EQ(study.values, (Names{"", "", "x", "", ""}));
}

TEST(PhotographDataFiles, NoPhotographOrNoCsvLeavesTheParameters) {
    const tv::StudyParameters before = StudyWith({"TWS"}, {"12"});
    {
        tv::StudyParameters study = before;
        // An empty path and a path with no file behind it give the same message and leave the
        // parameters as they were; the camera still comes from the name.
        const tv::PhotographDataFiles r = tv::LoadPhotographDataFiles("", kGlobal, study);
        EXPECT_EQ(r.messages, (Names{"Please load an image first"}));
        EXPECT_EQ(study.values, before.values);
        EXPECT_EQ(r.mastRotationRad, 0.0f);
    }
    {
        tv::test::TempDir dir;
        tv::StudyParameters study = before;
        const tv::PhotographDataFiles r =
            tv::LoadPhotographDataFiles((dir / "MAINPORT.jpg").string(), kGlobal, study);
        EXPECT_EQ(r.messages, (Names{"Please load an image first"}));
        EXPECT_EQ(r.camera, 0);
        EXPECT_EQ(study.values, before.values);
    }
    {
        Photo photo;
        tv::StudyParameters study = before;
        // With the photograph but no CSV file there is no message, no tack, and the parameters are
        // left untouched.
        const tv::PhotographDataFiles r = tv::LoadPhotographDataFiles(photo.path, kGlobal, study);
        EXPECT_TRUE(r.messages.empty());
        EXPECT_EQ(r.camera, 1);
        EXPECT_EQ(study.values, before.values);
        EXPECT_FALSE(r.starboardTack.has_value());
    }
}

TEST(PhotographDataFiles, CsvAndJsonCommentBesideThePhotograph) {
    Photo photo;
    // The CSV's time row gives the JSON file's name, date then time. "time" is not a global name,
    // so only TWS and TWA enter the study.
    tv::test::WriteFileBytes(
        photo.dir / "log.csv",
        "Name,Value\ntime,13/03/2025 14:22:05.0\nTWS,14\nTWA,-35.5\nMASTROTATIONANGLE,10\n");
    // The comment holds an escaped backslash followed by n, then a real line feed; both come out
    // as CRLF.
    tv::test::WriteFileBytes(
        photo.dir / "20250313_142205.json",
        "{\"date\":\"20250313\",\"time\":\"142205\",\"comment\":\"gusty\\\\nreefed\\nlate\"}");
    tv::StudyParameters study;
    const tv::PhotographDataFiles r = tv::LoadPhotographDataFiles(photo.path, kGlobal, study);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.comment, "gusty\r\nreefed\r\nlate");
    EXPECT_EQ(r.starboardTack, false);
    EXPECT_NEAR(r.mastRotationRad, 0.17453, 1e-5);
    EXPECT_EQ(study.names, (Names{"TWS", "TWA"}));
    EXPECT_EQ(study.values, (Names{"14", "-35.5"}));
}

// An unreadable CSV file, a time that does not read and a situation file
// that does not read are told one way: the reader's text, then the file and
// the line or byte. Only the CSV file's own failure keeps its values out.
TEST(PhotographDataFiles, UnreadableSituationFilesAreToldOneWay) {
    constexpr const char* kTimed = "h\ntime,13/03/2025 14:22:05.0\nTWS,3\n";
    struct Case {
        const char* what;
        const char* csv;  // null: log.csv is a link to a device, not a file
        const char* json;
        const char* text;
        const char* file;   // beside the photograph
        const char* place;  // after the file
        bool valuesApplied;
    };
    const Case cases[] = {
        {"CSV that cannot be read", nullptr, nullptr,
         "Cannot read file \"<dir>/log.csv\": not a regular file", "", "", false},
        {"time that does not read", "h\ntime,soon\nTWS,3\n", nullptr,
         "The time cannot be read; no situation file is looked for.", "log.csv", ", line 2", true},
        {"JSON that does not parse", kTimed, "{\"comment\":",
         "Invalid situation file: parse error: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal",
         "20250313_142205.json", ", byte 11", true},
        {"JSON with a bad date", kTimed, "{\"date\":\"2025\",\"comment\":\"c\"}",
         "Invalid situation file: '2025' is not a valid date", "20250313_142205.json", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Photo photo;
        const std::string dir = photo.dir.path().string();
        // A symbolic link to /dev/zero makes log.csv something other than a regular file.
        if (c.csv)
            tv::test::WriteFileBytes(photo.dir / "log.csv", c.csv);
        else
            std::filesystem::create_symlink("/dev/zero", photo.dir / "log.csv");
        if (c.json) tv::test::WriteFileBytes(photo.dir / "20250313_142205.json", c.json);
        tv::StudyParameters study = StudyWith({"TWS"}, {"12"});
        const tv::PhotographDataFiles r = tv::LoadPhotographDataFiles(photo.path, kGlobal, study);
        // The expected message is the reader's text with <dir> replaced by the temporary folder.
        // When a file is named, a new line follows with that file's path and the place in it.
        std::string expected = c.text;
        if (const std::size_t at = expected.find("<dir>"); at != std::string::npos)
            expected.replace(at, 5, dir);
        if (*c.file) expected += "\n" + dir + "/" + c.file + c.place;
        EXPECT_EQ(r.messages, (Names{expected}));
        EXPECT_EQ(r.comment, "");
        // Only the unreadable CSV keeps TWS at 12; in the other cases its value, 3, is applied
        // despite the message.
        EXPECT_EQ(study.values, (Names{c.valuesApplied ? "3" : "12"}));
    }
}

// A situation file that cannot be opened or read (here a folder under the
// JSON file's name) is a read error that keeps the file in its field, not a
// format error; the user is told its text, which names the file, as before.
TEST(PhotographDataFiles, AFileThatCannotBeReadIsAReadError) {
    Photo photo;
    tv::test::WriteFileBytes(photo.dir / "log.csv", "h\ntime,13/03/2025 14:22:05.0\nTWS,3\n");
    const std::string json = (photo.dir / "20250313_142205.json").string();
    std::filesystem::create_directory(json);
    // A folder under the JSON name must raise FileReadError with that path and the NotRegular
    // fault, not FileFormatError.
    try {
        (void)tv::SituationFileText(json);
        ADD_FAILURE() << "a folder was read";
    } catch (const tv::FileFormatError& e) {
        ADD_FAILURE() << "told as a format error: " << e.what();
    } catch (const tv::FileReadError& e) {
        EXPECT_EQ(e.File(), json);
        EXPECT_EQ(e.Fault(), tv::FileReadFault::NotRegular);
    }
    tv::StudyParameters study = StudyWith({"TWS"}, {"12"});
    const tv::PhotographDataFiles r = tv::LoadPhotographDataFiles(photo.path, kGlobal, study);
    // The message is the error's text alone, with no file line after it, and the CSV values are
    // still applied.
    EXPECT_EQ(r.messages, (Names{"Cannot read file \"" + json + "\": not a regular file"}));
    EXPECT_EQ(r.comment, "");
    EXPECT_EQ(study.values, (Names{"3"}));
}
