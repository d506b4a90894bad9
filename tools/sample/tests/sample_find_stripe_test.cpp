// "Find stripe" on the sample's photograph: from a start, a middle and an
// end pick put a few pixels off along the stripe, the tracked profile's 2D
// camber against the camber of the projected stripe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "picking/find_stripe.h"
#include "picking/measurement_tool.h"
#include "tools/sample/sample_picture.h"
#include "tools/sample/sample_scene.h"

using namespace tv::sample;

namespace {

// The point of the projected stripe about `pixels` further along it than
// sample i (backwards when negative).
Point2 Along(const StripeTruth& t, std::size_t i, double pixels) {
    double walked = 0.0;
    std::size_t k = i;
    const int step = pixels < 0 ? -1 : 1;
    while (walked < std::fabs(pixels)) {
        const std::size_t next = static_cast<std::size_t>(static_cast<long>(k) + step);
        if (next >= t.projected.size()) break;
        walked += std::hypot(t.projected[next].x - t.projected[k].x, t.projected[next].y - t.projected[k].y);
        k = next;
    }
    return t.projected[k];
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
        const std::size_t last = t.projected.size() - 1;
        t_outilMesure profile;
        profile.f_typeOutil = t_outilMesure::type_profil;
        for (const Point2& p : {Along(t, 0, 3.0), Along(t, last / 2, -3.0), Along(t, last, -2.0)})
            profile.f_poly.Ajouter({static_cast<float>(p.x), static_cast<float>(p.y)});
        // Light sail above the stripe's upper edge, dark stripe under it.
        FitSelectedProfile(&profile, photograph, true, true, 0);
        ASSERT_EQ(profile.f_poly.Count(), 6);
        ASSERT_NE(profile.f_spline, nullptr);
        float front = 0, draft = 0, camber = 0, back = 0, entry = 0, exit = 0, camber50 = 0;
        profile.f_spline->SortirValeur(front, draft, camber, back, entry, exit, camber50, -1);
        const double found = 100.0 * std::fabs(camber);
        std::printf("stripe %-3s chord %6.1f px  2D camber %.3f (projected %.3f)\n", t.id.c_str(), chord, found,
                    t.camber2d);
        // A 0.3-point bound needs a stripe of some length on the picture; the
        // shorter upper stripes are printed for the record.
        if (chord >= 400.0) {
            EXPECT_NEAR(found, t.camber2d, 0.3);
            ++measured;
        }
    }
    EXPECT_GE(measured, 2);
}
