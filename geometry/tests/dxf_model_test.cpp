// The DXF drawing model: default block, boxes, duplicate vertices, colours,
// scaling, block lookup and removal by layer.
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "geometry/dxf_model.h"
#include "geometry/polygon_3d.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

using tv::test::ObjectNear;

namespace {

using tv::test::DxfLine;

// Builds a polyline element that owns new point and facet lists, filled in the given order, so
// facet indices are positions in pts. It lets supprimerDoublons be tested on an element without a
// drawing.
std::unique_ptr<t_elementDxf2005> Mesh(std::vector<t_vect3> pts, std::vector<t_facette> facets) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POLYLINE2005;
    e->f_listePoint = std::make_unique<t_liste_vect3>();
    for (const auto& p : pts) e->f_listePoint->ajouter(p);
    e->f_listeFacette = std::make_unique<t_liste_facette>();
    for (const auto& f : facets) e->f_listeFacette->ajouter(f);
    return e;
}

// Adds a block definition and returns its block.
t_blocDxf2005* AddBlock(t_fichierDxf2005& dxf, const std::string& name, const std::string& layer = "0") {
    // The instance built with true holds the definition itself, as the default block's holder does
    // in the first test. The raw pointer is taken before the move, and it stays valid only while
    // dxf owns the block.
    auto inst = std::make_unique<t_instanceBloc>(true);
    auto bloc = std::make_unique<t_blocDxf2005>();
    bloc->f_identificateur = name;
    bloc->f_layer = layer;
    t_blocDxf2005* out = bloc.get();
    inst->setBloc(std::move(bloc));
    dxf.f_listeBloc.Ajouter(std::move(inst));
    return out;
}

// An insertion built with false only points at a block that the definition list already owns. It
// goes into f_listeInstanceBloc, the list of top-level insertions, and never into a block.
t_instanceBloc* Insert(t_fichierDxf2005& dxf, t_blocDxf2005* bloc, const std::string& layer = "0") {
    auto inst = std::make_unique<t_instanceBloc>(false);
    inst->setBloc(bloc);
    inst->f_layer = layer;
    t_instanceBloc* out = inst.get();
    dxf.f_listeInstanceBloc.Ajouter(std::move(inst));
    return out;
}

}  // namespace

TEST(DxfModel, NewDrawingHoldsTheDefaultBlockOnly) {
    t_fichierDxf2005 dxf;
    // A new drawing holds exactly one definition, the default block, and no insertions.
    ASSERT_EQ(dxf.f_listeBloc.Count(), 1);
    EXPECT_EQ(dxf.f_listeBloc.get_instanceBloc(0)->f_identificateur, "INST_DEFAULT_BLOC");
    EXPECT_TRUE(dxf.f_listeBloc.get_instanceBloc(0)->isBlocOriginal());
    EXPECT_EQ(dxf.blocDefaut().f_identificateur, "DEFAULT_BLOC");
    EXPECT_EQ(dxf.blocDefaut().f_layer, "0");
    EXPECT_EQ(dxf.f_listeInstanceBloc.Count(), 0);
    // Both corners start at 9 so the test can show that GetRange resets them to the zero vector
    // even when it finds nothing and returns false.
    t_vect3 lo{9, 9, 9}, hi{9, 9, 9};
    EXPECT_FALSE(dxf.GetRange(lo, hi));
    EXPECT_EQ(lo, vect3_nul);
    EXPECT_EQ(hi, vect3_nul);
    // Index 1 is past the only definition. The default block is empty, so removing its element 0
    // also throws.
    EXPECT_THROW(dxf.f_listeBloc.get_instanceBloc(1), EListError);
    EXPECT_THROW(dxf.blocDefaut().supprimer(0), EListError);
}

TEST(DxfModel, BoxesOfElementsBlocksAndDrawing) {
    t_fichierDxf2005 dxf;
    auto text = std::make_unique<t_elementDxf2005>();
    text->f_fonction = F_TEXT2005;
    text->f_pt1 = {5, 5, 5};
    dxf.blocDefaut().ajouter(std::move(text));
    dxf.blocDefaut().ajouter(DxfLine({1, 1, 1}, {2, 2, 2}));
    t_vect3 lo, hi;
    ASSERT_TRUE(dxf.GetRange(lo, hi));
    // The text contributes the origin.
    EXPECT_EQ(lo, (t_vect3{0, 0, 0}));
    // The text's own point (5, 5, 5) is not in the box: the drawing's upper corner comes from the
    // line alone.
    EXPECT_EQ(hi, (t_vect3{2, 2, 2}));

    // Centre (10, 0, 0), point on the circle (11, 0, 0), normal +z: radius 1, so the box runs from
    // x 9 to 11 and from y -1 to 1, flat in z.
    auto circle = std::make_unique<t_elementDxf2005>();
    circle->f_fonction = F_CIRCLE2005;
    circle->f_pt1 = {10, 0, 0};
    circle->f_pt2 = circle->f_pt3 = {11, 0, 0};
    circle->f_pt4 = {0, 0, 1};
    ASSERT_TRUE(circle->GetRange(lo, hi));
    EXPECT_TRUE(ObjectNear(lo, t_vect3{9, -1, 0}, 1e-6));
    EXPECT_TRUE(ObjectNear(hi, t_vect3{11, 1, 0}, 1e-6));

    // Block B is never inserted, yet its circle widens the drawing's box. The upper corner is the
    // maximum per axis: x 11 from the circle, y and z 2 from the line.
    AddBlock(dxf, "B")->ajouter(std::move(circle));
    ASSERT_TRUE(dxf.GetRange(lo, hi));
    EXPECT_TRUE(ObjectNear(hi, t_vect3{11, 2, 2}, 1e-6));
}

TEST(DxfModel, DuplicateVerticesAndFacetRenumbering) {
    const struct {
        const char* name;
        std::vector<t_vect3> pts;
        std::vector<t_facette> facets;
        int points;
        std::vector<t_facette> expected;
    } cases[] = {
        {"triangle collapses", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {{0, 1, 2, -1}}, 2, {}},
        {"quadrilateral stays", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {{0, 1, 2, 1}}, 2, {{0, 1, 0, 1}}},
        {"later indices move down",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {{0, 2, 3, -1}, {0, 3, 4, -1}, {1, 2, 3, -1}},
         4,
         {{0, 1, 2, -1}, {0, 2, 3, -1}}},
        {"within 1e-5 per axis is not enough",
         {{0, 0, 0}, {1e-6f, 0, 0}, {1, 0, 0}},
         {{0, 1, 2, -1}},
         3,
         {{0, 1, 2, -1}}},
        {"untouched degenerate triangle stays",
         {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
         {{0, 0, 1, -1}},
         2,
         {{0, 0, 1, -1}}},
    };
    // Each case cleans a fresh mesh and compares the point count and the whole facet list. The
    // case name is printed on failure.
    for (const auto& c : cases) {
        auto e = Mesh(c.pts, c.facets);
        e->supprimerDoublons();
        EXPECT_EQ(e->f_listePoint->Count(), c.points) << c.name;
        EXPECT_EQ(e->f_listeFacette->items(), c.expected) << c.name;
    }
    // Other kinds are left alone.
    auto line = DxfLine({0, 0, 0}, {0, 0, 0});
    // A line whose two ends coincide keeps both of them.
    line->supprimerDoublons();
    EXPECT_EQ(line->f_pt2, (t_vect3{0, 0, 0}));
}

TEST(DxfModel, ColourFromNumberOrLayer) {
    t_fichierDxf2005 dxf;
    // The test pairs the two lists by position: HIDDEN with -5, Red with 1.
    dxf.f_liste_Layers = {"HIDDEN", "Red"};
    dxf.f_listeColor.ajouter(-5);
    dxf.f_listeColor.ajouter(1);
    const struct {
        const char* layer;
        std::int32_t colour;
        t_coulRGB rgb;
        bool visible;
    } cases[] = {
        {"elsewhere", 256, {9, 9, 9}, true},  // by layer on an unlisted layer: unchanged
        {"0", -3, {0, 255, 0}, false},       {"0", 5, {0, 0, 255}, true},
        {"hidden", 256, {0, 0, 255}, false}, {" RED ", 256, {255, 0, 0}, true},
    };
    for (const auto& c : cases) {
        t_elementDxf2005 e;
        e.f_layer = c.layer;
        // The colour starts at 9, 9, 9 so an untouched colour can be told apart.
        e.f_color = {9, 9, 9};
        dxf.SetCoulElementDXF(c.colour, e);
        EXPECT_EQ(e.f_color, c.rgb) << c.layer << " " << c.colour;
        EXPECT_EQ(e.f_visible, c.visible) << c.layer << " " << c.colour;
    }
    // Insertions follow the same rule. By layer on HIDDEN, whose entry is negative, hides the
    // insertion.
    t_instanceBloc inst(false);
    inst.f_layer = "HIDDEN";
    dxf.SetCoulInstanceDXF(256, inst);
    EXPECT_FALSE(inst.f_visible);
}

TEST(DxfModel, ScaleAndZAxisUp) {
    t_fichierDxf2005 dxf;
    dxf.blocDefaut().ajouter(DxfLine({1, 2, 3}, {4, 5, 6}));
    t_blocDxf2005* b = AddBlock(dxf, "B");
    b->f_BasePoint = {1, 1, 1};
    auto ellipse = std::make_unique<t_elementDxf2005>();
    ellipse->f_fonction = F_ELLIPSE2005;
    ellipse->f_pt2 = {2, 0, 0};
    ellipse->f_param1 = 0.5f;
    ellipse->f_param3 = 3.0f;
    b->ajouter(std::move(ellipse));
    // Index 1 is B's definition holder, after the default block at 0.
    dxf.f_listeBloc.get_instanceBloc(1)->f_translation = {7, 7, 7};
    Insert(dxf, b)->f_translation = {10, 0, 0};

    // Points and vectors are doubled: the line end (4, 5, 6) becomes (8, 10, 12) and the ellipse
    // axis (2, 0, 0) becomes (4, 0, 0). The axis ratio in f_param1 and the angle in f_param3 are
    // unchanged. The insertion's translation doubles, but the definition holder's (7, 7, 7) does
    // not.
    dxf.Scale(2.0f);
    EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_pt2, (t_vect3{8, 10, 12}));
    EXPECT_EQ(b->f_BasePoint, (t_vect3{2, 2, 2}));
    EXPECT_EQ(b->get_elementDxf2005(0)->f_pt2, (t_vect3{4, 0, 0}));
    EXPECT_EQ(b->get_elementDxf2005(0)->f_param1, 0.5f);
    EXPECT_EQ(b->get_elementDxf2005(0)->f_param3, 3.0f);
    EXPECT_EQ(dxf.f_listeInstanceBloc.get_instanceBloc(0)->f_translation, (t_vect3{20, 0, 0}));
    EXPECT_EQ(dxf.f_listeBloc.get_instanceBloc(1)->f_translation, (t_vect3{7, 7, 7}));

    // The results map (x, y, z) to (x, -z, y): the line start (2, 4, 6) becomes (2, -6, 4) and the
    // base point (2, 2, 2) becomes (2, -2, 2).
    dxf.ZAxisUp();
    EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_pt1, (t_vect3{2, -6, 4}));
    EXPECT_EQ(b->f_BasePoint, (t_vect3{2, -2, 2}));
    EXPECT_EQ(dxf.f_listeInstanceBloc.get_instanceBloc(0)->f_translation, (t_vect3{20, 0, 0}));
}

TEST(DxfModel, FindBlockIgnoresCaseAndBlanks) {
    t_fichierDxf2005 dxf;
    t_blocDxf2005* b = AddBlock(dxf, " Mast\t");
    // The stored name " Mast\t" still matches: the comparison ignores case and the blanks and tab
    // around the name. "Mast2" is not a prefix match and gives nullptr.
    EXPECT_EQ(dxf.f_listeBloc.FindBloc("MAST"), b);
    EXPECT_EQ(dxf.f_listeBloc.FindBloc("  mast "), b);
    EXPECT_EQ(dxf.f_listeBloc.FindBloc("default_bloc"), &dxf.blocDefaut());
    EXPECT_EQ(dxf.f_listeBloc.FindBloc("Mast2"), nullptr);
    // FindInstanceBloc returns the definition holder at index 1, not an insertion.
    EXPECT_EQ(dxf.f_listeBloc.FindInstanceBloc("mast"), dxf.f_listeBloc.get_instanceBloc(1));
}

TEST(DxfModel, RemovalByLayerKeepsBlocksStillInUse) {
    t_fichierDxf2005 dxf;
    dxf.blocDefaut().f_layer = "old";
    dxf.blocDefaut().ajouter(DxfLine({0, 0, 0}, {1, 0, 0}, "gone"));
    dxf.blocDefaut().ajouter(DxfLine({0, 0, 0}, {1, 0, 0}, "kept"));
    t_blocDxf2005* unused = AddBlock(dxf, "unused", "old");
    t_blocDxf2005* used = AddBlock(dxf, "used", "old");
    t_blocDxf2005* nested = AddBlock(dxf, "nested", "old");
    t_blocDxf2005* other = AddBlock(dxf, "other", "new");
    used->ajouter(DxfLine({0, 0, 0}, {1, 0, 0}, "gone"));
    // "used" inserts "nested"; "other" inserts "used" from a kept layer.
    auto ref = std::make_unique<t_elementDxf2005>();
    ref->f_fonction = F_INSTANCEBLOC2005;
    ref->f_instanceBloc = std::make_unique<t_instanceBloc>(false);
    ref->f_instanceBloc->setBloc(nested);
    used->ajouter(std::move(ref));
    Insert(dxf, unused, "old");  // removed by its own layer
    Insert(dxf, other, "0");     // stays, and with it "used" and "nested"
    auto ref2 = std::make_unique<t_elementDxf2005>();
    ref2->f_fonction = F_INSTANCEBLOC2005;
    ref2->f_layer = "kept";
    ref2->f_instanceBloc = std::make_unique<t_instanceBloc>(false);
    ref2->f_instanceBloc->setBloc(used);
    other->ajouter(std::move(ref2));

    // The asserts below show the result. The insertion on "old" goes, and so does its unused
    // block. "used" and "nested" are on "old" but stay, because "other" reaches them. The default
    // block stays though its layer is "old". Elements on "gone" go from every block, and the
    // remaining definitions keep their order.
    dxf.SupprimeToutCeQuiEstDansLayer("old", "gone");
    ASSERT_EQ(dxf.f_listeInstanceBloc.Count(), 1);
    EXPECT_EQ(dxf.f_listeInstanceBloc.get_instanceBloc(0)->bloc(), other);
    std::vector<std::string> names;
    // The names are collected from the definition list in its order, so the assert checks both
    // which blocks are left and their order.
    for (const auto& inst : dxf.f_listeBloc.items()) names.push_back(inst->bloc()->f_identificateur);
    EXPECT_EQ(names, (std::vector<std::string>{"DEFAULT_BLOC", "used", "nested", "other"}));
    ASSERT_EQ(dxf.blocDefaut().Count(), 1);
    EXPECT_EQ(dxf.blocDefaut().get_elementDxf2005(0)->f_layer, "kept");
    EXPECT_EQ(used->Count(), 1);  // its element on "gone" went
}

TEST(DxfModel, FacetListsIgnoreIndicesOutside) {
    t_liste_facette list;
    list.ajouter({0, 1, 2, -1});
    // Past the end, get_element gives a facet of all -1 and supprimer does nothing. The Count of 2
    // below shows that set_element at 7 added one facet.
    EXPECT_EQ(list.get_element(5), (t_facette{-1, -1, -1, -1}));
    list.supprimer(5);
    list.set_element(7, {3, 4, 5, -1});
    EXPECT_EQ(list.Count(), 2);
    t_liste_liste_facette lists;
    // An empty list of lists gives nullptr. set_element hands back the list it replaced, which
    // still holds its two facets. viderSansDetruire returns every owned list and leaves the
    // container empty.
    EXPECT_EQ(lists.get_element(0), nullptr);
    lists.ajouter(std::make_unique<t_liste_facette>(list));
    auto previous = lists.set_element(0, std::make_unique<t_liste_facette>());
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->Count(), 2);
    EXPECT_EQ(lists.viderSansDetruire().size(), 1u);
    EXPECT_EQ(lists.Count(), 0);
}
