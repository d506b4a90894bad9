/*
 * Checks the section values (camber, draft, entry and exit angles and the other outputs) that
 * SortirValeurPreciseComplet derives from a polyline, and those that spline fits give through
 * SortirValeur and SortirValeurPrecise. Measure runs the polyline route into a Values record and
 * seeds the draft, so a fixed draft can be passed in. The cases cover one lobe in three
 * orientations, degenerate inputs, the lobe that method 1 picks, fixed drafts and ties, and spline
 * fits of a sampled two-parabola curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/liste_vect2.h"
#include "geometry/courbe_two_parabola.h"
#include "geometry/polygon_2d.h"
#include "geometry/section_values.h"
#include "geometry/spline_natural_2d.h"
#include "geometry/spline_polar.h"
#include "testsupport/geometry_builders.h"

namespace {

using tv::test::Poly;

struct Values {
    float front = 0, draft = 0, camber = 0, back = 0, entry = 0, exit = 0, c50 = 0, front2 = 0, back2 = 0;
};

Values Measure(const t_polygone_2d& p, std::int32_t methode, bool fixed = false, float draft = 0) {
    Values v;
    v.draft = draft;
    EXPECT_TRUE(SortirValeurPreciseComplet(p, v.front, v.draft, v.camber, v.back, v.entry, v.exit, v.c50,
                                           v.front2, v.back2, fixed, methode));
    return v;
}

// Angles in degrees of the lines from the chord ends to the vertex (0.3, 0.1) on a unit chord:
// atan(0.1/0.3) ≈ 18.43 at the near end and atan(0.1/0.7) ≈ 8.13 at the far end.
const double item = std::atan(0.1 / 0.3) * 57.29577951308232;
const double sortie = std::atan(0.1 / 0.7) * 57.29577951308232;

TEST(SectionValues, PolylineValuesOfASingleLobe) {
    struct Case {
        const char* nom;
        t_polygone_2d poly;
        float camber, draft;
    };
    // Mirroring flips only the camber's sign; reversing the point order also measures the draft
    // from x = 1, giving 0.7.
    Case testCase[] = {{"upright", Poly({{0, 0}, {0.3f, 0.1f}, {1, 0}}), 0.1f, 0.3f},
                       {"mirrored", Poly({{0, 0}, {0.3f, -0.1f}, {1, 0}}), -0.1f, 0.3f},
                       {"reversed", Poly({{1, 0}, {0.3f, 0.1f}, {0, 0}}), -0.1f, 0.7f}};
    for (const Case& c : testCase) {
        const Values v = Measure(c.poly, 0);
        EXPECT_NEAR(v.camber, c.camber, 1e-6) << c.nom;
        EXPECT_NEAR(v.draft, c.draft, 1e-6) << c.nom;
        // When the vertex lies past mid-chord, the entry and exit angles swap.
        const double e = c.draft < 0.5f ? item : sortie;
        const double s = c.draft < 0.5f ? sortie : item;
        EXPECT_NEAR(v.entry, e, 1e-4) << c.nom;
        EXPECT_NEAR(v.exit, s, 1e-4) << c.nom;
        EXPECT_NEAR(v.front, 0.5, 1e-5) << c.nom;
        EXPECT_NEAR(v.back, 0.5, 1e-5) << c.nom;
        // At mid-chord the height on the segment from (0.3, 0.1) to (1, 0) is 0.1 × 0.5/0.7 ≈
        // 0.0714, and its sign must follow the camber's.
        EXPECT_NEAR(std::fabs(v.c50), 0.1 * 0.5 / 0.7, 1e-5) << c.nom;
        EXPECT_NEAR(v.c50 * c.camber, std::fabs(v.c50) * std::fabs(c.camber), 1e-9) << c.nom;
    }
    const Values v = Measure(Poly({{0, 0}, {0.3f, 0.1f}, {1, 0}}), 0);
    // For this triangle both values come to 0.1/6 ≈ 0.0167.
    EXPECT_NEAR(v.front2, 0.1 * (0.3 / 6) / 0.3, 1e-6);
    EXPECT_NEAR(v.back2, 0.1 * (0.7 / 6) / 0.7, 1e-6);
}

TEST(SectionValues, DegenerateInputsGiveZeros) {
    for (const t_polygone_2d& p :
         {Poly({}), Poly({{1, 1}}), Poly({{0, 0}, {1, 0}}), Poly({{1, 1}, {2, 2}, {1, 1}})}) {
        Values v = Measure(p, 0);
        for (float x : {v.front, v.draft, v.camber, v.back, v.entry, v.exit, v.c50, v.front2, v.back2})
            EXPECT_EQ(x, 0.0f);
    }
}

TEST(SectionValues, MethodOneStaysOnTheMidChordLobe) {
    // A shallow lobe over the middle of the chord, a deeper opposite lobe near the end.
    const t_polygone_2d p =
        Poly({{0, 0}, {0.3f, 0.04f}, {0.5f, 0.05f}, {0.6f, 0.03f}, {0.7f, 0.0f}, {0.85f, -0.12f}, {1, 0}});
    // Method 1 takes the 0.05 lobe at 0.5, while method 0 takes the vertex of largest magnitude,
    // -0.12 at 0.85.
    const Values v1 = Measure(p, 1);
    EXPECT_NEAR(v1.camber, 0.05f, 1e-6);
    EXPECT_NEAR(v1.draft, 0.5f, 1e-6);
    const Values v0 = Measure(p, 0);
    EXPECT_NEAR(v0.camber, -0.12f, 1e-6);
    EXPECT_NEAR(v0.draft, 0.85f, 1e-6);
}

TEST(SectionValues, FixedDraftAndTiesTakeTheFirstVertex) {
    const Values fixed = Measure(Poly({{0, 0}, {0.3f, 0.1f}, {1, 0}}), 0, true, 0.4f);
    EXPECT_FLOAT_EQ(fixed.draft, 0.4f);
    // With the draft fixed at 0.4, the camber is the polyline's height there: 0.1 × (1 - 0.4)/(1 -
    // 0.3) ≈ 0.0857.
    EXPECT_NEAR(fixed.camber, 0.1 * 0.6 / 0.7, 1e-6);
    const Values equal = Measure(Poly({{0, 0}, {0.3f, 0.1f}, {0.6f, 0.1f}, {1, 0}}), 0);
    EXPECT_NEAR(equal.draft, 0.3f, 1e-6);
}

// A two-parabola camber sampled at 11 points and fitted by each spline kind.
TEST(SectionValues, SplineRouteRecoversATwoParabolaSection) {
    // The fits below are expected to recover camber 0.10 at draft 0.40, the two values passed to
    // set_vapo.
    t_courbe_parabolik curve({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    curve.set_vapo(0.10f, 0.40f);
    t_liste_vect2 samples;
    for (int i = 0; i <= 10; ++i) {
        const t_vect3 p = curve.Point_a(i / 10.0f);
        samples.Ajouter({p[0], p[1]});
    }
    T_Spolaire polar;
    T_NaturalSpline2d natural(BT2_FREE);
    // Both spline kinds run through the same t_Spline calls and must meet the same bounds.
    for (t_Spline* s : std::initializer_list<t_Spline*>{&polar, &natural}) {
        s->RemplirAvec(samples);
        Values v;
        ASSERT_TRUE(s->SortirValeur(v.front, v.draft, v.camber, v.back, v.entry, v.exit, v.c50, -1));
        EXPECT_NEAR(v.camber, 0.100, 0.002);
        EXPECT_NEAR(v.draft, 0.40, 0.01);
        Values p;
        ASSERT_TRUE(s->SortirValeurPrecise(p.front, p.draft, p.camber, p.back, p.entry, p.exit, p.c50));
        EXPECT_NEAR(p.camber, 0.100, 0.002);
        // The 1001-parameter scan finds the flat top of the fit a little
        // behind the sampled pole.
        EXPECT_NEAR(p.draft, 0.40, 0.02);
        // Front and back from the two routes agree within 0.02; entry and exit need only be
        // positive.
        EXPECT_NEAR(p.front, v.front, 0.02);
        EXPECT_NEAR(p.back, v.back, 0.02);
        EXPECT_GT(p.entry, 0.0f);
        EXPECT_GT(p.exit, 0.0f);
    }
}

// The draft of the precise route is a chord fraction also where the
// spline's parameter is not: unevenly spaced points on a natural spline.
TEST(SectionValues, PreciseDraftIsAChordFractionForANaturalSpline) {
    t_liste_vect2 pts;
    // Samples of y = 0.4x(1 - x), crowded near x = 0; the camber is 0.1 at x = 0.5.
    for (float x : {0.0f, 0.05f, 0.1f, 0.2f, 0.4f, 1.0f}) pts.Ajouter({x, 0.4f * x * (1 - x)});
    T_NaturalSpline2d s(BT2_FREE);
    s.RemplirAvec(pts);
    Values p;
    ASSERT_TRUE(s.SortirValeurPrecise(p.front, p.draft, p.camber, p.back, p.entry, p.exit, p.c50));
    Values v;
    ASSERT_TRUE(s.SortirValeur(v.front, v.draft, v.camber, v.back, v.entry, v.exit, v.c50, 1000));
    // The 1000-argument SortirValeur result is the reference: the drafts must agree within 0.002
    // and the cambers within 1e-4.
    EXPECT_NEAR(p.draft, v.draft, 2e-3);
    EXPECT_NEAR(p.camber, v.camber, 1e-4);
}

}  // namespace
