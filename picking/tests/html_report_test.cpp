/*
 * Tests the HTML report writer. The full report is compared line by line with a stored golden
 * file. The snapshot bitmap is cropped of wholly blank rows and saved in an elements folder beside
 * the report. Text from names, values and paths must come out escaped or percent-encoded. Further
 * tests pin how headings split the measurement list into tables, how the report's name and folder
 * follow the photograph, and that a folder that cannot be made raises before any report is
 * written.
 */
#include "picking/html_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "foundation/errors.h"
#include "picking/measurement_tool.h"
#include "platform/bmp_codec.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

// Splits on CRLF only, so a lone LF stays inside a line; text after the last CRLF still becomes a
// line, and a final CRLF adds no empty element, so "a", CRLF, "b" gives two lines with or without
// a trailing CRLF.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A study as the report sees it: a layer, three global parameters (one with
// a value), a measurer whose value the tool supplies, a stripe profile read
// from the list's texts, and a value without unit.
struct ReportFixture {
    // Must live as long as the content, since measurement entries hold its address.
    t_outilMesure measurer;
    HtmlReportContent content;

    ReportFixture() {
        measurer.AjouterValeur("Length", "%", 45.236f, true, "L1", 0, false);
        content.photographFileName = "IMG_0001.jpg";
        content.photographFolder = "/boats/Day 1/";
        content.layerFileNames = {"/boats/Day 1/overlay.png"};
        content.globalParameters = {"TWS", "TWA", "BS"};
        content.studyParameters = {{"tws"}, {"12"}};
        // The first field marks a heading row; value texts such as "45.2 %" carry number and unit
        // together, and only the Measurer entries point at the tool.
        content.measurements = {
            {true, "Measurer 1", "", "", &measurer},         {false, "Length", "45.2 %", "L1", &measurer},
            {false, "Angle", "3.5 \xC2\xB0", "", &measurer}, {true, "Profile stripe 25%", "", "", nullptr},
            {false, "Camber", "12.3 %", "", nullptr},        {false, "Count", "7", "", nullptr},
        };
    }
};

TEST(HtmlReport, WritesTheGoldenReportAndTheCroppedSnapshot) {
    test::TempDir dir;
    ReportFixture f;
    Bitmap32 snapshot(6, 5, kBlankSnapshotPixel);
    snapshot.SetAt(2, 1, 0xFF000000u);
    snapshot.SetAt(4, 3, 0xFFFF0000u);

    // The snapshot goes into a folder named after the report's stem plus _HTMLElems, under that
    // stem with .bmp.
    const HtmlReportFiles files = WriteHtmlReport(dir.path(), "IMG_0001.htm", f.content, snapshot);
    EXPECT_EQ(files.report, dir / "IMG_0001.htm");
    EXPECT_EQ(files.snapshot, dir.path() / "IMG_0001_HTMLElems" / "IMG_0001.bmp");

    // Compared line by line so that a mismatch names its line instead of failing on the whole
    // file.
    const std::vector<std::string> actual = SplitCrLf(test::ReadFileBytes(files.report));
    const std::vector<std::string> golden =
        SplitCrLf(test::ReadFileBytes(test::TestDataDir() / "picking" / "html_report_golden.htm"));
    ASSERT_EQ(actual.size(), golden.size());
    for (std::size_t i = 0; i < golden.size(); ++i) EXPECT_EQ(actual[i], golden[i]) << "line " << i + 1;

    // Rows 1..3 hold drawing: the blank first and last rows go.
    const Bitmap32 saved = ReadBmpFile(files.snapshot);
    ASSERT_EQ(saved.Width(), 6);
    ASSERT_EQ(saved.Height(), 3);
    EXPECT_EQ(saved.At(2, 0), 0xFF000000u);
    EXPECT_EQ(saved.At(4, 2), 0xFFFF0000u);
}

// The fragment declares no charset: its byte order mark makes a browser's
// parser (html5lib here, when installed) read it as UTF-8, degree signs
// intact, where it would otherwise guess Windows-1252.
TEST(HtmlReport, AnHtmlParserReadsTheReportAsUtf8) {
    test::TempDir dir;
    ReportFixture f;
    const HtmlReportFiles files = WriteHtmlReport(dir.path(), "r.htm", f.content, Bitmap32(2, 2));
    const std::string bytes = test::ReadFileBytes(files.report);
    // The file must start with the UTF-8 byte order mark, followed at once by the fragment's
    // opening div.
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(3, 5), "<div ");
    // Skipped, not failed, when python3 or html5lib is absent.
    if (std::system("/usr/bin/python3 -c 'import html5lib' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-html5lib not installed";
    // The script prints the encoding html5lib settled on and whether the degree sign survived
    // without a stray Â, which UTF-8 bytes read as Windows-1252 would leave.
    test::WriteFileBytes(dir / "read.py",
                         "import sys, html5lib\n"
                         "parser = html5lib.HTMLParser()\n"
                         "doc = parser.parse(open(sys.argv[1], 'rb').read())\n"
                         "text = ''.join(doc.itertext())\n"
                         "print(parser.documentEncoding, '\\u00b0' in text and '\\u00c2' not in text)\n");
    const std::string command = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" +
                                files.report.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(test::ReadFileBytes(dir / "out.txt"), "utf-8 True\n");
}

TEST(HtmlReport, EscapesNamesValuesAndCaptionsAndEncodesThePicturePath) {
    HtmlReportContent content;
    content.photographFileName = "<b>&.jpg";
    content.photographFolder = "/a\"b/";
    content.layerFileNames = {"<script>.png"};
    content.globalParameters = {"<b>&"};
    content.studyParameters = {{"<b>&"}, {"1 < 2"}};
    content.measurements = {{true, "<i>stripe</i>", "", "", nullptr}, {false, "v", "a&b %", "<b>&", nullptr}};
    // The last two arguments are the elements folder and the snapshot name as they appear in the
    // image link.
    const std::vector<std::string> lines = HtmlReportLines(content, "my photo#1_HTMLElems", "my photo#1.bmp");

    std::ostringstream all;
    for (const std::string& line : lines) all << line << '\n';
    const std::string text = all.str();
    // No raw markup from the inputs may remain anywhere in the output.
    EXPECT_EQ(text.find("<b>&"), std::string::npos);
    EXPECT_EQ(text.find("<script>"), std::string::npos);
    EXPECT_NE(text.find(">&lt;b&gt;&amp;.jpg</span>"), std::string::npos);
    EXPECT_NE(text.find("(/a&quot;b/) </span>"), std::string::npos);
    EXPECT_NE(text.find("<td>&lt;b&gt;&amp;</td>"), std::string::npos);
    EXPECT_NE(text.find("<td align=\"right\">1 &lt; 2</td>"), std::string::npos);
    EXPECT_NE(text.find("<td align=\"right\">a&amp;b</td>"), std::string::npos);
    EXPECT_NE(text.find("color:red;text-decoration:underline;\">&lt;i&gt;stripe&lt;/i&gt;</td></tr>"),
              std::string::npos);
    // Space and # in the folder and file names become %20 and %23 in the link.
    EXPECT_NE(text.find("<img src=\"my%20photo%231_HTMLElems/my%20photo%231.bmp\""), std::string::npos);
}

TEST(HtmlReport, TableStructureFollowsTheMeasurementsList) {
    HtmlReportContent content;
    // Starts with a value: its row comes before any table opening line.
    content.measurements = {{false, "Length", "12.3 %", "", nullptr},
                            {true, "Measurer", "", "", nullptr},
                            {true, "Stripe", "", "", nullptr}};
    const std::vector<std::string> lines = HtmlReportLines(content, "E", "p.bmp");
    // Skips the seven heading lines, the count that an empty content yields below.
    const std::vector<std::string> tail(lines.begin() + 7, lines.end());
    // A value text "12.3 %" splits at its space into a right-aligned number and a left-aligned
    // unit; each heading closes the open table and opens a new bordered div.
    const std::vector<std::string> expected = {
        "<tr>",
        "<td>Length</td>",
        "<td align=\"right\">12.3</td>",
        "<td align=\"left\">%</td>",
        "</tr>",
        "</table></div>",
        "<div style=\"padding:2px;margin:4px;border:1px solid;float:left\"><table style=\"\">",
        "<tr><td colspan=\"3\" "
        "style=\"font-size:16px;color:blue;text-decoration:underline;\">Measurer</td></tr>",
        "</table></div>",
        "<div style=\"padding:2px;margin:4px;border:1px solid;float:left\"><table style=\"\">",
        // "stripe" is looked for with case: "Stripe" stays blue.
        "<tr><td colspan=\"3\" "
        "style=\"font-size:16px;color:blue;text-decoration:underline;\">Stripe</td></tr>",
        "</table></div>",
    };
    EXPECT_EQ(tail, expected);

    // Nothing after the heading block without layers, parameters or list.
    EXPECT_EQ(HtmlReportLines(HtmlReportContent{}, "E", "p.bmp").size(), 7u);
}

TEST(HtmlReport, CropsOnlyRowsWhollyBlank) {
    struct Case {
        const char* name;
        std::vector<int> drawnRows;  // rows holding one non-blank pixel
        int expectedTop;
        int expectedHeight;
    };
    const Case cases[] = {
        {"first and last rows drawn keep the full height", {0, 7}, 0, 8},
        {"blank top and bottom cut", {2, 5}, 2, 4},
        {"one drawn row", {4}, 4, 1},
        {"nothing drawn keeps the whole picture", {}, 0, 8},
    };
    for (const Case& c : cases) {
        Bitmap32 picture(3, 8, kBlankSnapshotPixel);
        // Each drawn row gets its own colour, so the comparison below also proves which rows were
        // kept.
        for (int row : c.drawnRows) picture.SetAt(1, row, 0xFF102030u + static_cast<Color32>(row));
        // White with full alpha is not blank; only 00FFFFFF is.
        const Bitmap32 cropped = CropBlankRows(picture);
        EXPECT_EQ(cropped.Width(), 3) << c.name;
        ASSERT_EQ(cropped.Height(), c.expectedHeight) << c.name;
        // Kept row y must equal picture row y plus the expected top: with rows 2 and 5 drawn, rows
        // 2 to 5 remain, a height of 4.
        for (int y = 0; y < c.expectedHeight; ++y)
            EXPECT_EQ(cropped.At(1, y), picture.At(1, y + c.expectedTop)) << c.name;
    }
    Bitmap32 opaqueWhite(2, 4, kBlankSnapshotPixel);
    opaqueWhite.SetAt(0, 2, 0xFFFFFFFFu);
    // One opaque white pixel on row 2 makes that row the only one kept.
    EXPECT_EQ(CropBlankRows(opaqueWhite).Height(), 1);
    // A snapshot cleared opaque has no blank row.
    EXPECT_EQ(CropBlankRows(Bitmap32(4, 6, 0xFF555555u)).Height(), 6);
}

TEST(HtmlReport, NamesAndFolderFollowThePhotograph) {
    test::TempDir dir;
    const std::filesystem::path photo = dir / "IMG 7.JPG";
    test::WriteFileBytes(photo, "x");
    const std::filesystem::path docs = dir / "docs";

    // The report's name is the photograph's stem with .htm; the flag chooses between the
    // photograph's own folder and Temp under the documents folder and application name.
    EXPECT_EQ(HtmlReportFileName(photo.string()), "IMG 7.htm");
    EXPECT_EQ(HtmlReportFolder(photo.string(), false, docs, "Tervane"), dir.path());
    EXPECT_EQ(HtmlReportFolder(photo.string(), true, docs, "Tervane"), docs / "Tervane" / "Temp");

    for (const std::string& missing : {std::string(), (dir / "gone.jpg").string()}) {
        // An empty or nonexistent photograph path gives the fixed name and the Temp folder, even
        // with the flag off.
        EXPECT_EQ(HtmlReportFileName(missing), "HTMLExport.htm");
        EXPECT_EQ(HtmlReportFolder(missing, false, docs, "Tervane"), docs / "Tervane" / "Temp");
    }
}

TEST(HtmlReport, AFolderThatCannotBeMadeRaisesAndWritesNoReport) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "blocker", "a file where the folder should go");
    // A plain file stands where the report folder must be made.
    EXPECT_THROW(WriteHtmlReport(dir / "blocker", "r.htm", HtmlReportContent{}, Bitmap32(2, 2)), EWriteError);
    test::WriteFileBytes(dir / "r_HTMLElems", "a file where the elements folder should go");
    // Here the report folder exists but its elements folder cannot be made; no report file may be
    // left behind, so the folder must be made before the report is written.
    EXPECT_THROW(WriteHtmlReport(dir.path(), "r.htm", HtmlReportContent{}, Bitmap32(2, 2)), EWriteError);
    EXPECT_FALSE(std::filesystem::exists(dir / "r.htm"));
}

}  // namespace
}  // namespace tv
