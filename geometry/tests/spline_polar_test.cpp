/*
 * Tests the polar spline: depth against position along the chord of the picked points, fitted with
 * a smoothing weight rho. Cases cover the chord frame and offsets, one and two points, the empty
 * state, and temporary poles. A further test rebuilds the fit's n + 2 system with the d² log d²
 * kernel, inverts it, and checks the direct solve against that curve. Copies, sampled polylines
 * and DXF output are also covered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/errors.h"
#include "foundation/external_inversion.h"
#include "foundation/liste_vect2.h"
#include "foundation/matrice.h"
#include "geometry/polygon_2d.h"
#include "geometry/spline_polar.h"
#include "testsupport/approx.h"
#include "testsupport/temp_dir.h"

namespace {

t_liste_vect2 Points(std::initializer_list<t_vect2> p_points) {
    t_liste_vect2 l;
    for (const t_vect2& p : p_points) l.Ajouter(p);
    return l;
}

// rho 0 interpolates the poles (0.1 in the middle, 0 at the ends). Growing rho flattens the fit
// towards the least-squares line of the depths, here flat at the mean 0.1/3 ≈ 0.0333.
TEST(SplinePolar, SmoothingWeightSetsHowCloseTheDepthFollowsThePoles) {
    struct Case {
        float rho, milieu, bouts, tol;
    };
    for (const Case& c : {Case{0.0f, 0.1f, 0.0f, 1e-6f}, Case{1.0f, 0.0544f, 0.0228f, 1e-4f},
                          Case{100.0f, 0.0333f, 0.0333f, 1e-3f}}) {
        T_Spolaire s;
        s.RemplirAvec(Points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
        s.SetRhoSpline(c.rho);
        EXPECT_NEAR(s.SplineCreux_a(0.5f), c.milieu, c.tol) << "rho " << c.rho;
        EXPECT_NEAR(s.SplineCreux_a(0.0f), c.bouts, c.tol) << "rho " << c.rho;
        EXPECT_NEAR(s.SplineCreux_a(1.0f), c.bouts, c.tol) << "rho " << c.rho;
    }
}

TEST(SplinePolar, CurveLiesOnTheChordFrameOfThePickedPoints) {
    // Chord of length 2 pointing right to left, bulging upwards: negative depth.
    T_Spolaire s;
    // The middle point is 0.4 off a chord of length 2. Depth is measured in chord lengths, so
    // 0.4/2 = 0.2, negative because the bulge is upwards on a right-to-left chord.
    s.RemplirAvec(Points({{3, 1}, {2, 1.4f}, {1, 1}}));
    EXPECT_NEAR(s.SplineCreux_a(0.5f), -0.2f, 1e-6);
    EXPECT_TRUE(tv::test::ObjectNear(s.SplinePoint_a(0.5f), t_vect2{2, 1.4f}, 1e-6));
    // ListePoints returns the picked point in drawing coordinates; only indices 0..2 exist, so 3
    // throws.
    EXPECT_TRUE(tv::test::ObjectNear(s.ListePoints(1), t_vect2{2, 1.4f}, 1e-6));
    EXPECT_FLOAT_EQ(s.Lc(), 2.0f);
    EXPECT_THROW(s.ListePoints(3), EListError);

    // The offset moves only the evaluated curve; the picked points read back unchanged.
    s.SetFact0ffsetPoint_a({2, 5});
    EXPECT_TRUE(tv::test::ObjectNear(s.SplinePoint_a(0.5f), t_vect2{2, 7.8f}, 1e-6));
    EXPECT_TRUE(tv::test::ObjectNear(s.ListePoints(1), t_vect2{2, 1.4f}, 1e-6));
}

TEST(SplinePolar, TwoPointsGiveTheStraightChordAndOnePointGivesNoDepth) {
    T_Spolaire s;
    // Two poles fix only the affine part, so the depth is zero and the curve is the chord itself.
    s.RemplirAvec(Points({{0, 0}, {4, 2}}));
    EXPECT_FLOAT_EQ(s.SplineCreux_a(0.3f), 0.0f);
    EXPECT_TRUE(tv::test::ObjectNear(s.SplinePoint_a(0.5f), t_vect2{2, 1}));

    // One point: the system is singular, the depth is 0 everywhere.
    s.RemplirAvec(Points({{1, 1}}));
    EXPECT_TRUE(s.EstOk());
    EXPECT_EQ(s.nbPoles(), 1);
    EXPECT_FLOAT_EQ(s.SplineCreux_a(0.5f), 0.0f);
}

TEST(SplinePolar, EmptyStateAndEmptying) {
    T_Spolaire s;
    EXPECT_FALSE(s.EstOk());
    // An unfilled spline reports −1 poles, zero length and zero depth.
    EXPECT_EQ(s.nbPoles(), -1);
    EXPECT_FLOAT_EQ(s.LDev(), 0.0f);
    EXPECT_FLOAT_EQ(s.SplineCreux_a(0.4f), 0.0f);
    s.RemplirAvec(Points({{0, 0}, {1, 1}, {2, 0}}));
    // 2√2 ≈ 2.83 is the length of the two picked segments; the tolerance allows for the curve's
    // own length.
    EXPECT_NEAR(s.LDev(), 2.0f * 1.4142f, 0.1f);
    s.vider();
    // vider goes back to the unfilled −1, and both value readers then return false.
    EXPECT_EQ(s.nbPoles(), -1);
    EXPECT_FALSE(s.EstOk());
    float v[7] = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(s.SortirValeur(v[0], v[1], v[2], v[3], v[4], v[5], v[6], -1));
    EXPECT_FALSE(s.SortirValeurPrecise(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
}

TEST(SplinePolar, TemporaryPoleMakesTheNextReadSolveAgain) {
    T_Spolaire s;
    s.RemplirAvec(Points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    EXPECT_NEAR(s.SplineCreux_a(0.5f), 0.1f, 1e-6);
    // The chord here runs from (0, 0) to (1, 0), so the temporary pole is already in chord
    // coordinates and the next read must pass through it.
    s.AjoutPoleTemporaire({0.25f, 0.2f});
    EXPECT_NEAR(s.SplineCreux_a(0.25f), 0.2f, tv::test::kGeomEps);
    // Four poles give 4 + 2 = 6 coefficients: one per pole plus the constant and the slope.
    EXPECT_EQ(s.CoefficientList()->Count(), 6);
}

// The fit solves its system directly; the curve must be the one the full
// inverse of the same system gives, also for the many close poles of a
// sampled section, interpolated or smoothed. The two differ by the rounding
// of an ill-conditioned system (about 1e-5 of the chord for 50 interpolated
// poles, where the inverse misses the poles by as much); without smoothing
// the curve passes through every pole.
TEST(SplinePolar, DirectSolveGivesTheCurveOfTheInverse) {
    // The inversion hook is set to null for this test; the call at the end puts back the installed
    // library.
    tv::UseOutsideInversionLibrary(nullptr);
    for (const int count : {4, 12, 50}) {
        t_liste_vect2 pts;
        // Poles run along x from 1 to 4 on a cubic bump shifted by −0.5, with a 0.004 wobble on
        // every third pole.
        for (int i = 0; i < count; ++i) {
            const double x = static_cast<double>(i) / (count - 1);
            const double wobble = (i % 3 == 1) ? 0.004 : 0.0;
            pts.Ajouter({static_cast<float>(3.0 * x + 1.0),
                         static_cast<float>(1.2 * x * (1.0 - x) * (1.2 - x) + wobble - 0.5)});
        }
        for (const float rho : {0.0f, 1e-3f, 1.0f}) {
            T_Spolaire s;
            s.RemplirAvec(pts);
            s.SetRhoSpline(rho);
            // The poles are read in chord coordinates, so the system and the reads below all use t
            // in [0, 1].
            const std::vector<t_vect2>& poles = s.PoleList()->points();
            const int n = static_cast<int>(poles.size());
            t_matrice m;
            // The first n rows hold the kernel d² log d², with rho on the diagonal and 0 for
            // coincident x. The last two rows and columns tie the coefficients to sum to zero and
            // to sum to zero when weighted by x; y is zero there.
            m.remplir(n + 2, n + 2, 0.0f);
            std::vector<float> y(static_cast<std::size_t>(n) + 2, 0.0f);
            for (int i = 0; i < n; ++i) {
                const float xi = poles[static_cast<std::size_t>(i)][0];
                y[static_cast<std::size_t>(i)] = poles[static_cast<std::size_t>(i)][1];
                for (int j = 0; j < n; ++j) {
                    const float dx = xi - poles[static_cast<std::size_t>(j)][0];
                    const float d2 = dx * dx;
                    m.SET_valeur(i, j,
                                 i == j         ? rho
                                 : d2 >= 1e-10f ? static_cast<float>(d2 * std::log(double(d2)))
                                                : 0.0f);
                }
                m.SET_valeur(i, n, 1.0f);
                m.SET_valeur(n, i, 1.0f);
                m.SET_valeur(i, n + 1, xi);
                m.SET_valeur(n + 1, i, xi);
            }
            std::int32_t error = -1;
            // c[n] is the constant and c[n + 1] the slope of the affine part; the rest weight the
            // kernel about each pole.
            const std::vector<float> c = m.InverserMatriceOld(error)->Mul_Vecteur(y);
            ASSERT_EQ(error, 0);
            for (int k = 0; k <= 100; ++k) {
                const float t = static_cast<float>(k / 100.0);
                double depth = static_cast<double>(c[static_cast<std::size_t>(n) + 1]) * t +
                               c[static_cast<std::size_t>(n)];
                for (int i = 0; i < n; ++i) {
                    const float dx = poles[static_cast<std::size_t>(i)][0] - t;
                    const float d2 = dx * dx;
                    if (d2 > 1e-10f)
                        depth +=
                            static_cast<double>(c[static_cast<std::size_t>(i)]) * d2 * std::log(double(d2));
                }
                EXPECT_NEAR(s.SplineCreux_a(t), depth, 5e-5) << count << " poles, rho " << rho << ", t " << t;
            }
            // Only without smoothing must every pole be met, within 2e-5.
            if (rho == 0.0f) {
                for (const t_vect2& p : poles)
                    EXPECT_NEAR(s.SplineCreux_a(p[0]), p[1], 2e-5) << count << " poles";
            }
        }
    }
    tv::UseInstalledOutsideInversionLibrary();
}

TEST(SplinePolar, CopyIsIndependent) {
    T_Spolaire s;
    s.RemplirAvec(Points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    s.SetRhoSpline(1.0f);
    std::unique_ptr<t_Spline> c = s.GetCopie();
    s.RemplirAvec(Points({{0, 0}, {0.5f, -0.3f}, {1, 0}}));
    // The copy keeps rho 1 and the first poles, so it gives the 0.0544 of the rho 1 case above.
    EXPECT_NEAR(c->SplineCreux_a_t(0.5f), 0.0544f, 1e-4);
    EXPECT_EQ(c->nbPoles(), 3);
}

TEST(SplinePolar, PolyCourbeHandlesTooFewPoints) {
    T_Spolaire s;
    s.RemplirAvec(Points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    // PolyCourbe returns exactly the requested count; one sample is the start point and zero gives
    // an empty polyline.
    EXPECT_EQ(s.PolyCourbe(50)->Count(), 50);
    auto un = s.PolyCourbe(1);
    ASSERT_EQ(un->Count(), 1);
    EXPECT_TRUE(tv::test::ObjectNear(un->get_element(0), t_vect2{0, 0}));
    EXPECT_EQ(s.PolyCourbe(0)->Count(), 0);
    t_polygone_2d poly;
    poly.Ajouter({7, 7});
    // The earlier content of the polyline is replaced, not kept. Sample 5 of 11 falls at t = 0.5,
    // the middle pole.
    s.FillPolyCourbe(11, poly);
    ASSERT_EQ(poly.Count(), 11);
    EXPECT_TRUE(tv::test::ObjectNear(poly.get_element(5), t_vect2{0.5f, 0.1f}, 1e-6));
}

TEST(SplinePolar, DxfHoldsOneHundredSamples) {
    T_Spolaire s;
    s.RemplirAvec(Points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    tv::test::TempDir dir;
    const auto file = dir / "section.dxf";
    s.EcrireDansFichierDXF(file.string());
    const std::string text = tv::test::ReadFileBytes(file);
    EXPECT_NE(text.find("POLYLINE"), std::string::npos);
    std::size_t vertices = 0;
    // Counts every VERTEX entry by scanning on from just past the previous hit.
    for (std::size_t p = text.find("VERTEX"); p != std::string::npos; p = text.find("VERTEX", p + 1))
        ++vertices;
    EXPECT_EQ(vertices, 100u);
}

}  // namespace
