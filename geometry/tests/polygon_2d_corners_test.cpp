// Corners, angular points, slopes, turning sense and smoothing of the planar
// polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "foundation/errors.h"
#include "foundation/integer_lists.h"
#include "foundation/real_list.h"
#include "geometry/polygon_2d.h"
#include "testsupport/approx.h"
#include "testsupport/geometry_builders.h"

namespace {

using tv::test::ObjectNear;

using tv::test::Poly;

t_polygone_2d CarreFerme() {
    return Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

std::vector<int> Indices(const t_liste_indice& l) {
    std::vector<int> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l.At(i));
    return v;
}

}  // namespace

TEST(Polygon2dCorners, CornersOfClosedAndOpenOutlines) {
    t_polygone_2d coins;
    coins.Ajouter({5, 5});  // emptied first
    t_liste_indice indices;
    t_liste_reels angles;
    CarreFerme().RechercherCoinsPoly(&coins, &indices, 1.0f, true, false, &angles);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Indices(indices));
    EXPECT_EQ(4, coins.Count());
    ASSERT_EQ(4, angles.Count());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(1.5707964f, angles.At(i), 1e-6);

    // An open polyline reports its ends; a duplicate vertex is no corner; a
    // gentle turn is below the threshold.
    t_polygone_2d ouvert = Poly({{0, 0}, {1, 0}, {2, 0.1f}, {2, 0.1f}, {2, 1.1f}, {3, 1.1f}});
    ouvert.RechercherCoinsPoly(nullptr, &indices, 1.0f, false, false, nullptr);
    EXPECT_EQ((std::vector<int>{0, 4, 5}), Indices(indices));
    // With duplicates expected, the vertex before the duplicate sees past it.
    ouvert.RechercherCoinsPoly(nullptr, &indices, 1.0f, false, true, nullptr);
    EXPECT_EQ((std::vector<int>{0, 2, 4, 5}), Indices(indices));
}

TEST(Polygon2dCorners, RotationSense) {
    EXPECT_TRUE(Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).SensRotationIsTrigo());
    EXPECT_FALSE(Poly({{0, 1}, {1, 1}, {1, 0}, {0, 0}}).SensRotationIsTrigo());
    EXPECT_TRUE(CarreFerme().SensRotationIsTrigo());
    t_polygone_2d inverse = CarreFerme();
    inverse.inverser();
    EXPECT_FALSE(inverse.SensRotationIsTrigo());
    // A lowest point on a straight bottom edge decides by the x order.
    EXPECT_TRUE(Poly({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}).SensRotationIsTrigo());
    EXPECT_TRUE(Poly({{0, 0}, {1, 0}}).SensRotationIsTrigo());
}

TEST(Polygon2dCorners, AngularPointNearAVertex) {
    // A straight run with one right angle at index 5 (the windows stay off
    // index 0, where the open polyline's wrapped neighbour makes a turn).
    t_polygone_2d p;
    for (int i = 0; i <= 5; ++i) p.Ajouter({static_cast<float>(i), 0});
    for (int i = 1; i <= 4; ++i) p.Ajouter({5, static_cast<float>(i)});
    const auto chercher = [&](float seuil, float distance, bool rapprochant, const t_liste_indice* stops,
                              bool testRencontre) {
        return p.FindPositionPointAnguleuxPlusProche(4, seuil, distance, 3, 3, rapprochant, true, true, -1,
                                                     stops, testRencontre, false);
    };
    EXPECT_EQ(5, chercher(0.5f, -1.0f, false, nullptr, false));
    EXPECT_EQ(4, chercher(0.5f, 0.9f, false, nullptr, false));  // the corner is too far
    t_liste_indice stops;
    stops.Append(5);
    EXPECT_EQ(4, chercher(0.5f, -1.0f, false, &stops, false));
    EXPECT_EQ(5, chercher(0.5f, -1.0f, false, &stops, true));  // the meeting index is measured
    // No vertex above the threshold: the largest angle seen.
    EXPECT_EQ(5, chercher(3.0f, -1.0f, true, nullptr, false));
    EXPECT_EQ(5, p.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 0.5f, -1.0f, 3, false, true,
                                                                           true, 0.0f));
    EXPECT_EQ(2, p.FindPositionPointAnguleuxPlusProche_methode_comparative(2, 0.5f, -1.0f, 1, false, true,
                                                                           true, 0.0f));
    EXPECT_THROW(p.FindPositionPointAnguleuxPlusProche_methode_comparative(20, 0.5f, -1.0f, 1, false, true,
                                                                           true, 0.0f),
                 EListError);

    float angleMax = 0.2f;
    std::int32_t id = 7;
    EXPECT_FALSE(t_polygone_2d::TestLimitPosition(3, 1.0f, 0.5f, angleMax, id));
    EXPECT_EQ(3, id);
    EXPECT_FLOAT_EQ(0.5f, angleMax);
    EXPECT_TRUE(t_polygone_2d::TestLimitPosition(4, 1.0f, 1.2f, angleMax, id));
    EXPECT_EQ(4, id);
}

TEST(Polygon2dCorners, SlopePolyline) {
    const t_polygone_2d droite = Poly({{0, 0}, {1, 2}, {2, 4}, {3, 6}});
    for (const int methode : {0, 1, 2, 7}) {
        t_polygone_2d d;
        droite.FillPolyDerivee(d, methode, -1);
        ASSERT_EQ(4, d.Count());
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(droite[i][0], d[i][0]);
            EXPECT_NEAR(2.0f, d[i][1], 1e-5) << methode << " " << i;
        }
    }
    t_polygone_2d memes;
    droite.FillPolyDerivee(memes, 3, -1);
    EXPECT_TRUE(memes.IsSimilar(droite, 1e-9f));

    // A parabola y = x^2: the circle through three points gives the slope 2x
    // at the middle vertex.
    const t_polygone_2d parabole = Poly({{-1, 1}, {0, 0}, {1, 1}, {2, 4}, {3, 9}});
    t_polygone_2d d;
    parabole.FillPolyDerivee(d, 2, -1);
    EXPECT_NEAR(0.0f, d[1][1], 1e-6);
    // The transition point's slope is the mean of the extrapolations.
    parabole.FillPolyDerivee(d, 1, 2);
    t_polygone_2d sans;
    parabole.FillPolyDerivee(sans, 1, -1);
    const float avant = sans[1][1] + (sans[1][1] - sans[0][1]);
    const float apres = sans[3][1] - (sans[4][1] - sans[3][1]);
    EXPECT_NEAR((avant + apres) / 2, d[2][1], tv::test::kGeomEps);
}

TEST(Polygon2dCorners, SmoothingThroughTheSpline) {
    const t_polygone_2d quatre = Poly({{0, 0}, {1, 0.3f}, {2, -0.2f}, {3, 0}});
    t_polygone_2d p(quatre);
    p.Lisser(1.0f, false, false);
    EXPECT_TRUE(p.IsSimilar(quatre, 1e-9f));  // too short to smooth

    // A noisy arc: smoothing brings the points nearer the arc; fixed ends stay.
    t_polygone_2d bruit;
    double ecartAvant = 0.0;
    for (int i = 0; i <= 20; ++i) {
        const float x = i / 20.0f;
        const float y = 0.2f * x * (1 - x) * 4 + ((i % 2) ? 0.01f : -0.01f) * (i > 0 && i < 20);
        bruit.Ajouter({x, y});
        ecartAvant += std::fabs(y - 0.8f * x * (1 - x));
    }
    for (const bool vertical : {false, true}) {
        t_polygone_2d lisse(bruit);
        lisse.Lisser(0.01f, true, vertical);
        EXPECT_TRUE(ObjectNear(lisse[0], bruit[0]));
        EXPECT_TRUE(ObjectNear(lisse[20], bruit[20]));
        double ecartApres = 0.0;
        for (int i = 0; i <= 20; ++i)
            ecartApres += std::fabs(lisse[i][1] - 0.8f * lisse[i][0] * (1 - lisse[i][0]));
        EXPECT_LT(ecartApres, ecartAvant / 2) << vertical;
        if (vertical) {
            for (int i = 0; i <= 20; ++i) EXPECT_FLOAT_EQ(bruit[i][0], lisse[i][0]);
        }
    }
    t_polygone_2d rien(bruit);
    rien.LisserMethode2(0.5f, false);
    EXPECT_TRUE(rien.IsSimilar(bruit, 1e-9f));
}
