#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/liste_vect2.h"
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

TEST(SplinePolar, SmoothingWeightSetsHowCloseTheDepthFollowsThePoles) {
    struct Cas {
        float rho, milieu, bouts, tol;
    };
    for (const Cas& c : {Cas{0.0f, 0.1f, 0.0f, 1e-6f}, Cas{1.0f, 0.0544f, 0.0228f, 1e-4f},
                         Cas{100.0f, 0.0333f, 0.0333f, 1e-3f}}) {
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
    s.RemplirAvec(Points({{3, 1}, {2, 1.4f}, {1, 1}}));
    EXPECT_NEAR(s.SplineCreux_a(0.5f), -0.2f, 1e-6);
    EXPECT_TRUE(tv::test::ObjectNear(s.SplinePoint_a(0.5f), t_vect2{2, 1.4f}, 1e-6));
    EXPECT_TRUE(tv::test::ObjectNear(s.ListePoints(1), t_vect2{2, 1.4f}, 1e-6));
    EXPECT_FLOAT_EQ(s.Lc(), 2.0f);
    EXPECT_THROW(s.ListePoints(3), EListError);

    s.SetFact0ffsetPoint_a({2, 5});
    EXPECT_TRUE(tv::test::ObjectNear(s.SplinePoint_a(0.5f), t_vect2{2, 7.8f}, 1e-6));
    EXPECT_TRUE(tv::test::ObjectNear(s.ListePoints(1), t_vect2{2, 1.4f}, 1e-6));
}

TEST(SplinePolar, TwoPointsGiveTheStraightChordAndOnePointGivesNoDepth) {
    T_Spolaire s;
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
    EXPECT_EQ(s.nbPoles(), -1);
    EXPECT_FLOAT_EQ(s.LDev(), 0.0f);
    EXPECT_FLOAT_EQ(s.SplineCreux_a(0.4f), 0.0f);
    s.RemplirAvec(Points({{0, 0}, {1, 1}, {2, 0}}));
    EXPECT_NEAR(s.LDev(), 2.0f * 1.4142f, 0.1f);
    s.vider();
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
    s.AjoutPoleTemporaire({0.25f, 0.2f});
    EXPECT_NEAR(s.SplineCreux_a(0.25f), 0.2f, 1e-5);
    EXPECT_EQ(s.ListeCoefs()->Count(), 6);
}

TEST(SplinePolar, CopyIsIndependent) {
    T_Spolaire s;
    s.RemplirAvec(Points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    s.SetRhoSpline(1.0f);
    std::unique_ptr<t_Spline> c = s.GetCopie();
    s.RemplirAvec(Points({{0, 0}, {0.5f, -0.3f}, {1, 0}}));
    EXPECT_NEAR(c->SplineCreux_a_t(0.5f), 0.0544f, 1e-4);
    EXPECT_EQ(c->nbPoles(), 3);
}

TEST(SplinePolar, PolyCourbeHandlesTooFewPoints) {
    T_Spolaire s;
    s.RemplirAvec(Points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    EXPECT_EQ(s.PolyCourbe(50)->Count(), 50);
    auto un = s.PolyCourbe(1);
    ASSERT_EQ(un->Count(), 1);
    EXPECT_TRUE(tv::test::ObjectNear(un->get_element(0), t_vect2{0, 0}));
    EXPECT_EQ(s.PolyCourbe(0)->Count(), 0);
    t_polygone_2d poly;
    poly.Ajouter({7, 7});
    s.FillPolyCourbe(11, poly);
    ASSERT_EQ(poly.Count(), 11);
    EXPECT_TRUE(tv::test::ObjectNear(poly.get_element(5), t_vect2{0.5f, 0.1f}, 1e-6));
}

TEST(SplinePolar, DxfHoldsOneHundredSamples) {
    T_Spolaire s;
    s.RemplirAvec(Points({{0, 0}, {0.5f, 0.1f}, {1, 0}}));
    tv::test::TempDir dir;
    const auto fichier = dir / "section.dxf";
    s.EcrireDansFichierDXF(fichier.string());
    const std::string texte = tv::test::ReadFileBytes(fichier);
    EXPECT_NE(texte.find("POLYLINE"), std::string::npos);
    std::size_t sommets = 0;
    for (std::size_t p = texte.find("VERTEX"); p != std::string::npos; p = texte.find("VERTEX", p + 1)) ++sommets;
    EXPECT_EQ(sommets, 100u);
}

}  // namespace
