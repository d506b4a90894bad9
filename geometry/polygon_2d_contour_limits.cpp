// Limiting an open t_polygone_2d to an outline and prolonging it: small end
// adjustments, prolonging by a distance or up to the outline, the full
// prolong-and-cut of LimiterAuContour, the inside pieces, and the offset copy.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/offsets_and_laws.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"

using tv::poly2d::Difference;
using tv::poly2d::dist2;
using tv::poly2d::Distance;
using tv::poly2d::F;
using tv::poly2d::Interpolate;

namespace {

// Once the accumulated turn of a curvature prolongation exceeds this angle, every further step
// goes straight (its turn is forced to 0).
constexpr float kCurvatureLimitAngle = 0.5235988f;  // 30 degrees
// Each step's turn is the previous turn times s = min(theta / thetaPrime, 1) * 0.75, so turns
// shrink geometrically; e.g. theta 0.2, thetaPrime 0.1 gives s 0.75 and turns 0.15, 0.1125, ...
constexpr double kCurvatureDecay = 0.75;
// Bounds of the curvature prolongation: its step never falls below
// max(0.001, chord / 200) and it adds at most this many points.
constexpr int kMaxCurvaturePoints = 1000;
// Cap on the doubling steps of a straight prolongation; since each step doubles, far fewer steps
// are reached in practice.
constexpr int kMaxStraightSteps = 1000000;

// a + d, rounded once.
t_vect2 Offset(const t_vect2& a, const t_vect2& d) {
    return {F(static_cast<double>(a[0]) + d[0]), F(static_cast<double>(a[1]) + d[1])};
}

// k v, rounded once.
t_vect2 Scaled(const t_vect2& v, double k) {
    return {F(v[0] * k), F(v[1] * k)};
}

// a moved by d along the unit direction of v (v null: a itself).
t_vect2 MovedAlong(const t_vect2& a, const t_vect2& v, double d) {
    // Length in double, so the unit direction is not rounded before the move.
    const double l = std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1]);
    // A zero-length v has no direction; returning a unchanged avoids the division by zero.
    if (l <= 0.0) return a;
    return {F(a[0] + d * v[0] / l), F(a[1] + d * v[1] / l)};
}

}  // namespace

// Each end is pushed outward so its end segment becomes 1.1 times as long, keeping its direction;
// e.g. p1 (0,0), p0 (1,0) gives a new start (1.1,0).
void t_polygone_2d::prolongerLegerement() {
    const std::size_t n = f_points.size();
    if (n < 2) return;
    // Copies are taken before any write, so with two points the end update still uses the original
    // start and not the moved one.
    const t_vect2 p0 = f_points[0], p1 = f_points[1], pn = f_points[n - 1], pm = f_points[n - 2];
    f_points[0] = Offset(p1, Scaled(Difference(p0, p1), 1.1));
    f_points[n - 1] = Offset(pm, Scaled(Difference(pn, pm), 1.1));
    invalider();
}

// Each end moves 10% of the way toward its neighbour; a positive p_distMax caps that move, so end
// (0,0) with neighbour (10,0) moves by (1,0), or by (0.5,0) when p_distMax is 0.5.
void t_polygone_2d::racourcirLegerement(float p_distMax) {
    const std::size_t n = f_points.size();
    if (n < 2) return;
    const auto displacement = [p_distMax](const t_vect2& de, const t_vect2& to) {
        t_vect2 d = Scaled(Difference(to, de), 0.1);
        if (p_distMax > 0.0f && norme_2d(d) > p_distMax) {
            normaliser_2d(d);
            d = Scaled(d, p_distMax);
        }
        return d;
    };
    // Both moves are computed before either end is written, so a two-point polyline shortens from
    // its original points at both ends.
    const t_vect2 d0 = displacement(f_points[0], f_points[1]);
    const t_vect2 dn = displacement(f_points[n - 1], f_points[n - 2]);
    f_points[0] = Offset(f_points[0], d0);
    f_points[n - 1] = Offset(f_points[n - 1], dn);
    invalider();
}

// A positive distance moves an end outward along its end segment; zero or a negative distance cuts
// the end back by |p_distance| measured along the polyline.
void t_polygone_2d::prolongerDe(float p_distance, bool p_start, bool p_end) {
    if (f_points.size() < 2) return;
    // Runs per end; n and the length are re-read on each call, so the end pass sees the polyline
    // already changed by the start pass.
    const auto un_bout = [&](bool from) {
        const std::size_t n = f_points.size();
        if (n < 2) return;
        if (p_distance > 0.0f) {
            t_vect2& bout = from ? f_points[0] : f_points[n - 1];
            const t_vect2 neighbour = from ? f_points[1] : f_points[n - 2];
            bout = MovedAlong(bout, Difference(bout, neighbour), p_distance);
            return;
        }
        // A polyline of (almost) zero length has no point to cut at, so it stays as it is.
        const float L = longueur_dev();
        if (!(L > 1e-8f)) return;
        // A neighbour within 1e-6 of the new end goes (scaled for pixel data).
        const double near = 1e-6 * tv::poly2d::FrameScale(cadre(true));
        const double near2 = near * near;
        // Share of the length to cut; e.g. a cut of 2 on a length of 10 gives 0.1, so the new
        // start sits at 0.1 and the new end at 0.9.
        const double fraction = std::fabs(static_cast<double>(p_distance)) / L;
        std::int32_t before = 0;
        // before is used as the index of the last vertex preceding the created point; the vertices
        // up to it are dropped at the start, kept at the end.
        const t_vect2 created = PointaRel(F(from ? fraction : 1.0 - fraction), L, before, false);
        std::vector<t_vect2> result;
        if (from) {
            result.push_back(created);
            // The lower bound 1 drops the original first vertex even when before is negative,
            // since the created point replaces it.
            result.insert(result.end(), f_points.begin() + std::max(before + 1, 1), f_points.end());
            // A second vertex almost on the new start is dropped, but only while more than two
            // points remain, so the polyline keeps a segment.
            if (result.size() > 2 && dist2(result[0], result[1]) < near2) result.erase(result.begin() + 1);
        } else {
            result.assign(f_points.begin(), f_points.begin() + std::max(before + 1, 0));
            result.push_back(created);
            const std::size_t m = result.size();
            // Same rule at the end: the vertex just before the new end goes if it nearly coincides
            // with it, leaving at least two points.
            if (m >= 3 && dist2(result[m - 1], result[m - 2]) < near2) result.erase(result.end() - 2);
        }
        f_points.swap(result);
    };
    if (p_start) un_bout(true);
    if (p_end) un_bout(false);
    invalider();
}

// Adds one point where the line through the chosen end, along its end segment pointing outward,
// meets the outline; nothing changes when no such meeting lies ahead.
void t_polygone_2d::ProlongerJusquAuContour(bool p_debut, const t_polygone_2d& p_contour,
                                            bool p_useInterExtremes) {
    const std::int32_t n = Count();
    if (n < 2) return;
    const std::int32_t iE = p_debut ? 0 : n - 1;
    // The first neighbour that does not coincide with the end is used, so repeated end points
    // still give a direction.
    const std::int32_t iN = p_debut ? IndicePointSuivantNonConfondu(iE, false, true)
                                    : IndicePointPrecedentNonConfondu(iE, false, true);
    const t_vect2 E = f_points[static_cast<std::size_t>(iE)];
    const t_vect2 D = Difference(E, f_points[static_cast<std::size_t>(iN)]);
    // Every neighbour coincides with the end: there is no direction to follow.
    if (norme_carre_2d(D) == 0.0f) return;
    t_intersection_poly_2d inter;
    if (p_useInterExtremes)
        p_contour.IntersectionsExtremesAvecDroite(E, D, inter);
    else
        p_contour.IntersectionsPlusProchesAvecDroite(E, D, inter);
    // A meeting counts only if it lies strictly ahead of the end along D, i.e. on the outward
    // side.
    const auto ahead = [&](const t_vect2& I) { return produit_scalaire_2d(D, Difference(I, E)) > 0.0f; };
    t_vect2 taken{};
    // Pt1 is preferred; Pt2 is tried only when two meetings exist and Pt1 lies behind.
    if (inter.nb >= 1 && ahead(inter.Pt1))
        taken = inter.Pt1;
    else if (inter.nb == 2 && ahead(inter.Pt2))
        taken = inter.Pt2;
    else
        return;
    if (p_debut)
        inserer(taken, 0);
    else
        Ajouter(taken);
}

// The start is done first; the end call reads Count() again, so the point inserted at the start
// does not shift the end index it uses.
void t_polygone_2d::ProlongerJusquAuContour(const t_polygone_2d& p_contour, bool p_useInterExtremes) {
    if (Count() < 2) return;
    ProlongerJusquAuContour(true, p_contour, p_useInterExtremes);
    ProlongerJusquAuContour(false, p_contour, p_useInterExtremes);
}

namespace {

// One end of an open polyline being limited: prolonging it keeping its
// curvature or straight, the new points built apart and spliced once.
class EndExtender {
public:
    // Holds a reference to the caller's vector, which must outlive it; two extenders may share one
    // vector because each re-reads its size on every call.
    EndExtender(std::vector<t_vect2>& p_points, bool p_debut) : pts(p_points), from(p_debut) {}

    // Next non-coincident index going inwards from k; k itself when none.
    std::int32_t inward(std::int32_t k) const {
        // Inward means rising indices from the start and falling ones from the end; points closer
        // than kCoincidentSquared are skipped.
        const std::int32_t pas = from ? 1 : -1;
        for (std::int32_t j = k + pas; j >= 0 && j < size(); j += pas)
            if (dist2(pts[static_cast<std::size_t>(j)], pts[static_cast<std::size_t>(k)]) >=
                tv::poly2d::kCoincidentSquared)
                return j;
        return k;
    }

    // Continues the end's curvature: step lengths keep the ratio rho of the last two segments
    // (floored at p_pasMin) and turns shrink by s each step, until p_longueur is added or
    // kMaxCurvaturePoints points exist.
    void extendCurving(double p_longueur, double p_pasMin, float p_c) {
        const std::int32_t i0 = from ? 0 : size() - 1;
        const std::int32_t i1 = inward(i0), i2 = inward(i1), i3 = inward(i2);
        // Three distinct inward neighbours are needed to measure two turns; otherwise the end is
        // prolonged straight.
        if (i1 == i0 || i2 == i1 || i3 == i2) {
            extendStraight(p_longueur);
            return;
        }
        const t_vect2 P0 = at(i0), P1 = at(i1), P2 = at(i2), P3 = at(i3);
        double h = Distance(P0, P1);
        const double rho = h / Distance(P1, P2);
        float theta = angle_signe_2d(Difference(P1, P2), Difference(P0, P1));
        const float thetaPrime = angle_signe_2d(Difference(P2, P3), Difference(P1, P2));
        double s = 1.0;
        // The ratio of the two last turns is used only when they share a sign and the older one is
        // not nearly zero; otherwise s starts at 1.
        if (static_cast<double>(theta) * thetaPrime > 1e-7 && std::fabs(thetaPrime) > 1e-7)
            s = static_cast<double>(theta) / thetaPrime;
        s = std::min(s, 1.0) * kCurvatureDecay;
        t_vect2 dir = Difference(P0, P1);
        t_vect2 last = P0;
        double ajoute = 0.0, tourTotal = 0.0;
        std::vector<t_vect2> nouveaux;
        for (int k = 0; k < kMaxCurvaturePoints && ajoute < p_longueur; ++k) {
            theta = F(theta * s);
            if (std::fabs(tourTotal) > kCurvatureLimitAngle) theta = 0.0f;
            // A turn of the forbidden sense relative to p_c is cancelled; walking outward from the
            // start runs against the polyline's direction, so the sign test flips between the two
            // ends.
            if ((from && p_c * theta > 0.0f) || (!from && p_c * theta < 0.0f)) theta = 0.0f;
            h = std::max(h * rho, p_pasMin);
            // Direction is renormalised each step so the new segment has length exactly h before
            // being rotated by theta.
            normaliser_2d(dir);
            dir = rotation_2d(Scaled(dir, h), theta);
            last = Offset(last, dir);
            nouveaux.push_back(last);
            ajoute += h;
            tourTotal += theta;
        }
        attach(nouveaux);
    }

    // Moves the end outward by min(lambda / 100, 1e-6), then adds points with steps D, 2D, 4D, ...
    // while the doubled step length is still below p_longueur.
    void extendStraight(double p_longueur) {
        const std::int32_t iE = from ? 0 : size() - 1;
        const std::int32_t iN = inward(iE);
        // The whole polyline coincides with this end.
        if (iN == iE) return;  // no direction to follow
        t_vect2 D = Difference(at(iE), at(iN));
        double lambda = norme_2d(D);
        t_vect2& E = pts[static_cast<std::size_t>(iE)];
        E = MovedAlong(E, D, std::min(lambda / 100.0, 1e-6));
        t_vect2 current = E;
        std::vector<t_vect2> nouveaux;
        // E.g. an end segment of length 1 and p_longueur 5: points at 1, 3 and 7 beyond the end,
        // and lambda stops at 8; a p_longueur not above the segment length adds nothing.
        for (int k = 0; k < kMaxStraightSteps && p_longueur > lambda; ++k) {
            current = Offset(current, D);
            nouveaux.push_back(current);
            D = Scaled(D, 2.0);
            lambda *= 2.0;
        }
        attach(nouveaux);
    }

private:
    std::int32_t size() const { return static_cast<std::int32_t>(pts.size()); }
    t_vect2 at(std::int32_t k) const { return pts[static_cast<std::size_t>(k)]; }

    // New points in outward order: before the start reversed, after the end as they are.
    void attach(const std::vector<t_vect2>& nouveaux) {
        if (from)
            pts.insert(pts.begin(), nouveaux.rbegin(), nouveaux.rend());
        else
            pts.insert(pts.end(), nouveaux.begin(), nouveaux.end());
    }

    std::vector<t_vect2>& pts;
    bool from;
};

// A crossing of the polyline with the outline, found on polyline segment `segment` (its points
// segment and segment+1).
struct Cut {
    bool found = false;
    t_vect2 point{};
    std::int32_t segment = -1;  // segment of the polyline
    std::int32_t contour = 0;   // segment of the outline
};

}  // namespace

// Prolongs the ends not already on the outline, finds one crossing per side, and trims the
// polyline to run between them; p_ip1 and p_ip2 receive the outline segment or vertex index of the
// new start and end, 0 when a side is left uncut.
void t_polygone_2d::LimiterAuContour(const t_polygone_2d& p_contour, std::int32_t& p_ip1, std::int32_t& p_ip2,
                                     bool p_intersectionsExtremes,
                                     bool p_prolongerDebutPolyEnConservantCourbure,
                                     bool p_prolongerFinPolyEnConservantCourbure,
                                     bool p_supprimeAnciennesExtremites) {
    // Reset first so early returns leave 0 on any side not found on the outline.
    p_ip1 = 0;
    p_ip2 = 0;
    const std::int32_t n = Count();
    if (n < 2) return;
    const t_vect2 S = f_points.front(), E = f_points.back();
    // The Part's tolerances (1e-6 for one point, 1e-5 for two cuts) suit
    // unit-scale data; they grow with the outline for pixel coordinates.
    const double scale = tv::poly2d::FrameScale(p_contour.cadre(true));
    // Tolerances are compared as squared distances, so the scale is squared too.
    const double coincident2 = 1e-12 * scale * scale;
    const double sameCut2 = 1e-10 * scale * scale;

    // Only an outline vertex counts: an end lying on the middle of an outline edge is not seen as
    // on the outline.
    const auto on_contour = [&](const t_vect2& P, std::int32_t& ip) {
        const std::int32_t k = p_contour.trouveIndicePointPlusProche(P);
        if (k < 0 || dist2(p_contour.points()[static_cast<std::size_t>(k)], P) >= coincident2) return false;
        ip = k;
        return true;
    };
    const bool startOn = on_contour(S, p_ip1);
    const bool endOn = on_contour(E, p_ip2);
    // p_ip1 and p_ip2 already hold the matching outline vertices.
    if (startOn && endOn) return;  // already runs from outline to outline

    const double chord = Distance(S, E);
    // E.g. a chord of 10 between the ends: each end is prolonged by 5 with curvature steps no
    // shorter than max(0.001, 0.05) = 0.05.
    const double toAdd = chord / 2.0;
    const double pasMin = std::max(0.001, chord / 200.0);
    // Curvature needs four distinct points (the end and three inward neighbours); shorter
    // polylines are prolonged straight.
    const bool curvatureStart = p_prolongerDebutPolyEnConservantCourbure && n >= 4 && !startOn;
    const bool curvatureEnd = p_prolongerFinPolyEnConservantCourbure && n >= 4 && !endOn;
    // Signed turn from the first segment's direction to the last one's; extendCurving uses its
    // sign to reject turns that bend the ends the wrong way.
    const float c = angle_signe_2d(Difference(PointSuivantNonConfondu(0, false, false), S),
                                   Difference(E, PointPrecedentNonConfondu(n - 1, false, false)));

    const auto index_bound = [n](double v) {
        return std::clamp(static_cast<std::int32_t>(std::nearbyint(v)), 0, n - 1);
    };
    // Reference vertex taken before prolonging: the middle one, else the quarter, else the
    // three-quarter vertex, the last kept even when outside.
    t_vect2 reference = f_points[static_cast<std::size_t>(n / 2)];
    if (!p_contour.est_interieur(reference)) {
        reference = f_points[static_cast<std::size_t>(index_bound(n / 4.0))];
        if (!p_contour.est_interieur(reference))
            reference = f_points[static_cast<std::size_t>(index_bound(3.0 * n / 4.0))];
    }

    {
        // Scoped so the extenders, which hold references into f_points, end before the points are
        // searched and trimmed.
        EndExtender from(f_points, true), finish(f_points, false);
        if (!startOn) curvatureStart ? from.extendCurving(toAdd, pasMin, c) : from.extendStraight(toAdd);
        if (!endOn) curvatureEnd ? finish.extendCurving(toAdd, pasMin, c) : finish.extendStraight(toAdd);
    }

    // With extremes, cuts are the first crossing from the start and the last from the end;
    // otherwise they are the crossings nearest the reference on each side, falling back to
    // extremes when the reference is not inside.
    bool extremes = p_intersectionsExtremes;
    if (!extremes) {
        const std::int32_t k = trouveIndicePointPlusProche(reference);
        if (k < 0 || !p_contour.est_interieur(f_points[static_cast<std::size_t>(k)])) extremes = true;
    }

    Cut c1, c2;
    // Tests polyline segment i against the outline; on a hit the cut keeps the crossing point, the
    // segment and the outline index reported.
    const auto findCut = [&](std::int32_t i, Cut& coupe) {
        bool match = false;
        t_vect2 V{};
        std::int32_t ip = -1;
        p_contour.IntersectionAvecSegmentDepuisIndice(f_points[static_cast<std::size_t>(i)],
                                                      f_points[static_cast<std::size_t>(i + 1)], 1e-10f, 0,
                                                      match, V, ip);
        if (!match) return false;
        coupe = {true, V, i, ip};
        return true;
    };
    // Recomputes both cuts from scratch on the current points, so it can run again after further
    // prolongation.
    const auto findCuts = [&]() {
        const std::int32_t segCount = Count() - 1;
        const std::int32_t iRef = extremes ? 0 : std::max(0, trouveIndicePointPlusProche(reference));
        if (startOn) {
            c1 = {true, f_points.front(), 0, p_ip1};
        } else {
            c1 = {};
            if (extremes) {
                for (std::int32_t i = 0; i < segCount && !findCut(i, c1); ++i) {
                }
            } else {
                // Searches backward from the segment ending at the reference, so c1 is the
                // crossing nearest before it.
                for (std::int32_t i = std::min(iRef, segCount) - 1; i >= 0 && !findCut(i, c1); --i) {
                }
            }
        }
        if (endOn) {
            c2 = {true, f_points.back(), segCount - 1, p_ip2};
        } else {
            c2 = {};
            if (extremes) {
                for (std::int32_t i = segCount - 1; i >= 0 && !findCut(i, c2); --i) {
                }
            } else {
                // Searches forward from the segment starting at the reference, so c2 is the
                // crossing nearest after it.
                for (std::int32_t i = iRef; i < segCount && !findCut(i, c2); ++i) {
                }
            }
        }
    };
    findCuts();

    // Both cuts on one point: the one farther from its own original end is dropped; e.g. c1 at 3
    // from S and c2 at 8 from E drops c2.
    if (c1.found && c2.found && dist2(c1.point, c2.point) <= sameCut2) {
        if (Distance(c2.point, E) > Distance(c1.point, S))
            c2 = {};
        else
            c1 = {};
    }
    // A side with no cut gets another straight prolongation of 100 and both cuts are searched
    // again.
    if (!c1.found || !c2.found) {
        if (!c1.found) EndExtender(f_points, true).extendStraight(100.0);
        if (!c2.found) EndExtender(f_points, false).extendStraight(100.0);
        findCuts();
    }

    // Drops the vertices before the cut segment and moves its first point onto the crossing; e.g.
    // segment 3 erases indices 0 to 2 and replaces the old vertex 3.
    const auto cutStart = [&](const Cut& coupe) {
        if (startOn) return;
        f_points.erase(f_points.begin(), f_points.begin() + coupe.segment);
        f_points.front() = coupe.point;
    };
    // Keeps vertices up to segment + 1 and moves that last one onto the crossing.
    const auto cutEnd = [&](const Cut& coupe) {
        if (endOn) return;
        f_points.erase(f_points.begin() + coupe.segment + 2, f_points.end());
        f_points.back() = coupe.point;
    };

    if (c1.found && c2.found) {
        const std::int32_t m = Count();
        // Both cuts on one segment: only one side is cut, the start when fewer points lie before
        // the segment than after it.
        if (c1.segment == c2.segment) {
            if (c1.segment < m - c1.segment - 1) {
                cutStart(c1);
                p_ip2 = 0;
                p_ip1 = c1.contour;
            } else {
                cutEnd(c2);
                p_ip1 = 0;
                p_ip2 = c2.contour;
            }
        } else {
            // Ordered along the polyline so c1 is the start cut and c2 the end cut.
            if (c2.segment < c1.segment) std::swap(c1, c2);
            p_ip1 = c1.contour;
            p_ip2 = c2.contour;
            // The end first, so that the start cut's indices still hold.
            cutEnd(c2);
            cutStart(c1);
        }
    } else if (c1.found || c2.found) {
        // One cut only: that side is cut, the other keeps its prolongation
        // undone.
        const std::int32_t kE = trouveIndicePointPlusProche(E);
        const std::int32_t kS = trouveIndicePointPlusProche(S);
        if (c1.found) {
            // The end's prolongation is removed only when the original end lies beyond the start
            // cut.
            if (kE >= 0 && kE > c1.segment) f_points.erase(f_points.begin() + kE + 1, f_points.end());
            cutStart(c1);
            p_ip1 = c1.contour;
        } else {
            if (kS >= 0 && kS <= c2.segment) {
                f_points.erase(f_points.begin(), f_points.begin() + kS);
                // Erasing kS points at the front shifts the end cut's segment index by the same
                // amount.
                c2.segment -= kS;
            }
            cutEnd(c2);
            p_ip2 = c2.contour;
        }
    } else {
        // No cut: the prolongations are undone.
        const std::int32_t kE = trouveIndicePointPlusProche(E);
        if (kE >= 0) f_points.erase(f_points.begin() + kE + 1, f_points.end());
        const std::int32_t kS = trouveIndicePointPlusProche(S);
        if (kS >= 0) f_points.erase(f_points.begin(), f_points.begin() + kS);
        invalider();
        return;
    }

    // A leftover vertex at an old end position is removed only from the interior, so the new ends
    // stay.
    if (p_supprimeAnciennesExtremites) {
        const auto remove_old = [&](const t_vect2& P) {
            const std::int32_t k = trouveIndicePointPlusProche(P);
            if (k > 0 && k < Count() - 1 && dist2(f_points[static_cast<std::size_t>(k)], P) < coincident2)
                f_points.erase(f_points.begin() + k);
        };
        if (!startOn) remove_old(S);
        if (!endOn) remove_old(E);
    }
    invalider();
}

// With both ends asked, every outline crossing is inserted and only the points inside the outline
// are kept; with one end, the polyline is cut where it first enters (start) or last leaves (end)
// the outline.
void t_polygone_2d::LimiterAuContourSansProlonger(const t_polygone_2d& p_contour, float p_seuil, bool p_debut,
                                                  bool p_fin) {
    const std::int32_t n = Count();
    if (n == 0) return;
    if (p_debut && p_fin) {
        std::vector<t_vect2> withCrossings;
        for (std::int32_t i = 0; i < n; ++i) {
            withCrossings.push_back(f_points[static_cast<std::size_t>(i)]);
            if (i + 1 == n) break;
            t_liste_vect2 crossings;
            p_contour.ListeIntersectionsAvecSegment(f_points[static_cast<std::size_t>(i)],
                                                    f_points[static_cast<std::size_t>(i + 1)], p_seuil, 0.0f,
                                                    crossings);
            withCrossings.insert(withCrossings.end(), crossings.points().begin(), crossings.points().end());
        }
        std::vector<t_vect2> result;
        // Inside points on both sides of an outside stretch are joined directly.
        for (const t_vect2& p : withCrossings)
            if (p_contour.est_interieur_eps(p, p_seuil)) result.push_back(p);
        f_points.swap(result);
        invalider();
        return;
    }
    if (!p_debut && !p_fin) return;

    std::int32_t iA = 0, iB = 0;
    if (p_debut) {
        std::int32_t f = -1;
        for (std::int32_t i = 0; i < n && f < 0; ++i)
            if (p_contour.est_interieur(f_points[static_cast<std::size_t>(i)])) f = i;
        // The first vertex inside, or no vertex inside: nothing is cut.
        if (f <= 0) return;
        // Keeps the last outside vertex before the first inside one at index 0; e.g. f = 3 erases
        // vertices 0 and 1.
        f_points.erase(f_points.begin(), f_points.begin() + (f - 1));
        iA = 0;
        iB = 1;
    } else {
        std::int32_t l = -1;
        for (std::int32_t i = n - 1; i >= 0 && l < 0; --i)
            if (p_contour.est_interieur(f_points[static_cast<std::size_t>(i)])) l = i;
        // No vertex inside, or the last vertex is inside: nothing is cut.
        if (l < 0 || l == n - 1) return;
        // Keeps the first outside vertex after the last inside one as the new end.
        f_points.erase(f_points.begin() + l + 2, f_points.end());
        iA = l + 1;
        iB = l;
    }
    invalider();
    const t_vect2 A = f_points[static_cast<std::size_t>(iA)], B = f_points[static_cast<std::size_t>(iB)];
    bool match = false;
    t_vect2 I{};
    std::int32_t segment = -1;
    p_contour.IntersectionAvecSegmentDepuisIndice(A, B, 0.0f, 0, match, I, segment);
    if (!match) return;
    const double threshold2 = static_cast<double>(p_seuil) * p_seuil;
    // The crossing nearly on the outside point: the point stays as it is.
    if (dist2(I, A) < threshold2) return;
    // The crossing nearly on the inside point: the outside point is dropped so the end stays on
    // that inside vertex.
    if (dist2(I, B) < threshold2)
        f_points.erase(f_points.begin() + iA);
    else
        f_points[static_cast<std::size_t>(iA)] = I;
    invalider();
}

// Splits the polyline at its outline crossings and appends each run of sub-segments whose
// midpoints lie inside as a new polyline, with matching 3D polylines when a 3D counterpart is
// given.
void t_polygone_2d::LimiterAuContourEtRetournerListePolyAInterieur(const t_polygone_2d& p_contour,
                                                                   float p_seuil,
                                                                   t_liste_polygone_2d& p_listePoly,
                                                                   const t_polygone_3d* p_poly3DCorresp,
                                                                   t_liste_polygone_3d* p_listePoly3D) const {
    const std::int32_t n = Count();
    if (n == 0) return;
    // The 3D part needs one 3D point per planar point.
    const bool en3D = p_poly3DCorresp != nullptr && p_listePoly3D != nullptr && p_poly3DCorresp->Count() == n;
    std::vector<t_vect2> pts2;
    std::vector<t_vect3> pts3;
    for (std::int32_t i = 0; i < n; ++i) {
        const t_vect2 A = f_points[static_cast<std::size_t>(i)];
        pts2.push_back(A);
        if (en3D) pts3.push_back(p_poly3DCorresp->get_element(i));
        if (i + 1 == n) break;
        const t_vect2 B = f_points[static_cast<std::size_t>(i + 1)];
        t_liste_vect2 crossings;
        p_contour.ListeIntersectionsAvecSegment(A, B, p_seuil, 0.0f, crossings);
        const double lg = Distance(A, B);
        for (const t_vect2& C : crossings.points()) {
            pts2.push_back(C);
            if (!en3D) continue;
            // Position of the crossing along the segment by distance, used to interpolate the 3D
            // point linearly between the segment's 3D ends.
            const double t = lg > 0.0 ? Distance(A, C) / lg : 0.0;
            const t_vect3 A3 = p_poly3DCorresp->get_element(i), B3 = p_poly3DCorresp->get_element(i + 1);
            pts3.push_back({F(A3[0] + t * (static_cast<double>(B3[0]) - A3[0])),
                            F(A3[1] + t * (static_cast<double>(B3[1]) - A3[1])),
                            F(A3[2] + t * (static_cast<double>(B3[2]) - A3[2]))});
        }
    }
    t_polygone_2d* piece = nullptr;
    t_polygone_3d* piece3 = nullptr;
    // An outside sub-segment ends the current piece; the next inside one starts a new piece from
    // its first point.
    for (std::size_t i = 0; i + 1 < pts2.size(); ++i) {
        if (!p_contour.est_interieur_eps(tv::poly2d::Midpoint(pts2[i], pts2[i + 1]), p_seuil)) {
            piece = nullptr;
            piece3 = nullptr;
            continue;
        }
        if (piece == nullptr) {
            auto created = std::make_unique<t_polygone_2d>();
            created->Ajouter(pts2[i]);
            piece = created.get();
            // The list takes ownership; piece still points to the same object, since moving the
            // unique_ptr does not move it.
            p_listePoly.Ajouter(std::move(created));
            if (en3D) {
                auto new3 = std::make_unique<t_polygone_3d>();
                new3->ajouter(pts3[i]);
                piece3 = new3.get();
                p_listePoly3D->Ajouter(std::move(new3));
            }
        }
        piece->Ajouter(pts2[i + 1]);
        // piece3 stays null without 3D data, so only the planar piece grows.
        if (piece3 != nullptr) piece3->ajouter(pts3[i + 1]);
    }
}

// Removes the second point and the second-to-last point when the end segment beside them is
// shorter than p_facteurLgCorde times the chord between the ends; e.g. chord 10, factor 0.05 gives
// a threshold of 0.5.
void t_polygone_2d::RetirerPointsTropProchesLimites(float p_facteurLgCorde) {
    const std::size_t n = f_points.size();
    if (n < 2) return;
    const double a = Distance(f_points.front(), f_points.back());
    // At least three points are needed, so a two-point polyline is never reduced.
    if (n > 2 && Distance(f_points[0], f_points[1]) < a * p_facteurLgCorde)
        f_points.erase(f_points.begin() + 1);
    const std::size_t m = f_points.size();
    if (m >= 3 && Distance(f_points[m - 1], f_points[m - 2]) < a * p_facteurLgCorde)
        f_points.erase(f_points.end() - 2);
    invalider();
}

// Removes the second point when the first segment is shorter than p_facteur times the next one,
// and likewise at the end; four points are needed for each removal.
void t_polygone_2d::RetirerPointsTropProchesLimitesMethode2(float p_facteur) {
    const std::size_t n = f_points.size();
    if (n > 3 && Distance(f_points[0], f_points[1]) < p_facteur * Distance(f_points[1], f_points[2]))
        f_points.erase(f_points.begin() + 1);
    const std::size_t m = f_points.size();
    if (m >= 4 &&
        Distance(f_points[m - 1], f_points[m - 2]) < p_facteur * Distance(f_points[m - 2], f_points[m - 3]))
        f_points.erase(f_points.end() - 2);
    invalider();
}

// Fills p_destPoly with this polyline offset by p_dist to the chosen side, one offset point per
// vertex, computed from the neighbours that do not coincide with it.
void t_polygone_2d::RecupererPolyRecouvrement(float p_dist, bool p_onLeft, t_polygone_2d* p_destPoly) const {
    if (p_destPoly == nullptr) return;
    p_destPoly->vider();
    const std::int32_t n = Count();
    if (n <= 1) {
        p_destPoly->transfererFrom(*this);
        p_destPoly->invalider();
        return;
    }
    std::vector<t_vect2> result;
    result.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const t_vect2 P = f_points[static_cast<std::size_t>(i)];
        const t_vect2 prec = PointPrecedentNonConfondu(i, false, false);
        const t_vect2 suiv = PointSuivantNonConfondu(i, false, false);
        // The first and last vertices are flagged, so point_decale_polyligne_2d is told which have
        // only one real segment.
        result.push_back(point_decale_polyligne_2d(prec, P, suiv, p_onLeft, i == 0, i == n - 1, p_dist));
    }
    p_destPoly->f_points.swap(result);
    p_destPoly->invalider();
}
