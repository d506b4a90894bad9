// The calibration save writes the picture name and the two pixel points
// into the user's boat file and keeps everything else of it as it was: the
// declaration with its encoding, comments, processing instructions, the
// other elements and their layout, and the file's encoding (or UTF-8, with
// a declaration that says so, when that encoding cannot hold the new name).
// A file not read in the encoding it declares keeps its bytes, and takes
// only ASCII new text; one declared in an encoding that reads ASCII bytes
// as other characters, or that its owner made read-only, is left as it is;
// another user's stays theirs.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "picking/boat_settings.h"
#include "picking/tests/python_xml_reader.h"
#include "picking/tests/xml_file_variants.h"
#include "platform/atomic_file.h"
#include "testsupport/message_catcher.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::XmlFileVariant;

// A boat file as a user keeps it: a style sheet, the program's own
// comments and the user's, a processing instruction of an editor, and
// attributes quoted and spaced in their own way. "{PICTURE}", "{A}" and
// "{B}" are the lines the calibration writes.
constexpr const char* kBoat =
    "{DECL}<?xml-stylesheet type=\"text/xsl\" href=\"boat.xsl\"?>\n"
    "<!-- Our boat: {TEXT} -->\n"
    "<TolixaBoatConfigFile>\n"
    "  <FileInformation>\n"
    "    <Version>5</Version>\n"
    "    <Comment>{TEXT}</Comment>\n"
    "  </FileInformation>\n"
    "  <GeneralInformation>\n"
    "    <MastBall-Pos X=\"0.100000\" Y=\"0.200000\" Z=\"0.300000\"/>\n"
    "  </GeneralInformation>\n"
    "  <SailCategories>\n"
    "    <!--SailType: 0=main 1=foresail-->\n"
    "    <SailCategory ID=\"{TEXT}\" SailType=\"1\">\n"
    "      <Tack-Pos X=\"1\" Y=\"2\" Z=\"3\" />\n"
    "    </SailCategory>\n"
    "  </SailCategories>\n"
    "  <Cameras>\n"
    "    <!--CamType: 0=main 1=foresail-->\n"
    "    <Camera ID=\"Cam {TEXT}\" CamType='0'>\n"
    "{PICTURE}"
    "      <Cam-Pos X=\"1.000000\" Y=\"2.000000\" Z=\"3.000000\"/>\n"
    "      <?editor keep=\"yes\"?>\n"
    "{A}"
    "{B}"
    "      <ImageSize Width=\"4000\" Height=\"3000\"/>\n"
    "    </Camera>\n"
    "    <Camera ID=\"Spare\" CamType=\"1\"/>\n"
    "  </Cameras>\n"
    "</TolixaBoatConfigFile>\n";

struct Lines {
    std::string picture, a, b;
};

std::string Fill(std::string text, const Lines& lines) {
    const auto fill = [&text](std::string_view key, const std::string& value) {
        const std::size_t at = text.find(key);
        text.replace(at, key.size(), value);
    };
    fill("{PICTURE}", lines.picture);
    fill("{A}", lines.a);
    fill("{B}", lines.b);
    return text;
}

const Lines kBefore = {
    "      <CalibrationPictureFilename>C:\\{TEXT}.jpg</CalibrationPictureFilename>\n",
    "      <PtRefA-Pos2d X=\"1.000000\" Y=\"2.000000\"/>\n",
    "      <PtRefB-Pos2d X='3' Y='4' />\n",
};

// The lines the save writes for the picture name and the points below.
Lines After(const std::string& picture) {
    return {"      <CalibrationPictureFilename>" + picture + "</CalibrationPictureFilename>\n",
            "      <PtRefA-Pos2d X=\"10.500\" Y=\"20.250\"/>\n",
            "      <PtRefB-Pos2d X=\"1234.5\" Y=\"3.000000\" />\n"};
}

// Loads the file, calibrates its first camera (with a new picture name, or
// none: the name read) and saves, the settings holding that camera only
// (the spare camera element stays as it is).
bool Calibrate(const std::filesystem::path& file, const std::optional<std::string>& picture) {
    t_TWPicking3DSettings s;
    s.LoadFromBoatFile(file.string());
    if (s.CamCount() < 1) return false;
    s.f_CamSettingsList.resize(1);
    t_TWPicking3DSettingsCam& cam = s.GetCamSettings(0);
    if (picture) cam.f_imageFilenameForCalibration = *picture;
    cam.f_RefPtA_Image = {10.5f, 20.25f};
    cam.f_RefPtB_Image = {1234.5f, 3};
    return s.SaveCalibrationDataToBoatFile(file.string());
}

struct Saved {
    std::string before, after, expected;
};

// A variant's file calibrated with the picture name: the bytes before and
// after, and the bytes expected after: the same file with the three lines
// changed (the name as the file holds it: `written`), in its encoding, or
// in UTF-8 declared so when `toUtf8`.
Saved CalibrateVariant(const XmlFileVariant& v, const std::filesystem::path& file, const std::string& picture,
                       const std::string& written, bool toUtf8 = false) {
    Saved s;
    s.before = tv::test::XmlVariantBytes(v, tv::test::XmlVariantText(v, Fill(kBoat, kBefore)));
    tv::test::WriteFileBytes(file, s.before);
    EXPECT_TRUE(Calibrate(file, picture));
    s.after = tv::test::ReadFileBytes(file);
    XmlFileVariant saved = v;
    saved.mark = true;  // UTF-16 is written with its byte-order mark
    if (toUtf8) {
        if (saved.declared) saved.declared = "UTF-8";
        saved.bytes = tv::TextEncoding::Utf8;
        saved.charset = nullptr;
    }
    s.expected =
        tv::test::XmlVariantBytes(saved, tv::test::XmlVariantText(saved, Fill(kBoat, After(written))));
    return s;
}

const std::string kNewPicture = "D:\\\xC3\x89talonnage & prise <2>.jpg";  // "É", and text to escape
const std::string kNewPictureEscaped = "D:\\\xC3\x89talonnage &amp; prise &lt;2&gt;.jpg";

// The picture name a variant's file is calibrated with, and as it is written
// (a variant's own name holds nothing to escape).
std::string NewPicture(const XmlFileVariant& v) {
    return v.picture ? v.picture : kNewPicture;
}
std::string NewPictureWritten(const XmlFileVariant& v) {
    return v.picture ? v.picture : kNewPictureEscaped;
}

// The file's bytes without the lines of the values the save writes (the
// picture name and the two points): what a save that changes only those
// values keeps, as cmp compares it.
std::string OutsideTheValues(const std::string& bytes) {
    std::string kept;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);)
        if (line.find("<CalibrationPictureFilename") == std::string::npos &&
            line.find("<PtRefA-Pos2d") == std::string::npos &&
            line.find("<PtRefB-Pos2d") == std::string::npos)
            kept += line + "\n";
    return kept;
}

}  // namespace

TEST(BoatCalibrationSave, OnlyTheChangedValuesChangeInTheFilesEncoding) {
    for (const XmlFileVariant& v : tv::test::XmlFileVariants()) {
        SCOPED_TRACE(v.name);
        tv::test::TempDir dir;
        if (!v.knownEncoding) {
            // Read as if it declared none, it would be written back with
            // its other characters changed: refused, with the file and the
            // encoding, and left as it is.
            const auto file = dir / "BoatFile.xml";
            const std::string before =
                tv::test::XmlVariantBytes(v, tv::test::XmlVariantText(v, Fill(kBoat, kBefore)));
            tv::test::WriteFileBytes(file, before);
            tv::test::MessageCatcher told;
            EXPECT_FALSE(Calibrate(file, kNewPicture));
            EXPECT_EQ(told.shown,
                      std::vector<std::string>{
                          "Error saving boat file: \"" + file.string() +
                          "\" was not read in the encoding it declares (\"" + v.declared +
                          "\"), so only ASCII letters can be written into it, and the picture name \"" +
                          kNewPicture + "\" holds others; the file is left as it is."});
            EXPECT_EQ(tv::test::ReadFileBytes(file), before);
            continue;
        }
        const Saved s = CalibrateVariant(v, dir / "BoatFile.xml", NewPicture(v), NewPictureWritten(v));
        EXPECT_EQ(s.after, s.expected);

        // The program reads the new values back, and the others as before.
        t_TWPicking3DSettings back;
        back.LoadFromBoatFile((dir / "BoatFile.xml").string());
        EXPECT_EQ(back.f_comment, v.text);
        ASSERT_EQ(back.CamCount(), 2);
        const t_TWPicking3DSettingsCam& cam = back.GetCamSettings(0);
        EXPECT_EQ(cam.f_comment, std::string("Cam ") + v.text);
        EXPECT_EQ(cam.f_imageFilenameForCalibration, NewPicture(v));
        EXPECT_EQ(cam.f_RefPtA_Image, (t_vect2{10.5f, 20.25f}));
        EXPECT_EQ(cam.f_RefPtB_Image, (t_vect2{1234.5f, 3}));
        EXPECT_EQ(cam.f_ImageWidth, 4000);
        EXPECT_EQ(back.GetCamSettings(1).f_comment, "Spare");
    }
}

// A picture name is written in the file's encoding when that holds it,
// else the file becomes UTF-8 declared so; either way only the values
// change (a UTF-8 mark the file began with included), and the program and
// other readers read the very name back. An encoding holds a name that its
// bytes read back as: CP932 reads its bytes of "〜", "—", "¥" and "‾" as
// "～", "―", "\" and "~", EUC-JP those of "¥" and "‾" as "\" and "~".
TEST(BoatCalibrationSave, ANameIsWrittenInTheFilesEncodingWhenItHoldsItElseInUtf8) {
    const std::string polish = "C:\\\xC5\x81\xC3\xB3\x64\xC5\xBA.jpg";  // "Łódź"
    const char* const waveDash =
        "/home/ann/\xE5\x86\x99\xE7\x9C\x9F\xE3\x80\x9C"
        "1/cal.jpg";  // "写真〜1"
    const char* const emDash =
        "/home/ann/\xE5\xB8\x86\xE2\x80\x94"
        "2/cal.jpg";  // "帆—2"
    const char* const yen =
        "/data/\xC2\xA5"
        "500/cal.jpg";                                           // "¥500"
    const char* const overline = "/data/x\xE2\x80\xBE/cal.jpg";  // "x‾"
    const bool xmllint = std::system("xmllint --version > /dev/null 2>&1") == 0;
    const bool python = tv::test::PythonPresent();
    const struct {
        const char* variant;
        bool toUtf8;
        const char* picture = nullptr;  // null: the Polish name
    } cases[] = {
        {"declared windows-1252", true},
        {"declared windows-1252, CR LF", true},
        {"declared ISO-8859-1", true},
        {"declared windows-1252, bytes that are also UTF-8", true},
        {"Windows-1252 without declaration", true},
        {"declared ISO-8859-15", true},
        {"declared windows-1250, CR LF", false},
        {"declared ISO-8859-2", false},
        {"UTF-16 with byte-order mark", false},
        {"declared Shift_JIS", true, waveDash},
        {"declared Shift_JIS", true, emDash},
        {"declared Shift_JIS", true, yen},
        {"declared Shift_JIS", true, overline},
        {"declared SJIS", true, waveDash},
        {"declared SJIS", true, emDash},
        {"declared SJIS", true, yen},
        {"declared SJIS", true, overline},
        {"declared EUC-JP", false, waveDash},
        {"declared EUC-JP", true, emDash},
        {"declared EUC-JP", true, yen},
        {"declared EUC-JP", true, overline},
        {"UTF-8 mark, declared windows-1250", false},
        {"UTF-8 mark, declared Shift_JIS", true},
        {"UTF-8 mark, declared Shift_JIS", true, waveDash},
    };
    for (const auto& c : cases) {
        const std::string picture = c.picture ? c.picture : polish;
        SCOPED_TRACE(std::string(c.variant) + ", " + picture);
        XmlFileVariant v{};
        for (const XmlFileVariant& each : tv::test::XmlFileVariants())
            if (std::string(each.name) == c.variant) v = each;
        ASSERT_NE(v.name, nullptr);
        tv::test::TempDir dir;
        const auto file = dir / "BoatFile.xml";
        const Saved s = CalibrateVariant(v, file, picture, picture, c.toUtf8);
        EXPECT_EQ(s.after, s.expected);
        t_TWPicking3DSettings back;
        back.LoadFromBoatFile(file.string());
        ASSERT_EQ(back.CamCount(), 2);
        EXPECT_EQ(back.GetCamSettings(0).f_imageFilenameForCalibration, picture);
        EXPECT_EQ(back.f_comment, v.text);
        if (python && v.wellFormed) {
            EXPECT_EQ(tv::test::PythonXmlTexts(
                          file, {"FileInformation/Comment", "Cameras/Camera/CalibrationPictureFilename"},
                          dir.path()),
                      (std::vector<std::string>{v.text, picture}));
        }
        // xmllint reads the Shift_JIS names with the C library's Shift_JIS.
        if (!xmllint || !v.wellFormed || (!c.toUtf8 && !v.xmllintReadsIt)) continue;
        const auto out = dir / "out.txt";
        const std::string command = "xmllint --xpath 'string(//Camera[1]/CalibrationPictureFilename)' '" +
                                    file.string() + "' > '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << tv::test::ReadFileBytes(out);
        EXPECT_EQ(tv::test::ReadFileBytes(out), picture + "\n");
    }
}

// A file not read in the encoding it declares (its bytes not in it, or an
// encoding unknown here, a UTF-8 mark before bytes that are not UTF-8
// included) keeps every byte but those of the values written: an ASCII
// picture name is written, and a name the file already holds is left as
// it is, in however many pieces; a new name with other letters is refused.
// A file declared in an encoding that reads ASCII bytes as other
// characters takes nothing.
TEST(BoatCalibrationSave, AFileNotInTheEncodingItDeclaresKeepsItsOtherBytes) {
    // "Łódź żagiel" in Windows-1250 under a UTF-8 declaration.
    const XmlFileVariant cp1250AsUtf8{"declared UTF-8, Windows-1250 bytes",
                                      "UTF-8",
                                      tv::TextEncoding::Utf8,
                                      true,
                                      "\r\n",
                                      tv::test::kPolishText,
                                      true,
                                      "windows-1250"};
    // "Bâteau été €" in UTF-8 under other declarations.
    const XmlFileVariant utf8AsUtf16{"declared utf-16, UTF-8 bytes", "utf-16", tv::TextEncoding::Utf8};
    const XmlFileVariant utf8AsAscii{"declared US-ASCII, UTF-8 bytes", "US-ASCII", tv::TextEncoding::Utf8};
    // A Korean "돛" ("sail") in JOHAB, which reads the backslash as "₩".
    const XmlFileVariant johab{"declared JOHAB", "JOHAB", tv::TextEncoding::Utf8, true, "\n", "\x95\xB9"};
    // "Łódź żagiel" in Windows-1250 after a UTF-8 byte-order mark, under a
    // UTF-8 declaration or none.
    XmlFileVariant markedCp1250AsUtf8 = cp1250AsUtf8;
    markedCp1250AsUtf8.name = "UTF-8 mark, declared UTF-8, Windows-1250 bytes";
    markedCp1250AsUtf8.utf8Mark = true;
    XmlFileVariant markedCp1250 = markedCp1250AsUtf8;
    markedCp1250.name = "UTF-8 mark, no declaration, Windows-1250 bytes";
    markedCp1250.declared = nullptr;
    // The name "C:\写真.jpg" held in character references, in two pieces.
    const std::string inCdata = "C:\\&#x5199;&#x771F;<![CDATA[.jpg]]>";
    const std::string aroundComment = "C:\\&#x5199;<!-- taken at dawn -->&#x771F;.jpg";
    const std::string ascii = "D:\\cal & <2>.jpg";
    const std::string asciiWritten = "D:\\cal &amp; &lt;2&gt;.jpg";
    const std::string polish = "C:\\\xC5\x81\xC3\xB3\x64\xC5\xBA.jpg";
    const auto onlyAscii = [](const std::string& declared, const std::string& name) {
        return "was not read in the encoding it declares (\"" + declared +
               "\"), so only ASCII letters can be written into it, and the picture name \"" + name +
               "\" holds others; the file is left as it is.";
    };
    struct Case {
        XmlFileVariant file;
        std::optional<std::string> picture;  // none: the name the file holds
        std::string written;                 // the name as written
        std::string refusal = {};            // after "Error saving boat file: \"<file>\" "; empty: saved
        std::string held = {};               // the picture element's content; empty: "C:\{TEXT}.jpg"
    };
    const Case cases[] = {
        {cp1250AsUtf8, ascii, asciiWritten},
        {cp1250AsUtf8, polish, "", onlyAscii("UTF-8", polish)},
        {cp1250AsUtf8, std::nullopt, ""},
        {cp1250AsUtf8, std::nullopt, "", "", inCdata},
        {utf8AsAscii, std::nullopt, "", "", aroundComment},
        {utf8AsUtf16, ascii, asciiWritten},
        {utf8AsAscii, ascii, asciiWritten},
        {utf8AsAscii, kNewPicture, "", onlyAscii("US-ASCII", kNewPicture)},
        {johab, "D:\\cal.jpg", "", "in the encoding it declares (\"JOHAB\"); the file is left as it is."},
        {markedCp1250AsUtf8, ascii, asciiWritten},
        {markedCp1250AsUtf8, polish, "", onlyAscii("UTF-8", polish)},
        {markedCp1250, ascii, asciiWritten},
        {markedCp1250, std::nullopt, ""},
        {markedCp1250, polish, "", onlyAscii("UTF-8", polish)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file.name) + ", picture " + c.picture.value_or("as it is") + " " + c.held);
        tv::test::TempDir dir;
        const auto file = dir / "BoatFile.xml";
        Lines was = kBefore;
        if (!c.held.empty())
            was.picture = "      <CalibrationPictureFilename>" + c.held + "</CalibrationPictureFilename>\n";
        const std::string before =
            tv::test::XmlVariantBytes(c.file, tv::test::XmlVariantText(c.file, Fill(kBoat, was)));
        tv::test::WriteFileBytes(file, before);
        t_TWPicking3DSettings read;
        read.LoadFromBoatFile(file.string());
        ASSERT_EQ(read.CamCount(), 2);
        if (!c.held.empty()) {
            EXPECT_EQ(read.GetCamSettings(0).f_imageFilenameForCalibration,
                      "C:\\\xE5\x86\x99\xE7\x9C\x9F.jpg");
        }
        tv::test::MessageCatcher told;
        const bool saved = Calibrate(file, c.picture);
        const std::string after = tv::test::ReadFileBytes(file);
        if (!c.refusal.empty()) {
            EXPECT_FALSE(saved);
            const std::string message =
                c.refusal.starts_with("in the encoding")
                    ? "Error saving boat file: the program cannot write \"" + file.string() + "\" " +
                          c.refusal
                    : "Error saving boat file: \"" + file.string() + "\" " + c.refusal;
            EXPECT_EQ(told.shown, std::vector<std::string>{message});
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_TRUE(saved);
        EXPECT_EQ(told.shown, std::vector<std::string>{});
        Lines lines = After(c.written);
        if (!c.picture) lines.picture = was.picture;
        EXPECT_EQ(after,
                  tv::test::XmlVariantBytes(c.file, tv::test::XmlVariantText(c.file, Fill(kBoat, lines))));
        EXPECT_EQ(OutsideTheValues(after), OutsideTheValues(before));
        t_TWPicking3DSettings back;
        back.LoadFromBoatFile(file.string());
        ASSERT_EQ(back.CamCount(), 2);
        EXPECT_EQ(back.f_comment, read.f_comment);
        EXPECT_EQ(back.GetCamSettings(0).f_comment, read.GetCamSettings(0).f_comment);
        EXPECT_EQ(back.GetCamSettings(0).f_imageFilenameForCalibration,
                  c.picture.value_or(read.GetCamSettings(0).f_imageFilenameForCalibration));
        EXPECT_EQ(back.GetCamSettings(0).f_RefPtB_Image, (t_vect2{1234.5f, 3}));
    }
}

// A file declared Shift_JIS holds CP932, as Japanese Windows software writes
// it: "~" and the backslash saved into it read back as they are, by the
// program and by another reader decoding CP932 (Python's codec).
TEST(BoatCalibrationSave, AShiftJisFileReadsBackAsCp932) {
    if (std::system("python3 -c 'import codecs; codecs.lookup(\"cp932\")' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with its cp932 codec is not installed";
    XmlFileVariant v{};
    for (const XmlFileVariant& each : tv::test::XmlFileVariants())
        if (std::string(each.name) == "declared Shift_JIS") v = each;
    ASSERT_NE(v.name, nullptr);
    tv::test::TempDir dir;
    const auto file = dir / "BoatFile.xml";
    const Saved s = CalibrateVariant(v, file, tv::test::kShiftJisPicture, tv::test::kShiftJisPicture);
    EXPECT_EQ(s.after, s.expected);
    t_TWPicking3DSettings back;
    back.LoadFromBoatFile(file.string());
    ASSERT_EQ(back.CamCount(), 2);
    EXPECT_EQ(back.GetCamSettings(0).f_imageFilenameForCalibration, tv::test::kShiftJisPicture);
    EXPECT_EQ(back.GetCamSettings(0).f_comment, std::string("Cam ") + v.text);

    const auto script = dir / "read.py";
    const auto out = dir / "out.txt";
    tv::test::WriteFileBytes(script,
                             "import sys, xml.etree.ElementTree as E\n"
                             "root = E.fromstring(open(sys.argv[1], 'rb').read().decode('cp932'))\n"
                             "camera = root.find('Cameras/Camera')\n"
                             "texts = [root.findtext('FileInformation/Comment'), camera.get('ID'),\n"
                             "         camera.findtext('CalibrationPictureFilename')]\n"
                             "open(sys.argv[2], 'wb').write('\\n'.join(texts).encode('utf-8'))\n");
    const std::string command =
        "python3 '" + script.string() + "' '" + file.string() + "' '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(tv::test::ReadFileBytes(out),
              std::string(v.text) + "\nCam " + v.text + "\n" + tv::test::kShiftJisPicture);
}

// A boat file its owner made read-only is never written, whoever runs the
// program: the save fails with the file and "Permission denied". Another
// user's boat file that the superuser saves stays that user's, in its group.
TEST(BoatCalibrationSave, AReadOnlyFileIsLeftAsItIsAndAnotherUsersStaysTheirs) {
    constexpr uid_t kOwner = 61001;
    constexpr gid_t kGroup = 61011;
    const struct {
        const char* name;
        mode_t mode;
        bool anotherUsers;
        bool written;
    } cases[] = {
        {"read-only", 0444, false, false},
        {"another user's, saved by the superuser", 0644, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherUsers && geteuid() != 0) {
            GTEST_SKIP() << c.name << ": files of other users are made by the superuser only";
        }
        tv::test::TempDir dir;
        const auto file = dir / "BoatFile.xml";
        const XmlFileVariant v = tv::test::XmlFileVariants().front();
        const std::string before =
            tv::test::XmlVariantBytes(v, tv::test::XmlVariantText(v, Fill(kBoat, kBefore)));
        tv::test::WriteFileBytes(file, before);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (c.anotherUsers) {
            ASSERT_EQ(chown(file.c_str(), kOwner, kGroup), 0);
        }
        struct stat was {};
        ASSERT_EQ(stat(file.c_str(), &was), 0);
        try {
            EXPECT_TRUE(Calibrate(file, kNewPicture));
            EXPECT_TRUE(c.written);
        } catch (const tv::FileWriteError& e) {
            EXPECT_FALSE(c.written);
            EXPECT_EQ(std::string(e.what()),
                      "Cannot create file \"" + file.string() + "\": Permission denied");
        }
        EXPECT_EQ(tv::test::ReadFileBytes(file) == before, !c.written);
        EXPECT_EQ(tv::test::NamesIn(dir.path()), std::vector<std::string>{"BoatFile.xml"});
        struct stat is {};
        ASSERT_EQ(stat(file.c_str(), &is), 0);
        EXPECT_EQ(is.st_mode & 07777, c.mode);
        EXPECT_EQ(is.st_uid, was.st_uid);
        EXPECT_EQ(is.st_gid, was.st_gid);
    }
}

// Elements the file lacks are added on lines of their own, indented as
// their neighbours, with the file's line ends; a camera written as one
// empty element opens for them. The picture name is the element's whole
// text, read back whole.
TEST(BoatCalibrationSave, MissingElementsAreAddedInTheFilesLayout) {
    struct Case {
        const char* what;
        std::string before, after;
        std::string picture = "p.jpg";
        bool readBack = false;  // the file is a boat file the program reads
    };
    const std::string info = "<R><FileInformation><Version>5</Version></FileInformation>";
    const std::string points =
        "<PtRefA-Pos2d X=\"1.000000\" Y=\"2.000000\"/><PtRefB-Pos2d X=\"3.000000\" "
        "Y=\"4.000000\"/>";
    const Case cases[] = {
        {"CR LF, elements missing",
         "<R>\r\n  <Cameras>\r\n    <Camera ID=\"c\">\r\n      <Cam-Pos X=\"1\"/>\r\n    </Camera>\r\n"
         "  </Cameras>\r\n</R>\r\n",
         "<R>\r\n  <Cameras>\r\n    <Camera ID=\"c\">\r\n      <Cam-Pos X=\"1\"/>\r\n"
         "      <CalibrationPictureFilename>p.jpg</CalibrationPictureFilename>\r\n"
         "      <PtRefA-Pos2d X=\"1.000000\" Y=\"2.000000\"/>\r\n      <PtRefB-Pos2d X=\"3.000000\" "
         "Y=\"4.000000\"/>\r\n"
         "    </Camera>\r\n  </Cameras>\r\n</R>\r\n"},
        {"tabs, a camera as one empty element, an empty picture element",
         "<R>\n\t<Cameras>\n\t\t<Camera ID=\"c\"/>\n\t</Cameras>\n</R>\n",
         "<R>\n\t<Cameras>\n\t\t<Camera "
         "ID=\"c\">\n\t\t\t<CalibrationPictureFilename>p.jpg</CalibrationPictureFilename>\n"
         "\t\t\t<PtRefA-Pos2d X=\"1.000000\" Y=\"2.000000\"/>\n\t\t\t<PtRefB-Pos2d X=\"3.000000\" "
         "Y=\"4.000000\"/>\n"
         "\t\t</Camera>\n\t</Cameras>\n</R>\n"},
        {"one line", "<R><Cameras><Camera ID=\"c\"><CalibrationPictureFilename/></Camera></Cameras></R>",
         "<R><Cameras><Camera ID=\"c\"><CalibrationPictureFilename>p.jpg</CalibrationPictureFilename>"
         "<PtRefA-Pos2d X=\"1.000000\" Y=\"2.000000\"/><PtRefB-Pos2d X=\"3.000000\" Y=\"4.000000\"/>"
         "</Camera></Cameras></R>"},
        {"values already written: nothing changes",
         "<R><Cameras><Camera "
         "ID=\"c\"><CalibrationPictureFilename><![CDATA[p.jpg]]></CalibrationPictureFilename>"
         "<PtRefA-Pos2d X=\"1.000000\" Y=\"2.000000\"/><PtRefB-Pos2d X=\"3.000000\" "
         "Y=\"4.000000\"></PtRefB-Pos2d>"
         "</Camera></Cameras></R>",
         ""},
        // Blanks where an editor left the element empty: pugixml drops them,
        // other readers keep them.
        {"a picture element holding only blanks",
         info +
             "\n  <Cameras>\n    <Camera ID=\"c\">\n      <CalibrationPictureFilename>\n      "
             "</CalibrationPictureFilename>\n      " +
             points + "\n    </Camera>\n  </Cameras>\n</R>\n",
         info +
             "\n  <Cameras>\n    <Camera ID=\"c\">\n      "
             "<CalibrationPictureFilename>p.jpg</CalibrationPictureFilename>\n      " +
             points + "\n    </Camera>\n  </Cameras>\n</R>\n",
         "p.jpg", true},
        // XML ends a CDATA section at "]]>": the name takes two.
        {"a name holding \"]]>\" in a CDATA element",
         info +
             "<Cameras><Camera ID=\"c\"><CalibrationPictureFilename><![CDATA[old & <1>.jpg]]>"
             "</CalibrationPictureFilename>" +
             points + "</Camera></Cameras></R>",
         info +
             "<Cameras><Camera ID=\"c\"><CalibrationPictureFilename><![CDATA[x]]]]><![CDATA[>y.jpg]]>"
             "</CalibrationPictureFilename>" +
             points + "</Camera></Cameras></R>",
         "x]]>y.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tv::test::TempDir dir;
        const auto file = dir / "b.xml";
        tv::test::WriteFileBytes(file, c.before);
        t_TWPicking3DSettings s;
        auto cam = std::make_unique<t_TWPicking3DSettingsCam>();
        cam->f_comment = "C";
        cam->f_imageFilenameForCalibration = c.picture;
        cam->f_RefPtA_Image = {1, 2};
        cam->f_RefPtB_Image = {3, 4};
        s.f_CamSettingsList.push_back(std::move(cam));
        ASSERT_TRUE(s.SaveCalibrationDataToBoatFile(file.string()));
        EXPECT_EQ(tv::test::ReadFileBytes(file), c.after.empty() ? c.before : c.after);
        if (!c.readBack) continue;
        t_TWPicking3DSettings back;
        back.LoadFromBoatFile(file.string());
        ASSERT_EQ(back.CamCount(), 1);
        EXPECT_EQ(back.GetCamSettings(0).f_imageFilenameForCalibration, c.picture);
    }
}

// Other readers take the saved file as the program wrote it.
TEST(BoatCalibrationSave, TheSavedFileReadsWithAnIndependentReader) {
    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
    for (const XmlFileVariant& v : tv::test::XmlFileVariants()) {
        if (!v.wellFormed || !v.xmllintReadsIt) continue;
        SCOPED_TRACE(v.name);
        tv::test::TempDir dir;
        const auto file = dir / "BoatFile.xml";
        CalibrateVariant(v, file, NewPicture(v), NewPictureWritten(v));
        const auto out = dir / "out.txt";
        const auto xpath = [&](const std::string& path) {
            const std::string command = "xmllint --xpath 'string(" + path + ")' '" + file.string() + "' > '" +
                                        out.string() + "' 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << tv::test::ReadFileBytes(out);
            std::string value = tv::test::ReadFileBytes(out);
            if (!value.empty() && value.back() == '\n') value.pop_back();  // xmllint ends the value's line
            return value;
        };
        EXPECT_EQ(xpath("/TolixaBoatConfigFile/FileInformation/Comment"), v.text);
        EXPECT_EQ(xpath("//Camera[1]/@ID"), std::string("Cam ") + v.text);
        EXPECT_EQ(xpath("//Camera[1]/CalibrationPictureFilename"), NewPicture(v));
        EXPECT_EQ(xpath("//Camera[1]/PtRefB-Pos2d/@X"), "1234.5");
        EXPECT_EQ(xpath("//processing-instruction(\"editor\")"), "keep=\"yes\"");
    }
}
