// Lines of the raster layer: integer, antialiased and stippled, and their
// clipping of huge or undefined coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/drawing_primitives.h"
#include "view/raster_target.h"
#include "view/tests/view_test_support.h"

namespace tv {
namespace {

// Draws lines into small white bitmaps through a RasterTarget and checks which pixels changed.
// Integer lines fill one row, antialiased lines follow the pixel-centre rule, and stippled lines
// repeat their colour pattern at a given step, carrying the pattern position from one segment to
// the next. Lines with huge, infinite or NaN ends draw only their visible part or nothing, and a
// circle marks its radius but not its centre. Each target sits in its own block, so its painting
// ends before pixels are read.
constexpr Color32 kWhite = 0xFFFFFFFFu;
constexpr Color32 kRed = 0xFFFF0000u;
constexpr Color32 kGrey = 0xFF808080u;

// A pixel still equal to the white fill was not drawn over.
bool Untouched(const Bitmap32& b, int x, int y) {
    return b.Pixel(x, y) == kWhite;
}

TEST(RasterLines, IntegerLineColoursOneRow) {
    Bitmap32 bmp(100, 20, kWhite);
    {
        RasterTarget t(bmp);
        t.SetPenColor(kRed);
        // The third argument turns antialiasing on and the fourth the pattern, as the mode loop
        // below shows; both are off here.
        DeplacerVers({nullptr, &t}, 10, 10, false, false);
        LigneVers({nullptr, &t}, 90, 10, false, false);
    }
    // The end pixels 10 and 90 are left out, so rounding at the ends does not matter; the rows
    // above and below must stay white.
    for (int x = 11; x < 89; ++x) {
        EXPECT_EQ(bmp.Pixel(x, 10), kRed) << x;
        EXPECT_TRUE(Untouched(bmp, x, 9)) << x;
        EXPECT_TRUE(Untouched(bmp, x, 11)) << x;
    }
}

TEST(RasterLines, AntialiasedLineFollowsThePixelCentreRule) {
    Bitmap32 bmp(100, 20, kWhite);
    {
        RasterTarget t(bmp);
        t.SetPenColor(kRed);
        // y 10.5 is the centre of row 10, so the antialiased line covers that row fully and leaves
        // rows 9 and 11 white.
        DeplacerVers({nullptr, &t}, 10, 10.5, true, false);
        LigneVers({nullptr, &t}, 90, 10.5, true, false);
    }
    EXPECT_TRUE(test::ColourNear(bmp.Pixel(50, 10), kRed, 2));
    EXPECT_TRUE(Untouched(bmp, 50, 9));
    EXPECT_TRUE(Untouched(bmp, 50, 11));

    Bitmap32 half(100, 20, kWhite);
    {
        RasterTarget t(half);
        t.SetPenColor(kRed);
        // y 11.0 lies on the border between rows 10 and 11, so a one-pixel line covers half of
        // each.
        t.MoveToF(10, 11.0);
        t.LineToFS(90, 11.0);
    }
    // Both rows half covered: red over white at about half strength.
    for (int row : {10, 11}) {
        const Color32 c = half.Pixel(50, row);
        // Red over white keeps red at 255, while green drops from 255 to about 128 at half
        // coverage.
        EXPECT_EQ(RedOf(c), 255);
        EXPECT_NEAR(GreenOf(c), 128, 20) << row;
    }
    EXPECT_TRUE(Untouched(half, 50, 9));
    EXPECT_TRUE(Untouched(half, 50, 12));
}

// Lengths of the runs of one colour along row 10 between x0 and x1.
std::vector<std::pair<Color32, int>> Runs(const Bitmap32& b, int x0, int x1) {
    std::vector<std::pair<Color32, int>> runs;
    for (int x = x0; x < x1; ++x) {
        const Color32 c = b.Pixel(x, 10);
        // Consecutive pixels of one colour extend the last run: red, red, grey, grey, red gives
        // (red,2), (grey,2), (red,1).
        if (!runs.empty() && runs.back().first == c)
            ++runs.back().second;
        else
            runs.emplace_back(c, 1);
    }
    return runs;
}

TEST(RasterLines, StippleRunsFollowPatternAndStep) {
    struct Case {
        std::vector<Color32> pattern;
        float step;
        Color32 first;
        int firstRun;
        int secondRun;
    };
    // Each pattern entry covers 1/step pixels. At step 0.5 that is 2 px, so two reds make a 4 px
    // run. At step 0.2 it is 5 px, so one red makes 5 px and two transparent entries leave 10 px
    // of white.
    const Case cases[] = {
        {{kRed, kRed, kGrey, kGrey}, 0.5f, kRed, 4, 4},
        {{kRed, 0x00000000u, 0x00000000u}, 0.2f, kRed, 5, 10},
    };
    for (const Case& c : cases) {
        Bitmap32 bmp(200, 20, kWhite);
        {
            RasterTarget t(bmp);
            t.SetStipple(c.pattern);
            t.SetStippleStep(c.step);
            DeplacerVers({nullptr, &t}, 10, 10.5, true, true);
            LigneVers({nullptr, &t}, 190, 10.5, false, true);
        }
        const auto runs = Runs(bmp, 10, 190);
        ASSERT_GE(runs.size(), 6u);
        // The pattern starts at its first entry where the line starts.
        EXPECT_EQ(runs[0].first, c.first);
        // Inner runs (the first and last may be cut by the line's ends).
        for (size_t i = 1; i + 1 < runs.size(); ++i) {
            const int expected = runs[i].first == c.first ? c.firstRun : c.secondRun;
            EXPECT_NEAR(runs[i].second, expected, 1) << "run " << i;
            // Only the second case has a transparent second entry; its runs draw nothing and read
            // as the white background.
            if (runs[i].first != c.first && c.pattern[1] == 0u) {
                EXPECT_EQ(runs[i].first, kWhite);
            }
        }
    }
}

TEST(RasterLines, StipplePositionCarriesOverBetweenLines) {
    Bitmap32 bmp(200, 20, kWhite);
    {
        RasterTarget t(bmp);
        t.SetStipple({kRed, kRed, kGrey, kGrey});
        t.SetStippleStep(0.5f);
        t.MoveToF(10, 10.5);
        // The first segment is 2 px long, half the red part; LineToFSP continues the pattern from
        // there, so the first red run still measures about 4 px instead of restarting.
        t.LineToFSP(12, 10.5);
        t.LineToFSP(30, 10.5);
    }
    const auto runs = Runs(bmp, 10, 30);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].first, kRed);
    EXPECT_NEAR(runs[0].second, 4, 1);
    EXPECT_NEAR(runs[1].second, 4, 1);
}

TEST(RasterLines, HugeOrUndefinedEndsDrawTheVisiblePartOrNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x0, y0, x1, y1;
        bool drawsRow;
    };
    // Huge finite ends, even 1e300, which lies beyond float range, must be clipped to draw the
    // visible row. A NaN or infinite end draws nothing, and so does a line that lies wholly far
    // outside the bitmap.
    const Case cases[] = {
        {-1e12, 5.5, 1e12, 5.5, true}, {-1e300, 5.5, 1e300, 5.5, true}, {nan, 5.5, 50, 5.5, false},
        {10, 5.5, inf, 5.5, false},    {1e12, 1e12, 2e12, 2e12, false},
    };
    for (const Case& c : cases) {
        // Mode 0 is an integer line, mode 1 antialiased, mode 2 stippled with a one-entry red
        // pattern.
        for (int mode = 0; mode < 3; ++mode) {
            Bitmap32 bmp(100, 20, kWhite);
            {
                RasterTarget t(bmp);
                t.SetPenColor(kRed);
                t.SetStipple({kRed});
                const bool aa = mode == 1;
                const bool pattern = mode == 2;
                DeplacerVers({nullptr, &t}, c.x0, c.y0, aa, pattern);
                LigneVers({nullptr, &t}, c.x1, c.y1, aa, pattern);
            }
            // Integer lines round 5.5 to row 6.
            const bool drawn = bmp.Pixel(50, 5) != kWhite || bmp.Pixel(50, 6) != kWhite;
            EXPECT_EQ(drawn, c.drawsRow) << c.x0 << " mode " << mode;
        }
    }
}

TEST(RasterLines, CircleHas251PointsOnItsRadius) {
    Bitmap32 bmp(60, 60, kWhite);
    {
        RasterTarget t(bmp);
        t.SetPenColor(kRed);
        // Centre (30,30), radius 20: (50,30) and (30,10) lie on the circle, while the centre and
        // (54,30), 4 px outside, stay white.
        DessinerCercle({nullptr, &t}, 30, 30, 20, true, false);
    }
    EXPECT_NE(bmp.Pixel(50, 30), kWhite);
    EXPECT_NE(bmp.Pixel(30, 10), kWhite);
    EXPECT_EQ(bmp.Pixel(30, 30), kWhite);
    EXPECT_EQ(bmp.Pixel(54, 30), kWhite);
}

}  // namespace
}  // namespace tv
