// The view frame: automatic, fixed, remembered and relative ranges, scales,
// conversions (world, canvas, polar) and the picture transformation.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/liste_vect2.h"
#include "geometry/courbe_two_parabola.h"
#include "testsupport/approx.h"
#include "view/graphic_editor_model.h"
#include "view/picture_transform.h"
#include "view/tests/view_test_support.h"

namespace tv {
namespace {

using test::NearRel;

// A model of the given size in the absolute frame (the system's use).
struct Fixture {
    // Checks how the model computes its frame (world bounds, scales and offsets in Cadrage) from
    // content, fixed ranges, remembered history, scale limits and titles. It also checks
    // conversions between world, canvas and polar coordinates, and the picture transformation.
    // Fixture keeps each point list it adds in a unique_ptr, so the raw pointer given to the
    // element stays valid as the vector grows. Frame() forces a recomputation by invalidating the
    // model and then converting a point, and returns a reference to the model's own frame. That
    // reference changes with the next recomputation, so tests copy it when they need an older
    // value.
    GraphicEditorModel model;
    std::vector<std::unique_ptr<t_liste_vect2>> lists;
    Fixture(int w, int h) {
        model.SetRepereRelatif(false);
        model.RedimensionnerVue(w, h);
    }
    void Points(std::initializer_list<t_vect2> pts) {
        lists.push_back(std::make_unique<t_liste_vect2>());
        for (const t_vect2& p : pts) lists.back()->Ajouter(p);
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = lists.back().get();
        model.ListeElements().ajouter(e);
    }
    const t_cadrage& Frame() {
        model.invalider();
        model.CanvasToReel({0, 0});
        return model.Cadrage();
    }
};

// Compares all four frame bounds with a relative tolerance and prints each value pair on failure.
void ExpectRanges(const t_cadrage& c, float minX, float maxX, float minY, float maxY, double eps = 1e-4) {
    EXPECT_TRUE(NearRel(c.CadreMinX, minX, eps)) << c.CadreMinX << " vs " << minX;
    EXPECT_TRUE(NearRel(c.CadreMaxX, maxX, eps)) << c.CadreMaxX << " vs " << maxX;
    EXPECT_TRUE(NearRel(c.CadreMinY, minY, eps)) << c.CadreMinY << " vs " << minY;
    EXPECT_TRUE(NearRel(c.CadreMaxY, maxY, eps)) << c.CadreMaxY << " vs " << maxY;
}

TEST(ViewFrame, AutomaticFramingOfContent) {
    {
        Fixture f(100, 100);
        const t_cadrage& c = f.Frame();
        // Empty content gets a range 0.02 wide about the origin. 100 px minus the default margins
        // leaves 80 px, and 80 / 0.02 gives the expected 4000 px per unit, with offsets of 10.
        ExpectRanges(c, -0.01f, 0.01f, -0.01f, 0.01f);
        EXPECT_NEAR(c.echX, 4000, 1);
        EXPECT_NEAR(c.echY, 4000, 1);
        EXPECT_EQ(c.decX, 10);
        EXPECT_EQ(c.decY, 10);
    }
    {
        Fixture f(100, 100);
        f.Points({{5, 5}});
        // A single point gets the same 0.02 width, centred on the point.
        ExpectRanges(f.Frame(), 4.99f, 5.01f, 4.99f, 5.01f, 1e-6);
    }
    {
        Fixture f(100, 100);
        f.Points({{0, 0}, {10, 20}});
        // Two points get 5% of each span added on both sides: 0.5 for the 10-unit x span and 1 for
        // the 20-unit y span.
        ExpectRanges(f.Frame(), -0.5f, 10.5f, -1, 21, 1e-5);
    }
    {
        Fixture f(220, 120);
        f.model.SetOrthonorme(true);
        f.Points({{0, 0}, {10, 20}});
        // Orthonormal framing on 220 by 120 px needs 22 y units over 100 px, or 0.22 units per px.
        // The 200 px width then holds 44 units centred on x = 5, which gives -17 to 27.
        ExpectRanges(f.Frame(), -17, 27, -1, 21, 1e-5);
    }
    {
        // A point beyond 1e8 is left out; a curve reaching it is not.
        Fixture f(100, 100);
        f.Points({{0, 0}, {10, 20}, {2e8f, 0}});
        // The far point leaves the frame exactly as the two points alone would set it.
        ExpectRanges(f.Frame(), -0.5f, 10.5f, -1, 21, 1e-5);
        t_courbe_parabolik curve({0, 0, 0}, {2e8f, 0, 0}, {0, 1, 0});
        t_GraphicElement e = GraphicElementParDefaut;
        e.Courbe = &curve;
        e.CourbeAdim = false;
        f.model.ListeElements().ajouter(e);
        EXPECT_GT(f.Frame().CadreMaxX, 2e8f);
    }
}

TEST(ViewFrame, FixedRememberedAndLimitedRanges) {
    Fixture f(100, 100);
    f.model.SetFixedRanges(true);
    f.model.minXminY = {0, 0};
    f.model.maxXmaxY = {100, 50};
    const t_cadrage& fixed = f.Frame();
    EXPECT_EQ(fixed.CadreMinX, 0);
    EXPECT_EQ(fixed.CadreMaxX, 100);
    // Fixed ranges are used as given, with no 5% extension.
    EXPECT_EQ(fixed.CadreMaxY, 50);

    Fixture h(100, 100);
    h.model.SetCadrageHistorique(true);
    h.Points({{0, 0}, {100, 100}});
    const t_cadrage a = h.Frame();
    h.model.ListeElements().vider();
    h.Points({{40, 40}, {50, 50}});
    // With history on, the smaller second content keeps the first, larger frame.
    ExpectRanges(h.Frame(), a.CadreMinX, a.CadreMaxX, a.CadreMinY, a.CadreMaxY, 1e-5);
    h.model.ResetCadrageHistorique();
    // After the reset the frame follows only the new content: 40 to 50, widened by 0.5 on each
    // side.
    ExpectRanges(h.Frame(), 39.5f, 50.5f, 39.5f, 50.5f, 1e-5);

    Fixture s(100, 100);
    s.Points({{0, 0}, {0.5f, 0.5f}});
    s.model.ScaleMin = {1, 1};
    const t_cadrage& smin = s.Frame();
    // A ScaleMin of 1 widens the 0.5 span to a width of 1 about its centre at 0.25.
    EXPECT_NEAR(smin.CadreMaxX - smin.CadreMinX, 1.0f, 1e-6);
    EXPECT_NEAR((smin.CadreMaxX + smin.CadreMinX) / 2, 0.25f, 1e-6);
    s.model.ScaleMin = {-1, -1};
    s.model.ListeElements().vider();
    s.Points({{0, 0}, {100, 100}});
    s.model.ScaleMax = {50, -1};
    const t_cadrage& smax = s.Frame();
    EXPECT_NEAR(smax.CadreMaxX - smax.CadreMinX, 50.0f, 1e-4);
    // ScaleMax caps x at 50 units, while -1 leaves y uncapped. So y keeps the 100-unit span plus
    // 10 for the two 5% margins.
    EXPECT_NEAR(smax.CadreMaxY - smax.CadreMinY, 110.0f, 1e-3);
}

TEST(ViewFrame, ConversionsRoundTripAndEpsilon) {
    Fixture f(300, 200);
    f.Points({{-3, 7}, {12, 40}});
    for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{-3, 7}, t_vect2{5.5f, 33.25f}, t_vect2{1000, -1000}}) {
        // Each point, including one far outside the frame, must come back within 1e-5 after a
        // round trip through the canvas.
        EXPECT_TRUE(test::ObjectNear(f.model.CanvasToReel(f.model.ReelToCanvas(p)), p, 1e-5));
    }
    // The bottom margin's canvas y is height - Marge.
    EXPECT_NEAR(f.model.ReelToCanvas({0, f.model.Cadrage().CadreMinY})[1], 190.0f, 1e-3);

    Fixture e(120, 120);
    e.model.SetFixedRanges(true);
    e.model.minXminY = {0, 0};
    e.model.maxXmaxY = {50, 50};  // 100 px for 50 units: 2 px per unit
    e.model.invalider();          // the setter itself keeps the frame
    // At 2 px per unit the model's epsilon is expected to be 1.5 times the square root of 2, about
    // 2.12.
    EXPECT_NEAR(e.model.Epsilon(), 1.5 * std::sqrt(2.0), 1e-5);
    // Distances convert in both directions with the same 2 px per unit.
    EXPECT_FLOAT_EQ(e.model.DistReelToCanvas(3), 6);
    EXPECT_FLOAT_EQ(e.model.DistCanvasToReel(6), 3);
}

TEST(ViewFrame, PolarConversions) {
    GraphicEditorModel m;
    struct Case {
        bool vert, inverse;
        t_vect2 world, polar;
    };
    // Each polar pair is the angle in degrees, then the radius. The origin maps to angle 0, or to
    // -90 when the origin axis is vertical, and every expected angle lies between -180 and 180.
    const Case cases[] = {
        {false, false, {0, 0}, {0, 0}},    {true, false, {0, 0}, {-90, 0}},
        {false, false, {-1, 0}, {180, 1}}, {false, false, {0, -2}, {-90, 2}},
        {false, true, {0, 1}, {-90, 1}},   {false, false, {1, 1}, {45, std::sqrt(2.0f)}},
        {true, false, {-1, 0}, {90, 1}},   {false, false, {-1, -1}, {-135, std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        // All cases share one model, so each case sets both flags.
        m.AxeOriginePolaireVert = c.vert;
        m.SensPolaireInverse = c.inverse;
        const t_vect2 polar = m.ReelToPolaire(c.world);
        EXPECT_TRUE(test::ObjectNear(polar, c.polar, 1e-5)) << c.world[0] << "," << c.world[1];
        // Converting back must restore the world point, including the origin, whose angle carries
        // no information.
        const t_vect2 back = m.PolaireToReel(polar);
        EXPECT_NEAR(back[0], c.world[0], 1e-6);
        EXPECT_NEAR(back[1], c.world[1], 1e-6);
    }
}

TEST(ViewFrame, PictureElementPlacementAndFramingBounds) {
    Bitmap32 picture(101, 51);
    t_GraphicElement e = GraphicElementParDefaut;
    e.Bitmap32 = &picture;
    e.BitmapScaleX = e.BitmapScaleY = 2;
    e.BitmapPosX = 10;
    e.BitmapPosY = 20;
    // 101 by 51 pixels at scale 2, placed at (10, 20), are expected to span 200 by 100 units from
    // that point, that is (101 - 1) * 2 by (51 - 1) * 2.
    const QRectF r = PreparerTransformationBitmap(e).TransformedBounds();
    EXPECT_DOUBLE_EQ(r.left(), 10);
    EXPECT_DOUBLE_EQ(r.right(), 210);
    EXPECT_DOUBLE_EQ(r.top(), 20);
    EXPECT_DOUBLE_EQ(r.bottom(), 120);
    // The inverse map takes a world point back to its pixel, also turned.
    e.BitmapRotation = 30;
    const auto fwd = PreparerTransformationBitmap(e).matrix;
    const QPointF w = fwd.map(QPointF(17, 9));
    const t_vect2 px = ReelToPixelBitmap(e, {static_cast<float>(w.x()), static_cast<float>(w.y())});
    EXPECT_NEAR(px[0], 17, 1e-3);
    EXPECT_NEAR(px[1], 9, 1e-3);
    // Clockwise in world axes: a pixel right of the centre moves down.
    const QPointF centre = fwd.map(QPointF(50.5, 25.5));
    const QPointF right = fwd.map(QPointF(60.5, 25.5));
    // Moving down on the world axes shows up here as a smaller y.
    EXPECT_LT(right.y(), centre.y());
}

TEST(ViewFrame, RelativeFrameKeepsEveryElement) {
    GraphicEditorModel m;  // relative frame by default
    m.RedimensionnerVue(200, 100);
    t_liste_vect2 pts;
    pts.Ajouter({-0.5f, 0.3f});
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = &pts;
    m.ListeElements().ajouter(e);
    t_courbe_parabolik curve({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    t_GraphicElement ec = GraphicElementParDefaut;
    ec.Courbe = &curve;
    m.ListeElements().ajouter(ec);
    // Invalidating the model and converting one point makes it recompute the frame before the
    // frame is read.
    m.invalider();
    m.CanvasToReel({0, 0});
    // The curve extends the bounds: the point list's -0.5 and 0.3 stay.
    EXPECT_LE(m.Cadrage().CadreMinX, -0.5f);
    EXPECT_GE(m.Cadrage().CadreMaxY, 0.3f);
}

TEST(ViewFrame, CanvasWithinItsMarginsStaysFinite) {
    // The default margins, 10 px per side in the empty case above, add up to more than 15 by 12
    // px, so no drawing area remains.
    Fixture f(15, 12);
    f.Points({{0, 0}, {10, 10}});
    const t_vect2 p = f.model.CanvasToReel({3, 3});
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    const t_vect2 q = f.model.ReelToCanvas({5, 5});
    EXPECT_TRUE(std::isfinite(q[0]) && std::isfinite(q[1]));
    // A view this small still renders, and its centre pixel is the background colour.
    EXPECT_EQ(f.model.Bitmap().Pixel(7, 6), f.model.CouleurFond());
}

TEST(ViewFrame, SecondPassMakesRoomForTitles) {
    test::EnsureGuiApplication();
    Fixture f(300, 200);
    f.Points({{0, 0}, {10, 10}});
    t_GraphicElement t = GraphicElementParDefaut;
    t.DessinerTitre = true;
    t.Titre = "Top right title\nsecond line";
    t.PosTitre = {0, 10};
    t.CentrageTitreHoriz = CTH_Right;
    t.CentrageTitreVerti = CTV_Bottom;
    t.TailleTitre = 12;
    f.model.ListeElements().ajouter(t);
    const t_cadrage& c = f.Frame();
    // The content alone would stop at 10.5 and -0.5 with its 5% margins. The title's box pushes
    // both bounds further out.
    EXPECT_GT(c.CadreMaxY, 10.6f);  // above the content's own margin
    EXPECT_LT(c.CadreMinX, -0.6f);  // the right-aligned text reaches left
    // The text box lies inside the frame, up to the change of scale.
    const t_vect2 anchor = f.model.ReelToCanvas({0, 10});
    // The anchor lands below y = 30 and right of x = 60 on the canvas. That is the 10 px margin
    // plus room for two 10-unit lines above the anchor and for the text width to its left.
    EXPECT_GT(anchor[1], 10.0f + 2 * 10);
    EXPECT_GT(anchor[0], 10.0f + 50);
}

}  // namespace
}  // namespace tv
