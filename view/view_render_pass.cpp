// One rendering pass: clear (canvas), frame, zoom ratio for the picture
// variants, logo tiles, background picture, then the grid, the dimensions
// and the elements.

#include <QBuffer>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/atomic_file.h"
#include "view/canvas_target.h"
#include "view/element_pass.h"
#include "view/graphic_editor_model.h"
#include "view/raster_target.h"
#include "view/view_dimensions.h"
#include "view/view_grid.h"

namespace tv {

namespace {

// World (y up) to target pixels (y down) for a frame on a canvas of height h.
QTransform WorldToTarget(const t_cadrage& c, int p_height) {
    // Qt applies the left factor first: subtract the frame minimum, scale by echX/echY, add
    // decX/decY, flip y, then shift by p_height; with echY 1 and decY 0 a point at CadreMinY lands
    // on row p_height.
    return QTransform::fromTranslate(-c.CadreMinX, -c.CadreMinY) * QTransform::fromScale(c.echX, c.echY) *
           QTransform::fromTranslate(c.decX, c.decY) * QTransform::fromScale(1, -1) *
           QTransform::fromTranslate(0, p_height);
}

}  // namespace

// Paints only on the raster target: the tiled logo first, then the background picture over it.
void GraphicEditorModel::DrawBackground(RasterTarget& target, int p_width, int p_height,
                                        const t_cadrage& c) const {
    // Zoom ratio: how much of the content the view shows, for the choice of
    // a higher-resolution variant.
    float ratio = 1.0f;
    // The ratio is computed only when variant 1 exists and the view is not frame-relative;
    // otherwise it stays 1.
    if (!frame_relative_ && background_[1].HasPixels()) {
        const ContentBounds b = Polaire
                                    ? CalculerCadreElementsPolaire()
                                    : CalculerCadreElements(true, false, nullptr, nullptr, p_width, p_height);
        if (!b.empty) {
            const float lv = c.CadreMaxX - c.CadreMinX;
            const float hv = c.CadreMaxY - c.CadreMinY;
            // The axis that limits the view decides: content 100 by 50 in a 20 by 20 view gives
            // 20/20 = 1, not below 0.5, so ratio = 100/20 = 5.
            ratio = hv / lv < b.Height() / b.Width() ? b.Height() / hv : b.Width() / lv;
        }
    }
    if (UseLogoFond && logo_.HasPixels()) {
        const int lw = logo_.Width();
        const int lh = logo_.Height();
        // Counts overshoot by one and the inclusive loops add one more, so tiles from the origin
        // reach past the canvas: 250 px with 100 px tiles gives lrint(2.5)+1 = 3, drawing 4
        // columns.
        const int nx = static_cast<int>(std::lrint(static_cast<double>(p_width) / lw)) + 1;
        const int ny = static_cast<int>(std::lrint(static_cast<double>(p_height) / lh)) + 1;
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j)
                target.DrawImage(logo_.Image(), QTransform::fromTranslate(i * lw, j * lh), true);
    }
    if (UseBitmapFond && background_[0].HasPixels()) {
        const ViewPicture* shown = &background_[0];
        // Tried from the highest threshold down; a variant is taken only if it has pixels,
        // otherwise the next lower one is tried, ending at variant 0.
        if (ratio > SeuilZoomFactor3 && background_[3].HasPixels())
            shown = &background_[3];
        else if (ratio > SeuilZoomFactor2 && background_[2].HasPixels())
            shown = &background_[2];
        else if (ratio > SeuilZoomFactor && background_[1].HasPixels())
            shown = &background_[1];
        // Picture pixel space ([0, W) x [0, H), rows down) to the world, then
        // to the target. The same map serves every variant.
        const double a = BitmapFond_angleDeg * std::numbers::pi / 180.0;
        // Counterclockwise in the y-up world by BitmapFond_angleDeg; applied after the offset, it
        // turns the picture about the world origin.
        const QTransform rotation(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
        const QTransform map = QTransform::fromScale(1, -1) *
                               QTransform::fromTranslate(0, background_[0].Height()) *
                               QTransform::fromScale(BitmapFond_scaleX, BitmapFond_scaleY) *
                               QTransform::fromTranslate(BitmapFond_decX, BitmapFond_decY) * rotation *
                               WorldToTarget(c, p_height);
        target.DrawImage(shown->Image(), map, true);
    }
}

void GraphicEditorModel::DessinerSurCanvasOuBitmap32(CanvasTarget* p_canvas, RasterTarget* p_bitmap,
                                                     int p_width, int p_height, t_cadrage& pv_cadrage) const {
    // Only the canvas is cleared to Color; a raster target keeps what it held beneath the logo and
    // background.
    if (p_canvas) p_canvas->FillRect(0, 0, p_width, p_height, Color);
    // The frame must be computed first: background, grid, dimensions and elements all read
    // pv_cadrage.
    CalculerCadre(p_width, p_height, pv_cadrage);
    if (p_bitmap) DrawBackground(*p_bitmap, p_width, p_height, pv_cadrage);
    const DrawTarget target{p_canvas, p_bitmap};
    if (Polaire)
        DessinerGrillePolaire(*this, target, p_width, p_height, pv_cadrage);
    else
        DessinerGrilleCartesienne(*this, target, p_width, p_height, pv_cadrage);
    DessinerCotations(*this, target, p_width, p_height, pv_cadrage);
    // The pass receives bounds from (-tol,-tol) to (w+tol,h+tol), tol proportional to the larger
    // side: 2000 px gives 2e-4.
    const float tol = static_cast<float>(std::max(p_width, p_height)) * 1e-7f;
    const ElementPass pass{*this,
                           DrawTarget{p_canvas, p_bitmap},
                           p_width,
                           p_height,
                           pv_cadrage,
                           {-tol, -tol},
                           {static_cast<float>(p_width) + tol, static_cast<float>(p_height) + tol}};
    // Elements are drawn in index order, so later ones cover earlier ones; each visible element
    // goes to all six draw calls in the order shown.
    for (std::int32_t i = 0; i < elements_.Count(); ++i) {
        const t_GraphicElement& e = elements_.Ref(i);
        if (!e.Dessiner) continue;
        DrawBitmapElement(pass, e);
        DrawSplineElement(pass, e);
        DrawCurveElement(pass, e);
        DrawPointList(pass, e);
        DrawCentreElement(pass, e);
        DrawTitleElement(pass, e);
    }
}

void GraphicEditorModel::DessinerGraphicEditorDansMetaFile(const std::filesystem::path& p_file,
                                                           int p_PixelPerInch, int p_width,
                                                           int p_height) const {
    // The SVG is built in memory; the inner block destroys the painter and generator before
    // buffer.data() is read, which ends painting and completes the document.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(p_width, p_height));
        generator.setViewBox(QRect(0, 0, p_width, p_height));
        generator.setResolution(p_PixelPerInch);
        QPainter painter(&generator);
        CanvasTarget canvas(painter);
        canvas.font.size = 8;
        t_cadrage frame;
        frame.cadreOk = false;
        // For a non-positive size nothing is drawn, but the file is still written.
        if (p_width > 0 && p_height > 0)
            DessinerSurCanvasOuBitmap32(&canvas, nullptr, p_width, p_height, frame);
    }
    WriteFileAtomically(p_file,
                        std::string_view(buffer.data().constData(), static_cast<size_t>(buffer.size())));
}

}  // namespace tv
