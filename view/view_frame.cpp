// The view frame: content bounds, automatic, fixed, remembered, relative
// and polar ranges, scales and offsets, and the conversions between world,
// canvas and polar coordinates.

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "foundation/liste_vect2.h"
#include "geometry/courbe.h"
#include "geometry/polygon_2d.h"
#include "geometry/spline.h"
#include "view/graphic_editor_model.h"
#include "view/picture_transform.h"
#include "view/raster_target.h"

namespace tv {

namespace {

constexpr float kMarginRatio = 0.05f;  // content span added on each side
constexpr float kPointFilter = 1e8f;   // points at or beyond are not framed
constexpr float kSpanGuard = 1e-8f;    // spans below get the half span
constexpr float kHalfSpan = 0.01f;     // half span of a degenerate range
constexpr int kFramingSplineSamples = 20;

// A point is rejected when any coordinate lies at or beyond ±kPointFilter, or is NaN, because
// every comparison with NaN fails. Only an accepted point clears empty.
void AddPoint(ContentBounds& b, float x, float y) {
    if (!(x > -kPointFilter && x < kPointFilter && y > -kPointFilter && y < kPointFilter)) return;
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y);
    b.maxY = std::max(b.maxY, y);
    b.empty = false;
}

// The rectangle is merged without filtering and is expected to have min ≤ max on both axes.
void AddFrame(ContentBounds& b, float minX, float minY, float maxX, float maxY) {
    b.minX = std::min(b.minX, minX);
    b.maxX = std::max(b.maxX, maxX);
    b.minY = std::min(b.minY, minY);
    b.maxY = std::max(b.maxY, maxY);
    b.empty = false;
}

// An element is framed only when it is drawn, marked for framing and placed in world coordinates.
// Canvas-coordinate elements have no world extent to frame.
bool Counts(const t_GraphicElement& e) {
    return e.Dessiner && e.UtilisePourCadrage && !e.UseCanvasCoordinates;
}

}  // namespace

ContentBounds GraphicEditorModel::CalculerCadreElements(bool p_geometry, bool p_titles,
                                                        const t_cadrage* p_start, const t_cadrage* p_measure,
                                                        int p_width, int p_height) const {
    ContentBounds b;
    if (p_start) {
        const float shrinkX =
            (p_start->CadreMaxX - p_start->CadreMinX) * kMarginRatio / (1 + 2 * kMarginRatio);
        const float shrinkY =
            (p_start->CadreMaxY - p_start->CadreMinY) * kMarginRatio / (1 + 2 * kMarginRatio);
        b.minX = p_start->CadreMinX + shrinkX;
        b.maxX = p_start->CadreMaxX - shrinkX;
        b.minY = p_start->CadreMinY + shrinkY;
        b.maxY = p_start->CadreMaxY - shrinkY;
        b.empty = false;
    }
    for (std::int32_t i = 0; i < elements_.Count(); ++i) {
        const t_GraphicElement& e = elements_.Ref(i);
        if (!Counts(e)) continue;
        if (p_geometry) {
            if (e.DessinerCentre) AddPoint(b, e.Centre[0], e.Centre[1]);
            // Bitmaps with Bitmap32Puce set are not framed. Other bitmaps contribute their
            // transformed bounding rectangle.
            if (e.Bitmap32 && !e.Bitmap32Puce) {
                const QRectF r = PreparerTransformationBitmap(e).TransformedBounds();
                AddFrame(b, static_cast<float>(r.left()), static_cast<float>(r.top()),
                         static_cast<float>(r.right()), static_cast<float>(r.bottom()));
            }
            if (e.Spline && e.Spline->EstOk()) {
                // Samples the spline at kFramingSplineSamples + 1 evenly spaced parameters from 0
                // to 1 inclusive: 0, 0.05, …, 1.
                for (int k = 0; k <= kFramingSplineSamples; ++k) {
                    const t_vect2 p = e.Spline->SplinePoint_a(static_cast<float>(k) / kFramingSplineSamples);
                    AddPoint(b, p[0], p[1]);
                }
            }
            if (e.Courbe) {
                // With CourbeAdim set, the curve's dimensionless polygon is framed instead of the
                // plain one.
                const t_polygone_2d& poly =
                    e.CourbeAdim ? e.Courbe->Polygone2d_adim() : e.Courbe->Polygone2d();
                const t_cadre c = poly.cadre(false);
                AddFrame(b, c.minX, c.minY, c.MaxX, c.MaxY);
            }
            if (e.ListePoints) {
                for (std::int32_t k = 0; k < e.ListePoints->Count(); ++k) {
                    const t_vect2 p = e.ListePoints->get_element(k);
                    AddPoint(b, p[0], p[1]);
                }
            }
        }
        // Title boxes are laid out in canvas pixels at the scales of p_measure and converted back
        // to world units, so fixed-pixel text still fits inside the frame. The framing is copied,
        // so the caller's copy is never modified.
        if (p_titles && p_measure && e.DessinerTitre && !e.Titre.empty()) {
            t_cadrage measure = *p_measure;
            const t_vect2 anchor = ReelToCanvasCadrage(e.PosTitre, p_width, p_height, measure);
            RasterFont font;
            // With TailleTitreReel the title size is in world units and becomes pixels through
            // echX.
            font.size = CappedFontSize(e.TailleTitreReel ? e.TailleTitre * measure.echX : e.TailleTitre);
            font.style = e.FontStyleTitre;
            int lineHeight = 0;
            QFontMetrics* fm = nullptr;
            std::optional<QFontMetrics> metrics;
            // Without the text engine, widths and heights stay 0, and each line adds only its
            // offset anchor point.
            if (TextEngineAvailable()) {
                metrics.emplace(MakeQFont(font));
                fm = &*metrics;
                lineHeight = fm->height();
            }
            const QStringList lines = TitleLines(e.Titre);
            const int n = static_cast<int>(lines.size());
            for (int k = 0; k < n; ++k) {
                const int wk = fm ? fm->horizontalAdvance(lines[k]) : 0;
                float left = anchor[0] + e.DecTitreHoriz;
                // Horizontal centring shifts the line left by half or all of its width. Vertical
                // centring shifts the whole block of n lines up by half or all of its height.
                if (e.CentrageTitreHoriz == CTH_Center) left -= static_cast<float>(std::lrint(wk / 2.0));
                if (e.CentrageTitreHoriz == CTH_Right) left -= static_cast<float>(wk);
                float top = anchor[1] + e.DecTitreVerti + static_cast<float>(k * lineHeight);
                if (e.CentrageTitreVerti == CTV_Center)
                    top -= static_cast<float>(std::lrint(n * lineHeight / 2.0));
                if (e.CentrageTitreVerti == CTV_Bottom) top -= static_cast<float>(n * lineHeight);
                // Canvas y is flipped, so the world corners are re-sorted with min/max before
                // merging.
                const t_vect2 a = CanvasToReelCadrage({left, top}, p_width, p_height, measure);
                const t_vect2 c =
                    CanvasToReelCadrage({left + wk, top + lineHeight}, p_width, p_height, measure);
                AddFrame(b, std::min(a[0], c[0]), std::min(a[1], c[1]), std::max(a[0], c[0]),
                         std::max(a[1], c[1]));
            }
        }
    }
    return b;
}

// Element coordinates are read as (angle in degrees, radius) and converted with PolaireToReel.
// Curves are the exception: their polygon box is merged as it stands. Starting every bound at 0
// keeps the pole inside.
ContentBounds GraphicEditorModel::CalculerCadreElementsPolaire() const {
    ContentBounds b;
    b.minX = b.minY = b.maxX = b.maxY = 0.0f;  // the pole is always inside
    for (std::int32_t i = 0; i < elements_.Count(); ++i) {
        const t_GraphicElement& e = elements_.Ref(i);
        if (!Counts(e)) continue;
        const auto add = [&](const t_vect2& polar) {
            const t_vect2 p = PolaireToReel(polar);
            AddPoint(b, p[0], p[1]);
        };
        if (e.DessinerCentre) add(e.Centre);
        if (e.Spline && e.Spline->EstOk()) {
            for (int k = 0; k <= kFramingSplineSamples; ++k)
                add(e.Spline->SplinePoint_a(static_cast<float>(k) / kFramingSplineSamples));
        }
        if (e.Courbe) {
            const t_polygone_2d& poly = e.CourbeAdim ? e.Courbe->Polygone2d_adim() : e.Courbe->Polygone2d();
            const t_cadre c = poly.cadre(false);
            AddFrame(b, c.minX, c.minY, c.MaxX, c.MaxY);
        }
        if (e.ListePoints) {
            for (std::int32_t k = 0; k < e.ListePoints->Count(); ++k) add(e.ListePoints->get_element(k));
        }
    }
    return b;
}

// Widens the given frame to the union with the remembered one, then stores that union. With
// history on, the frame therefore only grows over successive calls.
void GraphicEditorModel::RemembereFrame(float& minX, float& minY, float& maxX, float& maxY) const {
    minX = std::min(minX, history_minX_);
    minY = std::min(minY, history_minY_);
    maxX = std::max(maxX, history_maxX_);
    maxY = std::max(maxY, history_maxY_);
    history_minX_ = minX;
    history_minY_ = minY;
    history_maxX_ = maxX;
    history_maxY_ = maxY;
}

// Fixed ranges are used as given. Otherwise the content box comes from one of three sources. Polar
// views use the polar bounds. The second pass uses titles only, seeded by the first frame. The
// first pass uses geometry only. A 5% margin is added on each side. The span guard and the
// ScaleMin/ScaleMax limits below apply to every mode.
void GraphicEditorModel::CalculerPlagesAbsolues(t_cadrage& c, bool p_secondPass, int p_width,
                                                int p_height) const {
    float minX, minY, maxX, maxY;
    if (fixed_ranges_) {
        minX = minXminY[0];
        minY = minXminY[1];
        maxX = maxXmaxY[0];
        maxY = maxXmaxY[1];
    } else {
        ContentBounds b;
        if (Polaire) {
            b = CalculerCadreElementsPolaire();
        } else if (p_secondPass) {
            // This copy already has cadreOk set by CalculerCadre, so conversions while measuring
            // titles reuse its scales instead of recomputing the frame.
            const t_cadrage first = c;
            b = CalculerCadreElements(false, true, &first, &first, p_width, p_height);
        } else {
            b = CalculerCadreElements(true, false, nullptr, nullptr, p_width, p_height);
        }
        const float mx = kMarginRatio * (b.maxX - b.minX);
        const float my = kMarginRatio * (b.maxY - b.minY);
        minX = b.minX - mx;
        maxX = b.maxX + mx;
        minY = b.minY - my;
        maxY = b.maxY + my;
        if (framing_history_) RemembereFrame(minX, minY, maxX, maxY);
        // The ±kHalfSpan fallback for empty content replaces the result after the history update.
        if (b.empty) {
            minX = minY = -kHalfSpan;
            maxX = maxY = kHalfSpan;
        }
    }
    // Zero, undefined or negligible spans get a small one about their centre.
    if (!(std::fabs(maxY - minY) >= kSpanGuard)) {
        // NaN spans fail the >= test and land here as well. Non-finite ends are reset to 0, giving
        // [-0.01, 0.01]. Example: minX = maxX = 3 becomes [2.99, 3.01].
        if (!std::isfinite(maxY) || !std::isfinite(minY)) minY = maxY = 0.0f;
        maxY += kHalfSpan;
        minY -= kHalfSpan;
    }
    if (!(std::fabs(maxX - minX) >= kSpanGuard)) {
        if (!std::isfinite(maxX) || !std::isfinite(minX)) minX = maxX = 0.0f;
        maxX += kHalfSpan;
        minX -= kHalfSpan;
    }
    // Resizes a range about its centre. Minimum spans are applied before maximum spans, so when
    // both apply the maximum wins. Example: ScaleMin[0] = 10 on x [0,4] gives [-3,7].
    const auto setSpan = [](float& lo, float& hi, float span) {
        const float centre = (lo + hi) / 2;
        lo = centre - span / 2;
        hi = centre + span / 2;
    };
    if (ScaleMin[0] > 0 && maxX - minX < ScaleMin[0]) setSpan(minX, maxX, ScaleMin[0]);
    if (ScaleMin[1] > 0 && maxY - minY < ScaleMin[1]) setSpan(minY, maxY, ScaleMin[1]);
    if (ScaleMax[0] > 0 && maxX - minX > ScaleMax[0]) setSpan(minX, maxX, ScaleMax[0]);
    if (ScaleMax[1] > 0 && maxY - minY > ScaleMax[1]) setSpan(minY, maxY, ScaleMax[1]);
    c.CadreMinX = minX;
    c.CadreMinY = minY;
    c.CadreMaxX = maxX;
    c.CadreMaxY = maxY;
}

// Starts from x in [0,1] and y in [-0.1,0.1] and only grows, with spline camber, dimensionless
// curve boxes and points. No margin or span guard is applied, and the fixed start keeps both spans
// nonzero.
void GraphicEditorModel::CalculerCadreRelatif(t_cadrage& c) const {
    float minX = 0.0f, maxX = 1.0f, minY = -0.1f, maxY = 0.1f;
    for (std::int32_t i = 0; i < elements_.Count(); ++i) {
        const t_GraphicElement& e = elements_.Ref(i);
        if (!Counts(e)) continue;
        if (e.Spline && e.Spline->EstOk()) {
            float front, draft, camber, back, entry, exit, camber50;
            e.Spline->SortirValeur(front, draft, camber, back, entry, exit, camber50, -1);
            // absolute_to_relative_ frames only the camber's magnitude, so a negative camber moves
            // maxY, not minY.
            if (absolute_to_relative_) camber = std::fabs(camber);
            maxY = std::max(maxY, camber);
            minY = std::min(minY, camber);
        }
        if (e.Courbe) {
            // Extends the running bounds: earlier elements stay in the frame.
            const t_cadre f = e.Courbe->Polygone2d_adim().cadre(false);
            minX = std::min(minX, f.minX);
            maxX = std::max(maxX, f.MaxX);
            minY = std::min(minY, f.minY);
            maxY = std::max(maxY, f.MaxY);
        }
        if (e.ListePoints) {
            // Seeds a box with the running bounds so that AddPoint's filtering applies to these
            // points too.
            ContentBounds b{minX, minY, maxX, maxY, false};
            for (std::int32_t k = 0; k < e.ListePoints->Count(); ++k) {
                const t_vect2 p = e.ListePoints->get_element(k);
                AddPoint(b, p[0], p[1]);
            }
            minX = b.minX;
            minY = b.minY;
            maxX = b.maxX;
            maxY = b.maxY;
        }
    }
    if (framing_history_) RemembereFrame(minX, minY, maxX, maxY);
    c.CadreMinX = minX;
    c.CadreMinY = minY;
    c.CadreMaxX = maxX;
    c.CadreMaxY = maxY;
}

// Scales map the frame onto the canvas less twice the margin. For orthonormal, relative or polar
// views one axis is widened about its centre so both scales match. Example: a 200×100 usable area
// (rc = 0.5) and a 10×10 frame (rf = 1 > rc) widen x to span 20, giving echX = echY = 10.
void GraphicEditorModel::CalculerEchelles(int p_width, int p_height, t_cadrage& c) const {
    const float m = static_cast<float>(margin_);
    // A canvas no larger than its margins keeps one pixel of room so that
    // every conversion stays finite.
    const float usableW = std::max(static_cast<float>(p_width) - 2 * m, 1.0f);
    const float usableH = std::max(static_cast<float>(p_height) - 2 * m, 1.0f);
    const float rf = (c.CadreMaxY - c.CadreMinY) / (c.CadreMaxX - c.CadreMinX);
    const float rc = usableH / usableW;
    if (orthonorme_ || frame_relative_ || Polaire) {
        if (rf > rc) {
            const float centre = (c.CadreMinX + c.CadreMaxX) / 2;
            const float span = (c.CadreMaxY - c.CadreMinY) / rc;
            c.CadreMinX = centre - span / 2;
            c.CadreMaxX = centre + span / 2;
        } else {
            const float centre = (c.CadreMinY + c.CadreMaxY) / 2;
            const float span = rc * (c.CadreMaxX - c.CadreMinX);
            c.CadreMinY = centre - span / 2;
            c.CadreMaxY = centre + span / 2;
        }
    }
    c.decX = m;
    c.decY = m;
    c.echX = usableW / (c.CadreMaxX - c.CadreMinX);
    c.echY = usableH / (c.CadreMaxY - c.CadreMinY);
}

// Runs once per t_cadrage: only a cleared cadreOk causes recomputation. The flag is set before
// computing, so conversions made during the computation return at once instead of recursing.
// Absolute Cartesian frames without fixed ranges get a second pass: the titles are measured at the
// first scales, then the ranges and scales are recomputed.
void GraphicEditorModel::CalculerCadre(int p_width, int p_height, t_cadrage& p_cadrage) const {
    if (p_cadrage.cadreOk) return;
    p_cadrage.cadreOk = true;
    if (frame_relative_)
        CalculerCadreRelatif(p_cadrage);
    else
        CalculerPlagesAbsolues(p_cadrage, false, p_width, p_height);
    CalculerEchelles(p_width, p_height, p_cadrage);
    if (!frame_relative_ && !fixed_ranges_ && !Polaire) {
        CalculerPlagesAbsolues(p_cadrage, true, p_width, p_height);
        CalculerEchelles(p_width, p_height, p_cadrage);
    }
}

void GraphicEditorModel::EnsureFraming() {
    CalculerCadre(width_, height_, framing_);
}

// x runs right from the left margin. y is flipped so world up is screen up. Example: minimum
// (0,0), scales 10, offsets 20, height 240: (1,2) maps to (30,200).
t_vect2 GraphicEditorModel::ReelToCanvasCadrage(const t_vect2& p_point, int p_width, int p_height,
                                                t_cadrage& p_cadrage) const {
    CalculerCadre(p_width, p_height, p_cadrage);
    const t_cadrage& c = p_cadrage;
    return {(p_point[0] - c.CadreMinX) * c.echX + c.decX,
            static_cast<float>(p_height) - ((p_point[1] - c.CadreMinY) * c.echY + c.decY)};
}

// Exact inverse of ReelToCanvasCadrage for the same framing.
t_vect2 GraphicEditorModel::CanvasToReelCadrage(const t_vect2& p_point, int p_width, int p_height,
                                                t_cadrage& p_cadrage) const {
    CalculerCadre(p_width, p_height, p_cadrage);
    const t_cadrage& c = p_cadrage;
    return {(p_point[0] - c.decX) / c.echX + c.CadreMinX,
            (static_cast<float>(p_height) - p_point[1] - c.decY) / c.echY + c.CadreMinY};
}

// Distances use echX only, so they match y distances only when both scales are equal.
float GraphicEditorModel::DistReelToCanvasCadrage(int p_width, int p_height, float p_dist,
                                                  t_cadrage& p_cadrage) const {
    CalculerCadre(p_width, p_height, p_cadrage);
    return p_dist * p_cadrage.echX;
}

float GraphicEditorModel::DistCanvasToReelCadrage(int p_width, int p_height, float p_dist,
                                                  t_cadrage& p_cadrage) const {
    CalculerCadre(p_width, p_height, p_cadrage);
    return p_dist / p_cadrage.echX;
}

// These four variants use the model's own size and stored framing_.
t_vect2 GraphicEditorModel::ReelToCanvas(const t_vect2& p_point) {
    return ReelToCanvasCadrage(p_point, width_, height_, framing_);
}

t_vect2 GraphicEditorModel::CanvasToReel(const t_vect2& p_point) {
    return CanvasToReelCadrage(p_point, width_, height_, framing_);
}

float GraphicEditorModel::DistReelToCanvas(float p_dist) {
    return DistReelToCanvasCadrage(width_, height_, p_dist, framing_);
}

float GraphicEditorModel::DistCanvasToReel(float p_dist) {
    return DistCanvasToReelCadrage(width_, height_, p_dist, framing_);
}

// Gives the world length of a 3-by-3 pixel diagonal. At 10 pixels per unit on both axes this is
// √(0.3² + 0.3²) ≈ 0.424.
float GraphicEditorModel::Epsilon() {
    const t_vect2 a = CanvasToReel({0.0f, 0.0f});
    const t_vect2 b = CanvasToReel({3.0f, 3.0f});
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// Input is (angle in degrees, radius). Inversion negates the angle and a vertical origin adds 90°.
// Example with neither: (30, 2) gives about (1.732, 1.0).
t_vect2 GraphicEditorModel::PolaireToReel(const t_vect2& p_point) const {
    float a = p_point[0];
    if (SensPolaireInverse) a = -a;
    if (AxeOriginePolaireVert) a = a + 90.0f;
    const double rad = a * std::numbers::pi / 180.0;
    return {static_cast<float>(p_point[1] * std::cos(rad)), static_cast<float>(p_point[1] * std::sin(rad))};
}

// Inverse of PolaireToReel. atan plus a half-turn for negative x gives the angle, and r = x /
// cos(angle) is the distance from the origin. Example: (-1,1) gives atan(-1) = -45°, moved to
// 135°, with r ≈ 1.414. The 90° offset and inversion are then undone, and angles above 180° wrap
// down by 360°.
t_vect2 GraphicEditorModel::ReelToPolaire(const t_vect2& p_point) const {
    const double x = p_point[0];
    const double y = p_point[1];
    double angle = 0.0;
    double r = 0.0;
    if (x * x + y * y < 1e-20) {
        angle = 0.0;
        r = 0.0;
    } else if (std::fabs(x) < 1e-10) {
        angle = y > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        r = y > 0 ? y : -y;
    } else {
        angle = std::atan(y / x);
        if (x < 0) angle = angle > 0 ? angle - std::numbers::pi : angle + std::numbers::pi;
        r = x / std::cos(angle);
    }
    double deg = angle / std::numbers::pi * 180.0;
    if (AxeOriginePolaireVert) deg -= 90.0;
    if (SensPolaireInverse) deg = -deg;
    if (deg > 180.0) deg -= 360.0;
    return {static_cast<float>(deg), static_cast<float>(r)};
}

}  // namespace tv
