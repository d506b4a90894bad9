/*
 * Exercises StripeLuma and TrackStripeLine, which reads three picked points (start, middle, end)
 * and a picture and writes the tracked polyline to its output argument. Pictures are synthetic
 * TBitmap32s: light, with one-pixel dark lines drawn by DarkLine. Most tests pass the same polygon
 * as both input and output. They cover uniform regions, straight and sloped lines, snapping of the
 * middle point to contrast, inputs of other sizes or an empty picture, and picks that lead out of
 * the picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "picking/stripe_tracker.h"
#include "testsupport/approx.h"

namespace {

using tv::MakeColor32;

// The light and dark greys are 200 levels apart.
const TColor32 kLight = MakeColor32(220, 220, 220);
const TColor32 kDark = MakeColor32(20, 20, 20);

t_polygone_2d Line(const std::vector<t_vect2>& points) {
    t_polygone_2d p;
    for (const t_vect2& v : points) p.Ajouter(v);
    return p;
}

// A one-pixel dark line of the given slope through picture point (x0, y0)
// (y upwards) on a light picture.
TBitmap32 DarkLine(int w, int h, float x0, float y0, float slope) {
    TBitmap32 b(w, h, kLight);
    for (int x = 0; x < w; ++x) {
        const float y = y0 + slope * (static_cast<float>(x) - x0);
        // Picture y runs upwards, so row = round(h − y). With h = 300 and y0 = 150 the line
        // crosses row 150 at x0. Rows outside the bitmap are skipped.
        const int row = static_cast<int>(std::lround(static_cast<float>(h) - y));
        if (row >= 0 && row < h) b.Pixel(x, row) = kDark;
    }
    return b;
}

TEST(StripeTracker, MiddleNearBothEndsGivesThreePoints) {
    const TBitmap32 b(200, 100, kLight);
    // The ends are only 39.5 pixels from the middle, so no points are added between them and the
    // middle keeps its place.
    t_polygone_2d line = Line({{60.5f, 50}, {100, 50}, {139.5f, 50}});
    TrackStripeLine(b, line, line);
    ASSERT_EQ(line.Count(), 3);
    EXPECT_TRUE(tv::test::ObjectNear(line[1], t_vect2{100, 50}));
}

// In a uniform region every offset fits equally, the first (k = 0) wins and
// each candidate moves five rows up; with all three accepted at equal
// heights the midpoint of the outer two is taken.
TEST(StripeTracker, UniformRegionMovesCandidatesFiveRowsUp) {
    const TBitmap32 b(200, 100, kLight);
    t_polygone_2d in = Line({{20, 50}, {100, 50}, {180, 50}});
    t_polygone_2d out;
    TrackStripeLine(b, in, out);
    ASSERT_GE(out.Count(), 5);
    EXPECT_TRUE(tv::test::ObjectNear(out[0], t_vect2{20, 50}));
    EXPECT_TRUE(tv::test::ObjectNear(out[out.Count() - 1], t_vect2{180, 50}));
    // The middle point, with one found point on each side of it.
    int middle = -1;
    // Searched by exact equality: the given middle must appear unchanged in the output.
    for (int i = 0; i < out.Count(); ++i)
        if (out[i] == t_vect2{100, 50}) middle = i;
    ASSERT_GT(middle, 1);
    ASSERT_LT(middle, out.Count() - 2);
    // The neighbours 10 columns out have moved up five rows, from y = 50 to 55.
    EXPECT_TRUE(tv::test::ObjectNear(out[middle + 1], t_vect2{110, 55}));
    EXPECT_TRUE(tv::test::ObjectNear(out[middle - 1], t_vect2{90, 55}));
    EXPECT_EQ(in.Count(), 3);  // the input is only read
}

TEST(StripeTracker, FollowsAStraightOrSlopedLine) {
    for (const float slope : {0.0f, 0.1f, -0.15f}) {
        const TBitmap32 b = DarkLine(600, 300, 300, 150, slope);
        auto on_line = [&](float x) { return 150 + slope * (x - 300); };
        t_polygone_2d line = Line({{30, on_line(30)}, {300, 150}, {570, on_line(570)}});
        TrackStripeLine(b, line, line);
        SCOPED_TRACE(slope);
        // Expects more than 40 points, each within a pixel of the true line, with x strictly
        // increasing from start to end.
        EXPECT_GT(line.Count(), 40);
        for (int i = 0; i < line.Count(); ++i) EXPECT_NEAR(line[i][1], on_line(line[i][0]), 1.0) << i;
        for (int i = 1; i < line.Count(); ++i) EXPECT_GT(line[i][0], line[i - 1][0]) << i;
    }
}

TEST(StripeTracker, MiddlePointMovesToTheColumnOfMostContrast) {
    struct Case {
        std::vector<int> dark_columns;
        float expected_x;
    };
    // With no dark pixel the middle stays at 100. A dark pixel two columns away draws it, but one
    // three columns away (103) does not. Between two equally dark columns the lower x wins.
    const Case cases[] = {{{}, 100}, {{101}, 101}, {{99, 101}, 99}, {{98, 102}, 98}, {{103}, 100}};
    for (const Case& c : cases) {
        TBitmap32 b(200, 100, kLight);
        for (int x : c.dark_columns) b.Pixel(x, 50) = kDark;
        t_polygone_2d line = Line({{70, 50}, {100, 50}, {130, 50}});
        TrackStripeLine(b, line, line);
        ASSERT_EQ(line.Count(), 3);
        EXPECT_EQ(line[1][0], c.expected_x);
    }
}

TEST(StripeTracker, OtherInputsChangeNothing) {
    const TBitmap32 b(50, 50, kLight);
    // Empty, one, two and four points: the output keeps its earlier single point.
    const std::vector<std::vector<t_vect2>> inputs = {
        {}, {{1, 1}}, {{1, 1}, {40, 1}}, {{1, 1}, {10, 1}, {20, 1}, {40, 1}}};
    for (const auto& points : inputs) {
        const t_polygone_2d in = Line(points);
        t_polygone_2d out = Line({{7, 7}});
        TrackStripeLine(b, in, out);
        ASSERT_EQ(out.Count(), 1);
        EXPECT_EQ(out[0], (t_vect2{7, 7}));
    }
    t_polygone_2d three = Line({{1, 1}, {25, 1}, {49, 1}});
    // An empty picture leaves a three-point line as it was.
    TrackStripeLine(TBitmap32(), three, three);
    EXPECT_EQ(three.Count(), 3);
}

// Points that send the tracker out of the picture end a side cleanly: no
// column outside the picture is read, and the found points stay inside it.
TEST(StripeTracker, LeavingThePictureEndsTheSide) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<t_vect2> picks;
    };
    const Case cases[] = {
        {"end far right", {{20, 50}, {100, 50}, {900, 50}}},
        {"start far left, rising", {{-700, 300}, {100, 50}, {180, 50}}},
        {"end beyond a corner", {{20, 50}, {100, 50}, {400, -400}}},
        {"middle left of the picture", {{-300, 50}, {-100, 50}, {180, 50}}},
        {"middle on the last column", {{20, 50}, {199.4f, 50}, {500, 50}}},
        {"middle far above", {{20, 50}, {100, 1e9f}, {180, 50}}},
        {"middle not a number", {{20, 50}, {nan, 50}, {180, 50}}},
        {"huge coordinates", {{-3e38f, 50}, {100, 50}, {3e38f, -3e38f}}},
    };
    // A line of slope 0.05 through (100, 50) on a 200 × 100 picture, whose columns run from 0 to
    // 199.
    const TBitmap32 b = DarkLine(200, 100, 100, 50, 0.05f);
    for (const Case& c : cases) {
        t_polygone_2d line = Line(c.picks);
        TrackStripeLine(b, line, line);
        SCOPED_TRACE(c.what);
        ASSERT_GE(line.Count(), 3);
        // The ends are kept exactly as picked, even when they lie far outside the picture.
        EXPECT_EQ(line[0], c.picks[0]);
        EXPECT_EQ(line[line.Count() - 1], c.picks[2]);
        for (int i = 1; i < line.Count() - 1; ++i) {
            const t_vect2 p = line[i];
            if (std::isnan(p[0]) || p == c.picks[1]) continue;  // the middle point as given
            EXPECT_GE(std::lround(p[0]), 0) << i;
            EXPECT_LE(std::lround(p[0]), 199) << i;
        }
        // Bounds the points added: at most 300 on each side of the middle.
        EXPECT_LE(line.Count(), 3 + 2 * 300);
    }
}

TEST(StripeTracker, Luma) {
    // Green weighs most, then red, then blue. White maps to 255 and black to 0.
    EXPECT_EQ(tv::StripeLuma(MakeColor32(255, 255, 255)), 255);
    EXPECT_EQ(tv::StripeLuma(MakeColor32(0, 0, 0)), 0);
    EXPECT_EQ(tv::StripeLuma(MakeColor32(255, 0, 0)), 60);
    EXPECT_EQ(tv::StripeLuma(MakeColor32(0, 255, 0)), 173);
    EXPECT_EQ(tv::StripeLuma(MakeColor32(0, 0, 255)), 20);
}

}  // namespace
