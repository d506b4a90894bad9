// Writing the DXF drawing model: file layout, reals, colours, names, meshes,
// blocks and insertions, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "geometry/dxf_model.h"
#include "geometry/dxf_writer.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_list_dxf_model.h"
#include "geometry/tests/dxf_test_helpers.h"
#include "testsupport/temp_dir.h"

using tv::test::ReadFileBytes;
using tv::test::TempDir;

namespace {

// Golden files live under the test data directory in geometry/dxf.
std::filesystem::path Golden(const char* name) {
    return tv::test::TestDataDir() / "geometry" / "dxf" / name;
}

// Builds an element of the given kind; the layer defaults to "0".
std::unique_ptr<t_elementDxf2005> Element(t_fonction2005 kind, const std::string& layer = "0") {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = kind;
    e->f_layer = layer;
    return e;
}

// The value after the n-th (0-based) occurrence of a group code line.
std::string ValueOf(const t_liste_lignes& lines, const std::string& code, int n = 0) {
    // Steps over pairs, so only code lines, at even positions, are matched, never values. n counts
    // down matches: with n = 2 the third occurrence's value is returned. "<missing>" makes a
    // failed comparison readable.
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == code && n-- == 0) return lines[i + 1];
    return "<missing>";
}

// Counts whole lines equal to the value, whether codes or values.
long Occurrences(const t_liste_lignes& lines, const std::string& value) {
    return std::count(lines.begin(), lines.end(), value);
}

// The lines from the ENTITIES section on.
t_liste_lignes Entities(const t_liste_lignes& lines) {
    // The first line equal to "ENTITIES" is the section name; the lines after it start the
    // section. Without one, the result is empty.
    const auto at = std::find(lines.begin(), lines.end(), "ENTITIES");
    return at == lines.end() ? t_liste_lignes{} : t_liste_lignes(at + 1, lines.end());
}

t_liste_lignes Write(const t_fichierDxf2005& dxf, bool blocks, int precision, bool force) {
    t_liste_lignes lines;
    dxf.SaveToDXFStringList(lines, blocks, precision, force);
    return lines;
}

}  // namespace

// Both empty layouts, without and with blocks, must match their golden files byte for byte.
TEST(DxfWriter, EmptyDrawingMatchesGoldenFiles) {
    TempDir dir;
    t_fichierDxf2005 dxf;
    dxf.SaveToDXFFile((dir / "plain.dxf").string(), false, 6, false);
    EXPECT_EQ(ReadFileBytes(dir / "plain.dxf"), ReadFileBytes(Golden("empty_plain.dxf")));
    dxf.SaveToDXFFile((dir / "blocks.dxf").string(), true, 6, false);
    EXPECT_EQ(ReadFileBytes(dir / "blocks.dxf"), ReadFileBytes(Golden("empty_blocks.dxf")));
}

TEST(DxfWriter, RealsAreCappedByMagnitudeUnlessForced) {
    t_fichierDxf2005 dxf;
    auto line = Element(F_LINE2005);
    line->f_pt1 = {1.5f, 12.25f, 12345.25f};
    dxf.blocDefaut().ajouter(std::move(line));
    const auto capped = Write(dxf, false, 6, false);
    // The extents come first; the entity's own groups follow.
    EXPECT_EQ(ValueOf(capped, " 10", 2), "1.500000");
    EXPECT_EQ(ValueOf(capped, " 20", 2), "12.250");
    EXPECT_EQ(ValueOf(capped, " 30", 2), "12345");
    const auto forced = Write(dxf, false, 6, true);
    EXPECT_EQ(ValueOf(forced, " 10", 2), "1.500000");
    EXPECT_EQ(ValueOf(forced, " 20", 2), "12.250000");
    EXPECT_EQ(ValueOf(forced, " 30", 2), "12345.250000");
    // $DWGCODEPAGE is the first HEADER variable and $EXTMIN the second.
    EXPECT_EQ(ValueOf(forced, "  9", 0), "$DWGCODEPAGE");
    EXPECT_EQ(ValueOf(forced, "  9", 1), "$EXTMIN");
    EXPECT_EQ(ValueOf(forced, " 30", 1), "12345.250000");  // $EXTMAX z
}

TEST(DxfWriter, ColourNumbersAndCleanNames) {
    const struct {
        t_coulRGB colour;
        const char* number;
    } colours[] = {{{0, 0, 0}, "250"}, {{255, 255, 255}, "255"}, {{255, 0, 0}, "1"}, {{0, 0, 255}, "5"}};
    for (const auto& c : colours) {
        t_fichierDxf2005 dxf;
        auto point = Element(F_POINT2005);
        point->f_color = c.colour;
        dxf.blocDefaut().ajouter(std::move(point));
        // Only the entities are searched, so colour numbers of table entries do not count.
        EXPECT_EQ(ValueOf(Entities(Write(dxf, false, 6, false)), " 62"), c.number);
    }
    const struct {
        const char* name;
        const char* clean;
    } names[] = {{"my/blk:1", "my_blk_1"}, {"a b", "a_b"}, {"<>/\\\":;?*|='", "____________"}, {"ok", "ok"}};
    for (const auto& n : names) EXPECT_EQ(NettoyerNomDXF(n.name, true), n.clean) << n.name;
    EXPECT_EQ(NettoyerNomDXF("a:b c", false), "a b c");

    t_fichierDxf2005 dxf;
    auto inst = std::make_unique<t_instanceBloc>(true);
    auto bloc = std::make_unique<t_blocDxf2005>();
    // Both ends have spaces, and the count of 3 below needs them trimmed, or the written name
    // would not equal "my_blk_1".
    bloc->f_identificateur = " my/blk:1 ";
    bloc->f_layer = "a b";
    // The block is owned by the instance in f_listeBloc once moved. Moving the unique_ptr leaves
    // the block where it is, so b still points to it for the insertion.
    t_blocDxf2005* b = bloc.get();
    inst->setBloc(std::move(bloc));
    dxf.f_listeBloc.Ajouter(std::move(inst));
    auto ins = std::make_unique<t_instanceBloc>(false);
    ins->setBloc(b);
    ins->f_rotation = 30.0f;
    dxf.f_listeInstanceBloc.Ajouter(std::move(ins));
    const auto lines = Write(dxf, true, 6, false);
    EXPECT_EQ(Occurrences(lines, "my_blk_1"), 3);  // 2 and 3 of the block, 2 of the insertion
    EXPECT_EQ(Occurrences(lines, "a_b"), 2);       // the block's layer, at BLOCK and ENDBLK
    // An insertion's rotation keeps 3 decimals unforced and 10 when forced.
    EXPECT_EQ(ValueOf(lines, " 50"), "30.000");
    EXPECT_EQ(ValueOf(Write(dxf, true, 6, true), " 50"), "30.0000000000");
}

TEST(DxfWriter, CurvesInsertionsAndBlockPlacementAreWritten) {
    t_fichierDxf2005 dxf;
    // World centre (-1, 2, 0), start (-4, 2, 0), end (-1, 5, 0), extrusion (0, 0, -1). The DXF
    // arbitrary axis rule gives object x = -world x and y = world y, so the centre is (1, 2), the
    // start (4, 2) and the end (1, 5). The radius is then 3, the start angle 0 and the end angle
    // 90.
    auto arc = Element(F_ARC2005, "arcs");
    arc->f_pt1 = {-1, 2, 0};
    arc->f_pt2 = {-4, 2, 0};
    arc->f_pt3 = {-1, 5, 0};
    arc->f_pt4 = {0, 0, -1};
    dxf.blocDefaut().ajouter(std::move(arc));
    auto inst = std::make_unique<t_instanceBloc>(true);
    auto bloc = std::make_unique<t_blocDxf2005>();
    bloc->f_identificateur = "B";
    bloc->f_BasePoint = {1, 0, 0};
    auto nested = Element(F_INSTANCEBLOC2005, "inner");
    nested->f_instanceBloc = std::make_unique<t_instanceBloc>(false);
    // This insertion has no block, only a name, and the name is written as it is.
    nested->f_instanceBlocName = "Missing";
    bloc->ajouter(std::move(nested));
    t_blocDxf2005* b = bloc.get();
    inst->setBloc(std::move(bloc));
    dxf.f_listeBloc.Ajouter(std::move(inst));
    auto ins = std::make_unique<t_instanceBloc>(false);
    ins->setBloc(b);
    ins->f_layer = "place";
    ins->f_echelle = {2, 3, 4};
    ins->f_instanceExtrusionDir = {0, 0, -1};
    ins->f_instanceExtrusionDirDefined = true;
    dxf.f_listeInstanceBloc.Ajouter(std::move(ins));
    // Has neither block nor name. It is left out and counted in skippedInsertions.
    dxf.f_listeInstanceBloc.Ajouter(std::make_unique<t_instanceBloc>(false));  // no block

    t_liste_lignes lines;
    tv::DxfWriteReport report;
    dxf.SaveToDXFStringList(lines, true, 6, true, &report);
    EXPECT_EQ(report.skippedInsertions, 1);
    // The index of the first line equal to v, or lines.size() when there is none.
    const auto at = [&](const std::string& v) {
        return std::find(lines.begin(), lines.end(), v) - lines.begin();
    };
    // The arc in object coordinates of its extrusion (0, 0, -1): centre (1, 2).
    const auto arcAt = at("ARC");
    ASSERT_LT(arcAt, static_cast<long>(lines.size()));
    // A window from the code line before "ARC" through the arc's groups, so ValueOf cannot pick up
    // the 10 groups of the header.
    const t_liste_lignes arcLines(lines.begin() + arcAt - 1, lines.begin() + arcAt + 24);
    EXPECT_EQ(ValueOf(arcLines, " 10"), "1.000000");
    EXPECT_EQ(ValueOf(arcLines, " 40"), "3.000000");
    EXPECT_EQ(ValueOf(arcLines, " 50"), "0.000000");
    EXPECT_EQ(ValueOf(arcLines, " 51"), "90.000000");
    EXPECT_EQ(ValueOf(arcLines, "230"), "-1.000000");
    // The block's base point, the nested insertion by name, the placement.
    EXPECT_EQ(lines[static_cast<std::size_t>(at("B") + 4)], "1.0000000000");
    EXPECT_NE(at("Missing"), static_cast<long>(lines.size()));
    // The nested insertion and the placed one; the blockless one is absent.
    EXPECT_EQ(Occurrences(lines, "INSERT"), 2);
    EXPECT_EQ(Occurrences(lines, "place"), 1);
    // The placement's z scale of 4 is its only real written as that value.
    EXPECT_EQ(Occurrences(lines, "4.0000000000"), 1);  // z scale
    // The default block's entities are model-space entities.
    EXPECT_GT(arcAt, at("ENTITIES"));
}

TEST(DxfWriter, PolylinesMeshesAndLargeMeshes) {
    t_fichierDxf2005 dxf;
    auto mesh = Element(F_POLYLINE2005, "m");
    mesh->f_listePoint = std::make_unique<t_liste_vect3>();
    mesh->f_listeFacette = std::make_unique<t_liste_facette>();
    // 32765 points, and as many triangles that each wrap around to the first points.
    for (int i = 0; i < 32765; ++i) mesh->f_listePoint->ajouter({float(i), 0, 0});
    for (int i = 0; i < 32765; ++i) mesh->f_listeFacette->ajouter({i, (i + 1) % 32765, (i + 2) % 32765, -1});
    t_elementDxf2005* m = mesh.get();
    dxf.blocDefaut().ajouter(std::move(mesh));
    // At this size the whole mesh is one polyface POLYLINE with one face record per facet, and
    // group 71 holds the vertex count.
    auto lines = Write(dxf, false, 3, false);
    EXPECT_EQ(Occurrences(lines, "POLYLINE"), 1);
    EXPECT_EQ(Occurrences(lines, "AcDbFaceRecord"), 32765);
    EXPECT_EQ(ValueOf(lines, " 71"), "32765");
    EXPECT_EQ(Occurrences(lines, "3DFACE"), 0);
    // One more facet, with four indices, makes 32766 facets, and the mesh is then written as one
    // 3DFACE per facet and no POLYLINE.
    m->f_listeFacette->ajouter({0, 1, 2, 3});
    lines = Write(dxf, false, 3, false);
    EXPECT_EQ(Occurrences(lines, "3DFACE"), 32766);
    EXPECT_EQ(Occurrences(lines, "POLYLINE"), 0);
    // A triangle repeats its first corner as the fourth.
    const auto first = std::find(lines.begin(), lines.end(), "3DFACE") - lines.begin();
    // The first 3DFACE is facet {0, 1, 2, -1}. Its fourth corner, group 13, repeats point 0, whose
    // x is 0.000 at precision 3.
    EXPECT_EQ(lines[static_cast<std::size_t>(first + 25)], " 13");
    EXPECT_EQ(lines[static_cast<std::size_t>(first + 26)], "0.000");

    t_fichierDxf2005 small;
    // One point without facets is written as a 3D polyline: flag 70 is 8, with one VERTEX and a
    // SEQEND, and only the end of the section and the file follow it.
    auto poly = Element(F_POLYLINE2005, "p");
    poly->f_listePoint = std::make_unique<t_liste_vect3>();
    poly->f_listePoint->ajouter({1, 2, 3});
    small.blocDefaut().ajouter(std::move(poly));
    lines = Write(small, false, 6, false);
    EXPECT_EQ(ValueOf(Entities(lines), "100"), "AcDb3dPolyline");
    EXPECT_EQ(ValueOf(Entities(lines), " 70"), "  8");
    EXPECT_EQ(Occurrences(lines, "VERTEX"), 1);
    EXPECT_EQ(lines[lines.size() - 5], "SEQEND");
}

TEST(DxfWriter, NonFiniteCoordinateWritesNothing) {
    TempDir dir;
    const auto file = dir / "out.dxf";
    tv::test::WriteFileBytes(file, "before");
    t_fichierDxf2005 dxf;
    auto line = Element(F_LINE2005, "stays");
    // A NaN in a line's second point must abort the write.
    line->f_pt2 = {0, std::numeric_limits<float>::quiet_NaN(), 0};
    dxf.blocDefaut().ajouter(std::move(line));
    try {
        dxf.SaveToDXFFile(file.string(), false, 6, false);
        ADD_FAILURE() << "no error";
    } catch (const tv::NonFiniteCoordinateError& e) {
        // The error names the element's layer.
        EXPECT_NE(std::string(e.what()).find("stays"), std::string::npos) << e.what();
    }
    // The existing file keeps its bytes, so nothing was written.
    EXPECT_EQ(ReadFileBytes(file), "before");
    // A path in a missing directory throws when the file is created.
    EXPECT_THROW(
        t_fichierDxf2005().SaveToDXFFile((dir / "no" / "such" / "dir.dxf").string(), false, 6, false),
        EFCreateError);
}

TEST(DxfWriter, TablesWithHandles) {
    t_liste_lignes lines;
    const t_liste_lignes names{"Mast"};
    // Tables with handles and one extra block name. The counts pin the layout: the block name
    // appears once, and the first 105 handle is "27".
    EcrireTablesDXF(lines, true, &names);
    EXPECT_EQ(Occurrences(lines, "TABLES"), 2);
    EXPECT_EQ(Occurrences(lines, "*MODEL_SPACE"), 1);
    EXPECT_EQ(Occurrences(lines, "Mast"), 1);
    EXPECT_EQ(Occurrences(lines, "ENDTAB"), 9 + 8);
    EXPECT_EQ(ValueOf(lines, "105"), "27");
    t_liste_lignes blocks;
    // Without handles, the spaces blocks carry no 30 groups and name $PAPER_SPACE twice.
    EcrireBlocsEspacesDXF(blocks, false);
    EXPECT_EQ(Occurrences(blocks, " 30"), 0);
    EXPECT_EQ(Occurrences(blocks, "$PAPER_SPACE"), 2);
}

TEST(DxfWriter, PolygonListExportThroughTheModel) {
    TempDir dir;
    t_liste_polygone_3d list;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<t_polygone_3d>();
        p->ajouter({float(i), 0, 0});
        p->ajouter({float(i), 1, 0.5f});
        list.Ajouter(std::move(p));
    }
    // Writes the list through the model with precision 4, reads it back and returns each element's
    // layer in order.
    const auto layersOf = [&](bool byIndex, const std::vector<std::string>* names) {
        SaveToDXFFile(list, (dir / "l.dxf").string(), byIndex, 4, names);
        t_fichierDxf2005 back;
        EXPECT_TRUE(back.LireDXFFromFile((dir / "l.dxf").string()));
        std::vector<std::string> layers;
        for (const auto& e : back.blocDefaut().elements()) layers.push_back(e->f_layer);
        return layers;
    };
    // By index, each polygon gets its index as its layer; otherwise every layer is "0". Given
    // names replace only the leading layers, and the rest fall back to index or "0".
    EXPECT_EQ(layersOf(true, nullptr), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(layersOf(false, nullptr), (std::vector<std::string>{"0", "0", "0"}));
    const std::vector<std::string> one{"luff"};
    EXPECT_EQ(layersOf(true, &one), (std::vector<std::string>{"luff", "1", "2"}));
    EXPECT_EQ(layersOf(false, &one), (std::vector<std::string>{"luff", "0", "0"}));
    // Exporting leaves the list and its points unchanged.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[2]->points(), (std::vector<t_vect3>{{2, 0, 0}, {2, 1, 0.5f}}));
    const std::string text = ReadFileBytes(dir / "l.dxf");
    EXPECT_NE(text.find("$EXTMAX\r\n 10\r\n2.0000\r\n 20\r\n1.0000\r\n 30\r\n0.5000\r\n"), std::string::npos);
}

TEST(DxfWriter, TheDrawingsLayersAndByLayerColoursAreKept) {
    using tv::test::DxfPairs;
    using tv::test::DxfSection;
    using tv::test::operator+;
    // HIDDEN has the negative colour -5, which marks a layer that is off. Red has colour 1, and
    // "8" has colour 3 and is also the name of a standard layer. The entities use a lower-case
    // layer name, by-layer colours, an own colour, a negative own colour and a layer the table
    // lacks.
    const auto lines = DxfSection("TABLES", DxfPairs({{0, "TABLE"},
                                                      {2, "LAYER"},
                                                      {0, "LAYER"},
                                                      {2, "HIDDEN"},
                                                      {62, "-5"},
                                                      {0, "LAYER"},
                                                      {2, "Red"},
                                                      {62, "1"},
                                                      {0, "LAYER"},
                                                      {2, "8"},
                                                      {62, "3"},
                                                      {0, "ENDTAB"}})) +
                       DxfSection("ENTITIES", DxfPairs({{0, "LINE"},
                                                        {8, "hidden"},
                                                        {0, "LINE"},
                                                        {8, "Red"},
                                                        {62, "1"},
                                                        {0, "POINT"},
                                                        {8, "Red"},
                                                        {62, "-3"},
                                                        {0, "POINT"},
                                                        {8, "Red"},
                                                        {0, "POINT"},
                                                        {8, "nowhere"}}));
    t_fichierDxf2005 dxf;
    ASSERT_TRUE(dxf.LireDXFFromStringList(&lines));
    // A colour changed after reading is the element's own.
    dxf.blocDefaut().get_elementDxf2005(3)->f_color = {0, 255, 0};
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks);
        const auto written = Write(dxf, blocks, 6, false);
        // The drawing's layers, then the standard ones it lacks ("8" it has).
        EXPECT_EQ(Occurrences(written, "LAYER"), 1 + 7);  // the table, then its entries
        const auto layerAt = std::find(written.begin(), written.end(), "HIDDEN") - written.begin();
        // The negative colour keeps its sign and is padded to width 6.
        EXPECT_EQ(written[static_cast<std::size_t>(layerAt + 4)], "    -5");
        EXPECT_EQ(Occurrences(written, "19"), 1);
        const auto entities = Entities(written);
        // The line on "hidden" matches HIDDEN and is written by layer, so visibility follows the
        // layer that is off.
        EXPECT_EQ(ValueOf(entities, " 62", 0), "256");  // by layer, layer off
        EXPECT_EQ(ValueOf(entities, " 62", 1), "1");    // its own colour
        EXPECT_EQ(ValueOf(entities, " 62", 2), "-3");   // hidden by its own colour
        EXPECT_EQ(ValueOf(entities, " 62", 3), "3");    // changed after reading
        EXPECT_EQ(ValueOf(entities, " 62", 4), "250");  // a layer the table lacks: black

        t_fichierDxf2005 back;
        ASSERT_TRUE(back.LireDXFFromStringList(&written));
        ASSERT_EQ(back.blocDefaut().Count(), 5);
        for (std::int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(back.blocDefaut().get_elementDxf2005(i)->f_visible,
                      dxf.blocDefaut().get_elementDxf2005(i)->f_visible)
                << i;
            EXPECT_EQ(back.blocDefaut().get_elementDxf2005(i)->f_color,
                      dxf.blocDefaut().get_elementDxf2005(i)->f_color)
                << i;
        }
        // Layer order is kept: the drawing's layers first, then the standard ones that were added.
        EXPECT_EQ(back.f_liste_Layers,
                  (std::vector<std::string>{"HIDDEN", "Red", "8", "0", "1", "19", "11"}));
    }
}
