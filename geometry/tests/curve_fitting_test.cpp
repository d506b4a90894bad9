// The curve fitting container: tolerance limits, hard breaks, splitting,
// degenerate and skipped paths.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/single_precision.h"
#include "geometry/curve_fitting.h"

namespace {

using tv::geom::kPi;

TPathD Arc(double r, double a0, double a1, int n) {
    TPathD p;
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

TPointD Cubic(const TPathD& s, std::size_t k, double t) {
    const double u = 1 - t;
    const double w[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
    TPointD r;
    for (std::size_t i = 0; i < 4; ++i) {
        r.X += w[i] * s[3 * k + i].X;
        r.Y += w[i] * s[3 * k + i].Y;
    }
    return r;
}

// Largest distance from the path's points to the fitted chain (sampled).
double MaxDeviation(const TPathD& path, const TPathD& fit) {
    const std::size_t cubics = (fit.size() - 1) / 3;
    double worst = 0;
    for (const TPointD& p : path) {
        double best = 1e300;
        for (std::size_t k = 0; k < cubics; ++k)
            for (int j = 0; j <= 400; ++j) {
                const TPointD c = Cubic(fit, k, j / 400.0);
                best = std::fmin(best, std::hypot(c.X - p.X, c.Y - p.Y));
            }
        worst = std::fmax(worst, best);
    }
    return worst;
}

}  // namespace

TEST(CurveFitting, LShapeIsCutAtItsCorner) {
    const TPathD L{{0, 0}, {100, 0}, {100, 100}};
    TFitCurveContainer c;
    const TPathD fit = c.FitCurve(L, false, 1.0, 0.1, true, true, 10);
    ASSERT_EQ(fit.size(), 7u);
    EXPECT_EQ(fit[0], (TPointD{0, 0}));
    EXPECT_EQ(fit[3], (TPointD{100, 0}));
    EXPECT_EQ(fit[6], (TPointD{100, 100}));
    // The same through the list function (the L encloses an area).
    const TPathD viaList = FitCurvePath(L, false, 1.0, 0.1, true, true, 10);
    EXPECT_EQ(viaList, fit);
    // Without hard breaks three points are fitted exactly by one cubic that
    // swings out around the corner.
    const TPathD withoutCut = c.FitCurve(L, false, 1.0, 0.1, false, true, 10);
    EXPECT_EQ(withoutCut.size(), 4u);
    EXPECT_LT(MaxDeviation(L, withoutCut), 1.0);
}

TEST(CurveFitting, CollinearOpenPathGivesOneCubicOnTheLine) {
    const TPathD line{{0, 0}, {1, 1}, {2.5, 2.5}, {4, 4}, {10, 10}};
    TFitCurveContainer c;
    const TPathD fit = c.FitCurve(line, false, 1.0, 0.0, false, true, 4);
    ASSERT_EQ(fit.size(), 4u);
    EXPECT_EQ(fit[0], (TPointD{0, 0}));
    EXPECT_EQ(fit[3], (TPointD{10, 10}));
    for (const TPointD& p : fit) EXPECT_NEAR(p.X, p.Y, 1e-9);
    EXPECT_GT(fit[1].X, 0.0);
    EXPECT_LT(fit[2].X, 10.0);
    // Zero area: the list function skips it.
    EXPECT_TRUE(FitCurvePaths({line}, false, 1.0, 0.0, false, true, 4).empty());
    EXPECT_TRUE(FitCurvePath(line, false, 1.0, 0.0, false, true, 4).empty());
}

TEST(CurveFitting, ToleranceIsHeldBetweenOneAndTen) {
    const TPathD arc = Arc(200, 0, 1.5 * kPi, 300);
    struct Case {
        double data, effective;
    };
    for (const Case& testCase : {Case{0.5, 1}, Case{0.0, 1}, Case{25, 10}, Case{1e9, 10}}) {
        TFitCurveContainer c;
        EXPECT_EQ(c.FitCurve(arc, false, testCase.data, 0.0, false, true, 10),
                  c.FitCurve(arc, false, testCase.effective, 0.0, false, true, 10))
            << testCase.data;
    }
    // A tighter tolerance needs more cubics and follows the arc within it.
    TFitCurveContainer c;
    const TPathD end = c.FitCurve(arc, false, 1, 0.0, false, true, 10);
    const TPathD large = c.FitCurve(arc, false, 10, 0.0, false, true, 10);
    EXPECT_GE(end.size(), large.size());
    EXPECT_LT(MaxDeviation(arc, end), 1.0);
    EXPECT_LT(MaxDeviation(arc, large), 10.0);
    EXPECT_EQ((end.size() - 4) % 3, 0u);
}

TEST(CurveFitting, WithoutBreaksEverySpanIsOneCubic) {
    const TPathD arc = Arc(500, 0, kPi, 200);
    TFitCurveContainer c;
    EXPECT_EQ(c.FitCurve(arc, false, 1, 0.0, false, false, 4).size(), 4u);
    // Two sharp joints cut the path into three spans.
    TPathD zigzag{{0, 0}, {100, 0}, {100, 100}, {200, 100}};
    EXPECT_EQ(c.FitCurve(zigzag, false, 1, 0.0, true, false, 4).size(), 10u);
}

TEST(CurveFitting, ClosedPaths) {
    // A closed circle: the repeated closing point stays out of the ring, and
    // the whole ring is fitted from its first point back to it.
    TPathD circle = Arc(100, 0, 2 * kPi, 120);
    TFitCurveContainer c;
    const TPathD fit = c.FitCurve(circle, true, 1, 0.01, false, true, 10);
    ASSERT_GE(fit.size(), 7u);
    EXPECT_NEAR(fit.front().X, 100, 1e-9);
    EXPECT_NEAR(fit.back().X, 100, 1e-9);
    EXPECT_NEAR(fit.back().Y, 0, 1e-9);
    EXPECT_LT(MaxDeviation(circle, fit), 1.0);
    // A square with hard breaks: one cubic per side, starting at a corner.
    const TPathD square{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const TPathD sides = c.FitCurve(square, true, 1, 0.01, true, true, 10);
    EXPECT_EQ(sides.size(), 13u);
    EXPECT_LT(MaxDeviation(square, sides), 1e-6);
    // Two distinct points and the repetition of the first: nothing to fit.
    EXPECT_TRUE(c.FitCurve({{0, 0}, {5, 0}, {0, 0}}, true, 1, 0.01, false, true, 4).empty());
}

TEST(CurveFitting, DegenerateAndSkippedPaths) {
    TFitCurveContainer c;
    EXPECT_TRUE(c.FitCurve({}, false, 1, 0.1, true, true, 4).empty());
    EXPECT_TRUE(c.FitCurve({{1, 1}}, false, 1, 0.1, true, true, 4).empty());
    // Every point closer than the minimum segment to the first one.
    EXPECT_TRUE(c.FitCurve({{0, 0}, {0.1, 0}, {0, 0.1}}, false, 1, 1.0, true, true, 4).empty());
    // Two points: one straight cubic with its handles on its ends.
    const TPathD two = c.FitCurve({{0, 0}, {3, 4}}, false, 1, 0.1, true, true, 4);
    EXPECT_EQ(two, (TPathD{{0, 0}, {0, 0}, {3, 4}, {3, 4}}));
    // The list function never fits one or two points, and keeps the order of the others.
    const TPathsD paths{{{0, 0}}, {{0, 0}, {5, 5}}, Arc(50, 0, kPi, 30), {}, Arc(80, 0, kPi / 2, 30)};
    const TPathsD r = FitCurvePaths(paths, false, 1, 0.0, false, true, 4);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[0].front().X, 50, 1e-9);
    EXPECT_NEAR(r[1].front().X, 80, 1e-9);
    EXPECT_TRUE(FitCurvePaths({{{0, 0}}, {{1, 1}, {2, 2}}}, false, 1, 0, true, true, 4).empty());
    // A hard-break check on an open path of two far points does not wrap around it.
    EXPECT_EQ(c.FitCurve({{0, 0}, {50, 0}}, false, 1, 0.1, true, true, 4).size(), 4u);
}
