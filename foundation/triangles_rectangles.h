#pragma once
// Triangle measures from side lengths, centroids, point-in-triangle and
// point-in-rectangle tests, and Cohen-Sutherland clipping of a segment to a
// rectangle with an inward margin. A rectangle is given by its corners min
// and max.

#include "foundation/value_types.h"

// Heron's area; 0 when the product under the root is not positive.
float aire_triangle_cotes(float a, float b, float c);
// 2 * area(a, b, c) / base; 0 when base = 0.
float hauteur_triangle_cotes(float a, float b, float c, float base);
// Height on the base, and the foot measured from the end of the base that
// cote1 touches; reste = base - pied. Height and foot are 0 when base = 0.
void hauteur_et_pied_triangle_cotes(float& hauteur, float& pied, float& reste, float base, float cote1,
                                    float cote2);
// The other side of a right triangle; 0 unless hypotenuse > cote.
float cote_triangle_rectangle(float cote, float hypotenuse);
float aire_triangle_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C);
// C + (2/3) (milieu(A, B) - C), 2/3 taken as the float 0.6666667.
t_vect2 centre_gravite_triangle_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C);
t_vect3 centre_gravite_triangle_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C);
// True when P is inside ABC, edges and vertices included, whatever the
// orientation; distance_centre (P to the centroid) is always written.
bool point_dans_triangle_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B, const t_vect2& C,
                            float& distance_centre);

// Region code of (x, y): 1 left of min.x, else 2 right of max.x; plus 4 below
// min.y, else 8 above max.y; 0 inside, edges counting as inside.
int code_region_rectangle(const t_vect2& min, const t_vect2& max, float x, float y);
bool point_dans_rectangle_2d(const t_vect2& P, const t_vect2& min, const t_vect2& max);
// Clips P1P2 in place to the rectangle, a clipped end landing marge inside the
// crossed edge. P1_dedans and P2_dedans tell which ends were inside at the
// start. False when the segment lies wholly outside (the points may already
// have moved) and after 8 moves without both ends inside, which bounds the
// work when a negative margin never brings an end inside.
bool decouper_segment_rectangle_2d(t_vect2& P1, t_vect2& P2, const t_vect2& min, const t_vect2& max,
                                   float marge, bool& P1_dedans, bool& P2_dedans);
