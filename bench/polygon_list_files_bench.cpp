// DXF export of 1,000 polylines of 1,000 points and XYZ reading of the same
// polylines: bytes per second of text produced or parsed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/polygon_list_dxf.h"
#include "geometry/polygon_list_tecplot_xyz.h"

namespace {

constexpr int kPolys = 1000;
constexpr int kPoints = 1000;

void DxfExport(benchmark::State& state) {
    t_liste_polygone_3d list;
    // 1,000 polylines of 1,000 points, built once. y is the polyline index plus sin(k), and z
    // cycles through 17 levels from 0 to 20.
    for (int i = 0; i < kPolys; ++i) {
        auto p = std::make_unique<t_polygone_3d>();
        p->reserver(kPoints);
        for (int k = 0; k < kPoints; ++k)
            p->ajouter(t_vect3{float(k) * 0.37f, float(i) + std::sin(float(k)), float(k % 17) * 1.25f});
        list.Ajouter(std::move(p));
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const std::string text = tv::DxfText3D(list, true, "test", true, nullptr, 6, nullptr);
        // Bytes are summed over all iterations, so SetBytesProcessed over the total time gives the
        // export rate.
        bytes += static_cast<std::int64_t>(text.size());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(DxfExport)->Unit(benchmark::kMillisecond);

void XyzRead(benchmark::State& state) {
    std::string text;
    // Each line is "x\ty\t0.0\r\n", where std::to_string writes six decimals (k = 1 gives
    // "0.370000"). Two extra CRLFs after each block leave empty lines between the 1,000 blocks.
    for (int i = 0; i < kPolys; ++i) {
        for (int k = 0; k < kPoints; ++k)
            text += std::to_string(float(k) * 0.37f) + "\t" + std::to_string(float(i) + std::sin(float(k))) +
                    "\t0.0\r\n";
        text += "\r\n\r\n";
    }
    for (auto _ : state) {
        // A new list in each iteration, so every parse starts from empty.
        t_liste_polygone_2d list;
        benchmark::DoNotOptimize(tv::ReadXYZText(list, text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(XyzRead)->Unit(benchmark::kMillisecond);

}  // namespace
