/*
 * Provides scalar helpers and 2D and 3D vector geometry on float vectors: algebra, tolerant
 * equality, angles, rotations, projections and distances. Each routine widens its float inputs to
 * double, computes there and rounds every result component back through F. Chained calls therefore
 * round once per call. The higher routines are built on the lower ones: segment distances use the
 * line projections, angle_signe_dans_plan_3d goes through coordonnees_dans_plan_3d and
 * angle_signe_2d, and the 3D angles share the atan step used in angle_signe_2d. Angles are in
 * radians.
 */
#include "foundation/vector_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/single_precision.h"

using tv::geom::kPi;

namespace {

using tv::F;

// Products in double on float inputs; Cross2 is positive when b lies counter-clockwise from a.
inline double Dot2(const t_vect2& a, const t_vect2& b) {
    return double(a[0]) * b[0] + double(a[1]) * b[1];
}
inline double Cross2(const t_vect2& a, const t_vect2& b) {
    return double(a[0]) * b[1] - double(a[1]) * b[0];
}
inline double Dot3(const t_vect3& a, const t_vect3& b) {
    return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

}  // namespace

// Scalars

std::int64_t tronquer_tolerant(double x) {
    // NaN gives 0 and values beyond plus or minus 2^63 saturate, so the casts below stay in range.
    if (std::isnan(x)) return 0;
    constexpr double kLimit = 9.2233720368547758e18;  // 2^63
    if (x >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (x <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    const double nearest = std::nearbyint(x);
    // A value within 1e-10 of an integer counts as that integer. So 2.99999999999 gives 3 where
    // plain truncation would give 2, while 2.7 gives 2 and -2.7 gives -2.
    if (std::fabs(x - nearest) <= 1e-10) return static_cast<std::int64_t>(nearest);
    return static_cast<std::int64_t>(std::trunc(x));
}

float puissance(float base, float exposant) {
    // Computes b^e as exp(e ln b), which needs a positive base; a base of 0 or below yields 0
    // whatever the exponent.
    if (base > 0.0f) return F(std::exp(double(exposant) * std::log(double(base))));
    return 0.0f;
}

bool reels_egaux_defaut(float a, float b) {
    // True only when strictly closer than tolerance_defaut (1e-5), with the difference taken in
    // double.
    return std::fabs(double(a) - b) < tolerance_defaut;
}

void echanger_entiers(std::int32_t& a, std::int32_t& b) {
    std::swap(a, b);
}

// 2D vector algebra

t_vect2 vecteur_2d(const t_vect2& A, const t_vect2& B) {
    return {F(double(B[0]) - A[0]), F(double(B[1]) - A[1])};
}
t_vect2 somme_2d(const t_vect2& a, const t_vect2& b) {
    return {F(double(a[0]) + b[0]), F(double(a[1]) + b[1])};
}
t_vect2 somme_2d_bis(const t_vect2& a, const t_vect2& b) {
    return somme_2d(a, b);
}
t_vect2 multiplier_2d(const t_vect2& v, float k) {
    return {F(double(k) * v[0]), F(double(k) * v[1])};
}
t_vect2 multiplier_2d_bis(const t_vect2& v, float k) {
    return multiplier_2d(v, k);
}
t_vect2 milieu_2d(const t_vect2& a, const t_vect2& b) {
    // The sum and the halving are both done in double, with a single rounding at the end.
    return {F((double(a[0]) + b[0]) * 0.5), F((double(a[1]) + b[1]) * 0.5)};
}
// The sum is stored first, then halved.
t_vect2 milieu_2d_bis(const t_vect2& a, const t_vect2& b) {
    return multiplier_2d(somme_2d(a, b), 0.5f);
}
float produit_scalaire_2d(const t_vect2& a, const t_vect2& b) {
    return F(Dot2(a, b));
}
float produit_vectoriel_2d(const t_vect2& a, const t_vect2& b) {
    return F(Cross2(a, b));
}
float norme_2d(const t_vect2& v) {
    return F(std::sqrt(Dot2(v, v)));
}
float norme_carre_2d(const t_vect2& v) {
    return F(Dot2(v, v));
}

float normaliser_2d(t_vect2& v) {
    // Returns the length before scaling. A zero vector is left as it is and 0 is returned, so
    // callers can test the result before relying on a unit vector.
    const double n = std::sqrt(Dot2(v, v));
    if (n > 0.0) {
        v = {F(v[0] / n), F(v[1] / n)};
    }
    return F(n);
}

float distance_2d(const t_vect2& a, const t_vect2& b) {
    const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
    return F(std::sqrt(dx * dx + dy * dy));
}
float distance_2d_bis(const t_vect2& a, const t_vect2& b) {
    return distance_2d(a, b);
}
float distance_carre_2d(const t_vect2& a, const t_vect2& b) {
    const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
    return F(dx * dx + dy * dy);
}

t_vect2 perpendiculaire_2d(const t_vect2& v, bool sens_trigo) {
    // With sens_trigo, v turns a quarter turn counter-clockwise, (1,0) to (0,1); otherwise it
    // turns clockwise, (1,0) to (0,-1).
    if (sens_trigo) return {-v[1], v[0]};
    return {v[1], -v[0]};
}

t_vect2 point_sur_droite_2d(const t_vect2& P, const t_vect2& D, float t) {
    // P + t D: the point at parameter t on the line through P with direction D.
    return {F(P[0] + double(t) * D[0]), F(P[1] + double(t) * D[1])};
}
t_vect2 copier_2d(const t_vect2& v) {
    return v;
}
t_vect3 vect3_depuis_vect2(const t_vect2& v, float z) {
    return {v[0], v[1], z};
}
void echanger_2d(t_vect2& a, t_vect2& b) {
    std::swap(a, b);
}

// 3D vector algebra

t_vect3 vecteur_3d(const t_vect3& A, const t_vect3& B) {
    return {F(double(B[0]) - A[0]), F(double(B[1]) - A[1]), F(double(B[2]) - A[2])};
}
t_vect3 somme_3d(const t_vect3& a, const t_vect3& b) {
    return {F(double(a[0]) + b[0]), F(double(a[1]) + b[1]), F(double(a[2]) + b[2])};
}
t_vect3 multiplier_3d(const t_vect3& v, float k) {
    return {F(double(k) * v[0]), F(double(k) * v[1]), F(double(k) * v[2])};
}
t_vect3 produit_composantes_3d(const t_vect3& a, const t_vect3& b) {
    return {F(double(a[0]) * b[0]), F(double(a[1]) * b[1]), F(double(a[2]) * b[2])};
}
t_vect3 milieu_3d(const t_vect3& a, const t_vect3& b) {
    return {F((double(a[0]) + b[0]) * 0.5), F((double(a[1]) + b[1]) * 0.5), F((double(a[2]) + b[2]) * 0.5)};
}
float produit_scalaire_3d(const t_vect3& a, const t_vect3& b) {
    return F(Dot3(a, b));
}
t_vect3 produit_vectoriel_3d(const t_vect3& a, const t_vect3& b) {
    // Right-handed a x b; produit_vectoriel_3d_ordonne swaps the operands when inverser is set,
    // which reverses the sign.
    return {F(double(a[1]) * b[2] - double(a[2]) * b[1]), F(double(a[2]) * b[0] - double(a[0]) * b[2]),
            F(double(a[0]) * b[1] - double(a[1]) * b[0])};
}
t_vect3 produit_vectoriel_3d_ordonne(const t_vect3& a, const t_vect3& b, bool inverser) {
    return inverser ? produit_vectoriel_3d(b, a) : produit_vectoriel_3d(a, b);
}
float norme_3d(const t_vect3& v) {
    return F(std::sqrt(Dot3(v, v)));
}
float norme_carre_3d(const t_vect3& v) {
    return F(Dot3(v, v));
}

// As in 2D, the length before scaling is returned, and a zero vector is left unchanged.
float normaliser_3d(t_vect3& v) {
    const double n = std::sqrt(Dot3(v, v));
    if (n > 0.0) {
        v = {F(v[0] / n), F(v[1] / n), F(v[2] / n)};
    }
    return F(n);
}

float distance_3d(const t_vect3& a, const t_vect3& b) {
    const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], dz = double(b[2]) - a[2];
    return F(std::sqrt(dx * dx + dy * dy + dz * dz));
}
float distance_carre_3d(const t_vect3& a, const t_vect3& b) {
    const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], dz = double(b[2]) - a[2];
    return F(dx * dx + dy * dy + dz * dz);
}
t_vect3 point_sur_droite_3d(const t_vect3& P, const t_vect3& D, float t) {
    return {F(P[0] + double(t) * D[0]), F(P[1] + double(t) * D[1]), F(P[2] + double(t) * D[2])};
}

// Equality within a tolerance

bool egaux_2d(const t_vect2& a, const t_vect2& b, float tolerance) {
    // Each component must differ by strictly less than tolerance; the _bis and _defaut forms
    // forward here with the same tolerance or with tolerance_defaut.
    return std::fabs(double(a[0]) - b[0]) < tolerance && std::fabs(double(a[1]) - b[1]) < tolerance;
}
bool egaux_2d_bis(const t_vect2& a, const t_vect2& b, float tolerance) {
    return egaux_2d(a, b, tolerance);
}
bool egaux_3d(const t_vect3& a, const t_vect3& b, float tolerance) {
    return std::fabs(double(a[0]) - b[0]) < tolerance && std::fabs(double(a[1]) - b[1]) < tolerance &&
           std::fabs(double(a[2]) - b[2]) < tolerance;
}
bool egaux_3d_bis(const t_vect3& a, const t_vect3& b, float tolerance) {
    return egaux_3d(a, b, tolerance);
}
bool egaux_3d_defaut(const t_vect3& a, const t_vect3& b) {
    return egaux_3d(a, b, tolerance_defaut);
}
bool coordonnees_egales_2d(float x1, float y1, float x2, float y2, float tolerance) {
    // An open interval on each coordinate: a difference exactly equal to tolerance does not count
    // as equal.
    return x1 > double(x2) - tolerance && x1 < double(x2) + tolerance && y1 > double(y2) - tolerance &&
           y1 < double(y2) + tolerance;
}

// Angles and sides

float angle_signe_2d(const t_vect2& a, const t_vect2& b) {
    using tv::geom::kZeroComponent;
    // A vector with both components below kZeroComponent has no direction, so the angle is 0.
    if ((std::fabs(a[0]) < kZeroComponent && std::fabs(a[1]) < kZeroComponent) ||
        (std::fabs(b[0]) < kZeroComponent && std::fabs(b[1]) < kZeroComponent))
        return 0.0f;
    const double d = Dot2(a, b);
    const double c = Cross2(a, b);
    // For perpendicular vectors c / d has no value, so the sign of c alone picks plus or minus
    // pi/2.
    if (d == 0.0) return c > 0.0 ? tv::geom::kHalfPi : -tv::geom::kHalfPi;
    double r = std::atan(c / d);
    // atan covers (-pi/2, pi/2); move into the half-plane behind a. Opposite
    // vectors (c = 0, d < 0) land on +pi.
    if (d < 0.0) r = r > 0.0 ? r - kPi : r + kPi;
    // The result lies in (-pi, pi] and is positive for a counter-clockwise turn from a to b. For
    // example, a (1,0) and b (-1,1) give d = -1, c = 1 and atan(-1) = -pi/4, which moves to 3pi/4.
    return F(r);
}

float angle_au_point_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
    // The turn at B from direction AB to direction BC, not the interior angle. A (0,0), B (1,0), C
    // (1,1) give +pi/2 for the left turn, and a straight path gives 0.
    return angle_signe_2d(vecteur_2d(A, B), vecteur_2d(B, C));
}

float angle_polaire_2d(float dx, float dy) {
    if (dx != 0.0f && dy != 0.0f) {
        const double r = std::atan(double(dy) / dx);
        // The result lies in [0, 2pi). dx 1, dy -1 gives -pi/4 + 2pi = 7pi/4, and dx -1, dy -1
        // gives pi/4 + pi = 5pi/4.
        if (dx > 0.0f) return dy > 0.0f ? F(r) : F(r + 2.0 * kPi);
        return F(r + kPi);
    }
    if (dx == 0.0f && dy != 0.0f) return dy > 0.0f ? tv::geom::kHalfPi : tv::geom::kThreeHalfPi;
    // dy = 0: the null vector falls here and gives pi.
    return dx > 0.0f ? 0.0f : F(kPi);
}

float ecart_angulaire_2d(float dx1, float dy1, float dx2, float dy2) {
    const double g1 = angle_polaire_2d(dx1, dy1);
    double g2 = angle_polaire_2d(dx2, dy2);
    // The counter-clockwise sweep from the first direction to the second, in [0, 2pi). From 7pi/4
    // to pi/4 it is pi/4 + 2pi - 7pi/4 = pi/2.
    if (g1 > g2) g2 += 2.0 * kPi;
    return F(g2 - g1);
}

namespace {
double AngleFromDotAndCrossNorm(double d, double cross_norm) {
    if (d == 0.0) return tv::geom::kHalfPi;
    // cross_norm is never negative, so the result lies in [0, pi]. For an obtuse pair (d < 0),
    // atan falls in (-pi/2, 0] and is moved up by pi; opposite vectors give pi.
    double r = std::atan(cross_norm / d);
    if (d < 0.0) r = r > 0.0 ? r - kPi : r + kPi;
    return r;
}
}  // namespace

float angle_vecteurs_3d(const t_vect3& a, const t_vect3& b) {
    // The unsigned angle between a and b, from their dot product and the length of their cross
    // product.
    return angle_vecteurs_3d_produit(a, b, produit_vectoriel_3d(a, b));
}

float angle_vecteurs_3d_produit(const t_vect3& a, const t_vect3& b, const t_vect3& c) {
    return F(AngleFromDotAndCrossNorm(Dot3(a, b), std::sqrt(Dot3(c, c))));
}

float angle_signe_3d(const t_vect3& a, const t_vect3& b, const t_vect3& reference) {
    const t_vect3 c = produit_vectoriel_3d(a, b);
    const float angle = angle_vecteurs_3d_produit(a, b, c);
    // The angle is negated when a x b points away from reference, so the sign says on which side
    // of reference the turn from a to b lies.
    return Dot3(c, reference) < 0.0 ? -angle : angle;
}

float angle_signe_dans_plan_3d(const t_vect3& n, const t_vect3& X, const t_vect3& Y, const t_vect3& V1,
                               const t_vect3& V2) {
    // V1 and V2 are projected on the plane through the origin with normal n and expressed along X
    // and Y, so the signed angle is measured within that plane.
    const t_vect2 a = coordonnees_dans_plan_3d(V1, vect3_nul, X, Y, n);
    const t_vect2 b = coordonnees_dans_plan_3d(V2, vect3_nul, X, Y, n);
    return angle_signe_2d(a, b);
}

bool point_a_droite_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
    // True when C is right of the directed line from A to B (with y up) or on it. For example, A
    // (0,0), B (1,0), C (0,-1) give Cross2((0,-1), (1,0)) = 1.
    return Cross2(vecteur_2d(A, C), vecteur_2d(A, B)) >= 0.0;
}

float distance_signee_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
    // Coincident ends define no line, so 0 is returned. Otherwise the cross product with the unit
    // direction is the signed distance, positive on the right of A to B: P (0,-1) with A (0,0), B
    // (1,0) gives 1.
    if (A == B) return 0.0f;
    t_vect2 u = vecteur_2d(A, B);
    normaliser_2d(u);
    return F(Cross2(vecteur_2d(A, P), u));
}

// Rotations

t_vect2 rotation_2d_copie(t_vect2 v, float angle) {
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    return {F(c * v[0] - s * v[1]), F(s * v[0] + c * v[1])};
}
t_vect2 rotation_2d(const t_vect2& v, float angle) {
    return rotation_2d_copie(v, angle);
}
t_vect2 rotation_2d_sens(const t_vect2& v, bool horaire, float angle) {
    if (!horaire) return rotation_2d_copie(v, angle);
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    // Clockwise rotation by angle, the same as a counter-clockwise rotation by -angle.
    return {F(c * v[0] + s * v[1]), F(-s * v[0] + c * v[1])};
}
t_vect2 rotation_autour_point_2d(const t_vect2& centre, const t_vect2& P, float angle) {
    return somme_2d(centre, rotation_2d_copie(vecteur_2d(centre, P), angle));
}
void rotation_autour_axe_z(t_vect3 v, float angle, t_vect3& destination) {
    // Only x and y of destination are written; its z keeps what it held, and the z of v is
    // ignored.
    const t_vect2 r = rotation_2d_copie({v[0], v[1]}, angle);
    destination[0] = r[0];
    destination[1] = r[1];
}

t_vect3 rotation_autour_axe_3d(const t_vect3& centre, const t_vect3& axe, const t_vect3& P, float angle) {
    // Rotates P about the line through centre along axe, using the axis-angle matrix in double.
    // axe is used as given, so it must have unit length for the result to be a pure rotation.
    const double c = std::cos(double(angle)), s = std::sin(double(angle)), t = 1.0 - c;
    const double x = axe[0], y = axe[1], z = axe[2];
    const double px = double(P[0]) - centre[0], py = double(P[1]) - centre[1], pz = double(P[2]) - centre[2];
    const double rx = (c + t * x * x) * px + (t * x * y - s * z) * py + (t * x * z + s * y) * pz;
    const double ry = (t * x * y + s * z) * px + (c + t * y * y) * py + (t * y * z - s * x) * pz;
    const double rz = (t * x * z - s * y) * px + (t * y * z + s * x) * py + (c + t * z * z) * pz;
    return {F(centre[0] + rx), F(centre[1] + ry), F(centre[2] + rz)};
}

// Projections and distances

t_vect2 projete_point_sur_droite_2d(const t_vect2& P, const t_vect2& Q, const t_vect2& D) {
    // k = D.(P - Q) / |D|^2 is the parameter of the foot on the line Q + k D. D need not have unit
    // length, but it must not be zero.
    const double k =
        (double(D[0]) * (double(P[0]) - Q[0]) + double(D[1]) * (double(P[1]) - Q[1])) / Dot2(D, D);
    return {F(Q[0] + D[0] * k), F(Q[1] + D[1] * k)};
}

t_vect3 projete_point_sur_droite_3d(const t_vect3& P, const t_vect3& Q, const t_vect3& D) {
    const double k = (double(D[0]) * (double(P[0]) - Q[0]) + double(D[1]) * (double(P[1]) - Q[1]) +
                      double(D[2]) * (double(P[2]) - Q[2])) /
                     Dot3(D, D);
    return {F(Q[0] + D[0] * k), F(Q[1] + D[1] * k), F(Q[2] + D[2] * k)};
}

t_vect2 projete_point_sur_droite_ab_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
    // A vertical line has no slope, so the foot keeps the x of A and the y of P. Otherwise the
    // foot comes from the slope m: A (0,0), B (1,1), P (2,0) give m = 1, q = 2 and the foot (1,1).
    if (A[0] == B[0]) return {A[0], P[1]};
    const double m = (double(B[1]) - A[1]) / (double(B[0]) - A[0]);
    const double q = m * m + 1.0;
    return {F((m * (double(P[1]) - A[1] + A[0] * m) + P[0]) / q),
            F((A[1] - m * (double(A[0]) - P[0] - m * P[1])) / q)};
}

t_vect3 projete_point_sur_plan_3d(const t_vect3& O, const t_vect3& n, const t_vect3& P) {
    // k = (O - P).n is the signed distance from P to the plane along n only when n has unit
    // length; P + k n then lies on the plane. A k of exactly 0 returns P as it is.
    const double k =
        (double(O[0]) - P[0]) * n[0] + (double(O[1]) - P[1]) * n[1] + (double(O[2]) - P[2]) * n[2];
    if (k == 0.0) return P;
    return {F(P[0] + n[0] * k), F(P[1] + n[1] * k), F(P[2] + n[2] * k)};
}

t_vect2 coordonnees_dans_plan_3d(const t_vect3& P, const t_vect3& O, const t_vect3& X, const t_vect3& Y,
                                 const t_vect3& n) {
    // P is projected on the plane first, then its offset from O is taken along X and Y, so any
    // component along the normal is dropped; X and Y are used as given.
    const t_vect3 r = vecteur_3d(O, projete_point_sur_plan_3d(O, n, P));
    return {F(Dot3(r, X)), F(Dot3(r, Y))};
}

bool point_devant_plan_3d(const t_vect3& O, const t_vect3& n, const t_vect3& P) {
    // A point on the plane counts as in front.
    return Dot3(vecteur_3d(O, P), n) >= 0.0;
}

namespace {
// When both coordinate differences are under kDegenerateSegment, the segment is treated as the
// single point A.
bool DegenerateSegment2d(const t_vect2& A, const t_vect2& B) {
    return std::fabs(double(B[0]) - A[0]) < tv::geom::kDegenerateSegment &&
           std::fabs(double(B[1]) - A[1]) < tv::geom::kDegenerateSegment;
}
// True when F lies between A and B, ends included.
bool FootBetween(const t_vect2& F, const t_vect2& A, const t_vect2& B) {
    // The vectors from F to the two ends point opposite ways, or one of them is zero.
    return Dot2(vecteur_2d(F, A), vecteur_2d(F, B)) <= 0.0;
}
}  // namespace

float distance_point_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
    if (DegenerateSegment2d(A, B)) return distance_2d(P, A);
    const t_vect2 foot = projete_point_sur_droite_2d(P, A, vecteur_2d(A, B));
    // When the foot of the perpendicular falls outside AB, the distance is taken to the nearer
    // end.
    if (FootBetween(foot, A, B)) return distance_2d(P, foot);
    return std::min(distance_2d(P, A), distance_2d(P, B));
}

t_vect2 point_le_plus_proche_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
    if (DegenerateSegment2d(A, B)) return A;
    const t_vect2 foot = projete_point_sur_droite_2d(P, A, vecteur_2d(A, B));
    if (FootBetween(foot, A, B)) return foot;
    // Outside the segment the nearer end is returned; on a tie, B is returned.
    return distance_carre_2d(P, A) < distance_carre_2d(P, B) ? A : B;
}

t_vect3 point_le_plus_proche_segment_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
    t_vect3 u = vecteur_3d(A, B);
    using tv::geom::kDegenerateSegment;
    if (std::fabs(u[0]) < kDegenerateSegment && std::fabs(u[1]) < kDegenerateSegment &&
        std::fabs(u[2]) < kDegenerateSegment)
        return A;
    const float length = normaliser_3d(u);
    // h is the distance along the unit direction from A to the foot of P. Below 0 the result is A,
    // past the length it is B, and otherwise the foot itself.
    const float h = F(Dot3(u, vecteur_3d(A, P)));
    if (h > length) return B;
    if (h < 0.0f) return A;
    return point_sur_droite_3d(A, u, h);
}

float distance_carre_point_segment_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
    return distance_carre_3d(P, point_le_plus_proche_segment_3d(P, A, B));
}

float distance_point_droite_2d(const t_vect2& A, const t_vect2& B, const t_vect2& P) {
    const t_vect2 ab = vecteur_2d(A, B), ap = vecteur_2d(A, P);
    // The distance to the line through A and B is |sin| of the counter-clockwise angle from AB to
    // AP, times |AP|.
    const double angle = ecart_angulaire_2d(ab[0], ab[1], ap[0], ap[1]);
    return F(std::fabs(std::sin(angle)) * norme_2d(ap));
}

float distance_droites_3d(const t_vect3& P1, const t_vect3& D1, const t_vect3& P2, const t_vect3& D2) {
    const t_vect3 n = produit_vectoriel_3d(D1, D2);
    const t_vect3 w = vecteur_3d(P1, P2);
    const double nn = Dot3(n, n);
    // For non-parallel lines, the distance is the length of the offset w along the common normal
    // D1 x D2.
    if (nn != 0.0) return F(std::fabs(Dot3(n, w)) / std::sqrt(nn));
    // Parallel lines: distance from P2 to the first line.
    const t_vect3 c = produit_vectoriel_3d(w, D1);
    // |w x D1| / |D1| is the height of the parallelogram on w and D1, taking D1 as its base.
    return F(std::sqrt(Dot3(c, c) / Dot3(D1, D1)));
}
