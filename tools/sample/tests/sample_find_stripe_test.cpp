// "Find stripe" on the sample's photograph: from a start, a middle and an
// end pick put a few pixels off along the stripe, the tracked profile's 2D
// camber against the camber of the projected stripe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "picking/find_stripe.h"
#include "picking/measurement_tool.h"
#include "tools/sample/sample_picture.h"
#include "tools/sample/sample_scene.h"
#include "tools/sample/tests/stripe_truth_support.h"

using namespace tv::sample;

namespace {

// "Find stripe" on a new profile from picks put a few pixels off along the
// stripe.
void FindStripe(const tv::Bitmap32& photograph, const StripeTruth& t, t_outilMesure& profile) {
    const std::size_t last = t.projected.size() - 1;
    profile.f_typeOutil = t_outilMesure::type_profil;
    for (const Point2& p : {Along(t, 0, 3.0), Along(t, last / 2, -3.0), Along(t, last, -2.0)})
        profile.f_poly.Ajouter({static_cast<float>(p.x), static_cast<float>(p.y)});
    // Light sail above the stripe's upper edge, dark stripe under it.
    FitSelectedProfile(&profile, photograph, true, true, 0);
}

double FoundCamber(const t_outilMesure& profile) {
    float front = 0, draft = 0, camber = 0, back = 0, entry = 0, exit = 0, camber50 = 0;
    profile.f_spline->SortirValeur(front, draft, camber, back, entry, exit, camber50, -1);
    return 100.0 * std::fabs(camber);
}

}  // namespace

TEST(SampleFindStripe, TrackedProfilesMeasureTheProjectedCamber) {
    SampleOptions options;  // the bundled size
    const SampleScene scene = BuildScene(options);
    const tv::Bitmap32 photograph = RenderPhotograph(scene);
    int measured = 0;
    for (const StripeTruth& t : scene.truth) {
        const double chord = std::hypot(t.end.x - t.start.x, t.end.y - t.start.y);
        if (t.id == "Head") continue;
        SCOPED_TRACE(t.id);
        t_outilMesure profile;
        FindStripe(photograph, t, profile);
        ASSERT_EQ(profile.f_poly.Count(), 6);
        ASSERT_NE(profile.f_spline, nullptr);
        const double found = FoundCamber(profile);
        std::printf("stripe %-3s chord %6.1f px  2D camber %.3f (projected %.3f)\n", t.id.c_str(), chord,
                    found, t.camber2d);
        // A 0.3-point bound needs a stripe of some length on the picture; the
        // shorter upper stripes are printed for the record.
        if (chord >= 400.0) {
            EXPECT_NEAR(found, t.camber2d, 0.3);
            ++measured;
        }
    }
    EXPECT_GE(measured, 2);
}

// The bands beside the sail: steep ones (slope near +1 and -1), where a
// middle pick pulled sideways drags the whole track off the stripe, and a
// short one. The six points found lie on the stripe; the camber of the
// steep ones is measured like that of the long sail stripes.
TEST(SampleFindStripe, SteepAndShortStripes) {
    SampleOptions options;  // the bundled size
    const SampleScene scene = BuildScene(options);
    const tv::Bitmap32 photograph = RenderPhotograph(scene);
    ASSERT_EQ(scene.pictureStripes.size(), 3u);
    for (const StripeTruth& t : scene.pictureStripes) {
        SCOPED_TRACE(t.id);
        const double chord = std::hypot(t.end.x - t.start.x, t.end.y - t.start.y);
        const double slope = (t.end.y - t.start.y) / (t.end.x - t.start.x);
        t_outilMesure profile;
        FindStripe(photograph, t, profile);
        ASSERT_EQ(profile.f_poly.Count(), 6);
        double sum = 0, worst = 0;
        for (int i = 0; i < 6; ++i) {
            const double d = DistanceToStripe(t, profile.f_poly[i]);
            sum += d;
            worst = std::max(worst, d);
        }
        const double found = FoundCamber(profile);
        std::printf(
            "band %-10s chord %6.1f px  slope %+5.2f  points off by %.2f px (worst %.2f)  "
            "2D camber %.3f (projected %.3f)\n",
            t.id.c_str(), chord, slope, sum / 6, worst, found, t.camber2d);
        EXPECT_LT(sum / 6, 0.6);
        EXPECT_LT(worst, 1.5);
        if (chord >= 400.0) {
            EXPECT_GT(std::fabs(slope), 0.9);
            EXPECT_NEAR(found, t.camber2d, 0.3);
        } else {
            EXPECT_NEAR(chord, 120.0, 10.0);
            EXPECT_NEAR(found, t.camber2d, 1.0);
        }
    }
}
