#include "config/screen_area.h"

#include <cstdint>
#include <limits>

namespace tv {

namespace {

// Squared distance from a point to a rectangle (0 inside), in 64 bits so
// that far-away stored coordinates cannot overflow.
std::int64_t DistanceSquared(const ScreenRect& r, int x, int y) {
    auto axis = [](std::int64_t v, std::int64_t lo, std::int64_t hi) -> std::int64_t {
        if (v < lo) return lo - v;
        if (v >= hi) return v - (hi - 1);
        return 0;
    };
    const std::int64_t dx = axis(x, r.left, r.right);
    const std::int64_t dy = axis(y, r.top, r.bottom);
    return dx * dx + dy * dy;
}

}  // namespace

const MonitorArea* NearestMonitor(const std::vector<MonitorArea>& monitors, int x, int y) {
    const MonitorArea* best = nullptr;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const MonitorArea& m : monitors) {
        const std::int64_t d = DistanceSquared(m.bounds, x, y);
        if (d < bestDistance) {
            best = &m;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace tv
