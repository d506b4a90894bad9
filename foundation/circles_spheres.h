#pragma once
// Circles through three points, circle and sphere intersections, and the
// real roots of a quadratic. Failure is a false result (or echec), never an
// exception; outputs are left untouched on failure.

#include "foundation/value_types.h"

// Circle through A, B and C from the perpendicular bisectors of AB and BC.
// When both AB and BC are horizontal the centre is left as passed in.
// Collinear points that are not horizontal give non-finite values.
void cercle_3_points_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C, t_vect2& centre, float& rayon);
// The radius found by cercle_3_points_2d; +infinity when the three points lie
// on one horizontal line (no circle).
float rayon_cercle_3_points_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C);
// Circle through three 3D points with its unit normal; echec when AB or BC is
// shorter than 1e-10.
void cercle_3_points_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, t_vect3& centre, float& rayon,
                        t_vect3& normale, bool& echec);
// The line P + t D against the circle (C, rayon); I1 at the smaller parameter.
bool intersection_droite_cercle_2d(const t_vect2& C, const t_vect2& P, const t_vect2& D, float rayon,
                                   t_vect2& I1, t_vect2& I2);
// True when the segment AB comes within the circle (C, rayon) by more than
// marge. A zero-length segment is its single point.
bool segment_coupe_cercle_2d(const t_vect2& C, const t_vect2& A, const t_vect2& B, float rayon, float marge);
// The two points where two circles meet, I1 left of the direction C1 to C2.
// False when they are apart, when one lies strictly inside the other, and
// for concentric circles; tangency (within single-precision rounding) is true.
bool intersection_cercles_2d(const t_vect2& C1, const t_vect2& C2, float R1, float R2, t_vect2& I1,
                             t_vect2& I2);
// The circle where two spheres meet: its centre, the unit normal C1 to C2 and
// its radius. Same failures as intersection_cercles_2d.
bool intersection_spheres(const t_vect3& C1, const t_vect3& C2, float R1, float R2, t_vect3& centre,
                          t_vect3& normale, float& rayon);
// Where the circle (centre O, unit normal n, radius R) crosses the plane
// through P with normal m; false when it does not reach the plane or the
// planes are parallel.
bool intersection_cercle_plan_3d(const t_vect3& O, const t_vect3& n, float R, const t_vect3& P,
                                 const t_vect3& m, t_vect3& I1, t_vect3& I2);
// Real roots of a x^2 + b x + c, x1 <= x2 for a > 0. With a = 0 the linear
// root -c/b goes to both outputs; false (roots untouched) when a and b are
// both 0, the discriminant is negative, or a root would not be finite.
bool racines_trinome(float& x1, float& x2, float a, float b, float c);
