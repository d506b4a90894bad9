// Exchange writers of the 3D element model on large meshes: ASCII STL of
// 1,000,000 triangles and R12 DXF of 10,000 polylines of 100 points, in MB/s,
// against writing the same bytes with one fwrite (the disk and memory
// ceiling) and, when python3-stl is installed, numpy-stl's ASCII save of
// the same triangles.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/stream.h"
#include "scene3d/mesh_element.h"

namespace {

const std::filesystem::path kDossier = std::filesystem::temp_directory_path() / "tv_scene3d_writers_bench";

// A grid of 501 x 1001 nodes: 1,000,000 triangles, two per row.
t_3dFilaire& GrandMaillage() {
    static const std::unique_ptr<t_3dFilaire> m = [] {
        auto p = std::make_unique<t_3dFilaire>();
        t_3dFilaire& g = *p;
        g.Allouer_Normale({0, 0, 1});
        const int nx = 1001, ny = 501;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                g.Allouer_Noeud({i * 0.013f, j * 0.017f, 0.001f * float((i * j) % 97)});
        for (int j = 0; j + 1 < ny; ++j)
            for (int i = 0; i + 1 < nx; ++i) {
                const int a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
                const std::int32_t rangee[12] = {0, a, 0, b, 0, d, 0, a, 0, d, 0, c};
                g.Allouer_facette(rangee);
            }
        return p;
    }();
    return *m;
}

t_3dFilaire& Polylignes() {
    static const std::unique_ptr<t_3dFilaire> m = [] {
        auto p = std::make_unique<t_3dFilaire>();
        t_3dFilaire& g = *p;
        std::vector<std::int32_t> idx(100);
        for (int k = 0; k < 10000; ++k) {
            for (int i = 0; i < 100; ++i) idx[i] = g.Allouer_Noeud({k * 0.1f, i * 0.37f, -i * 0.01f});
            g.Allouer_maille(idx);
        }
        return p;
    }();
    return *m;
}

std::string Lire(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void FwriteUneFois(const std::string& octets, const std::filesystem::path& p) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(octets.data(), 1, octets.size(), f);
    std::fclose(f);
}

void BM_StlWrite(benchmark::State& state) {
    std::filesystem::create_directories(kDossier);
    t_3dFilaire& m = GrandMaillage();
    const auto chemin = kDossier / "grid.stl";
    for (auto _ : state) m.SaveFacettesToSTLFile(chemin.string());
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(chemin)));
}
BENCHMARK(BM_StlWrite)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_StlSameBytesFwrite(benchmark::State& state) {
    const std::string octets = Lire(kDossier / "grid.stl");
    for (auto _ : state) FwriteUneFois(octets, kDossier / "copy.stl");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(octets.size()));
}
BENCHMARK(BM_StlSameBytesFwrite)->Unit(benchmark::kMillisecond)->Iterations(2);

// numpy-stl reads our file once, then its ASCII save is timed inside Python.
void BM_StlNumpyStlAsciiSave(benchmark::State& state) {
    if (std::system("/usr/bin/python3 -c 'import stl' >/dev/null 2>&1") != 0) {
        state.SkipWithError("python3-stl not installed");
        return;
    }
    const auto script = kDossier / "save.py";
    {
        std::ofstream f(script);
        f << "import sys, time, warnings\nwarnings.simplefilter('ignore')\nfrom stl import mesh, Mode\n"
             "m = mesh.Mesh.from_file(sys.argv[1])\nt = time.perf_counter()\n"
             "m.save(sys.argv[2], mode=Mode.ASCII)\nopen(sys.argv[3], 'w').write(str(time.perf_counter() - "
             "t))\n";
    }
    const auto source = kDossier / "grid.stl", cible = kDossier / "numpy.stl", temps = kDossier / "t.txt";
    for (auto _ : state) {
        const std::string commande = "/usr/bin/python3 " + script.string() + " " + source.string() + " " +
                                     cible.string() + " " + temps.string();
        if (std::system(commande.c_str()) != 0) {
            state.SkipWithError("numpy-stl failed");
            return;
        }
        state.SetIterationTime(std::stod(Lire(temps)));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(cible)));
}
BENCHMARK(BM_StlNumpyStlAsciiSave)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_DxfR12Write(benchmark::State& state) {
    t_3dFilaire& m = Polylignes();
    std::int64_t taille = 0;
    for (auto _ : state) {
        tv::MemoryStream s;
        m.EcrireDXF3D(s, true);
        taille = s.Size();
        benchmark::DoNotOptimize(s.Bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * taille);
}
BENCHMARK(BM_DxfR12Write)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DxfR12SameBytesFwrite(benchmark::State& state) {
    tv::MemoryStream s;
    Polylignes().EcrireDXF3D(s, true);
    const std::string octets(s.Bytes().begin(), s.Bytes().end());
    for (auto _ : state) FwriteUneFois(octets, kDossier / "copy.dxf");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(octets.size()));
}
BENCHMARK(BM_DxfR12SameBytesFwrite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
