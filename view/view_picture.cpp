/*
 * Wraps a shared Bitmap32 as a QImage the rasteriser reads, rebuilt lazily in Image() whenever the
 * bitmap's change count differs from the one recorded by the last Prepare().
 */
#include "view/view_picture.h"

#include "view/raster_target.h"

namespace tv {

ViewPicture::ViewPicture(std::shared_ptr<const Bitmap32> picture) : picture_(std::move(picture)) {
    Prepare();
}

const Bitmap32& ViewPicture::Bitmap() const {
    static const Bitmap32 empty;
    return picture_ ? *picture_ : empty;
}

const QImage& ViewPicture::Image() const {
    if (picture_ && picture_->ChangeCount() != prepared_at_) Prepare();
    return image_;
}

void ViewPicture::Prepare() const {
    image_ = QImage();
    if (!picture_) return;
    prepared_at_ = picture_->ChangeCount();
    // An empty picture still records its count, so image_ stays null and Image() does not prepare
    // again on each call.
    if (picture_->Empty()) return;
    if (IsOpaque(*picture_)) {
        image_ = WrapForReading(*picture_, true);
    } else {
        image_ = WrapForReading(*picture_, false).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ++conversions_;
    }
}

}  // namespace tv
