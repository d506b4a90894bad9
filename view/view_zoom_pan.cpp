// Zoom about the point under the mouse and pan by a pixel displacement.

#include <algorithm>
#include <cmath>

#include "view/graphic_editor_model.h"

namespace tv {

namespace {

constexpr float kZoomIn = 0.8333333f;
constexpr float kZoomOut = 1.2f;
constexpr float kMarginRatio = 0.05f;
// The smallest span a zoom in may reach, relative to the size of the
// coordinates shown: single precision keeps distinct pixels well above it.
constexpr float kMinRelativeSpan = 1e-5f;
// The largest span a zoom out may reach.
constexpr float kMaxSpan = 1e15f;

}  // namespace

void GraphicEditorModel::ZoomIn(int p_X, int p_Y, bool p_ZoomLimits, float p_FactZoomMax) {
    Zoomer(true, p_X, p_Y, p_ZoomLimits, p_FactZoomMax);
}

void GraphicEditorModel::ZoomOut(int p_X, int p_Y, bool p_ZoomLimits, float p_FactZoomMax) {
    Zoomer(false, p_X, p_Y, p_ZoomLimits, p_FactZoomMax);
}

void GraphicEditorModel::Zoomer(bool p_in, int p_X, int p_Y, bool p_ZoomLimits, float p_FactZoomMax) {
    EnsureFraming();
    const t_cadrage C = framing_;
    const bool wasFixed = fixed_ranges_;
    fixed_ranges_ = true;
    framing_history_ = false;
    maxXmaxY = {C.CadreMaxX, C.CadreMaxY};
    minXminY = {C.CadreMinX, C.CadreMinY};
    const t_vect2 P = CanvasToReel({static_cast<float>(p_X), static_cast<float>(p_Y)});
    float sx = maxXmaxY[0] - minXminY[0];
    float sy = maxXmaxY[1] - minXminY[1];
    float csx = sx;
    float csy = sy;
    if (!wasFixed) {
        csx = sx - 2 * sx * kMarginRatio / (1 + 2 * kMarginRatio);
        csy = sy - 2 * sy * kMarginRatio / (1 + 2 * kMarginRatio);
    }
    const float fx = (P[0] - minXminY[0]) / sx;
    const float fy = (P[1] - minXminY[1]) / sy;
    const float k = p_in ? kZoomIn : kZoomOut;
    sx *= k;
    sy *= k;
    csx *= k;
    csy *= k;

    ContentBounds B;
    if (Polaire) {
        B = CalculerCadreElementsPolaire();
    } else {
        B = CalculerCadreElements(true, true, nullptr, &C, width_, height_);
    }
    const float bw = B.Width();
    const float bh = B.Height();
    bool limit = false;
    if (!B.empty) {
        if (bw <= 0.0f && bh <= 0.0f) {
            // Content of a single point: only zooming out can show more than
            // all of it.
            limit = !p_in;
        } else if (csy / csx < bh / bw) {
            limit = csy > bh;
        } else {
            limit = csx > bw;
        }
    }
    if (p_ZoomLimits && limit) {
        fixed_ranges_ = false;
        if (!is_recadre_) {
            ResetCadrageHistorique();
            framing_history_ = true;
            Retracer(true);
        }
        is_recadre_ = true;
        return;
    }
    // Spans the view can hold: finite, not below the single-precision floor
    // of the coordinates shown, not beyond the largest span.
    const float scale = std::max({1.0f, std::fabs(P[0]), std::fabs(P[1])});
    const bool spansOk = std::isfinite(sx) && std::isfinite(sy) && sx >= kMinRelativeSpan * scale &&
                         sy >= kMinRelativeSpan * scale && sx <= kMaxSpan && sy <= kMaxSpan &&
                         std::isfinite(fx) && std::isfinite(fy);
    if (spansOk && (!p_in || (sx > bw * p_FactZoomMax && sy > bh * p_FactZoomMax))) {
        maxXmaxY = {(1 - fx) * sx + P[0], (1 - fy) * sy + P[1]};
        minXminY = {P[0] - fx * sx, P[1] - fy * sy};
        Retracer(true);
    }
}

void GraphicEditorModel::DeplacerVue(int p_X, int p_Y) {
    EnsureFraming();
    fixed_ranges_ = true;
    framing_history_ = false;
    maxXmaxY = {framing_.CadreMaxX, framing_.CadreMaxY};
    minXminY = {framing_.CadreMinX, framing_.CadreMinY};
    const t_vect2 A = CanvasToReel({0.0f, 0.0f});
    const t_vect2 B = CanvasToReel({static_cast<float>(p_X), static_cast<float>(p_Y)});
    const float dx = B[0] - A[0];
    const float dy = B[1] - A[1];
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    maxXmaxY = {maxXmaxY[0] + dx, maxXmaxY[1] + dy};
    minXminY = {minXminY[0] + dx, minXminY[1] + dy};
    // The ranges move at once; the render (and the frame) wait for the next
    // paint, so a fast mouse costs at most one render per frame shown. A
    // panned view is no longer the re-framed one.
    framing_.cadreOk = false;
    is_recadre_ = false;
    render_pending_ = true;
    RequestRepaint();
}

void GraphicEditorModel::Recadrer() {
    fixed_ranges_ = false;
    ResetCadrageHistorique();
    framing_history_ = true;
}

}  // namespace tv
