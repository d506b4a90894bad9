// Loading and saving the XML settings file, plain and zlib-compressed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>

#include "config/quendal_xml_ini_file.h"
#include "config/settings_store_errors.h"
#include "config/zlib_stream.h"
#include "foundation/errors.h"
#include "foundation/logger.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::ReadFileBytes;
using tv::test::TempDir;
using tv::test::WriteFileBytes;

// Markup characters, both quote kinds, a two-byte UTF-8 letter, tab, CR and LF, all of which must
// come back from the file byte for byte.
const std::string kTricky = "a<b&\"c' \xC3\xA9\t\r\nend";

// Writes two sections and one string under a four-level key path, closes the key and saves.
// ExpectSample opens a fresh store on the same file and checks the same three values.
void WriteSample(const std::string& file) {
    t_QuendalXMLIniFile store(file);
    ASSERT_TRUE(store.OpenKey("Software\\qzm\\Tervane2K\\Misc", true));
    store.WriteInteger("Autosave", "TimeInterval", 45);
    store.WriteBool("Undo", "Active", true);
    store.WriteString("", "S", kTricky);
    store.CloseKey();
    store.SaveData();
}

void ExpectSample(const std::string& file) {
    t_QuendalXMLIniFile store(file);
    store.LoadData();
    ASSERT_TRUE(store.OpenKey("Software\\qzm\\Tervane2K\\Misc", false));
    EXPECT_EQ(store.ReadInteger("Autosave", "TimeInterval", 0), 45);
    EXPECT_TRUE(store.ReadBool("Undo", "Active", false));
    EXPECT_EQ(store.ReadString("", "S", "d"), kTricky);
}

// Walks down from the document element through Key children whose Name attribute matches each name
// in turn. A missing step yields an empty node, and later lookups on it stay empty.
pugi::xml_node Chain(const pugi::xml_document& doc, std::initializer_list<const char*> names) {
    pugi::xml_node node = doc.document_element();
    for (const char* n : names) node = node.find_child_by_attribute("Key", "Name", n);
    return node;
}

// The plain file starts with a UTF-8 declaration and has the root element TWCnf. Each key is a
// nested Key element with a Name attribute, and each value is a Value element with Name and Val.
TEST(XmlSettingsFile, PlainFileHoldsTheKeyChainAndReadsBack) {
    TempDir dir;
    const std::string file = (dir / "cnf.xml").string();
    WriteSample(file);
    const std::string text = ReadFileBytes(file);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    EXPECT_STREQ(doc.document_element().name(), "TWCnf");
    const pugi::xml_node autosave = Chain(doc, {"Software", "qzm", "Tervane2K", "Misc", "Autosave"});
    const pugi::xml_node value = autosave.child("Value");
    EXPECT_STREQ(value.attribute("Name").value(), "TimeInterval");
    EXPECT_STREQ(value.attribute("Val").value(), "45");
    // True is stored as "-1" in the XML file, unlike the registry store's "1".
    EXPECT_STREQ(
        Chain(doc, {"Software", "qzm", "Tervane2K", "Misc", "Undo"}).child("Value").attribute("Val").value(),
        "-1");
    ExpectSample(file);
}

TEST(XmlSettingsFile, AnIndependentParserAcceptsTheFile) {
    // The test is skipped when xmllint is absent; otherwise xmllint must exit 0 on the saved file.
    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
    TempDir dir;
    const std::string file = (dir / "cnf.xml").string();
    WriteSample(file);
    const std::string command = "xmllint --noout '" + file + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// A .zip extension in any case makes the saved file one zlib stream, starting 78 9C, that holds
// the same XML, and loading reads it back.
TEST(XmlSettingsFile, ZipExtensionInAnyCaseMeansOneZlibStream) {
    for (const char* name : {"cnf.ZiP", "cnf.zip", "cnf.ZIP"}) {
        TempDir dir;
        const std::string file = (dir / name).string();
        WriteSample(file);
        const std::string bytes = ReadFileBytes(file);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x78) << name;
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x9C) << name;
        std::vector<std::uint8_t> buffer(bytes.begin(), bytes.end());
        ZLibDecompressStreamInPlace(buffer);
        const std::string xml(buffer.begin(), buffer.end());
        EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
        EXPECT_NE(xml.find("<Value Name=\"TimeInterval\" Val=\"45\" />"), std::string::npos) << xml;
        ExpectSample(file);
    }
    // Another extension with "zip" in it is plain text.
    TempDir dir;
    // Only an extension equal to zip, ignoring case, selects compression, so .zipx stays plain
    // text.
    WriteSample((dir / "cnf.zipx").string());
    EXPECT_EQ(ReadFileBytes(dir / "cnf.zipx").rfind("<?xml", 0), 0u);
}

// Loading a missing file keeps the new empty TWCnf document, so saving writes a root with no
// children.
TEST(XmlSettingsFile, MissingFileKeepsTheNewDocument) {
    TempDir dir;
    const std::string file = (dir / "none.xml").string();
    t_QuendalXMLIniFile store(file);
    store.LoadData();
    store.SaveData();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    EXPECT_STREQ(doc.document_element().name(), "TWCnf");
    EXPECT_FALSE(doc.document_element().first_child());
}

// Loading replaces the whole in-memory tree, dropping Old\x written before it. Saving keeps the
// file's own root element name, Other.
TEST(XmlSettingsFile, LoadingKeepsTheFileRootAndReplacesTheTree) {
    TempDir dir;
    const std::string file = (dir / "other.xml").string();
    WriteFileBytes(file, "<Other><Key Name=\"K\"><Value Name=\"v\" Val=\"7\"/></Key></Other>");
    t_QuendalXMLIniFile store(file);
    store.WriteInteger("Old", "x", 1);
    store.LoadData();
    EXPECT_EQ(store.ReadInteger("Old", "x", -5), -5);
    EXPECT_EQ(store.ReadInteger("K", "v", 0), 7);
    store.SaveData();
    EXPECT_NE(ReadFileBytes(file).find("<Other>"), std::string::npos);
}

// Every malformed input makes LoadData throw a FileFormatError carrying the file and a byte
// offset. The store keeps the values it had before the load.
TEST(XmlSettingsFile, BadContentRaisesAndLeavesTheStoreAsItWas) {
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a.xml", "<TWCnf><Key Name=\"a\"></TWCnf>"},
        {"b.xml", ""},
        {"c.xml", "not xml at all"},
        {"c2.xml", "<TWCnf/><TWCnf/>"},
        {"c3.xml", "junk<TWCnf/>"},
        {"c4.xml", "<?xml version=\"1.0\"?><!-- only a comment -->"},
        {"d.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><TWCnf/>"},
        {"e.zip", "<TWCnf/>"},                          // not compressed
        {"f.zip", std::string("\x78\x9C\x01\x02", 4)},  // truncated zlib stream
        {"g.zip", ""},
    };
    // The cases are an unclosed element, an empty file, plain text, two roots, text before the
    // root, and a declaration and comment with no element. Then come an unsupported declared
    // encoding and, for .zip, uncompressed, truncated and empty data.
    for (const auto& c : cases) {
        const std::string file = (dir / c.name).string();
        WriteFileBytes(file, c.bytes);
        t_QuendalXMLIniFile store(file);
        store.WriteString("Keep", "me", "yes");
        try {
            store.LoadData();
            ADD_FAILURE() << c.name << " accepted";
        } catch (const tv::FileFormatError& e) {
            // Settings or zlib error: the file and the byte in the fields, never in the text.
            EXPECT_EQ(e.File(), file);
            EXPECT_TRUE(e.Offset().has_value()) << c.name;
            EXPECT_EQ(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("Settings file", 0), 0u) << e.what();
        }
        // The value written before the failed load is still readable.
        EXPECT_EQ(store.ReadString("Keep", "me", "lost"), "yes") << c.name;
    }
    // A well-formed zip whose content is not XML.
    std::vector<std::uint8_t> junk = {'n', 'o', 'p', 'e'};
    // A valid zlib stream around non-XML content gets through decompression and fails at the XML
    // stage as SettingsFormatError.
    ZLibCompressStreamInPlace(junk);
    WriteFileBytes(dir / "h.zip", std::string(junk.begin(), junk.end()));
    t_QuendalXMLIniFile store((dir / "h.zip").string());
    EXPECT_THROW(store.LoadData(), tv::SettingsFormatError);
}

// A save that cannot replace the file throws EFCreateError and leaves the old file's bytes
// unchanged. The read-only folder case is checked only where the folder's permissions really block
// writes.
TEST(XmlSettingsFile, FailedSaveLeavesThePreviousFile) {
    TempDir dir;
    const std::filesystem::path folder = dir / "ro";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "cnf.xml").string();
    WriteSample(file);
    const std::string before = ReadFileBytes(file);

    bool enforced = false;
    {
        const tv::test::ReadOnlyFolder readOnly(folder);
        // Enforced() tells whether the folder really refuses writes here, and the checks below
        // depend on it.
        enforced = readOnly.Enforced();
        t_QuendalXMLIniFile store(file);
        store.WriteInteger("", "x", 1);
        if (enforced) {
            EXPECT_THROW(store.SaveData(), EFCreateError);
        }
    }
    if (enforced) {
        EXPECT_EQ(ReadFileBytes(file), before);
    }

    // Root writes anywhere: a folder standing where the file should go fails for everyone.
    std::filesystem::create_directories(dir / "cnf.zip" / "x");
    t_QuendalXMLIniFile blocked((dir / "cnf.zip").string());
    EXPECT_THROW(blocked.SaveData(), EFCreateError);
    // The failed save leaves the directory standing in the file's place intact.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "cnf.zip" / "x"));
    // The skip comes last, so the blocked-path checks above always run.
    if (!enforced) GTEST_SKIP() << "the read-only folder case cannot be enforced here";
}

// Log sink that keeps only error-level lines, each as "sender: text". A minimum level of Debug
// lets every message reach Append.
class CapturingAppender : public IAppender {
public:
    tv::LogLevel GetMinLevel() const override { return tv::LogLevel::Debug; }
    void Append(tv::LogLevel level, const std::string& sender, const std::string& text) override {
        if (level == tv::LogLevel::Error) lines.push_back(sender + ": " + text);
    }
    std::vector<std::string> lines;
};

// A failed save logs exactly one error line naming the class, "Settings not saved" and the file.
// The appender is removed before the checks, so the shared logger stops referring to it.
TEST(XmlSettingsFile, FailedSaveIsLogged) {
    TempDir dir;
    const auto logger = Logger();
    const auto appender = std::make_shared<CapturingAppender>();
    logger->AddAppender(appender);
    std::filesystem::create_directories(dir / "cnf.xml" / "x");
    t_QuendalXMLIniFile store((dir / "cnf.xml").string());
    EXPECT_THROW(store.SaveData(), EFCreateError);
    logger->RemoveAppender(appender);
    ASSERT_EQ(appender->lines.size(), 1u);
    EXPECT_NE(appender->lines[0].find("t_QuendalXMLIniFile: Settings not saved"), std::string::npos);
    EXPECT_NE(appender->lines[0].find("cnf.xml"), std::string::npos);
}

// Files declared windows-1252 or ISO-8859-1, and files with no declaration, are decoded as
// Windows-1252 into UTF-8. UTF-8 with a declaration or a BOM is read as is, and UTF-16LE with a
// BOM is read too.
TEST(XmlSettingsFile, LegacyWindows1252FilesAreRead) {
    TempDir dir;
    // Bytes 0x80 and 0x93 are not printable in ISO-8859-1, yet the latin1 file gives the same
    // result, so that label is read as Windows-1252 as well.
    const std::string cp1252 = "<Key Name=\"K\"><Value Name=\"v\" Val=\"\x80\xE9\x93\"/></Key>";
    const std::string expected = "\xE2\x82\xAC\xC3\xA9\xE2\x80\x9C";  // € é “
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"declared.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><TWCnf>" + cp1252 + "</TWCnf>"},
        {"latin1.xml", "<?xml version='1.0' encoding = 'ISO-8859-1' ?><TWCnf>" + cp1252 + "</TWCnf>"},
        {"undeclared.xml", "<TWCnf>" + cp1252 + "</TWCnf>"},
        {"utf8.xml", "<?xml version=\"1.0\"?><TWCnf><Key Name=\"K\"><Value Name=\"v\" Val=\"" + expected +
                         "\"/></Key></TWCnf>"},
        {"bom.xml",
         "\xEF\xBB\xBF<TWCnf><Key Name=\"K\"><Value Name=\"v\" Val=\"" + expected + "\"/></Key></TWCnf>"},
    };
    for (const auto& c : cases) {
        const std::string file = (dir / c.name).string();
        WriteFileBytes(file, c.bytes);
        t_QuendalXMLIniFile store(file);
        store.LoadData();
        EXPECT_EQ(store.ReadString("K", "v", "?"), expected) << c.name;
    }
    // UTF-16 with a byte-order mark.
    std::string utf16 = "\xFF\xFE";
    // Each ASCII byte gets a zero high byte, forming UTF-16LE.
    for (char ch : std::string("<TWCnf><Key Name=\"K\"><Value Name=\"v\" Val=\"x\"/></Key></TWCnf>")) {
        utf16 += ch;
        utf16 += '\0';
    }
    WriteFileBytes(dir / "u16.xml", utf16);
    t_QuendalXMLIniFile store((dir / "u16.xml").string());
    store.LoadData();
    EXPECT_EQ(store.ReadString("K", "v", "?"), "x");
}

// The dump writes one CRLF line per element. Each line holds the depth, padding of three spaces
// plus three per level, and the element name. Each attribute follows as name=value without quotes,
// even when the value contains a space.
TEST(XmlSettingsFile, TextDumpListsElementsWithDepthAndAttributes) {
    TempDir dir;
    t_QuendalXMLIniFile store((dir / "cnf.xml").string());
    store.OpenKey("A\\B", true);
    store.WriteInteger("", "n", 3);
    store.WriteString("C", "s", "x y");
    const std::string dump = (dir / "dump.txt").string();
    store.WriteToTextFile(dump);
    EXPECT_EQ(ReadFileBytes(dump),
              "0   TWCnf\r\n"
              "1      Key Name=A\r\n"
              "2         Key Name=B\r\n"
              "3            Value Name=n Val=3\r\n"
              "3            Key Name=C\r\n"
              "4               Value Name=s Val=x y\r\n");
}

}  // namespace
