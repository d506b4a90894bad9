// A render trace of the picture view over a 6000 x 4000 photograph in a
// 1920 x 1080 control: 50 wheel zooms in about a point, then 200 pan steps
// (each pan rendered, as one paint per mouse move would). Reports the
// per-frame median and 95th percentile, the median of the first and last ten
// zoom frames (per-frame time must not grow with zoom) and how often the
// photograph was converted (must be 0 or 1, never per render).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "view/graphic_editor_model.h"

namespace {

std::shared_ptr<const tv::Bitmap32> Photograph() {
    static std::shared_ptr<const tv::Bitmap32> photo = [] {
        auto b = std::make_shared<tv::Bitmap32>(6000, 4000);
        for (int y = 0; y < 4000; ++y) {
            auto* row = b->Row(y);
            for (int x = 0; x < 6000; ++x)
                row[x] = tv::MakeColor32(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                         static_cast<uint8_t>(x ^ y));
        }
        return b;
    }();
    return photo;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ZoomPanTrace(benchmark::State& state) {
    std::vector<double> frames, firstZooms, lastZooms;
    int conversions = 0;
    for (auto _ : state) {
        tv::GraphicEditorModel view;
        view.SetRepereRelatif(false);
        view.SetMarge(0);
        view.SetDessinerLaGrille(false);
        view.SetFixedRanges(true);
        view.minXminY = {0, 0};
        view.maxXmaxY = {6000, 4000};
        view.UseBitmapFond = true;
        view.SetBitmapFond(Photograph());
        view.RedimensionnerVue(1920, 1080);
        const auto timed = [&](auto&& step) {
            const auto t0 = std::chrono::steady_clock::now();
            step();
            view.RenderIfPending();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        for (int i = 0; i < 50; ++i) {
            const double ms = timed([&] { view.ZoomIn(1000, 500, true, 0.001f); });
            frames.push_back(ms);
            if (i < 10) firstZooms.push_back(ms);
            if (i >= 40) lastZooms.push_back(ms);
        }
        for (int i = 0; i < 200; ++i) frames.push_back(timed([&] { view.DeplacerVue(i % 2 ? 7 : -5, 3); }));
        conversions = view.BitmapFond().Conversions();
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = Median(frames);
    state.counters["p95_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() * 95 / 100];
    state.counters["first10_zoom_ms"] = Median(firstZooms);
    state.counters["last10_zoom_ms"] = Median(lastZooms);
    state.counters["conversions"] = conversions;
}
BENCHMARK(BM_ZoomPanTrace)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
