#pragma once
// One-dimensional root finder that drives a function of one float to a
// target value: it brackets the target by stepping away from a start value
// (or takes two given bounds), then narrows the bracket by bisection or false
// position until the value is within a tolerance of the target. It never
// throws: it returns its best estimate with a failure flag and the number of
// narrowing steps.

#include <atomic>
#include <cstdint>
#include <functional>

// The function driven by the solver; the closure carries whatever context an
// evaluation needs.
using t_fonction_dicho = std::function<float(float p_param)>;

// Arguments in order:
//   fonction          the function f to drive
//   cible             the target value
//   tolerance         success when |cible - f(x)| < tolerance
//   x0                start value (first bound when bornes_donnees)
//   pas               bracketing step (second bound when bornes_donnees)
//   nb_iter_max       at most this many bracketing and this many narrowing steps
//   bornes_donnees    skip bracketing and take x0 and pas as the bounds
//   fausse_position   narrow by false position instead of bisection
//   echec             out: true on failure
//   nb_iter           out: number of narrowing steps made
//   valeur            out: f at the returned estimate
//   arret             stop request, may be null; read before the first
//                     evaluation and after every step: when set the solver
//                     ends with failure
//   traiter_messages  let the user interface process pending events around
//                     each evaluation (tv::ProcessPendingMessages)
//   verifier_monotonie end bracketing when f turns back on its initial trend
// Returns the estimate x. When f(x0) already equals the target, x0 itself is
// returned with success. When the target is not bracketed, or a stop request
// comes during bracketing, x0 is returned with failure and nb_iter = 0.
// An empty function fails at once with x0 and a NaN valeur.
float resoudre_par_dichotomie_valeur(const t_fonction_dicho& fonction, float cible, float tolerance, float x0,
                                     float pas, std::int32_t nb_iter_max, bool bornes_donnees,
                                     bool fausse_position, bool& echec, std::int32_t& nb_iter, float& valeur,
                                     const std::atomic<bool>* arret, bool traiter_messages,
                                     bool verifier_monotonie);

// The same without the value at the estimate.
float resoudre_par_dichotomie(const t_fonction_dicho& fonction, float cible, float tolerance, float x0,
                              float pas, std::int32_t nb_iter_max, bool bornes_donnees, bool fausse_position,
                              bool& echec, std::int32_t& nb_iter, const std::atomic<bool>* arret,
                              bool traiter_messages, bool verifier_monotonie);

namespace tv {

// The settings each caller of the solver uses: bracketing from a start value
// (never given bounds), no stop flag, no event processing, no monotony check.
struct DichotomySettings {
    float tolerance;
    float pas;
    std::int32_t nb_iter_max;
    bool fausse_position;
};

// Camera model: focal distance in pixels whose two reference directions make
// the measured angle (radians). Start value: half the picture height in
// pixels. The camera model takes the negated result as its focal distance and
// ignores the failure flag.
inline constexpr DichotomySettings kCameraFocalSolve{1e-6f, 50.0f, 1000, false};
inline constexpr float kCameraFocalStartPerPictureHeight = 0.5f;

// Stripe tilt: tilt in radians whose rebuilt stripe has the target length
// from the sails file; starts at 0 and steps one degree. The failure flag
// becomes the tool's tilt-error flag.
inline constexpr DichotomySettings kStripeTiltSolve{0.001f, 0.017453292f, 1000, false};
inline constexpr float kStripeTiltStart = 0.0f;

// Genoa order sheet: clew car displacement matching a clew length; starts at 0.
inline constexpr DichotomySettings kClewSolve{1e-4f, 0.5f, 200, true};
inline constexpr float kClewStart = 0.0f;

}  // namespace tv
