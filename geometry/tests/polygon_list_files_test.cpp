// Polygon-list files: DXF export (golden, independent reader), Tecplot, XYZ
// output and XYZ input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "foundation/errors.h"
#include "geometry/polygon_3d_searches.h"
#include "geometry/polygon_list_dxf.h"
#include "geometry/polygon_list_tecplot_xyz.h"
#include "testsupport/temp_dir.h"

using tv::test::ReadFileBytes;
using tv::test::TempDir;

namespace {

// Golden files sit under the geometry folder of the test data directory; the 3D DXF export below
// must match one byte for byte.
std::filesystem::path Golden(const char* name) {
    return tv::test::TestDataDir() / "geometry" / name;
}

// Builds a heap 3D polygon from the points in order; the unique_ptr is handed to the list's
// Ajouter.
std::unique_ptr<t_polygone_3d> Poly3(std::vector<t_vect3> pts) {
    auto p = std::make_unique<t_polygone_3d>();
    for (const auto& v : pts) p->ajouter(v);
    return p;
}

std::unique_ptr<t_polygone_2d> Poly2(std::vector<t_vect2> pts) {
    auto p = std::make_unique<t_polygone_2d>();
    for (const auto& v : pts) p->Ajouter(v);
    return p;
}

// Three polygons of 2, 3 and 1 points at indices 0 to 2, so their default layers are the base name
// plus the index. The fractional values such as -12.25 and 9.125 show up in the fixed-point
// coordinate text.
t_liste_polygone_3d Sample3D() {
    t_liste_polygone_3d list;
    list.Ajouter(Poly3({{0, 0, 0}, {1.5f, -12.25f, 3}}));
    list.Ajouter(Poly3({{1, 2, 3}, {4, 5, 6}, {7, 8, 9.125f}}));
    list.Ajouter(Poly3({{-0.5f, 0.25f, 100}}));
    return list;
}

}  // namespace

// Block mode with base name "test" and one colour. The colour applies only to polygon 0 because
// the colour list has a single entry.
TEST(PolygonListDxf, Export3DMatchesGoldenAndIndependentReader) {
    TempDir dir;
    const auto file = dir / "stripes.dxf";
    t_liste_CoulRGB colours;
    colours.ajouter(CreerCoulRGB(255, 0, 0));
    EcrireDansFichierDXF(Sample3D(), file.string(), true, "test", true, nullptr, 6, &colours);
    const std::string text = ReadFileBytes(file);
    EXPECT_EQ(text, ReadFileBytes(Golden("polys_block.dxf")));
    EXPECT_NE(text.find("  2\r\npolys_test\r\n"), std::string::npos);
    EXPECT_NE(text.find("  8\r\ntest2\r\n"), std::string::npos);
    // "  8\r\ntest0\r\n" is 12 characters long. The colour group therefore starts right after
    // polygon 0's layer group, and red is written as index 1.
    EXPECT_EQ(text.find(" 62\r\n1\r\n"), text.find("  8\r\ntest0\r\n") + 12);
    // The coloured first polygon: its POLYLINE and two VERTEX entities only.
    std::size_t colourGroups = 0;
    // Each search restarts one byte past the last hit, so every " 62" group is counted once.
    for (std::size_t at = text.find(" 62\r\n"); at != std::string::npos; at = text.find(" 62\r\n", at + 1))
        ++colourGroups;
    // The 3 groups are polygon 0's POLYLINE plus one group for each of its two VERTEX entities.
    EXPECT_EQ(colourGroups, 3u);

    // The checks above still count when the external reader is missing; only the ezdxf check is
    // skipped.
    if (!std::filesystem::exists("/usr/bin/python3") ||
        std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-ezdxf not installed";
    // The independent reader must find three entities in block "polys_test" and exactly one entity
    // in modelspace. Otherwise the script exits with 1.
    const std::string cmd =
        "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
        "b=d.blocks.get('polys_test'); "
        "sys.exit(0 if len(b)==3 and len(d.modelspace())==1 else 1)\" " +
        file.string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST(PolygonListDxf, LayersColoursAndEntityKinds) {
    t_liste_polygone_3d list = Sample3D();
    // The empty polygon at index 3 writes nothing, but the next polygon still gets layer test4,
    // not test3.
    list.Ajouter(Poly3({}));  // skipped, numbering kept
    list.Ajouter(Poly3({{1, 1, 1}}));
    // Only indices 0 and 1 take names from this vector; later polygons fall back to "test" plus
    // their index.
    const std::vector<std::string> layers{"luff", "forestay"};
    // No block mode, so there is no INSERT. A null colour list means no " 62" group is written at
    // all.
    const std::string text = tv::DxfText3D(list, false, "test", true, &layers, 6, nullptr);
    EXPECT_EQ(text.find("INSERT"), std::string::npos);
    EXPECT_EQ(text.find(" 62"), std::string::npos);
    EXPECT_NE(text.find("  8\r\nluff\r\n"), std::string::npos);
    EXPECT_NE(text.find("  8\r\ntest2\r\n"), std::string::npos);
    EXPECT_EQ(text.find("  8\r\ntest3\r\n"), std::string::npos);
    EXPECT_NE(text.find("  8\r\ntest4\r\n"), std::string::npos);
    // Fixed point with the given number of decimals, right-aligned in 10 characters. A value
    // needing more, such as 123456789.000 (13 characters), widens the field instead of being cut.
    EXPECT_EQ(tv::DxfCoordinate(1.5, 6), "  1.500000");
    EXPECT_EQ(tv::DxfCoordinate(-12.25, 6), "-12.250000");
    EXPECT_EQ(tv::DxfCoordinate(123456789.0, 3), "123456789.000");
}

TEST(PolygonListDxf, ScientificFormForNegativePrecisionAndHugeValues) {
    // Sign or space, one digit, ".", one digit, "E", sign, four exponent digits.
    struct Case {
        double value;
        int precision;
        const char* want;
    };
    // A negative precision always gives the scientific form. Above 1e35 in magnitude the
    // scientific form is used whatever the precision. 9.96 rounds its mantissa up to 10, which
    // carries into the exponent as 1.0E+0001.
    const Case cases[] = {
        {1.5, -1, " 1.5E+0000"},    {-1234.5, -1, "-1.2E+0003"}, {0.00015, -1, " 1.5E-0004"},
        {0.0, -1, " 0.0E+0000"},    {9.96, -1, " 1.0E+0001"},    {2e36, 6, " 2.0E+0036"},
        {-3.5e37, 2, "-3.5E+0037"}, {1e35, -3, " 1.0E+0035"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tv::DxfCoordinate(c.value, c.precision), c.want) << c.value << " " << c.precision;
        // Every scientific string, whatever its sign or exponent, is exactly 10 characters.
        EXPECT_EQ(std::string(c.want).size(), 10u);
    }
    // 1e35 itself is not above the limit: still fixed point.
    EXPECT_EQ(tv::DxfCoordinate(1e35, 0).find('E'), std::string::npos);

    // In a written file the huge coordinate takes the scientific form and its
    // neighbours keep the fixed one.
    t_liste_polygone_3d list;
    // 2e36f is still finite as a float. Only the x coordinate crosses the 1e35 limit, while y =
    // 1.5 and z = 0 keep fixed point.
    list.Ajouter(Poly3({{2e36f, 1.5f, 0}, {0, 0, 0}}));
    const std::string text = tv::DxfText3D(list, false, "test", true, nullptr, 6, nullptr);
    // Group codes 10, 20 and 30 carry x, y and z in turn.
    EXPECT_NE(text.find(" 10\r\n 2.0E+0036\r\n 20\r\n  1.500000\r\n"), std::string::npos);
    const std::string sci = tv::DxfText3D(list, false, "test", true, nullptr, -1, nullptr);
    EXPECT_NE(sci.find(" 20\r\n 1.5E+0000\r\n 30\r\n 0.0E+0000\r\n"), std::string::npos);
}

// The file already holds "old". A non-finite coordinate must raise before the file is opened for
// writing, so its contents survive.
TEST(PolygonListDxf, NonFiniteCoordinateIsRefusedBeforeWriting) {
    TempDir dir;
    const auto file = dir / "bad.dxf";
    tv::test::WriteFileBytes(file, "old");
    // Both NaN and infinity are tried, each through the 3D DXF, 2D DXF and XYZ writers.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        t_liste_polygone_3d list = Sample3D();
        list.Ajouter(Poly3({{0, bad, 0}}));
        EXPECT_THROW(EcrireDansFichierDXF(list, file.string(), true, "test", true, nullptr, 6, nullptr),
                     tv::NonFiniteCoordinateError);
        t_liste_polygone_2d flat;
        flat.Ajouter(Poly2({{bad, 0}}));
        EXPECT_THROW(EcrireDansFichierDXF(flat, file.string(), 6, nullptr), tv::NonFiniteCoordinateError);
        EXPECT_THROW(SaveToXYZFile(flat, file.string()), tv::NonFiniteCoordinateError);
    }
    // After all six throws the file is untouched.
    EXPECT_EQ(ReadFileBytes(file), "old");
}

TEST(PolygonListDxf, Export2DLayersAndVertexLayer) {
    t_liste_polygone_2d list;
    for (int i = 0; i < 4; ++i) list.Ajouter(Poly2({{float(i), 1}}));
    // Suffix entry i is appended to "test" plus i, so index 3 gives test3A. Vertices go on the
    // bare base layer "test". With precision 3, x and y are fixed width 10, while z is always the
    // long scientific zero.
    const std::vector<std::string> suffixes{"", "", "", "A"};
    const std::string text = tv::DxfText2D(list, 3, &suffixes);
    EXPECT_NE(text.find("  8\r\ntest3A\r\n"), std::string::npos);
    EXPECT_NE(text.find("VERTEX\r\n  8\r\ntest\r\n 10\r\n     3.000\r\n 20\r\n     1.000\r\n 30\r\n "
                        "0.00000000000000E+0000\r\n"),
              std::string::npos);
}

TEST(PolygonListTecplot, ZonesNodesAndParameters) {
    t_liste_polygone_2d flat;
    flat.Ajouter(Poly2({{1, 2}}));
    flat.Ajouter(Poly2({}));
    t_liste_vect7 params;
    params.ajouter(t_vect7{1, 2, 3, 4, 5, 6, 7});
    // With mode 1 and a parameter list, each planar polygon becomes a zone of three nodes and one
    // triangle, with its first point repeated. An empty polygon gives a zero node. The single
    // parameter row is appended to every node of every zone, and the connectivity lists the nodes
    // in reverse order.
    const auto lines = tv::TecplotLines(flat, 1, &params, nullptr);
    const std::vector<std::string> expected{"TITLE = \"Multi-poly export\"",
                                            "VARIABLES = \"X\", \"Y\", \"Z\", \"Param1\", \"Param2\", "
                                            "\"Param3\", \"Param4\", \"Param5\", \"Param6\", "
                                            "\"Param7\"",
                                            "ZONE T=\"poly0\", F=FEPOINT, N=3, E=1, ET=TRIANGLE",
                                            "1.0 2.0 0.0 1.0 2.0 3.0 4.0 5.0 6.0 7.0",
                                            "1.0 2.0 0.0 1.0 2.0 3.0 4.0 5.0 6.0 7.0",
                                            "1.0 2.0 0.0 1.0 2.0 3.0 4.0 5.0 6.0 7.0",
                                            "   3   2   1",
                                            "ZONE T=\"poly1\", F=FEPOINT, N=3, E=1, ET=TRIANGLE",
                                            "0.0 0.0 0.0 1.0 2.0 3.0 4.0 5.0 6.0 7.0",
                                            "0.0 0.0 0.0 1.0 2.0 3.0 4.0 5.0 6.0 7.0",
                                            "0.0 0.0 0.0 1.0 2.0 3.0 4.0 5.0 6.0 7.0",
                                            "   3   2   1"};
    EXPECT_EQ(lines, expected);

    t_liste_polygone_3d lines3;
    lines3.Ajouter(Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    lines3.Ajouter(Poly3({{5, 5, 5}}));
    // With mode 0 and no parameters, each polygon is a LINESEG zone. N is the point count and E =
    // N - 1, given as 1-based consecutive node pairs. A one-point polygon has E=0 and no
    // connectivity lines, and the coordinates here print without decimals.
    const auto out = tv::TecplotLines(lines3, 0, nullptr, nullptr);
    const std::vector<std::string> expected3{"TITLE = \"Multi-poly export\"",
                                             "VARIABLES = \"X\", \"Y\", \"Z\"",
                                             "ZONE T=\"poly0\", F=FEPOINT, N=3, E=2, ET=LINESEG",
                                             "0 0 0",
                                             "1 0 0",
                                             "1 1 0",
                                             "   1   2",
                                             "   2   3",
                                             "ZONE T=\"poly1\", F=FEPOINT, N=1, E=0, ET=LINESEG",
                                             "5 5 5"};
    EXPECT_EQ(out, expected3);
}

TEST(PolygonListXyz, RoundTripOfAPlanarList) {
    TempDir dir;
    const auto file = dir / "polys.xyz";
    t_liste_polygone_2d list;
    list.Ajouter(Poly2({{1.12345678f, -2.5f}, {3, 4}}));
    list.Ajouter(Poly2({{1234.5f, 0.001f}}));
    SaveToXYZFile(list, file.string());
    // Fields are tab-separated with 8 decimals, z is "0.0", and lines end in CRLF. 1.12345678f is
    // stored as the float 1.12345684. The first 28 characters are line one, plus 11 for
    // "3.00000000\t", which makes 39.
    EXPECT_EQ(ReadFileBytes(file).substr(0, 39), "1.12345684\t-2.50000000\t0.0\r\n3.00000000\t");
    t_liste_polygone_2d back;
    // The reread points compare exactly equal, so 8 decimals are enough to bring each float back.
    EXPECT_EQ(LoadFromXYZFile(back, file.string()), 0);
    ASSERT_EQ(back.Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(back[i]->points(), list[i]->points());
}

TEST(PolygonListXyz, ReaderSkipsCommentsAndBadLinesAndAcceptsBothLineEnds) {
    t_liste_polygone_2d list;
    // The reader appends after existing entries, which is why the result is 3 polygons rather than
    // 2.
    list.Ajouter(Poly2({{9, 9}}));  // kept: the reader appends
    // The "#" line and the count line "2" add no points. "abc\tdef", "\t7" and "1e400\t1" (out of
    // float range) are dropped. "8\t9\textra" keeps its first two fields. The run of blank lines
    // ends the first polygon without adding an empty one.
    const std::string text =
        "#Nb element\r\n2\r\n1\t2\t0.0\r\n  "
        "3.5\t-4\t0\r\nabc\tdef\r\n\r\n\n5\t6\n\t7\n1e400\t1\n8\t9\textra\n";
    EXPECT_EQ(tv::ReadXYZText(list, text), 5);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1]->points(), (std::vector<t_vect2>{{1, 2}, {3.5f, -4}}));
    EXPECT_EQ(list[2]->points(), (std::vector<t_vect2>{{5, 6}, {8, 9}}));

    std::vector<std::string> strings;
    // The string list begins with the "#Nb element" header and then the polygon count, 3 including
    // the preexisting polygon.
    SaveToStringList(list, strings);
    EXPECT_EQ(strings[0], "#Nb element");
    EXPECT_EQ(strings[1], "3");
    TempDir dir;
    // A missing file raises EFOpenError rather than returning a status.
    EXPECT_THROW(LoadFromXYZFile(list, (dir / "missing.xyz").string()), EFOpenError);
}

TEST(Polygon3dSearches, LimitAtDevelopedLengthAndPositions) {
    auto p = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Cutting at developed length 1.5 keeps the points before it and adds an interpolated end
    // point. A limit of 10, beyond the total of 2, changes nothing. A limit of 0 leaves only the
    // first point.
    LimiterALongueurDev(*p, 1.5f);
    EXPECT_EQ(p->points(), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}}));
    LimiterALongueurDev(*p, 10.0f);
    EXPECT_EQ(p->Count(), 3);
    LimiterALongueurDev(*p, 0.0f);
    EXPECT_EQ(p->points(), (std::vector<t_vect3>{{0, 0, 0}}));

    auto q = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    std::int32_t av = -1;
    // Position 5 lies beyond the developed length 2 between indices 0 and 2. With the flag false
    // it clamps to the last point; with it true it extrapolates along the line to x = 5. Before
    // the start, -1 behaves the same way. At 1.25 the point is interpolated and av becomes 1, the
    // index starting that segment.
    EXPECT_EQ(TrouvePointAPos(*q, 5, 0, 2, av, false), (t_vect3{2, 0, 0}));
    EXPECT_EQ(av, 2);
    EXPECT_EQ(TrouvePointAPos(*q, 5, 0, 2, av, true), (t_vect3{5, 0, 0}));
    EXPECT_EQ(TrouvePointAPos(*q, -1, 0, 2, av, false), (t_vect3{0, 0, 0}));
    EXPECT_EQ(TrouvePointAPos(*q, -1, 0, 2, av, true), (t_vect3{-1, 0, 0}));
    EXPECT_EQ(TrouvePointAPos(*q, 1.25f, 0, 2, av, false), (t_vect3{1.25f, 0, 0}));
    EXPECT_EQ(av, 1);
    EXPECT_EQ(TrouveTgteAtIndice(*q, 1, 100), (t_vect3{2, 0, 0}));
    EXPECT_EQ(vectCorde(*q), (t_vect3{2, 0, 0}));
    // From index 0, the first point at least 1.5 away from the origin is index 2. No point is 15
    // away, which gives -1.
    EXPECT_EQ(trouveIndicePtDistantPt(*q, 0, {0, 0, 0}, 1.5f, true), 2);
    EXPECT_EQ(trouveIndicePtDistantPt(*q, 0, {0, 0, 0}, 15, true), -1);
    EXPECT_FLOAT_EQ(LongueurDiagonaleApprox(*q), 1.0f);
    // An index range of 5 to 6 on a three-point polygon raises EListError.
    EXPECT_THROW(TrouvePointAPos(*q, 0, 5, 6, av, false), EListError);
}

TEST(Polygon3dSearches, LimitByAnotherPolylineCutsOnlyTheEndThirds) {
    std::vector<t_vect3> line;
    for (int k = 0; k <= 9; ++k) line.push_back({float(k), 0, 0});
    // Each limit is a segment crossing the x axis at a given x, raised 0.05 in z. The third
    // argument is the gap tolerance, compared with that 0.05.
    const auto limitAt = [](float x) { return Poly3({{x, -1, 0.05f}, {x, 1, 0.05f}}); };
    auto end = Poly3(line);
    LimiterPolyALimite(*end, *limitAt(7.5f), 0.1f);
    EXPECT_EQ(end->points(), (std::vector<t_vect3>{{0, 0, 0},
                                                   {1, 0, 0},
                                                   {2, 0, 0},
                                                   {3, 0, 0},
                                                   {4, 0, 0},
                                                   {5, 0, 0},
                                                   {6, 0, 0},
                                                   {7, 0, 0},
                                                   {7.5f, 0, 0.05f}}));
    auto start = Poly3(line);
    // x = 1.5 lies in the first third, so the leading points are replaced by the cut point and 9
    // points remain.
    LimiterPolyALimite(*start, *limitAt(1.5f), 0.1f);
    ASSERT_EQ(start->Count(), 9);
    EXPECT_EQ(start->points()[0], (t_vect3{1.5f, 0, 0.05f}));
    EXPECT_EQ(start->points()[1], (t_vect3{2, 0, 0}));
    auto middle = Poly3(line);
    // x = 4.5 lies in the middle third, so nothing is cut even though the lines cross.
    LimiterPolyALimite(*middle, *limitAt(4.5f), 0.1f);
    EXPECT_EQ(middle->points(), line);
    auto far = Poly3(line);
    // The 0.05 z gap exceeds a tolerance of 0.01, so there is no cut.
    LimiterPolyALimite(*far, *limitAt(7.5f), 0.01f);
    EXPECT_EQ(far->points(), line);
}

TEST(PolygonListDxf, LayerNamesGoOutInWindows1252) {
    t_liste_polygone_3d list;
    for (int i = 0; i < 4; ++i) list.Ajouter(Poly3({{float(i), 0, 0}, {float(i), 1, 0}}));
    // The names are given in UTF-8. The expected output shows the first two mapped to single
    // Windows-1252 bytes, tab, CR and LF each turned into a space, and the last name's two
    // characters outside the code page each turned into "_".
    const std::vector<std::string> layers{"leech \xC3\xA9",
                                          "\xE2\x82\xAC"
                                          "uro",
                                          "tab\tx\r\ny", "\xE6\x97\xA5\xE6\x9C\xAC"};
    const std::string text = tv::DxfText3D(list, false, "test", true, &layers, 6, nullptr);
    // No $DWGCODEPAGE: the HEADER stays empty, Windows-1252 being the default.
    EXPECT_EQ(text.rfind("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  0\r\nENDSEC\r\n", 0), 0u);
    // A character outside the code page becomes "_": "?" is no layer name.
    for (const char* layer : {"leech \xE9", "\x80uro", "tab x  y", "__"})
        EXPECT_NE(text.find(std::string("  8\r\n") + layer + "\r\n"), std::string::npos) << layer;
    // The layer name the list is written under, and the block named after it.
    const std::string block = tv::DxfText3D(list, true, "\xC3\xA9t\xC3\xA9", true, nullptr, 6, nullptr);
    // The base layer name is converted as well. The block becomes "polys_" plus the converted
    // name, and polygon 1's layer is that name plus "1".
    EXPECT_NE(block.find("  2\r\npolys_\xE9t\xE9\r\n"), std::string::npos);
    EXPECT_NE(block.find("  8\r\n\xE9t\xE9"
                         "1\r\n"),
              std::string::npos);
    // The suffixes of the planar list.
    t_liste_polygone_2d flat;
    flat.Ajouter(Poly2({{0, 0}, {1, 1}}));
    // The leading space of the suffix is kept and its trailing newline becomes a space.
    const std::vector<std::string> suffixes{" \xC3\xA9\n"};
    EXPECT_NE(tv::DxfText2D(flat, 3, &suffixes).find("  8\r\ntest0 \xE9 \r\n"), std::string::npos);

    if (!std::filesystem::exists("/usr/bin/python3") ||
        std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-ezdxf not installed";
    TempDir dir;
    const auto file = dir / "layers.dxf";
    // The same list is written through the file API so that ezdxf reads real file bytes.
    EcrireDansFichierDXF(list, file.string(), false, "test", true, &layers, 6, nullptr);
    // ezdxf reads each name as given, where the code page holds it.
    const std::string cmd =
        "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
        "sys.stdout.buffer.write('|'.join(e.dxf.layer for e in d.modelspace()).encode('utf-8'))\" " +
        file.string() + " > " + (dir / "layers.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // ezdxf decodes the single bytes back to the original UTF-8 for the first two names. The
    // spaces and underscores read back as written.
    EXPECT_EQ(ReadFileBytes(dir / "layers.txt"),
              "leech \xC3\xA9|\xE2\x82\xAC"
              "uro|tab x  y|__");
}
