// The structural model: name searches over a 50,000-entity tree (a node
// identifier search and a beam name-rule search, both without allocation)
// and the absolute positions of 30,000 dependent nodes along their chains.
// The program's operator new counts allocations, so that each benchmark
// reports how many its loop made. The count is the calling thread's own: a
// shared atomic would put a locked add on every allocation of every
// benchmark in this program, a cost the product's allocator does not have
// and which weighed on the timings of allocating loops.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "bench/allocation_count.h"

#include "rig/structural_entities.h"

namespace {
thread_local std::size_t g_allocations = 0;
}  // namespace

std::size_t BenchAllocationCount() {
    return g_allocations;
}

void* operator new(std::size_t p_taille) {
    ++g_allocations;
    if (void* p = std::malloc(p_taille == 0 ? 1 : p_taille)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p_ptr) noexcept {
    std::free(p_ptr);
}
void operator delete(void* p_ptr, std::size_t) noexcept {
    std::free(p_ptr);
}

namespace {

// Allocations per iteration of the loop just run.
void CountAllocations(benchmark::State& state, std::size_t p_before) {
    state.counters["allocs/iter"] =
        static_cast<double>(BenchAllocationCount() - p_before) / static_cast<double>(state.iterations());
}

// 50 branches of 1,000 entities: beams, position nodes and dependent nodes
// chained three deep with rotation nodes.
struct TreeBench {
    t_CST_listeObject racine;
    std::vector<t_CST_PTD*> ptds;
    TreeBench() {
        racine.topliste = &racine;
        for (int b = 0; b < 50; ++b) {
            auto* branch = new t_CST_listeObject();
            racine.AjouterCST(branch);
            t_CST_PTS* rot = new t_CST_PTS();
            rot->Nature = NPTS_Rot;
            rot->Pos = {0, 0, 0.5f};
            branch->AjouterCST(rot);
            t_CST_PTS* base = nullptr;
            t_element3D* previous = nullptr;
            for (int i = 1; i < 1000; ++i) {
                const std::string name = "MAST" + std::to_string(b) + " - NODE" + std::to_string(i);
                if (i % 3 == 1) {
                    auto* prl = new t_CST_PRL();
                    prl->nomCST = "\"beam" + std::to_string(b * 1000 + i) + "\" \"other\"";
                    branch->AjouterCST(prl);
                } else if (i % 3 == 2) {
                    base = new t_CST_PTS();
                    base->SetNomCST(name);
                    base->Pos = {float(i), 0, 1};
                    branch->AjouterCST(base);
                    previous = base;
                } else {
                    auto* d = new t_CST_PTD();
                    d->SetNomCST(name);
                    d->lienP = previous;
                    d->lienPr = rot;
                    d->f_Pos = {0, 1, 0};
                    branch->AjouterCST(d);
                    ptds.push_back(d);
                }
            }
        }
    }
};

TreeBench& Tree() {
    static TreeBench a;
    return a;
}

void BM_NodeIdentSearch(benchmark::State& state) {
    auto& a = Tree();
    const std::string key = "mast49 - node998";  // near the end of the tree
    const std::size_t before = BenchAllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(a.racine.RecherchePTDPTSByIdent(key, true, true, true));
    CountAllocations(state, before);
    state.counters["entities"] = 50000;
}
BENCHMARK(BM_NodeIdentSearch)->Unit(benchmark::kMicrosecond);

void BM_BeamNameRuleSearch(benchmark::State& state) {
    auto& a = Tree();
    t_CST_listeObject result(Ownership::References);
    a.racine.RecherchePRLByIdent("BEAM49993", true, true, result);  // the result list has its room
    const std::size_t before = BenchAllocationCount();
    for (auto _ : state) {
        result.viderSansDetruire();
        a.racine.RecherchePRLByIdent("BEAM49993", true, true, result);
        benchmark::DoNotOptimize(result.Count());
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_BeamNameRuleSearch)->Unit(benchmark::kMicrosecond);

void BM_AbsolutePositions30000(benchmark::State& state) {
    auto& a = Tree();
    const std::size_t before = BenchAllocationCount();
    for (auto _ : state) {
        float s = 0;
        for (int i = 0; i < 30000; ++i)
            s += GetPosAbsoluePointCST(a.ptds[static_cast<std::size_t>(i) % a.ptds.size()])[0];
        benchmark::DoNotOptimize(s);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_AbsolutePositions30000)->Unit(benchmark::kMicrosecond);

}  // namespace
