// Evaluations per solve of the dichotomy solver with the settings of its two
// callers on the main road. Each evaluation stands for a rebuild of a 3D
// model in the real callers, so the count, not the time, is the figure that
// bounds a view refresh. Counters: evals_per_solve (mean over the scenarios),
// evals_max, narrowing_steps (mean), failures. Argument 0 runs the callers'
// own setting (bisection); argument 1 the same problem by false position, for
// comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/dichotomy_solver.h"

namespace {

struct Scenario {
    t_fonction_dicho f;
    float cible;
    float x0;
};

void RunScenarios(benchmark::State& state, const std::vector<Scenario>& scenarios,
                  tv::DichotomySettings settings, std::int64_t& evaluations) {
    if (state.range(0) == 1) settings.fausse_position = true;
    std::int64_t total_evals = 0, max_evals = 0, total_steps = 0, failures = 0, solves = 0;
    for (auto _ : state) {
        for (const Scenario& s : scenarios) {
            const std::int64_t before = evaluations;
            bool fail = false;
            std::int32_t iter_count = 0;
            const float x = resoudre_par_dichotomie(s.f, s.cible, settings.tolerance, s.x0, settings.pas,
                                                    settings.nb_iter_max, false, settings.fausse_position,
                                                    fail, iter_count, nullptr, false, false);
            benchmark::DoNotOptimize(x);
            const std::int64_t used = evaluations - before;
            total_evals += used;
            max_evals = std::max(max_evals, used);
            total_steps += iter_count;
            failures += fail ? 1 : 0;
            ++solves;
        }
    }
    state.counters["evals_per_solve"] = double(total_evals) / double(solves);
    state.counters["evals_max"] = double(max_evals);
    state.counters["narrowing_steps"] = double(total_steps) / double(solves);
    state.counters["failures"] = double(failures) / double(state.iterations());
    state.SetItemsProcessed(solves);
}

// Stripe tilt: the developed length of a stripe grows smoothly with the tilt.
// Targets for true tilts of 1 to 30 degrees; start 0, one-degree steps,
// tolerance 0.001 on a stripe of about 8 m.
void BM_DichotomyTiltSettings(benchmark::State& state) {
    std::int64_t evaluations = 0;
    auto length = [&evaluations](float tilt) {
        ++evaluations;
        const double s = std::sin(double(tilt));
        return static_cast<float>(8.0 * std::sqrt(1.0 + 0.35 * s * s) + 0.4 * s);
    };
    std::vector<Scenario> scenarios;
    for (int deg = 1; deg <= 30; ++deg) {
        const float tilt = static_cast<float>(deg * 3.14159265358979 / 180.0 + 0.003);
        scenarios.push_back({length, length(tilt), tv::kStripeTiltStart});
    }
    evaluations = 0;
    RunScenarios(state, scenarios, tv::kStripeTiltSolve, evaluations);
}
BENCHMARK(BM_DichotomyTiltSettings)->ArgName("false_position")->Arg(0)->Arg(1);

// Camera: the angle between the model directions of two reference points
// decreases with the focal distance. Picture 3000 px high (x0 = 1500), the
// two points 900 px apart, true focal distances 1800 to 9000 px; step 50,
// tolerance 1e-6 rad.
void BM_DichotomyCameraSettings(benchmark::State& state) {
    std::int64_t evaluations = 0;
    auto angle = [&evaluations](float focal) {
        ++evaluations;
        return static_cast<float>(2.0 * std::atan(450.0 / std::fabs(double(focal))));
    };
    const float height = 3000.0f;
    std::vector<Scenario> scenarios;
    for (float focal = 1800.0f; focal <= 9000.0f; focal += 450.0f) {
        scenarios.push_back({angle, angle(focal + 7.3f), height * tv::kCameraFocalStartPerPictureHeight});
    }
    evaluations = 0;
    RunScenarios(state, scenarios, tv::kCameraFocalSolve, evaluations);
}
BENCHMARK(BM_DichotomyCameraSettings)->ArgName("false_position")->Arg(0)->Arg(1);

}  // namespace
