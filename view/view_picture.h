#pragma once
// A picture the view draws under everything (background photograph, its
// higher-resolution variants, the logo): shared with its owner, never
// deep-copied per render, and made ready for the rasteriser only when its
// pixels changed (an opaque photograph is wrapped without a copy; a picture
// with transparency is converted to premultiplied pixels).
//
// The owner may change the picture in place at any time (a filter, a flip, a
// step in the filter history): such a change can give the picture a new
// buffer and free the one a prepared image wraps. So the prepared image is
// tied to the picture's change count and made again before any use once the
// count moved; nothing painted ever reads a buffer the picture gave up.

#include <QImage>
#include <cstdint>
#include <memory>

#include "platform/bitmap32.h"

namespace tv {

class ViewPicture {
public:
    ViewPicture() = default;
    explicit ViewPicture(std::shared_ptr<const Bitmap32> picture);

    const Bitmap32& Bitmap() const;
    // Whether this is the picture shown (the same object, whatever its
    // pixels are now).
    bool Holds(const Bitmap32* picture) const { return picture_.get() == picture; }
    int Width() const { return picture_ ? picture_->Width() : 0; }
    int Height() const { return picture_ ? picture_->Height() : 0; }
    bool HasPixels() const { return Width() > 0 && Height() > 0; }
    // The picture's current pixels as the rasteriser reads them.
    const QImage& Image() const;
    // How many times pixels were converted since the picture was set: 0 for
    // an opaque picture, one per change for a transparent one. The benchmark
    // checks that a plain refresh converts nothing.
    int Conversions() const { return conversions_; }

private:
    void Prepare() const;

    std::shared_ptr<const Bitmap32> picture_;
    // Made from picture_ at its change count prepared_at_.
    mutable QImage image_;
    mutable std::uint64_t prepared_at_ = 0;
    mutable int conversions_ = 0;
};

}  // namespace tv
