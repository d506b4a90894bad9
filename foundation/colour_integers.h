#pragma once
// Colours packed into integers as the system's files and the platform's
// colour values hold them.

#include <cstdint>

#include "foundation/value_types.h"

// R + G * 256 + B * 65536.
std::uint32_t coulRGB_vers_tcolor(const t_coulRGB& c);
// r + g * 256 + b * 65536 + a * 16777216.
std::uint32_t compacter_rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
inline constexpr t_coul4 CreerCoul4(float r, float g, float b, float a) {
    return {r, g, b, a};
}
