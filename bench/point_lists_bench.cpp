// Point lists: nearest-point searches on a long polyline, and whole-list
// transforms, where the planar list calls the virtual invalider once per
// point. Each is set against a plain loop over the same contiguous points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "foundation/liste_vect2.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kQueries = 1000;

// A polygon-like subclass whose override drops cached values, as the
// geometry kernel's polygons do.
class CachedPolyline : public t_liste_vect2 {
public:
    void invalider() override {
        f_surface_ok = false;
        f_cadre_ok = false;
    }
    bool f_surface_ok = true;
    bool f_cadre_ok = true;
};

void fill(t_liste_vect2& l) {
    l.reserver(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const float t = static_cast<float>(i) * 0.001f;
        l.Ajouter({t * 100.0f, std::sin(t) * 50.0f});
    }
}

std::vector<t_vect2> queries() {
    std::vector<t_vect2> q;
    for (int i = 0; i < kQueries; ++i)
        q.push_back({static_cast<float>(i % 10000), static_cast<float>(i % 97) - 48});
    return q;
}

void BM_NearestVertex(benchmark::State& state) {
    t_liste_vect2 l;
    fill(l);
    const auto q = queries();
    for (auto _ : state) {
        long sum = 0;
        for (const t_vect2& p : q) sum += l.Rechercher_indice_point_le_plus_proche(p, true);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_NearestVertex)->Unit(benchmark::kMillisecond);

// Peer: the same downward scan written as a bare loop over the points.
void BM_NearestVertexPlainLoop(benchmark::State& state) {
    t_liste_vect2 l;
    fill(l);
    const std::vector<t_vect2>& pts = l.points();
    const auto q = queries();
    for (auto _ : state) {
        long sum = 0;
        for (const t_vect2& p : q) {
            int best_i = 0;
            double best = 1e20;
            for (int i = kPoints - 1; i >= 0; --i) {
                const double dx = static_cast<double>(pts[i][0]) - p[0];
                const double dy = static_cast<double>(pts[i][1]) - p[1];
                const double d = dx * dx + dy * dy;
                if (d <= best) {
                    best = d;
                    best_i = i;
                }
            }
            sum += best_i;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_NearestVertexPlainLoop)->Unit(benchmark::kMillisecond);

void BM_ProjectedNearestPoint(benchmark::State& state) {
    t_liste_vect2 l;
    fill(l);
    const auto q = queries();
    for (auto _ : state) {
        float sum = 0;
        for (const t_vect2& p : q) sum += l.CoordPointLePlusProcheProjete(p)[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_ProjectedNearestPoint)->Unit(benchmark::kMillisecond);

// Translate of a polygon-like subclass: one virtual invalider per point.
void BM_TranslateWithPerPointInvalidate(benchmark::State& state) {
    CachedPolyline l;
    fill(l);
    for (auto _ : state) {
        l.Translate({0.5f, -0.5f});
        benchmark::DoNotOptimize(l.f_surface_ok);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TranslateWithPerPointInvalidate)->Unit(benchmark::kMicrosecond);

void BM_RotateWithPerPointInvalidate(benchmark::State& state) {
    CachedPolyline l;
    fill(l);
    for (auto _ : state) {
        l.Rotate({1, 1}, 1e-3f);
        benchmark::DoNotOptimize(l.f_surface_ok);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_RotateWithPerPointInvalidate)->Unit(benchmark::kMicrosecond);

// Peer: the same translation as a bare loop with no hook.
void BM_TranslatePlainLoop(benchmark::State& state) {
    std::vector<t_vect2> pts(kPoints);
    for (int i = 0; i < kPoints; ++i) pts[i] = {static_cast<float>(i), 0.0f};
    for (auto _ : state) {
        for (t_vect2& p : pts) {
            p[0] += 0.5f;
            p[1] -= 0.5f;
        }
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TranslatePlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
