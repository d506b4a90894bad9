/*
 * Checks that TiledFilteredPicture, which filters a picture tile by tile through a chain of
 * prepared kernels, gives exactly the pixels that ApplyConvolutionFilter gives on the whole
 * picture pass after pass. It also checks that only the tiles actually read are computed.
 * FilteredWhole and Chain build the reference and the tiled chain from the same filter indexes and
 * normalise flags, so both sides run identical kernels. The pictures are seeded noise.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "picking/filtered_tiles.h"
#include "picking/find_stripe.h"
#include "picking/image_filters.h"

namespace {

// Each pixel is one raw 32-bit draw from a seeded mt19937, so every run sees the same picture. The
// caller seeds with w * 100 + h, for example 3723 for 37 x 23.
TBitmap32 RandomPicture(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Pixel(x, y) = static_cast<TColor32>(rng());
    return b;
}

// The reference result: each kernel is applied in turn to a clone, square with side `size`. The
// flag returned with the kernel and the `prepare`/`filter` outputs are not used.
TBitmap32 FilteredWhole(const TBitmap32& source, const std::vector<int>& indexes,
                        const std::vector<bool>& normalise) {
    TBitmap32 copy = source.Clone();
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        TImageFilter k;
        int size = 0, prepare = 0, filter = 0;
        bool flag = false;
        GetLinePickingFilterKernel(indexes[i], k, size, flag);
        ApplyConvolutionFilter(copy, normalise[i], k, size, size, prepare, filter);
    }
    return copy;
}

// The same kernels as FilteredWhole, wrapped as PreparedKernel objects with the same normalise
// flag per pass, so any mismatch comes from the tiling alone.
std::vector<tv::PreparedKernel> Chain(const std::vector<int>& indexes, const std::vector<bool>& normalise) {
    std::vector<tv::PreparedKernel> chain;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        TImageFilter k;
        int size = 0;
        bool flag = false;
        GetLinePickingFilterKernel(indexes[i], k, size, flag);
        chain.emplace_back(k.data(), size, size, normalise[i]);
    }
    return chain;
}

// Every pixel of the tiled view equals the picture filtered pass after pass,
// at the borders, across tile seams and for tiles larger than the picture.
TEST(FilteredTiles, EqualTheWholePictureFilteredPassAfterPass) {
    struct ChainCase {
        std::vector<int> indexes;
        std::vector<bool> normalise;
    };
    const ChainCase chains[] = {
        {{1, 1, 6}, {true, true, false}},    // "Find stripe", white above
        {{1, 1, 7}, {true, true, false}},    // black above
        {{10, 1, 0}, {false, true, false}},  // a 5 x 5 kernel in the chain
        {{4}, {false}},
        {{}, {}},
    };
    // The sizes include a single pixel, a single column and a single row. The tile sides run from
    // 1 pixel up to 200, larger than every picture here.
    const std::pair<int, int> sizes[] = {{37, 23}, {1, 1}, {1, 9}, {9, 1}, {70, 65}};
    for (const auto& [w, h] : sizes) {
        const TBitmap32 source = RandomPicture(w, h, static_cast<unsigned>(w * 100 + h));
        for (const ChainCase& c : chains) {
            const TBitmap32 whole = FilteredWhole(source, c.indexes, c.normalise);
            for (const int tile : {1, 7, 16, 64, 200}) {
                tv::TiledFilteredPicture tiled(source, Chain(c.indexes, c.normalise), tile);
                int mismatches = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) mismatches += tiled.PixelAt(x, y) != whole.Pixel(x, y);
                EXPECT_EQ(mismatches, 0)
                    << w << "x" << h << " tile " << tile << " chain of " << c.indexes.size();
            }
        }
    }
}

TEST(FilteredTiles, FilterOnlyTheTilesRead) {
    const TBitmap32 source = RandomPicture(300, 200, 1);
    // With 64-pixel tiles, (0,0) and (63,63) fall in the same first tile, so the count stays at 1.
    // (299,199) lies in another tile and raises it to 2.
    tv::TiledFilteredPicture tiled(source, tv::FindStripeFilterChain(true), 64);
    EXPECT_EQ(tiled.TilesComputed(), 0);
    (void)tiled.PixelAt(0, 0);
    (void)tiled.PixelAt(63, 63);
    EXPECT_EQ(tiled.TilesComputed(), 1);
    (void)tiled.PixelAt(299, 199);
    EXPECT_EQ(tiled.TilesComputed(), 2);
    EXPECT_EQ(tiled.Width(), 300);
    EXPECT_EQ(tiled.Height(), 200);
}

}  // namespace
