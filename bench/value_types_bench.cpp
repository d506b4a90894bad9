// Colour conversion throughput: the picture view converts every element's
// colour on each repaint.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/value_types.h"

static void BM_Coul4ToCoul4Byte(benchmark::State& state) {
    std::vector<t_coul4> colours(4096);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // f runs over [0, 4095/4096], so every channel stays in [0, 1]; i = 2048 gives {0.5, 0.5,
        // 0.25, 1}.
        const float f = static_cast<float>(i) / 4096.0f;
        colours[i] = {f, 1.0f - f, f * 0.5f, 1.0f};
    }
    for (auto _ : state) {
        unsigned sum = 0;
        // Summing only the first byte of each result still ties the sum to every conversion.
        for (const auto& c : colours) sum += Coul4ToCoul4Byte(c)[0];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(colours.size()));
}
BENCHMARK(BM_Coul4ToCoul4Byte);
