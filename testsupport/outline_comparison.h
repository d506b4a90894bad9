#pragma once
// Exact comparison of two outlines in tests, telling which points moved.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "geometry/polygon_2d.h"

namespace tv::test {

// Whether the coordinates have the same bits; any two values that are not a
// number count as the same (their signs and payloads follow the order in
// which the compiler takes the operands).
inline bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

// Success when both outlines hold the same points bit for bit (SameBits);
// otherwise the point counts and the first points that differ, both ways.
inline testing::AssertionResult SamePoints(const t_polygone_2d& expected, const t_polygone_2d& actual) {
    const std::int32_t common = std::min(expected.Count(), actual.Count());
    std::int32_t first = 0;
    while (first < common && SameBits(expected[first][0], actual[first][0]) &&
           SameBits(expected[first][1], actual[first][1]))
        ++first;
    if (first == common && expected.Count() == actual.Count()) return testing::AssertionSuccess();
    std::ostringstream text;
    text << expected.Count() << " points expected, " << actual.Count() << " found; from point " << first
         << ":" << std::hexfloat;
    for (std::int32_t i = first; i < std::max(expected.Count(), actual.Count()) && i < first + 6; ++i) {
        text << "\n  " << i << ": expected ";
        if (i < expected.Count()) text << "(" << expected[i][0] << ", " << expected[i][1] << ")";
        text << " found ";
        if (i < actual.Count()) text << "(" << actual[i][0] << ", " << actual[i][1] << ")";
    }
    return testing::AssertionFailure() << text.str();
}

}  // namespace tv::test
