#include "foundation/window_placement.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, KeepsTheWindowInsideTheWorkAreaWithFourPixelTolerance) {
    const tv::WorkArea area{0, 0, 1920, 1040};
    struct Case {
        int top, left, height, width;
        int wantTop, wantLeft;
    };
    const Case cases[] = {
        {100, 100, 300, 400, 100, 100},            // inside: unchanged
        {1040 - 100 + 2, 10, 100, 200, 942, 10},   // 2 px past the bottom: within tolerance
        {1040 - 100 + 4, 10, 100, 200, 944, 10},   // exactly at the tolerance
        {1040 - 100 + 10, 10, 100, 200, 944, 10},  // 10 px past: back to bottom + 4
        {-3, 10, 100, 200, -3, 10},                // above the top within tolerance
        {-50, 10, 100, 200, -4, 10},               // above the top: top - 4
        {10, 1920 - 200 + 9, 100, 200, 10, 1724},  // past the right edge
        {10, -20, 100, 200, 10, -4},               // past the left edge
        {500, 1900, 2000, 3000, -4, -4},           // larger than the area: top and left win
        {2000, 5000, 100, 200, 944, 1724},         // far outside bottom-right
    };
    for (const auto& c : cases) {
        int top = c.top;
        int left = c.left;
        garder_fenetre_dans_ecran(area, top, left, c.height, c.width);
        EXPECT_EQ(top, c.wantTop) << c.top << "," << c.left;
        EXPECT_EQ(left, c.wantLeft) << c.top << "," << c.left;
    }
    // A work area that does not start at 0 (second monitor, task bar on top).
    int top = 0;
    int left = 1000;
    garder_fenetre_dans_ecran({1920, 40, 3840, 1080}, top, left, 200, 300);
    EXPECT_EQ(top, 36);
    EXPECT_EQ(left, 1916);
}
