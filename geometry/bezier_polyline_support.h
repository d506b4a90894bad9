#pragma once
// The few polyline operations the Bezier fitting and smoothing need, kept
// private to them: end tangents, a Douglas-Peucker reduction with forced
// points (corners not kept), and the removal of nearly straight vertices.
// They follow the polygon rules of the kernel; once the polygon class offers
// the same operations these can give way to them.

#include <cstdint>

#include "foundation/boolean_list.h"
#include "geometry/polygon_2d.h"

namespace tv::bezier_support {

// From the first point to the next distinct one (p_debut), or from the last
// point back to the previous distinct one; (0, 0) below two points.
t_vect2 EndTangent(const t_polygone_2d& p_poly, bool p_debut);

// Douglas-Peucker reduction into p_dest (emptied first), the ends and the
// inner points flagged true in p_forced always kept; the distance test is on
// squared distances to the chord segment. Below three points the points are
// copied and the result is 0; otherwise it is the number of kept points.
std::int32_t SimplifyDouglasPeucker(const t_polygone_2d& p_source, t_polygone_2d& p_dest,
                                    const t_liste_Boolean* p_forced, float p_seuilDistance);

// Removes, in place, inner vertices that turn less than p_seuilDegres and
// whose neighbours are closer than a fiftieth of the frame's diagonal.
void RemoveFlatVertices(t_polygone_2d& p_poly, float p_seuilDegres);

}  // namespace tv::bezier_support
