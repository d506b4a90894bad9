// A situation CSV file of 50 MB beside a photograph, as a logger writes it
// (CR LF lines): the header and the time, the telltale channels, then the
// recorded lines of 200 sensors over and over, with telltale values and
// smart-batten rows among them.
//   PhotographLoad: the data files of the photograph read (the CSV file's
//     parameters, mast rotation and tack, and the situation file it names),
//     as loading the photograph does;
//   Situation: the CSV file read into a situation with all its entries, as
//     the JSON export does.
// Peer: the file's bytes read whole, once (what any reader pays at least).
// "peak_MB" is how far the resident memory rose while ours ran once more in
// a child process of its own; "peak_without_MB" the same with no CSV file
// beside the photograph (PhotographLoad only); "peak_per_file_size" is the
// difference over the file's size: what the file costs in memory, in file
// sizes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_ratio.h"
#include "bench/peak_memory.h"
#include "picking/photograph_data_files.h"
#include "picking/situation.h"
#include "picking/situation_csv_reader.h"
#include "platform/file_bytes.h"

namespace {

constexpr std::size_t kFileBytes = std::size_t{50} << 20;

std::string LoggerCsv() {
    std::string csv = "Name,Value\r\ntime,13/03/2025 14:22:05.0\r\n";
    for (int k = 1; k <= 8; ++k) csv += "TELLTALE" + std::to_string(k) + ",0\r\n";
    char line[64];
    for (long n = 0; csv.size() < kFileBytes; ++n) {
        const int sensor = static_cast<int>(n % 200);
        if (n % 10 == 9) {
            std::snprintf(line, sizeof line, "TELLTALE%d,%ld.%ld\r\n", sensor % 8 + 1, n % 3, n % 10);
        } else if (n % 97 == 0) {
            std::snprintf(line, sizeof line, "MainsailCamber%dPort,%ld.%ld\r\n", 25 * (sensor % 4 + 1),
                          n % 12, n % 10);
        } else if (n % 53 == 0) {
            std::snprintf(line, sizeof line, "Status%d,OK\r\n", sensor);
        } else {
            std::snprintf(line, sizeof line, "Sensor%03d,%ld.%03ld\r\n", sensor, (n * 7) % 400, n % 1000);
        }
        csv += line;
    }
    return csv;
}

// A photograph with the CSV file beside it, and one without.
struct Folders {
    std::filesystem::path with = tv::bench::BenchFolder() / "with_csv";
    std::filesystem::path without = tv::bench::BenchFolder() / "without_csv";
    std::size_t csvBytes = 0;
    Folders() {
        for (const auto& folder : {with, without}) {
            std::filesystem::create_directories(folder);
            tv::bench::WriteBytesToDisk(folder / "MAINPORT_1.jpg", "jpeg");
        }
        const std::string csv = LoggerCsv();
        csvBytes = csv.size();
        tv::bench::WriteBytesToDisk(with / "log.csv", csv);
    }
};

const Folders& TheFolders() {
    static const Folders folders;
    return folders;
}

const std::vector<std::string> kGlobalParameters = {"TWS", "TWA", "BS", "Sensor007", "Sensor150"};

void LoadPhotograph(const std::filesystem::path& folder) {
    tv::StudyParameters study;
    const tv::PhotographDataFiles files =
        tv::LoadPhotographDataFiles((folder / "MAINPORT_1.jpg").string(), kGlobalParameters, study);
    benchmark::DoNotOptimize(files.recorded.size());
    benchmark::DoNotOptimize(study.values.size());
}

void LoadSituation(const std::filesystem::path& folder) {
    t_TWVSituation situation;
    tv::LoadDataFromCSVFile(situation, (folder / "log.csv").string());
    benchmark::DoNotOptimize(situation.EntryCount());
}

void ReadBytes(const std::filesystem::path& folder) {
    benchmark::DoNotOptimize(tv::ReadFileBytes(folder / "log.csv").size());
}

void Report(benchmark::State& state, double peakWith, double peakWithout) {
    const double fileMB = static_cast<double>(TheFolders().csvBytes) / double(1 << 20);
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = peakWith;
    state.counters["peak_per_file_size"] = (peakWith - peakWithout) / fileMB;
}

void BM_SituationCsvPhotographLoad(benchmark::State& state) {
    const Folders& f = TheFolders();
    tv::bench::RunAgainstPeer(
        state, [&] { LoadPhotograph(f.with); }, [&] { ReadBytes(f.with); }, tv::bench::Heap::Cold);
    const double without = tv::bench::PeakRiseInChildMegabytes([&] { LoadPhotograph(f.without); });
    state.counters["peak_without_MB"] = without;
    Report(state, tv::bench::PeakRiseInChildMegabytes([&] { LoadPhotograph(f.with); }), without);
}
BENCHMARK(BM_SituationCsvPhotographLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SituationCsvSituation(benchmark::State& state) {
    const Folders& f = TheFolders();
    tv::bench::RunAgainstPeer(
        state, [&] { LoadSituation(f.with); }, [&] { ReadBytes(f.with); }, tv::bench::Heap::Cold);
    Report(state, tv::bench::PeakRiseInChildMegabytes([&] { LoadSituation(f.with); }), 0.0);
}
BENCHMARK(BM_SituationCsvSituation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
