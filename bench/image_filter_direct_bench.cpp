// A kernel with one non-zero coefficient ("LIGHTEN*2 (CONV)": the centre 2,
// not normalised) against OpenCV's convertTo with the same factor, which
// saturates each channel the same way, at three sizes a factor 10 apart
// (0.48, 4.8 and 48 MP). The outputs are checked equal byte for byte. Built
// when OpenCV's core module is installed (Debian libopencv-core-dev).
#ifdef TV_HAVE_OPENCV
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <cstring>
#include <random>

#include "bench/bench_ratio.h"
#include "picking/image_filters.h"

namespace {

TBitmap32 Photograph(int width, int height) {
    TBitmap32 b(width, height);
    std::mt19937 rng(7);
    for (int y = 0; y < height; ++y) {
        TColor32* row = b.Row(y);
        for (int x = 0; x < width; ++x) {
            const unsigned n = rng();
            row[x] = tv::MakeColor32(static_cast<std::uint8_t>((x / 16 + (n & 15)) & 0xFF),
                                     static_cast<std::uint8_t>((y / 12 + ((n >> 4) & 15)) & 0xFF),
                                     static_cast<std::uint8_t>(((x + y) / 32 + ((n >> 8) & 31)) & 0xFF));
        }
    }
    return b;
}

void BM_LightenTwiceConvolution(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
    const TBitmap32 source = Photograph(width, height);
    const TImageFilter kernel{0, 0, 0, 0, 2, 0, 0, 0, 0};
    TBitmap32 ours;
    const cv::Mat in(height, width, CV_8UC4, const_cast<TColor32*>(source.Bits()));
    cv::Mat theirs;
    const auto runOurs = [&] {
        ours.Assign(source);
        int prepare = 0, filter = 0;
        ApplyConvolutionFilter(ours, false, kernel, 3, 3, prepare, filter);
        benchmark::DoNotOptimize(ours.Bits());
    };
    const auto runPeer = [&] {
        in.copyTo(theirs);  // the same copy of the input as ours makes
        theirs.convertTo(theirs, -1, 2.0, 0.0);
        benchmark::DoNotOptimize(theirs.data);
    };
    runOurs();
    runPeer();
    if (std::memcmp(ours.Bits(), theirs.data, ours.ByteCount()) != 0) state.SkipWithError("outputs differ");
    state.counters["MP"] = static_cast<double>(source.PixelCount()) / 1e6;
    tv::bench::RunAgainstPeer(state, runOurs, runPeer);
}

}  // namespace

BENCHMARK(BM_LightenTwiceConvolution)
    ->Arg(800)
    ->Arg(2530)
    ->Arg(8000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif
