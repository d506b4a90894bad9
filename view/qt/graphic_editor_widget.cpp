#include "view/qt/graphic_editor_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "view/raster_target.h"

TGraphicEditor32::TGraphicEditor32(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    model_.OnRepaintRequest = [this] { update(); };
}

TGraphicEditor32::~TGraphicEditor32() {
    model_.OnRepaintRequest = nullptr;
}

void TGraphicEditor32::paintEvent(QPaintEvent*) {
    model_.RenderIfPending();
    QPainter p(this);
    const tv::Bitmap32& picture = model_.Bitmap();
    if (picture.Empty())
        p.fillRect(rect(), QColor::fromRgba(model_.CouleurFond()));
    else
        p.drawImage(QPoint(0, 0), tv::WrapForReading(picture, true));
    // Holding the keyboard, the picture says so as the other controls do:
    // its keys (Delete, Space) are never pressed on it unseen.
    if (hasFocus()) {
        const QColor frame = palette().color(QPalette::Highlight);
        const int w = kFocusFrameWidth;
        p.fillRect(0, 0, width(), w, frame);
        p.fillRect(0, height() - w, width(), w, frame);
        p.fillRect(0, 0, w, height(), frame);
        p.fillRect(width() - w, 0, w, height(), frame);
    }
}

void TGraphicEditor32::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TGraphicEditor32::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TGraphicEditor32::resizeEvent(QResizeEvent*) {
    model_.RedimensionnerVue(width(), height());
}

void TGraphicEditor32::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TGraphicEditor32::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseMove) OnMouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void TGraphicEditor32::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TGraphicEditor32::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button's double click, no other button held, is one; the
    // second press of any other (a right double click during a left drag)
    // is a press like the first.
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (OnDblClick) OnDblClick(event->button(), p.x(), p.y());
}

void TGraphicEditor32::wheelEvent(QWheelEvent* event) {
    const QPoint p = event->position().toPoint();
    if (OnMouseWheel) {
        OnMouseWheel(event->angleDelta().y(), event->modifiers(), p.x(), p.y());
        event->accept();
    } else {
        event->ignore();
    }
}
