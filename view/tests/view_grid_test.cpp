// Cartesian and polar grids: steps, decimals and labels, line placement,
// label bands and the polar circles and rays.

#include <gtest/gtest.h>

#include <cmath>

#include "view/graphic_editor_model.h"
#include "view/raster_colour.h"
#include "view/tests/view_test_support.h"
#include "view/view_grid.h"

namespace tv {
namespace {

// Tests the grid helpers on their own: the step chosen from a span, the decimals chosen from a
// step, and the tick label format. It then checks the grid that a model with fixed ranges draws,
// by reading pixels in cartesian and polar mode and by comparing two golden pictures. GridScene
// fixes the ranges, margin and canvas size and turns off axes and frame, so only grid lines and
// labels mark the background.
TEST(ViewGrid, StepsDecimalsAndLabels) {
    struct Step {
        double span;
        bool polar;
        double step;
    };
    for (const Step s : {Step{80, false, 5}, Step{100, false, 5}, Step{15, false, 2}, Step{0.5, false, 0.05},
                         Step{-100, false, 5}, Step{200, true, 50}, Step{12, true, 1}, Step{3000, false, 200},
                         Step{7, false, 0.5}})
        EXPECT_NEAR(GridStep(s.span, s.polar), s.step, s.step * 1e-9) << s.span;
    EXPECT_EQ(GridDecimals(100), 0);
    EXPECT_EQ(GridDecimals(5), 1);
    EXPECT_EQ(GridDecimals(0.5), 2);
    EXPECT_EQ(GridDecimals(0.05), 3);
    // Labels are padded to at least three characters, so 10 reads " 10". A value that rounds to
    // zero prints without a minus sign, and the unit follows the number.
    EXPECT_EQ(TickText(10, 0, ""), " 10");
    EXPECT_EQ(TickText(0, 0, ""), "  0");
    EXPECT_EQ(TickText(0.1, 2, ""), "0.10");
    EXPECT_EQ(TickText(-0.5, 1, ""), "-0.5");
    EXPECT_EQ(TickText(-0.0001, 0, "m"), "  0m");
    EXPECT_EQ(TickText(120, 0, "mm"), "120mm");
}

// Renders a model with fixed ranges lo..hiX and lo..hiY, the given margin and size, and no axes or
// frame.
struct GridScene {
    GraphicEditorModel model;
    GridScene(int w, int h, int marge, float lo, float hiX, float hiY) {
        test::EnsureGuiApplication();
        model.SetRepereRelatif(false);
        model.SetMarge(marge);
        model.SetFixedRanges(true);
        model.minXminY = {lo, lo};
        model.maxXmaxY = {hiX, hiY};
        model.SetDessinerLesAxes(false);
        model.SetDessinerUnCadre(false);
        model.RedimensionnerVue(w, h);
    }
};

// The grid colour as the bitmap stores it, so pixels can be compared for exact equality.
const Color32 kGrid = Color32FromTColor(kGridColour);

TEST(ViewGrid, CartesianLinesAtTheStepWithShorterOddLines) {
    GridScene g(400, 300, 10, 0, 100, 75);
    const Bitmap32& b = g.model.Bitmap();
    const Color32 back = g.model.CouleurFond();
    // x = 50 lies on column 200 (3.8 px per unit from the margin).
    EXPECT_EQ(b.Pixel(200, 150), kGrid);
    // The line is exactly one pixel wide, since both neighbouring columns are background.
    EXPECT_EQ(b.Pixel(199, 150), back);
    EXPECT_EQ(b.Pixel(201, 150), back);
    // x = 55 (odd multiple of the step) ends 4 px above the even ones.
    const int odd = static_cast<int>(std::lround(55 * 3.8 + 10));
    int lastEven = 0, lastOdd = 0;
    // Finds the lowest row painted in the grid colour on each of the two columns.
    for (int y = 0; y < 300; ++y) {
        if (b.Pixel(200, y) == kGrid) lastEven = y;
        if (b.Pixel(odd, y) == kGrid) lastOdd = y;
    }
    EXPECT_EQ(lastOdd, lastEven - 4);
    // Labels sit under the even lines, in black, at the bottom.
    bool ink = false;
    for (int y = 285; y < 300; ++y)
        for (int x = 192; x < 208; ++x) ink = ink || RedOf(b.Pixel(x, y)) < 40;
    EXPECT_TRUE(ink);

    g.model.SetDessinerLesAbscisses(false);
    g.model.Retracer(true);
    const Bitmap32& redrawn = g.model.Bitmap();
    int last = 0;
    for (int y = 0; y < 300; ++y)
        if (redrawn.Pixel(200, y) == kGrid) last = y;
    // Without abscissa labels the even line ends at row 286, which is 300 minus the 10 px margin
    // minus 4.
    EXPECT_EQ(last, 300 - 10 - 4);
}

TEST(ViewGrid, PolarCirclesEveryRadiusStepAndNoLabelsOnAxisRays) {
    // A zero margin and a range of -100..100 on 400 px give 2 px per unit, with the pole at (200,
    // 200).
    GridScene g(400, 400, 0, -100, 100, 100);
    g.model.Polaire = true;
    g.model.Retracer(true);
    const Bitmap32& b = g.model.Bitmap();
    const auto nearGrid = [&](double r) {
        // The antialiased circle at radius r, 45 degrees up-right: the best
        // pixel within one of the exact point.
        const double x = 200 + r * std::cos(M_PI / 4), y = 200 - r * std::sin(M_PI / 4);
        int best = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                best =
                    std::min(best, test::ChannelDistance(
                                       b.Pixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy), kGrid));
        return best;
    };
    // GridStep(200, true) is 50, so circles at 50 and about 100 units fall at 100 and 199 px. 150
    // px, or 75 units, lies between two circles. A best distance under 60 means grid colour is
    // there; over 100 means no circle.
    EXPECT_LT(nearGrid(100), 60);
    EXPECT_LT(nearGrid(200 - 1), 60);
    EXPECT_GT(nearGrid(150), 100);
    // Rays at 0 and 90 degrees: no label near their ends.
    for (int y = 190; y < 199; ++y)
        for (int x = 370; x < 400; ++x) EXPECT_GT(RedOf(b.Pixel(x, y)), 40) << x << "," << y;
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST(ViewGrid, GoldenCartesianAndPolarGrids) {
    GridScene cart(400, 300, 10, -20, 100, 75);
    cart.model.SetDessinerLesAxes(true);
    cart.model.SetDessinerUnCadre(true);
    cart.model.UnitAbscisses = "m";
    // Axes, frame and the unit "m" are on, so this golden includes the labels with their unit.
    cart.model.Retracer(true);
    EXPECT_TRUE(test::MatchesGolden(cart.model.Bitmap(), "grid_cartesian"));
    GridScene polar(400, 400, 10, -60, 140, 140);
    polar.model.Polaire = true;
    polar.model.SetDessinerLesAxes(true);
    polar.model.SetDessinerUnCadre(true);
    polar.model.TypeTraitGrille = 1;
    polar.model.Retracer(true);
    EXPECT_TRUE(test::MatchesGolden(polar.model.Bitmap(), "grid_polar"));
}

}  // namespace
}  // namespace tv
