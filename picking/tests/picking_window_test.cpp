// The main window's picking on the real widgets: wheel zoom over the view
// only, keys and the keys the focused control keeps, key commands pressed
// mid-drag, clicks on the measurements list, the context menu (none without
// an entry) and its commands with scripted answers, the display dialogs,
// flips, colours and help.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <QWindow>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "picking/boat_settings.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/sags.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/stripe_3d_scene.h"
#include "picking/tests/window_test_support.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

using tv::ContextItem;
using tv::test::Geometry;
using tv::test::GeometryOf;

struct PickingWindow {
    tv::test::WindowEnvironment env;
    std::unique_ptr<TFormTWPicking> window;

    explicit PickingWindow(bool invertWheel = false) {
        env.software->f_configuration.f_config.Misc.InvertMouseWheelZoom = invertWheel;
        window = std::make_unique<TFormTWPicking>(env.Services());
        window->resize(900, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Document().f_imageFileName = "sail.png";
        window->Document().f_Bitmap = std::make_shared<tv::Bitmap32>(400, 300);
        window->Document().f_Bitmap->Clear(0xFF808080u);
        window->RefreshDisplay(true);
    }
    ~PickingWindow() { window->close(); }

    tv::PickingInteraction& Picking() { return window->Picking(); }
    tv::PickController& Pick() { return window->Picking().Controller(); }
    t_TWVProject& Study() { return window->Study(); }
    TGraphicEditor32* View() { return tv::test::Ui(window).GraphicEditor32Picture; }
    QPoint Canvas(t_vect2 w) {
        const t_vect2 c = View()->Model().ReelToCanvas(w);
        return {static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1]))};
    }
    float Span() { return View()->Model().Cadrage().CadreMaxX - View()->Model().Cadrage().CadreMinX; }
    void Wheel(QWidget* target, QPoint at, int delta) {
        QWheelEvent e(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }
    t_outilMesure& AddProfile(std::initializer_list<t_vect2> points) {
        auto p = std::make_unique<t_outilMesure>();
        p->f_typeOutil = t_outilMesure::type_profil;
        for (const t_vect2& v : points) p->f_poly.Ajouter(v);
        t_outilMesure& ref = Study().f_liste_profil.ajouter(std::move(p));
        FitSelectedProfile(&ref, tv::Bitmap32(), false, true, 0);
        return ref;
    }
    QAction* Item(ContextItem id) { return tv::test::Ui(window).MenuItems[static_cast<std::size_t>(id)]; }
    t_outilMesure& AddTool(std::initializer_list<t_vect2> reference, std::initializer_list<t_vect2> measure) {
        auto tool = std::make_unique<t_outilMesure>();
        tool->f_typeOutil = t_outilMesure::type_mesureur;
        for (const t_vect2& v : reference) tool->f_PolyRef.Ajouter(v);
        for (const t_vect2& v : measure) tool->f_PolyMesure.Ajouter(v);
        return Study().f_liste_outils.ajouter(std::move(tool));
    }
    t_LayerBitmap& AddLayer(t_vect2 at) {
        auto layer = std::make_unique<t_LayerBitmap>(false);
        layer->f_Bitmap32 = std::make_unique<tv::Bitmap32>(60, 60);
        layer->f_scaleX = layer->f_scaleY = 1.0f;
        layer->f_translation = at;
        return Study().f_LayerBitmapList.ajouter(std::move(layer));
    }
    // A move over the view with the buttons held.
    void Move(QPoint to, Qt::MouseButtons held) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(View()->mapToGlobal(to)), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(View(), &move);
    }
    // Keys reach the focused control of the active window.
    void Focus(QWidget* control) {
        QApplication::setActiveWindow(window.get());
        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // The measurements list's row of an element (its header row, or its
    // first value row).
    QTreeWidgetItem* RowOf(bool profile, std::int32_t index, bool header) {
        TMeasurementsList* list = tv::test::Ui(window).MeasurementsList;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            const tv::MeasurementRow& row =
                list->Rows()[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())];
            if (row.element != nullptr && row.elementIsProfile == profile && row.elementIndex == index &&
                row.IsHeader() == header)
                return item;
        }
        return nullptr;
    }
};

TEST(PickingWindow, WheelOverTheViewZoomsAboutTheCursorReversedBySetting) {
    for (const bool inverted : {false, true}) {
        PickingWindow w(inverted);
        w.View()->Model().Epsilon();
        const float before = w.Span();
        const QPoint at = w.Canvas({100, 100});
        const t_vect2 under = w.View()->Model().CanvasToReel({float(at.x()), float(at.y())});
        w.Wheel(w.View(), at, inverted ? 120 : -120);  // towards the user: zoom in
        w.View()->Model().Epsilon();
        EXPECT_LT(w.Span(), before);
        const t_vect2 after = w.View()->Model().CanvasToReel({float(at.x()), float(at.y())});
        EXPECT_NEAR(after[0], under[0], 1.0f);
        EXPECT_NEAR(after[1], under[1], 1.0f);

        // Over another control nothing zooms.
        const float zoomed = w.Span();
        w.Wheel(tv::test::Ui(w.window).MemoComments, QPoint(5, 5), inverted ? 120 : -120);
        w.View()->Model().Epsilon();
        EXPECT_EQ(w.Span(), zoomed);
    }
}

TEST(PickingWindow, KeysStepThePickerButNotWhileTyping) {
    PickingWindow w;
    w.View()->setFocus();
    QTest::keyClick(w.View(), Qt::Key_Space);
    EXPECT_EQ(w.Pick().PickStep(), 1);
    EXPECT_EQ(w.Study().f_liste_profil.Count(), 1);
    EXPECT_EQ(tv::test::Ui(w.window).StatusBarPanel0->text().toStdString(),
              "X:0.0  Y:0.0   Press \"space bar\" key to switch to next mode.");

    tv::test::Ui(w.window).MemoComments->setFocus();
    QTest::keyClick(tv::test::Ui(w.window).MemoComments, Qt::Key_Space);
    EXPECT_EQ(w.Pick().PickStep(), 1);
    EXPECT_EQ(tv::test::Ui(w.window).MemoComments->toPlainText().toStdString(), " ");
    ASSERT_EQ(w.Study().f_Comments.size(), 1u);
    EXPECT_EQ(w.Study().f_Comments[0], " ");

    // Delete in a file-name edit edits the text, not the study.
    tv::test::Ui(w.window).EditBoatFile->setText(QStringLiteral("boat.xml"));
    tv::test::Ui(w.window).EditBoatFile->setFocus();
    tv::test::Ui(w.window).EditBoatFile->setCursorPosition(0);
    QTest::keyClick(tv::test::Ui(w.window).EditBoatFile, Qt::Key_Delete);
    EXPECT_EQ(w.Study().f_liste_profil.Count(), 1);
    EXPECT_EQ(tv::test::Ui(w.window).EditBoatFile->text().toStdString(), "oat.xml");

    w.View()->setFocus();
    QTest::keyClick(w.View(), Qt::Key_Escape);
    EXPECT_EQ(w.Pick().PickStep(), 0);
    QTest::keyClick(w.View(), Qt::Key_Delete);  // the new profile is still selected
    EXPECT_EQ(w.Study().f_liste_profil.Count(), 0);
}

TEST(PickingWindow, RightClickOnAMeasurementsRowSelectsItsElementAndOpensItsMenu) {
    PickingWindow w;
    w.AddProfile({{50, 150}, {200, 160}, {350, 150}});
    w.AddProfile({{50, 50}, {350, 50}});
    w.window->RefreshDisplay(false);
    TMeasurementsList* list = tv::test::Ui(w.window).MeasurementsList;
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* second = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && second == nullptr; ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const tv::MeasurementRow& row =
            list->Rows()[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())];
        if (row.element != nullptr && row.elementIsProfile && row.elementIndex == 1) second = item;
    }
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(w.Pick().SelectedProfileIndex(), -1);

    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(second).center());
    EXPECT_EQ(w.Pick().SelectedProfileIndex(), 1);
    ASSERT_TRUE(tv::test::Ui(w.window).TBXPopupMenu->isVisible());
    EXPECT_EQ(w.Item(ContextItem::Rename)->text().toStdString(), "Rename stripe_2");
    tv::test::Ui(w.window).TBXPopupMenu->hide();
}

TEST(PickingWindow, RightClickMenuForProfilesAndNoMenuOnAnEmptyStudy) {
    PickingWindow w;
    QTest::mouseClick(w.View(), Qt::RightButton, {}, w.Canvas({200, 150}));
    EXPECT_FALSE(tv::test::Ui(w.window).TBXPopupMenu->isVisible());

    w.AddProfile({{50, 150}, {200, 160}, {350, 150}});
    w.AddProfile({{50, 50}, {350, 50}});
    QTest::mouseClick(w.View(), Qt::RightButton, {}, w.Canvas({200, 53}));
    EXPECT_EQ(w.Pick().SelectedProfileIndex(), 1);
    ASSERT_TRUE(tv::test::Ui(w.window).TBXPopupMenu->isVisible());
    EXPECT_EQ(w.Item(ContextItem::Rename)->text().toStdString(), "Rename stripe_2");
    EXPECT_TRUE(w.Item(ContextItem::MoveUp)->isVisible());
    EXPECT_FALSE(w.Item(ContextItem::MoveDown)->isVisible());
    EXPECT_FALSE(w.Item(ContextItem::SetPosition)->isVisible());
    tv::test::Ui(w.window).TBXPopupMenu->hide();

    // "Custom height" with a scripted answer, then "Rename".
    w.env.prompter.valueAnswers = {std::string("62.5"), std::string("Top")};
    w.Item(ContextItem::CustomHeight)->trigger();
    ASSERT_FALSE(w.env.prompter.values.empty());
    EXPECT_EQ(w.env.prompter.values.back().title, "Profile height");
    EXPECT_EQ(w.env.prompter.values.back().value, "50");  // not a stripe yet
    EXPECT_FLOAT_EQ(w.Study().f_liste_profil[1]->f_hauteur, 0.625f);
    w.Item(ContextItem::Rename)->trigger();
    EXPECT_EQ(w.env.prompter.values.back().prompt, "Enter the profile name: ");
    EXPECT_EQ(w.Study().f_liste_profil[1]->f_NomOutil, "Top");

    // "Delete all profiles".
    w.Item(ContextItem::DeleteAllProfiles)->trigger();
    EXPECT_EQ(w.Study().f_liste_profil.Count(), 0);
    EXPECT_EQ(w.Pick().SelectedProfileIndex(), -1);
}

TEST(PickingWindow, LayerPositionDialogRefusesOneNumber) {
    PickingWindow w;
    auto layer = std::make_unique<t_LayerBitmap>(false);
    layer->f_Bitmap32 = std::make_unique<tv::Bitmap32>(20, 20);
    layer->f_scaleX = layer->f_scaleY = 1.0f;
    w.Study().f_LayerBitmapList.ajouter(std::move(layer));
    w.Pick().SelectElement(tv::kTagLayer, 0);

    w.env.prompter.valueAnswers = {std::string("12.5")};
    w.Item(ContextItem::SetPosition)->trigger();
    EXPECT_EQ(w.env.prompter.values.back().value, "0.000 ; 0.000");
    ASSERT_EQ(w.env.prompter.messages.size(), 1u);
    EXPECT_EQ(w.env.prompter.messages[0].text, "Invalid values");
    t_LayerBitmap& l = *w.Study().f_LayerBitmapList.get_LayerBitmap(0);
    EXPECT_EQ(l.f_translation[0], 0.0f);

    w.env.prompter.valueAnswers = {std::string("12.5 ; -3")};
    w.Item(ContextItem::SetPosition)->trigger();
    EXPECT_FLOAT_EQ(l.f_translation[0], 12.5f);
    EXPECT_FLOAT_EQ(l.f_translation[1], -3.0f);

    w.Item(ContextItem::FixedPosition)->trigger();
    EXPECT_TRUE(l.f_Fixed);
    w.Item(ContextItem::SetPosition4Points)->trigger();
    EXPECT_EQ(w.Pick().PickMode(), 1);
    EXPECT_NE(tv::test::Ui(w.window).StatusBarPanel0->text().indexOf(QStringLiteral("Select origin 1")), -1);
}

TEST(PickingWindow, PointSizeAndThicknessAreClampedAndKept) {
    PickingWindow w;
    w.env.prompter.valueAnswers = {std::string("0"), std::string("-2")};
    tv::test::Ui(w.window).TBXItemSetPointSize->trigger();
    EXPECT_EQ(w.env.prompter.values.back().title, "Point size");
    EXPECT_EQ(w.Pick().PointSize(), 1);
    tv::test::Ui(w.window).TBXItemSetStripeWidth->trigger();
    EXPECT_EQ(w.env.prompter.values.back().title, "Stripes/Tools thickness");
    EXPECT_EQ(w.Pick().StripeWidth(), 0.01f);
    EXPECT_EQ(w.window->CurrentSettings().pointSize, 1);

    w.env.prompter.valueAnswers = {std::string("abc")};
    tv::test::Ui(w.window).TBXItemSetPointSize->trigger();
    EXPECT_EQ(w.Pick().PointSize(), 1);
}

TEST(PickingWindow, FlipColourAndHelp) {
    PickingWindow w;
    w.window->Document().f_Bitmap->Pixel(0, 0) = 0xFFFF0000u;
    tv::test::Ui(w.window).TBXItemFlipVsX->trigger();
    EXPECT_TRUE(w.Study().f_BackgroundImageFlipVsX);
    EXPECT_EQ(w.window->Document().f_Bitmap->Pixel(0, 299), 0xFFFF0000u);
    ASSERT_GE(w.window->Document().bitmapHistory.Count(), 1);
    EXPECT_EQ(w.window->Document().bitmapHistory.Actions()[0], "Flip image");

    w.Picking().AskColour = [](const t_coulRGB&) {
        return std::optional<t_coulRGB>(CreerCoulRGB(10, 20, 30));
    };
    tv::test::Ui(w.window).ColourItems[static_cast<int>(tv::ToolColourItem::Measurer)]->trigger();
    EXPECT_EQ(w.Study().f_liste_outils.f_couleurOutilMesure.G, 20);
    EXPECT_EQ(w.Study().f_liste_profil.f_couleurOutilMesure.B, 30);

    const std::filesystem::path program = w.env.temp.path() / "program" / "tervane-vision";
    w.Picking().ProgramFile = [program] { return program.string(); };
    tv::test::Ui(w.window).TBXItemHelp->trigger();
    ASSERT_EQ(w.env.prompter.messages.size(), 1u);
    EXPECT_NE(w.env.prompter.messages[0].text.find("missing"), std::string::npos);
    std::filesystem::create_directories(program.parent_path());
    std::ofstream(program.string() + ".pdf") << "%PDF";
    tv::test::Ui(w.window).TBXItemHelp->trigger();
    ASSERT_EQ(w.env.desktop.opened.size(), 1u);
    EXPECT_NE(w.env.desktop.opened[0].find("tervane-vision.pdf"), std::string::npos);
}

}  // namespace

namespace {

// With the display's own elements: drags, Shift and Ctrl clicks through the
// real mouse.
TEST(PickingWindow, MouseEditsThroughTheDisplayedElements) {
    PickingWindow w;
    w.AddProfile({{50, 150}, {200, 160}, {350, 150}});
    w.AddProfile({{50, 50}, {350, 50}});
    auto layer = std::make_unique<t_LayerBitmap>(false);
    layer->f_Bitmap32 = std::make_unique<tv::Bitmap32>(60, 60);
    layer->f_scaleX = layer->f_scaleY = 1.0f;
    layer->f_translation = {300, 220};
    layer->f_Fixed = true;
    w.Study().f_LayerBitmapList.ajouter(std::move(layer));
    w.window->RefreshDisplay(false);
    w.Pick().SelectProfile(1);

    // Shift inserts into the nearest profile, not the selected one.
    QTest::mouseClick(w.View(), Qt::LeftButton, Qt::ShiftModifier, w.Canvas({120, 156}));
    EXPECT_EQ(w.Study().f_liste_profil[0]->f_poly.Count(), 4);
    EXPECT_EQ(w.Study().f_liste_profil[1]->f_poly.Count(), 2);
    // Ctrl deletes the point under the mouse.
    QTest::mouseClick(w.View(), Qt::LeftButton, Qt::ControlModifier, w.Canvas({200, 160}));
    EXPECT_EQ(w.Study().f_liste_profil[0]->f_poly.Count(), 3);

    // A fixed layer stays where it is when dragged; a free one follows.
    const auto drag = [&](t_vect2 from, t_vect2 to) {
        QTest::mousePress(w.View(), Qt::LeftButton, {}, w.Canvas(from));
        QMouseEvent move(QEvent::MouseMove, QPointF(w.Canvas(to)),
                         QPointF(w.View()->mapToGlobal(w.Canvas(to))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w.View(), &move);
        QTest::mouseRelease(w.View(), Qt::LeftButton, {}, w.Canvas(to));
    };
    t_LayerBitmap& l = *w.Study().f_LayerBitmapList.get_LayerBitmap(0);
    drag({330, 250}, {310, 240});
    EXPECT_EQ(l.f_translation[0], 300.0f);
    EXPECT_EQ(l.f_translation[1], 220.0f);
    EXPECT_EQ(w.Pick().PermanentSelection().GraphicElement.Tag1, tv::kTagLayer);
    EXPECT_TRUE(tv::test::Ui(w.window).TBXAlignmentPanelPictureProperties->isVisible());
    l.f_Fixed = false;
    drag({330, 250}, {310, 240});
    EXPECT_NEAR(l.f_translation[0], 280.0f, 1.5f);
    EXPECT_NEAR(l.f_translation[1], 210.0f, 1.5f);
}

}  // namespace

namespace {

TEST(PickingWindow, UpdateMouldOnlyForAHost) {
    PickingWindow w;
    EXPECT_FALSE(tv::test::Ui(w.window).TBXItemUpdateMould->isVisible());
    EXPECT_FALSE(tv::test::Ui(w.window).TBXItemModifyMouldCopy->isVisible());
    int calls = 0;
    w.Picking().SetUpdateMouldHandler([&calls](TFormTWPicking&) { ++calls; });
    EXPECT_TRUE(tv::test::Ui(w.window).TBXItemModifyMouldCopy->isVisible());
    w.AddProfile({{50, 150}, {350, 150}}).f_hauteur = 0.25f;
    w.AddProfile({{50, 50}, {350, 50}}).f_hauteur = 0.25f;
    tv::test::Ui(w.window).TBXItemModifyMouldCopy->trigger();
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(w.env.prompter.messages.size(), 1u);
    EXPECT_EQ(w.env.prompter.messages[0].text,
              "Error : You need to assign different height values for each profile.");
    w.Study().f_liste_profil[1]->f_hauteur = 0.5f;
    tv::test::Ui(w.window).TBXItemModifyMouldCopy->trigger();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tv::test::Ui(w.window).f_ModeSortie, 1);
}

}  // namespace

namespace {

// A key command pressed while a button holds a stripe's control point, a
// layer or a measurer tool ends the drag: what it leaves of the study stays
// where the drag had brought it, the moves after the key drag nothing, and
// the release does nothing (no point is picked into a new profile).
TEST(PickingWindow, AKeyCommandPressedMidDragEndsTheDrag) {
    enum class Target { StripePoint, Layer, Tool };
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::deque<tv::ModalResult> answers;
    };
    const Key keys[] = {
        {"Delete", Qt::Key_Delete, {}, {}},
        {"Space", Qt::Key_Space, {}, {}},
        {"N", Qt::Key_N, {}, {}},
        {"Escape", Qt::Key_Escape, {}, {}},
        // The picture pasted as a layer, then in place of the photograph
        // (the changed study not saved first).
        {"Ctrl+V add", Qt::Key_V, Qt::ControlModifier, {tv::ModalResult::No}},
        {"Ctrl+V replace", Qt::Key_V, Qt::ControlModifier, {tv::ModalResult::Yes, tv::ModalResult::No}},
    };
    tv::test::EnsureQtApplication();
    QImage pasted(30, 10, QImage::Format_ARGB32);
    pasted.fill(QColor(200, 10, 10));
    QGuiApplication::clipboard()->setImage(pasted);
    for (const Target target : {Target::StripePoint, Target::Layer, Target::Tool}) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::string(key.name) + " on " +
                         (target == Target::StripePoint ? "a stripe point"
                          : target == Target::Layer     ? "a layer"
                                                        : "a tool"));
            PickingWindow w;
            w.AddProfile({{50, 150}, {200, 160}, {350, 150}});
            w.AddProfile({{50, 50}, {350, 50}});
            w.AddTool({{60, 100}, {160, 100}}, {{110, 80}, {110, 120}});
            w.AddTool({{20, 270}, {120, 270}}, {{70, 250}, {70, 290}});
            w.AddLayer({300, 220});
            w.AddLayer({200, 220});
            w.window->RefreshDisplay(false);
            const void* dragged = nullptr;
            QPoint at;
            switch (target) {
                case Target::StripePoint:
                    dragged = w.Study().f_liste_profil[0];
                    at = w.Canvas({200, 160});
                    break;
                case Target::Layer:
                    dragged = w.Study().f_LayerBitmapList.get_LayerBitmap(0);
                    at = w.Canvas({330, 250});
                    break;
                case Target::Tool:
                    dragged = w.Study().f_liste_outils[0];
                    at = w.Canvas({60, 100});
                    break;
            }
            const std::int32_t profiles = w.Study().f_liste_profil.Count();
            const std::int32_t layers = w.Study().f_LayerBitmapList.Count();
            const std::int32_t tools = w.Study().f_liste_outils.Count();
            const Geometry before = GeometryOf(w.Study());

            w.Focus(w.View());
            QTest::mousePress(w.View(), Qt::LeftButton, {}, at);
            w.Move(at + QPoint(12, 8), Qt::LeftButton);
            const Geometry dragging = GeometryOf(w.Study());
            ASSERT_NE(dragging.at(dragged), before.at(dragged)) << "the drag moves nothing";

            w.env.prompter.messageAnswers = key.answers;
            ASSERT_EQ(QApplication::focusWidget(), w.View());
            QTest::keyClick(w.View(), key.key, key.mods);
            w.Move(at + QPoint(30, 20), Qt::LeftButton);
            w.Move(at + QPoint(40, 30), Qt::LeftButton);
            QTest::mouseRelease(w.View(), Qt::LeftButton, {}, at + QPoint(40, 30));
            QApplication::processEvents();

            const Geometry after = GeometryOf(w.Study());
            for (const auto& [element, place] : after) {
                if (dragging.count(element) != 0) {
                    EXPECT_EQ(place, dragging.at(element));
                }
            }
            const std::string name = key.name;
            if (name == "Delete") {
                EXPECT_EQ(after.count(dragged), 0u);
                EXPECT_EQ(after.size(), before.size() - 1);
            } else if (name == "Space") {
                // A new profile, and no point picked into it by the release.
                ASSERT_EQ(w.Study().f_liste_profil.Count(), profiles + 1);
                EXPECT_EQ(w.Study().f_liste_profil[profiles]->f_poly.Count(), 0);
                EXPECT_EQ(w.Pick().PickStep(), 1);
            } else if (name == "Ctrl+V add") {
                EXPECT_EQ(w.Study().f_LayerBitmapList.Count(), layers + 1);
            } else if (name == "Ctrl+V replace") {
                EXPECT_EQ(w.env.prompter.messages.size(), 2u) << w.env.prompter.Texts();
                EXPECT_EQ(w.window->Document().f_Bitmap->Width(), 30);
                EXPECT_EQ(after.size(), before.size());
            } else {
                EXPECT_EQ(after.size(), before.size());
            }
            if (name != "Space") {
                EXPECT_EQ(w.Study().f_liste_profil.Count(),
                          profiles - (name == "Delete" && target == Target::StripePoint));
                EXPECT_EQ(w.Study().f_liste_outils.Count(),
                          tools - (name == "Delete" && target == Target::Tool));
            }
            EXPECT_EQ(w.Pick().Selection().idElement, -1);
            // Back to selecting, the next drag drags again.
            QTest::keyClick(w.View(), Qt::Key_Escape);
            const Geometry now = GeometryOf(w.Study());
            const QPoint from = w.Canvas(w.Study().f_liste_profil[0]->f_poly[0]);
            QTest::mousePress(w.View(), Qt::LeftButton, {}, from);
            w.Move(from + QPoint(0, 10), Qt::LeftButton);
            QTest::mouseRelease(w.View(), Qt::LeftButton, {}, from + QPoint(0, 10));
            EXPECT_NE(GeometryOf(w.Study()), now);
            w.env.prompter.messageAnswers.clear();
        }
    }
}

// A left click on a row of the measurements list makes its element the
// selection: Delete then removes the stripe the user highlighted, not the
// one picked before. A click in "Export as" still opens its box.
TEST(PickingWindow, ALeftClickOnAMeasurementsRowSelectsItsElement) {
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "the stripe's title row" : "a value row");
        PickingWindow w;
        w.AddProfile({{50, 250}, {200, 260}, {350, 250}}).f_NomOutil = "80";
        w.AddProfile({{50, 150}, {200, 160}, {350, 150}}).f_NomOutil = "50";
        w.AddProfile({{50, 50}, {200, 60}, {350, 50}}).f_NomOutil = "20";
        w.AddTool({{60, 100}, {160, 100}}, {{110, 80}, {110, 120}});
        w.window->RefreshDisplay(false);
        TMeasurementsList* list = tv::test::Ui(w.window).MeasurementsList;
        w.Focus(w.View());
        QTest::mouseClick(w.View(), Qt::LeftButton, {}, w.Canvas({200, 260}));
        ASSERT_EQ(w.Pick().SelectedProfileIndex(), 0);

        QTreeWidgetItem* row = w.RowOf(true, 2, header);
        ASSERT_NE(row, nullptr);
        const int rowIndex = list->indexOfTopLevelItem(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(20, list->visualItemRect(row).center().y()));
        EXPECT_EQ(w.Pick().SelectedProfileIndex(), 2);
        EXPECT_EQ(w.Pick().PermanentSelection().GraphicElement.Tag2, 2);
        // The row stays highlighted; the picture shows the stripe selected.
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), rowIndex);
        bool shown = false;
        const t_liste_GraphicElement& elements = w.View()->Model().ListeElements();
        for (std::int32_t i = 0; i < elements.Count(); ++i) {
            const t_GraphicElement& e = elements.get_element(i);
            if (e.Tag1 == tv::kTagProfileSpline && e.Selected) {
                EXPECT_EQ(e.Tag2, 2);
                shown = true;
            }
        }
        EXPECT_TRUE(shown);

        w.Focus(list);  // as the click gives it (QTest's clicks give no focus)
        ASSERT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Delete);
        ASSERT_EQ(w.Study().f_liste_profil.Count(), 2);
        EXPECT_EQ(w.Study().f_liste_profil[0]->f_NomOutil, "80");
        EXPECT_EQ(w.Study().f_liste_profil[1]->f_NomOutil, "50");
        EXPECT_EQ(w.Study().f_liste_outils.Count(), 1);
    }

    // While a new profile is being picked, a value row of the tool, in
    // "Export as": the picking ends (its picks would go to the tool), the
    // tool is selected and the box opens over the row.
    PickingWindow w;
    w.AddProfile({{50, 250}, {200, 260}, {350, 250}});
    w.AddTool({{60, 100}, {160, 100}}, {{110, 80}, {110, 120}});
    w.window->RefreshDisplay(false);
    w.Focus(w.View());
    QTest::keyClick(w.View(), Qt::Key_Space);
    ASSERT_EQ(w.Pick().PickStep(), 1);
    TMeasurementsList* list = tv::test::Ui(w.window).MeasurementsList;
    QTreeWidgetItem* row = w.RowOf(false, 0, false);
    ASSERT_NE(row, nullptr);
    const int rowIndex = list->indexOfTopLevelItem(row);
    const int x = list->columnViewportPosition(2) + list->columnWidth(2) / 2;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(x, list->visualItemRect(row).center().y()));
    EXPECT_EQ(w.Pick().PickStep(), 0);
    EXPECT_FALSE(tv::test::Ui(w.window).ToolbarNewProfile->isVisible());
    EXPECT_EQ(w.Pick().SelectedProfileIndex(), -1);
    EXPECT_EQ(w.Pick().PermanentSelection().GraphicElement.Tag1, tv::kTagToolMeasure);
    EXPECT_EQ(w.Pick().PermanentSelection().GraphicElement.Tag2, 0);
    ASSERT_TRUE(list->ComboBoxExportAs->isVisible());
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), rowIndex);
    EXPECT_EQ(list->ComboBoxExportAs->y(), list->visualItemRect(list->currentItem()).top() - 3);
}

// A row highlighted from the keyboard, or by a left drag of the mouse over
// the rows, is selected as a clicked one is, so that Delete removes what the
// list highlights, whatever the picture showed selected before. A stripe
// picked on the picture has its title row highlighted; a press of another
// button selects and highlights nothing of its own; a right click
// highlights the row whose element it selects for its menu; a drag past the
// list's edge highlights nothing there. The highlighted row is in sight. On
// a sag row, of no element, Delete removes nothing.
TEST(PickingWindow, ARowHighlightedFromTheKeyboardOrByADragIsWhatDeleteActsOn) {
    // A row of the list: a stripe's title row and an offset from it, or,
    // for kSags, the sag section's first row and an offset from it.
    constexpr std::int32_t kSags = -1;
    struct Row {
        std::int32_t stripe;
        int offset;
    };
    struct Case {
        const char* name;
        // The 3D study of stripes "20", "50" and "Head" with its sags, the
        // list scrolled to its end; else stripes "80", "50" and "20" in 2D
        // with "80" picked on the picture.
        bool sags;
        Qt::MouseButton button;  // pressed, released where the pointer ends
        Row pressed;
        // The button held, the pointer goes over these rows, or, when none
        // is given and `above` is set, above the list, once for each row
        // from the list's top row up to the one above the sags (Qt's own
        // drag scrolls a row in at each), and back to where it was pressed.
        bool above;
        std::vector<Row> dragged;
        bool up;                         // then the Up key, once
        std::optional<Row> highlighted;  // in the end; none: no row
        std::int32_t selected;           // the stripe selected in the end
        std::vector<std::string> left;   // by Delete
    };
    const Case cases[] = {
        {"the Up key from 20's title row",
         false,
         Qt::LeftButton,
         {2, 0},
         false,
         {},
         true,
         Row{2, -1},
         1,
         {"80", "20"}},
        {"a drag from 20's title row up to 50's last value row",
         false,
         Qt::LeftButton,
         {2, 0},
         false,
         {{2, -1}},
         false,
         Row{2, -1},
         1,
         {"80", "20"}},
        {"a drag from 20's title row up over 50's rows to a value row of 80",
         false,
         Qt::LeftButton,
         {2, 0},
         false,
         {{2, -1}, {1, 1}, {1, 0}, {0, 1}},
         false,
         Row{0, 1},
         0,
         {"50", "20"}},
        {"a drag from 50's title row down to 20's title row and back to 50's",
         false,
         Qt::LeftButton,
         {1, 0},
         false,
         {{2, 0}, {1, 1}},
         false,
         Row{1, 1},
         1,
         {"80", "20"}},
        {"a middle click on 50's Draft row",
         false,
         Qt::MiddleButton,
         {1, 2},
         false,
         {},
         false,
         Row{0, 0},
         0,
         {"50", "20"}},
        {"a right click on 50's Draft row, its menu closed",
         false,
         Qt::RightButton,
         {1, 2},
         false,
         {},
         false,
         Row{1, 2},
         1,
         {"80", "20"}},
        {"a right click on a sag row",
         true,
         Qt::RightButton,
         {kSags, 20},
         false,
         {},
         false,
         {},
         -1,
         {"20", "50", "Head"}},
        {"a drag from the last sag row above the list and back",
         true,
         Qt::LeftButton,
         {kSags, 20},
         true,
         {},
         false,
         Row{kSags, 20},
         -1,
         {"20", "50", "Head"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickingWindow w;
        tv::test::Scene scene;  // the camera, sail and stripes of the 3D study
        if (c.sags) {
            t_TWPicking3DSettings& settings = *w.window->Document().f_TWPicking3DSettings;
            settings.f_CamSettingsList = std::move(scene.settings.f_CamSettingsList);
            settings.AddSailCategory("Main", 0, tv::test::ToF(scene.tack), tv::test::ToF(scene.head));
            const struct {
                double height;
                const char* name;
            } stripes[] = {{0.2, "20"}, {0.5, "50"}, {1.0, "Head"}};
            for (const auto& stripe : stripes) {
                tv::test::StripeShape shape;
                shape.height = stripe.height;
                if (stripe.height == 1.0) shape.chord = 1.0;
                auto profile = scene.Profile(shape);
                profile->f_NomOutil = stripe.name;
                w.Study().f_liste_profil.ajouter(std::move(profile));
            }
            tv::test::Ui(w.window).TBXItem3DMode->trigger();
            tv::test::Ui(w.window).ComboBoxSailCategory->addItem("Main");
        } else {
            w.AddProfile({{50, 250}, {200, 260}, {350, 250}}).f_NomOutil = "80";
            w.AddProfile({{50, 150}, {200, 160}, {350, 150}}).f_NomOutil = "50";
            w.AddProfile({{50, 50}, {200, 60}, {350, 50}}).f_NomOutil = "20";
        }
        w.window->RefreshDisplay(false);
        TMeasurementsList* list = tv::test::Ui(w.window).MeasurementsList;
        // The panels laid out as shown, which takes the event loop a few
        // turns, before the list's rows are placed.
        for (QSize was; was != list->viewport()->size();) {
            was = list->viewport()->size();
            QApplication::processEvents();
        }
        if (c.sags) {
            ASSERT_TRUE(w.window->MeasurementReport().measured3D);
            list->scrollToBottom();
        } else {
            // "80" picked on the picture.
            w.Focus(w.View());
            QTest::mouseClick(w.View(), Qt::LeftButton, {}, w.Canvas({200, 260}));
            ASSERT_EQ(w.Pick().SelectedProfileIndex(), 0);
        }
        const std::int32_t before = w.Pick().SelectedProfileIndex();
        // The list's rows stay in place through its refills, which may
        // scroll it: a row's place in the window is taken when it is used.
        const auto index = [&](Row r) {
            if (r.stripe == kSags) {
                for (std::size_t i = 0; i < list->Rows().size(); ++i)
                    if (list->Rows()[i].element == nullptr && list->Rows()[i].caption == "Forestay sag")
                        return static_cast<int>(i) + r.offset;
                ADD_FAILURE() << "no sags listed";
                return -1;
            }
            QTreeWidgetItem* title = w.RowOf(true, r.stripe, true);
            EXPECT_NE(title, nullptr);
            return list->indexOfTopLevelItem(title) + r.offset;
        };
        const auto at = [&](Row r) {
            const QRect rect = list->visualItemRect(list->topLevelItem(index(r)));
            EXPECT_TRUE(list->viewport()->rect().contains(rect.center()));
            return list->viewport()->mapTo(w.window.get(), QPoint(20, rect.center().y()));
        };
        QWindow* window = w.window->windowHandle();
        QPoint end = at(c.pressed);
        QTest::mousePress(window, c.button, {}, end);
        const bool selects =
            c.pressed.stripe != kSags && (c.button == Qt::LeftButton || c.button == Qt::RightButton);
        ASSERT_EQ(w.Pick().SelectedProfileIndex(), selects ? c.pressed.stripe : before);
        if (c.above) {
            const int top = list->indexOfTopLevelItem(list->itemAt(10, 1));
            for (int n = top - index({kSags, 0}) + 1; n > 0; --n)
                QTest::mouseMove(window, list->mapTo(w.window.get(), QPoint(20, -n)));
            // Above the list, the pressed row stays the highlighted one.
            EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{list->topLevelItem(index(c.pressed))});
            QTest::mouseMove(window, end);
        }
        for (const Row& r : c.dragged) QTest::mouseMove(window, end = at(r));
        QTest::mouseRelease(window, c.button, {}, end);
        if (c.button == Qt::RightButton) {
            // The menu of the element selected, closed unused.
            QMenu* menu = tv::test::Ui(w.window).TBXPopupMenu;
            EXPECT_EQ(menu->isVisible(), selects);
            menu->hide();
        }
        w.Focus(list);
        if (c.up) QTest::keyClick(list, Qt::Key_Up);

        // The highlighted row, in sight, and the selected element are one.
        const QList<QTreeWidgetItem*> highlighted = list->selectedItems();
        EXPECT_EQ(highlighted.size(), c.highlighted ? 1 : 0);
        EXPECT_EQ(list->currentItem(), highlighted.empty() ? nullptr : highlighted[0]);
        if (c.highlighted && !highlighted.empty()) {
            EXPECT_EQ(list->indexOfTopLevelItem(highlighted[0]), index(*c.highlighted));
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(highlighted[0]).center()));
        }
        EXPECT_EQ(w.Pick().SelectedProfileIndex(), c.selected);
        EXPECT_EQ(w.Pick().PermanentSelection().GraphicElement.Tag2, c.selected);
        ASSERT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Delete);
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < w.Study().f_liste_profil.Count(); ++i)
            names.push_back(w.Study().f_liste_profil[i]->f_NomOutil);
        EXPECT_EQ(names, c.left);
    }

    // The sags listed below the stripes; a sag row highlighted.
    t_SagMeasurements sags;  // outlives the window's list, which refers to it
    PickingWindow w;
    w.AddProfile({{50, 250}, {200, 260}, {350, 250}}).f_NomOutil = "80";
    w.AddProfile({{50, 50}, {200, 60}, {350, 50}}).f_NomOutil = "20";
    w.window->RefreshDisplay(false);
    TMeasurementsList* list = tv::test::Ui(w.window).MeasurementsList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(20, list->visualItemRect(w.RowOf(true, 0, true)).center().y()));
    ASSERT_EQ(w.Pick().SelectedProfileIndex(), 0);
    sags.f_AssociatedProfilMeasurements_ok = true;
    list->FillMeasurementsList(&w.Study(), false, &sags);
    list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
    ASSERT_TRUE(list->HighlightsRowOfNoElement());
    w.Focus(list);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(w.Study().f_liste_profil.Count(), 2);
    EXPECT_EQ(w.Pick().SelectedProfileIndex(), 0);
}

// A key the focused control uses stays the control's; elsewhere the
// window's keys act: Delete removes the selected stripe, Space starts a
// new one. The grid and the combo boxes keep Delete (it removes nothing
// from the picture there); in the measurements list, whose rows are the
// picture's elements, Delete removes the highlighted one.
TEST(PickingWindow, KeysTheFocusedControlUsesStayItsOwn) {
    enum class Control { Picture, Grid, GridRow, EditedCell, List, Button, CheckBox, Combo, Comments };
    struct Case {
        const char* what;
        Control control;
        Qt::Key key;
        int stripesAdded;  // by the window's key
    };
    const Case cases[] = {
        {"Space on the picture", Control::Picture, Qt::Key_Space, 1},
        {"Delete on the picture", Control::Picture, Qt::Key_Delete, -1},
        {"Space in the grid's name cell", Control::Grid, Qt::Key_Space, 0},
        {"Delete in the grid's name cell", Control::Grid, Qt::Key_Delete, 0},
        {"Delete on a highlighted grid row", Control::GridRow, Qt::Key_Delete, 0},
        {"N in the grid's name cell", Control::Grid, Qt::Key_N, 0},
        {"Space in an edited cell", Control::EditedCell, Qt::Key_Space, 0},
        {"Delete in an edited cell", Control::EditedCell, Qt::Key_Delete, 0},
        {"Space in the measurements list", Control::List, Qt::Key_Space, 0},
        {"Delete in the measurements list", Control::List, Qt::Key_Delete, -1},
        {"Space on a button", Control::Button, Qt::Key_Space, 0},
        {"Delete on a button", Control::Button, Qt::Key_Delete, -1},
        {"Space on a check box", Control::CheckBox, Qt::Key_Space, 0},
        {"Delete on a check box", Control::CheckBox, Qt::Key_Delete, -1},
        {"Space on a combo box", Control::Combo, Qt::Key_Space, 0},
        {"Delete on a closed combo box", Control::Combo, Qt::Key_Delete, 0},
        {"Space in the comments", Control::Comments, Qt::Key_Space, 0},
        {"Delete in the comments", Control::Comments, Qt::Key_Delete, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickingWindow w;
        w.AddProfile({{50, 250}, {200, 260}, {350, 250}});
        w.AddProfile({{50, 50}, {200, 60}, {350, 50}});
        w.window->Document().f_listeGlobaleParameters = {"TWS", "Notes"};
        w.Study().f_GlobalParameters = {"TWS", "Notes"};
        w.Study().f_GlobalParametersValues = {"12", ""};
        w.window->FillParametersGrid();
        w.window->RefreshDisplay(false);
        // The 3D panel's buttons and check box in sight.
        tv::test::Ui(w.window).TBXAlignmentPanel3DSettings->show();
        QApplication::processEvents();
        w.Picking().SelectElement(true, 1);
        auto ui = tv::test::Ui(w.window);
        QTableWidget* grid = ui.ValueListEditorParameters;
        ASSERT_EQ(grid->rowCount(), 2);
        QWidget* control = nullptr;
        switch (c.control) {
            case Control::Picture:
                control = w.View();
                break;
            case Control::Grid:
            case Control::GridRow:
            case Control::EditedCell:
                control = grid;
                break;
            case Control::List:
                control = ui.MeasurementsList;
                break;
            case Control::Button:
                control = ui.BitBtnSelectBoatFile;
                break;
            case Control::CheckBox:
                control = ui.CheckBoxAutoTilt;
                break;
            case Control::Combo:
                control = ui.ComboTack;
                break;
            case Control::Comments:
                control = ui.MemoComments;
                break;
        }
        ASSERT_TRUE(control->isVisible());
        w.Focus(control);
        if (c.control == Control::Grid) grid->setCurrentCell(0, 0);
        if (c.control == Control::GridRow) grid->selectRow(0);
        if (c.control == Control::List) {
            TMeasurementsList* list = ui.MeasurementsList;
            list->setCurrentItem(w.RowOf(true, 1, true));
        }
        if (c.control == Control::EditedCell) {
            grid->setCurrentCell(0, 1);
            grid->editItem(grid->item(0, 1));
            QApplication::processEvents();
            control = grid->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(control, nullptr);
            ASSERT_TRUE(control->isVisible());
            w.Focus(control);
        }
        ASSERT_EQ(QApplication::focusWidget(), control);
        const bool checked = ui.CheckBoxAutoTilt->isChecked();
        const int tack = ui.ComboTack->currentIndex();
        const std::size_t files = w.env.prompter.files.size();

        QTest::keyClick(control, c.key);
        QApplication::processEvents();
        EXPECT_EQ(w.Study().f_liste_profil.Count(), 2 + c.stripesAdded);
        if (c.stripesAdded < 0) {
            // The selected stripe went, the other stayed.
            ASSERT_EQ(w.Study().f_liste_profil.Count(), 1);
            EXPECT_EQ(w.Study().f_liste_profil[0]->f_poly[0][1], 250.0f);
        }
        // What the control did with its key.
        const bool space = c.key == Qt::Key_Space;
        const auto* cellEditor = grid->viewport()->findChild<QLineEdit*>();
        switch (c.control) {
            case Control::Button:
                EXPECT_EQ(w.env.prompter.files.size(), files + (space ? 1 : 0));  // "..." asks for the file
                break;
            case Control::CheckBox:
                EXPECT_EQ(ui.CheckBoxAutoTilt->isChecked(), space ? !checked : checked);
                break;
            case Control::Combo:
                EXPECT_EQ(ui.ComboTack->view()->isVisible(), space);
                EXPECT_EQ(ui.ComboTack->currentIndex(), tack);
                ui.ComboTack->hidePopup();
                break;
            case Control::Grid:  // a letter goes to the parameter it begins
                EXPECT_EQ(grid->currentRow(), c.key == Qt::Key_N ? 1 : 0);
                EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "12");
                break;
            case Control::GridRow:
                EXPECT_EQ(grid->currentRow(), 0);
                EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "12");
                break;
            case Control::EditedCell:
                EXPECT_EQ(cellEditor->text().toStdString(), space ? " " : "");
                break;
            case Control::Comments:
                EXPECT_EQ(ui.MemoComments->toPlainText().toStdString(), space ? " " : "");
                break;
            case Control::Picture:
                EXPECT_EQ(w.Pick().PickStep(), space ? 1 : 0);
                break;
            case Control::List:
                break;
        }
    }
}

// A right click away from every stripe shows no menu and leaves no popup to
// take the next click; on a stripe the menu shows its entries. After
// Escape, a left click where "Delete" was deletes nothing.
TEST(PickingWindow, ARightClickAwayFromTheStripesPopsNoMenu) {
    PickingWindow w;
    w.AddProfile({{50, 150}, {200, 160}, {350, 150}});
    w.AddProfile({{50, 50}, {350, 50}});
    w.window->RefreshDisplay(false);
    QMenu* menu = tv::test::Ui(w.window).TBXPopupMenu;
    w.Focus(w.View());
    QTest::mouseClick(w.View(), Qt::RightButton, {}, w.Canvas({200, 250}));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(w.Pick().SelectedProfileIndex(), -1);

    const QPoint on = w.Canvas({200, 160});
    QTest::mouseClick(w.View(), Qt::RightButton, {}, on);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_GT(menu->width(), 0);
    EXPECT_GT(menu->height(), 0);
    QAction* del = w.Item(ContextItem::Delete);
    ASSERT_TRUE(del->isVisible());
    const QPoint deleteAt = w.View()->mapFromGlobal(menu->mapToGlobal(menu->actionGeometry(del).center()));
    QTest::keyClick(menu, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(w.View()->rect().contains(deleteAt));
    QTest::mouseClick(w.View(), Qt::LeftButton, {}, deleteAt);
    QApplication::processEvents();
    EXPECT_EQ(w.Study().f_liste_profil.Count(), 2);
}

}  // namespace
