/*
 * Thins a polyline by dropping interior vertices where it barely turns. The first and last points
 * are always kept, and the polygon is rebuilt only when something was removed.
 */
#include "geometry/bezier_polyline_support.h"

#include <cmath>
#include <vector>

#include "foundation/single_precision.h"
#include "foundation/vector_geometry.h"

namespace tv::bezier_support {

namespace {

constexpr double kCoincident2 = 1e-12;

using tv::dist2;

}  // namespace

void RemoveFlatVertices(t_polygone_2d& p_poly, float p_degreeThreshold) {
    const std::int32_t n = p_poly.Count();
    const double threshold = double(p_degreeThreshold) / 180.0 * geom::kPi;
    // Fewer than three points, or a threshold at or below 1e-6 radians (NaN included), leaves the
    // polygon untouched.
    if (n < 3 || !(threshold > 1e-6)) return;
    const t_cadre c = p_poly.cadre(true);
    // This is a squared-distance limit. A 30 by 40 frame has diagonal 50, so d2 = 2500 / 2500 = 1,
    // meaning neighbours closer than 1 unit.
    const double d2 = (double(c.hauteur) * c.hauteur + double(c.largeur) * c.largeur) / 2500.0;
    const bool closed = p_poly.IsFerme(1e-8f);
    const std::vector<t_vect2> orig = p_poly.points();

    // The polygon being thinned is the kept points followed by the points not
    // yet examined; vertex i is the first of those.
    std::vector<t_vect2> kept;
    kept.reserve(orig.size());
    kept.push_back(orig[0]);
    std::size_t j = 1;
    auto span = [&] { return static_cast<std::int32_t>(kept.size() + (orig.size() - j)); };
    auto point = [&](std::int32_t k) {
        const auto uk = static_cast<std::size_t>(k);
        return uk < kept.size() ? kept[uk] : orig[j + uk - kept.size()];
    };
    // Neighbours with the end skipped when closed and wrapping (as the polygon's walk).
    auto following = [&](std::int32_t k) {
        // When closed, the last point repeats the first, so index span() - 2 counts as the last
        // and its successor wraps to 0.
        const std::int32_t last = closed ? span() - 2 : span() - 1;
        return k < last ? k + 1 : 0;
    };
    auto previous = [&](std::int32_t k) {
        if (k > 0) return k - 1;
        const std::int32_t last = closed ? span() - 2 : span() - 1;
        return last < 0 ? 0 : last;
    };
    auto distinct = [&](std::int32_t k, bool before) {
        const t_vect2 ref = point(k);
        std::int32_t q = k;
        // Walks at most span() steps from k, skipping points within 1e-6 of it, so the turn angle
        // is never taken along a zero-length edge.
        for (std::int32_t pas = 0; pas < span(); ++pas) {
            const std::int32_t r = before ? following(q) : previous(q);
            if (r == q) return q;
            q = r;
            if (dist2(point(q), ref) >= kCoincident2) return q;
        }
        return q;
    };
    while (j + 1 < orig.size()) {
        const auto i = static_cast<std::int32_t>(kept.size());
        const t_vect2 P = point(i);
        const double angle = angle_au_point_2d(point(distinct(i, false)), P, point(distinct(i, true)));
        // Removal needs both a small turn and close immediate neighbours. Vertices before i are
        // the kept ones, so each decision sees the earlier removals.
        if (std::fabs(angle) < threshold && dist2(point(previous(i)), point(following(i))) < d2) {
            ++j;  // vertex i removed; its successor becomes vertex i
        } else {
            kept.push_back(P);
            ++j;
        }
    }
    // The last point is never examined and is always kept.
    kept.push_back(orig.back());
    if (kept.size() == orig.size()) return;
    t_polygone_2d result;
    result.reserver(static_cast<std::int32_t>(kept.size()));
    for (const t_vect2& v : kept) result.Ajouter(v);
    p_poly.transfererFrom(result);
    p_poly.invalider();
}

}  // namespace tv::bezier_support
