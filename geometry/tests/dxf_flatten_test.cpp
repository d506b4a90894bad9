// Flattening a DXF drawing into plain polylines and facets.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/boolean_list.h"
#include "foundation/colour_lists.h"
#include "geometry/dxf_flatten.h"
#include "geometry/polygon_lists.h"
#include "geometry/tests/dxf_test_helpers.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

using tv::test::ObjectNear;

namespace {

using tv::test::DxfLine;

std::unique_ptr<t_elementDxf2005> Point(const t_vect3& p) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POINT2005;
    e->f_pt1 = p;
    return e;
}

// The rotation is in degrees: 90 turns a step of (1, 0) into (0, 1).
std::unique_ptr<t_instanceBloc> Insertion(t_blocDxf2005* bloc, const t_vect3& at, float rotation = 0) {
    auto inst = std::make_unique<t_instanceBloc>(false);
    inst->setBloc(bloc);
    inst->f_translation = at;
    inst->f_rotation = rotation;
    return inst;
}

// A block reference element inserting the block.
std::unique_ptr<t_elementDxf2005> Reference(t_blocDxf2005* bloc, const t_vect3& at, float rotation = 0) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_INSTANCEBLOC2005;
    e->f_instanceBloc = Insertion(bloc, at, rotation);
    return e;
}

}  // namespace

TEST(DxfFlatten, InsertionPlacesTheBasePointOnTheInsertionPoint) {
    t_fichierDxf2005 dxf;
    t_blocDxf2005* b = tv::test::AddDxfBlock(dxf, "B", {1, 0, 0});
    b->ajouter(DxfLine({1, 0, 0}, {2, 0, 0}));
    // The line starts at the block's base point (1, 0, 0), so relative to it the line runs (0,0)
    // to (1,0). Turned 90 degrees this becomes (0,0) to (0,1), and moved to (10, 0, 0) it becomes
    // (10,0) to (10,1).
    dxf.f_listeInstanceBloc.Ajouter(Insertion(b, {10, 0, 0}, 90));
    const auto polys = tv::test::DxfPolylines(dxf);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_TRUE(ObjectNear(polys[0][0], t_vect3{10, 0, 0}, 1e-6));
    EXPECT_TRUE(ObjectNear(polys[0][1], t_vect3{10, 1, 0}, 1e-6));

    t_liste_polygone_2d flat;
    std::vector<std::string> layers;
    // The 2D extraction places the line the same way and reports its layer once per polyline.
    dxf.ExtraireListePolyLines2D(flat, &layers);
    ASSERT_EQ(flat.Count(), 1);
    EXPECT_TRUE(ObjectNear(flat[0]->get_element(1), t_vect2{10, 1}, 1e-6));
    EXPECT_EQ(layers, std::vector<std::string>{"0"});

    // Scale, then rotation, then translation; the extrusion turns the result.
    auto scaled = Insertion(b, {0, 0, 0}, 0);
    scaled->f_echelle = {3, 1, 1};
    scaled->f_instanceExtrusionDir = {0, 0, -1};
    scaled->f_instanceExtrusionDirDefined = true;
    // The instance is replaced in place, so the drawing still has a single insertion.
    dxf.f_listeInstanceBloc.set_instanceBloc(0, std::move(scaled));
    const auto turned = tv::test::DxfPolylines(dxf);
    EXPECT_TRUE(ObjectNear(turned[0][1], t_vect3{-3, 0, 0}, 1e-6));
}

TEST(DxfFlatten, NestedInsertionsAndRecursion) {
    t_fichierDxf2005 dxf;
    t_blocDxf2005* leaf = tv::test::AddDxfBlock(dxf, "Leaf");
    leaf->ajouter(DxfLine({0, 0, 0}, {1, 0, 0}));
    t_blocDxf2005* parent = tv::test::AddDxfBlock(dxf, "Parent");
    parent->ajouter(Reference(leaf, {0, 1, 0}));
    parent->ajouter(Reference(leaf, {0, 2, 0}, 90));  // the same block twice in one parent
    parent->ajouter(Reference(parent, {5, 5, 5}));    // itself: expanded once
    dxf.f_listeInstanceBloc.Ajouter(Insertion(parent, {10, 0, 0}));
    dxf.f_listeInstanceBloc.Ajouter(Insertion(parent, {20, 0, 0}));
    const auto polys = tv::test::DxfPolylines(dxf);
    // Two insertions of Parent times two Leaf references make 4 polylines, so the self-reference
    // adds none.
    ASSERT_EQ(polys.size(), 4u);
    EXPECT_EQ(polys[0], (std::vector<t_vect3>{{10, 1, 0}, {11, 1, 0}}));
    // The second Leaf reference turns (0,0)-(1,0) into (0,0)-(0,1). Moving it by (0, 2) and then
    // (10, 0) ends it at (10, 3).
    EXPECT_TRUE(ObjectNear(polys[1][1], t_vect3{10, 3, 0}, 1e-6));
    EXPECT_EQ(polys[2], (std::vector<t_vect3>{{20, 1, 0}, {21, 1, 0}}));

    t_liste_polygone_2d flat;
    dxf.ExtraireListePolyLines2D(flat, nullptr);
    EXPECT_EQ(flat.Count(), 4);
}

TEST(DxfFlatten, FacetsColoursLayersAndMeshFlags) {
    t_fichierDxf2005 dxf;
    dxf.blocDefaut().ajouter(DxfLine({0, 0, 0}, {1, 0, 0}, "lines"));
    auto mesh = std::make_unique<t_elementDxf2005>();
    mesh->f_fonction = F_POLYLINE2005;
    mesh->f_layer = "mesh";
    mesh->f_color = {255, 0, 0};
    mesh->f_listePoint = std::make_unique<t_liste_vect3>();
    for (const t_vect3& p : {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0}})
        mesh->f_listePoint->ajouter(p);
    mesh->f_listeFacette = std::make_unique<t_liste_facette>();
    mesh->f_listeFacette->ajouter({0, 1, 2, -1});
    dxf.blocDefaut().ajouter(std::move(mesh));
    auto text = std::make_unique<t_elementDxf2005>();
    text->f_fonction = F_TEXT2005;
    dxf.blocDefaut().ajouter(std::move(text));
    auto hidden = DxfLine({5, 5, 5}, {6, 6, 6});
    hidden->f_visible = false;
    dxf.blocDefaut().ajouter(std::move(hidden));
    dxf.blocDefaut().ajouter(Point({7, 7, 7}));

    t_liste_polygone_3d polys;
    std::vector<std::string> layers;
    t_liste_CoulRGB colours, facetColours;
    t_liste_facette facets;
    t_liste_Boolean isMesh;
    dxf.ExtraireListePolyLines3DEtListeFacettes(polys, &layers, &colours, &facets, &facetColours, &isMesh);
    // Only the line, the mesh and the point give polylines; the text and the invisible line give
    // none.
    ASSERT_EQ(polys.Count(), 3);
    // The point gets an empty layer because Point() sets none.
    EXPECT_EQ(layers, (std::vector<std::string>{"lines", "mesh", ""}));
    EXPECT_EQ(colours[1], (t_coulRGB{255, 0, 0}));
    // Facet indices are shifted by the points already emitted: the line's two points turn 0, 1, 2
    // into 2, 3, 4. The -1 is kept unchanged.
    EXPECT_EQ(facets.items(), (std::vector<t_facette>{{2, 3, 4, -1}}));  // after the line's two points
    EXPECT_EQ(facetColours.Count(), 1);
    EXPECT_FALSE(isMesh[0]);
    EXPECT_TRUE(isMesh[1]);
    EXPECT_FALSE(isMesh[2]);
    EXPECT_EQ(polys[2]->points(), (std::vector<t_vect3>{{7, 7, 7}}));

    t_liste_polygone_3d separate;
    t_liste_liste_facette lists;
    // Here each polyline has its own facet list, so the line's list is empty and the mesh keeps
    // indices 0, 1, 2.
    dxf.ExtraireListePolyLines3DEtListeFacettesSepare(separate, nullptr, nullptr, &lists);
    ASSERT_EQ(lists.Count(), 3);
    EXPECT_EQ(lists.get_element(0)->Count(), 0);
    EXPECT_EQ(lists.get_element(1)->items(), (std::vector<t_facette>{{0, 1, 2, -1}}));  // local indices

    t_liste_polygone_2d flat;
    dxf.ExtraireListePolyLines2D(flat, nullptr);
    ASSERT_EQ(flat.Count(), 3);
    // A point becomes a two-point polyline in 2D.
    EXPECT_EQ(flat[2]->Count(), 2);  // a point gives its position twice
}

// Six points are laid out in rows of three. The grid is read h points across and v rows, with each
// quad made of consecutive indices. A row length of 3 gives (0,1,4,3) and (1,2,5,4), and a row
// length of 2 gives (0,1,3,2) and (2,3,5,4). When h times v differs from 6, or there is a single
// row, no facets come out.
TEST(DxfFlatten, PointGridsOfBlocks) {
    const struct {
        int h, v;
        std::vector<t_facette> facets;
    } cases[] = {
        {3, 2, {{0, 1, 4, 3}, {1, 2, 5, 4}}},
        {2, 3, {{0, 1, 3, 2}, {2, 3, 5, 4}}},
        {4, 2, {}},  // eight points asked, six given
        {6, 1, {}},
    };
    for (const auto& c : cases) {
        t_fichierDxf2005 dxf;
        t_blocDxf2005* grid = tv::test::AddDxfBlock(dxf, "Grid", {0, 0, 0});
        // Point k sits at (k mod 3, k / 3, 0).
        for (int k = 0; k < 6; ++k) grid->ajouter(Point({float(k % 3), float(k / 3), 0}));
        grid->ajouter(DxfLine({0, 0, 0}, {1, 1, 1}));
        grid->elements().back()->f_color = {0, 255, 0};
        dxf.f_listeInstanceBloc.Ajouter(Insertion(grid, {0, 0, 10}));
        t_liste_polygone_3d polys;
        t_liste_CoulRGB colours;
        t_liste_liste_facette lists;
        dxf.ExtraireListePolyLines3DEtListeFacettesSepareFromPoints(polys, &colours, &lists, c.h, c.v);
        // The grid's polyline holds only its six points, and the colour reported for it is the
        // line's green.
        ASSERT_EQ(polys.Count(), 2);  // the insertion, then the empty default block
        EXPECT_EQ(polys[0]->Count(), 6);
        // The last grid point, (2, 1, 0), is raised by the insertion's z of 10.
        EXPECT_EQ(polys[0]->get_element(5), (t_vect3{2, 1, 10}));
        EXPECT_EQ(colours[0], (t_coulRGB{0, 255, 0}));
        EXPECT_EQ(lists.get_element(0)->items(), c.facets) << c.h << " x " << c.v;
    }
}

TEST(DxfFlatten, SingleElementThroughAnInsertion) {
    t_fichierDxf2005 dxf;
    t_blocDxf2005* b = tv::test::AddDxfBlock(dxf, "B", {1, 1, 0});
    b->ajouter(DxfLine({1, 1, 0}, {2, 1, 0}));
    const auto inst = Insertion(b, {0, 0, 0}, 180);
    // Relative to the base (1, 1, 0), the line's end is (1, 0). Turned 180 degrees it becomes (-1,
    // 0), with no translation.
    const auto poly = b->get_elementDxf2005(0)->CreatePolyline2dFromElement(*inst);
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(ObjectNear(poly->get_element(1), t_vect2{-1, 0}, 1e-6));
    // A default element, and a text element, give no 2D polyline.
    EXPECT_EQ(t_elementDxf2005().CreatePolyline2dFromElement(t_instanceBloc(false)), nullptr);
    auto text = std::make_unique<t_elementDxf2005>();
    text->f_fonction = F_TEXT2005;
    EXPECT_EQ(text->CreatePolyline2dFromElement(*inst), nullptr);
    // Relative to the base (1, 1), the point (2, 1) is (1, 0). Scaled by 2 it is (2, 0), turned 90
    // degrees it is (0, 2), and moved by (5, 5) it is (5, 7).
    EXPECT_TRUE(
        ObjectNear(TransformerPointInstance2D({2, 1}, {1, 1, 0}, {5, 5, 0}, 90, {2, 2, 2}, false, false),
                   t_vect2{5, 7}, 1e-6));
}

// Drawings a few kilobytes long that ask for more than memory holds or nest
// deeper than any real drawing, as DXF text generated here.
namespace {

// Block i inserts block i + 1 `copies` times; the last block holds `leaf`;
// the ENTITIES section inserts block 0.
void Append(t_liste_lignes& lines, const t_liste_lignes& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// The blocks are named B0 to B(levels - 1). The k-th copy is inserted at x = k, so the leaf block
// is reached copies^(levels - 1) times.
t_liste_lignes NestedBlocks(int levels, int copies, const t_liste_lignes& leaf) {
    using tv::test::DxfPairs;
    using tv::test::operator+;
    t_liste_lignes blocks;
    for (int i = 0; i < levels; ++i) {
        Append(blocks, DxfPairs({{0, "BLOCK"}, {2, "B" + std::to_string(i)}, {10, "0"}, {20, "0"}}));
        if (i + 1 == levels) {
            Append(blocks, leaf);
        } else {
            for (int k = 0; k < copies; ++k)
                Append(blocks,
                       DxfPairs({{0, "INSERT"}, {2, "B" + std::to_string(i + 1)}, {10, std::to_string(k)}}));
        }
        Append(blocks, DxfPairs({{0, "ENDBLK"}}));
    }
    return tv::test::DxfSection("BLOCKS", blocks) +
           tv::test::DxfSection("ENTITIES", DxfPairs({{0, "INSERT"}, {2, "B0"}})) + DxfPairs({{0, "EOF"}});
}

t_liste_lignes PolylineOf(int points) {
    // In the DXF standard, group 66 = 1 says vertices follow, flag 70 = 8 marks a 3D polyline, and
    // vertex flag 32 marks its vertices.
    t_liste_lignes lines = tv::test::DxfPairs({{0, "POLYLINE"}, {66, "1"}, {70, "8"}});
    for (int i = 0; i < points; ++i)
        Append(lines, tv::test::DxfPairs({{0, "VERTEX"}, {70, "32"}, {10, std::to_string(i)}}));
    Append(lines, tv::test::DxfPairs({{0, "SEQEND"}}));
    return lines;
}

}  // namespace

TEST(DxfFlatten, HostileNestingStopsWithAnErrorNamingTheLimit) {
    const auto line = tv::test::DxfPairs({{0, "LINE"}, {11, "1"}});
    const struct {
        const char* name;
        t_liste_lignes lines;
        tv::DxfFlattenLimit limit;
        const char* words;
    } cases[] = {
        // 2^29 insertions of an empty block: the insertions alone pass the budget.
        {"30 blocks each inserting the next twice", NestedBlocks(30, 2, {}), tv::DxfFlattenLimit::Points,
         "more than 20000000 points and insertions"},
        // 2^24 one-point polylines: few points, too many polylines.
        {"one-point polylines doubled 25 times", NestedBlocks(25, 2, PolylineOf(1)),
         tv::DxfFlattenLimit::Polylines, "more than 5000000 polylines"},
        // Each level inserts the next once: no machine-stack recursion, and
        // the 65th level is refused by name.
        {"a chain of 30000 nested blocks", NestedBlocks(30000, 1, line), tv::DxfFlattenLimit::Depth,
         "more than 64 levels deep (block \"B65\")"},
    };
    // Each drawing must read without error, and the refusal must come only when it is flattened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_fichierDxf2005 dxf;
        ASSERT_TRUE(dxf.LireDXFFromStringList(&c.lines));
        // A flatten that returns counts as a failure. Only DxfFlattenError is caught, so any other
        // exception fails the test on its own. The error must give the expected limit, message
        // words and block name.
        const auto expectError = [&](const std::function<void()>& flatten) {
            try {
                flatten();
                ADD_FAILURE() << "no error";
            } catch (const tv::DxfFlattenError& e) {
                EXPECT_EQ(e.limit(), c.limit);
                EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
                EXPECT_FALSE(e.block().empty());
            }
        };
        t_liste_polygone_3d polys;
        t_liste_facette facets;
        expectError([&] {
            dxf.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, &facets, nullptr, nullptr);
        });
        // After the error the output list is still empty, not partly filled.
        EXPECT_EQ(polys.Count(), 0);  // refused before anything is produced
        t_liste_polygone_2d flat;
        expectError([&] { dxf.ExtraireListePolyLines2D(flat, nullptr); });
        EXPECT_EQ(flat.Count(), 0);
        std::int32_t node = 0;
        expectError([&] {
            // Expanding the first instance directly must stop at the same limit.
            dxf.AjouterInstance(*dxf.f_listeInstanceBloc.get_instanceBloc(0), node, polys, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, 0, nullptr);
        });
        t_liste_lignes written;
        // Saving without blocks flattens the drawing, so it must refuse it too.
        expectError([&] { dxf.SaveToDXFStringList(written, false, 6, false); });
    }
}

TEST(DxfFlatten, LimitsCanBeSetAndDeepChainsWithinThemExpand) {
    const auto line = tv::test::DxfPairs({{0, "LINE"}, {11, "1"}});
    t_fichierDxf2005 dxf;
    // 65 levels, 0 to 64, stay within the default depth, so the chain expands to one line.
    const auto lines = NestedBlocks(65, 1, line);  // levels 0 to 64
    ASSERT_TRUE(dxf.LireDXFFromStringList(&lines));
    t_liste_polygone_3d polys;
    dxf.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(polys.Count(), 1);
    // Each level inserts the next at the origin: the line stays where it is.
    EXPECT_EQ(polys[0]->points(), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}}));

    tv::DxfFlattenLimits limits;
    // With a depth limit of 10, the same chain is refused.
    limits.maxDepth = 10;
    dxf.SetFlattenLimits(limits);
    EXPECT_THROW(dxf.ExtraireListePolyLines2D(*std::make_unique<t_liste_polygone_2d>(), nullptr),
                 tv::DxfFlattenError);
    // Every insertion counts: 65 insertions, the default block's and 2 points
    // pass a budget of 67.
    limits = {};
    limits.maxPoints = 67;
    dxf.SetFlattenLimits(limits);
    EXPECT_THROW(dxf.ExtraireListePolyLines2D(*std::make_unique<t_liste_polygone_2d>(), nullptr),
                 tv::DxfFlattenError);
    // 65 insertions, the default block's insertion and 2 points make exactly 68, so 68 is the
    // smallest budget that passes.
    limits.maxPoints = 68;
    dxf.SetFlattenLimits(limits);
    t_liste_polygone_3d again;
    dxf.ExtraireListePolyLines3DEtListeFacettes(again, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(again.Count(), 1);
}
