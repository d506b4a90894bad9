// Decoding sail-photograph-sized JPEG files into a 32-bit picture, with
// libjpeg-turbo's own tjDecompress2 (into the same BGRA layout) as reference.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/jpeg_codec.h"

#ifdef TV_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

namespace {

// A photograph-like picture: gradients with some texture, quality 90.
const std::vector<uint8_t>& JpegOf(int megapixels) {
    // One encoded file per megapixel count, made on first use and shared by both decoders.
    static std::map<int, std::vector<uint8_t>> cache;
    auto& bytes = cache[megapixels];
    if (bytes.empty()) {
        // Any count but 24 gives 8000 x 6000, the 48 MP picture.
        const int w = megapixels == 24 ? 6000 : 8000;
        const int h = megapixels == 24 ? 4000 : 6000;
        tv::Bitmap32 b(w, h);
        for (int y = 0; y < h; ++y) {
            tv::Color32* row = b.Row(y);
            for (int x = 0; x < w; ++x)
                row[x] = tv::MakeColor32(static_cast<uint8_t>(x / 24), static_cast<uint8_t>(y / 16),
                                         static_cast<uint8_t>((x * 7 + y * 3) ^ (x >> 3)));
        }
        // Quality 90. Both decoders read these same bytes.
        bytes = tv::EncodeJpeg(b, 90);
    }
    return bytes;
}

void BM_DecodeJpeg(benchmark::State& state) {
    const auto& bytes = JpegOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tv::Bitmap32 b = tv::DecodeJpeg(bytes, "bench");
        benchmark::DoNotOptimize(b.Bits());
    }
    state.SetLabel(std::to_string(state.range(0)) + " MP, " + std::to_string(bytes.size() / 1024) + " KiB");
}
BENCHMARK(BM_DecodeJpeg)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TV_HAVE_TURBOJPEG
void BM_TjDecompress2(benchmark::State& state) {
    const auto& bytes = JpegOf(static_cast<int>(state.range(0)));
    // The handle and the header read stay outside the loop; the header gives the width and height
    // that size the output buffer.
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, cs = 0;
    tjDecompressHeader3(tj, bytes.data(), bytes.size(), &w, &h, &sub, &cs);
    for (auto _ : state) {
        // Allocated per decode as our decoder does, so both pay for the buffer.
        std::unique_ptr<uint8_t[]> out(new uint8_t[static_cast<size_t>(w) * h * 4]);
        // A pitch of 0 lets TurboJPEG use width times 4 bytes per row. A failed decode ends the
        // benchmark with the library's message.
        if (tjDecompress2(tj, bytes.data(), bytes.size(), out.get(), w, 0, h, TJPF_BGRA, 0) != 0)
            state.SkipWithError(tjGetErrorStr2(tj));
        benchmark::DoNotOptimize(out.get());
    }
    // The handle is released after the timed loop.
    tjDestroy(tj);
    state.SetLabel(std::to_string(state.range(0)) + " MP");
}
BENCHMARK(BM_TjDecompress2)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
