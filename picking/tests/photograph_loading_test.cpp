// The rules of the photograph and study loading road: which files belong to
// a photograph, the texts the window asks and shows, the photograph turned,
// the text boat file converted, studies read into fresh objects and written
// with the photograph's time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "foundation/value_types.h"
#include "picking/boat_settings.h"
#include "picking/measurement_tool.h"
#include "picking/photograph_loading.h"
#include "picking/study_file.h"
#include "picking/study_lines.h"
#include "picking/study_project.h"
#include "picking/tests/study_fixture.h"
#include "platform/picture_error.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

const fs::path kTestData = tv::test::TestDataDir();

// With no study file the lookup gives an empty path, which is how a caller learns there is none. A
// ".twvk" of the same stem is taken over a ".twv" once both exist. For pictures, each file added
// in turn shows the ranking: ".bmp" over ".png", ".jpeg" over ".bmp", and the photograph's own
// ".jpg" over all of them.
TEST(PhotographFiles, StudyAndPictureBesideThePhotograph) {
    TempDir dir;
    const fs::path photo = dir / "sail.jpg";
    EXPECT_TRUE(StudyFileForPhotograph(photo).empty());
    WriteFileBytes(dir / "sail.twv", "x");
    EXPECT_EQ(StudyFileForPhotograph(photo), dir / "sail.twv");
    WriteFileBytes(dir / "sail.twvk", "x");
    EXPECT_EQ(StudyFileForPhotograph(photo), dir / "sail.twvk");  // the scrambled one first

    EXPECT_TRUE(PictureForStudyFile(dir / "sail.twvk").empty());
    WriteFileBytes(dir / "sail.png", "x");
    WriteFileBytes(dir / "sail.bmp", "x");
    // Both a ".png" and a ".bmp" are present here, and the ".bmp" is returned, so ".png" ranks
    // lowest of the four.
    EXPECT_EQ(PictureForStudyFile(dir / "sail.twvk"), dir / "sail.bmp");
    WriteFileBytes(dir / "sail.jpeg", "x");
    EXPECT_EQ(PictureForStudyFile(dir / "sail.twvk"), dir / "sail.jpeg");
    WriteFileBytes(photo, "x");
    EXPECT_EQ(PictureForStudyFile(dir / "sail.twvk"), photo);
}

// Only dropped paths that exist as picture files are kept, in the order dropped. The extension
// matches without regard to case, as "b.JPG" shows. A text file, a missing "gone.jpg" and the
// folder itself are left out.
TEST(PhotographFiles, DroppedFilesKeepExistingPicturesInOrder) {
    TempDir dir;
    for (const char* name : {"b.JPG", "a.png", "notes.txt", "c.jpeg", "d.bmp"})
        WriteFileBytes(dir / name, "x");
    const std::vector<fs::path> dropped = {dir / "b.JPG",  dir / "notes.txt", dir / "gone.jpg", dir / "a.png",
                                           dir / "c.jpeg", dir / "d.bmp",     dir.path()};
    EXPECT_EQ(DroppedPictureFiles(dropped),
              (std::vector<fs::path>{dir / "b.JPG", dir / "a.png", dir / "c.jpeg", dir / "d.bmp"}));
    // A path longer than 255 characters is a path like any other.
    const fs::path deep = dir / std::string(120, 'a') / std::string(120, 'b') / "long name.jpg";
    // Two 120-character folder names plus the file name push the path past 255 characters. The
    // assertion below proves the case is really long before the path is tested.
    fs::create_directories(deep.parent_path());
    WriteFileBytes(deep, "x");
    ASSERT_GT(deep.string().size(), 255u);
    EXPECT_EQ(DroppedPictureFiles({deep}), std::vector<fs::path>{deep});
}

// The question is empty when neither file exists, so the caller can skip asking. Each file that
// exists adds a "\r\n(path)" line, with the boat file before the sails file.
TEST(PhotographFiles, TheAssociatedFilesQuestionNamesOnlyFilesThatExist) {
    TempDir dir;
    const fs::path boat = dir / kBoatFileXml, sails = dir / kSailsFileXml;
    EXPECT_EQ(AssociatedFilesQuestion(boat, sails), "");
    WriteFileBytes(sails, "x");
    EXPECT_EQ(AssociatedFilesQuestion(boat, sails),
              "Load associated boat and sails file?\r\n(" + sails.string() + ")");
    WriteFileBytes(boat, "x");
    EXPECT_EQ(AssociatedFilesQuestion(boat, sails),
              "Load associated boat and sails file?\r\n(" + boat.string() + ")\r\n(" + sails.string() + ")");
}

// The study's profiles use mode 1 and the window uses 0. The text names the first argument
// "Natural spline" and the second "Polar spline".
TEST(PhotographFiles, TextsOfTheQuestionsAndMessages) {
    EXPECT_EQ(SplineModeQuestion(1, 0),
              "The profiles in this project are based on \"Natural spline\" whereas your software is "
              "configured to use \"Polar spline\".\r\nWhat do you want to do?");
    // The flags are, in order, boat, sails and CSV, and true means valid. All true gives an empty
    // text. Each false flag adds one "  - " line in that order: false, true, false lists the Boat
    // file and then the CSV file.
    EXPECT_EQ(InvalidFilesMessage(true, true, true), "");
    EXPECT_EQ(InvalidFilesMessage(false, true, false),
              "Invalid file(s) or file(s) not located in image folder:\r\n  - Boat file\r\n  - CSV file");
    EXPECT_EQ(InvalidFilesMessage(true, false, true),
              "Invalid file(s) or file(s) not located in image folder:\r\n  - Sails file");
}

// Two paths count as in the same folder only when their parent folders match after trimming, with
// "\" read as "/" and only A-Z folded. A sibling folder, a subfolder, or an empty path on either
// side is outside.
TEST(PhotographFiles, FileInImageFolder) {
    struct Case {
        std::string photo, file;
        bool inside;
    };
    const Case cases[] = {
        {"/boats/a/sail.jpg", "/boats/a/BoatFile.xml", true},
        {"/boats/a/sail.jpg", "/Boats/A/BoatFile.xml", true},   // without regard to case
        {"/boats/a/sail.jpg", "\\boats\\a\\x.csv", true},       // "\" read as a separator
        {"  /boats/a/sail.jpg ", " /boats/a/x.csv  ", true},    // trimmed
        {"\v/boats/a/sail.jpg\x1F", "/boats/a/x.csv\f", true},  // control characters are blanks
        {"/boats/\xC3\x89t\xC3\xA9/a.jpg", "/boats/\xC3\xA9t\xC3\xA9/b.csv", false},  // only A-Z fold
        {"/boats/a/sail.jpg", "/boats/ab/x.csv", false},
        {"/boats/a/sail.jpg", "/boats/a/sub/x.csv", false},
        {"/boats/a/sail.jpg", "", false},
        {"", "/boats/a/x.csv", false},
    };
    // The streamed pair of paths names the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(IsFileInImageFolder(c.photo, c.file), c.inside) << c.photo << " " << c.file;
}

// The first conversion writes the XML file, removes the text file and keeps its bytes as
// "old_BoatFile.txt", then returns true. The XML it wrote is read back with the settings' own
// loader. The second call returns false and changes neither file.
TEST(PhotographFiles, TextBoatFileBecomesXmlKeepingTheOldFile) {
    TempDir dir;
    fs::copy_file(kTestData / "picking/loading/BoatFile.txt", dir / kBoatFileTxt);
    EXPECT_TRUE(ConvertTextBoatFile(dir.path()));
    EXPECT_TRUE(fs::exists(dir / kBoatFileXml));
    EXPECT_FALSE(fs::exists(dir / kBoatFileTxt));
    EXPECT_EQ(ReadFileBytes(dir / "old_BoatFile.txt"),
              ReadFileBytes(kTestData / "picking/loading/BoatFile.txt"));
    t_TWPicking3DSettings settings;
    settings.LoadFromXMLBoatFile(dir / kBoatFileXml);
    EXPECT_EQ(settings.f_listeSailCat, (std::vector<std::string>{"Main", "Jib"}));
    EXPECT_EQ(settings.CamCount(), 1);

    // An XML file already there is left alone, and so is the text file.
    fs::copy_file(kTestData / "picking/loading/BoatFile.txt", dir / kBoatFileTxt);
    // The XML bytes are captured before the second call, to prove that call rewrites nothing.
    const std::string xml = ReadFileBytes(dir / kBoatFileXml);
    EXPECT_FALSE(ConvertTextBoatFile(dir.path()));
    EXPECT_TRUE(fs::exists(dir / kBoatFileTxt));
    EXPECT_EQ(ReadFileBytes(dir / kBoatFileXml), xml);

    // A text file that does not read raises its error and writes nothing.
    TempDir bad;
    // A short text the reader rejects: the conversion throws before writing any XML, and the text
    // file stays.
    WriteFileBytes(bad / kBoatFileTxt, "#\n4\n#\nc\n#\n#\n0 0 0\n");
    EXPECT_THROW(ConvertTextBoatFile(bad.path()), std::exception);
    EXPECT_FALSE(fs::exists(bad / kBoatFileXml));
    EXPECT_TRUE(fs::exists(bad / kBoatFileTxt));
}

// An orientation of -1 means "take it from EXIF". The JPEG carries 6, so the 40x20 picture comes
// back 20x40 with orientation 6. A stored 1 overrides EXIF and leaves the picture unturned. A PNG
// keeps -1. Setting both mirror flags turns the picture by half.
TEST(PhotographFiles, OrientationFromTheStudyElseFromExif) {
    TempDir dir;
    const Bitmap32 upright = test::QuadrantPicture(40, 20);
    const std::vector<uint8_t> jpeg = test::JpegWithOrientation(upright, 6);
    WriteFileBytes(dir / "turned.jpg", std::string(jpeg.begin(), jpeg.end()));
    WritePngFile(dir / "plain.png", upright);

    const LoadedPhotograph exif = DecodePhotograph(dir / "turned.jpg", -1, false, false);
    EXPECT_EQ(exif.orientation, 6);
    ASSERT_EQ(exif.picture.Width(), 20);
    ASSERT_EQ(exif.picture.Height(), 40);
    // A quarter turn clockwise: the old bottom-left corner is now top-left.
    EXPECT_LT(RedOf(exif.picture.Pixel(1, 1)), 100);
    // Pixel (1,1) lies inside the quadrant now at the top-left, so low red and high green identify
    // which corner moved there.
    EXPECT_GT(GreenOf(exif.picture.Pixel(1, 1)), 150);

    const LoadedPhotograph stored = DecodePhotograph(dir / "turned.jpg", 1, false, false);
    EXPECT_EQ(stored.orientation, 1);  // the study wins: not turned
    EXPECT_EQ(stored.picture.Width(), 40);

    const LoadedPhotograph png = DecodePhotograph(dir / "plain.png", -1, false, false);
    EXPECT_EQ(png.orientation, -1);
    EXPECT_EQ(png.picture.Width(), 40);

    const LoadedPhotograph flipped = DecodePhotograph(dir / "plain.png", -1, true, true);
    // Both mirrors map (0,0) to the opposite corner of a 40x20 picture, which is (39,19).
    EXPECT_EQ(flipped.picture.Pixel(0, 0), png.picture.Pixel(39, 19));  // both mirrors: a half turn

    // Only the first 40 bytes of a valid JPEG are written, so decoding throws PictureError rather
    // than returning an empty picture.
    WriteFileBytes(dir / "broken.jpg", std::string(jpeg.begin(), jpeg.begin() + 40));
    EXPECT_THROW(DecodePhotograph(dir / "broken.jpg", -1, false, false), PictureError);
}

TEST(PhotographFiles, CommentLinesAndColours) {
    // Splitting accepts CRLF, LF and a lone CR. An empty text yields one empty line, not none.
    EXPECT_EQ(SplitCommentLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitCommentLines(""), std::vector<std::string>{""});

    // The colour is laid out as 0x00BBGGRR, so 0x00563412 gives red 0x12, green 0x34 and blue
    // 0x56.
    EXPECT_EQ(CoulRGBOfTColor(0x00563412), CreerCoulRGB(0x12, 0x34, 0x56));
    StudyColours colours;
    colours.measurer = CreerCoulRGB(1, 2, 3);
    colours.selectedProfile = CreerCoulRGB(4, 5, 6);
    colours.labelBackgroundTransparent = false;
    t_TWVProject study;
    ApplyColorsToProject(colours, study);
    // The same colours must reach both the measuring-tool list and the profile list. This includes
    // the unassigned-profile colour, which is left at its default here.
    for (const t_outilMesureList* list : {&study.f_liste_outils, &study.f_liste_profil}) {
        EXPECT_EQ(list->f_couleurOutilMesure, colours.measurer);
        EXPECT_EQ(list->f_couleurProfileSelectionneStd, colours.selectedProfile);
        EXPECT_EQ(list->f_couleurProfileNonSelectionneSansNom, colours.unassignedProfile);
        EXPECT_FALSE(list->f_labelBackgroundTransparent);
    }
}

// A sound read fills two separately allocated studies, working and pristine, that compare similar
// and carry an empty error. The four profiles come from FillFullStudy.
TEST(StudyFiles, ReadIntoFreshObjectsWithTheFilesOwnError) {
    TempDir dir;
    t_TWVProject full;
    test::FillFullStudy(full, dir.path());
    SaveStudyFile(dir / "sail.twvk", full, 0);

    ReadStudy read = ReadStudyFiles(dir / "sail.twvk", StudyColours{});
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.working->f_liste_profil.Count(), 4);
    EXPECT_TRUE(read.working->IsSimilar(*read.pristine, true));
    // Distinct objects, so edits to the working study cannot reach the pristine copy it is
    // compared with.
    EXPECT_NE(read.working.get(), read.pristine.get());

    // A truncated scrambled file: its message, and studies holding what the
    // reader keeps (nothing half-read).
    const std::string bytes = ReadFileBytes(dir / "sail.twvk");
    // Cutting the file in half gives kStudyErrorInvalid and Unreadable, with both studies empty.
    // The check that follows shows the failed read leaves the file's bytes as they were.
    WriteFileBytes(dir / "cut.twvk", bytes.substr(0, bytes.size() / 2));
    ReadStudy cut = ReadStudyFiles(dir / "cut.twvk", StudyColours{});
    EXPECT_EQ(cut.error, kStudyErrorInvalid);
    EXPECT_EQ(cut.failure, StudyReadFailure::Unreadable);
    EXPECT_TRUE(cut.working->IsEmpty());
    EXPECT_TRUE(cut.working->IsSimilar(*cut.pristine, true));
    EXPECT_EQ(ReadFileBytes(dir / "cut.twvk"), bytes.substr(0, bytes.size() / 2));

    // A file that cannot be opened gives its own message.
    ReadStudy missing = ReadStudyFiles(dir / "none.twvk", StudyColours{});
    EXPECT_FALSE(missing.error.empty());
    EXPECT_EQ(missing.failure, StudyReadFailure::Unreadable);
    EXPECT_TRUE(missing.working->IsEmpty());
}

// The same text as a plain ".twv" and as a scrambled ".twvk" loads the
// same studies, with the same outcome: sound, cut, refused, in another
// encoding or with other line ends.
TEST(StudyFiles, ScrambledAndPlainFormsOfOneTextLoadIdentically) {
    TempDir dir;
    t_TWVProject full;
    test::FillFullStudy(full, dir.path());
    // The second argument is written into the text. Loading hands it back as the colour, so
    // StudyText with the same value reproduces the text exactly, as checked at the end.
    const std::string text = StudyText(full, 0x112233);
    std::string lfOnly;
    for (const char c : text)
        if (c != '\r') lfOnly += c;
    std::string latin1 = text;
    // The two-byte UTF-8 degree sign becomes the single Windows-1252 byte, testing that either
    // encoding reads the same.
    latin1.replace(latin1.find("\xC2\xB0"), 2, "\xB0");  // the degree sign in Windows-1252
    std::string badValue = text;
    // "#hauteur" plus CRLF is 10 characters, so the first character of the value below the first
    // profile height becomes "x".
    badValue.replace(badValue.find("#hauteur\r\n") + 10, 1, "x");
    std::string later = text;
    // The version tag is replaced by another tag, which the reader must report as LaterVersion.
    later.replace(later.find(std::string(kStudyVersion)), kStudyVersion.size(), "01012099");

    using enum StudyReadFailure;
    // Each row gives the profiles read and the failure expected. Cutting 200 bytes past
    // "#ProfilTool" keeps one profile and reports CutShort. The heading alone and an empty text
    // are both Unreadable.
    const struct {
        const char* name;
        std::string text;
        int profiles;
        StudyReadFailure failure;
    } cases[] = {
        {"whole", text, 4, None},
        {"with a byte-order mark", "\xEF\xBB\xBF" + text, 4, None},
        {"LF line ends", lfOnly, 4, None},
        {"Windows-1252", latin1, 4, None},
        {"cut in the profiles", text.substr(0, text.find("#ProfilTool") + 200), 1, CutShort},
        {"a value that is no number", badValue, 0, Unreadable},
        {"the heading alone", "#Tervane Vision File version\r\n", 0, Unreadable},
        {"empty", "", 0, Unreadable},
        {"a later version", later, 0, LaterVersion},
    };
    // For every text, the ".twv" and ".twvk" written from it must agree on error, early end and
    // failure, both through ReadStudyFiles and through StudyFileFailure. The working and pristine
    // studies of both forms must also match one another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStudyText(dir / "sail.twv", c.text);
        WriteStudyText(dir / "sail.twvk", c.text);
        const ReadStudy plain = ReadStudyFiles(dir / "sail.twv", StudyColours{});
        const ReadStudy scrambled = ReadStudyFiles(dir / "sail.twvk", StudyColours{});
        EXPECT_EQ(scrambled.error, plain.error);
        EXPECT_EQ(scrambled.endedEarly, plain.endedEarly);
        EXPECT_EQ(plain.failure, c.failure);
        EXPECT_EQ(scrambled.failure, c.failure);
        EXPECT_EQ(StudyFileFailure(dir / "sail.twv"), c.failure);
        EXPECT_EQ(StudyFileFailure(dir / "sail.twvk"), c.failure);
        EXPECT_EQ(plain.working->f_liste_profil.Count(), c.profiles);
        for (const auto& [a, b] : {std::pair(plain.working.get(), scrambled.working.get()),
                                   std::pair(plain.pristine.get(), scrambled.pristine.get()),
                                   std::pair(plain.working.get(), plain.pristine.get())}) {
            // Comparing the full texts written with 0 catches any field the similarity check may
            // not look at.
            EXPECT_EQ(StudyText(*a, 0), StudyText(*b, 0));
            EXPECT_TRUE(a->IsSimilar(*b, true));
            EXPECT_EQ(a->f_BackgroundImageOrientation, b->f_BackgroundImageOrientation);
            EXPECT_EQ(a->f_LayerBitmapList.f_photoFolder, b->f_LayerBitmapList.f_photoFolder);
            ASSERT_EQ(a->f_LayerBitmapList.Count(), b->f_LayerBitmapList.Count());
            for (std::int32_t i = 0; i < a->f_LayerBitmapList.Count(); ++i)
                EXPECT_EQ(a->f_LayerBitmapList.get_LayerBitmap(i)->f_Bitmap32 != nullptr,
                          b->f_LayerBitmapList.get_LayerBitmap(i)->f_Bitmap32 != nullptr);
        }
    }
    // Bytes after the text the scrambled count covers are not read.
    WriteStudyText(dir / "sail.twvk", text);
    // Bytes appended after the scrambled payload must be ignored. The read gives no error, and the
    // study writes back the exact original text.
    WriteFileBytes(dir / "sail.twvk", ReadFileBytes(dir / "sail.twvk") + "trailing bytes");
    const ReadStudy trailing = ReadStudyFiles(dir / "sail.twvk", StudyColours{});
    EXPECT_EQ(trailing.error, "");
    EXPECT_EQ(StudyText(*trailing.working, 0x112233), text);
}

// Why the save on close writes nothing: the file, the reason in the words
// of its failure, and the way out.
TEST(StudyFiles, TheProtectedFileMessageNamesTheFileAndItsReason) {
    // Each failure maps to its own reason, which is set between the quoted path and the fixed tail
    // naming the way out.
    const std::filesystem::path file = "/photos/sail.twv";
    const struct {
        StudyReadFailure failure;
        const char* reason;
    } cases[] = {
        {StudyReadFailure::LaterVersion, "holds a study of a later version of the program"},
        {StudyReadFailure::Unreadable, "cannot be read"},
        {StudyReadFailure::CutShort, "was read only in part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(ProtectedStudyFileMessage(file, c.failure),
                  std::string("The study is not saved: \"/photos/sail.twv\" ") + c.reason +
                      " and is kept as it is.\nSave the study under another name.");
    }
}

// Both study files of a name kept (the ".twv" cut short, the ".twvk" of a
// later version): a save meets each file it replaces and the ".twvk" a
// ".twv" it writes alone would hide behind; the refusal names both and
// what the save would do, the question each file at stake, one sentence a
// line.
TEST(StudyFiles, ASaveMeetsBothKeptFilesOfItsName) {
    // The ".twv" is left cut short and the ".twvk" of a later version, as the two assertions
    // confirm. StudyFilesWritten lists the paths a save of the chosen forms would write, and
    // EffectsOnKeptStudyFiles lists the kept files those paths meet. The refusal uses full paths;
    // the question uses bare names.
    TempDir dir;
    t_TWVProject study;
    test::FillFullStudy(study, dir.path());
    const std::string text = StudyText(study, 0);
    const fs::path twv = dir / "sail.twv";
    const fs::path twvk = dir / "sail.twvk";
    // A cut 200 bytes past "#ProfilTool" gives CutShort, the same cut used in the previous test.
    WriteStudyText(twv, text.substr(0, text.find("#ProfilTool") + 200));
    std::string later = text;
    later.replace(later.find(std::string(kStudyVersion)), kStudyVersion.size(), "01012099");
    WriteStudyText(twvk, later);
    ASSERT_EQ(StudyFileFailure(twv), StudyReadFailure::CutShort);
    ASSERT_EQ(StudyFileFailure(twvk), StudyReadFailure::LaterVersion);
    const std::string cut = "\"" + twv.string() + "\" was read only in part and is kept as it is.\n";
    const std::string newer =
        "\"" + twvk.string() + "\" holds a study of a later version of the program and is kept as it is.\n";
    const std::string prefix = "The study is not saved: ";
    const std::string wayOut = "Save the study under another name.";
    const struct {
        const char* name;
        bool plain;
        bool scrambled;
        std::string message;
        std::string question;
    } cases[] = {
        {"plain", true, false,
         prefix + cut + "\"" + twv.string() + "\" would be hidden behind \"" + twvk.string() +
             "\", which the photograph opens first.\n" + newer + wayOut,
         "\"sail.twv\" was read only in part and is kept as it is.\n"
         "\"sail.twv\" will be hidden behind \"sail.twvk\", which the photograph opens first and which "
         "holds a study of a later version of the program.\nSave anyway?"},
        // The existing ".twvk" already hides the ".twv".
        {"scrambled", false, true, prefix + newer + wayOut,
         "\"sail.twvk\" holds a study of a later version of the program and is kept as it is.\nReplace it?"},
        {"both", true, true, prefix + newer + cut + wayOut,
         "\"sail.twvk\" holds a study of a later version of the program and is kept as it is.\n"
         "\"sail.twv\" was read only in part and is kept as it is.\nReplace them?"},
    };
    // The plain-only save meets the kept ".twvk" as well, because the written ".twv" would hide
    // behind it. When both forms are saved, the ".twvk" is named first in the message and in the
    // question.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<fs::path> written = StudyFilesWritten(twv, c.plain, c.scrambled);
        const std::vector<KeptStudyFileMet> met = EffectsOnKeptStudyFiles(written);
        EXPECT_EQ(ProtectedStudyFileMessage(met), c.message);
        EXPECT_EQ(KeptStudyFilesQuestion(written, met), c.question);
    }
    // Gone with its folder, a kept file keeps nothing.
    fs::rename(dir.path(), dir.path().string() + "-away");
    EXPECT_TRUE(EffectsOnKeptStudyFiles(StudyFilesWritten(twv, true, true)).empty());
    fs::rename(dir.path().string() + "-away", dir.path());
}

// Saving with a photograph name sets both files' modification time to the photograph's. With no
// name, the file keeps the time of its writing, and scrambled false writes no ".twvk".
TEST(StudyFiles, WrittenWithThePhotographsTimeOrLeftAloneWithoutOne) {
    TempDir dir;
    t_TWVProject study;
    study.f_Comments = {"hello"};
    const fs::path photo = dir / "sail.jpg";
    WriteFileBytes(photo, "x");
    const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    // The stamp is truncated to whole seconds so a filesystem's coarser time still matches within
    // the 2 ms allowed below.
    const auto whole = std::chrono::time_point_cast<std::chrono::seconds>(stamp);
    fs::last_write_time(photo, whole);

    const auto lines = SaveStudyFiles(study, dir / "sail.twv", 7, true, true, photo.string());
    EXPECT_FALSE(lines.empty());
    for (const char* name : {"sail.twv", "sail.twvk"}) {
        const auto written = fs::last_write_time(dir / name);
        EXPECT_LE(std::chrono::abs(written - fs::last_write_time(photo)), std::chrono::milliseconds(2))
            << name;
    }
    t_TWVProject back;
    std::int32_t genColor = 0;
    // Reading the ".twvk" back proves the stamped file still holds the study.
    LoadStudyFile(dir / "sail.twvk", back, genColor);
    EXPECT_EQ(back.f_Comments, study.f_Comments);

    // A pasted picture has no file: the study file keeps the time of its writing.
    const auto before = fs::file_time_type::clock::now() - std::chrono::seconds(5);
    // The bound was taken five seconds before this save, so a coarse clock cannot put the file's
    // time before it.
    SaveStudyFiles(study, dir / "pasted.twv", 7, true, false, "");
    EXPECT_GT(fs::last_write_time(dir / "pasted.twv"), before);
    EXPECT_FALSE(fs::exists(dir / "pasted.twvk"));
}

// The save hands back the text it wrote; the window reloads its pristine
// copy from it. That copy is the study the list of lines gives, and both
// files hold what a save of either form alone writes.
TEST(StudyFiles, SavedTextReloadsAsTheListOfLinesDoes) {
    // The returned text must equal StringListText of the lines made with the same colour, and it
    // must equal the ".twv" bytes. The ".twvk" must match what SaveStudyFile writes alone. The
    // comment with CRLF, the parameter with no value and the layer scale of 0.5 are edge cases
    // that must survive the round trip.
    TempDir dir;
    t_TWVProject study;
    test::FillFullStudy(study, dir.path());
    study.f_Comments.push_back("broken\r\ncomment");
    study.f_GlobalParameters.push_back("Crew");  // no value: an empty line
    study.f_LayerBitmapList.get_LayerBitmap(0)->f_scaleY = 0.5f;

    const std::string text = SaveStudyFiles(study, dir / "sail.twv", 7, true, true, "");
    t_liste_lignes lines;
    study.SaveStudyToStringList(lines, 7);
    EXPECT_EQ(text, StringListText(lines));
    EXPECT_EQ(ReadFileBytes(dir / "sail.twv"), text);
    SaveStudyFile(dir / "alone.twvk", study, 7);
    EXPECT_EQ(ReadFileBytes(dir / "sail.twvk"), ReadFileBytes(dir / "alone.twvk"));

    t_TWVProject fromText, fromLines;
    // Both studies get the folder the fixture filled before loading. The assertions below expect
    // two layers, with the first layer's picture present and its scale restored.
    for (t_TWVProject* p : {&fromText, &fromLines}) p->f_LayerBitmapList.f_photoFolder = dir.path();
    std::int32_t colourText = 0, colourLines = 0;
    // Starting from "stale" proves a successful load clears the error rather than leaving it
    // untouched.
    std::string errorText = "stale", errorLines = "stale";
    fromText.LoadStudyFromText(text, colourText, errorText);
    fromLines.LoadStudyFromStringList(lines, colourLines, errorLines);
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(errorLines, "");
    EXPECT_EQ(colourText, 7);
    EXPECT_EQ(colourLines, 7);
    EXPECT_TRUE(fromText.IsSimilar(fromLines, true));
    EXPECT_TRUE(fromLines.IsSimilar(fromText, true));
    EXPECT_EQ(fromText.f_Comments, fromLines.f_Comments);
    EXPECT_EQ(fromText.f_GlobalParametersValues, fromLines.f_GlobalParametersValues);
    t_liste_lignes again;
    fromText.SaveStudyToStringList(again, 7);
    // Writing the study loaded from text gives the original lines again, closing the round trip.
    EXPECT_EQ(again, lines);
    ASSERT_EQ(fromText.f_LayerBitmapList.Count(), 2);
    ASSERT_NE(fromText.f_LayerBitmapList.get_LayerBitmap(0)->f_Bitmap32, nullptr);
    EXPECT_EQ(fromText.f_LayerBitmapList.get_LayerBitmap(0)->f_scaleY, 0.5f);
}

}  // namespace
}  // namespace tv
