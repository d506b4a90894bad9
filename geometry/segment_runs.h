#pragma once
// SegmentRuns: a binary hierarchy over the runs of consecutive segments of a
// polyline, for searches that go along it. Node k (from 1) covers the runs of
// its children 2k and 2k + 1; the leaves, leaves() + j, are the segments
// [p_j, p_j+1] themselves and are not stored (a segment's frame is read from
// its end points). Each node keeps the frame of its run, whether its points
// are all finite, and a bound on the gap of its points from the chord joining
// the run's ends, with which a search passes over a nearly straight run
// whole.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/value_types.h"

namespace tv {

class SegmentRuns {
public:
    // Frames in single precision, as the points are: their unions are exact.
    struct Frame {
        float minX, minY, maxX, maxY;
    };

    // Builds the hierarchy over the segments of the points, which it reads
    // until the next build; the storage of an earlier build is reused.
    void build(const std::vector<t_vect2>& points);
    // Hands the storage back.
    void release();

    std::int32_t segments() const { return f_segments; }
    // The first leaf: a power of two, at least the number of segments.
    std::int32_t leaves() const { return f_leaves; }

    // Node k, from 1 to leaves() - 1. A node past the last segment has an
    // empty frame (min above max).
    const Frame& frame(std::size_t k) const { return f_frames[k]; }
    bool finite(std::size_t k) const { return f_finite[k] != 0; }
    // A bound on the distance of the points of node k's run from its chord,
    // widened for rounding; not a number when a point is not finite or the
    // run reaches past the last segment.
    double chordGap(std::size_t k) const { return f_gaps[k]; }

    Frame segmentFrame(std::int32_t j) const {
        const t_vect2 &c = (*f_points)[static_cast<std::size_t>(j)],
                      &d = (*f_points)[static_cast<std::size_t>(j) + 1];
        return {std::min(c[0], d[0]), std::min(c[1], d[1]), std::max(c[0], d[0]), std::max(c[1], d[1])};
    }
    static bool isFinite(const Frame& f) {
        return std::isfinite(f.minX) && std::isfinite(f.minY) && std::isfinite(f.maxX) &&
               std::isfinite(f.maxY);
    }

    // The largest coordinate of the finite segments, and a bound on their
    // lengths (|dx| + |dy|).
    double largestCoordinate() const { return f_largest; }
    double longestSegment() const { return f_longest; }

private:
    const std::vector<t_vect2>* f_points = nullptr;
    std::int32_t f_segments = 0, f_leaves = 1;
    std::vector<Frame> f_frames;
    std::vector<char> f_finite;
    std::vector<double> f_gaps;
    double f_largest = 0.0, f_longest = 0.0;
};

}  // namespace tv
