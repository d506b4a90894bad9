// One measurement update (the work before every redraw of the picture) in 3D
// with auto-tilt on every profile: each profile's tilt is solved against its
// sails-file length, one of them against a length no tilt reaches, so its
// solve runs to its iteration limit. Arguments: number of profiles, spline
// mode of the profiles (0 polar, 1 natural). Counter: tilt_errors (1
// expected: the unreachable target).
#include <benchmark/benchmark.h>

#include <memory>

#include "picking/measurement_tool_list.h"
#include "picking/measurement_update.h"
#include "picking/sags.h"
#include "picking/tests/stripe_3d_scene.h"

namespace {

void BM_UpdateMeasurements3D(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    tv::test::Scene scene;
    t_outilMesureList tools, profileList;
    std::vector<std::pair<float, float>> stripes;
    for (int i = 0; i < count; ++i) {
        tv::test::StripeShape shape;
        shape.height = 0.05 + 0.9 * i / (count - 1);
        shape.tiltDeg = 2.0;
        shape.chord = 4.0 - 2.5 * shape.height;
        auto p = scene.Profile(shape, 6);
        p->f_autoCalcTilt = true;
        p->SetSplineMode(static_cast<std::int32_t>(state.range(1)));
        profileList.ajouter(std::move(p));
        const float length = float(tv::test::Scene::Length(scene.Stripe(shape, 2001)));
        // The middle stripe's target is out of reach.
        stripes.push_back({float(shape.height), i == count / 2 ? 3.0f * length : length});
    }
    t_SailConfigLibrary lib;
    tv::test::FillLibrary(lib, stripes);

    tv::MeasurementUpdateInputs in;
    in.tools = &tools;
    in.profileList = &profileList;
    in.settings = &scene.settings;
    in.library = &lib;
    in.idCamera = 0;
    // Moved in: assigning the literals sets off a false -Wmaybe-uninitialized
    // warning of GCC 12 at -O2.
    in.sailCategory = std::string("Main");
    in.sailID = std::string("S1");
    t_SagMeasurements sags;
    int errors = 0;
    for (auto _ : state) {
        const tv::MeasurementUpdateReport report = UpdateMeasurements(in, sags);
        benchmark::DoNotOptimize(report.measured3D);
    }
    for (int i = 0; i < profileList.Count(); ++i) errors += profileList[i]->f_autoCalcTiltError ? 1 : 0;
    state.counters["tilt_errors"] = errors;
}

}  // namespace

BENCHMARK(BM_UpdateMeasurements3D)
    ->Args({10, 0})
    ->Args({30, 0})
    ->Args({10, 1})
    ->Args({30, 1})
    ->Unit(benchmark::kMillisecond);
