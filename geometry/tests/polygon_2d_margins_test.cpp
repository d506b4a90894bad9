// Margin outlines and thick contours of planar polylines, checked on exact
// figures and, on random star-shaped outlines, against the distance they
// must keep and against Clipper's offsets of the same outlines.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "testsupport/geometry_builders.h"

namespace {

using tv::test::Poly;

t_polygone_2d CounterClockwiseSquare() {
    return Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

void ExpectPoints(const std::vector<t_vect2>& expected, const t_polygone_2d& p, float tolerance = 1e-5f) {
    ASSERT_EQ(static_cast<std::int32_t>(expected.size()), p.Count()) << p.ToText(true);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i][0], p[static_cast<std::int32_t>(i)][0], tolerance)
            << i << ": " << p.ToText(true);
        EXPECT_NEAR(expected[i][1], p[static_cast<std::int32_t>(i)][1], tolerance)
            << i << ": " << p.ToText(true);
    }
}

double DistanceToOutline(const t_vect2& v, const t_polygone_2d& p) {
    double d = 1e30;
    for (std::int32_t i = 0; i + 1 < p.Count(); ++i)
        d = std::min<double>(d, distance_point_segment_2d(v, p[i], p[i + 1]));
    return d;
}

// A closed star-shaped outline: radius varying with the angle, counter-clockwise.
t_polygone_2d Star(std::mt19937& random, int vertices) {
    std::uniform_real_distribution<double> radius(0.6, 1.4);
    t_polygone_2d p;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * pi * i / vertices;
        const double r = 100.0 * radius(random);
        p.Ajouter({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    p.Ajouter(p[0]);
    return p;
}

double ClipperArea(const t_polygone_2d& p, double margin, ClipperLib::JoinType join) {
    constexpr double kScale = 1000.0;
    ClipperLib::Path path;
    for (std::int32_t i = 0; i + 1 < p.Count(); ++i)
        path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p[i][0] * kScale)),
                          static_cast<ClipperLib::cInt>(std::llround(p[i][1] * kScale)));
    ClipperLib::ClipperOffset offsetter(1e6, 0.01 * kScale);
    offsetter.AddPath(path, join, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    offsetter.Execute(result, margin * kScale);
    double area = 0.0;
    for (const auto& r : result) area += ClipperLib::Area(r);
    return area / (kScale * kScale);
}

}  // namespace

TEST(PolygonMargin, UnitSquareOutwardAndInward) {
    const auto outside = CounterClockwiseSquare().get_polygone_marge(0.1f, false, true);
    ExpectPoints({{1.1f, -0.1f}, {1.1f, 1.1f}, {-0.1f, 1.1f}, {-0.1f, -0.1f}, {0.5f, -0.1f}, {1.1f, -0.1f}},
                 *outside);

    const auto inside = CounterClockwiseSquare().get_polygone_marge(0.1f, true, true);
    ASSERT_TRUE(inside->IsFerme(1e-5f));
    for (const t_vect2& corner :
         std::vector<t_vect2>{{0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}, {0.1f, 0.1f}}) {
        bool found = false;
        for (std::int32_t i = 0; i < inside->Count(); ++i)
            found |= std::fabs((*inside)[i][0] - corner[0]) < 1e-5f &&
                     std::fabs((*inside)[i][1] - corner[1]) < 1e-5f;
        EXPECT_TRUE(found) << corner[0] << "," << corner[1] << ": " << inside->ToText(true);
    }
    EXPECT_NEAR(inside->surface(), 0.64f, 1e-5f);

    // Clockwise: the same corners, in clockwise order.
    t_polygone_2d clockwise = CounterClockwiseSquare();
    clockwise.inverser();
    const auto outsideClockwise = clockwise.get_polygone_marge(0.1f, false, true);
    EXPECT_NEAR(outsideClockwise->surface(), 1.44f, 1e-5f);
    EXPECT_FALSE(outsideClockwise->SensRotationIsTrigo());
    const auto insideClockwise = clockwise.get_polygone_marge(0.1f, true, true);
    EXPECT_NEAR(insideClockwise->surface(), 0.64f, 1e-5f);

    // The source is left as it was.
    const t_polygone_2d source = CounterClockwiseSquare();
    (void)source.get_polygone_marge(0.1f, false, true);
    EXPECT_TRUE(source.IsSimilar(CounterClockwiseSquare(), 1e-7f));
}

// Twice the area of the closed outline about `origin`, in double precision.
double AreaAbout(const t_polygone_2d& p, double ox, double oy) {
    double twice = 0.0;
    for (std::int32_t i = 0; i + 1 < p.Count(); ++i)
        twice += (p[i][0] - ox) * (p[i + 1][1] - oy) - (p[i + 1][0] - ox) * (p[i][1] - oy);
    return std::fabs(twice) / 2;
}

TEST(PolygonMargin, MitredInnerAndOuterMarginsStayOnTheirSidesFarFromTheOrigin) {
    // A 3 x 3 U (area 7) with a slot 1 wide and 2 deep: its inner margin of
    // 0.2 has area 2.6^2 - 1.4 x 2 = 3.96, its outer one 3.4^2 - 0.6 x 2 =
    // 10.36, whichever way it runs and wherever it lies: the side of the
    // interior is taken from a probe beside the first edge, which must not
    // fall back onto the edge where floats are coarse.
    for (const float offset : {0.0f, 1000.0f, 3000.0f, 10000.0f})
        for (const bool clockwise : {false, true}) {
            const float o = offset;
            t_polygone_2d u = Poly({{o, o},
                                    {o + 3, o},
                                    {o + 3, o + 3},
                                    {o + 2, o + 3},
                                    {o + 2, o + 1},
                                    {o + 1, o + 1},
                                    {o + 1, o + 3},
                                    {o, o + 3},
                                    {o, o}});
            if (clockwise) u.inverser();
            SCOPED_TRACE(std::to_string(offset) + (clockwise ? " clockwise" : " counter-clockwise"));
            EXPECT_NEAR(AreaAbout(*u.get_polygone_marge(0.2f, true, true), o, o), 3.96, 0.05);
            EXPECT_NEAR(AreaAbout(*u.get_polygone_marge(0.2f, false, true), o, o), 10.36, 0.05);
        }
}

TEST(PolygonMargin, NarrowSlotIsNotEnteredByAWideInnerMargin) {
    // A U shape whose slot is 0.2 wide; an inner margin of 0.3 cannot go in.
    const t_polygone_2d u =
        Poly({{0, 0}, {3, 0}, {3, 3}, {1.6f, 3}, {1.6f, 1}, {1.4f, 1}, {1.4f, 3}, {0, 3}, {0, 0}});
    const auto m = u.get_polygone_marge(0.3f, true, true);
    ASSERT_GT(m->Count(), 3);
    for (std::int32_t i = 0; i < m->Count(); ++i) {
        const t_vect2 v = (*m)[i];
        EXPECT_FALSE(v[0] > 1.3f && v[0] < 1.7f && v[1] > 1.2f) << m->ToText(true);
        EXPECT_GE(DistanceToOutline(v, u), 0.3 - 1e-4) << i << ": " << m->ToText(true);
    }
}

// The outline with each edge cut into pieces of at most `step`.
t_polygone_2d Refined(const t_polygone_2d& p, float step) {
    t_polygone_2d r;
    for (std::int32_t i = 0; i + 1 < p.Count(); ++i) {
        const int pieces = std::max(1, static_cast<int>(std::ceil(distance_2d(p[i], p[i + 1]) / step)));
        for (int k = 0; k < pieces; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(pieces);
            r.Ajouter({p[i][0] + t * (p[i + 1][0] - p[i][0]), p[i][1] + t * (p[i + 1][1] - p[i][1])});
        }
    }
    r.Ajouter(p[p.Count() - 1]);
    return r;
}

TEST(PolygonMargin, RoundedInnerMarginJumpsAcrossASlotNarrowerThanItsDisk) {
    // A U whose slot is 0.2 wide, which a disk of 0.3 cannot enter; cut into
    // short pieces, its walls are hundreds of segments, and the one the disk
    // meets first lies far along the walk.
    const t_polygone_2d u =
        Poly({{0, 0}, {3, 0}, {3, 3}, {1.6f, 3}, {1.6f, 1}, {1.4f, 1}, {1.4f, 3}, {0, 3}, {0, 0}});
    for (const float step : {10.0f, 0.01f, 0.002f}) {
        SCOPED_TRACE(step);
        const t_polygone_2d contour = Refined(u, step);
        const auto m = contour.get_polygone_marge2(0.3f, true, true, false, false, 0, 0, 0.002f, 0.05f);
        ASSERT_GT(m->Count(), 3);
        for (std::int32_t i = 0; i < m->Count(); ++i) {
            const t_vect2 v = (*m)[i];
            ASSERT_FALSE(v[0] > 1.3f && v[0] < 1.7f && v[1] > 1.2f) << i << ": " << v[0] << " " << v[1];
            ASSERT_GE(DistanceToOutline(v, u), 0.3 - 1e-4) << i << ": " << v[0] << " " << v[1];
        }
        const double roundArea = ClipperArea(u, -0.3, ClipperLib::jtRound);
        EXPECT_NEAR(m->surface(), roundArea, 0.01 * roundArea);
    }
}

TEST(PolygonMargin, RoundedCornersAreArcsAboutTheVertices) {
    const auto m =
        CounterClockwiseSquare().get_polygone_marge2(0.1f, false, true, false, false, 0, 0, 0.01f, 0.1f);
    ASSERT_TRUE(m->IsFerme(1e-6f));
    // Every point is 0.1 from the square; points of the corner arcs are 0.1 from their vertex.
    int onArc = 0;
    for (std::int32_t i = 0; i < m->Count(); ++i) {
        const t_vect2 v = (*m)[i];
        EXPECT_NEAR(DistanceToOutline(v, CounterClockwiseSquare()), 0.1, 1e-5) << i;
        for (const t_vect2& corner : std::vector<t_vect2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
            const double d = std::hypot(v[0] - corner[0], v[1] - corner[1]);
            if (v[0] < 0 || v[0] > 1 || v[1] < 0 || v[1] > 1) {
                const bool nearCorner = (v[0] < 0 || v[0] > 1) && (v[1] < 0 || v[1] > 1);
                if (nearCorner && d < 0.2) {
                    EXPECT_NEAR(d, 0.1, 1e-5);
                    ++onArc;
                }
            }
        }
    }
    // pi/2 * 0.1 / 0.01 = 15.7 -> 16 segments, pi/2 / 0.1 = 15.7 -> 16: 15 inner points per arc.
    EXPECT_EQ(onArc, 4 * 15) << m->ToText(true);
    EXPECT_NEAR(m->surface(), 1.0 + 4 * 0.1 + 3.14159265 * 0.01, 2e-3);

    // Sharp corners with a negative distance precision: the grown square.
    const auto sharp =
        CounterClockwiseSquare().get_polygone_marge2(0.1f, false, true, false, false, 0, 0, -1.0f, 0.1f);
    EXPECT_NEAR(sharp->surface(), 1.44f, 1e-5f);
    // Inside, the corners close: the shrunk square.
    const auto inside =
        CounterClockwiseSquare().get_polygone_marge2(0.1f, true, true, false, false, 0, 0, 0.01f, 0.1f);
    EXPECT_NEAR(inside->surface(), 0.64f, 1e-5f);
}

TEST(PolygonMargin, ArcSegmentCountsAreBounded) {
    struct Case {
        float distance, angle;
        int segments;  // per quarter-turn corner of radius 0.1
    };
    for (const Case c : {Case{0.0f, 0.1f, 16}, Case{0.01f, 0.0f, 16}, Case{0.0f, 0.0f, 1},
                         Case{0.01f, -1.0f, 16}, Case{1e-12f, 1e-12f, 3600}, Case{10.0f, 10.0f, 1}}) {
        const auto m = CounterClockwiseSquare().get_polygone_marge2(0.1f, false, true, false, false, 0, 0,
                                                                    c.distance, c.angle);
        // The start offset, four arcs of `segments` segments with both ends, closed.
        EXPECT_EQ(m->Count(), 1 + 4 * (c.segments + 1) + 1) << c.distance << " " << c.angle;
    }
}

TEST(PolygonMargin, OpenPolylineAndEmptySource) {
    const t_polygone_2d line = Poly({{0, 0}, {10, 0}});
    const auto m = line.get_polygone_marge2(1.0f, false, false, false, false, 0, 0, 0.01f, 0.1f);
    // From the offset of the first point to the offset of the last one.
    ASSERT_GE(m->Count(), 2);
    EXPECT_FLOAT_EQ(m->premier()[0], 0.0f);
    EXPECT_FLOAT_EQ(m->dernier()[0], 10.0f);
    for (std::int32_t i = 0; i < m->Count(); ++i) EXPECT_FLOAT_EQ((*m)[i][1], -1.0f);
    EXPECT_EQ(t_polygone_2d().get_polygone_marge2(1.0f, false, true, false, false, 0, 0, 0.1f, 0.1f)->Count(),
              0);
    EXPECT_EQ(t_polygone_2d().get_polygone_marge(1.0f, false, true)->Count(), 0);
    const auto zero = CounterClockwiseSquare().get_polygone_marge(0.0f, false, true);
    EXPECT_TRUE(zero->IsSimilar(CounterClockwiseSquare(), 1e-7f));
}

TEST(PolygonMargin, RandomStarsKeepTheirDistanceAndMatchClipper) {
    std::mt19937 random(20261212);
    int compared = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const t_polygone_2d star = Star(random, 12 + trial % 20);
        const double margin = 4.0;
        const auto rounded = star.get_polygone_marge2(static_cast<float>(margin), false, true, false, false,
                                                      0, 0, 0.05f, 0.05f);
        ASSERT_GT(rounded->Count(), 3) << trial;
        for (std::int32_t i = 0; i < rounded->Count(); ++i)
            ASSERT_NEAR(DistanceToOutline((*rounded)[i], star), margin, 1e-3 * margin)
                << "star " << trial << " point " << i;
        const double reference = ClipperArea(star, margin, ClipperLib::jtRound);
        EXPECT_NEAR(rounded->surface(), reference, 0.02 * reference) << trial;
        // Mitred corners, both constructions, against Clipper's mitred offset.
        const double mitred = ClipperArea(star, margin, ClipperLib::jtMiter);
        EXPECT_NEAR(star.get_polygone_marge(static_cast<float>(margin), false, true)->surface(), mitred,
                    0.02 * mitred)
            << trial;
        const auto sharpMargin = star.get_polygone_marge2(static_cast<float>(margin), false, true, false,
                                                          false, 0, 0, -1.0f, 0.05f);
        EXPECT_NEAR(sharpMargin->surface(), mitred, 0.02 * mitred) << trial;
        const double inside = ClipperArea(star, -margin, ClipperLib::jtMiter);
        EXPECT_NEAR(star.get_polygone_marge(static_cast<float>(margin), true, true)->surface(), inside,
                    0.02 * inside)
            << trial;
        ++compared;
    }
    EXPECT_EQ(compared, 200);
}

TEST(PolygonContour, ThickLineAroundAnOpenPolyline) {
    const t_polygone_2d line = Poly({{0, 0}, {10, 0}});
    const auto c = line.CalcContourPolyOuvertAvecEpaisseur(2.0f);
    ASSERT_EQ(c->Count(), 7);
    EXPECT_TRUE(c->IsFerme(1e-6f));
    // First point, one side, last point, the other side back, first point.
    for (const auto& [i, x, y] :
         std::vector<std::tuple<int, float, float>>{{0, 0, 0}, {3, 10, 0}, {6, 0, 0}}) {
        EXPECT_FLOAT_EQ((*c)[i][0], x);
        EXPECT_FLOAT_EQ((*c)[i][1], y);
    }
    EXPECT_FLOAT_EQ(std::fabs((*c)[1][1]), 1.0f);
    EXPECT_FLOAT_EQ((*c)[1][1], (*c)[2][1]);
    EXPECT_FLOAT_EQ((*c)[4][1], -(*c)[2][1]);
    EXPECT_FLOAT_EQ((*c)[1][0], 0.0f);
    EXPECT_FLOAT_EQ((*c)[2][0], 10.0f);
    EXPECT_FLOAT_EQ(std::fabs(line.GrowApprox(2.0f)->get_element(1)[1]), 2.0f);
    EXPECT_EQ(t_polygone_2d().CalcContourPolyOuvertAvecEpaisseur(1.0f)->Count(), 0);
}

// Dense wavy outlines (hundreds of vertices, so that the contact searches go
// through their segment indexes and the bounds that pass over segments): the
// same distance and the same areas as Clipper's offsets.
TEST(PolygonMargin, DenseWavyOutlinesKeepTheirDistanceAndMatchClipper) {
    std::mt19937 random(35);
    std::uniform_real_distribution<double> noise(-0.05, 0.05);
    const double pi = std::acos(-1.0);
    for (int trial = 0; trial < 12; ++trial) {
        const int vertices = 150 + 50 * trial;
        t_polygone_2d contour;
        for (int i = 0; i < vertices; ++i) {
            const double a = 2 * pi * i / vertices;
            const double r = 100.0 + 12.0 * std::sin((3 + trial % 4) * a) + noise(random);
            contour.Ajouter({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
        }
        contour.Ajouter(contour[0]);
        const double margin = 2.0 + trial % 3;
        const auto rounded = contour.get_polygone_marge2(static_cast<float>(margin), false, true, false,
                                                         false, 0, 0, 0.05f, 0.05f);
        ASSERT_GT(rounded->Count(), vertices / 2) << trial;
        for (std::int32_t i = 0; i < rounded->Count(); ++i)
            ASSERT_NEAR(DistanceToOutline((*rounded)[i], contour), margin, 1e-3 * margin)
                << "outline " << trial << " point " << i;
        // Inside, the disk rolls along hollows narrower than itself: no point
        // of the margin comes nearer the outline than the margin.
        const auto inner = contour.get_polygone_marge2(static_cast<float>(margin), true, true, false, false,
                                                       0, 0, 0.05f, 0.05f);
        ASSERT_GT(inner->Count(), vertices / 2) << trial;
        for (std::int32_t i = 0; i < inner->Count(); ++i)
            ASSERT_NEAR(DistanceToOutline((*inner)[i], contour), margin, 1e-3 * margin)
                << "inner outline " << trial << " point " << i;
        const double roundArea = ClipperArea(contour, margin, ClipperLib::jtRound);
        EXPECT_NEAR(rounded->surface(), roundArea, 0.01 * roundArea) << trial;
        for (const bool inside : {false, true}) {
            const double mitred = ClipperArea(contour, inside ? -margin : margin, ClipperLib::jtMiter);
            EXPECT_NEAR(contour.get_polygone_marge(static_cast<float>(margin), inside, true)->surface(),
                        mitred, 0.01 * mitred)
                << trial << (inside ? " inward" : " outward");
        }
    }
}

// Two pieces of dense outlines where the rounded margin used to close on a
// loop of a few points next to its start: an arc rolled over a corner left
// the disk across a segment just behind the start, the slide took that
// segment's far side as a contact, and the walk ended there. Each keeps the
// vertices round the start of the walk from the dense outline (radius
// 500 + 40 sin 7a; a noise of +-2 on 8,000 vertices outside, of +-0.02 on
// 16,000 vertices inside) and joins them by a coarse arc of the smooth
// outline. The margin must go round the whole outline: the area of
// Clipper's round offset to within 1 %.
TEST(PolygonMargin, RoundedMarginGoesRoundDenseOutlinesInsteadOfClosingNearItsStart) {
    const struct {
        const char* name;
        t_polygone_2d contour;
        bool inside;
    } cases[] = {
        {"noisy outside", Poly({{0x1.f2ba24p+8f, 0x0p+0f},          {0x1.f598cp+8f, 0x1.936878p-2f},
                                {0x1.f5fea2p+8f, 0x1.93ba78p-1f},   {0x1.f5e2b6p+8f, 0x1.2ebb18p+0f},
                                {0x1.f4849cp+8f, 0x1.928ab2p+0f},   {0x1.f381eep+8f, 0x1.f6298ep+0f},
                                {0x1.f43112p+8f, 0x1.2db5f4p+1f},   {0x1.f60ceap+8f, 0x1.614e0cp+1f},
                                {0x1.f7304p+8f, 0x1.94b18ap+1f},    {0x1.f42188p+8f, 0x1.c483f2p+1f},
                                {0x1.f7271ap+8f, 0x1.f9d5bp+1f},    {0x1.f6ae32p+8f, 0x1.15f2fcp+2f},
                                {0x1.f4c086p+8f, 0x1.2e0e32p+2f},   {0x1.f5b13cp+8f, 0x1.47d7c6p+2f},
                                {0x1.f6fedep+8f, 0x1.61fb0ep+2f},   {0x1.f659d4p+8f, 0x1.7ac7fcp+2f},
                                {0x1.f5f35ep+8f, 0x1.93b6c4p+2f},   {0x1.f6e302p+8f, 0x1.adbfb8p+2f},
                                {0x1.f769bep+8f, 0x1.c781fcp+2f},   {0x1.f853cp+8f, 0x1.fb0bf2p+2f},
                                {0x1.34e9dap+8f, 0x1.8db21cp+8f},   {-0x1.d2d64p+6f, 0x1.e90754p+8f},
                                {-0x1.c5be2p+8f, 0x1.ad455ap+7f},   {-0x1.c29f1p+8f, -0x1.b68246p+7f},
                                {-0x1.bb21d2p+6f, -0x1.e7e514p+8f}, {0x1.36badep+8f, -0x1.8714cap+8f},
                                {0x1.f2acdcp+8f, -0x1.2ccbcap+1f},  {0x1.f2f82ap+8f, -0x1.914bdap+0f},
                                {0x1.f2c83ep+8f, -0x1.2cdbep+0f},   {0x1.f48cc4p+8f, -0x1.929102p-1f},
                                {0x1.f4a50ep+8f, -0x1.92a47ap-2f},  {0x1.f2ba24p+8f, 0x0p+0f}}),
         false},
        {"smooth inside", Poly({{0x1.f3fcbep+8f, 0x0p+0f},          {0x1.f41faap+8f, 0x1.92392ep-3f},
                                {0x1.f43c3ep+8f, 0x1.92502ep-2f},   {0x1.f4578p+8f, 0x1.2dcc98p-1f},
                                {0x1.f46f84p+8f, 0x1.92797ap-1f},   {0x1.f4886ep+8f, 0x1.f730f4p-1f},
                                {0x1.f4a5a8p+8f, 0x1.2dfbd8p+0f},   {0x1.f4c5ep+8f, 0x1.606738p+0f},
                                {0x1.f4e43ap+8f, 0x1.92d798p+0f},   {0x1.f4f7dp+8f, 0x1.c5446p+0f},
                                {0x1.f51af2p+8f, 0x1.f7c4cp+0f},    {0x1.f5351cp+8f, 0x1.152128p+1f},
                                {0x1.f54b88p+8f, 0x1.2e6054p+1f},   {0x1.f5880cp+8f, 0x1.60f08ap+1f},
                                {0x1.aff62ap+8f, 0x1.cad3fcp+7f},   {0x1.255aaep+8f, 0x1.acebbap+8f},
                                {0x1.b9fe96p+5f, 0x1.d578cap+8f},   {-0x1.7d5d86p+7f, 0x1.f22776p+8f},
                                {-0x1.5ad6dp+8f, 0x1.31be18p+8f},   {-0x1.062988p+9f, 0x1.0062ecp+7f},
                                {-0x1.bed1c2p+8f, -0x1.baee2ep+6f}, {-0x1.91f6aep+8f, -0x1.6495f2p+8f},
                                {-0x1.4b3654p+7f, -0x1.b4bf3ap+8f}, {0x1.f98f5ep+5f, -0x1.056aaap+9f},
                                {0x1.10db4cp+8f, -0x1.8c45f6p+8f},  {0x1.c33594p+8f, -0x1.dba4eep+7f},
                                {0x1.f356c2p+8f, -0x1.2d31d8p+0f},  {0x1.f38aeap+8f, -0x1.91c1a2p-1f},
                                {0x1.f3ab1p+8f, -0x1.2d6496p-1f},   {0x1.f3cadcp+8f, -0x1.91f4fep-2f},
                                {0x1.f3e1eap+8f, -0x1.920784p-3f},  {0x1.f3fcbep+8f, 0x0p+0f}}),
         true},
    };
    for (const auto& c : cases) {
        constexpr double kMargin = 5.0;
        const auto margin = c.contour.get_polygone_marge2(static_cast<float>(kMargin), c.inside, true, false,
                                                          false, 0, 0, 0.5f, 0.1f);
        ASSERT_TRUE(margin->IsFerme(1e-6f)) << c.name;
        const double reference = ClipperArea(c.contour, c.inside ? -kMargin : kMargin, ClipperLib::jtRound);
        EXPECT_NEAR(margin->surface(), reference, 0.01 * reference) << c.name;
        // Both go round the outline's centre, as a loop next to the start does not.
        EXPECT_TRUE(margin->est_interieur({0.0f, 0.0f})) << c.name;
    }
}
