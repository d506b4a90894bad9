// The IGES writer: record layout, sections, pointers and counts, the
// Global parameters, curves placed by the frames of the tree, and
// OpenCascade (occt-draw) reading a written file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "foundation/mat44.h"
#include "foundation/stream.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "scene3d/composite_element.h"
#include "scene3d/iges_file.h"
#include "scene3d/mesh_element.h"
#include "testsupport/temp_dir.h"

namespace {

// Fixes the IGES clock before each test so the Global section's timestamp is predictable, and
// gives nullptr back to the clock afterwards to restore the default.
class IgesTest : public testing::Test {
protected:
    void SetUp() override {
        SetHorlogeIGES([] {
            std::tm t{};
            t.tm_year = 2026 - 1900;
            t.tm_mon = 11;
            t.tm_mday = 12;
            t.tm_hour = 15;
            t.tm_min = 4;
            t.tm_sec = 9;
            return t;
        });
    }
    void TearDown() override { SetHorlogeIGES(nullptr); }
};

// Builds a polyline of n points along x, with y a third of x and a constant z; a single point is
// too few for a curve.
std::unique_ptr<t_polygone_3d> Poly(int n, float z = 0) {
    auto p = std::make_unique<t_polygone_3d>();
    for (int i = 0; i < n; ++i) p->ajouter({static_cast<float>(i), static_cast<float>(i) / 3.0f, z});
    return p;
}

// Picks out one section's lines by the letter at index 72 (column 73), and ignores any line that
// is not 80 characters long.
std::vector<std::string> Section(const t_liste_lignes& l, char letter) {
    std::vector<std::string> s;
    for (const std::string& line : l)
        if (line.size() == 80 && line[72] == letter) s.push_back(line);
    return s;
}

// Of the three polylines in, the single-point one is dropped, so two curve entities of IGES type
// 126 come out, each with two directory lines.
TEST_F(IgesTest, RecordsSectionsAndPointers) {
    t_liste_polygone_3d polys;
    polys.ajouter(Poly(3));
    polys.ajouter(Poly(1));  // too short for a curve: skipped
    polys.ajouter(Poly(4));
    const t_liste_lignes l = IgesFileLines(polys, "rig.igs");
    for (const std::string& line : l) EXPECT_EQ(line.size(), 80u) << line;
    // Sections in order, sequence numbers from 1 in each, right-aligned.
    const std::string order = "SGDPT";
    std::size_t section = 0;
    int expected = 0;
    for (const std::string& line : l) {
        const char letter = line[72];
        if (letter != order[section]) {
            ++section;
            expected = 0;
            ASSERT_EQ(letter, order[section]) << line;
        }
        EXPECT_EQ(std::stoi(line.substr(73)), ++expected) << line;
        EXPECT_NE(line[79], ' ');
    }
    EXPECT_EQ(Section(l, 'S').front().substr(0, 26), "Tervane-Vision IGES export");

    // String parameters carry a Hollerith count, so the backslash plus "rig.igs" makes 8
    // characters and gives 8H.
    const auto G = Section(l, 'G');
    ASSERT_EQ(G.size(), 20u);
    EXPECT_TRUE(G[0].starts_with(",,7HTERVANE,"));
    EXPECT_TRUE(G[1].starts_with("8H\\rig.igs,"));
    EXPECT_TRUE(G[11].starts_with("6,"));  // metres
    EXPECT_TRUE(G[12].starts_with("1HM,"));
    EXPECT_TRUE(G[15].starts_with("15H20261212.150409,"));
    EXPECT_TRUE(G[19].starts_with("1H ;"));

    const auto D = Section(l, 'D');
    ASSERT_EQ(D.size(), 4u);
    EXPECT_EQ(D[0].substr(0, 72), "     126       1       0       0       0       0       0       000000000");
    EXPECT_EQ(D[1].substr(0, 72), "     126       0       0      14       0                               0");
    EXPECT_EQ(D[2].substr(8, 8), "      15");  // 1 + 3 x 3 + 5
    EXPECT_EQ(D[3].substr(24, 8), "      17");

    // The parameter lines number 14 + 17. Each line carries its directory back pointer in columns
    // 65 to 72, 1 for the first entity and 3 for the second. Coordinates use seven decimals, so
    // the third point of Poly(3) is written as (2, 0.6666667, 0).
    const auto P = Section(l, 'P');
    ASSERT_EQ(P.size(), 14u + 17u);
    EXPECT_TRUE(P[0].starts_with("126,2,1,0,0,0,0,"));
    EXPECT_EQ(P[0].substr(64, 8), "       1");  // the directory pointer ends in column 72
    EXPECT_TRUE(P[1].starts_with("0.0000000,"));
    EXPECT_TRUE(P[3].starts_with("0.5000000,"));
    EXPECT_TRUE(P[5].starts_with("1.0000000,"));
    EXPECT_TRUE(P[11].starts_with("2.0000000,0.6666667,0.0000000,"));
    EXPECT_TRUE(P[12].starts_with("0.0,1.0,"));
    EXPECT_TRUE(P[13].starts_with("0.0,0.0,1.0;"));
    EXPECT_TRUE(P[14].starts_with("126,3,1,0,0,0,0,"));
    EXPECT_EQ(P[14].substr(64, 8), "       3");
    // The terminate line gives each section's line count: S 1, G 20, D 4, P 31.
    EXPECT_EQ(l.back(), "S      1G     20D      4P     31" + ChaineEspaces(40) + "T      1");
}

// With no polylines there are no D or P lines. A 100-character name plus the backslash gives a
// count of 101, and it wraps after 72 columns, 67 characters then 33, so G grows to 21 lines.
TEST_F(IgesTest, EmptyListAndLongFileName) {
    t_liste_polygone_3d polys;
    const std::string name(100, 'n');
    const t_liste_lignes l = IgesFileLines(polys, name);
    const auto G = Section(l, 'G');
    ASSERT_EQ(G.size(), 21u);  // the file name continues on the next line
    EXPECT_EQ(G[1].substr(0, 72), "101H\\" + std::string(67, 'n'));
    EXPECT_EQ(G[2].substr(0, 34), std::string(33, 'n') + ",");
    EXPECT_TRUE(Section(l, 'D').empty());
    EXPECT_TRUE(l.back().starts_with("S      1G     21D      0P      0"));

    // Hollerith counts are output bytes (Windows-1252).
    // (the line is given back in UTF-8, so it is 81 bytes here)
    EXPECT_TRUE(IgesFileLines(polys, "mât.igs")[2].starts_with("8H\\m\xC3\xA2t.igs,"));
}

// Tree curves are placed by composing the parents' frames, so the root's z+10 moves node (1,2,0)
// to (1,2,10). The non-exportable element writes nothing, which leaves one entity: two D lines and
// 3 x 2 + 5 = 11 P lines.
TEST_F(IgesTest, SceneCurvesArePlacedByTheirParents) {
    t_elt3d_complexe racine;
    t_mat44 t;
    mat44_translation({0, 0, 10}, t);
    racine.set_position(t);
    auto* m = new t_3dFilaire();
    const int a = m->Allouer_Noeud({1, 2, 0}), b = m->Allouer_Noeud({3, 4, 0});
    const std::int32_t line[] = {a, b};
    m->Allouer_maille(line);
    racine.ajouter_element(m);
    auto* cache = new t_3dFilaire();
    cache->set_exportable(false);
    cache->Allouer_maille(line);
    racine.ajouter_element(cache);
    tv::MemoryStream s;
    t_liste_polygone_3d curves;
    racine.EcrireIGS3D(s, true, curves, "scene.igs");
    const std::string text(s.Bytes().begin(), s.Bytes().end());
    EXPECT_NE(text.find("1.0000000,2.0000000,10.0000000,"), std::string::npos);
    EXPECT_NE(text.find("D      2P     11"), std::string::npos);
    EXPECT_EQ(curves.Count(), 0);
    EXPECT_EQ(text.size() % 82, 0u);  // 80 columns and CR LF
}

// Links, in p_folder, each OpenCascade library by its unversioned name
// (libTKXSDRAW.so): DRAW's plugin loader opens those names, which only the
// development package installs. False when no library is found.
bool LinkOcctLibraries(const std::filesystem::path& p_folder) {
    for (const char* d :
         {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib"}) {
        std::error_code ec;
        bool match = false;
        // Errors go to ec, so a missing system folder yields an empty loop instead of an
        // exception.
        for (const auto& e : std::filesystem::directory_iterator(d, ec)) {
            const std::string name = e.path().filename().string();
            const std::size_t so = name.find(".so.");
            if (!name.starts_with("libTK") || so == std::string::npos) continue;
            // Cuts the name right after ".so", so libTKXSDRAW.so.N becomes libTKXSDRAW.so.
            const std::filesystem::path lien = p_folder / name.substr(0, so + 3);
            // An existing link is kept and creation errors are ignored, yet the folder still
            // counts as a match.
            if (!std::filesystem::exists(lien, ec)) std::filesystem::create_symlink(e.path(), lien, ec);
            match = true;
        }
        // Stops at the first system folder holding any such library.
        if (match) return true;
    }
    return false;
}

// OpenCascade reads every curve of the file, one edge per segment, in
// metres (it reports millimetres): the polyline of one point is not written.
TEST_F(IgesTest, OpenCascadeReadsTheCurves) {
    // The test is skipped, not failed, when the tool or its libraries are absent.
    if (std::system("command -v occt-draw >/dev/null 2>&1") != 0) GTEST_SKIP() << "occt-draw not installed";
    tv::test::TempDir dir;
    std::filesystem::create_directory(dir / "lib");
    if (!LinkOcctLibraries(dir / "lib")) GTEST_SKIP() << "OpenCascade libraries not found";
    t_liste_polygone_3d polys;
    for (const std::vector<t_vect3>& points :
         {std::vector<t_vect3>{{-1.5f, 0.25f, 0.1f}, {2, 1, 0.3f}, {0.5f, -0.75f, 2.25f}},
          std::vector<t_vect3>{{7, 7, 7}},
          std::vector<t_vect3>{{0, 0, 0}, {0, 1.5f, 0}, {3.25f, 1.5f, -0.5f}, {3.25f, 0, -0.5f}}}) {
        auto p = std::make_unique<t_polygone_3d>();
        for (const t_vect3& v : points) p->ajouter(v);
        polys.ajouter(std::move(p));
    }
    tv::MemoryStream s;
    EcrireFichierIGES(s, polys, "rig.igs");
    tv::test::WriteFileBytes(dir / "rig.igs", std::string(s.Bytes().begin(), s.Bytes().end()));
    // DRAW runs in batch mode in the temporary folder with the linked libraries on its search
    // path. It reads the file into shape a and prints the shape counts and the bounding box into
    // draw.txt, which is parsed below.
    const std::string command = "cd '" + dir.path().string() + "' && LD_LIBRARY_PATH='" +
                                (dir / "lib").string() +
                                "' occt-draw -b -c 'pload MODELING DATAEXCHANGEKERNEL; igesbrep rig.igs a *; "
                                "puts [nbshapes a]; puts \"BOX [bounding a]\"' > draw.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string rapport = tv::test::ReadFileBytes(dir / "draw.txt");
    std::smatch m;
    // Two entities load because the single-point polyline is never written.
    ASSERT_TRUE(std::regex_search(rapport, m, std::regex(R"(loaded entities (\d+))"))) << rapport;
    EXPECT_EQ(m[1], "2");
    ASSERT_TRUE(std::regex_search(rapport, m, std::regex(R"(EDGE\s*:\s*(\d+))"))) << rapport;
    EXPECT_EQ(m[1], "5");  // 2 + 3 segments
    const std::string number = R"(\s+([-+0-9.eE]+))";
    ASSERT_TRUE(std::regex_search(rapport, m,
                                  std::regex("BOX" + number + number + number + number + number + number)))
        << rapport;
    // The expected box is the minimum corner and then the maximum corner over all points, times
    // 1000: x runs from -1.5 to 3.25 metres, which is -1500 to 3250.
    const double expected[6] = {-1500, -750, -500, 3250, 1500, 2250};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(std::stod(m[i + 1]), expected[i], 1e-3) << rapport;
}

}  // namespace
