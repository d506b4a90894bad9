/*
 * Reduces planar and spatial polylines by Douglas–Peucker: a range stays straight unless a point
 * lies beyond the threshold from its chord, in which case that point is kept and both halves are
 * examined again. FlagRange does the splitting with an explicit stack and reports kept indices
 * through a callback. douglas_peucker_2d and _3d expose it over caller-chosen, checked bounds. The
 * simplifier methods first mark ends, corners and, in 2D, forced points, then CollectKept runs it
 * over the whole polyline and gathers the kept points in order.
 */
#include "geometry/polygon_douglas_peucker.h"

#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/boolean_list.h"
#include "foundation/errors.h"
#include "foundation/integer_lists.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"

namespace {

// Squared distance from P to the segment [A, B] in double: the foot is A
// when the projection falls before A, B when beyond B.
inline double SegmentDistance2(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
    // Works with the unnormalised projection t = AP·AB against l2 = |AB|², so the division by l2
    // happens only when 0 < t ≤ l2; a degenerate segment gives t = 0 and the foot A. Example: A
    // (0, 0), B (2, 0), P (1, 3): t = 2, l2 = 4, foot (1, 0), result 9.
    const double abx = double(B[0]) - A[0], aby = double(B[1]) - A[1];
    const double apx = double(P[0]) - A[0], apy = double(P[1]) - A[1];
    const double l2 = abx * abx + aby * aby;
    const double t = apx * abx + apy * aby;
    double fx = A[0], fy = A[1];
    if (t > l2) {
        fx = B[0];
        fy = B[1];
    } else if (t > 0.0) {
        fx += t / l2 * abx;
        fy += t / l2 * aby;
    }
    const double dx = double(P[0]) - fx, dy = double(P[1]) - fy;
    return dx * dx + dy * dy;
}

// The same clamped projection in three coordinates; t and l2 are completed before any foot
// coordinate is computed.
inline double SegmentDistance2(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
    double ab[3], ap[3];
    double l2 = 0.0, t = 0.0;
    for (int c = 0; c < 3; ++c) {
        ab[c] = double(B[c]) - A[c];
        ap[c] = double(P[c]) - A[c];
        l2 += ab[c] * ab[c];
        t += ap[c] * ab[c];
    }
    double d2 = 0.0;
    for (int c = 0; c < 3; ++c) {
        double f = A[c];
        if (t > l2)
            f = B[c];
        else if (t > 0.0)
            f += t / l2 * ab[c];
        const double d = double(P[c]) - f;
        d2 += d * d;
    }
    return d2;
}

// The flagging between two indices with an explicit stack of ranges. A
// range is split at its farthest point (the first of equal distances) when
// that point lies beyond the threshold.
template <class V, class Keep>
void FlagRange(double p_seuilCarre, const std::vector<V>& pts, std::int32_t p_debut, std::int32_t p_fin,
               Keep&& keep) {
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    ranges.emplace_back(p_debut, p_fin);
    while (!ranges.empty()) {
        const auto [s, e] = ranges.back();
        ranges.pop_back();
        // A range with no interior point keeps nothing.
        if (s + 1 >= e) continue;
        const V& A = pts[std::size_t(s)];
        const V& B = pts[std::size_t(e)];
        double best = 0.0;
        // m stays -1 when every interior point lies on the chord. Example: points (0, 0), (1, 2),
        // (2, 0) with squared threshold 1: point 1 is at squared distance 4, so it is kept, and
        // neither half has an interior point.
        std::int32_t m = -1;
        for (std::int32_t k = s + 1; k < e; ++k) {
            const double d2 = SegmentDistance2(pts[std::size_t(k)], A, B);
            if (d2 > best) {
                best = d2;
                m = k;
            }
        }
        if (m >= 0 && best > p_seuilCarre) {
            keep(m);
            // Pushed in reverse so that the first half is treated first.
            ranges.emplace_back(m, e);
            ranges.emplace_back(s, m);
        }
    }
}

// Takes the end before the start. A range without interior points returns before any check, so its
// bounds are not validated. Otherwise a negative start, or an end beyond the polyline or the flag
// list, throws. Only interior points are flagged.
template <class Poly>
void CheckedFlagging(float p_seuilCarre, const Poly& p_poly, t_liste_Boolean& p_flags, std::int32_t p_fin,
                     std::int32_t p_debut) {
    if (p_debut + 1 >= p_fin) return;
    if (p_debut < 0) throw EListError::OutOfBounds(p_debut);
    if (p_fin >= p_poly.Count()) throw EListError::OutOfBounds(p_fin);
    if (p_fin >= p_flags.Count()) throw EListError::OutOfBounds(p_fin);
    FlagRange(double(p_seuilCarre), p_poly.points(), p_debut, p_fin,
              [&](std::int32_t k) { p_flags.SET_valeur(k, true); });
}

// The shared steps of the 2D and 3D reductions once the corner and forced
// points are flagged: flag by distance, then collect the kept points.
template <class Poly, class List>
std::int32_t CollectKept(const Poly& p_source, std::vector<std::uint8_t>& keep, float p_seuilDistance,
                         Poly& p_dest, t_liste_entiers* p_indices) {
    // Needs at least two points; the callers pass three or more. The threshold is squared in float
    // before widening. Indices are appended to p_indices, which the callers clear first, and the
    // count of kept points is returned.
    const auto& pts = p_source.points();
    const std::int32_t n = p_source.Count();
    keep[0] = 1;
    keep[std::size_t(n - 1)] = 1;
    const double squaredThreshold = double(p_seuilDistance * p_seuilDistance);
    FlagRange(squaredThreshold, pts, 0, n - 1, [&](std::int32_t k) { keep[std::size_t(k)] = 1; });
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (keep[std::size_t(i)]) ++count;
    List kept;
    kept.reserver(count);
    if (p_indices) p_indices->Reserve(count);
    for (std::int32_t i = 0; i < n; ++i) {
        if (!keep[std::size_t(i)]) continue;
        // The two list types name their append differently, hence the compile-time branch.
        if constexpr (std::is_same_v<List, t_liste_vect2>)
            kept.Ajouter(pts[std::size_t(i)]);
        else
            kept.ajouter(pts[std::size_t(i)]);
        if (p_indices) p_indices->ajouter(i);
    }
    p_dest.transfererFrom(kept);
    return count;
}

// Keeps every point, listing indices 0 to n - 1, for polylines too short to reduce.
template <class Poly>
void CopyAll(const Poly& p_source, Poly& p_dest, t_liste_entiers* p_indices) {
    p_dest.transfererFrom(p_source);
    if (p_indices)
        for (std::int32_t i = 0; i < p_source.Count(); ++i) p_indices->ajouter(i);
}

}  // namespace

void douglas_peucker_2d(float p_seuilCarre, const t_polygone_2d& p_poly, t_liste_Boolean& p_flags,
                        std::int32_t p_fin, std::int32_t p_debut) {
    CheckedFlagging(p_seuilCarre, p_poly, p_flags, p_fin, p_debut);
}

void douglas_peucker_3d(float p_seuilCarre, const t_polygone_3d& p_poly, t_liste_Boolean& p_flags,
                        std::int32_t p_fin, std::int32_t p_debut) {
    CheckedFlagging(p_seuilCarre, p_poly, p_flags, p_fin, p_debut);
}

std::int32_t t_polygone_2d::simplifier_douglas_peucker(t_polygone_2d& p_dest, bool p_keepCorners,
                                                       t_liste_entiers* p_listIndices,
                                                       const t_liste_Boolean* p_pointsForces,
                                                       float p_cornerAngle, float p_seuilDistance) const {
    // When reducing into itself, the reduction goes into a temporary, since the destination is
    // emptied before the source is read.
    if (&p_dest == this) {
        // Reducing into itself: the source must stay whole while it is read.
        t_polygone_2d reduced;
        const std::int32_t total = simplifier_douglas_peucker(reduced, p_keepCorners, p_listIndices,
                                                              p_pointsForces, p_cornerAngle, p_seuilDistance);
        p_dest.vider();
        p_dest.transfererFrom(reduced);
        return total;
    }
    p_dest.vider();
    if (p_listIndices) p_listIndices->vider();
    const std::int32_t n = Count();
    // Fewer than three points are copied unchanged, and 0 is returned even though the copy holds
    // them all.
    if (n < 3) {
        CopyAll(*this, p_dest, p_listIndices);
        return 0;
    }
    std::vector<std::uint8_t> keep(std::size_t(n), 0);
    // Interior vertices turning by more than p_cornerAngle, and interior vertices flagged in
    // p_pointsForces within its length, are kept whatever their distance to the chords; the ends
    // are always kept.
    if (p_keepCorners)
        for (std::int32_t i = 1; i < n - 1; ++i)
            if (std::fabs(AngleAuPoint(i, true, true)) > p_cornerAngle) keep[std::size_t(i)] = 1;
    if (p_pointsForces)
        for (std::int32_t i = 1; i < n - 1 && i < p_pointsForces->Count(); ++i)
            if (p_pointsForces->get_valeur(i)) keep[std::size_t(i)] = 1;
    return CollectKept<t_polygone_2d, t_liste_vect2>(*this, keep, p_seuilDistance, p_dest, p_listIndices);
}

// Reduces in place without forced points, filling the given list with the source index of each
// kept point.
void t_polygone_2d::OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance,
                                                             float p_seuilAngleCornerIfKeepCorners,
                                                             bool p_keepCorners,
                                                             t_liste_indice* p_listeIndicesPointsConserves) {
    t_polygone_2d reduced;
    simplifier_douglas_peucker(reduced, p_keepCorners, p_listeIndicesPointsConserves, nullptr,
                               p_seuilAngleCornerIfKeepCorners, p_seuilDistance);
    vider();
    transfererFrom(reduced);
}

std::int32_t t_polygone_3d::simplifier_douglas_peucker_3d(t_polygone_3d& p_dest,
                                                          t_liste_entiers* p_listIndices, bool p_keepCorners,
                                                          float p_cornerAngle, float p_seuilDistance) const {
    if (&p_dest == this) {
        t_polygone_3d reduced;
        const std::int32_t total = simplifier_douglas_peucker_3d(reduced, p_listIndices, p_keepCorners,
                                                                 p_cornerAngle, p_seuilDistance);
        p_dest.transfererFrom(reduced);
        return total;
    }
    p_dest.vider();
    if (p_listIndices) p_listIndices->vider();
    const std::int32_t n = Count();
    if (n < 3) {
        CopyAll(*this, p_dest, p_listIndices);
        return 0;
    }
    // Corners are kept as in the planar version; there are no forced points.
    std::vector<std::uint8_t> keep(std::size_t(n), 0);
    if (p_keepCorners)
        for (std::int32_t i = 1; i < n - 1; ++i)
            if (std::fabs(AngleAuPoint(i, false, true)) > p_cornerAngle) keep[std::size_t(i)] = 1;
    return CollectKept<t_polygone_3d, t_liste_vect3>(*this, keep, p_seuilDistance, p_dest, p_listIndices);
}

void t_polygone_3d::OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance, float p_seuilAngle,
                                                             bool p_keepCorners) {
    t_polygone_3d reduced;
    simplifier_douglas_peucker_3d(reduced, nullptr, p_keepCorners, p_seuilAngle, p_seuilDistance);
    transfererFrom(reduced);
}
