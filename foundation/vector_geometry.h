#pragma once
// Single-precision vector geometry: scalar helpers, 2D and 3D vector algebra,
// equality within a tolerance, angles, rotations, projections and distances.
// Every result is stored as a float; the arithmetic behind it runs in double
// and is rounded once. Angles are radians, counter-clockwise positive, y up.
// Results are returned by value, so a result never shares storage with an
// argument.

#include <cstdint>

#include "foundation/single_precision.h"
#include "foundation/value_types.h"

// Fixed thresholds of the geometry routines.
namespace tv::geom {
inline constexpr double kZeroComponent = 1e-12;      // a vector component taken as zero (angles)
inline constexpr double kDegenerateSegment = 1e-10;  // segment end points taken as one point
inline constexpr double kParallel = 1e-8;            // parallel directions, vertical lines
inline constexpr double kZeroSquared = 1e-20;        // squared lengths taken as zero
inline constexpr float kHalfPi = 1.5707964f;         // pi/2 as stored in single precision
inline constexpr float kThreeHalfPi = 4.712389f;     // 3 pi/2 as stored in single precision
}  // namespace tv::geom

// Scalars

// x truncated toward zero, except that a value within 1e-10 (inclusive) of
// its nearest integer gives that integer. NaN gives 0; values beyond the
// Int64 range saturate.
std::int64_t tronquer_tolerant(double x);
// exp(exposant * ln(base)) for base > 0; 0 for a zero or negative base.
float puissance(float base, float exposant);
bool reels_egaux_defaut(float a, float b);
void echanger_entiers(std::int32_t& a, std::int32_t& b);

// 2D vector algebra

t_vect2 vecteur_2d(const t_vect2& A, const t_vect2& B);  // B - A
t_vect2 somme_2d(const t_vect2& a, const t_vect2& b);
t_vect2 somme_2d_bis(const t_vect2& a, const t_vect2& b);
t_vect2 multiplier_2d(const t_vect2& v, float k);
t_vect2 multiplier_2d_bis(const t_vect2& v, float k);
t_vect2 milieu_2d(const t_vect2& a, const t_vect2& b);
t_vect2 milieu_2d_bis(const t_vect2& a, const t_vect2& b);
float produit_scalaire_2d(const t_vect2& a, const t_vect2& b);
float produit_vectoriel_2d(const t_vect2& a, const t_vect2& b);  // a.x b.y - a.y b.x
float norme_2d(const t_vect2& v);
float norme_carre_2d(const t_vect2& v);
// Scales v to unit length and returns its former length; a zero vector is
// left unchanged and gives 0.
float normaliser_2d(t_vect2& v);
float distance_2d(const t_vect2& a, const t_vect2& b);
float distance_2d_bis(const t_vect2& a, const t_vect2& b);
float distance_carre_2d(const t_vect2& a, const t_vect2& b);
// v turned +90 degrees, (-v.y, v.x), when sens_trigo; else turned -90 degrees.
t_vect2 perpendiculaire_2d(const t_vect2& v, bool sens_trigo);
t_vect2 point_sur_droite_2d(const t_vect2& P, const t_vect2& D, float t);  // P + t D
t_vect2 copier_2d(const t_vect2& v);
t_vect3 vect3_depuis_vect2(const t_vect2& v, float z);
void echanger_2d(t_vect2& a, t_vect2& b);

// 3D vector algebra

t_vect3 vecteur_3d(const t_vect3& A, const t_vect3& B);  // B - A
t_vect3 somme_3d(const t_vect3& a, const t_vect3& b);
t_vect3 multiplier_3d(const t_vect3& v, float k);
t_vect3 produit_composantes_3d(const t_vect3& a, const t_vect3& b);
t_vect3 milieu_3d(const t_vect3& a, const t_vect3& b);
float produit_scalaire_3d(const t_vect3& a, const t_vect3& b);
t_vect3 produit_vectoriel_3d(const t_vect3& a, const t_vect3& b);
// a x b, or b x a when inverser.
t_vect3 produit_vectoriel_3d_ordonne(const t_vect3& a, const t_vect3& b, bool inverser);
float norme_3d(const t_vect3& v);
float norme_carre_3d(const t_vect3& v);
float normaliser_3d(t_vect3& v);
float distance_3d(const t_vect3& a, const t_vect3& b);
float distance_carre_3d(const t_vect3& a, const t_vect3& b);
t_vect3 point_sur_droite_3d(const t_vect3& P, const t_vect3& D, float t);

// Equality within a tolerance. Every comparison is strict: a difference equal
// to the tolerance means "different".

bool egaux_2d(const t_vect2& a, const t_vect2& b, float tolerance);
bool egaux_2d_bis(const t_vect2& a, const t_vect2& b, float tolerance);
bool egaux_3d(const t_vect3& a, const t_vect3& b, float tolerance);
bool egaux_3d_bis(const t_vect3& a, const t_vect3& b, float tolerance);
bool egaux_3d_defaut(const t_vect3& a, const t_vect3& b);
bool coordonnees_egales_2d(float x1, float y1, float x2, float y2, float tolerance);

// Angles and sides

// Signed angle from a to b in (-pi, pi]; opposite vectors give +pi and a
// (near) zero vector gives 0.
float angle_signe_2d(const t_vect2& a, const t_vect2& b);
// Turning angle at B: angle_signe_2d(B - A, C - B).
float angle_au_point_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C);
// Polar angle of (dx, dy) in [0, 2 pi); the null vector gives pi.
float angle_polaire_2d(float dx, float dy);
// Counter-clockwise angle from vector 1 to vector 2 in [0, 2 pi).
float ecart_angulaire_2d(float dx1, float dy1, float dx2, float dy2);
// Unsigned angle in [0, pi]; pi/2 when a . b is exactly 0.
float angle_vecteurs_3d(const t_vect3& a, const t_vect3& b);
// The same with the cross product a x b supplied as c.
float angle_vecteurs_3d_produit(const t_vect3& a, const t_vect3& b, const t_vect3& c);
// angle_vecteurs_3d, negated when (a x b) . reference < 0.
float angle_signe_3d(const t_vect3& a, const t_vect3& b, const t_vect3& reference);
// V1 and V2 projected on the plane through the origin with unit normal n,
// taken on the in-plane axes X and Y, then angle_signe_2d from V1 to V2.
float angle_signe_dans_plan_3d(const t_vect3& n, const t_vect3& X, const t_vect3& Y, const t_vect3& V1,
                               const t_vect3& V2);
// True when C lies on, or to the right of, the directed line A to B.
bool point_a_droite_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C);
// (P - A) x unit(B - A): positive right of the directed line A to B; 0 when A = B.
float distance_signee_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B);

// Rotations (radians)

t_vect2 rotation_2d_copie(t_vect2 v, float angle);  // counter-clockwise
t_vect2 rotation_2d(const t_vect2& v, float angle);
t_vect2 rotation_2d_sens(const t_vect2& v, bool horaire, float angle);
t_vect2 rotation_autour_point_2d(const t_vect2& centre, const t_vect2& P, float angle);
// Writes the rotated x and y of v into the destination's x and y only; callers
// pass v itself as destination so that its z stays.
void rotation_autour_axe_z(t_vect3 v, float angle, t_vect3& destination);
// P rotated by angle (right-hand rule) about the axis through centre with unit
// direction axe; the axis is not normalised here.
t_vect3 rotation_autour_axe_3d(const t_vect3& centre, const t_vect3& axe, const t_vect3& P, float angle);

// Projections and distances

// Foot of P on the line through Q with direction D (any non-zero length).
t_vect2 projete_point_sur_droite_2d(const t_vect2& P, const t_vect2& Q, const t_vect2& D);
t_vect3 projete_point_sur_droite_3d(const t_vect3& P, const t_vect3& Q, const t_vect3& D);
// Foot of P on the line AB through its slope; (A.x, P.y) when A.x = B.x exactly.
t_vect2 projete_point_sur_droite_ab_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B);
// Foot of P on the plane through O with unit normal n.
t_vect3 projete_point_sur_plan_3d(const t_vect3& O, const t_vect3& n, const t_vect3& P);
// P projected on the plane (O, n), taken relative to O on the axes X and Y.
t_vect2 coordonnees_dans_plan_3d(const t_vect3& P, const t_vect3& O, const t_vect3& X, const t_vect3& Y,
                                 const t_vect3& n);
// (P - O) . n >= 0: P in front of the plane or on it.
bool point_devant_plan_3d(const t_vect3& O, const t_vect3& n, const t_vect3& P);
float distance_point_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B);
// Nearest point of the segment AB; B when both ends are equally near.
t_vect2 point_le_plus_proche_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B);
float distance_carre_point_segment_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B);
t_vect3 point_le_plus_proche_segment_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B);
// Distance from P to the unbounded line AB.
float distance_point_droite_2d(const t_vect2& A, const t_vect2& B, const t_vect2& P);
// Distance between the lines P1 + s D1 and P2 + t D2.
float distance_droites_3d(const t_vect3& P1, const t_vect3& D1, const t_vect3& P2, const t_vect3& D2);
