// Projection of a range of a planar polyline onto a range of a model
// polyline, matching a sharp corner of the model with the nearest corner of
// the polyline first.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/errors.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"

namespace {

// Returns a normalised copy and leaves the argument unchanged, since normaliser_2d works in place.
t_vect2 Unit(const t_vect2& v) {
    t_vect2 u = v;
    normaliser_2d(u);
    return u;
}

}  // namespace

// Moves the interior points of this range onto the model range. A matching corner pair splits both
// ranges, and the halves are handled recursively. Otherwise each interior point goes to the
// nearest point of the model fragment, or along the chord's normal. A pass that leaves a point
// unplaced or folded is undone and retried, for at most nine passes.
void t_polygone_2d::ProjetePolySurModele(std::int32_t p_idStart, std::int32_t p_idEnd,
                                         const t_polygone_2d& p_polyModele, std::int32_t p_idStartModele,
                                         std::int32_t p_idEndModele, std::int32_t p_modeProjection) {
    verifier_indice(p_idStart);
    verifier_indice(p_idEnd);
    if (p_idStartModele < 0 || p_idStartModele >= p_polyModele.Count())
        throw EListError::OutOfBounds(p_idStartModele);
    if (p_idEndModele < 0 || p_idEndModele >= p_polyModele.Count())
        throw EListError::OutOfBounds(p_idEndModele);
    // Indices out of range have already thrown; an empty or reversed range on either polyline
    // changes nothing.
    if (p_idStart >= p_idEnd || p_idStartModele >= p_idEndModele) return;

    constexpr float kCornerThreshold = 0.17453292f;  // 10 degrees
    float bisectorThreshold = 0.7853982f;            // pi / 4, widened on each repeated pass
    // Declared outside the pass loop, so a corner accepted on one pass stays accepted on later
    // passes.
    bool coupe = false;
    // Restored before each retry, so every pass starts from the points as they were on entry.
    const std::vector<t_vect2> save = f_points;
    for (std::int32_t pass = 0;; ++pass) {
        bool fail = false;
        std::int32_t m = 0, c = 0;
        if (p_idStart + 1 < p_idEnd && p_idStartModele + 1 < p_idEndModele) {
            const float am = p_polyModele.AngleAuPointMax(m, p_idStartModele, p_idEndModele, false, false);
            if (std::fabs(am) > kCornerThreshold) {
                const t_vect2 bm = p_polyModele.GetVecteurBissectricePolyOuvert(m);
                // Looks only within five indices of the model corner m, clipped to the range; for
                // example, m = 12 in range 0..30 searches 7..17.
                const float ac = AngleAuPointMax(c, std::max(p_idStart, m - 5), std::min(p_idEnd, m + 5),
                                                 false, false, bm, bisectorThreshold);
                // Both angles must be sharp and turn the same way (same sign), and the indices
                // must differ by at most four.
                if (std::fabs(ac) > kCornerThreshold && ac * am > 0.0f && std::abs(m - c) < 5) coupe = true;
            }
        }
        // The two halves are processed on their own only when both ranges
        // shrink, so that the recursion ends.
        if (coupe && p_idStart < c && c < p_idEnd && p_idStartModele < m && m < p_idEndModele) {
            const t_vect2 corner = p_polyModele.points()[std::size_t(m)];
            // Hooks a scratch copy of points deb..fin between A and B, then writes the same count
            // back by position.
            const auto hook = [&](std::int32_t deb, std::int32_t fin, const t_vect2& A, const t_vect2& B) {
                t_polygone_2d part;
                for (std::int32_t k = deb; k <= fin; ++k) part.Ajouter(f_points[std::size_t(k)]);
                part.AccrochePolyOuvertSurPoints(A, B);
                for (std::int32_t k = deb; k <= fin; ++k)
                    f_points[std::size_t(k)] = part.points()[std::size_t(k - deb)];
            };
            // Both ends are read before either hook runs; point c, shared by the halves, is
            // written by the first hook and read by the second.
            const t_vect2 from = f_points[std::size_t(p_idStart)], fin = f_points[std::size_t(p_idEnd)];
            hook(p_idStart, c, from, corner);
            hook(c, p_idEnd, corner, fin);
            invalider();
            // Both ranges shrink strictly, and each call keeps its own copy and retry loop.
            ProjetePolySurModele(p_idStart, c, p_polyModele, p_idStartModele, m, p_modeProjection);
            ProjetePolySurModele(c, p_idEnd, p_polyModele, m, p_idEndModele, p_modeProjection);
        } else {
            const auto F = p_polyModele.fragment(p_idStartModele, p_idEndModele, false, true);
            std::int32_t mode = p_modeProjection;
            const t_vect2 chord = F->VectCorde();
            const float lChord = norme_2d(chord);
            // Negative mode chooses mode 1 when the fragment's deepest hollow lies more than 5% of
            // the chord off the chord line; for example, a chord of 10 with depth 0.6 gives 1, and
            // depth 0.4 gives 0.
            if (mode < 0) {
                mode = 0;
                if (F->Count() >= 3 && lChord > 1e-5f) {
                    const t_vect2 sag = F->points()[std::size_t(F->iPointCreuxMax())];
                    const float depth =
                        std::fabs(produit_vectoriel_2d(Unit(chord), vecteur_2d(F->points().front(), sag)));
                    if (depth > 0.05f * lChord) mode = 1;
                }
            }
            const t_vect2 dir = perpendiculaire_2d(chord, true);
            for (std::int32_t i = p_idStart + 1; i < p_idEnd; ++i) {
                t_vect2& P = f_points[std::size_t(i)];
                if (mode == 1) {
                    t_intersection_poly_2d result;
                    // Every point moves along the same chord normal; with no crossing the point
                    // stays and the pass fails.
                    F->IntersectionAvecDroitePlusProches(P, dir, result);
                    if (result.nb >= 1)
                        P = result.Pt1;
                    else
                        fail = true;
                } else {
                    P = point_le_plus_proche_polygone_2d(P, *F);
                }
            }
            invalider();
        }
        if (pass >= 8) return;
        bool folding = false;
        if (!fail)
            for (std::int32_t i = p_idStart + 1; i < p_idEnd && !folding; ++i)
                folding = std::fabs(std::fabs(AngleAuPoint(i, false, false)) - tv::geom::kPiF) <= 0.157f;
        if (!fail && !folding) return;
        f_points = save;
        invalider();
        // Grows 10% per retry, reaching about 1.68 rad on the last pass.
        bisectorThreshold *= 1.1f;
    }
}
