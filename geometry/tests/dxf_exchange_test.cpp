// Exchanging drawings with another CAD library (python3-ezdxf): its files
// read right here, and what this program saves reads right there, losing
// nothing of the drawing. Skipped when python3-ezdxf is not installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "geometry/dxf_model.h"
#include "geometry/polygon_lists.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"
#include "testsupport/temp_dir.h"

using tv::test::ObjectNear;

namespace {

bool HaveEzdxf() {
    return std::filesystem::exists("/usr/bin/python3") &&
           std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// The same script is run in two modes: "make" writes the drawings into a folder, and "check"
// prints what ezdxf reads in a file.
std::string Script() {
    return "/usr/bin/python3 " + (tv::test::TestDataDir() / "geometry" / "dxf" / "make_exchange.py").string();
}

// The drawings ezdxf writes, in a fresh folder.
class EzdxfFiles {
public:
    // The drawings are written as the object is built; ok() reports whether the script exited with
    // status 0.
    EzdxfFiles() { f_ok = std::system((Script() + " make " + f_dir.path().string()).c_str()) == 0; }
    bool ok() const { return f_ok; }
    // Returns the full path of a named file inside the temporary folder.
    std::string operator/(const char* name) const { return (f_dir / name).string(); }

private:
    tv::test::TempDir f_dir;
    bool f_ok = false;
};

// What ezdxf reads in a file, one fact per line.
std::vector<std::string> EzdxfFacts(const std::string& file) {
    std::vector<std::string> facts;
    // This reads the check command's standard output. If the pipe cannot be opened, the list is
    // empty, so every Has check fails with an empty listing.
    std::FILE* pipe = popen((Script() + " check " + file).c_str(), "r");
    if (!pipe) return facts;
    std::array<char, 4096> line;
    // fgets reads at most 4095 characters at a time, so a longer output line would arrive as
    // several facts.
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe)) {
        std::string text(line.data());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        facts.push_back(text);
    }
    pclose(pipe);
    return facts;
}

bool Has(const std::vector<std::string>& facts, const std::string& fact) {
    for (const std::string& f : facts)
        if (f == fact) return true;
    return false;
}

// All facts are joined one per line, so a failed check prints everything ezdxf reported.
std::string Facts(const std::vector<std::string>& facts) {
    std::string out;
    for (const std::string& f : facts) out += f + "\n";
    return out;
}

// Returns the first TEXT element of the default block, or nullptr if there is none.
const t_elementDxf2005* FindText(const t_fichierDxf2005& dxf) {
    for (const auto& e : dxf.blocDefaut().elements())
        if (e->f_fonction == F_TEXT2005) return e.get();
    return nullptr;
}

}  // namespace

TEST(DxfExchange, LayersColoursAndTextsSurviveASave) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf not installed";
    EzdxfFiles files;
    ASSERT_TRUE(files.ok());
    tv::test::TempDir dir;
    // The same drawing is saved once with blocks and once without, and both files must pass the
    // same checks.
    for (const bool blocks : {true, false}) {
        SCOPED_TRACE(blocks ? "with blocks" : "without blocks");
        t_fichierDxf2005 dxf;
        ASSERT_TRUE(dxf.LireDXFFromFile(files / "layers.dxf"));
        const t_elementDxf2005* text = FindText(dxf);
        ASSERT_NE(text, nullptr);
        // The accented text and layer name must come through reading unchanged.
        EXPECT_EQ(text->f_text, "Grand-voile é");
        EXPECT_EQ(text->f_layer, "Voilé");
        const std::string saved = (dir / "saved.dxf").string();
        dxf.SaveToDXFFile(saved, blocks, 6, true);

        // ezdxf finds every entity (its auditor deletes nothing), the names
        // as they were, the hidden layer off and the red one red.
        const auto facts = EzdxfFacts(saved);
        // The entity facts come from the "check" script's output.
        EXPECT_TRUE(Has(facts, "entities 4 4")) << Facts(facts);
        EXPECT_TRUE(Has(facts, "audit_errors 0")) << Facts(facts);
        // 256 is the DXF ByLayer colour, so these entities take their layer's colour, while the
        // circle keeps its own colour 2.
        EXPECT_TRUE(Has(facts, "entity TEXT layer=Voilé color=256 text=Grand-voile é")) << Facts(facts);
        EXPECT_TRUE(Has(facts, "entity LINE layer=Red color=256")) << Facts(facts);
        EXPECT_TRUE(Has(facts, "entity LINE layer=Hidden color=256")) << Facts(facts);
        EXPECT_TRUE(Has(facts, "entity CIRCLE layer=Red color=2")) << Facts(facts);
        EXPECT_TRUE(Has(facts, "layer Hidden color=5 on=False")) << Facts(facts);
        EXPECT_TRUE(Has(facts, "layer Red color=1 on=True")) << Facts(facts);
        EXPECT_TRUE(Has(facts, "layer Voilé color=3 on=True")) << Facts(facts);

        // Read here again: the element of the off layer stays hidden.
        t_fichierDxf2005 back;
        ASSERT_TRUE(back.LireDXFFromFile(saved));
        // Only the element on the layer that was off may come back invisible, and exactly one
        // must.
        int hidden = 0;
        for (const auto& e : back.blocDefaut().elements())
            if (!e->f_visible) {
                ++hidden;
                EXPECT_EQ(e->f_layer, "Hidden");
            }
        EXPECT_EQ(hidden, 1);
        ASSERT_NE(FindText(back), nullptr);
        EXPECT_EQ(FindText(back)->f_text, "Grand-voile é");
        // The round trip must keep the number of blocks.
        EXPECT_EQ(back.f_listeBloc.Count(), dxf.f_listeBloc.Count());
    }
}

TEST(DxfExchange, NestedBlocksSavedWithAndWithoutBlocks) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf not installed";
    EzdxfFiles files;
    ASSERT_TRUE(files.ok());
    tv::test::TempDir dir;
    t_fichierDxf2005 dxf;
    ASSERT_TRUE(dxf.LireDXFFromFile(files / "nested.dxf"));
    // Model space and paper space are not ordinary blocks: Leaf and Outer.
    EXPECT_EQ(dxf.f_listeBloc.Count(), 3);
    const auto flat = tv::test::DxfPolylines(dxf);
    // Two insertions of Outer, each an arc plus two Leaf insertions of a line and a circle, make
    // 10. The lone line makes 11.
    ASSERT_EQ(flat.size(), 11u);  // 2 x (arc + 2 x (line + circle)) + the line

    // Without blocks: the flattened geometry, and each inserted text placed.
    const std::string plain = (dir / "plain.dxf").string();
    dxf.SaveToDXFFile(plain, false, 6, true);
    t_fichierDxf2005 back;
    ASSERT_TRUE(back.LireDXFFromFile(plain));
    // With blocks flattened into the default block, reading back finds only that one block.
    EXPECT_EQ(back.f_listeBloc.Count(), 1);
    const auto again = tv::test::DxfPolylines(back);
    ASSERT_EQ(again.size(), flat.size());
    // Point counts must match exactly, and each point must agree within 2e-5.
    for (std::size_t i = 0; i < flat.size(); ++i) {
        ASSERT_EQ(again[i].size(), flat[i].size()) << i;
        for (std::size_t k = 0; k < flat[i].size(); ++k)
            ASSERT_TRUE(ObjectNear(again[i][k], flat[i][k], 2e-5)) << i << " " << k;
    }
    int texts = 0;
    // The bool adds 1 for each element that is a text.
    for (const auto& e : back.blocDefaut().elements()) texts += e->f_fonction == F_TEXT2005;
    // All 4 texts from the inserted blocks must reach the default block.
    EXPECT_EQ(texts, 4);
    auto facts = EzdxfFacts(plain);
    EXPECT_TRUE(Has(facts, "entities 15 15")) << Facts(facts);  // 11 polylines and lines, 4 texts

    // With blocks, saved twice: the blocks do not multiply.
    const std::string withBlocks = (dir / "blocks.dxf").string();
    // The file is read back and saved again over itself. A second read must still find 3 blocks,
    // not new copies.
    dxf.SaveToDXFFile(withBlocks, true, 6, true);
    t_fichierDxf2005 first;
    ASSERT_TRUE(first.LireDXFFromFile(withBlocks));
    first.SaveToDXFFile(withBlocks, true, 6, true);
    t_fichierDxf2005 second;
    ASSERT_TRUE(second.LireDXFFromFile(withBlocks));
    EXPECT_EQ(first.f_listeBloc.Count(), 3);
    EXPECT_EQ(second.f_listeBloc.Count(), 3);
    EXPECT_EQ(tv::test::DxfPolylines(second).size(), flat.size());
    facts = EzdxfFacts(withBlocks);
    EXPECT_TRUE(Has(facts, "entities 3 3")) << Facts(facts);
    EXPECT_TRUE(Has(facts, "audit_errors 0")) << Facts(facts);
    EXPECT_TRUE(Has(facts, "block Leaf")) << Facts(facts);
    // Model space must not be written out as an ordinary block named like one.
    EXPECT_FALSE(Has(facts, "block _Model_Space")) << Facts(facts);
}

TEST(DxfExchange, ElevationExtrusionCodePageAndGridsReadRight) {
    if (!HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf not installed";
    EzdxfFiles files;
    ASSERT_TRUE(files.ok());
    t_fichierDxf2005 dxf;
    ASSERT_TRUE(dxf.LireDXFFromFile(files / "readers.dxf"));
    const auto& elements = dxf.blocDefaut().elements();
    ASSERT_EQ(elements.size(), 2u);
    // The 2D POLYLINE at its elevation.
    ASSERT_EQ(elements[0]->f_fonction, F_POLYLINE2005);
    // The 2D polyline's elevation becomes the z of every vertex.
    EXPECT_EQ(elements[0]->f_listePoint->points(),
              (std::vector<t_vect3>{{0, 0, 2.5f}, {2, 0, 2.5f}, {2, 1, 2.5f}}));
    // The TEXT's insertion point in world coordinates.
    ASSERT_EQ(elements[1]->f_fonction, F_TEXT2005);
    EXPECT_TRUE(ObjectNear(elements[1]->f_pt1, t_vect3{-5, 6, 0}, 1e-6));
    // The 3 x 2 MINSERT: six cells, turned with the insertion.
    ASSERT_EQ(dxf.f_listeInstanceBloc.Count(), 6);
    const auto flat = tv::test::DxfPolylines(dxf);
    std::vector<t_vect3> cells;
    // Each one-point polyline is one inserted grid cell.
    for (const auto& poly : flat)
        if (poly.size() == 1) cells.push_back(poly[0]);
    // The cells step 2 in y and -5 in x from (10, 20), so the insertion's rotation has turned the
    // grid.
    const std::vector<t_vect3> expected{{10, 20, 0}, {10, 22, 0}, {10, 24, 0},
                                        {5, 20, 0},  {5, 22, 0},  {5, 24, 0}};
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_TRUE(ObjectNear(cells[i], expected[i], 1e-5)) << i;

    t_fichierDxf2005 cyrillic;
    // The file is in the cp1251 code page, and its Cyrillic text and layer name must come out as
    // UTF-8.
    ASSERT_TRUE(cyrillic.LireDXFFromFile(files / "cp1251.dxf"));
    const t_elementDxf2005* text = FindText(cyrillic);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->f_text, "Грот");
    EXPECT_EQ(text->f_layer, "Паруса");
}
