// Element drawing, last parts: the point list (fill, lines, symbols), the
// centre symbol and the title.

#include <clipper.hpp>

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/boolean_list.h"
#include "foundation/liste_vect2.h"
#include "foundation/triangles_rectangles.h"
#include "view/element_pass.h"
#include "view/raster_colour.h"

namespace tv {

namespace {

// Fills the kept points' polygon clipped to the render area: cut in floating
// point to a guard rectangle first (so that no coordinate leaves the
// clipper's integer range), then intersected with the render rectangle at
// the integer scale k with the non-zero rule.
void FillList(const ElementPass& pass, const t_GraphicElement& e, const std::vector<t_vect2>& pts) {
    RasterTarget* t = pass.target.bitmap;
    const double echX = std::fabs(pass.cadrage.echX);
    const double echY = std::fabs(pass.cadrage.echY);
    // k is the integer scale for the clipper: 100 while both scales are at most 10000, 10 while
    // neither exceeds 100000, and 1 beyond that. For example, echX = 20000 gives k = 10.
    const double k = (echX > 100000 || echY > 100000) ? 1 : ((echX > 10000 || echY > 10000) ? 10 : 100);
    QPolygonF subject;
    for (const t_vect2& p : pts) {
        // One non-finite vertex drops the whole fill, because the polygon cannot be formed without
        // it.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return;
        subject << QPointF(p[0], p[1]);
    }
    constexpr double kGuard = 1.0e5;
    // The guard rectangle reaches 1e5 pixels past each side of the pass. On an 800 by 600 pass, x
    // stays within [-1e5, 800 + 1e5] before the conversion to integers.
    subject = ClipPolygonToRect(subject, -kGuard, -kGuard, pass.width + kGuard, pass.height + kGuard);
    // After the cut, fewer than three vertices enclose no area.
    if (subject.size() < 3) return;
    ClipperLib::Path subj;
    for (const QPointF& p : subject)
        subj.emplace_back(
            static_cast<ClipperLib::cInt>(std::lrint(p.x())) * static_cast<ClipperLib::cInt>(k),
            static_cast<ClipperLib::cInt>(std::lrint(p.y())) * static_cast<ClipperLib::cInt>(k));
    const auto W = static_cast<ClipperLib::cInt>(pass.width * k);
    const auto H = static_cast<ClipperLib::cInt>(pass.height * k);
    // The render rectangle is given in the same scaled units as subj and is closed by repeating
    // its first corner.
    const ClipperLib::Path clip{{0, 0}, {W, 0}, {W, H}, {0, H}, {0, 0}};
    ClipperLib::Paths solution;
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPath(subj, ClipperLib::ptSubject, true);
        clipper.AddPath(clip, ClipperLib::ptClip, true);
        // Under the non-zero rule, a region wound twice by the point list is still filled rather
        // than left empty.
        clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const ClipperLib::clipperException&) {
        // A clipper exception skips only the fill; the lines and symbols of DrawPointList are
        // still drawn.
        return;
    }
    const Color32 colour = WithAlpha(Color32FromTColor(e.CouleurRemplissage), e.TransparenceRemplissage);
    for (const ClipperLib::Path& path : solution) {
        if (path.empty()) continue;
        Polygon32 poly;
        poly.Antialiased = false;
        poly.Closed = true;
        // Dividing by k returns the vertices to pixels, and the fill is drawn without
        // antialiasing.
        for (const ClipperLib::IntPoint& p : path) poly.Add(p.X / k, p.Y / k);
        poly.DrawFill(*t, colour);
    }
}

// A wide segment can show when its band of width w meets the rectangle.
bool SegmentLargeVisible(const ElementPass& pass, t_vect2 a, t_vect2 b, double w) {
    bool in1 = false, in2 = false;
    t_vect2 ca = a, cb = b;
    // The centre line is tested first. The copies keep a and b unclipped for the band test below.
    if (decouper_segment_rectangle_2d(ca, cb, pass.clipMin, pass.clipMax, 0.0f, in1, in2)) return true;
    // n is b - a turned a quarter turn, so it points across the segment.
    t_vect2 n{-(b[1] - a[1]), b[0] - a[0]};
    const double len = std::hypot(n[0], n[1]);
    // A zero-length segment whose point lies outside has no band to test.
    if (len <= 0) return false;
    // n is scaled to length w. For a = (0, 0), b = (10, 0) and w = 3, n = (0, 10) becomes (0, 3).
    n = {static_cast<float>(n[0] / len * w), static_cast<float>(n[1] / len * w)};
    const t_vect2 ap{a[0] + n[0], a[1] + n[1]}, am{a[0] - n[0], a[1] - n[1]};
    const t_vect2 bp{b[0] + n[0], b[1] + n[1]}, bm{b[0] - n[0], b[1] - n[1]};
    // These are the four sides of the band with corners a ± n and b ± n. If any side meets the
    // rectangle, the segment can show.
    for (const auto& [p, q] : {std::pair{ap, bp}, {bp, bm}, {bm, am}, {am, ap}}) {
        t_vect2 cp = p, cq = q;
        if (decouper_segment_rectangle_2d(cp, cq, pass.clipMin, pass.clipMax, 0.0f, in1, in2)) return true;
    }
    return false;
}

}  // namespace

void DrawPointList(const ElementPass& pass, const t_GraphicElement& e) {
    if (!e.ListePoints) return;
    const t_liste_vect2& list = *e.ListePoints;
    const std::int32_t n = list.Count();
    if (e.RelierPoints) {
        const Color32 pen = Color32FromTColor(e.CouleurCourbe);
        if (pass.target.canvas) {
            pass.target.canvas->pen_color = pen;
            // The width is clamped to [0, 1000] before rounding, so the canvas never gets a
            // negative or huge pen.
            pass.target.canvas->pen_width =
                static_cast<int>(std::lrint(std::clamp(e.TailleCourbe, 0.0f, 1000.0f)));
        } else if (pass.target.bitmap) {
            pass.target.bitmap->SetPenColor(pen);
            if (e.PenStyleCourbe == psSolid) {
                pass.target.bitmap->SetStipple({pen});
                pass.target.bitmap->SetStippleStep(1.0f);
            } else {
                // A dashed pen uses the pen colour followed by two zero entries, stepped at 0.2.
                pass.target.bitmap->SetStipple({pen, 0u, 0u});
                pass.target.bitmap->SetStippleStep(0.2f);
            }
        }
        // With fewer than two points there is no line and no fill, but the symbols below are still
        // drawn.
        if (n >= 2) {
            const int q = e.QuickDraw;
            std::vector<t_vect2> kept;
            kept.reserve(static_cast<size_t>(n));
            for (std::int32_t i = 0; i < n; ++i) {
                // In quick draw the first and last points are always kept, plus every q-th index
                // between them. For n = 8 and q = 3, the kept indices are 0, 3, 6 and 7.
                if (pass.view.QuickDraw && q > 0 && i > 0 && i < n - 1 && i % q != 0) continue;
                kept.push_back(pass.Place(e, list.get_element(i)));
            }
            if (pass.target.canvas) {
                if (e.DessinerCourbe) {
                    DeplacerVers(pass.target, kept[0][0], kept[0][1], true, false);
                    for (size_t i = 1; i < kept.size(); ++i)
                        LigneVers(pass.target, kept[i][0], kept[i][1], true, false);
                }
                if (e.Remplir) {
                    pass.target.canvas->brush_color = Color32FromTColor(e.CouleurRemplissage);
                    // The brush is enabled only for the polygon and cleared again afterwards, so
                    // later canvas shapes stay unfilled.
                    pass.target.canvas->brush_clear = false;
                    std::vector<QPointF> poly;
                    for (const t_vect2& p : kept) poly.emplace_back(p[0], p[1]);
                    pass.target.canvas->Polygon(poly);
                    pass.target.canvas->brush_clear = true;
                }
            } else if (pass.target.bitmap) {
                // The fill comes first so that the line is drawn over it.
                if (e.Remplir) FillList(pass, e, kept);
                // Only widths given in world units count as wide here; those are the ones whose
                // segments are pre-tested against the band.
                const bool wide = e.DessinerCourbe && e.TailleCourbe != 1.0f && e.TailleCourbeReel;
                const double w = RunWidth(pass, e);
                // Wide bands are clipped to the rectangle grown by their
                // width, so that no band near an edge is cut short.
                RunBuilder runs(pass, e.CourbeAntialiase,
                                wide ? w + 1 : (e.TailleCourbe != 1.0f ? w / 2 + 1 : 0.0),
                                [&](Polygon32& run) { TracerPolygoneCourant(pass, e, run); });
                for (size_t i = 1; i < kept.size(); ++i) {
                    if (wide && !SegmentLargeVisible(pass, kept[i - 1], kept[i], w)) {
                        // Closing here means the next visible segment starts a new polygon instead
                        // of bridging the hidden gap. The last run is drawn when runs leaves
                        // scope.
                        runs.Close();
                        continue;
                    }
                    runs.Segment(kept[i - 1], kept[i]);
                }
            }
        }
    }
    if (e.DessinerPointControle) {
        if (pass.target.canvas) {
            pass.target.canvas->brush_clear = false;
            pass.target.canvas->pen_width =
                static_cast<int>(std::lrint(std::clamp(e.TaillePoint, 0.0f, 1000.0f)));
        }
        // The mask applies only when its count equals the point count; otherwise only the shown
        // flags decide.
        const bool masque = e.ListePointsADessiner && e.ListePointsADessiner->Count() == n;
        for (std::int32_t i = 0; i < n; ++i) {
            // With a single point, index 0 is both first and last. It shows if either
            // DessinerDebut or DessinerFin is set, and it takes CouleurDebut.
            const bool shown = (e.DessinerPointControleIntermediaire && i > 0 && i < n - 1) ||
                               (i == 0 && e.DessinerDebut) || (i == n - 1 && e.DessinerFin);
            if (!shown || (masque && !e.ListePointsADessiner->GET_valeur(i))) continue;
            const t_vect2 p = pass.Place(e, list.get_element(i));
            // The negated test also rejects NaN coordinates. A symbol whose centre lies off the
            // canvas is skipped even if part of it would overlap.
            if (!(p[0] >= 0 && p[0] <= pass.width && p[1] >= 0 && p[1] <= pass.height)) continue;
            const TColor outline = i == 0 ? e.CouleurDebut : (i == n - 1 ? e.CouleurFin : e.CouleurPoints);
            const TColor fill = e.CentrePointCouleurCourbe ? e.CouleurCourbe : outline;
            DessinerMarqueur(pass, p, e.FormePoint, Color32FromTColor(outline), Color32FromTColor(fill),
                             e.TransparenceRemplissageCentrePoint, e.TaillePoint);
        }
        // Restores the cleared brush that the canvas expects outside this part.
        if (pass.target.canvas) pass.target.canvas->brush_clear = true;
    }
}

void DrawCentreElement(const ElementPass& pass, const t_GraphicElement& e) {
    if (!e.DessinerCentre) return;
    const Color32 outline = Color32FromTColor(e.CouleurPoints);
    const Color32 fill = e.CentrePointCouleurCourbe ? Color32FromTColor(e.CouleurCourbe) : outline;
    // When the fill takes the curve colour, its alpha is fixed at 200; otherwise the element's
    // centre transparency applies.
    const int alpha = e.CentrePointCouleurCourbe ? 200 : e.TransparenceRemplissageCentrePoint;
    if (pass.target.canvas) pass.target.canvas->brush_clear = false;
    DessinerMarqueur(pass, pass.Place(e, e.Centre), e.FormePoint, outline, fill, alpha, e.TaillePoint);
    if (pass.target.canvas) pass.target.canvas->brush_clear = true;
}

void DrawTitleElement(const ElementPass& pass, const t_GraphicElement& e) {
    if (e.Titre.empty() || !e.DessinerTitre || !TextEngineAvailable()) return;
    const t_vect2 anchor = pass.Place(e, e.PosTitre);
    // A non-finite anchor would give meaningless text positions, so nothing is drawn.
    if (!std::isfinite(anchor[0]) || !std::isfinite(anchor[1])) return;
    const QStringList lines = TitleLines(e.Titre);
    const int n = static_cast<int>(lines.size());
    const Color32 colour = Color32FromTColor(e.TitreCouleurCourbe ? e.CouleurCourbe : e.CouleurTitre);
    // Gives line k's offset from the anchor. Horizontally it subtracts half or all of the line
    // width; vertically it subtracts half or all of the block height. With 3 lines, lh = 12,
    // CTV_Center and DecTitreVerti = 0, line k = 1 gets y = 12 - 18 = -6.
    const auto offsets = [&](int k, int tw, int lh) {
        double x = e.DecTitreHoriz;
        if (e.CentrageTitreHoriz == CTH_Center) x -= std::lrint(tw / 2.0);
        if (e.CentrageTitreHoriz == CTH_Right) x -= tw;
        double y = e.DecTitreVerti + k * lh;
        if (e.CentrageTitreVerti == CTV_Center) y -= std::lrint(n * lh / 2.0);
        if (e.CentrageTitreVerti == CTV_Bottom) y -= n * lh;
        return std::pair{x, y};
    };
    if (CanvasTarget* c = pass.target.canvas) {
        c->font.color = colour;
        // One height, measured on a sample string, spaces every line.
        const int lh = c->TextHeight("8p");
        for (int k = 0; k < n; ++k) {
            const auto [x, y] = offsets(k, c->TextWidth(lines[k]), lh);
            c->TextOut(static_cast<int>(std::lrint(anchor[0] + x)),
                       static_cast<int>(std::lrint(anchor[1] + y)), lines[k]);
        }
        return;
    }
    RasterTarget* t = pass.target.bitmap;
    if (!t) return;
    RasterFont& font = t->Font();
    // The size and name are restored after the loop; the style and colour set below are not.
    const int savedSize = font.size;
    const std::string savedName = font.name;
    // A world-sized title is scaled by echX into pixels, then capped.
    font.size = CappedFontSize(e.TailleTitreReel ? e.TailleTitre * pass.cadrage.echX : e.TailleTitre);
    font.name = "MS Sans Serif";
    font.style = e.FontStyleTitre;
    font.color = colour;
    const int lh = t->TextHeight("8p");
    const bool turned = std::fabs(e.AngleTitreDeg) >= 1e-6f;
    const double a = e.AngleTitreDeg * std::numbers::pi / 180.0;
    for (int k = 0; k < n; ++k) {
        const int tw = t->TextWidth(lines[k]);
        auto [dx, dy] = offsets(k, tw, lh);
        if (turned) {
            // The offsets turn with the text, counter-clockwise on screen.
            const double rx = dx * std::cos(a) + dy * std::sin(a);
            const double ry = -dx * std::sin(a) + dy * std::cos(a);
            dx = rx;
            dy = ry;
        }
        const double x = anchor[0] + dx;
        const double y = anchor[1] + dy;
        // A line whose box (any turn) lies wholly outside is skipped.
        const double reach = tw + lh;
        if (x + reach < 0 || x - reach > t->Width() || y + reach < 0 || y - reach > t->Height()) continue;
        if (e.FillFondTitre) {
            // The background box runs from one pixel above and left of the origin to tw by lh,
            // clamped to the bitmap. It is not turned with the text.
            const long left = std::lrint(x - 1), top = std::lrint(y - 1);
            const long right = std::lrint(x + tw), bottom = std::lrint(y + lh);
            if (!(left >= t->Width() || right <= 0 || top >= t->Height() || bottom <= 0)) {
                const int l = static_cast<int>(std::max(left, 0L));
                const int tp = static_cast<int>(std::max(top, 0L));
                const int r = static_cast<int>(std::min(right, static_cast<long>(t->Width())));
                const int b = static_cast<int>(std::min(bottom, static_cast<long>(t->Height())));
                // The background is filled with the view's background colour, so the title stands
                // on a plain patch.
                t->Painter().fillRect(QRect(l, tp, r - l, b - tp), QColor::fromRgba(pass.view.CouleurFond()));
            }
        }
        // Turned text keeps its fractional position; level text is rounded to whole pixels.
        if (turned)
            t->RenderTextAngle(x, y, lines[k], e.AntiAliasingLevel, colour, e.AngleTitreDeg);
        else
            t->RenderText(std::lrint(x), std::lrint(y), lines[k], e.AntiAliasingLevel, colour);
    }
    font.size = savedSize;
    font.name = savedName;
}

}  // namespace tv
