// The picture view's raster layer against QPainter alone, in the same run:
// an antialiased polyline of 10,000 segments and a filled 1,000-vertex
// polygon on 1920 x 1080, and the bilinear affine draw of a 6000 x 4000
// photograph into 1920 x 1080 (the per-frame cost of the background). The
// layer's overhead is the ratio of each pair.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <random>

#include "view/polygon32.h"
#include "view/raster_target.h"

namespace {

// The target size every benchmark here draws into.
constexpr int kW = 1920;
constexpr int kH = 1080;

// segments + 1 points drawn anywhere in the target with a fixed seed, so both polyline benchmarks
// draw the same path and most segments are long.
std::vector<QPointF> Zigzag(int segments) {
    std::vector<QPointF> pts;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> dx(0, kW), dy(0, kH);
    for (int i = 0; i <= segments; ++i) pts.emplace_back(dx(rng), dy(rng));
    return pts;
}

std::vector<QPointF> Star(int vertices) {
    std::vector<QPointF> pts;
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * M_PI * i / vertices;
        // Radii alternate between 520 and 300 around (960, 540): vertex 0 lies at (1480, 540), and
        // the highest and lowest vertices reach y = 20 and 1060, inside the 1080 rows.
        const double r = (i % 2 ? 300 : 520);
        pts.emplace_back(960 + r * std::cos(a), 540 + r * std::sin(a));
    }
    return pts;
}

// Built once on first call and shared by every photograph benchmark; each caller makes that call
// before its timed loop, so the fill is never timed. Channels are x, y and x ^ y cut to 8 bits.
const tv::Bitmap32& Photo() {
    static tv::Bitmap32 photo = [] {
        tv::Bitmap32 b(6000, 4000);
        for (int y = 0; y < 4000; ++y) {
            auto* row = b.Row(y);
            for (int x = 0; x < 6000; ++x)
                row[x] = tv::MakeColor32(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                         static_cast<uint8_t>(x ^ y));
        }
        return b;
    }();
    return photo;
}

QTransform PhotoMap() {
    QTransform m;
    m.translate(-40, 20);
    m.rotate(3);
    // A point is scaled first, then rotated 3 degrees, then shifted by (-40, 20); at 0.33 the
    // photograph is 1980 x 1320, a little larger than the target.
    m.scale(0.33, 0.33);
    return m;
}

void BM_Polyline_Layer(benchmark::State& state) {
    const auto pts = Zigzag(10000);
    tv::Bitmap32 bmp(kW, kH, 0xFFFFFFFFu);
    // Target and polygon are made inside the loop, as the QPainter is in its pair, so their setup
    // is timed; bmp keeps every previous drawing.
    for (auto _ : state) {
        tv::RasterTarget t(bmp, false);
        t.SetPenColor(0xFFFF0000u);
        auto poly = tv::CreerPolygone32();
        for (const QPointF& p : pts) poly->Add(p);
        poly->DrawEdge(t, 0xFFFF0000u);
    }
}
BENCHMARK(BM_Polyline_Layer)->Unit(benchmark::kMillisecond);

void BM_Polyline_QPainter(benchmark::State& state) {
    const auto pts = Zigzag(10000);
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&img);
        // Antialiased, as the layer's line is.
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(255, 0, 0));
        pen.setWidthF(1.0);
        p.setPen(pen);
        p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
    }
}
BENCHMARK(BM_Polyline_QPainter)->Unit(benchmark::kMillisecond);

void BM_FilledPolygon_Layer(benchmark::State& state) {
    const auto pts = Star(1000);
    tv::Bitmap32 bmp(kW, kH, 0xFFFFFFFFu);
    for (auto _ : state) {
        tv::RasterTarget t(bmp, false);
        auto poly = tv::CreerPolygone32();
        poly->Closed = true;
        for (const QPointF& p : pts) poly->Add(p);
        poly->DrawFill(t, 0x80FF0000u);
    }
}
BENCHMARK(BM_FilledPolygon_Layer)->Unit(benchmark::kMillisecond);

void BM_FilledPolygon_QPainter(benchmark::State& state) {
    const auto pts = Star(1000);
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The star is simple (its vertices go round the centre in angle order), so the winding
        // rule fills it the same as odd-even would.
        path.setFillRule(Qt::WindingFill);
        // The copy into a QList is inside the loop and timed, as the layer's per-point Add is.
        path.addPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
        path.closeSubpath();
        p.fillPath(path, QColor(255, 0, 0, 128));
    }
}
BENCHMARK(BM_FilledPolygon_QPainter)->Unit(benchmark::kMillisecond);

void BM_PhotoAffine_Layer(benchmark::State& state) {
    const QImage src = tv::WrapForReading(Photo(), true);
    tv::Bitmap32 bmp(kW, kH, 0xFFFFFFFFu);
    for (auto _ : state) {
        tv::RasterTarget t(bmp, false);
        t.DrawImage(src, PhotoMap(), true);
    }
}
BENCHMARK(BM_PhotoAffine_Layer)->Unit(benchmark::kMillisecond);

void BM_PhotoAffine_QPainter(benchmark::State& state) {
    const QImage src = tv::WrapForReading(Photo(), true);
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (auto _ : state) {
        QPainter p(&img);
        // SmoothPixmapTransform gives the bilinear sampling the layer's DrawImage is compared
        // with.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(PhotoMap());
        p.drawImage(QPointF(0, 0), src);
    }
}
BENCHMARK(BM_PhotoAffine_QPainter)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The background draw alone at growing magnification (argument: pixels per
// photograph pixel times 100): the per-frame cost must not grow with zoom.
void BM_PhotoZoomed_Layer(benchmark::State& state) {
    const QImage src = tv::WrapForReading(Photo(), true);
    tv::Bitmap32 bmp(kW, kH, 0xFFFFFFFFu);
    const double scale = state.range(0) / 100.0;
    // The photograph's centre (3000, 2000) goes to the origin, is scaled with y flipped, then
    // moved to the target's centre (960, 540); at argument 320 (scale 3.2) the 1920 target pixels
    // show 600 photograph pixels across.
    QTransform map = QTransform::fromTranslate(-3000, -2000) * QTransform::fromScale(scale, -scale) *
                     QTransform::fromTranslate(kW / 2.0, kH / 2.0);
    for (auto _ : state) {
        tv::RasterTarget t(bmp, false);
        t.DrawImage(src, map, true);
    }
}
// From 0.32 target pixels per photograph pixel (the whole photograph 1920 x 1280) to 320 (6
// photograph pixels across the target).
BENCHMARK(BM_PhotoZoomed_Layer)->Arg(32)->Arg(320)->Arg(3200)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_PhotoZoomed_QPainter(benchmark::State& state) {
    const QImage src = tv::WrapForReading(Photo(), true);
    QImage img(kW, kH, QImage::Format_RGB32);
    // Same arguments and map as the layer benchmark, so each argument pairs with it.
    const double scale = state.range(0) / 100.0;
    QTransform map = QTransform::fromTranslate(-3000, -2000) * QTransform::fromScale(scale, -scale) *
                     QTransform::fromTranslate(kW / 2.0, kH / 2.0);
    for (auto _ : state) {
        QPainter p(&img);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(map);
        p.drawImage(QPointF(0, 0), src);
    }
}
BENCHMARK(BM_PhotoZoomed_QPainter)->Arg(32)->Arg(320)->Arg(3200)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
