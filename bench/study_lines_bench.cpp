// The study file's text at three sizes a factor 10 apart (1k, 10k and 100k
// stripe profiles of 12 points each), against the byte-copy limit of the
// same text:
//   Save:  SaveStudyToStringList and the joined text / copying the text's bytes.
//   Split: SplitLines of the text / one pass over its bytes finding the line
//          ends (memchr) and copying them.
//   File:  SaveStudyFile (lines made, streamed to a temporary, flushed to disk,
//          renamed) / writing the same bytes to a file and flushing it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_files.h"
#include "bench/bench_ratio.h"
#include "foundation/text_streams.h"
#include "picking/study_file.h"
#include "picking/study_project.h"

namespace {

std::unique_ptr<t_TWVProject> Study(int profiles) {
    auto study = std::make_unique<t_TWVProject>();
    for (int i = 0; i < profiles; ++i) {
        auto o = std::make_unique<t_outilMesure>();
        o->f_typeOutil = t_outilMesure::type_profil;
        o->f_hauteur = 0.5f;
        for (int k = 0; k < 12; ++k) {
            const float x = static_cast<float>(k) / 11.0f;
            o->f_poly.Ajouter({100.0f + 900.0f * x, 3.0f * static_cast<float>(i) + 350.0f * x * (1.0f - x)});
        }
        study->f_liste_profil.ajouter(std::move(o));
    }
    return study;
}

void BM_StudySave(benchmark::State& state) {
    const auto study = Study(static_cast<int>(state.range(0)));
    t_liste_lignes reference;
    study->SaveStudyToStringList(reference, 0);
    const std::string bytes = tv::StringListText(reference);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            t_liste_lignes lines;
            study->SaveStudyToStringList(lines, 0);
            const std::string text = tv::StringListText(lines);
            benchmark::DoNotOptimize(text.data());
        },
        [&] {
            std::string copy(bytes.size(), '\0');
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(copy.data());
        });
}

void BM_StudySplitLines(benchmark::State& state) {
    const auto study = Study(static_cast<int>(state.range(0)));
    t_liste_lignes reference;
    study->SaveStudyToStringList(reference, 0);
    const std::string bytes = tv::StringListText(reference);
    if (tv::SplitLines(bytes) != reference) state.SkipWithError("lines differ");
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            const t_liste_lignes lines = tv::SplitLines(bytes);
            benchmark::DoNotOptimize(lines.data());
        },
        [&] {
            std::string copy(bytes.size(), '\0');
            std::size_t ends = 0;
            const char* p = bytes.data();
            const char* end = p + bytes.size();
            while (const char* nl =
                       static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) {
                ++ends;
                p = nl + 1;
            }
            std::memcpy(copy.data(), bytes.data(), bytes.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::DoNotOptimize(ends);
        });
}

void BM_StudySaveFile(benchmark::State& state) {
    const auto study = Study(static_cast<int>(state.range(0)));
    const auto file = tv::bench::TempBenchFile("tv_study_bench.twv");
    const auto peerFile = tv::bench::TempBenchFile("tv_study_bench_peer.twv");
    tv::SaveStudyFile(file, *study, 0);
    t_liste_lignes reference;
    study->SaveStudyToStringList(reference, 0);
    const std::string bytes = tv::StringListText(reference);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    if (std::filesystem::file_size(file) != bytes.size()) state.SkipWithError("sizes differ");
    tv::bench::RunAgainstPeer(
        state, [&] { tv::SaveStudyFile(file, *study, 0); },
        [&] { tv::bench::WriteBytesToDisk(peerFile, bytes); });
    std::filesystem::remove(file);
    std::filesystem::remove(peerFile);
}

}  // namespace

BENCHMARK(BM_StudySaveFile)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudySave)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudySplitLines)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
