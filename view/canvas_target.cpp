/*
 * Puts CanvasTarget's pen, brush and font fields into the QPainter at each draw call, so a changed
 * field takes effect from the next call on. MoveTo only stores the current position. LineTo draws
 * from that position and then moves it there, starting from (0, 0) if nothing moved it before.
 * Filled shapes take the brush unless brush_clear is set; lines never do.
 */
#include "view/canvas_target.h"

#include <QFontMetrics>
#include <cmath>

namespace tv {

namespace {

QColor ToQColor(Color32 c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c), AlphaOf(c));
}

// Whole pixels for a canvas: NaN and huge values are held to a range the
// integer conversion can take.
int ToPixel(double v) {
    if (!std::isfinite(v)) return 0;
    if (v > 1.0e9) return 1000000000;
    if (v < -1.0e9) return -1000000000;
    // lrint rounds halves to even in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::lrint(v));
}

}  // namespace

void CanvasTarget::ApplyPen(bool withBrush) {
    QPen pen(ToQColor(pen_color));
    pen.setWidth(pen_width);
    painter_.setPen(pen);
    if (withBrush && !brush_clear)
        painter_.setBrush(ToQColor(brush_color));
    else
        painter_.setBrush(Qt::NoBrush);
}

void CanvasTarget::MoveTo(double x, double y) {
    pos_ = QPoint(ToPixel(x), ToPixel(y));
}

void CanvasTarget::LineTo(double x, double y) {
    const QPoint to(ToPixel(x), ToPixel(y));
    ApplyPen(false);
    painter_.drawLine(pos_, to);
    pos_ = to;
}

void CanvasTarget::Ellipse(int left, int top, int right, int bottom) {
    ApplyPen(true);
    // Right and bottom are exclusive, while a QRect built from two points includes both, hence the
    // minus one: left 10 and right 20 span 10 pixels.
    painter_.drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void CanvasTarget::Polygon(const std::vector<QPointF>& points) {
    QPolygon poly;
    for (const QPointF& p : points) poly << QPoint(ToPixel(p.x()), ToPixel(p.y()));
    ApplyPen(true);
    painter_.drawPolygon(poly, Qt::WindingFill);
}

void CanvasTarget::Polyline(const std::vector<QPointF>& points) {
    QPolygon poly;
    for (const QPointF& p : points) poly << QPoint(ToPixel(p.x()), ToPixel(p.y()));
    ApplyPen(false);
    painter_.drawPolyline(poly);
}

void CanvasTarget::FillRect(int left, int top, int right, int bottom, Color32 color) {
    painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), ToQColor(color));
}

void CanvasTarget::TextOut(int x, int y, const QString& text) {
    // With no text engine nothing is drawn, and the measures below return 0.
    if (!TextEngineAvailable()) return;
    const QFont f = MakeQFont(font);
    painter_.setFont(f);
    painter_.setPen(ToQColor(font.color));
    // y is the top of the text; adding the ascent moves it to the baseline that drawText expects.
    painter_.drawText(QPointF(x, y + QFontMetrics(f).ascent()), text);
}

int CanvasTarget::TextWidth(const QString& text) const {
    if (!TextEngineAvailable()) return 0;
    return QFontMetrics(MakeQFont(font)).horizontalAdvance(text);
}

int CanvasTarget::TextHeight(const QString&) const {
    if (!TextEngineAvailable()) return 0;
    return QFontMetrics(MakeQFont(font)).height();
}

}  // namespace tv
