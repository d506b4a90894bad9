#pragma once
// The most points a discretisation may produce. A step far below a
// polyline's length (a segment 1e9 long at 0.1, coordinates near 1e30) would
// ask for billions of points and exhaust memory: past the limit the
// discretisation is refused and the polyline left as it is, as it is when a
// length is not finite. A segment 1e7 long at a step of 0.1 still fits.

#include <vector>

#include "foundation/value_types.h"

namespace tv {

inline constexpr double kMaxDiscretisationPoints = 1e8;

// The points t_polygone_2d::discretiser(p_longueur_max) inserts between the
// points `pts`, as a real (it may be past any integer; infinite when a
// length is).
double PointsAddedByMaxLength(const std::vector<t_vect2>& pts, float p_longueur_max);

}  // namespace tv
