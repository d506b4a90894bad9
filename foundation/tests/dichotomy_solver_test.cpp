/*
 * Tests resoudre_par_dichotomie_valeur, which finds an x whose f(x) lies within a tolerance of a
 * target. It first brackets the target by stepping from x0 by pas, turning back when the first
 * step moves away, or with the bounds flag takes x0 and pas as the two ends. It then narrows the
 * bracket by bisection or, with fausse, false position, counting narrowing steps in nb_iter. A
 * failed bracket returns x0, while a stop request or the iteration cap during narrowing returns
 * the current estimate. Optional settings add a monotony check that ends bracketing early and
 * event pumping during the search.
 */
#include "foundation/dichotomy_solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/message_pump.h"

namespace {

// Counts evaluations of a wrapped function.
struct Counted {
    // The wrapped function whose calls are counted.
    std::function<float(float)> f;
    int evaluations = 0;
    // The returned callable captures this, so the Counted must stay alive while the solver runs;
    // each test keeps it as a local.
    t_fonction_dicho fn() {
        return [this](float x) {
            ++evaluations;
            return f(x);
        };
    }
};

// Collects the return value and the three out-parameters of one solve.
struct Result {
    float x;
    bool echec;
    std::int32_t nb_iter;
    float valeur;
};

Result Solve(const t_fonction_dicho& f, float cible, float tolerance, float x0, float pas,
             std::int32_t max_iter, bool bounds = false, bool fausse = false,
             const std::atomic<bool>* arret = nullptr, bool messages = false, bool monotonie = false) {
    // nb_iter starts at -1, so checks for 0 prove the solver wrote it.
    Result r{0, false, -1, 0};
    r.x = resoudre_par_dichotomie_valeur(f, cible, tolerance, x0, pas, max_iter, bounds, fausse, r.echec,
                                         r.nb_iter, r.valeur, arret, messages, monotonie);
    return r;
}

}  // namespace

TEST(DichotomySolver, BracketsThenBisectsToTheTarget) {
    Counted c{[](float x) { return x; }};
    const Result r = Solve(c.fn(), 10, 1e-3f, 0, 1, 1000);
    EXPECT_FALSE(r.echec);
    EXPECT_NEAR(r.x, 10, 1e-3);
    // valeur is f at the returned x, so for the identity they are equal.
    EXPECT_EQ(r.valeur, r.x);
    EXPECT_GT(r.nb_iter, 0);
    // f(0), f(1), nine bracketing steps to 10, then one per narrowing step.
    EXPECT_EQ(c.evaluations, 2 + 9 + r.nb_iter);
}

TEST(DichotomySolver, WalksTheOtherWayWhenTheFirstStepMovesAway) {
    Counted c{[](float x) { return x; }};
    // f(1) = 1 moves away from -5, so the solver tries x0 - pas and walks downward from there.
    const Result r = Solve(c.fn(), -5, 1e-3f, 0, 1, 1000);
    EXPECT_FALSE(r.echec);
    EXPECT_NEAR(r.x, -5, 1e-3);
    // f(0), f(1), f(-1), then -2 .. -5.
    EXPECT_EQ(c.evaluations, 3 + 4 + r.nb_iter);
}

TEST(DichotomySolver, UnreachableTargetFailsWithStartValue) {
    Counted c{[](float x) { return x * x; }};
    // x * x never reaches -1. f(1.5) and f(-0.5) both fail to get closer, and the 3 + 50
    // evaluations show that max_iter also caps the bracketing walk.
    const Result r = Solve(c.fn(), -1, 1e-3f, 0.5f, 1, 50);
    EXPECT_TRUE(r.echec);
    EXPECT_EQ(r.x, 0.5f);
    EXPECT_EQ(r.nb_iter, 0);
    EXPECT_EQ(r.valeur, 0.25f);
    EXPECT_EQ(c.evaluations, 3 + 50);
}

TEST(DichotomySolver, StartValueOnTargetIsReturnedItself) {
    for (const bool bounds : {false, true}) {
        for (const bool fausse : {false, true}) {
            Counted c{[](float x) { return 2 * x + 1; }};
            // 2 * 3 + 1 is exactly 7, so in every mode the first evaluation ends the search. With
            // bounds, pas 10 is the other end.
            const Result r = Solve(c.fn(), 7, 1e-3f, 3, bounds ? 10.0f : 1.0f, 100, bounds, fausse);
            EXPECT_FALSE(r.echec);
            EXPECT_EQ(r.x, 3);
            EXPECT_EQ(r.valeur, 7);
            EXPECT_EQ(r.nb_iter, 0);
            EXPECT_EQ(c.evaluations, 1);
        }
    }
}

TEST(DichotomySolver, FalsePositionConverges) {
    Counted c{[](float x) { return x * x * x; }};
    const Result r = Solve(c.fn(), 8, 1e-4f, 0, 0.5f, 200, false, true);
    EXPECT_FALSE(r.echec);
    EXPECT_NEAR(r.valeur, 8, 1e-4);
    EXPECT_NEAR(r.x, 2, 1e-4);
}

TEST(DichotomySolver, FalsePositionOnAFlatStepBisectsIt) {
    // Given bounds with equal values: the secant is undefined, the step bisects.
    const Result r = Solve([](float x) { return x * x - 1; }, 0, 1e-5f, -2, 2, 100, true, true);
    EXPECT_FALSE(r.echec);
    EXPECT_TRUE(std::isfinite(r.x));
    EXPECT_NEAR(r.x, -1, 1e-5);

    // A flat function never reaches the target: failure, and no NaN estimate.
    const Result flat = Solve([](float) { return 3.0f; }, 5, 1e-3f, 0, 1, 100, true, true);
    EXPECT_TRUE(flat.echec);
    EXPECT_TRUE(std::isfinite(flat.x));
    EXPECT_EQ(flat.valeur, 3);
}

TEST(DichotomySolver, GivenBoundsThatDoNotBracketFail) {
    // On [0, 1] the identity never reaches 10, and the returned estimate stays inside the bounds.
    const Result r = Solve([](float x) { return x; }, 10, 1e-3f, 0, 1, 1000, true);
    EXPECT_TRUE(r.echec);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x, 1);
}

TEST(DichotomySolver, NaNValuesNeverSucceed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const bool fausse : {false, true}) {
        // Every comparison with NaN is false, so a NaN value must never count as within tolerance,
        // and the loop still ends within the cap.
        const Result r = Solve([nan](float) { return nan; }, 1, 1e-3f, 0, 1, 100, false, fausse);
        EXPECT_TRUE(r.echec);
        EXPECT_LE(r.nb_iter, 100);
    }
}

TEST(DichotomySolver, IterationCapEndsNarrowingWithFailure) {
    // The bracket [0, 64] holds 10.1 at once. Five halvings leave a width of 2, far above 1e-9, so
    // the cap ends the search.
    const Result r = Solve([](float x) { return x; }, 10.1f, 1e-9f, 0, 64, 5);
    EXPECT_TRUE(r.echec);
    EXPECT_EQ(r.nb_iter, 5);
    EXPECT_EQ(r.valeur, r.x);
}

TEST(DichotomySolver, StopRequestBeforeTheCallFailsAtOnce) {
    // A stop already set means no evaluation at all, in both modes.
    const std::atomic<bool> stop{true};
    for (const bool bounds : {false, true}) {
        Counted c{[](float x) { return x; }};
        const Result r = Solve(c.fn(), 10, 1e-3f, 0, bounds ? 20.0f : 1.0f, 1000, bounds, false, &stop);
        EXPECT_TRUE(r.echec);
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.nb_iter, 0);
        EXPECT_EQ(c.evaluations, 0);
    }
}

TEST(DichotomySolver, StopRequestDuringEitherPhaseFails) {
    std::atomic<bool> stop{false};
    int evaluations = 0;
    // Set while bracketing (the target is far away): x0 comes back.
    auto f = [&](float x) {
        if (++evaluations == 5) stop = true;
        return x;
    };
    // Target 100 stepping from 0: the fifth evaluation is f(4), still bracketing.
    Result r = Solve(f, 100, 1e-3f, 0, 1, 1000, false, false, &stop);
    EXPECT_TRUE(r.echec);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.nb_iter, 0);
    EXPECT_EQ(evaluations, 5);

    // Set while narrowing: the current estimate comes back after that step.
    stop = false;
    evaluations = 0;
    // f(0) and f(16) bracket 3. Narrowing then evaluates 8, 4 and 2, the fifth evaluation, after
    // which the stop is seen.
    r = Solve(f, 3, 1e-6f, 0, 16, 1000, false, false, &stop);
    EXPECT_TRUE(r.echec);
    EXPECT_EQ(r.nb_iter, 3);  // two evaluations before narrowing, stop on the fifth
    EXPECT_EQ(evaluations, 5);
}

TEST(DichotomySolver, MonotonyCheckEndsBracketingEarly) {
    // Rises to 5 at x = 3, then falls: the target 10 is never reached.
    auto hump = [](float x) { return 5 - (x - 3) * (x - 3); };
    Counted with{hump}, without{hump};
    // With the monotony check, bracketing ends once f starts falling, and x0 is returned.
    const Result a = Solve(with.fn(), 10, 1e-3f, 0, 1, 1000, false, false, nullptr, false, true);
    const Result b = Solve(without.fn(), 10, 1e-3f, 0, 1, 1000);
    EXPECT_TRUE(a.echec);
    EXPECT_TRUE(b.echec);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(with.evaluations, 2 + 3);  // 2, 3 rise; 4 turns back
    // Without the check the walk runs the full 1000 steps.
    EXPECT_EQ(without.evaluations, 2 + 1000);
}

TEST(DichotomySolver, ProcessesPendingEventsOnlyWhenAsked) {
    int calls = 0;
    // Installs a pump that counts calls; the second member is left empty.
    tv::SetMessagePump({[&calls] { ++calls; }, {}});
    const Result quiet = Solve([](float x) { return x; }, 10, 1e-3f, 0, 1, 1000);
    EXPECT_EQ(calls, 0);
    const Result r = Solve([](float x) { return x; }, 10, 1e-3f, 0, 1, 1000, false, false, nullptr, true);
    // Pumping events must not change the search itself.
    EXPECT_EQ(r.nb_iter, quiet.nb_iter);
    // Once per bracketing step (nine), three times per narrowing step.
    EXPECT_EQ(calls, 9 + 3 * r.nb_iter);
    // Clears the pump so later tests run without it.
    tv::SetMessagePump({});
}

TEST(DichotomySolver, EmptyFunctionFailsWithoutThrowing) {
    // An empty function is never called: the solver fails, returns x0 and reports NaN for the
    // value.
    const Result r = Solve(t_fonction_dicho{}, 1, 1e-3f, 4, 1, 10);
    EXPECT_TRUE(r.echec);
    EXPECT_EQ(r.x, 4);
    EXPECT_TRUE(std::isnan(r.valeur));
}

TEST(DichotomySolver, CallerSettingsSolveTheirKindOfProblem) {
    // Camera: the angle two points 1200 px apart subtend, decreasing with the
    // focal distance; picture 3000 px high, true focal distance 4200 px.
    const float half_width = 600.0f;
    // The angle falls as the focal distance grows, and fabs keeps it defined for negative trial
    // values.
    auto angle = [&](float f) {
        return static_cast<float>(2 * std::atan(half_width / std::fabs(double(f))));
    };
    const auto& cam = tv::kCameraFocalSolve;
    bool echec = true;
    std::int32_t nb_iter = 0;
    // The target is the angle at 4200 px, so the solver should recover that focal distance from
    // the configured start.
    const float focal = resoudre_par_dichotomie(
        angle, angle(4200), cam.tolerance, 3000 * tv::kCameraFocalStartPerPictureHeight, cam.pas,
        cam.nb_iter_max, false, cam.fausse_position, echec, nb_iter, nullptr, false, false);
    EXPECT_FALSE(echec);
    EXPECT_NEAR(focal, 4200, 5);

    // Tilt: a stripe's developed length grows with the tilt.
    auto length = [](float tilt) {
        return static_cast<float>(10 * std::sqrt(1 + 0.3 * std::sin(tilt) * std::sin(tilt)));
    };
    const auto& tilt = tv::kStripeTiltSolve;
    const float found = resoudre_par_dichotomie(length, length(0.2f), tilt.tolerance, tv::kStripeTiltStart,
                                                tilt.pas, tilt.nb_iter_max, false, tilt.fausse_position,
                                                echec, nb_iter, nullptr, false, false);
    EXPECT_FALSE(echec);
    // Tilt is checked through the length, since the tolerance applies to the function's value, not
    // to x.
    EXPECT_NEAR(length(found), length(0.2f), tilt.tolerance);
}
