#pragma once
// The storage rules, searches and text shared by the planar and spatial
// point lists (t_liste_vect2, t_liste_vect3), written once over a point of
// N single-precision coordinates.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/list_text_output.h"

namespace tv {

template <std::size_t N>
using PointN = std::array<float, N>;

// Squared distance, each difference taken in double.
template <std::size_t N>
double PointDistanceSquared(const PointN<N>& a, const PointN<N>& b) {
    double s = 0.0;
    for (std::size_t c = 0; c < N; ++c) {
        const double d = static_cast<double>(a[c]) - b[c];
        s += d * d;
    }
    return s;
}

// Overwrites the point at an index inside the list; an index at or past the
// end appends. A negative index raises EListError.
template <typename P>
void SetOrAppendPoint(std::vector<P>& points, std::int32_t index, const P& value) {
    if (index < 0) throw EListError::OutOfBounds(index);
    if (static_cast<std::size_t>(index) >= points.size())
        points.push_back(value);
    else
        points[static_cast<std::size_t>(index)] = value;
}

// Inserts before an index; an index at or past the end appends. A negative
// index raises EListError.
template <typename P>
void InsertOrAppendPoint(std::vector<P>& points, std::int32_t index, const P& value) {
    if (index < 0) throw EListError::OutOfBounds(index);
    if (static_cast<std::size_t>(index) >= points.size())
        points.push_back(value);
    else
        points.insert(points.begin() + index, value);
}

// Stable sort on one coordinate, rising or falling.
template <std::size_t N>
void SortPointsByCoordinate(std::vector<PointN<N>>& points, std::size_t coord, bool ascending) {
    if (ascending)
        std::stable_sort(points.begin(), points.end(),
                         [coord](const PointN<N>& a, const PointN<N>& b) { return a[coord] < b[coord]; });
    else
        std::stable_sort(points.begin(), points.end(),
                         [coord](const PointN<N>& a, const PointN<N>& b) { return a[coord] > b[coord]; });
}

// Index of the point nearest `point`, ties to the lowest index; -1 when
// empty. Without `compareLast` the last point takes no part (a closed
// polygon repeats its first point there), and a one-point list gives 0.
template <std::size_t N>
std::int32_t NearestPointIndex(const std::vector<PointN<N>>& points, const PointN<N>& point,
                               bool compareLast) {
    if (points.empty()) return -1;
    const std::int32_t count = static_cast<std::int32_t>(points.size());
    const std::int32_t last = compareLast ? count - 1 : count - 2;
    std::int32_t result = 0;
    double best = 1e20;
    if (last >= 0) {
        result = last;
        best = PointDistanceSquared(points[static_cast<std::size_t>(last)], point);
    }
    for (std::int32_t i = last - 1; i >= 0; --i) {
        const double d = PointDistanceSquared(points[static_cast<std::size_t>(i)], point);
        if (d <= best) {
            best = d;
            result = i;
        }
    }
    return result;
}

// Index of the point whose coordinate `coord` is nearest `target`, ties to
// the lowest index; -1 when empty.
template <std::size_t N>
std::int32_t NearestCoordinateIndex(const std::vector<PointN<N>>& points, std::size_t coord, float target) {
    std::int32_t result = -1;
    double best = 1e20;
    for (std::int32_t i = static_cast<std::int32_t>(points.size()) - 1; i >= 0; --i) {
        const double d = std::fabs(static_cast<double>(points[static_cast<std::size_t>(i)][coord]) - target);
        if (d <= best) {
            best = d;
            result = i;
        }
    }
    return result;
}

// The middle point of an odd count, the midpoint of the two middle points of
// an even one, `zero` when empty.
template <typename P, typename Midpoint>
P MiddlePoint(const std::vector<P>& points, const P& zero, Midpoint midpoint) {
    const std::size_t n = points.size();
    if (n == 0) return zero;
    if (n % 2 == 1) return points[(n - 1) / 2];
    return midpoint(points[n / 2 - 1], points[n / 2]);
}

// "(x;y...)" per point with 6 decimals, separated by ";", each prefixed by
// "<index>:" when `withId`.
template <std::size_t N>
std::string PointsText(const std::vector<PointN<N>>& points, bool withId) {
    std::string s;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) s += ';';
        if (withId) {
            s += std::to_string(i);
            s += ':';
        }
        s += '(';
        for (std::size_t c = 0; c < N; ++c) {
            if (c > 0) s += ';';
            s += FormatFixed(points[i][c], 6);
        }
        s += ')';
    }
    return s;
}

// Replaces a file with the lines, each ended by CR LF.
inline void SaveLinesToFile(const std::string& filename, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l;
        text += "\r\n";
    }
    ReplaceFileWith(filename, text);
}

}  // namespace tv
