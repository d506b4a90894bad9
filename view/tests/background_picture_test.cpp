// The background photograph in the rendering pass: upright in the y-up
// world, its higher-resolution variants chosen by the zoom ratio, the logo
// tiles, and a picture shared rather than copied.

#include <gtest/gtest.h>

#include <memory>

#include "foundation/liste_vect2.h"
#include "view/graphic_editor_model.h"
#include "view/tests/view_test_support.h"

namespace tv {
namespace {

std::shared_ptr<Bitmap32> Gradient(int w, int h, uint8_t blue) {
    auto b = std::make_shared<Bitmap32>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetAt(x, y, MakeColor32(static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 5), blue));
    return b;
}

struct Fixture {
    GraphicEditorModel model;
    Fixture() {
        model.SetRepereRelatif(false);
        model.SetDessinerLaGrille(false);
        model.SetDessinerLesAxes(false);
        model.SetDessinerUnCadre(false);
        model.SetMarge(0);
        model.SetFixedRanges(true);
        model.minXminY = {0, 0};
        model.maxXmaxY = {40, 30};
        model.UseBitmapFond = true;
    }
};

TEST(BackgroundPicture, UprightInTheWorldWithTopLeftPixelAtTheTop) {
    Fixture f;
    const auto picture = Gradient(40, 30, 0);
    f.model.SetBitmapFond(picture);
    f.model.RedimensionnerVue(400, 300);
    const Bitmap32& out = f.model.Bitmap();
    EXPECT_EQ(out.Pixel(5, 5), picture->Pixel(0, 0));
    EXPECT_EQ(out.Pixel(395, 295), picture->Pixel(39, 29));
    EXPECT_EQ(out.Pixel(395, 5), picture->Pixel(39, 0));
    // Shared, not copied: the opaque photograph is read in place.
    EXPECT_EQ(f.model.BitmapFond().Conversions(), 0);
    EXPECT_EQ(&f.model.BitmapFond().Bitmap(), picture.get());
}

TEST(BackgroundPicture, PlacementScaleAndRotation) {
    Fixture f;
    const auto picture = Gradient(20, 15, 0);
    f.model.SetBitmapFond(picture);
    f.model.BitmapFond_scaleX = 2;
    f.model.BitmapFond_scaleY = 2;
    f.model.RedimensionnerVue(400, 300);
    EXPECT_EQ(f.model.Bitmap().Pixel(395, 295), picture->Pixel(19, 14));
    // A quarter turn about the world origin puts the picture left of x = 0:
    // only the background colour shows.
    f.model.BitmapFond_angleDeg = 90;
    f.model.Retracer(true);
    EXPECT_EQ(f.model.Bitmap().Pixel(200, 150), f.model.CouleurFond());
}

TEST(BackgroundPicture, VariantsFollowTheZoomRatioStrictly) {
    Fixture f;
    t_liste_vect2 pts;
    pts.Ajouter({0, 0});
    pts.Ajouter({40, 30});
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = &pts;
    e.DessinerPointControle = false;
    e.RelierPoints = false;
    f.model.ListeElements().ajouter(e);
    f.model.SetBitmapFond(Gradient(40, 30, 10));
    f.model.SetBitmapFondHD(Gradient(40, 30, 20));
    f.model.SetBitmapFondHD2(Gradient(40, 30, 30));
    f.model.RedimensionnerVue(400, 300);
    const auto blueAt = [&] { return BlueOf(f.model.Bitmap().Pixel(200, 150)); };
    EXPECT_EQ(blueAt(), 10);
    struct Case {
        float span;
        int blue;
    };
    // The content is 40 wide: ratio = 40 / visible span; a ratio equal to a
    // threshold does not select the variant.
    f.model.SeuilZoomFactor = 4;
    for (const Case& c : {Case{10, 10}, Case{8, 20}, Case{40.0f / 6.0f + 0.5f, 20}, Case{5, 30}}) {
        f.model.minXminY = {20 - c.span / 2, 15 - c.span * 0.375f};
        f.model.maxXmaxY = {20 + c.span / 2, 15 + c.span * 0.375f};
        f.model.Retracer(true);
        EXPECT_EQ(blueAt(), c.blue) << c.span;
    }
    f.model.SetRepereRelatif(true);  // the relative frame always shows the base
    f.model.Retracer(true);
    EXPECT_NE(BlueOf(f.model.Bitmap().Pixel(200, 150)), 20);
}

TEST(BackgroundPicture, LogoTilesFromTheTopLeftAndEmptyLogoIsSkipped) {
    Fixture f;
    f.model.UseBitmapFond = false;
    f.model.UseLogoFond = true;
    f.model.SetLogoFond(std::make_shared<Bitmap32>());
    f.model.RedimensionnerVue(100, 80);  // no pixels: skipped, no division
    EXPECT_EQ(f.model.Bitmap().Pixel(0, 0), f.model.CouleurFond());
    f.model.SetLogoFond(Gradient(150, 100, 77));
    f.model.Retracer(true);
    EXPECT_EQ(f.model.Bitmap().Pixel(0, 0), MakeColor32(0, 0, 77));
    // A translucent logo is converted once, when set.
    auto translucent = std::make_shared<Bitmap32>(8, 8, 0x80FF0000u);
    f.model.SetLogoFond(translucent);
    EXPECT_EQ(f.model.LogoFond().Conversions(), 1);
    f.model.Retracer(true);
    f.model.Retracer(true);
    EXPECT_EQ(f.model.LogoFond().Conversions(), 1);
    EXPECT_TRUE(test::ColourNear(f.model.Bitmap().Pixel(3, 3),
                                 test::Blend(0xFFFF0000u, f.model.CouleurFond(), 128), 2));
}

// The owner changes the shown picture in place (a filter, a flip, a step in
// the filter history) and the view is not handed it again: the next render
// draws the new pixels. A change may give the picture a new buffer and free
// the old one, so a view drawing what it prepared before would show the old
// picture or read freed memory.
TEST(BackgroundPicture, APictureChangedInPlaceIsDrawnAsItIsNow) {
    struct Case {
        const char* name;
        void (*change)(Bitmap32&);
    };
    const Case cases[] = {
        {"flipped top to bottom", [](Bitmap32& b) { b.FlipVertical(); }},
        {"flipped left to right", [](Bitmap32& b) { b.FlipHorizontal(); }},
        {"turned half round", [](Bitmap32& b) { b.Rotate180(); }},
        {"filled", [](Bitmap32& b) { b.Clear(0xFF204060u); }},
        {"written pixel by pixel",
         [](Bitmap32& b) {
             for (int y = 0; y < b.Height(); ++y)
                 for (int x = 0; x < b.Width(); ++x) b.Pixel(x, y) = MakeColor32(200, 10, uint8_t(x + y));
         }},
        {"assigned another picture", [](Bitmap32& b) { b.Assign(*Gradient(40, 30, 99)); }},
        {"made anew by moving into it", [](Bitmap32& b) { b = std::move(*Gradient(40, 30, 123)); }},
        {"resized and refilled",
         [](Bitmap32& b) {
             b.SetSize(40, 30);
             b.Clear(0xFF0000FFu);
         }},
        {"made transparent", [](Bitmap32& b) { b.Clear(0x80FF0000u); }},
    };
    for (const Case& c : cases) {
        // Pixels shared as the filter history shares them: the change
        // detaches the shown picture into a new buffer.
        for (const bool shared : {false, true}) {
            Fixture f;
            const auto picture = Gradient(40, 30, 0);
            const Bitmap32 history = shared ? picture->SharePixels() : Bitmap32();
            f.model.SetBitmapFond(picture);
            f.model.RedimensionnerVue(400, 300);
            c.change(*picture);
            f.model.Retracer(false);
            const Bitmap32& out = f.model.Bitmap();
            for (const auto& [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {17, 11}}) {
                const Color32 expected =
                    test::Blend(picture->Pixel(x, y), f.model.CouleurFond(), AlphaOf(picture->Pixel(x, y)));
                EXPECT_TRUE(test::ColourNear(out.Pixel(10 * x + 5, 10 * y + 5), expected, 2))
                    << c.name << (shared ? " (shared)" : "") << " at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace tv
