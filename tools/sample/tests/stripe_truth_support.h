#pragma once
// Walks and distances along a sample stripe's projected truth, for the tests
// that compare picked or tracked points with it.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/value_types.h"
#include "tools/sample/sample_scene.h"

namespace tv::sample {

// The point of the projected stripe about `pixels` further along it than
// sample i (backwards when negative).
inline Point2 Along(const StripeTruth& t, std::size_t i, double pixels) {
    double walked = 0.0;
    std::size_t k = i;
    const int step = pixels < 0 ? -1 : 1;
    while (walked < std::fabs(pixels)) {
        const std::size_t next = static_cast<std::size_t>(static_cast<long>(k) + step);
        if (next >= t.projected.size()) break;
        walked += std::hypot(t.projected[next].x - t.projected[k].x, t.projected[next].y - t.projected[k].y);
        k = next;
    }
    return t.projected[k];
}

// Distance from p to the projected stripe.
inline double DistanceToStripe(const StripeTruth& t, const t_vect2& p) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < t.projected.size(); ++i) {
        const Point2 a = t.projected[i], b = t.projected[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        double u = l2 > 0 ? ((p[0] - a.x) * dx + (p[1] - a.y) * dy) / l2 : 0.0;
        u = std::clamp(u, 0.0, 1.0);
        best = std::min(best, std::hypot(p[0] - (a.x + u * dx), p[1] - (a.y + u * dy)));
    }
    return best;
}

}  // namespace tv::sample
