// Polygons of the raster layer: non-zero fills, alpha, bands, pictures
// through an affine map, and the alpha of non-opaque targets.

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <numbers>

#include "view/polygon32.h"
#include "view/raster_colour.h"
#include "view/raster_target.h"
#include "view/tests/view_test_support.h"

namespace tv {
namespace {

// Fills and outlines Polygon32 shapes and draws images on RasterTarget bitmaps, then checks pixel
// colours. A pentagram's centre is filled under the non-zero rule but left empty under even-odd. A
// translucent fill on a fully transparent target blends as over opaque white and keeps the
// target's alpha. EpaissirPolygone bands cover their width and are empty for zero or NaN input.
// Huge and NaN contours draw without failing. Images are resampled bilinearly through a
// QTransform. TColor values convert to Color32 with alpha clamped to 0..255.
constexpr Color32 kWhite = 0xFFFFFFFFu;

// Vertices step 4π/5 (144°) around the circle from the top, so the edges cross and wind twice
// around the inner pentagon; y is subtracted because canvas y grows downward.
std::unique_ptr<Polygon32> Pentagram(double cx, double cy, double r) {
    auto p = CreerPolygone32();
    p->Closed = true;
    for (int i = 0; i < 5; ++i) {
        const double a = std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        p->Add(cx + r * std::cos(a), cy - r * std::sin(a));
    }
    return p;
}

TEST(RasterPolygons, PentagramNonZeroFillsItsCentreAtGivenAlpha) {
    Bitmap32 bmp(100, 100, kWhite);
    {
        RasterTarget t(bmp);
        // Alpha 128 blends the red fill about halfway into white, so the centre comes out as
        // 255,127,127.
        Pentagram(50, 50, 40)->DrawFill(t, WithAlpha(Color32FromTColor(0x0000FF), 128));
    }
    EXPECT_TRUE(test::ColourNear(bmp.Pixel(50, 50), MakeColor32(255, 127, 127), 2));
    EXPECT_EQ(bmp.Pixel(2, 2), kWhite);

    auto evenOdd = Pentagram(50, 50, 40);
    // Under even-odd the centre, wound twice, counts as outside and stays white.
    evenOdd->NonZero = false;
    Bitmap32 eo(100, 100, kWhite);
    {
        RasterTarget t(eo);
        evenOdd->DrawFill(t, 0xFFFF0000u);
    }
    EXPECT_EQ(eo.Pixel(50, 50), kWhite);
}

TEST(RasterPolygons, NonOpaqueTargetCompositesAsOpaqueAndKeepsItsAlpha) {
    Bitmap32 bmp(100, 100, 0x00FFFFFFu);
    {
        RasterTarget t(bmp);
        Pentagram(50, 50, 40)->DrawFill(t, WithAlpha(0xFFFF0000u, 128));
    }
    const Color32 c = bmp.Pixel(50, 50);
    // The fill changes the colour channels but leaves the target's alpha at 0.
    EXPECT_EQ(AlphaOf(c), 0);
    // Flattened (alpha dropped, as the JPEG export does): the same colour as
    // over opaque white.
    EXPECT_TRUE(test::ColourNear(c | 0xFF000000u, MakeColor32(255, 127, 127), 2));
    EXPECT_EQ(bmp.Pixel(2, 2), 0x00FFFFFFu);
}

TEST(RasterPolygons, BandHasTheGivenTotalWidth) {
    for (double width : {1.0, 3.0, 6.0}) {
        auto line = CreerPolygone32();
        // y 30.5 centres the line on row 30; the middle point gives the polyline an inner vertex.
        line->Add(10, 30.5);
        line->Add(50, 30.5);
        line->Add(90, 30.5);
        Bitmap32 bmp(100, 60, kWhite);
        {
            RasterTarget t(bmp);
            EpaissirPolygone(*line, width)->DrawFill(t, 0xFF000000u);
        }
        double covered = 0;
        // Summing the darkness of column 40 over all rows measures the band's thickness there: a
        // width of 3 should add up to about three fully black pixels, with antialiased edges
        // counting in fractions.
        for (int y = 0; y < 60; ++y) covered += (255 - RedOf(bmp.Pixel(40, y))) / 255.0;
        EXPECT_NEAR(covered, width, 0.05) << width;
    }
}

TEST(RasterPolygons, BandOfNoWidthOrUndefinedPointsIsEmpty) {
    auto line = CreerPolygone32();
    line->Add(0, 0);
    line->Add(10, 0);
    // A zero or NaN width gives a band with no points, and so does a polyline with a NaN point.
    EXPECT_EQ(EpaissirPolygone(*line, 0.0)->PointCount(), 0);
    EXPECT_EQ(EpaissirPolygone(*line, std::nan(""))->PointCount(), 0);
    auto bad = CreerPolygone32();
    bad->Add(0, 0);
    bad->Add(std::nan(""), 0);
    EXPECT_EQ(EpaissirPolygone(*bad, 3.0)->PointCount(), 0);
}

TEST(RasterPolygons, HugeAndUndefinedContoursNeverCrash) {
    Bitmap32 bmp(50, 50, kWhite);
    // This target is not scoped in a block, so Painter().end() below finishes the drawing before
    // any pixel is read.
    RasterTarget t(bmp);
    auto huge = CreerPolygone32();
    huge->Add(-1e15, -1e15);
    huge->Add(1e15, -1e15);
    huge->Add(1e15, 1e15);
    huge->Add(-1e15, 1e15);
    // The huge square covers the whole 50 x 50 bitmap, so its fill colour must reach the centre.
    huge->DrawFill(t, 0xFF0000FFu);
    huge->DrawEdge(t, 0xFF000000u);
    auto bad = CreerPolygone32();
    bad->Add(0, 0);
    bad->Add(std::nan(""), 10);
    bad->Add(10, 10);
    // A contour with a NaN vertex must be drawn without failing; the centre keeps the huge
    // square's fill.
    bad->DrawFill(t, 0xFFFF0000u);
    t.Painter().end();
    EXPECT_EQ(bmp.Pixel(25, 25), 0xFF0000FFu);
}

TEST(RasterPolygons, PictureThroughAnAffineMapIsResampled) {
    Bitmap32 src(2, 2);
    src.SetAt(0, 0, 0xFFFF0000u);
    src.SetAt(1, 0, 0xFF00FF00u);
    src.SetAt(0, 1, 0xFF0000FFu);
    src.SetAt(1, 1, 0xFF000000u);
    Bitmap32 bmp(40, 40, kWhite);
    {
        RasterTarget t(bmp);
        QTransform map;
        // Scale 20 maps each source pixel to a 20 x 20 block. At 2 px from a corner the bilinear
        // sample lies beyond the outer pixel centres, so it gives the pure source colour.
        map.scale(20, 20);
        t.DrawImage(WrapForReading(src, true), map, true);
    }
    EXPECT_EQ(bmp.Pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(bmp.Pixel(37, 2), 0xFF00FF00u);
    EXPECT_EQ(bmp.Pixel(2, 37), 0xFF0000FFu);
    // Bilinear: the middle mixes the four.
    const Color32 mid = bmp.Pixel(20, 20);
    EXPECT_GT(RedOf(mid), 20);
    EXPECT_GT(GreenOf(mid), 20);
    EXPECT_GT(BlueOf(mid), 20);
}

TEST(RasterColours, TColorConversionAndAlphaClamp) {
    EXPECT_EQ(Color32FromTColor(0x0000FF), 0xFFFF0000u);
    EXPECT_EQ(Color32FromTColor(0xFF0000), 0xFF0000FFu);
    EXPECT_EQ(Color32FromTColor(0x808000), 0xFF008080u);
    EXPECT_EQ(Color32FromTColor(0xFF000005), 0xFFFFFFFFu);  // system window colour
    EXPECT_EQ(Color32FromTColor(0xFF000008), 0xFF000000u);  // window text
    EXPECT_EQ(WithAlpha(0xFF123456u, 300), 0xFF123456u);
    EXPECT_EQ(WithAlpha(0xFF123456u, -5), 0x00123456u);
    EXPECT_EQ(WithAlpha(0xFF123456u, 100), 0x64123456u);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Deep magnification goes through a first bilinear step of its own: the
// result matches QPainter's single bilinear draw.
TEST(RasterPolygons, DeepMagnificationMatchesASingleBilinearDraw) {
    // Every source pixel gets its own channel values, so any misplaced or misweighted sample shows
    // up as a colour difference.
    Bitmap32 src(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            src.SetAt(x, y,
                      MakeColor32(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 60),
                                  static_cast<uint8_t>((x * y * 37) % 256)));
    for (const double scale : {100.0, 150.0}) {
        // The source is shifted by a fractional offset, magnified 100 or 150 times, then moved by
        // (5,3), so source pixel centres land at non-integer canvas positions.
        const QTransform map = QTransform::fromTranslate(-1.3, -0.7) * QTransform::fromScale(scale, scale) *
                               QTransform::fromTranslate(5, 3);
        Bitmap32 layer(300, 260, 0xFFFFFFFFu);
        {
            RasterTarget t(layer);
            t.DrawImage(WrapForReading(src, true), map, true);
        }
        QImage direct(300, 260, QImage::Format_RGB32);
        direct.fill(Qt::white);
        {
            QPainter p(&direct);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(map);
            p.drawImage(QPointF(0, 0), WrapForReading(src, true));
        }
        int worst = 0, wx = 0, wy = 0;
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 300; ++x) {
                // The alpha bits are forced on the QImage pixel so both sides compare as opaque
                // colours.
                const int d = test::ChannelDistance(layer.Pixel(x, y), direct.pixel(x, y) | 0xFF000000u);
                if (d > worst) {
                    worst = d;
                    wx = x;
                    wy = y;
                }
            }
        // The worst channel difference over all pixels must be at most 4; on failure the position
        // and both colours are printed.
        EXPECT_LE(worst, 4) << scale << " at " << wx << "," << wy << std::hex << " " << layer.Pixel(wx, wy)
                            << " vs " << direct.pixel(wx, wy);
    }
}

}  // namespace
}  // namespace tv
