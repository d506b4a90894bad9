// The curves of the vertical-evolution chart.

#include "picking/vertical_evolution.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_text.h"
#include "picking/boat_settings.h"
#include "picking/measurement_tool_list.h"

namespace tv {

namespace {

// Indexed by position + 10: position -10 gives 0.01, 0 gives 1.0 and 10 gives 20.0.
constexpr float kTiltFactors[21] = {0.01f, 0.05f, 0.1f, 0.25f, 0.5f, 0.75f, 0.8f, 0.85f, 0.9f,  0.95f, 1.0f,
                                    1.1f,  1.25f, 1.5f, 2.0f,  3.0f, 4.0f,  5.0f, 7.5f,  10.0f, 20.0f};

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

}  // namespace

float TiltScaleFactor(int p_position) {
    // Example: position 15 is clamped to 10, index 20, factor 20.0.
    const int i = std::clamp(p_position, -10, 10) + 10;
    return kTiltFactors[i];
}

void AddEvolutionPoint(const t_vect3& p_point, bool p_wantX, t_liste_vect2& pv_curve, float& pv_reference) {
    // Callers start the reference at 0, so for a curve's first point v is the raw coordinate and
    // becomes the reference. Example: x 3.2 gives the reference 3.2 and the point (0, y); a next x
    // of 3.5 gives 0.3.
    float v = (p_wantX ? p_point[0] : p_point[2]) - pv_reference;
    if (pv_curve.Count() == 0) {
        pv_reference = v;
        v = 0.0f;
    }
    pv_curve.Ajouter({v, p_point[1]});
}

bool RealignCurveEnds(t_liste_vect2& pv_curve) {
    const std::int32_t n = pv_curve.Count();
    if (n < 2) return true;
    const t_vect2 first = pv_curve[0];
    const t_vect2 last = pv_curve[n - 1];
    const float dy = last[1] - first[1];
    // A zero or non-finite height span leaves the curve untouched and reports false.
    if (dy == 0.0f || !std::isfinite(dy)) return false;
    const float k = (last[0] - first[0]) / dy;
    // The first point's shift is always zero, so the loop starts at 1. Example: ends (0, 0) and
    // (2, 10) give k = 0.2; a point at y = 5 moves by -1, and the last point moves by -2 to x = 0.
    for (std::int32_t i = 1; i < n; ++i) {
        t_vect2 p = pv_curve[i];
        p[0] -= (p[1] - first[1]) * k;
        pv_curve.set_element(i, p);
    }
    return true;
}

VerticalEvolutionCurves BuildVerticalEvolution(const t_outilMesureList& p_profiles,
                                               const t_TWPicking3DSettings& p_settings, float p_tiltFactor,
                                               bool p_realign) {
    VerticalEvolutionCurves c;
    float refLong = 0.0f;
    float refLat = 0.0f;
    // The tack anchor is added first, so it sets both references and every later luff point is an
    // offset from it.
    for (const t_vect3& p : {p_settings.f_SailTackAncPosFinal, p_settings.f_SailTackPtPosFinal}) {
        AddEvolutionPoint(p, true, c.luffLong, refLong);
        AddEvolutionPoint(p, false, c.luffLat, refLat);
    }
    // Bottom to top; equal heights keep their list order.
    std::vector<const t_outilMesure*> sorted;
    for (std::int32_t i = 0; i < p_profiles.Count(); ++i) sorted.push_back(p_profiles[i]);
    std::stable_sort(sorted.begin(), sorted.end(), [](const t_outilMesure* a, const t_outilMesure* b) {
        return CompareProfilesByHeight(*a, *b) < 0;
    });
    for (const t_outilMesure* profile : sorted) {
        const t_polygone_3d& p3d = profile->f_Profile3D;
        // The tilt curve needs more than one 3D point, while the luff curves take any profile with
        // at least one, so a one-point profile shows on the luff curves only.
        if (p3d.Count() > 1) {
            TiltPoint t;
            t.tiltDeg = static_cast<float>(profile->f_tiltRd * kRadToDeg);
            t.height = p3d[0][1];
            t.name = profile->f_NomOutil;
            // Flagged only when the tilt was auto-calculated and that calculation failed.
            t.autoTiltError = profile->f_autoCalcTilt && profile->f_autoCalcTiltError;
            c.tiltPoints.push_back(t);
            c.tilt.Ajouter({t.tiltDeg * p_tiltFactor, t.height});
        }
        if (p3d.Count() >= 1) {
            AddEvolutionPoint(p3d[0], true, c.luffLong, refLong);
            AddEvolutionPoint(p3d[0], false, c.luffLat, refLat);
        }
    }
    // Without realignment both flags keep their default true.
    if (p_realign) {
        c.luffLongRealigned = RealignCurveEnds(c.luffLong);
        c.luffLatRealigned = RealignCurveEnds(c.luffLat);
    }
    return c;
}

std::string TiltLabel(const TiltPoint& p_point) {
    return p_point.name + ": " + formater_reel(p_point.tiltDeg, 2, false, 0, 0.0f, 0.0f, false, false) +
           "\u00B0";
}

bool TiltLabelsOnTheRight(const t_liste_vect2& p_tilt) {
    if (p_tilt.Count() == 0) return false;
    double sum = 0.0;
    for (std::int32_t i = 0; i < p_tilt.Count(); ++i) sum += p_tilt[i][0];
    // Takes the mean of the scaled tilt x values, summed as a double. Example: x values -1 and 3
    // give a mean of 1, so the labels go right. An empty curve gives false.
    return sum / p_tilt.Count() > 0.0;
}

}  // namespace tv
