#pragma once
// AutoCAD Color Index: the 255-colour palette of DXF group code 62 and the
// conversions between index and RGB.

#include <array>
#include <cstdint>

#include "foundation/value_types.h"

namespace tv {

// Red, green and blue of one palette index as fractions 0..1.
struct AciRow {
    float rouge, vert, blue;
};

// Row of index 1..255 (the palette is built once by rule).
const AciRow& AciPaletteRow(std::int32_t p_indice);

}  // namespace tv

// 256 when p_perLayer; otherwise the nearest palette index 1..255, never 7
// (white is 255), the lowest index among equally near ones.
std::int32_t CoulRGBToIndiceACI(bool p_perLayer, const t_coulRGB& p_coul);
// Decodes an index read from a DXF file: a negative index means the layer is
// off; 256 is by layer; 0 and indices above 256 decode to black.
t_coulRGB IndiceACIToCoulRGB(std::int32_t p_indice, bool& pv_perLayer, bool& pv_activeLayer);
