// The boat file, the sails file and the global parameters read an XML file
// one way: byte-order mark, else the declared encoding (ISO-8859-15,
// windows-1250, Shift_JIS as CP932, EUC-JP as well as Windows-1252), else
// UTF-8 when valid, else Windows-1252; after a UTF-8 mark that its bytes do
// not follow, the declared encoding. Each reader, on each file variant,
// gives the accented texts as UTF-8, ASCII letters ("~", the backslash) as
// they are, and as Python reads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "picking/boat_settings.h"
#include "picking/global_parameters.h"
#include "picking/sails_file.h"
#include "picking/tests/python_xml_reader.h"
#include "picking/tests/xml_file_variants.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::XmlFileVariant;

constexpr const char* kBoat =
    "{DECL}<!-- {TEXT} -->\n"
    "<TolixaBoatConfigFile>\n"
    "  <FileInformation>\n    <Version>5</Version>\n    <Comment>{TEXT}</Comment>\n  </FileInformation>\n"
    "  <SailCategories>\n    <SailCategory ID=\"{TEXT}\" SailType=\"1\"/>\n  </SailCategories>\n"
    "  <Cameras>\n    <Camera ID=\"Cam {TEXT}\" CamType=\"0\">\n"
    "      <CalibrationPictureFilename>C:\\{TEXT}.jpg</CalibrationPictureFilename>\n"
    "    </Camera>\n  </Cameras>\n"
    "</TolixaBoatConfigFile>\n";

constexpr const char* kSails =
    "{DECL}<TolixaSailsConfigFile>\n"
    "  <FileInformation>\n    <Version>3</Version>\n    <Comment>{TEXT}</Comment>\n  </FileInformation>\n"
    "  <SailConfigsLibrary>\n    <SailConfig>\n      <Ident>{TEXT}</Ident>\n"
    "      <SailCategory>{TEXT}</SailCategory>\n"
    "      <StripeList><Stripe LuffHeight=\"25\" Length=\"3.8\" ID=\"{TEXT}\"/></StripeList>\n"
    "    </SailConfig>\n  </SailConfigsLibrary>\n"
    "</TolixaSailsConfigFile>\n";

constexpr const char* kParameters =
    "{DECL}<Tervane-Vision>\n  <Param ParameterName=\"TWS\"/>\n  <Param ParameterName=\"{TEXT}\"/>\n"
    "</Tervane-Vision>\n";

void Write(const std::filesystem::path& file, const XmlFileVariant& v, const char* document) {
    tv::test::WriteFileBytes(file, tv::test::XmlVariantBytes(v, tv::test::XmlVariantText(v, document)));
}

}  // namespace

TEST(XmlDataFileEncodings, EachReaderReadsEachVariantAsText) {
    const bool python = tv::test::PythonPresent();
    for (const XmlFileVariant& v : tv::test::XmlFileVariants()) {
        SCOPED_TRACE(v.name);
        const std::string text = v.text;
        tv::test::TempDir dir;
        // The texts as another reader takes them, where one does.
        const auto pythonReads = [&](const std::filesystem::path& file, const std::vector<std::string>& paths,
                                     const std::vector<std::string>& texts) {
            if (!python || !v.wellFormed || !v.knownEncoding) return;
            EXPECT_EQ(tv::test::PythonXmlTexts(file, paths, dir.path()), texts) << file;
        };

        Write(dir / "boat.xml", v, kBoat);
        t_TWPicking3DSettings boat;
        boat.LoadFromBoatFile((dir / "boat.xml").string());
        EXPECT_EQ(boat.f_comment, text);
        EXPECT_EQ(boat.f_listeSailCat, std::vector<std::string>{text});
        ASSERT_EQ(boat.CamCount(), 1);
        EXPECT_EQ(boat.GetCamSettings(0).f_comment, "Cam " + text);
        EXPECT_EQ(boat.GetCamSettings(0).f_imageFilenameForCalibration, "C:\\" + text + ".jpg");
        pythonReads(dir / "boat.xml",
                    {"FileInformation/Comment", "SailCategories/SailCategory@ID", "Cameras/Camera@ID",
                     "Cameras/Camera/CalibrationPictureFilename"},
                    {text, text, "Cam " + text, "C:\\" + text + ".jpg"});

        Write(dir / "sails.xml", v, kSails);
        t_SailConfigLibrary sails;
        sails.LoadFromXMLFile((dir / "sails.xml").string());
        EXPECT_EQ(sails.f_FileComment, text);
        ASSERT_EQ(sails.Count(), 1);
        EXPECT_EQ(sails[0].f_Identificateur, text);
        EXPECT_EQ(sails[0].f_SailCategory, text);
        ASSERT_EQ(sails[0].f_SailStripeConfigDataList.Count(), 1);
        EXPECT_EQ(sails[0].f_SailStripeConfigDataList[0].f_StripeID, text);
        pythonReads(
            dir / "sails.xml",
            {"SailConfigsLibrary/SailConfig/Ident", "SailConfigsLibrary/SailConfig/StripeList/Stripe@ID"},
            {text, text});

        std::filesystem::create_directories(dir / "App");
        Write(dir / "App" / "GlobalParameters.xml", v, kParameters);
        EXPECT_EQ(tv::LoadGlobalParameters(dir.path(), "App"), (std::vector<std::string>{"TWS", text}));
        pythonReads(dir / "App" / "GlobalParameters.xml",
                    {"Param[1]@ParameterName", "Param[2]@ParameterName"}, {"TWS", text});
    }
}
