#include "view/graphic_editor_model.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "view/raster_target.h"

namespace tv {

QStringList TitleLines(const std::string& p_title) {
    static const QRegularExpression kBreaks(QStringLiteral("\r\n|\n|\r"));
    return QString::fromStdString(p_title).split(kBreaks);
}

int CappedFontSize(double p_size) {
    // Far beyond any readable title; keeps the font engine's sizes sane.
    constexpr double kMaxFontSize = 2000.0;
    if (!std::isfinite(p_size)) return 0;
    return static_cast<int>(std::lrint(std::clamp(p_size, -kMaxFontSize, kMaxFontSize)));
}

GraphicEditorModel::GraphicEditorModel() {
    ResetCadrageHistorique();
    framing_.cadreOk = false;
}

GraphicEditorModel::~GraphicEditorModel() = default;

void GraphicEditorModel::RequestRepaint() {
    if (OnRepaintRequest) OnRepaintRequest();
}

void GraphicEditorModel::invalider() {
    framing_.cadreOk = false;
    RequestRepaint();
}

void GraphicEditorModel::ResetCadrageHistorique() {
    history_minX_ = 1e10f;
    history_minY_ = 1e10f;
    history_maxX_ = -1e10f;
    history_maxY_ = -1e10f;
}

// Setters of the first kind set the frame stale, the second kind only ask
// for a repaint of what is already rendered.
void GraphicEditorModel::SetRepereRelatif(bool v) {
    frame_relative_ = v;
    invalider();
}
void GraphicEditorModel::SetAbsoluEnRelatif(bool v) {
    absolute_to_relative_ = v;
    invalider();
}
void GraphicEditorModel::SetInverseXEnRelatif(bool v) {
    inverse_x_relative_ = v;
    invalider();
}
void GraphicEditorModel::SetDessinerLaGrille(bool v) {
    draw_grid_ = v;
    invalider();
}
void GraphicEditorModel::SetDessinerLesAxes(bool v) {
    draw_axes_ = v;
    invalider();
}
void GraphicEditorModel::SetDessinerLesAbscisses(bool v) {
    draw_abscissas_ = v;
    invalider();
}
void GraphicEditorModel::SetDessinerLesOrdonnees(bool v) {
    draw_ordinates_ = v;
    invalider();
}
void GraphicEditorModel::SetDessinerUnCadre(bool v) {
    draw_frame_ = v;
    invalider();
}
void GraphicEditorModel::SetMarge(int v) {
    margin_ = v;
    invalider();
}
void GraphicEditorModel::SetFixedRanges(bool v) {
    fixed_ranges_ = v;
    RequestRepaint();
}
void GraphicEditorModel::SetCadrageHistorique(bool v) {
    framing_history_ = v;
    RequestRepaint();
}
void GraphicEditorModel::SetOrthonorme(bool v) {
    orthonorme_ = v;
    RequestRepaint();
}
void GraphicEditorModel::SetCouleurFond(Color32 v) {
    background_colour_ = v;
    RequestRepaint();
}

void GraphicEditorModel::SetBitmapFond(std::shared_ptr<const Bitmap32> p) {
    background_[0] = ViewPicture(std::move(p));
}
void GraphicEditorModel::SetBitmapFondHD(std::shared_ptr<const Bitmap32> p) {
    background_[1] = ViewPicture(std::move(p));
}
void GraphicEditorModel::SetBitmapFondHD2(std::shared_ptr<const Bitmap32> p) {
    background_[2] = ViewPicture(std::move(p));
}
void GraphicEditorModel::SetBitmapFondHD3(std::shared_ptr<const Bitmap32> p) {
    background_[3] = ViewPicture(std::move(p));
}
void GraphicEditorModel::SetLogoFond(std::shared_ptr<const Bitmap32> p) {
    logo_ = ViewPicture(std::move(p));
}

void GraphicEditorModel::RedimensionnerVue(int p_width, int p_height) {
    width_ = std::max(p_width, 0);
    height_ = std::max(p_height, 0);
    framing_.cadreOk = false;
    RequestRender();
    if (OnResize) OnResize();
}

void GraphicEditorModel::Retracer(bool p_updateCadrage) {
    if (p_updateCadrage) framing_.cadreOk = false;
    RequestRender();
    is_recadre_ = false;
}

bool GraphicEditorModel::CanvasHasRoom() const {
    return width_ > 2 * margin_ && height_ > 2 * margin_;
}

void GraphicEditorModel::RequestRender() {
    // The frame is what a render would compute, done now so that it can be
    // read at once; the pixels wait for the picture to be shown or read, so
    // the resizes and refreshes before a paint cost one render in all.
    if (CanvasHasRoom()) EnsureFraming();
    render_pending_ = true;
    RequestRepaint();
}

void GraphicEditorModel::RenderIfPending() {
    if (render_pending_) DessinerDansBitmap();
}

const Bitmap32& GraphicEditorModel::Bitmap() {
    RenderIfPending();
    return bitmap_;
}

void GraphicEditorModel::DessinerDansBitmap() {
    render_pending_ = false;
    ++render_count_;
    // Every pixel is cleared just below: a new size needs no zeroing first.
    if (bitmap_.Width() != width_ || bitmap_.Height() != height_)
        bitmap_.SetSizeForOverwrite(width_, height_);
    bitmap_.Clear(background_colour_);
    // A canvas no larger than its margins has no room for a frame: it is
    // only cleared.
    if (CanvasHasRoom()) {
        RasterTarget target(bitmap_, AlphaOf(background_colour_) != 255);
        DessinerSurCanvasOuBitmap32(nullptr, &target, width_, height_, framing_);
    }
    RequestRepaint();
}

}  // namespace tv
