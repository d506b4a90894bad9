/*
 * Lazily filters a picture through a chain of prepared kernels, one tile at a time. The
 * constructor only sizes a grid of empty tile slots; PixelAt finds the pixel's tile, Tile computes
 * and caches it on first use, and ComputeTile runs the whole chain on a block around the tile,
 * each stage widened by what the later stages read, keeping only the last stage's pixels. A cached
 * tile is never recomputed, so later reads reflect the source as it was when the tile was first
 * read.
 */
#include "picking/filtered_tiles.h"

#include <algorithm>
#include <utility>

namespace tv {

TiledFilteredPicture::TiledFilteredPicture(const Bitmap32& p_source, std::vector<PreparedKernel> p_chain,
                                           int p_tileSize)
    : source_(p_source), chain_(std::move(p_chain)), tile_size_(std::max(1, p_tileSize)) {
    // Rounded up so the last column and row take the remaining pixels: width 130 with tiles of 64
    // gives 3 columns, the last 2 pixels wide.
    tiles_x_ = (source_.Width() + tile_size_ - 1) / tile_size_;
    tiles_y_ = (source_.Height() + tile_size_ - 1) / tile_size_;
    tiles_.resize(static_cast<std::size_t>(tiles_x_) * static_cast<std::size_t>(tiles_y_));
}

Color32 TiledFilteredPicture::PixelAt(int p_x, int p_y) {
    const Color32* tile = Tile(p_x / tile_size_, p_y / tile_size_);
    const int tile_left = (p_x / tile_size_) * tile_size_;
    // Tiles on the right edge are narrower and stored with their own width as the row stride: in
    // the example above x = 129 falls in tile 2, left 128, width 2, at index (y % 64) * 2 + 1.
    const int tile_width = std::min(tile_size_, source_.Width() - tile_left);
    return tile[static_cast<std::size_t>(p_y % tile_size_) * static_cast<std::size_t>(tile_width) +
                static_cast<std::size_t>(p_x % tile_size_)];
}

const Color32* TiledFilteredPicture::Tile(int p_tx, int p_ty) {
    std::unique_ptr<Color32[]>& slot =
        tiles_[static_cast<std::size_t>(p_ty) * static_cast<std::size_t>(tiles_x_) +
               static_cast<std::size_t>(p_tx)];
    // An empty slot means the tile was never read; it is computed once, with edge tiles clipped to
    // the picture.
    if (!slot) {
        const int left = p_tx * tile_size_, top = p_ty * tile_size_;
        slot = ComputeTile({left, top, std::min(tile_size_, source_.Width() - left),
                            std::min(tile_size_, source_.Height() - top)});
        ++tiles_computed_;
    }
    return slot.get();
}

std::unique_ptr<Color32[]> TiledFilteredPicture::ComputeTile(const PixelRect& p_rect) const {
    const int w = source_.Width(), h = source_.Height();
    const std::size_t stages = chain_.size();
    auto tile = std::make_unique<Color32[]>(static_cast<std::size_t>(p_rect.width) *
                                            static_cast<std::size_t>(p_rect.height));
    // With no filter the tile is a plain copy of the source block.
    if (stages == 0) {
        for (int y = 0; y < p_rect.height; ++y)
            std::copy_n(source_.Row(p_rect.top + y) + p_rect.left, p_rect.width,
                        tile.get() + static_cast<std::ptrdiff_t>(y) * p_rect.width);
        return tile;
    }
    // Reach of the filters after stage i, on each side: stage i must cover
    // the tile widened by what the later stages read around it.
    std::vector<int> left(stages, 0), right(stages, 0), up(stages, 0), down(stages, 0);
    // Runs from the next-to-last stage down to the first; the last stage's reach stays 0 as it
    // writes only the tile. Example: with two 5-wide kernels of half width 2, stage 0 computes 2
    // extra columns on each side and stage 1 none.
    for (std::size_t i = stages - 1; i-- > 0;) {
        const PreparedKernel& next = chain_[i + 1];
        left[i] = left[i + 1] + next.HalfWidth();
        right[i] = right[i + 1] + next.Width() - 1 - next.HalfWidth();
        up[i] = up[i + 1] + next.HalfHeight();
        down[i] = down[i + 1] + next.Height() - 1 - next.HalfHeight();
    }
    // The first stage reads the whole source, with the picture width as stride and origin 0, 0.
    PixelBlock source{source_.Bits(), w, 0, 0, w, h};
    std::unique_ptr<Color32[]> previous;
    for (std::size_t i = 0; i < stages; ++i) {
        // Each stage's block is clipped to the picture; the last stage's reach being 0, its block
        // is exactly the tile, so it can write into the tile with the tile's width as stride.
        const int x0 = std::max(0, p_rect.left - left[i]);
        const int y0 = std::max(0, p_rect.top - up[i]);
        const int x1 = std::min(w, p_rect.left + p_rect.width + right[i]);
        const int y1 = std::min(h, p_rect.top + p_rect.height + down[i]);
        const PixelRect out{x0, y0, x1 - x0, y1 - y0};
        std::unique_ptr<Color32[]> result;
        // Only the intermediate stages get a buffer of their own.
        Color32* destination = tile.get();
        if (i + 1 < stages) {
            result = std::make_unique<Color32[]>(static_cast<std::size_t>(out.width) *
                                                 static_cast<std::size_t>(out.height));
            destination = result.get();
        }
        ConvolveBlock(source, w, h, chain_[i], out, destination, out.width);
        if (i + 1 < stages) {
            previous = std::move(result);
            // The next stage reads this block through its own origin and size; previous keeps it
            // alive for that pass and releases the block before.
            source = {previous.get(), out.width, out.left, out.top, out.width, out.height};
        }
    }
    return tile;
}

}  // namespace tv
