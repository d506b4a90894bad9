// Clicks during and around drags on the bundled sample, with the mouse
// events delivered as the window system delivers them: through the main
// window, to an open menu before anything else. Another button's click or
// double click belongs to the drag: no menu pops, no dialog opens, and the
// dragged element goes where the left release puts it. A button pressed
// during another's press moves nothing; a press on a stripe's line over a
// layer's outer pixels finds the stripe; a press on a layer leaves the next
// photograph framed afresh.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "picking/qt/main_window.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/tests/sample_window_support.h"
#include "view/picture_transform.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

using namespace tv::sample;

using tv::test::Geometry;
using tv::test::GeometryOf;

// The sample opened, with a pasted picture added as a layer and a measurer
// tool added from the toolbar.
struct SampleWithLayerAndTool : SampleMainWindow {
    SampleWithLayerAndTool() {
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

enum class Target { StripePoint, Layer, Tool };
// What another button does during the drag.
enum class Other { RightClick, RightDoubleClick, MiddleDoubleClick };
enum class ReleasedAt { TheMenusFirstEntry, FurtherOn };

// A left drag of the target on the sample, with another button clicked or
// double-clicked mid-drag, released where the target's menu would offer its
// first entry or further on: no menu pops and no dialog opens, nothing is
// chosen from a menu by the left release, and the dragged element goes
// where the left release puts it.
void DragWithAnotherButton(Target target, Other other, ReleasedAt releasedAt) {
    SCOPED_TRACE(std::string(target == Target::StripePoint ? "the end point of stripe \"80\""
                             : target == Target::Layer     ? "a layer"
                                                           : "a measurer tool") +
                 (other == Other::RightClick         ? ", a right click"
                  : other == Other::RightDoubleClick ? ", a right double click"
                                                     : ", a middle double click") +
                 (releasedAt == ReleasedAt::TheMenusFirstEntry
                      ? ", released where the menu's first entry would be"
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

    // A right click on the element shows where its menu's first entry lies
    // from the click.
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
    // The frame stays as it is during the drag: the world places are those
    // of the canvas places now.
    const t_vect2 from = s.World(at);
    const t_vect2 to = s.World(released);

    s.Press(Qt::LeftButton, at);
    s.Move(moved);
    switch (other) {
        case Other::RightClick:
            s.Press(Qt::RightButton, moved);
            s.Release(Qt::RightButton, moved);
            break;
        case Other::RightDoubleClick:
            QTest::mouseDClick(s.main->windowHandle(), Qt::RightButton, {}, s.InWindow(moved));
            break;
        case Other::MiddleDoubleClick:
            QTest::mouseDClick(s.main->windowHandle(), Qt::MiddleButton, {}, s.InWindow(moved));
            break;
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    s.Move((moved + released) / 2);
    s.Move(released);
    s.Release(Qt::LeftButton, released);
    QApplication::processEvents();

    EXPECT_EQ(menusShown, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(s.env.prompter.files.empty()) << "a dialog opened";
    const Geometry after = GeometryOf(study);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [element, place] : before) {
        if (after.count(element) == 0) {
            ADD_FAILURE() << "an element is gone";
        } else if (element != dragged) {
            EXPECT_EQ(after.at(element), place);
        }
    }
    if (after.count(dragged) == 0) return;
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

TEST(SampleDragWindow, ARightClickDuringADragPopsNoMenuAndTheDragGoesOn) {
    tv::test::EnsureQtApplication();
    for (const Target target : {Target::StripePoint, Target::Layer, Target::Tool})
        for (const ReleasedAt releasedAt : {ReleasedAt::TheMenusFirstEntry, ReleasedAt::FurtherOn})
            DragWithAnotherButton(target, Other::RightClick, releasedAt);
}

// The second press of a right or middle double click is a press like the
// first: it loads no picture, and the drag goes on.
TEST(SampleDragWindow, ARightOrMiddleDoubleClickDuringADragOpensNoDialogAndTheDragGoesOn) {
    tv::test::EnsureQtApplication();
    for (const Target target : {Target::StripePoint, Target::Layer, Target::Tool})
        for (const Other other : {Other::RightDoubleClick, Other::MiddleDoubleClick})
            DragWithAnotherButton(target, other, ReleasedAt::TheMenusFirstEntry);
}

// A button pressed while another's press lasts moves nothing until it is
// released, also once that press has ended: the left button held on past a
// right press (a pan) drags no layer, the right button held on past a left
// press on the layer pans nothing. The next press starts fresh.
TEST(SampleDragWindow, AButtonPressedDuringAnothersPressMovesNothingUntilItsRelease) {
    tv::test::EnsureQtApplication();
    for (const bool rightFirst : {true, false}) {
        SCOPED_TRACE(rightFirst ? "right press on the layer, then the left, right released"
                                : "left press on the layer, then the right, left released");
        SampleWithLayerAndTool s;
        t_TWVProject& study = s.Study();
        const QPoint at = s.Canvas({30, 30});
        const Qt::MouseButton first = rightFirst ? Qt::RightButton : Qt::LeftButton;
        const Qt::MouseButton second = rightFirst ? Qt::LeftButton : Qt::RightButton;
        const Geometry before = GeometryOf(study);
        const t_vect2 place = s.World(at);

        s.Press(first, at);
        s.Press(second, at);
        s.Release(first, at);
        for (const QPoint step : {QPoint(10, 5), QPoint(25, 15), QPoint(40, 30)}) s.Move(at + step);
        EXPECT_EQ(GeometryOf(study), before);
        EXPECT_NEAR(s.World(at)[0], place[0], 1e-3f) << "the view panned";
        EXPECT_NEAR(s.World(at)[1], place[1], 1e-3f) << "the view panned";
        s.Release(second, at + QPoint(40, 30));
        QApplication::processEvents();
        EXPECT_EQ(GeometryOf(study), before);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        // The next left press on the layer drags it.
        const QPoint from = s.Canvas({30, 30});
        s.Press(Qt::LeftButton, from);
        s.Move(from + QPoint(12, 8));
        s.Release(Qt::LeftButton, from + QPoint(12, 8));
        EXPECT_NE(GeometryOf(study), before);
    }
}

// A press on a stripe's line where it crosses a layer's last column of
// pixels selects the stripe, as one a pixel further in does: the drag
// leaves the layer where it was.
TEST(SampleDragWindow, APressOnAStripesLineInALayersLastPixelSelectsTheStripe) {
    tv::test::EnsureQtApplication();
    for (const float column : {59.5f, 58.5f}) {
        SCOPED_TRACE(column == 59.5f ? "the layer's last column" : "a column further in");
        SampleWithLayerAndTool s;
        t_TWVProject& study = s.Study();
        std::int32_t index = -1;
        for (std::int32_t i = 0; i < study.f_liste_profil.Count(); ++i)
            if (study.f_liste_profil[i]->f_NomOutil == "20") index = i;
        ASSERT_GE(index, 0);
        // A place on the stripe's line a quarter of the way along, away from
        // its control points: the line is what a press there finds.
        const t_polygone_2d& line = study.f_liste_profil[index]->f_polySpline;
        ASSERT_GT(line.Count(), 8);
        const QPoint at = s.Canvas(line[line.Count() / 4]);
        tv::GraphicEditorModel& view = s.View()->Model();
        const t_selectionGraphicEditor bare = view.PointEn(at.x(), at.y(), 4, true, true, -1);
        ASSERT_EQ(bare.GraphicElement.Tag1, tv::kTagProfileSpline);
        ASSERT_EQ(bare.GraphicElement.Tag2, index);

        // The 60 x 60 layer, unturned at scale 1, placed so that the place
        // lies in the given column of its pixels.
        t_LayerBitmap& layer = *study.f_LayerBitmapList.get_LayerBitmap(0);
        const t_vect2 world = s.World(at);
        layer.f_translation = {world[0] - column, world[1] - 30.0f};
        s.main->RefreshDisplay(false);
        const t_liste_GraphicElement& elements = view.ListeElements();
        for (std::int32_t i = 0; i < elements.Count(); ++i) {
            const t_GraphicElement& e = elements.get_element(i);
            if (e.Tag1 != tv::kTagLayer) continue;
            const t_vect2 uv = ReelToPixelBitmap(e, s.World(at));
            ASSERT_NEAR(uv[0], column, 0.01f);
            ASSERT_GT(uv[1], 10.0f);
            ASSERT_LT(uv[1], 50.0f);
        }
        const Geometry before = GeometryOf(study);

        s.Press(Qt::LeftButton, at);
        s.Move(at + QPoint(10, 6));
        s.Move(at + QPoint(20, 12));
        s.Release(Qt::LeftButton, at + QPoint(20, 12));
        QApplication::processEvents();
        const t_selectionGraphicEditor& selected = s.main->Picking().Controller().PermanentSelection();
        EXPECT_EQ(selected.GraphicElement.Tag1, tv::kTagProfileSpline);
        EXPECT_EQ(selected.GraphicElement.Tag2, index);
        EXPECT_EQ(GeometryOf(study), before);
    }
}

// A press on the layer, a point or nothing, then "Load image" on the
// photograph: the photograph is framed as when it was first opened, with the
// view's margin around it.
TEST(SampleDragWindow, APressOnALayerLeavesTheNextPhotographFramedAfresh) {
    tv::test::EnsureQtApplication();
    enum class Pressed { Nothing, Layer, StripePoint };
    std::optional<t_cadrage> fresh;
    for (const Pressed pressed : {Pressed::Nothing, Pressed::Layer, Pressed::StripePoint}) {
        SCOPED_TRACE(pressed == Pressed::Nothing ? "no press"
                     : pressed == Pressed::Layer ? "a press on the layer"
                                                 : "a press on a stripe point");
        SampleWithLayerAndTool s;
        t_TWVProject& study = s.Study();
        if (pressed != Pressed::Nothing) {
            const t_vect2 grabbed =
                pressed == Pressed::Layer ? t_vect2{30, 30} : study.f_liste_profil[0]->f_poly[0];
            const QPoint at = s.Canvas(grabbed);
            s.Press(Qt::LeftButton, at);
            s.Move(at + QPoint(8, 4));
            s.Release(Qt::LeftButton, at + QPoint(8, 4));
            QApplication::processEvents();
        }
        s.env.prompter.fileAnswers = {s.opened.photo.string()};
        // Replace the photograph, its study not saved, no associated files.
        s.env.prompter.messageAnswers = {tv::ModalResult::Yes, tv::ModalResult::No, tv::ModalResult::No};
        tv::test::Ui(s.main).TBXItemLoadImage->trigger();
        QApplication::processEvents();
        ASSERT_EQ(s.main->Document().f_imageFileName, s.opened.photo.string()) << s.env.prompter.Texts();
        EXPECT_EQ(s.Study().f_LayerBitmapList.Count(), 0) << s.env.prompter.Texts();
        s.View()->Model().Epsilon();  // brings the frame up to date
        const t_cadrage frame = s.View()->Model().Cadrage();
        if (!fresh) {
            fresh = frame;
            continue;
        }
        EXPECT_FLOAT_EQ(frame.CadreMinX, fresh->CadreMinX);
        EXPECT_FLOAT_EQ(frame.CadreMinY, fresh->CadreMinY);
        EXPECT_FLOAT_EQ(frame.CadreMaxX, fresh->CadreMaxX);
        EXPECT_FLOAT_EQ(frame.CadreMaxY, fresh->CadreMaxY);
    }
}

}  // namespace
