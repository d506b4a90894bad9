// Coincident points, infinite and undefined coordinates: every operation
// returns a defined answer at once, without reading outside its points.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

#include "geometry/discretisation_limit.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_searches.h"
#include "geometry/polygon_lists.h"
#include "geometry/section_values.h"
#include "geometry/tests/finishes_within.h"
#include "testsupport/geometry_builders.h"

namespace {

using namespace std::chrono_literals;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using tv::test::Poly;

using tv::test::Poly3;

// Equal, or both not numbers.
bool Meme(float a, float b) {
    // NaN compares unequal to everything, itself included, so == alone would fail whenever both
    // outputs are undefined.
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

// Method 1 and method 0 are run on the same polyline, whose second vertex has an undefined x. Both
// calls must return true, and all nine outputs must agree, with NaN matching NaN through Meme.
TEST(DegenerateInput, SectionValuesByTheMiddleLobeWithAnUndefinedPoint) {
    // No vertex is nearest to an undefined mid-chord point: the deepest
    // vertex is taken, as by method 0.
    const t_polygone_2d p = Poly({{0, 0}, {kNaN, 0.1f}, {0.5f, 0.2f}, {1, 0}});
    float v1[9], v0[9];
    ASSERT_TRUE(SortirValeurPreciseComplet(p, v1[0], v1[1], v1[2], v1[3], v1[4], v1[5], v1[6], v1[7], v1[8],
                                           false, 1));
    ASSERT_TRUE(SortirValeurPreciseComplet(p, v0[0], v0[1], v0[2], v0[3], v0[4], v0[5], v0[6], v0[7], v0[8],
                                           false, 0));
    // On failure the index and both values are printed, which names the output that differs.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(Meme(v1[i], v0[i])) << i << ": " << v1[i] << " vs " << v0[i];
}

TEST(DegenerateInput, ThreeDimensionalExtentAndFrameOfCoincidentPoints) {
    // All six points are the same, so the extent is zero. The second polygon has one NaN
    // coordinate, and its approximate diagonal must still come out as exactly 0 rather than NaN.
    const t_polygone_3d tasse = Poly3({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
    const t_polygone_3d undefined =
        Poly3({{0, 0, 0}, {1, 0, 0}, {kNaN, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
    EXPECT_EQ(LongueurDiagonaleApprox(tasse), 0.0f);
    EXPECT_EQ(LongueurDiagonaleApprox(undefined), 0.0f);
    // When no frame can be built, FindRepereProjectionLocale must leave the three axes it was
    // given as they were. The starting unit vectors make any write visible.
    for (const t_polygone_3d* p : {&tasse, &undefined}) {
        t_vect3 u{1, 0, 0}, v{0, 1, 0}, n{0, 0, 1};
        FindRepereProjectionLocale(*p, u, v, n);  // no frame: the vectors stay
        EXPECT_EQ(u, (t_vect3{1, 0, 0}));
        EXPECT_EQ(v, (t_vect3{0, 1, 0}));
        EXPECT_EQ(n, (t_vect3{0, 0, 1}));
        t_liste_polygone_3d sides;
        // The result is not checked; the call only has to return on these points.
        p->RetrouveCotesPoly(sides, 0, 10.0f, false, nullptr, true);
    }
}

// The second point is undefined, so no segment has a measurable length to resample against. Both
// the sag and the curvature method must keep both points, the first unchanged and the second still
// NaN.
TEST(DegenerateInput, CurvatureAndSagResamplingWithoutALongestSegment) {
    for (const bool arrow : {false, true}) {
        t_polygone_2d p = Poly({{0, 0}, {kNaN, 0}});
        if (arrow)
            p.discretiserSansTenirCompteDesCoinsMethodeFleche(4, false);
        else
            p.discretiserSansTenirCompteDesCoinsMethodeRayonCourbure(4);
        // Streaming arrow shows which of the two methods failed.
        ASSERT_EQ(p.Count(), 2) << arrow;
        EXPECT_EQ(p[0], (t_vect2{0, 0}));
        EXPECT_TRUE(std::isnan(p[1][0]));
    }
}

// Each endpoint makes the last segment infinite or undefined. Every resampling method must return
// and keep the three points, with the finite middle one unchanged.
TEST(DegenerateInput, ResamplingAnInfiniteLengthLeavesThePolylineAsItIs) {
    struct Case {
        const char* nom;
        void (*operation)(t_polygone_2d&);
    };
    const Case testCase[] = {
        {"discretiser", [](t_polygone_2d& p) { p.discretiser(0.1f); }},
        {"by step", [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsParPas(0.1f); }},
        {"by count", [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoins(4); }},
        {"keeping corners", [](t_polygone_2d& p) { p.discretiserEnConservantCoins(0.1f, 0.5f); }},
    };
    // The three endpoints are infinite in x, negatively infinite in y, and undefined in x.
    for (const t_vect2 fin : {t_vect2{kInf, 0}, t_vect2{0, -kInf}, t_vect2{kNaN, 1}}) {
        for (const Case& c : testCase) {
            SCOPED_TRACE(c.nom);
            t_polygone_2d p = Poly({{0, 0}, {1, 1}, fin});
            // FinishesWithin bounds the call at 10 s, so a step loop that never ends fails this
            // test instead of hanging the run.
            tv::test::FinishesWithin(10s, c.nom, [&] {
                c.operation(p);
                return 0;
            });
            ASSERT_EQ(p.Count(), 3);
            EXPECT_EQ(p[1], (t_vect2{1, 1}));
        }
        // In a list, the polygon with the bad endpoint is left at two points while the 1-long
        // segment beside it is still resampled.
        t_liste_polygone_2d list;
        list.Ajouter(std::make_unique<t_polygone_2d>(Poly({{0, 0}, fin})));
        list.Ajouter(std::make_unique<t_polygone_2d>(Poly({{0, 0}, {1, 0}})));
        tv::test::FinishesWithin(10s, "list discretiser", [&] {
            list.discretiser(0.1f);
            return 0;
        });
        EXPECT_EQ(list[0]->Count(), 2);
        EXPECT_EQ(list[1]->Count(), 12);  // the finite one is still resampled
    }
}

TEST(DegenerateInput, DiscretisingPastTheLimitOfPointsLeavesThePolylineAsItIs) {
    // Two billion sections fits in std::int32_t but asks for far more points than the
    // discretisation limit allows.
    constexpr std::int32_t kSections = 2'000'000'000;
    struct Case {
        const char* nom;
        t_polygone_2d poly;
        void (*operation)(t_polygone_2d&);
    };
    // At step 0.1, the 1e9 segment needs about 1e10 points. The coordinates near 1e30 give lengths
    // whose point counts overflow any integer count.
    const t_polygone_2d longSegment = Poly({{0, 0}, {1e9f, 0}});
    const t_polygone_2d loin = Poly({{1e30f, 1e30f}, {-1e30f, 5}, {1e30f, 1.0000001e30f}});
    const Case testCase[] = {
        {"discretiser 1e9", longSegment, [](t_polygone_2d& p) { p.discretiser(0.1f); }},
        {"discretiser 1e30", loin, [](t_polygone_2d& p) { p.discretiser(0.1f); }},
        {"by step 1e9", longSegment,
         [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsParPas(0.1f); }},
        {"by step 1e30", loin, [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsParPas(0.1f); }},
        {"keeping corners", loin, [](t_polygone_2d& p) { p.discretiserEnConservantCoins(0.1f, 0.5f); }},
        {"by count", longSegment, [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoins(kSections); }},
        {"by count, no length", Poly({{1, 1}, {1, 1}}),
         [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoins(kSections); }},
        {"by curvature", longSegment,
         [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsMethodeRayonCourbure(kSections); }},
        {"by sag", longSegment,
         [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsMethodeFleche(kSections, false); }},
    };
    for (const Case& c : testCase) {
        SCOPED_TRACE(c.nom);
        t_polygone_2d p = c.poly;
        tv::test::FinishesWithin(10s, c.nom, [&] {
            c.operation(p);
            return 0;
        });
        // Exact equality of the point lists: a refused discretisation must not add, move or drop a
        // single point.
        EXPECT_EQ(p.points(), c.poly.points());
    }
    // The 3D polygon refuses the same section count and keeps its two points.
    t_polygone_3d p3 = Poly3({{0, 0, 0}, {1, 0, 0}});
    p3.discretiserSansTenirCompteDesCoins(kSections);
    EXPECT_EQ(p3.Count(), 2);

    // A segment 1e7 long at 0.1 is still within the limit; a little more is not.
    EXPECT_LE(tv::PointsAddedByMaxLength(Poly({{0, 0}, {1e7f, 0}}).points(), 0.1f),
              tv::kMaxDiscretisationPoints);
    EXPECT_GT(tv::PointsAddedByMaxLength(Poly({{0, 0}, {1.01e7f, 0}}).points(), 0.1f),
              tv::kMaxDiscretisationPoints);
}

TEST(DegenerateInput, PieceOfAGivenLengthAlongATinyLoopStopsAtOnce) {
    // A lap of some 5e-30 walked to 2.5 would take 1e29 laps.
    const t_polygone_2d loop = Poly({{0, 0}, {1e-30f, 1e-30f}, {2e-30f, 0}, {0, 0}});
    // FinishesWithin returns what the lambda returns, here the piece. On the tiny loop the piece
    // must hold only the start point.
    const auto piece =
        tv::test::FinishesWithin(10s, "fragment", [&] { return loop.fragment(0, 2.5f, false, true); });
    ASSERT_EQ(piece->Count(), 1);
    EXPECT_EQ((*piece)[0], (t_vect2{0, 0}));
    // A loop walked a few times over still gives its piece.
    const t_polygone_2d square = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    // The square's perimeter is 4, so 9.5 means two full laps plus 1.5. The developed length of
    // the piece must match within 1e-5.
    EXPECT_NEAR(square.fragment(0, 9.5f, false, true)->longueur_dev(), 9.5, 1e-5);
}

TEST(DegenerateInput, ListDiscretisingPastTheLimitInAllChangesNoPolygon) {
    // 6e7 points each: within the limit alone, past it together.
    t_liste_polygone_2d list;
    // Each 6e6 segment at 0.1 needs about 6e7 points. Together, about 1.2e8 is past the limit, so
    // neither polygon is touched.
    for (int i = 0; i < 2; ++i) list.Ajouter(std::make_unique<t_polygone_2d>(Poly({{0, 0}, {6e6f, 0}})));
    list.discretiser(0.1f);
    EXPECT_EQ(list[0]->Count(), 2);
    EXPECT_EQ(list[1]->Count(), 2);

    // One polygon past the limit alone is left as it is; the others go on.
    t_liste_polygone_2d melange;
    // Here only the 1e9 segment is past the limit alone; it stays at two points while the 1-long
    // one grows to 12.
    melange.Ajouter(std::make_unique<t_polygone_2d>(Poly({{0, 0}, {1e9f, 0}})));
    melange.Ajouter(std::make_unique<t_polygone_2d>(Poly({{0, 0}, {1, 0}})));
    tv::test::FinishesWithin(10s, "list discretiser", [&] {
        melange.discretiser(0.1f);
        return 0;
    });
    EXPECT_EQ(melange[0]->Count(), 2);
    EXPECT_EQ(melange[1]->Count(), 12);
}
