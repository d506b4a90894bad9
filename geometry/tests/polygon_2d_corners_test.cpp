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

t_polygone_2d ClosedSquare() {
    return Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

std::vector<int> Indices(const t_liste_indice& l) {
    std::vector<int> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l.At(i));
    return v;
}

}  // namespace

TEST(Polygon2dCorners, CornersOfClosedAndOpenOutlines) {
    t_polygone_2d corners;
    corners.Ajouter({5, 5});  // emptied first
    t_liste_indice indices;
    t_liste_reels angles;
    ClosedSquare().RechercherCoinsPoly(&corners, &indices, 1.0f, true, false, &angles);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), Indices(indices));
    EXPECT_EQ(4, corners.Count());
    ASSERT_EQ(4, angles.Count());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(1.5707964f, angles.At(i), 1e-6);

    // An open polyline reports its ends; a duplicate vertex is no corner; a
    // gentle turn is below the threshold.
    t_polygone_2d open = Poly({{0, 0}, {1, 0}, {2, 0.1f}, {2, 0.1f}, {2, 1.1f}, {3, 1.1f}});
    open.RechercherCoinsPoly(nullptr, &indices, 1.0f, false, false, nullptr);
    EXPECT_EQ((std::vector<int>{0, 4, 5}), Indices(indices));
    // With duplicates expected, the vertex before the duplicate sees past it.
    open.RechercherCoinsPoly(nullptr, &indices, 1.0f, false, true, nullptr);
    EXPECT_EQ((std::vector<int>{0, 2, 4, 5}), Indices(indices));
}

TEST(Polygon2dCorners, RotationSense) {
    EXPECT_TRUE(Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).SensRotationIsTrigo());
    EXPECT_FALSE(Poly({{0, 1}, {1, 1}, {1, 0}, {0, 0}}).SensRotationIsTrigo());
    EXPECT_TRUE(ClosedSquare().SensRotationIsTrigo());
    t_polygone_2d inverse = ClosedSquare();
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
    const auto search = [&](float threshold, float distance, bool closer, const t_liste_indice* stops,
                            bool testMet) {
        return p.FindPositionPointAnguleuxPlusProche(4, threshold, distance, 3, 3, closer, true, true, -1,
                                                     stops, testMet, false);
    };
    EXPECT_EQ(5, search(0.5f, -1.0f, false, nullptr, false));
    EXPECT_EQ(4, search(0.5f, 0.9f, false, nullptr, false));  // the corner is too far
    t_liste_indice stops;
    stops.Append(5);
    EXPECT_EQ(4, search(0.5f, -1.0f, false, &stops, false));
    EXPECT_EQ(5, search(0.5f, -1.0f, false, &stops, true));  // the meeting index is measured
    // No vertex above the threshold: the largest angle seen.
    EXPECT_EQ(5, search(3.0f, -1.0f, true, nullptr, false));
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
    const t_polygone_2d line = Poly({{0, 0}, {1, 2}, {2, 4}, {3, 6}});
    for (const int methode : {0, 1, 2, 7}) {
        t_polygone_2d d;
        line.FillPolyDerivee(d, methode, -1);
        ASSERT_EQ(4, d.Count());
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(line[i][0], d[i][0]);
            EXPECT_NEAR(2.0f, d[i][1], 1e-5) << methode << " " << i;
        }
    }
    t_polygone_2d memes;
    line.FillPolyDerivee(memes, 3, -1);
    EXPECT_TRUE(memes.IsSimilar(line, 1e-9f));

    // A parabola y = x^2: the circle through three points gives the slope 2x
    // at the middle vertex.
    const t_polygone_2d parabola = Poly({{-1, 1}, {0, 0}, {1, 1}, {2, 4}, {3, 9}});
    t_polygone_2d d;
    parabola.FillPolyDerivee(d, 2, -1);
    EXPECT_NEAR(0.0f, d[1][1], 1e-6);
    // The transition point's slope is the mean of the extrapolations.
    parabola.FillPolyDerivee(d, 1, 2);
    t_polygone_2d without;
    parabola.FillPolyDerivee(without, 1, -1);
    const float before = without[1][1] + (without[1][1] - without[0][1]);
    const float after = without[3][1] - (without[4][1] - without[3][1]);
    EXPECT_NEAR((before + after) / 2, d[2][1], tv::test::kGeomEps);
}

TEST(Polygon2dCorners, SmoothingThroughTheSpline) {
    const t_polygone_2d four = Poly({{0, 0}, {1, 0.3f}, {2, -0.2f}, {3, 0}});
    t_polygone_2d p(four);
    p.Lisser(1.0f, false, false);
    EXPECT_TRUE(p.IsSimilar(four, 1e-9f));  // too short to smooth

    // A noisy arc: smoothing brings the points nearer the arc; fixed ends stay.
    t_polygone_2d noise;
    double gapBefore = 0.0;
    for (int i = 0; i <= 20; ++i) {
        const float x = i / 20.0f;
        const float y = 0.2f * x * (1 - x) * 4 + ((i % 2) ? 0.01f : -0.01f) * (i > 0 && i < 20);
        noise.Ajouter({x, y});
        gapBefore += std::fabs(y - 0.8f * x * (1 - x));
    }
    for (const bool vertical : {false, true}) {
        t_polygone_2d smooth(noise);
        smooth.Lisser(0.01f, true, vertical);
        EXPECT_TRUE(ObjectNear(smooth[0], noise[0]));
        EXPECT_TRUE(ObjectNear(smooth[20], noise[20]));
        double gapAfter = 0.0;
        for (int i = 0; i <= 20; ++i)
            gapAfter += std::fabs(smooth[i][1] - 0.8f * smooth[i][0] * (1 - smooth[i][0]));
        EXPECT_LT(gapAfter, gapBefore / 2) << vertical;
        if (vertical) {
            for (int i = 0; i <= 20; ++i) EXPECT_FLOAT_EQ(noise[i][0], smooth[i][0]);
        }
    }
    t_polygone_2d nothing(noise);
    nothing.LisserMethode2(0.5f, false);
    EXPECT_TRUE(nothing.IsSimilar(noise, 1e-9f));
}
