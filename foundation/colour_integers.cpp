/*
 * Packs colour bytes into 32-bit integers, red in the low byte and each further byte eight bits
 * higher.
 */
#include "foundation/colour_integers.h"

std::uint32_t coulRGB_vers_tcolor(const t_coulRGB& c) {
    return compacter_rgba(c.R, c.G, c.B, 0);
}

std::uint32_t compacter_rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return std::uint32_t{r} | std::uint32_t{g} << 8 | std::uint32_t{b} << 16 | std::uint32_t{a} << 24;
}
