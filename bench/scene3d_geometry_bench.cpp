// Mesh geometry of the 3D element model: close-node merging, normal
// smoothing, ray picking, mesh against mesh and the projected contour.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "foundation/mat44.h"
#include "geometry/polygon_2d.h"
#include "scene3d/mesh_element.h"

namespace {

// A sail-like surface: an n x n grid of nodes bent in z, two triangles per
// cell, one normal per triangle.
std::unique_ptr<t_3dFilaire> Voile(int n, float shift = 0.0f) {
    auto m = std::make_unique<t_3dFilaire>();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = float(i) / float(n - 1), y = float(j) / float(n - 1);
            m->Allouer_Noeud({x, y, 0.2f * std::sin(3.0f * x) * std::sin(2.0f * y) + shift});
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
            m->faireFacette(a, b, c, {}, false, false);
            m->faireFacette(a, c, d, {}, false, false);
        }
    return m;
}

void BM_RetirerDoublonsNoeuds(benchmark::State& state) {
    // Every node twice (an STL triangle soup has each corner several times).
    const int n = static_cast<int>(state.range(0));
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> u(0.0f, 10.0f);
    std::vector<t_vect3> pts;
    for (int i = 0; i < n / 2; ++i) pts.push_back({u(gen), u(gen), u(gen)});
    for (int i = 0; i < n / 2; ++i) pts.push_back(pts[std::size_t(i)]);
    for (auto _ : state) {
        state.PauseTiming();
        t_3dFilaire m;
        for (const auto& p : pts) m.Allouer_Noeud(p);
        state.ResumeTiming();
        m.RetirerDoublonsNoeuds(1e-4f, 0);
        benchmark::DoNotOptimize(m.Noeuds().Count());
    }
}
BENCHMARK(BM_RetirerDoublonsNoeuds)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_SmoothNormals(benchmark::State& state) {
    // n x n grid: 2 (n - 1)^2 triangles (160 -> 50k, 708 -> 1M).
    const auto ref = Voile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::unique_ptr<t_3dFilaire>(static_cast<t_3dFilaire*>(ref->get_copy().release()));
        state.ResumeTiming();
        m->LisserNormalesFacettes(0.5f);
        benchmark::DoNotOptimize(m->Normales().Count());
    }
    state.counters["triangles"] = ref->facettes().Count();
}
BENCHMARK(BM_SmoothNormals)->Arg(160)->Arg(708)->Unit(benchmark::kMillisecond);

void BM_RayOnMesh(benchmark::State& state) {
    const auto m = Voile(708);  // 1M triangles
    t_vect3 X{};
    float d = 0;
    for (auto _ : state) {
        const bool ok =
            m->intersection3dFilaire({0.37f, 0.61f, 5}, {0, 0, -1}, X, d, true, false, mat44_identite, 1e-6f,
                                     true, false, false, 0.005f, false, 0, 0);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_RayOnMesh)->Unit(benchmark::kMillisecond);

void BM_MeshAgainstMesh(benchmark::State& state) {
    // Two 20k-triangle sails, the second lifted just clear of the first: the
    // worst case, every facet tested without a hit.
    const auto a = Voile(101), b = Voile(101, 0.3f);
    for (auto _ : state) {
        const bool ok = a->FacettesElementIntersecteFacettes(mat44_identite, *b, mat44_identite);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["triangles"] = a->facettes().Count();
}
BENCHMARK(BM_MeshAgainstMesh)->Unit(benchmark::kMillisecond);

void BM_ContourProjected(benchmark::State& state) {
    const auto m = Voile(317);  // 200k triangles
    for (auto _ : state) {
        t_polygone_2d c;
        m->ContourProjete3DFilaire(c, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        benchmark::DoNotOptimize(c.Count());
    }
    state.counters["triangles"] = m->facettes().Count();
}
BENCHMARK(BM_ContourProjected)->Unit(benchmark::kMillisecond);

}  // namespace
