#include "view/raster_target.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// Contours reaching beyond this many pixels outside the target are cut there
// before they reach the rasteriser (its fixed-point range is limited).
constexpr double kContourGuard = 1.0e5;
// Beyond this many target pixels per picture pixel a picture is magnified
// in two steps, the second one by at most kResidualMagnification.
constexpr double kDeepMagnification = 64.0;
constexpr double kResidualMagnification = 32.0;
constexpr qint64 kMaxMagnifiedPixels = 4 << 20;

// The part of the picture magnified k times: pixel (i, j) is the bilinear
// sample, between pixel centres of the whole picture (edges clamped), at
// part coordinates ((i + 0.5) / k, (j + 0.5) / k).
QImage MagnifyBilinear(const QImage& image, const QRect& part, int k) {
    const QRect withBorder = part.adjusted(-1, -1, 1, 1).intersected(image.rect());
    const QImage src = image.copy(withBorder).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(part.width() * k, part.height() * k, QImage::Format_ARGB32_Premultiplied);
    const int sw = src.width();
    const int sh = src.height();
    std::vector<int> x0(static_cast<size_t>(out.width())), x1(x0.size());
    std::vector<int> fx(x0.size());
    for (int i = 0; i < out.width(); ++i) {
        // Position in the whole picture's pixel-centre space, then in src.
        const double u = part.left() + (i + 0.5) / k - 0.5 - withBorder.left();
        const double fl = std::floor(u);
        x0[static_cast<size_t>(i)] = std::clamp(static_cast<int>(fl), 0, sw - 1);
        x1[static_cast<size_t>(i)] = std::clamp(static_cast<int>(fl) + 1, 0, sw - 1);
        fx[static_cast<size_t>(i)] = static_cast<int>(std::lround((u - fl) * 256));
    }
    for (int j = 0; j < out.height(); ++j) {
        const double v = part.top() + (j + 0.5) / k - 0.5 - withBorder.top();
        const double fl = std::floor(v);
        const auto* r0 =
            reinterpret_cast<const QRgb*>(src.constScanLine(std::clamp(static_cast<int>(fl), 0, sh - 1)));
        const auto* r1 =
            reinterpret_cast<const QRgb*>(src.constScanLine(std::clamp(static_cast<int>(fl) + 1, 0, sh - 1)));
        const int fy = static_cast<int>(std::lround((v - fl) * 256));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(j));
        for (int i = 0; i < out.width(); ++i) {
            const size_t ii = static_cast<size_t>(i);
            const QRgb a = r0[x0[ii]], b = r0[x1[ii]], c = r1[x0[ii]], d = r1[x1[ii]];
            const int wx = fx[ii];
            QRgb result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int top = static_cast<int>((a >> shift) & 0xFF) * (256 - wx) +
                                static_cast<int>((b >> shift) & 0xFF) * wx;
                const int bottom = static_cast<int>((c >> shift) & 0xFF) * (256 - wx) +
                                   static_cast<int>((d >> shift) & 0xFF) * wx;
                const int value = (top * (256 - fy) + bottom * fy + 32768) >> 16;
                result |= static_cast<QRgb>(std::clamp(value, 0, 255)) << shift;
            }
            o[i] = result;
        }
    }
    return out;
}

QColor ToQColor(Color32 c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c));
}

bool Finite(double v) {
    return std::isfinite(v);
}

}  // namespace

QPolygonF ClipPolygonToRect(const QPolygonF& in, double minX, double minY, double maxX, double maxY) {
    QPolygonF poly = in;
    for (int edge = 0; edge < 4 && !poly.isEmpty(); ++edge) {
        const auto inside = [&](const QPointF& p) {
            switch (edge) {
                case 0:
                    return p.x() >= minX;
                case 1:
                    return p.x() <= maxX;
                case 2:
                    return p.y() >= minY;
                default:
                    return p.y() <= maxY;
            }
        };
        const auto cross = [&](const QPointF& a, const QPointF& b) {
            double t = 0.0;
            switch (edge) {
                case 0:
                    t = (minX - a.x()) / (b.x() - a.x());
                    break;
                case 1:
                    t = (maxX - a.x()) / (b.x() - a.x());
                    break;
                case 2:
                    t = (minY - a.y()) / (b.y() - a.y());
                    break;
                default:
                    t = (maxY - a.y()) / (b.y() - a.y());
                    break;
            }
            return QPointF(a.x() + t * (b.x() - a.x()), a.y() + t * (b.y() - a.y()));
        };
        QPolygonF out;
        out.reserve(poly.size() + 4);
        for (qsizetype i = 0; i < poly.size(); ++i) {
            const QPointF& cur = poly[i];
            const QPointF& prev = poly[(i + poly.size() - 1) % poly.size()];
            const bool ci = inside(cur);
            const bool pi = inside(prev);
            if (ci) {
                if (!pi) out << cross(prev, cur);
                out << cur;
            } else if (pi) {
                out << cross(prev, cur);
            }
        }
        poly = std::move(out);
    }
    return poly;
}

namespace {

// The contours ready for the rasteriser: none with a non-finite point, each
// cut to the guard rectangle when it reaches beyond it.
std::vector<QPolygonF> SafeContours(const std::vector<QPolygonF>& contours, int width, int height) {
    std::vector<QPolygonF> out;
    out.reserve(contours.size());
    const double minX = -kContourGuard;
    const double minY = -kContourGuard;
    const double maxX = width + kContourGuard;
    const double maxY = height + kContourGuard;
    for (const QPolygonF& c : contours) {
        bool finite = true;
        bool outside = false;
        for (const QPointF& p : c) {
            if (!Finite(p.x()) || !Finite(p.y())) {
                finite = false;
                break;
            }
            if (p.x() < minX || p.x() > maxX || p.y() < minY || p.y() > maxY) outside = true;
        }
        if (!finite || c.isEmpty()) continue;
        out.push_back(outside ? ClipPolygonToRect(c, minX, minY, maxX, maxY) : c);
    }
    return out;
}

}  // namespace

bool TextEngineAvailable() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont MakeQFont(const RasterFont& font) {
    static const char* const kDesktopFonts[] = {"MS Sans Serif",        "Verdana", "Arial", "Tahoma",
                                                "Microsoft Sans Serif", "Segoe UI"};
    QString family = QString::fromStdString(font.name);
    for (const char* name : kDesktopFonts) {
        if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            family = QStringLiteral("DejaVu Sans");
    }
    if (family.isEmpty()) family = QStringLiteral("DejaVu Sans");
    QFont f(family);
    // Points at 96 pixels per inch, as the desktop sizes fonts; a negative
    // size is already a pixel height.
    int pixels = font.size > 0 ? static_cast<int>(std::lround(font.size * 96.0 / 72.0)) : -font.size;
    if (pixels <= 0) pixels = 11;
    f.setPixelSize(pixels);
    f.setBold((font.style & kFontBold) != 0);
    f.setItalic((font.style & kFontItalic) != 0);
    f.setUnderline((font.style & kFontUnderline) != 0);
    f.setStrikeOut((font.style & kFontStrikeOut) != 0);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool IsOpaque(const Bitmap32& bitmap) {
    const Color32* p = bitmap.Bits();
    const size_t n = bitmap.PixelCount();
    Color32 acc = 0xFF000000u;
    for (size_t i = 0; i < n; ++i) acc &= p[i];
    return (acc & 0xFF000000u) == 0xFF000000u;
}

QImage WrapForReading(const Bitmap32& bitmap, bool opaque) {
    if (bitmap.Empty()) return {};
    return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Width()) * 4,
                  opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double minX, double minY, double maxX,
                 double maxY, double* t0out, double* t1out) {
    if (!Finite(x0) || !Finite(y0) || !Finite(x1) || !Finite(y1)) return false;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double t0 = 0.0;
    double t1 = 1.0;
    int e0 = -1;
    int e1 = -1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - minX, maxX - x0, y0 - minY, maxY - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1) return false;
            if (r > t0) {
                t0 = r;
                e0 = i;
            }
        } else {
            if (r < t0) return false;
            if (r < t1) {
                t1 = r;
                e1 = i;
            }
        }
    }
    // An end moved onto an edge takes the edge's coordinate exactly and the
    // other one through the slope: with huge coordinates the parameter alone
    // would lose every visible digit.
    const double edges[4] = {minX, maxX, minY, maxY};
    const double ax = x0;
    const double ay = y0;
    const auto onEdge = [&](int e, double& x, double& y) {
        if (e < 2) {
            x = edges[e];
            y = ay + (edges[e] - ax) * (dy / dx);
        } else {
            y = edges[e];
            x = ax + (edges[e] - ay) * (dx / dy);
        }
    };
    if (e1 >= 0) onEdge(e1, x1, y1);
    if (e0 >= 0) onEdge(e0, x0, y0);
    if (t0out) *t0out = t0;
    if (t1out) *t1out = t1;
    return true;
}

RasterTarget::RasterTarget(Bitmap32& bitmap, bool p_keepAlpha) : bitmap_(bitmap) {
    if (bitmap_.Empty()) return;
    keep_alpha_ = p_keepAlpha && !IsOpaque(bitmap_);
    if (keep_alpha_) {
        saved_alpha_.resize(bitmap_.PixelCount());
        const Color32* p = bitmap_.Bits();
        for (size_t i = 0; i < saved_alpha_.size(); ++i) saved_alpha_[i] = AlphaOf(p[i]);
    }
    // RGB32 makes QPainter composite as over an opaque picture; the alpha
    // bytes it writes are put back in the destructor.
    image_ = QImage(reinterpret_cast<uchar*>(bitmap_.Bits()), bitmap_.Width(), bitmap_.Height(),
                    static_cast<qsizetype>(bitmap_.Width()) * 4, QImage::Format_RGB32);
    painter_.begin(&image_);
}

RasterTarget::~RasterTarget() {
    if (painter_.isActive()) painter_.end();
    if (keep_alpha_) {
        Color32* p = bitmap_.Bits();
        for (size_t i = 0; i < saved_alpha_.size(); ++i)
            p[i] = (p[i] & 0x00FFFFFFu) | (Color32{saved_alpha_[i]} << 24);
    }
}

void RasterTarget::SetStipple(std::vector<Color32> pattern) {
    if (pattern.empty()) pattern.push_back(0);
    stipple_ = std::move(pattern);
    stipple_counter_ = 0.0;
}

void RasterTarget::MoveTo(double x, double y) {
    pos_x_ = x;
    pos_y_ = y;
}

void RasterTarget::MoveToF(double x, double y) {
    MoveTo(x, y);
}

void RasterTarget::StrokeSegment(double x0, double y0, double x1, double y1, Color32 color, bool antialias) {
    if (!painter_.isActive() || AlphaOf(color) == 0) return;
    QPen pen(ToQColor(color));
    pen.setWidthF(1.0);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.setRenderHint(QPainter::Antialiasing, antialias);
    if (antialias) {
        painter_.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    } else {
        pen.setCapStyle(Qt::SquareCap);
        painter_.setPen(pen);
        painter_.drawLine(QPoint(static_cast<int>(std::lrint(x0)), static_cast<int>(std::lrint(y0))),
                          QPoint(static_cast<int>(std::lrint(x1)), static_cast<int>(std::lrint(y1))));
    }
}

void RasterTarget::LineToS(double x, double y) {
    double x0 = pos_x_, y0 = pos_y_, x1 = x, y1 = y;
    pos_x_ = x;
    pos_y_ = y;
    if (!ClipSegment(x0, y0, x1, y1, -2.0, -2.0, Width() + 2.0, Height() + 2.0)) return;
    StrokeSegment(x0, y0, x1, y1, pen_color_, false);
}

void RasterTarget::LineToFS(double x, double y) {
    double x0 = pos_x_, y0 = pos_y_, x1 = x, y1 = y;
    pos_x_ = x;
    pos_y_ = y;
    if (!ClipSegment(x0, y0, x1, y1, -2.0, -2.0, Width() + 2.0, Height() + 2.0)) return;
    StrokeSegment(x0, y0, x1, y1, pen_color_, true);
}

void RasterTarget::LineToFSP(double x, double y) {
    const double ax = pos_x_, ay = pos_y_;
    pos_x_ = x;
    pos_y_ = y;
    if (!Finite(ax) || !Finite(ay) || !Finite(x) || !Finite(y)) return;
    const double length = std::hypot(x - ax, y - ay);
    const auto n = static_cast<double>(stipple_.size());
    const double step = stipple_step_;
    double cx0 = ax, cy0 = ay, cx1 = x, cy1 = y;
    const bool visible = ClipSegment(cx0, cy0, cx1, cy1, -2.0, -2.0, Width() + 2.0, Height() + 2.0);
    if (!visible || length <= 0.0 || !(step > 0.0) || !Finite(length * step)) {
        if (Finite(length * step)) stipple_counter_ = std::fmod(stipple_counter_ + length * step, n);
        return;
    }
    // Pattern position at the start of the visible part, then walk that part
    // entry by entry from its own start (distances from the unclipped start
    // would lose every digit for huge lines), joining runs of one colour.
    const double skipped = std::hypot(cx0 - ax, cy0 - ay);
    double counter = std::fmod(stipple_counter_ + skipped * step, n);
    const double visibleLength = std::hypot(cx1 - cx0, cy1 - cy0);
    const double ux = (x - ax) / length;
    const double uy = (y - ay) / length;
    double d = 0.0;
    double runStart = 0.0;
    auto entry = [&](double c) { return stipple_[static_cast<size_t>(std::floor(c)) % stipple_.size()]; };
    Color32 runColor = entry(counter);
    while (d < visibleLength) {
        const double toNext = (std::floor(counter) + 1.0 - counter) / step;
        const double dNext = std::min(visibleLength, d + std::max(toNext, 1e-9));
        counter = std::fmod(counter + (dNext - d) * step, n);
        d = dNext;
        const Color32 next = entry(counter);
        if (d >= visibleLength || next != runColor) {
            if (AlphaOf(runColor) != 0) {
                // Dash ends snapped to 1/1024 pixel: the pattern's rounding
                // errors would otherwise leave faint slivers at each end.
                const double s0 = std::round(runStart * 1024.0) / 1024.0;
                const double s1 = std::round(d * 1024.0) / 1024.0;
                StrokeSegment(cx0 + ux * s0, cy0 + uy * s0, cx0 + ux * s1, cy0 + uy * s1, runColor, true);
            }
            runStart = d;
            runColor = next;
        }
    }
    stipple_counter_ = std::fmod(stipple_counter_ + length * step, n);
}

void RasterTarget::FillContours(const std::vector<QPolygonF>& contours, Color32 color, bool antialias,
                                bool nonZero) {
    if (!painter_.isActive() || AlphaOf(color) == 0) return;
    QPainterPath path;
    path.setFillRule(nonZero ? Qt::WindingFill : Qt::OddEvenFill);
    for (const QPolygonF& c : SafeContours(contours, Width(), Height())) {
        if (c.size() >= 3) path.addPolygon(c);
    }
    if (path.isEmpty()) return;
    path.closeSubpath();
    painter_.setRenderHint(QPainter::Antialiasing, antialias);
    painter_.fillPath(path, ToQColor(color));
}

void RasterTarget::StrokeContours(const std::vector<QPolygonF>& contours, Color32 color, bool antialias,
                                  bool closed) {
    if (!painter_.isActive() || AlphaOf(color) == 0) return;
    QPainterPath path;
    for (const QPolygonF& c : SafeContours(contours, Width(), Height())) {
        if (c.size() < 2) continue;
        path.addPolygon(c);
        if (closed) path.closeSubpath();
    }
    if (path.isEmpty()) return;
    QPen pen(ToQColor(color));
    pen.setWidthF(1.0);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setRenderHint(QPainter::Antialiasing, antialias);
    painter_.strokePath(path, pen);
}

void RasterTarget::DrawImage(const QImage& image, const QTransform& map, bool p_smooth) {
    if (!painter_.isActive() || image.isNull() || !map.isInvertible()) return;
    // Only the part of the picture that can reach the target is drawn, so
    // that a deep zoom never hands the rasteriser a huge rectangle.
    bool ok = false;
    const QTransform inv = map.inverted(&ok);
    if (!ok) return;
    const QRectF device(-2.0, -2.0, Width() + 4.0, Height() + 4.0);
    QRectF src = inv.mapRect(device);
    if (!Finite(src.left()) || !Finite(src.top()) || !Finite(src.right()) || !Finite(src.bottom())) return;
    src = src.adjusted(-2.0, -2.0, 2.0, 2.0).intersected(QRectF(0, 0, image.width(), image.height()));
    if (src.isEmpty()) return;
    const QRect srcPixels = src.toAlignedRect().intersected(image.rect());
    if (srcPixels.isEmpty()) return;
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, p_smooth);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // QPainter's bilinear fetch slows down several times beyond a few
    // hundred target pixels per picture pixel. There the few pixels shown
    // are first magnified k times by the same bilinear rule (exact: each
    // cell of the magnified samples lies within one cell of the picture's
    // pixel centres), and QPainter draws the rest of the magnification.
    const double mag = std::min(std::hypot(map.m11(), map.m12()), std::hypot(map.m21(), map.m22()));
    // k odd: the magnified samples then include every picture pixel centre,
    // where the bilinear surface has its kinks.
    int k =
        p_smooth && mag > kDeepMagnification ? static_cast<int>(std::ceil(mag / kResidualMagnification)) : 1;
    if (k > 1 && k % 2 == 0) ++k;
    if (k > 1 && static_cast<qint64>(srcPixels.width()) * srcPixels.height() * k * k <= kMaxMagnifiedPixels) {
        const QImage part = MagnifyBilinear(image, srcPixels, k);
        painter_.setTransform(QTransform::fromScale(1.0 / k, 1.0 / k) *
                              QTransform::fromTranslate(srcPixels.left(), srcPixels.top()) * map);
        painter_.drawImage(QPointF(0, 0), part);
    } else {
        painter_.setTransform(map);
        painter_.drawImage(QRectF(srcPixels), image, QRectF(srcPixels));
    }
    painter_.restore();
}

int RasterTarget::TextWidth(const QString& text) {
    if (!TextEngineAvailable()) return 0;
    return QFontMetrics(MakeQFont(font_)).horizontalAdvance(text);
}

int RasterTarget::TextHeight(const QString&) {
    if (!TextEngineAvailable()) return 0;
    return QFontMetrics(MakeQFont(font_)).height();
}

void RasterTarget::RenderText(double x, double y, const QString& text, int p_aaLevel, Color32 color) {
    RenderTextAngle(x, y, text, p_aaLevel, color, 0.0);
}

void RasterTarget::RenderTextAngle(double x, double y, const QString& text, int p_aaLevel, Color32 color,
                                   double p_angleDeg) {
    if (!painter_.isActive() || !TextEngineAvailable() || text.isEmpty()) return;
    if (!Finite(x) || !Finite(y) || !Finite(p_angleDeg)) return;
    const int level = std::clamp(p_aaLevel, -1, 4);
    QFont f = MakeQFont(font_);
    f.setStyleStrategy(level > 0 ? QFont::PreferAntialias : QFont::NoAntialias);
    const QFontMetrics fm(f);
    // Text far outside the target is not drawn at all.
    const double reach = fm.horizontalAdvance(text) + fm.height() + 2.0;
    if (x < -reach || y < -reach || x > Width() + reach || y > Height() + reach) return;
    painter_.save();
    painter_.setFont(f);
    painter_.setPen(ToQColor(color));
    painter_.setRenderHint(QPainter::TextAntialiasing, level > 0);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.translate(x, y);
    // QPainter turns clockwise on screen (y down); the text turns the other way.
    if (std::fabs(p_angleDeg) >= 1e-6) painter_.rotate(-p_angleDeg);
    painter_.drawText(QPointF(0.0, fm.ascent()), text);
    painter_.restore();
}

}  // namespace tv
