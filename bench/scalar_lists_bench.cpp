// Typed lists held contiguously against a list of per-value heap copies (the
// layout the lists had before, kept here as the peer); duplicate removal on
// half-duplicate data; nearest-time searches over a long chronological record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "foundation/datetime_list.h"
#include "foundation/integer_lists.h"
#include "foundation/real_list.h"

namespace {

using HeapCopies = std::vector<std::unique_ptr<float>>;

void BM_AppendReals(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        t_liste_reels l;
        for (int i = 0; i < n; ++i) l.Ajouter(static_cast<float>(i));
        benchmark::DoNotOptimize(l.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendReals)->Arg(100000);

// The peer layout: one heap allocation per value, with the list holding only the pointers.
void BM_AppendRealsHeapCopies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        HeapCopies l;
        for (int i = 0; i < n; ++i) l.push_back(std::make_unique<float>(static_cast<float>(i)));
        benchmark::DoNotOptimize(l.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendRealsHeapCopies)->Arg(100000);

void BM_InsertFrontReals(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        t_liste_reels l;
        // Inserting at index 0 each time. In contiguous storage, each insert shifts every value
        // already held.
        for (int i = 0; i < n; ++i) l.inserer(static_cast<float>(i), 0);
        benchmark::DoNotOptimize(l.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertFrontReals)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_InsertFrontHeapCopies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        HeapCopies l;
        // Each insert shifts every held pointer: n = 100000 costs about n²/2 = 5e9 pointer moves
        // in all.
        for (int i = 0; i < n; ++i) l.insert(l.begin(), std::make_unique<float>(static_cast<float>(i)));
        benchmark::DoNotOptimize(l.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertFrontHeapCopies)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RemoveMiddleReals(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(n), 1.0f);
    for (auto _ : state) {
        state.PauseTiming();
        // The copy of the values is made while timing is paused, so only the removals are
        // measured.
        t_liste_reels l(values);
        state.ResumeTiming();
        while (l.Count() > 0) l.supprime(l.Count() / 2);
        benchmark::DoNotOptimize(l.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RemoveMiddleReals)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RemoveMiddleHeapCopies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        HeapCopies l;
        // Built while timing is paused, like the list above, so both peers time only the removals.
        for (int i = 0; i < n; ++i) l.push_back(std::make_unique<float>(1.0f));
        state.ResumeTiming();
        while (!l.empty()) l.erase(l.begin() + static_cast<long>(l.size() / 2));
        benchmark::DoNotOptimize(l.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RemoveMiddleHeapCopies)->Arg(100000)->Unit(benchmark::kMillisecond);

// n values, every value present twice, shuffled.
std::vector<std::int32_t> HalfDuplicates(int n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    // i/2 makes each value appear twice: n = 6 gives 0,0,1,1,2,2 before the shuffle. The fixed
    // seed 7 gives the same order on every run.
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i / 2;
    std::shuffle(v.begin(), v.end(), std::mt19937(7));
    return v;
}

void BM_SortAndRemoveDuplicate(benchmark::State& state) {
    const auto values = HalfDuplicates(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        t_liste_indice l(values);
        state.ResumeTiming();
        l.trierEtRetirerDoublon();
        benchmark::DoNotOptimize(l.Count());
    }
    // Passes the size to the library, which fits the timings against N log N. Sizes run from 6250
    // to 100000 in roughly fourfold steps.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortAndRemoveDuplicate)->RangeMultiplier(4)->Range(6250, 100000)->Complexity(benchmark::oNLogN);

// Sorted reals, each repeated once: the removal after the sort must stay linear.
void BM_RemoveConsecutiveDuplicates(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(n));
    // Sorted values in equal pairs: n = 6 gives 0,0,1,1,2,2.
    for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = static_cast<float>(i / 2);
    for (auto _ : state) {
        state.PauseTiming();
        t_liste_reels l(values);
        state.ResumeTiming();
        l.retirer_doublons_consecutif(0.5f);
        benchmark::DoNotOptimize(l.Count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RemoveConsecutiveDuplicates)->RangeMultiplier(4)->Range(6250, 100000)->Complexity(benchmark::oN);

// A record of 1e6 entries 0.1 to 1.3 s apart, queried at random times.
const t_liste_datetimes& Record() {
    static const t_liste_datetimes record = [] {
        t_liste_datetimes l;
        std::mt19937 gen(11);
        std::uniform_int_distribution<int> step(1, 13);
        double t = 46000.0;
        for (int i = 0; i < 1000000; ++i) {
            // Times are in days. A step of 1 to 13 tenths of a second is divided by 86400, so step
            // 7 adds 0.7/86400 ≈ 8.1e-6 day to the start of 46000.
            t += step(gen) * 0.1 / 86400.0;
            l.Ajouter(t);
        }
        return l;
    }();
    return record;
}

std::vector<double> Queries(const t_liste_datetimes& l, int n) {
    std::mt19937 gen(5);
    // Queries are drawn uniformly between the first and last recorded times, so each one falls
    // inside the record.
    std::uniform_real_distribution<double> u(l[0], l[l.Count() - 1]);
    std::vector<double> q(static_cast<std::size_t>(n));
    for (double& t : q) t = u(gen);
    return q;
}

void BM_IndexOfNearestTime(benchmark::State& state) {
    const auto& l = Record();
    const auto queries = Queries(l, 64);
    std::size_t k = 0;
    // The 64 queries are reused in turn through k++ modulo their count.
    for (auto _ : state) benchmark::DoNotOptimize(l.indexTempsPlusProche(queries[k++ % queries.size()]));
    // Set to the record's length, 1e6, not to a measured count of probes.
    state.counters["probes/query"] = l.Count();
}
BENCHMARK(BM_IndexOfNearestTime)->Unit(benchmark::kMicrosecond);

void BM_IndexOfNearestTimeByBisection(benchmark::State& state) {
    const auto& l = Record();
    const auto queries = Queries(l, 4096);
    // The record is copied to a plain vector of doubles outside the timing, so the search reads a
    // bare contiguous array.
    const std::vector<double> values(l.begin(), l.end());
    long long probes = 0;
    long long runs = 0;
    std::size_t k = 0;
    for (auto _ : state) {
        int p = 0;
        benchmark::DoNotOptimize(tv::NearestTimeInterpolationSearch(
            values.data(), static_cast<int>(values.size()), queries[k++ % queries.size()], 0, &p));
        // p receives the search's probe count. It is summed here and averaged over the runs for
        // the counter.
        probes += p;
        ++runs;
    }
    state.counters["probes/query"] = static_cast<double>(probes) / static_cast<double>(runs);
}
BENCHMARK(BM_IndexOfNearestTimeByBisection)->Unit(benchmark::kMicrosecond);

}  // namespace
