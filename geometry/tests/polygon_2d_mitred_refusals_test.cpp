// The bounds by which the mitred margin's contact searches refuse segments
// before their exact contact tests. The quick refusal of a slide must never
// refuse a segment the exact bound (BeyondThreshold) lets through, right at
// its own boundary included, and that bound must never refuse a segment
// whose contact lies before the threshold; the refusal of a whole run must
// never pass over a run holding a segment the quick refusal keeps; a roll's
// bounds must never refuse a segment its contact test takes. And the rules
// asked of two segments or runs at a time, or four (with AVX2), must answer
// as the same rules asked of each alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry/polygon_2d_mitred_contacts.h"
#include "geometry/polygon_2d_mitred_refusals.h"

namespace {

using namespace tv::margins;

// The edge the disk slides along, as get_polygone_marge sets it up.
struct Edge {
    t_vect2 A, B;
    bool S;
    double r, s;

    SlideStrip strip() const {
        const D2 ab = d2(B) - d2(A);
        return SlideStrip(A, B, norm(ab), unit(ab), S, r, s);
    }
};

double Largest(std::initializer_list<t_vect2> points) {
    double g = 0.0;
    for (const t_vect2& p : points) g = std::max({g, std::fabs(double(p[0])), std::fabs(double(p[1]))});
    return g;
}

// The quick refusal of one segment, as the searches ask it.
bool QuickRefuses(const SlideRefusal& refusal, const D2& c, const D2& d, const D2& V, double l) {
    return refusal.active() && refusal.refuses(SegmentsAt<double>(c, d, V, l));
}

struct Verdicts {
    bool quick;  // SlideRefusal::refuses
    bool exact;  // BeyondThreshold
    bool early;  // contact_marge_segment finds a contact at or before the threshold
};

// The tests on segment [C, D] against edge e with the threshold given as a
// fraction of the edge's length, with the direction and length the margin
// takes for them.
Verdicts Judge(const Edge& e, const t_vect2& C, const t_vect2& D, double thresholdFraction) {
    const SlideStrip strip = e.strip();
    const double threshold = thresholdFraction * strip.L;
    SlideRefusal refusal(strip, Largest({e.A, e.B, C, D}));
    refusal.set_threshold(threshold);
    const D2 cd = d2(D) - d2(C);
    const D2 V = unit(cd);
    const double l = norm(cd);
    const Contact k = contact_marge_segment(strip, C, D, V, l, true, std::numeric_limits<double>::infinity());
    return {QuickRefuses(refusal, d2(C), d2(D), V, l), BeyondThreshold(strip, d2(C), d2(D), V, l, threshold),
            k.found && k.travel <= threshold};
}

// A point given in the edge's frame: u along the edge from A, v towards the
// margin side.
D2 InFrame(const Edge& e, double u, double v) {
    const D2 U = unit(d2(e.B) - d2(e.A));
    const D2 N = unit(perp(U, e.S));
    return d2(e.A) + U * u + N * v;
}

const Edge kEdges[] = {
    // A vertex spacing of a 32k-vertex outline 1000 units across, margin 5.
    {{0.0f, 0.0f}, {0.1f, 0.0f}, true, 5.0, 0.0},
    {{500.0f, 20.0f}, {500.06f, 20.08f}, false, 5.0, 0.03},
    // Far from the origin, small margin.
    {{100000.0f, -300000.0f}, {100002.0f, -299999.0f}, true, 0.5, 0.0},
    // Tiny margin, and a margin wide against the edge.
    {{10.0f, 10.0f}, {11.0f, 10.5f}, false, 1e-4, 0.25},
    {{-3.0f, 7.0f}, {-2.0f, 7.0f}, true, 100.0, 0.0},
};

// Directions of the segment against the edge: steep, shallow, and at both
// sides of the sines where the quick test changes its allowance.
std::vector<double> Angles() {
    std::vector<double> a = {1.2, -1.2, 0.3, -0.3, 2.6, -2.6, 3.0};
    for (const double sine : {1.0 / 16, 1.0 / 256, 1.0 / 4096})
        for (const double f : {1.0 - 1e-7, 1.0 + 1e-7}) {
            a.push_back(std::asin(sine * f));
            a.push_back(-std::asin(sine * f));
        }
    return a;
}

// A family of segments moved by a distance delta, in the edge's frame and
// coming into their end D along phi. Away from the disk: D lies r + delta
// from the disk's centre at the threshold, in direction theta. Along the
// edge (along): D lies delta beyond the threshold at height `height`, so
// that the segment crosses where the tangent bound starts to refuse it.
struct Family {
    bool along;                 // along the edge, else away from the disk
    double theta, phi, length;  // length in units of r
    double height;              // in units of r
};

std::vector<Family> Families() {
    std::vector<Family> f;
    for (const double phi : Angles())
        for (const double length : {0.02, 0.3, 2.0}) {
            for (const double theta : {-1.2, -0.6, 0.0, 0.4, 1.0, 1.45})
                f.push_back({false, theta, phi, length, 0.0});
            for (const double height : {-0.002, 0.01}) f.push_back({true, 0.0, phi, length, height});
        }
    return f;
}

std::pair<t_vect2, t_vect2> Member(const Edge& e, double thresholdFraction, const Family& f, double delta) {
    const double threshold = thresholdFraction * norm(d2(e.B) - d2(e.A));
    const double radius = e.r + delta;
    double ud = threshold + radius * std::cos(f.theta), vd = e.r + radius * std::sin(f.theta);
    if (f.along) ud = threshold + delta, vd = f.height * e.r;
    const double len = f.length * e.r;
    const D2 d = InFrame(e, ud, vd);
    const D2 c = InFrame(e, ud - len * std::cos(f.phi), vd - len * std::sin(f.phi));
    return {f2(c), f2(d)};
}

// Where the one-segment quick refusal starts along a family's members: from
// inside the disk or before the threshold (never refused) out to where it
// refuses, if it does, then closing in on where it starts.
struct Boundary {
    bool found = false;
    bool refusedInside = false;  // refused where it must not
    double at = 0.0;
};
Boundary RefusalBoundary(const Edge& e, double thresholdFraction, const Family& f) {
    const auto refused_at = [&](double delta) {
        const auto [C, D] = Member(e, thresholdFraction, f, delta);
        return Judge(e, C, D, thresholdFraction).quick;
    };
    double inside = f.along ? -e.r : -0.5 * e.r, outside = e.r;
    while (!refused_at(outside) && outside < 1e4 * e.r) outside *= 4;
    if (!refused_at(outside)) return {};
    if (refused_at(inside)) return {false, true, 0.0};
    for (int step = 0; step < 80; ++step) {
        const double middle = 0.5 * (inside + outside);
        (refused_at(middle) ? outside : inside) = middle;
    }
    return {true, false, outside};
}

// The step around a boundary: the points' own precision.
double Grain(const Edge& e) {
    return 1e-7 * std::max(1.0, Largest({e.A, e.B})) + 1e-9 * e.r;
}

TEST(MitredRefusals, NeverRefuseWhatTheExactTestsKeepAtTheQuickRefusalsBoundary) {
    std::int64_t samples = 0, refused = 0, exactOnly = 0;
    const std::vector<Family> families = Families();
    for (const Edge& e : kEdges)
        for (const double thresholdFraction : {1.0, 0.6})
            for (const Family& f : families) {
                const Boundary b = RefusalBoundary(e, thresholdFraction, f);
                if (b.refusedInside) ADD_FAILURE() << "refused inside the disk or before the threshold";
                if (!b.found) continue;
                // Around that boundary, step by step.
                const double grain = Grain(e);
                for (int k = -40; k <= 40; ++k) {
                    const auto [C, D] = Member(e, thresholdFraction, f, b.at + k * grain);
                    const Verdicts v = Judge(e, C, D, thresholdFraction);
                    ++samples;
                    refused += v.quick;
                    exactOnly += v.exact && !v.quick;
                    EXPECT_TRUE((!v.quick || v.exact) && (!v.exact || !v.early))
                        << "edge (" << e.A[0] << ", " << e.A[1] << ") r " << e.r << " threshold "
                        << thresholdFraction << (f.along ? " along, height " : " away, theta ")
                        << (f.along ? f.height : f.theta) << " phi " << f.phi << " length " << f.length
                        << " step " << k << ": [(" << C[0] << ", " << C[1] << "), (" << D[0] << ", " << D[1]
                        << ")] quick " << v.quick << " exact " << v.exact << " contact before the threshold "
                        << v.early;
                }
            }
    // The boundary is found in most families, so both sides are sampled.
    EXPECT_GT(samples, 20000);
    EXPECT_GT(refused, samples / 4);
    EXPECT_GT(exactOnly, 0);
}

TEST(MitredRefusals, RefuseTheHollowSegmentsTheDiskReachesOnlyBeyondTheEdge) {
    // Edge [0, 0.1] along x, margin 5 above it; a hollow rising ahead of it.
    const Edge e{{0.0f, 0.0f}, {0.1f, 0.0f}, true, 5.0, 0.0};
    struct Case {
        t_vect2 C, D;
        bool refused;
    };
    const Case cases[] = {
        // Below the disk's arc at the edge's end, the disk's tangent point on
        // their line beyond their far end, or before their near one: refused.
        {{1.0f, 0.02f}, {1.1f, 0.04f}, true},
        {{3.0f, 0.5f}, {3.02f, 0.7f}, true},
        {{3.0f, 0.5f}, {2.95f, 0.6f}, true},
        {{2.95f, 0.6f}, {3.0f, 0.5f}, true},
        // Nearly parallel to the edge, well ahead (sine below 1/16).
        {{4.0f, 0.002f}, {4.1f, 0.0025f}, true},
        // Ahead, but within the disk at the edge's end.
        {{1.0f, 0.2f}, {1.05f, 0.35f}, false},
        // The disk meets them before the edge's end: the exact test decides.
        {{0.05f, 0.0f}, {0.05f, 3.0f}, false},
        {{0.2f, 9.0f}, {0.3f, 9.5f}, false},
        // Parallel within the margin: left to the exact contact test.
        {{0.5f, 1.0f}, {0.6f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        const Verdicts v = Judge(e, c.C, c.D, 1.0);
        EXPECT_EQ(c.refused, v.quick)
            << "[(" << c.C[0] << ", " << c.C[1] << "), (" << c.D[0] << ", " << c.D[1] << ")]";
        EXPECT_TRUE(!v.quick || v.exact);
    }
}

TEST(MitredRefusals, LeaveEverythingToTheExactTestWithoutAUsableFrame) {
    const t_vect2 A{1.0f, 1.0f};
    const D2 zero{0.0, 0.0};
    const SlideStrip flat(A, A, 0.0, zero, true, 5.0, 0.0);
    SlideRefusal refusal(flat, 10.0);
    refusal.set_threshold(0.0);
    EXPECT_FALSE(QuickRefuses(refusal, {5.0, 5.0}, {6.0, 7.0}, unit(D2{1.0, 2.0}), std::sqrt(5.0)));
    // Nor with a coordinate bound that is not finite.
    const SlideStrip strip = kEdges[0].strip();
    SlideRefusal unbounded(strip, INFINITY);
    unbounded.set_threshold(strip.L);
    EXPECT_FALSE(
        QuickRefuses(unbounded, {1.0, 0.2}, {1.05, 0.35}, unit(D2{0.05, 0.15}), norm(D2{0.05, 0.15})));
}

// ---- The refusal of a whole run ----

using RunPoints = std::array<t_vect2, kRunLength + 1>;

// The chord the margin takes for the run's points, and their frame.
struct Run {
    RunChord chord;
    tv::SegmentBox frame;
};
Run MakeRun(const RunPoints& P) {
    D2 points[kRunLength + 1], directions[kRunLength];
    tv::SegmentBox u{1e300, 1e300, -1e300, -1e300};
    for (std::size_t k = 0; k <= kRunLength; ++k) {
        points[k] = d2(P[k]);
        u = {std::min(u.minX, points[k].x), std::min(u.minY, points[k].y), std::max(u.maxX, points[k].x),
             std::max(u.maxY, points[k].y)};
    }
    for (std::size_t k = 0; k < kRunLength; ++k) directions[k] = unit(points[k + 1] - points[k]);
    const double largest =
        std::max({std::fabs(u.minX), std::fabs(u.minY), std::fabs(u.maxX), std::fabs(u.maxY)});
    return {MakeRunChord(points, directions, kRunLength, largest), u};
}

struct RunVerdict {
    bool run;       // SlideRefusal::refuses_run
    bool segments;  // SlideRefusal::refuses, for every segment of the run
};

// Both on run P against edge e with the threshold given as a fraction of
// the edge's length.
RunVerdict JudgeRun(const Edge& e, const RunPoints& P, double thresholdFraction) {
    const SlideStrip strip = e.strip();
    const Run run = MakeRun(P);
    SlideRefusal refusal(strip, std::max(run.chord.largest, Largest({e.A, e.B})));
    refusal.set_threshold(thresholdFraction * strip.L);
    bool all = true;
    for (std::size_t k = 0; k < kRunLength; ++k) {
        const D2 cd = d2(P[k + 1]) - d2(P[k]);
        all = all && QuickRefuses(refusal, d2(P[k]), d2(P[k + 1]), unit(cd), norm(cd));
    }
    return {refusal.active() && refusal.refuses_run(RunsAt<double>(run.chord, run.frame)), all};
}

// A run of segments of length h r leaving (u0, v0) + delta (cos psi,
// sin psi) (in the edge's frame, in units of r but u0 from the threshold)
// along phi and turning by `turn` at each point: moving delta takes it
// across the refusal's boundary from one side of the strip or another.
struct RunPath {
    double u0, v0, psi, phi, turn, h;
};

RunPoints RunOnPath(const Edge& e, double threshold, const RunPath& f, double delta) {
    RunPoints P{};
    double u = threshold + f.u0 * e.r + delta * std::cos(f.psi), v = f.v0 * e.r + delta * std::sin(f.psi);
    double angle = f.phi;
    for (std::size_t k = 0; k <= kRunLength; ++k) {
        P[k] = f2(InFrame(e, u, v));
        u += f.h * e.r * std::cos(angle);
        v += f.h * e.r * std::sin(angle);
        angle += f.turn;
    }
    return P;
}

TEST(MitredRefusals, PassOverNoRunHoldingASegmentTheQuickRefusalKeepsAtTheRunsBoundary) {
    // Straight and bent runs, and runs whose middle bulges back towards the
    // disk (leaving backwards and turning forwards), leaving a point at
    // height v0 r, delta beyond the threshold.
    std::vector<double> angles = Angles();
    angles.insert(angles.end(), {2.0, -2.0});
    std::vector<RunPath> paths;
    for (const double phi : angles)
        for (const double height : {-0.4, -0.003, 0.002, 0.5, 2.3})
            for (const double turn : {0.0, 0.004, -0.05, 0.12, -0.12})
                for (const double h : {0.01, 0.15, 0.6}) paths.push_back({0.0, height, 0.0, phi, turn, h});
    std::int64_t samples = 0, passed = 0;
    for (const Edge& e : kEdges)
        for (const double thresholdFraction : {1.0, 0.6})
            for (const RunPath& f : paths) {
                const double threshold = thresholdFraction * norm(d2(e.B) - d2(e.A));
                const auto passes = [&](double delta) {
                    return JudgeRun(e, RunOnPath(e, threshold, f, delta), thresholdFraction).run;
                };
                // From before the threshold out to where the run is passed
                // over, if it is; then close in on where that starts.
                double inside = -2.0 * e.r, outside = e.r;
                while (!passes(outside) && outside < 1e4 * e.r) outside *= 4;
                if (!passes(outside)) continue;
                if (passes(inside)) {
                    ADD_FAILURE() << "a run passed over before the threshold";
                    continue;
                }
                for (int step = 0; step < 80; ++step) {
                    const double middle = 0.5 * (inside + outside);
                    (passes(middle) ? outside : inside) = middle;
                }
                const double grain = Grain(e);
                for (int k = -40; k <= 40; ++k) {
                    const RunPoints P = RunOnPath(e, threshold, f, outside + k * grain);
                    const RunVerdict v = JudgeRun(e, P, thresholdFraction);
                    ++samples;
                    passed += v.run;
                    EXPECT_TRUE(!v.run || v.segments)
                        << "edge (" << e.A[0] << ", " << e.A[1] << ") r " << e.r << " threshold "
                        << thresholdFraction << " height " << f.v0 << " phi " << f.phi << " turn " << f.turn
                        << " step " << f.h << " at " << k << ": from (" << P[0][0] << ", " << P[0][1] << ")";
                }
            }
    EXPECT_GT(samples, 20000);
    EXPECT_GT(passed, samples / 4);
}

TEST(MitredRefusals, PassOverTheRunsAheadOfTheDiskAndKeepTheOthers) {
    // Edge [0, 0.1] along x, margin 5 above it, as on a 32k-vertex outline.
    const Edge e = kEdges[0];
    const auto run = [](t_vect2 start, float dx, float dy, float ddy) {
        RunPoints P{};
        for (std::size_t k = 0; k <= kRunLength; ++k, dy += ddy)
            P[k] = start, start = {start[0] + dx, start[1] + dy};
        return P;
    };
    struct Case {
        const char* what;
        RunPoints P;
        bool passed;
    };
    RunPoints withoutLength = run({1.5f, -0.2f}, 0.1f, -0.002f, 0.0f);
    withoutLength[4] = withoutLength[3];
    const Case cases[] = {
        {"bending away below the edge's line", run({1.0f, -0.005f}, 0.1f, -0.001f, -0.0002f), true},
        {"rising gently into the hollow, beyond the disk", run({1.2f, 0.01f}, 0.1f, 0.002f, 0.001f), true},
        {"wholly above the disk's top", run({1.0f, 10.5f}, 0.1f, 0.01f, 0.0f), true},
        {"steep, ahead of the disk", run({6.0f, 0.0f}, 0.01f, 0.1f, 0.0f), true},
        {"its last points within the disk at the edge's end", run({0.3f, 0.0f}, 0.1f, 0.0f, 0.05f), false},
        {"starting before the edge's end", run({0.05f, -0.2f}, 0.1f, -0.01f, 0.0f), false},
        {"too close ahead for its slope", run({0.3f, -0.01f}, 0.1f, -0.01f, -0.002f), false},
        {"one segment parallel to the edge", run({1.0f, -0.2f}, 0.1f, -0.04f, 0.01f), false},
        {"one segment without length", withoutLength, false},
    };
    for (const Case& c : cases) {
        const RunVerdict v = JudgeRun(e, c.P, 1.0);
        EXPECT_EQ(c.passed, v.run) << c.what;
        EXPECT_TRUE(!v.run || v.segments) << c.what;
    }
}

// ---- In lanes and one at a time ----

// Bit t of `count` positions from 0 asked in lanes of Real's width, group
// by group: ask(t, n) gives the bits of the n positions from t.
template <class Real, class Ask>
std::uint32_t InLanes(std::int32_t count, Ask ask) {
    constexpr std::int32_t kWidth = tv::lanes::LaneTraits<Real>::kWidth;
    std::uint32_t mask = 0;
    for (std::int32_t t = 0; t < count; t += kWidth) mask |= ask(Real{}, t, std::min(kWidth, count - t)) << t;
    return mask;
}

// The bits one by one (`expected`) again in two lanes and in four. Built for
// any processor here; the margin's walks in lanes built for AVX2 are checked
// against the plain walk in polygon_2d_mitred_margin_oracle_test.cpp.
template <class Ask>
void ExpectSameInLanes(std::uint32_t expected, std::int32_t count, Ask ask, const std::string& what) {
    EXPECT_EQ(expected, InLanes<tv::lanes::TwoLanes>(count, ask)) << what << ", two lanes";
    EXPECT_EQ(expected, InLanes<tv::lanes::FourLanes>(count, ask)) << what << ", four lanes";
}

// The outline through the points, in the arrays the searches read.
struct Outline {
    std::vector<t_vect2> P;
    std::vector<D2> directions;
    std::vector<double> lengths;
    OutlineArrays arrays;

    explicit Outline(std::vector<t_vect2> p_P) : P(std::move(p_P)), directions(P.size()), lengths(P.size()) {
        MitredMarginWalk w{P};
        w.take_directions(directions, lengths);
        arrays.fill(P, directions, lengths);
    }
};

// The search's frame as the margin widens it.
tv::SegmentBox Frame(const SlideStrip& b) {
    return {b.minX - b.slack, b.minY - b.slack, b.maxX + b.slack, b.maxY + b.slack};
}

// Which of the segments j < count of the chain q the slide search refuses,
// checked against the one-segment tests: a segment is refused exactly when
// it is finite and lies beyond the frame or the quick refusal refuses it,
// and then the frame or the exact bound refuses it too; in lanes gives the
// same answer.
std::uint32_t CheckSlideSegments(const Edge& e, double thresholdFraction, const std::vector<t_vect2>& q,
                                 std::int32_t count, double largestAll) {
    const SlideStrip strip = e.strip();
    const double threshold = thresholdFraction * strip.L;
    SlideRefusal refusal(strip, largestAll);
    refusal.set_threshold(threshold);
    const tv::SegmentBox frame = Frame(strip);
    const Outline o(q);
    const SlideBounds bounds{strip, refusal, frame, o.arrays};
    std::uint32_t mask = 0;
    for (std::int32_t t = 0; t < count; ++t) mask |= SlideSegmentsRefused<double>(bounds, t, 1) << t;
    ExpectSameInLanes(
        mask, count,
        [&](auto lanes, std::int32_t t, std::int32_t n) {
            return SlideSegmentsRefused<decltype(lanes)>(bounds, t, n);
        },
        "segments");
    for (std::int32_t t = 0; t < count; ++t) {
        const bool refused = (mask >> t) & 1u;
        const std::size_t k = static_cast<std::size_t>(t);
        const D2 C = d2(q[k]), D = d2(q[(k + 1) % q.size()]), V = o.directions[k];
        const bool finite =
            std::isfinite(C.x) && std::isfinite(C.y) && std::isfinite(D.x) && std::isfinite(D.y);
        const bool beyond = std::max(C.x, D.x) < frame.minX || std::min(C.x, D.x) > frame.maxX ||
                            std::max(C.y, D.y) < frame.minY || std::min(C.y, D.y) > frame.maxY;
        const bool quick = finite && QuickRefuses(refusal, C, D, V, o.lengths[k]);
        EXPECT_EQ(refused, finite && (beyond || quick))
            << "segment " << t << ": [(" << C.x << ", " << C.y << "), (" << D.x << ", " << D.y << ")]";
        if (refused) {
            EXPECT_TRUE(beyond || BeyondThreshold(strip, C, D, V, o.lengths[k], threshold)) << t;
        }
    }
    return mask;
}

TEST(MitredRefusals, RefuseSegmentsInLanesAsOneByOneAtTheirBoundary) {
    std::int64_t samples = 0, refused = 0;
    const std::vector<Family> families = Families();
    for (const Edge& e : kEdges)
        for (const double thresholdFraction : {1.0, 0.6})
            for (const Family& f : families) {
                // Where the one-segment refusal starts.
                const Boundary b = RefusalBoundary(e, thresholdFraction, f);
                if (!b.found) continue;
                // Each sample in turn in each lane, the other lanes holding
                // the null segments at its ends and a step back to the edge.
                const double grain = Grain(e);
                for (int k = -12; k <= 12; ++k) {
                    const auto [C, D] = Member(e, thresholdFraction, f, b.at + k * grain);
                    const std::size_t t = static_cast<std::size_t>((k + 12) % 4);
                    std::vector<t_vect2> q(5, C);
                    for (std::size_t m = t + 1; m < 5; ++m) q[m] = D;
                    if (t == 3) q[0] = e.B;
                    const std::uint32_t mask =
                        CheckSlideSegments(e, thresholdFraction, q, 4, Largest({e.A, e.B, C, D}));
                    ++samples;
                    refused += (mask >> t) & 1u;
                }
            }
    // Both sides of the boundary are sampled.
    EXPECT_GT(samples, 5000);
    EXPECT_GT(refused, samples / 4);
    EXPECT_LT(refused, samples);
}

TEST(MitredRefusals, NeverRefuseSegmentsPastTheWindowOrTheOutlineOrNotFinite) {
    const Edge e = kEdges[0];
    // Segments within the search's frame that the disk covers only after
    // the threshold, whose tangent point lies beyond it too: refused by the
    // quick refusal, not by the frame. And segments far ahead, beyond the
    // frame.
    const auto chain = [&](double u0, double v0) {
        std::vector<t_vect2> q;
        for (int k = 0; k < 5; ++k) q.push_back(f2(InFrame(e, u0 + 0.4 * k, v0 + 0.04 * k)));
        return q;
    };
    const std::vector<t_vect2> near = chain(3.0, 0.5), far = chain(30.0, 15.0);
    const double largest = 1e3;
    struct Case {
        const char* what;
        bool far;            // the chain beyond the frame
        std::int32_t count;  // segments within the window and the outline
        std::int32_t nan;    // the point that is not a number, or -1
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"all four", false, 4, -1, 0b1111},
        {"all four beyond the frame", true, 4, -1, 0b1111},
        {"the window ends after three", false, 3, -1, 0b0111},
        {"the window ends after two", false, 2, -1, 0b0011},
        {"the window ends after one", true, 1, -1, 0b0001},
        {"the first point is not a number", false, 4, 0, 0b1110},
        {"the middle point is not a number", true, 4, 2, 0b1001},
        {"the last point is not a number", false, 4, 4, 0b0111},
        {"not a number past the window's end", false, 2, 3, 0b0011},
    };
    for (const Case& c : cases) {
        std::vector<t_vect2> q = c.far ? far : near;
        if (c.nan >= 0) q[static_cast<std::size_t>(c.nan)][1] = NAN;
        EXPECT_EQ(CheckSlideSegments(e, 0.6, q, c.count, largest), c.expected) << c.what;
    }
    // An outline of two points: its first segment, the last one back, and
    // the zeros the arrays hold past it; then with an infinite coordinate.
    std::vector<t_vect2> q = {near[0], near[1]};
    EXPECT_EQ(CheckSlideSegments(e, 0.6, q, 1, largest), 0b0001u);
    q[1][0] = INFINITY;
    EXPECT_EQ(CheckSlideSegments(e, 0.6, q, 2, largest), 0u);
}

// Four runs (a run not finite where `finite` is clear) laid out as the
// margin lays them out, refused one by one and in lanes, checked
// against the one-run tests: its frame beyond the search's, the strip's
// test, the quick refusal. Returns the mask.
std::uint32_t CheckSlideRuns(const Edge& e, double threshold, const std::array<RunPoints, 4>& runs,
                             std::uint32_t finite) {
    const SlideStrip strip = e.strip();
    OutlineArrays arrays;
    arrays.prepare_runs(4);
    std::array<Run, 4> made{};
    double largestAll = Largest({e.A, e.B});
    for (std::size_t m = 0; m < 4; ++m) {
        made[m] = MakeRun(runs[m]);
        largestAll = std::max(largestAll, made[m].chord.largest);
        arrays.set_run(static_cast<std::int32_t>(m), made[m].frame,
                       (finite >> m) & 1u ? &made[m].chord : nullptr);
    }
    SlideRefusal refusal(strip, largestAll);
    refusal.set_threshold(threshold);
    const tv::SegmentBox frame = Frame(strip);
    const SlideBounds bounds{strip, refusal, frame, arrays};
    std::uint32_t mask = 0;
    for (std::int32_t m = 0; m < 4; ++m) mask |= SlideRunsRefused<double>(bounds, m) << m;
    ExpectSameInLanes(
        mask, 4,
        [&](auto lanes, std::int32_t t, std::int32_t) {
            return SlideRunsRefused<decltype(lanes)>(bounds, t);
        },
        "runs");
    for (std::size_t m = 0; m < 4; ++m) {
        const tv::SegmentBox& u = made[m].frame;
        const bool beyond =
            u.maxX < frame.minX || u.minX > frame.maxX || u.maxY < frame.minY || u.minY > frame.maxY;
        const RunsAt<double> run(made[m].chord, u);
        const bool expected =
            ((finite >> m) & 1u) && (beyond || (strip.hasFrame && RunMissesStrip(strip, run)) ||
                                     (refusal.active() && refusal.refuses_run(run)));
        EXPECT_EQ(((mask >> m) & 1u) != 0, expected)
            << "run " << m << " from (" << runs[m][0][0] << ", " << runs[m][0][1] << ")";
    }
    return mask;
}

TEST(MitredRefusals, RefuseRunsInLanesAsOneByOneAtTheirBoundary) {
    // Across the threshold ahead of the disk, over the strip's top, under
    // the edge's line, back before the slide's start; straight and bent.
    std::vector<RunPath> paths;
    for (const double phi : {0.0, 0.3, -0.3, 1.2, -1.2, 2.6, 3.0})
        for (const double turn : {0.0, 0.05, -0.12})
            for (const double h : {0.01, 0.3}) {
                paths.push_back({0.0, 0.4, 0.0, phi, turn, h});
                paths.push_back({0.0, -0.01, 0.0, phi, turn, h});
                paths.push_back({-0.5, 1.0, tv::geom::kPi / 2, phi, turn, h});
                paths.push_back({-0.5, 1.0, -tv::geom::kPi / 2, phi, turn, h});
                paths.push_back({-0.5, 1.0, tv::geom::kPi, phi, turn, h});
                paths.push_back({0.5, 1.0, 0.7, phi, turn, h});
            }
    std::int64_t samples = 0, refused = 0;
    for (const Edge& e : kEdges)
        for (const double thresholdFraction : {1.0, 0.6}) {
            const double threshold = thresholdFraction * norm(d2(e.B) - d2(e.A));
            for (const RunPath& f : paths) {
                const auto passes = [&](double delta) {
                    const RunPoints P = RunOnPath(e, threshold, f, delta);
                    return (CheckSlideRuns(e, threshold, {P, P, P, P}, 0b1111) & 1u) != 0;
                };
                // From the near side out to where the run is refused, if it
                // is; then close in on where that starts.
                double inside = 0.0, outside = e.r;
                if (passes(inside)) continue;
                while (!passes(outside) && outside < 1e4 * e.r) outside *= 4;
                if (!passes(outside)) continue;
                for (int step = 0; step < 60; ++step) {
                    const double middle = 0.5 * (inside + outside);
                    (passes(middle) ? outside : inside) = middle;
                }
                // Four neighbouring samples at a time, one of them not
                // finite in turn.
                const double grain = Grain(e);
                for (int k = -16; k < 16; k += 4) {
                    std::array<RunPoints, 4> runs{};
                    for (std::size_t m = 0; m < 4; ++m)
                        runs[m] = RunOnPath(e, threshold, f, outside + (k + static_cast<int>(m)) * grain);
                    const std::uint32_t finite = 0b1111u & ~(1u << ((k + 16) / 4 % 5));
                    const std::uint32_t mask = CheckSlideRuns(e, threshold, runs, finite);
                    samples += std::popcount(finite);
                    refused += std::popcount(mask);
                }
            }
        }
    // Both sides of the boundaries are sampled.
    EXPECT_GT(samples, 5000);
    EXPECT_GT(refused, samples / 4);
    EXPECT_LT(refused, samples);
}

TEST(MitredRefusals, RefuseRunsWithoutAUsableFrameByTheirFramesAlone) {
    // An edge without length: neither the strip's test nor the quick
    // refusal refuses anything; runs beyond the search's frame still are.
    const Edge e{{2.0f, 1.0f}, {2.0f, 1.0f}, true, 5.0, 0.0};
    RunPoints P{}, Q{};
    for (std::size_t k = 0; k <= kRunLength; ++k) {
        P[k] = {40.0f + 0.1f * static_cast<float>(k), 1.0f};
        Q[k] = {2.0f + 0.001f * static_cast<float>(k), 1.0f + 0.001f * static_cast<float>(k)};
    }
    EXPECT_EQ(CheckSlideRuns(e, 0.0, {P, Q, P, Q}, 0b1111), 0b0101u);
    EXPECT_EQ(CheckSlideRuns(e, 0.0, {P, Q, P, Q}, 0b0011), 0b0001u);
}

// ---- The roll's bounds ----

// Rolls about a vertex of random outlines and random segments about them:
// the segments and runs the roll's bounds refuse, one by one and four at a
// time, are the same, and the roll's contact test takes no contact on any
// segment they refuse.
TEST(MitredRefusals, RollBoundsRefuseNoSegmentTheRollsContactTestTakes) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unitRange(-1.0, 1.0);
    std::int64_t samples = 0, refused = 0, contacts = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // A vertex T1 with its edges, a radius, the margin's side; at a
        // thousand units out for some.
        const double offset = trial % 3 == 0 ? 1000.0 : 0.0;
        const double r = 0.05 + std::fabs(unitRange(random));
        const auto point = [&](double scale) {
            return t_vect2{static_cast<float>(offset + scale * unitRange(random)),
                           static_cast<float>(offset + scale * unitRange(random))};
        };
        const t_vect2 T1 = point(0.5), T0 = point(2.0), T2 = point(2.0);
        if (IsShortVector(d2(T1) - d2(T0)) || IsShortVector(d2(T2) - d2(T1))) continue;
        const RollArc arc(T0, T1, T2, unit(d2(T1) - d2(T0)), unit(d2(T2) - d2(T1)), r, trial % 2 == 0);
        if (!arc.turnsTowardsMargin) continue;
        // A chain of 40 short segments wandering about the vertex, from near
        // it or a little farther.
        std::vector<t_vect2> q;
        D2 at = d2(T1) + D2{unitRange(random), unitRange(random)} * (r * (1.0 + 2.0 * (trial % 4)));
        for (int k = 0; k < 41; ++k) {
            q.push_back(f2(at));
            at = at + D2{unitRange(random), unitRange(random)} * (0.4 * r);
        }
        const Outline o(q);
        const double reach =
            2 * r + 1e-5 * (r + std::max<double>({o.arrays.largest, std::fabs(T1[0]), std::fabs(T1[1])})) +
            1e-5 + 1e-6;
        const tv::SegmentBox frame{T1[0] - reach, T1[1] - reach, T1[0] + reach, T1[1] + reach};
        const RollBounds bounds{arc, frame, true, o.arrays};
        for (std::int32_t j = 0; j < 40; j += 4) {
            std::uint32_t mask = 0;
            for (std::int32_t t = 0; t < 4; ++t) mask |= RollSegmentsRefused<double>(bounds, j + t, 1) << t;
            ExpectSameInLanes(
                mask, 4,
                [&](auto lanes, std::int32_t t, std::int32_t n) {
                    return RollSegmentsRefused<decltype(lanes)>(bounds, j + t, n);
                },
                "trial " + std::to_string(trial) + " segments");
            for (std::int32_t t = 0; t < 4; ++t) {
                const t_vect2 C = q[static_cast<std::size_t>(j + t)],
                              D = q[static_cast<std::size_t>(j + t + 1)];
                const bool out = ((mask >> t) & 1u) != 0 ||
                                 (arc.bounded && FarFromRollArc(arc, d2(C), d2(D))) ||
                                 BeyondRollDisk(arc, C, D);
                const Contact k = contact_arrondi_sommet(arc, C, D);
                ++samples;
                refused += out;
                contacts += k.found;
                EXPECT_FALSE(out && k.found) << "trial " << trial << " segment " << j + t;
            }
        }
        for (std::int32_t m = 0; m < o.arrays.runs; m += 4) {
            std::uint32_t mask = 0;
            for (std::int32_t t = 0; t < 4; ++t) mask |= RollRunsRefused<double>(bounds, m + t) << t;
            ExpectSameInLanes(
                mask, 4,
                [&](auto lanes, std::int32_t t, std::int32_t) {
                    return RollRunsRefused<decltype(lanes)>(bounds, m + t);
                },
                "trial " + std::to_string(trial) + " runs");
            // A refused run holds only refused segments.
            for (std::int32_t t = 0; t < 4 && m + t < o.arrays.runs; ++t) {
                if (((mask >> t) & 1u) == 0) continue;
                for (std::int32_t j = (m + t) * kRunLength; j < (m + t + 1) * kRunLength; ++j) {
                    EXPECT_NE(RollSegmentsRefused<double>(bounds, j, 1), 0u)
                        << "trial " << trial << " run " << m + t;
                }
            }
        }
    }
    EXPECT_GT(samples, 5000);
    EXPECT_GT(refused, samples / 4);
    EXPECT_GT(contacts, 100);
}

}  // namespace
