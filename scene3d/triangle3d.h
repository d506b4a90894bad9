#pragma once
// Line, segment and triangle tests on single-precision points: the
// intersection of a line or a segment with a triangle, the bounding box of a
// triangle and whether two triangles intersect. The arithmetic runs in double.

#include "foundation/value_types.h"

// Whether the line through P with direction D meets the triangle (A, B, C);
// I receives the meeting point when it does. A line parallel to the
// triangle's plane (|det| <= 1e-7) never meets it, even inside the plane;
// points on an edge or a corner count as inside.
bool IntersectionDroiteTriangle3d(const t_vect3& P, const t_vect3& D, const t_vect3& A, t_vect3& I,
                                  const t_vect3& B, const t_vect3& C);
// Whether the segment from P to Q meets the triangle (A, B, C): the line
// test and the meeting point between P and Q (ends included).
bool IntersectionSegmentTriangle3d(const t_vect3& P, const t_vect3& Q, const t_vect3& A, const t_vect3& B,
                                   const t_vect3& C);
// Per-axis maximum and minimum of the three corners.
void BoiteEnglobanteTriangle3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, t_vect3& Max,
                               t_vect3& Min);
// Whether the triangles (A1, A2, A3) and (B1, B2, B3) intersect: bounding
// boxes first, then each edge of one against the other triangle. Coplanar
// overlapping triangles answer false (every edge is parallel to the other).
bool IntersectionTriangles3d(const t_vect3& A1, const t_vect3& A2, const t_vect3& A3, const t_vect3& B1,
                             const t_vect3& B2, const t_vect3& B3);
