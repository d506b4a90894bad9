// DAT3D, R12 DXF and the older three-file DES output of meshes and
// composites: goldens, an independent DXF reader, composed frames, stream
// truncation and refused non-finite coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "foundation/mat44.h"
#include "foundation/stream.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "scene3d/composite_element.h"
#include "scene3d/des_text_file.h"
#include "scene3d/iges_file.h"
#include "scene3d/mesh_element.h"
#include "testsupport/temp_dir.h"

namespace {

// Tests the text writers of meshes and composite elements, checking DAT3D blocks, R12 DXF files
// and the three-file DES form against golden text or files. The helpers build translation frames
// and polyline meshes, and turn a memory stream back into a string so it can be compared. The
// composite tests nest one composite under a root, each with its own frame, and expect the same
// output as a single mesh placed by the product of those frames. Other tests write over a stream
// that already holds longer content, or feed infinite and NaN coordinates, and expect an exception
// with the stream left untouched.
t_mat44 Translation(float x, float y, float z) {
    t_mat44 m;
    mat44_translation({x, y, z}, m);
    return m;
}

// A mesh with one polyline per given list of points.
t_3dFilaire* Polylines(const std::string& nom,
                       std::initializer_list<std::initializer_list<t_vect3>> textLines) {
    // The caller owns the returned mesh: tests either wrap it in a unique_ptr or hand it to a
    // composite through ajouter_element.
    auto* m = new t_3dFilaire();
    m->set_identificateur(nom);
    for (const auto& line : textLines) {
        std::vector<std::int32_t> idx;
        // Allouer_Noeud returns the new node's index, so each polyline names its nodes in the
        // given order; an empty inner list gives a polyline with no nodes.
        for (const t_vect3& p : line) idx.push_back(m->Allouer_Noeud(p));
        m->Allouer_maille(idx);
    }
    return m;
}

std::string Texte(const tv::MemoryStream& s) {
    // Copies every byte the stream holds, so any leftover content from an earlier write would show
    // up in comparisons.
    return std::string(s.Bytes().begin(), s.Bytes().end());
}

std::string Golden(const char* chemin) {
    // Goldens live under the scene3d folder of the test data directory and are read as raw bytes,
    // so CRLF line endings are compared exactly.
    return tv::test::ReadFileBytes(tv::test::TestDataDir() / "scene3d" / chemin);
}

TEST(Dat3d, GoldenBlockOfAThreeNodePolyline) {
    std::unique_ptr<t_3dFilaire> m(Polylines("p", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}));
    // The same golden is used by the composite test below, where this (1, 2, 3) offset comes from
    // two nested frames instead.
    m->set_position(Translation(1, 2, 3));
    tv::MemoryStream s;
    m->EcrireDAT3D(s, true);
    EXPECT_EQ(Texte(s), Golden("dat3d/polyline_three_nodes.dat3d"));
}

TEST(Dat3d, CompositePlacesNestedMeshesAndGatesExport) {
    t_elt3d_complexe racine;
    racine.set_position(Translation(1, 0, 0));
    auto* under = new t_elt3d_complexe();
    under->set_position(Translation(0, 2, 3));
    racine.ajouter_element(under);
    // A null child is accepted, and the output still equals the single-mesh golden, so the null
    // entry writes nothing.
    racine.ajouter_element(nullptr);
    t_3dFilaire* m = Polylines("p", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}});
    under->ajouter_element(m);
    tv::MemoryStream s;
    // With an identity parent frame, the root's (1, 0, 0) composed with the inner (0, 2, 3) places
    // the mesh at (1, 2, 3), exactly as in the standalone test.
    racine.EcrireDAT3D(s, true, mat44_identite);
    EXPECT_EQ(Texte(s), Golden("dat3d/polyline_three_nodes.dat3d"));

    // The stream s is reused, so an empty result here also shows that each call replaces what the
    // stream held before.
    m->set_exportable(false);
    racine.EcrireDAT3D(s, true);
    EXPECT_EQ(Texte(s), "");
    m->set_exportable(true);
    // Hiding the inner composite, even though the mesh itself is exportable again, also empties
    // the output, so the flag is checked at every level of the tree.
    under->set_exportable(false);
    racine.EcrireDAT3D(s, true);
    EXPECT_EQ(Texte(s), "");
}

TEST(Dat3d, OneNodePolylineHasAGroupWithoutLines) {
    std::unique_ptr<t_3dFilaire> m(Polylines("p", {{{0, 0, 0}}}));
    tv::MemoryStream s;
    m->EcrireDAT3D(s, true);
    // A single node gives the element and group headers but no line records, since there is no
    // pair of nodes to join.
    EXPECT_EQ(Texte(s), "NewElem\r\nNewGroup\r\n");
}

TEST(DxfR12, HeaderAndFooterOnly) {
    t_3dFilaire m;
    tv::MemoryStream s;
    // Even an empty mesh gives a complete file: a header section with the extents, an empty
    // entities section and EOF.
    m.EcrireDXF3D(s, true);
    const std::string text = Texte(s);
    EXPECT_TRUE(text.starts_with("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$EXTMIN\r\n"));
    EXPECT_NE(text.find(" 10\r\n-100.000000\r\n 20\r\n-100.000000\r\n 30\r\n0\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
}

TEST(DxfR12, PolylinesAndVertices) {
    std::unique_ptr<t_3dFilaire> m(Polylines("p", {{{0, 0, 0}}, {}}));
    m->set_position(Translation(1, 2, 3));
    m->set_exportable(false);  // DXF does not consult it
    tv::MemoryStream s;
    // With the flag false only entity records are written; compare HeaderAndFooterOnly, where true
    // makes the text start with SECTION and end with EOF.
    m->EcrireDXF3D(s, false);
    // The one-node polyline's vertex carries the frame offset (1, 2, 3), while the empty second
    // polyline writes nothing. Group 70 is 8 on POLYLINE and 32 on VERTEX, the R12 flags for a 3D
    // polyline and its vertices.
    EXPECT_EQ(Texte(s),
              "  0\r\nPOLYLINE\r\n  8\r\n0\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n "
              "70\r\n     8\r\n"
              "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n  1.000000\r\n 20\r\n  2.000000\r\n 30\r\n  3.000000\r\n "
              "70\r\n32\r\n"
              "  0\r\nSEQEND\r\n");
}

TEST(Writers, WholeFileReplacesLongerStreamContent) {
    SetHorlogeIGES([] { return std::tm{}; });  // both IGES files carry the same date
    std::unique_ptr<t_3dFilaire> m(Polylines("p", {{{0, 0, 0}, {1, 0, 0}}}));
    t_elt3d_complexe racine;
    racine.ajouter_element(Polylines("q", {{{0, 0, 0}, {1, 0, 0}}}));
    // Cases 0 and 1 are mesh writers and cases 2 and 3 are composite writers. Each one writes once
    // to an empty stream and once to a stream holding 1024 'Z' bytes, more than any output here.
    for (int format = 0; format < 4; ++format) {
        tv::MemoryStream empty, full;
        const std::string old(1024, 'Z');
        full.WriteBuffer(old.data(), old.size());
        // A fresh curve list is made for each pass, so the two IGES writes start from the same
        // input.
        t_liste_polygone_3d curves;
        const auto write = [&](tv::Stream& s) {
            switch (format) {
                case 0:
                    m->EcrireDXF3D(s, true);
                    break;
                case 1:
                    m->EcrireDAT3D(s, true);
                    break;
                case 2:
                    racine.EcrireIGS3D(s, true, curves, "f.igs");
                    break;
                default:
                    racine.EcrireDXF3D(s, true);
                    break;
            }
        };
        write(empty);
        write(full);
        // Equal output, with no run of Z left over, shows the stream is replaced as a whole rather
        // than having only its start overwritten.
        EXPECT_EQ(Texte(full), Texte(empty)) << format;
        EXPECT_EQ(Texte(full).find("ZZ"), std::string::npos) << format << Texte(full);
    }
    // Clears the fixed clock set at the start, so later tests do not inherit a zeroed date.
    SetHorlogeIGES(nullptr);
}

TEST(Writers, NonFiniteCoordinatesAreRefused) {
    std::unique_ptr<t_3dFilaire> m(
        Polylines("Bad mast", {{{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}}}));
    t_elt3d_complexe racine;
    racine.ajouter_element(Polylines("ok", {{{0, 0, 0}, {1, 0, 0}}}));
    racine.ajouter_element(Polylines("nan", {{{std::nanf(""), 0, 0}}}));
    tv::MemoryStream s;
    // The stream is seeded with "old" so the final check can show that no failing writer emitted
    // even part of its output.
    s.WriteBuffer("old", 3);
    try {
        m->EcrireDXF3D(s, true);
        FAIL() << "no error";
    } catch (const tv::NonFiniteCoordinateError& e) {
        // The message names the mesh's identifier, so the user can find the faulty element.
        EXPECT_NE(std::string(e.what()).find("Bad mast"), std::string::npos);
    }
    EXPECT_THROW(m->EcrireDAT3D(s, true), tv::NonFiniteCoordinateError);
    // The composite holds a valid mesh ahead of the NaN one, yet the stream stays "old", so
    // nothing is written before the bad coordinate is found.
    EXPECT_THROW(racine.EcrireDXF3D(s, true), tv::NonFiniteCoordinateError);
    EXPECT_THROW(racine.EcrireDAT3D(s, true), tv::NonFiniteCoordinateError);
    t_liste_polygone_3d curves;
    EXPECT_THROW(racine.EcrireIGS3D(s, true, curves, "x"), tv::NonFiniteCoordinateError);
    EXPECT_EQ(Texte(s), "old");  // the stream is left as it was
}

// The whole R12 file of a composite tree, byte for byte: nested and rotated
// frames, a skipped null child, one-node and empty polylines, a coordinate
// wider than the ten-character field and tiny negative ones.
// Set TV_UPDATE_GOLDEN=1 to rewrite the golden file after a deliberate change.
TEST(DxfR12, GoldenFileOfACompositeTree) {
    t_elt3d_complexe racine;
    racine.set_position(Translation(10, 0, 0));
    auto* under = new t_elt3d_complexe();
    t_mat44 rotation;
    // The inner frame is a rotation about the z axis with parameter 0.5, so the golden also covers
    // rotated, not only translated, frames.
    mat44_rotation_axe({0, 0, 1}, rotation, 0.5f);
    under->set_position(rotation);
    racine.ajouter_element(under);
    racine.ajouter_element(nullptr);
    under->ajouter_element(Polylines("a", {{{0, 0, 0}, {1, 0.5f, 0}, {1, 1, 0.25f}}, {{2, 2, 2}}, {}}));
    t_3dFilaire* b = Polylines("b", {{{-1, -2, -3}, {12345678.0f, 0.1f, -4e-7f}, {0.3f, -0.7f, 1e-3f}}});
    b->set_position(Translation(0, 0, -0.5f));
    racine.ajouter_element(b);
    tv::MemoryStream s;
    racine.EcrireDXF3D(s, true);
    const std::filesystem::path golden = tv::test::TestDataDir() / "scene3d" / "dxf" / "composite_tree.dxf";
    if (std::getenv("TV_UPDATE_GOLDEN") != nullptr) tv::test::WriteFileBytes(golden, Texte(s));
    EXPECT_EQ(Texte(s), tv::test::ReadFileBytes(golden));
}

// python3-ezdxf reads the composite's R12 file: one 3D polyline per mesh
// polyline, with its vertices placed by the frames above it.
TEST(DxfR12, IndependentReaderReadsTheScene) {
    // std::system returns nonzero when python3 or the ezdxf module is missing, and the test is
    // then skipped instead of failing.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-ezdxf not installed";
    t_elt3d_complexe racine;
    racine.set_position(Translation(10, 0, 0));
    auto* under = new t_elt3d_complexe();
    under->set_position(Translation(0, 0, 5));
    racine.ajouter_element(under);
    // Root (10, 0, 0) plus inner (0, 0, 5) moves (0, 0, 0) to (10, 0, 5) and (2, 2, 2) to (12, 2,
    // 7), the first two lists in the script's want.
    under->ajouter_element(Polylines("a", {{{0, 0, 0}, {1, 0.5f, 0}, {1, 1, 0.25f}}, {{2, 2, 2}}}));
    // Mesh b sits directly under the root, so (-1, -2, -3) becomes (9, -2, -3).
    racine.ajouter_element(Polylines("b", {{{-1, -2, -3}, {4, 5, 6}}}));
    tv::test::TempDir dir;
    tv::MemoryStream s;
    racine.EcrireDXF3D(s, true);
    tv::test::WriteFileBytes(dir / "scene.dxf", Texte(s));
    // The script checks the file is R12 (AC1009), that every POLYLINE is a 3D polyline, and that
    // vertex counts and positions match within 1e-6. Any failed assert makes the interpreter exit
    // with a nonzero status.
    tv::test::WriteFileBytes(dir / "check.py", R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
assert d.dxfversion == 'AC1009', d.dxfversion
polys = [e for e in d.modelspace() if e.dxftype() == 'POLYLINE']
assert all(p.is_3d_polyline for p in polys)
got = [[tuple(v.dxf.location) for v in p.vertices] for p in polys]
want = [[(10, 0, 5), (11, 0.5, 5), (11, 1, 5.25)], [(12, 2, 7)], [(9, -2, -3), (14, 5, 6)]]
assert len(got) == len(want), got
for g, w in zip(got, want):
    assert len(g) == len(w), (g, w)
    for a, b in zip(g, w):
        assert all(abs(x - y) < 1e-6 for x, y in zip(a, b)), (a, b)
)");
    const std::string command =
        "/usr/bin/python3 " + (dir / "check.py").string() + " " + (dir / "scene.dxf").string();
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(OldDes, ThreeFilesAndTheSceneLines) {
    tv::test::TempDir dir;
    t_3dFilaire m;
    const int a = m.Allouer_Noeud({1.5f, -0.25f, 0}), b = m.Allouer_Noeud({1, 0, 0}),
              c = m.Allouer_Noeud({0, 1, 0});
    const std::int32_t line[] = {a, b, c};
    m.Allouer_maille(line);
    // Facet rows are (normal index, node index) pairs; this row holds the triangle a-b-c and then
    // the same triangle in reverse order.
    const std::int32_t two[] = {0, a, 0, b, 0, c, 0, c, 0, b, 0, a};
    m.Allouer_facette(two);
    t_fichierTexteDes scene;
    scene.Ouvrir(dir / "scene.des");
    // Writes the nodes, polylines and facets to hull.3dp, hull.3dm and hull.3df beside the given
    // name, and adds lines to the open scene file.
    m.ecrireFichierDES_OLD(scene, (dir / "hull.des").string());
    scene.Fermer();
    // Nodes are tab-separated numbers with 15 significant digits and a four-digit exponent, joined
    // by CRLF with no ending after the last row.
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "hull.3dp"),
              " 1.50000000000000E+0000\t-2.50000000000000E-0001\t 0.00000000000000E+0000\r\n"
              " 1.00000000000000E+0000\t 0.00000000000000E+0000\t 0.00000000000000E+0000\r\n"
              " 0.00000000000000E+0000\t 1.00000000000000E+0000\t 0.00000000000000E+0000");
    // Polyline node indices are written one-based (0, 1, 2 become 1 2 3), while the facet file at
    // the next check stays zero-based and lists node indices only, without normals.
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "hull.3dm"), "1\t2\t3");
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "hull.3df"), "0\t1\t2\r\n2\t1\t0");
    EXPECT_EQ(tv::test::ReadFileBytes(dir / "scene.des"), "[FICHIER\r\n[FICHIER\r\n");
}

}  // namespace
