// Scrambling throughput of study files: 100 MB through the cipher, and a
// plain byte copy of the same buffer as the floor any pass over it costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "foundation/quendal_cipher.h"

namespace {

// 100 million bytes in decimal units, about 95 MiB.
constexpr std::uint32_t kSize = 100u * 1000u * 1000u;

std::vector<std::uint8_t>& Buffer() {
    static std::vector<std::uint8_t> buf = [] {
        std::vector<std::uint8_t> b(kSize);
        // Built once, on the first call. Each byte is the high byte of the 32-bit product of its
        // index and a fixed multiplier, so the content is deterministic.
        for (std::uint32_t i = 0; i < kSize; ++i) b[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
        return b;
    }();
    // One buffer is shared by both cipher benchmarks, which change it in place. Each iteration
    // works on the bytes the previous one left.
    return buf;
}

}  // namespace

static void BM_QuendalEncode100MB(benchmark::State& state) {
    T_QuendalCipher c;
    c.keyXOR = tv::kStudyXorKey;
    auto& buf = Buffer();
    for (auto _ : state) {
        c.Encode(tv::kStudyAddKey, buf.data(), kSize);
        // Makes the in-place writes observable, so the pass cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_QuendalEncode100MB)->Unit(benchmark::kMillisecond);

static void BM_QuendalDecode100MB(benchmark::State& state) {
    T_QuendalCipher c;
    c.keyXOR = tv::kStudyXorKey;
    auto& buf = Buffer();
    for (auto _ : state) {
        c.Decode(tv::kStudyAddKey, buf.data(), kSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_QuendalDecode100MB)->Unit(benchmark::kMillisecond);

static void BM_Memcpy100MB(benchmark::State& state) {
    auto& buf = Buffer();
    // The vector value-initializes its bytes, so the destination pages are written before the
    // timed copies.
    std::vector<std::uint8_t> out(kSize);
    for (auto _ : state) {
        std::memcpy(out.data(), buf.data(), kSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_Memcpy100MB)->Unit(benchmark::kMillisecond);
