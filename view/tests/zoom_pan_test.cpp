// Zoom about a canvas point, its limits and latch, pan, and coalesced pan
// renders.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/liste_vect2.h"
#include "testsupport/approx.h"
#include "view/graphic_editor_model.h"

namespace tv {
namespace {

// Drives the model's zoom, pan and reframe calls and checks the resulting ranges, frame and render
// bookkeeping. Fixture registers one point-list element that points at its own points member
// before the first render. Points a test adds later therefore belong to that element. Fixed
// switches to fixed ranges and redraws. The pan test expects DeplacerVue to change minXminY and
// maxXmaxY at once, while RenderCount only moves when RenderIfPending flushes a pending render.
struct Fixture {
    GraphicEditorModel model;
    t_liste_vect2 points;
    explicit Fixture(int size = 120) {
        model.SetRepereRelatif(false);
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = &points;
        model.ListeElements().ajouter(e);
        model.RedimensionnerVue(size, size);
    }
    void Fixed(float lo, float hi) {
        model.SetFixedRanges(true);
        model.minXminY = {lo, lo};
        model.maxXmaxY = {hi, hi};
        model.Retracer(true);
    }
    t_vect2 Canvas(float x, float y) { return model.ReelToCanvas({x, y}); }
};

// True only when all four bounds and both scales are finite and both scales are positive.
bool Finite(const t_cadrage& c) {
    return std::isfinite(c.CadreMinX) && std::isfinite(c.CadreMaxX) && std::isfinite(c.CadreMinY) &&
           std::isfinite(c.CadreMaxY) && std::isfinite(c.echX) && std::isfinite(c.echY) && c.echX > 0 &&
           c.echY > 0;
}

TEST(ZoomPan, ZoomInAndOutAboutAPoint) {
    Fixture f;
    f.points.Ajouter({0, 0});
    f.points.Ajouter({100, 100});
    f.Fixed(0, 100);
    const t_vect2 c = f.Canvas(50, 50);
    f.model.ZoomIn(static_cast<int>(c[0]), static_cast<int>(c[1]), false, 0.001f);
    // Zooming in about the centre divides the 100-unit span by 1.2, giving 83.333 units from 8.333
    // to 91.667.
    EXPECT_NEAR(f.model.minXminY[0], 8.333333f, 1e-4);
    EXPECT_NEAR(f.model.maxXmaxY[0], 91.66667f, 1e-4);
    EXPECT_NEAR(f.model.minXminY[1], 8.333333f, 1e-4);
    EXPECT_NEAR(f.model.maxXmaxY[1], 91.66667f, 1e-4);
    // Zooming out about the same point multiplies the span by 1.2 and restores 0 to 100.
    f.model.ZoomOut(static_cast<int>(c[0]), static_cast<int>(c[1]), false, 0.001f);
    EXPECT_NEAR(f.model.minXminY[0], 0.0f, 1e-4);
    EXPECT_NEAR(f.model.maxXmaxY[1], 100.0f, 1e-4);

    // About the top-left corner: the world point there stays there.
    const t_vect2 corner = f.model.CanvasToReel({0, 0});
    f.model.ZoomIn(0, 0, false, 0.001f);
    const t_vect2 after = f.model.CanvasToReel({0, 0});
    EXPECT_NEAR(after[0], corner[0], 1e-3);
    EXPECT_NEAR(after[1], corner[1], 1e-3);
}

TEST(ZoomPan, LimitReturnsToAutomaticFramingOnceThenLatches) {
    Fixture f;
    f.points.Ajouter({0, 0});
    f.points.Ajouter({10, 10});
    f.model.Retracer(true);  // automatic: -0.5..10.5
    EXPECT_NEAR(f.model.Cadrage().CadreMinX, -0.5f, 1e-5);
    f.model.RenderIfPending();
    const long renders = f.model.RenderCount();
    // At the automatic frame, a limited zoom-out switches back to automatic framing. It marks the
    // view as reframed, turns history on and leaves one render pending.
    f.model.ZoomOut(60, 60, true, 0.001f);
    EXPECT_FALSE(f.model.FixedRanges());
    EXPECT_TRUE(f.model.IsReCadre());
    EXPECT_TRUE(f.model.CadrageHistorique());
    EXPECT_TRUE(f.model.RenderPending());
    f.model.RenderIfPending();
    EXPECT_EQ(f.model.RenderCount(), renders + 1);
    // A second limited zoom-out finds the frame already there and schedules nothing.
    f.model.ZoomOut(60, 60, true, 0.001f);
    EXPECT_FALSE(f.model.RenderPending());  // latched: nothing to render
    // A redraw without reframing clears the reframed mark.
    f.model.Retracer(false);
    EXPECT_FALSE(f.model.IsReCadre());
}

TEST(ZoomPan, ZoomInStopsAtTheContentFraction) {
    Fixture f;
    f.points.Ajouter({0, 0});
    f.points.Ajouter({10, 10});
    f.Fixed(0, 10);
    int zooms = 0;
    for (int i = 0; i < 200; ++i) {
        const float before = f.model.maxXmaxY[0] - f.model.minXminY[0];
        // A limited zoom-in counts only if it shrank the x span.
        f.model.ZoomIn(60, 60, true, 0.001f);
        if (f.model.maxXmaxY[0] - f.model.minXminY[0] < before) ++zooms;
    }
    const float span = f.model.maxXmaxY[0] - f.model.minXminY[0];
    EXPECT_GT(span, 0.01f);
    // Content span 10 times fraction 0.001 gives a floor of 0.01. The span stops above that floor
    // but within one zoom step of it, under 0.01 / 0.8333 + 1e-4.
    EXPECT_LT(span, 0.01f / 0.8333333f + 1e-4f);
    EXPECT_LT(zooms, 200);
}

TEST(ZoomPan, EmptyOrSinglePointContentKeepsAFiniteFrame) {
    for (bool single : {false, true}) {
        Fixture f;
        if (single) f.points.Ajouter({5, 5});
        f.model.Retracer(true);
        for (int i = 0; i < 300; ++i) f.model.ZoomIn(60, 60, true, 0.001f);
        EXPECT_TRUE(Finite(f.model.Cadrage())) << single;
        if (single) {
            // A single point frames 0.02 units. At least one zoom-in took it below 0.02 * 0.8333,
            // yet the span never reached zero.
            EXPECT_LT(f.model.maxXmaxY[0] - f.model.minXminY[0], 0.02f * 0.8333334f);
            EXPECT_GT(f.model.maxXmaxY[0] - f.model.minXminY[0], 0.0f);
        }
        // Six hundred unlimited zoom-outs must still leave finite ranges and finite conversions.
        for (int i = 0; i < 600; ++i) f.model.ZoomOut(60, 60, false, 0.001f);
        EXPECT_TRUE(Finite(f.model.Cadrage())) << single;
        const t_vect2 p = f.model.CanvasToReel({60, 60});
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    }
}

TEST(ZoomPan, PanMovesTheRangesAtOnceAndRendersOncePerPaint) {
    Fixture f(120);
    f.points.Ajouter({0, 0});
    f.Fixed(0, 50);  // 100 px for 50 units: 2 px per unit
    const long renders = f.model.RenderCount();
    f.model.DeplacerVue(10, 0);
    // At 2 px per unit, a 10 px move shifts x by 5 units.
    EXPECT_NEAR(f.model.minXminY[0], 5.0f, 1e-5);
    EXPECT_NEAR(f.model.maxXmaxY[0], 55.0f, 1e-5);
    f.model.DeplacerVue(0, 10);
    // A 10 px vertical move lowers the y range by 5 units.
    EXPECT_NEAR(f.model.minXminY[1], -5.0f, 1e-5);
    for (int i = 0; i < 20; ++i) f.model.DeplacerVue(1, 1);
    // Twenty more moves change the ranges but render nothing until a flush.
    EXPECT_EQ(f.model.RenderCount(), renders);
    EXPECT_TRUE(f.model.RenderPending());
    f.model.RenderIfPending();
    f.model.RenderIfPending();
    // Two flushes render only once. The frame then starts at x = 5 + 20 * 0.5 = 15.
    EXPECT_EQ(f.model.RenderCount(), renders + 1);
    EXPECT_NEAR(f.model.Cadrage().CadreMinX, 15.0f, 1e-4);
}

TEST(ZoomPan, RecadrerWaitsForTheOwnersRender) {
    Fixture f;
    f.points.Ajouter({0, 0});
    f.points.Ajouter({10, 10});
    f.Fixed(0, 100);
    f.model.Recadrer();
    // Recadrer drops fixed ranges at once, but the frame keeps its old 0..100 until the owner
    // renders.
    EXPECT_FALSE(f.model.FixedRanges());
    EXPECT_NEAR(f.model.Cadrage().CadreMaxX, 100.0f, 1e-5);  // not yet
    f.model.Retracer(true);
    // After the render the frame is the 10-unit content plus 0.5 on each side.
    EXPECT_NEAR(f.model.Cadrage().CadreMaxX, 10.5f, 1e-4);
}

}  // namespace
}  // namespace tv
