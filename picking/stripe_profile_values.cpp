// The 2D section values of a stripe profile: the spline through the picked
// points, its camber, draft, front, back, entry and exit, and the twist of its
// chord from the twist reference.

#include <cmath>

#include "foundation/vector_geometry.h"
#include "picking/measurement_tool.h"
#include "picking/stripe_height_text.h"

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// A missing export name reads as an empty string, and the static keeps the returned reference
// valid.
const std::string& export_name(const std::vector<std::string>& p_exports, std::size_t p_index) {
    static const std::string empty;
    return p_index < p_exports.size() ? p_exports[p_index] : empty;
}
}  // namespace

void t_outilMesure::AnalyseProfile2D(const t_AnalyseOutilEntrees& p_entries,
                                     std::vector<std::string>& pv_exports) {
    float camber = 0.0f, draft = 0.0f, front = 0.0f, back = 0.0f, entry = 0.0f, exit = 0.0f, twist = 0.0f;
    const float hauteur = tv::StripeHeightPercent(f_hauteur);
    // With fewer than two picked points, no spline is fitted. Every value stays 0 and is marked
    // invalid, the height included.
    const bool ok = f_poly.Count() >= 2;
    if (!ok) {
        f_polySpline.transfererFrom(f_poly);
    } else {
        // The spline is created only once, on first use, and is refilled from f_poly on every
        // analysis.
        if (!f_spline) f_spline = CreateSplineForMode(f_splineMode);
        RefillSplineFromPoly(f_poly, *f_spline);
        f_spline->FillPolyCourbe(50, f_polySpline);
        float camber50 = 0.0f;
        f_spline->SortirValeur(front, draft, camber, back, entry, exit, camber50, -1);
        const t_vect2 chord = vecteur_2d(f_spline->SplinePoint_a(0.0f), f_spline->SplinePoint_a(1.0f));
        twist = angle_signe_2d(p_entries.dirTwistRef, chord) * kRadToDeg;
        // The signs flip only when the deck viewpoint and the starboard tack disagree, for example
        // a deck view on port tack.
        if (p_entries.isViewPointFromDeck != p_entries.isStarboardTack) {
            camber = -camber;
            twist = -twist;
        }
        // The reference offset is added after the flip, so it is never negated.
        twist += p_entries.twistRefValueDeg;
        // A section with near-zero camber gets fixed values: 50% draft, 75% front and back, and 0
        // entry and exit angles.
        if (std::fabs(camber) < 1e-6f) {
            draft = 0.5f;
            front = 0.75f;
            back = 0.75f;
            entry = 0.0f;
            exit = 0.0f;
        }
    }
    AjouterValeur("Camber", "%", camber * 100.0f, ok, export_name(pv_exports, 0), 0.0f, false);
    AjouterValeur("Draft", "%", draft * 100.0f, ok, export_name(pv_exports, 1), 0.0f, false);
    // The height counts as valid only for a fitted profile whose percent is at least -0.1.
    AjouterValeur("Height", "%", hauteur, ok && hauteur >= -0.1f, export_name(pv_exports, 2), 0.0f, false);
    AjouterValeur("Twist", "\xC2\xB0", twist, ok, export_name(pv_exports, 3), 0.0f, false);
    AjouterValeur("Front", "%", front * 100.0f, ok, export_name(pv_exports, 4), 0.0f, false);
    AjouterValeur("Back", "%", back * 100.0f, ok, export_name(pv_exports, 5), 0.0f, false);
    AjouterValeur("Entry", "\xC2\xB0", entry, ok, export_name(pv_exports, 6), 0.0f, false);
    AjouterValeur("Exit", "\xC2\xB0", exit, ok, export_name(pv_exports, 7), 0.0f, false);
}
