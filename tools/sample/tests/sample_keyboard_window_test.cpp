// Keys on the bundled sample, with real mouse and key events on the main
// window: wherever the window closes the export-name editor or hides the
// control that holds the keyboard, the keys that follow go to the
// measurements list (on the row the user left) or to the picture, never to
// "View point", "Tack" or the comments; and Tab walks the side panel as it
// reads, leaving every control, and Shift+Tab walks it back.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "picking/measurement_tool.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/study_project.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/tests/sample_window_support.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

using namespace tv::sample;
using tv::ContextItem;

struct KeysWindow {
    tv::test::WindowEnvironment env;
    OpenedSample opened;
    TFormTWPicking* main = nullptr;

    KeysWindow() {
        opened = OpenSmallSample(env);
        main = opened.program->MainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        QApplication::setActiveWindow(main);
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        Settle();
        env.prompter.messages.clear();
    }
    ~KeysWindow() {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        env.prompter.messageAnswers = {tv::ModalResult::No};  // close without saving
        main->close();
    }

    tv::test::MainWindowTestAccess Ui() const { return tv::test::Ui(main); }
    TMeasurementsList* List() const { return Ui().MeasurementsList; }
    TGraphicEditor32* View() const { return Ui().GraphicEditor32Picture; }
    t_TWVProject& Study() const { return main->Study(); }
    const t_outilMesure* Selected() const {
        const tv::PickController& pick = main->Picking().Controller();
        return pick.SelectedProfile() != nullptr ? pick.SelectedProfile() : pick.SelectedTool();
    }
    t_outilMesure* Stripe(const std::string& name) const {
        for (std::int32_t i = 0; i < Study().f_liste_profil.Count(); ++i)
            if (Study().f_liste_profil[i]->f_NomOutil == name) return Study().f_liste_profil[i];
        ADD_FAILURE() << "no stripe " << name;
        return nullptr;
    }
    // The panels laid out as shown, which takes the event loop a few turns.
    void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    void Key(int key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(main->windowHandle(), static_cast<Qt::Key>(key), mods);
        Settle();
    }
    void Type(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(main->windowHandle(), *c);
        Settle();
    }
    QPoint InWindow(const QWidget* widget, QPoint at) const { return widget->mapTo(main, at); }
    void Click(const QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(main->windowHandle(), button, {}, InWindow(widget, at));
        Settle();
    }
    // The list's row of an element: its title row for an empty caption.
    int Row(const t_outilMesure* element, const std::string& caption) const {
        const std::vector<tv::MeasurementRow>& rows = List()->Rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].element == element &&
                (caption.empty() ? rows[i].IsHeader() : rows[i].caption == caption))
                return static_cast<int>(i);
        ADD_FAILURE() << "no row " << caption;
        return -1;
    }
    // A place in a column of the row, in the list's viewport, the row
    // scrolled into sight first.
    QPoint InRow(int row, int column) const {
        QTreeWidgetItem* item = List()->topLevelItem(row);
        List()->scrollToItem(item);
        QApplication::processEvents();
        const QRect r = List()->visualItemRect(item);
        const int x =
            column == 0 ? 20 : List()->columnViewportPosition(column) + List()->columnWidth(column) / 2;
        return {x, r.center().y()};
    }
    int CurrentRow() const {
        const QTreeWidgetItem* item = List()->currentItem();
        return item == nullptr ? -1 : List()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    }
    // Opens the export-name editor of 40's "Camber" by a click in its cell.
    void OpenEditor() {
        Click(List()->viewport(), InRow(Row(Stripe("40"), "Camber"), 2));
        ASSERT_TRUE(List()->ComboBoxExportAs->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), List()->ComboBoxExportAs);
    }
    void Click3DMode() {
        QWidget* button = Ui().ToolbarMain->widgetForAction(Ui().TBXItem3DMode);
        Click(button, QPoint(6, button->height() / 2));
    }
    // A 60 x 60 picture pasted on the picture with Ctrl+V and added as a
    // layer at the origin, then selected there with a click.
    void PasteAndSelectALayer() {
        QImage picture(60, 60, QImage::Format_ARGB32);
        picture.fill(QColor(30, 160, 40));
        QGuiApplication::clipboard()->setImage(picture);
        Click(View(), Canvas({30, 30}));                      // the keyboard to the picture
        env.prompter.messageAnswers = {tv::ModalResult::No};  // "Add"
        Key(Qt::Key_V, Qt::ControlModifier);
        Click(View(), Canvas({30, 30}));
    }
    QPoint Canvas(const t_vect2& w) const {
        const t_vect2 c = View()->Model().ReelToCanvas(w);
        return {static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1]))};
    }
};

// What a stray key would change: the side panel's choices, the comments,
// and every value the list shows.
struct Shown {
    int viewPoint = -1;
    int tack = -1;
    std::int32_t studyViewPoint = -1;
    std::int32_t studyTack = -1;
    std::string comments;
    std::map<std::pair<const void*, std::string>, std::string> values;

    explicit Shown(const KeysWindow& w) {
        viewPoint = w.Ui().ComboViewPoint->currentIndex();
        tack = w.Ui().ComboTack->currentIndex();
        studyViewPoint = w.Study().f_ViewPointMode;
        studyTack = w.Study().f_Tack;
        comments = w.Ui().MemoComments->toPlainText().toStdString();
        for (const tv::MeasurementRow& row : w.List()->Rows())
            if (!row.IsHeader()) values[{row.element, row.caption}] = row.subItems[0];
    }
    bool operator==(const Shown&) const = default;
};

enum class Road {
    EnterInTheEditor,
    EscapeInTheEditor,
    DragFromTheEditor,
    ClickFromTheEditor,
    ModeFromTheEditor,
    LayerSliderThenDelete,
    EveryStripeDeleted,
    FilesPanelHiddenFromTheBoatFile,
    RenameFromTheListsMenu,
};

struct Case {
    const char* name;
    Road road;
    bool listKeeps;              // the list has the keyboard, else the picture
    const char* currentStripe;   // the current row's stripe; none: no row
    const char* currentCaption;  // its caption, "" for its title row
};

TEST(SampleKeyboardWindow, KeysAfterAControlClosesOrHidesGoToTheListOrThePicture) {
    const Case cases[] = {
        {"Enter in the export-name editor", Road::EnterInTheEditor, true, "40", "Camber"},
        {"Escape in the export-name editor", Road::EscapeInTheEditor, true, "40", "Camber"},
        {"a drag from the export-name editor to the next row", Road::DragFromTheEditor, true, "40", "Draft"},
        {"a click on another row while the editor is open", Road::ClickFromTheEditor, true, "20", "Twist"},
        // The 3D mode lists 3D values, which "Camber" is not: 40's title row.
        {"3D mode switched while the editor is open", Road::ModeFromTheEditor, true, "40", ""},
        {"a layer's transparency clicked, then Delete", Road::LayerSliderThenDelete, false, nullptr, ""},
        {"every stripe deleted from the list", Road::EveryStripeDeleted, false, nullptr, ""},
        {"the files panel hidden while the boat file row is edited", Road::FilesPanelHiddenFromTheBoatFile,
         false, nullptr, ""},
        {"\"Rename\" from a value row's menu", Road::RenameFromTheListsMenu, true, "40", "Draft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeysWindow w;
        TMeasurementsList* list = w.List();
        const t_outilMesure* current = c.currentStripe != nullptr ? w.Stripe(c.currentStripe) : nullptr;
        switch (c.road) {
            case Road::EnterInTheEditor:
                w.OpenEditor();
                w.Type("CAMB40");
                w.Key(Qt::Key_Return);
                EXPECT_EQ(w.Stripe("40")->f_listeNomExport[0], "CAMB40");
                break;
            case Road::EscapeInTheEditor:
                w.OpenEditor();
                w.Type("LOST");
                w.Key(Qt::Key_Escape);
                EXPECT_EQ(w.Stripe("40")->f_listeNomExport[0], "");
                break;
            case Road::DragFromTheEditor: {
                const QPoint from = w.InRow(w.Row(w.Stripe("40"), "Camber"), 2);
                const QPoint to = w.InRow(w.Row(w.Stripe("40"), "Draft"), 2);
                QTest::mousePress(w.main->windowHandle(), Qt::LeftButton, {},
                                  w.InWindow(list->viewport(), from));
                w.Settle();
                ASSERT_TRUE(list->ComboBoxExportAs->isVisible());
                ASSERT_EQ(QApplication::focusWidget(), list->ComboBoxExportAs);
                QTest::mouseMove(w.main->windowHandle(), w.InWindow(list->viewport(), to));
                QTest::mouseRelease(w.main->windowHandle(), Qt::LeftButton, {},
                                    w.InWindow(list->viewport(), to));
                w.Settle();
                break;
            }
            case Road::ClickFromTheEditor:
                w.OpenEditor();
                w.Click(list->viewport(), w.InRow(w.Row(w.Stripe("20"), "Twist"), 0));
                break;
            case Road::ModeFromTheEditor:
                w.OpenEditor();
                w.Click3DMode();
                ASSERT_TRUE(w.main->IsProfileMode3d());
                break;
            case Road::LayerSliderThenDelete: {
                w.PasteAndSelectALayer();
                ASSERT_EQ(w.Study().f_LayerBitmapList.Count(), 1);
                QSlider* slider = w.Ui().TrackBarPictureTransparency;
                ASSERT_TRUE(slider->isVisible());
                w.Click(slider, slider->rect().center());
                ASSERT_EQ(QApplication::focusWidget(), slider);
                w.Key(Qt::Key_Delete);
                EXPECT_EQ(w.Study().f_LayerBitmapList.Count(), 0);
                break;
            }
            case Road::EveryStripeDeleted:
                while (w.Study().f_liste_profil.Count() > 0) {
                    const std::int32_t before = w.Study().f_liste_profil.Count();
                    w.Click(list->viewport(), w.InRow(0, 0));
                    ASSERT_EQ(QApplication::focusWidget(), list);
                    w.Key(Qt::Key_Delete);
                    ASSERT_EQ(w.Study().f_liste_profil.Count(), before - 1);
                }
                EXPECT_FALSE(list->isVisible());
                break;
            case Road::FilesPanelHiddenFromTheBoatFile: {
                w.Click3DMode();
                QLineEdit* boat = w.Ui().EditBoatFile;
                ASSERT_TRUE(boat->isVisible());
                w.Click(boat, boat->rect().center());
                ASSERT_EQ(QApplication::focusWidget(), boat);
                w.Ui().TBXItemShow3DSettingsFiles->trigger();
                w.Settle();
                EXPECT_FALSE(boat->isVisible());
                break;
            }
            case Road::RenameFromTheListsMenu: {
                w.Click(list->viewport(), w.InRow(w.Row(w.Stripe("40"), "Draft"), 0), Qt::RightButton);
                QMenu* menu = w.Ui().TBXPopupMenu;
                ASSERT_EQ(QApplication::activePopupWidget(), menu);
                QAction* rename = w.Ui().MenuItems[static_cast<std::size_t>(ContextItem::Rename)];
                w.env.prompter.valueAnswers = {std::string("40b")};
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(rename).center());
                w.Settle();
                EXPECT_EQ(w.Stripe("40b"), current);
                break;
            }
        }
        EXPECT_FALSE(list->ComboBoxExportAs->isVisible());
        QWidget* keeper = c.listKeeps ? static_cast<QWidget*>(list) : w.View();
        if (QApplication::focusWidget() != keeper) {
            const QWidget* focus = QApplication::focusWidget();
            ADD_FAILURE() << "the keyboard went to "
                          << (focus != nullptr ? focus->metaObject()->className() : "nothing");
            continue;
        }
        // The row the user left is current and highlighted, and it is the
        // selected element's.
        const int left = current != nullptr ? w.Row(current, c.currentCaption) : -1;
        EXPECT_EQ(w.CurrentRow(), left);
        EXPECT_EQ(list->selectedItems().size(), left >= 0 ? 1 : 0);
        EXPECT_EQ(w.Selected(), current);
        const Shown shown(w);

        // Down: the next row in the list; nothing on the picture.
        w.Key(Qt::Key_Down);
        if (c.listKeeps) {
            EXPECT_EQ(w.CurrentRow(), left + 1);
            if (w.CurrentRow() >= 0) {
                EXPECT_EQ(w.Selected(), list->Rows()[static_cast<std::size_t>(w.CurrentRow())].element);
            }
        } else {
            EXPECT_EQ(w.CurrentRow(), -1);
        }
        // "f" searches the list's rows; on the picture it does nothing.
        w.Key(Qt::Key_F);
        // A space presses nothing in the list, and starts a new stripe on
        // the picture.
        const std::int32_t stripes = w.Study().f_liste_profil.Count();
        w.Key(Qt::Key_Space);
        EXPECT_EQ(w.Study().f_liste_profil.Count(), stripes + (c.listKeeps ? 0 : 1));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), keeper);
        EXPECT_TRUE(Shown(w) == shown);

        // Delete removes the highlighted row's element, which is the
        // selected one; a row of no element (a sag row, which "f" finds in
        // 3D) removes nothing.
        const t_outilMesure* deleted = w.Selected();
        if (c.listKeeps) {
            const QList<QTreeWidgetItem*> highlighted = list->selectedItems();
            EXPECT_EQ(highlighted.size(), 1);
            EXPECT_EQ(list->currentItem(), highlighted.value(0));
            if (w.CurrentRow() >= 0) {
                const t_outilMesure* element = list->Rows()[static_cast<std::size_t>(w.CurrentRow())].element;
                if (element != nullptr) {
                    EXPECT_EQ(element, deleted);
                }
                deleted = element;
            }
        }
        std::vector<const t_outilMesure*> kept;
        for (std::int32_t i = 0; i < w.Study().f_liste_profil.Count(); ++i)
            if (w.Study().f_liste_profil[i] != deleted) kept.push_back(w.Study().f_liste_profil[i]);
        w.Key(Qt::Key_Delete);
        std::vector<const t_outilMesure*> remaining;
        for (std::int32_t i = 0; i < w.Study().f_liste_profil.Count(); ++i)
            remaining.push_back(w.Study().f_liste_profil[i]);
        EXPECT_EQ(remaining, kept);

        // Tab goes on to the next control as the side panel reads.
        w.Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c.listKeeps && list->isVisible()
                                                   ? static_cast<QWidget*>(w.Ui().MemoComments)
                                                   : static_cast<QWidget*>(w.Ui().ComboViewPoint));
        EXPECT_EQ(w.Ui().ComboViewPoint->currentIndex(), shown.viewPoint);
        EXPECT_EQ(w.Ui().ComboTack->currentIndex(), shown.tack);
        EXPECT_EQ(w.Study().f_ViewPointMode, shown.studyViewPoint);
        EXPECT_EQ(w.Study().f_Tack, shown.studyTack);
        EXPECT_EQ(w.Ui().MemoComments->toPlainText().toStdString(), shown.comments);
    }
}

// Tab from the picture walks every control of the side panel once, from
// the top down and each row from the left, in the 3D mode with a layer
// selected (every panel shown), and comes back round to "View point";
// Shift+Tab walks the same way back. No control keeps Tab: the comments
// hold no tab character, and the parameters grid, even with a cell being
// edited, hands the keyboard on (the edit stored). Nothing changes.
TEST(SampleKeyboardWindow, TabWalksTheSidePanelAsItReadsAndShiftTabWalksItBack) {
    KeysWindow w;
    w.main->Document().f_listeGlobaleParameters = {"TWS", "Notes"};
    w.main->FillParametersGrid();
    w.Click3DMode();
    w.PasteAndSelectALayer();
    ASSERT_TRUE(w.Ui().TrackBarPictureTransparency->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), w.View());
    const Shown shown(w);

    // The side panel: the controls the keyboard can reach there.
    const QWidget* panel =
        w.main->findChild<QWidget*>(QStringLiteral("TBXAlignmentPanelTools"))->parentWidget();
    std::vector<QWidget*> reachable;
    for (QWidget* c : panel->findChildren<QWidget*>())
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) &&
            c->focusProxy() == nullptr)
            reachable.push_back(c);
    const auto place = [&w](const QWidget* c) { return QRect(c->mapTo(w.main, QPoint(0, 0)), c->size()); };

    std::vector<QWidget*> walked;
    for (int i = 0; i < 60; ++i) {
        w.Key(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (!walked.empty() && focus == walked.front()) break;
        walked.push_back(focus);
    }
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.front(), w.Ui().ComboViewPoint);
    EXPECT_EQ(walked.back(), w.Ui().ValueListEditorParameters);
    for (QWidget* c : walked) EXPECT_TRUE(panel->isAncestorOf(c)) << c->metaObject()->className();
    for (QWidget* c : reachable)
        EXPECT_EQ(std::count(walked.begin(), walked.end(), c), 1)
            << c->metaObject()->className() << " " << c->objectName().toStdString();
    for (std::size_t i = 1; i < walked.size(); ++i) {
        const QRect a = place(walked[i - 1]);
        const QRect b = place(walked[i]);
        SCOPED_TRACE(walked[i - 1]->objectName().toStdString() + " then " +
                     walked[i]->objectName().toStdString());
        const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
        if (sameRow)
            EXPECT_GT(b.left(), a.left());
        else
            EXPECT_GT(b.top(), a.top());
    }
    EXPECT_TRUE(Shown(w) == shown);

    // Back from "View point" round to the grid, then the whole way back.
    ASSERT_EQ(QApplication::focusWidget(), walked.front());
    std::vector<QWidget*> back;
    for (std::size_t i = 0; i < walked.size(); ++i) {
        w.Key(Qt::Key_Tab, Qt::ShiftModifier);
        back.push_back(QApplication::focusWidget());
    }
    std::vector<QWidget*> expected(walked.rbegin(), walked.rend() - 1);
    expected.push_back(walked.front());
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(Shown(w) == shown);

    // A cell of the grid being edited: Tab stores it and leaves the grid,
    // Shift+Tab too, backwards.
    QTableWidget* grid = w.Ui().ValueListEditorParameters;
    ASSERT_EQ(grid->rowCount(), 2);
    for (const bool forwards : {true, false}) {
        SCOPED_TRACE(forwards ? "Tab" : "Shift+Tab");
        grid->scrollToItem(grid->item(1, 1));
        w.Click(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
        // A click on the current cell edits it once no double click can
        // follow.
        for (int waited = 0; grid->viewport()->findChild<QLineEdit*>() == nullptr && waited < 3000;
             waited += 50)
            QTest::qWait(50);
        QLineEdit* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), editor);
        editor->selectAll();
        w.Type(forwards ? "gusty" : "calm");
        w.Key(Qt::Key_Tab, forwards ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), forwards
                                                   ? static_cast<QWidget*>(w.Ui().ComboViewPoint)
                                                   : static_cast<QWidget*>(w.Ui().SpeedButtonEditParameters));
        EXPECT_EQ(grid->item(1, 1)->text().toStdString(), forwards ? "gusty" : "calm");
        ASSERT_EQ(w.Study().f_GlobalParametersValues.size(), 2u);
        EXPECT_EQ(w.Study().f_GlobalParametersValues[1], forwards ? "gusty" : "calm");
    }
    EXPECT_EQ(w.Ui().MemoComments->toPlainText().toStdString(), shown.comments);
}

}  // namespace
