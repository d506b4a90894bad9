/*
 * Keeps contours as a vector of QPolygonF that holds at least one contour from construction on, so
 * Add can always append to the last one. NewLine and Clear keep that rule, and drawing hands the
 * contours and flags to RasterTarget. EpaissirPolygone strokes the finite contours with
 * QPainterPathStroker and copies the band's subpaths into a new closed polygon.
 */
#include "view/polygon32.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>

namespace tv {

void Polygon32::NewLine() {
    // An empty current contour is reused, so repeated calls never leave empty contours behind.
    if (!contours_.back().isEmpty()) contours_.emplace_back();
}

void Polygon32::Clear() {
    contours_.assign(1, QPolygonF());
}

int Polygon32::PointCount() const {
    int n = 0;
    for (const QPolygonF& c : contours_) n += static_cast<int>(c.size());
    return n;
}

void Polygon32::DrawFill(RasterTarget& target, Color32 color) const {
    target.FillContours(contours_, color, Antialiased, NonZero);
}

void Polygon32::DrawEdge(RasterTarget& target, Color32 color) const {
    target.StrokeContours(contours_, color, Antialiased, Closed);
}

void Polygon32::Draw(RasterTarget& target, Color32 edge, Color32 fill) const {
    // The fill comes first so that the edge lies on top of it.
    DrawFill(target, fill);
    DrawEdge(target, edge);
}

std::unique_ptr<Polygon32> CreerPolygone32() {
    auto p = std::make_unique<Polygon32>();
    p->Antialiased = true;
    p->AntialiasLevel = 4;
    p->Closed = false;
    p->NonZero = true;
    return p;
}

std::unique_ptr<Polygon32> EpaissirPolygone(const Polygon32& p_polygon, double p_width) {
    auto grown = CreerPolygone32();
    grown->Closed = true;
    grown->Antialiased = p_polygon.Antialiased;
    // Written as !(p_width > 0.0) so that NaN is rejected too.
    if (!(p_width > 0.0) || !std::isfinite(p_width)) return grown;
    QPainterPath path;
    for (const QPolygonF& c : p_polygon.Contours()) {
        // Contours with fewer than two points, or with any non-finite point, are skipped.
        bool finite = c.size() >= 2;
        for (const QPointF& p : c) finite = finite && std::isfinite(p.x()) && std::isfinite(p.y());
        if (!finite) continue;
        path.addPolygon(c);
        // Closing the subpath makes the band cover the closing edge as well.
        if (p_polygon.Closed) path.closeSubpath();
    }
    if (path.isEmpty()) return grown;
    QPainterPathStroker stroker;
    stroker.setWidth(p_width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::FlatCap);
    const QPainterPath band = stroker.createStroke(path);
    bool first = true;
    for (const QPolygonF& c : band.toSubpathPolygons()) {
        // The first subpath fills the initial empty contour, and each later one starts a new
        // contour.
        if (!first) grown->NewLine();
        first = false;
        for (const QPointF& p : c) grown->Add(p);
    }
    return grown;
}

}  // namespace tv
