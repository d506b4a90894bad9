/*
 * Tests the natural cubic splines in 2D and 3D. The 2D cases cover free, clamped and closed ends,
 * parameters held to [0, 1], zero, one and two points, and copies. The 3D cases cover 2D input,
 * two-point extrapolation, the sampled polygon after a refill, and closed curves. A cross-check
 * writes a Python script that evaluates SciPy's CubicSpline on the spline's own knots and values,
 * runs it once for all cases, and reads the values back. A last test checks the angles measured
 * about a chord in 3D.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/liste_vect2.h"
#include "foundation/liste_vect3.h"
#include "geometry/spline_natural_2d.h"
#include "geometry/spline_natural_3d.h"
#include "geometry/spline_polar.h"
#include "testsupport/approx.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::ObjectNear;

// Keeps the points in the given order; every 2D test fills its spline through this helper.
t_liste_vect2 Points(std::initializer_list<t_vect2> p_points) {
    t_liste_vect2 l;
    for (const t_vect2& p : p_points) l.Ajouter(p);
    return l;
}

// Three poles spread evenly over [0, 1], so 0.5 falls on the middle pole. For y through 0, 1, 0 at
// knots 0, 0.5, 1 with zero end curvature, the middle second derivative is −12. The midpoint of
// the first segment is then 0.5 + (0.25²/6)·0.25·18 = 0.6875, while x stays linear at 0.5.
TEST(NaturalSpline2d, FreeEndsThroughThreePoints) {
    T_NaturalSpline2d s(BT2_FREE);
    s.RemplirAvec(Points({{0, 0}, {1, 1}, {2, 0}}));
    EXPECT_TRUE(ObjectNear(s.SplinePoint_a(0.5f), t_vect2{1, 1}));
    EXPECT_TRUE(ObjectNear(s.SplinePoint_a(0.25f), t_vect2{0.5f, 0.6875f}));
    // The expected 0.5 is the height 1 of the middle pole divided by the chord length Lc of 2.
    EXPECT_NEAR(s.SplineCreux_a_t(0.5f), 0.5f, 1e-6);
    // No extrapolation outside [0, 1].
    EXPECT_TRUE(ObjectNear(s.SplinePoint_a(-0.3f), t_vect2{0, 0}));
    // Past either end the curve holds the end pole rather than continuing the last cubic.
    EXPECT_TRUE(ObjectNear(s.SplinePoint_a(1.7f), t_vect2{2, 0}));
    EXPECT_FLOAT_EQ(s.Lc(), 2.0f);
}

// With clamped ends and collinear poles the curve has no sideways term, and 1/3 is the second of
// four evenly spread poles.
TEST(NaturalSpline2d, ClampedEndsOnAStraightLineStayOnIt) {
    T_NaturalSpline2d s(BT2_CLAMPED);
    s.RemplirAvec(Points({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) EXPECT_NEAR(s.SplinePoint_a(t)[1], 0.0f, 1e-6);
    EXPECT_TRUE(ObjectNear(s.SplinePoint_a(1.0f / 3.0f), t_vect2{1, 0}));
}

// A new spline reports −1 poles, while emptying it reports 0, so the two states can be told apart.
// Both are not ok and evaluate to the origin. A single pole gives a constant curve with zero
// depth.
TEST(NaturalSpline2d, FewPointsAndEmptyingForEveryBoundary) {
    for (BoundaryNaturalSplineType2 b : {BT2_FREE, BT2_CLAMPED, BT2_CLOSED}) {
        T_NaturalSpline2d s(b);
        EXPECT_FALSE(s.EstOk());
        EXPECT_EQ(s.nbPoles(), -1);
        s.RemplirAvec(Points({{2, 3}}));
        EXPECT_TRUE(s.EstOk());
        EXPECT_TRUE(ObjectNear(s.SplinePoint_a(0.4f), t_vect2{2, 3}));
        EXPECT_FLOAT_EQ(s.SplineCreux_a_t(0.4f), 0.0f);
        s.RemplirAvec(Points({}));
        EXPECT_EQ(s.nbPoles(), 0);
        EXPECT_FALSE(s.EstOk());
        EXPECT_TRUE(ObjectNear(s.SplinePoint_a(0.4f), t_vect2{0, 0}));
        float v[7];
        EXPECT_FALSE(s.SortirValeur(v[0], v[1], v[2], v[3], v[4], v[5], v[6], -1));
    }
    // Two poles with free ends give the straight segment, so the midpoint is the midpoint of the
    // chord.
    T_NaturalSpline2d two(BT2_FREE);
    two.RemplirAvec(Points({{0, 0}, {2, 4}}));
    EXPECT_TRUE(ObjectNear(two.SplinePoint_a(0.5f), t_vect2{1, 2}));
}

TEST(NaturalSpline2d, ClosedSplineClosesSmoothlyThroughEveryPoint) {
    // Open input (last point differs): a closing segment is added.
    T_NaturalSpline2d s(BT2_CLOSED);
    s.RemplirAvec(Points({{1, 0}, {0, 1}, {-1, 0}, {0, -1}}));
    ASSERT_EQ(s.nbPoles(), 5);
    // A holds the knot values and B, C, D the per-segment coefficients. With 4 segments over [0,
    // 1], i/4 lands on pole i.
    const auto& k = s.coefficients();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ObjectNear(s.SplinePoint_a(i / 4.0f), k.A[static_cast<std::size_t>(i)]));
    EXPECT_TRUE(ObjectNear(s.SplinePoint_a(1.0f), t_vect2{1, 0}));
    // First and second derivatives agree at the join.
    const std::size_t m = k.B.size();
    // Each of the m segments is h wide, here m = 4 and h = 0.25. The slope at the end of the last
    // segment, B + 2Ch + 3Dh², must equal B[0]. C has m + 1 entries, so C[m] against C[0] checks
    // the curvature at the join.
    const double h = 1.0 / static_cast<double>(m);
    for (int c = 0; c < 2; ++c) {
        const double d1_end = k.B[m - 1][c] + 2 * k.C[m - 1][c] * h + 3 * k.D[m - 1][c] * h * h;
        EXPECT_NEAR(d1_end, k.B[0][c], 1e-4);
        EXPECT_NEAR(k.C[m][c], k.C[0][c], 1e-5);
    }
    // A circle-like set: the relative depth on a zero chord is 0.
    EXPECT_FLOAT_EQ(s.SplineCreux_a_t(0.3f), 0.0f);
    // Three points with the last repeating the first: two segments, still periodic.
    T_NaturalSpline2d three(BT2_CLOSED);
    // Already closed input adds no segment: two segments of width 0.5, hence the factors 0.5 and
    // 0.25 = 0.5² below.
    three.RemplirAvec(Points({{0, 0}, {2, 1}, {0, 0}}));
    const auto& k3 = three.coefficients();
    ASSERT_EQ(k3.B.size(), 2u);
    for (int c = 0; c < 2; ++c) {
        EXPECT_NEAR(k3.B[1][c] + 2 * k3.C[1][c] * 0.5 + 3 * k3.D[1][c] * 0.25, k3.B[0][c], 1e-4);
        EXPECT_NEAR(k3.C[2][c], k3.C[0][c], 1e-5);
    }
}

TEST(NaturalSpline2d, CopyAndTransferBetweenKinds) {
    T_NaturalSpline2d s(BT2_FREE);
    s.RemplirAvec(Points({{0, 0}, {1, 1}, {2, 0}}));
    // The copy is taken before the refill and must keep the three-pole curve.
    auto c = s.GetCopie();
    s.RemplirAvec(Points({{0, 0}, {5, 5}}));
    EXPECT_TRUE(ObjectNear(c->SplinePoint_a(0.5f), t_vect2{1, 1}));
    T_Spolaire p;
    // Per this test, a transfer from an empty polar spline leaves the copy's three poles in place.
    c->TransfererFrom(p);
    EXPECT_EQ(c->nbPoles(), 3);
}

TEST(NaturalSpline3d, MatchesThe2dSplineAndExtrapolatesTwoPoints) {
    T_NaturalSpline3d s(BT_FREE);
    s.RemplirAvec(Points({{0, 0}, {1, 1}, {2, 0}}));
    // 2D poles get z = 0 and the same values as the 2D spline, including 0.6875 at 0.25.
    EXPECT_TRUE(ObjectNear(s.Point_a(0.25f), t_vect3{0.5f, 0.6875f, 0}));
    EXPECT_TRUE(ObjectNear(s.Point_a(0.5f), t_vect3{1, 1, 0}));
    t_liste_vect3 two;
    two.ajouter({0, 0, 0});
    two.ajouter({1, 2, 3});
    s.RemplirAvec(two);
    // With only two poles, Point_a continues the line past 1: 1.5 × (1, 2, 3).
    EXPECT_TRUE(ObjectNear(s.Point_a(1.5f), t_vect3{1.5f, 3, 4.5f}));
}

TEST(NaturalSpline3d, SamplesFollowARefillAndEndsClamp) {
    T_NaturalSpline3d s(BT_FREE);
    t_liste_vect3 pts;
    for (int i = 0; i < 5; ++i) pts.ajouter({float(i), float(i * i), 1.0f});
    s.RemplirAvec(pts);
    // The sampled polygon holds 51 points, and its last sample is the last pole.
    ASSERT_EQ(s.Polygone3d().Count(), 51);
    EXPECT_TRUE(ObjectNear(s.Polygone3d().get_element(50), t_vect3{4, 16, 1}));
    // With five poles, unlike two, parameters outside [0, 1] clamp to the end poles.
    EXPECT_TRUE(ObjectNear(s.Point_a(-1.0f), t_vect3{0, 0, 1}));
    EXPECT_TRUE(ObjectNear(s.Point_a(2.0f), t_vect3{4, 16, 1}));
    t_liste_vect3 others;
    for (int i = 0; i < 4; ++i) others.ajouter({0, float(i), 0});
    s.RemplirAvec(others);
    // A refill recomputes the samples: still 51, now ending at the new last pole.
    EXPECT_EQ(s.Polygone3d().Count(), 51);
    EXPECT_TRUE(ObjectNear(s.Polygone3d().get_element(50), t_vect3{0, 3, 0}));
    t_liste_vect3 empty;
    s.RemplirAvec(empty);
    EXPECT_FALSE(s.EstOk());
}

TEST(NaturalSpline3d, ClosedSplineIsPeriodic) {
    T_NaturalSpline3d s(BT_CLOSED);
    t_liste_vect3 pts;
    pts.ajouter({1, 0, 0});
    pts.ajouter({0, 1, 1});
    pts.ajouter({-1, 0, 0});
    s.RemplirAvec(pts);
    ASSERT_TRUE(s.EstOk());
    // Three open poles get a closing segment, so three segments put the second pole at 1/3 and
    // bring 1 back to the start.
    EXPECT_TRUE(ObjectNear(s.Point_a(1.0f), t_vect3{1, 0, 0}));
    EXPECT_TRUE(ObjectNear(s.Point_a(1.0f / 3.0f), t_vect3{0, 1, 1}));
}

// ---- Cross-check against SciPy's CubicSpline ----

// Debian's interpreter, where python3-scipy installs, before any other on PATH.
std::string Python() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

bool ScipyAvailable() {
    // A zero exit status from importing scipy.interpolate, with all output discarded, is taken as
    // SciPy being present.
    return std::system((Python() + " -c 'import scipy.interpolate' >/dev/null 2>&1").c_str()) == 0;
}

// One case per coordinate: knots t, values y, and bc passed as SciPy's bc_type.
struct ScipyCase {
    std::vector<float> t, y;
    const char* bc;
};

// SciPy's spline through (t_i, y_i) of each case, evaluated at ts: one line
// of values per case, all cases in one interpreter run.
std::vector<std::vector<double>> Scipy(const std::vector<ScipyCase>& testCase, const std::vector<float>& ts,
                                       const std::string& dossier) {
    const std::string script = dossier + "/cs.py";
    const std::string sortie = dossier + "/out.txt";
    std::ofstream f(script);
    // Nine significant digits round-trip any float, so SciPy sees exactly the knots and values the
    // spline uses.
    f.precision(9);
    // Writes a Python list literal; the trailing comma is valid Python.
    auto list = [&f](const std::vector<float>& v) {
        f << "[";
        for (float x : v) f << x << ",";
        f << "]";
    };
    f << "from scipy.interpolate import CubicSpline\nts=";
    list(ts);
    f << "\ncas=[";
    for (const ScipyCase& c : testCase) {
        f << "(";
        list(c.t);
        f << ",";
        list(c.y);
        f << ",'" << c.bc << "'),";
    }
    // The script writes one line per case, each with the repr of every sampled value, in case
    // order.
    f << "]\nwith open('" << sortie << "','w') as o:\n"
      << "    for t,y,bc in cas:\n"
      << "        s=CubicSpline(t,y,bc_type=bc)\n"
      << "        o.write(' '.join(repr(float(s(x))) for x in ts)+'\\n')\n";
    f.close();
    std::vector<std::vector<double>> r;
    // A failed run returns no lines, which the caller's size assertion turns into a failure.
    if (std::system((Python() + " " + script).c_str()) != 0) return r;
    std::ifstream in(sortie);
    std::string line;
    // Parses every whitespace-separated number of each line into one row.
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::vector<double> v;
        double x;
        while (l >> x) v.push_back(x);
        r.push_back(v);
    }
    return r;
}

TEST(NaturalSplineCrossCheck, AgreesWithScipyFreeAndPeriodic) {
    if (!ScipyAvailable()) GTEST_SKIP() << "python3-scipy is not installed";
    tv::test::TempDir dir;
    // A fixed seed keeps the random poles, drawn in [−10, 10], the same on every run.
    std::mt19937 rng(2812);
    std::uniform_real_distribution<float> u(-10.0f, 10.0f);
    std::vector<float> ts;
    // 98 parameters, i/97 for i = 0..97, cover [0, 1] including both ends.
    for (int i = 0; i <= 97; ++i) ts.push_back(static_cast<float>(i) / 97.0f);

    // Free ends and closed splines (given already closed, and given open so
    // that the closing segment is added), 4 to 40 points.
    std::vector<std::unique_ptr<T_NaturalSpline2d>> splines;
    std::vector<ScipyCase> testCase;
    for (int trial = 0; trial < 9; ++trial) {
        // genre 0 is free ends, 1 is closed with the first point repeated, and 2 is closed left
        // open; n grows by four each trial.
        const int genre = trial % 3;
        const int n = 4 + trial * 4;
        t_liste_vect2 pts;
        for (int i = 0; i < n; ++i) pts.Ajouter({u(rng), u(rng)});
        if (genre == 1) pts.Ajouter(pts.premier());
        auto s = std::make_unique<T_NaturalSpline2d>(genre == 0 ? BT2_FREE : BT2_CLOSED);
        s->RemplirAvec(pts);
        const auto& k = s->coefficients();
        if (genre != 0) {
            // SciPy's periodic condition needs equal first and last values, which both closed
            // inputs must yield.
            EXPECT_EQ(k.A.front(), k.A.back());
        }
        for (std::size_t c = 0; c < 2; ++c) {
            // Passing the spline's own knots k.T makes both sides use the same parameterisation.
            // Cases go x then y per spline, so case j is spline j/2, coordinate j%2.
            ScipyCase cs{k.T, {}, genre == 0 ? "natural" : "periodic"};
            for (const t_vect2& a : k.A) cs.y.push_back(a[c]);
            testCase.push_back(cs);
        }
        splines.push_back(std::move(s));
    }
    const std::vector<std::vector<double>> ref = Scipy(testCase, ts, dir.path().string());
    ASSERT_EQ(ref.size(), testCase.size());
    for (std::size_t j = 0; j < testCase.size(); ++j) {
        const T_NaturalSpline2d& s = *splines[j / 2];
        const std::size_t c = j % 2;
        ASSERT_EQ(ref[j].size(), ts.size());
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const float v = s.SplinePoint_a(ts[i])[c];
            EXPECT_TRUE(tv::test::NearRel(v, ref[j][i], 1e-5))
                << "spline " << j / 2 << " coord " << c << " t " << ts[i] << ": " << v << " vs " << ref[j][i];
        }
    }
}

}  // namespace

// A and B span the chord and C fixes the plane. E straight above D turns a quarter turn about the
// chord, out of the plane.
TEST(AnglesAutourCorde, AboutTheChordAndInItsPlane) {
    // Chord along x in the plane z = 0; E stands straight above the chord.
    const t_vect3 A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0}, D{0.5f, 0, 0}, E{0.5f, 0, 1};
    float a1 = 0, a2 = 0;
    angles_autour_corde_3d(A, B, C, D, E, a1, a2);
    EXPECT_NEAR(a1, std::acos(-1.0) / 2, 1e-6);
    // E brought down into the plane lies at (0.5, 1, 0): seen from B, atan(0.5).
    EXPECT_NEAR(a2, std::atan(0.5), 1e-6);
    EXPECT_NEAR(angle_autour_corde_3d(A, C, B, D, E), a1, 1e-7);  // second and third points exchanged
    // Below the plane the first angle turns the other way.
    angles_autour_corde_3d(A, B, C, D, {0.5f, 0, -1}, a1, a2);
    EXPECT_NEAR(a1, -std::acos(-1.0) / 2, 1e-6);
}
