// The study file's text at three sizes a factor 10 apart (1k, 10k and 100k
// stripe profiles of 12 points each), against the byte-copy limit of the
// same text:
//   Lines:      SaveStudyToStringList into a new list / copying the text's
//               bytes into a new buffer.
//   LinesFloor: the same number of lines, of the same sizes, made from the
//               text's bytes already laid out (no formatting at all) into a
//               list reserved once / the same copy. What any builder of a
//               t_liste_lignes pays at least.
//   Split:      SplitLines of the text / one pass over its bytes finding the
//               line ends (memchr) and copying them.
//   LoadFile:   LoadStudyFile (read, decoded, split, parsed into a study) /
//               reading the file's bytes into a new buffer.
//   ReadStudy:  ReadStudyFiles, the load the main window makes (the working
//               study and its pristine copy from one file, colours applied),
//               on the scrambled ".twvk" (third argument 1: the only form
//               the program saves by default) and the plain ".twv" (0) /
//               reading the file's bytes into a new buffer. The studies
//               are destroyed outside the timing.
//   ReadFloor:  the same files and heap states as ReadStudy, against the same
//               peer: the least any reader of this text must do (read,
//               unscramble, every integer line into one flat array made at
//               its largest size; see integer_lines_floor.h). Its ratio is
//               the floor of any parse of this text.
//   SaveFile:   SaveStudyFile (the lines laid straight into 64 KB pieces of
//               text, no list built, streamed to a temporary, flushed to
//               disk, renamed) / writing the same bytes to a file and
//               flushing it.
// The second argument is the heap at the start of each side: 1 cold (free
// memory handed back first, so both sides pay for the first touch of every
// page they write, as a program building a study's lines once does), 0 as
// the allocator left it (small sizes then reuse warm pages on both sides;
// blocks above the allocator's mapping threshold are fresh every time unless
// the program runs with GLIBC_TUNABLES=glibc.malloc.mmap_max=0). A study
// takes more memory than its file (about 1 KB per profile against some
// 400 bytes of text): at 100k profiles the two studies ReadStudyFiles makes
// hold about 200 MB, which the allocator hands back when they are destroyed
// and which the next load touches afresh, warm heap or not, unless the
// program also runs with glibc.malloc.trim_threshold set above that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_ratio.h"
#include "bench/integer_lines_floor.h"
#include "foundation/text_streams.h"
#include "picking/photograph_loading.h"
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

tv::bench::Heap HeapOf(const benchmark::State& state) {
    return state.range(1) != 0 ? tv::bench::Heap::Cold : tv::bench::Heap::AsLeft;
}

// The peer of the in-memory sides: the text's bytes copied into a new buffer.
void CopyBytes(const std::string& bytes) {
    std::string copy(bytes.size(), '\0');
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
}

std::string TextOf(const t_TWVProject& study) {
    t_liste_lignes lines;
    study.SaveStudyToStringList(lines, 0);
    return tv::StringListText(lines);
}

void BM_StudyLines(benchmark::State& state) {
    const auto study = Study(static_cast<int>(state.range(0)));
    t_liste_lignes reference;
    study->SaveStudyToStringList(reference, 0);
    const std::string bytes = tv::StringListText(reference);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["lines"] = static_cast<double>(reference.size());
    reference = {};
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            t_liste_lignes lines;
            study->SaveStudyToStringList(lines, 0);
            benchmark::DoNotOptimize(lines.data());
        },
        [&] { CopyBytes(bytes); }, HeapOf(state));
}

void BM_StudyLinesFloor(benchmark::State& state) {
    const auto study = Study(static_cast<int>(state.range(0)));
    const std::string bytes = TextOf(*study);
    // Where each line starts and how long it is, found beforehand.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t p = 0; p < bytes.size();) {
        const std::size_t e = bytes.find("\r\n", p);
        spans.emplace_back(p, e - p);
        p = e + 2;
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            t_liste_lignes lines;
            lines.reserve(spans.size());
            for (const auto& [at, size] : spans) lines.emplace_back(bytes.data() + at, size);
            benchmark::DoNotOptimize(lines.data());
        },
        [&] { CopyBytes(bytes); }, HeapOf(state));
}

void BM_StudySplitLines(benchmark::State& state) {
    const auto study = Study(static_cast<int>(state.range(0)));
    t_liste_lignes reference;
    study->SaveStudyToStringList(reference, 0);
    const std::string bytes = tv::StringListText(reference);
    if (tv::SplitLines(bytes) != reference) state.SkipWithError("lines differ");
    reference = {};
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
        },
        HeapOf(state));
}

// The peer of the file loads: the file's bytes read into a new buffer.
void ReadBytes(const std::filesystem::path& file, std::size_t size) {
    std::string bytes(size, '\0');
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    benchmark::DoNotOptimize(bytes.data());
}

void BM_StudyLoadFile(benchmark::State& state) {
    const auto study = Study(static_cast<int>(state.range(0)));
    const auto file = tv::bench::TempBenchFile("tv_study_bench_load.twv");
    tv::SaveStudyFile(file, *study, 0);
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(file));
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    {
        t_TWVProject loaded;
        std::int32_t colour = 0;
        tv::LoadStudyFile(file, loaded, colour);  // a refused file raises, ending the run
        if (TextOf(loaded) != TextOf(*study)) state.SkipWithError("study differs");
    }
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            t_TWVProject loaded;
            std::int32_t colour = 0;
            tv::LoadStudyFile(file, loaded, colour);
            benchmark::DoNotOptimize(loaded.f_liste_profil.Count());
        },
        [&] { ReadBytes(file, size); }, HeapOf(state));
    std::filesystem::remove(file);
}

void BM_ReadStudyFiles(benchmark::State& state) {
    const auto study = Study(static_cast<int>(state.range(0)));
    const bool scrambled = state.range(2) != 0;
    const auto file =
        tv::bench::TempBenchFile(scrambled ? "tv_study_bench_read.twvk" : "tv_study_bench_read.twv");
    tv::SaveStudyFile(file, *study, 0);
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(file));
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    {
        const tv::ReadStudy read = tv::ReadStudyFiles(file, tv::StudyColours{});
        if (!read.error.empty() || read.endedEarly || TextOf(*read.working) != TextOf(*study) ||
            TextOf(*read.pristine) != TextOf(*study))
            state.SkipWithError("study differs");
    }
    // The studies read are destroyed between the timings.
    std::optional<tv::ReadStudy> kept;
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            kept.emplace(tv::ReadStudyFiles(file, tv::StudyColours{}));
            benchmark::DoNotOptimize(kept->working.get());
        },
        [&] { ReadBytes(file, size); }, HeapOf(state), [&] { kept.reset(); });
    std::filesystem::remove(file);
}

// The values the floor must give: every line that from_chars reads whole as
// a 64-bit integer ("-" and digits only), in order.
std::vector<std::int64_t> IntegerLinesOf(const std::string& p_text) {
    std::vector<std::int64_t> values;
    for (const std::string& line : tv::SplitLines(p_text)) {
        std::int64_t v = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), v);
        if (!line.empty() && error == std::errc() && end == line.data() + line.size()) values.push_back(v);
    }
    return values;
}

void BM_ReadStudyFloor(benchmark::State& state) {
    if (!tv::bench::AvxFloorAvailable()) {
        state.SkipWithError("the floor needs AVX2");
        return;
    }
    const auto study = Study(static_cast<int>(state.range(0)));
    const bool scrambled = state.range(2) != 0;
    const auto file =
        tv::bench::TempBenchFile(scrambled ? "tv_study_bench_floor.twvk" : "tv_study_bench_floor.twv");
    tv::SaveStudyFile(file, *study, 0);
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(file));
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    {
        const std::vector<std::int64_t> expected = IntegerLinesOf(tv::ReadStudyText(file));
        const tv::bench::FloorValues got = tv::bench::FloorIntegerLines(file, scrambled);
        if (got.count != expected.size() || !std::equal(expected.begin(), expected.end(), got.values.get()))
            state.SkipWithError("values differ");
        state.counters["numbers"] = static_cast<double>(expected.size());
    }
    std::optional<tv::bench::FloorValues> kept;
    tv::bench::RunAgainstPeer(
        state,
        [&] {
            kept.emplace(tv::bench::FloorIntegerLines(file, scrambled));
            benchmark::DoNotOptimize(kept->values.get());
        },
        [&] { ReadBytes(file, size); }, HeapOf(state), [&] { kept.reset(); });
    std::filesystem::remove(file);
}

void BM_StudySaveFile(benchmark::State& state) {
    const auto study = Study(static_cast<int>(state.range(0)));
    const auto file = tv::bench::TempBenchFile("tv_study_bench.twv");
    const auto peerFile = tv::bench::TempBenchFile("tv_study_bench_peer.twv");
    tv::SaveStudyFile(file, *study, 0);
    const std::string bytes = TextOf(*study);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    if (std::filesystem::file_size(file) != bytes.size()) state.SkipWithError("sizes differ");
    tv::bench::RunAgainstPeer(
        state, [&] { tv::SaveStudyFile(file, *study, 0); },
        [&] { tv::bench::WriteBytesToDisk(peerFile, bytes); }, HeapOf(state));
    std::filesystem::remove(file);
    std::filesystem::remove(peerFile);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int heap : {1, 0})
        for (const int profiles : {1'000, 10'000, 100'000}) b->Args({profiles, heap});
    b->ArgNames({"profiles", "cold"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

void ReadSizes(benchmark::internal::Benchmark* b) {
    for (const int scrambled : {1, 0})
        for (const int heap : {1, 0})
            for (const int profiles : {1'000, 10'000, 100'000}) b->Args({profiles, heap, scrambled});
    b->ArgNames({"profiles", "cold", "twvk"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ReadStudyFiles)->Apply(ReadSizes);
BENCHMARK(BM_ReadStudyFloor)->Apply(ReadSizes);
BENCHMARK(BM_StudySaveFile)->Apply(Sizes);
BENCHMARK(BM_StudyLoadFile)->Apply(Sizes);
BENCHMARK(BM_StudyLines)->Apply(Sizes);
BENCHMARK(BM_StudyLinesFloor)->Apply(Sizes);
BENCHMARK(BM_StudySplitLines)->Apply(Sizes);
