// Reading and writing DXF files of polylines at three sizes a factor 10
// apart (about 0.6, 6 and 60 MB), each against the byte-copy limit in the
// same run: writing the same bytes with to_chars into one buffer and one
// fwrite, flushed to disk and renamed over the target as the program's save
// does, and reading the file with one fread and from_chars of every
// coordinate. Each prints the medians, their ratio and the peak memory of one
// run (resident set growth). python3-ezdxf reading and writing the largest
// file is measured too when it is installed.
// The files hold 10, 100 and 1000 polylines of 520 vertices (3D POLYLINE
// and VERTEX entities, coordinates in fixed notation with six decimals).
// Each side builds and frees its result in every run, the heap as the other
// side left it; the read's timing includes freeing the drawing, the
// limit's freeing its points.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "geometry/dxf_model.h"

namespace {

constexpr int kPoints = 520;

std::filesystem::path TempFile(const std::string& name) {
    return tv::bench::BenchFolder() / ("tv_dxf_bench_" + name + ".dxf");
}

// A drawing of the given number of polylines of 520 points, written once.
const t_fichierDxf2005& Drawing(int polylines) {
    static std::map<int, std::unique_ptr<t_fichierDxf2005>> drawings;
    auto& d = drawings[polylines];
    if (!d) {
        d = std::make_unique<t_fichierDxf2005>();
        for (int i = 0; i < polylines; ++i) {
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
        d->SaveToDXFFile(TempFile(std::to_string(polylines)).string(), false, 6, true);
    }
    return *d;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return 0;
}

// Megabytes the resident set grows to while f runs.
template <class F>
double PeakMegabytes(F&& f) {
    malloc_trim(0);
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // resets the high-water mark
    const long base = StatusKb("VmRSS:");
    f();
    return double(StatusKb("VmHWM:") - base) * 1024.0 / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void Append(std::string& out, const char* text) {
    out.append(text);
}

void AppendReal(std::string& out, float v) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, double(v), std::chars_format::fixed, 6);
    out.append(text, r.ptr);
    out.append("\r\n");
}

// The limit: the same bytes (the fixed head copied, the entities formatted
// with to_chars) in one reserved buffer, written with one fwrite and
// flushed to disk before the rename, the same durability as the save.
void WriteLimit(const t_fichierDxf2005& dxf, const std::string& head, const std::filesystem::path& file) {
    std::size_t points = 0;
    for (const auto& e : dxf.blocDefaut().elements()) points += e->f_listePoint->points().size();
    std::string out;
    out.reserve(head.size() + points * 110 + dxf.blocDefaut().elements().size() * 200);
    out.append(head);
    for (const auto& e : dxf.blocDefaut().elements()) {
        Append(out, "  0\r\nPOLYLINE\r\n  8\r\n");
        out.append(e->f_layer);
        Append(out,
               "\r\n100\r\nAcDb3dPolyline\r\n 62\r\n250\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n "
               "30\r\n0.0\r\n"
               " 70\r\n  8\r\n");
        for (const t_vect3& p : e->f_listePoint->points()) {
            Append(out, "  0\r\nVERTEX\r\n  8\r\n");
            out.append(e->f_layer);
            Append(out, "\r\n100\r\nAcDb3dPolylineVertex\r\n 10\r\n");
            AppendReal(out, p[0]);
            Append(out, " 20\r\n");
            AppendReal(out, p[1]);
            Append(out, " 30\r\n");
            AppendReal(out, p[2]);
        }
        Append(out, "  0\r\nSEQEND\r\n");
    }
    Append(out, "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    const std::filesystem::path temporary = file.string() + ".tmp";
    tv::bench::WriteBytesToDisk(temporary, out);
    std::filesystem::rename(temporary, file);
}

// The limit: one fread into a buffer not cleared first (as the reader's),
// then from_chars of every vertex coordinate.
std::vector<t_vect3> ReadLimit(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    const std::size_t size = std::filesystem::file_size(file);
    const auto bytes = std::make_unique_for_overwrite<char[]>(size);
    const std::size_t got = std::fread(bytes.get(), 1, size, f);
    std::fclose(f);
    std::vector<t_vect3> points;
    const char* p = bytes.get();
    const char* end = p + got;
    const auto line = [&](const char*& a, const char*& b) {
        a = p;
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        b = nl ? nl : end;
        p = nl ? nl + 1 : end;
        if (b > a && b[-1] == '\r') --b;
    };
    bool vertex = false;
    t_vect3 point{};
    while (p < end) {
        const char *ca, *cb, *va, *vb;
        line(ca, cb);
        line(va, vb);
        while (ca < cb && *ca == ' ') ++ca;
        int code = -1;
        std::from_chars(ca, cb, code);
        if (code == 0) {
            if (vertex) points.push_back(point);
            vertex = std::string_view(va, static_cast<std::size_t>(vb - va)) == "VERTEX";
            point = {};
        } else if (vertex && (code == 10 || code == 20 || code == 30)) {
            std::from_chars(va, vb, point[code / 10 - 1]);
        }
    }
    return points;
}

void DxfWriteVsLimit(benchmark::State& state) {
    const int polylines = static_cast<int>(state.range(0));
    const t_fichierDxf2005& dxf = Drawing(polylines);
    const auto ours = TempFile("write_" + std::to_string(polylines));
    const auto limit = TempFile("write_limit_" + std::to_string(polylines));
    const std::string reference = ReadAll(TempFile(std::to_string(polylines)));
    const std::string head = reference.substr(0, reference.find("ENTITIES\r\n") + 10);
    std::vector<double> ourTimes, limitTimes;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dxf.SaveToDXFFile(ours.string(), false, 6, true);
        const auto t1 = std::chrono::steady_clock::now();
        WriteLimit(dxf, head, limit);
        const auto t2 = std::chrono::steady_clock::now();
        ourTimes.push_back(Seconds(t0, t1));
        limitTimes.push_back(Seconds(t1, t2));
        state.SetIterationTime(Seconds(t0, t1));
    }
    if (ReadAll(ours) != ReadAll(limit)) state.SkipWithError("the limit wrote other bytes");
    const double file = double(std::filesystem::file_size(ours)) / 1e6;
    const double peak = PeakMegabytes([&] { dxf.SaveToDXFFile(ours.string(), false, 6, true); });
    const double limitPeak = PeakMegabytes([&] { WriteLimit(dxf, head, limit); });
    state.counters["file_MB"] = file;
    state.counters["ours_ms"] = Median(ourTimes) * 1e3;
    state.counters["limit_ms"] = Median(limitTimes) * 1e3;
    state.counters["time_ratio"] = Median(ourTimes) / Median(limitTimes);
    state.counters["peak_MB"] = peak;
    state.counters["limit_peak_MB"] = limitPeak;
    state.counters["peak_per_file"] = peak / file;
    std::filesystem::remove(ours);
    std::filesystem::remove(limit);
}
BENCHMARK(DxfWriteVsLimit)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

void DxfReadVsLimit(benchmark::State& state) {
    const int polylines = static_cast<int>(state.range(0));
    Drawing(polylines);
    const auto file = TempFile(std::to_string(polylines));
    std::vector<double> ourTimes, limitTimes;
    std::size_t ourPoints = 0, limitPoints = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            t_fichierDxf2005 dxf;
            dxf.LireDXFFromFile(file.string());
            ourPoints = 0;
            for (const auto& e : dxf.blocDefaut().elements()) ourPoints += e->f_listePoint->points().size();
        }
        const auto t1 = std::chrono::steady_clock::now();
        limitPoints = ReadLimit(file).size();
        const auto t2 = std::chrono::steady_clock::now();
        ourTimes.push_back(Seconds(t0, t1));
        limitTimes.push_back(Seconds(t1, t2));
        state.SetIterationTime(Seconds(t0, t1));
    }
    if (ourPoints != limitPoints || ourPoints != std::size_t(polylines) * kPoints)
        state.SkipWithError("different points read");
    const double megabytes = double(std::filesystem::file_size(file)) / 1e6;
    const double peak = PeakMegabytes([&] {
        t_fichierDxf2005 dxf;
        dxf.LireDXFFromFile(file.string());
    });
    const double limitPeak = PeakMegabytes([&] { benchmark::DoNotOptimize(ReadLimit(file)); });
    state.counters["file_MB"] = megabytes;
    state.counters["ours_ms"] = Median(ourTimes) * 1e3;
    state.counters["limit_ms"] = Median(limitTimes) * 1e3;
    state.counters["time_ratio"] = Median(ourTimes) / Median(limitTimes);
    state.counters["peak_MB"] = peak;
    state.counters["limit_peak_MB"] = limitPeak;
    state.counters["peak_ratio"] = peak / limitPeak;
}
// More pairs of runs for the smaller files, whose times are short and
// spread more.
BENCHMARK(DxfReadVsLimit)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(61);
BENCHMARK(DxfReadVsLimit)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(DxfReadVsLimit)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// ezdxf reading the largest file, then writing what it read; the seconds of
// each are measured inside python and reported as MB/s counters.
void EzdxfReadWrite(benchmark::State& state) {
    Drawing(1000);
    const auto file = TempFile("1000");
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
        state.SkipWithError("python3-ezdxf not installed");
        return;
    }
    const auto times = tv::bench::BenchFolder() / "tv_dxf_bench_ezdxf.txt";
    const std::string cmd =
        "/usr/bin/python3 -c \"import ezdxf,sys,time; t=time.perf_counter(); d=ezdxf.readfile(sys.argv[1]); "
        "r=time.perf_counter()-t; t=time.perf_counter(); d.saveas(sys.argv[1]+'.ez'); "
        "w=time.perf_counter()-t; "
        "open(sys.argv[2],'w').write('%f %f' % (r, w))\" " +
        file.string() + " " + times.string();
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
    state.counters["read_MB_per_s"] = double(std::filesystem::file_size(file)) / 1e6 / readSeconds;
    state.counters["write_MB_per_s"] =
        double(std::filesystem::file_size(file.string() + ".ez")) / 1e6 / writeSeconds;
    std::filesystem::remove(file.string() + ".ez");
}
BENCHMARK(EzdxfReadWrite)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
