#pragma once
// Turning sense of a planar polygon, for the operations here that need it
// (SetSensRotation, the sides of a spatial polyline): true when it runs
// counter-clockwise with y up, and for fewer than 3 points. Decided at the
// lowest point (the first of equal y) from its nearest distinct neighbours,
// skipping the closing point and wrapping; a straight turn there is decided
// by whether the next neighbour lies to the right of the previous one.

class t_polygone_2d;

namespace tv {

bool TurnsCounterClockwise(const t_polygone_2d& p_poly);

}  // namespace tv
