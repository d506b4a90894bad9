#pragma once
// Crossing record of a plane with a spatial polyline: at most two crossings,
// with the start index of the segment crossed at each.

#include <cstdint>

#include "foundation/value_types.h"

struct t_intersection_poly_3d {
    t_vect3 Pt1{};
    t_vect3 Pt2{};
    std::int32_t idSeg1 = 0;
    std::int32_t idSeg2 = 0;
    std::int32_t nb = 0;  // crossings stored: 0, 1 or 2
    bool ok = false;      // exactly two distinct crossings
    float reserve = 0.0f;
};
