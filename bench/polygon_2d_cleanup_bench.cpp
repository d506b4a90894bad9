// Clean-up and point-count reduction of a noisy tracked stripe of 1e5 points
// (the order of the tracker's raw output on a large photograph): spikes,
// flats, near points, and the reductions to the six control points of a
// stripe. The angle reduction is set against a plain rescan-and-erase loop
// on a tenth of the points (the literal walk, quadratic), same input shape.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"

namespace {

// A 5000-pixel stripe with a 300-pixel camber and +-0.5 pixel tracking noise.
t_polygone_2d band(int p_points) {
    t_polygone_2d p;
    p.reserver(p_points);
    std::uint32_t seed = 12345;
    for (int i = 0; i < p_points; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (seed >> 8) / 16777216.0 - 0.5;
        const double x = 5000.0 * i / (p_points - 1);
        const double y = 300.0 * std::sin(3.14159265 * x / 5000.0) + noise;
        p.Ajouter({static_cast<float>(x), static_cast<float>(y)});
    }
    return p;
}

constexpr int kPoints = 100000;

template <class Operation>
void measure(benchmark::State& state, int p_points, Operation operation) {
    const t_polygone_2d source = band(p_points);
    std::int64_t remaining = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t_polygone_2d p(source);
        state.ResumeTiming();
        operation(p);
        remaining = p.Count();
        benchmark::DoNotOptimize(remaining);
    }
    state.counters["points_left"] = static_cast<double>(remaining);
    state.SetItemsProcessed(state.iterations() * p_points);
}

void BM_StripeRemoveSpikes(benchmark::State& state) {
    measure(state, kPoints, [](t_polygone_2d& p) { p.retirerPointes(0.5f, false); });
}
BENCHMARK(BM_StripeRemoveSpikes)->Unit(benchmark::kMillisecond);

void BM_StripeRemoveFlats(benchmark::State& state) {
    measure(state, kPoints, [](t_polygone_2d& p) { p.retirerPlats(0.05f); });
}
BENCHMARK(BM_StripeRemoveFlats)->Unit(benchmark::kMillisecond);

void BM_StripeOptimisePointCount(benchmark::State& state) {
    measure(state, kPoints, [](t_polygone_2d& p) { p.OptimiserNombrePts(2.0f, 0.3f, nullptr, false); });
}
BENCHMARK(BM_StripeOptimisePointCount)->Unit(benchmark::kMillisecond);

void BM_StripeCleanupChain(benchmark::State& state) {
    measure(state, kPoints, [](t_polygone_2d& p) {
        p.retirerPointesPolyOuvert(0.3f);
        p.OptimiserNombrePts(2.0f, 0.3f, nullptr, false);
        p.discretiserSansTenirCompteDesCoinsParPas(10.0f);
    });
}
BENCHMARK(BM_StripeCleanupChain)->Unit(benchmark::kMillisecond);

void BM_StripeReduceByAngleTo6(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    measure(state, n, [](t_polygone_2d& p) { p.reduireNbPointsEnRetirantPointsAvecVariationAngleMin(6); });
}
BENCHMARK(BM_StripeReduceByAngleTo6)->Arg(kPoints / 10)->Arg(kPoints)->Unit(benchmark::kMillisecond);

void BM_StripeReduceBySagTo5Sections(benchmark::State& state) {
    measure(state, kPoints,
            [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsMethodeFleche(5, true); });
}
BENCHMARK(BM_StripeReduceBySagTo5Sections)->Unit(benchmark::kMillisecond);

void BM_StripeReduceByRadiusTo5Sections(benchmark::State& state) {
    measure(state, kPoints,
            [](t_polygone_2d& p) { p.discretiserSansTenirCompteDesCoinsMethodeRayonCourbure(5); });
}
BENCHMARK(BM_StripeReduceByRadiusTo5Sections)->Unit(benchmark::kMillisecond);

// Peer: the literal walk, rescanning every score and erasing one point at a
// time, on a tenth of the points.
void BM_StripeReduceByAngleTo6PlainRescan(benchmark::State& state) {
    const t_polygone_2d source = band(kPoints / 10);
    for (auto _ : state) {
        std::vector<t_vect2> pts = source.points();
        std::vector<float> score(pts.size(), 1e8f);
        const auto note = [&](std::size_t i) {
            score[i] = std::fabs(angle_au_point_2d(pts[i - 1], pts[i], pts[i + 1]));
        };
        for (std::size_t i = 1; i + 1 < pts.size(); ++i) note(i);
        while (pts.size() > 6) {
            const std::size_t p =
                static_cast<std::size_t>(std::min_element(score.begin(), score.end()) - score.begin());
            pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(p));
            score.erase(score.begin() + static_cast<std::ptrdiff_t>(p));
            if (p > 1) note(p - 1);
            if (p + 1 < pts.size()) note(p);
        }
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(state.iterations() * (kPoints / 10));
}
BENCHMARK(BM_StripeReduceByAngleTo6PlainRescan)->Unit(benchmark::kMillisecond);

// Limiting a 1000-pixel stripe to a circle, both ends prolonged keeping
// their curvature, the end segments a quarter of the next ones (the step of
// the prolongation decays fast and meets its floor).
void BM_StripeLimitToOutlineWithCurvature(benchmark::State& state) {
    t_polygone_2d source;
    source.Ajouter({0, 0});
    source.Ajouter({10, 1});
    for (int i = 1; i <= 24; ++i) source.Ajouter({10.0f + 40.0f * i, 1.0f + 0.04f * i * (25 - i)});
    source.Ajouter({1000, 1});
    t_polygone_2d circle;
    for (int k = 0; k < 360; ++k)
        circle.Ajouter({static_cast<float>(500 + 700 * std::cos(k * 3.14159265 / 180)),
                        static_cast<float>(700 * std::sin(k * 3.14159265 / 180))});
    circle.fermer(-1.0f);
    std::int64_t points = 0;
    for (auto _ : state) {
        t_polygone_2d p(source);
        std::int32_t ip1 = 0, ip2 = 0;
        p.LimiterAuContour(circle, ip1, ip2, true, true, true, true);
        points = p.Count();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_StripeLimitToOutlineWithCurvature)->Unit(benchmark::kMicrosecond);

}  // namespace
