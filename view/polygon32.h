#pragma once
// Polygons of the raster layer: one or more contours of points in target
// pixels, filled with the non-zero rule (or even-odd) and edged with a
// one-pixel line, antialiased or not, open or closed.

#include <QPointF>
#include <QPolygonF>
#include <memory>
#include <vector>

#include "view/raster_target.h"

namespace tv {

class Polygon32 {
public:
    bool Antialiased = true;
    int AntialiasLevel = 4;  // sub-samples per axis asked for; QPainter's coverage is exact
    bool Closed = false;
    bool NonZero = true;

    // Appends a point to the current contour.
    void Add(double x, double y) { contours_.back().append(QPointF(x, y)); }
    void Add(const QPointF& p) { contours_.back().append(p); }
    // Starts a new contour.
    void NewLine();
    void Clear();
    const std::vector<QPolygonF>& Contours() const { return contours_; }
    int PointCount() const;

    void DrawFill(RasterTarget& target, Color32 color) const;
    void DrawEdge(RasterTarget& target, Color32 color) const;
    void Draw(RasterTarget& target, Color32 edge, Color32 fill) const;

private:
    std::vector<QPolygonF> contours_{QPolygonF()};
};

// A new polygon: antialiased (4 times), open, non-zero fill.
std::unique_ptr<Polygon32> CreerPolygone32();
// The band of total width p_width pixels around the polygon's lines (round
// joins, flat ends), as a closed non-zero polygon; empty for a width that is
// not a positive number.
std::unique_ptr<Polygon32> EpaissirPolygone(const Polygon32& p_polygon, double p_width);

}  // namespace tv
