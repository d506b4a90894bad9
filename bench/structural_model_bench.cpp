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

std::size_t NombreAllocationsBench() {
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
void CompterAllocations(benchmark::State& state, std::size_t p_avant) {
    state.counters["allocs/iter"] =
        static_cast<double>(NombreAllocationsBench() - p_avant) / static_cast<double>(state.iterations());
}

// 50 branches of 1,000 entities: beams, position nodes and dependent nodes
// chained three deep with rotation nodes.
struct ArbreBench {
    t_CST_listeObject racine;
    std::vector<t_CST_PTD*> ptds;
    ArbreBench() {
        racine.topliste = &racine;
        for (int b = 0; b < 50; ++b) {
            auto* branche = new t_CST_listeObject();
            racine.AjouterCST(branche);
            t_CST_PTS* rot = new t_CST_PTS();
            rot->Nature = NPTS_Rot;
            rot->Pos = {0, 0, 0.5f};
            branche->AjouterCST(rot);
            t_CST_PTS* base = nullptr;
            t_element3D* precedent = nullptr;
            for (int i = 1; i < 1000; ++i) {
                const std::string nom = "MAST" + std::to_string(b) + " - NODE" + std::to_string(i);
                if (i % 3 == 1) {
                    auto* prl = new t_CST_PRL();
                    prl->nomCST = "\"beam" + std::to_string(b * 1000 + i) + "\" \"other\"";
                    branche->AjouterCST(prl);
                } else if (i % 3 == 2) {
                    base = new t_CST_PTS();
                    base->SetNomCST(nom);
                    base->Pos = {float(i), 0, 1};
                    branche->AjouterCST(base);
                    precedent = base;
                } else {
                    auto* d = new t_CST_PTD();
                    d->SetNomCST(nom);
                    d->lienP = precedent;
                    d->lienPr = rot;
                    d->f_Pos = {0, 1, 0};
                    branche->AjouterCST(d);
                    ptds.push_back(d);
                }
            }
        }
    }
};

ArbreBench& Arbre() {
    static ArbreBench a;
    return a;
}

void BM_NodeIdentSearch(benchmark::State& state) {
    auto& a = Arbre();
    const std::string cle = "mast49 - node998";  // near the end of the tree
    const std::size_t avant = NombreAllocationsBench();
    for (auto _ : state) benchmark::DoNotOptimize(a.racine.RecherchePTDPTSByIdent(cle, true, true, true));
    CompterAllocations(state, avant);
    state.counters["entities"] = 50000;
}
BENCHMARK(BM_NodeIdentSearch)->Unit(benchmark::kMicrosecond);

void BM_BeamNameRuleSearch(benchmark::State& state) {
    auto& a = Arbre();
    t_CST_listeObject res(Ownership::References);
    a.racine.RecherchePRLByIdent("BEAM49993", true, true, res);  // the result list has its room
    const std::size_t avant = NombreAllocationsBench();
    for (auto _ : state) {
        res.viderSansDetruire();
        a.racine.RecherchePRLByIdent("BEAM49993", true, true, res);
        benchmark::DoNotOptimize(res.Count());
    }
    CompterAllocations(state, avant);
}
BENCHMARK(BM_BeamNameRuleSearch)->Unit(benchmark::kMicrosecond);

void BM_AbsolutePositions30000(benchmark::State& state) {
    auto& a = Arbre();
    const std::size_t avant = NombreAllocationsBench();
    for (auto _ : state) {
        float s = 0;
        for (int i = 0; i < 30000; ++i)
            s += GetPosAbsoluePointCST(a.ptds[static_cast<std::size_t>(i) % a.ptds.size()])[0];
        benchmark::DoNotOptimize(s);
    }
    CompterAllocations(state, avant);
}
BENCHMARK(BM_AbsolutePositions30000)->Unit(benchmark::kMicrosecond);

}  // namespace
