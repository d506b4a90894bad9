#pragma once
// The curves of the "Vertical evolution" chart: how the tilt of the stripe
// profiles and the longitudinal and lateral position of the luff change with
// height up the sail. Built from the study's profiles and the boat's sail
// anchors; the window only draws them.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/liste_vect2.h"
#include "foundation/value_types.h"

class t_TWPicking3DSettings;
class t_outilMesureList;

namespace tv {

// The tilt curve's scale for a track-bar position -10..10 (positions
// outside are taken at the nearest end).
float TiltScaleFactor(int p_position);

// One point of the tilt curve with what its label needs.
struct TiltPoint {
    float tiltDeg = 0.0f;  // the profile's tilt, unscaled
    float height = 0.0f;   // y of the profile's first 3D point
    std::string name;      // the profile's name, possibly empty
    bool autoTiltError = false;
};

struct VerticalEvolutionCurves {
    std::vector<TiltPoint> tiltPoints;
    t_liste_vect2 tilt;      // (tilt in degrees x factor, height)
    t_liste_vect2 luffLong;  // (x offset from the first point, height)
    t_liste_vect2 luffLat;   // (z offset from the first point, height)
    // False when a luff curve's ends lie at the same height and it could not
    // be realigned (it is then left as it was).
    bool luffLongRealigned = true;
    bool luffLatRealigned = true;
};

// Appends the point (v - reference, height) with v the 3D point's x (or z
// when p_wantX is false); the first point of a curve sets the reference, so
// it lies on x = 0.
void AddEvolutionPoint(const t_vect3& p_point, bool p_wantX, t_liste_vect2& pv_curve, float& pv_reference);

// Shears the curve so that its last point comes to the first point's x:
// every point after the first moves by -(y - first.y) k, with
// k = (last.x - first.x) / (last.y - first.y). A curve of fewer than two
// points is left as it is; so is one whose ends lie at the same height
// (there is no shear to take): false then.
bool RealignCurveEnds(t_liste_vect2& pv_curve);

// The three curves of the chart: the luff curves start at the sail's final
// tack anchor then its final tack point (from the settings), followed by
// the first 3D point of every profile, bottom to top; the tilt curve holds
// every profile whose 3D profile has more than one point, its x scaled by
// p_tiltFactor. p_realign shears both luff curves.
VerticalEvolutionCurves BuildVerticalEvolution(const t_outilMesureList& p_profiles,
                                               const t_TWPicking3DSettings& p_settings, float p_tiltFactor,
                                               bool p_realign);

// The label of a tilt point: the name, ": ", the tilt with two decimals and
// "°".
std::string TiltLabel(const TiltPoint& p_point);

// True when the labels go to the right of their points: the mean x of the
// tilt curve is above 0.
bool TiltLabelsOnTheRight(const t_liste_vect2& p_tilt);

}  // namespace tv
