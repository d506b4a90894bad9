// Point symbols: cross, round and diamond, their fill alpha and outline.

#include <gtest/gtest.h>

#include "view/drawing_primitives.h"
#include "view/tests/view_test_support.h"

namespace tv {
namespace {

constexpr Color32 kBack = 0xFFFFFFFFu;
constexpr Color32 kOutline = 0xFF0000FFu;
constexpr Color32 kFill = 0xFFFF0000u;

Bitmap32 Symbol(t_FormePoint forme) {
    Bitmap32 bmp(40, 40, kBack);
    RasterTarget t(bmp);
    DessinerPoint({nullptr, &t}, 20, 20, 5, forme, kOutline, kFill, 100);
    return bmp;
}

TEST(PointSymbols, RoundIsFilledWithAlphaAndEdgedOpaque) {
    const Bitmap32 bmp = Symbol(FP_Rond);
    EXPECT_TRUE(test::ColourNear(bmp.Pixel(20, 20), test::Blend(kFill, kBack, 100), 2));
    // The outline at 5 px right of the centre falls between pixels 24 and 25:
    // both carry part of the edge colour (blue), the outer one no fill.
    for (int x : {24, 25}) EXPECT_GT(BlueOf(bmp.Pixel(x, 19)), 100) << x;
    EXPECT_LT(RedOf(bmp.Pixel(25, 19)), 200);
    // Two pixels outside: background.
    EXPECT_EQ(bmp.Pixel(27, 19), kBack);
    EXPECT_EQ(bmp.Pixel(19, 27), kBack);
}

TEST(PointSymbols, DiamondFilledWithinItsCorners) {
    const Bitmap32 bmp = Symbol(FP_Diamond);
    EXPECT_TRUE(test::ColourNear(bmp.Pixel(20, 20), test::Blend(kFill, kBack, 100), 2));
    EXPECT_GT(BlueOf(bmp.Pixel(24, 19)), 100);  // on the edge near the right corner
    EXPECT_EQ(bmp.Pixel(24, 16), kBack);        // outside the diamond, inside its box
    EXPECT_EQ(bmp.Pixel(27, 19), kBack);
}

TEST(PointSymbols, CrossIsTwoLinesWithoutFill) {
    const Bitmap32 bmp = Symbol(FP_Croix);
    EXPECT_GT(BlueOf(bmp.Pixel(23, 19)), 100);
    EXPECT_GT(BlueOf(bmp.Pixel(19, 23)), 100);
    EXPECT_EQ(bmp.Pixel(23, 23), kBack);  // no fill between the arms
    EXPECT_EQ(bmp.Pixel(27, 19), kBack);
}

}  // namespace
}  // namespace tv
