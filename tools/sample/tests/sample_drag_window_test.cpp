// A right click while the left button drags, on the bundled sample, with
// the mouse events delivered as the window system delivers them: through
// the main window, to an open menu before anything else. The right press
// and release belong to the drag: no menu pops, nothing is chosen from one
// by the left release, and the dragged element goes where the left release
// puts it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <vector>

#include "picking/qt/main_window.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/tests/sample_window_support.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

using namespace tv::sample;

using tv::test::Geometry;
using tv::test::GeometryOf;

// The sample opened, with a pasted picture added as a layer and a measurer
// tool added from the toolbar.
struct SampleWithLayerAndTool {
    tv::test::WindowEnvironment env;
    OpenedSample opened;
    TFormTWPicking* main = nullptr;

    SampleWithLayerAndTool() {
        opened = OpenSmallSample(env);
        main = opened.program->MainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        QImage picture(60, 60, QImage::Format_ARGB32);
        picture.fill(QColor(30, 160, 40));
        QGuiApplication::clipboard()->setImage(picture);
        QApplication::setActiveWindow(main);
        View()->setFocus(Qt::OtherFocusReason);
        env.prompter.messageAnswers = {tv::ModalResult::No};  // "Add"
        QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
        tv::test::Ui(main).TBXItemAddOutilMesure->trigger();
        QApplication::processEvents();
        env.prompter.messages.clear();
    }
    ~SampleWithLayerAndTool() {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        env.prompter.messageAnswers = {tv::ModalResult::No};  // close without saving
        main->close();
    }

    TGraphicEditor32* View() const { return tv::test::Ui(main).GraphicEditor32Picture; }
    t_TWVProject& Study() const { return main->Study(); }
    QPoint Canvas(const t_vect2& w) const {
        const t_vect2 c = View()->Model().ReelToCanvas(w);
        return {static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1]))};
    }
    t_vect2 World(QPoint canvas) const {
        return View()->Model().CanvasToReel({static_cast<float>(canvas.x()), static_cast<float>(canvas.y())});
    }
    // A mouse event at a place of the view, given to the main window as the
    // window system gives it.
    QPoint InWindow(QPoint canvas) const { return View()->mapTo(main, canvas); }
    void Press(Qt::MouseButton button, QPoint canvas) {
        QTest::mousePress(main->windowHandle(), button, {}, InWindow(canvas));
    }
    void Release(Qt::MouseButton button, QPoint canvas) {
        QTest::mouseRelease(main->windowHandle(), button, {}, InWindow(canvas));
    }
    void Move(QPoint canvas) { QTest::mouseMove(main->windowHandle(), InWindow(canvas)); }
};

TEST(SampleDragWindow, ARightClickDuringADragPopsNoMenuAndTheDragGoesOn) {
    enum class Target { StripePoint, Layer, Tool };
    enum class ReleasedAt { TheMenusFirstEntry, FurtherOn };
    tv::test::EnsureQtApplication();
    for (const Target target : {Target::StripePoint, Target::Layer, Target::Tool}) {
        for (const ReleasedAt releasedAt : {ReleasedAt::TheMenusFirstEntry, ReleasedAt::FurtherOn}) {
            SCOPED_TRACE(std::string(target == Target::StripePoint ? "the end point of stripe \"80\""
                                     : target == Target::Layer     ? "a layer"
                                                                   : "a measurer tool") +
                         (releasedAt == ReleasedAt::TheMenusFirstEntry ? ", released where the menu's first "
                                                                         "entry would be"
                                                                       : ", released further on"));
            int menusShown = 0;
            SampleWithLayerAndTool s;
            t_TWVProject& study = s.Study();
            ASSERT_EQ(study.f_LayerBitmapList.Count(), 1);
            ASSERT_EQ(study.f_liste_outils.Count(), 1);
            t_outilMesure* stripe = nullptr;
            for (std::int32_t i = 0; i < study.f_liste_profil.Count(); ++i)
                if (study.f_liste_profil[i]->f_NomOutil == "80") stripe = study.f_liste_profil[i];
            ASSERT_NE(stripe, nullptr);
            const void* dragged = nullptr;
            t_vect2 grabbed{};
            switch (target) {
                case Target::StripePoint:
                    dragged = stripe;
                    grabbed = stripe->f_poly[stripe->f_poly.Count() - 1];
                    break;
                case Target::Layer:
                    dragged = study.f_LayerBitmapList.get_LayerBitmap(0);
                    grabbed = {30, 30};
                    break;
                case Target::Tool:
                    dragged = study.f_liste_outils[0];
                    grabbed = study.f_liste_outils[0]->f_PolyRef[0];
                    break;
            }
            const QPoint at = s.Canvas(grabbed);
            QMenu* menu = tv::test::Ui(s.main).TBXPopupMenu;
            QObject::connect(menu, &QMenu::aboutToShow, [&menusShown] { ++menusShown; });

            // A right click on the element shows where its menu's first entry
            // lies from the click.
            s.Press(Qt::RightButton, at);
            s.Release(Qt::RightButton, at);
            ASSERT_EQ(QApplication::activePopupWidget(), menu);
            QAction* first = nullptr;
            for (QAction* a : menu->actions())
                if (first == nullptr && a->isVisible() && !a->isSeparator()) first = a;
            ASSERT_NE(first, nullptr);
            ASSERT_EQ(first->text().toStdString(), "Delete");
            const QPoint toFirstEntry =
                s.View()->mapFromGlobal(menu->mapToGlobal(menu->actionGeometry(first).center())) - at;
            QTest::keyClick(menu, Qt::Key_Escape);
            ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
            menusShown = 0;

            const Geometry before = GeometryOf(study);
            const QPoint moved = at + QPoint(12, 8);
            QPoint released = moved + toFirstEntry;
            if (releasedAt == ReleasedAt::FurtherOn) {
                // Down the menu's entries, or up them where the view ends.
                released += QPoint(10, 60);
                if (!s.View()->rect().contains(released)) released -= QPoint(0, 120);
            }
            ASSERT_TRUE(s.View()->rect().contains(released));
            // The frame stays as it is during the drag: the world places are
            // those of the canvas places now.
            const t_vect2 from = s.World(at);
            const t_vect2 to = s.World(released);

            s.Press(Qt::LeftButton, at);
            s.Move(moved);
            s.Press(Qt::RightButton, moved);
            s.Release(Qt::RightButton, moved);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            s.Move((moved + released) / 2);
            s.Move(released);
            s.Release(Qt::LeftButton, released);
            QApplication::processEvents();

            EXPECT_EQ(menusShown, 0);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            const Geometry after = GeometryOf(study);
            EXPECT_EQ(after.size(), before.size());
            for (const auto& [element, place] : before) {
                if (after.count(element) == 0) {
                    ADD_FAILURE() << "an element is gone";
                } else if (element != dragged) {
                    EXPECT_EQ(after.at(element), place);
                }
            }
            if (after.count(dragged) == 0) continue;
            switch (target) {
                case Target::StripePoint: {
                    const t_vect2 end = stripe->f_poly[stripe->f_poly.Count() - 1];
                    EXPECT_NEAR(end[0], to[0], 0.5f);
                    EXPECT_NEAR(end[1], to[1], 0.5f);
                    break;
                }
                case Target::Layer: {
                    const t_LayerBitmap& layer = *study.f_LayerBitmapList.get_LayerBitmap(0);
                    EXPECT_NEAR(layer.f_translation[0], to[0] - from[0], 0.5f);
                    EXPECT_NEAR(layer.f_translation[1], to[1] - from[1], 0.5f);
                    break;
                }
                case Target::Tool: {
                    const t_vect2 point = study.f_liste_outils[0]->f_PolyRef[0];
                    EXPECT_NEAR(point[0], to[0], 0.5f);
                    EXPECT_NEAR(point[1], to[1], 0.5f);
                    break;
                }
            }
        }
    }
}

}  // namespace
