#include "geometry/segment_runs.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

constexpr float kInfini = std::numeric_limits<float>::infinity();
constexpr SegmentRuns::Frame kVide{kInfini, kInfini, -kInfini, -kInfini};

// Squared distance from x to the segment [p, q].
double distance_carree(const t_vect2& x, const t_vect2& p, const t_vect2& q) {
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
    const std::size_t feuilles = static_cast<std::size_t>(f_leaves);
    f_frames.resize(feuilles);
    f_finite.resize(feuilles);
    f_gaps.assign(feuilles, std::numeric_limits<double>::quiet_NaN());

    // Frames and finiteness of the runs of two segments, each segment's
    // frame read once, with the largest coordinate and the longest segment
    // (kept in locals, each frame's own maximum taken first: the running
    // maxima then wait on one comparison per segment, not five).
    double largest = 0.0, longest = 0.0;
    const auto mesurer = [&](const Frame& b) {
        if (!isFinite(b)) return;
        const float m = std::max(std::max(std::fabs(b.minX), std::fabs(b.minY)),
                                 std::max(std::fabs(b.maxX), std::fabs(b.maxY)));
        largest = std::max(largest, double(m));
        longest = std::max(longest, (double(b.maxX) - b.minX) + (double(b.maxY) - b.minY));
    };
    if (feuilles == 1 && f_segments == 1) mesurer(segmentFrame(0));
    for (std::size_t k = feuilles / 2; k >= 1 && k < feuilles; ++k) {
        const std::int32_t j = static_cast<std::int32_t>(2 * k - feuilles);
        Frame g = kVide, h = kVide;
        bool gFini = true, hFini = true;
        if (j < f_segments) g = segmentFrame(j), gFini = isFinite(g), mesurer(g);
        if (j + 1 < f_segments) h = segmentFrame(j + 1), hFini = isFinite(h), mesurer(h);
        f_frames[k] = {std::min(g.minX, h.minX), std::min(g.minY, h.minY), std::max(g.maxX, h.maxX),
                       std::max(g.maxY, h.maxY)};
        f_finite[k] = gFini && hFini;
    }
    f_largest = largest;
    f_longest = longest;

    // The longer runs, from the deepest up.
    for (std::size_t k = feuilles / 2 - 1; k >= 1 && k < feuilles; --k) {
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
    const double elargi = 1e-12 * f_largest;
    // Each level's nodes whose runs end at the last segment or before, with
    // no branch on the data (a jagged outline's midpoints fall on either
    // side of the chord's ends at random): a node keeps not a number unless
    // its run is finite, its children's gaps are numbers and its own is
    // finite.
    constexpr double kPasUnNombre = std::numeric_limits<double>::quiet_NaN();
    for (std::int32_t taille = 2, premier = f_leaves / 2; premier >= 1; taille *= 2, premier /= 2) {
        // The last node k with k * taille - f_leaves + taille <= f_segments.
        const std::int32_t dernier = std::min(2 * premier - 1, (f_segments + f_leaves) / taille - 1);
        for (std::int32_t k = premier; k <= dernier; ++k) {
            const std::int32_t debut = k * taille - f_leaves, fin = debut + taille;
            const std::size_t noeud = static_cast<std::size_t>(k);
            const double g = taille == 2 ? 0.0 : f_gaps[2 * noeud],
                         h = taille == 2 ? 0.0 : f_gaps[2 * noeud + 1];
            const double milieu = std::sqrt(distance_carree(
                points[static_cast<std::size_t>(debut + taille / 2)], points[static_cast<std::size_t>(debut)],
                points[static_cast<std::size_t>(fin)]));
            const double ecart = (std::max(g, h) + milieu) * (1.0 + 1e-9) + elargi;
            const bool garde =
                (f_finite[noeud] != 0) & !std::isnan(g) & !std::isnan(h) & std::isfinite(ecart);
            f_gaps[noeud] = garde ? ecart : kPasUnNombre;
        }
    }
}

void SegmentRuns::release() {
    *this = SegmentRuns();
}

}  // namespace tv
