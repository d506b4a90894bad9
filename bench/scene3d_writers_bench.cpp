// Exchange writers of the 3D element model on large meshes:
//   ASCII STL of 1,000,000 triangles and R12 DXF of 10,000 polylines of 100
//   points, in MB/s, against writing the same bytes with one fwrite (the
//   disk and memory ceiling) and, when python3-stl is installed, numpy-stl's
//   ASCII save of the same triangles.
//   PLY of a grid mesh at 10,000, 100,000 and 1,000,000 triangles against
//   its floor: the same numbers formatted with std::to_chars into one
//   buffer, written with one fwrite and flushed to disk (the save is atomic
//   and durable).
//   R12 DXF of a composite tree at 100,000 and 1,000,000 vertices against
//   its floor: the same text formatted with std::to_chars (the same frames
//   applied to the nodes) into one buffer and written once; our writer
//   writes into a file stream. Neither side flushes to disk.
// The ratio runs report ours/floor per run (bench_ratio.h), both sides on
// the same scene, with the heap as the previous side left it (0) or handed
// back to the system before each side (1); the outputs are checked equal
// once per size.

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/bench_files.h"
#include "bench/bench_ratio.h"
#include "foundation/mat44.h"
#include "foundation/stream.h"
#include "scene3d/composite_element.h"
#include "scene3d/mesh_element.h"

namespace {

const std::filesystem::path kFolder = tv::bench::BenchFolder() / "tv_scene3d_writers_bench";

// A grid of 501 x 1001 nodes: 1,000,000 triangles, two per row.
t_3dFilaire& LargeMesh() {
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
                const std::int32_t row[12] = {0, a, 0, b, 0, d, 0, a, 0, d, 0, c};
                g.Allouer_facette(row);
            }
        return p;
    }();
    return *m;
}

t_3dFilaire& Polylines() {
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

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void FwriteOnce(const std::string& bytes, const std::filesystem::path& p) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void BM_StlWrite(benchmark::State& state) {
    std::filesystem::create_directories(kFolder);
    t_3dFilaire& m = LargeMesh();
    const auto route = kFolder / "grid.stl";
    for (auto _ : state) m.SaveFacettesToSTLFile(route.string());
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(route)));
}
BENCHMARK(BM_StlWrite)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_StlSameBytesFwrite(benchmark::State& state) {
    const std::string bytes = ReadFile(kFolder / "grid.stl");
    for (auto _ : state) FwriteOnce(bytes, kFolder / "copy.stl");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_StlSameBytesFwrite)->Unit(benchmark::kMillisecond)->Iterations(2);

// numpy-stl reads our file once, then its ASCII save is timed inside Python.
void BM_StlNumpyStlAsciiSave(benchmark::State& state) {
    if (std::system("/usr/bin/python3 -c 'import stl' >/dev/null 2>&1") != 0) {
        state.SkipWithError("python3-stl not installed");
        return;
    }
    const auto script = kFolder / "save.py";
    {
        std::ofstream f(script);
        f << "import sys, time, warnings\nwarnings.simplefilter('ignore')\nfrom stl import mesh, Mode\n"
             "m = mesh.Mesh.from_file(sys.argv[1])\nt = time.perf_counter()\n"
             "m.save(sys.argv[2], mode=Mode.ASCII)\nopen(sys.argv[3], 'w').write(str(time.perf_counter() - "
             "t))\n";
    }
    const auto source = kFolder / "grid.stl", cible = kFolder / "numpy.stl", time = kFolder / "t.txt";
    for (auto _ : state) {
        const std::string command = "/usr/bin/python3 " + script.string() + " " + source.string() + " " +
                                    cible.string() + " " + time.string();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("numpy-stl failed");
            return;
        }
        state.SetIterationTime(std::stod(ReadFile(time)));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(cible)));
}
BENCHMARK(BM_StlNumpyStlAsciiSave)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_DxfR12Write(benchmark::State& state) {
    t_3dFilaire& m = Polylines();
    std::int64_t span = 0;
    for (auto _ : state) {
        tv::MemoryStream s;
        m.EcrireDXF3D(s, true);
        span = s.Size();
        benchmark::DoNotOptimize(s.Bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * span);
}
BENCHMARK(BM_DxfR12Write)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DxfR12SameBytesFwrite(benchmark::State& state) {
    tv::MemoryStream s;
    Polylines().EcrireDXF3D(s, true);
    const std::string bytes(s.Bytes().begin(), s.Bytes().end());
    for (auto _ : state) FwriteOnce(bytes, kFolder / "copy.dxf");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DxfR12SameBytesFwrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- PLY against its floor ----

// A grid of nx x ny nodes with two triangles per cell, one facet row per
// cell; the node values have fractional parts of every length.
std::unique_ptr<t_3dFilaire> Grid(int nx, int ny) {
    auto g = std::make_unique<t_3dFilaire>();
    g->Allouer_Normale({0, 0, 1});
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            g->Allouer_Noeud({i * 0.013f - 3.0f, j * 0.017f, 0.001f * float((i * j) % 97)});
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            const int a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
            const std::int32_t row[12] = {0, a, 0, b, 0, d, 0, a, 0, d, 0, c};
            g->Allouer_facette(row);
        }
    return g;
}

// The grids of 10,000, 100,000 and 1,000,000 triangles.
t_3dFilaire& TriangleGrid(std::int64_t triangles) {
    static std::unique_ptr<t_3dFilaire> grilles[3];
    const int k = triangles == 10'000 ? 0 : triangles == 100'000 ? 1 : 2;
    if (!grilles[k]) {
        static constexpr int kSides[3][2] = {{101, 51}, {251, 201}, {1001, 501}};
        grilles[k] = Grid(kSides[k][0], kSides[k][1]);
    }
    return *grilles[k];
}

template <class T>
void AddNumber(std::string& out, T value) {
    char text[64];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void AddPlyReal(std::string& out, float value) {
    char text[400];
    const double v = value == 0.0f ? 0.0 : double(value);
    out.append(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 8).ptr);
}

// The floor: the header, then every node and triangle formatted with
// to_chars into one reserved buffer, one fwrite, fsync.
void PlyFloor(t_3dFilaire& m, const std::filesystem::path& p) {
    const std::vector<t_vect3>& nodes = m.Noeuds().points();
    t_Mat_entiers& facettes = m.facettes();
    std::size_t triangles = 0;
    for (int i = 0; i < facettes.Count(); ++i)
        triangles += static_cast<std::size_t>(facettes.GET_count(i) / 6);
    std::string out;
    out.reserve(nodes.size() * 48 + triangles * 40 + 400);
    out += "ply\r\nformat ascii 1.0\r\ncomment generated by Tervane\r\nelement vertex ";
    AddNumber(out, nodes.size());
    out += "\r\nproperty float x\r\nproperty float y\r\nproperty float z\r\nelement face ";
    AddNumber(out, triangles);
    out +=
        "\r\nproperty list uchar int vertex_indices\r\nelement edge 0\r\nproperty int vertex1\r\n"
        "property int vertex2\r\nend_header\r\n";
    for (const t_vect3& v : nodes) {
        AddPlyReal(out, v[0]);
        out += ' ';
        AddPlyReal(out, v[1]);
        out += ' ';
        AddPlyReal(out, v[2]);
        out += "\r\n";
    }
    for (int i = 0; i < facettes.Count(); ++i) {
        const t_liste_entiers& row = *facettes.Get_liste(i);
        for (int t = 0; t + 5 < row.Count(); t += 6) {
            out += "3 ";
            AddNumber(out, row.get_valeur(t + 1));
            out += ' ';
            AddNumber(out, row.get_valeur(t + 3));
            out += ' ';
            AddNumber(out, row.get_valeur(t + 5));
            out += "\r\n";
        }
    }
    tv::bench::WriteBytesToDisk(p, out);
}

void BM_PlyWriteVsFloor(benchmark::State& state) {
    std::filesystem::create_directories(kFolder);
    t_3dFilaire& m = TriangleGrid(state.range(0));
    const auto ours = kFolder / "grid.ply", floor = kFolder / "floor.ply";
    m.SaveFacettesToPlyFile(ours.string());
    PlyFloor(m, floor);
    if (ReadFile(ours) != ReadFile(floor)) {
        state.SkipWithError("the floor wrote other bytes");
        return;
    }
    state.counters["MB"] = double(std::filesystem::file_size(ours)) / 1e6;
    tv::bench::RunAgainstPeer(
        state, [&] { m.SaveFacettesToPlyFile(ours.string()); }, [&] { PlyFloor(m, floor); },
        state.range(1) ? tv::bench::Heap::Cold : tv::bench::Heap::AsLeft);
    std::filesystem::remove(ours);
    std::filesystem::remove(floor);
}
BENCHMARK(BM_PlyWriteVsFloor)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"triangles", "cold_heap"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- R12 DXF of a composite against its floor ----

// A root composite placed by a translation holds ten meshes, the odd ones
// placed by a rotation, each of polylines of 100 vertices: 100 or 1,000
// polylines per mesh for 100,000 or 1,000,000 vertices.
struct ScenePolylines {
    t_elt3d_complexe racine;
    std::vector<t_3dFilaire*> meshList;
};

ScenePolylines& VertexScene(std::int64_t vertices) {
    static std::unique_ptr<ScenePolylines> scenes[2];
    const int k = vertices == 100'000 ? 0 : 1;
    if (!scenes[k]) {
        auto s = std::make_unique<ScenePolylines>();
        t_mat44 translation;
        mat44_translation({10.0f, -2.5f, 0.75f}, translation);
        s->racine.set_position(translation);
        const int polylines = static_cast<int>(vertices / 1000);
        std::vector<std::int32_t> idx(100);
        for (int e = 0; e < 10; ++e) {
            auto* m = new t_3dFilaire();
            if (e % 2) {
                t_mat44 rotation;
                mat44_rotation_axe({0.0f, 0.6f, 0.8f}, rotation, 0.1f * float(e));
                m->set_position(rotation);
            }
            for (int k2 = 0; k2 < polylines; ++k2) {
                for (int i = 0; i < 100; ++i)
                    idx[i] = m->Allouer_Noeud({k2 * 0.1f + e, i * 0.37f - 18.0f, -i * 0.01f * float(k2 % 7)});
                m->Allouer_maille(idx);
            }
            s->racine.ajouter_element(m);
            s->meshList.push_back(m);
        }
        scenes[k] = std::move(s);
    }
    return *scenes[k];
}

void AddF10_6(std::string& out, float value) {
    char text[400];
    const double v = value == 0.0f ? 0.0 : double(value);
    const auto n = static_cast<std::size_t>(
        std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6).ptr - text);
    if (n < 10) out.append(10 - n, ' ');
    out.append(text, n);
}

// The floor: the fixed header, then every polyline's placed vertices
// formatted with to_chars into one reserved buffer, one fwrite.
void DxfR12Floor(ScenePolylines& s, const std::filesystem::path& p) {
    std::size_t vertices = 0, polylines = 0;
    for (t_3dFilaire* m : s.meshList) {
        polylines += static_cast<std::size_t>(m->Mailles().Count());
        vertices += m->Noeuds().points().size();
    }
    std::string out;
    out.reserve(vertices * 96 + polylines * 120 + 1024);
    out += "  0\r\nSECTION\r\n  2\r\nHEADER\r\n";
    for (const char* nom : {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"}) {
        const char* v = nom[4] == 'M' && nom[5] == 'I' ? "-100.000000" : "100.000000";
        out += "  9\r\n";
        out += nom;
        for (const char* code : {"\r\n 10\r\n", "\r\n 20\r\n", "\r\n 30\r\n"}) {
            out += code;
            out += v;
        }
        out += "\r\n";
    }
    out += "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    t_mat44 racine;
    mat44_multiplier(mat44_identite, s.racine.position(), racine);
    for (t_3dFilaire* m : s.meshList) {
        t_mat44 M;
        mat44_multiplier(racine, m->position(), M);
        const std::vector<t_vect3>& nodes = m->Noeuds().points();
        t_Mat_entiers& meshes = m->Mailles();
        for (int i = 0; i < meshes.Count(); ++i) {
            const t_liste_entiers& row = *meshes.Get_liste(i);
            if (row.Count() == 0) continue;
            out +=
                "  0\r\nPOLYLINE\r\n  8\r\n0\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n "
                "70\r\n     8\r\n";
            for (const std::int32_t n : row) {
                t_vect3 q;
                mat44_transformer_point(M, nodes[static_cast<std::size_t>(n)], q);
                out += "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n";
                AddF10_6(out, q[0]);
                out += "\r\n 20\r\n";
                AddF10_6(out, q[1]);
                out += "\r\n 30\r\n";
                AddF10_6(out, q[2]);
                out += "\r\n 70\r\n32\r\n";
            }
            out += "  0\r\nSEQEND\r\n";
        }
    }
    out += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    FwriteOnce(out, p);
}

void DxfR12Composite(ScenePolylines& s, const std::filesystem::path& p) {
    tv::FileStream f(p, tv::FileMode::Create);
    s.racine.EcrireDXF3D(f, true);
    f.Close();
}

void BM_DxfR12CompositeVsFloor(benchmark::State& state) {
    std::filesystem::create_directories(kFolder);
    ScenePolylines& s = VertexScene(state.range(0));
    const auto ours = kFolder / "scene.dxf", floor = kFolder / "floor.dxf";
    DxfR12Composite(s, ours);
    DxfR12Floor(s, floor);
    if (ReadFile(ours) != ReadFile(floor)) {
        state.SkipWithError("the floor wrote other bytes");
        return;
    }
    state.counters["MB"] = double(std::filesystem::file_size(ours)) / 1e6;
    tv::bench::RunAgainstPeer(
        state, [&] { DxfR12Composite(s, ours); }, [&] { DxfR12Floor(s, floor); },
        state.range(1) ? tv::bench::Heap::Cold : tv::bench::Heap::AsLeft);
    std::filesystem::remove(ours);
    std::filesystem::remove(floor);
}
BENCHMARK(BM_DxfR12CompositeVsFloor)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"vertices", "cold_heap"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
