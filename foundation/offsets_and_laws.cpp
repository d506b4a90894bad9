/*
 * Plane offsets and profile laws: a polyline vertex offset, a parabolic depth law, a mesh-step
 * curve and a bilinear map of a rectangle onto a quadrangle, each computed in double before F.
 */
#include "foundation/offsets_and_laws.h"

#include <cmath>

#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"

namespace {
using tv::F;
}  // namespace

t_vect2 point_decale_polyligne_2d(const t_vect2& prec, const t_vect2& cour, const t_vect2& suiv, bool gauche,
                                  bool premier, bool dernier, float d) {
    if (premier || dernier) {
        t_vect2 u = premier ? vecteur_2d(cour, suiv) : vecteur_2d(prec, cour);
        normaliser_2d(u);
        return point_sur_droite_2d(cour, perpendiculaire_2d(u, gauche), d);
    }
    const float turn = angle_signe_2d(vecteur_2d(prec, cour), vecteur_2d(cour, suiv));
    // An interior vertex is shifted along the outgoing direction by d·tan(turn/2); a straight run
    // (turn 0) gives no shift.
    const float m = F(d * std::tan(turn / 2.0));
    t_vect2 u = vecteur_2d(cour, suiv);
    normaliser_2d(u);
    const t_vect2 offset = point_sur_droite_2d(cour, perpendiculaire_2d(u, gauche), d);
    return point_sur_droite_2d(offset, u, gauche ? m : -m);
}

float valeur_loi_creux_parabolique(float position, float k1, float k2, float k3, float x) {
    const double back = std::fmax(0.0, double(x) - position);
    return F(double(k1) * x + double(k2) * x * x + double(k3) * back * back);
}

float creux_loi_parabolique(float x, float creux, float position) {
    if (!(position > 0.0f && position < 1.0f)) return 0.0f;
    const double p = position;
    // k1 and k2 make k1·x + k2·x² peak at x = position with value creux; k3 brings the law back to
    // 0 at x = 1. Example: creux 0.1 at position 0.5 gives k1 0.4, k2 -0.4 and k3 0.
    const float k1 = F(2.0 * creux / p);
    const float k2 = F(-creux / (p * p));
    const float k3 = F(-(double(k1) + k2) / ((1.0 - p) * (1.0 - p)));
    return valeur_loi_creux_parabolique(position, k1, k2, k3, x);
}

float pas_maillage_gauss(float x) {
    // u·e^(1-u) peaks at u = 1, so the step is 0.09 at x = 0.4 and 0.01 at 0 and at 1.
    const double u = x < 0.4f ? double(x) * x / 0.16 : (1.0 - x) * (1.0 - x) / 0.36;
    return F(0.01 + 0.08 * u * std::exp(1.0 - u));
}

t_vect2 interpolation_bilineaire_quadrangle_2d(const t_vect2& P, const t_vect2& origine,
                                               const t_vect2& taille, const t_vect2& C00, const t_vect2& C10,
                                               const t_vect2& C01, const t_vect2& C11) {
    // u and v run from 0 to 1 across the rectangle; C00 to C11 are the images of its corners.
    const double u = (double(P[0]) - origine[0]) / taille[0];
    const double v = (double(P[1]) - origine[1]) / taille[1];
    t_vect2 r{};
    for (int k = 0; k < 2; ++k) {
        const double e = C00[k] + u * (double(C10[k]) - C00[k]);
        const double f = C01[k] + u * (double(C11[k]) - C01[k]);
        r[k] = F(e + v * (f - e));
    }
    return r;
}
