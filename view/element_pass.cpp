/*
 * Places element points on the canvas and tests whether symbols can show, cuts a polyline into
 * clipped runs with RunBuilder, and draws those runs on a bitmap. DrawPointList builds a
 * RunBuilder whose draw function is TracerPolygoneCourant. Each Segment call appends clipped ends
 * to the current polygon. A segment that cannot show closes the run and hands it to that function,
 * and the destructor closes the last one. TracerPolygoneCourant takes its colour from the target's
 * current pen, so the part must set the pen before any run closes.
 */
#include "view/element_pass.h"

#include <cmath>

#include "foundation/triangles_rectangles.h"
#include "view/raster_colour.h"

namespace tv {

t_vect2 ElementPass::Place(const t_GraphicElement& e, const t_vect2& p) const {
    // Canvas coordinates bypass the frame; polar points are turned to x, y before the frame maps
    // them.
    if (e.UseCanvasCoordinates) return p;
    return ToCanvas(view.Polaire ? view.PolaireToReel(p) : p);
}

bool ElementPass::SymbolVisible(const t_vect2& p, double s) const {
    // r adds one pixel of slack to the symbol's half-size. For s = 5 at x = -5.5, -5.5 + 6 = 0.5,
    // which meets a clipMin of 0, so the symbol shows.
    const double r = std::fabs(s) + 1.0;
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
    return p[0] + r >= clipMin[0] && p[0] - r <= clipMax[0] && p[1] + r >= clipMin[1] &&
           p[1] - r <= clipMax[1];
}

RunBuilder::RunBuilder(const ElementPass& pass, bool p_antialias, double p_margin,
                       std::function<void(Polygon32&)> p_draw)
    : pass_(pass), antialias_(p_antialias), draw_(std::move(p_draw)) {
    // The margin grows the render rectangle on all four sides.
    const auto m = static_cast<float>(p_margin);
    min_ = {pass.clipMin[0] - m, pass.clipMin[1] - m};
    max_ = {pass.clipMax[0] + m, pass.clipMax[1] + m};
}

RunBuilder::~RunBuilder() {
    // Drawing the final run here means callers need not close it themselves.
    Close();
}

void RunBuilder::Segment(t_vect2 a, t_vect2 b) {
    if (!std::isfinite(a[0]) || !std::isfinite(a[1]) || !std::isfinite(b[0]) || !std::isfinite(b[1])) {
        Close();
        return;
    }
    bool aIn = false, bIn = false;
    // a and b are replaced by their clipped ends. The first segment of a run contributes both
    // ends; later segments add only their end.
    if (!decouper_segment_rectangle_2d(a, b, min_, max_, 0.0f, aIn, bIn)) {
        Close();
        return;
    }
    if (!run_) {
        run_ = CreerPolygone32();
        run_->Antialiased = antialias_;
        run_->Add(a[0], a[1]);
    }
    run_->Add(b[0], b[1]);
}

void RunBuilder::Close() {
    if (!run_) return;
    // Moving run_ out first leaves the builder empty, so the next Segment starts a fresh polygon.
    std::unique_ptr<Polygon32> run = std::move(run_);
    if (draw_) draw_(*run);
}

double RunWidth(const ElementPass& pass, const t_GraphicElement& e) {
    if (e.TailleCourbeReel)
        return pass.view.DistReelToCanvasCadrage(pass.width, pass.height, e.TailleCourbe, pass.cadrage);
    return e.TailleCourbe;
}

void TracerPolygoneCourant(const ElementPass& pass, const t_GraphicElement& e, Polygon32& run) {
    RasterTarget* t = pass.target.bitmap;
    if (!t || !e.DessinerCourbe) return;
    // The colour comes from the pen the part set earlier. The pen is set back at the end because
    // it is the part's colour, without alpha.
    const Color32 pen = t->PenColor();
    const Color32 colour = WithAlpha(pen, e.TransparenceContour);
    if (e.PenStyleCourbe != psSolid) {
        t->SetStipple({colour, 0u, 0u});
        for (const QPolygonF& c : run.Contours()) {
            for (qsizetype i = 0; i < c.size(); ++i) {
                if (i == 0)
                    t->MoveToF(c[i].x(), c[i].y());
                else
                    t->LineToFSP(c[i].x(), c[i].y());
            }
        }
    } else if (e.TailleCourbe == 1.0f) {
        // Width exactly 1 is drawn as the run's own edge, with no thickening.
        run.DrawEdge(*t, colour);
    } else {
        std::unique_ptr<Polygon32> band = EpaissirPolygone(run, RunWidth(pass, e));
        band->DrawFill(*t, colour);
        if (e.DessinerCourbeEdges) {
            band->Closed = true;
            const int sum = RedOf(colour) + GreenOf(colour) + BlueOf(colour);
            // The edge contrasts with the band: an RGB sum of at least 100 gets black, otherwise
            // white. For example, (40, 30, 20) sums to 90 and gets white.
            band->DrawEdge(*t, sum >= 100 ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    t->SetPenColor(pen);
}

void PartPen(const ElementPass& pass, const t_GraphicElement& e) {
    if (pass.target.canvas) {
        pass.target.canvas->pen_color = Color32FromTColor(e.CouleurCourbe);
        pass.target.canvas->pen_width =
            static_cast<int>(std::lrint(std::clamp(e.TailleCourbe, 0.0f, 1000.0f)));
    } else if (pass.target.bitmap) {
        pass.target.bitmap->SetPenColor(Color32FromTColor(e.CouleurCourbe));
    }
}

void DessinerMarqueur(const ElementPass& pass, const t_vect2& p, t_FormePoint forme, Color32 outline,
                      Color32 fill, int alpha, double size) {
    // The symbol is skipped when its box lies wholly outside the render rectangle.
    if (!pass.SymbolVisible(p, size)) return;
    DessinerPoint(pass.target, p[0], p[1], size, forme, outline, fill, alpha);
}

}  // namespace tv
