// The picture filters on photograph sizes: every convolution kernel of the
// catalogue at 12 MP (4000 x 3000) and 48 MP (8000 x 6000), single-threaded,
// and the per-pixel filters at 48 MP. OpenCV is not installed here, so the
// peer is the plain correlation (padded copy, kernel loops) at 12 MP for
// three kernels; its output equality with ours is checked in the same run.
// Arguments: filter index, megapixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>

#include "picking/image_filters.h"

namespace {

// A photograph-like picture: smooth gradients and noise.
const TBitmap32& Picture(std::int64_t megapixels) {
    // Each picture is built on its first request and kept for the whole run, so every benchmark of
    // the same size filters identical pixels and pays the build only once.
    static std::map<std::int64_t, std::unique_ptr<TBitmap32>> pictures;
    auto& slot = pictures[megapixels];
    if (!slot) {
        // Any count but 48 gives the 12 MP picture, 4000 x 3000.
        const int w = megapixels == 48 ? 8000 : 4000, h = megapixels == 48 ? 6000 : 3000;
        slot = std::make_unique<TBitmap32>(w, h);
        // A fixed seed makes the noise the same in every run. Each channel is a coarse gradient
        // plus a few noise bits: at x = 160 with low noise bits 5, red is 10 + 5 = 15.
        std::mt19937 rng(48);
        for (int y = 0; y < h; ++y) {
            TColor32* row = slot->Row(y);
            for (int x = 0; x < w; ++x) {
                const unsigned n = rng();
                row[x] = tv::MakeColor32(static_cast<std::uint8_t>((x / 16 + (n & 15)) & 0xFF),
                                         static_cast<std::uint8_t>((y / 12 + ((n >> 4) & 15)) & 0xFF),
                                         static_cast<std::uint8_t>(((x + y) / 32 + ((n >> 8) & 31)) & 0xFF));
            }
        }
    }
    return *slot;
}

struct Kernel {
    TImageFilter k;
    int size = 0;
    bool normalise = false;
};

Kernel CatalogueKernel(std::int64_t index) {
    Kernel k;
    // The catalogue fills the coefficients, the side length and whether to normalise for the given
    // index; KernelArgs asks for indices 0 to 11.
    GetLinePickingFilterKernel(static_cast<int>(index), k.k, k.size, k.normalise);
    return k;
}

void Filter(TBitmap32& b, const Kernel& k) {
    // The two counters the filter fills are not used here.
    int prepare = 0, filter = 0;
    ApplyConvolutionFilter(b, k.normalise, k.k, k.size, k.size, prepare, filter);
}

// The plain correlation: the peer of the equality check.
void PlainConvolution(const TBitmap32& src, const Kernel& k, TBitmap32& out) {
    // half is how far the kernel reaches from its centre: 1 for size 3, 2 for size 5. The padded
    // copy repeats the border pixels, so the loops below never test for edges.
    const int w = src.Width(), h = src.Height(), half = (k.size - 1) / 2;
    const int pw = w + 2 * half;
    std::vector<TColor32> padded(static_cast<std::size_t>(pw) * static_cast<std::size_t>(h + 2 * half));
    for (int y = 0; y < h + 2 * half; ++y)
        for (int x = 0; x < pw; ++x)
            padded[static_cast<std::size_t>(y) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(x)] =
                src.Pixel(std::clamp(x - half, 0, w - 1), std::clamp(y - half, 0, h - 1));
    int sum_k = 0;
    for (const auto c : k.k) sum_k += c;
    // A coefficient sum of zero would divide by zero, so such a kernel keeps its raw sum even when
    // normalising is asked for.
    const bool normalise = k.normalise && sum_k != 0;
    out.SetSizeForOverwrite(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Only red, green and blue are summed; the output pixel is rebuilt from those three.
            int s[3] = {0, 0, 0};
            for (int r = 0; r < k.size; ++r)
                for (int c = 0; c < k.size; ++c) {
                    const int kc = k.k[static_cast<std::size_t>(r * k.size + c)];
                    const TColor32 p = padded[static_cast<std::size_t>(y + r) * static_cast<std::size_t>(pw) +
                                              static_cast<std::size_t>(x + c)];
                    s[0] += kc * tv::RedOf(p);
                    s[1] += kc * tv::GreenOf(p);
                    s[2] += kc * tv::BlueOf(p);
                }
            std::uint8_t ch[3];
            for (int i = 0; i < 3; ++i) {
                double v = s[i];
                // Rounds to the nearest integer, then clamps to 0..255: a sum of 1150 over 9 gives
                // 127.8, stored as 128.
                if (normalise) v = std::nearbyint(v / sum_k);
                ch[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
            }
            out.Pixel(x, y) = tv::MakeColor32(ch[0], ch[1], ch[2]);
        }
}

void BM_Convolution(benchmark::State& state) {
    const Kernel k = CatalogueKernel(state.range(0));
    const TBitmap32& source = Picture(state.range(1));
    TBitmap32 work;
    // The copy back to the source is left out of the timing, so only the filter is measured.
    for (auto _ : state) {
        state.PauseTiming();
        work.Assign(source);
        state.ResumeTiming();
        Filter(work, k);
        benchmark::DoNotOptimize(work.Bits());
    }
    // An iteration-invariant rate multiplies the megapixels by the iteration count and divides by
    // the time, giving megapixels per second.
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(source.PixelCount()) * 1e-6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PlainPeer(benchmark::State& state) {
    const Kernel k = CatalogueKernel(state.range(0));
    const TBitmap32& source = Picture(state.range(1));
    // Our result is computed once, outside the loop, as the reference. The plain correlation reads
    // the untouched source on every iteration.
    TBitmap32 ours = source.Clone(), plain;
    Filter(ours, k);
    for (auto _ : state) {
        PlainConvolution(source, k, plain);
        benchmark::DoNotOptimize(plain.Bits());
    }
    // Compares the output of the last iteration with ours.
    if (!plain.SamePixels(ours)) state.SkipWithError("the plain correlation differs from ours");
}

void KernelArgs(benchmark::internal::Benchmark* b) {
    // Gives 24 runs: each of the 12 kernels at 12 and at 48 MP.
    for (std::int64_t mp : {12, 48})
        for (std::int64_t i = 0; i < 12; ++i) b->Args({i, mp});
}

// The filter is a template argument, so each per-pixel filter becomes its own benchmark with the
// same setup.
template <void (*F)(TBitmap32&)>
void BM_PerPixel(benchmark::State& state) {
    const TBitmap32& source = Picture(48);
    TBitmap32 work;
    for (auto _ : state) {
        state.PauseTiming();
        work.Assign(source);
        state.ResumeTiming();
        F(work);
        benchmark::DoNotOptimize(work.Bits());
    }
}

void Binarise(TBitmap32& b) {
    FilterBinarise(b, 128);
}
void Lighten(TBitmap32& b) {
    FilterLighten(b, 20);
}
void FluoRed(TBitmap32& b) {
    FilterFluoRed(b, 45);
}

}  // namespace

BENCHMARK(BM_Convolution)->Apply(KernelArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainPeer)
    ->Args({1, 12})
    ->Args({6, 12})
    ->Args({10, 12})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_PerPixel<Binarise>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerPixel<Lighten>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerPixel<FluoRed>)->Unit(benchmark::kMillisecond);
