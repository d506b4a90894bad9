// Distances between points, polylines and lists of polylines, points at a
// distance along a spatial polyline, and statistics of the distances between
// consecutive points of a planar one.

#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/intersections.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_3d_math.h"
#include "geometry/polygon_lists.h"

using namespace tv::poly3d;

// Walks the segments from p_indexOnPoly in steps of p_incr, adding each length to p_currentDist
// until the segment holding developed distance p_distance is reached, then interpolates on it.
// Both in-out arguments are left at that segment, so a later call with a larger distance continues
// from there. Example: lengths 3 then 4, distance 5, start 0: the first segment ends at 3, the
// second reaches 7, giving its midpoint.
t_vect3 t_polygone_3d::calculerPointIntermediaireSurPoly(std::int32_t& p_indexOnPoly, std::int32_t p_incr,
                                                         float p_distance, float& p_currentDist) const {
    // A distance at or beyond the whole developed length gives the end reached in the walking
    // direction.
    if (longueur_dev() <= p_distance) return p_incr == 1 ? dernier() : premier();
    for (;;) {
        const t_vect3 A = get_element(p_indexOnPoly);
        const t_vect3 B = get_element(p_indexOnPoly + p_incr);
        const double a = dist(A, B);
        if (p_distance <= p_currentDist + a)
            return a > 0.0 ? lerp(A, B, (double(p_distance) - p_currentDist) / a) : A;
        p_indexOnPoly += p_incr;
        p_currentDist = float(p_currentDist + a);
    }
}

// The smallest distance from p_Pt to the segments from p_deb to p_fin (p_fin < 0 meaning the last
// point), with pv_indice at the start of the nearest segment. The search starts from the distance
// to point p_deb, so a one-point range gives that distance. An empty polyline gives 1e20 squared,
// or 1e10 unsquared.
float t_polygone_3d::calculerDistanceMinPtPolyEtRetourneIndiceProche(const t_vect3& p_Pt,
                                                                     std::int32_t& pv_indice,
                                                                     std::int32_t p_deb, std::int32_t p_fin,
                                                                     bool p_retourneDistanceCarre) const {
    pv_indice = p_deb;
    double best = 1e20;
    if (!f_points.empty()) {
        if (p_fin < 0) p_fin = Count() - 1;
        verifier_indice(p_deb);
        verifier_indice(p_fin);
        best = dist2(p_Pt, f_points[std::size_t(p_deb)]);
        for (std::int32_t a = p_deb; a < p_fin; ++a) {
            const t_vect3& A = f_points[std::size_t(a)];
            const t_vect3& B = f_points[std::size_t(a + 1)];
            // The distance to the segment's box bounds the distance to the
            // segment: skip it as soon as that bound is not below the best.
            double box = 0.0;
            bool skip = false;
            for (int c = 0; c < 3 && !skip; ++c) {
                const double lo = std::min(A[c], B[c]), hi = std::max(A[c], B[c]);
                const double e = p_Pt[c] < lo ? lo - p_Pt[c] : (p_Pt[c] > hi ? p_Pt[c] - hi : 0.0);
                box += e * e;
                skip = e * e >= best || box >= best;
            }
            if (skip) continue;
            const double d = distance_carre_point_segment_3d(p_Pt, A, B);
            if (d < best) {
                best = d;
                pv_indice = a;
            }
        }
    }
    return float(p_retourneDistanceCarre ? best : std::sqrt(best));
}

float t_polygone_3d::calculerDistanceMinPtPoly(const t_vect3& p_Pt, bool p_retourneDistanceCarre) const {
    std::int32_t index = 0;
    return calculerDistanceMinPtPolyEtRetourneIndiceProche(p_Pt, index, 0, -1, p_retourneDistanceCarre);
}

// Each pass measures every point of one polyline against the other, then refines segment to
// segment around the best pair. Since best is shared, the second pass overwrites only on strict
// improvement. Indices and points stay -1 and zero when nothing comes below 1e10.
float t_polygone_3d::calculerDistanceMinPolyPoly(const t_polygone_3d& p_Poly, std::int32_t& pv_indiceDansPoly,
                                                 std::int32_t& pv_indiceDansPolyParam,
                                                 t_vect3& pv_PtProcheSurPoly,
                                                 t_vect3& pv_PtProcheSurPolyParam) const {
    float best = 1e10f;
    pv_indiceDansPoly = -1;
    pv_indiceDansPolyParam = -1;
    pv_PtProcheSurPoly = vect3_nul;
    pv_PtProcheSurPolyParam = vect3_nul;
    // One pass: each point of `from` against the segments of `to`. The
    // outputs are written through references chosen so that each belongs to
    // its own polyline.
    const auto pass = [&](const t_polygone_3d& from, const t_polygone_3d& to, std::int32_t& idxFrom,
                          std::int32_t& idxTo, t_vect3& ptFrom, t_vect3& ptTo) {
        bool found = false;
        std::int32_t k = -1, s = -1;
        for (std::int32_t i = 0; i < from.Count(); ++i) {
            std::int32_t seg = 0;
            const float d = to.calculerDistanceMinPtPolyEtRetourneIndiceProche(from.f_points[std::size_t(i)],
                                                                               seg, 0, -1, false);
            if (d < best) {
                best = d;
                found = true;
                k = i;
                s = seg;
                idxFrom = i;
                idxTo = seg;
                ptFrom = from.f_points[std::size_t(i)];
                // Until refinement, the point on the other polyline is the start vertex of its
                // nearest segment, not the foot on it.
                ptTo = to.f_points[std::size_t(seg)];
            }
        }
        if (!found) return;
        // Refinement: the segments around the best pair, segment to segment.
        for (std::int32_t st : {s, s - 1}) {
            if (st < 0 || st + 1 >= to.Count()) continue;
            for (std::int32_t kf : {k, k - 1}) {
                if (kf < 0 || kf + 1 >= from.Count()) continue;
                t_vect3 qTo{}, qFrom{};
                float u = 0.0f, v = 0.0f;
                if (!points_proches_segments_3d(
                        to.f_points[std::size_t(st)], to.f_points[std::size_t(st + 1)],
                        from.f_points[std::size_t(kf)], from.f_points[std::size_t(kf + 1)], qTo, qFrom, u, v))
                    continue;
                const float d = float(dist(qTo, qFrom));
                if (d < best) {
                    best = d;
                    idxFrom = kf;
                    idxTo = st;
                    ptFrom = qFrom;
                    ptTo = qTo;
                }
            }
        }
    };
    pass(*this, p_Poly, pv_indiceDansPoly, pv_indiceDansPolyParam, pv_PtProcheSurPoly,
         pv_PtProcheSurPolyParam);
    // The arguments are swapped so that each output still describes its own polyline.
    pass(p_Poly, *this, pv_indiceDansPolyParam, pv_indiceDansPoly, pv_PtProcheSurPolyParam,
         pv_PtProcheSurPoly);
    return best;
}

// Returns the list index of the polyline nearest to p_point, with the squared distance and the
// start of the nearest segment, or -1 when none qualifies. Null entries are skipped, and an empty
// polyline, whose distance equals the initial 1e20, is never chosen.
std::int32_t t_liste_polygone_3d::trouveIndicePolyPlusProche(const t_vect3& p_point, float& pv_distCarre,
                                                             std::int32_t& pv_indiceSegProche) const {
    std::int32_t result = -1;
    pv_distCarre = 1e20f;
    pv_indiceSegProche = -1;
    for (std::int32_t i = 0; i < Count(); ++i) {
        const t_polygone_3d* poly = f_items[std::size_t(i)].get();
        if (!poly) continue;
        std::int32_t seg = 0;
        const float d = poly->calculerDistanceMinPtPolyEtRetourneIndiceProche(p_point, seg, 0, -1, true);
        if (d < pv_distCarre) {
            result = i;
            pv_distCarre = d;
            pv_indiceSegProche = seg;
        }
    }
    return result;
}

// Smallest distance from any vertex of p_poly to any non-empty polyline of the list; 1e20 when
// there is none.
float t_liste_polygone_3d::GetDistMinPoly(const t_polygone_3d& p_poly) const {
    float best = 1e20f;
    for (const auto& poly : f_items) {
        if (!poly || poly->Count() == 0) continue;
        for (const t_vect3& p : p_poly.points())
            best = std::min(best, poly->calculerDistanceMinPtPoly(p, false));
    }
    return best;
}

// Smallest distance from a vertex of p_polytoTest to this polyline's segments; 1e10 for an empty
// argument.
float t_polygone_2d::DistanceMinPtsPoly(const t_polygone_2d& p_polytoTest) const {
    float best = 1e10f;
    for (const t_vect2& p : p_polytoTest.points()) {
        float d = 1e10f;
        trouveIndiceDepSegmentPlusProche(p, d);
        best = std::min(best, d);
    }
    return best;
}

// Longest gap between consecutive points, comparing squares and taking one root; 0 below two
// points.
float t_polygone_2d::DistPointsMax() const {
    double best = 0.0;
    for (std::size_t i = 1; i < f_points.size(); ++i)
        best = std::max(best, double(distance_carre_2d(f_points[i - 1], f_points[i])));
    return float(std::sqrt(best));
}

// Mean length of the n - 1 gaps, summed in double.
float t_polygone_2d::DistPointsMoy() const {
    if (f_points.size() < 2) return 0.0f;
    double sum = 0.0;
    for (std::size_t i = 1; i < f_points.size(); ++i) {
        const double dx = double(f_points[i][0]) - f_points[i - 1][0];
        const double dy = double(f_points[i][1]) - f_points[i - 1][1];
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return float(sum / double(f_points.size() - 1));
}
