// The picture view's window: resizes, refreshes and pans render once, on
// the next paint, which shows the picture; mouse and wheel reach the owner.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <vector>

#include "foundation/liste_vect2.h"
#include "view/qt/graphic_editor_widget.h"
#include "view/tests/view_test_support.h"

namespace {

class GraphicEditorWidget : public testing::Test {
protected:
    // Widgets need a GUI application to exist before any of them is built.
    void SetUp() override { tv::test::EnsureGuiApplication(); }
};

TEST_F(GraphicEditorWidget, ResizeRendersAtTheNewSize) {
    TGraphicEditor32 w;
    int resized = 0;
    w.Model().OnResize = [&] { ++resized; };
    w.Model().SetDessinerLaGrille(false);
    w.Model().SetDessinerLesAxes(false);
    w.Model().SetDessinerUnCadre(false);
    w.resize(160, 90);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.Model().Width(), 160);
    EXPECT_EQ(w.Model().Bitmap().Height(), 90);
    EXPECT_GE(resized, 1);
    const QImage shown = w.grab().toImage();
    // OR-ing in 0xFF000000 sets the grabbed pixel's alpha to 255, so only the colour channels are
    // compared with CouleurFond.
    EXPECT_EQ(shown.pixel(80, 45) | 0xFF000000u, w.Model().CouleurFond());
}

TEST_F(GraphicEditorWidget, ResizesAndRefreshesBeforeAPaintRenderOnceThere) {
    TGraphicEditor32 w;
    w.Model().SetDessinerLaGrille(false);
    w.Model().SetDessinerLesAxes(false);
    w.Model().SetDessinerUnCadre(false);
    w.resize(160, 90);
    // The widget has not been shown yet, so this refresh renders nothing; RenderCount stays 0.
    w.Model().Retracer(true);
    EXPECT_EQ(w.Model().RenderCount(), 0);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const long shown = w.Model().RenderCount();
    EXPECT_EQ(shown, 1);

    // A resize and refreshes while shown: nothing rendered before the paint,
    // which renders once at the new size with the new colour.
    const tv::Color32 colour = 0xFF204060u;
    // The resize, the colour change and both refreshes only mark a render as pending. No render
    // happens until the paint.
    w.resize(200, 100);
    w.Model().SetCouleurFond(colour);
    w.Model().Retracer(true);
    w.Model().Retracer(false);
    EXPECT_TRUE(w.Model().RenderPending());
    EXPECT_EQ(w.Model().RenderCount(), shown);
    const QImage grabbed = w.grab().toImage();
    EXPECT_EQ(w.Model().RenderCount(), shown + 1);
    EXPECT_EQ(grabbed.pixel(190, 95) | 0xFF000000u, colour);
    // Reading the bitmap after the paint does not render again, so the count stays at one render
    // per paint.
    EXPECT_EQ(w.Model().Bitmap().Width(), 200);
    EXPECT_EQ(w.Model().RenderCount(), shown + 1);
}

// Holding the keyboard, the picture is drawn framed in the highlight
// colour, its inside unchanged; without it, the edges are the picture's.
TEST_F(GraphicEditorWidget, TheKeyboardOnThePictureShowsAsAFrame) {
    // A second focusable control in the same window lets the keyboard focus leave the picture and
    // come back.
    QWidget window;
    auto* w = new TGraphicEditor32(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    w->setFocusPolicy(Qt::StrongFocus);
    w->setGeometry(0, 0, 160, 90);
    other->setGeometry(0, 100, 20, 20);
    w->Model().SetDessinerLaGrille(false);
    w->Model().SetDessinerLesAxes(false);
    w->Model().SetDessinerUnCadre(false);
    window.resize(160, 130);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRgb background = w->Model().CouleurFond();
    const QRgb frame = w->palette().color(QPalette::Highlight).rgb();
    // If the highlight colour matched the background, the frame could not be told apart from the
    // picture.
    ASSERT_NE(frame, background | 0xFF000000u);
    const int edge = TGraphicEditor32::kFocusFrameWidth;
    // The sequence true, false, true checks that the frame appears, goes away and comes back.
    for (const bool focused : {true, false, true}) {
        SCOPED_TRACE(focused ? "the picture holds the keyboard" : "another control holds it");
        (focused ? static_cast<QWidget*>(w) : other)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage shown = w->grab().toImage();
        // These points lie within kFocusFrameWidth pixels of the left, right, top and bottom
        // sides, so they fall on the frame when the picture holds focus.
        for (const QPoint at : {QPoint(0, 45), QPoint(edge - 1, 20), QPoint(159, 45), QPoint(80, 0),
                                QPoint(80, 89), QPoint(159 - (edge - 1), 70)})
            EXPECT_EQ(shown.pixel(at), focused ? frame : background | 0xFF000000u) << at.x() << "," << at.y();
        // The first pixel inside the frame width keeps the background whether or not the picture
        // holds focus.
        EXPECT_EQ(shown.pixel(edge, 45) | 0xFF000000u, background | 0xFF000000u);
        EXPECT_EQ(shown.pixel(80, 45) | 0xFF000000u, background | 0xFF000000u);
    }
}

TEST_F(GraphicEditorWidget, MouseAndWheelReachTheOwnerAndPanRendersOnPaint) {
    TGraphicEditor32 w;
    w.resize(120, 120);
    w.Model().SetRepereRelatif(false);
    t_liste_vect2 pts;
    pts.Ajouter({0, 0});
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = &pts;
    w.Model().ListeElements().ajouter(e);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    int lastX = -1, lastY = -1;
    w.OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        lastX = x;
        lastY = y;
    };
    w.OnMouseMove = [&](Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
        // The view is panned by the mouse's step, for example DeplacerVue(-1, 0) for each
        // one-pixel move to the right.
        if (buttons & Qt::RightButton) w.Model().DeplacerVue(lastX - x, lastY - y);
        lastX = x;
        lastY = y;
    };
    int wheel = 0;
    w.OnMouseWheel = [&](int delta, Qt::KeyboardModifiers, int x, int y) {
        wheel = delta;
        if (delta > 0) w.Model().ZoomIn(x, y, true, 0.001f);
    };

    QTest::mousePress(&w, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(lastX, 50);
    const float minX = w.Model().Cadrage().CadreMinX;
    const long renders = w.Model().RenderCount();
    // Ten right-button moves follow, with no paint in between.
    for (int x = 51; x <= 60; ++x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 50), w.mapToGlobal(QPointF(x, 50)), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
    }
    EXPECT_TRUE(w.Model().RenderPending());
    // The ten pans leave a single render pending, and the forced repaint then renders exactly
    // once.
    EXPECT_EQ(w.Model().RenderCount(), renders);
    w.repaint();
    EXPECT_EQ(w.Model().RenderCount(), renders + 1);
    EXPECT_LT(w.Model().Cadrage().CadreMinX, minX);  // the picture followed the mouse right

    QWheelEvent up(QPointF(60, 60), w.mapToGlobal(QPointF(60, 60)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &up);
    // 120 is the vertical angle delta given to the event, and the owner receives it unchanged.
    EXPECT_EQ(wheel, 120);
}

// The owner's double click is the left button's, no other button held;
// the second press of any other double click reaches it as a press.
TEST_F(GraphicEditorWidget, OnlyTheLeftButtonsDoubleClickAloneIsOne) {
    const struct {
        const char* name;
        Qt::MouseButton button;
        // These are the buttons reported as held during the double click, together with the button
        // that double-clicked.
        Qt::MouseButtons held;  // with the double click's button
        bool doubleClick;
    } cases[] = {
        {"left", Qt::LeftButton, Qt::LeftButton, true},
        {"right", Qt::RightButton, Qt::RightButton, false},
        {"middle", Qt::MiddleButton, Qt::MiddleButton, false},
        {"right, the left held", Qt::RightButton, Qt::LeftButton | Qt::RightButton, false},
        {"left, the right held", Qt::LeftButton, Qt::LeftButton | Qt::RightButton, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGraphicEditor32 w;
        std::vector<Qt::MouseButton> presses;
        int doubleClicks = 0;
        w.OnMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            presses.push_back(b);
            EXPECT_EQ(x, 30);
            EXPECT_EQ(y, 40);
        };
        w.OnDblClick = [&](Qt::MouseButton, int, int) { ++doubleClicks; };
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(30, 40), w.mapToGlobal(QPointF(30, 40)), c.button,
                      c.held, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
        EXPECT_EQ(doubleClicks, c.doubleClick ? 1 : 0);
        // When the double click is not taken as one, its button reaches OnMouseDown once, at the
        // same coordinates (30, 40).
        EXPECT_EQ(presses,
                  c.doubleClick ? std::vector<Qt::MouseButton>{} : std::vector<Qt::MouseButton>{c.button});
    }
}

}  // namespace
