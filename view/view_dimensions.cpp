/*
 * Computes the world geometry of a dimension annotation and then either draws it on a bitmap or
 * canvas target, or writes the rotated outline of its text for hit testing. DimensionGeometryOf
 * works only on the dimension's fields. DessinerCotation calls it, maps world points through the
 * view's framing with a small Context, and draws the extension lines, the dimension line and two
 * arrowheads. It then measures the text with Qt font metrics and places it around the line's
 * canvas midpoint. Without the text engine only the lines are drawn and no outline is written.
 */
#include "view/view_dimensions.h"

#include <QFontMetrics>
#include <charconv>
#include <cmath>
#include <numbers>

#include "foundation/vector_geometry.h"
#include "view/polygon32.h"
#include "view/raster_colour.h"

namespace tv {

namespace {

// Always three decimals. Adding 0.0 turns -0.0 into +0.0, so a zero measure prints as "0.000",
// never "-0.000". A conversion error gives "?". Example: 12.34567 becomes "12.346".
std::string Fixed3(double v) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, v + 0.0, std::chars_format::fixed, 3);
    return result.ec == std::errc() ? std::string(buf, result.ptr) : std::string("?");
}

// Builds the text font from the dimension's own font name, capped size and text colour. It is used
// both for canvas text and for measuring.
RasterFont DimensionFont(const t_GraphicCotation& c) {
    RasterFont f;
    f.name = c.PoliceName;
    f.size = CappedFontSize(c.TailleTexte);
    f.color = Color32FromTColor(c.CouleurTexte);
    return f;
}

// c is a non-const reference because ReelToCanvasCadrage may compute and store the framing on its
// first use.
struct Context {
    const GraphicEditorModel& view;
    DrawTarget t;
    int w;
    int h;
    t_cadrage& c;
    t_vect2 Canvas(const t_vect2& p) const { return view.ReelToCanvasCadrage(p, w, h, c); }
    // Strokes a world-space segment as a canvas move then a line, anti-aliased and solid.
    void Line(const t_vect2& a, const t_vect2& b) const {
        const t_vect2 ca = Canvas(a), cb = Canvas(b);
        DeplacerVers(t, ca[0], ca[1], true, false);
        LigneVers(t, cb[0], cb[1], true, false);
    }
};

// Fills a world polygon. On a canvas the brush is made opaque for the fill and brush_clear is set
// again afterwards, so later shapes stay unfilled. On a bitmap the fill uses the colour at alpha
// 150. With neither target nothing is drawn.
void PolygoneCotation(const Context& ctx, const std::vector<t_vect2>& pts, Color32 colour) {
    if (ctx.t.canvas) {
        ctx.t.canvas->brush_color = colour;
        ctx.t.canvas->brush_clear = false;
        std::vector<QPointF> poly;
        for (const t_vect2& p : pts) {
            const t_vect2 q = ctx.Canvas(p);
            poly.emplace_back(q[0], q[1]);
        }
        ctx.t.canvas->Polygon(poly);
        ctx.t.canvas->brush_clear = true;
    } else if (ctx.t.bitmap) {
        auto poly = CreerPolygone32();
        poly->Closed = true;
        for (const t_vect2& p : pts) {
            const t_vect2 q = ctx.Canvas(p);
            poly->Add(q[0], q[1]);
        }
        poly->DrawFill(*ctx.t.bitmap, WithAlpha(colour, 150));
    }
}

// The tip sits at S. The shaft runs 2L along u, and the barbs are the L-long shaft direction
// rotated by halfOpening to each side, so they lean back along the line. u is normalised first, so
// only its direction counts. Example: L = 5 and u = (3,4) give v = (3,4) and a shaft end at S +
// (6,8).
void FlecheCotation(const Context& ctx, const t_vect2& S, t_vect2 u, bool full, Color32 colour,
                    float halfOpening, float L) {
    normaliser_2d(u);
    const t_vect2 v{u[0] * L, u[1] * L};
    ctx.Line(S, {S[0] + 2 * v[0], S[1] + 2 * v[1]});
    const t_vect2 w1 = rotation_2d_sens(v, true, halfOpening);
    const t_vect2 w2 = rotation_2d_sens(v, false, halfOpening);
    const t_vect2 b1{S[0] + w1[0], S[1] + w1[1]};
    const t_vect2 b2{S[0] + w2[0], S[1] + w2[1]};
    if (full) {
        PolygoneCotation(ctx, {S, b1, b2}, colour);
    } else {
        ctx.Line(S, b1);
        ctx.Line(S, b2);
    }
}

}  // namespace

// Example, aligned type with absolute heights: P1 = (0,0), P2 = (4,3), H1 = H2 = 1. Then d =
// (4,3), len = 5, n = (-3,4)/5 = (-0.6,0.8), A = (-0.6,0.8) and B = (3.4,3.8). The automatic text
// is "5.000".
DimensionGeometry DimensionGeometryOf(const t_GraphicCotation& k) {
    DimensionGeometry g;
    const t_vect2 d{k.Point2[0] - k.Point1[0], k.Point2[1] - k.Point1[1]};
    const float len = std::hypot(d[0], d[1]);
    switch (k.TypeAffichage) {
        case COTATION_HORIZONTALE:
            g.n = {0, 1};
            break;
        case COTATION_VERTICALE:
            g.n = {-1, 0};
            break;
        default:
            // Aligned dimensions offset along the left normal of P1→P2, which is d turned by +90°.
            g.n = {-d[1], d[0]};
            break;
    }
    normaliser_2d(g.n);
    if (k.AffichierADroiteP1P2) g.n = {-g.n[0], -g.n[1]};
    // Relative heights scale with the P1–P2 distance. For example, H1 = 0.2 on a length of 5 gives
    // an offset of 1.
    const float h1 = k.HauteurEstRelativeDistance ? k.H1 * len : k.H1;
    const float h2 = k.HauteurEstRelativeDistance ? k.H2 * len : k.H2;
    g.A = {k.Point1[0] + h1 * g.n[0], k.Point1[1] + h1 * g.n[1]};
    g.B = {k.Point2[0] + h2 * g.n[0], k.Point2[1] + h2 * g.n[1]};
    // A horizontal dimension line must be level, so one end takes the other's y. B takes A's y
    // only when shown to the right and P2 is at or above P1. In every other case A takes B's y.
    // Vertical dimensions do the same with x.
    if (k.TypeAffichage == COTATION_HORIZONTALE) {
        if (k.AffichierADroiteP1P2 && k.Point2[1] >= k.Point1[1])
            g.B[1] = g.A[1];
        else
            g.A[1] = g.B[1];
    } else if (k.TypeAffichage == COTATION_VERTICALE) {
        if (k.AffichierADroiteP1P2 && k.Point1[0] >= k.Point2[0])
            g.B[0] = g.A[0];
        else
            g.A[0] = g.B[0];
    }
    if (k.Automatique) {
        // A horizontal dimension shows |dx|, a vertical one |dy|.
        const float measure = k.TypeAffichage == COTATION_HORIZONTALE ? std::fabs(d[0])
                              : k.TypeAffichage == COTATION_VERTICALE ? std::fabs(d[1])
                                                                      : len;
        g.texte = Fixed3(measure) + (k.AfficherUnite ? k.UniteStr : std::string());
    } else {
        g.texte = k.Texte;
    }
    if (k.TexteToujoursHorizontal) {
        g.angleDeg = 0;
    } else if (k.TexteToujoursVertical) {
        g.angleDeg = 90;
    } else {
        // The signed angle of A − B against the x axis goes from radians to degrees. Adding 180°
        // turns it into the direction from A towards B.
        const float a = angle_signe_2d({1, 0}, {g.A[0] - g.B[0], g.A[1] - g.B[1]});
        g.angleDeg = static_cast<float>(a / std::numbers::pi * 180.0 + 180.0);
    }
    return g;
}

void DessinerCotation(const GraphicEditorModel& view, const t_GraphicCotation& k, DrawTarget t, int w, int h,
                      t_cadrage& c, t_polygone_2d* contour) {
    const Context ctx{view, t, w, h, c};
    const DimensionGeometry g = DimensionGeometryOf(k);
    const Color32 trait = Color32FromTColor(k.CouleurTrait);
    // A non-null contour selects hit-outline mode: nothing is drawn, but the text placement below
    // is still computed.
    const bool drawing = contour == nullptr;
    if (drawing) {
        if (t.bitmap) t.bitmap->SetPenColor(trait);
        if (t.canvas) t.canvas->pen_color = trait;
        // An extension line is skipped when its point already lies on the dimension line (zero
        // offset), so no zero-length segment is drawn.
        if (!egaux_2d(k.Point1, g.A, 1e-5f)) ctx.Line(k.Point1, g.A);
        if (!egaux_2d(k.Point2, g.B, 1e-5f)) ctx.Line(k.Point2, g.B);
        ctx.Line(g.A, g.B);
        // The arrow opening is stored in degrees and converted to radians for rotation_2d_sens.
        // Each arrow points from its own end towards the other end.
        const float opening = static_cast<float>(k.OuvertureFleche * std::numbers::pi / 180.0);
        FlecheCotation(ctx, g.A, {g.B[0] - g.A[0], g.B[1] - g.A[1]}, k.FlechePleine, trait, opening,
                       k.LongeurFleche);
        FlecheCotation(ctx, g.B, {g.A[0] - g.B[0], g.A[1] - g.B[1]}, k.FlechePleine, trait, opening,
                       k.LongeurFleche);
    }
    // Without the text engine there are no font metrics. Text placement and the outline stop here,
    // the lines stay drawn and contour is left untouched.
    if (!TextEngineAvailable()) return;
    // Placed with the dimension's own font.
    const QFont font = MakeQFont(DimensionFont(k));
    const QFontMetrics fm(font);
    const QString texte = QString::fromStdString(g.texte);
    const int tw = fm.horizontalAdvance(texte);
    const int th = fm.height();
    // Text is placed in canvas pixels around the rounded midpoint of the line's canvas ends. gap
    // is the pixel distance between text and line.
    const t_vect2 a = ctx.Canvas(g.A), b = ctx.Canvas(g.B);
    const long mx = std::lrint((a[0] + b[0]) / 2.0);
    const long my = std::lrint((a[1] + b[1]) / 2.0);
    const long gap = k.DistancePixelTextTrait;
    const auto half = [](int v) { return std::lrint(v / 2.0); };
    long tx = 0, ty = 0;
    const t_typeCentrageTextCotation place = k.TypeCentrageTextCotation;
    // Example with mx = 100, tw = 40 and gap = 5: centred gives tx = 80, COTATION_DROITE ends the
    // text at 95 (tx = 55), and any other placement starts it at 105.
    if (k.TexteToujoursHorizontal) {
        if (place == COTATION_CENTREE) {
            tx = mx - half(tw);
            ty = my - half(th) - gap;
        } else if (place == COTATION_DROITE) {
            tx = mx - tw - gap;
            ty = my - half(th);
        } else {
            tx = mx + gap;
            ty = my - half(th);
        }
    } else if (k.TexteToujoursVertical) {
        // The text is rotated 90°, so width and height swap roles: x is offset by half the height
        // and y by the width.
        if (place == COTATION_CENTREE) {
            tx = mx - half(th) - gap;
            ty = my - half(tw);
        } else if (place == COTATION_DROITE) {
            tx = mx - half(th);
            ty = my + tw + gap;
        } else {
            tx = mx - half(th);
            ty = my - gap;
        }
    } else {
        // Along the line: centred, or beside the middle on either side.
        ty = my - th - gap;
        // Along the line, COTATION_DROITE starts the text gap pixels right of the midpoint, and
        // other non-centred placements end it gap pixels to the left.
        tx =
            place == COTATION_CENTREE ? mx - half(tw) : (place == COTATION_DROITE ? mx + gap : mx - tw - gap);
    }
    if (drawing) {
        if (t.bitmap) {
            // The bitmap's font is swapped to the dimension's font and afterwards restored field
            // by field, so later text on the same bitmap keeps its font.
            RasterFont& f = t.bitmap->Font();
            const RasterFont saved = f;
            f.name = k.PoliceName;
            f.size = CappedFontSize(k.TailleTexte);
            f.color = Color32FromTColor(k.CouleurTexte);
            t.bitmap->RenderTextAngle(tx, ty, texte, 2, f.color, g.angleDeg);
            f.name = saved.name;
            f.size = saved.size;
            f.color = saved.color;
        } else if (t.canvas) {
            t.canvas->font = DimensionFont(k);
            t.canvas->Painter().save();
            // Canvas y grows downwards, so the counter-clockwise world angle is negated for the
            // painter. save/restore keep the translation and rotation from leaking into later
            // drawing.
            t.canvas->Painter().translate(tx, ty);
            t.canvas->Painter().rotate(-g.angleDeg);
            t.canvas->TextOut(0, 0, texte);
            t.canvas->Painter().restore();
        }
        return;
    }
    // e1 is the text's baseline direction in canvas pixels (y down, hence -sin) and e2 is
    // perpendicular to it, pointing down. Example at angle 0 with tx = 10, ty = 20, tw2 = 40 and
    // th2 = 12: the points are (8,20), (52,20), (52,32), (8,32), (8,20). The box starts 2 pixels
    // before the text and is one space plus 4 pixels wider than it.
    const double alpha = g.angleDeg * std::numbers::pi / 180.0;
    const double e1x = std::cos(alpha), e1y = -std::sin(alpha);
    const double e2x = std::sin(alpha), e2y = std::cos(alpha);
    const int tw2 = fm.horizontalAdvance(texte + QLatin1Char(' '));
    const int th2 = fm.height();
    // Earlier content is cleared so the contour always holds exactly these five points, the last
    // one closing the rectangle.
    contour->vider();
    double px = tx - 2 * e1x, py = ty - 2 * e1y;
    const auto add = [&] { contour->Ajouter({static_cast<float>(px), static_cast<float>(py)}); };
    add();
    px += (tw2 + 4) * e1x;
    py += (tw2 + 4) * e1y;
    add();
    px += th2 * e2x;
    py += th2 * e2y;
    add();
    px -= (tw2 + 4) * e1x;
    py -= (tw2 + 4) * e1y;
    add();
    px -= th2 * e2x;
    py -= th2 * e2y;
    add();
}

void DessinerCotations(const GraphicEditorModel& view, DrawTarget t, int w, int h, t_cadrage& c) {
    // Draws every dimension in list order, in drawing mode (no contour).
    for (std::int32_t i = 0; i < view.ListeCotations().Count(); ++i)
        DessinerCotation(view, view.ListeCotations().Ref(i), t, w, h, c, nullptr);
}

}  // namespace tv
