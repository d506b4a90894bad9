/*
 * Holds the solver behind both public entry points. Solve evaluates f at x0, gets a bracket [a, b]
 * either from the given bounds or by walking from x0 in steps of pas, then narrows it, keeping the
 * target between f(a) and f(b). Its result packs the estimate, its value, the failure flag and the
 * narrowing count into Outcome, which the public functions unpack into their out parameters. The
 * stop flag and message processing are checked between evaluations, never during one.
 */
#include "foundation/dichotomy_solver.h"

#include <cmath>
#include <limits>

#include "foundation/message_pump.h"

namespace {

// x is the estimate, fx is f(x), echec is the failure flag and nb_iter counts narrowing steps.
struct Outcome {
    float x;
    float fx;
    bool echec;
    std::int32_t nb_iter;
};

bool StopRequested(const std::atomic<bool>* arret) {
    return arret != nullptr && arret->load();
}

// Both values on the same side of the target (not bracketed). A NaN product
// counts as bracketed, as the loop that tests it then ends.
bool SameSide(float fa, float fb, float cible) {
    // The product is taken in double so float values cannot overflow it: fa 1, fb 3 and target 2
    // give -1 times 1, which is bracketed.
    return (double(fa) - cible) * (double(fb) - cible) > 0.0;
}

Outcome Solve(const t_fonction_dicho& f, float cible, float tolerance, float x0, float pas,
              std::int32_t nb_iter_max, bool bornes_donnees, bool fausse_position,
              const std::atomic<bool>* arret, bool traiter_messages, bool verifier_monotonie) {
    // An empty function, or a stop already requested, fails before any evaluation.
    if (!f || StopRequested(arret)) return {x0, std::numeric_limits<float>::quiet_NaN(), true, 0};

    float a = x0;
    const float fa0 = f(a);
    // Already on target: x0 is the answer (not a point of the first step).
    if (fa0 == cible) return {x0, fa0, false, 0};
    float fa = fa0;
    float b = 0.0f;
    float fb = 0.0f;

    if (bornes_donnees) {
        // With given bounds, b is pas itself, and whether they bracket the target is not checked.
        b = pas;
        fb = f(b);
    } else {
        float dir = 1.0f;
        b = x0 + pas;
        fb = f(b);
        // Positive when the step moved f toward the target: fa 0, target 5 and fb 1 give 1 times
        // 5. A flat step also reverses.
        if (!((double(fb) - fa) * (double(cible) - fa) > 0.0)) {
            // The first step does not move f toward the target: walk the other way.
            dir = -1.0f;
            b = x0 - pas;
            fb = f(b);
        }
        // The sign of the first step in the chosen direction; the monotony check compares every
        // later step with it.
        const double slope = double(fb) - fa;
        float previous = fb;
        bool stop = false, non_monotone = false;
        // a stays at x0 while b moves out by pas each round, so the bracket grows from x0.
        for (std::int32_t n = 0; SameSide(fa, fb, cible) && n < nb_iter_max && !stop && !non_monotone; ++n) {
            b = b + dir * pas;
            fb = f(b);
            if (traiter_messages) tv::ProcessPendingMessages();
            stop = StopRequested(arret);
            // A later step whose change has the opposite sign to the first ends the walk; if it is
            // still unbracketed, the check below fails.
            if (verifier_monotonie) non_monotone = (double(fb) - previous) * slope < 0.0;
            previous = fb;
        }
        // The bracket is [x0, b], the whole span walked.
        if (SameSide(fa, fb, cible) || stop) return {x0, fa0, true, 0};
    }

    float x = x0;
    float fx = fa;
    bool done = false, echec = false;
    std::int32_t n = 0;
    while (!done) {
        if (traiter_messages) tv::ProcessPendingMessages();
        ++n;
        // The midpoint is taken in double so a + b cannot overflow a float.
        const float middle = static_cast<float>((double(a) + b) * 0.5);
        x = middle;
        // False position on a flat step (fb = fa) has no secant: bisect that step.
        if (fausse_position && fb != fa) {
            // Secant through (a, fa) and (b, fb) at the target: a 0, fa 0, b 2, fb 4 and target 1
            // give x 0.5.
            x = static_cast<float>(a + (double(b) - a) / (double(fb) - fa) * (double(cible) - fa));
            if (!std::isfinite(x)) x = middle;
        }
        fx = f(x);
        if (traiter_messages) tv::ProcessPendingMessages();
        // Negative when the target lies between fa and fx, so x replaces b; positive replaces a.
        // Zero means an exact hit.
        const float q = static_cast<float>((double(cible) - fa) * (double(cible) - fx));
        if (q == 0.0f) {
            done = true;
        } else if (q < 0.0f) {
            // False position can land on the bound itself, and then the bracket stops shrinking.
            if (x == b) done = echec = true;  // no progress
            b = x;
            fb = fx;
        } else {
            if (x == a) done = echec = true;  // no progress
            a = x;
            fa = fx;
        }
        // Success needs the gap strictly below the tolerance.
        if (!done && tolerance > std::fabs(double(cible) - fx)) done = true;
        if (!done && n >= nb_iter_max) done = echec = true;
        if (!done && a == b) done = echec = true;
        if (traiter_messages) tv::ProcessPendingMessages();
        if (!done && StopRequested(arret)) done = echec = true;
    }
    // The last estimate is returned even on failure.
    return {x, fx, echec, n};
}

}  // namespace

float resoudre_par_dichotomie_valeur(const t_fonction_dicho& fonction, float cible, float tolerance, float x0,
                                     float pas, std::int32_t nb_iter_max, bool bornes_donnees,
                                     bool fausse_position, bool& echec, std::int32_t& nb_iter, float& valeur,
                                     const std::atomic<bool>* arret, bool traiter_messages,
                                     bool verifier_monotonie) {
    const Outcome r = Solve(fonction, cible, tolerance, x0, pas, nb_iter_max, bornes_donnees, fausse_position,
                            arret, traiter_messages, verifier_monotonie);
    echec = r.echec;
    nb_iter = r.nb_iter;
    valeur = r.fx;
    return r.x;
}

float resoudre_par_dichotomie(const t_fonction_dicho& fonction, float cible, float tolerance, float x0,
                              float pas, std::int32_t nb_iter_max, bool bornes_donnees, bool fausse_position,
                              bool& echec, std::int32_t& nb_iter, const std::atomic<bool>* arret,
                              bool traiter_messages, bool verifier_monotonie) {
    // Receives f at the estimate, which this variant drops.
    float valeur = 0.0f;
    return resoudre_par_dichotomie_valeur(fonction, cible, tolerance, x0, pas, nb_iter_max, bornes_donnees,
                                          fausse_position, echec, nb_iter, valeur, arret, traiter_messages,
                                          verifier_monotonie);
}
