#pragma once
// The small planar and spatial vector kit the polygon code uses beside the
// main geometry routines. Zero-length or parallel inputs give infinities or
// NaN, which callers take as the absence of a result; nothing here throws.

#include "foundation/errors.h"
#include "foundation/value_types.h"

// Declared for callers that name it; the kit itself never raises it, since
// parallel lines give a non-finite crossing instead.
class Eintersection_droites_paralleles : public tv::Error {
public:
    Eintersection_droites_paralleles() : tv::Error("droite : intersection de droites paralleles") {}
};

float gx_min(float a, float b);
float gx_max(float a, float b);

t_vect2 gx_difference_2d(const t_vect2& a, const t_vect2& b);  // a - b
t_vect2 gx_vecteur_2d(const t_vect2& a, const t_vect2& b);     // b - a
// v / |v|; a zero vector gives NaN components.
t_vect2 gx_normaliser_2d(const t_vect2& v);
float gx_scalaire_2d(const t_vect2& a, const t_vect2& b);
float gx_vectoriel_2d(const t_vect2& a, const t_vect2& b);
// The same cross product before its rounding to single precision.
double gx_vectoriel_2d_etendu(const t_vect2& a, const t_vect2& b);
float gx_norme_carree_2d(const t_vect2& v);
float gx_norme_2d(const t_vect2& v);
// Crossing of the line through p with direction u and the line through q with
// direction v; parallel lines give non-finite coordinates.
void gx_intersection_droites_2d(const t_vect2& p, const t_vect2& u, const t_vect2& q, const t_vect2& v,
                                t_vect2& I);

t_vect3 gx_difference_3d(const t_vect3& a, const t_vect3& b);  // a - b
t_vect3 gx_vecteur_3d(const t_vect3& a, const t_vect3& b);     // b - a
t_vect3 gx_vectoriel_3d(const t_vect3& a, const t_vect3& b);
float gx_scalaire_3d(const t_vect3& a, const t_vect3& b);
float gx_norme_carree_3d(const t_vect3& v);
float gx_norme_3d(const t_vect3& v);
// Unsigned angle between a and b in [0, pi]; NaN when either is zero.
float gx_angle_3d(const t_vect3& a, const t_vect3& b);
