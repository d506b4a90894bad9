#pragma once
// What the mitred and the rounded margins of t_polygone_2d share: the
// contact a search finds, the quick refusal of a segment far from the disk,
// and small tests on angles, points and frames. For those two files only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/vector_geometry.h"
#include "geometry/polygon_2d_math.h"
#include "geometry/segment_grid.h"

namespace tv::margins {

using tv::poly2d::D2;

inline constexpr double kPi = 3.14159265358979323846;

inline bool IsFiniteBox(const tv::SegmentBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) && std::isfinite(b.maxY);
}

// The grid of count segments, segment j running from start(j) to end(j),
// over the frames of the finite ones. The segments whose frame is not
// finite are appended to pv_nonFinite (the grid leaves them out), and
// pv_largest grows to the largest coordinate of a finite frame.
template <class Start, class End>
std::unique_ptr<tv::SegmentGrid> GridOfSegments(std::int32_t count, Start start, End end,
                                                std::vector<std::int32_t>& pv_nonFinite, double& pv_largest) {
    std::vector<tv::SegmentBox> boxes(static_cast<std::size_t>(count));
    tv::SegmentBox all{1e300, 1e300, -1e300, -1e300};
    for (std::int32_t j = 0; j < count; ++j) {
        const t_vect2 &c = start(j), &f = end(j);
        tv::SegmentBox& b = boxes[static_cast<std::size_t>(j)];
        b = {std::min<double>(c[0], f[0]), std::min<double>(c[1], f[1]), std::max<double>(c[0], f[0]),
             std::max<double>(c[1], f[1])};
        if (!IsFiniteBox(b)) {
            pv_nonFinite.push_back(j);
            continue;
        }
        all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
               std::max(all.maxY, b.maxY)};
        pv_largest = std::max(
            {pv_largest, std::fabs(b.minX), std::fabs(b.minY), std::fabs(b.maxX), std::fabs(b.maxY)});
    }
    return std::make_unique<tv::SegmentGrid>(boxes, all);
}

// The signed angle from a to b, as angle_signe_2d gives it for the stored points.
inline double SignedAngle(const D2& a, const D2& b) {
    return angle_signe_2d(tv::poly2d::f2(a), tv::poly2d::f2(b));
}

// A contact of the disk found by a search along the current edge.
struct Contact {
    bool found = false;
    double travel = 0.0;    // travel along the current edge from its start
    double position = 0.0;  // distance from C to the contact foot on CD
    int kind = 0;           // contact_marge_segment2: 1 side, 2 at C, 3 at D
};

// True when the segment [A, B] lies wholly beyond the disk of centre M and
// radius `radius` along an axis, by more than rounding: then
// segment_coupe_cercle_2d(M, A, B, radius, ...) is false.
inline bool FarFromDisk(const t_vect2& M, float radius, const t_vect2& A, const t_vect2& B) {
    const double G = std::max<double>({std::fabs(M[0]), std::fabs(M[1]), std::fabs(A[0]), std::fabs(A[1]),
                                       std::fabs(B[0]), std::fabs(B[1])});
    const double e = radius + 1e-5 * G + 1e-6;
    return std::min(A[0], B[0]) > M[0] + e || std::max(A[0], B[0]) < M[0] - e ||
           std::min(A[1], B[1]) > M[1] + e || std::max(A[1], B[1]) < M[1] - e;
}

}  // namespace tv::margins
