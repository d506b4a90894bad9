// Dimensions: geometry of every kind, translucent filled arrowheads, the
// text and its outline, and title extents.

#include <gtest/gtest.h>

#include "testsupport/approx.h"
#include "view/graphic_editor_model.h"
#include "view/tests/view_test_support.h"
#include "view/view_dimensions.h"

namespace tv {
namespace {

using test::ObjectNear;

// Checks the dimension geometry that DimensionGeometryOf computes from two points for each display
// kind, with no rendering. It then draws one horizontal dimension in a model and probes its pixels
// and its hit test. Last, it checks the text rectangle that GetTextLimits derives from a title's
// anchor and alignment. The drawing tests first create the offscreen application that text needs.
TEST(ViewDimensions, GeometryOfEachKind) {
    t_GraphicCotation c = GraphicCotationParDefaut;
    c.Point1 = {0, 0};
    c.Point2 = {10, 5};
    c.TypeAffichage = COTATION_HORIZONTALE;
    DimensionGeometry g = DimensionGeometryOf(c);
    // With these defaults the dimension line sits one unit below Point1. The text is the
    // horizontal distance 10, shown with three decimals and the unit.
    EXPECT_TRUE(ObjectNear(g.A, t_vect2{0, -1}));
    EXPECT_TRUE(ObjectNear(g.B, t_vect2{10, -1}));
    EXPECT_EQ(g.texte, "10.000m");

    c.TypeAffichage = COTATION_VERTICALE;
    g = DimensionGeometryOf(c);
    EXPECT_EQ(g.texte, "5.000m");
    EXPECT_FLOAT_EQ(g.A[0], g.B[0]);

    c.TypeAffichage = COTATION_PERPENDICULAIRE;
    c.HauteurEstRelativeDistance = true;
    c.H1 = c.H2 = 0.5f;
    c.AfficherUnite = false;
    g = DimensionGeometryOf(c);
    // A relative height of 0.5 puts A half the point distance away from Point1: 0.5 times
    // hypot(10, 5), about 5.590. The text is the full distance, 11.180, shown without the unit.
    EXPECT_NEAR(std::hypot(g.A[0], g.A[1]), 0.5 * std::hypot(10.0, 5.0), 1e-4);
    EXPECT_EQ(g.texte, "11.180");
    EXPECT_TRUE(g.A[1] < 0);  // right of Point1 -> Point2

    c.Point2 = c.Point1;  // coinciding points: zero text turned half round
    c.AfficherUnite = true;
    g = DimensionGeometryOf(c);
    EXPECT_EQ(g.texte, "0.000m");
    EXPECT_FLOAT_EQ(g.angleDeg, 180);
}

TEST(ViewDimensions, DrawnLinesTranslucentArrowheadsAndOutline) {
    test::EnsureGuiApplication();
    GraphicEditorModel m;
    m.SetRepereRelatif(false);
    m.SetDessinerLaGrille(false);
    m.SetDessinerLesAxes(false);
    m.SetDessinerUnCadre(false);
    m.SetMarge(0);
    m.SetFixedRanges(true);
    // A range of 14 by 11 units on 280 by 220 px with no margin gives 20 px per unit on both axes.
    m.minXminY = {-2, -4};
    m.maxXmaxY = {12, 7};
    m.SetCouleurFond(0xFFFFFFFFu);
    t_GraphicCotation c = GraphicCotationParDefaut;
    c.Point1 = {0, 0};
    c.Point2 = {10, 5};
    c.TypeAffichage = COTATION_HORIZONTALE;
    c.LongeurFleche = 1;
    c.CouleurTrait = 0x0000FF;
    c.selectionnable = true;
    m.ListeCotations().set_element(-1, c);
    m.RedimensionnerVue(280, 220);  // 20 px per unit
    const Bitmap32& b = m.Bitmap();
    // Reads the pixel under a world point by converting it to canvas coordinates and truncating
    // them to integers.
    const auto at = [&](float x, float y) {
        const t_vect2 p = m.ReelToCanvas({x, y});
        return b.Pixel(static_cast<int>(p[0]), static_cast<int>(p[1]));
    };
    EXPECT_NE(at(5, -1), 0xFFFFFFFFu);     // dimension line
    EXPECT_NE(at(0, -0.5f), 0xFFFFFFFFu);  // extension line at Point1
    EXPECT_NE(at(10, 2), 0xFFFFFFFFu);     // extension line at Point2
    // Inside the arrowhead near A, off the shaft: red at alpha 150 over white.
    const Color32 head = at(0.8f, -1.15f);
    // Blend gives 255, 105, 105 for opaque red at alpha 150 over white, because (0*150 +
    // 255*105)/255 is 105. Three levels of difference are allowed.
    EXPECT_TRUE(test::ColourNear(head, test::Blend(0xFFFF0000u, 0xFFFFFFFFu, 150), 3)) << std::hex << head;

    // The text outline is what the hit test picks: centred above the line.
    const t_vect2 mid = m.ReelToCanvas({5, -1});
    const t_selectionGraphicEditor hit =
        m.PointEn(static_cast<int>(mid[0]), static_cast<int>(mid[1]) - 8, 3, true, true, -1);
    EXPECT_EQ(hit.idCotation, 0);
    EXPECT_EQ(hit.idElement, -1);
    EXPECT_EQ(hit.ptrGraphicElement.get(), nullptr);
    // The top-left pixel is far from the dimension, so nothing is hit there.
    EXPECT_EQ(m.PointEn(2, 2, 3, true, true, -1).idCotation, -1);
}

TEST(ViewDimensions, TitleExtentsFollowTheTitlePlacement) {
    test::EnsureGuiApplication();
    GraphicEditorModel m;
    m.SetRepereRelatif(false);
    m.RedimensionnerVue(200, 100);
    t_GraphicElement e = GraphicElementParDefaut;
    e.UseCanvasCoordinates = true;
    e.PosTitre = {50, 40};
    GraphicEditorModel::TextRect r;
    // With an empty title the rectangle collapses onto the canvas anchor (50, 40).
    m.GetTextLimits(e, r);
    EXPECT_EQ(r.Left, 50);
    EXPECT_EQ(r.Right, 50);
    EXPECT_EQ(r.Top, 40);
    EXPECT_EQ(r.Bottom, 40);
    e.Titre = "one\nlonger line";
    e.CentrageTitreHoriz = CTH_Right;
    e.CentrageTitreVerti = CTV_Bottom;
    // Right and bottom alignment keep the right and bottom edges on the anchor. The box grows left
    // past x = 20 and upward by more than two 8 px lines.
    m.GetTextLimits(e, r);
    EXPECT_EQ(r.Right, 50);
    EXPECT_EQ(r.Bottom, 40);
    EXPECT_LT(r.Left, 20);
    EXPECT_LT(r.Top, 40 - 2 * 8);
}

}  // namespace
}  // namespace tv
