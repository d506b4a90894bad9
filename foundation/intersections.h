#pragma once
// Intersections of lines, segments and planes in 2D and 3D, and the closest
// points of two 3D lines or segments. Failure is reported through the Boolean
// result or the classe / parallele / echec outputs, never by an exception;
// a function that fails leaves its point outputs untouched unless said below.

#include "foundation/value_types.h"

// Classes of intersection_droite_segment_2d.
namespace tv::geom {
inline constexpr int kBeforeA = 0;       // the crossing lies before A
inline constexpr int kOnSegment = 1;     // on AB, ends widened by 1e-5
inline constexpr int kBeyondB = 2;       // the crossing lies beyond B
inline constexpr int kParallelLine = 3;  // no crossing; nothing else written
}  // namespace tv::geom

// The line P0 + s D against the segment AB. I = P0 + s D and t is the
// position of I along AB (0 at A, 1 at B); classe as above.
void intersection_droite_segment_2d(const t_vect2& P0, const t_vect2& A, const t_vect2& B, const t_vect2& D,
                                    t_vect2& I, int& classe, float& s, float& t);
// Segments P + s D1 and Q + t D2, s and t in [0, 1] (ends included). Collinear
// segments succeed only when they touch at an end.
bool intersection_segments_vecteurs_2d(const t_vect2& P, const t_vect2& D1, const t_vect2& Q,
                                       const t_vect2& D2, t_vect2& I);
// Lines P + s D1 and Q + t D2; false when D1 and D2 are equal within 1e-5.
bool intersection_droites_vecteurs_2d(const t_vect2& P, const t_vect2& D1, const t_vect2& Q,
                                      const t_vect2& D2, t_vect2& I);
// Segments P1P2 and P3P4 by slopes and intercepts; I is always written.
bool intersection_segments_2d(const t_vect2& P1, const t_vect2& P2, const t_vect2& P3, const t_vect2& P4,
                              t_vect2& I);
// Lines through P1P2 and P3P4 by slopes and intercepts; I is always written.
bool intersection_droites_2d(const t_vect2& P1, const t_vect2& P2, const t_vect2& P3, const t_vect2& P4,
                             t_vect2& I);
// True when the line P1 + s D1 and the line P2 + t D2 coincide (within 1e-5).
bool droites_confondues_2d(const t_vect2& P1, const t_vect2& D1, const t_vect2& P2, const t_vect2& D2);

// The line P0 + t D against the plane a x + b y + c z + d = 0. When the line
// is exactly parallel, parallele is true and I is untouched.
void intersection_droite_plan_equation(const t_vect3& P0, const t_vect3& D, bool& parallele, float a, float b,
                                       float c, float d, t_vect3& I);
// The line through P1 and P2 against the plane through O with normal n.
void intersection_droite_plan_normale(const t_vect3& P1, const t_vect3& P2, const t_vect3& O,
                                      const t_vect3& n, bool& parallele, t_vect3& I);
// The line through P1 and P2 against the plane through O spanned by U and V;
// echec when U and V do not span a plane or the line is parallel to it.
void intersection_droite_plan_vecteurs(const t_vect3& P1, const t_vect3& P2, const t_vect3& O,
                                       const t_vect3& U, const t_vect3& V, bool& echec, t_vect3& I);
// The line common to two planes: direction = N1 x N2 (not normalised) and a
// point of it. Parallel planes are not checked and give non-finite values.
void intersection_plans(const t_vect3& P1, const t_vect3& N1, const t_vect3& P2, const t_vect3& N2,
                        t_vect3& point, t_vect3& direction);

// Closest points Q1 on line 1 and Q2 on line 2; false for parallel lines.
bool points_proches_droites_3d(const t_vect3& P1, const t_vect3& D1, const t_vect3& P2, const t_vect3& D2,
                               t_vect3& Q1, t_vect3& Q2);
// Closest points of the segments A1B1 and A2B2 with their parameters s and t;
// true when both lie on their segments. Parallel segments give false and
// leave every output untouched.
bool points_proches_segments_3d(const t_vect3& A1, const t_vect3& B1, const t_vect3& A2, const t_vect3& B2,
                                t_vect3& Q1, t_vect3& Q2, float& s, float& t);
// The same with A1B1 taken as an unbounded line: true when t alone lies in [0, 1].
bool points_proches_droite_segment_3d(const t_vect3& A1, const t_vect3& B1, const t_vect3& A2,
                                      const t_vect3& B2, t_vect3& Q1, t_vect3& Q2, float& s, float& t);
