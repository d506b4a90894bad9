/*
 * Measures a section polyline against the chord from its first vertex to its last. Each vertex
 * gets a signed depth (a cross product) and a chord fraction (a dot product), both divided by the
 * chord length. SortirValeurPreciseComplet places the camber at a fixed draft, on the lobe around
 * the vertex nearest the mid-chord point, or at the deepest vertex. It then samples depths at
 * fractions derived from the draft through PointaPos and measures the angles at the two ends.
 * SortirValeurPrecise forwards to it and drops the two extra depths.
 */
#include "geometry/section_values.h"

#include <cmath>

#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"

namespace {

using tv::F;

// Chord of a polyline from its first to its last vertex.
struct Chord {
    // u is the direction normalised by normaliser_2d and c the length it returns, so depths and
    // positions come out as fractions of the chord.
    t_vect2 p0{};
    t_vect2 u{};
    float c = 0.0f;
};

// Depth of the polyline point that PointaPos gives for a chord fraction, used where the sample
// falls between vertices.
float sag_at_position(const t_polygone_2d& p_poly, const Chord& p_chord, float p_pos) {
    return creux_relatif_corde(p_poly.PointaPos(p_pos, true), p_chord.p0, p_chord.u, p_chord.c);
}

}  // namespace

float creux_relatif_corde(const t_vect2& P, const t_vect2& P0, const t_vect2& u, float c) {
    // Differences are taken in double before the cross product; P = (0.5, 0.1), P0 = (0, 0), u =
    // (1, 0), c = 1 gives 0.1.
    const double dx = static_cast<double>(P[0]) - P0[0];
    const double dy = static_cast<double>(P[1]) - P0[1];
    return F((u[0] * dy - u[1] * dx) / c);
}

float position_relative_corde(const t_vect2& P, const t_vect2& P0, const t_vect2& u, float c) {
    const double dx = static_cast<double>(P[0]) - P0[0];
    const double dy = static_cast<double>(P[1]) - P0[1];
    return F((u[0] * dx + u[1] * dy) / c);
}

float signe_non_nul(float x) {
    // Used as a divisor for the end angles, so a flat section never divides by zero.
    if (std::fabs(x) < 1e-10f) return 1.0f;
    return x > 0.0f ? 1.0f : -1.0f;
}

bool SortirValeurPreciseComplet(const t_polygone_2d& p_poly, float& pv_Front, float& pv_Draft,
                                float& pv_Camber, float& pv_Back, float& pv_EntryDeg, float& pv_ExitDeg,
                                float& pv_camber50, float& pv_Front2, float& pv_Back2, bool p_FixedDraft,
                                std::int32_t p_methode) {
    const std::vector<t_vect2>& P = p_poly.points();
    const auto n = static_cast<std::int32_t>(P.size());
    Chord chord;
    if (n >= 2) {
        chord.p0 = P.front();
        chord.u = vecteur_2d(P.front(), P.back());
        chord.c = normaliser_2d(chord.u);
    }
    // The negated test also catches a chord length that is not a number, which fails every
    // comparison.
    if (!(chord.c > 1e-15f)) {
        pv_Front = pv_Draft = pv_Camber = pv_Back = pv_EntryDeg = pv_ExitDeg = pv_camber50 = pv_Front2 =
            pv_Back2 = 0.0f;
        return true;
    }
    auto sag = [&](std::int32_t i) {
        return creux_relatif_corde(P[static_cast<std::size_t>(i)], chord.p0, chord.u, chord.c);
    };
    auto position = [&](std::int32_t i) {
        return position_relative_corde(P[static_cast<std::size_t>(i)], chord.p0, chord.u, chord.c);
    };

    float camber = 0.0f;
    float draft = 0.0f;
    if (p_FixedDraft) {
        // pv_Draft is read here and written back unchanged below; the camber is the depth at that
        // fraction, not at a vertex.
        draft = pv_Draft;
        camber = sag_at_position(p_poly, chord, draft);
    } else if (const std::int32_t k = p_methode == 1 && n > 2
                                          ? p_poly.trouveIndicePointPlusProche(p_poly.PointaPos(0.5f, true))
                                          : -1;
               k >= 0) {
        // Stay on the lobe that holds the middle of the chord; the end
        // vertices are never candidates. Without a nearest vertex (points
        // that are not numbers) the deepest vertex is taken, as by method 0.
        const float d0 = sag(k);
        camber = d0;
        std::int32_t index = k;
        // Each walk stops at the first depth of the other sign, zero or not a number. With depths
        // 0, 0.02, 0.05, -0.01, 0.08, 0 and k = 2, the right walk stops at index 3, so the camber
        // is 0.05, not 0.08.
        for (std::int32_t i = k - 1; i > 0; --i) {
            const float d = sag(i);
            if (!(d * d0 > 0.0f)) break;
            if (std::fabs(d) > std::fabs(camber)) {
                camber = d;
                index = i;
            }
        }
        for (std::int32_t i = k + 1; i < n - 1; ++i) {
            const float d = sag(i);
            if (!(d * d0 > 0.0f)) break;
            if (std::fabs(d) > std::fabs(camber)) {
                camber = d;
                index = i;
            }
        }
        draft = position(index);
    } else {
        std::int32_t index = 0;
        float best = 0.0f;
        for (std::int32_t i = 0; i < n; ++i) {
            const float d = sag(i);
            // Strictly greater, so on equal depths the first vertex wins, and an all-flat polyline
            // keeps index 0, draft 0 and camber 0.
            if (std::fabs(d) > best) {
                best = std::fabs(d);
                index = i;
                camber = d;
            }
        }
        draft = position(index);
    }
    pv_Camber = camber;
    pv_Draft = draft;

    // Below 1e-8 the ratios are not formed, so a near-zero camber is never a divisor.
    if (std::fabs(camber) < 1e-8f) {
        pv_Front = 0.0f;
        pv_Back = 0.0f;
    } else {
        // With draft 0.4, front samples at 0.2 and back at 0.7; a depth of 0.06 at 0.2 over a
        // camber of 0.1 gives a front of 0.6.
        pv_Front = F(static_cast<double>(sag_at_position(p_poly, chord, F(draft / 2.0))) / camber);
        pv_Back =
            F(static_cast<double>(sag_at_position(p_poly, chord, F(draft + (1.0 - draft) / 2.0))) / camber);
    }

    const double s = signe_non_nul(camber);
    // n is at least 2 here, so P[1] and P[n - 2] exist. With two points both edges lie on the
    // chord and both angles are zero.
    const t_vect2 chord_vec = vecteur_2d(P[0], P[static_cast<std::size_t>(n - 1)]);
    pv_EntryDeg = F(angle_signe_2d(chord_vec, vecteur_2d(P[0], P[1])) * deg_par_rad_sections / s);
    pv_ExitDeg =
        F(angle_signe_2d(vecteur_2d(P[static_cast<std::size_t>(n - 1)], P[static_cast<std::size_t>(n - 2)]),
                         vecteur_2d(P[static_cast<std::size_t>(n - 1)], P[0])) *
          deg_par_rad_sections / s);

    pv_camber50 = sag_at_position(p_poly, chord, 0.5f);
    // With draft 0.3, Front2 samples at 0.05 and Back2 at 1 - 0.7 / 6, about 0.883.
    pv_Front2 = sag_at_position(p_poly, chord, F(draft / 6.0));
    pv_Back2 = sag_at_position(p_poly, chord, F(1.0 - (1.0 - draft) / 6.0));
    return true;
}

bool SortirValeurPrecise(const t_polygone_2d& p_poly, float& pv_Front, float& pv_Draft, float& pv_Camber,
                         float& pv_Back, float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                         std::int32_t p_methode) {
    // The two extra depths go to locals and are discarded; pv_Draft is only written, since the
    // draft is never fixed here.
    float front2 = 0.0f;
    float back2 = 0.0f;
    return SortirValeurPreciseComplet(p_poly, pv_Front, pv_Draft, pv_Camber, pv_Back, pv_EntryDeg, pv_ExitDeg,
                                      pv_camber50, front2, back2, false, p_methode);
}
