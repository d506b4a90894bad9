#pragma once
// TGraphicEditor32: the picture view control's window, a thin Qt Widgets
// shell over GraphicEditorModel. Painting renders the picture when it is out
// of date (after resizes, refreshes, zooms and pans, once) and shows it,
// framed while it holds the keyboard, and mouse and wheel events are handed
// to the owner's handlers in canvas pixels. Everything else (lists, frame,
// conversions, zoom, pan, hit testing) is the model's.

#include <QWidget>
#include <functional>

#include "view/graphic_editor_model.h"

class TGraphicEditor32 : public QWidget {
public:
    explicit TGraphicEditor32(QWidget* parent = nullptr);
    ~TGraphicEditor32() override;

    tv::GraphicEditorModel& Model() { return model_; }
    const tv::GraphicEditorModel& Model() const { return model_; }

    // The owner's event handlers (canvas pixels; wheel delta in steps of
    // 120 per notch, positive away from the user). OnDblClick is the double
    // click of the left button with no other button held; the second press
    // of any other double click goes to OnMouseDown.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
    std::function<void(int delta, Qt::KeyboardModifiers, int x, int y)> OnMouseWheel;
    std::function<void(Qt::MouseButton, int x, int y)> OnDblClick;

    // The width of the frame drawn in the highlight colour round the
    // picture while it holds the keyboard.
    static constexpr int kFocusFrameWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    tv::GraphicEditorModel model_;
};
