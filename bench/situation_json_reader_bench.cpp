// The situation JSON reader on one object of N distinct members (N = 12.5k,
// 50k and 100k; 100k members is 2 MB), against nlohmann's parse of the same
// text into its map-based json value (a search tree per object: n log n):
//   ours: LoadDataFromJSONString with the recorded entries, the object
//         becoming one entry whose text is the object written out again in
//         file order;
//   peer: nlohmann::json::parse of the text, then dump() of the value.
// Both read the text whole and write the object back. The time per member
// should stay near flat as N grows (the reader once searched each object's
// members one by one for every new member: 13 s for 100k members).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/bench_ratio.h"
#include "picking/situation_json_reader.h"

namespace {

std::string WideObjectText(int members) {
    std::string json = R"({"WIDE":{)";
    for (int i = 0; i < members; ++i) {
        if (i > 0) json += ",";
        json += "\"member" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return json + "}}";
}

void BM_SituationJsonWideObject(benchmark::State& state) {
    const std::string text = WideObjectText(static_cast<int>(state.range(0)));
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            t_TWVSituation situation;
            benchmark::DoNotOptimize(tv::LoadDataFromJSONString(situation, text, true, true));
            benchmark::DoNotOptimize(situation.f_CSVDataStringValues.front().size());
        },
        [&] {
            const nlohmann::json value = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(value["WIDE"].dump().size());
        });
    state.counters["members"] = static_cast<double>(state.range(0));
    state.counters["us_per_member"] = state.counters["ours_ms"] * 1e3 / static_cast<double>(state.range(0));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SituationJsonWideObject)->Arg(12500)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
