// Element drawing in the rendering pass: point-list lines, bands and edges,
// thinning and symbols at the render edge, fills clipped to a zoomed view,
// curve runs, titles, and huge zooms.

#include <gtest/gtest.h>

#include <memory>

#include "foundation/liste_vect2.h"
#include "geometry/courbe_two_parabola.h"
#include "view/element_pass.h"
#include "view/graphic_editor_model.h"
#include "view/raster_colour.h"
#include "view/tests/view_test_support.h"

namespace tv {
namespace {

// The tests take this as the colour the rendered bitmap shows wherever no element draws.
// RowsCovered counts every other pixel as covered.
constexpr Color32 kBack = 0xFF555555u;

// One world unit is one pixel here: the world rectangle is set to the view size in pixels, and the
// margin, grid, axes and frame are all off.
struct Scene {
    GraphicEditorModel model;
    // Each point list sits behind its own unique_ptr, so the ListePoints pointer held by an
    // element stays valid when the vector reallocates.
    std::vector<std::unique_ptr<t_liste_vect2>> lists;
    Scene(int w = 100, int h = 60) {
        model.SetRepereRelatif(false);
        model.SetDessinerLaGrille(false);
        model.SetDessinerLesAxes(false);
        model.SetDessinerUnCadre(false);
        model.SetMarge(0);
        model.SetFixedRanges(true);
        model.minXminY = {0, 0};
        model.maxXmaxY = {static_cast<float>(w), static_cast<float>(h)};
        model.RedimensionnerVue(w, h);
    }
    // The element is stored as a copy of e. The reference returned is to the copy held in the
    // model's list, so later changes through it reach what is drawn. Points default to canvas
    // coordinates, which are pixels.
    t_GraphicElement& Add(std::initializer_list<t_vect2> pts, bool canvas = true) {
        lists.push_back(std::make_unique<t_liste_vect2>());
        for (const t_vect2& p : pts) lists.back()->Ajouter(p);
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = lists.back().get();
        e.UseCanvasCoordinates = canvas;
        e.DessinerPointControle = false;
        model.ListeElements().ajouter(e);
        return *model.ListeElements().Handle(model.ListeElements().Count() - 1).get();
    }
    // Every call returns the same model bitmap. A reference taken from an earlier Render shows the
    // newest picture, so each result is checked before the next render.
    const Bitmap32& Render() {
        model.Retracer(true);
        return model.Bitmap();
    }
};

// For example, a 3-pixel band centred on y = 10.5 covers rows 9, 10 and 11 and gives 3.
int RowsCovered(const Bitmap32& b, int x) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y) n += b.Pixel(x, y) != kBack;
    return n;
}

TEST(ElementDrawing, PointListLineBandAndContrastingEdges) {
    Scene s;
    // y = 10.5 is the centre of row 10, so a one-pixel line fills exactly that row.
    t_GraphicElement& e = s.Add({{10, 10.5f}, {30, 10.5f}});
    // The test expects TColor 0x0000FF to come out as opaque 0xFFFF0000: the TColor's low byte
    // lands in the Color32's red byte.
    e.CouleurCourbe = 0x0000FF;
    const Bitmap32& thin = s.Render();
    EXPECT_EQ(thin.Pixel(20, 10), 0xFFFF0000u);
    EXPECT_EQ(RowsCovered(thin, 20), 1);

    // A width of 3 about 10.5 spans [9, 12), which is rows 9 to 11.
    s.model.ListeElements().Handle(0).get()->TailleCourbe = 3;
    const Bitmap32& band = s.Render();
    EXPECT_EQ(RowsCovered(band, 20), 3);
    for (int y : {9, 10, 11}) EXPECT_EQ(band.Pixel(20, y), 0xFFFF0000u);

    struct Case {
        TColor colour;
        bool darkEdge;
    };
    // The edge must contrast with the band. A white band gets an edge darker than the grey
    // background, and a near-black band gets one lighter than it.
    for (const Case c : {Case{0xFFFFFF, true}, Case{0x202020, false}}) {
        t_GraphicElement* el = s.model.ListeElements().Handle(0).get();
        el->CouleurCourbe = c.colour;
        el->DessinerCourbeEdges = true;
        el->TailleCourbe = 6;
        const Bitmap32& edged = s.Render();
        // The band covers rows 7.5..13.5; its edge straddles row 7.
        const Color32 edge = edged.Pixel(20, 7);
        if (c.darkEdge)
            EXPECT_LT(RedOf(edge), RedOf(kBack)) << std::hex << edge;
        else
            EXPECT_GT(RedOf(edge), RedOf(kBack)) << std::hex << edge;
    }
}

TEST(ElementDrawing, ThinningKeepsEveryQthPointForTheFillAndAllSymbols) {
    Scene s(100, 100);
    s.model.QuickDraw = true;
    // Point 1 bulges far out; with thinning the fill skips it.
    t_GraphicElement& e =
        s.Add({{10, 90}, {50, 5}, {60, 80}, {90, 90}, {90, 60}, {85, 50}, {90, 20}, {10, 20}});
    // With thinning at 3, the fill uses points 0, 3 and 6 plus the last one, 7. Every point still
    // gets its symbol.
    e.QuickDraw = 3;
    e.Remplir = true;
    e.CouleurRemplissage = 0x00FF00;
    e.RelierPoints = true;
    e.DessinerCourbe = false;
    e.DessinerPointControle = true;
    e.FormePoint = FP_Rond;
    e.TaillePoint = 2;
    e.CouleurPoints = 0xFF0000;
    const Bitmap32& b = s.Render();
    EXPECT_EQ(b.Pixel(30, 50), 0xFF00FF00u);  // inside 0, 3, 6, 7
    EXPECT_EQ(b.Pixel(50, 12), kBack);        // only the skipped point reaches here
    EXPECT_NE(b.Pixel(50, 5), kBack);         // ... but its symbol is drawn
    EXPECT_NE(b.Pixel(85, 50), 0xFF00FF00u);  // symbol of point 5
}

// A size-3 symbol at x = 0 is expected to reach column 0. At x = -1 the test expects column 0
// untouched, so a point one pixel outside is not drawn even in part.
TEST(ElementDrawing, SymbolOnTheRenderEdgeIsDrawnOnePixelOutsideIsNot) {
    for (const float x : {0.0f, -1.0f}) {
        Scene s;
        t_GraphicElement& e = s.Add({{x, 30}});
        e.DessinerPointControle = true;
        e.TaillePoint = 3;
        e.CouleurDebut = 0xFF0000;
        const Bitmap32& b = s.Render();
        EXPECT_EQ(b.Pixel(0, 29) != kBack, x == 0.0f) << x;
    }
}

TEST(ElementDrawing, CurveRunsAreClippedToTheRenderRectangle) {
    Scene s;
    t_cadrage frame = s.model.Cadrage();
    // The render rectangle is [0, 100] x [0, 60] in pixels. Each completed run reaches the
    // callback as a Polygon32.
    const ElementPass pass{s.model, {}, 100, 60, frame, {0, 0}, {100, 60}};
    int runs = 0;
    {
        RunBuilder b(pass, true, 0.0, [&](Polygon32&) { ++runs; });
        b.Segment({10, 10}, {50, 10});
        b.Segment({50, 10}, {150, 10});   // leaves
        b.Segment({150, 10}, {150, 40});  // outside
        b.Segment({150, 40}, {50, 40});   // comes back
        b.Segment({50, 40}, {std::nanf(""), 40});
    }
    // The first run goes from (10, 10) to the right edge. The second goes from the right edge at y
    // = 40 back to (50, 40). The segment with a NaN end adds no run.
    EXPECT_EQ(runs, 2);

    // A curve wholly outside draws nothing.
    t_courbe_parabolik curve({200, 10, 0}, {300, 10, 0}, {0, 1, 0});
    t_GraphicElement e = GraphicElementParDefaut;
    e.Courbe = &curve;
    e.CourbeAdim = false;
    e.DessinerPointControle = false;
    s.model.ListeElements().ajouter(e);
    const Bitmap32& b = s.Render();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(b.Pixel(x, y), kBack) << x << "," << y;
}

TEST(ElementDrawing, DeepZoomShowsNoStrayLinesAndFillsOnlyTheView) {
    Scene s(200, 100);
    // This square is in world coordinates (canvas false), so the zoom moves it.
    t_GraphicElement& square = s.Add({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, false);
    square.CouleurCourbe = 0xFFFFFF;
    square.TailleCourbe = 3;
    t_courbe_parabolik curve({0, 20, 0}, {100, 20, 0}, {0, 1, 0});
    t_GraphicElement c = GraphicElementParDefaut;
    c.Courbe = &curve;
    c.CourbeAdim = false;
    s.model.ListeElements().ajouter(c);
    // 1e5 pixels per world unit about (50, 50), far from every line.
    s.model.minXminY = {49.999f, 49.9995f};
    s.model.maxXmaxY = {50.001f, 50.0005f};
    const Bitmap32& clear = s.Render();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(clear.Pixel(x, y), kBack) << x << "," << y;

    s.model.ListeElements().Handle(0).get()->Remplir = true;
    s.model.ListeElements().Handle(0).get()->CouleurRemplissage = 0x0000FF;
    // The whole view lies inside the square, so every sampled pixel (every 7th in each direction)
    // must match the blend with weight 100, within 1 per channel.
    s.model.ListeElements().Handle(0).get()->TransparenceRemplissage = 100;
    const Bitmap32& filled = s.Render();
    const Color32 expected = test::Blend(0xFFFF0000u, kBack, 100);
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 200; x += 7)
            ASSERT_TRUE(test::ColourNear(filled.Pixel(x, y), expected, 1)) << x << "," << y;
}

TEST(ElementDrawing, TitlesStackFromTheAnchorAndTheirBackgroundIsClamped) {
    test::EnsureGuiApplication();
    Scene s(200, 120);
    // A red field under everything shows where the title background goes.
    t_GraphicElement& field = s.Add({{0, 0}, {200, 0}, {200, 120}, {0, 120}});
    field.Remplir = true;
    field.RelierPoints = true;
    field.DessinerCourbe = false;
    field.CouleurRemplissage = 0x0000FF;
    t_GraphicElement t = GraphicElementParDefaut;
    t.UseCanvasCoordinates = true;
    t.DessinerTitre = true;
    t.Titre = "Line one\nLine two";
    t.PosTitre = {20, 80};
    // CTV_Bottom puts the anchor at the bottom of the text, so the two lines stack upward from y =
    // 80.
    t.CentrageTitreVerti = CTV_Bottom;
    t.CouleurCourbe = 0x000000;
    s.model.ListeElements().ajouter(t);
    t.Titre = "Near the edge";
    t.PosTitre = {170, 10};
    t.CentrageTitreVerti = CTV_Top;
    t.FillFondTitre = true;
    s.model.ListeElements().ajouter(t);
    const Bitmap32& b = s.Render();
    // Ink of the two-line title: above the anchor, within two line heights.
    Bitmap32 probe(10, 10);
    // The line height is measured with a RasterTarget on a throwaway bitmap, in that target's
    // default font.
    RasterTarget measure(probe);
    const int lh = measure.TextHeight("8p");
    int top = 1000, bottom = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 15; x < 120; ++x)
            if (RedOf(b.Pixel(x, y)) < 128 && y < 100) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_LE(bottom, 80);
    EXPECT_GE(top, 80 - 2 * lh);
    // The background of the title near the right edge reaches the edge and
    // stops there.
    EXPECT_EQ(b.Pixel(199, 10 + lh / 2), s.model.CouleurFond());
    EXPECT_EQ(b.Pixel(199, 10 + lh + 3), 0xFFFF0000u);
}

}  // namespace
}  // namespace tv
