/*
 * Draws the view's background grid, axes, tick labels and border, in Cartesian or polar form, on a
 * bitmap or canvas target. Both entry points start with Start. Start computes the framing, picks a
 * round step and a decimal count from each span, and measures the label bands through a LabelFont.
 * Grid lines come next. Their labels are collected and drawn after the lines so no line crosses
 * text, then the axes and the border follow. GridStep, GridDecimals and TickText are the number
 * rules shared by both layouts.
 */
#include "view/view_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "geometry/polygon_2d.h"
#include "view/raster_colour.h"

namespace tv {

namespace {

constexpr Color32 kBlack = 0xFF000000u;

// A label's text and its top-left pixel position.
struct Label {
    QString text;
    double x;
    double y;
};

// Applies the label font (size 8, "MS Sans Serif") to a target while alive.
class LabelFont {
public:
    // The whole bitmap font is saved, but only size and name are set and later restored. A canvas
    // target is left unchanged; the entry points set its font colour to black themselves.
    explicit LabelFont(DrawTarget t) : t_(t) {
        if (t_.bitmap) {
            saved_ = t_.bitmap->Font();
            t_.bitmap->Font().size = 8;
            t_.bitmap->Font().name = "MS Sans Serif";
        }
    }
    ~LabelFont() {
        if (t_.bitmap) {
            t_.bitmap->Font().size = saved_.size;
            t_.bitmap->Font().name = saved_.name;
        }
    }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;
    // The bitmap is used when present, otherwise the canvas, so at least one target must be
    // non-null. The entry points return early when both are null.
    int Width(const QString& s) const {
        return t_.bitmap ? t_.bitmap->TextWidth(s) : t_.canvas->TextWidth(s);
    }
    int Height(const QString& s) const {
        return t_.bitmap ? t_.bitmap->TextHeight(s) : t_.canvas->TextHeight(s);
    }
    // Rounds the position to the nearest pixel. Bitmap text is rendered in black.
    void Draw(double x, double y, const QString& s) const {
        if (t_.bitmap)
            t_.bitmap->RenderText(std::lrint(x), std::lrint(y), s, 0, kBlack);
        else
            t_.canvas->TextOut(static_cast<int>(std::lrint(x)), static_cast<int>(std::lrint(y)), s);
    }

private:
    DrawTarget t_;
    RasterFont saved_;
};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

void Line(DrawTarget t, double x0, double y0, double x1, double y1, bool aa, bool dashed) {
    DeplacerVers(t, x0, y0, aa, dashed);
    LigneVers(t, x1, y1, aa, dashed);
}

// Pen of the grid lines; axes and borders are black and solid.
void GridPen(const GraphicEditorModel& view, DrawTarget t) {
    // On a bitmap the grid pen uses a stipple of two grid-colour entries and two background-colour
    // entries with step 0.5. On a canvas it is a 1-pixel pen with a clear brush.
    const Color32 grid = Color32FromTColor(kGridColour);
    if (t.bitmap) {
        t.bitmap->SetPenColor(grid);
        t.bitmap->SetStipple({grid, grid, view.CouleurFond(), view.CouleurFond()});
        t.bitmap->SetStippleStep(0.5f);
    }
    if (t.canvas) {
        t.canvas->pen_color = grid;
        t.canvas->pen_width = 1;
        t.canvas->brush_clear = true;
    }
}

void BlackPen(DrawTarget t) {
    if (t.bitmap) t.bitmap->SetPenColor(kBlack);
    if (t.canvas) {
        t.canvas->pen_color = kBlack;
        t.canvas->pen_width = 1;
    }
}

// Common start: spans within range, steps, decimals, label bands.
struct GridStart {
    bool ok = false;
    double stepX = 0, stepY = 0;
    int decX = 0, decY = 0;
    t_vect2 q{};
    int labelW = 0, labelH = 0;
};

// Returns ok = false, so the caller draws nothing, when either span is below 1e-10, above 1e10 or
// NaN. q is the world point at the top-left margin corner: q[0] is the leftmost visible x and q[1]
// the topmost visible y. The band sizes come from a sample label at the step multiple nearest q:
// labelH is its height plus 2 and labelW its width plus 4.
GridStart Start(const GraphicEditorModel& view, const LabelFont& font, int w, int h, t_cadrage& c,
                bool polaire) {
    GridStart g;
    view.CalculerCadre(w, h, c);
    const double spanX = std::fabs(static_cast<double>(c.CadreMaxX) - c.CadreMinX);
    const double spanY = std::fabs(static_cast<double>(c.CadreMaxY) - c.CadreMinY);
    if (!(spanX >= 1e-10 && spanX <= 1e10 && spanY >= 1e-10 && spanY <= 1e10)) return g;
    g.ok = true;
    g.stepX = GridStep(spanX, false);
    g.stepY = GridStep(spanY, false);
    g.decX = GridDecimals(spanX);
    g.decY = GridDecimals(spanY);
    const auto m = static_cast<float>(view.Marge());
    g.q = view.CanvasToReelCadrage({m, m}, w, h, c);
    // In polar mode both bands are measured with radius-step labels on the zero-angle axis, and
    // only when ordinates are drawn.
    if (polaire) {
        // Both bands use the radius step and decimals.
        const bool vert = view.AxeOriginePolaireVert;
        const double step = GridStep(vert ? spanY : spanX, true);
        const int dec = GridDecimals(vert ? spanY : spanX);
        if (view.DessinerLesOrdonnees()) {
            g.labelH = font.Height(Q(TickText(std::round(g.q[0] / step) * step, dec, ""))) + 2;
            g.labelW = font.Width(Q(TickText(std::round(g.q[1] / step) * step, dec, ""))) + 4;
        }
        return g;
    }
    if (view.DessinerLesAbscisses())
        g.labelH = font.Height(Q(TickText(std::round(g.q[0] / g.stepX) * g.stepX, g.decX, ""))) + 2;
    if (view.DessinerLesOrdonnees())
        g.labelW = font.Width(Q(TickText(std::round(g.q[1] / g.stepY) * g.stepY, g.decY, ""))) + 4;
    return g;
}

// Axes pass through the world origin. The horizontal one starts after the left label band, and the
// vertical one stops at the bottom band.
void Axes(const GraphicEditorModel& view, DrawTarget t, int w, int h, t_cadrage& c, const GridStart& g) {
    if (!view.DessinerLesAxes()) return;
    BlackPen(t);
    const int m = view.Marge();
    const t_vect2 o = view.ReelToCanvasCadrage({0, 0}, w, h, c);
    const double left = view.DessinerLesOrdonnees() ? std::max(m, g.labelW) : m;
    const double bottom = view.DessinerLesAbscisses() ? h - std::max(m, g.labelH) : h - m;
    Line(t, left, o[1], w - m, o[1], false, false);
    Line(t, o[0], m, o[0], bottom, false, false);
}

// Outlines the target's outermost pixels.
void Border(DrawTarget t, int w, int h) {
    BlackPen(t);
    DeplacerVers(t, 0, 0, false, false);
    LigneVers(t, w - 1, 0, false, false);
    LigneVers(t, w - 1, h - 1, false, false);
    LigneVers(t, 0, h - 1, false, false);
    LigneVers(t, 0, 0, false, false);
}

}  // namespace

// Example: a span of 5 gives 1 decimal and a span of 0.05 gives 3.
int GridDecimals(double span) {
    if (span > 10) return 0;
    if (span > 1) return 1;
    if (span > 0.1) return 2;
    return 3;
}

// Brings a tenth of the span into [1,10] by powers of ten, each loop capped at 1000 steps. It then
// picks a mantissa and scales back. Example: span 250 gives z = 25, then 2.5 after one division,
// mantissa 2 and step 20. Span 37 gives z = 3.7 and step 5. Polar steps use only the mantissas 1
// and 5.
double GridStep(double span, bool polaire) {
    double z = std::fabs(span) / 10;
    int divisions = 0;
    int multiplications = 0;
    if (z > 10) {
        while (z > 10 && divisions < 1000) {
            z /= 10;
            ++divisions;
        }
    } else {
        while (z < 1 && z > 0 && multiplications < 1000) {
            z *= 10;
            ++multiplications;
        }
    }
    double m;
    if (polaire)
        m = z < 2 ? 1 : 5;
    else
        m = z < 1 ? 0.5 : (z < 1.5 ? 1 : (z < 3.5 ? 2 : 5));
    for (int i = 0; i < divisions; ++i) m *= 10;
    for (int i = 0; i < multiplications; ++i) m /= 10;
    return m;
}

std::string TickText(double value, int decimals, const std::string& unit) {
    char buf[64];
    // This only removes -0 from the value itself. Small negatives such as -0.001 at 2 decimals
    // still print as "-0.00", and that sign is removed below.
    value += 0.0;  // no "-0"
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s = result.ec == std::errc() ? std::string(buf, result.ptr) : std::string("?");
    // A result made only of '-', '0' and '.' is zero, so its leading minus sign is dropped.
    if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos) {
        if (s[0] == '-') s.erase(0, 1);
    }
    // Left-pads to at least three characters. Example: 5 at 0 decimals gives "  5".
    if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
    return s + unit;
}

void DessinerGrilleCartesienne(const GraphicEditorModel& view, DrawTarget t, int w, int h, t_cadrage& c) {
    if (!t.bitmap && !t.canvas) return;
    if (t.canvas) t.canvas->font.color = kBlack;
    std::vector<Label> labels;
    GridStart g;
    {
        // Scoped so the label font is restored before the grid pen is set. The grid branch below
        // makes its own LabelFont.
        LabelFont font(t);
        g = Start(view, font, w, h, c, false);
    }
    if (!g.ok) return;
    const int m = view.Marge();
    const bool dashed = view.TypeTraitGrille != 0;
    if (view.DessinerLaGrille()) {
        GridPen(view, t);
        if (view.RepereRelatif()) {
            // The relative frame gets 11 unlabelled lines per axis across the whole canvas, at x =
            // 0 … 1 and y = -0.5 … 0.5 in tenths.
            for (int i = 0; i <= 10; ++i) {
                const t_vect2 py = view.ReelToCanvasCadrage({0, (i - 5) / 10.0f}, w, h, c);
                Line(t, 0, py[1], w, py[1], false, dashed);
                const t_vect2 px = view.ReelToCanvasCadrage({i / 10.0f, 0}, w, h, c);
                Line(t, px[0], 0, px[0], h, false, dashed);
            }
        } else {
            LabelFont font(t);
            // x ticks start at the step multiple nearest the left margin and move right until they
            // pass w − m. Ticks inside the left label band are skipped. Even multiples of the step
            // get a full line and a centred bottom label; other ticks stop 4 pixels short of the
            // band.
            const double x0 = std::round(g.q[0] / g.stepX) * g.stepX;
            const double bottom = h - std::max(m, g.labelH);
            for (int i = 0; i < 10000; ++i) {
                const double x = x0 + i * g.stepX;
                const double cx = view.ReelToCanvasCadrage({static_cast<float>(x), 0}, w, h, c)[0];
                if (!(cx < w - m)) break;
                if (!(cx > std::max(g.labelW, m))) continue;
                const bool even = std::fmod(std::fabs(std::round(x / g.stepX)), 2.0) == 0.0;
                if (even && view.DessinerLesAbscisses()) {
                    Line(t, cx, m, cx, bottom, false, dashed);
                    const QString s = Q(TickText(x, g.decX, view.UnitAbscisses));
                    labels.push_back({s, std::round(cx - font.Width(s) / 2.0), h - font.Height(s) - 1.0});
                } else {
                    Line(t, cx, m, cx, bottom - 4, false, dashed);
                }
            }
            // y ticks start at the step multiple nearest the top margin and move downwards until
            // they reach h − m. Ticks inside the bottom label band are skipped. Labels sit at x =
            // 2, centred on the line.
            const double y0 = std::round(g.q[1] / g.stepY) * g.stepY;
            const double left = std::max(m, g.labelW);
            for (int j = 0; j < 10000; ++j) {
                const double y = y0 - j * g.stepY;
                const double cy = view.ReelToCanvasCadrage({0, static_cast<float>(y)}, w, h, c)[1];
                if (!(cy < h - m)) break;
                if (!(cy < h - std::max(g.labelH, m))) continue;
                const bool even = std::fmod(std::fabs(std::round(y / g.stepY)), 2.0) == 0.0;
                if (even && view.DessinerLesOrdonnees()) {
                    Line(t, left, cy, w - m, cy, false, dashed);
                    const QString s = Q(TickText(y, g.decY, view.UnitOrdonnees));
                    labels.push_back({s, 2.0, std::round(cy - font.Height(s) / 2.0)});
                } else {
                    Line(t, left + 4, cy, w - m, cy, false, dashed);
                }
            }
            for (const Label& l : labels) font.Draw(l.x, l.y, l.text);
        }
    }
    Axes(view, t, w, h, c, g);
    if (view.DessinerUnCadre()) {
        Border(t, w, h);
        if (view.DessinerLaGrille()) {
            // The inner frame is inset 4 pixels from the label bands, at the ends of the short
            // ticks.
            const double L = std::max(m, g.labelW) + 4, T = m, R = w - m, B = h - std::max(m, g.labelH) - 4;
            DeplacerVers(t, L, T, false, false);
            LigneVers(t, L, B, false, false);
            LigneVers(t, R, B, false, false);
            LigneVers(t, R, T, false, false);
            LigneVers(t, L, T, false, false);
        }
    }
}

void DessinerGrillePolaire(const GraphicEditorModel& view, DrawTarget t, int w, int h, t_cadrage& c) {
    if (!t.bitmap && !t.canvas) return;
    if (t.canvas) t.canvas->font.color = kBlack;
    GridStart g;
    {
        LabelFont font(t);
        g = Start(view, font, w, h, c, true);
    }
    if (!g.ok) return;
    const int m = view.Marge();
    const bool dashed = view.TypeTraitGrille != 0;
    const bool vert = view.AxeOriginePolaireVert;
    const auto canvas = [&](const t_vect2& world) { return view.ReelToCanvasCadrage(world, w, h, c); };
    // P is the pole in canvas pixels. cadre is the frame rectangle in canvas pixels, used to find
    // where each ray leaves the frame.
    const t_vect2 P = canvas(view.PolaireToReel({0, 0}));
    t_polygone_2d cadre;
    for (const t_vect2& corner : {t_vect2{c.CadreMinX, c.CadreMinY}, t_vect2{c.CadreMinX, c.CadreMaxY},
                                  t_vect2{c.CadreMaxX, c.CadreMaxY}, t_vect2{c.CadreMaxX, c.CadreMinY},
                                  t_vect2{c.CadreMinX, c.CadreMinY}})
        cadre.Ajouter(canvas(corner));
    // A quadrant may hold angle labels only when more than a third of the canvas lies on both of
    // its sides of the pole. For example, upRight needs room above and to the right.
    const double w3 = w / 3.0, h3 = h / 3.0;
    const bool upRight = P[1] > h3 && w - P[0] > w3;
    const bool upLeft = P[1] > h3 && P[0] > w3;
    const bool downLeft = h - P[1] > h3 && P[0] > w3;
    const bool downRight = h - P[1] > h3 && w - P[0] > w3;
    std::vector<Label> labels;
    LabelFont font(t);
    if (view.DessinerLaGrille()) {
        const double spanX = std::fabs(static_cast<double>(c.CadreMaxX) - c.CadreMinX);
        const double spanY = std::fabs(static_cast<double>(c.CadreMaxY) - c.CadreMinY);
        // The radius step and decimals follow the axis carrying angle 0 (y when the origin is
        // vertical). r0 is the step multiple nearest the bottom-left margin corner. rmax is the
        // largest corner radius, so rays reach every frame corner.
        const double step = GridStep(vert ? spanY : spanX, true);
        const int dec = GridDecimals(vert ? spanY : spanX);
        const t_vect2 corner =
            view.CanvasToReelCadrage({static_cast<float>(m), static_cast<float>(h - m)}, w, h, c);
        const double r0 = std::round((vert ? corner[1] : corner[0]) / step) * step;
        const double limit = vert ? m : w - m;
        float rmax = 0;
        for (const t_vect2& k : {t_vect2{c.CadreMinX, c.CadreMinY}, t_vect2{c.CadreMinX, c.CadreMaxY},
                                 t_vect2{c.CadreMaxX, c.CadreMaxY}, t_vect2{c.CadreMaxX, c.CadreMinY}})
            rmax = std::max(rmax, view.ReelToPolaire(k)[1]);
        GridPen(view, t);
        const double reach = std::fabs(limit - (vert ? P[1] : P[0]));
        // Draws 36 rays every 10°. Angle labels appear only on bitmaps and when abscissas are
        // drawn, and never at 0°, 90°, 180° or 270° (i a multiple of 9). Each label is pulled back
        // m pixels from the frame edge towards the pole, and is kept within 1.22 times the pole's
        // pixel distance to the margin limit.
        for (int i = 0; i <= 35; ++i) {
            const t_vect2 end = canvas(view.PolaireToReel({10.0f * i, rmax}));
            Line(t, P[0], P[1], end[0], end[1], true, false);
            if (!view.DessinerLesAbscisses() || i % 9 == 0 || !t.bitmap) continue;
            bool found = false;
            t_vect2 X{};
            std::int32_t segment = -1;
            cadre.IntersectionAvecSegment(P, end, found, X, segment);
            if (!found) continue;
            const double dx = X[0] - P[0], dy = X[1] - P[1];
            const bool right = dx >= 0, up = dy <= 0;
            const bool allowed = right ? (up ? upRight : downRight) : (up ? upLeft : downLeft);
            if (!allowed) continue;
            double len = std::hypot(dx, dy);
            if (len <= 0) continue;
            double nx = X[0] - dx / len * m, ny = X[1] - dy / len * m;
            len = std::hypot(nx - P[0], ny - P[1]);
            if (len > 1.22 * reach) {
                nx = P[0] + (nx - P[0]) / len * 1.22 * reach;
                ny = P[1] + (ny - P[1]) / len * 1.22 * reach;
            }
            const QString s = Q(TickText(10.0 * i, 0, view.UnitAbscisses.empty() ? "°" : view.UnitAbscisses));
            labels.push_back({s, nx - font.Width(s) / 2.0, ny - font.Height(s) / 2.0});
        }
        // Only the canvas pen changes colour for the circles; a bitmap keeps the grid pen.
        if (t.canvas) t.canvas->pen_color = MakeColor32(176, 176, 187);
        for (int k = 0; k < 10000; ++k) {
            // Each radius is placed on the zero-angle axis. The loop stops once that point passes
            // the margin limit: the top margin for a vertical origin, or w − m otherwise.
            const double r = r0 + k * step;
            const t_vect2 A =
                canvas(vert ? t_vect2{0, static_cast<float>(r)} : t_vect2{static_cast<float>(r), 0});
            if (vert ? !(A[1] > limit) : !(A[0] < limit)) break;
            if (!view.DessinerLesOrdonnees()) continue;
            const double radius = vert ? std::fabs(A[1] - P[1]) : std::fabs(A[0] - P[0]);
            DessinerCercle(t, P[0], P[1], radius, true, dashed);
            if (!t.bitmap) continue;
            const QString s = Q(TickText(std::fabs(r), dec, view.UnitOrdonnees));
            // Radius labels appear only on bitmaps, and only when the pole lies inside the canvas
            // across that axis. They sit left of a vertical axis or above a horizontal one.
            if (vert && P[0] > 0 && P[0] < w)
                labels.push_back({s, P[0] - font.Width(s) - 1, A[1] - font.Height(s) / 2.0});
            else if (!vert && P[1] > 0 && P[1] < h)
                labels.push_back({s, A[0] - font.Width(s) / 2.0, P[1] - font.Height(s) - 1.0});
        }
    }
    // Axes are drawn over the grid, and labels over the axes. The label font stays applied until
    // the function returns.
    Axes(view, t, w, h, c, g);
    for (const Label& l : labels) font.Draw(l.x, l.y, l.text);
    if (view.DessinerUnCadre()) Border(t, w, h);
}

}  // namespace tv
