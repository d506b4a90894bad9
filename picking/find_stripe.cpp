/*
 * Finds a stripe line on the displayed picture by filtering it with two blur passes and a vertical
 * Sobel chosen by the stripe's colour order, then tracking the line and simplifying the result.
 * The filtering is done either in tiles, computed only where the tracker reads, or on a whole copy
 * filtered pass after pass. The free functions fit the selected profile's spline to its polygon
 * after an optional tracking, and fetch the selected profile or its polygon.
 */
#include "picking/find_stripe.h"

#include "picking/filtered_tiles.h"
#include "picking/image_filters.h"
#include "picking/line_simplifier.h"
#include "picking/stripe_tracker.h"

namespace tv {
namespace {

constexpr const char* kBlur = "BLUR";
constexpr const char* kSobelWhiteAbove = "EDGES SOBEL VERT Top:White ; Bottom:Black";
constexpr const char* kSobelBlackAbove = "EDGES SOBEL VERT Top:Black ; Bottom:White";

// Two blur passes, then one Sobel pass; the filters are looked up by name in the line-picking
// list.
std::vector<int> ChainFilterIndexes(bool p_whiteAboveBlackUnder) {
    const int blur = LinePickingFilterIndex(kBlur);
    return {blur, blur, LinePickingFilterIndex(p_whiteAboveBlackUnder ? kSobelWhiteAbove : kSobelBlackAbove)};
}

}  // namespace

std::vector<PreparedKernel> FindStripeFilterChain(bool p_whiteAboveBlackUnder) {
    std::vector<PreparedKernel> chain;
    for (const int index : ChainFilterIndexes(p_whiteAboveBlackUnder)) {
        TImageFilter kernel;
        int size = 0;
        bool normalise = false;
        GetLinePickingFilterKernel(index, kernel, size, normalise);
        // Each kernel is square, size by size, with its own normalisation flag.
        chain.emplace_back(kernel.data(), size, size, normalise);
    }
    return chain;
}

void FindStripeOnPicture(const Bitmap32& p_displayed, bool p_whiteAboveBlackUnder, t_polygone_2d& pv_poly,
                         StripeFilterMode p_mode) {
    // An empty picture or a polygon without exactly three points leaves the polygon untouched.
    if (p_displayed.Empty() || pv_poly.Count() != 3) return;
    if (p_mode == StripeFilterMode::Tiles) {
        TiledFilteredPicture filtered(p_displayed, FindStripeFilterChain(p_whiteAboveBlackUnder));
        // The polygon is both the tracker's start and its result.
        TrackStripeLine(filtered, pv_poly, pv_poly);
    } else {
        // The whole displayed picture copied and filtered pass after pass.
        Bitmap32 copy = p_displayed.Clone();
        for (const int index : ChainFilterIndexes(p_whiteAboveBlackUnder)) {
            TImageFilter kernel;
            int size = 0, prepare_ms = 0, filter_ms = 0;
            bool normalise = false;
            GetLinePickingFilterKernel(index, kernel, size, normalise);
            ApplyConvolutionFilter(copy, normalise, kernel, size, size, prepare_ms, filter_ms);
        }
        ::TrackStripeLine(copy, pv_poly, pv_poly);
    }
    // Both modes end with the same simplification.
    SimplifyTrackedLine(pv_poly);
}

}  // namespace tv

void FitSelectedProfile(t_outilMesure* p_profile, const TBitmap32& p_bitmap, bool p_track,
                        bool p_whiteAboveBlackUnder, std::int32_t p_splineMode, tv::StripeFilterMode p_mode) {
    if (p_profile == nullptr) return;
    // Tracking happens only on request and with a picture; otherwise the spline is refit to the
    // polygon as it stands.
    if (p_track && p_bitmap.Width() > 0)
        tv::FindStripeOnPicture(p_bitmap, p_whiteAboveBlackUnder, p_profile->f_poly, p_mode);
    // A spline is created once, in the given mode, and reused on later fits; an existing one is
    // not replaced when the mode differs.
    if (!p_profile->f_spline) p_profile->f_spline = CreateSplineForMode(p_splineMode);
    RefillSplineFromPoly(p_profile->f_poly, *p_profile->f_spline);
    p_profile->f_spline->FillPolyCourbe(50, p_profile->f_polySpline);
}

t_outilMesure* GetSelectedProfile(const t_outilMesureList& p_profiles, std::int32_t p_index) {
    return p_profiles.get_outilMesure(p_index);
}

t_polygone_2d* GetSelectedProfilePoly(const t_outilMesureList& p_profiles, std::int32_t p_index) {
    t_outilMesure* profile = GetSelectedProfile(p_profiles, p_index);
    // A missing profile gives a null polygon.
    return profile != nullptr ? &profile->f_poly : nullptr;
}

int StripeOrderIconIndex(bool p_whiteAboveBlackUnder) {
    return p_whiteAboveBlackUnder ? 18 : 17;
}
