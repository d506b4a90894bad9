// Point location, positions, fragments, duplicate removal and closing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "geometry/polygon_2d.h"
#include "geometry/tests/finishes_within.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

using tv::test::ObjectNear;

namespace {

using tv::test::Poly;

std::vector<t_vect2> Points(const t_liste_vect2& l) {
    return l.points();
}

}  // namespace

TEST(Polygon2dPositions, InsideTestOnTheUnitSquareBoundary) {
    const t_polygone_2d square = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    struct Case {
        t_vect2 point;
        bool inside;
    };
    // Left and bottom edges outside, right and top inside (deliberate).
    const Case testCase[] = {{{0, 0.5f}, false},    {{0.5f, 0}, false},   {{1, 0.5f}, true},
                             {{0.5f, 1}, true},     {{0.5f, 0.5f}, true}, {{1.5f, 0.5f}, false},
                             {{-0.5f, 0.5f}, false}};
    for (const Case& c : testCase) {
        EXPECT_EQ(square.est_interieur(c.point), c.inside) << c.point[0] << "," << c.point[1];
        // The repeated closing point gives a null edge that changes nothing.
        t_polygone_2d closed(square);
        closed.fermer(0.0f);
        EXPECT_EQ(closed.est_interieur(c.point), c.inside);
    }
    EXPECT_FALSE(Poly({}).est_interieur({0, 0}));
}

TEST(Polygon2dPositions, InsideWithinEpsilonAndPolygonTests) {
    const t_polygone_2d square = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    EXPECT_TRUE(square.est_interieur_eps({1.05f, 0.5f}, 0.1f));
    EXPECT_FALSE(square.est_interieur_eps({1.5f, 0.5f}, 0.1f));
    // The centre of a polygon smaller than eps in every direction is missed.
    const t_polygone_2d small = Poly({{0, 0}, {0.01f, 0}, {0.01f, 0.01f}, {0, 0.01f}, {0, 0}});
    EXPECT_FALSE(small.est_interieur_eps({0.005f, 0.005f}, 1.0f));

    const t_polygone_2d inside = Poly({{0.2f, 0.2f}, {0.8f, 0.2f}, {0.5f, 0.7f}});
    const t_polygone_2d overlaps = Poly({{0.5f, 0.5f}, {1.5f, 0.5f}});
    const t_polygone_2d outside = Poly({{2, 2}, {3, 3}, {2, 3}, {3, 2}});
    EXPECT_TRUE(square.poly_est_interieur(inside));
    EXPECT_FALSE(square.poly_est_interieur(overlaps));
    EXPECT_TRUE(square.poly_est_interieur(Poly({})));
    const t_polygone_2d edge = Poly({{0.5f, 0.5f}, {1.2f, 0.5f}});
    EXPECT_FALSE(square.poly_est_interieur(edge));
    EXPECT_TRUE(square.poly_est_interieur_eps(edge, 0.3f));
    EXPECT_TRUE(square.poly_est_exterieur(outside));
    EXPECT_FALSE(square.poly_est_exterieur(overlaps));
    // Only an inner middle point inside.
    EXPECT_FALSE(square.poly_est_exterieur(Poly({{-1, 0.5f}, {2, 2}, {0.5f, 0.5f}, {3, 3}, {2, 0.5f}})));
}

TEST(Polygon2dPositions, RightOfTheNearestSegment) {
    const t_polygone_2d p = Poly({{0, 0}, {10, 0}});
    EXPECT_TRUE(p.est_a_droite({5, -1}));
    EXPECT_TRUE(p.est_a_droite({5, 0}));
    EXPECT_FALSE(p.est_a_droite({5, 1}));
    EXPECT_FALSE(p.est_a_droite({11, 1}));  // nearest is the last point: last segment
    EXPECT_TRUE(Poly({{1, 1}}).est_a_droite({0, 0}));
}

TEST(Polygon2dPositions, WalkingWrapsWithAndWithoutTheRepeatedEnd) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    std::int32_t i = 3;
    p.Point_suivant(i, true);
    EXPECT_EQ(i, 0);
    i = 3;
    p.Point_suivant(i, false);
    EXPECT_EQ(i, 4);
    i = 4;
    p.Point_suivant(i, false);
    EXPECT_EQ(i, 0);
    i = 0;
    EXPECT_TRUE(ObjectNear(p.Point_precedent(i, true), t_vect2{0, 1}));
    EXPECT_EQ(i, 3);
    i = 0;
    p.Point_precedent(i, false);
    EXPECT_EQ(i, 4);
    i = 5;
    EXPECT_THROW(p.Point_suivant(i, true), EListError);
}

TEST(Polygon2dPositions, PointAtChordPosition) {
    const t_polygone_2d line = Poly({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(ObjectNear(line.PointaPos(0.5f, true), t_vect2{1, 0}));
    EXPECT_TRUE(ObjectNear(line.PointaPos(3.0f, false), t_vect2{3, 0}));
    EXPECT_TRUE(ObjectNear(line.PointaPos(-1.0f, false), t_vect2{-1, 0}));
    EXPECT_TRUE(ObjectNear(Poly({}).PointaPos(1, true), t_vect2{0, 0}));
    EXPECT_TRUE(ObjectNear(Poly({{2, 3}}).PointaPos(1, true), t_vect2{2, 3}));
    // A hump: the depth is positive on the left of the chord.
    const t_polygone_2d bump = Poly({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_TRUE(ObjectNear(bump.PointaPos(0.25f, true), t_vect2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(bump.Creux_a(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Poly({{0, 0}}).Creux_a(0.5f), 0.0f);
}

TEST(Polygon2dPositions, PointAtChordPositionBetweenPointsOfEqualAbscissa) {
    // A last segment across the chord: the bracketing points share an
    // abscissa; the later point answers instead of a non-finite point.
    const t_polygone_2d walk = Poly({{0, 0}, {2, 1}, {2, 0}});
    EXPECT_TRUE(ObjectNear(walk.PointaPos(5.0f, false), t_vect2{2, 0}));
    const t_polygone_2d recoil = Poly({{0, 0}, {0, 1}, {3, 0}});
    const t_vect2 p = recoil.PointaPos(-1.0f, false);
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    EXPECT_TRUE(ObjectNear(p, t_vect2{0, 1}));
    // A closed polygon has no chord.
    const t_polygone_2d closed = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    const t_vect2 q = closed.PointaPos(0.5f, true);
    EXPECT_TRUE(std::isfinite(q[0]) && std::isfinite(q[1]));
}

TEST(Polygon2dPositions, PointAtFractionOfDevelopedLength) {
    t_polygone_2d p = Poly({{0, 0}, {2, 0}, {4, 0}});
    const float L = p.longueur_dev();
    std::int32_t before = -5;
    EXPECT_TRUE(ObjectNear(p.PointaRel(0.75f, L, before, false), t_vect2{3, 0}));
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(ObjectNear(p.PointaRel(1.5f, L, before, true), t_vect2{6, 0}));
    EXPECT_EQ(before, 2);
    EXPECT_TRUE(ObjectNear(p.PointaRel(1.5f, L, before, false), t_vect2{4, 0}));
    EXPECT_EQ(before, 2);
    EXPECT_TRUE(ObjectNear(p.PointaRel(0.0f, L, false), t_vect2{0, 0}));
    // The same answers through the developed-length table.
    p.CalculerLongueursDevAuxPoints();
    EXPECT_TRUE(ObjectNear(p.PointaRel(0.75f, L, false), t_vect2{3, 0}));
    // A null last segment: the extension follows the last one with a length.
    const t_polygone_2d q = Poly({{0, 0}, {0, 2}, {0, 2}});
    EXPECT_TRUE(ObjectNear(q.PointaRel(2.0f, 2.0f, true), t_vect2{0, 4}));
    // Too few points to walk.
    EXPECT_TRUE(ObjectNear(Poly({{1, 2}}).PointaRel(0.5f, 1.0f, before, true), t_vect2{1, 2}));
    EXPECT_EQ(before, 0);
}

TEST(Polygon2dPositions, FragmentsBetweenIndices) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    EXPECT_EQ(Points(*p.fragment(1, 3, true, true)), (std::vector<t_vect2>{{1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(Points(*p.fragment(3, 1, true, true)), (std::vector<t_vect2>{{0, 1}, {0, 0}, {1, 0}}));
    EXPECT_EQ(Points(*p.fragment(1, 3, true, false)), (std::vector<t_vect2>{{1, 0}, {0, 0}, {0, 1}}));
    EXPECT_EQ(Points(*p.fragment(2, 4, true, true)), (std::vector<t_vect2>{{1, 1}, {0, 1}, {0, 0}}));
    EXPECT_EQ(p.fragment(2, 2, false, true)->Count(), 1);
    EXPECT_THROW(p.fragment(0, 5, true, true), EListError);
}

TEST(Polygon2dPositions, FragmentsByLength) {
    const t_polygone_2d p = Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    EXPECT_EQ(Points(*p.fragment(0, 0.0f, true, true)), (std::vector<t_vect2>{{0, 0}}));
    EXPECT_EQ(Points(*p.fragment(0, 6.0f, true, true)), (std::vector<t_vect2>{{0, 0}, {4, 0}, {4, 2}}));
    EXPECT_EQ(Points(*p.fragment(4, 2.0f, true, false)), (std::vector<t_vect2>{{0, 0}, {0, 2}}));
    // Longer than the polygon: the walk goes round again.
    const auto tour = p.fragment(0, 18.0f, true, true);
    EXPECT_FLOAT_EQ(tour->longueur_dev(), 18.0f);
    EXPECT_TRUE(ObjectNear(tour->dernier(), t_vect2{2, 0}));
}

TEST(Polygon2dPositions, FragmentByLengthOfAPolygonWithoutLengthEnds) {
    using namespace std::chrono_literals;
    const t_polygone_2d point = Poly({{3, 3}, {3, 3}, {3, 3}});
    const auto f = tv::test::FinishesWithin(5s, "fragment of a zero-length polygon",
                                            [&] { return point.fragment(0, 1.0f, false, true); });
    EXPECT_EQ(Points(*f), (std::vector<t_vect2>{{3, 3}}));
    const auto g = tv::test::FinishesWithin(5s, "fragment with a NaN length",
                                            [&] { return point.fragment(0, std::nanf(""), false, true); });
    EXPECT_EQ(g->Count(), 1);
}

TEST(Polygon2dPositions, FragmentsUpToALimitPoint) {
    const t_polygone_2d p = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(Points(*p.fragment(0, t_vect2{1.5f, 0}, false, true)),
              (std::vector<t_vect2>{{0, 0}, {1, 0}, {1.5f, 0}}));
    EXPECT_EQ(Points(*p.fragment(3, t_vect2{1.5f, 0}, false, false)),
              (std::vector<t_vect2>{{3, 0}, {2, 0}, {1.5f, 0}}));
    // Past the end: the walk stops at the end without the limit.
    EXPECT_EQ(Points(*p.fragment(1, t_vect2{9, 0}, false, true)),
              (std::vector<t_vect2>{{1, 0}, {2, 0}, {3, 0}}));
    // Starting at the end of the walk: start and limit.
    EXPECT_EQ(Points(*p.fragment(3, t_vect2{9, 9}, false, true)), (std::vector<t_vect2>{{3, 0}, {9, 9}}));
}

TEST(Polygon2dPositions, DuplicateRemoval) {
    struct Case {
        std::vector<t_vect2> before;
        bool keptCorner, priorityEnd;
        std::vector<t_vect2> after;
    };
    const Case testCase[] = {
        {{{0, 0}, {5, 5}, {5, 5.00001f}}, false, true, {{0, 0}, {5, 5.00001f}}},
        {{{0, 0}, {5, 5}, {5, 5.00001f}}, false, false, {{0, 0}, {5, 5}}},
        {{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}}, false, false, {{0, 0}, {1, 0}, {2, 0}}},
        // Keeping the corner: of the pair at the corner the sharper one stays.
        {{{0, 0}, {2, 0}, {2, 0.0001f}, {2, 2}, {0, 2}}, true, false, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
    };
    for (const Case& c : testCase) {
        t_polygone_2d p;
        for (const t_vect2& v : c.before) p.Ajouter(v);
        p.retirer_doublons_consecutif(0.001f, c.keptCorner, c.priorityEnd);
        EXPECT_EQ(Points(p), c.after);
    }

    t_polygone_2d q = Poly({{0, 0}, {1, 0}, {0, 0.0001f}, {1, 1}, {1, 0}, {0, 0}});
    ASSERT_FLOAT_EQ(q.surface(), 0.5f);
    q.retirer_doublons(0.001f);
    EXPECT_EQ(Points(q), (std::vector<t_vect2>{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    EXPECT_FLOAT_EQ(q.surface(), 0.5f);

    t_polygone_2d r = Poly({{0, 0}, {0, 0}, {1, 0}, {2, 2}, {2, 2}});
    r.retirer_doublons_aux_extremites(0.001f);
    EXPECT_EQ(Points(r), (std::vector<t_vect2>{{0, 0}, {1, 0}, {2, 2}}));
}

TEST(Polygon2dPositions, DuplicateRemovalStaysLinearOnLargePolylines) {
    using namespace std::chrono_literals;
    t_polygone_2d p;
    for (int i = 0; i < 200000; ++i) p.Ajouter({static_cast<float>(i % 1000), static_cast<float>(i / 1000)});
    p.Ajouter({0, 0});
    tv::test::FinishesWithin(20s, "retirer_doublons on 2e5 points", [&] {
        p.retirer_doublons(0.5f);
        return 0;
    });
    EXPECT_EQ(p.Count(), 200001);
    // A new last point: the former closing point now repeats the first and goes.
    p.Ajouter({999.9f, 199.9f});
    p.retirer_doublons(0.5f);
    EXPECT_EQ(p.Count(), 200001);
    EXPECT_TRUE(ObjectNear(p.dernier(), t_vect2{999.9f, 199.9f}));
}

namespace {

// The rule applied directly: a point stays when it equals no earlier kept
// point (both coordinate differences below the threshold); the last stays.
std::vector<t_vect2> WithoutDuplicatesDirect(const std::vector<t_vect2>& p, float s) {
    std::vector<t_vect2> kept;
    for (std::size_t j = 0; j + 1 < p.size(); ++j) {
        bool duplicate = false;
        for (const t_vect2& g : kept)
            duplicate =
                duplicate || (std::fabs(double(g[0]) - p[j][0]) < s && std::fabs(double(g[1]) - p[j][1]) < s);
        if (!duplicate) kept.push_back(p[j]);
    }
    kept.push_back(p.back());
    return kept;
}

}  // namespace

// The grid behind duplicate removal must find every earlier equal point:
// near-copies just inside and exactly at the threshold, points on cell
// borders (multiples of the threshold), coordinates beyond the grid's reach
// mixed with ordinary ones, and values that are not numbers. A small list
// after a large one checks that the table kept between calls starts empty.
TEST(Polygon2dPositions, DuplicateRemovalFindsEveryEarlierEqualPoint) {
    std::mt19937 alea(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const float s : {1e-5f, 0.25f, 3.0f, 1e-30f, 1e30f}) {
        for (const int n : {5000, 40}) {
            std::vector<t_vect2> p;
            for (int i = 0; i < n; ++i) {
                const double d = s;
                t_vect2 v{};
                switch (i % 5) {
                    case 0:
                        v = {float((u(alea) - 0.5) * 50 * d), float((u(alea) - 0.5) * 50 * d)};
                        break;
                    case 1:  // on cell borders, or a float step beside them
                        v = {float(std::floor(u(alea) * 40 - 20) * d),
                             float(std::floor(u(alea) * 40 - 20) * d)};
                        if (i % 3 == 0) v[0] = std::nextafter(v[0], inf);
                        break;
                    case 2: {  // an earlier point moved by the threshold, or by a step less
                        const t_vect2 q =
                            p[static_cast<std::size_t>(u(alea) * static_cast<double>(p.size()))];
                        const double e[] = {d, -d, std::nextafter(s, 0.0f), 0.5 * d, 0.0};
                        v = {float(q[0] + e[i % 5]), float(q[1] + e[(i / 5) % 5])};
                        break;
                    }
                    case 3:  // far beyond the grid's cell indices
                        v = {float((4e10 + std::floor(u(alea) * 4)) * d), float(std::floor(u(alea) * 4) * d)};
                        break;
                    default:
                        v = i % 50 == 4 ? t_vect2{nan, 1.0f} : (i % 50 == 9 ? t_vect2{inf, inf} : p.back());
                }
                p.push_back(v);
            }
            t_polygone_2d poly;
            for (const t_vect2& v : p) poly.Ajouter(v);
            poly.retirer_doublons(s);
            const std::vector<t_vect2> expected = WithoutDuplicatesDirect(p, s);
            ASSERT_EQ(poly.Count(), static_cast<std::int32_t>(expected.size()))
                << "threshold " << s << ", n " << n;
            for (std::size_t k = 0; k < expected.size(); ++k)
                ASSERT_EQ(std::memcmp(&poly.points()[k], &expected[k], sizeof(t_vect2)), 0) << k;
        }
    }
}

// Outlines hold few equal points, spread along them: chains of near-copies
// where the third equals the second but not the first (it stays when the
// second went, in either order), exact copies far apart in the list, copies
// on a line across x, signed zeros and values that are not numbers. Between
// two larger lists, a small one checks that storage kept between calls
// starts afresh.
TEST(Polygon2dPositions, DuplicateRemovalOnOutlinesWithFewEqualPoints) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double pi = std::acos(-1.0);
    for (const float s : {1e-5f, 0.25f}) {
        for (const int n : {3000, 12, 20000}) {
            std::vector<t_vect2> p;
            for (int i = 0; i < n; ++i) {
                const double a = 2 * pi * i / n;
                const t_vect2 v{float(500 * std::cos(a)), float(500 * std::sin(a))};
                p.push_back(v);
                const float e = 0.6f * s;
                switch (i % 97) {
                    case 3:  // a chain: the second goes, the third stays
                        p.push_back({v[0] + e, v[1]});
                        p.push_back({v[0] + 2 * e, v[1] - e});
                        break;
                    case 5:  // the same points, the far one first: both stay
                        p.push_back({v[0] + 2 * e, v[1]});
                        p.push_back({v[0] + e, v[1]});
                        break;
                    case 7:  // an exact copy of a point far back, and one on its line across x
                        p.push_back(p[p.size() / 3]);
                        p.push_back({v[0], v[1] + 50 * s});
                        break;
                    case 11:
                        p.push_back({0.0f, -0.0f});
                        p.push_back({-0.0f, 0.0f});
                        p.push_back({nan, v[1]});
                        p.push_back({v[0], nan});
                        break;
                    default:
                        break;
                }
            }
            p.push_back(p.front());
            t_polygone_2d poly;
            for (const t_vect2& v : p) poly.Ajouter(v);
            poly.retirer_doublons(s);
            const std::vector<t_vect2> expected = WithoutDuplicatesDirect(p, s);
            ASSERT_LT(expected.size(), p.size());
            ASSERT_EQ(poly.Count(), static_cast<std::int32_t>(expected.size()))
                << "threshold " << s << ", n " << n;
            for (std::size_t k = 0; k < expected.size(); ++k)
                ASSERT_EQ(std::memcmp(&poly.points()[k], &expected[k], sizeof(t_vect2)), 0) << k;
        }
    }
}

TEST(Polygon2dPositions, Closing) {
    t_polygone_2d p = Poly({{0, 0}, {1, 0}, {1, 1}, {0.05f, 0}});
    p.fermer(0.1f);
    EXPECT_EQ(p.Count(), 4);
    EXPECT_TRUE(ObjectNear(p.dernier(), t_vect2{0, 0}));
    p.fermer(0.0f);
    EXPECT_EQ(p.Count(), 5);
    t_polygone_2d un = Poly({{1, 1}});
    un.fermer(0.0f);
    EXPECT_EQ(un.Count(), 1);
}
