// A DES parameter line of many groups (cut panels) read into a record:
//   DesCutPanelsLine:        a line of n groups of six values (n = 10k, 100k:
//                            0.26 and 2.6 MB), read by
//                            LireParamValueFromLigneFichierDES.
//   DesCutPanelsVersusFront: the same at n = 1k and 10k against the reading
//                            that takes each value from the front of the
//                            line with the line readers, which moves the
//                            rest of the line at every value and grows with
//                            the square of its length.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "foundation/line_tokens.h"
#include "scene3d/des_vocabulary.h"

namespace {

std::string CutPanelsLine(int groups) {
    std::string line = "panscoupes=";
    for (int i = 0; i < groups; ++i) line += "(" + std::to_string(i) + ",1.25,-0.5,3,0.25,8)";
    return line;
}

std::size_t ReadOurs(const std::string& texte) {
    t_pElt p;
    std::string line = texte;
    bool continued = false;
    p.LireParamValueFromLigneFichierDES(pa_PansCoupes, line, continued);
    return p.PansCoupes.size();
}

std::size_t ReadFromTheFront(const std::string& texte) {
    std::vector<t_panCoupe> panels;
    std::string line = texte;
    const int n = compter_parentheses_ouvrantes(line);
    for (int i = 0; i < n; ++i) {
        aller_a_parenthese_ligne(line);
        t_panCoupe p;
        p.indiceNoeud = lire_entier_ligne(line, false, 0, true);
        p.Dx = lire_single_ligne(line, true, true, 0.0f);
        p.Dy = lire_single_ligne(line, true, true, 0.0f);
        p.Dz = lire_single_ligne(line, true, true, 0.0f);
        p.rayon = lire_single_ligne(line, true, true, 0.0f);
        p.nb_Pans = lire_entier_ligne(line, false, 0, true);
        panels.push_back(p);
    }
    return panels.size();
}

void BM_DesCutPanelsLine(benchmark::State& state) {
    const std::string line = CutPanelsLine(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ReadOurs(line));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
    state.counters["bytes"] = static_cast<double>(line.size());
}
BENCHMARK(BM_DesCutPanelsLine)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_DesCutPanelsVersusFront(benchmark::State& state) {
    const std::string line = CutPanelsLine(static_cast<int>(state.range(0)));
    tv::bench::RunAgainstPeer(
        state, [&] { benchmark::DoNotOptimize(ReadOurs(line)); },
        [&] { benchmark::DoNotOptimize(ReadFromTheFront(line)); });
}
BENCHMARK(BM_DesCutPanelsVersusFront)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
