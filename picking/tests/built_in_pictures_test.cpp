// The built-in pictures, drawn straight into their bitmaps: every pixel of
// a background painted (opaque, its sky's colour at the top), the logos
// transparent around their text, nothing for an unknown index.

#include "picking/qt/built_in_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

bool Near(std::uint8_t a, int b) {
    return std::abs(static_cast<int>(a) - b) <= 3;
}

TEST(BuiltInPictures, EachIsDrawnWholeIntoItsOwnBitmap) {
    test::EnsureQtApplication();
    const struct {
        int index;
        int width, height;
        bool background;
        int skyR, skyG, skyB;  // top-left pixel of a background
    } cases[] = {
        {0, 800, 600, true, 70, 130, 180}, {1, 800, 600, true, 200, 200, 200},
        {2, 400, 300, true, 70, 130, 180}, {3, 240, 48, false, 0, 0, 0},
        {4, 120, 24, false, 0, 0, 0},      {5, 400, 134, true, 255, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const Bitmap32 picture = DrawBuiltInPicture(c.index);
        ASSERT_EQ(picture.Width(), c.width);
        ASSERT_EQ(picture.Height(), c.height);
        int opaque = 0;
        int clear = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const std::uint8_t alpha = AlphaOf(picture.Pixel(x, y));
                opaque += alpha == 255;
                clear += alpha == 0;
            }
        if (c.background) {
            EXPECT_EQ(opaque, c.width * c.height);
            const Color32 sky = picture.Pixel(0, 0);
            EXPECT_TRUE(Near(RedOf(sky), c.skyR) && Near(GreenOf(sky), c.skyG) && Near(BlueOf(sky), c.skyB))
                << std::hex << sky;
        } else {
            EXPECT_GT(clear, 0);
            EXPECT_LT(clear, c.width * c.height);  // the text is drawn
        }
    }
    for (const int index : {-1, 6}) EXPECT_TRUE(DrawBuiltInPicture(index).Empty()) << index;
}

// The stripe order pictures: the upper band white for "White above, black
// under" (18), black for the other order (17), the lower band the other
// colour; nothing for another index.
TEST(BuiltInPictures, StripeOrderPicturesShowTheBandsInTheirOrder) {
    test::EnsureQtApplication();
    const struct {
        int index;
        QRgb above, under;
    } cases[] = {{18, qRgb(255, 255, 255), qRgb(0, 0, 0)}, {17, qRgb(0, 0, 0), qRgb(255, 255, 255)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const QImage picture = DrawStripeOrderPicture(c.index);
        ASSERT_EQ(picture.size(), QSize(14, 14));
        EXPECT_EQ(picture.pixel(7, 4), c.above);
        EXPECT_EQ(picture.pixel(7, 9), c.under);
    }
    for (const int index : {0, 16, 19}) EXPECT_TRUE(DrawStripeOrderPicture(index).isNull()) << index;
}

}  // namespace
}  // namespace tv
