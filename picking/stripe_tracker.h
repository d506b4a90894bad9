#pragma once
// The stripe tracker: from the three points picked on a draft stripe (start,
// middle, end) it follows the stripe on a filtered picture from the middle
// towards both ends by template matching on short pixel columns, in steps of
// 10 pixels, and replaces the points by the tracked line.

#include "geometry/polygon_2d.h"
#include "platform/bitmap32.h"

namespace tv {

// The pixels the tracker reads. Implemented by a plain picture and by a
// picture filtered lazily, tile by tile, where the tracker walks.
class TrackerPicture {
public:
    virtual ~TrackerPicture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Pixel at column x (0..Width-1) and row y (0..Height-1), rows from the top.
    virtual Color32 PixelAt(int p_x, int p_y) = 0;
};

// A picture read as it is.
class BitmapTrackerPicture final : public TrackerPicture {
public:
    explicit BitmapTrackerPicture(const Bitmap32& p_bitmap) : bitmap_(p_bitmap) {}
    int Width() const override { return bitmap_.Width(); }
    int Height() const override { return bitmap_.Height(); }
    Color32 PixelAt(int p_x, int p_y) override { return bitmap_.Pixel(p_x, p_y); }

private:
    const Bitmap32& bitmap_;
};

// Luma of a pixel: (61 R + 174 G + 21 B) >> 8.
int StripeLuma(Color32 p_pixel);

// Tracks on any picture source; see the overload below.
void TrackStripeLine(TrackerPicture& p_picture, const t_polygone_2d& p_entry, t_polygone_2d& pv_sortie);

}  // namespace tv

// Replaces the points of pv_sortie by the stripe tracked on p_bitmap from the
// three points of p_entry (start, middle, end, picture coordinates with y
// upwards); any other number of points, or an empty picture, changes nothing.
// p_entry and pv_sortie may be the same polygon. The tracker never reads
// outside the picture: a side ends where its next column would leave it.
void TrackStripeLine(const TBitmap32& p_bitmap, const t_polygone_2d& p_entry, t_polygone_2d& pv_sortie);
