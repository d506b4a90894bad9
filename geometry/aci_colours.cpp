/*
 * Builds the 256-row AutoCAD Color Index palette by rule, once, on first use. It converts in both
 * directions: RGB to the nearest index by squared distance over the palette, and an index read
 * from a DXF file back to RGB bytes. For that second direction, indices 10 to 249 are scaled from
 * the palette, and the others come from a fixed table.
 */
#include "geometry/aci_colours.h"

#include <cmath>
#include <cstdlib>

#include "foundation/errors.h"

namespace {

// Rounds half up to four decimals (the values are stored rounded so).
float Round4(double v) {
    // The 1e-9 nudge makes a value whose fifth decimal is a 5, once scaled, still round up despite
    // a product a hair below the half.
    return static_cast<float>(std::floor(v * 10000.0 + 0.5 + 1e-9) / 10000.0);
}

// Row 0 is never written and stays {0, 0, 0}; fixed[0] is never copied, since the loop starts at
// 1.
std::array<tv::AciRow, 256> BuildPalette() {
    std::array<tv::AciRow, 256> rows{};
    const tv::AciRow fixed[10] = {
        {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},          {0, 1, 1},
        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, {0.753f, 0.753f, 0.753f}};
    for (int i = 1; i <= 9; ++i) rows[std::size_t(i)] = fixed[i];
    const double levels[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    for (int i = 10; i <= 249; ++i) {
        // Piecewise-linear colour wheel, 15-degree hue steps.
        const int hue = (i / 10 - 1) * 15;
        const int sector = hue / 60;
        const double t = double(hue % 60) / 60.0;
        double f[3] = {0, 0, 0};
        switch (sector) {
            case 0:
                f[0] = 1;
                f[1] = t;
                break;
            case 1:
                f[0] = 1 - t;
                f[1] = 1;
                break;
            case 2:
                f[1] = 1;
                f[2] = t;
                break;
            case 3:
                f[1] = 1 - t;
                f[2] = 1;
                break;
            case 4:
                f[0] = t;
                f[2] = 1;
                break;
            default:
                f[0] = 1;
                f[2] = 1 - t;
                break;
        }
        const int s = i % 10;
        const double level = levels[s / 2];
        double c[3];
        // The last digit picks the shade: an even one scales the pure hue by its level, and an odd
        // one is the paler mix 0.5 + 0.5 f. For example, index 21 has hue 15, t 0.25 and f {1,
        // 0.25, 0}, which gives {1, 0.625, 0.5}.
        for (int k = 0; k < 3; ++k) c[k] = (s % 2 == 0) ? level * f[k] : level * (0.5 + 0.5 * f[k]);
        rows[std::size_t(i)] = tv::AciRow{Round4(c[0]), Round4(c[1]), Round4(c[2])};
    }
    for (int i = 250; i <= 255; ++i) {
        // A grey ramp in steps of 0.2: index 250 is 0, 251 is 0.2 and 255 is 1.0.
        const float g = Round4(0.2 * (i - 250));
        rows[std::size_t(i)] = tv::AciRow{g, g, g};
    }
    return rows;
}

const std::array<tv::AciRow, 256>& Palette() {
    // The function-local static is built on the first call and then shared by every lookup.
    static const std::array<tv::AciRow, 256> palette = BuildPalette();
    return palette;
}

}  // namespace

const tv::AciRow& tv::AciPaletteRow(std::int32_t p_indice) {
    if (p_indice < 1 || p_indice > 255) throw EListError::OutOfBounds(p_indice);
    return Palette()[std::size_t(p_indice)];
}

std::int32_t CoulRGBToIndiceACI(bool p_perLayer, const t_coulRGB& p_coul) {
    if (p_perLayer) return 256;
    const float r = float(p_coul.R) / 255.0f, g = float(p_coul.G) / 255.0f, b = float(p_coul.B) / 255.0f;
    std::int32_t best = 1;
    // The strict comparison below keeps the lowest index among equal distances. Skipping 7 leaves
    // pure white to 255, whose row is also {1, 1, 1}.
    float bestDist = INFINITY;
    for (std::int32_t i = 1; i <= 255; ++i) {
        if (i == 7) continue;
        const tv::AciRow& row = Palette()[std::size_t(i)];
        const long double dr = (long double)row.rouge - r, dg = (long double)row.vert - g,
                          db = (long double)row.blue - b;
        const float d = static_cast<float>(dr * dr + dg * dg + db * db);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

t_coulRGB IndiceACIToCoulRGB(std::int32_t p_indice, bool& pv_perLayer, bool& pv_activeLayer) {
    pv_perLayer = false;
    pv_activeLayer = p_indice >= 0;
    // Widening before llabs keeps the lowest int32 value from overflowing its absolute value.
    const std::int64_t a = std::llabs(static_cast<long long>(p_indice));
    if (a >= 10 && a <= 249) {
        const tv::AciRow& row = Palette()[std::size_t(a)];
        // std::nearbyint rounds in the current rounding mode. For example, 0.625 * 255 = 159.375
        // gives 159.
        auto channel = [](float v) { return static_cast<std::uint8_t>(std::nearbyint(double(v) * 255.0)); };
        return CreerCoulRGB(channel(row.rouge), channel(row.vert), channel(row.blue));
    }
    switch (a) {
        case 1:
            return CreerCoulRGB(255, 0, 0);
        case 2:
            return CreerCoulRGB(255, 255, 0);
        case 3:
            return CreerCoulRGB(0, 255, 0);
        case 4:
            return CreerCoulRGB(0, 255, 255);
        case 5:
            return CreerCoulRGB(0, 0, 255);
        case 6:
            return CreerCoulRGB(255, 0, 255);
        case 7:
            return CreerCoulRGB(255, 255, 255);
        // These bytes are fixed, not scaled from the palette. Index 8 gives 128 here, while its
        // row 0.5 would scale to 127.5.
        case 8:
            return CreerCoulRGB(128, 128, 128);
        case 9:
            return CreerCoulRGB(192, 192, 192);
        case 251:
            return CreerCoulRGB(51, 51, 51);
        case 252:
            return CreerCoulRGB(102, 102, 102);
        case 253:
            return CreerCoulRGB(153, 153, 153);
        case 254:
            return CreerCoulRGB(204, 204, 204);
        case 255:
            return CreerCoulRGB(255, 255, 255);
        case 256:
            pv_perLayer = true;
            return CreerCoulRGB(0, 0, 0);
        // Index 0, 250 and anything above 256 fall here and decode to black.
        default:
            return CreerCoulRGB(0, 0, 0);
    }
}
