// Fitting Bezier curves to a tracked outline: the curve fitting container on
// a 10,000-point closed outline in pixel coordinates at tolerances 1 and 10
// (time and cubic count), and the single-element fit a path uses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "geometry/bezier_path.h"
#include "geometry/curve_fitting.h"

namespace {

// A sail-like outline of n points (luff arc, foot, leech with a roach) with
// half-pixel tracking noise from a fixed generator.
TPathD TrackedOutline(int n) {
    TPathD p;
    p.reserve(static_cast<std::size_t>(n));
    std::uint32_t status = 12345u;
    auto noise = [&] {
        status = status * 1664525u + 1013904223u;
        return (double(status >> 8) / double(1u << 24)) - 0.5;
    };
    const int tiers = n / 3;
    for (int i = 0; i < n; ++i) {
        double x, y;
        if (i < tiers) {  // luff: from the tack up to the head, bulging forward
            const double t = double(i) / tiers;
            x = 1000 + 400 * std::sin(3.14159265 * t) * 0.3 + 200 * t;
            y = 7000 - 6000 * t;
        } else if (i < 2 * tiers) {  // leech: head down to the clew, with roach
            const double t = double(i - tiers) / tiers;
            x = 1200 + 3000 * t + 500 * std::sin(3.14159265 * t);
            y = 1000 + 5500 * t;
        } else {  // foot: clew back to the tack, slightly curved
            const double t = double(i - 2 * tiers) / (n - 2 * tiers);
            x = 4200 - 3200 * t;
            y = 6500 + 500 * t + 150 * std::sin(3.14159265 * t);
        }
        p.push_back({x + noise(), y + noise()});
    }
    return p;
}

void BM_FitCurveTrackedOutline(benchmark::State& state) {
    const TPathD outline = TrackedOutline(10000);
    const double tolerance = double(state.range(0));
    // With the hard-break check, half-pixel noise makes every inflection
    // between segments longer than the tolerance a joint to cut at.
    const bool hardBreaks = state.range(1) != 0;
    TFitCurveContainer fitter;
    std::size_t cubics = 0;
    for (auto _ : state) {
        const TPathD fit = fitter.FitCurve(outline, true, tolerance, 0.5, hardBreaks, true, 10);
        cubics = fit.empty() ? 0 : (fit.size() - 1) / 3;
        benchmark::DoNotOptimize(fit.data());
    }
    state.counters["cubics"] = double(cubics);
    state.counters["points"] = double(outline.size());
}
BENCHMARK(BM_FitCurveTrackedOutline)
    ->ArgNames({"tolerance", "hardBreaks"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond);

// One element fitted to a 10,000-point stripe, as a path appends it
// (power-warped least squares, 100 x 100 passes on the reduced polyline).
void BM_PathFitPolyStripe(benchmark::State& state) {
    t_polygone_2d stripe;
    for (int i = 0; i < 10000; ++i) {
        const double t = i / 9999.0;
        stripe.Ajouter({float(3000 * t), float(600 * std::sin(3.14159265 * t) * (1 - 0.3 * t))});
    }
    for (auto _ : state) {
        t_bezier b;
        b.FitPoly(stripe);
        benchmark::DoNotOptimize(b.get_element(0)->points());
    }
}
BENCHMARK(BM_PathFitPolyStripe)->Unit(benchmark::kMillisecond);

}  // namespace
