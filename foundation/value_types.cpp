/*
 * Implements the version-tag builders, the colour converters and the process-wide separators
 * declared in value_types.h.
 */
#include "foundation/value_types.h"

#include <algorithm>
#include <atomic>
#include <cmath>

t_chaine8 CreerChaine8(std::string_view text) {
    t_chaine8 tag;
    const std::size_t n = std::min<std::size_t>(text.size(), 8);
    // Byte 0 holds the kept length, 0 to 8; the bytes past the copied text stay zero from the
    // value-initialised array.
    tag.bytes[0] = static_cast<char>(n);
    std::copy_n(text.begin(), n, tag.bytes.begin() + 1);
    return tag;
}

std::string TextOfChaine8(const t_chaine8& tag) {
    // The length byte is clamped to 8, so a tag holding a larger byte still yields at most its
    // eight stored characters.
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(tag.bytes[0]), 8);
    return std::string(tag.bytes.begin() + 1, tag.bytes.begin() + 1 + n);
}

t_coul4Byte Coul4ToCoul4Byte(const t_coul4& c) {
    t_coul4Byte out{};
    for (int k = 0; k < 4; ++k) {
        const double scaled = static_cast<double>(c[k]) * 255.0;
        if (std::isnan(scaled)) {
            out[k] = 0;
            continue;
        }
        // nearbyint rounds ties to even in the default rounding mode.
        const double r = std::nearbyint(std::clamp(scaled, -1.0, 256.0));
        out[k] = static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0));
    }
    return out;
}

t_coul4 Coul4ByteToCoul4(const t_coul4Byte& b) {
    t_coul4 out{};
    for (int k = 0; k < 4; ++k) out[k] = std::clamp(static_cast<float>(b[k]) / 255.0f, 0.0f, 1.0f);
    return out;
}

t_coul4 CoulRGBToCoul4(const t_coulRGB& rgb, float alpha) {
    return {rgb.R / 255.0f, rgb.G / 255.0f, rgb.B / 255.0f, alpha};
}

bool IsIdentiqueCoul4Byte(const t_coul4Byte& a, const t_coul4Byte& b) {
    return a == b;
}

namespace {
// Atomic, so a separator set on one thread is read whole on another.
std::atomic<char> g_decimalSeparator{'.'};
std::atomic<char> g_thousandsSeparator{'\0'};
}  // namespace

void SET_SeparateurDecimal(char c) {
    g_decimalSeparator = c;
}
char GET_SeparateurDecimal() {
    return g_decimalSeparator;
}
void SET_SeparateurMilliers(char c) {
    g_thousandsSeparator = c;
}
char GET_SeparateurMilliers() {
    return g_thousandsSeparator;
}
