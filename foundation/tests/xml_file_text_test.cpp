#include "foundation/xml_file_text.h"

#include <gtest/gtest.h>

#include <string>

// What the decoding finds out about a file, for writing it back.
TEST(XmlFileText, DecodingTellsHowToWriteTheFileBack) {
    struct Case {
        std::string bytes;
        tv::TextEncoding encoding;
        tv::XmlCharacters holds;
    };
    const Case cases[] = {
        {"<a>\xC3\xA9</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Unicode},
        {"<a>\xE9</a>", tv::TextEncoding::Windows1252, tv::XmlCharacters::Windows1252},
        {"<?xml version='1.0' encoding = 'Windows-1252'?><a/>", tv::TextEncoding::Windows1252,
         tv::XmlCharacters::Windows1252},
        {"<?xml version=\"1.0\" encoding=\"latin1\"?><a/>", tv::TextEncoding::Windows1252,
         tv::XmlCharacters::Latin1},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a/>", tv::TextEncoding::Windows1252,
         tv::XmlCharacters::Ascii},
        // A file mislabelled UTF-8 (by an earlier save) becomes the UTF-8 it says.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xE9</a>", tv::TextEncoding::Utf8,
         tv::XmlCharacters::Unicode},
        // An encoding the program does not know: the bytes as they are, new
        // text in ASCII only.
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><a>\xA4</a>", tv::TextEncoding::Windows1252,
         tv::XmlCharacters::Ascii},
        {"\xEF\xBB\xBF<a/>", tv::TextEncoding::Utf8Bom, tv::XmlCharacters::Unicode},
        {std::string("<\0a\0/\0>\0", 8), tv::TextEncoding::Utf16LE, tv::XmlCharacters::Unicode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const tv::XmlFileText text = tv::DecodeXmlFileBytes(c.bytes);
        EXPECT_EQ(text.encoding, c.encoding);
        EXPECT_EQ(text.holds, c.holds);
    }
    tv::XmlFileText latin1;
    latin1.holds = tv::XmlCharacters::Latin1;
    EXPECT_TRUE(latin1.CanHold("\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(latin1.CanHold("\xE2\x82\xAC"));  // the euro sign: Windows-1252 only
    tv::XmlFileText cp1252;
    cp1252.holds = tv::XmlCharacters::Windows1252;
    EXPECT_TRUE(cp1252.CanHold("\xE2\x82\xAC ?"));
    EXPECT_FALSE(cp1252.CanHold("\xC5\x81\xC3\xB3\x64\xC5\xBA"));  // "Łódź"
}

// Written back in its encoding, a file keeps its bytes.
TEST(XmlFileText, EncodingWritesTheBytesBack) {
    const std::string files[] = {
        "<a>\xC3\xA9</a>",
        "<?xml version='1.0' encoding='windows-1252'?><a>\xE9\x80\x81</a>",
        "\xEF\xBB\xBF<a>\xC3\xA9</a>",
        std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18),
        std::string("\xFE\xFF\0<\0a\0/\0>\xD8\x3D\xDE\x00", 14),
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const tv::XmlFileText text = tv::DecodeXmlFileBytes(bytes);
        EXPECT_EQ(tv::EncodeXmlFileText(text.utf8, text.encoding), bytes);
    }
}
