#pragma once
// Reduces a tracked stripe line to the few control points a section spline
// needs.

#include "geometry/polygon_2d.h"

// Replaces the points of p_poly by six key points: the first point, the
// points at a quarter and at half of the chord abscissa of the point farthest
// from the chord, that farthest point, the point halfway between it and the
// end (abscissas along the chord), and the last point. A line whose greatest
// distance to the chord is at most 1e-5 of the chord's length keeps its two
// end points only; fewer than two points are left as they are.
void SimplifyTrackedLine(t_polygone_2d& p_poly);
