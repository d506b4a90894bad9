// The calibration save writes the picture name and the two pixel points
// into the user's boat file and keeps everything else of it as it was: the
// declaration with its encoding, comments, processing instructions, the
// other elements and their layout, and the file's encoding (or UTF-8, with
// a declaration that says so, when that encoding cannot hold the new name).
// A file declared in an encoding nothing here decodes, or that its owner
// made read-only, is left as it is; another user's stays theirs.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "picking/boat_settings.h"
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

// Loads the file, calibrates its first camera and saves, the settings
// holding that camera only (the spare camera element stays as it is).
bool Calibrate(const std::filesystem::path& file, const std::string& picture) {
    t_TWPicking3DSettings s;
    s.LoadFromBoatFile(file.string());
    if (s.CamCount() < 1) return false;
    s.f_CamSettingsList.resize(1);
    t_TWPicking3DSettingsCam& cam = s.GetCamSettings(0);
    cam.f_imageFilenameForCalibration = picture;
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
                      std::vector<std::string>{"Error saving boat file: the program cannot write \"" +
                                               file.string() + "\" in the encoding it declares (\"" +
                                               v.declared + "\"); the file is left as it is."});
            EXPECT_EQ(tv::test::ReadFileBytes(file), before);
            continue;
        }
        const Saved s = CalibrateVariant(v, dir / "BoatFile.xml", kNewPicture, kNewPictureEscaped);
        EXPECT_EQ(s.after, s.expected);

        // The program reads the new values back, and the others as before.
        t_TWPicking3DSettings back;
        back.LoadFromBoatFile((dir / "BoatFile.xml").string());
        EXPECT_EQ(back.f_comment, v.text);
        ASSERT_EQ(back.CamCount(), 2);
        const t_TWPicking3DSettingsCam& cam = back.GetCamSettings(0);
        EXPECT_EQ(cam.f_comment, std::string("Cam ") + v.text);
        EXPECT_EQ(cam.f_imageFilenameForCalibration, kNewPicture);
        EXPECT_EQ(cam.f_RefPtA_Image, (t_vect2{10.5f, 20.25f}));
        EXPECT_EQ(cam.f_RefPtB_Image, (t_vect2{1234.5f, 3}));
        EXPECT_EQ(cam.f_ImageWidth, 4000);
        EXPECT_EQ(back.GetCamSettings(1).f_comment, "Spare");
    }
}

// A Polish picture name ("C:\\Łódź.jpg") is written in the file's encoding
// when it holds the name, else the file becomes UTF-8 declared so; either
// way only the values change, and the program and another reader read the
// name back.
TEST(BoatCalibrationSave, ANameIsWrittenInTheFilesEncodingWhenItHoldsItElseInUtf8) {
    const std::string polish = "C:\\\xC5\x81\xC3\xB3\x64\xC5\xBA.jpg";
    const bool xmllint = std::system("xmllint --version > /dev/null 2>&1") == 0;
    const struct {
        const char* variant;
        bool toUtf8;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        XmlFileVariant v{};
        for (const XmlFileVariant& each : tv::test::XmlFileVariants())
            if (std::string(each.name) == c.variant) v = each;
        ASSERT_NE(v.name, nullptr);
        tv::test::TempDir dir;
        const auto file = dir / "BoatFile.xml";
        const Saved s = CalibrateVariant(v, file, polish, polish, c.toUtf8);
        EXPECT_EQ(s.after, s.expected);
        t_TWPicking3DSettings back;
        back.LoadFromBoatFile(file.string());
        ASSERT_EQ(back.CamCount(), 2);
        EXPECT_EQ(back.GetCamSettings(0).f_imageFilenameForCalibration, polish);
        EXPECT_EQ(back.f_comment, v.text);
        if (!xmllint || !v.wellFormed) continue;
        const auto out = dir / "out.txt";
        const std::string command = "xmllint --xpath 'string(//Camera[1]/CalibrationPictureFilename)' '" +
                                    file.string() + "' > '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << tv::test::ReadFileBytes(out);
        EXPECT_EQ(tv::test::ReadFileBytes(out), polish + "\n");
    }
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
        if (!v.wellFormed) continue;
        SCOPED_TRACE(v.name);
        tv::test::TempDir dir;
        const auto file = dir / "BoatFile.xml";
        CalibrateVariant(v, file, kNewPicture, kNewPictureEscaped);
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
        EXPECT_EQ(xpath("//Camera[1]/CalibrationPictureFilename"), kNewPicture);
        EXPECT_EQ(xpath("//Camera[1]/PtRefB-Pos2d/@X"), "1234.5");
        EXPECT_EQ(xpath("//processing-instruction(\"editor\")"), "keep=\"yes\"");
    }
}
