/*
 * Finds the lowest vertex, steps backwards and forwards from it with the polygon's wrapping index
 * helpers to the first vertices farther than 1e-6 from it, and takes the sign of the turn from the
 * incoming edge to the outgoing one there.
 */
#include "geometry/polygon_turning_sense.h"

#include <cmath>
#include <cstdint>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"

bool tv::TurnsCounterClockwise(const t_polygone_2d& p_poly) {
    const std::int32_t n = p_poly.Count();
    if (n < 3) return true;
    const auto& P = p_poly.points();
    std::int32_t low = 0;
    for (std::int32_t i = 1; i < n; ++i)
        if (P[std::size_t(i)][1] < P[std::size_t(low)][1]) low = i;
    const t_vect2 L = P[std::size_t(low)];
    const auto distinct = [&](bool forwards) {
        std::int32_t k = low;
        // The walk stops after n steps, so when every point lies within the distance of L it
        // returns whatever vertex it last reached.
        for (std::int32_t step = 0; step < n; ++step) {
            k = forwards ? p_poly.IndiceSuivant(k, true, true) : p_poly.IndicePrecedent(k, true, true);
            if (distance_carre_2d(P[std::size_t(k)], L) > 1e-12f) break;
        }
        return P[std::size_t(k)];
    };
    const t_vect2 A = distinct(false);
    const t_vect2 C = distinct(true);
    const float e = angle_signe_2d(vecteur_2d(A, L), vecteur_2d(L, C));
    if (std::fabs(e) < 1e-10f) return C[0] - A[0] > 0.0f;
    return e > 0.0f;
}
