/*
 * Replaces a tracked line by its end points. When some point lies off the chord between them, it
 * also keeps four points placed from the point farthest off that chord.
 */
#include "picking/line_simplifier.h"

#include <cmath>

#include "foundation/vector_geometry.h"

void SimplifyTrackedLine(t_polygone_2d& p_poly) {
    const std::int32_t n = p_poly.Count();
    if (n < 2) return;
    const t_vect2 a = p_poly[0];
    const t_vect2 b = p_poly[n - 1];
    t_vect2 u = vecteur_2d(a, b);
    const float l = normaliser_2d(u);

    float max_deviation = 0.0f;
    std::int32_t farthest = 0;
    if (l > 0.0f) {
        for (std::int32_t i = 0; i < n; ++i) {
            // After normaliser_2d, u is the unit chord direction, so the cross product is the
            // distance off the chord, and dividing by l makes it relative: 2 off a chord of 10
            // gives 0.2.
            const float deviation = std::fabs(produit_vectoriel_2d(u, vecteur_2d(a, p_poly[i]))) / l;
            if (deviation > max_deviation) {
                max_deviation = deviation;
                farthest = i;
            }
        }
    }
    const t_vect2 f = p_poly[farthest];
    const float s = produit_scalaire_2d(u, vecteur_2d(a, f));

    // Copied because the positions are read from the old line while p_poly is replaced.
    const t_polygone_2d old(p_poly);
    t_liste_vect2 points;
    points.Ajouter(a);
    if (max_deviation > 1e-5f) {
        points.Ajouter(old.PointaPos(s / 4.0f, false));
        points.Ajouter(old.PointaPos(s / 2.0f, false));
        points.Ajouter(f);
        points.Ajouter(old.PointaPos(s + (l - s) / 2.0f, false));
    }
    points.Ajouter(b);
    p_poly.transfererFrom(points);
}
