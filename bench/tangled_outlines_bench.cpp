// The users of the segment grid on tangled outlines, whose segment frames
// cover much of the grid: the mitred margin, the rounded margin, and the
// union with a square laid over the tangle (the union's grid is over the
// other outline's segments, so over the tangle's). Outlines: random points
// in a square (20k, 150k, 200k points; arguments n, 0) and a diagonal
// zigzag (8k points; arguments n, 1). One call per iteration; "peak_MB" is
// the largest rise of resident memory during a call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/peak_memory.h"
#include "geometry/polygon_2d.h"
#include "testsupport/tangled_outlines.h"

namespace {

t_polygone_2d Tangle(const benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    return state.range(1) == 0 ? tv::test::RandomSquareOutline(n) : tv::test::DiagonalZigzag(n);
}

template <class Call>
void RunOnTangle(benchmark::State& state, Call call) {
    const t_polygone_2d p = Tangle(state);
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const tv::bench::PeakRiseWatch watch;
        state.ResumeTiming();
        benchmark::DoNotOptimize(call(p));
        state.PauseTiming();
        peak = std::max(peak, watch.megabytes());
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
}

void TangleArgs(benchmark::internal::Benchmark* b) {
    b->Args({20000, 0})->Args({150000, 0})->Args({200000, 0})->Args({8000, 1});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

void BM_TangledMitredMargin(benchmark::State& state) {
    RunOnTangle(state, [](const t_polygone_2d& p) { return p.get_polygone_marge(5.0f, false, true); });
}
BENCHMARK(BM_TangledMitredMargin)->Apply(TangleArgs);

void BM_TangledRoundedMargin(benchmark::State& state) {
    RunOnTangle(state, [](const t_polygone_2d& p) {
        return p.get_polygone_marge2(5.0f, false, true, false, false, 0, 0, 0.5f, 0.1f);
    });
}
BENCHMARK(BM_TangledRoundedMargin)->Apply(TangleArgs);

void BM_TangledUnion(benchmark::State& state) {
    t_polygone_2d square;
    for (const t_vect2& v :
         {t_vect2{250, 250}, t_vect2{850, 250}, t_vect2{850, 850}, t_vect2{250, 850}, t_vect2{250, 250}})
        square.Ajouter(v);
    RunOnTangle(state, [&square](const t_polygone_2d& p) { return square.sommePoly(p); });
}
BENCHMARK(BM_TangledUnion)->Apply(TangleArgs);

}  // namespace
