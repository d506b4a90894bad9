#pragma once
// Crossing records of a straight line with a planar polygon.

#include <cstdint>

#include "foundation/value_types.h"
#include "foundation/vector_kit.h"

// Filled by the line routines of t_polygone_2d: up to two crossings with the
// start index of the segment crossed at each.
struct t_intersection_poly_2d {
    t_vect2 Pt1{0.0f, 0.0f};
    t_vect2 Pt2{0.0f, 0.0f};
    std::int32_t idSeg1 = 0;
    std::int32_t idSeg2 = 0;
    std::int32_t nb = 0;   // crossings stored: 0, 1 or 2
    bool ok = false;       // exactly two distinct crossings
    float reserve = 0.0f;  // set to 0 when crossings are stored
};

// Eintersection_droites_paralleles comes from the vector kit; the crossing
// routines handle parallel lines by their tests and never raise it.
