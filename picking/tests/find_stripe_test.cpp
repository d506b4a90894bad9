#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "picking/filtered_tiles.h"
#include "picking/find_stripe.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/stripe_tracker.h"

namespace {

using tv::MakeColor32;

// A photograph-like picture: a dark band, 8 pixels thick and anti-aliased,
// whose edge is a curve over a chord of the given length, on a light background
// with a gentle lighting gradient and a little noise. The edge is known
// exactly, in picture coordinates (y upwards).
struct SyntheticStripe {
    static constexpr int kHeight = 420;
    static constexpr double kX0 = 200;
    int width;
    double x1;
    double camber;   // depth of the curve over the chord length
    double draft;    // chord fraction of the deepest point
    double tilt;     // rise of the chord per pixel
    bool darkBelow;  // dark band under the edge (else the band ends at it)
    TBitmap32 picture;

    SyntheticStripe(int p_chord, double p_camber, double p_draft, double p_tilt, bool p_darkBelow)
        : width(p_chord + 400),
          x1(kX0 + p_chord),
          camber(p_camber),
          draft(p_draft),
          tilt(p_tilt),
          darkBelow(p_darkBelow) {
        picture.SetSize(width, kHeight);
        std::mt19937 rng(2026);
        std::uniform_int_distribution<int> noise(-3, 3);
        const double thickness = 8;
        for (int x = 0; x < width; ++x) {
            // Edge row (rows from the top, row r covering [r, r + 1)).
            const double e = kHeight - EdgeY(x) + 0.5;
            const double top = darkBelow ? e : e - thickness;
            const double bottom = top + thickness;
            for (int r = 0; r < kHeight; ++r) {
                const double cover =
                    std::clamp(std::min<double>(r + 1, bottom) - std::max<double>(r, top), 0.0, 1.0);
                const double light = 215 + 20.0 * x / width - 10.0 * r / kHeight;
                auto channel = [&](double dark, double scale) {
                    const double v = (1 - cover) * light * scale + cover * dark + noise(rng);
                    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
                };
                picture.Pixel(x, r) = MakeColor32(channel(35, 1.0), channel(40, 0.98), channel(70, 0.95));
            }
        }
    }

    // Edge height (picture y) at x: a chord tilted by `tilt`, and a depth of
    // two parabolas meeting at the draft with a level tangent.
    double EdgeY(double x) const {
        const double l = x1 - kX0;
        const double t = std::clamp((x - kX0) / l, 0.0, 1.0);
        const double u = t < draft ? t / draft : (1 - t) / (1 - draft);
        const double depth = camber * l * (1 - (1 - u) * (1 - u));
        return 200 + tilt * (x - kX0) + depth;
    }
    t_vect2 OnEdge(double x) const { return {static_cast<float>(x), static_cast<float>(EdgeY(x))}; }

    // Greatest distance of the edge to its chord over the chord length.
    double TrueCamber() const {
        const t_vect2 a = OnEdge(kX0), b = OnEdge(x1);
        const double dx = b[0] - a[0], dy = b[1] - a[1], l = std::hypot(dx, dy);
        double best = 0;
        for (double x = kX0; x <= x1; x += 0.25)
            best = std::max(best, std::fabs((x - a[0]) * dy - (EdgeY(x) - a[1]) * dx) / (l * l));
        return best;
    }
};

t_outilMesure& Profile(t_outilMesure& o, const std::vector<t_vect2>& points) {
    o.f_typeOutil = t_outilMesure::type_profil;
    o.f_poly.vider();
    for (const t_vect2& p : points) o.f_poly.Ajouter(p);
    return o;
}

float SplineCamber(const t_outilMesure& o) {
    float front = 0, draft = 0, camber = 0, back = 0, entry = 0, exit = 0, camber50 = 0;
    o.f_spline->SortirValeur(front, draft, camber, back, entry, exit, camber50, -1);
    return std::fabs(camber);
}

// Picks near the edge, off by up to 3 pixels along it (the middle one also
// 1 pixel across it): "Find stripe" puts six points on the edge and the
// refitted spline measures the true camber.
TEST(FindStripe, SixPointsOnTheEdgeOfASyntheticPhotograph) {
    struct Case {
        double camber, draft, tilt;
        bool darkBelow;
    };
    const Case cases[] = {{0.04, 0.45, 0.0, true}, {0.035, 0.4, -0.05, false}};
    for (const Case& c : cases) {
        const SyntheticStripe s(2000, c.camber, c.draft, c.tilt, c.darkBelow);
        const double xm = s.kX0 + c.draft * (s.x1 - s.kX0);
        std::vector<t_vect2> picks = {s.OnEdge(s.kX0 + 3), s.OnEdge(xm - 3), s.OnEdge(s.x1 - 2)};
        picks[1][1] += 1;
        for (int spline_mode : {0, 1}) {
            t_outilMesure o;
            Profile(o, picks);
            // Dark below the edge: light above, dark under.
            FitSelectedProfile(&o, s.picture, true, c.darkBelow, spline_mode);
            SCOPED_TRACE(testing::Message() << "camber " << c.camber << " mode " << spline_mode);
            ASSERT_EQ(o.f_poly.Count(), 6);
            for (int i = 0; i < 6; ++i) {
                const t_vect2 p = o.f_poly[i];
                // The track keeps the middle pick's place across the stripe,
                // here 1 pixel off the edge.
                EXPECT_NEAR(p[1], s.EdgeY(p[0]), 2.0) << "point " << i << " at x " << p[0];
            }
            ASSERT_NE(o.f_spline, nullptr);
            EXPECT_EQ(o.f_polySpline.Count(), 50);
            EXPECT_NEAR(SplineCamber(o) * 100, s.TrueCamber() * 100, 0.3);
        }
    }
}

// The tiles give exactly the points of the whole picture filtered pass after
// pass, on the photograph and on noise where the track wanders.
TEST(FindStripe, TilesGiveTheSamePointsAsTheWholePicture) {
    const SyntheticStripe s(500, 0.06, 0.45, 0.02, true);
    const std::vector<std::vector<t_vect2>> picks = {{s.OnEdge(210), s.OnEdge(430), s.OnEdge(690)},
                                                     {s.OnEdge(300), s.OnEdge(400), s.OnEdge(899)}};
    for (const auto& p : picks)
        for (bool white_above : {true, false}) {
            t_polygone_2d tiles, whole;
            for (const t_vect2& v : p) {
                tiles.Ajouter(v);
                whole.Ajouter(v);
            }
            tv::FindStripeOnPicture(s.picture, white_above, tiles, tv::StripeFilterMode::Tiles);
            tv::FindStripeOnPicture(s.picture, white_above, whole, tv::StripeFilterMode::FullPicture);
            EXPECT_EQ(tiles.points(), whole.points());
        }

    std::mt19937 rng(5);
    TBitmap32 noise(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) noise.Pixel(x, y) = static_cast<TColor32>(rng());
    std::uniform_real_distribution<float> coordinate(-20, 320);
    for (int run = 0; run < 10; ++run) {
        t_polygone_2d tiles, whole;
        for (int i = 0; i < 3; ++i) {
            const t_vect2 v{coordinate(rng), coordinate(rng)};
            tiles.Ajouter(v);
            whole.Ajouter(v);
        }
        tv::FindStripeOnPicture(noise, run % 2 == 0, tiles, tv::StripeFilterMode::Tiles);
        tv::FindStripeOnPicture(noise, run % 2 == 0, whole, tv::StripeFilterMode::FullPicture);
        EXPECT_EQ(tiles.points(), whole.points()) << run;
    }
}

// A straight dark band, 5 pixels wide and anti-aliased, through the centre
// of a light square picture with a little noise; slope in picture
// coordinates (y upwards).
TBitmap32 SteepBand(int p_size, double p_slope) {
    TBitmap32 picture(p_size, p_size);
    std::mt19937 rng(33);
    std::uniform_int_distribution<int> noise(-3, 3);
    const double c = p_size / 2.0, half = 2.5, norm = std::hypot(1.0, p_slope);
    for (int r = 0; r < p_size; ++r)
        for (int x = 0; x < p_size; ++x) {
            const double y = p_size - r;
            const double d = std::fabs((y - c) - p_slope * (x - c)) / norm;
            const double cover = std::clamp(half + 0.5 - d, 0.0, 1.0);
            const auto v =
                static_cast<std::uint8_t>(std::lround((1 - cover) * 215 + cover * 35 + noise(rng)));
            picture.Pixel(x, r) = MakeColor32(v, v, v);
        }
    return picture;
}

// On the edge-filtered picture the contrast of a thin stripe saturates at
// every column near the middle pick: the pick must keep its column, or the
// whole track of a steep stripe is pulled off it. Picks on the centre line
// at whole columns: the tracked points lie within 0.6 pixel of it on average,
// with no side preferred; picks at half columns shift them by half a pixel
// at most.
TEST(FindStripe, SteepBandTrackedOnItsCentreLine) {
    constexpr int kSize = 700;
    for (const double slope : {1.0, -1.0})
        for (const double shift : {0.0, 0.5}) {
            SCOPED_TRACE(testing::Message() << "slope " << slope << " shift " << shift);
            const TBitmap32 picture = SteepBand(kSize, slope);
            const double c = kSize / 2.0;
            auto on_line = [&](double x) {
                return t_vect2{static_cast<float>(x + shift), static_cast<float>(c + slope * (x - c))};
            };
            t_polygone_2d track;
            for (const double x : {100.0, c, 600.0}) track.Ajouter(on_line(x));
            tv::TiledFilteredPicture filtered(picture, tv::FindStripeFilterChain(true));
            tv::TrackStripeLine(filtered, track, track);
            ASSERT_GT(track.Count(), 40);
            double sum = 0, sum_abs = 0;
            const int n = track.Count() - 2;  // the two end picks are not tracked
            for (int i = 1; i <= n; ++i) {
                const double d = ((track[i][1] - c) - slope * (track[i][0] - c)) / std::hypot(1.0, slope);
                sum += d;
                sum_abs += std::fabs(d);
            }
            if (shift == 0.0) {
                EXPECT_LT(sum_abs / n, 0.6);
                EXPECT_LT(std::fabs(sum / n), 0.2);
            } else {
                EXPECT_LT(std::fabs(sum / n), 0.5);
            }
        }
}

TEST(FindStripe, RefitWithoutTrackingOrWithoutThreePoints) {
    const TBitmap32 picture(300, 200, MakeColor32(200, 200, 200));
    struct Case {
        const char* what;
        std::vector<t_vect2> points;
        const TBitmap32* bitmap;
        bool track;
    };
    const std::vector<t_vect2> three = {{20, 100}, {150, 120}, {280, 100}};
    const TBitmap32 empty;
    const Case cases[] = {
        {"two points", {{20, 100}, {280, 110}}, &picture, true},
        {"four points", {{20, 100}, {100, 115}, {200, 115}, {280, 100}}, &picture, true},
        {"three points, no tracking", three, &picture, false},
        {"three points, no picture", three, &empty, true},
    };
    for (const Case& c : cases) {
        for (int mode : {0, 1}) {
            t_outilMesure o;
            Profile(o, c.points);
            FitSelectedProfile(&o, *c.bitmap, c.track, true, mode);
            SCOPED_TRACE(c.what);
            EXPECT_EQ(o.f_poly.points(), c.points);
            ASSERT_NE(o.f_spline, nullptr);
            EXPECT_EQ(o.f_polySpline.Count(), 50);
            // The spline is created for the window's mode when missing.
            EXPECT_EQ(o.f_spline->nbPoles() >= 0, true);
        }
    }
    // An existing spline is kept (refilled), whatever the mode asked.
    t_outilMesure o;
    Profile(o, three);
    o.f_spline = CreateSplineForMode(1);
    const t_Spline* before = o.f_spline.get();
    FitSelectedProfile(&o, picture, false, true, 0);
    EXPECT_EQ(o.f_spline.get(), before);
    EXPECT_NEAR(o.f_polySpline[0][0], 20, 1e-3);
    EXPECT_NEAR(o.f_polySpline[49][0], 280, 1e-3);
    // No selected profile: nothing happens.
    FitSelectedProfile(nullptr, picture, true, true, 0);
}

TEST(FindStripe, SelectedProfileAndStripeOrderIcon) {
    t_outilMesureList profiles;
    profiles.ajouter(std::make_unique<t_outilMesure>());
    t_outilMesure& last = profiles.ajouter(std::make_unique<t_outilMesure>());
    EXPECT_EQ(GetSelectedProfile(profiles, 1), &last);
    EXPECT_EQ(GetSelectedProfilePoly(profiles, 1), &last.f_poly);
    for (int outside : {-1, 2, 1000}) {
        EXPECT_EQ(GetSelectedProfile(profiles, outside), nullptr);
        EXPECT_EQ(GetSelectedProfilePoly(profiles, outside), nullptr);
    }
    EXPECT_EQ(StripeOrderIconIndex(true), 18);
    EXPECT_EQ(StripeOrderIconIndex(false), 17);
}

}  // namespace
