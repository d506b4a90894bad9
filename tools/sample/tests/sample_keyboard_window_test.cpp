// Keys on the bundled sample, with real mouse and key events on the main
// window: wherever the window closes the export-name editor or hides the
// control that holds the keyboard, the keys that follow go to the
// measurements list (on the row the user left) or to the picture, never to
// "View point", "Tack" or the comments; Tab walks the side panel as it
// reads, leaving every control, and Shift+Tab walks it back; and Escape on
// the unsaved-changes question backs out of what asked it, the keyboard
// back where the user left it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "picking/measurement_tool.h"
#include "picking/photograph_loading.h"
#include "picking/qt/dialogs.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/qt/qt_prompter.h"
#include "picking/study_file.h"
#include "picking/study_project.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "testsupport/temp_dir.h"
#include "tools/sample/tests/sample_window_support.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

using namespace tv::sample;
using tv::ContextItem;

struct KeysWindow : SampleMainWindow {
    KeysWindow() {
        QApplication::setActiveWindow(main);
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        Settle();
        env.prompter.messages.clear();
    }

    TMeasurementsList* List() const { return Ui().MeasurementsList; }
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
    // Opens the export-name editor of a value of stripe "40" by a click in
    // its cell.
    void OpenEditor(const char* caption = "Camber") {
        Click(List()->viewport(), InRow(Row(Stripe("40"), caption), 2));
        ASSERT_TRUE(List()->ComboBoxExportAs->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), List()->ComboBoxExportAs);
    }
    // A name typed over the editor's text.
    void TypeName(const char* name) {
        List()->ComboBoxExportAs->lineEdit()->selectAll();
        Type(name);
    }
    // A name given to a value of stripe "40" with Enter.
    void GiveName(const char* caption, const char* name) {
        OpenEditor(caption);
        TypeName(name);
        Key(Qt::Key_Return);
    }
    // The parameters "TWS" and "Notes" listed in the grid, without values.
    void ListParameters() {
        main->Document().f_listeGlobaleParameters = {"TWS", "Notes"};
        main->FillParametersGrid();
        Settle();
    }
    // A click on a value cell of the parameters grid, then the text typed
    // over its value; the cell's editor keeps the keyboard.
    void EditGridValue(int row, const char* text) {
        QTableWidget* grid = Ui().ValueListEditorParameters;
        grid->scrollToItem(grid->item(row, 1));
        Click(grid->viewport(), grid->visualItemRect(grid->item(row, 1)).center());
        // A click on the current cell edits it once no double click can
        // follow.
        for (int waited = 0; grid->viewport()->findChild<QLineEdit*>() == nullptr && waited < 3000;
             waited += 50)
            QTest::qWait(50);
        QLineEdit* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), editor);
        editor->selectAll();
        Type(text);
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
};

// The study the program wrote beside the sample's photograph: its ".twvk",
// which the program reads first, else its ".twv". False when neither is
// there.
bool ReadWrittenStudy(const std::filesystem::path& folder, t_TWVProject& read) {
    for (const char* file : {"sail.twvk", "sail.twv"}) {
        if (!std::filesystem::exists(folder / file)) continue;
        std::int32_t genColor = 0;
        tv::LoadStudyFile(folder / file, read, genColor);
        return true;
    }
    return false;
}

// Whether the picture is painted with its focus frame: its edges in the
// highlight colour.
bool PictureFramed(const KeysWindow& w) {
    const TGraphicEditor32* view = w.View();
    const QImage shown = const_cast<TGraphicEditor32*>(view)->grab().toImage();
    const QColor frame = view->palette().color(QPalette::Highlight);
    const int width = shown.width();
    const int height = shown.height();
    for (const QPoint at : {QPoint(0, height / 2), QPoint(1, height / 3), QPoint(width - 1, height / 2),
                            QPoint(width / 2, 0), QPoint(width / 3, height - 2)})
        if (shown.pixelColor(at) != frame) return false;
    return true;
}

// What a stray key would change: the side panel's choices, the comments,
// the parameters' values, and every value and export name the list shows.
struct Shown {
    using Key = std::pair<const void*, std::string>;
    int viewPoint = -1;
    int tack = -1;
    std::int32_t studyViewPoint = -1;
    std::int32_t studyTack = -1;
    std::string sailCategory;
    int camera = -1;
    std::string comments;
    std::vector<std::string> parameters;
    std::map<Key, std::string> values;
    std::map<Key, std::string> names;

    explicit Shown(const KeysWindow& w) {
        viewPoint = w.Ui().ComboViewPoint->currentIndex();
        tack = w.Ui().ComboTack->currentIndex();
        studyViewPoint = w.Study().f_ViewPointMode;
        studyTack = w.Study().f_Tack;
        sailCategory = w.Ui().ComboBoxSailCategory->currentText().toStdString();
        camera = w.Ui().ComboBoxCamera->currentIndex();
        comments = w.Ui().MemoComments->toPlainText().toStdString();
        parameters = w.Study().f_GlobalParametersValues;
        for (const tv::MeasurementRow& row : w.List()->Rows()) {
            if (row.IsHeader()) continue;
            values[{row.element, row.caption}] = row.subItems[0];
            if (row.subItems.size() > 1) names[{row.element, row.caption}] = row.subItems[1];
        }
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

// Where the keyboard is: the control holding it, and in the parameters grid
// the row of the value being typed (-1 for the grid itself).
struct Stop {
    QWidget* control = nullptr;
    int row = -1;
    bool operator==(const Stop&) const = default;
    friend void PrintTo(const Stop& s, std::ostream* os) {
        *os << (s.control != nullptr ? s.control->objectName().toStdString() : "nothing");
        if (s.row >= 0) *os << " value " << s.row;
    }
};

Stop KeyboardStop(const KeysWindow& w) {
    QWidget* focus = QApplication::focusWidget();
    QTableWidget* grid = w.Ui().ValueListEditorParameters;
    if (focus != nullptr && grid->isAncestorOf(focus)) return {grid, grid->currentRow()};
    return {focus, -1};
}

// Tab from the picture walks every control of the side panel once, from
// the top down and each row from the left, in the 3D mode with a layer
// selected (every panel shown), then the picture, and comes back round to
// "View point"; Shift+Tab walks the same way back. In the parameters grid
// Tab goes from value to value, each open for typing. No control keeps Tab:
// the comments hold no tab character, and the parameters grid, with its
// last value being edited, hands the keyboard on (the edit stored). Nothing
// changes.
TEST(SampleKeyboardWindow, TabWalksTheSidePanelAsItReadsAndShiftTabWalksItBack) {
    KeysWindow w;
    w.ListParameters();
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
    QTableWidget* grid = w.Ui().ValueListEditorParameters;
    ASSERT_EQ(grid->rowCount(), 2);
    // A value of the grid is where its cell is.
    const auto place = [&w, grid](const Stop& s) {
        if (s.row >= 0) {
            const QRect cell = grid->visualItemRect(grid->item(s.row, 1));
            return QRect(grid->viewport()->mapTo(w.main, cell.topLeft()), cell.size());
        }
        return QRect(s.control->mapTo(w.main, QPoint(0, 0)), s.control->size());
    };
    const auto name = [](const Stop& s) {
        return s.control->objectName().toStdString() + (s.row >= 0 ? " " + std::to_string(s.row) : "");
    };

    std::vector<Stop> walked;
    for (int i = 0; i < 60; ++i) {
        w.Key(Qt::Key_Tab);
        const Stop stop = KeyboardStop(w);
        ASSERT_NE(stop.control, nullptr);
        if (!walked.empty() && stop == walked.front()) break;
        walked.push_back(stop);
        // A value of the grid opens for typing, its text selected.
        if (stop.row >= 0) {
            const auto* editor = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->selectedText(), editor->text());
        }
    }
    ASSERT_GE(walked.size(), 3u);
    EXPECT_EQ(walked.front().control, w.Ui().ComboViewPoint);
    EXPECT_EQ(walked.back().control, w.View());
    EXPECT_EQ(walked[walked.size() - 3], (Stop{grid, 0}));
    EXPECT_EQ(walked[walked.size() - 2], (Stop{grid, 1}));
    for (auto c = walked.begin(); c + 1 != walked.end(); ++c)
        EXPECT_TRUE(panel->isAncestorOf(c->control)) << c->control->metaObject()->className();
    for (QWidget* c : reachable) {
        const auto count =
            std::count_if(walked.begin(), walked.end(), [c](const Stop& s) { return s.control == c; });
        EXPECT_EQ(count, c == grid ? grid->rowCount() : 1)
            << c->metaObject()->className() << " " << c->objectName().toStdString();
    }
    for (std::size_t i = 1; i + 1 < walked.size(); ++i) {
        const QRect a = place(walked[i - 1]);
        const QRect b = place(walked[i]);
        SCOPED_TRACE(name(walked[i - 1]) + " then " + name(walked[i]));
        const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
        if (sameRow)
            EXPECT_GT(b.left(), a.left());
        else
            EXPECT_GT(b.top(), a.top());
    }
    EXPECT_TRUE(Shown(w) == shown);

    // Back from "View point" round to the picture, then the whole way back.
    ASSERT_EQ(KeyboardStop(w), walked.front());
    std::vector<Stop> back;
    for (std::size_t i = 0; i < walked.size(); ++i) {
        w.Key(Qt::Key_Tab, Qt::ShiftModifier);
        back.push_back(KeyboardStop(w));
    }
    std::vector<Stop> expected(walked.rbegin(), walked.rend() - 1);
    expected.push_back(walked.front());
    EXPECT_EQ(back, expected);
    EXPECT_TRUE(Shown(w) == shown);

    // The grid's last value being edited: Tab stores it and leaves the grid
    // for the picture; its first value, Shift+Tab stores it and leaves the
    // grid backwards.
    for (const bool forwards : {true, false}) {
        SCOPED_TRACE(forwards ? "Tab" : "Shift+Tab");
        const int row = forwards ? 1 : 0;
        w.EditGridValue(row, forwards ? "gusty" : "calm");
        w.Key(Qt::Key_Tab, forwards ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), forwards
                                                   ? static_cast<QWidget*>(w.View())
                                                   : static_cast<QWidget*>(w.Ui().SpeedButtonEditParameters));
        EXPECT_EQ(grid->item(row, 1)->text().toStdString(), forwards ? "gusty" : "calm");
    }
    EXPECT_EQ(w.Study().f_GlobalParametersValues, (std::vector<std::string>{"calm", "gusty"}));
    EXPECT_EQ(w.Ui().MemoComments->toPlainText().toStdString(), shown.comments);
}

// Where the keyboard goes when the user leaves a control, and what the keys
// after it do: no Tab and no arrow key lands on a box whose arrows would
// change the study ("View point", the sail category, the camera), and the
// export-name editor stores only when left by Enter, an entry, Tab or
// Shift+Tab, on the row it was opened for. Each road changes nothing but
// what it is meant to, and leaves no editor shown without the keyboard.
TEST(SampleKeyboardWindow, LeavingAControlChangesOnlyWhatTheUserMeant) {
    enum class Keeper { Picture, List, Comments, Calibrate, LoadFiles };
    struct Case {
        const char* name;
        bool mode3d;                              // the road starts in the 3D mode
        std::function<void(KeysWindow&)> before;  // what the user did first, meant
        std::function<void(KeysWindow&)> road;    // the road, then the keys
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        Keeper keeper;                                   // the keyboard's place at the end
        std::function<void(KeysWindow&, Shown&)> meant;  // what the road changes
    };
    const auto down = std::pair{Qt::Key_Down, Qt::KeyboardModifiers{}};
    const auto up = std::pair{Qt::Key_Up, Qt::KeyboardModifiers{}};
    const auto f = std::pair{Qt::Key_F, Qt::KeyboardModifiers{}};
    const auto nothing = [](KeysWindow&) {};
    const auto unchanged = [](KeysWindow&, Shown&) {};
    // "Aa" and "Bb" given with Enter: names of the editor's list.
    const auto twoNamesGiven = [](KeysWindow& w) {
        w.GiveName("Camber", "Aa");
        w.GiveName("Draft", "Bb");
    };
    const auto named = [](const char* caption, const char* name) {
        return [caption, name](KeysWindow& w, Shown& s) { s.names[{w.Stripe("40"), caption}] = name; };
    };
    const Case cases[] = {
        // The sample's situation file gives the study three parameters: Tab
        // goes from value to value, the keyboard staying in the grid, and
        // only from the last one to the picture, which shows that it holds
        // the keyboard.
        {"stripe 40 selected, three values typed with Tab between them and Enter, then Tab",
         false,
         [](KeysWindow& w) {
             w.Click(w.List()->viewport(), w.InRow(w.Row(w.Stripe("40"), ""), 0));
             ASSERT_EQ(w.Selected(), w.Stripe("40"));
         },
         [](KeysWindow& w) {
             QTableWidget* grid = w.Ui().ValueListEditorParameters;
             ASSERT_EQ(grid->rowCount(), 3);
             w.EditGridValue(0, "12");
             for (const auto& [row, value] : {std::pair{1, "95"}, std::pair{2, "6.5"}}) {
                 w.Key(Qt::Key_Tab);
                 // The next value open for typing, its text selected.
                 const auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                 ASSERT_NE(editor, nullptr);
                 ASSERT_TRUE(grid->isAncestorOf(editor));
                 EXPECT_EQ(grid->currentRow(), row);
                 EXPECT_EQ(grid->currentColumn(), 1);
                 EXPECT_FALSE(editor->text().isEmpty());
                 EXPECT_EQ(editor->selectedText(), editor->text());
                 w.Type(value);
             }
             w.Key(Qt::Key_Return);
             EXPECT_EQ(QApplication::focusWidget(), grid);
             ASSERT_EQ(w.Study().f_GlobalParametersValues.size(), 3u);
             EXPECT_EQ(w.Study().f_GlobalParametersValues[2], "6.5");
             EXPECT_EQ(w.Selected(), w.Stripe("40"));
             w.Key(Qt::Key_Tab);
         },
         {down, up, f},
         Keeper::Picture,
         [](KeysWindow&, Shown& s) {
             s.parameters = {"12", "95", "6.5"};
         }},
        // Docked, the "Vertical evolution" window lies between the side
        // panel's last control and the picture in Qt's own focus chain.
        {"the last value typed in the parameters grid, then Tab, the evolution window docked",
         false,
         [](KeysWindow& w) {
             w.Ui().TBXItemShowVerticalEvolution->trigger();
             w.Ui().TBXToolWindowVerticalEvolution->setFloating(false);
             w.Settle();
             // Shown floating first, the tool window took the activation.
             w.main->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(w.main));
             ASSERT_TRUE(w.Ui().TrackBarScaleTilt->isVisible());
             ASSERT_EQ(w.Ui().TrackBarScaleTilt->window(), w.main);
         },
         [](KeysWindow& w) {
             w.EditGridValue(2, "12");
             w.Key(Qt::Key_Tab);
         },
         {down, up},
         Keeper::Picture,
         [](KeysWindow&, Shown& s) { s.parameters.at(2) = "12"; }},
        {"Shift+Tab from \"View point\"",
         false,
         nothing,
         [](KeysWindow& w) {
             w.Click(w.View(), w.Canvas({30, 30}));
             w.Key(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), w.Ui().ComboViewPoint);
             w.Key(Qt::Key_Tab, Qt::ShiftModifier);
         },
         {down, up},
         Keeper::Picture,
         unchanged},
        {"the calibration dialog closed by Escape",
         true,
         nothing,
         [](KeysWindow& w) {
             // The picture used for the last calibration, or the photograph.
             w.env.prompter.messageAnswers = {tv::ModalResult::Yes};
             w.env.prompter.fileAnswers = {w.opened.photo.string()};
             // Escape once the dialog is up.
             bool closed = false;
             QTimer closer;
             QObject::connect(&closer, &QTimer::timeout, [&closed, &closer] {
                 QWidget* dialog = QApplication::activeModalWidget();
                 if (dialog == nullptr) return;
                 closer.stop();
                 QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                 closed = true;
             });
             closer.start(50);
             QPushButton* calibrate = w.Ui().ButtonSelectCalibrationPoints;
             w.Click(calibrate, calibrate->rect().center());
             ASSERT_TRUE(closed) << "no calibration dialog";
             // The window system gives the window back its activation.
             QApplication::setActiveWindow(w.main);
             w.Settle();
             ASSERT_EQ(QApplication::focusWidget(), calibrate);
         },
         {down, down},
         Keeper::Calibrate,
         unchanged},
        {"\"Load files\" clicked",
         true,
         nothing,
         [](KeysWindow& w) {
             QPushButton* load = w.Ui().ButtonLoad3DSettings;
             w.Click(load, load->rect().center());
         },
         {down, down},
         Keeper::LoadFiles,
         unchanged},
        {"a new name, then Tab, then Shift+Tab",
         false,
         nothing,
         [](KeysWindow& w) {
             w.OpenEditor("Camber");
             w.TypeName("NEW40");
             w.Key(Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), w.Ui().MemoComments);
             w.Key(Qt::Key_Tab, Qt::ShiftModifier);
             EXPECT_EQ(w.CurrentRow(), w.Row(w.Stripe("40"), "Camber"));
         },
         {down},
         Keeper::List,
         named("Camber", "NEW40")},
        {"a name of the list, then Shift+Tab",
         false,
         [](KeysWindow& w) { w.GiveName("Camber", "Aa"); },
         [](KeysWindow& w) {
             w.OpenEditor("Draft");
             w.TypeName("Aa");
             w.Key(Qt::Key_Tab, Qt::ShiftModifier);
             EXPECT_EQ(w.CurrentRow(), w.Row(w.Stripe("40"), "Draft"));
         },
         {},
         Keeper::List,
         named("Draft", "Aa")},
        {"a name of the list, then a click on another row",
         false,
         twoNamesGiven,
         [](KeysWindow& w) {
             w.OpenEditor("Twist");
             w.TypeName("Bb");
             w.Click(w.List()->viewport(), w.InRow(w.Row(w.Stripe("20"), "Camber"), 0));
         },
         {},
         Keeper::List,
         unchanged},
        {"a name of the list, then a click in the comments",
         false,
         twoNamesGiven,
         [](KeysWindow& w) {
             w.OpenEditor("Twist");
             w.TypeName("Bb");
             QPlainTextEdit* comments = w.Ui().MemoComments;
             w.Click(comments->viewport(), comments->viewport()->rect().center());
         },
         {},
         Keeper::Comments,
         unchanged},
        {"a name of the list, then Tab",
         false,
         [](KeysWindow& w) { w.GiveName("Camber", "Aa"); },
         [](KeysWindow& w) {
             w.OpenEditor("Draft");
             w.TypeName("Aa");
             w.Key(Qt::Key_Tab);
         },
         {},
         Keeper::Comments,
         named("Draft", "Aa")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeysWindow w;
        if (c.mode3d) {
            w.Click3DMode();
            ASSERT_TRUE(w.main->IsProfileMode3d());
        }
        c.before(w);
        Shown expected(w);
        c.meant(w, expected);

        c.road(w);
        if (testing::Test::HasFatalFailure()) continue;
        for (const auto& [key, mods] : c.keys) w.Key(key, mods);

        QWidget* keeper = nullptr;
        switch (c.keeper) {
            case Keeper::Picture:
                keeper = w.View();
                break;
            case Keeper::List:
                keeper = w.List();
                break;
            case Keeper::Comments:
                keeper = w.Ui().MemoComments;
                break;
            case Keeper::Calibrate:
                keeper = w.Ui().ButtonSelectCalibrationPoints;
                break;
            case Keeper::LoadFiles:
                keeper = w.Ui().ButtonLoad3DSettings;
                break;
        }
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, keeper) << "the keyboard is on "
                                 << (focus != nullptr ? focus->metaObject()->className() : "nothing") << " "
                                 << (focus != nullptr ? focus->objectName().toStdString() : "");
        // The picture shows when it holds the keyboard, and only then.
        EXPECT_EQ(PictureFramed(w), focus == w.View());
        const QComboBox* editor = w.List()->ComboBoxExportAs;
        EXPECT_TRUE(!editor->isVisible() || focus == editor) << "an editor shown without the keyboard";
        EXPECT_TRUE(Shown(w) == expected);
        // What the list shows is what the study holds.
        for (const auto& [key, name] : expected.names) {
            const auto* element = static_cast<const t_outilMesure*>(key.first);
            const auto& captions = element->f_listeNomValeurs;
            const auto at = std::find(captions.begin(), captions.end(), key.second);
            if (at == captions.end()) continue;
            const auto i = static_cast<std::size_t>(at - captions.begin());
            EXPECT_EQ(i < element->f_listeNomExport.size() ? element->f_listeNomExport[i] : "", name)
                << key.second;
        }
    }
}

// A name typed in the export-name editor, or a value typed in the
// parameters grid, and left there is stored before the study is saved or
// closed (the name as Enter stores it): Save writes it, and the close asks
// whether to save the changed study, its "Save" keeping it.
TEST(SampleKeyboardWindow, WhatAnEditorShowsIsSavedOrAskedAboutAtTheClose) {
    namespace fs = std::filesystem;
    const auto exportName = [](const t_outilMesure& stripe, const std::string& caption) {
        const auto& captions = stripe.f_listeNomValeurs;
        const auto at = std::find(captions.begin(), captions.end(), caption);
        const auto i = static_cast<std::size_t>(at - captions.begin());
        return at != captions.end() && i < stripe.f_listeNomExport.size() ? stripe.f_listeNomExport[i]
                                                                          : std::string("(none)");
    };
    for (const bool close : {false, true}) {
        for (const bool name : {true, false}) {
            SCOPED_TRACE(std::string(name ? "a name typed" : "a grid value typed") +
                         (close ? ", then the window's close and \"Save\"" : ", then Save"));
            KeysWindow w;
            if (name) {
                w.OpenEditor("Twist");
                w.TypeName("TW40");
            } else {
                w.EditGridValue(0, "14");
            }
            const fs::path folder = w.opened.photo.parent_path();
            for (const char* file : {"sail.twv", "sail.twvk"}) fs::remove(folder / file);
            w.env.prompter.fileAnswers = {(folder / "sail.twv").string()};
            if (close) {
                w.env.prompter.messageAnswers = {tv::ModalResult::Yes};  // "Save"
                w.main->close();
                QApplication::processEvents();
                ASSERT_FALSE(w.env.prompter.messages.empty());
                EXPECT_EQ(w.env.prompter.messages[0].text, tv::kSaveOnCloseQuestion);
                EXPECT_FALSE(w.main->isVisible());
                w.main = nullptr;
            } else {
                QWidget* save = w.Ui().ToolbarMain->widgetForAction(w.Ui().TBXItemSaveStudy);
                w.Click(save, save->rect().center());
                // What the editor showed is what the study holds.
                if (name) {
                    EXPECT_FALSE(w.List()->ComboBoxExportAs->isVisible());
                    EXPECT_EQ(exportName(*w.Stripe("40"), "Twist"), "TW40");
                } else {
                    EXPECT_EQ(w.Study().f_GlobalParametersValues.at(0), "14");
                }
            }
            // Save asks where; the close saves the study to its own file.
            EXPECT_EQ(w.env.prompter.files.size(), close ? 0u : 1u);

            // The file written holds the name or the value.
            t_TWVProject read;
            ASSERT_TRUE(ReadWrittenStudy(folder, read));
            const t_outilMesure* stripe = nullptr;
            for (std::int32_t i = 0; i < read.f_liste_profil.Count(); ++i)
                if (read.f_liste_profil[i]->f_NomOutil == "40") stripe = read.f_liste_profil[i];
            ASSERT_NE(stripe, nullptr);
            if (name) {
                EXPECT_EQ(exportName(*stripe, "Twist"), "TW40");
            } else {
                ASSERT_FALSE(read.f_GlobalParametersValues.empty());
                EXPECT_EQ(read.f_GlobalParametersValues[0], "14");
            }
        }
    }
}

// A parameter value longer than a line edit holds by default (a study
// written by another tool or by hand) walked through by Tab: each cell left
// stores its text, and the long value is stored and saved whole, the study
// unchanged.
TEST(SampleKeyboardWindow, ALongParameterValueWalkedThroughByTabIsKeptWhole) {
    namespace fs = std::filesystem;
    KeysWindow w;
    ASSERT_EQ(w.Study().f_GlobalParametersValues.size(), 3u);
    std::string value;
    while (value.size() < 40000) value += "Light air, flat water; " + std::to_string(value.size()) + " ";
    for (t_TWVProject* study : {&w.Study(), &w.main->PristineStudy()})
        study->f_GlobalParametersValues[1] = value;
    w.main->FillParametersGrid();
    w.Settle();
    const std::vector<std::string> values = w.Study().f_GlobalParametersValues;

    // The first value opened by a click and typed again, then Tab through
    // the long one and the last one, and out of the grid.
    w.EditGridValue(0, values[0].c_str());
    for (int i = 0; i < 3; ++i) w.Key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(),
              w.Ui().ValueListEditorParameters->viewport()->findChild<QLineEdit*>());
    EXPECT_EQ(w.Study().f_GlobalParametersValues, values);
    EXPECT_TRUE(w.Study().IsSimilar(w.main->PristineStudy(), false));

    const fs::path folder = w.opened.photo.parent_path();
    for (const char* file : {"sail.twv", "sail.twvk"}) fs::remove(folder / file);
    w.env.prompter.fileAnswers = {(folder / "sail.twv").string()};
    w.Ui().TBXItemSaveStudy->trigger();
    w.Settle();
    t_TWVProject read;
    ASSERT_TRUE(ReadWrittenStudy(folder, read));
    EXPECT_EQ(read.f_GlobalParametersValues, values);
}

// How the unsaved-changes question is answered in its real dialog.
enum class Answer { Escape, CloseBox, CloseWithoutSaving, Save };

// The unsaved-changes question asked through the program's own dialog and
// answered with real events once it is up; anything still open 5 s later
// is closed, so that a failure cannot hang. The timers and the routing end
// with the object: none reaches a later row's question.
struct RealSaveQuestion {
    RealSaveQuestion(tv::test::ScriptedPrompter& p_prompter, Answer p_answer) : prompter(p_prompter) {
        prompter.real = &dialogs;
        prompter.realQuestion = tv::kSaveOnCloseQuestion;
        QObject::connect(&poll, &QTimer::timeout, [this, p_answer] {
            auto* dialog = dynamic_cast<tv::MessageDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            poll.stop();
            asked = dialog->findChild<QLabel*>(QStringLiteral("Message"))->text() ==
                    QString::fromUtf8(tv::kSaveOnCloseQuestion);
            switch (p_answer) {
                case Answer::Escape:
                    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                    break;
                case Answer::CloseBox:
                    dialog->windowHandle()->close();
                    break;
                case Answer::CloseWithoutSaving:
                case Answer::Save: {
                    const QString caption = p_answer == Answer::Save ? "Save" : "Close without saving";
                    for (QPushButton* button : dialog->Buttons())
                        if (button->text() == caption) QTest::mouseClick(button, Qt::LeftButton);
                    break;
                }
            }
        });
        poll.start(50);
        QTimer::singleShot(5000, safety.get(), [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
    }
    ~RealSaveQuestion() { Done(); }
    RealSaveQuestion(const RealSaveQuestion&) = delete;
    RealSaveQuestion& operator=(const RealSaveQuestion&) = delete;
    // Later questions are scripted again.
    void Done() {
        poll.stop();
        safety.reset();
        prompter.real = nullptr;
    }

    tv::test::ScriptedPrompter& prompter;
    tv::QtPrompter dialogs;
    QTimer poll;
    // The context of the safety timer: gone, the timer is.
    std::unique_ptr<QObject> safety = std::make_unique<QObject>();
    bool asked = false;
};

// Files dropped on the main window from the desktop: delivered as the
// window's own event, as the application routes drops only during a real
// drag.
void DropOnWindow(KeysWindow& w, const std::vector<std::filesystem::path>& files) {
    QList<QUrl> urls;
    for (const std::filesystem::path& file : files)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    QMimeData data;
    data.setUrls(urls);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject*>(w.main)->event(&drop);
}

// The study file the close's "Save" or the toolbar's Save wrote: its first
// parameter's value.
std::string SavedTws(const std::filesystem::path& folder) {
    t_TWVProject read;
    if (!ReadWrittenStudy(folder, read)) return "(no study file)";
    return read.f_GlobalParametersValues.empty() ? "" : read.f_GlobalParametersValues[0];
}

// The unsaved-changes question in its real dialog, answered with real
// events. Escape and its close box back out of what asked it: the close,
// "Load image" with "Replace", a drop of two pictures with "Replace" and
// "Load" of a study leave the window, its picture and its changed study as
// they were, nothing written, the rest of the drop not asked about, and the
// photograph still the last picture picked; a later Save starts in the
// photograph's folder and writes the change beside it. "Close without
// saving" and "Save" close.
TEST(SampleKeyboardWindow, EscapeOrTheCloseBoxOnTheSaveQuestionKeepsTheStudy) {
    namespace fs = std::filesystem;
    enum class Road { Close, LoadImage, Drop, LoadStudy };
    struct Case {
        const char* name;
        Answer answer;
        Road road;
    };
    const Case cases[] = {
        {"Escape on the close's question", Answer::Escape, Road::Close},
        {"the close box of the close's question", Answer::CloseBox, Road::Close},
        {"Escape after \"Load image\" and \"Replace\"", Answer::Escape, Road::LoadImage},
        {"the close box after \"Load image\" and \"Replace\"", Answer::CloseBox, Road::LoadImage},
        {"Escape after two pictures dropped and \"Replace\"", Answer::Escape, Road::Drop},
        {"the close box after two pictures dropped and \"Replace\"", Answer::CloseBox, Road::Drop},
        {"Escape after \"Load\" of a study", Answer::Escape, Road::LoadStudy},
        {"the close box after \"Load\" of a study", Answer::CloseBox, Road::LoadStudy},
        {"\"Close without saving\" at the close", Answer::CloseWithoutSaving, Road::Close},
        {"\"Save\" at the close", Answer::Save, Road::Close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeysWindow w;
        const fs::path folder = w.opened.photo.parent_path();
        const std::string photograph = w.main->Document().f_imageFileName;
        const std::shared_ptr<tv::Bitmap32> picture = w.main->Document().f_Bitmap;
        const std::int32_t layers = w.Study().f_LayerBitmapList.Count();
        const std::string lastPicked = w.env.software->f_configuration.ExtractLastTWPickingFilePath();
        ASSERT_EQ(fs::path(lastPicked), fs::path(folder.string() + "/"));
        // The files a load would take in place of the photograph and study,
        // in a folder of their own.
        const fs::path elsewhere = w.env.temp.path() / "elsewhere";
        fs::create_directories(elsewhere);
        fs::copy_file(w.opened.photo, elsewhere / "other.jpg");
        fs::copy_file(w.opened.photo, elsewhere / "other2.jpg");
        {
            t_TWVProject sample;
            std::int32_t genColor = 0;
            tv::LoadStudyFile(folder / "sail.twv", sample, genColor);
            tv::SaveStudyFile(elsewhere / "other.twvk", sample, genColor);
            tv::SaveStudyFile(elsewhere / "sail.twvk", sample, genColor);
        }
        const std::string elsewhereStudy = tv::test::ReadFileBytes(elsewhere / "sail.twvk");
        // The study file as it is, and the study's first parameter changed:
        // 12 typed for TWS and entered.
        const std::string studyBefore = tv::test::ReadFileBytes(folder / "sail.twv");
        const std::string twsBefore = w.Study().f_GlobalParametersValues.at(0);
        ASSERT_NE(twsBefore, "12");
        w.EditGridValue(0, "12");
        w.Key(Qt::Key_Return);
        ASSERT_EQ(w.Study().f_GlobalParametersValues.at(0), "12");
        ASSERT_FALSE(w.Study().IsSimilar(w.main->PristineStudy(), false));

        RealSaveQuestion question(w.env.prompter, c.answer);
        w.env.prompter.messages.clear();
        switch (c.road) {
            case Road::Close:
                w.main->close();
                break;
            case Road::LoadImage:
                w.env.prompter.fileAnswers = {(elsewhere / "other.jpg").string()};
                w.env.prompter.messageAnswers = {tv::ModalResult::Yes};  // "Replace"
                w.Ui().TBXItemLoadImage->trigger();
                break;
            case Road::Drop:
                // "Replace" for the first picture; a second "Replace"/"Add"
                // question would read as "Add" (unanswered).
                w.env.prompter.messageAnswers = {tv::ModalResult::Yes};
                DropOnWindow(w, {elsewhere / "other.jpg", elsewhere / "other2.jpg"});
                break;
            case Road::LoadStudy:
                w.env.prompter.fileAnswers = {(elsewhere / "other.twvk").string()};
                w.Ui().TBXItemLoadStudy->trigger();
                break;
        }
        w.Settle();
        question.Done();
        ASSERT_TRUE(question.asked) << w.env.prompter.Texts();
        // Nothing asked after it.
        EXPECT_EQ(w.env.prompter.messages.back().text, tv::kSaveOnCloseQuestion) << w.env.prompter.Texts();

        if (c.answer == Answer::CloseWithoutSaving || c.answer == Answer::Save) {
            EXPECT_FALSE(w.main->isVisible());
            w.main = nullptr;
            EXPECT_EQ(SavedTws(folder), c.answer == Answer::Save ? "12" : twsBefore);
            continue;
        }
        // Nothing closed, loaded, added, replaced or written.
        EXPECT_EQ(
            std::count_if(w.env.prompter.messages.begin(), w.env.prompter.messages.end(),
                          [](const tv::MessageRequest& m) { return m.text == tv::kSaveOnCloseQuestion; }),
            1)
            << w.env.prompter.Texts();
        EXPECT_TRUE(w.main->isVisible());
        EXPECT_EQ(w.main->Document().f_imageFileName, photograph);
        EXPECT_EQ(w.main->Document().f_Bitmap.get(), picture.get());
        EXPECT_EQ(w.Study().f_LayerBitmapList.Count(), layers);
        EXPECT_EQ(w.Study().f_GlobalParametersValues.at(0), "12");
        EXPECT_FALSE(w.Study().IsSimilar(w.main->PristineStudy(), false));
        EXPECT_EQ(tv::test::ReadFileBytes(folder / "sail.twv"), studyBefore);
        EXPECT_FALSE(fs::exists(folder / "sail.twvk"));
        // The photograph is still the last picture picked.
        EXPECT_EQ(w.env.software->f_configuration.ExtractLastTWPickingFilePath(), lastPicked);

        // A later Save starts in the photograph's folder, on its study's
        // name, and writes the change there.
        w.env.prompter.messages.clear();
        w.env.prompter.files.clear();
        w.env.prompter.fileAnswers = {(folder / "sail.twv").string()};
        w.env.prompter.messageAnswers = {tv::ModalResult::Yes};  // replace the study file
        w.Ui().TBXItemSaveStudy->trigger();
        w.Settle();
        ASSERT_EQ(w.env.prompter.files.size(), 1u);
        EXPECT_EQ(fs::path(w.env.prompter.files[0].folder), fs::path(folder.string() + "/"));
        EXPECT_EQ(w.env.prompter.files[0].fileName, "sail.twv");
        EXPECT_EQ(SavedTws(folder), "12") << w.env.prompter.Texts();
        EXPECT_EQ(tv::test::ReadFileBytes(elsewhere / "sail.twvk"), elsewhereStudy);
        // Nothing left to ask at the close.
        w.env.prompter.messages.clear();
        w.main->close();
        EXPECT_TRUE(w.env.prompter.messages.empty()) << w.env.prompter.Texts();
        EXPECT_FALSE(w.main->isVisible());
        w.main = nullptr;
    }
}

// The close backed out of at its question (Escape, the close box) gives
// the keyboard back where the user left it: in the parameters grid (a value
// entered, or one still being typed, which the close stored), or on the
// list's row of the selected stripe. The keys that follow act there, and
// none of them edits the comments.
TEST(SampleKeyboardWindow, KeysAfterACloseBackedOutGoWhereTheUserLeftThem) {
    enum class Left { GridValueEntered, GridValueTyped, StripeOnTheList };
    const std::pair<Left, const char*> lefts[] = {
        {Left::GridValueEntered, "a grid value entered"},
        {Left::GridValueTyped, "a grid value being typed"},
        {Left::StripeOnTheList, "a stripe selected on the list"},
    };
    for (const auto& [left, leftName] : lefts) {
        for (const Answer answer : {Answer::Escape, Answer::CloseBox}) {
            SCOPED_TRACE(std::string(leftName) + (answer == Answer::Escape ? ", Escape" : ", the close box"));
            KeysWindow w;
            TMeasurementsList* list = w.List();
            QTableWidget* grid = w.Ui().ValueListEditorParameters;
            w.EditGridValue(0, "12");
            if (left != Left::GridValueTyped) {
                w.Key(Qt::Key_Return);
                ASSERT_EQ(QApplication::focusWidget(), grid);
            }
            const bool onList = left == Left::StripeOnTheList;
            if (onList) {
                w.Click(list->viewport(), w.InRow(w.Row(w.Stripe("40"), ""), 0));
                ASSERT_EQ(QApplication::focusWidget(), list);
                ASSERT_EQ(w.Selected(), w.Stripe("40"));
            }
            QWidget* holder = onList ? static_cast<QWidget*>(list) : grid;
            const std::string comments = w.Ui().MemoComments->toPlainText().toStdString();
            const std::vector<std::string> studyComments = w.Study().f_Comments;

            {
                RealSaveQuestion question(w.env.prompter, answer);
                w.main->close();
                w.Settle();
                ASSERT_TRUE(question.asked) << w.env.prompter.Texts();
            }
            ASSERT_TRUE(w.main->isVisible());
            // The window active again, as the desktop makes it once its
            // question is gone.
            QApplication::setActiveWindow(w.main);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.main));
            w.Settle();
            EXPECT_EQ(QApplication::focusWidget(), holder);
            EXPECT_EQ(w.Study().f_GlobalParametersValues.at(0), "12");
            if (onList) {
                EXPECT_EQ(w.CurrentRow(), w.Row(w.Stripe("40"), ""));
            }

            // Delete acts on what the user aimed at: the selected stripe,
            // from the list; Space and a letter change no comment.
            const std::int32_t stripes = w.Study().f_liste_profil.Count();
            w.Key(Qt::Key_Delete);
            EXPECT_EQ(w.Study().f_liste_profil.Count(), stripes - (onList ? 1 : 0));
            w.Key(Qt::Key_Space);
            w.Key(Qt::Key_Q);
            EXPECT_EQ(w.Ui().MemoComments->toPlainText().toStdString(), comments);
            EXPECT_EQ(KeyboardStop(w).control, holder);
            EXPECT_EQ(w.Study().f_Comments, studyComments);
        }
    }
}

}  // namespace
