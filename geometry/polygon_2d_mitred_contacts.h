#pragma once
// The exact steps of the mitred margin (get_polygone_marge): the contact of
// the disk sliding along an edge with another segment, the contact of the
// disk rolling about a vertex, the contact a search keeps, and the walk's
// own steps (the side of the interior, the start, the mitre points) with the
// walk itself, which takes its two contact searches as parameters. The
// searches that refuse segments by bounds before these tests live in
// polygon_2d_mitred_margin.cpp, the bounds in polygon_2d_mitred_refusals.h.
// For those files and their tests only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/intersections.h"
#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_margin_parts.h"
#include "geometry/polygon_2d_math.h"

namespace tv::margins {

using namespace tv::poly2d;

// The contact searches look at most this many segments ahead.
inline constexpr std::int32_t kSegmentsExamined = 51;

// The contact a search of get_polygone_marge keeps: the least travel, and
// of two travels within 1e-5 of each other the one met first.
struct HeldContact {
    double travel = -1.0;
    double position = 0.0;
    std::int32_t index = -1;  // of the segment; -1 while none is held

    void offer(const Contact& k, std::int32_t j) {
        if (k.found && !reels_egaux_defaut(static_cast<float>(k.travel), static_cast<float>(travel)) &&
            (k.travel < travel + 1e-5 || index < 0)) {
            travel = k.travel;
            position = k.position;
            index = j;
        }
    }
};

// The strip the disk of radius r sweeps while it slides along the offset of
// [A, B] on side S from start offset s, computed once per edge: the edge's
// frame, the strip's frame and its polygon.
struct SlideStrip {
    const t_vect2& A;
    const t_vect2& B;
    bool S;
    double r, s;
    D2 a, b, U, N, O;
    double L;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    double slack = 0.0;     // the strip's frame widened by this covers the rounding of its corners
    bool hasFrame = false;  // the edge's frame is usable (non-zero finite length)
    double largest = 0.0;   // the edge's largest coordinate, for the rounding allowance
    t_vect2 corners[5];     // the strip's polygon, closed

    // p_L and p_U are norm(B - A) and unit(B - A).
    SlideStrip(const t_vect2& p_A, const t_vect2& p_B, double p_L, const D2& p_U, bool p_S, double p_r,
               double p_s)
        : A(p_A), B(p_B), S(p_S), r(p_r), s(p_s) {
        a = d2(A), b = d2(B);
        L = p_L;
        U = p_U;
        N = unit(perp(U, S));
        O = a + N * r + U * s;
        // The strip swept by the disk.
        const D2 Q0 = O - N * r, Q1 = O + N * r;
        const double w = r + (L - s);
        const D2 vertices[4] = {Q0, Q1, Q1 + U * w, Q0 + U * w};
        double g = 0.0;
        for (std::int32_t k = 0; k < 4; ++k) {
            const D2& q = vertices[k];
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
            g = std::max({g, std::fabs(q.x), std::fabs(q.y)});
            corners[k] = f2(q);
        }
        corners[4] = corners[0];  // closed; Q0 again changes no bound
        slack = 1e-4 * (r + std::fabs(w)) + 1e-5 * g + 1e-6;
        hasFrame = L > 0.0 && std::isfinite(L);
        largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    }

    // The neighbouring edge can only be met when it turns towards the margin:
    // true for a segment from (or to) B that turns away.
    bool neighbour_turns_away(const t_vect2& C, const t_vect2& D) const {
        const bool BatC = SameWithinFloatTolerance(B, C), BatD = SameWithinFloatTolerance(B, D);
        if (!BatC && !BatD) return false;
        const t_vect2& Y = BatC ? C : D;
        const t_vect2& Z = BatC ? D : C;
        return S == (side_sign(Y, Z) <= 0.0f);
    }

    // distance_signee_point_droite_2d(Y, A, Z), or a value of the same sign
    // (the only thing neighbour_turns_away asks of it) when that is settled
    // without its root and divisions. It is the cross product of w = Y - A
    // with u = Z - A normalised, both single-precision as that function takes
    // them; u lies within 1e-7 of v / |v|, v = Z - A, so where the cross
    // product of w and v (exact but for one rounding, far smaller) exceeds
    // 2e-7 |w| |v| in size its sign is that of the distance, which lies far
    // above the smallest float (|w| is above 1e-30 there).
    float side_sign(const t_vect2& Y, const t_vect2& Z) const {
        const t_vect2 w{F(double(Y[0]) - A[0]), F(double(Y[1]) - A[1])};
        const t_vect2 v{F(double(Z[0]) - A[0]), F(double(Z[1]) - A[1])};
        const double ww = double(w[0]) * w[0] + double(w[1]) * w[1];
        const double vv = double(v[0]) * v[0] + double(v[1]) * v[1];
        const double x = double(w[0]) * v[1] - double(w[1]) * v[0];
        if (ww > 1e-60 && x * x > 4e-14 * ww * vv) return x > 0.0 ? 1.0f : -1.0f;
        return distance_signee_point_droite_2d(Y, A, Z);
    }
};

// Where the disk sliding along the strip's edge first touches [C, D], whose
// direction unit(D - C) and length are p_V and p_l. The caller has already
// refused [C, D] when strip.neighbour_turns_away(C, D) holds. A contact
// whose travel would surely exceed p_threshold is not looked for: it is reported
// as none, which the caller treats alike (it keeps no contact beyond its
// threshold); +infinity looks for every contact.
Contact contact_marge_segment(const SlideStrip& strip, const t_vect2& C, const t_vect2& D, const D2& p_V,
                              double p_l, bool p_endCorrection, double p_threshold);

// Distance from p to the segment [e, f].
inline double PointSegmentDistance(const D2& p, const D2& e, const D2& f) {
    const D2 ef = f - e;
    const double l2 = dot(ef, ef);
    const double k = l2 > 0.0 ? std::clamp(dot(p - e, ef) / l2, 0.0, 1.0) : 0.0;
    return norm(p - (e + ef * k));
}

// Distance from the segment [a, b] to the segment [c, d].
double SegmentDistance(const D2& a, const D2& b, const D2& c, const D2& d);

// The disk of radius r rolling about T1 from edge [T0, T1] towards
// [T1, T2], sigma the opposite of the margin side: what the contact tests of
// one roll share. The disk's centre runs on the arc of radius r about T1 from
// X0 (touching the first edge) to X1 (touching the second), through the
// angle q.
struct RollArc {
    const t_vect2& T0;
    const t_vect2& T1;
    const t_vect2& T2;
    double r;
    bool sigma;
    D2 t0, t1, t2, uIn, uOut, X0, X1;
    bool turnsTowardsMargin;  // q turns the way a contact must lie: else no contact is accepted
    // For the bounds of the roll's search: whether the arc is short enough
    // for them, r plus the arc's sagitta, the chord's middle and half its
    // length.
    bool bounded = false;
    double reach = 0.0;
    D2 middle;
    double halfChord = 0.0;

    // inDirection and outDirection are unit(T1 - T0) and unit(T2 - T1).
    RollArc(const t_vect2& p_T0, const t_vect2& p_T1, const t_vect2& p_T2, const D2& inDirection,
            const D2& outDirection, double p_r, bool p_sigma);

    // The roll angle from the first edge's normal to the second's.
    double angle_q() const;

    // The allowance for rounding of the roll's distance bounds, g the largest
    // coordinate involved: a contact's centre, turned about T1 in single
    // precision or placed in double precision through C, lies within
    // 1.2e-7 g + 4.2e-7 r of where exact arithmetic puts it, and the
    // single-precision angles of the roll accept it within 8e-7 r of the arc.
    static double slack(double g, double r) { return 1e-6 * (g + 4 * r) + 1e-6; }

    // How far from the arc's chord a segment [c, d] giving a contact can lie:
    // a contact's centre lies on the arc (up to rounding) and within r of the
    // segment, so within r plus the sagitta of the chord.
    double limit_for(const D2& c, const D2& d) const {
        const double g = std::max({std::fabs(t1.x), std::fabs(t1.y), std::fabs(c.x), std::fabs(c.y),
                                   std::fabs(d.x), std::fabs(d.y)});
        return reach + slack(g, r);
    }

private:
    mutable double q = 0.0;
    mutable bool qKnown = false;
};

// The roll angle at which the rolling disk first touches [C, D].
Contact contact_arrondi_sommet(const RollArc& roll, const t_vect2& C, const t_vect2& D);

// Working state of get_polygone_marge: the source copy P, the signed margin
// m, the orientation flag g and the margin side S; directions[j] and
// lengths[j] are unit(P[j + 1] - P[j]) and its length (the last segment back
// to P[0]), set by take_directions once the start point is in.
struct MitredMarginWalk {
    std::vector<t_vect2>& P;
    double m = 0.0;
    bool g = true;
    bool S = false;
    std::vector<D2>* directions = nullptr;
    std::vector<double>* lengths = nullptr;

    std::int32_t n() const { return static_cast<std::int32_t>(P.size()); }
    std::int32_t next(std::int32_t i) const { return i + 1 > n() - 1 ? 0 : i + 1; }
    std::int32_t previous(std::int32_t i) const { return i - 1 < 0 ? n() - 1 : i - 1; }

    D2 normal(const D2& U) const { return perp(U, !g) * m; }

    // True when the interior of the closed outline lies left of its edges:
    // whether a probe just left of the middle of its first edge that has a
    // direction lies inside.
    bool interior_on_left(const t_polygone_2d& source) const;

    // Inserts the middle of edge i as a point of the outline, the start of
    // the walk; returns its index.
    std::int32_t insert_start(std::int32_t i) {
        P.insert(P.begin() + i + 1,
                 f2((d2(P[static_cast<std::size_t>(i)]) + d2(P[static_cast<std::size_t>(i) + 1])) * 0.5));
        return i + 1;
    }

    // An edge whose margin disk at its middle touches no other segment; its
    // middle is inserted as the start point. -1 when there is none.
    std::int32_t find_start();

    // Fills directions and lengths (given with room for n() entries).
    void take_directions(std::vector<D2>& p_directions, std::vector<double>& p_lengths);

    // Where the offset lines of the two edges meeting at vertex k cross.
    t_vect2 corner_point(std::int32_t k) const;

    // The walk from the start c, its points appended to `out`. It asks
    // `searches` for the contacts: slide(i, strip) the contact held by the
    // disk sliding along edge i, roll(i, arc, k0, count) the one held by the
    // disk rolling about its end over the count segments from k0; each keeps
    // its contact with HeldContact's rule. Every rule of the walk but those
    // searches is here, so that searches refusing segments by bounds and
    // searches testing every segment give the same margin when the bounds
    // refuse no contact that could be held.
    template <class Searches>
    void walk(std::int32_t c, Searches& searches, std::vector<t_vect2>& out) const;
};

template <class Searches>
void MitredMarginWalk::walk(std::int32_t c, Searches& searches, std::vector<t_vect2>& out) const {
    const std::vector<D2>& dirs = *directions;
    const double r = std::fabs(m);
    const std::int32_t cStop = previous(c);
    std::vector<bool> visited(static_cast<std::size_t>(n()), false);
    std::int32_t i = c;
    double s = 0.0;
    do {
        visited[static_cast<std::size_t>(i)] = true;
        const t_vect2 A = P[static_cast<std::size_t>(i)], B = P[static_cast<std::size_t>(next(i))];
        if (IsShortVector(d2(B) - d2(A))) {
            i = next(i);
            continue;
        }
        const D2 U = dirs[static_cast<std::size_t>(i)];
        const D2 N = normal(U);

        // First contact of the sliding disk with another edge.
        const SlideStrip strip(A, B, (*lengths)[static_cast<std::size_t>(i)], U, S, r, s);
        const HeldContact contact = searches.slide(i, strip);
        if (contact.index >= 0) {
            out.push_back(f2(d2(A) + U * contact.travel + N));
            i = contact.index;
            s = contact.position;
            continue;
        }

        // Roll the disk about the vertex B.
        const std::int32_t iT1 = next(i);
        std::int32_t iT2 = iT1;
        for (std::int32_t step = 0; step < n() && SameWithinFloatTolerance(P[static_cast<std::size_t>(iT2)],
                                                                           P[static_cast<std::size_t>(iT1)]);
             ++step)
            iT2 = next(iT2);
        const t_vect2 T0 = P[static_cast<std::size_t>(i)], T1 = P[static_cast<std::size_t>(iT1)],
                      T2 = P[static_cast<std::size_t>(iT2)];
        const std::int32_t k0 = next(iT2);
        const RollArc roll(T0, T1, T2, U,
                           iT2 == next(iT1) ? dirs[static_cast<std::size_t>(iT1)] : unit(d2(T2) - d2(T1)), r,
                           !S);
        HeldContact rollContact;
        if (k0 != c) {
            // Up to the segment before the start, at most the usual count.
            const std::int32_t upTo = cStop >= k0 ? cStop - k0 : cStop + n() - k0;
            rollContact = searches.roll(i, roll, k0, std::min(kSegmentsExamined, upTo + 1));
        }
        out.push_back(corner_point(iT1));
        s = 0.0;
        if (rollContact.index < 0) {
            i = iT1;
            continue;
        }
        const t_vect2 L = out.back();
        const std::int32_t k = rollContact.index;
        const D2 D2v = unit(d2(T2) - d2(T1));
        const D2 D3 = unit(d2(P[static_cast<std::size_t>(next(k))]) - d2(P[static_cast<std::size_t>(k)]));
        const D2 O = d2(P[static_cast<std::size_t>(k)]) + unit(perp(D3, !g)) * m;
        t_vect2 I{};
        if (intersection_droites_vecteurs_2d(L, f2(D2v), f2(O), f2(D3), I)) out.push_back(I);
        i = k;
        s = rollContact.position;
    } while (i != c && !visited[static_cast<std::size_t>(i)]);
}

}  // namespace tv::margins
