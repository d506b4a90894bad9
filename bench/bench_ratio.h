#pragma once
// Timing our code and its peer in the same benchmark, one after the other on
// the same input, so the ratio printed (ours / peer, "ratio" counter) comes
// from one run on one machine state.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>

namespace tv::bench {

// How the heap stands when each side starts. AsLeft: as the allocator left
// it, so a side may reuse pages the previous one touched (or not, for blocks
// the allocator maps and unmaps itself: the two sides can then differ).
// Cold: the free memory is handed back to the system first (untimed), so
// both sides pay for the first touch of every page they write, as a
// program does the first time it builds something that large.
enum class Heap { AsLeft, Cold };

// Runs `ours` and `peer` once per iteration; `ours_ms`, `peer_ms` and
// `ratio` are reported. Registered with UseManualTime(), the benchmark's
// time (and so its iteration count) is ours alone; without it, the pair's,
// which keeps the run short where the peer is far slower than we are.
// `afterOurs` runs untimed between the two sides (to destroy what ours
// made, say, before the heap is handed back).
template <typename Ours, typename Peer, typename AfterOurs = void (*)()>
void RunAgainstPeer(
    benchmark::State& state, Ours ours, Peer peer, Heap heap = Heap::AsLeft, AfterOurs afterOurs = [] {}) {
    using Clock = std::chrono::steady_clock;
    double oursTotal = 0, peerTotal = 0;
    for (auto _ : state) {
        if (heap == Heap::Cold) malloc_trim(0);
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        afterOurs();
        if (heap == Heap::Cold) malloc_trim(0);
        const auto t2 = Clock::now();
        peer();
        const auto t3 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += o;
        peerTotal += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(o);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1e3 * oursTotal / n;
    state.counters["peer_ms"] = 1e3 * peerTotal / n;
    state.counters["ratio"] = peerTotal > 0 ? oursTotal / peerTotal : 0.0;
}

}  // namespace tv::bench
