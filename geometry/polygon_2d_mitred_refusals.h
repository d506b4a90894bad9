#pragma once
// The bounds by which the mitred margin's contact searches refuse segments
// before their exact contact tests (polygon_2d_mitred_contacts.h). Each
// refuses only segments on which no contact the search could hold lies, so
// the margin is the same with them and without them.
//
// A search looks at a window of segments after its edge. It refuses whole
// runs of kRunLength consecutive segments by their frames and chords, and
// the other segments by their frames and a cheap bound on their contact.
// Those rules are written once over the number type Real: double asks them
// of one run or segment, tv::lanes::Lanes of two or four at a time. The
// window walks are written once over Real too. The margin runs them in four
// lanes built for AVX2 where the processor has it, in two lanes elsewhere
// (polygon_2d_mitred_refusals.cpp); the tests ask them of double as well.
// For the margin and its tests only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/polygon_2d_mitred_contacts.h"
#include "geometry/segment_grid.h"
#include "geometry/vector_lanes.h"

namespace tv::margins {

using tv::lanes::Abs;
using tv::lanes::Bits;
using tv::lanes::IsFinite;
using tv::lanes::LaneTraits;
using tv::lanes::Max;
using tv::lanes::Min;
using tv::lanes::Select;
using tv::lanes::Sqrt;

// ---- Runs of segments ----

// Runs are kRunLength consecutive segments from a multiple of kRunLength.
inline constexpr std::int32_t kRunLength = 8;
// Entries kept past the last segment and the last run in OutlineArrays, so
// that four lanes read from the last one stay within the arrays.
inline constexpr std::int32_t kLanePadding = 4;

// The bits of count positions from the first.
inline std::uint32_t LowBits(std::int32_t count) {
    return (std::uint32_t{1} << count) - 1;
}

// A run of consecutive segments, in the form the searches use to refuse all
// of them at once: every segment of the run lies within `sag` of the chord
// [p, q] joining the run's first and last points, and no coordinate of the
// run exceeds `largest` in size. Every segment's direction (unit, or null
// for a segment without length) lies within `spread` of `direction`, so that
// its sine against a line lies within spread of direction's; a null
// direction makes that range reach 0.
struct RunChord {
    D2 p, q;
    double sag = 0.0;
    double largest = 0.0;
    D2 direction{1.0, 0.0};
    double spread = 2.0;
};

// The run of the count segments joining points[0], ..., points[count],
// whose unit directions are directions[0..count - 1] and whose coordinates
// are finite and at most p_largest in size. Its sag is the largest distance
// of the points between to the chord, and its spread the largest distance of
// a direction to the middle one, both rounded up so that the bounds hold (a
// direction that is not a number makes the spread not a number).
RunChord MakeRunChord(const D2* points, const D2* directions, std::int32_t count, double p_largest);

// The outline's segments and runs as the refusals read them, one array per
// coordinate:
// - segment j runs from (x[j], y[j]) to (x[j + 1], y[j + 1]), the last one
//   back to the first point, with unit direction (vx[j], vy[j]) (null for a
//   segment without length) and length[j];
// - run m holds segments m kRunLength to (m + 1) kRunLength - 1: minX to
//   maxY its frame, px to spread its RunChord's fields (sx, sy the
//   direction), finite 1 when every frame of it is finite (its chord is
//   then set), else 0, and such a run is never refused.
// Each array holds kLanePadding zero entries past the last segment or run
// (x and y one more: the point ending the last segment).
struct OutlineArrays {
    std::int32_t segments = 0;
    std::int32_t runs = 0;
    double largest = 0.0;  // the largest size of a finite frame coordinate
    std::vector<double> x, y, vx, vy, length;
    std::vector<double> minX, minY, maxX, maxY, px, py, qx, qy, sag, largestInRun, sx, sy, spread, finite;
    std::vector<tv::SegmentBox> frames;  // fill's working storage: each segment's frame

    // Fills the arrays for the outline P (directions and lengths as
    // MitredMarginWalk::take_directions gives them).
    void fill(const std::vector<t_vect2>& P, const std::vector<D2>& directions,
              const std::vector<double>& lengths);

    // Room for `count` runs, each not finite; then run m's frame, and its
    // chord when it is finite.
    void prepare_runs(std::int32_t count);
    void set_run(std::int32_t m, const tv::SegmentBox& frame, const RunChord* chord);

    // The index of the run starting at segment j (j >= 0) when j is a
    // multiple of kRunLength and the run's frames are finite; else -1.
    std::int32_t whole_run(std::int32_t j) const {
        const auto u = static_cast<std::uint32_t>(j);
        const auto m = static_cast<std::int32_t>(u / kRunLength);
        if (u % kRunLength != 0 || m >= runs) return -1;
        return finite[static_cast<std::size_t>(m)] != 0.0 ? m : -1;
    }
};

// Segments j to j + width - 1 of the outline, width that of Real.
template <class Real>
struct SegmentsAt {
    Real cx, cy, dx, dy, vx, vy, length;

    SegmentsAt(const OutlineArrays& o, std::int32_t j) {
        using L = LaneTraits<Real>;
        const auto k = static_cast<std::size_t>(j);
        cx = L::Load(&o.x[k]), cy = L::Load(&o.y[k]), dx = L::Load(&o.x[k + 1]), dy = L::Load(&o.y[k + 1]);
        vx = L::Load(&o.vx[k]), vy = L::Load(&o.vy[k]), length = L::Load(&o.length[k]);
    }
    SegmentsAt(const D2& c, const D2& d, const D2& V, double l)
        : cx(c.x), cy(c.y), dx(d.x), dy(d.y), vx(V.x), vy(V.y), length(l) {}

    typename LaneTraits<Real>::Mask finite() const {
        return IsFinite(cx) & IsFinite(cy) & IsFinite(dx) & IsFinite(dy);
    }
    // Both ends beyond one side of box.
    typename LaneTraits<Real>::Mask beyond(const tv::SegmentBox& box) const {
        return ((cx < box.minX) & (dx < box.minX)) | ((cx > box.maxX) & (dx > box.maxX)) |
               ((cy < box.minY) & (dy < box.minY)) | ((cy > box.maxY) & (dy > box.maxY));
    }
};

// Runs m to m + width - 1 of the outline, width that of Real.
template <class Real>
struct RunsAt {
    Real minX, minY, maxX, maxY, px, py, qx, qy, sag, largest, sx, sy, spread, finite;

    RunsAt(const OutlineArrays& o, std::int32_t m) {
        using L = LaneTraits<Real>;
        const auto k = static_cast<std::size_t>(m);
        minX = L::Load(&o.minX[k]), minY = L::Load(&o.minY[k]), maxX = L::Load(&o.maxX[k]);
        maxY = L::Load(&o.maxY[k]), px = L::Load(&o.px[k]), py = L::Load(&o.py[k]), qx = L::Load(&o.qx[k]);
        qy = L::Load(&o.qy[k]), sag = L::Load(&o.sag[k]), largest = L::Load(&o.largestInRun[k]);
        sx = L::Load(&o.sx[k]), sy = L::Load(&o.sy[k]), spread = L::Load(&o.spread[k]);
        finite = L::Load(&o.finite[k]);
    }
    RunsAt(const RunChord& t, const tv::SegmentBox& frame)
        : minX(frame.minX),
          minY(frame.minY),
          maxX(frame.maxX),
          maxY(frame.maxY),
          px(t.p.x),
          py(t.p.y),
          qx(t.q.x),
          qy(t.q.y),
          sag(t.sag),
          largest(t.largest),
          sx(t.direction.x),
          sy(t.direction.y),
          spread(t.spread),
          finite(1.0) {}

    // The frame beyond one side of box.
    typename LaneTraits<Real>::Mask beyond(const tv::SegmentBox& box) const {
        return (maxX < box.minX) | (minX > box.maxX) | (maxY < box.minY) | (minY > box.maxY);
    }
};

// The squared distance from (mx, my) to the segment from (ex, ey) along
// (efx, efy), by PointSegmentDistance's steps.
template <class Real>
Real SquaredDistanceToSegment(const Real& mx, const Real& my, const Real& ex, const Real& ey, const Real& efx,
                              const Real& efy) {
    const Real l2 = efx * efx + efy * efy;
    const Real k =
        Select(l2 > 0.0, Min(Max(((mx - ex) * efx + (my - ey) * efy) / l2, Real(0.0)), Real(1.0)), Real(0.0));
    const Real x = mx - (ex + efx * k), y = my - (ey + efy * k);
    return x * x + y * y;
}

// ---- The slide's bounds ----

// False for a segment [c, d] that cannot cross the strip: clear of the
// strip's frame (with room for rounding), or, in the edge's own frame (u
// along U from A, v towards the margin) where the strip spans u in
// [s, L + r], v in [0, 2r], wholly beyond one side of it by more than
// rounding.
bool CanCrossStrip(const SlideStrip& strip, const D2& c, const D2& d);

// True where CanCrossStrip is false for every segment of the runs (the
// strip having a usable frame): a segment's ends lie within the run's sag of
// its chord, so their frame coordinates lie within it of the range the
// chord's ends span. The refusal needs a margin far above the rounding of
// those coordinates.
template <class Real>
typename LaneTraits<Real>::Mask RunMissesStrip(const SlideStrip& strip, const RunsAt<Real>& t) {
    const Real g = Max(Real(strip.largest), t.largest);
    const Real e = 1e-3 * strip.r + 1e-5 * g + 1e-6;  // CanCrossStrip's, at its largest over the run
    const Real rounding = 1e-9 * (1.0 + 4 * g + strip.r + std::fabs(strip.s) + strip.L);
    const Real apx = t.px - strip.a.x, apy = t.py - strip.a.y, aqx = t.qx - strip.a.x, aqy = t.qy - strip.a.y;
    const Real up = apx * strip.U.x + apy * strip.U.y, uq = aqx * strip.U.x + aqy * strip.U.y;
    const Real vp = apx * strip.N.x + apy * strip.N.y, vq = aqx * strip.N.x + aqy * strip.N.y;
    const Real runSlack = t.sag + 2 * rounding;
    const Real uLow = Min(up, uq) - runSlack, uHigh = Max(up, uq) + runSlack;
    const Real vLow = Min(vp, vq) - runSlack, vHigh = Max(vp, vq) + runSlack;
    return (uHigh < strip.s - e) | (uLow > strip.L + strip.r + e) | (vHigh < -e) | (vLow > 2 * strip.r + e);
}

// Whether the contact contact_marge_segment can give with [c, d] (unit
// direction V, length l) surely lies beyond the travel `threshold`. In the
// edge's frame (u along U from A, v towards the margin; the centre runs on
// v = r), that contact is never earlier than one of:
// - the travel at which the disk first covers an end point P, u_P less
//   sqrt(v_P (2r - v_P)) when 0 < v_P < 2r, else u_P: when it settles on an
//   end point or the segment is parallel to the edge;
// - u_T - r sin(alpha), T the point where the disk meets the segment's line,
//   alpha the angle between the lines, when T lies on the segment.
// T is only considered where rounding could put it on the segment; the
// allowances are far above the rounding of the test's single-precision
// steps (the crossing point, the angle). False when no bound is given.
bool BeyondThreshold(const SlideStrip& strip, const D2& c, const D2& d, const D2& V, double l,
                     double threshold);

// A cheaper test in front of BeyondThreshold, true only where it is true:
// it takes BeyondThreshold's allowances at their largest over the segments
// it looks at, so that it needs neither its divisions nor its per-segment
// allowance, and it refuses the segments whose ends the disk covers only
// after the threshold and whose tangent point lies off them.
//
// Why a refusal here is one of BeyondThreshold (its T, G, inverse, lx, lt,
// slackT; u the unit round-off, 2^-53):
// - It looks only at segments with finite coordinates, so its G is at most
//   G_ (every coordinate is at most largestAll), and with sine at least
//   1 / M, M one of kInverses, its inverse is at most M. T adds, and scales
//   by positive factors, terms that grow with G and inverse, and rounding
//   is monotone: T is at most T_[M].
// - The frame coordinates uc, vc, ud, vd and vn, vu are computed by the
//   same expressions, so they are the same numbers. An end's test
//   x = u - T > 0, x^2 > v (2r - v) (when 0 < v < 2r) passing with T_[M]
//   passes with T: x only grows.
// - When min(uc, ud) - r sine - 1e-6 r M > T_[M], its last comparison
//   holds: it is true whichever way the tangent point lies.
// - Otherwise, z = sign(vn) (r - vc) - r vu is lt sine in exact terms, and
//   slackT sine^2 is E = 2e-6 (2G sine + |r - vc|) + 4e-6 r. Refusing only
//   when (z - l sine) sine or -z sine exceeds 2.5 E (with G_) asks that lt
//   lie more than 2.5 slackT beyond an end. The rounding of lt (a few u of
//   |lx| + r / sine), of l + slackT, and of this test's own terms (a few u
//   of |r - vc| + r + l sine, l being at most 3 G_) are all below 1e-9
//   slackT, far within the 1.5 slackT kept: it finds lt beyond slackT and
//   is true.
class SlideRefusal {
public:
    // largestAll: at least every finite coordinate of the outline.
    SlideRefusal(const SlideStrip& strip, double largestAll)
        : a_(strip.a), U_(strip.U), N_(strip.N), r_(strip.r) {
        G_ = std::max(largestAll, std::fabs(strip.s)) + r_;
        active_ = strip.hasFrame && std::isfinite(G_);
        rounding_ = 1e-9 * (1.0 + 4 * G_ + r_ + std::fabs(strip.s) + strip.L);
        for (std::size_t k = 0; k < kInverses.size(); ++k) tangent_[k] = 1e-6 * r_ * kInverses[k];
    }

    // Whether it refuses anything: not without a usable frame or a finite
    // coordinate bound.
    bool active() const { return active_; }

    // The threshold given to BeyondThreshold.
    void set_threshold(double threshold) {
        for (std::size_t k = 0; k < kInverses.size(); ++k)
            T_[k] = threshold + 1e-5 * G_ + 1e-6 * (0.5 * (r_ + G_) + r_ * kInverses[k]) + 1e-6;
    }

    // True where BeyondThreshold(c, d, V, l, threshold) is true for sure, for
    // segments with finite coordinates; only when active().
    template <class Real>
    typename LaneTraits<Real>::Mask refuses(const SegmentsAt<Real>& t) const;

    // True where refuses is true for every segment of the runs (whose
    // coordinates are finite): the whole run lies beyond the threshold by
    // more than the disk's radius times the run's largest sine, and outside
    // the disk; only when active().
    template <class Real>
    typename LaneTraits<Real>::Mask refuses_run(const RunsAt<Real>& t) const;

private:
    // The bounds' tiers: their allowances for a sine of at least 1 / M,
    // M = kInverses[k]. Powers of two, so that sine M >= 1 is exact.
    static constexpr std::array<double, 3> kInverses{16.0, 256.0, 4096.0};

    // The tiers a sine passes (the first one, and the last one: a sine
    // passing no tier is not refused), with that tier's T_ and tangent_.
    template <class Real>
    struct Tier {
        typename LaneTraits<Real>::Mask any;
        Real T, tangent;
    };
    template <class Real>
    Tier<Real> tier(const Real& sine) const {
        const auto first = sine * kInverses[0] >= 1.0;
        const auto second = sine * kInverses[1] >= 1.0;
        return {sine * kInverses[2] >= 1.0,
                Select(first, Real(T_[0]), Select(second, Real(T_[1]), Real(T_[2]))),
                Select(first, Real(tangent_[0]), Select(second, Real(tangent_[1]), Real(tangent_[2])))};
    }

    D2 a_, U_, N_;
    double r_;
    double G_ = 0.0;
    std::array<double, 3> T_{};
    std::array<double, 3> tangent_{};  // 1e-6 r M: BeyondThreshold's tangent allowance at its largest
    double rounding_ = 0.0;            // above the rounding of a frame coordinate
    bool active_ = false;
};

template <class Real>
typename LaneTraits<Real>::Mask SlideRefusal::refuses(const SegmentsAt<Real>& t) const {
    const double r = r_;
    const Real vn = t.vx * N_.x + t.vy * N_.y, vu = t.vx * U_.x + t.vy * U_.y;
    const Real sine = Abs(vn);
    const Tier<Real> k = tier(sine);
    const Real acx = t.cx - a_.x, acy = t.cy - a_.y, adx = t.dx - a_.x, ady = t.dy - a_.y;
    const Real uc = acx * U_.x + acy * U_.y, vc = acx * N_.x + acy * N_.y;
    const Real ud = adx * U_.x + ady * U_.y, vd = adx * N_.x + ady * N_.y;
    // The disk covers the end (u, v) only after the threshold.
    const auto covered_after = [&](const Real& u, const Real& v) {
        const Real x = u - k.T;
        return (x > 0.0) & !((v > 0.0) & (v < 2 * r) & (x * x <= v * (2 * r - v)));
    };
    const auto before = Min(uc, ud) - r * sine - k.tangent > k.T;
    const Real z = Select(vn > 0.0, r - vc, vc - r) - r * vu;
    const Real margin = 5e-6 * (2 * G_ * sine + Abs(r - vc)) + 1e-5 * r;
    const auto tangentOff = ((z - t.length * sine) * sine > margin) | (-z * sine > margin);
    return k.any & covered_after(uc, vc) & covered_after(ud, vd) & (before | tangentOff);
}

template <class Real>
typename LaneTraits<Real>::Mask SlideRefusal::refuses_run(const RunsAt<Real>& t) const {
    const double r = r_;
    // A spread of 1 or more leaves no sine range above 0 (nor does one that
    // is not a number).
    const auto narrow = t.spread < 1.0;
    const Real centre = Abs(t.sx * N_.x + t.sy * N_.y);
    const Real sineLow = centre - t.spread, sineHigh = centre + t.spread;
    const Tier<Real> k = tier(sineLow);
    const Real runSlack = t.sag + 2 * rounding_;
    const Real apx = t.px - a_.x, apy = t.py - a_.y, aqx = t.qx - a_.x, aqy = t.qy - a_.y;
    const Real uLow = Min(apx * U_.x + apy * U_.y, aqx * U_.x + aqy * U_.y) - runSlack;
    const Real x = uLow - k.T;
    const auto before = x - r * sineHigh - k.tangent > 1e-9 * (1.0 + Abs(uLow) + Abs(k.T) + r);
    const Real vp = apx * N_.x + apy * N_.y, vq = aqx * N_.x + aqy * N_.y;
    const Real vLow = Min(vp, vq) - runSlack, vHigh = Max(vp, vq) + runSlack;
    const auto outside = (vHigh <= 0.0) | (vLow >= 2 * r);
    // v (2r - v), concave with its peak at v = r, is at most its value at r
    // clamped to [vLow, vHigh].
    const Real v = Min(Max(Real(r), vLow), vHigh);
    const auto beyond = x * x > v * (2 * r - v) * (1.0 + 1e-9);
    return narrow & k.any & before & (outside | beyond);
}

// Why refuses_run refuses only what refuses refuses for each segment (in
// its terms, u the unit round-off):
// - Every segment's computed sine lies within spread of |dot(direction, N)|
//   (|N| is 1 within a few u, and spread is rounded up by far more than the
//   dot products' rounding), so within [sineLow, sineHigh]. With sineLow M
//   >= 1 (M = kInverses[k], a power of two: exact), each segment takes a
//   tier at most k, and T_ and tangent_ grow with the tier: its T and
//   tangent allowance are at most T_[k] and tangent_[k].
// - Every point of the run lies within sag of the chord [p, q], so its frame
//   coordinates u, v as refuses computes them lie within the chord ends'
//   range widened by sag and by twice rounding_ (which, with G_ at least
//   every coordinate, is far above the rounding of those dot products):
//   u >= uLow, vLow <= v <= vHigh.
// - Then refuses' start-of-segment bound, min(uc, ud) - r sine - tangent >
//   T, holds for each segment when uLow - T_[k] - r sineHigh - tangent_[k]
//   exceeds 1e-9 (1 + |uLow| + |T_[k]| + r), far above the rounding of its
//   three steps; so does each end's x = u - T > 0.
// - An end passes covered_after when v <= 0 or v >= 2r, or else when x^2 >
//   v (2r - v): x is at least uLow - T_[k] within a few u, and v (2r - v) is
//   at most its value at r clamped to [vLow, vHigh]; 1e-9 of it covers the
//   rounding of both products.

// ---- The roll's bounds ----

// A segment whose frame lies farther than 2r from T1 along an axis is
// farther than 2r from it: contact_arrondi_sommet, whose first test asks
// whether the segment cuts the circle of radius 2r about T1, finds no
// contact on it.
bool BeyondRollDisk(const RollArc& roll, const t_vect2& C, const t_vect2& D);

// True where no contact of the roll (roll.bounded) can be taken on segments
// [c, d]: farther than the roll's limit plus half the chord from the chord's
// middle, so farther than the limit from the chord (see RollArc::limit_for).
template <class Real>
typename LaneTraits<Real>::Mask FarFromRollChord(const RollArc& roll, const SegmentsAt<Real>& t) {
    const Real g =
        Max(Max(Max(Max(Real(std::max(std::fabs(roll.t1.x), std::fabs(roll.t1.y))), Abs(t.cx)), Abs(t.cy)),
                Abs(t.dx)),
            Abs(t.dy));
    const Real far = roll.reach + (1e-6 * (g + 4 * roll.r) + 1e-6) + roll.halfChord;
    return SquaredDistanceToSegment(Real(roll.middle.x), Real(roll.middle.y), t.cx, t.cy, t.dx - t.cx,
                                    t.dy - t.cy) > far * far;
}

// FarFromRollChord's second, finer test, for a segment the first let
// through: farther than the limit from the chord itself.
inline bool FarFromRollArc(const RollArc& roll, const D2& c, const D2& d) {
    return SegmentDistance(c, d, roll.X0, roll.X1) > roll.limit_for(c, d);
}

// True where FarFromRollChord is true for every segment of the runs (the
// roll being bounded): such a segment is no nearer the chord's middle than
// the run's chord less its sag, so no nearer the arc's chord than that less
// half the chord.
template <class Real>
typename LaneTraits<Real>::Mask RunFarFromRollChord(const RollArc& roll, const RunsAt<Real>& t) {
    const Real g = Max(Real(std::max(std::fabs(roll.t1.x), std::fabs(roll.t1.y))), t.largest);
    const Real limit = roll.reach + (1e-6 * (g + 4 * roll.r) + 1e-6);  // at its largest over the run
    const Real rounding = 1e-9 * (1.0 + g + roll.r);
    const Real distance = Sqrt(SquaredDistanceToSegment(Real(roll.middle.x), Real(roll.middle.y), t.px, t.py,
                                                        t.qx - t.px, t.qy - t.py));
    return distance - t.sag - roll.halfChord - 2 * rounding > limit;
}

// ---- The windows ----

// What a slide search refuses by: its strip, its quick refusal (with the
// threshold set), the search's frame (the strip's frame widened by its
// slack) and the outline.
struct SlideBounds {
    const SlideStrip& strip;
    const SlideRefusal& refusal;
    const tv::SegmentBox& frame;
    const OutlineArrays& outline;
};

// Bit t (t < count) set for segment j + t (count at most Real's width, the
// segments within the outline) when its coordinates are finite and it lies
// beyond the search's frame or the quick refusal refuses it.
template <class Real>
std::uint32_t SlideSegmentsRefused(const SlideBounds& b, std::int32_t j, std::int32_t count) {
    const SegmentsAt<Real> t(b.outline, j);
    auto refused = t.beyond(b.frame);
    if (b.refusal.active()) refused = refused | b.refusal.refuses(t);
    return Bits(t.finite() & refused) & LowBits(count);
}

// Bit t set for run m + t (Real's width of runs, any past the last one
// never refused) when it is finite and its frame lies beyond the search's
// frame, or the strip or the quick refusal refuses all its segments.
template <class Real>
std::uint32_t SlideRunsRefused(const SlideBounds& b, std::int32_t m) {
    const RunsAt<Real> t(b.outline, m);
    const auto finite = t.finite > 0.0;
    auto refused = t.beyond(b.frame);
    // Runs refused by their frames alone need no more (a third of them are).
    const std::uint32_t kAll = LowBits(LaneTraits<Real>::kWidth);
    if (Bits(finite & refused) == kAll) return kAll;
    if (b.strip.hasFrame) refused = refused | RunMissesStrip(b.strip, t);
    if (b.refusal.active()) refused = refused | b.refusal.refuses_run(t);
    return Bits(finite & refused);
}

// A walk through a search's window from position k (segment j) up to `end`.
// At a run's start it asks whether the run is passed over, from the bits of
// kWidth runs refused at once, asked of the first run met; elsewhere it takes
// the next group of positions, up to the next multiple of kWidth (so that a
// group never passes a run's start), within the window and the outline.
template <std::int32_t kWidth>
struct WindowCursor {
    const OutlineArrays& outline;
    std::int32_t k, j, end;
    std::int32_t block = -1 - kWidth;  // the first of the runs whose bits are held
    std::uint32_t blockRefused = 0;

    // Passes over the run starting here when it is refused (runsRefused(m):
    // the bits of runs m to m + kWidth - 1); true when it did.
    template <class RunsRefused>
    bool pass_run(RunsRefused&& runsRefused) {
        const std::int32_t run = outline.whole_run(j);
        if (run < 0) return false;
        if (static_cast<std::uint32_t>(run - block) >= static_cast<std::uint32_t>(kWidth)) {
            block = run;
            blockRefused = runsRefused(run);
        }
        if (((blockRefused >> (run - block)) & 1u) == 0) return false;
        advance(kRunLength);
        return true;
    }
    // How many positions the group starting here holds.
    std::int32_t group() const {
        return std::min({kWidth - static_cast<std::int32_t>(static_cast<std::uint32_t>(j) % kWidth),
                         outline.segments - j, end - k});
    }
    void advance(std::int32_t count) {
        k += count;
        j += count;
        if (j == outline.segments) j = 0;
    }
};

// The first group of a slide search's window, from position k (segment j,
// k >= 1) up to `end`, holding a position that neither its run nor the
// group's refusal refuses: bit k' set for each such position of it, with
// `after` the position after the group; 0 with after = end when there is
// none. A whole run is passed over when SlideRunsRefused refuses it; so is
// one reaching past the window's end, whose segments within the window are
// refused with the rest. A position's answer depends on its segment, the
// edge and the threshold only, not on the group it is asked in.
template <class Real>
std::uint64_t SlideWindowLeft(const SlideBounds& b, std::int32_t k, std::int32_t j, std::int32_t end,
                              std::int32_t& after) {
    WindowCursor<LaneTraits<Real>::kWidth> w{b.outline, k, j, end};
    while (w.k < end) {
        if (w.pass_run([&](std::int32_t m) { return SlideRunsRefused<Real>(b, m); })) continue;
        const std::int32_t count = w.group();
        const std::uint32_t kept = ~SlideSegmentsRefused<Real>(b, w.j, count) & LowBits(count);
        w.advance(count);
        if (kept != 0) {
            after = w.k;
            return static_cast<std::uint64_t>(kept) << (w.k - count);
        }
    }
    after = end;
    return 0;
}

// What a roll search refuses by: the roll, the search's frame (when
// frameFinite) and the outline.
struct RollBounds {
    const RollArc& roll;
    const tv::SegmentBox& frame;
    bool frameFinite;
    const OutlineArrays& outline;
};

// Bit t (t < count) set for segment j + t when the search's frame is finite
// and the segment, finite, lies beyond it, or when FarFromRollChord refuses
// it (a bounded roll).
template <class Real>
std::uint32_t RollSegmentsRefused(const RollBounds& b, std::int32_t j, std::int32_t count) {
    if (!b.frameFinite && !b.roll.bounded) return 0;
    const SegmentsAt<Real> t(b.outline, j);
    typename LaneTraits<Real>::Mask refused{};
    if (b.frameFinite) refused = t.finite() & t.beyond(b.frame);
    if (b.roll.bounded) refused = refused | FarFromRollChord(b.roll, t);
    return Bits(refused) & LowBits(count);
}

// Bit t set for run m + t when it is finite and its frame lies beyond the
// search's (a finite frame) or RunFarFromRollChord refuses it (a bounded
// roll).
template <class Real>
std::uint32_t RollRunsRefused(const RollBounds& b, std::int32_t m) {
    if (!b.frameFinite && !b.roll.bounded) return 0;
    const RunsAt<Real> t(b.outline, m);
    const auto finite = t.finite > 0.0;
    typename LaneTraits<Real>::Mask refused{};
    if (b.frameFinite) {
        refused = t.beyond(b.frame);
        // Runs refused by their frames alone need no more (most are).
        const std::uint32_t kAll = LowBits(LaneTraits<Real>::kWidth);
        if (Bits(finite & refused) == kAll) return kAll;
    }
    if (b.roll.bounded) refused = refused | RunFarFromRollChord(b.roll, t);
    return Bits(finite & refused);
}

// The positions of a roll's window, from position 0 (segment j) to count,
// that RollRunsRefused and RollSegmentsRefused leave: bit k set for each. A
// run reaching past the window's end is passed over as well, its segments in
// the window being refused with it.
template <class Real>
std::uint64_t RollWindowKept(const RollBounds& b, std::int32_t j, std::int32_t count) {
    WindowCursor<LaneTraits<Real>::kWidth> w{b.outline, 0, j, count};
    std::uint64_t kept = 0;
    while (w.k < count) {
        if (w.pass_run([&](std::int32_t m) { return RollRunsRefused<Real>(b, m); })) continue;
        const std::int32_t group = w.group();
        kept |= static_cast<std::uint64_t>(~RollSegmentsRefused<Real>(b, w.j, group) & LowBits(group)) << w.k;
        w.advance(group);
    }
    return kept;
}

// The window walks in lanes, to the same answers as with Real = double: four
// lanes built for AVX2 when `avx2` (which only tv::ProcessorHasAvx2() may
// make true), else two lanes, which any processor has.
std::uint64_t SlideWindowLeftInLanes(bool avx2, const SlideBounds& b, std::int32_t k, std::int32_t j,
                                     std::int32_t end, std::int32_t& after);
std::uint64_t RollWindowKeptInLanes(bool avx2, const RollBounds& b, std::int32_t j, std::int32_t count);

}  // namespace tv::margins
