/*
 * Tests how t_TWPicking3DSettings reads and writes boat files. Each test writes a file into a
 * temporary folder, loads it with LoadFromBoatFile, and checks the fields, the messages or the
 * thrown BoatFileError. Files named .xml (in any case) are read as XML, and .txt files as the
 * legacy line format. LegacyFile builds the legacy text for each version, and FillSample fills a
 * two-category, two-camera boat. ExpectSameBoat compares two boats within a given tolerance.
 * MessageCatcher records the user messages, so a test can check both their text and their order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "foundation/text_codec.h"
#include "foundation/user_message.h"
#include "picking/boat_settings.h"
#include "platform/atomic_file.h"
#include "testsupport/message_catcher.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::ReadFileBytes;
using tv::test::WriteFileBytes;

// Collects the messages shown to the user during one test.
using tv::test::MessageCatcher;

// A legacy text boat file: labels are "#", values as given.
std::string LegacyFile(int version, int categories, int cameras, const std::string& eol = "\r\n") {
    // Every value line comes after a "#" label line, starting with the version and then the
    // comment. Each entry of l becomes one line of the file.
    std::vector<std::string> l = {"#", std::to_string(version), "#", "old comment"};
    // Version 4 stores its categories in the file: a count, then for each category its name, type,
    // tack and head lines. The tab inside the rotation-axis line checks that tabs separate numbers
    // as spaces do.
    if (version == 4) {
        l.insert(l.end(),
                 {"#", "#", "0.1 0.2 0.3", "#", "0.4\t15.5 0.6", "#", "#", std::to_string(categories)});
        // Category k gets type k % 2, tack "k 1 2" and head "k 20 2". For example k = 1 gives
        // "Cat1" with type 1, and k = 2 gives "Cat2" with type 0.
        for (int k = 0; k < categories; ++k)
            l.insert(l.end(), {"#", "Cat" + std::to_string(k), "#", std::to_string(k % 2), "#",
                               std::to_string(k) + " 1 2", "#", std::to_string(k) + " 20 2"});
        // The camera count follows two label lines, so it sits in the same place for any number of
        // categories.
        l.insert(l.end(), {"#", "#", std::to_string(cameras)});
    } else {
        l.insert(l.end(), {"#", "0.1 0.2 0.3", "#", "0.4 15.5 0.6"});
        // Versions 1 to 3 have a fixed number of unnamed categories: one for version 1, two for
        // version 2, five for version 3. The loader names them itself, as the expected lists in
        // the version test show.
        const int fixed = version == 1 ? 1 : version == 2 ? 2 : 5;
        for (int k = 0; k < fixed; ++k) l.insert(l.end(), {"#", std::to_string(k) + " 1 2", "#", "0 20 x"});
        l.insert(l.end(), {"#", std::to_string(cameras)});
    }
    // Each camera block holds its name, picture path, three 3D points, two pixel points, width and
    // height. From version 2 on there is also a type line.
    for (int j = 0; j < cameras; ++j) {
        l.insert(l.end(),
                 {"#", "Cam" + std::to_string(j), "#", "C:\\pics\\cal" + std::to_string(j) + ".jpg", "#"});
        // Version 1 cameras have no type line, which is why that version expects camType 0.
        if (version >= 2) l.insert(l.end(), {"1", "#"});
        l.insert(l.end(), {"1 2 3", "#", "4 5 6", "#", "7 8 9", "#", "100.5 200.25", "#", "300 400", "#",
                           "4000", "#", "3000"});
    }
    std::string out;
    // The last line also ends with eol, so a file is always a whole number of lines.
    for (const std::string& s : l) out += s + eol;
    return out;
}

// The values are chosen to test formatting and escaping. 0.1234567 must round to six decimals, and
// 12.3456 to 1234.5 must lose decimals as they grow. "Génois" is non-ASCII, and the picture name
// holds "&" and "<", which the XML writer has to escape.
void FillSample(t_TWPicking3DSettings& s) {
    s.f_MastBall = {0.1234567f, -1.5f, 2.0f};
    s.f_MastRotAxisTopPos = {12.3456f, 123.456f, 1234.5f};
    s.f_MastTracksDistance = 0.25f;
    s.AddSailCategory("Main", 0, {1, 2, 3}, {4, 25.5f, 6});
    s.AddSailCategory("Génois", 1, {-1, 0.5f, 0}, {0, 20, 0});
    for (int j = 0; j < 2; ++j) {
        auto cam = std::make_unique<t_TWPicking3DSettingsCam>();
        cam->f_comment = "Cam" + std::to_string(j);
        cam->f_imageFilenameForCalibration = "/pics/cal & <" + std::to_string(j) + ">.jpg";
        cam->f_CamType = j;
        cam->f_CamPos = {1, 2, 3};
        cam->f_RefPtA = {4, 5, 6};
        cam->f_RefPtB = {7, 8, 9};
        cam->f_RefPtA_Image = {100.5f, 2000.5f};
        cam->f_RefPtB_Image = {3.125f, 4.0f};
        cam->f_ImageWidth = 4000;
        cam->f_ImageHeight = 3000;
        s.f_CamSettingsList.push_back(std::move(cam));
    }
}

// The mast ball tolerance scales with magnitude: tol * max(1, |v|). The rotation axis gets a fixed
// 0.05 because its values are written with fewer decimals; 1234.5 keeps only one. Categories and
// cameras must match exactly.
void ExpectSameBoat(const t_TWPicking3DSettings& a, const t_TWPicking3DSettings& b, float tol) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.f_MastBall[i], b.f_MastBall[i], tol * std::max(1.0f, std::abs(a.f_MastBall[i])));
        EXPECT_NEAR(a.f_MastRotAxisTopPos[i], b.f_MastRotAxisTopPos[i], 0.05f);
    }
    EXPECT_EQ(a.f_listeSailCat, b.f_listeSailCat);
    ASSERT_EQ(a.f_listeSailType.Count(), b.f_listeSailType.Count());
    for (int k = 0; k < a.f_listeSailType.Count(); ++k) {
        EXPECT_EQ(a.f_listeSailType[k], b.f_listeSailType[k]);
        EXPECT_EQ(a.f_listeSailTackAncPos[k], b.f_listeSailTackAncPos[k]);
        EXPECT_EQ(a.f_listeSailHeadAncPos[k], b.f_listeSailHeadAncPos[k]);
    }
    ASSERT_EQ(a.CamCount(), b.CamCount());
    for (int j = 0; j < a.CamCount(); ++j) EXPECT_EQ(a.GetCamSettings(j), b.GetCamSettings(j));
}

// A saved boat does not keep its version or comment. Reading it back gives version 5 and the
// comment "20190617" whatever was set. readFromFile turns true only after a load.
TEST(BoatFile, XmlRoundTripKeepsEveryFieldButVersionAndComment) {
    tv::test::TempDir dir;
    t_TWPicking3DSettings written;
    FillSample(written);
    written.f_version = 2;
    written.f_comment = "mine";
    // The "sub" folder does not exist yet and the extension is upper case. The save must create
    // the folder, and the load must still treat the file as XML.
    const auto file = dir / "sub/boat.XML";
    ASSERT_TRUE(written.SaveToXMLBoatFile(file));
    t_TWPicking3DSettings read;
    EXPECT_FALSE(read.readFromFile);
    read.LoadFromBoatFile(file.string());
    EXPECT_TRUE(read.readFromFile);
    EXPECT_EQ(read.f_version, 5);
    EXPECT_EQ(read.f_comment, "20190617");
    EXPECT_FLOAT_EQ(read.f_MastTracksDistance, 0.25f);
    ExpectSameBoat(written, read, 1e-6f);

    // Reals: 6 decimals, fewer by magnitude; the order of elements is fixed.
    const std::string xml = ReadFileBytes(file);
    // 0.1234567 is written as "0.123457". In the next check, 12.3456, 123.456 and 1234.5 get
    // three, two and one decimals.
    EXPECT_NE(xml.find(R"(<MastBall-Pos X="0.123457" Y="-1.500000" Z="2.000000" />)"), std::string::npos)
        << xml;
    EXPECT_NE(xml.find(R"(X="12.346" Y="123.46" Z="1234.5")"), std::string::npos);
    // The explanatory comments must come before the first category and the first camera.
    EXPECT_LT(xml.find("<!--SailType: 0=main 1=foresail-->"), xml.find("<SailCategory "));
    EXPECT_LT(xml.find("<!--CamType: 0=main 1=foresail-->"), xml.find("<Camera "));
    EXPECT_LT(xml.find("<PtRefB-Pos2d"), xml.find("<ImageSize Width=\"4000\" Height=\"3000\""));
    // Parsing the file independently with pugixml checks that it is well-formed and that its root
    // element has the expected name.
    pugi::xml_document independent;
    EXPECT_TRUE(independent.load_string(xml.c_str()));
    EXPECT_STREQ(independent.document_element().name(), "TolixaBoatConfigFile");
}

// Texts read from a legacy file may hold what XML cannot carry: control
// characters (a NUL among them) are dropped and Windows-1252 text becomes
// UTF-8, so the written file stays well-formed for any parser.
TEST(BoatFile, XmlWrittenFromAnyTextIsWellFormed) {
    tv::test::TempDir dir;
    t_TWPicking3DSettings s;
    // The length 8 takes every byte of the literal: the \x01, the NUL in the middle and the
    // terminating NUL. All three must be dropped, leaving "Mainx".
    s.AddSailCategory(std::string("Ma\x01in\0x", 8), 0, {}, {});
    auto cam = std::make_unique<t_TWPicking3DSettingsCam>();
    // \xE9 is a Windows-1252 byte on its own. It must come back as the UTF-8 pair C3 A9.
    cam->f_comment = "G\xE9nois cam";
    cam->f_imageFilenameForCalibration = "C:\\a\x1F.jpg";
    s.f_CamSettingsList.push_back(std::move(cam));
    const auto file = dir / "boat.xml";
    ASSERT_TRUE(s.SaveToXMLBoatFile(file));
    const std::string xml = ReadFileBytes(file);
    // No character references appear, because control characters are removed rather than escaped;
    // XML 1.0 does not allow them even as references.
    EXPECT_EQ(xml.find("&#"), std::string::npos);
    pugi::xml_document independent;
    ASSERT_TRUE(independent.load_string(xml.c_str()));
    t_TWPicking3DSettings read;
    read.LoadFromXMLBoatFile(file);
    EXPECT_EQ(read.f_listeSailCat, (std::vector<std::string>{"Mainx"}));
    EXPECT_EQ(read.GetCamSettings(0).f_comment, "G\xC3\xA9nois cam");
    EXPECT_EQ(read.GetCamSettings(0).f_imageFilenameForCalibration, "C:\\a.jpg");
    // The check with xmllint runs only where that tool is installed.
    if (std::system("xmllint --version > /dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0);
    }
}

// The last two arguments ask for three categories and two cameras. Only version 4 writes the
// categories, so the other versions give their fixed lists.
TEST(BoatFile, LegacyTextVersionsGiveTheirCategoriesAndCameras) {
    struct Case {
        int version;
        std::vector<std::string> categories;
        int camType;
    };
    const Case cases[] = {{1, {"Main"}, 0},
                          {2, {"Main", "Jib"}, 1},
                          {3, {"Main", "Jib", "J2", "J3", "MH"}, 1},
                          {4, {"Cat0", "Cat1", "Cat2"}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        tv::test::TempDir dir;
        WriteFileBytes(dir / "boat.txt", LegacyFile(c.version, 3, 2));
        t_TWPicking3DSettings s;
        s.LoadFromBoatFile((dir / "boat.txt").string());
        EXPECT_EQ(s.f_version, c.version);
        EXPECT_EQ(s.f_comment, "old comment");
        EXPECT_EQ(s.f_listeSailCat, c.categories);
        EXPECT_EQ(s.f_MastRotAxisTopPos, (t_vect3{0.4f, 15.5f, 0.6f}));
        // The last category's type is 0 for version 4 ("Cat2", 2 % 2) and for version 1 ("Main"),
        // and 1 for "Jib" and "MH".
        EXPECT_EQ(s.GetSailType(c.categories.back()), c.version == 4 ? 0 : (c.version == 1 ? 0 : 1));
        ASSERT_EQ(s.CamCount(), 2);
        const t_TWPicking3DSettingsCam& cam = s.GetCamSettings(1);
        EXPECT_EQ(cam.f_comment, "Cam1");
        EXPECT_EQ(cam.f_imageFilenameForCalibration, "C:\\pics\\cal1.jpg");
        EXPECT_EQ(cam.f_CamType, c.camType);
        EXPECT_EQ(cam.f_RefPtB, (t_vect3{7, 8, 9}));
        EXPECT_EQ(cam.f_RefPtA_Image, (t_vect2{100.5f, 200.25f}));
        EXPECT_EQ(cam.f_ImageHeight, 3000);
        // Legacy files have no mast tracks distance, so it stays 0.
        EXPECT_EQ(s.f_MastTracksDistance, 0.0f);
    }
}

// With no categories, lookups must give type 0 and a zero vector instead of indexing an empty
// list. Names are trimmed and compared without case. An unknown name such as "Spi" falls back to
// the first category, "Jib", which has type 1.
TEST(BoatFile, CategoryLookupsTrimIgnoreCaseAndFallBackToFirst) {
    t_TWPicking3DSettings s;
    EXPECT_EQ(s.GetSailType("Main"), 0);  // no category: no out-of-range read
    EXPECT_EQ(s.GetSailTackAncPos("Main"), (t_vect3{}));
    s.AddSailCategory("Jib", 1, {1, 1, 1}, {2, 2, 2});
    s.AddSailCategory("Main", 0, {3, 3, 3}, {4, 4, 4});
    EXPECT_EQ(s.GetSailType("  main "), 0);
    EXPECT_EQ(s.GetSailHeadAncPos("MAIN"), (t_vect3{4, 4, 4}));
    EXPECT_EQ(s.GetSailType("Spi"), 1);
    EXPECT_THROW(s.GetCamSettings(0), EListError);
}

// A blank name shows "No boat file found!", clears readFromFile and removes the cameras. A missing
// file shows the path in quotes. The order of the messages is checked as well.
TEST(BoatFile, MissingNamesShowTheirMessagesAndEmptyTheSettings) {
    MessageCatcher messages;
    t_TWPicking3DSettings s;
    FillSample(s);
    s.readFromFile = true;
    s.LoadFromBoatFile("   ");
    EXPECT_EQ(s.CamCount(), 0);
    EXPECT_FALSE(s.readFromFile);
    s.readFromFile = true;
    s.LoadFromBoatFile("/nonexistent/boat.xml");
    EXPECT_FALSE(s.readFromFile);
    EXPECT_EQ(messages.shown,
              (std::vector<std::string>{"Error: No boat file found!",
                                        "Error: Invalid boat file! (\"/nonexistent/boat.xml\")"}));
}

TEST(BoatFile, MalformedFilesRaiseAndLeaveTheSettingsAsTheyWere) {
    // The cases are: unclosed XML, empty XML, a non-integer version, a non-integer CamType, empty
    // text, a word or 0 as the text version, a version 4 file cut to 150 bytes or short by 10
    // bytes, and a camera count far beyond the lines present.
    const std::pair<const char*, std::string> cases[] = {
        {"boat.xml", "<TolixaBoatConfigFile><FileInformation><Version>5</Version>"},
        {"boat.xml", ""},
        {"boat.xml", "<R><FileInformation><Version>five</Version></FileInformation></R>"},
        {"boat.xml",
         "<R><FileInformation><Version>5</Version></FileInformation><Cameras><Camera ID='a' "
         "CamType='x'/></Cameras></R>"},
        {"boat.txt", ""},
        {"boat.txt", "#\nversion\n"},
        {"boat.txt", "#\n0\n"},
        {"boat.txt", LegacyFile(4, 2, 1).substr(0, 150)},
        {"boat.txt", LegacyFile(4, 2, 3).substr(0, LegacyFile(4, 2, 3).size() - 10)},
        {"boat.txt", "#\n4\n#\nc\n#\n#\n0 0 0\n#\n0 0 0\n#\n#\n2000000000\n"},
    };
    // Every case starts from a full sample boat marked as read. A throw has to leave the version,
    // cameras and categories exactly as they were.
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(content);
        tv::test::TempDir dir;
        WriteFileBytes(dir / name, content);
        t_TWPicking3DSettings s;
        FillSample(s);
        s.f_version = 5;
        s.readFromFile = true;  // the file read before stays in use
        EXPECT_THROW(s.LoadFromBoatFile((dir / name).string()), tv::BoatFileError);
        EXPECT_TRUE(s.readFromFile);
        EXPECT_EQ(s.f_version, 5);
        EXPECT_EQ(s.CamCount(), 2);
        EXPECT_EQ(s.f_listeSailCat.size(), 2u);
    }
}

// XML errors report a byte offset and no line; text errors report a line and no offset. File()
// always returns the path as given, and what() starts with "Invalid boat file: ".
TEST(BoatFile, MalformedFileErrorsKeepTheFileAndThePlaceInTheirFields) {
    struct Case {
        const char* name;
        std::string content;
        std::optional<std::uint64_t> line, offset;
        const char* message;
    };
    const Case cases[] = {
        {"boat.xml",
         "<R><FileInformation><Version>5</Version></R>",
         {},
         42,
         "Invalid boat file: Start-end tags mismatch"},
        {"boat.xml", "<!-- nothing -->", {}, 16, "Invalid boat file: No document element found"},
        {"boat.xml",
         "<R><FileInformation><Version>five</Version></FileInformation></R>",
         {},
         21,
         "Invalid boat file: Version \"five\" is not an integer"},
        {"boat.txt", "#\nversion\n", 2, {}, "Invalid boat file: version \"version\" is not an integer"},
        {"boat.txt", "#\n7\n", 2, {}, "Invalid boat file: unknown version 7"},
        {"boat.txt", "#\n4\n#\nc\n#\n#\n0 0 0\n", 9, {}, "Invalid boat file: a line is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        tv::test::TempDir dir;
        const std::string path = (dir / c.name).string();
        WriteFileBytes(path, c.content);
        t_TWPicking3DSettings s;
        try {
            s.LoadFromBoatFile(path);
            ADD_FAILURE() << "no error";
        } catch (const tv::BoatFileError& e) {
            EXPECT_EQ(e.File(), path);
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Offset(), c.offset);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// The root name and the spaces around " 7 " do not matter. A lower-case "camera" element is
// skipped. With both spellings of the distance attribute, 2.5 is read. A doubled X gives 0, as
// "abc" does, "1e2" gives 100, and the non-integer width "12.5" gives 0.
TEST(BoatFile, XmlAttributeRulesAndMissingParts) {
    tv::test::TempDir dir;
    WriteFileBytes(
        dir / "b.xml",
        "<Other><FileInformation><Version> 7 </Version></FileInformation>"
        "<GeneralInformation><MastTracks-Distance distance='1.5' DISTANCE='2.5'/>"
        "<MastBall-Pos X='1' X='nan' Y='abc' Z='1e2'/></GeneralInformation>"
        "<Cameras><camera ID='skipped'/><Camera ID='C' CamType='1'><ImageSize Width='12.5' Height='9'/>"
        "</Camera></Cameras></Other>");
    t_TWPicking3DSettings s;
    s.f_MastRotAxisTopPos = {9, 9, 9};
    s.LoadFromBoatFile((dir / "b.xml").string());
    EXPECT_EQ(s.f_version, 7);
    EXPECT_EQ(s.f_MastTracksDistance, 2.5f);
    EXPECT_EQ(s.f_MastBall, (t_vect3{0, 0, 100}));
    EXPECT_EQ(s.f_MastRotAxisTopPos, (t_vect3{9, 9, 9}));  // missing element: unchanged
    ASSERT_EQ(s.CamCount(), 1);
    EXPECT_EQ(s.GetCamSettings(0).f_ImageWidth, 0);
    EXPECT_EQ(s.GetCamSettings(0).f_ImageHeight, 9);
}

// The camera element is found by its ID matched to the camera comment without case ("CAM0" against
// "cam0"). Only the picture name and the two pixel points are rewritten: PtRefB loses its W
// attribute, Cam-Pos and the "extra" camera stay, and 10.5 is written as "10.500".
TEST(BoatFile, XmlCalibrationSaveTouchesOnlyPictureAndPixelPoints) {
    MessageCatcher messages;
    tv::test::TempDir dir;
    const auto file = dir / "boat.xml";
    const std::string before =
        "<?xml version=\"1.0\"?>\n<TolixaBoatConfigFile>\n  <Cameras>\n"
        "    <Camera ID=\"cam0\" CamType=\"0\">\n      <Cam-Pos X=\"1\" Y=\"2\" Z=\"3\" />\n"
        "      <PtRefB-Pos2d X=\"1\" Y=\"2\" W=\"3\" />\n    </Camera>\n"
        "    <Camera ID=\"extra\" CamType=\"1\" />\n  </Cameras>\n</TolixaBoatConfigFile>\n";
    WriteFileBytes(file, before);
    t_TWPicking3DSettings s;
    auto cam = std::make_unique<t_TWPicking3DSettingsCam>();
    cam->f_comment = "CAM0";
    cam->f_imageFilenameForCalibration = "/p/cal.jpg";
    cam->f_RefPtA_Image = {10.5f, 20.25f};
    cam->f_RefPtB_Image = {1234.5f, 3};
    s.f_CamSettingsList.push_back(std::move(cam));
    ASSERT_TRUE(s.SaveCalibrationDataToBoatFile(file.string()));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    const pugi::xml_node c = doc.child("TolixaBoatConfigFile").child("Cameras").child("Camera");
    EXPECT_STREQ(c.child_value("CalibrationPictureFilename"), "/p/cal.jpg");
    EXPECT_STREQ(c.child("PtRefA-Pos2d").attribute("X").value(), "10.500");
    EXPECT_STREQ(c.child("PtRefB-Pos2d").attribute("X").value(), "1234.5");
    EXPECT_FALSE(c.child("PtRefB-Pos2d").attribute("W"));
    EXPECT_STREQ(c.child("Cam-Pos").attribute("X").value(), "1");
    EXPECT_TRUE(
        doc.child("TolixaBoatConfigFile").child("Cameras").find_child_by_attribute("Camera", "ID", "extra"));

    // An ID that does not match: message, file unchanged.
    WriteFileBytes(file, before);
    s.GetCamSettings(0).f_comment = "other";
    EXPECT_FALSE(s.SaveCalibrationDataToBoatFile(file.string()));
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_FALSE(s.SaveCalibrationDataToBoatFile((dir / "none.xml").string()));
    EXPECT_EQ(messages.shown,
              (std::vector<std::string>{"Error saving boat file",
                                        "Error! file not found: " + (dir / "none.xml").string()}));
}

// After loading a version 4 file, the calibration save rewrites each camera's picture line and its
// two pixel-point lines. The unchanged camera 0 is also reformatted: "100.5 200.25" becomes
// "100.50 200.25", and "300 400" becomes "300.00 400.00".
TEST(BoatFile, TextCalibrationSaveRewritesOnlyItsLines) {
    MessageCatcher messages;
    tv::test::TempDir dir;
    const auto file = dir / "boat.txt";
    const std::string before = LegacyFile(4, 2, 2);
    WriteFileBytes(file, before);
    t_TWPicking3DSettings s;
    s.LoadFromBoatFile(file.string());
    ASSERT_EQ(s.CamCount(), 2);
    s.GetCamSettings(1).f_imageFilenameForCalibration = "new.jpg";
    s.GetCamSettings(1).f_RefPtA_Image = {1500.375f, 12.345f};
    ASSERT_TRUE(s.SaveCalibrationDataToBoatFile(file.string()));
    std::string expected = before;
    // The search starts at after, so a value can be found inside Cam1's block rather than Cam0's,
    // which holds the same text.
    const auto replace = [&](const std::string& from, const std::string& to, std::size_t after) {
        const std::size_t at = expected.find(from, after);
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, from.size(), to);
    };
    const std::size_t cam1 = before.find("Cam1");
    replace("C:\\pics\\cal1.jpg", "new.jpg", cam1);
    // 1500.375 becomes "1500.4" and 12.345 becomes "12.35", since the number of decimals falls as
    // the magnitude grows.
    replace("100.5 200.25", "1500.4 12.35", cam1);
    // Cam1's copy has already been replaced, so searching from 0 now finds Cam0's line.
    replace("100.5 200.25", "100.50 200.25", 0);
    replace("300 400", "300.00 400.00", 0);
    replace("300 400", "300.00 400.00", cam1);
    EXPECT_EQ(ReadFileBytes(file), expected);

    // Version 3 files are refused for calibration saves. A file with fewer cameras than memory
    // holds (one against two) is refused too. Both stay byte-identical, and each gives its own
    // message.
    WriteFileBytes(file, LegacyFile(3, 0, 1));
    EXPECT_FALSE(s.SaveCalibrationDataToBoatFile(file.string()));
    EXPECT_EQ(ReadFileBytes(file), LegacyFile(3, 0, 1));
    const std::string shortFile = LegacyFile(4, 2, 1);  // two cameras in memory, one in the file
    WriteFileBytes(file, shortFile);
    EXPECT_FALSE(s.SaveCalibrationDataToBoatFile(file.string()));
    EXPECT_EQ(ReadFileBytes(file), shortFile);
    EXPECT_EQ(messages.shown,
              (std::vector<std::string>{"Error! invalid file version", "Error saving boat file"}));
}

// A text boat file keeps its encoding through a calibration save: its
// letters beyond ASCII are written back as they were read, or the whole
// file becomes UTF-8 when its encoding cannot hold the new picture name. A
// file holding bytes its byte-order mark does not read as text is left as
// it is, as is one whose lines are too few.
TEST(BoatFile, TextCalibrationSaveKeepsTheFilesEncoding) {
    // The "à" in the comment makes each encoding store the text differently, so the bytes show
    // which encoding was written.
    const std::string text = [] {
        std::string t = LegacyFile(4, 1, 1);
        t.replace(t.find("old comment"), 11, "Bateau \u00E0 voile");
        return t;
    }();
    // UTF-16 bytes after an FF FE byte-order mark.
    const auto utf16 = [](const std::string& utf8) { return "\xFF\xFE" + tv::Utf8ToUtf16Bytes(utf8, false); };
    // A UTF-8 byte-order mark.
    const auto mark = [](const std::string& bytes) { return "\xEF\xBB\xBF" + bytes; };
    const auto cp1252 = [](const std::string& utf8) { return tv::Utf8ToWindows1252(utf8); };
    const auto utf8 = [](const std::string& utf8) { return utf8; };
    struct Case {
        const char* name;
        std::string bytes;                                  // the file before
        std::string picture;                                // the name saved
        std::function<std::string(const std::string&)> as;  // the file after, from its text; none: unchanged
    };
    // A name outside Windows-1252 stays in a UTF-8 or UTF-16 file, but turns a Windows-1252 file
    // into UTF-8 without a mark. A name Windows-1252 can hold, such as "Étoile", keeps the file in
    // Windows-1252.
    const Case cases[] = {
        {"UTF-8", text, "\u5199\u771F.jpg", utf8},
        {"UTF-8 with its mark", mark(text), "\u5199\u771F.jpg", mark},
        {"UTF-16 with its mark", utf16(text), "\u5199\u771F.jpg", utf16},
        {"Windows-1252, an ASCII name", cp1252(text), "new.jpg", cp1252},
        {"Windows-1252, a name it holds", cp1252(text), "\u00C9toile.jpg", cp1252},
        {"Windows-1252, a name it cannot hold", cp1252(text), "\u5199\u771F.jpg", utf8},
        {"a mark before Windows-1252 bytes", mark(cp1252(text)), "new.jpg", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageCatcher messages;
        tv::test::TempDir dir;
        const auto file = dir / "boat.txt";
        WriteFileBytes(file, c.bytes);
        t_TWPicking3DSettings s;
        s.LoadFromBoatFile(file.string());
        ASSERT_EQ(s.CamCount(), 1);
        s.GetCamSettings(0).f_imageFilenameForCalibration = c.picture;
        // A null as marks the case where the save is refused: false, unchanged bytes, and one
        // message naming the file.
        if (!c.as) {
            EXPECT_FALSE(s.SaveCalibrationDataToBoatFile(file.string()));
            EXPECT_EQ(ReadFileBytes(file), c.bytes);
            EXPECT_EQ(messages.shown,
                      std::vector<std::string>{"Error saving boat file: \"" + file.string() +
                                               "\" holds bytes that are not text in the encoding its "
                                               "byte-order mark names, and writing it would change them; "
                                               "the file is left as it is."});
            continue;
        }
        ASSERT_TRUE(s.SaveCalibrationDataToBoatFile(file.string()));
        // The expected file is edited as UTF-8 text and then encoded by c.as, so every case shares
        // one set of replacements.
        std::string after = text;
        after.replace(after.find("C:\\pics\\cal0.jpg"), 16, c.picture);
        after.replace(after.find("100.5 200.25"), 12, "100.50 200.25");
        after.replace(after.find("300 400"), 7, "300.00 400.00");
        EXPECT_EQ(ReadFileBytes(file), c.as(after));
        EXPECT_TRUE(messages.shown.empty());
        t_TWPicking3DSettings again;
        // Reloading must decode the written encoding back to the same UTF-8 comment and picture
        // name.
        again.LoadFromBoatFile(file.string());
        EXPECT_EQ(again.f_comment, "Bateau \u00E0 voile");
        EXPECT_EQ(again.GetCamSettings(0).f_imageFilenameForCalibration, c.picture);
    }
}

}  // namespace
