#pragma once
// "Find stripe": the picked start, middle and end points of a stripe profile
// are replaced by six control points on the stripe, found by the stripe
// tracker on a filtered view of the displayed picture, and the profile's
// spline is refitted through them.

#include <cstdint>
#include <vector>

#include "geometry/polygon_2d.h"
#include "picking/image_convolution.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "platform/bitmap32.h"

namespace tv {

// How the filtered view is made. Both give the same points; tiles filter only
// where the tracker reads and copy nothing.
enum class StripeFilterMode : std::uint8_t { Tiles, FullPicture };

// "BLUR" twice (normalised), then "EDGES SOBEL VERT Top:White ; Bottom:Black"
// when the stripes are white above and black under, else
// "EDGES SOBEL VERT Top:Black ; Bottom:White" (not normalised).
std::vector<PreparedKernel> FindStripeFilterChain(bool p_whiteAboveBlackUnder);

// Tracks the stripe of the three points of pv_poly on the filtered view of
// p_displayed and simplifies the track; any other number of points, or an
// empty picture, leaves pv_poly unchanged.
void FindStripeOnPicture(const Bitmap32& p_displayed, bool p_whiteAboveBlackUnder, t_polygone_2d& pv_poly,
                         StripeFilterMode p_mode = StripeFilterMode::Tiles);

}  // namespace tv

// The main window's profile refit with its inputs made explicit: the selected
// profile (null when none), the displayed picture, whether to track, the
// checked stripe order and the window's spline mode. With track set and a
// picture, the profile's control points are tracked and simplified first; in
// every case its spline (created for p_splineMode when missing) is refilled
// from the control points and sampled at 50 points.
void FitSelectedProfile(t_outilMesure* p_profile, const TBitmap32& p_bitmap, bool p_track,
                        bool p_whiteAboveBlackUnder, std::int32_t p_splineMode,
                        tv::StripeFilterMode p_mode = tv::StripeFilterMode::Tiles);

// The selected profile: the profile at p_index, or null when the index is
// outside the list.
t_outilMesure* GetSelectedProfile(const t_outilMesureList& p_profiles, std::int32_t p_index);
// Its control polygon, or null.
t_polygone_2d* GetSelectedProfilePoly(const t_outilMesureList& p_profiles, std::int32_t p_index);

// Image of the "Stripes order (in the image)" submenu that the window's
// UpdateStripeOrderIcon sets: 18 while "White above, black under" is
// checked, 17 otherwise.
int StripeOrderIconIndex(bool p_whiteAboveBlackUnder);
