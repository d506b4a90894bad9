// Fitting a cubic element to a polyline: the three methods, their degenerate
// inputs, and the routines behind them.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/bezier_fitting.h"
#include "geometry/bezier_path.h"
#include "geometry/tests/bezier_test_support.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

using tv::test::Element;

namespace {

using tv::test::Poly;

// n + 1 samples of a cubic, evenly spaced in parameter.
t_polygone_2d Samples(const t_element_bezier& e, int n) {
    t_polygone_2d p;
    for (int k = 0; k <= n; ++k) p.Ajouter(e.coordonnees(float(k) / n));
    return p;
}

// Largest distance from the polyline's points to the element.
float MaxDeviation(const t_polygone_2d& p, const t_element_bezier& e) {
    float worst = 0;
    for (const t_vect2& v : p.points()) worst = std::fmax(worst, e.distanceP(v));
    return worst;
}

bool Finite(const t_element_bezier& e) {
    for (const t_vect2& p : e.points())
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
    return true;
}

}  // namespace

TEST(BezierFitting, RoutinesBehindTheFits) {
    t_liste_reels u;
    parametres_corde(Poly({{0, 0}, {1, 0}, {1, 3}, {5, 3}}), 0, 3, u);
    ASSERT_EQ(u.Count(), 4);
    EXPECT_FLOAT_EQ(u[1], 0.125f);
    EXPECT_FLOAT_EQ(u[2], 0.5f);
    EXPECT_FLOAT_EQ(u[3], 1.0f);
    parametres_corde(Poly({{0, 0}, {1, 0}, {1, 3}, {5, 3}}), 1, 2, u);
    EXPECT_EQ(u.Count(), 2);
    parametres_corde(Poly({{2, 2}, {2, 2}}), 0, 1, u);
    EXPECT_EQ(u[1], 0.0f);  // no length: no division by zero

    const std::array<t_vect2, 4> P{{{0, 0}, {1, 2}, {3, 2}, {4, 0}}};
    const auto e = Element(P[0], P[1], P[2], P[3]);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        const t_vect2 a = point_de_casteljau(3, P, t), b = e->coordonnees(t);
        EXPECT_NEAR(a[0], b[0], tv::test::kGeomEps);
        EXPECT_NEAR(a[1], b[1], tv::test::kGeomEps);
    }
    const t_vect2 middle = point_de_casteljau(1, P, 0.5f);
    EXPECT_FLOAT_EQ(middle[0], 0.5f);
    EXPECT_FLOAT_EQ(middle[1], 1.0f);

    // Newton moves a parameter towards the nearest curve point.
    const t_vect2 cible = e->coordonnees(0.6f);
    float v = 0.5f;
    for (int k = 0; k < 6; ++k) v = newton_raphson_point(*e, cible, v);
    EXPECT_NEAR(v, 0.6f, tv::test::kGeomEps);
    // At a point where the step is undefined the parameter is kept.
    EXPECT_EQ(newton_raphson_point(t_element_bezier(), {1, 1}, 0.25f), 0.25f);

    const t_4_points two = ajuster_poles_moindres_carres(Poly({{0, 0}, {4, 4}}), t_liste_reels{0, 1});
    EXPECT_EQ(two[1], (t_vect2{0, 0}));
    EXPECT_EQ(two[2], (t_vect2{4, 4}));
}

TEST(BezierFitting, LeastSquaresWithNewtonRecoversACubic) {
    const auto source = Element({0, 0}, {10, 25}, {35, 20}, {40, 0});
    const t_polygone_2d W = Samples(*source, 60);
    t_element_bezier nu, refined;
    nu.FitPoly(W, 0);
    refined.FitPoly(W, 30);
    EXPECT_EQ(refined.get_point_controle(0), W.premier());
    EXPECT_EQ(refined.get_point_controle(3), W.dernier());
    // The end tangents come from the first and last chords, so the fit
    // converges towards, not onto, the source; each refinement brings it closer.
    EXPECT_LT(MaxDeviation(W, refined), 0.2f);
    EXPECT_LT(MaxDeviation(W, refined), 0.5f * MaxDeviation(W, nu));

    // Three collinear points: a straight cubic with its handles on the line.
    t_element_bezier straight;
    straight.FitPoly(Poly({{0, 0}, {1, 1}, {3, 3}}), 5);
    EXPECT_TRUE(straight.estRectiligne());
    EXPECT_EQ(straight.get_point_controle(3), (t_vect2{3, 3}));
    const t_vect2 h = straight.get_point_controle(1);
    EXPECT_NEAR(h[0], h[1], 1e-6);
    EXPECT_GT(h[0], 0.0f);
}

TEST(BezierFitting, PowerWarpedLeastSquares) {
    const auto source = Element({0, 0}, {5, 30}, {30, 35}, {50, 10});
    const t_polygone_2d W = Samples(*source, 200);
    t_element_bezier e;
    e.set_precision(33);
    e.FitPolyMethod3(W, 9, 20, false, false, false);
    EXPECT_LT(MaxDeviation(W, e), 0.1f);
    EXPECT_EQ(e.precision(), 33);

    t_element_bezier h;
    h.FitPolyMethod3(W, 5, 10, true, true, true);
    EXPECT_EQ(h.get_point_controle(1)[1], h.get_point_controle(0)[1]);
    EXPECT_EQ(h.get_point_controle(2)[1], h.get_point_controle(3)[1]);

    // A single power candidate still gives a finite fit (power 1 and the final pass).
    t_element_bezier un;
    un.FitPolyMethod3(W, 1, 20, false, false, false);
    EXPECT_TRUE(Finite(un));
    EXPECT_LT(MaxDeviation(W, un), 0.5f);

    t_element_bezier two;
    two.FitPolyMethod3(Poly({{1, 2}, {7, 5}}), 5, 10, false, false, false);
    EXPECT_EQ(two.get_point_controle(1), (t_vect2{1, 2}));
    EXPECT_EQ(two.get_point_controle(2), (t_vect2{7, 5}));
}

TEST(BezierFitting, ContainerFitOfOneCubic) {
    const auto source = Element({0, 0}, {20, 60}, {80, 60}, {100, 0});
    const t_polygone_2d W = Samples(*source, 300);
    t_element_bezier e;
    e.FitPolyMethod2(W, 10);
    EXPECT_NEAR(e.get_point_controle(0)[0], 0.0f, tv::test::kGeomEps);
    EXPECT_NEAR(e.get_point_controle(3)[0], 100.0f, 1e-4);
    EXPECT_LT(MaxDeviation(W, e), 0.5f);
    // A straight polyline encloses no area: the element is left as it was.
    const auto before = Element({9, 9}, {8, 8}, {7, 7}, {6, 6});
    t_element_bezier f(*before);
    f.FitPolyMethod2(Poly({{0, 0}, {1, 1}, {2, 2}, {5, 5}}), 10);
    EXPECT_TRUE(f.IsSimilar(*before, 1e-30f));
}

TEST(BezierFitting, CoincidentPointsGiveADegenerateElement) {
    const t_polygone_2d W = Poly({{3, 4}, {3, 4}, {3, 4}});
    t_element_bezier a, c;
    a.FitPoly(W, 5);
    c.FitPolyMethod3(W, 100, 100, true, false, false);
    for (const t_element_bezier* e : {&a, &c}) {
        ASSERT_TRUE(Finite(*e));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(e->get_point_controle(k), (t_vect2{3, 4}));
    }
    t_element_bezier b;
    b.FitPolyMethod2(W, 5);
    EXPECT_EQ(b.get_point_controle(1), (t_vect2{0, 0}));
    // An empty polyline changes nothing.
    t_element_bezier empty;
    empty.FitPoly(t_polygone_2d(), 3);
    empty.FitPolyMethod3(t_polygone_2d(), 3, 3, true, false, false);
    EXPECT_EQ(empty.get_point_controle(3), (t_vect2{0, 0}));
}

TEST(BezierFitting, PathAppendsOneFittedElement) {
    t_bezier b = tv::test::PathThrough({{-10, 0}, {0, 0}});
    const t_element_bezier premier(*b.get_element(0));
    const auto source = Element({0, 0}, {10, 10}, {20, 10}, {30, 0});
    b.FitPoly(Samples(*source, 100));
    ASSERT_EQ(b.Count(), 2);
    EXPECT_TRUE(b.get_element(0)->IsSimilar(premier, 1e-30f));
    EXPECT_LT(MaxDeviation(Samples(*source, 100), *b.get_element(1)), 0.05f);
    EXPECT_NEAR(b.GetLdev(), 10.0f + 30.0f * 1.2f, 10.0f);  // the cache saw the new element
}
