#pragma once
// The offset vertex of a polyline and three small laws used by curves: the
// two-parabola camber law, the step law of the Gauss mesh and the bilinear
// mapping of a rectangle onto a quadrilateral.

#include "foundation/value_types.h"

// The vertex cour of a polyline offset by d, on the left when gauche. The
// first and last vertices move along the normal of their one segment; an
// inner vertex goes to the mitre point where the two offset lines meet. The
// mitre is not capped: it grows without bound as the turn nears a reversal.
t_vect2 point_decale_polyligne_2d(const t_vect2& prec, const t_vect2& cour, const t_vect2& suiv, bool gauche,
                                  bool premier, bool dernier, float d);
// Camber on the chord 0..1 with the maximum creux at position (strictly
// inside (0, 1), else 0): 0 at both ends, creux with zero slope at position.
float creux_loi_parabolique(float x, float creux, float position);
// The prepared law: k1 x + k2 x^2 + k3 max(0, x - position)^2.
float valeur_loi_creux_parabolique(float position, float k1, float k2, float k3, float x);
// Mesh step at chord position x: 0.01 at both ends, 0.09 at x = 0.4.
float pas_maillage_gauss(float x);
// P mapped from the rectangle (origine, taille) onto the quadrilateral
// C00 C10 C11 C01. A zero size gives non-finite values.
t_vect2 interpolation_bilineaire_quadrangle_2d(const t_vect2& P, const t_vect2& origine,
                                               const t_vect2& taille, const t_vect2& C00, const t_vect2& C10,
                                               const t_vect2& C01, const t_vect2& C11);
