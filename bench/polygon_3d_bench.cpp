// Spatial polyline on 1e5 points: the point at a chord abscissa and at a
// developed distance, the nearest segment, the developed length, and the
// cached barycentre read against its recomputation. The walks are set
// against a bare loop over the same contiguous points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/polygon_3d.h"

namespace {

constexpr int kPoints = 100000;

// A stretched helix: advances along x, so chord abscissas grow.
const t_polygone_3d& helix() {
    static const t_polygone_3d p = [] {
        t_polygone_3d h;
        h.reserver(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const float t = static_cast<float>(i) * 0.01f;
            h.ajouter({t * 10.0f, std::cos(t) * 50.0f, std::sin(t) * 50.0f});
        }
        return h;
    }();
    return p;
}

// Fractions spread over the whole polyline, so a walk covers half of it on average.
float fraction(int i) {
    return static_cast<float>((i * 7919) % 1000) / 1000.0f;
}

void BM_PointaPos(benchmark::State& state) {
    const t_polygone_3d& p = helix();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(p.PointaPos(fraction(i++), true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointaPos);

void BM_PointaDev(benchmark::State& state) {
    const t_polygone_3d& p = helix();
    const float L = p.longueur_dev();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(p.PointaDev(fraction(i++) * L, true, true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointaDev);

// The same walk to a developed distance, as a bare float loop.
void BM_PointaDev_BareLoop(benchmark::State& state) {
    const std::vector<t_vect3>& v = helix().points();
    const float L = helix().longueur_dev();
    int i = 0;
    for (auto _ : state) {
        const float target = fraction(i++) * L;
        float S = 0.0f;
        t_vect3 r = v.back();
        for (std::size_t k = 0; k + 1 < v.size(); ++k) {
            const float dx = v[k + 1][0] - v[k][0], dy = v[k + 1][1] - v[k][1], dz = v[k + 1][2] - v[k][2];
            const float e = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (target <= S + e) {
                const float t = e > 0 ? (target - S) / e : 0;
                r = {v[k][0] + t * dx, v[k][1] + t * dy, v[k][2] + t * dz};
                break;
            }
            S += e;
        }
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointaDev_BareLoop);

void BM_NearestSegment(benchmark::State& state) {
    const t_polygone_3d& p = helix();
    int i = 0;
    for (auto _ : state) {
        const float f = fraction(i++);
        benchmark::DoNotOptimize(p.trouveIndiceDepSegmentPlusProche({f * 1e4f, 10.0f, -20.0f}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NearestSegment);

void BM_DevelopedLength(benchmark::State& state) {
    const t_polygone_3d& p = helix();
    for (auto _ : state) benchmark::DoNotOptimize(p.longueur_dev());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DevelopedLength);

void BM_BaryCentre_CacheHit(benchmark::State& state) {
    t_polygone_3d p(helix());
    (void)p.BaryCentre();
    for (auto _ : state) benchmark::DoNotOptimize(p.BaryCentre());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaryCentre_CacheHit);

void BM_BaryCentre_Recompute(benchmark::State& state) {
    t_polygone_3d p(helix());
    for (auto _ : state) {
        p.invalider();
        benchmark::DoNotOptimize(p.BaryCentre());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BaryCentre_Recompute);

}  // namespace
