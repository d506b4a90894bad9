/*
 * Plane geometry of circles and their 3D counterparts. Inputs are floats, but intermediate values
 * are computed in double and rounded back through F. Circle and sphere intersections share Meet,
 * which judges contact with a slack scaled to the largest magnitude among the inputs. Failures are
 * reported through the result or echec, with outputs left unset.
 */
#include "foundation/circles_spheres.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/intersections.h"
#include "foundation/single_precision.h"
#include "foundation/triangles_rectangles.h"
#include "foundation/vector_geometry.h"

namespace {

using tv::F;

// Accumulated in double, unlike the float helpers.
inline double Dot3(const t_vect3& a, const t_vect3& b) {
    return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

// Perpendicular bisector of PQ as y = o + l x.
struct Bisector {
    double o, l;
};
// Needs P[1] != Q[1], or the slope divides by zero; callers check this. Example: P (0,0), Q (2,2)
// give l = -1, midpoint (1,1), o = 2, so y = 2 - x.
Bisector BisectorOf(const t_vect2& P, const t_vect2& Q) {
    const double l = -(double(Q[0]) - P[0]) / (double(Q[1]) - P[1]);
    const double mx = (double(P[0]) + Q[0]) * 0.5, my = (double(P[1]) + Q[1]) * 0.5;
    return {my - l * mx, l};
}

// How far two circles (spheres) may overlap past internal tangency and still
// count as touching: a few single-precision rounding steps of the largest
// magnitude involved, since d is computed from rounded coordinates.
double TangencySlack(double scale) {
    return 1e-6 * scale;
}

// True when two circles (spheres) with centres d apart meet at one point or
// on a circle.
bool Meet(double d, double R1, double R2, double scale) {
    // Order matters: the NaN and apart test comes first, then concentric, then containment, each
    // with the same slack.
    if (!(d <= double(R1) + R2)) return false;  // apart (or NaN input)
    const double slack = TangencySlack(scale);
    if (d <= slack) return false;                              // concentric: no defined crossing
    if (d < std::fabs(double(R1) - R2) - slack) return false;  // one strictly inside the other
    return true;
}

}  // namespace

// Only non-horizontal chords have a bisector of the form y = o + l x. A horizontal chord's
// bisector is the vertical line x = midpoint, which is substituted into the other bisector.
void cercle_3_points_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C, t_vect2& centre, float& rayon) {
    const bool ab_flat = A[1] == B[1], bc_flat = B[1] == C[1];
    if (!ab_flat && !bc_flat) {
        const Bisector b1 = BisectorOf(A, B), b2 = BisectorOf(B, C);
        const double x = (b2.o - b1.o) / (b1.l - b2.l);
        centre = {F(x), F(b1.o + b1.l * x)};
    } else if (ab_flat && !bc_flat) {
        const Bisector b2 = BisectorOf(B, C);
        const double x = (double(A[0]) + B[0]) * 0.5;
        centre = {F(x), F(b2.o + b2.l * x)};
    } else if (bc_flat && !ab_flat) {
        const Bisector b1 = BisectorOf(A, B);
        const double x = (double(B[0]) + C[0]) * 0.5;
        centre = {F(x), F(b1.o + b1.l * x)};
    }
    // Computed in every case, including the one where centre kept its incoming value.
    rayon = distance_2d(centre, A);
}

float rayon_cercle_3_points_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
    // Checked here because cercle_3_points_2d would leave the centre unset for this case.
    if (A[1] == B[1] && B[1] == C[1]) return std::numeric_limits<float>::infinity();
    t_vect2 centre = vect2_nul;
    float rayon = 0.0f;
    cercle_3_points_2d(A, B, C, centre, rayon);
    return rayon;
}

void cercle_3_points_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, t_vect3& centre, float& rayon,
                        t_vect3& normale, bool& echec) {
    const t_vect3 ab = vecteur_3d(A, B), bc = vecteur_3d(B, C);
    if (norme_3d(ab) < tv::geom::kDegenerateSegment || norme_3d(bc) < tv::geom::kDegenerateSegment) {
        echec = true;
        return;
    }
    t_vect3 point{}, direction{};
    // The bisector planes of AB and BC meet in the circle's axis. A and C both project onto it at
    // the circumcentre in exact arithmetic, and the midpoint of the two projections is taken.
    intersection_plans(milieu_3d(A, B), ab, milieu_3d(B, C), bc, point, direction);
    normale = direction;
    normaliser_3d(normale);
    centre = milieu_3d(projete_point_sur_droite_3d(A, point, direction),
                       projete_point_sur_droite_3d(C, point, direction));
    rayon = distance_3d(centre, A);
    echec = false;
}

// With w = P - C, the parameter t solves a t^2 + b t + (|w|^2 - rayon^2) = 0. Example: C at the
// origin, P (-2,0), D (1,0), rayon 1 give t = 1 and 3, points (-1,0) and (1,0).
bool intersection_droite_cercle_2d(const t_vect2& C, const t_vect2& P, const t_vect2& D, float rayon,
                                   t_vect2& I1, t_vect2& I2) {
    const double wx = double(P[0]) - C[0], wy = double(P[1]) - C[1];
    const double b = 2.0 * (wx * D[0] + wy * D[1]);
    const double a = double(D[0]) * D[0] + double(D[1]) * D[1];
    const double disc = b * b - 4.0 * a * (wx * wx + wy * wy - double(rayon) * rayon);
    if (!(disc >= 0.0)) return false;
    const double r = std::sqrt(disc);
    I1 = point_sur_droite_2d(P, D, F((-b - r) / (2.0 * a)));
    I2 = point_sur_droite_2d(P, D, F((r - b) / (2.0 * a)));
    return true;
}

bool segment_coupe_cercle_2d(const t_vect2& C, const t_vect2& A, const t_vect2& B, float rayon, float marge) {
    // The foot of the perpendicular from C to the line AB; a zero-length segment uses A itself.
    const t_vect2 foot = A == B ? A : projete_point_sur_droite_2d(C, A, vecteur_2d(A, B));
    if (!(rayon > double(distance_2d(C, foot)) + marge)) return false;
    // A negative dot product means the foot lies strictly between A and B; otherwise only the
    // endpoints can lie in the circle.
    if (produit_scalaire_2d(vecteur_2d(foot, A), vecteur_2d(foot, B)) < 0.0f) return true;
    const double r2 = double(rayon) * rayon;
    return distance_carre_2d(C, A) <= r2 || distance_carre_2d(C, B) <= r2;
}

bool intersection_cercles_2d(const t_vect2& C1, const t_vect2& C2, float R1, float R2, t_vect2& I1,
                             t_vect2& I2) {
    t_vect2 u = vecteur_2d(C1, C2);
    const float d = norme_2d(u);
    // Largest magnitude among the centre coordinates and radii, used to scale the tangency slack.
    const double scale = std::max({std::fabs(C1[0]), std::fabs(C1[1]), std::fabs(C2[0]), std::fabs(C2[1]),
                                   std::fabs(R1), std::fabs(R2)});
    if (!Meet(d, R1, R2, scale)) return false;
    normaliser_2d(u);
    const t_vect2 v = perpendiculaire_2d(u, true);
    float hauteur = 0.0f, pied = 0.0f, reste = 0.0f;
    // M is taken pied along u from C1, and the crossings lie hauteur either side of M along the
    // perpendicular v.
    hauteur_et_pied_triangle_cotes(hauteur, pied, reste, d, R1, R2);
    const t_vect2 M = point_sur_droite_2d(C1, u, pied);
    I1 = point_sur_droite_2d(M, v, hauteur);
    I2 = point_sur_droite_2d(M, v, -hauteur);
    return true;
}

bool intersection_spheres(const t_vect3& C1, const t_vect3& C2, float R1, float R2, t_vect3& centre,
                          t_vect3& normale, float& rayon) {
    t_vect3 u = vecteur_3d(C1, C2);
    const float d = norme_3d(u);
    double scale = std::max(std::fabs(R1), std::fabs(R2));
    for (int k = 0; k < 3; ++k) scale = std::max({scale, double(std::fabs(C1[k])), double(std::fabs(C2[k]))});
    if (!Meet(d, R1, R2, scale)) return false;
    normaliser_3d(u);
    normale = u;
    rayon = hauteur_triangle_cotes(R1, R2, d, d);
    // max(0, ...) keeps sqrt from NaN when rounding makes the circle's radius slightly exceed the
    // sphere's.
    const double r2 = double(rayon) * rayon;
    // Measured from the centre of the larger sphere, whose distance to the
    // circle's plane is never negative.
    if (R1 > R2)
        centre = point_sur_droite_3d(C1, u, F(std::sqrt(std::max(0.0, double(R1) * R1 - r2))));
    else
        centre = point_sur_droite_3d(C2, u, F(-std::sqrt(std::max(0.0, double(R2) * R2 - r2))));
    return true;
}

bool intersection_cercle_plan_3d(const t_vect3& O, const t_vect3& n, float R, const t_vect3& P,
                                 const t_vect3& m, t_vect3& I1, t_vect3& I2) {
    t_vect3 point{}, direction{};
    intersection_plans(O, n, P, m, point, direction);
    // a lies in the circle's plane across the planes' line, and c = n x a runs along that line. h
    // is then the signed distance from O to the line.
    t_vect3 a = produit_vectoriel_3d(direction, n);
    normaliser_3d(a);
    t_vect3 c = produit_vectoriel_3d(n, a);
    normaliser_3d(c);
    const double h = Dot3(a, vecteur_3d(O, point));
    // Parallel planes leave h non-finite: no crossing.
    if (!(std::fabs(h) <= R)) return false;
    // Half the chord; example R = 5, h = 3 gives r = 4.
    const float r = F(std::sqrt(double(R) * R - h * h));
    const t_vect3 foot = point_sur_droite_3d(O, a, F(h));
    I1 = point_sur_droite_3d(foot, c, r);
    I2 = point_sur_droite_3d(foot, c, -r);
    return true;
}

bool racines_trinome(float& x1, float& x2, float a, float b, float c) {
    // Linear case: b = 2, c = -4 gives root 2 in both outputs.
    if (a == 0.0f) {
        if (b == 0.0f) return false;
        const float root = F(-double(c) / b);
        if (!std::isfinite(root)) return false;
        x1 = x2 = root;
        return true;
    }
    const double D = double(b) * b - 4.0 * double(a) * c;
    if (!(D >= 0.0)) return false;
    const double r = std::sqrt(D);
    // Example: a = 1, b = -3, c = 2 gives D = 1, r1 = 1, r2 = 2; outputs are written only after
    // both are found finite.
    const float r1 = F((-b - r) / (2.0 * a)), r2 = F((-b + r) / (2.0 * a));
    if (!std::isfinite(r1) || !std::isfinite(r2)) return false;
    x1 = r1;
    x2 = r2;
    return true;
}
