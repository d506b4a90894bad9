// Structural-model checks and IQ passes: the isolated-edge check of a
// 100 x 100 grid sail (20,000 membrane elements, target under 30 ms) and the
// node merges on a model of 10,000 nodes, 20,000 membrane elements and 500
// merges (independent nodes tied by elastic links; dependent nodes tied by
// blocked links).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/mat44.h"
#include "geometry/polygon_lists.h"
#include "rig/structural_entities.h"

namespace {

// A grid sail of n x n squares (two triangles each) on (n + 1)^2 nodes; the
// first nodes of the first rows are PTDs hanging on a base node when
// p_dependants is set.
struct SailGrid {
    t_CST_listeObject racine;
    std::vector<t_CST_PT*> noeuds;
    SailGrid(int n, bool p_dependants) {
        racine.topliste = &racine;
        auto* base = new t_CST_PTS();
        racine.AjouterCST(base);
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                t_CST_PT* p = nullptr;
                if (p_dependants && j < 10) {
                    auto* d = new t_CST_PTD();
                    d->lienP = base;
                    d->f_Pos = {float(i), float(j), 0};
                    p = d;
                } else {
                    auto* s = new t_CST_PTS();
                    s->Pos = {float(i), float(j), 0};
                    p = s;
                }
                racine.AjouterCST(p);
                noeuds.push_back(p);
            }
        const auto N = [&](int i, int j) { return noeuds[std::size_t(j * (n + 1) + i)]; };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                for (int k = 0; k < 2; ++k) {
                    auto* t = new t_CST_T3L();
                    t->lienP1 = k == 0 ? N(i, j) : N(i + 1, j);
                    t->lienP2 = k == 0 ? N(i + 1, j) : N(i + 1, j + 1);
                    t->lienP3 = N(i, j + 1);
                    racine.AjouterCST(t);
                }
            }
    }
};

void BM_IsolatedEdges20000Triangles(benchmark::State& state) {
    SailGrid v(100, false);
    int n = 0;
    for (auto _ : state) {
        std::string details;
        t_liste_polygone_3d polys;
        v.racine.CheckMaillage(n, details, polys, mat44_identite);
        benchmark::DoNotOptimize(n);
    }
    state.counters["isolated"] = n;
}
BENCHMARK(BM_IsolatedEdges20000Triangles)->Unit(benchmark::kMillisecond);

// 500 elastic links between neighbouring nodes (PTS pairs, or PTD pairs
// doubled by a blocked kinematic link).
void AddLinks(SailGrid& v, bool p_bloques) {
    for (int m = 0; m < 500; ++m) {
        const std::size_t a =
            p_bloques ? std::size_t(2 * m) : std::size_t(2000 + 2 * (m / 50) * 101 + 2 * (m % 50));
        auto* l = new t_CST_LSN();
        l->nomCST = "Tie" + std::to_string(m);
        l->lienP1 = v.noeuds[a];
        l->lienP2 = v.noeuds[a + 1];
        v.racine.AjouterCST(l);
        if (!p_bloques) continue;
        auto* q = new t_CST_LSQ();
        q->nomCST = l->nomCST;
        q->typeBlocage = 3;
        q->lienPR1 = l->lienP1;
        q->lienPR2 = l->lienP2;
        v.racine.AjouterCST(q);
    }
}

void BM_MergeIndependentNodes500(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto v = std::make_unique<SailGrid>(100, false);
        AddLinks(*v, false);
        state.ResumeTiming();
        v->racine.IQ_MergePTSLinkedByLSN(v->racine, MT_IQ);
        state.PauseTiming();
        benchmark::DoNotOptimize(v->racine.Count());
        v.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = 101 * 101;
}
BENCHMARK(BM_MergeIndependentNodes500)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MergeDependentNodes500(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto v = std::make_unique<SailGrid>(100, true);
        AddLinks(*v, true);
        state.ResumeTiming();
        v->racine.IQ_MergePTDLinkedByLSNLSQBlocked(v->racine, MT_IQ);
        state.PauseTiming();
        benchmark::DoNotOptimize(v->racine.Count());
        v.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeDependentNodes500)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
