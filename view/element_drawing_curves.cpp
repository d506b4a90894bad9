// Element drawing, first parts: the element's picture, its spline and its
// curve.

#include <cmath>
#include <numbers>

#include "geometry/courbe.h"
#include "geometry/polygon_2d.h"
#include "geometry/spline.h"
#include "view/element_pass.h"
#include "view/picture_transform.h"
#include "view/raster_colour.h"

namespace tv {

namespace {

// QTransform products apply left to right. The point first has the frame minimum subtracted, is
// scaled and shifted by the offsets, then y is flipped and the height added, so world y pointing
// up becomes rows counting down. A point at CadreMinY with decY 0 lands on row p_height.
QTransform WorldToTarget(const t_cadrage& c, int p_height) {
    return QTransform::fromTranslate(-c.CadreMinX, -c.CadreMinY) * QTransform::fromScale(c.echX, c.echY) *
           QTransform::fromTranslate(c.decX, c.decY) * QTransform::fromScale(1, -1) *
           QTransform::fromTranslate(0, p_height);
}

// Relative coordinates of P against the chord from P0 along u of length L.
t_vect2 ReelToRelatif(const ElementPass& pass, const t_vect2& P0, const t_vect2& u, float L, const t_vect2& P,
                      float s) {
    if (L < 1e-12f) return {0.0f, 0.0f};
    const float dx = P[0] - P0[0];
    const float dy = P[1] - P0[1];
    // u is taken as the unit chord direction. x is the share of the chord covered, y the signed
    // distance from it, both divided by L. P0 (0, 0), u (1, 0), L 10, P (2, 1) and s 1 give (0.2,
    // 0.1), or x 0.8 when inverted.
    float x = (dx * u[0] + dy * u[1]) / L;
    const float y = s * (u[0] * dy - u[1] * dx) / L;
    if (pass.view.InverseXEnRelatif()) x = 1 - x;
    return {x, y};
}

t_vect2 RelativeToCanvas(const ElementPass& pass, const t_GraphicElement& e, const t_vect2& p) {
    return e.UseCanvasCoordinates ? p : pass.ToCanvas(p);
}

// Draws a sampled spline or relative curve: opaque in the pen colour, solid,
// thin edge or a band of TailleCourbe pixels; on a canvas plain lines.
void DrawPolylineOpaque(const ElementPass& pass, const t_GraphicElement& e, const std::vector<t_vect2>& pts) {
    if (pts.empty()) return;
    // On a canvas the points are simply joined with the current pen.
    if (pass.target.canvas) {
        DeplacerVers(pass.target, pts[0][0], pts[0][1], true, false);
        for (size_t i = 1; i < pts.size(); ++i) LigneVers(pass.target, pts[i][0], pts[i][1], true, false);
        return;
    }
    RasterTarget* t = pass.target.bitmap;
    if (!t) return;
    // The pen's alpha is forced to 255 so the curve is opaque. A width of exactly 1 draws thin
    // edges; any other width fills a band thickened to that width.
    const Color32 pen = WithAlpha(t->PenColor(), 255);
    const double width = e.TailleCourbe;
    RunBuilder runs(pass, e.CourbeAntialiase, width / 2 + 1, [&](Polygon32& run) {
        if (width == 1.0)
            run.DrawEdge(*t, pen);
        else
            EpaissirPolygone(run, width)->DrawFill(*t, pen);
    });
    for (size_t i = 1; i < pts.size(); ++i) runs.Segment(pts[i - 1], pts[i]);
}

}  // namespace

void DrawBitmapElement(const ElementPass& pass, const t_GraphicElement& e) {
    RasterTarget* t = pass.target.bitmap;
    // Only a bitmap target draws pictures; a canvas pass, or a missing or empty image, skips the
    // element.
    if (!t || !e.Bitmap32 || e.Bitmap32->Empty()) return;
    const double W = e.Bitmap32->Width();
    const double H = e.Bitmap32->Height();
    const t_cadrage& c = pass.cadrage;
    // Flips image rows so that y becomes H - y before any other step.
    QTransform m = QTransform::fromScale(1, -1) * QTransform::fromTranslate(0, H);
    if (e.Bitmap32Puce) {
        const double a = e.BitmapRotation * std::numbers::pi / 180.0;
        // A puce image is centred on the origin and divided by the frame scales that WorldToTarget
        // multiplies by again. It is then rotated by BitmapRotation degrees.
        m = m * QTransform::fromTranslate(-W / 2 + 0.5, -H / 2 - 0.5) *
            QTransform::fromScale(1.0 / c.echX, 1.0 / c.echY) *
            QTransform(std::cos(a), -std::sin(a), std::sin(a), std::cos(a), 0, 0);
    }
    // Order counts: the image steps above come first, then the element's own transform, and
    // WorldToTarget comes last.
    m = m * PreparerTransformationBitmap(e).matrix * WorldToTarget(c, pass.height);
    t->DrawImage(WrapForReading(*e.Bitmap32, false), m, true);

    // Selection marks are given in image coordinates and mapped through m, so they follow the
    // image's transform; puce images get none.
    if (e.Selected && !e.Bitmap32Puce) {
        // The first point is a float move and each later one an antialiased line, all in the given
        // colour.
        const auto line = [&](std::initializer_list<QPointF> pts, Color32 colour) {
            t->SetPenColor(colour);
            bool first = true;
            for (const QPointF& p : pts) {
                const QPointF q = m.map(p);
                if (first)
                    t->MoveToF(q.x(), q.y());
                else
                    t->LineToFS(q.x(), q.y());
                first = false;
            }
        };
        const Color32 black = 0xFF000000u;
        const Color32 white = 0xFFFFFFFFu;
        for (const bool right : {false, true}) {
            for (const bool bottom : {false, true}) {
                const double x0 = right ? W : 0;
                const double y0 = bottom ? H : 0;
                // sx and sy point from the corner into the image: for right = true, x0 = W and sx
                // = -1, so that corner's marks run leftwards.
                const double sx = right ? -1 : 1;
                const double sy = bottom ? -1 : 1;
                // Each corner gets a black stroke from a tenth to a twentieth of the height, then
                // a white L through the corner out to a twentieth of the width, then black on to a
                // tenth of the width.
                line({{x0, y0 + sy * H / 10}, {x0, y0 + sy * H / 20}}, black);
                line({{x0, y0 + sy * H / 20}, {x0, y0}, {x0 + sx * W / 20, y0}}, white);
                line({{x0 + sx * W / 20, y0}, {x0 + sx * W / 10, y0}}, black);
            }
        }
        // A black cross over the middle tenth of each side marks the centre.
        line({{9 * W / 20, 9 * H / 20}, {11 * W / 20, 11 * H / 20}}, black);
        line({{9 * W / 20, 11 * H / 20}, {11 * W / 20, 9 * H / 20}}, black);
    }
}

void DrawSplineElement(const ElementPass& pass, const t_GraphicElement& e) {
    if (!e.Spline || !e.Spline->EstOk()) return;
    const t_Spline& s = *e.Spline;
    PartPen(pass, e);
    std::vector<t_vect2> pts;
    pts.reserve(101);
    // In the relative frame the spline is drawn against its chord from the first to the last
    // control point, which needs at least two poles.
    if (pass.view.RepereRelatif()) {
        if (s.nbPoles() < 2) return;
        float front, draft, camber, back, entry, exit, camber50;
        s.SortirValeur(front, draft, camber, back, entry, exit, camber50, -1);
        // With AbsoluEnRelatif a negative camber flips the sign, so the curve is drawn on the
        // positive side.
        const float sign = (camber < 0 && pass.view.AbsoluEnRelatif()) ? -1.0f : 1.0f;
        const t_vect2 P0 = s.ListePoints(0);
        const t_vect2 Pn = s.ListePoints(s.nbPoles() - 1);
        const float L = std::hypot(Pn[0] - P0[0], Pn[1] - P0[1]);
        const t_vect2 u = L > 0 ? t_vect2{(Pn[0] - P0[0]) / L, (Pn[1] - P0[1]) / L} : t_vect2{0, 0};
        t_polygone_2d W;
        // P0 followed by 100 samples at parameters 0.01 to 1 gives the 101 points reserved.
        W.Ajouter(P0);
        for (int k = 1; k <= 100; ++k) W.Ajouter(s.SplinePoint_a(k / 100.0f));
        for (std::int32_t k = 0; k < W.Count(); ++k)
            pts.push_back(RelativeToCanvas(pass, e, ReelToRelatif(pass, P0, u, L, W.get_element(k), sign)));
        DrawPolylineOpaque(pass, e, pts);
        if (e.DessinerPointControle) {
            const Color32 internes = Color32FromTColor(e.CouleurElementsInternes);
            if (pass.target.bitmap) pass.target.bitmap->SetPenColor(internes);
            if (pass.target.canvas) pass.target.canvas->pen_color = internes;
            // These are vertical strokes from the curve down to the chord at the draft, at half of
            // it, and halfway from it to the end: a draft of 0.4 gives 0.4, 0.2 and 0.7 of the
            // chord.
            for (const float f : {draft, draft / 2, draft + (1 - draft) / 2}) {
                const t_vect2 Q = ReelToRelatif(pass, P0, u, L, W.PointaPos(f * L, false), sign);
                const t_vect2 a = RelativeToCanvas(pass, e, Q);
                const t_vect2 b = RelativeToCanvas(pass, e, {Q[0], 0.0f});
                DeplacerVers(pass.target, a[0], a[1], true, false);
                LigneVers(pass.target, b[0], b[1], true, false);
            }
        }
        return;
    }
    for (int k = 0; k <= 100; ++k) pts.push_back(pass.Place(e, s.SplinePoint_a(k / 100.0f)));
    DrawPolylineOpaque(pass, e, pts);
    if (e.DessinerPointControle) {
        // Clears brush_clear so that markers on a canvas are filled.
        if (pass.target.canvas) pass.target.canvas->brush_clear = false;
        const std::int32_t n = s.nbPoles();
        for (std::int32_t i = 0; i < n; ++i) {
            // The first pole takes CouleurDebut, the last CouleurFin and the rest CouleurPoints; a
            // one-pole spline takes CouleurDebut.
            const TColor outline = i == 0 ? e.CouleurDebut : (i == n - 1 ? e.CouleurFin : e.CouleurPoints);
            // The curve colour fills markers only on a bitmap with CentrePointCouleurCourbe set;
            // otherwise the fill matches the outline.
            const TColor fill =
                (pass.target.bitmap && e.CentrePointCouleurCourbe) ? e.CouleurCourbe : outline;
            DessinerMarqueur(pass, pass.Place(e, s.ListePoints(i)), e.FormePoint, Color32FromTColor(outline),
                             Color32FromTColor(fill), e.TransparenceRemplissageCentrePoint, e.TaillePoint);
        }
    }
}

void DrawCurveElement(const ElementPass& pass, const t_GraphicElement& e) {
    if (!e.Courbe) return;
    const t_courbe& c = *e.Courbe;
    PartPen(pass, e);
    // Relative curves take Creux_a(t) as the height at x = t over 101 samples, mirrored in x when
    // InverseXEnRelatif is set.
    if (pass.view.RepereRelatif()) {
        std::vector<t_vect2> pts;
        for (int k = 0; k <= 100; ++k) {
            const float t = k / 100.0f;
            const float x = pass.view.InverseXEnRelatif() ? 1 - t : t;
            pts.push_back(RelativeToCanvas(pass, e, {x, c.Creux_a(t)}));
        }
        DrawPolylineOpaque(pass, e, pts);
        return;
    }
    const auto curvePoint = [&](float t) {
        // CourbeAdim plots (t, Creux_a(t)); otherwise the curve uses the x and y of the 3D point
        // at t.
        if (e.CourbeAdim) return pass.Place(e, {t, c.Creux_a(t)});
        const t_vect3 p = c.Point_a(t);
        return pass.Place(e, {p[0], p[1]});
    };
    if (e.DessinerCourbe) {
        if (pass.target.canvas) {
            for (int k = 0; k <= 100; ++k) {
                const t_vect2 p = curvePoint(k / 100.0f);
                if (k == 0)
                    DeplacerVers(pass.target, p[0], p[1], true, false);
                else
                    LigneVers(pass.target, p[0], p[1], true, false);
            }
        } else if (pass.target.bitmap) {
            // The bitmap path samples 300 segments, finer than the canvas's 100.
            RunBuilder runs(pass, e.CourbeAntialiase, RunWidth(pass, e) / 2 + 1,
                            [&](Polygon32& run) { TracerPolygoneCourant(pass, e, run); });
            t_vect2 prev = curvePoint(0.0f);
            for (int k = 1; k <= 300; ++k) {
                const t_vect2 p = curvePoint(k / 300.0f);
                runs.Segment(prev, p);
                prev = p;
            }
        }
    }
    if (e.DessinerPointControle) {
        if (pass.target.canvas) pass.target.canvas->brush_clear = false;
        const auto marker = [&](std::int32_t id, TColor outline) {
            // Control points 0 to 2 come from the adimensional or the real set, matching the curve
            // drawn above.
            const t_vect2 p = e.CourbeAdim ? c.get_point_controle_adim(id) : c.get_point_controle(id);
            const TColor fill = e.CentrePointCouleurCourbe ? e.CouleurCourbe : outline;
            DessinerMarqueur(pass, pass.Place(e, p), e.FormePoint, Color32FromTColor(outline),
                             Color32FromTColor(fill), e.TransparenceRemplissageCentrePoint, e.TaillePoint);
        };
        // Intermediate markers are drawn only for parabolik curves. Start and end markers come
        // afterwards, so their colours cover points 0 and 2.
        if (e.DessinerPointControleIntermediaire && c.Type_courbe() == parabolik) {
            for (std::int32_t id = 0; id < 3; ++id) marker(id, e.CouleurPoints);
        }
        if (e.DessinerDebut) marker(0, e.CouleurDebut);
        if (e.DessinerFin) marker(2, e.CouleurFin);
        // Sets brush_clear again so that later canvas shapes in this pass are not filled.
        if (pass.target.canvas) pass.target.canvas->brush_clear = true;
    }
}

}  // namespace tv
