#include "geometry/segment_runs.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

constexpr float kInfinite = std::numeric_limits<float>::infinity();
constexpr SegmentRuns::Frame kEmpty{kInfinite, kInfinite, -kInfinite, -kInfinite};

// Squared distance from x to the segment [p, q].
double squared_distance(const t_vect2& x, const t_vect2& p, const t_vect2& q) {
    const double px = p[0], py = p[1], dx = double(q[0]) - px, dy = double(q[1]) - py;
    const double l2 = dx * dx + dy * dy;
    const double t = l2 > 0.0 ? std::clamp(((x[0] - px) * dx + (x[1] - py) * dy) / l2, 0.0, 1.0) : 0.0;
    const double ex = x[0] - (px + dx * t), ey = x[1] - (py + dy * t);
    return ex * ex + ey * ey;
}

}  // namespace

void SegmentRuns::build(const std::vector<t_vect2>& points) {
    f_points = &points;
    f_segments = points.size() < 2 ? 0 : static_cast<std::int32_t>(points.size()) - 1;
    f_leaves = 1;
    while (f_leaves < f_segments) f_leaves *= 2;
    const std::size_t leaves = static_cast<std::size_t>(f_leaves);
    f_frames.resize(leaves);
    f_finite.resize(leaves);
    f_gaps.assign(leaves, std::numeric_limits<double>::quiet_NaN());

    // Frames and finiteness of the runs of two segments, each segment's
    // frame read once, with the largest coordinate and the longest segment
    // (kept in locals, each frame's own maximum taken first: the running
    // maxima then wait on one comparison per segment, not five).
    double largest = 0.0, longest = 0.0;
    const auto measure = [&](const Frame& b) {
        if (!isFinite(b)) return;
        const float m = std::max(std::max(std::fabs(b.minX), std::fabs(b.minY)),
                                 std::max(std::fabs(b.maxX), std::fabs(b.maxY)));
        largest = std::max(largest, double(m));
        longest = std::max(longest, (double(b.maxX) - b.minX) + (double(b.maxY) - b.minY));
    };
    if (leaves == 1 && f_segments == 1) measure(segmentFrame(0));
    for (std::size_t k = leaves / 2; k >= 1 && k < leaves; ++k) {
        const std::int32_t j = static_cast<std::int32_t>(2 * k - leaves);
        Frame g = kEmpty, h = kEmpty;
        bool gFinite = true, hFinite = true;
        if (j < f_segments) g = segmentFrame(j), gFinite = isFinite(g), measure(g);
        if (j + 1 < f_segments) h = segmentFrame(j + 1), hFinite = isFinite(h), measure(h);
        f_frames[k] = {std::min(g.minX, h.minX), std::min(g.minY, h.minY), std::max(g.maxX, h.maxX),
                       std::max(g.maxY, h.maxY)};
        f_finite[k] = gFinite && hFinite;
    }
    f_largest = largest;
    f_longest = longest;

    // The longer runs, from the deepest up.
    for (std::size_t k = leaves / 2 - 1; k >= 1 && k < leaves; --k) {
        const Frame &g = f_frames[2 * k], &h = f_frames[2 * k + 1];
        f_frames[k] = {std::min(g.minX, h.minX), std::min(g.minY, h.minY), std::max(g.maxX, h.maxX),
                       std::max(g.maxY, h.maxY)};
        f_finite[k] = f_finite[2 * k] && f_finite[2 * k + 1];
    }

    // Chord gaps, level by level from the runs of two segments up: a point
    // lies within its child's gap of the child's chord, whose points lie
    // within the larger distance of its two ends from the node's chord (the
    // distance to a segment is convex); the children of a run of two
    // segments are the segments, which lie on their chords. The widening
    // covers the rounding of the distances at the largest coordinate.
    const double widened = 1e-12 * f_largest;
    // Each level's nodes whose runs end at the last segment or before, with
    // no branch on the data (a jagged outline's midpoints fall on either
    // side of the chord's ends at random): a node keeps not a number unless
    // its run is finite, its children's gaps are numbers and its own is
    // finite.
    constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
    for (std::int32_t span = 2, first = f_leaves / 2; first >= 1; span *= 2, first /= 2) {
        // The last node k with k * span - f_leaves + span <= f_segments.
        const std::int32_t last = std::min(2 * first - 1, (f_segments + f_leaves) / span - 1);
        for (std::int32_t k = first; k <= last; ++k) {
            const std::int32_t from = k * span - f_leaves, end = from + span;
            const std::size_t node = static_cast<std::size_t>(k);
            const double g = span == 2 ? 0.0 : f_gaps[2 * node], h = span == 2 ? 0.0 : f_gaps[2 * node + 1];
            const double middle = std::sqrt(squared_distance(
                points[static_cast<std::size_t>(from + span / 2)], points[static_cast<std::size_t>(from)],
                points[static_cast<std::size_t>(end)]));
            const double gap = (std::max(g, h) + middle) * (1.0 + 1e-9) + widened;
            const bool kept = (f_finite[node] != 0) & !std::isnan(g) & !std::isnan(h) & std::isfinite(gap);
            f_gaps[node] = kept ? gap : kNotANumber;
        }
    }
}

void SegmentRuns::release() {
    *this = SegmentRuns();
}

}  // namespace tv
