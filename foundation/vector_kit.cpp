/*
 * Implements the kit's planar and spatial vector operations. Each one widens the float components
 * to double, computes there, and rounds the final value once through F. The 2D cross product is
 * offered both before and after that rounding, and the line crossing divides two unrounded cross
 * products. Dot3 is the shared double dot product behind the 3D scalar, norm and angle routines,
 * and nothing is kept between calls.
 */
#include "foundation/vector_kit.h"

#include <cmath>

#include "foundation/single_precision.h"

namespace {
using tv::F;
// Each product is formed in double, so squares of components near the float maximum do not
// overflow before the final rounding.
inline double Dot3(const t_vect3& a, const t_vect3& b) {
    return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}
}  // namespace

// When a and b are equal or either is NaN, the comparison is false and b is returned; gx_max
// behaves the same way.
float gx_min(float a, float b) {
    return a < b ? a : b;
}
float gx_max(float a, float b) {
    return a > b ? a : b;
}

t_vect2 gx_difference_2d(const t_vect2& a, const t_vect2& b) {
    return {F(double(a[0]) - b[0]), F(double(a[1]) - b[1])};
}
// The arguments are swapped so the result is the vector from a to b; e.g. a=(1,2), b=(4,6) gives
// (3,4).
t_vect2 gx_vecteur_2d(const t_vect2& a, const t_vect2& b) {
    return gx_difference_2d(b, a);
}

// Each component is divided by the unrounded double length and rounded once, so (3,4) gives
// (0.6,0.8).
t_vect2 gx_normaliser_2d(const t_vect2& v) {
    const double n = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1]);
    return {F(v[0] / n), F(v[1] / n)};
}

float gx_scalaire_2d(const t_vect2& a, const t_vect2& b) {
    return F(double(a[0]) * b[0] + double(a[1]) * b[1]);
}
double gx_vectoriel_2d_etendu(const t_vect2& a, const t_vect2& b) {
    return double(a[0]) * b[1] - double(a[1]) * b[0];
}
float gx_vectoriel_2d(const t_vect2& a, const t_vect2& b) {
    return F(gx_vectoriel_2d_etendu(a, b));
}
float gx_norme_carree_2d(const t_vect2& v) {
    return F(double(v[0]) * v[0] + double(v[1]) * v[1]);
}
float gx_norme_2d(const t_vect2& v) {
    return F(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1]));
}

void gx_intersection_droites_2d(const t_vect2& p, const t_vect2& u, const t_vect2& q, const t_vect2& v,
                                t_vect2& I) {
    // w = q - p. Setting p + s u = q + t v and crossing with u cancels s and gives t = (u x w)/(v
    // x u). E.g. p=(0,0), u=(1,0), q=(2,1), v=(0,1): w=(2,1), u x w = 1, v x u = -1, t = -1, and I
    // = (2,0).
    const t_vect2 w = gx_difference_2d(q, p);
    // Parallel lines divide by zero and give infinities or NaN, no exception.
    const double t = gx_vectoriel_2d_etendu(u, w) / gx_vectoriel_2d_etendu(v, u);
    I = {F(q[0] + t * v[0]), F(q[1] + t * v[1])};
}

t_vect3 gx_difference_3d(const t_vect3& a, const t_vect3& b) {
    return {F(double(a[0]) - b[0]), F(double(a[1]) - b[1]), F(double(a[2]) - b[2])};
}
t_vect3 gx_vecteur_3d(const t_vect3& a, const t_vect3& b) {
    return gx_difference_3d(b, a);
}
t_vect3 gx_vectoriel_3d(const t_vect3& a, const t_vect3& b) {
    return {F(double(a[1]) * b[2] - double(a[2]) * b[1]), F(double(a[2]) * b[0] - double(a[0]) * b[2]),
            F(double(a[0]) * b[1] - double(a[1]) * b[0])};
}
float gx_scalaire_3d(const t_vect3& a, const t_vect3& b) {
    return F(Dot3(a, b));
}
float gx_norme_carree_3d(const t_vect3& v) {
    return F(Dot3(v, v));
}
float gx_norme_3d(const t_vect3& v) {
    return F(std::sqrt(Dot3(v, v)));
}

// The angle is atan2 of |a x b| and a . b, both divided by |a||b|, rather than the arc cosine of
// the dot product. E.g. a=(1,0,0), b=(1,1,0): the cross length is 1, the dot product is 1, l =
// sqrt 2, and the angle is pi/4.
float gx_angle_3d(const t_vect3& a, const t_vect3& b) {
    const double la = std::sqrt(Dot3(a, a)), lb = std::sqrt(Dot3(b, b));
    const double cx = double(a[1]) * b[2] - double(a[2]) * b[1];
    const double cy = double(a[2]) * b[0] - double(a[0]) * b[2];
    const double cz = double(a[0]) * b[1] - double(a[1]) * b[0];
    const double n = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double l = la * lb;
    return F(std::atan2(n / l, Dot3(a, b) / l));
}
