// Formatting and parsing a million reals, against snprintf("%0.6f") and
// strtod in the same run. Every text format of the system goes through these
// routines. Throughput is reported as bytes of text per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "foundation/number_text.h"

namespace {

// Each benchmark pass handles this many values, and the throughput counters scale with it.
constexpr int kCount = 1000000;

// The function-local static is built on the first call. Because each benchmark makes that call
// before its timed loop, the generation cost is not measured. Seed 42 gives the same values,
// uniform in [-1000, 1000), on every run.
const std::vector<double>& Values() {
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
        std::vector<double> v(kCount);
        for (auto& x : v) x = mantissa(rng);
        return v;
    }();
    return values;
}

// The "%0.6f" texts of Values() are built once. They serve both as parser input and as the byte
// measure; for example, 3.5 becomes "3.500000", 8 bytes.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.reserve(kCount);
        char buf[64];
        for (const double x : Values()) {
            std::snprintf(buf, sizeof buf, "%0.6f", x);
            t.emplace_back(buf);
        }
        return t;
    }();
    return texts;
}

// The cached total length of all Texts(). For example, -999.123456 adds 11 bytes. Every byte-rate
// benchmark credits this same total per iteration, so their rates compare on equal terms.
std::int64_t TextBytes() {
    static const std::int64_t bytes = [] {
        std::int64_t n = 0;
        for (const auto& s : Texts()) n += static_cast<std::int64_t>(s.size());
        return n;
    }();
    return bytes;
}

void BM_FormatReal6(benchmark::State& state) {
    const auto& values = Values();
    for (auto _ : state) {
        std::size_t n = 0;
        // Summing the output sizes keeps each formatted string observable, so the work cannot be
        // optimized away.
        for (const double x : values) n += formater_reel(x, 6, true, 4, 0, 0, false, false).size();
        benchmark::DoNotOptimize(n);
    }
    // The bytes credited are the snprintf text lengths, not the lengths formater_reel actually
    // produced.
    state.SetBytesProcessed(state.iterations() * TextBytes());
}
BENCHMARK(BM_FormatReal6)->Unit(benchmark::kMillisecond);

void BM_Snprintf6(benchmark::State& state) {
    const auto& values = Values();
    char buf[64];
    for (auto _ : state) {
        std::size_t n = 0;
        for (const double x : values)
            n += static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%0.6f", x));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * TextBytes());
}
BENCHMARK(BM_Snprintf6)->Unit(benchmark::kMillisecond);

void BM_DoubleToText(benchmark::State& state) {
    const auto& values = Values();
    for (auto _ : state) {
        std::size_t n = 0;
        for (const double x : values) n += double_vers_texte(x).size();
        benchmark::DoNotOptimize(n);
    }
    // Counted in values rather than bytes, because double_vers_texte's output is not tied to the
    // "%0.6f" texts.
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DoubleToText)->Unit(benchmark::kMillisecond);

void BM_TextToDouble(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        double sum = 0;
        int code = 0;
        // The status in `code` is ignored. Only the running sum keeps the parsed values in use.
        for (const auto& s : texts) sum += texte_vers_double(s, code, false, 0.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * TextBytes());
}
BENCHMARK(BM_TextToDouble)->Unit(benchmark::kMillisecond);

void BM_Strtod(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        double sum = 0;
        // No end pointer is requested, matching the ignored status above.
        for (const auto& s : texts) sum += std::strtod(s.c_str(), nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * TextBytes());
}
BENCHMARK(BM_Strtod)->Unit(benchmark::kMillisecond);

}  // namespace
