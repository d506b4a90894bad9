// Splitting a spatial polyline into its sides at its corners, and removing
// nearly straight vertices of a planar polyline (used when a curve is turned
// into a polyline).

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/integer_lists.h"
#include "foundation/nested_lists.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_3d_searches.h"
#include "geometry/polygon_lists.h"
#include "geometry/polygon_vertex_thinning.h"

namespace {

// A candidate corner: a vertex index and its turn in radians, the change of direction from the
// incoming to the outgoing segment.
struct Candidate {
    std::int32_t index;
    float angle;
};

}  // namespace

// Corners are the candidate vertices whose turn exceeds p_seuilAngleDeg, after optional thinning
// and a limit to the p_nbCote strongest. Each side is the run of source points from one corner to
// the next, and a corner belongs to both sides it joins.
void t_polygone_3d::RetrouveCotesPoly(t_liste_polygone_3d& p_poly_cotes, std::int32_t p_nbCote,
                                      float p_seuilAngleDeg, bool p_advancedDetection,
                                      t_liste_liste_indice* p_liste_indices,
                                      bool p_travaillerDansProjection) const {
    const std::int32_t n = Count();
    const float s = float(double(p_seuilAngleDeg) * M_PI / 180.0);
    t_vect3 lo{}, hi{};
    GetRange(lo, hi);
    const float diag = distance_3d(lo, hi);
    // The polyline counts as closed when its last point lies within a hundred-thousandth of the
    // bounding-box diagonal from the first (under 0.01 for a 1000-unit diagonal); the last point
    // is then taken to repeat the first.
    const bool closed = n > 1 && distance_3d(f_points.back(), f_points.front()) < diag / 100000.0f;

    // The index list is filled in parallel with the sides, and only when p_liste_indices is given.
    const auto addSide = [&](const std::vector<std::int32_t>& idx) {
        auto side = std::make_unique<t_polygone_3d>();
        side->reserver(std::int32_t(idx.size()));
        auto indices = std::make_unique<t_liste_indice>();
        for (std::int32_t k : idx) {
            side->ajouter(f_points[std::size_t(k)]);
            indices->ajouter(k);
        }
        p_poly_cotes.ajouter(std::move(side));
        if (p_liste_indices) p_liste_indices->ajouter(std::move(indices));
    };

    // Turn angles at the candidates.
    std::vector<Candidate> cands;
    // On a closed outline vertex 0 is a candidate with n - 2 as its predecessor, since n - 1
    // repeats it; the ends of an open polyline have a single segment and are not candidates.
    const std::int32_t first = closed ? 0 : 1;
    if (n >= 3) {
        std::unique_ptr<t_polygone_2d> flat;
        bool trigo = true;
        // In the projection the signed planar turn is negated for a clockwise outline, so convex
        // turns are positive and concave ones negative, and concave ones can never pass the
        // positive threshold. Without the projection the 3D angle between the two segments is
        // used.
        if (p_travaillerDansProjection) {
            t_vect3 u{1, 0, 0}, v{0, 1, 0}, normal{0, 0, 1};
            FindRepereProjectionLocale(*this, u, v, normal);
            flat = ProjetePoly_Ortho_Sur_Plan_Retourne2D(vect3_nul, normal, u);
            trigo = flat->SensRotationIsTrigo();
        }
        for (std::int32_t f = first; f <= n - 2; ++f) {
            const std::int32_t before = f == 0 ? n - 2 : f - 1;
            float angle;
            if (flat) {
                const auto& q = flat->points();
                angle = angle_signe_2d(vecteur_2d(q[std::size_t(before)], q[std::size_t(f)]),
                                       vecteur_2d(q[std::size_t(f)], q[std::size_t(f + 1)]));
                if (!trigo) angle = -angle;
            } else {
                angle = angle_vecteurs_3d(vecteur_3d(f_points[std::size_t(before)], f_points[std::size_t(f)]),
                                          vecteur_3d(f_points[std::size_t(f)], f_points[std::size_t(f + 1)]));
            }
            cands.push_back({f, angle});
        }
    }

    // Above ten degrees a candidate always stays. A weaker one over the threshold is zeroed unless
    // it differs by more than the threshold from both the last examined candidate and the next, so
    // gentle, even turns along a curve do not split it.
    if (p_advancedDetection && cands.size() >= 3) {
        // A weak corner counts only when it stands out from its neighbours.
        constexpr float kTenDegrees = 0.17453292f;
        std::size_t prev = 0;
        for (std::size_t k = 1; k + 1 < cands.size(); ++k) {
            const float a = cands[k].angle;
            if (a > kTenDegrees) {
                prev = k;
            } else if (a > s) {
                const bool keep =
                    std::fabs(a - cands[prev].angle) > s && std::fabs(a - cands[k + 1].angle) > s;
                prev = k;
                if (!keep) cands[k].angle = 0.0f;
            }
        }
    }
    if (p_nbCote > 0) {
        std::stable_sort(cands.begin(), cands.end(),
                         [](const Candidate& a, const Candidate& b) { return a.angle > b.angle; });
        // The stable sort keeps index order among equal angles. The ends of an open polyline
        // already limit sides, so p_nbCote - 1 corners give p_nbCote sides there, while a closed
        // one needs p_nbCote corners.
        const std::size_t keep = std::size_t(std::max(0, closed ? p_nbCote : p_nbCote - 1));
        if (cands.size() > keep) cands.resize(keep);
        std::sort(cands.begin(), cands.end(),
                  [](const Candidate& a, const Candidate& b) { return a.index < b.index; });
    }
    // Zeroed or weak candidates drop out here, so fewer than p_nbCote sides may result.
    std::vector<std::int32_t> corners;
    for (const Candidate& c : cands)
        if (c.angle > s) corners.push_back(c.index);

    // With no corner, the whole polyline, its repeated last point included, is one side.
    if (corners.empty()) {
        std::vector<std::int32_t> all(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) all[std::size_t(i)] = i;
        addSide(all);
        return;
    }
    if (!closed) corners.insert(corners.begin(), 0);
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const bool last = c + 1 == corners.size();
        if (last && !closed) {
            std::vector<std::int32_t> idx;
            for (std::int32_t k = corners[c]; k < n; ++k) idx.push_back(k);
            addSide(idx);
            break;
        }
        // A closed outline's last side wraps to the first corner: a closed square of five points
        // with corners 0 to 3 gives [0, 1], [1, 2], [2, 3] and [3, 0].
        const std::int32_t to = last ? corners.front() : corners[c + 1];
        std::vector<std::int32_t> idx{corners[c]};
        for (std::int32_t k = corners[c]; k != to;) {
            k = k >= n - 2 ? 0 : k + 1;  // a closed polyline: n - 2 is followed by 0
            idx.push_back(k);
        }
        addSide(idx);
    }
}

// Removes, in one forward walk, the interior vertices that turn by less than p_degreeThreshold
// degrees and whose neighbours lie closer than a fiftieth of the bounding-box diagonal. The
// polyline is rewritten only if something was removed.
void retirer_sommets_peu_anguleux(t_polygone_2d& p_poly, float p_degreeThreshold) {
    const std::int32_t N = p_poly.Count();
    const double threshold = double(p_degreeThreshold) / 180.0 * M_PI;
    if (N < 3 || !(threshold > 1e-6)) return;
    const t_cadre c = p_poly.cadre(true);
    // A fiftieth of the diagonal, squared: for a 300 by 400 box, diagonal 500, the neighbours must
    // be within 10 units.
    const double d2 = (double(c.hauteur) * c.hauteur + double(c.largeur) * c.largeur) / 2500.0;
    const bool closed = p_poly.IsFerme(1e-8f);
    const std::vector<t_vect2>& src = p_poly.points();

    // The polygon as it stands during the walk: the kept points, then the
    // source points from r on; the examined point is the first of those.
    std::vector<t_vect2> kept;
    kept.reserve(src.size());
    std::size_t r = 0;
    const auto count = [&] { return std::int32_t(kept.size() + (src.size() - r)); };
    const auto at = [&](std::int32_t k) -> const t_vect2& {
        return std::size_t(k) < kept.size() ? kept[std::size_t(k)] : src[r + (std::size_t(k) - kept.size())];
    };
    const auto following = [&](std::int32_t k, bool skipEnd) {
        const std::int32_t lastOne = skipEnd ? count() - 2 : count() - 1;
        return k < lastOne ? k + 1 : 0;
    };
    const auto previous = [&](std::int32_t k, bool skipEnd) {
        if (k > 0) return k - 1;
        return std::max(0, skipEnd ? count() - 2 : count() - 1);
    };
    // The nearest neighbour that does not coincide with point i.
    const auto distinct = [&](std::int32_t i, bool forwards) {
        std::int32_t k = i;
        for (std::int32_t step = 0; step < count(); ++step) {
            const std::int32_t next = forwards ? following(k, closed) : previous(k, closed);
            if (next == k) break;
            k = next;
            if (distance_carre_2d(at(k), at(i)) >= 1e-12f) break;
        }
        return at(k);
    };

    // Points before index 1 are never examined.
    kept.push_back(src[0]);
    r = 1;
    while (r + 1 < src.size() && count() >= 3) {
        const std::int32_t i = std::int32_t(kept.size());
        const float turn = angle_au_point_2d(distinct(i, false), at(i), distinct(i, true));
        // The previous neighbour is the last kept point, so after removals the gap tested spans
        // all of them, which stops a run of slight turns from merging into one long segment. The
        // last source point is never examined.
        const bool flat = std::fabs(turn) < threshold &&
                          double(distance_carre_2d(at(previous(i, true)), at(following(i, true)))) < d2;
        if (!flat) kept.push_back(src[r]);
        ++r;  // deleted or kept, the walk goes on with the next source point
    }
    for (; r < src.size(); ++r) kept.push_back(src[r]);
    if (std::int32_t(kept.size()) == N) return;
    t_liste_vect2 out;
    out.reserver(std::int32_t(kept.size()));
    for (const t_vect2& p : kept) out.Ajouter(p);
    p_poly.transfererFrom(out);
}
