// The bounds of the mitred margin's contact searches (see
// polygon_2d_mitred_refusals.h), and their four-lane copies built for AVX2.
#include "geometry/polygon_2d_mitred_refusals.h"

#include <limits>

namespace tv::margins {

// Builds a run's summary from count + 1 points and count directions: the chord from points[0] to
// points[count], and the sag, the largest distance of any inner point from that chord, raised by a
// relative and an absolute allowance so that rounding cannot make it too small.
RunChord MakeRunChord(const D2* points, const D2* directions, std::int32_t count, double p_largest) {
    RunChord t;
    t.p = points[0];
    t.q = points[count];
    double sag = 0.0;
    for (std::int32_t k = 1; k < count; ++k) sag = std::max(sag, PointSegmentDistance(points[k], t.p, t.q));
    t.largest = p_largest;
    t.sag = sag * (1.0 + 1e-9) + 1e-9 * (1.0 + t.largest);
    // The middle direction is the reference; with count 4 it is directions[2], and the spread is
    // the largest distance of any of the four directions from it.
    t.direction = directions[count / 2];
    double spread = 0.0;
    for (std::int32_t k = 0; k < count; ++k) {
        const double e = norm(directions[k] - t.direction);
        // Written so that a difference that is not a number makes the spread not a number, where
        // std::max(spread, e) would keep the old spread.
        spread = e <= spread ? spread : e;
    }
    t.spread = spread * (1.0 + 1e-9) + 1e-12;
    return t;
}

// Flattens the outline into arrays padded by kLanePadding zero entries, so lane loads past the
// last segment read zeros. x and y get one more entry, at index n, holding P[0]; x[j + 1] and y[j
// + 1] are then the end of segment j for every j, the last included.
void OutlineArrays::fill(const std::vector<t_vect2>& P, const std::vector<D2>& directions,
                         const std::vector<double>& lengths) {
    const std::int32_t n = static_cast<std::int32_t>(P.size());
    segments = n;
    const std::size_t padded = static_cast<std::size_t>(n + kLanePadding);
    for (std::vector<double>* v : {&vx, &vy, &length}) v->assign(padded, 0.0);
    x.assign(padded + 1, 0.0);
    y.assign(padded + 1, 0.0);
    x[static_cast<std::size_t>(n)] = P[0][0];
    y[static_cast<std::size_t>(n)] = P[0][1];
    // Each segment's frame, not a number where a coordinate is not finite
    // (the runs' frames leave those out).
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    frames.resize(static_cast<std::size_t>(n));
    largest = 0.0;
    for (std::int32_t j = 0; j < n; ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        // The last segment's end wraps to P[0].
        const t_vect2 &C = P[k], &D = P[j + 1 < n ? k + 1 : 0];
        x[k] = C[0];
        y[k] = C[1];
        vx[k] = directions[k].x;
        vy[k] = directions[k].y;
        length[k] = lengths[k];
        tv::SegmentBox& b = frames[k];
        b = {std::min<double>(C[0], D[0]), std::min<double>(C[1], D[1]), std::max<double>(C[0], D[0]),
             std::max<double>(C[1], D[1])};
        // Checked before the frame is replaced by not-a-number values, so largest is the largest
        // absolute coordinate of the frames that came out finite.
        if (IsFiniteBox(b))
            largest = std::max(
                {largest, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
        // A frame is finite only with both ends: std::min and std::max pass
        // over a coordinate that is not a number when it comes second.
        if (!(std::isfinite(C[0]) && std::isfinite(C[1]) && std::isfinite(D[0]) && std::isfinite(D[1])))
            b = {kNaN, kNaN, kNaN, kNaN};
    }
    // Integer division: the last n % kRunLength segments belong to no run and are left to the
    // per-segment tests.
    prepare_runs(n / kRunLength);
    for (std::int32_t m = 0; m < runs; ++m) {
        // Starts inverted, so the first frame's bounds replace it. A frame that is not a number
        // leaves it unchanged, because std::min and std::max return their first argument when the
        // comparison fails; allFinite records that case instead.
        tv::SegmentBox u{1e300, 1e300, -1e300, -1e300};
        bool allFinite = true;
        for (std::int32_t j = m * kRunLength; j < (m + 1) * kRunLength; ++j) {
            const tv::SegmentBox& b = frames[static_cast<std::size_t>(j)];
            allFinite = allFinite && IsFiniteBox(b);
            u = {std::min(u.minX, b.minX), std::min(u.minY, b.minY), std::max(u.maxX, b.maxX),
                 std::max(u.maxY, b.maxY)};
        }
        // A run with a frame that is not finite gets no chord: finite stays 0 and its chord
        // entries keep the zeros prepare_runs wrote.
        if (!allFinite) {
            set_run(m, u, nullptr);
            continue;
        }
        // The run's chord, how far its points lie from it and how far its
        // directions spread.
        D2 points[kRunLength + 1];
        // kRunLength + 1 points, the last being the run's end; for the last run that can be index
        // n, which wraps to P[0].
        for (std::int32_t k = 0; k <= kRunLength; ++k) {
            const std::int32_t j = m * kRunLength + k;
            points[k] = d2(P[static_cast<std::size_t>(j < n ? j : 0)]);
        }
        // The run's largest coordinate comes from its own merged frame, not from the whole
        // outline.
        const RunChord t = MakeRunChord(
            points, &directions[static_cast<std::size_t>(m) * kRunLength], kRunLength,
            std::max({std::fabs(u.minX), std::fabs(u.minY), std::fabs(u.maxX), std::fabs(u.maxY)}));
        set_run(m, u, &t);
    }
}

// Sizes and zeroes every per-run array with lane padding, so a lane group reaching past the last
// run reads finite = 0 there.
void OutlineArrays::prepare_runs(std::int32_t count) {
    runs = count;
    const std::size_t padded = static_cast<std::size_t>(count + kLanePadding);
    for (std::vector<double>* v :
         {&minX, &minY, &maxX, &maxY, &px, &py, &qx, &qy, &sag, &largestInRun, &sx, &sy, &spread, &finite})
        v->assign(padded, 0.0);
}

void OutlineArrays::set_run(std::int32_t m, const tv::SegmentBox& frame, const RunChord* chord) {
    const std::size_t i = static_cast<std::size_t>(m);
    minX[i] = frame.minX, minY[i] = frame.minY, maxX[i] = frame.maxX, maxY[i] = frame.maxY;
    if (chord == nullptr) {
        finite[i] = 0.0;
        return;
    }
    px[i] = chord->p.x, py[i] = chord->p.y, qx[i] = chord->q.x, qy[i] = chord->q.y;
    sag[i] = chord->sag, largestInRun[i] = chord->largest, sx[i] = chord->direction.x,
    sy[i] = chord->direction.y;
    spread[i] = chord->spread;
    finite[i] = 1.0;
}

// False only when the segment surely misses the strip. It first tests the segment's frame against
// the strip's frame widened by slack. Then, for a strip with a frame, it takes both ends into
// strip coordinates (u along U, v along N, from a) and refuses only when both lie beyond the same
// side of the box u in [s - e, L + r + e], v in [-e, 2r + e].
bool CanCrossStrip(const SlideStrip& strip, const D2& c, const D2& d) {
    if (std::max(c.x, d.x) < strip.minX - strip.slack || std::min(c.x, d.x) > strip.maxX + strip.slack ||
        std::max(c.y, d.y) < strip.minY - strip.slack || std::min(c.y, d.y) > strip.maxY + strip.slack)
        return false;
    if (!strip.hasFrame) return true;
    const double r = strip.r, s = strip.s, L = strip.L;
    const D2 &a = strip.a, &U = strip.U, &N = strip.N;
    const double uc = dot(c - a, U), ud = dot(d - a, U), vc = dot(c - a, N), vd = dot(d - a, N);
    const double e =
        1e-3 * r +
        1e-5 * std::max({strip.largest, std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y)}) +
        1e-6;
    const double uMin = s - e, uMax = L + r + e, vMax = 2 * r + e;
    return !((uc < uMin && ud < uMin) || (uc > uMax && ud > uMax) || (vc < -e && vd < -e) ||
             (vc > vMax && vd > vMax));
}

// True when any contact with segment c–d would travel beyond threshold. It never refuses without a
// frame, with a coordinate scale G that is not finite, or with a segment almost parallel to U
// (sine at most 1e-9, or not a number).
bool BeyondThreshold(const SlideStrip& strip, const D2& c, const D2& d, const D2& V, double l,
                     double threshold) {
    const double r = strip.r, s = strip.s;
    const D2 &a = strip.a, &U = strip.U, &N = strip.N;
    const double G = std::max({strip.largest, std::fabs(c.x), std::fabs(c.y), std::fabs(d.x), std::fabs(d.y),
                               std::fabs(s)}) +
                     r;
    if (!strip.hasFrame || !std::isfinite(G)) return false;
    const double vn = dot(V, N), vu = dot(V, U);
    const double sine = std::fabs(vn);
    if (!(sine > 1e-9)) return false;
    const double inverse = 1.0 / sine;
    // The allowance bounds 1e-5 G + 1e-6 sqrt(r (G + r / sin)) + 1e-6.
    const double T = threshold + 1e-5 * G + 1e-6 * (0.5 * (r + G) + r * std::max(1.0, inverse)) + 1e-6;
    const D2 ac = c - a, ad = d - a;
    const double uc = dot(ac, U), vc = dot(ac, N), ud = dot(ad, U), vd = dot(ad, N);
    // A point is covered when it lies past T along U and outside the disk of radius r centred at u
    // = T, v = r; x * x <= v * (2r - v) is that disk's inside.
    const auto covered_after = [&](double u, double v) {
        const double x = u - T;
        return x > 0.0 && !(v > 0.0 && v < 2 * r && x * x <= v * (2 * r - v));
    };
    // Both ends must be covered, or the segment may reach before T.
    if (!covered_after(uc, vc) || !covered_after(ud, vd)) return false;
    const double lx = (r - vc) / vn;          // where the line meets v = r, from c
    const double lt = lx - r * vu * inverse;  // where the disk meets the line, from c
    // When the disk's touching point lt lies on the segment, within slackT, covered ends are not
    // enough. The nearer end, lowered by r times the sine and a small allowance, must still be
    // past T. Otherwise the covered ends decide.
    const double slackT = (2e-6 * (2 * G + std::fabs(lx)) + 4e-6 * r * inverse) * inverse;
    if (!(lt < -slackT || lt > l + slackT)) return std::min(uc, ud) - r * sine - 1e-6 * r * inverse > T;
    return true;
}

// True when the segment's frame lies wholly outside the square of half-side 2r + e around T1. For
// example, with r = 1 and small coordinates, e is about 2e-5, so a segment with both x above T1[0]
// + 2.00002 is refused.
bool BeyondRollDisk(const RollArc& roll, const t_vect2& C, const t_vect2& D) {
    const t_vect2& T1 = roll.T1;
    const double r = roll.r;
    const double e = 1e-5 * (r + std::max({std::fabs(T1[0]), std::fabs(T1[1]), std::fabs(C[0]),
                                           std::fabs(C[1]), std::fabs(D[0]), std::fabs(D[1])})) +
                     1e-6;
    const double reach = 2 * r + e;
    return std::min(C[0], D[0]) > T1[0] + reach || std::max(C[0], D[0]) < T1[0] - reach ||
           std::min(C[1], D[1]) > T1[1] + reach || std::max(C[1], D[1]) < T1[1] - reach;
}

using tv::lanes::FourLanes;
using tv::lanes::TwoLanes;

// The window walks in four lanes built for AVX2, and in two lanes built for
// any processor, each taking everything it calls inline so that the lanes'
// values stay in registers.
namespace {

#if defined(__x86_64__)
// AVX2 builds of the window walks. Only SlideWindowLeftInLanes and RollWindowKeptInLanes call
// them, and only when avx2 is set.
[[gnu::target("avx2"), gnu::flatten]] std::uint64_t SlideWindowLeftAvx2(const SlideBounds& b, std::int32_t k,
                                                                        std::int32_t j, std::int32_t end,
                                                                        std::int32_t& after) {
    return SlideWindowLeft<FourLanes>(b, k, j, end, after);
}
[[gnu::target("avx2"), gnu::flatten]] std::uint64_t RollWindowKeptAvx2(const RollBounds& b, std::int32_t j,
                                                                       std::int32_t count) {
    return RollWindowKept<FourLanes>(b, j, count);
}
#endif

// The two-lane builds, used on every processor without AVX2 and on every build that is not x86_64.
[[gnu::flatten]] std::uint64_t SlideWindowLeftTwo(const SlideBounds& b, std::int32_t k, std::int32_t j,
                                                  std::int32_t end, std::int32_t& after) {
    return SlideWindowLeft<TwoLanes>(b, k, j, end, after);
}
[[gnu::flatten]] std::uint64_t RollWindowKeptTwo(const RollBounds& b, std::int32_t j, std::int32_t count) {
    return RollWindowKept<TwoLanes>(b, j, count);
}

}  // namespace

// Chooses the lane width. Outside x86_64 builds the avx2 flag is ignored. Both widths give the
// same mask and the same after.
std::uint64_t SlideWindowLeftInLanes(bool avx2, const SlideBounds& b, std::int32_t k, std::int32_t j,
                                     std::int32_t end, std::int32_t& after) {
#if defined(__x86_64__)
    if (avx2) return SlideWindowLeftAvx2(b, k, j, end, after);
#endif
    return SlideWindowLeftTwo(b, k, j, end, after);
}

// Same choice as SlideWindowLeftInLanes, for the roll window's kept-segment mask.
std::uint64_t RollWindowKeptInLanes(bool avx2, const RollBounds& b, std::int32_t j, std::int32_t count) {
#if defined(__x86_64__)
    if (avx2) return RollWindowKeptAvx2(b, j, count);
#endif
    return RollWindowKeptTwo(b, j, count);
}

}  // namespace tv::margins
