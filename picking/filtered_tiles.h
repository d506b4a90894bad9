#pragma once
// A picture seen through a chain of convolution filters, filtered lazily in
// square tiles the first time one of their pixels is read. Each tile is
// computed from the source with an apron wide enough for the whole chain and
// with edge replication at the picture's borders, so its pixels equal those
// of the whole picture filtered pass after pass. The source is shared, not
// copied, and must outlive this object.

#include <cstddef>
#include <memory>
#include <vector>

#include "picking/image_convolution.h"
#include "picking/stripe_tracker.h"
#include "platform/bitmap32.h"

namespace tv {

class TiledFilteredPicture final : public TrackerPicture {
public:
    static constexpr int kDefaultTileSize = 64;

    TiledFilteredPicture(const Bitmap32& p_source, std::vector<PreparedKernel> p_chain,
                         int p_tileSize = kDefaultTileSize);

    int Width() const override { return source_.Width(); }
    int Height() const override { return source_.Height(); }
    Color32 PixelAt(int p_x, int p_y) override;

    // Tiles filtered so far.
    int TilesComputed() const { return tiles_computed_; }

private:
    const Color32* Tile(int p_tx, int p_ty);
    std::unique_ptr<Color32[]> ComputeTile(const PixelRect& p_rect) const;

    const Bitmap32& source_;
    std::vector<PreparedKernel> chain_;
    int tile_size_;
    int tiles_x_;
    int tiles_y_;
    std::vector<std::unique_ptr<Color32[]>> tiles_;
    int tiles_computed_ = 0;
};

}  // namespace tv
