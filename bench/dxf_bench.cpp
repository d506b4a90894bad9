// Reading and writing a DXF file of polylines of about 50 MB, against
// python3-ezdxf reading and writing the same file in the same run (when it is
// installed): megabytes per second of DXF text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/list_text_output.h"
#include "geometry/dxf_model.h"

namespace {

constexpr int kPolylines = 1000;
constexpr int kPoints = 520;

std::filesystem::path BenchFile() {
    return std::filesystem::temp_directory_path() / "tv_dxf_bench_polylines.dxf";
}

const t_fichierDxf2005& Drawing() {
    static const auto* dxf = [] {
        auto* d = new t_fichierDxf2005;
        for (int i = 0; i < kPolylines; ++i) {
            auto e = std::make_unique<t_elementDxf2005>();
            e->f_fonction = F_POLYLINE2005;
            e->f_layer = "stripe" + std::to_string(i % 7);
            e->f_listePoint = std::make_unique<t_liste_vect3>();
            e->f_listePoint->reserver(kPoints);
            for (int k = 0; k < kPoints; ++k)
                e->f_listePoint->ajouter(
                    {float(k) * 0.37f, float(i) + std::sin(float(k) * 0.01f), float(k % 17) * 1.25f});
            d->blocDefaut().ajouter(std::move(e));
        }
        d->SaveToDXFFile(BenchFile().string(), false, 6, true);
        return d;
    }();
    return *dxf;
}

double FileMegabytes() {
    return double(std::filesystem::file_size(BenchFile())) / 1e6;
}

void DxfWrite(benchmark::State& state) {
    const t_fichierDxf2005& dxf = Drawing();
    const auto out = std::filesystem::temp_directory_path() / "tv_dxf_bench_out.dxf";
    for (auto _ : state) dxf.SaveToDXFFile(out.string(), false, 6, true);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(out)));
    std::filesystem::remove(out);
}
BENCHMARK(DxfWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void DxfRead(benchmark::State& state) {
    Drawing();
    for (auto _ : state) {
        t_fichierDxf2005 dxf;
        benchmark::DoNotOptimize(dxf.LireDXFFromFile(BenchFile().string()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(FileMegabytes() * 1e6));
}
BENCHMARK(DxfRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// ezdxf reading the file, then writing what it read; the seconds of each
// are measured inside python and reported as MB/s counters.
void EzdxfReadWrite(benchmark::State& state) {
    Drawing();
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
        state.SkipWithError("python3-ezdxf not installed");
        return;
    }
    const auto times = std::filesystem::temp_directory_path() / "tv_dxf_bench_ezdxf.txt";
    const std::string cmd =
        "/usr/bin/python3 -c \"import ezdxf,sys,time; t=time.perf_counter(); d=ezdxf.readfile(sys.argv[1]); "
        "r=time.perf_counter()-t; t=time.perf_counter(); d.saveas(sys.argv[1]+'.ez'); "
        "w=time.perf_counter()-t; "
        "open(sys.argv[2],'w').write('%f %f' % (r, w))\" " +
        BenchFile().string() + " " + times.string();
    double readSeconds = 0, writeSeconds = 0;
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("ezdxf failed");
            return;
        }
        std::FILE* f = std::fopen(times.string().c_str(), "r");
        if (!f || std::fscanf(f, "%lf %lf", &readSeconds, &writeSeconds) != 2)
            state.SkipWithError("no times");
        if (f) std::fclose(f);
    }
    state.counters["read_MB_per_s"] = FileMegabytes() / readSeconds;
    state.counters["write_MB_per_s"] =
        double(std::filesystem::file_size(BenchFile().string() + ".ez")) / 1e6 / writeSeconds;
    std::filesystem::remove(BenchFile().string() + ".ez");
}
BENCHMARK(EzdxfReadWrite)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
