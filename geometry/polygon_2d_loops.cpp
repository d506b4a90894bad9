// Rebuilding a t_polygone_2d: resampling along its chord, cutting the loops
// out of a closed outline, and the end tangents of an open polyline.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/circles_spheres.h"
#include "foundation/errors.h"
#include "foundation/intersections.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"

using namespace tv::poly2d;

void t_polygone_2d::ReEchantillonerSuivantCorde(const t_liste_reels& p_repartition, bool p_ExtendOutOfCurve) {
    const std::vector<t_vect2> source = f_points;
    const auto n = static_cast<std::int32_t>(source.size());
    if (n < 2) return;
    const D2 P0 = d2(source.front());
    const D2 chord = d2(source.back()) - P0;
    const double C = norm(chord);
    const D2 u = unit(chord);
    // Chord abscissa of a point: distance from P0 to its foot on the chord line.
    const auto abscissa = [&](std::int32_t k) { return std::fabs(dot(d2(source[k]) - P0, u)); };

    std::vector<t_vect2> result;
    result.reserve(static_cast<std::size_t>(p_repartition.Count()));
    std::int32_t k = 1;
    for (int r = 0; r < p_repartition.Count(); ++r) {
        double g = C * p_repartition.get_valeur(r);
        if (!p_ExtendOutOfCurve) g = std::clamp(g, 0.0, C);
        // The walk continues from where the previous fraction left it.
        double l = abscissa(k);
        while (!(l > g) && k < n - 1) l = abscissa(++k);
        const double c = k - 1 == 0 ? 0.0 : abscissa(k - 1);
        double t = l - c < 1e-7 ? 1.0 : (g - c) / (l - c);
        if (!p_ExtendOutOfCurve && g > l) t = 1.0;
        const D2 A = d2(source[k - 1]);
        result.push_back(f2(A + (d2(source[k]) - A) * t));
    }
    f_points = std::move(result);
    invalider();
}

void t_polygone_2d::RetirerBoucles(std::int32_t p_indicePtValideDeDepart) {
    verifier_indice(p_indicePtValideDeDepart);
    std::vector<t_vect2>& p = f_points;
    if (p.size() < 4) return;
    const auto count = [&] { return static_cast<std::int32_t>(p.size()); };
    const auto following = [&](std::int32_t i) {
        const std::int32_t n = count();
        if (i == n - 2 || i > n - 1) return 0;
        if (i == n - 1) return 1;
        return i + 1;
    };
    const auto previous = [&](std::int32_t i) { return i > 0 ? i - 1 : count() - 2; };

    std::int32_t c = p_indicePtValideDeDepart;
    std::int32_t a = c;
    // Each cut removes points, so the walk around cannot take more steps
    // than the polygon had points, plus the crossings it inserts.
    const std::int32_t pasMax = 2 * count() + 2;
    for (std::int32_t pas = 0; pas < pasMax; ++pas) {
        if (a != previous(c) && a != previous(previous(c)) && a < count()) {
            const t_vect2 A = p[a];
            const t_vect2 AB = vecteur_2d(A, p[following(a)]);
            std::int32_t e = previous(previous(c));
            bool match = false;
            t_vect2 I{};
            for (std::int32_t trials = 0; e != following(a) && trials < count(); ++trials, e = previous(e)) {
                if (intersection_segments_vecteurs_2d(A, AB, p[e], vecteur_2d(p[e], p[following(e)]), I)) {
                    match = true;
                    break;
                }
            }
            if (match && e > a) {
                // The loop runs from a + 1 to e: it becomes the crossing.
                std::vector<t_vect2> q;
                q.reserve(p.size());
                q.insert(q.end(), p.begin(), p.begin() + a + 1);
                q.push_back(I);
                q.insert(q.end(), p.begin() + e + 1, p.end());
                if (c > e) c -= e - a - 1;
                p = std::move(q);
            } else if (match && e < a) {
                // The loop holds the first point: keep e + 1 .. a, from the
                // crossing back to the crossing.
                std::vector<t_vect2> q;
                q.reserve(static_cast<std::size_t>(a - e + 2));
                q.push_back(I);
                q.insert(q.end(), p.begin() + e + 1, p.begin() + a + 1);
                q.push_back(I);
                c -= e;
                p = std::move(q);
            }
        }
        a = following(a);
        if (a == c) break;
    }
    invalider();
}

void t_polygone_2d::CalculateExtremityTangentsWithCurvatureContinuity(t_vect2& pv_TgteStart,
                                                                      t_vect2& pv_TgteEnd) const {
    const std::vector<t_vect2>& p = f_points;
    const auto n = static_cast<std::int32_t>(p.size());
    if (n < 2) {
        pv_TgteStart = {1.0f, 0.0f};
        pv_TgteEnd = {0.0f, -1.0f};
        return;
    }
    if (n == 2) {
        pv_TgteStart = f2(unit(d2(p[1]) - d2(p[0])));
        pv_TgteEnd = f2(unit(d2(p[0]) - d2(p[1])));
        return;
    }
    // The end chord E0 -> E1, turned by half its angle to the tangent at E0
    // of the circle through E0, E1, E2.
    const auto tangent = [&](std::int32_t i0, std::int32_t i1, std::int32_t i2) {
        const t_vect2 chord = vecteur_2d(p[i0], p[i1]);
        t_vect2 T = chord;
        if (std::fabs(AngleAuPoint(i1, false, false)) > 1e-10f) {
            t_vect2 O{};
            float ray = 0.0f;
            cercle_3_points_2d(p[i0], p[i1], p[i2], O, ray);
            D2 m = perp(d2(p[i0]) - d2(O), true);
            if (dot(d2(chord), m) < 0.0) m = -m;
            T = rotation_2d(chord, angle_signe_2d(chord, f2(m)) / 2.0f);
        }
        return f2(unit(d2(T)));
    };
    pv_TgteStart = tangent(0, 1, 2);
    pv_TgteEnd = tangent(n - 1, n - 2, n - 3);
}
