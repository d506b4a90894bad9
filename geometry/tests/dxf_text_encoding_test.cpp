// The characters of DXF files: the code page a file declares, UTF-8 of
// R2007 and later, "\U+XXXX" escapes, and what the writer puts out.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/dxf_code_page.h"
#include "geometry/dxf_model.h"
#include "geometry/dxf_reader.h"
#include "testsupport/temp_dir.h"

namespace {

// A file with the given HEADER variables and one TEXT on a layer.
std::string FileWith(const std::string& header, const std::string& layer, const std::string& text) {
    // A CRLF DXF text with the given HEADER variables and one TEXT with layer (8), x 1.5 (10) and
    // text (1). The test passes the same bytes as layer and text, so both fields must decode
    // alike.
    return "  0\r\nSECTION\r\n  2\r\nHEADER\r\n" + header +
           "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + "  0\r\nTEXT\r\n  8\r\n" + layer +
           "\r\n 10\r\n1.5\r\n  1\r\n" + text + "\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// A $DWGCODEPAGE HEADER variable, named in group 3.
std::string Page(const char* name) {
    return std::string("  9\r\n$DWGCODEPAGE\r\n  3\r\n") + name + "\r\n";
}

}  // namespace

TEST(DxfTextEncoding, FilesAreDecodedByTheirDeclaredCodePage) {
    // Each case pairs raw bytes with the UTF-8 they must read as. The cases cover undeclared text
    // that is valid UTF-8 or not, single- and double-byte code pages, a lower-case page name,
    // AC1021 overriding the declared page, an unknown page name, and escapes: a surrogate pair, a
    // lone surrogate, a lower-case u and bad hex digits, which stay as written.
    const struct {
        const char* name;
        std::string header, bytes, text;
    } cases[] = {
        {"undeclared UTF-8", "", "Grand-voile \xC3\xA9", "Grand-voile é"},
        {"undeclared Windows-1252", "", "Grand-voile \xE9", "Grand-voile é"},
        {"ANSI_1252 with escapes", Page("ANSI_1252"), "\xC9 \\U+0413\\U+0440\\U+043E\\U+0442", "É Грот"},
        {"ANSI_1251", Page("ANSI_1251"), "\xC3\xF0\xEE\xF2", "Грот"},
        {"ansi_1250 in lower case", Page("ansi_1250"),
         "\xAF"
         "agiel",
         "Żagiel"},
        {"ANSI_874", Page("ANSI_874"), "\xE3\xBA", "ใบ"},
        {"ANSI_932", Page("ANSI_932"), "\x94\xBF", "帆"},
        {"ANSI_936", Page("ANSI_936"), "\xB7\xAB", "帆"},
        {"ANSI_949", Page("ANSI_949"), "\xB5\xC0", "돛"},
        {"ANSI_950", Page("ANSI_950"), "\xA6\x7C", "帆"},
        {"R2007 is UTF-8 whatever it declares", "  9\r\n$ACADVER\r\n  1\r\nAC1021\r\n" + Page("ANSI_1251"),
         "\xD0\x93\xD1\x80\xD0\xBE\xD1\x82", "Грот"},
        {"unknown code page", Page("DOS437"), "caf\xC3\xA9", "café"},
        {"escaped surrogate pair and a lone one", "", "\\U+D83D\\U+DE00 \\U+D83D \\u+00e9 \\U+12G4",
         "\xF0\x9F\x98\x80 \xEF\xBF\xBD é \\U+12G4"},
    };
    // Every case reuses the same file name, so each case overwrites the file of the one before.
    tv::test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tv::test::WriteFileBytes(dir / "f.dxf", FileWith(c.header, c.bytes, c.bytes));
        // Whole, and streamed in chunks of a few bytes.
        for (const std::size_t chunk : {std::size_t{0}, std::size_t{5}}) {
            tv::DxfFileReading reading;
            // A zero threshold with chunks of 5 bytes forces the streamed path. Multi-byte
            // characters and CRLF line ends then fall across chunk boundaries.
            if (chunk > 0) {
                reading.streamAbove = 0;
                reading.chunkBytes = chunk;
            }
            t_fichierDxf2005 dxf;
            ASSERT_TRUE(tv::ReadDxfFile(dxf, (dir / "f.dxf").string(), nullptr, reading));
            ASSERT_EQ(dxf.blocDefaut().Count(), 1);
            EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_text, c.text) << chunk;
            EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_layer, c.text) << chunk;
            // The x value after the layer still reads as 1.5, so decoding did not shift the pairs
            // that follow.
            EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_pt1[0], 1.5f);
        }
    }
}

// The file is written as ANSI_1252. Characters outside that page become \U+ escapes, one beyond
// the 16-bit range becomes an escaped surrogate pair, and a line break inside a text becomes a
// space. Reading the file back restores the UTF-8 of the text, the layer and the layer table.
TEST(DxfTextEncoding, TheWriterWritesWindows1252WithEscapes) {
    t_fichierDxf2005 dxf;
    auto text = std::make_unique<t_elementDxf2005>();
    text->f_fonction = F_TEXT2005;
    text->f_layer = "Voilé Грот";
    text->f_text = "Grand-voile é € \xF0\x9F\x98\x80 line\nbreak";
    dxf.blocDefaut().ajouter(std::move(text));
    // The layer table gets the same name, so the table entry is encoded too.
    dxf.f_liste_Layers = {"Voilé Грот"};
    dxf.f_listeColor.ajouter(-1);
    tv::test::TempDir dir;
    dxf.SaveToDXFFile((dir / "out.dxf").string(), false, 6, false);
    const std::string bytes = tv::test::ReadFileBytes(dir / "out.dxf");
    EXPECT_NE(bytes.find("  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n"), std::string::npos);
    // The accented letters are single bytes, the emoji is two escapes and the newline is a space.
    EXPECT_NE(bytes.find("\r\nGrand-voile \xE9 \x80 \\U+D83D\\U+DE00 line break\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nVoil\xE9 \\U+0413\\U+0440\\U+043E\\U+0442\r\n"), std::string::npos);

    t_fichierDxf2005 back;
    ASSERT_TRUE(back.LireDXFFromFile((dir / "out.dxf").string()));
    EXPECT_EQ(back.blocDefaut().get_elementDxf2005(0)->f_text, "Grand-voile é € \xF0\x9F\x98\x80 line break");
    EXPECT_EQ(back.blocDefaut().get_elementDxf2005(0)->f_layer, "Voilé Грот");
    EXPECT_EQ(back.f_liste_Layers.front(), "Voilé Грот");

    // A list of lines in the program keeps UTF-8.
    t_liste_lignes lines;
    // Only the file bytes are encoded. A line list in memory keeps the UTF-8 of the model.
    dxf.SaveToDXFStringList(lines, false, 6, false);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Voilé Грот"), lines.end());
}

// A file read whole is read as ASCII until its first byte above 0x7F, then
// decoded: wherever that byte lies (the first or the last line, just past a
// short line, after a long one, in a number), it reads as its decoded text
// read line by line does, errors included.
TEST(DxfTextEncoding, FilesReadWholeReadAsTheirDecodedText) {
    // Forty ASCII letters put the first high byte far into a line.
    const std::string ascii40(40, 'a');
    // Texts of TEXT entities on the layer "sail", after a HEADER.
    const auto file = [](const std::string& header, const std::vector<std::string>& texts) {
        // Every TEXT is on layer "sail" at x 1.5. The last value before ENDSEC is the last text,
        // and the random cases depend on that.
        std::string f = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n" + header +
                        "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
        for (const std::string& t : texts)
            f += "  0\r\nTEXT\r\n  8\r\nsail\r\n 10\r\n1.5\r\n  1\r\n" + t + "\r\n";
        return f + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    };
    const std::string page1252 = Page("ANSI_1252");
    std::string inNumber = file(page1252, {"a"});
    // The x value becomes "1" followed by a high byte, so the first high byte lies inside a number
    // and the file does not read.
    inNumber.replace(inNumber.find("1.5"), 3, "1\xB0");
    const struct {
        const char* name;
        std::string bytes;
        std::string lastText;  // empty where the file does not read
    } cases[] = {
        {"first line", "\xE9" + file(page1252, {"a"}), "a"},
        {"first text", file(page1252, {"caf\xE9", "b"}), "b"},
        {"last bytes, no last line end",
         "  0\r\nSECTION\r\n  2\r\nHEADER\r\n" + page1252 +
             "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n  1\r\ncaf\xE9",
         "caf\xC3\xA9"},
        {"just past a short line", file(page1252, {"ab", "\xE9t\xE9"}), "\xC3\xA9t\xC3\xA9"},
        {"after a long line", file(page1252, {ascii40 + "\xB0"}), ascii40 + "\xC2\xB0"},
        {"UTF-8 read as it is", file("", {"a", "\xC3\xA9t\xC3\xA9"}), "\xC3\xA9t\xC3\xA9"},
        {"UTF-8 first, then a byte that is not", file("", {"\xC3\xA9t\xC3\xA9", "\xE9"}), "\xC3\xA9"},
        {"code page 932 late", file(Page("ANSI_932"), {"a", "b", "\x94\xBF"}), "\xE5\xB8\x86"},
        {"in a number", inNumber, ""},
    };
    // Copies the fixed cases into strings so that random cases can be added to the same list.
    struct Case {
        std::string name, bytes, lastText;
    };
    std::vector<Case> all;
    for (const auto& c : cases) all.push_back({c.name, c.bytes, c.lastText});
    // Random files: texts of a few ASCII bytes with, now and then, a byte
    // above 0x7F, so the first one falls at every place of a word.
    std::mt19937 random(7);
    // No header, three code pages and AC1021, so the same random bytes are read as 1252 by
    // default, by a declared page or as UTF-8.
    const std::string headers[] = {"", page1252, Page("ANSI_1251"), Page("ANSI_932"),
                                   "  9\r\n$ACADVER\r\n  1\r\nAC1021\r\n"};
    // 200 files of 1 to 6 texts of 1 to 20 characters each. Each character has a 1 in 40 chance of
    // being a byte 0x80 to 0xFF, and is otherwise a lower-case letter. The seed is fixed, so the
    // files are the same on every run.
    for (int i = 0; i < 200; ++i) {
        std::vector<std::string> texts(1 + random() % 6);
        for (std::string& t : texts) {
            t.resize(1 + random() % 20, 'x');
            for (char& ch : t)
                ch = static_cast<char>(random() % 40 == 0 ? 0x80 + random() % 0x80 : 'a' + random() % 26);
        }
        const std::string bytes = file(headers[random() % std::size(headers)], texts);
        // The expected last text is cut from the decoder's own output: everything from the final
        // "\r\n  0\r\nENDSEC" is dropped, and the text after the last '\n' is kept. Random cases
        // therefore check that whole-file reading agrees with the decoded text, not the decoding
        // itself.
        std::string last = tv::DecodeDxfBytes(bytes);
        last.erase(last.rfind("\r\n  0\r\nENDSEC"));
        all.push_back({"random " + std::to_string(i), bytes, last.substr(last.rfind('\n') + 1)});
    }
    tv::test::TempDir dir;
    for (const auto& c : all) {
        SCOPED_TRACE(c.name);
        tv::test::WriteFileBytes(dir / "f.dxf", c.bytes);
        // The reference reading: the bytes decoded at once, split into lines and read line by
        // line.
        const std::string decoded = tv::DecodeDxfBytes(c.bytes);
        const std::vector<std::string_view> lines = tv::SplitDxfLines(decoded);
        t_fichierDxf2005 whole, byLines;
        std::string wholeError, linesError;
        // A false return fails the ASSERT. A DxfReadError is caught and its message kept for
        // comparison.
        try {
            ASSERT_TRUE(tv::ReadDxfFile(whole, (dir / "f.dxf").string(), nullptr, tv::DxfFileReading{}));
        } catch (const tv::DxfReadError& e) {
            wholeError = e.what();
        }
        try {
            ASSERT_TRUE(byLines.LireDXFFromLines(lines, false));
        } catch (const tv::DxfReadError& e) {
            linesError = e.what();
        }
        // An empty expected text means both readings fail. The whole-file error must be the
        // line-by-line error prefixed with the path and ": ".
        if (c.lastText.empty()) {
            ASSERT_FALSE(linesError.empty());
            EXPECT_EQ(wholeError, (dir / "f.dxf").string() + ": " + linesError);
            continue;
        }
        ASSERT_EQ(wholeError, "");
        ASSERT_EQ(linesError, "");
        ASSERT_GT(whole.blocDefaut().Count(), 0);
        EXPECT_EQ(whole.blocDefaut().get_elementDxf2005(whole.blocDefaut().Count() - 1)->f_text, c.lastText);
        t_liste_lignes wholeOut, byLinesOut;
        // Writing both drawings and comparing the lines compares every field, not only the last
        // text.
        whole.SaveToDXFStringList(wholeOut, false, 6, true);
        byLines.SaveToDXFStringList(byLinesOut, false, 6, true);
        EXPECT_EQ(wholeOut, byLinesOut);
    }
}
