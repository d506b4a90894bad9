// Text on the raster layer: metrics of the mapped fonts and rotated lines.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>

#include "view/raster_target.h"
#include "view/tests/view_test_support.h"

namespace tv {
namespace {

// Measures and renders text on RasterTarget bitmaps under a GUI application. Font names map to one
// installed family, widths grow with size, and unrotated text inks only inside its measured box
// below and right of its top-left corner. A zero angle matches plain rendering and a quarter turn
// stands the text upright above its corner. Without any Qt application nothing is measured or
// drawn; InkBox finds the bounds of the non-white pixels.
constexpr Color32 kWhite = 0xFFFFFFFFu;

struct Box {
    // The start values lie beyond any pixel, so the first inked pixel sets all four bounds; with
    // no ink, right stays -1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Box InkBox(const Bitmap32& b) {
    Box box;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != kWhite) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class RasterText : public testing::Test {
protected:
    // Each test needs an application in place for text to be measured or drawn, as the headless
    // test below shows.
    void SetUp() override { test::EnsureGuiApplication(); }
};

TEST_F(RasterText, DesktopFontsMapToAnInstalledFont) {
    for (const char* name : {"MS Sans Serif", "Verdana"}) {
        RasterFont f;
        f.name = name;
        // Both requested names resolve to DejaVu Sans, so the metrics do not depend on which of
        // them a caller asks for.
        EXPECT_EQ(QFontInfo(MakeQFont(f)).family(), QStringLiteral("DejaVu Sans")) << name;
    }
    Bitmap32 bmp(10, 10, kWhite);
    RasterTarget t(bmp);
    // Font() gives the target's font for change in place; doubling the size must widen the same
    // text.
    t.Font().size = 8;
    const int w8 = t.TextWidth("Test");
    t.Font().size = 16;
    EXPECT_GT(t.TextWidth("Test"), w8);
    EXPECT_GT(t.TextHeight("8p"), 0);
}

TEST_F(RasterText, TextSitsBelowAndRightOfItsTopLeftCorner) {
    Bitmap32 bmp(120, 60, kWhite);
    int w = 0, h = 0;
    {
        RasterTarget t(bmp);
        t.Font().size = 12;
        w = t.TextWidth("Test");
        h = t.TextHeight("Test");
        t.RenderText(20, 20, "Test", 2, 0xFF000000u);
    }
    const Box box = InkBox(bmp);
    // The left bound allows one pixel of ink before x 20; the others must stay within the measured
    // width and height.
    EXPECT_GE(box.left, 19);
    EXPECT_GE(box.top, 20);
    EXPECT_LE(box.right, 20 + w);
    EXPECT_LE(box.bottom, 20 + h);
}

TEST_F(RasterText, QuarterTurnRunsUpwardsFromTheCorner) {
    Bitmap32 flat(200, 200, kWhite), plain(200, 200, kWhite), turned(200, 200, kWhite);
    {
        RasterTarget t(flat);
        t.Font().size = 12;
        // A zero angle through the rotating path must match RenderText within the golden
        // tolerance.
        t.RenderTextAngle(100, 100, "Test", 2, 0xFF000000u, 0.0);
    }
    {
        RasterTarget t(plain);
        t.Font().size = 12;
        t.RenderText(100, 100, "Test", 2, 0xFF000000u);
    }
    {
        RasterTarget t(turned);
        t.Font().size = 12;
        t.RenderTextAngle(100, 100, "Test", 2, 0xFF000000u, 90.0);
    }
    int worst = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            worst = std::max(worst, test::ChannelDistance(flat.Pixel(x, y), plain.Pixel(x, y)));
    EXPECT_LE(worst, test::kGoldenTolerance);

    const Box f = InkBox(flat);
    const Box b = InkBox(turned);
    // Turned 90°, the ink box is taller than it is wide, and its height matches the flat text's
    // width within 2 px.
    EXPECT_GT(b.Height(), b.Width());
    EXPECT_NEAR(b.Height(), f.Width(), 2);
    EXPECT_LE(b.bottom, 100);  // above the corner
    EXPECT_GE(b.left, 99);     // to its right (the text's top faces left)
}

TEST(RasterTextHeadless, WithoutATextEngineNothingIsDrawnOrMeasured) {
    // The check only holds when no application exists in the process, so it is skipped otherwise.
    if (QCoreApplication::instance()) GTEST_SKIP() << "an application already exists in this process";
    Bitmap32 bmp(50, 20, kWhite);
    RasterTarget t(bmp);
    EXPECT_EQ(t.TextWidth("Test"), 0);
    t.RenderText(2, 2, "Test", 2, 0xFF000000u);
    // Painting is ended before reading; a right bound of -1 means no pixel was inked.
    t.Painter().end();
    EXPECT_EQ(InkBox(bmp).right, -1);
}

}  // namespace
}  // namespace tv
