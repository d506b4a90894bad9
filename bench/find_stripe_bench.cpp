// "Find stripe" end to end on a 48 MP photograph (8000 x 6000) with a dark
// curved stripe over a 6,000-pixel chord: the filtered view made of tiles
// where the tracker walks, against the whole picture copied and filtered
// three times. The points of both are checked equal in the same run.
// Also the filter history on a 50 MP picture with ten filters applied: the
// counters show the bytes held against the 1 GiB budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "picking/bitmap_history.h"
#include "picking/find_stripe.h"
#include "picking/image_filters.h"

namespace {

constexpr int kW = 8000, kH = 6000;
constexpr double kX0 = 1000, kX1 = 7000;

double EdgeY(double x) {
    const double t = std::clamp((x - kX0) / (kX1 - kX0), 0.0, 1.0);
    return 3000 + 0.03 * (x - kX0) + 0.04 * (kX1 - kX0) * 4 * t * (1 - t);
}

const TBitmap32& Photograph() {
    static std::unique_ptr<TBitmap32> picture;
    if (!picture) {
        picture = std::make_unique<TBitmap32>(kW, kH);
        std::mt19937 rng(6);
        for (int x = 0; x < kW; ++x) {
            const double top = kH - EdgeY(x) + 0.5;
            for (int r = 0; r < kH; ++r) {
                const double cover =
                    std::clamp(std::min<double>(r + 1, top + 12) - std::max<double>(r, top), 0.0, 1.0);
                const double v =
                    (1 - cover) * (200 + 30.0 * x / kW) + cover * 40 + static_cast<int>(rng() % 7) - 3;
                const auto c = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
                picture->Pixel(x, r) = tv::MakeColor32(c, c, static_cast<std::uint8_t>(c / 2 + 60));
            }
        }
    }
    return *picture;
}

t_polygone_2d Picks() {
    t_polygone_2d p;
    for (double x : {kX0 + 3, 3900.0, kX1 - 3})
        p.Ajouter({static_cast<float>(x), static_cast<float>(EdgeY(x))});
    return p;
}

void BM_FindStripe48MP(benchmark::State& state) {
    const auto mode = state.range(0) == 0 ? tv::StripeFilterMode::Tiles : tv::StripeFilterMode::FullPicture;
    const TBitmap32& picture = Photograph();
    t_polygone_2d tiles = Picks(), whole = Picks();
    tv::FindStripeOnPicture(picture, true, tiles, tv::StripeFilterMode::Tiles);
    tv::FindStripeOnPicture(picture, true, whole, tv::StripeFilterMode::FullPicture);
    if (tiles.points() != whole.points() || tiles.Count() != 6) {
        state.SkipWithError("tiles and whole picture give different points");
        return;
    }
    for (auto _ : state) {
        t_polygone_2d poly = Picks();
        tv::FindStripeOnPicture(picture, true, poly, mode);
        benchmark::DoNotOptimize(poly.points().data());
    }
    state.SetLabel(state.range(0) == 0 ? "tiles" : "whole picture");
}

void BM_HistoryTenFilters50MP(benchmark::State& state) {
    const int w = 8165, h = 6124;  // 50 MP, 200 MB a copy
    const char* filters[] = {"BLUR", "LIGHTEN 10",   "MORE CONTRAST", "LIGHTEN -10",
                             "BLUR", "DETECT EDGES", "LIGHTEN 20",    "MZ",
                             "BLUR", "REPOUSSAGE"};
    std::size_t held = 0, peak = 0;
    int count = 0;
    for (auto _ : state) {
        TBitmap32 loaded(w, h, tv::MakeColor32(120, 130, 140));
        TBitmap32 current = loaded.Clone();
        tv::BitmapHistory history;
        history.PushBitmapHistoryAt(current, 0, "Load image: big.jpg");
        for (const char* f : filters) {
            tv::ApplyToolboxFilter(current, loaded, history,
                                   {tv::LinePickingFilterIndex(f), false, false, "0"});
            peak = std::max(peak, history.HeldBytes());
        }
        held = history.HeldBytes();
        count = history.Count();
    }
    state.counters["held MiB"] = static_cast<double>(held) / (1 << 20);
    state.counters["peak MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["entries"] = count;
    if (peak > tv::BitmapHistory::kDefaultByteBudget) state.SkipWithError("history above its budget");
}

}  // namespace

BENCHMARK(BM_FindStripe48MP)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HistoryTenFilters50MP)->Iterations(1)->Unit(benchmark::kMillisecond);
