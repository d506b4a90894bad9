#pragma once
// The photograph of a sample scene: sky and water, the sail as a light
// surface, each stripe an anti-aliased dark band, with noise and a slight
// blur. Deterministic for a scene and its seed.

#include <cstdint>
#include <vector>

#include "platform/bitmap32.h"
#include "tools/sample/sample_scene.h"

namespace tv::sample {

// Width of a stripe's dark band in pixels for a picture of this width.
double StripeBandWidth(int pictureWidth);

Bitmap32 RenderPhotograph(const SampleScene& scene);

// A JPEG file's bytes with an EXIF block holding the orientation tag
// inserted after its start marker.
std::vector<std::uint8_t> WithExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation);

}  // namespace tv::sample
