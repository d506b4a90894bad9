#pragma once
// Colours of the picture view. Element and dimension colours are TColor
// values ($00BBGGRR, red in the low byte; a high byte of $FF names a system
// colour by its index); the raster layer works in 32-bit Color32 values
// (0xAARRGGBB, straight alpha).

#include <cstdint>

#include "platform/bitmap32.h"

using TColor = std::uint32_t;

namespace tv {

// Opaque Color32 of a TColor; system colours are resolved through a fixed
// table of the classic desktop scheme (unknown indices give mid grey).
Color32 Color32FromTColor(TColor color);
// The same colour with its alpha replaced by p_alpha clamped to 0..255.
Color32 WithAlpha(Color32 color, int p_alpha);
// Clamps an alpha value of any range to 0..255.
std::uint8_t ClampAlpha(int p_alpha);

}  // namespace tv
