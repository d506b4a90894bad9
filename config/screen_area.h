#pragma once
// Monitors as the configuration sees them: rectangles in screen pixels. The
// windows fill the list from the screen list; the configuration itself stays
// free of any window system.

#include <vector>

namespace tv {

// A rectangle in screen pixels, right and bottom exclusive.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// One monitor: its full bounds and its work area (the bounds without the
// task bars).
struct MonitorArea {
    ScreenRect bounds;
    ScreenRect workArea;

    // A monitor whose work area is its whole surface.
    static MonitorArea Whole(ScreenRect r) { return {r, r}; }
};

// The monitor nearest to a point: the first one whose bounds hold it, else
// the one at the smallest distance (the first of equals); nullptr when the
// list is empty.
const MonitorArea* NearestMonitor(const std::vector<MonitorArea>& monitors, int x, int y);

}  // namespace tv
