#include "foundation/xml_file_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"

// What the decoding finds out about a file, for writing it back.
TEST(XmlFileText, DecodingTellsHowToWriteTheFileBack) {
    struct Case {
        std::string bytes;
        tv::TextEncoding encoding;
        tv::XmlCharacters holds;
        std::string declared = {};   // decoded by the C library's converter, as declared
        std::string undecoded = {};  // declared, and decoded by nothing here
        std::string text = {};       // the text, when the case is about it
        bool mark = false;           // a UTF-8 mark written back before other bytes
    };
    const std::string decl = "<?xml version=\"1.0\" encoding=\"";
    const Case cases[] = {
        {"<a>\xC3\xA9</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Unicode},
        {"<a>\xE9</a>", tv::TextEncoding::Windows1252, tv::XmlCharacters::Windows1252},
        {"<?xml version='1.0' encoding = 'Windows-1252'?><a/>", tv::TextEncoding::Windows1252,
         tv::XmlCharacters::Windows1252},
        {decl + "latin1\"?><a/>", tv::TextEncoding::Windows1252, tv::XmlCharacters::Latin1},
        {decl + "US-ASCII\"?><a/>", tv::TextEncoding::Windows1252, tv::XmlCharacters::Ascii},
        // Bytes not in the encoding declared ("Łódź" in Windows-1250, "é" in
        // UTF-8): read as Windows-1252, written back as they were, new text
        // in ASCII only.
        {decl + "UTF-8\"?><a>\xA3\xF3\x64\x9F</a>", tv::TextEncoding::Windows1252, tv::XmlCharacters::Ascii,
         "", "UTF-8", decl + "UTF-8\"?><a>\xC2\xA3\xC3\xB3\x64\xC5\xB8</a>"},
        {decl + "US-ASCII\"?><a>\xC3\xA9</a>", tv::TextEncoding::Windows1252, tv::XmlCharacters::Ascii, "",
         "US-ASCII"},
        // Encodings the C library's converter knows: "\u20AC \u0152", "\u0141\u00F3d\u017A".
        {decl + "ISO-8859-15\"?><a>\xA4 \xBC</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Declared,
         "ISO-8859-15", "", decl + "ISO-8859-15\"?><a>\xE2\x82\xAC \xC5\x92</a>"},
        {decl + "windows-1250\"?><a>\xA3\xF3\x64\x9F</a>", tv::TextEncoding::Utf8,
         tv::XmlCharacters::Declared, "windows-1250", "",
         decl + "windows-1250\"?><a>\xC5\x81\xC3\xB3\x64\xC5\xBA</a>"},
        {decl + "ISO-8859-2\"?><a>\xA3\xF3\x64\xBC</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Declared,
         "ISO-8859-2", "", decl + "ISO-8859-2\"?><a>\xC5\x81\xC3\xB3\x64\xC5\xBA</a>"},
        // An encoding nothing here decodes: read as without a declaration,
        // new text in ASCII only.
        {decl + "x-tolixa-boat\"?><a>\xC3\xA9</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Ascii, "",
         "x-tolixa-boat", decl + "x-tolixa-boat\"?><a>\xC3\xA9</a>"},
        {decl + "x-tolixa-boat\"?><a>\xE9</a>", tv::TextEncoding::Windows1252, tv::XmlCharacters::Ascii, "",
         "x-tolixa-boat"},
        // Not the encoding of the bytes that declare it: a UTF-8 file
        // mislabelled, as some writers leave it.
        {decl + "utf-16\"?><a>\xC3\xA9</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Ascii, "", "utf-16",
         decl + "utf-16\"?><a>\xC3\xA9</a>"},
        // The Shift_JIS names read as CP932, as Japanese Windows software
        // writes it: "~" and the backslash stay ("MAIN~2 C:\写真\ソ", the
        // second byte of "ソ" that of the backslash), where the C library's
        // Shift_JIS reads "‾" and "¥".
        {decl + "Shift_JIS\"?><a>MAIN~2 C:\\\x8E\xCA\x90\x5E\\\x83\x5C</a>", tv::TextEncoding::Utf8,
         tv::XmlCharacters::Declared, "Shift_JIS", "",
         decl + "Shift_JIS\"?><a>MAIN~2 C:\\\xE5\x86\x99\xE7\x9C\x9F\\\xE3\x82\xBD</a>"},
        {decl + "shift-jis\"?><a>~\\</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Declared, "shift-jis",
         "", decl + "shift-jis\"?><a>~\\</a>"},
        {decl + "SJIS\"?><a>~\\</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Declared, "SJIS", "",
         decl + "SJIS\"?><a>~\\</a>"},
        {decl + "MS_Kanji\"?><a>~\\</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Declared, "MS_Kanji", "",
         decl + "MS_Kanji\"?><a>~\\</a>"},
        {decl + "csShiftJIS\"?><a>~\\</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Declared, "csShiftJIS",
         "", decl + "csShiftJIS\"?><a>~\\</a>"},
        {decl + "x-sjis\"?><a>~\\</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::Declared, "x-sjis", "",
         decl + "x-sjis\"?><a>~\\</a>"},
        // Encodings that read printable ASCII as other characters (JOHAB the
        // backslash as "₩", Shift_JIS X 0213 "~" as "‾"), in which the
        // declaration reads as it is: the file may be in them, and holds
        // nothing new; read as without a declaration.
        {decl + "JOHAB\"?><a>C:\\p \x95\xB9</a>", tv::TextEncoding::Windows1252, tv::XmlCharacters::None, "",
         "JOHAB", decl + "JOHAB\"?><a>C:\\p \xE2\x80\xA2\xC2\xB9</a>"},
        {decl + "SHIFT_JISX0213\"?><a>~</a>", tv::TextEncoding::Utf8, tv::XmlCharacters::None, "",
         "SHIFT_JISX0213", decl + "SHIFT_JISX0213\"?><a>~</a>"},
        // Not an encoding name: the converter would take it as a request to
        // replace what it cannot write.
        {decl + "ISO-8859-2//TRANSLIT\"?><a/>", tv::TextEncoding::Utf8, tv::XmlCharacters::Ascii, "",
         "ISO-8859-2//TRANSLIT"},
        {"\xEF\xBB\xBF<a/>", tv::TextEncoding::Utf8Bom, tv::XmlCharacters::Unicode},
        // A UTF-8 mark before bytes that are not UTF-8: read as the
        // declaration says when that decodes them ("\u0141\u00F3d\u017A",
        // "\u5199\u771F~\\", "\u00E9"), else a file not read in the encoding
        // it declares, the mark's UTF-8 without a declaration.
        {"\xEF\xBB\xBF" + decl + "windows-1250\"?><a>\xA3\xF3\x64\x9F</a>", tv::TextEncoding::Utf8,
         tv::XmlCharacters::Declared, "windows-1250", "",
         decl + "windows-1250\"?><a>\xC5\x81\xC3\xB3\x64\xC5\xBA</a>", true},
        {"\xEF\xBB\xBF" + decl + "Shift_JIS\"?><a>\x8E\xCA\x90\x5E~\\</a>", tv::TextEncoding::Utf8,
         tv::XmlCharacters::Declared, "Shift_JIS", "",
         decl + "Shift_JIS\"?><a>\xE5\x86\x99\xE7\x9C\x9F~\\</a>", true},
        {"\xEF\xBB\xBF" + decl + "windows-1252\"?><a>\xE9</a>", tv::TextEncoding::Windows1252,
         tv::XmlCharacters::Windows1252, "", "", decl + "windows-1252\"?><a>\xC3\xA9</a>", true},
        {"\xEF\xBB\xBF" + decl + "UTF-8\"?><a>\xA3\xF3\x64\x9F</a>", tv::TextEncoding::Windows1252,
         tv::XmlCharacters::Ascii, "", "UTF-8", decl + "UTF-8\"?><a>\xC2\xA3\xC3\xB3\x64\xC5\xB8</a>", true},
        {"\xEF\xBB\xBF" + decl + "US-ASCII\"?><a>\xE9</a>", tv::TextEncoding::Windows1252,
         tv::XmlCharacters::Ascii, "", "US-ASCII", "", true},
        {"\xEF\xBB\xBF<a>\xA3\xF3\x64\x9F</a>", tv::TextEncoding::Windows1252, tv::XmlCharacters::Ascii, "",
         "UTF-8", "<a>\xC2\xA3\xC3\xB3\x64\xC5\xB8</a>", true},
        {std::string("<\0a\0/\0>\0", 8), tv::TextEncoding::Utf16LE, tv::XmlCharacters::Unicode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const tv::XmlFileText text = tv::DecodeXmlFileBytes(c.bytes);
        EXPECT_EQ(text.encoding, c.encoding);
        EXPECT_EQ(text.holds, c.holds);
        EXPECT_EQ(text.declaredEncoding, c.declared);
        EXPECT_EQ(text.undecodedEncoding, c.undecoded);
        EXPECT_EQ(text.utf8Mark, c.mark);
        if (!c.text.empty()) {
            EXPECT_EQ(text.utf8, c.text);
        }
    }
    tv::XmlFileText latin1;
    latin1.holds = tv::XmlCharacters::Latin1;
    EXPECT_TRUE(latin1.CanHold("\xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(latin1.CanHold("\xE2\x82\xAC"));  // the euro sign: Windows-1252 only
    tv::XmlFileText cp1252;
    cp1252.holds = tv::XmlCharacters::Windows1252;
    EXPECT_TRUE(cp1252.CanHold("\xE2\x82\xAC ?"));
    EXPECT_FALSE(cp1252.CanHold("\xC5\x81\xC3\xB3\x64\xC5\xBA"));  // "\u0141\u00F3d\u017A"
    const tv::XmlFileText latin2 = tv::DecodeXmlFileBytes(decl + "ISO-8859-2\"?><a/>");
    EXPECT_TRUE(latin2.CanHold("\xC5\x81\xC3\xB3\x64\xC5\xBA.jpg"));
    EXPECT_FALSE(latin2.CanHold("\xE2\x82\xAC"));
    const tv::XmlFileText latin9 = tv::DecodeXmlFileBytes(decl + "ISO-8859-15\"?><a/>");
    EXPECT_TRUE(latin9.CanHold("\xE2\x82\xAC"));
    EXPECT_FALSE(latin9.CanHold("\xC5\x81"));
    // One character of two forms in the file ("\u2252" as the NEC and as the
    // JIS row of CP932): written back, the file would change beyond a new
    // text, so it holds none.
    const tv::XmlFileText twoForms = tv::DecodeXmlFileBytes(decl + "CP932\"?><a>\x87\x90</a>");
    EXPECT_EQ(twoForms.declaredEncoding, "CP932");
    EXPECT_EQ(twoForms.utf8, decl + "CP932\"?><a>\xE2\x89\x92</a>");
    EXPECT_FALSE(twoForms.reencodes);
    EXPECT_FALSE(twoForms.CanHold("a"));
    EXPECT_TRUE(tv::DecodeXmlFileBytes(decl + "CP932\"?><a>\x81\xE0</a>").CanHold("a"));
    const tv::XmlFileText sjis = tv::DecodeXmlFileBytes(decl + "Shift_JIS\"?><a/>");
    EXPECT_TRUE(sjis.CanHold("/data/sail~2/\xE5\xB8\x86\\cal.jpg"));  // "帆"
    EXPECT_FALSE(sjis.CanHold("\xC5\x81"));
    EXPECT_FALSE(tv::DecodeXmlFileBytes(decl + "JOHAB\"?><a/>").CanHold("a"));
}

// Written back in its encoding, a file keeps its bytes.
TEST(XmlFileText, EncodingWritesTheBytesBack) {
    const std::string files[] = {
        "<a>\xC3\xA9</a>",
        "<?xml version='1.0' encoding='windows-1252'?><a>\xE9\x80\x81</a>",
        "<?xml version='1.0' encoding='ISO-8859-15'?><a>\xA4 \xBC \xE9</a>",
        "<?xml version='1.0' encoding='windows-1250'?><a>\xA3\xF3\x64\x9F \x80</a>",
        "<?xml version='1.0' encoding='ISO-8859-2'?><a>\xA3\xF3\x64\xBC</a>",
        "<?xml version='1.0' encoding='Shift_JIS'?><a>~\\\x8E\xCA\x90\x5E\x83\x5C</a>",
        "<?xml version='1.0' encoding='UTF-8'?><a>\xA3\xF3\x64\x9F \x81</a>",
        "<?xml version='1.0' encoding='US-ASCII'?><a>\xC3\xA9</a>",
        "<?xml version='1.0' encoding='utf-16'?><a>\xC3\xA9</a>",
        "<?xml version='1.0' encoding='JOHAB'?><a>\\\x95\xB9</a>",
        "\xEF\xBB\xBF<a>\xC3\xA9</a>",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='windows-1250'?><a>\xA3\xF3\x64\x9F \x80</a>",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='Shift_JIS'?><a>~\\\x8E\xCA\x90\x5E\x83\x5C</a>",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><a>\xA3\xF3\x64\x9F \x81</a>",
        "\xEF\xBB\xBF<a>\xA3\xF3\x64\x9F</a>",
        std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18),
        std::string("\xFE\xFF\0<\0a\0/\0>\xD8\x3D\xDE\x00", 14),
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const tv::XmlFileText text = tv::DecodeXmlFileBytes(bytes);
        EXPECT_EQ(tv::EncodeXmlFileText(text.utf8, text), bytes);
    }
    // A new text in the declared encoding.
    const tv::XmlFileText latin2 = tv::DecodeXmlFileBytes("<?xml version='1.0' encoding='ISO-8859-2'?><a/>");
    EXPECT_EQ(tv::EncodeXmlFileText("<a>\xC5\x81\xC3\xB3\x64\xC5\xBA</a>", latin2),
              "<a>\xA3\xF3\x64\xBC</a>");
    EXPECT_THROW(tv::EncodeXmlFileText("\xE2\x82\xAC", latin2), tv::Error);
    const tv::XmlFileText sjis = tv::DecodeXmlFileBytes("<?xml version='1.0' encoding='Shift_JIS'?><a/>");
    EXPECT_EQ(tv::EncodeXmlFileText("<a>~\\\xE5\xB8\x86</a>", sjis), "<a>~\\\x94\xBF</a>");
}

// An encoding holds a text only when the text, written in it, reads back as
// that very text: the C library's converter writes some characters as the
// bytes of others and calls it exact (CP932 "\u301C" as those of "\uFF5E",
// "\u00A5" as the backslash's). A name the encoding does not hold makes the
// file UTF-8, as any it cannot write.
TEST(XmlFileText, AnEncodingHoldsATextThatReadsBackAsItIs) {
    const struct {
        const char* declared;
        std::string text;
        bool held;
    } cases[] = {
        // "/home/ann/写真〜1/cal.jpg": the wave dash a Japanese input
        // method types; CP932 reads its bytes as the fullwidth tilde.
        {"Shift_JIS",
         "/home/ann/\xE5\x86\x99\xE7\x9C\x9F\xE3\x80\x9C"
         "1/cal.jpg",
         false},
        {"SJIS", "\xE3\x80\x9C", false},
        {"Shift_JIS", "\xEF\xBD\x9E", true},               // "～" itself
        {"x-sjis", "\xE2\x80\x94", false},                 // "—", read back "―"
        {"Shift_JIS", "\xE2\x80\x95", true},               // "―"
        {"Shift_JIS", "\xC2\xA5", false},                  // "¥", read back "\"
        {"SJIS", "\xE2\x80\xBE", false},                   // "‾", read back "~"
        {"Shift_JIS", "\xE2\x80\x96", false},              // "‖", read back "∥"
        {"Shift_JIS", "\xE2\x88\x92", false},              // "−", read back "－"
        {"Shift_JIS", "\xC2\xA2\xC2\xA3\xC2\xAC", false},  // "¢£¬", read back "￠￡￢"
        {"Shift_JIS", "C:\\\xE5\x86\x99\xE7\x9C\x9F~1.jpg", true},
        {"EUC-JP", "\xC2\xA5", false},      // read back "\"
        {"EUC-JP", "\xE2\x80\xBE", false},  // read back "~"
        {"EUC-JP",
         "/home/ann/\xE5\x86\x99\xE7\x9C\x9F\xE3\x80\x9C"
         "1/cal.jpg",
         true},
        {"EUC-JP", "C:\\\xE5\x86\x99\xE7\x9C\x9F~1.jpg", true},
        {"EUC-KR", "\xE2\x82\xA9", false},  // "₩", read back "\"
        {"ISO-8859-2", "\xC5\x81\xC3\xB3\x64\xC5\xBA", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.declared) + " " + c.text);
        const tv::XmlFileText file = tv::DecodeXmlFileBytes(std::string("<?xml version=\"1.0\" encoding=\"") +
                                                            c.declared + "\"?><a/>");
        ASSERT_EQ(file.declaredEncoding, c.declared);
        EXPECT_EQ(file.CanHold(c.text), c.held);
        if (c.held) {
            EXPECT_EQ(tv::DecodeNamedEncoding(tv::EncodeXmlFileText(c.text, file), c.declared), c.text);
        } else {
            EXPECT_THROW(tv::EncodeXmlFileText(c.text, file), tv::Error);
        }
    }
}
