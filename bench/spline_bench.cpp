// Section splines on the stripe measurement road: fit and evaluate a spline
// through 6 points (the tracker's control points), 30 and 300 (the smoothing
// code), and the section values by the spline route (101 samples, method 0).
// Argument: number of points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "foundation/liste_vect2.h"
#include "geometry/spline_natural_2d.h"
#include "geometry/spline_polar.h"

namespace {

t_liste_vect2 Section(std::int64_t n) {
    t_liste_vect2 l;
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n - 1);
        l.Ajouter({static_cast<float>(1000.0 * x), static_cast<float>(400.0 * x * (1.0 - x) * (1.2 - x))});
    }
    return l;
}

// Fill, then the 50-point curve the view draws.
template <class S>
void FitEvaluate(benchmark::State& state, S& s) {
    const t_liste_vect2 pts = Section(state.range(0));
    t_liste_vect2 poly;
    for (auto _ : state) {
        s.RemplirAvec(pts);
        s.FillPolyCourbe(50, poly);
        benchmark::DoNotOptimize(poly.points().data());
    }
}

void BM_PolarFitEvaluate(benchmark::State& state) {
    T_Spolaire s;
    FitEvaluate(state, s);
}
void BM_NaturalFitEvaluate(benchmark::State& state) {
    T_NaturalSpline2d s(BT2_FREE);
    FitEvaluate(state, s);
}

template <class S>
void SectionValues(benchmark::State& state, S& s) {
    s.RemplirAvec(Section(state.range(0)));
    float v[7];
    s.SortirValeur(v[0], v[1], v[2], v[3], v[4], v[5], v[6], -1);  // solved outside the loop
    for (auto _ : state) {
        s.SortirValeur(v[0], v[1], v[2], v[3], v[4], v[5], v[6], -1);
        benchmark::DoNotOptimize(v[2]);
    }
}

void BM_PolarSectionValues(benchmark::State& state) {
    T_Spolaire s;
    SectionValues(state, s);
}
void BM_NaturalSectionValues(benchmark::State& state) {
    T_NaturalSpline2d s(BT2_FREE);
    SectionValues(state, s);
}

}  // namespace

BENCHMARK(BM_PolarFitEvaluate)->Arg(6)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NaturalFitEvaluate)->Arg(6)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolarSectionValues)->Arg(6)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NaturalSectionValues)->Arg(6)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);
