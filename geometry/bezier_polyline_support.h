#pragma once
// The one polyline operation of the Bezier smoothing the polygon class does
// not offer: the removal of nearly straight vertices, following the polygon
// rules of the kernel. (End tangents and the Douglas-Peucker reduction are
// the polygon's own.)

#include <cstdint>

#include "foundation/boolean_list.h"
#include "geometry/polygon_2d.h"

namespace tv::bezier_support {

// Removes, in place, inner vertices that turn less than p_degreeThreshold and
// whose neighbours are closer than a fiftieth of the frame's diagonal.
void RemoveFlatVertices(t_polygone_2d& p_poly, float p_degreeThreshold);

}  // namespace tv::bezier_support
