// The rounded margin of a t_polygone_2d (get_polygone_marge2): the path of
// the centre of a disk of radius |marge| rolling along the outline on one side
// without crossing it. It walks a working copy with its own contact test,
// rounds open corners with arcs (or keeps them sharp), and can simplify the
// source and the result. It works on copies: the source is never changed.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/circles_spheres.h"
#include "foundation/intersections.h"
#include "foundation/vector_geometry.h"
#include "foundation/vector_kit.h"
#include "geometry/angle_sign.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_2d_margin_parts.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/segment_grid.h"
#include "geometry/segment_runs.h"

using namespace tv::poly2d;
using namespace tv::margins;

namespace {

bool IsFinitePoint(const t_vect2& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]);
}

// The frame of the band swept by the disk of radius r along an edge, its
// centre running from Ps to Pe (N: the normal of length r), widened by r:
// segments that do not meet it cannot touch the disk.
tv::SegmentBox RoundedBandBox(const D2& Ps, const D2& Pe, const D2& N, double r) {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const D2& q : {Ps + N, Pe + N, Pe - N, Ps - N}) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    const double widening = r * 1.001 + 1e-6;
    return {minX - widening, minY - widening, maxX + widening, maxY + widening};
}

// |d - c| or a little more, without a square root.
double LengthUpperBound(const D2& c, const D2& d) {
    return std::fabs(d.x - c.x) + std::fabs(d.y - c.y);
}

// rotation_autour_point_2d(centre, P, angle). The first point of an arc
// turns by a zero angle, whose cosine is 1 and whose sine is the angle
// itself (of either sign): for a finite offset from the centre, those are
// taken as they are and the same steps follow inline, without the call to
// the sine and cosine.
t_vect2 TurnAbout(const t_vect2& centre, const t_vect2& P, float angle) {
    if (angle == 0.0f) {
        const t_vect2 v{static_cast<float>(double(P[0]) - centre[0]),
                        static_cast<float>(double(P[1]) - centre[1])};
        if (std::isfinite(v[0]) && std::isfinite(v[1])) {
            const double c = 1.0, s = angle;
            const t_vect2 turned{static_cast<float>(c * v[0] - s * v[1]),
                                 static_cast<float>(s * v[0] + c * v[1])};
            return {static_cast<float>(double(centre[0]) + turned[0]),
                    static_cast<float>(double(centre[1]) + turned[1])};
        }
    }
    return rotation_autour_point_2d(centre, P, angle);
}

// What the contact tests of one edge [A, B] share, computed once per edge:
// the band swept by the disk from offset s, its frame widened by r, its
// polygon, and the edge's own frame.
struct RoundedEdgeBand {
    D2 a, b, U, N, P0, Ps, Pe;
    double L = 0.0, r = 0.0, s = 0.0;
    bool S = false;
    tv::SegmentBox box{};
    bool hasFrame = false;       // the edge's frame is usable (non-zero finite length)
    D2 n{};                      // unit normal towards the margin side
    double largest = 0.0;        // the edge's largest coordinate, for the rounding allowance
    double inverseRadius = 0.0;  // 1 / r (+infinity for a zero radius)
    // What every contact test of the edge reads: the centre's path in single
    // precision (start, direction, start to end), the radius as a float, the
    // travel range from the start offset to the end, and whether the frame
    // and the offset are usable for the crossings' reach test.
    t_vect2 pathStart{}, direction{}, path{};
    float radius = 0.0f;
    double start = 0.0, end = 0.0;
    bool reachUsable = false;
    // The crossing of the path's line with a circle of radius `radius`: the
    // direction's squared length, twice and four times it, and the radius
    // squared, all in double from the single-precision values.
    double direction2 = 0.0, twiceDirection2 = 0.0, fourTimesDirection2 = 0.0, radius2 = 0.0;
    t_vect2 end32{};  // the path's end in single precision

    RoundedEdgeBand(const t_vect2& A, const t_vect2& B, bool p_S, double p_r, double p_s)
        : r(p_r), s(p_s), S(p_S) {
        a = d2(A), b = d2(B);
        L = norm(b - a);
        U = unit(b - a);
        N = perp(U, S) * r;
        P0 = a + N, Ps = a + N + U * s, Pe = b + N;
        box = RoundedBandBox(Ps, Pe, N, r);
        hasFrame = L > 0.0 && std::isfinite(L);
        n = perp(U, S);
        largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
        pathStart = f2(Ps), direction = f2(U), path = f2(Pe - Ps);
        radius = static_cast<float>(r);
        inverseRadius = 1.0 / r;
        start = std::min(s, L), end = std::max(s, L);
        reachUsable = hasFrame && std::isfinite(s);
        direction2 = double(direction[0]) * direction[0] + double(direction[1]) * direction[1];
        twiceDirection2 = 2.0 * direction2;
        fourTimesDirection2 = 4.0 * direction2;
        radius2 = double(radius) * radius;
        end32 = f2(Pe);
    }

    // The two points where the path's line (from pathStart along direction)
    // crosses the circle of radius `radius` about C, in single precision as
    // intersection_droite_cercle_2d gives them (the same steps, with the
    // edge's share taken once); false when it misses the circle.
    bool crosses_circle(const t_vect2& C, t_vect2& I1, t_vect2& I2) const {
        const double wx = double(pathStart[0]) - C[0], wy = double(pathStart[1]) - C[1];
        const double b = 2.0 * (wx * direction[0] + wy * direction[1]);
        const double disc = b * b - fourTimesDirection2 * (wx * wx + wy * wy - radius2);
        if (!(disc >= 0.0)) return false;
        const double root = std::sqrt(disc);
        const float t1 = static_cast<float>((-b - root) / twiceDirection2),
                    t2 = static_cast<float>((root - b) / twiceDirection2);
        I1 = {static_cast<float>(pathStart[0] + double(t1) * direction[0]),
              static_cast<float>(pathStart[1] + double(t1) * direction[1])};
        I2 = {static_cast<float>(pathStart[0] + double(t2) * direction[0]),
              static_cast<float>(pathStart[1] + double(t2) * direction[1])};
        return true;
    }

    // Whether [C, D] cuts the disk of radius `radius` about the path's end
    // (in single precision, as segment_coupe_cercle_2d with no margin gives
    // it: the same steps, inline).
    bool cuts_end_disk(const t_vect2& C, const t_vect2& D) const {
        const t_vect2& M = end32;
        t_vect2 foot = C;
        if (!(C == D)) {
            const t_vect2 cd{static_cast<float>(double(D[0]) - C[0]),
                             static_cast<float>(double(D[1]) - C[1])};
            const double k = (double(cd[0]) * (double(M[0]) - C[0]) + double(cd[1]) * (double(M[1]) - C[1])) /
                             (double(cd[0]) * cd[0] + double(cd[1]) * cd[1]);
            foot = {static_cast<float>(C[0] + cd[0] * k), static_cast<float>(C[1] + cd[1] * k)};
        }
        const auto squared_distance = [](const t_vect2& a, const t_vect2& b) {
            const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
            return dx * dx + dy * dy;
        };
        if (!(radius > double(static_cast<float>(std::sqrt(squared_distance(M, foot)))))) return false;
        const t_vect2 toC{static_cast<float>(double(C[0]) - foot[0]),
                          static_cast<float>(double(C[1]) - foot[1])},
            toD{static_cast<float>(double(D[0]) - foot[0]), static_cast<float>(double(D[1]) - foot[1])};
        if (static_cast<float>(double(toC[0]) * toD[0] + double(toC[1]) * toD[1]) < 0.0f) return true;
        return double(static_cast<float>(squared_distance(M, C))) <= radius2 ||
               double(static_cast<float>(squared_distance(M, D))) <= radius2;
    }

    // The band's polygon, written on the first call for this edge (most
    // edges test no contact against it): one polygon per thread, rewritten
    // in place, so no allocation.
    t_polygone_2d& polygon() const {
        thread_local t_polygone_2d band;
        if (!polygonWritten) {
            std::int32_t k = 0;
            for (const D2& q : {Ps + N, Pe + N, Pe - N, Ps - N, Ps + N}) band.set_element(k++, f2(q));
            polygonWritten = true;
        }
        return band;
    }
    mutable bool polygonWritten = false;

    // False for a segment [c, d] away from the band's widened frame: no
    // contact is taken with it (it can meet neither the band nor the disk at
    // the edge's end).
    bool in_frame(const D2& c, const D2& d) const {
        return !(std::max(c.x, d.x) < box.minX || std::min(c.x, d.x) > box.maxX ||
                 std::max(c.y, d.y) < box.minY || std::min(c.y, d.y) > box.maxY);
    }

    // The allowance e for rounding of the contacts contact_marge_segment2
    // finds with a segment of length at most l whose coordinates are at most
    // g in size (see out_of_reach). Not a number when the edge's frame is not.
    double slack(double g, double l) const {
        return 1e-6 * (std::max(largest, g) + r + std::fabs(s) + L + l) + 1e-6;
    }

    // How far from the path a segment giving a contact can lie, for the
    // half-allowance h (see out_of_reach): sqrt(r^2 + (1.2h)^2) - r is at most
    // 1.2h, and at most 0.72h^2 / r.
    double reach_for(double h) const { return r + h + std::min(h, h * h * inverseRadius); }

    // h for every segment of the outline (coordinates at most g in size,
    // lengths at most l), and its reach, taken once per edge: the bounds
    // below use them for each segment, a larger allowance than the
    // segment's own, so a lower bound.
    void take_slack_for_all(double g, double l) {
        hAll = 0.5 * slack(g, l);
        reachAll = reach_for(hAll);
    }
    double hAll = std::numeric_limits<double>::quiet_NaN(), reachAll = hAll;

    // Whether no contact contact_marge_segment2 can find with a segment whose
    // points all lie in u in [uMin, uMax], v in [vMin, vMax] (the edge's
    // frame: u along U from A, v towards the margin side), their coordinates
    // at most g in size and its length at most l, could have a travel at or
    // below `threshold`. Only for finite bounds and a usable frame with a finite
    // start offset.
    //
    // Every contact found has its centre X (a single-precision point: a
    // crossing of the centre's path with a side line of the segment, or of
    // that path with the circle of radius r about an end) within 0.6h of
    // where exact arithmetic puts it, X*, h = slack(g, l) / 2. The steps in
    // single precision (the path's start and direction, the side line's
    // start and direction, the crossing's parameters and the crossing itself)
    // each move X by at most 2^-24 times the coordinates or the lengths they
    // hold, the steps in double precision (the parameters from exact products
    // of single-precision values) far less: X stays within 3e-7 times the
    // largest coordinate plus r, |s|, the edge's length L and the segment's
    // length l of X*, and h is 5e-7 times that sum plus 5e-7. X* lies on the
    // path's line, at r from an end of the segment or from the segment's
    // line, its foot on that line within 1.2h of the segment (those steps
    // moved X along the side line by no more); X was taken between the
    // path's ends. So X and X* lie within 0.6h of the path [Ps, Pe], v_X
    // lies within h of r, u_X is at least min(s, L) - h, and a point P of the
    // segment lies within 0.6h + sqrt(r^2 + (1.2h)^2) of X and of a point of
    // the path, which is at most reach_for(h) = r + h + min(h, h^2 / r). The
    // travel |X - P0| is at least u_X, so at least u_P - sqrt(reach_for(h)^2 -
    // dv^2), dv the least gap |v_P - v_X| allows, less another 2h kept for
    // the rounding of the frame. A segment beyond the disk's reach on either
    // side of the path, or behind its start, gives none.
    bool out_of_reach(double uMin, double uMax, double vMin, double vMax, double g, double l,
                      double threshold) const {
        const double h = 0.5 * slack(g, l);
        const double R = reach_for(h);
        const double dv = std::max({0.0, vMin - (r + h), (r - h) - vMax});
        if (dv > R || uMax < std::min(s, L) - R - 2 * h) return true;
        const double x = uMin - 2 * h - threshold;
        return x > 0.0 && x * x > R * R - dv * dv;
    }

    // For a segment with finite end points at pc and pd in the edge's frame
    // (see in_edge_frame): a travel below which no contact with it is found
    // (see out_of_reach, h taken for the whole outline), or +infinity when
    // it gives none: beyond the disk's reach or behind its start, farther
    // than reach_for(h) from the path (the frame of its end points is, and the
    // path runs along u in that frame), or nearer than r - 3h to every point
    // of the path (the farthest points of two segments are end points), so
    // that no point of it comes within h of the distance r from a point
    // within h of the path.
    double travel_floor(const D2& pc, const D2& pd) const {
        constexpr double kNever = std::numeric_limits<double>::infinity();
        const double h = hAll, R = reachAll;
        const double uMin = std::min(pc.x, pd.x), uMax = std::max(pc.x, pd.x);
        const double vMin = std::min(pc.y, pd.y), vMax = std::max(pc.y, pd.y);
        const double dv = std::max({0.0, vMin - (r + h), (r - h) - vMax});
        const double start = std::min(s, L), end = std::max(s, L);
        if (dv > R || uMax < start - R - 2 * h) return kNever;
        const double du = std::max({0.0, start - uMax, uMin - end}),
                     dvPath = std::max({0.0, vMin - r, r - vMax});
        if (du * du + dvPath * dvPath > R * R * (1.0 + 1e-9)) return kNever;
        const double inner = r - 3 * h;
        if (inner > 0.0) {
            const auto d2max = [&](const D2& p) {
                const D2 a{p.x - s, p.y - r}, b{p.x - L, p.y - r};
                return std::max(dot(a, a), dot(b, b));
            };
            if (std::max(d2max(pc), d2max(pd)) < inner * inner * (1.0 - 1e-9)) return kNever;
        }
        return uMin - 2 * h - std::sqrt(R * R - dv * dv);
    }

    // A point's place in the edge's frame: u along U from A, v towards the
    // margin side.
    D2 in_edge_frame(const D2& p) const { return {dot(p - a, U), dot(p - a, n)}; }

    // Whether travel_floor surely gives every segment whose finite end
    // points lie in u >= uMin, v in [vMin, vMax] (the edge's frame) a bound
    // above `threshold`: the same bound, compared without the square root, with
    // room for the rounding of both.
    bool floor_beyond(double uMin, double vMin, double vMax, double threshold) const {
        const double H = hAll, R = reachAll;
        const double dv = std::max({0.0, vMin - (r + H), (r - H) - vMax});
        const double slack =
            1e-9 * (std::fabs(uMin) + std::fabs(vMin) + std::fabs(vMax) + R + std::fabs(threshold));
        if (dv > R + slack) return true;
        const double x = uMin - 2 * H - threshold - slack;
        return x > 0.0 && x * x > (R * R - dv * dv) * (1.0 + 1e-9) + 1e-9 * R * R;
    }

    // out_of_reach for every segment lying in the finite frame b.
    bool frame_out_of_reach(const tv::SegmentBox& b, double threshold) const {
        const D2 centre{0.5 * (b.minX + b.maxX), 0.5 * (b.minY + b.maxY)};
        const double hx = 0.5 * (b.maxX - b.minX), hy = 0.5 * (b.maxY - b.minY);
        const double u = dot(centre - a, U), v = dot(centre - a, n);
        const double eu = hx * std::fabs(U.x) + hy * std::fabs(U.y),
                     ev = hx * std::fabs(n.x) + hy * std::fabs(n.y);
        const double g =
            std::max({std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
        return out_of_reach(u - eu, u + eu, v - ev, v + ev, g, 2 * (hx + hy), threshold);
    }
};

// Whether [C, D] meets the band swept by the disk along the edge or the
// disk at the edge's end, or lies inside the band: a contact is only taken
// on such a segment. The disk at the end is tested first: a segment the
// sliding disk touches before the end mostly cuts it, and the band's
// polygon is then neither written nor searched.
bool ReachesBand(const RoundedEdgeBand& w, const t_vect2& C, const t_vect2& D) {
    if (w.cuts_end_disk(C, D)) return true;
    t_polygone_2d& band = w.polygon();
    bool found = false;
    t_vect2 I{};
    std::int32_t segment = -1;
    band.IntersectionAvecSegmentDepuisIndice(C, D, 0.0f, 0, found, I, segment);
    return found || band.est_interieur(C) || band.est_interieur(D);
}

// The first contact of the disk sliding along the edge with [C, D], before
// the edge's end; the caller takes it only when atteint_bande holds too
// (tested last, as it costs most and matters only for a contact kept).
Contact contact_marge_segment2(const RoundedEdgeBand& w, const t_vect2& C, const t_vect2& D) {
    Contact answer;
    const D2 c = d2(C), d = d2(D);
    if (!w.in_frame(c, d)) return answer;
    const double r = w.r;
    const D2 P0 = w.P0, Ps = w.Ps, Pe = w.Pe;

    double best = w.L;
    // The position is only worked out for a contact nearer than the one held.
    const auto candidate = [&](const D2& X, int kind, const auto& position) {
        const double u = norm(X - P0);
        if (u < best) {
            best = u;
            answer.found = true;
            answer.kind = kind;
            answer.position = position();
        }
    };
    // Whether the segment [p, q] of the edge's frame comes within radius + e
    // of the path (see RoundedEdgeBand::out_of_reach): a crossing with the circle of
    // radius r about an end, or with a side line, lies within e/2 of the path
    // and within r + e/2 of that end, or e/2 of that line. Each crossing
    // farther is passed over without being computed; always true without a
    // usable frame.
    const D2 pc = w.in_edge_frame(c), pd = w.in_edge_frame(d);
    const double e = w.slack(std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)}),
                             LengthUpperBound(c, d));
    const auto near_path = [&](const D2& p, const D2& q, double radius) {
        if (!w.reachUsable) return true;
        const double du = std::max({0.0, w.start - std::max(p.x, q.x), std::min(p.x, q.x) - w.end});
        const double dv = std::max({0.0, std::min(p.y, q.y) - r, r - std::max(p.y, q.y)});
        const double limit = radius + e;
        return !(du * du + dv * dv > limit * limit * (1.0 + 1e-9));
    };
    const D2 cd = d - c;
    const double length = norm(cd);
    for (const int kind : {2, 3}) {
        t_vect2 I1{}, I2{};
        const t_vect2& centre = kind == 2 ? C : D;
        const D2& p = kind == 2 ? pc : pd;
        if (near_path(p, p, r) && w.crosses_circle(centre, I1, I2)) {
            for (const t_vect2& I : {I1, I2}) {
                const D2 X = d2(I);
                if (dot(Ps - X, Pe - X) <= 0) candidate(X, kind, [&] { return kind == 2 ? 0.0 : length; });
            }
        }
    }
    // The side lines, at r on either side of the segment: their crossings
    // with the path [pathStart, pathStart + path], in single precision as
    // intersection_segments_vecteurs_2d gives them (the same steps, with
    // what both sides share taken once). Near-parallel lines go through
    // that function itself.
    const D2 W = length > 0.0 ? cd * (1.0 / length) : cd;  // unit(d - c)
    const D2 Nw = perp(W, true) * r;
    const D2 nw{dot(Nw, w.U), dot(Nw, w.n)};  // Nw in the edge's frame
    const t_vect2 D1 = f2(cd);
    const t_vect2& D2v = w.path;
    const double crossing = double(D1[0]) * D2v[1] - double(D1[1]) * D2v[0];
    const bool parallel = !(std::fabs(crossing) > tv::geom::kParallel);
    for (const double side : {1.0, -1.0}) {
        if (!near_path(pc + nw * side, pd + nw * side, 0.0)) continue;
        const t_vect2 P = f2(c + Nw * side);
        t_vect2 I{};
        if (parallel) {
            if (!intersection_segments_vecteurs_2d(P, D1, w.pathStart, D2v, I)) continue;
        } else {
            const t_vect2 v{static_cast<float>(double(w.pathStart[0]) - P[0]),
                            static_cast<float>(double(w.pathStart[1]) - P[1])};
            const float sp = static_cast<float>((double(v[0]) * D2v[1] - double(v[1]) * D2v[0]) / crossing);
            const float tp = static_cast<float>((double(v[0]) * D1[1] - double(v[1]) * D1[0]) / crossing);
            if (!(sp >= 0.0f && sp <= 1.0f && tp >= 0.0f && tp <= 1.0f)) continue;
            I = {static_cast<float>(P[0] + double(sp) * D1[0]),
                 static_cast<float>(P[1] + double(sp) * D1[1])};
        }
        const D2 X = d2(I);
        candidate(X, 1, [&] { return dot(X - c, W); });
    }
    answer.travel = best;
    return answer;
}

struct RoundedMarginWalk {
    t_polygone_2d Q;
    t_polygone_2d* result = nullptr;
    double d = 0.0;
    bool S = false;
    bool closed = false;
    float precisionDist = 0.0f;
    float precisionAngle = 0.0f;

    void append(const D2& p) { result->Ajouter(f2(p)); }
    // Point k of Q, which the callers keep within the list.
    D2 point(std::int32_t k) const { return d2(Q.points()[static_cast<std::size_t>(k)]); }

    // The margin disk at the middle of an edge touching no other segment;
    // that middle becomes a point of Q. -1 when there is none.
    //
    // The disk of edge i is tested against the segments joining each point
    // of the ring (from i + 2 round to i) to the last one before it that is
    // not equal to it. When consecutive points are all distinct (and the
    // last point is distinct from the first or is the same value), those are
    // the segments [j, j + 1] but segment i, and the closing segment from
    // the last point to the first when that is distinct or i is 0. After a
    // first edge is refused, the disks of the next edges are then tested
    // only against the segments a grid of their frames lists near the disk
    // (a segment refused by its frame cannot touch it) and those with a
    // coordinate that is not finite. On such rings the segments next to the
    // edge are tested first, nearest first: a disk is mostly refused by one
    // of them (on a jagged outline, by a spike one or two segments away),
    // and whether it is refused does not depend on the order of the tests.
    std::int32_t find_start() {
        const std::int32_t n = Q.Count();
        if (n < 3) return -1;
        const float radius = static_cast<float>(d);
        const std::vector<t_vect2>& q = Q.points();
        const auto touches = [&](const t_vect2& M, const t_vect2& Qa, const t_vect2& Qk) {
            return !FarFromDisk(M, radius, Qa, Qk) && segment_coupe_cercle_2d(M, Qa, Qk, radius, 0.0f);
        };
        // Built when a first edge is refused by a segment away from it, on
        // rings of distinct points.
        std::unique_ptr<tv::SegmentGrid> grid;
        std::vector<std::int32_t> nonFinite;
        double largest = 0.0;
        bool simple = true;
        for (std::int32_t j = 0; j + 1 < n && simple; ++j)
            simple =
                !SameWithinFloatTolerance(q[static_cast<std::size_t>(j) + 1], q[static_cast<std::size_t>(j)]);
        const t_vect2 &first = q[0], &last = q[static_cast<std::size_t>(n) - 1];
        simple = simple && (!SameWithinFloatTolerance(first, last) ||
                            std::memcmp(first.data(), last.data(), sizeof(t_vect2)) == 0);
        constexpr std::int32_t kNeighbours = 32;  // segments tested first on each side of the edge
        for (std::int32_t i = 0; i < n - 2; ++i) {
            const D2 e = point(i + 1) - point(i);
            if (IsShortVector(e)) continue;
            const t_vect2 M = f2((point(i) + point(i + 1)) * 0.5 + unit(perp(e, S)) * d);
            bool refused = false;
            if (simple) {
                // Segments [j, j + 1], j from 0 to n - 2, taken round the ring.
                const std::int32_t m = n - 1, side = std::min(kNeighbours, (m - 1) / 2);
                for (std::int32_t step = 1; step <= 2 * side + 1 && !refused; ++step) {
                    const std::int32_t k = (step & 1) != 0 ? step / 2 : -(step / 2);  // 0, 1, -1, 2, -2, ...
                    const std::int32_t j = ((i + k) % m + m) % m;
                    refused = j != i &&
                              touches(M, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j) + 1]);
                }
                if (refused) continue;
            }
            const double reach = static_cast<double>(radius) +
                                 1e-5 * std::max({largest, std::fabs(static_cast<double>(M[0])),
                                                  std::fabs(static_cast<double>(M[1]))}) +
                                 1e-6;
            const tv::SegmentBox around{M[0] - reach, M[1] - reach, M[0] + reach, M[1] + reach};
            if (grid && IsFiniteBox(around)) {
                grid->forEach(around, [&](std::int32_t j) {
                    if (!refused && j != i &&
                        touches(M, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j) + 1]))
                        refused = true;
                });
                for (const std::int32_t j : nonFinite)
                    if (!refused && j != i &&
                        touches(M, q[static_cast<std::size_t>(j)], q[static_cast<std::size_t>(j) + 1]))
                        refused = true;
                if (!refused &&
                    (i == 0 || !SameWithinFloatTolerance(q[0], q[static_cast<std::size_t>(n) - 1])) &&
                    touches(M, q[static_cast<std::size_t>(n) - 1], q[0]))
                    refused = true;
            } else {
                std::int32_t before = i + 1, k = i + 1;
                for (std::int32_t step = 0; step <= n; ++step) {
                    k = k + 1 > n - 1 ? 0 : k + 1;
                    const t_vect2 &Qk = q[static_cast<std::size_t>(k)],
                                  &Qa = q[static_cast<std::size_t>(before)];
                    if (k != i && SameWithinFloatTolerance(Qk, Qa)) continue;
                    if (touches(M, Qa, Qk)) {
                        refused = true;
                        break;
                    }
                    if (k == i) break;
                    before = k;
                }
            }
            if (!refused) {
                Q.inserer(f2((d2(Q[i]) + d2(Q[i + 1])) * 0.5), i + 1);
                return i + 1;
            }
            if (!grid && simple) {
                grid = GridOfSegments(
                    n - 1, [&](std::int32_t j) -> const t_vect2& { return q[static_cast<std::size_t>(j)]; },
                    [&](std::int32_t j) -> const t_vect2& { return q[static_cast<std::size_t>(j) + 1]; },
                    nonFinite, largest);
            }
        }
        return -1;
    }

    // The methods that append points are kept out of line: what they give
    // for input that is not finite (the signs of not-a-number results, set
    // by the order of the operands) then does not depend on how the code
    // around their calls is compiled.
    [[gnu::noinline]] void add_offset_point(std::int32_t k, bool before, double x) {
        const D2 U = before ? unit(point(k + 1) - point(k)) : unit(point(k) - point(k - 1));
        append(point(k) + U * x + perp(U, S) * d);
    }

    void add_arc(const D2& P, const D2& F, const D2& G, bool first) {
        const D2 a = F - P, b = G - P;
        const double sigma = SignedAngle(a, b);
        const D2 fg = G - F;
        if (std::fabs(sigma) < 0.0175 && dot(fg, fg) < 1e-6) {
            append(F + perp(a, !S) * std::tan(std::fabs(sigma) / 2));
            return;
        }
        if (precisionDist >= 0.0f) {
            // Segments from each usable precision; the coarser one decides.
            constexpr double kMaxSegments = 3600.0;
            double n = kMaxSegments;
            if (precisionDist > 0.0f)
                n = std::min(n, std::nearbyint(std::min(kMaxSegments, std::fabs(sigma) * d / precisionDist)));
            if (precisionAngle > 0.0f)
                n = std::min(n, std::nearbyint(std::min(kMaxSegments, std::fabs(sigma) / precisionAngle)));
            if (precisionDist == 0.0f && !(precisionAngle > 0.0f)) n = 1.0;
            const int segments = static_cast<int>(std::max(1.0, n));
            for (int i = first ? 0 : 1; i <= segments; ++i)
                result->Ajouter(TurnAbout(f2(P), f2(F), static_cast<float>(i * sigma / segments)));
            return;
        }
        if (std::fabs(d) <= 1e-6) return;
        // Sharp corner: where the two tangents meet.
        t_vect2 X{};
        gx_intersection_droites_2d(f2(F), f2(perp(a, sigma > 0)), f2(G), f2(perp(b, sigma < 0)), X);
        if (first) append(F);
        if (IsFinitePoint(X)) result->Ajouter(X);
        append(G);
    }

    // Q's next and previous points not equal to point k, as
    // PointSuivantNonConfondu and PointPrecedentNonConfondu give them with
    // the walk's closure: the neighbour itself when it lies inside the list
    // and is not within the search's coincidence distance of point k (the
    // first step of that search), the search otherwise.
    t_vect2 next_distinct(std::int32_t k) const {
        const std::vector<t_vect2>& q = Q.points();
        const std::int32_t last = closed ? Q.Count() - 2 : Q.Count() - 1;
        if (k >= 0 && k < last) {
            const std::size_t i = static_cast<std::size_t>(k);
            if (tv::dist2(q[i + 1], q[i]) >= kCoincidentSquared) return q[i + 1];
        }
        return Q.PointSuivantNonConfondu(k, closed, closed);
    }
    t_vect2 previous_distinct(std::int32_t k) const {
        const std::vector<t_vect2>& q = Q.points();
        if (k > 0 && k < Q.Count()) {
            const std::size_t i = static_cast<std::size_t>(k);
            if (tv::dist2(q[i - 1], q[i]) >= kCoincidentSquared) return q[i - 1];
        }
        return Q.PointPrecedentNonConfondu(k, closed, closed);
    }

    [[gnu::noinline]] void add_corner(std::int32_t k, bool first) {
        const D2 P = point(k);
        const D2 E = d2(previous_distinct(k));
        const D2 F = d2(next_distinct(k));
        const D2 u = P - E, v = F - P;
        // An open corner takes an arc and needs only the angle's sign; a
        // closed one, the angle itself.
        const int turn = tv::SignedAngleSign(f2(u), f2(v));
        const D2 N1 = unit(perp(u, S)) * d, N2 = unit(perp(v, S)) * d;
        if ((S && turn < 0) || (!S && turn > 0))
            add_arc(P, P + N1, P + N2, first);
        else
            append(P - unit(u) * (d * std::tan(std::fabs(SignedAngle(u, v)) / 2)) + N1);
    }

    [[gnu::noinline]] void join_side(std::int32_t k, const t_vect2& L) {
        const D2 P = point(k);
        const D2 F = d2(next_distinct(k));
        add_arc(P, d2(L), P + unit(perp(F - P, S)) * d, false);
    }
};

// Deals the candidates of an edge (travel bounds, segment indices) into as
// many buckets as there are candidates, by their bounds: a bucket holds a
// range of bounds that lies wholly below the next bucket's (the bucket of a
// bound is a rounded affine map of it, which rounding keeps monotonic), and
// bounds of minus infinity go to the first. Within a bucket the order is left
// as it was. False, with the candidates untouched, for bounds that are not
// finite but minus infinity, all equal, or crowding a bucket beyond
// kBucketFull. On an outline several times denser than its noise the
// candidates come in no order of their bounds, and a few hundred of them
// take a comparison sort longer than the contact tests it orders.
constexpr std::uint32_t kBucketFull = 32;
template <class Candidate>
bool SortIntoBuckets(std::vector<Candidate>& c, std::vector<Candidate>& scratch,
                     std::vector<std::uint32_t>& buckets) {
    constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const Candidate& x : c) {
        if (x.floor == kMinusInfinity) continue;
        if (!std::isfinite(x.floor)) return false;
        low = std::min(low, x.floor), high = std::max(high, x.floor);
    }
    if (!(high > low)) return false;
    const std::size_t n = c.size();
    const double scale = static_cast<double>(n) / (high - low);
    if (!std::isfinite(scale)) return false;
    const double last = static_cast<double>(n - 1);
    const auto bucket = [&](double p) -> std::size_t {
        if (p == kMinusInfinity) return 0;
        const double t = (p - low) * scale;
        return t < last ? static_cast<std::size_t>(t) : n - 1;
    };
    buckets.assign(n + 1, 0);
    for (const Candidate& x : c) ++buckets[bucket(x.floor) + 1];
    // A crowded bucket would leave the insertion sort many moves.
    if (*std::max_element(buckets.begin(), buckets.end()) > kBucketFull) return false;
    for (std::size_t k = 1; k <= n; ++k) buckets[k] += buckets[k - 1];
    scratch.resize(n);
    for (const Candidate& x : c) scratch[buckets[bucket(x.floor)]++] = x;
    c.swap(scratch);
    return true;
}

}  // namespace

std::unique_ptr<t_polygone_2d> t_polygone_2d::get_polygone_marge2(
    float p_marge, bool p_interieur, bool p_polyFerme, bool p_optimiserPolySource, bool p_optimiserPolyMarge,
    float p_optimisationDistance, float p_optimisationAngle, float p_precisionDistPtArc,
    float p_precisionAngulaireArc) const {
    auto result = std::make_unique<t_polygone_2d>();
    if (Count() == 0) return result;
    RoundedMarginWalk w;
    w.result = result.get();
    w.d = std::fabs(static_cast<double>(p_marge));
    const bool T = p_polyFerme ? SensRotationIsTrigo() : true;
    w.S = T ? p_interieur : !p_interieur;
    w.closed = p_polyFerme;
    w.precisionDist = p_precisionDistPtArc;
    w.precisionAngle = p_precisionAngulaireArc;

    // Room for the start point inserted and the closing point moved.
    w.Q.reserver(Count() + 2);
    w.Q.transfererFrom(*this);
    if (p_optimiserPolySource)
        w.Q.OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false,
                                                     nullptr);
    else
        w.Q.retirer_doublons(kFloatTolerance);
    if (w.Q.Count() < 2) return result;
    if (p_polyFerme) {
        const std::int32_t k = w.find_start();
        if (k >= 0) w.Q.StartPolyFermeAtIndice(k);
    }

    double s = 0.0;
    const std::int32_t n = w.Q.Count();
    // Room for about two points per vertex (its offset and one point of an
    // arc), so that long outlines do not copy the result as it grows.
    result->reserver(2 * n + 8);
    w.add_offset_point(0, true, 0.0);

    // The contact search of an edge looks at the later segments through the
    // hierarchy of runs of consecutive segments (tv::SegmentRuns). A run is
    // passed over whole when its frame misses the band's widened frame (then
    // each of its segments fails that same test in contact_marge_segment2),
    // or when the bound of its chord widened by its gap from the chord
    // (RoundedEdgeBand::floor_beyond) or of its frame (RoundedEdgeBand::out_of_reach) shows
    // that none of its segments can give a contact before the edge's end.
    // Runs holding a coordinate that is not finite are never passed over.
    // The segments kept are then tested nearest travel bound first; the
    // contact taken is the one a walk in index order keeping only strictly
    // nearer contacts would take (the first of equal travels wins).
    const std::vector<t_vect2>& q = w.Q.points();
    // One hierarchy per thread, kept between calls up to kKeptLeaves leaves
    // so that a call neither allocates nor touches fresh pages.
    constexpr std::int32_t kKeptLeaves = std::int32_t{1} << 17;
    thread_local tv::SegmentRuns shared;
    tv::SegmentRuns local;
    tv::SegmentRuns& runs = n - 1 <= kKeptLeaves ? shared : local;
    runs.build(q);
    const std::int32_t leaves = runs.leaves();
    using Frame = tv::SegmentRuns::Frame;
    const auto segment_frame = [&](std::int32_t j) { return runs.segmentFrame(j); };
    const auto frameIsFinite = [](const Frame& b) { return tv::SegmentRuns::isFinite(b); };
    const double largestAll = runs.largestCoordinate(), longestAll = runs.longestSegment();
    const auto beyond = [](const Frame& b, const tv::SegmentBox& f) {
        return b.maxX < f.minX || b.minX > f.maxX || b.maxY < f.minY || b.minY > f.maxY;
    };
    struct Node {
        std::int32_t k, start, size;  // node, first segment, number of segments
    };
    Node stack[72];  // a depth-first walk keeps one pending node per level, two at the deepest
    struct Candidate {
        double floor;
        std::int32_t j;
    };
    std::vector<Candidate> candidates, ranges;  // ranges: the candidates dealt into buckets
    std::vector<std::uint32_t> buckets;         // the buckets' counts, then their starts

    // A contact with a segment far ahead leaves the stretch of the ring
    // between the edge and that segment behind the walk: a bay the disk
    // bridges (outside) or a cape it cannot enter (inside). The part the walk
    // keeps, from that segment on round the ring's closing point back to the
    // edge, then holds the whole outline or the free start disk, so that its
    // area is at least half the disk's, or half the outline's when that is
    // less. A contact keeping less is not one the walk round the outline can
    // meet: the arc rolled over a corner has no contact test and can leave
    // the disk across a segment just behind the start, whose far side the
    // slide then takes as a contact, and the walk would close on a loop of a
    // few points there. Such a contact is passed over; every other contact is
    // taken as before. swept[k] is twice the signed area swept about Q(0)
    // by the ring up to Q(k); with a coordinate that is not a number no
    // contact is passed over.
    thread_local std::vector<double> swept;
    double areaAll = 0.0, areaMin = 0.0;
    const D2 origin = d2(q[0]);
    const auto cross_product = [&](std::int32_t a, std::int32_t b) {
        const D2 u = d2(q[static_cast<std::size_t>(a)]) - origin,
                 v = d2(q[static_cast<std::size_t>(b)]) - origin;
        return u.x * v.y - u.y * v.x;
    };
    if (p_polyFerme) {
        swept.assign(static_cast<std::size_t>(n), 0.0);
        for (std::int32_t k = 0; k + 1 < n; ++k)
            swept[static_cast<std::size_t>(k) + 1] =
                swept[static_cast<std::size_t>(k)] + cross_product(k, k + 1);
        areaAll = 0.5 * (swept[static_cast<std::size_t>(n) - 1] + cross_product(n - 1, 0));
        areaMin = 0.5 * std::min(kPi * w.d * w.d, std::fabs(areaAll));
    }
    // Whether a contact from edge i that carries the walk on to Q(t) keeps
    // too small a part of the ring.
    const auto closes_too_soon = [&](std::int32_t i, std::int32_t t) {
        if (!p_polyFerme || !(areaMin > 0.0)) return false;
        const double skipped = 0.5 * (swept[static_cast<std::size_t>(t)] -
                                      swept[static_cast<std::size_t>(i) + 1] + cross_product(t, i + 1));
        return std::fabs(areaAll - skipped) < areaMin;
    };

    for (std::int32_t i = 0;;) {
        const t_vect2 A = q[static_cast<std::size_t>(i)], B = q[static_cast<std::size_t>(i) + 1];
        double best = 1e10, position = 0.0;
        std::int32_t bestIndex = -1;
        const std::int32_t last = n - 2 + (i > 0 ? 1 : 0);
        RoundedEdgeBand band(A, B, w.S, w.d, s);
        band.take_slack_for_all(largestAll, longestAll);
        // Frames can only rule segments out against a finite band; the travel
        // bound needs a usable frame as well.
        const bool frameUsable = IsFiniteBox(band.box);
        const bool boundUsable = frameUsable && band.hasFrame && std::isfinite(band.s);
        // The segments that may give a contact before the edge's end, with a
        // travel below which theirs cannot lie.
        candidates.clear();
        // pc and pd: the segment's end points in the edge's frame, finite
        // whether they are finite. True when the segment's bound surely lies
        // beyond the edge's end. Kept inline: it runs for every segment the
        // search reaches.
        const auto keep = [&](std::int32_t j, const D2& pc, const D2& pd, bool finite)
            __attribute__((always_inline)) {
            const t_vect2 &C = q[static_cast<std::size_t>(j)], &D = q[static_cast<std::size_t>(j) + 1];
            if (j == i + 1 && tv::SignedAngleIsPositive(vecteur_2d(A, B), vecteur_2d(C, D)) != w.S)
                return false;
            double floor = -std::numeric_limits<double>::infinity();
            if (boundUsable && finite) {
                floor = band.travel_floor(pc, pd);
                if (floor > band.L) return true;
                if (std::isnan(floor)) floor = -std::numeric_limits<double>::infinity();
            }
            candidates.push_back({floor, j});
            return false;
        };
        // The segments right after the edge are walked in order while their
        // frames meet the band's (most contacts lie there, and the walk reads
        // consecutive frames instead of descending the hierarchy for each);
        // the hierarchy covers the rest from the first one whose frame misses.
        // The walk has no length limit: on dense outlines the band holds
        // hundreds of segments after the edge, which the walk passes over in
        // runs of growing length where a descent from the root would test
        // every level.
        // A whole run of the hierarchy is passed over in one test when the
        // bound of its chord's frame widened by the run's gap from its chord
        // surely lies beyond too; runs are tried once a segment was passed
        // over (the segments right after the edge are mostly in reach). The
        // first run tried is the longest that starts there, up to four times
        // the last one passed over (four after a segment was kept): the runs
        // passed over grow and shrink gradually along the outline, and the
        // longer ones would mostly be tried in vain.
        std::int32_t j0 = i + 1;
        D2 before = band.in_edge_frame(d2(q[static_cast<std::size_t>(j0)]));
        bool byRuns = false;
        constexpr std::int32_t kGrowth = 4;
        std::int64_t ceiling = std::numeric_limits<std::int64_t>::max();
        for (const std::int32_t end = last; j0 < end;) {
            if (byRuns) {
                std::int32_t size = j0 & -j0;  // the longest run of the hierarchy starting at j0
                while (size > end - j0 || size > ceiling) size /= 2;
                enum class Outcome { None, PassedOver, Beyond } outcome = Outcome::None;
                for (; size >= 2; size /= 2) {
                    // The node of the run: size is a power of two.
                    const std::size_t k = static_cast<std::size_t>(leaves + j0) >>
                                          std::countr_zero(static_cast<std::uint32_t>(size));
                    // A frame missing the band's ends the walk as a segment's does.
                    if (runs.finite(k) && beyond(runs.frame(k), band.box)) {
                        outcome = Outcome::Beyond;
                        break;
                    }
                    const double gap = runs.chordGap(k);
                    if (std::isnan(gap)) continue;
                    const D2 far = band.in_edge_frame(d2(q[static_cast<std::size_t>(j0 + size)]));
                    if (band.floor_beyond(std::min(before.x, far.x) - gap, std::min(before.y, far.y) - gap,
                                          std::max(before.y, far.y) + gap, band.L)) {
                        before = far;
                        outcome = Outcome::PassedOver;
                        ceiling = std::int64_t{kGrowth} * size;
                        break;
                    }
                }
                if (outcome != Outcome::None) j0 += size;
                if (outcome == Outcome::Beyond) break;
                if (outcome == Outcome::PassedOver) continue;
                ceiling = kGrowth;
            }
            const std::int32_t j = j0++;
            const Frame b = segment_frame(j);
            const bool segmentFinite = frameIsFinite(b);
            const D2 pc = before;
            before = band.in_edge_frame(d2(q[static_cast<std::size_t>(j) + 1]));
            if (frameUsable && segmentFinite && beyond(b, band.box)) break;
            byRuns = keep(j, pc, before, segmentFinite);
        }
        // Whether the run of `size` segments from `start` under node k is
        // passed over whole.
        const auto keep_segment = [&](std::int32_t j) {
            keep(j, band.in_edge_frame(d2(q[static_cast<std::size_t>(j)])),
                 band.in_edge_frame(d2(q[static_cast<std::size_t>(j) + 1])), frameIsFinite(segment_frame(j)));
        };
        const auto ruled_out = [&](std::size_t k, std::int32_t start, std::int32_t size)
            __attribute__((always_inline)) {
            if (start >= last) return true;
            if (size == 1) {
                const Frame b = segment_frame(start);
                return frameUsable && frameIsFinite(b) && beyond(b, band.box);
            }
            if (!frameUsable || !runs.finite(k)) return false;
            if (beyond(runs.frame(k), band.box)) return true;
            if (!boundUsable) return false;
            const double gap = runs.chordGap(k);
            if (gap <= 0.25 * band.r) {
                // The run lies within its gap of its chord (a gap wider than
                // a quarter of the disk's radius seldom rules the run out).
                const D2 P = band.in_edge_frame(d2(q[static_cast<std::size_t>(start)])),
                         Q = band.in_edge_frame(d2(q[static_cast<std::size_t>(start + size)]));
                if (band.floor_beyond(std::min(P.x, Q.x) - gap, std::min(P.y, Q.y) - gap,
                                      std::max(P.y, Q.y) + gap, band.L))
                    return true;
            }
            const Frame& b = runs.frame(k);
            return band.frame_out_of_reach({b.minX, b.minY, b.maxX, b.maxY}, band.L);
        };
        std::size_t first = static_cast<std::size_t>(leaves + j0);
        std::size_t end = 2 * static_cast<std::size_t>(leaves);  // one past the level's last node
        for (std::int32_t size = 1; first < end;) {
            // Up to the next level where the range starts at a right child
            // (an odd node): that child is the range's next run.
            const int climb = std::countr_zero(first);
            first >>= climb, end >>= climb, size <<= climb;
            if (first >= end) break;
            const std::int32_t start =
                static_cast<std::int32_t>(first * static_cast<std::size_t>(size)) - leaves;
            if (start >= last) break;  // and so does every later run
            const std::size_t root = first++;
            if (ruled_out(root, start, size)) continue;
            if (size == 1) {
                keep_segment(start);
                continue;
            }
            std::int32_t high = 0;
            stack[high++] = {static_cast<std::int32_t>(root), start, size};
            while (high > 0) {
                const Node x = stack[--high];
                const std::int32_t half = x.size / 2;
                for (const Node y : {Node{2 * x.k, x.start, half}, Node{2 * x.k + 1, x.start + half, half}}) {
                    if (ruled_out(static_cast<std::size_t>(y.k), y.start, half)) continue;
                    if (half == 1)
                        keep_segment(y.start);
                    else
                        stack[high++] = y;
                }
            }
        }
        // The contact kept has the least travel, and of equal travels the
        // lowest index: which one that is does not depend on the order of the
        // tests, and a held contact rules out every candidate whose bound
        // lies beyond its travel. The segment right after the edge, when it
        // is a candidate (the first one kept), is tested first: on smooth
        // outlines its contact is mostly the one kept, and the candidates it
        // rules out are then dropped before the sort. The others follow
        // nearest bound first.
        std::int32_t bestJ = -1;
        const auto test = [&](std::int32_t j) {
            const t_vect2 &C = q[static_cast<std::size_t>(j)], &D = q[static_cast<std::size_t>(j) + 1];
            const Contact k = contact_marge_segment2(band, C, D);
            if (k.found && (k.travel < best || (k.travel == best && bestJ >= 0 && j < bestJ)) &&
                ReachesBand(band, C, D) && !closes_too_soon(i, k.kind == 3 ? j + 1 : j)) {
                best = k.travel;
                position = k.kind == 3 ? 0.0 : k.position;
                bestIndex = k.kind == 3 ? j + 1 : j;
                bestJ = j;
            }
        };
        if (!candidates.empty() && candidates.front().j == i + 1) {
            test(i + 1);
            const double threshold = std::min(best, band.L);
            std::size_t kept = 0;
            for (std::size_t a = 1; a < candidates.size(); ++a)
                if (!(candidates[a].floor > threshold)) candidates[kept++] = candidates[a];
            candidates.resize(kept);
        }
        // Their indices differ, so the order is total: an insertion sort of
        // the few candidates an edge mostly has gives std::sort's order.
        const auto candidate_before = [](const Candidate& x, const Candidate& y) {
            return x.floor < y.floor || (x.floor == y.floor && x.j < y.j);
        };
        const auto insertion_sort = [&] {
            for (std::size_t a = 1; a < candidates.size(); ++a) {
                const Candidate x = candidates[a];
                std::size_t b = a;
                for (; b > 0 && candidate_before(x, candidates[b - 1]); --b)
                    candidates[b] = candidates[b - 1];
                candidates[b] = x;
            }
        };
        if (candidates.size() <= 16) {
            insertion_sort();
        } else if (!SortIntoBuckets(candidates, ranges, buckets)) {
            std::sort(candidates.begin(), candidates.end(), candidate_before);
        } else {
            // Each bucket holds a range of bounds below the next bucket's:
            // the insertion sort only orders each bucket's few candidates.
            insertion_sort();
        }
        for (const Candidate& x : candidates) {
            if (x.floor > std::min(best, band.L)) break;
            test(x.j);
        }
        std::int32_t next = i + 1;
        if (bestIndex < 0) {
            w.add_corner(i + 1, true);
            s = 0.0;
        } else {
            w.add_offset_point(i, true, best);
            if (position < 1e-5) w.join_side(bestIndex, result->dernier());
            s = position;
            next = bestIndex;
        }
        if (next >= n - 2) break;
        i = next;
    }
    if (!p_polyFerme) w.add_offset_point(n - 1, false, 0.0);

    if (p_optimiserPolyMarge)
        result->OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false,
                                                         nullptr);
    else
        result->retirer_doublons(kFloatTolerance);
    if (p_polyFerme) result->fermer(-1.0f);
    return result;
}
