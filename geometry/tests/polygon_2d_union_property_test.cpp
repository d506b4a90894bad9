// sommePoly against Clipper's union of the same outlines, on random pairs of
// convex and star-shaped polygons turning either way and starting anywhere.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/polygon_2d.h"

namespace {

constexpr double kScale = 1e6;  // Clipper works on integers

// A closed outline of k vertices around (cx, cy): convex (on an ellipse) or
// star-shaped (random radii), counter-clockwise or not, starting at `from`.
t_polygone_2d Random(std::mt19937& alea, bool convex, bool trigo, int k, double cx, double cy, double r) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double pi = std::acos(-1.0);
    // Jittered even angles: no gap reaches a half turn, so the star-shaped
    // outline stays simple.
    std::vector<double> angles(static_cast<std::size_t>(k));
    for (std::size_t i = 0; i < angles.size(); ++i)
        angles[i] = 2 * pi * (static_cast<double>(i) + 0.4 * u(alea)) / k;
    const double rx = r * (0.5 + u(alea)), ry = r * (0.5 + u(alea)), rot = 2 * pi * u(alea);
    std::vector<t_vect2> pts;
    for (const double a : angles) {
        const double f = convex ? 1.0 : 0.25 + 0.75 * u(alea);
        const double x = f * rx * std::cos(a), y = f * ry * std::sin(a);
        pts.push_back({static_cast<float>(cx + x * std::cos(rot) - y * std::sin(rot)),
                       static_cast<float>(cy + x * std::sin(rot) + y * std::cos(rot))});
    }
    if (!trigo) std::reverse(pts.begin(), pts.end());
    std::rotate(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(alea() % pts.size()), pts.end());
    t_polygone_2d p;
    for (const t_vect2& v : pts) p.Ajouter(v);
    p.Ajouter(pts.front());
    return p;
}

ClipperLib::Path Chemin(const t_polygone_2d& p) {
    ClipperLib::Path c;
    for (std::int32_t i = 0; i + 1 < p.Count(); ++i)
        c.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p[i][0] * kScale)),
                       static_cast<ClipperLib::cInt>(std::llround(p[i][1] * kScale)));
    return c;
}

// Clipper's union: the exterior outline's area (the largest outer path) and
// the number of outer paths.
void UnionClipper(const t_polygone_2d& a, const t_polygone_2d& b, double& outerArea, int& outer) {
    ClipperLib::Clipper c;
    c.AddPath(Chemin(a), ClipperLib::ptSubject, true);
    c.AddPath(Chemin(b), ClipperLib::ptClip, true);
    ClipperLib::Paths r;
    c.Execute(ClipperLib::ctUnion, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    outerArea = 0.0;
    outer = 0;
    for (const auto& path : r) {
        const double area = ClipperLib::Area(path) / (kScale * kScale);
        if (area > 0.0) {
            ++outer;
            outerArea = std::max(outerArea, area);
        }
    }
}

double SignedArea(const t_polygone_2d& p) {
    double s = 0.0;
    for (std::int32_t i = 0; i + 1 < p.Count(); ++i)
        s += static_cast<double>(p[i][0]) * p[i + 1][1] - static_cast<double>(p[i + 1][0]) * p[i][1];
    return s / 2.0;
}

double Cote(const t_vect2& a, const t_vect2& b, const t_vect2& c) {
    return (static_cast<double>(b[0]) - a[0]) * (static_cast<double>(c[1]) - a[1]) -
           (static_cast<double>(b[1]) - a[1]) * (static_cast<double>(c[0]) - a[0]);
}

// No two edges of the closed outline that are not neighbours cross.
bool EstSimple(const t_polygone_2d& p) {
    const std::int32_t m = p.Count() - 1;
    for (std::int32_t i = 0; i < m; ++i)
        for (std::int32_t j = i + 2; j < m; ++j) {
            if (i == 0 && j == m - 1) continue;
            const t_vect2 &a = p[i], &b = p[i + 1], &c = p[j], &d = p[j + 1];
            if (Cote(a, b, c) * Cote(a, b, d) < 0.0 && Cote(c, d, a) * Cote(c, d, b) < 0.0) return false;
        }
    return true;
}

// Checks one pair; returns whether sommePoly built an outline.
bool Check(const t_polygone_2d& a, const t_polygone_2d& b, const char* quoi) {
    double reference = 0.0;
    int outer = 0;
    UnionClipper(a, b, reference, outer);
    const double areaA = std::fabs(SignedArea(a)), areaB = std::fabs(SignedArea(b));
    const auto u = a.sommePoly(b);
    if (!u) {
        // No crossing: disjoint (two outer outlines) or one inside the other.
        const bool nested =
            outer == 1 && std::fabs(reference - std::max(areaA, areaB)) <= 1e-5 * std::max(areaA, areaB);
        EXPECT_TRUE(outer == 2 || nested) << quoi << "\n" << a.ToText(true) << "\n" << b.ToText(true);
        return false;
    }
    EXPECT_TRUE(u->IsFerme(1e-5f)) << quoi;
    const double area = SignedArea(*u);
    EXPECT_NEAR(std::fabs(area), reference, 1e-5 * reference) << quoi << "\n"
                                                              << a.ToText(true) << "\n"
                                                              << b.ToText(true) << "\n"
                                                              << u->ToText(true);
    EXPECT_EQ(area > 0.0, SignedArea(a) > 0.0) << quoi << ": the union turns the way this polygon turns";
    EXPECT_TRUE(EstSimple(*u)) << quoi << "\n" << u->ToText(true);
    return true;
}

}  // namespace

TEST(PolygonUnionProperty, RandomPairsMatchClipperExteriorOutline) {
    std::mt19937 alea(20261212);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int unions = 0;
    constexpr int kPairs = 6000;
    for (int n = 0; n < kPairs; ++n) {
        const bool convexParts = n % 2 == 0;
        const int ka = 3 + static_cast<int>(alea() % 30), kb = 3 + static_cast<int>(alea() % 30);
        const t_polygone_2d a = Random(alea, convexParts, alea() % 2 == 0, ka, 0.0, 0.0, 3.0);
        const t_polygone_2d b =
            Random(alea, convexParts, alea() % 2 == 0, kb, 8.0 * u(alea) - 4.0, 8.0 * u(alea) - 4.0, 3.0);
        if (Check(a, b, convexParts ? "convex" : "star")) ++unions;
        if (::testing::Test::HasFailure()) break;  // one printed case is enough
    }
    EXPECT_GT(unions, kPairs / 2);
}

TEST(PolygonUnionProperty, EveryStartVertexGivesTheSameUnion) {
    std::mt19937 alea(7);
    for (int n = 0; n < 60 && !::testing::Test::HasFailure(); ++n) {
        const bool convexParts = n % 2 == 0;
        const t_polygone_2d a = Random(alea, convexParts, n % 4 < 2, 12, 0.0, 0.0, 3.0);
        const t_polygone_2d b = Random(alea, convexParts, n % 3 == 0, 9, 2.0, 1.0, 3.0);
        for (std::int32_t from = 0; from + 1 < a.Count(); ++from) {
            t_polygone_2d rotated;
            for (std::int32_t i = 0; i + 1 < a.Count(); ++i) rotated.Ajouter(a[(from + i) % (a.Count() - 1)]);
            rotated.Ajouter(rotated[0]);
            Check(rotated, b, "rotated start");
        }
    }
}

// Two 360-gon circles, this one starting inside the other.
TEST(PolygonUnionProperty, CirclesStartingInsideTheOther) {
    const double pi = std::acos(-1.0);
    const auto circle = [&](double cx, double from) {
        t_polygone_2d p;
        for (int i = 0; i <= 360; ++i) {
            const double a = from + 2 * pi * (i % 360) / 360.0;
            p.Ajouter(
                {static_cast<float>(cx + 500.0 * std::cos(a)), static_cast<float>(500.0 * std::sin(a))});
        }
        return p;
    };
    const t_polygone_2d a = circle(0.0, 0.0);  // starts at (500, 0), inside b
    const t_polygone_2d b = circle(400.0, 0.3);
    ASSERT_TRUE(Check(a, b, "circles"));
    ASSERT_TRUE(Check(b, a, "circles swapped"));
}

// Two crossing bars give the twelve-corner cross; a diamond whose corners
// all lie in the cross's arms, with edges leaving it, still gives the true
// outline of the union (not an empty one).
TEST(PolygonUnionProperty, CrossAndVerticesInsideTheOther) {
    const auto poly = [](std::initializer_list<t_vect2> pts) {
        t_polygone_2d p;
        for (const t_vect2& v : pts) p.Ajouter(v);
        p.Ajouter(*pts.begin());
        return p;
    };
    const t_polygone_2d a = poly({{-5, -1}, {5, -1}, {5, 1}, {-5, 1}});
    const t_polygone_2d b = poly({{-1, -5}, {1, -5}, {1, 5}, {-1, 5}});
    ASSERT_TRUE(Check(a, b, "cross"));
    const auto cross = a.sommePoly(b);
    EXPECT_EQ(cross->Count(), 13);  // twelve corners, closed
    const t_polygone_2d diamond = poly({{0, -4}, {4, 0}, {0, 4}, {-4, 0}});
    ASSERT_TRUE(Check(diamond, *cross, "diamond in the cross"));
    EXPECT_EQ(diamond.sommePoly(*cross)->Count(), 17);  // four arm tips, eight crossings between
}
