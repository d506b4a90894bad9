#pragma once
// A picture the view draws under everything (background photograph, its
// higher-resolution variants, the logo): shared with its owner, never
// deep-copied per render, and made ready for the rasteriser once, when it is
// set (an opaque photograph is wrapped without a copy; a picture with
// transparency is converted once to premultiplied pixels).

#include <QImage>
#include <memory>

#include "platform/bitmap32.h"

namespace tv {

class ViewPicture {
public:
    ViewPicture() = default;
    explicit ViewPicture(std::shared_ptr<const Bitmap32> picture);

    const Bitmap32& Bitmap() const;
    int Width() const { return picture_ ? picture_->Width() : 0; }
    int Height() const { return picture_ ? picture_->Height() : 0; }
    bool HasPixels() const { return Width() > 0 && Height() > 0; }
    // The pixels as the rasteriser reads them.
    const QImage& Image() const { return image_; }
    // How many times pixels were converted (0 or 1): the benchmark checks it.
    int Conversions() const { return conversions_; }

private:
    std::shared_ptr<const Bitmap32> picture_;
    QImage image_;
    int conversions_ = 0;
};

}  // namespace tv
