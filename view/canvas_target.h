#pragma once
// A vector drawing surface with the state of a desktop canvas (pen, brush,
// font, current position), drawn through a QPainter: the view's metafile
// target (an SVG file) uses it. Coordinates given to MoveTo, LineTo and the
// shapes are rounded to whole pixels, as a desktop canvas does.

#include <QPainter>
#include <QPointF>
#include <QString>
#include <vector>

#include "view/raster_target.h"

namespace tv {

class CanvasTarget {
public:
    explicit CanvasTarget(QPainter& painter) : painter_(painter) {}

    QPainter& Painter() { return painter_; }

    Color32 pen_color = 0xFF000000u;
    int pen_width = 1;
    bool brush_clear = false;
    Color32 brush_color = 0xFFFFFFFFu;
    RasterFont font;

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const std::vector<QPointF>& points);
    void Polyline(const std::vector<QPointF>& points);
    void FillRect(int left, int top, int right, int bottom, Color32 color);
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

private:
    void ApplyPen(bool withBrush);

    QPainter& painter_;
    QPoint pos_;
};

}  // namespace tv
