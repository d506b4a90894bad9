// The main window's picture view draws the photograph with equal scales:
// at the default size and a small one, when the new-profile toolbar takes
// room from it, and through wheel zoom and right-drag pan.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include "picking/qt/main_window.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "platform/png_codec.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

namespace fs = std::filesystem;

// Size of the photograph. DrawnAspect maps its corners and compares their ratio to 400 / 300.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Width over height of the photograph as drawn, in canvas pixels.
double DrawnAspect(TFormTWPicking& w) {
    // Maps the photograph's corners (0, 0) and (400, 300) to the canvas. Taking a minus b in y
    // gives a positive height, because the canvas y runs opposite to the photograph's.
    tv::GraphicEditorModel& view = tv::test::Ui(w).GraphicEditor32Picture->Model();
    const t_vect2 a = view.ReelToCanvas({0.0f, 0.0f});
    const t_vect2 b = view.ReelToCanvas({float(kWidth), float(kHeight)});
    return (b[0] - a[0]) / (a[1] - b[1]);
}

void ExpectUndistorted(TFormTWPicking& w, const char* when) {
    SCOPED_TRACE(when);
    // The drawn width-to-height ratio must be within 1% of 4 / 3, and the two scales of the frame
    // must match.
    EXPECT_NEAR(DrawnAspect(w) / (double(kWidth) / kHeight), 1.0, 0.01);
    const t_cadrage& frame = tv::test::Ui(w).GraphicEditor32Picture->Model().Cadrage();
    EXPECT_NEAR(frame.echX / frame.echY, 1.0f, 1e-4f);
}

// Sends one wheel event directly to the widget, with a vertical delta only.
void Wheel(QWidget* target, QPoint at, int delta) {
    QWheelEvent e(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

TEST(MainWindowPictureView, ThePhotographKeepsItsProportions) {
    // Each size gets a fresh environment and window, so the second run starts from nothing.
    for (const QSize size : {QSize(1100, 720), QSize(800, 560)}) {
        SCOPED_TRACE(size.width());
        tv::test::WindowEnvironment env;
        const fs::path photo = env.temp.path() / "sail.png";
        tv::Bitmap32 picture(kWidth, kHeight);
        picture.Clear(0xFF808080u);
        tv::WritePngFile(photo, picture);
        TFormTWPicking w(env.Services());
        w.resize(size);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.LoadImage(photo.string(), true, false);
        QApplication::processEvents();
        ExpectUndistorted(w, "loaded");

        // The new-profile toolbar takes height from the view.
        TGraphicEditor32* view = tv::test::Ui(w).GraphicEditor32Picture;
        // The height before the toolbar appears, which proves the view then shrinks.
        const int before = view->height();
        tv::test::Ui(w).TBXItemNewProfile->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(tv::test::Ui(w).ToolbarNewProfile->isVisible());
        EXPECT_LT(view->height(), before);
        ExpectUndistorted(w, "new profile");

        // One notch at a third of the width, off center, so the zoom does not rest on the middle
        // point.
        Wheel(view, QPoint(view->width() / 3, view->height() / 2), -120);
        ExpectUndistorted(w, "zoomed");
        const QPoint from(view->width() / 2, view->height() / 2);
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, from);
        // This move is built by hand so that it carries the held right button, which drags the
        // picture by (40, 25).
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(40, 25)),
                         QPointF(view->mapToGlobal(from + QPoint(40, 25))), Qt::NoButton, Qt::RightButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, from + QPoint(40, 25));
        ExpectUndistorted(w, "panned");
        // A smaller window after zoom and pan must keep the scales equal.
        w.resize(size - QSize(150, 40));
        QApplication::processEvents();
        ExpectUndistorted(w, "resized");
        w.close();
    }
}

}  // namespace
