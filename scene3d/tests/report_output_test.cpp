// HTML report fragments: spans, tags, escaping, and a check by an
// independent HTML parser.

#include <gtest/gtest.h>

#include <cstdlib>

#include "scene3d/report_output.h"
#include "testsupport/temp_dir.h"

namespace {

TEST(ReportCells, SpansAreRecordedUpToTheCell) {
    t_liste_lignes cells;
    t_liste_entiers spans;
    ReportAddCell(cells, "A", &spans, 1, nullptr, "");
    ReportAddCell(cells, "B", &spans, 2, nullptr, "");
    EXPECT_EQ(spans.Count(), 2);
    EXPECT_EQ(spans.get_valeur(0), 1);
    EXPECT_EQ(spans.get_valeur(1), 2);
    t_liste_lignes out;
    // A header row is grey and writes colspan on every th. Afterwards it empties both the cells
    // and the spans.
    ReportAddHeaderRow(out, &cells, false, true, &spans);
    EXPECT_EQ(out, (t_liste_lignes{"    <tr bgcolor=\"#DDDDDD\">", "      <th colspan=\"1\">A</th>",
                                   "      <th colspan=\"2\">B</th>", "    </tr>"}));
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(spans.Count(), 0);

    ReportAddCell(cells, "A", &spans, 2, nullptr, "");
    ReportAddCell(cells, "B", &spans, 1, nullptr, "");
    // Only span 2 is recorded here. B, with span 1, then gets a plain td with no colspan.
    EXPECT_EQ(spans.Count(), 1);
    out.clear();
    ReportAddRow(out, cells, false, &spans);
    EXPECT_EQ(
        out, (t_liste_lignes{"    <tr>", "      <td colspan=\"2\">A</td>", "      <td>B</td>", "    </tr>"}));
}

TEST(ReportCells, TagsAndBorderlessTable) {
    t_liste_lignes cells, tags;
    // Tag strings are stored as given, spaces included, one per cell, in the list passed in.
    ReportAddCell(cells, "Tube ID:", nullptr, 1, &tags, "  b ");
    ReportAddCell(cells, "plain", nullptr, 1, &tags, "");
    ReportAddCell(cells, "M<1>", nullptr, 1, &tags, "b   i");
    EXPECT_EQ(tags, (t_liste_lignes{"  b ", "", "b   i"}));
    t_liste_lignes out;
    // Each tag word wraps the cell text in order, outermost first. The text is escaped, so M<1>
    // becomes M&lt;1&gt;.
    ReportAddBorderlessTable(out, &cells, true, &tags);
    EXPECT_EQ(out, (t_liste_lignes{"  <table border=\"0\">", "    <tr>", "    <td><b>Tube ID:</b></td>",
                                   "    <td>plain</td>", "    <td><b><i>M&lt;1&gt;</i></b></td>", "    </tr>",
                                   "  </table>"}));
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(tags.size(), 3u);  // the tag list is not cleared

    out.clear();
    // An empty or null cell list yields a single line break instead of a table.
    ReportAddBorderlessTable(out, &cells, true, nullptr);
    ReportAddBorderlessTable(out, nullptr, true, nullptr);
    EXPECT_EQ(out, (t_liste_lignes{"  <br />", "  <br />"}));
}

TEST(ReportLines, TaggedAndRawLines) {
    t_liste_lignes out;
    // The last argument adds a line break after the closing tags. With no tags, the text is left
    // bare.
    ReportAddTaggedLine(out, "T", "b i", false);
    ReportAddTaggedLine(out, "T", "", true);
    ReportAddTaggedLine(out, "a&b", "  i   b ", false);
    // Raw lines are neither indented nor escaped.
    ReportAddRawLine(out, "<hr />");
    ReportCloseTable(out);
    EXPECT_EQ(out, (t_liste_lignes{"  <b><i>T</i></b>", "  T<br />", "  <i><b>a&amp;b</b></i>", "<hr />",
                                   "  </table>"}));
    EXPECT_EQ(ReportLineBreak(), "<br />");
    t_liste_lignes words;
    // Splits on spaces and tabs and drops empty words.
    ReportSplitTags(" \tb  i\t", words);
    EXPECT_EQ(words, (t_liste_lignes{"b", "i"}));
}

TEST(ReportLines, ClearRow) {
    t_liste_lignes cells{"a"}, tags{"b"};
    t_liste_entiers spans{2};
    ReportClearRow(&cells, &spans, &tags);
    // Null pointers are accepted and ignored.
    ReportClearRow(nullptr, nullptr, nullptr);
    EXPECT_TRUE(cells.empty() && tags.empty() && spans.Count() == 0);
}

// Python's html.parser reads the fragment as one table whose first row is the
// grey header with a two-column cell, and gives the name back unescaped.
TEST(ReportHtml, IndependentParserReadsTheFragment) {
    // std::system returns nonzero when python3 or its html.parser module cannot be loaded, and the
    // test is then skipped.
    if (std::system("python3 -c 'import html.parser' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    t_liste_lignes out, cells;
    t_liste_entiers spans;
    ReportAddCell(cells, "Id", &spans, 1, nullptr, "");
    ReportAddCell(cells, "Value", &spans, 2, nullptr, "");
    ReportAddHeaderRow(out, &cells, true, true, &spans);
    // Markup characters in cell text are escaped, so the parser gives the text back literally and
    // counts no b tag.
    ReportAddCell(cells, "<b>&", nullptr, 1, nullptr, "");
    ReportAddCell(cells, "1", nullptr, 1, nullptr, "");
    ReportAddCell(cells, "2", nullptr, 1, nullptr, "");
    ReportAddRow(out, cells, true, nullptr);
    ReportCloseTable(out);

    tv::test::TempDir dir;
    tv::test::WriteFileBytes(dir / "f.html", tv::StringListText(out));
    // The script counts tables, rows and b tags and records each cell's tag, colspan and text. It
    // exits 0 only when the expected structure is found.
    tv::test::WriteFileBytes(dir / "check.py", R"(import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tables = 0; self.rows = []; self.cell = None; self.bold = 0
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'table': self.tables += 1
        if tag == 'tr': self.rows.append({'bgcolor': a.get('bgcolor'), 'cells': []})
        if tag in ('td', 'th'):
            self.cell = ''; self.rows[-1]['cells'].append((tag, a.get('colspan'), None))
        if tag == 'b': self.bold += 1
    def handle_data(self, d):
        if self.cell is not None: self.cell += d
    def handle_endtag(self, tag):
        if tag in ('td', 'th'):
            t, c, _ = self.rows[-1]['cells'][-1]; self.rows[-1]['cells'][-1] = (t, c, self.cell); self.cell = None
p = P(); p.feed(open(sys.argv[1]).read())
ok = (p.tables == 1 and len(p.rows) == 2 and p.rows[0]['bgcolor'] == '#DDDDDD'
      and p.rows[0]['cells'][1] == ('th', '2', 'Value') and p.rows[1]['cells'][0] == ('td', None, '<b>&')
      and p.bold == 0)
print(p.tables, p.rows, p.bold)
sys.exit(0 if ok else 1)
)");
    const std::string command = "python3 " + (dir / "check.py").string() + " " + (dir / "f.html").string();
    // Zero is the script's exit status when every check passed.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
