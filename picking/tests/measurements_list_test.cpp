// The measurements list: rows of a known study, the "Target" column, the
// scroll position across a refill, the row a drag highlights, the in-place
// export-name editor and where the keyboard goes when it closes, and the
// reference length prompt.

#include "picking/qt/measurements_list.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <utility>
#include <vector>

#include "picking/sags.h"
#include "picking/study_project.h"
#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

struct ListFixture : ::testing::Test {
    t_TWVProject study;
    void SetUp() override {
        test::EnsureQtApplication();
        auto tool = std::make_unique<t_outilMesure>();
        tool->f_NomOutil = "Boom";
        tool->AjouterValeur("Ratio", "%", 42.0f, true, "", 0.0f, false);
        tool->AjouterValeur("AbsLength", "", 1.5f, true, "", 0.0f, false);
        study.f_liste_outils.ajouter(std::move(tool));
        for (int i = 0; i < 6; ++i) {
            auto p = std::make_unique<t_outilMesure>();
            p->f_typeOutil = t_outilMesure::type_profil;
            p->f_NomOutil = "Stripe " + std::to_string(i + 1);
            p->AjouterValeur("Camber", "%", 10.0f + i, true, i == 0 ? "CAMBER_1" : "", 12.0f, true);
            p->AjouterValeur("Draft", "%", 45.0f, true, "", 0.0f, false);
            p->AjouterValeur("Twist", "\u00B0", 3.25f, true, "", 0.0f, false);
            study.f_liste_profil.ajouter(std::move(p));
        }
    }
    // The window shown and active, then the list filled from the study (2D).
    testing::AssertionResult ShowActiveAndFill(QWidget& window, TMeasurementsList& list, int height) {
        window.resize(300, height);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return testing::AssertionFailure() << "the window is not active";
        list.FillMeasurementsList(&study, false, nullptr);
        QApplication::processEvents();
        return testing::AssertionSuccess();
    }
    // A click in the row's "Export as" cell, which opens the export-name
    // editor there.
    static void ClickExportAs(TMeasurementsList& list, int row) {
        const QRect r = list.visualItemRect(list.topLevelItem(row));
        const int x = list.columnViewportPosition(2) + list.columnWidth(2) / 2;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, r.center().y()));
    }
    // One notch of the wheel turned down (towards the later rows) at a
    // place of a widget, as the pointer over it sends it.
    static void WheelNotchDown(QWidget* under, QPoint at) {
        QWheelEvent notch(QPointF(at), QPointF(under->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &notch);
        QApplication::processEvents();
    }
};

std::vector<std::string> RowTexts(const QTreeWidget& list, int row) {
    std::vector<std::string> t;
    const QTreeWidgetItem* item = list.topLevelItem(row);
    for (int c = 0; c < list.columnCount(); ++c) t.push_back(item->text(c).toStdString());
    return t;
}

TEST_F(ListFixture, RowsAndTheTargetColumnOnlyIn3D) {
    TMeasurementsList list;
    list.FillMeasurementsList(&study, false, nullptr);
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.headerItem()->text(0), "Parameter");
    EXPECT_EQ(list.headerItem()->text(1), "Value");
    EXPECT_EQ(list.headerItem()->text(2), "Export as");
    EXPECT_EQ(list.topLevelItemCount(), 3 + 6 * 4);
    EXPECT_EQ(RowTexts(list, 0), (std::vector<std::string>{"Boom", "", ""}));
    EXPECT_EQ(RowTexts(list, 1), (std::vector<std::string>{"Ratio", "42.00 %", ""}));
    EXPECT_EQ(RowTexts(list, 2), (std::vector<std::string>{"AbsLength", "1.50 ", ""}));
    EXPECT_EQ(RowTexts(list, 4), (std::vector<std::string>{"Camber", "10.00 %", "CAMBER_1"}));
    EXPECT_TRUE(list.isFirstColumnSpanned(3, QModelIndex()));
    EXPECT_FALSE(list.isFirstColumnSpanned(4, QModelIndex()));

    list.FillMeasurementsList(&study, true, nullptr);
    ASSERT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.headerItem()->text(3), "Target");
    EXPECT_EQ(RowTexts(list, 4), (std::vector<std::string>{"Camber", "10.00 %", "CAMBER_1", "12.00 %"}));
    list.FillMeasurementsList(&study, true, nullptr);
    EXPECT_EQ(list.columnCount(), 4);  // added once
    list.FillMeasurementsList(&study, false, nullptr);
    EXPECT_EQ(list.columnCount(), 3);

    t_SagMeasurements sags;
    sags.f_AssociatedProfilMeasurements_ok = true;
    list.FillMeasurementsList(&study, true, &sags);
    EXPECT_EQ(list.topLevelItemCount(), 3 + 6 * 4 + 21);
    EXPECT_EQ(list.topLevelItem(27)->text(0), "Forestay sag");
    EXPECT_EQ(list.topLevelItem(47)->text(1), "0 mm");

    t_TWVProject empty;
    list.FillMeasurementsList(&empty, false, nullptr);
    EXPECT_TRUE(list.isHidden());
}

// A value and a target that round to zero show "0.00", not "-0.00"; the
// row the exports read keeps the "%0.2f" text.
TEST_F(ListFixture, ValuesRoundingToZeroShowWithoutTheirSign) {
    study.f_liste_outils[0]->f_listeValeurs.At(0) = -0.004f;
    study.f_liste_profil[0]->f_listeTargets.At(0) = -0.001f;
    study.f_liste_profil[0]->f_listeValeurs.At(2) = -0.006f;  // rounds to -0.01
    TMeasurementsList list;
    list.FillMeasurementsList(&study, true, nullptr);
    EXPECT_EQ(RowTexts(list, 1), (std::vector<std::string>{"Ratio", "0.00 %", "", ""}));
    EXPECT_EQ(RowTexts(list, 4), (std::vector<std::string>{"Camber", "10.00 %", "CAMBER_1", "0.00 %"}));
    EXPECT_EQ(RowTexts(list, 6), (std::vector<std::string>{"Twist", "-0.01 \u00B0", "", ""}));
    EXPECT_EQ(list.Rows()[1].subItems[0], "-0.00 %");
    EXPECT_EQ(list.Rows()[4].subItems[2], "-0.00 %");
}

TEST_F(ListFixture, ScrollPositionIsKeptAfterARefill) {
    TMeasurementsList list;
    list.resize(260, 160);
    list.show();
    list.FillMeasurementsList(&study, true, nullptr);
    QApplication::processEvents();
    list.scrollToItem(list.topLevelItem(9), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    const QTreeWidgetItem* top = list.itemAt(QPoint(10, 1));
    ASSERT_NE(top, nullptr);
    const int before = list.indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(top));
    EXPECT_GT(before, 0);
    list.FillMeasurementsList(&study, true, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(list.f_topIndexListViewProperties, before);
    EXPECT_EQ(list.indexOfTopLevelItem(list.itemAt(QPoint(10, 1))), before);
}

TEST_F(ListFixture, ExportNameTypedWithBlanksIsStoredTrimmedAndListedOnce) {
    TMeasurementsList list;
    list.f_listeGlobaleNomsExport = {"CAMBER_1"};
    list.resize(300, 700);
    list.show();
    list.FillMeasurementsList(&study, false, nullptr);
    QApplication::processEvents();
    int changed = 0;
    list.OnExportNameChanged = [&] { ++changed; };

    const auto clickExportAs = [&](int row) {
        const QRect r = list.visualItemRect(list.topLevelItem(row));
        const int x = list.columnViewportPosition(2) + list.columnWidth(2) / 2;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, r.center().y()));
    };
    // "Draft" of the second stripe.
    ASSERT_EQ(list.topLevelItem(9)->text(0), "Draft");
    clickExportAs(9);
    ASSERT_TRUE(list.ComboBoxExportAs->isVisible());
    EXPECT_EQ(list.ComboBoxExportAs->count(), 1);
    list.ComboBoxExportAs->lineEdit()->setText(" TWS_1 ");
    QTest::keyClick(list.ComboBoxExportAs->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(list.ComboBoxExportAs->isVisible());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(study.f_liste_profil[1]->f_listeNomExport[1], "TWS_1");
    EXPECT_EQ(list.topLevelItem(9)->text(2), "TWS_1");
    EXPECT_EQ(list.f_listeGlobaleNomsExport, (std::vector<std::string>{"CAMBER_1", "TWS_1"}));

    // The same name chosen for another value: still listed once, sorted.
    clickExportAs(1);
    ASSERT_TRUE(list.ComboBoxExportAs->isVisible());
    EXPECT_EQ(list.ComboBoxExportAs->count(), 2);
    list.ComboBoxExportAs->setCurrentIndex(1);
    emit list.ComboBoxExportAs->activated(1);
    EXPECT_EQ(study.f_liste_outils[0]->f_listeNomExport[0], "TWS_1");
    EXPECT_EQ(list.f_listeGlobaleNomsExport, (std::vector<std::string>{"CAMBER_1", "TWS_1"}));

    // Esc hides the editor without change; a click on a header row or in
    // another column hides it too.
    clickExportAs(2);
    ASSERT_TRUE(list.ComboBoxExportAs->isVisible());
    list.ComboBoxExportAs->lineEdit()->setText("NOPE");
    QTest::keyClick(list.ComboBoxExportAs->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(list.ComboBoxExportAs->isVisible());
    EXPECT_EQ(study.f_liste_outils[0]->f_listeNomExport[1], "");
    clickExportAs(3);
    EXPECT_FALSE(list.ComboBoxExportAs->isVisible());
    EXPECT_EQ(changed, 2);

    // A press in "Export as" dragged onto another row closes the editor it
    // opened: a name typed in it would go to the row now highlighted.
    const QRect draft = list.visualItemRect(list.topLevelItem(9));
    const QRect twist = list.visualItemRect(list.topLevelItem(10));
    const int x = list.columnViewportPosition(2) + list.columnWidth(2) / 2;
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, draft.center().y()));
    ASSERT_TRUE(list.ComboBoxExportAs->isVisible());
    QTest::mouseMove(list.viewport(), QPoint(x, twist.center().y()));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, twist.center().y()));
    EXPECT_EQ(list.currentItem(), list.topLevelItem(10));
    EXPECT_FALSE(list.ComboBoxExportAs->isVisible());
    list.ComboBoxExportAs->lineEdit()->setText("LOST");
    QTest::keyClick(list.ComboBoxExportAs->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(study.f_liste_profil[1]->f_listeNomExport[2], "");
    EXPECT_EQ(changed, 2);
}

// Closed by Escape or by a refill, the export-name editor stores nothing,
// not even a name of the list (leaving an editable combo box chooses the
// entry of its text); Enter stores the name. Either way the keyboard stays
// in the list, on the row that was edited: Down goes on from there.
TEST_F(ListFixture, TheClosedEditorLeavesTheKeyboardInTheListOnItsRowAndOnlyEnterStores) {
    TMeasurementsList list;
    list.f_listeGlobaleNomsExport = {"CAMBER_1", "TWS_1"};
    const t_outilMesure* selected = study.f_liste_profil[1];
    list.SelectedElement = [&selected] { return selected; };
    list.resize(300, 700);
    list.show();
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.FillMeasurementsList(&study, false, nullptr);
    // The selected stripe's title row, then its "Draft" row.
    ASSERT_EQ(list.topLevelItem(7)->text(0), "Stripe 2");
    EXPECT_EQ(list.currentItem(), list.topLevelItem(7));
    ASSERT_EQ(list.topLevelItem(9)->text(0), "Draft");
    const QRect draft = list.visualItemRect(list.topLevelItem(9));
    const int x = list.columnViewportPosition(2) + list.columnWidth(2) / 2;

    for (const char* how : {"Escape", "a refill", "Enter"}) {
        SCOPED_TRACE(how);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, draft.center().y()));
        ASSERT_TRUE(list.ComboBoxExportAs->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), list.ComboBoxExportAs);
        list.ComboBoxExportAs->lineEdit()->clear();
        QTest::keyClicks(list.ComboBoxExportAs->lineEdit(), "TWS_1");
        const bool enter = std::string(how) == "Enter";
        if (enter)
            QTest::keyClick(list.ComboBoxExportAs->lineEdit(), Qt::Key_Return);
        else if (std::string(how) == "Escape")
            QTest::keyClick(list.ComboBoxExportAs->lineEdit(), Qt::Key_Escape);
        else
            list.FillMeasurementsList(&study, false, nullptr);
        QApplication::processEvents();
        EXPECT_FALSE(list.ComboBoxExportAs->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &list);
        EXPECT_EQ(study.f_liste_profil[1]->f_listeNomExport[1], enter ? "TWS_1" : "");
        EXPECT_EQ(list.currentItem(), list.topLevelItem(9));
        EXPECT_EQ(list.selectedItems(), QList<QTreeWidgetItem*>{list.topLevelItem(9)});
    }
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentItem(), list.topLevelItem(10));
}

// How the export-name editor is left decides whether its name is stored:
// Tab, Shift+Tab and an entry chosen from its drop-down store it on the row
// it was opened for; a click on another control closes it unchanged, even
// with a name of the list typed (the combo box, losing the keyboard, would
// choose that entry); another window activated, or its own drop-down opened
// and closed, leaves it open as it was.
TEST_F(ListFixture, HowTheExportNameEditorIsLeftDecidesWhetherItStores) {
    enum class Leave { Tab, ShiftTab, ClickElsewhere, AnotherWindow, DropDownOpenedThenEscape, EntryChosen };
    struct Case {
        const char* name;
        Leave leave;
        bool stored;
        bool open;  // the editor still shown, with the keyboard
    };
    const Case cases[] = {
        {"Tab", Leave::Tab, true, false},
        {"Shift+Tab", Leave::ShiftTab, true, false},
        {"a click on another control", Leave::ClickElsewhere, false, false},
        {"another window activated", Leave::AnotherWindow, false, true},
        {"its drop-down opened, then Escape", Leave::DropDownOpenedThenEscape, false, true},
        {"an entry of its drop-down clicked", Leave::EntryChosen, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        study.f_liste_profil[1]->f_listeNomExport[1] = "";
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new TMeasurementsList(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        list->f_listeGlobaleNomsExport = {"CAMBER_1", "TWS_1"};
        const t_outilMesure* selected = study.f_liste_profil[1];
        list->SelectedElement = [&selected] { return selected; };
        ASSERT_TRUE(ShowActiveAndFill(window, *list, 760));

        // "Draft" of "Stripe 2", with "TWS_1" typed: a name of the list.
        ASSERT_EQ(list->topLevelItem(9)->text(0), "Draft");
        ClickExportAs(*list, 9);
        QComboBox* editor = list->ComboBoxExportAs;
        ASSERT_TRUE(editor->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), editor);
        editor->lineEdit()->clear();
        QTest::keyClicks(editor->lineEdit(), "TWS_1");
        // Another row highlighted meanwhile: the name goes to the row the
        // editor was opened for.
        list->setCurrentItem(list->topLevelItem(10));

        QWidget another;
        switch (c.leave) {
            case Leave::Tab:
                QTest::keyClick(editor, Qt::Key_Tab);
                EXPECT_NE(QApplication::focusWidget(), list);
                break;
            case Leave::ShiftTab:
                QTest::keyClick(editor, Qt::Key_Tab, Qt::ShiftModifier);
                EXPECT_EQ(QApplication::focusWidget(), list);
                break;
            case Leave::ClickElsewhere:
                QTest::mouseClick(other, Qt::LeftButton);
                EXPECT_EQ(QApplication::focusWidget(), other);
                break;
            case Leave::AnotherWindow:
                another.show();
                QApplication::setActiveWindow(&another);
                QApplication::processEvents();
                EXPECT_NE(QApplication::focusWidget(), editor);
                EXPECT_TRUE(editor->isVisible());
                QApplication::setActiveWindow(&window);
                QApplication::processEvents();
                break;
            case Leave::DropDownOpenedThenEscape:
                editor->showPopup();
                ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
                QApplication::processEvents();
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                // A desktop keeps the window active under its popup; the
                // offscreen platform activates the popup itself.
                QApplication::setActiveWindow(&window);
                QApplication::processEvents();
                break;
            case Leave::EntryChosen: {
                editor->showPopup();
                ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
                QAbstractItemView* entries = editor->view();
                ASSERT_TRUE(entries->isVisible());
                // The popup takes no release in its first moments.
                QTest::qWait(QApplication::doubleClickInterval() + 50);
                const QRect entry = entries->visualRect(entries->model()->index(1, 0));
                QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
                QApplication::processEvents();
                break;
            }
        }
        EXPECT_EQ(study.f_liste_profil[1]->f_listeNomExport[1], c.stored ? "TWS_1" : "");
        EXPECT_EQ(study.f_liste_profil[1]->f_listeNomExport[2], "");
        EXPECT_EQ(editor->isVisible(), c.open);
        if (c.open) {
            EXPECT_EQ(QApplication::focusWidget(), editor);
            EXPECT_EQ(editor->currentText(), "TWS_1");
        }
    }
}

// The editor opens on the row's own name: Up and Down (PageUp, PageDown)
// show the neighbouring names of the list and store nothing until the name
// is confirmed (Qt's combo box would store each one at once, and with Alt
// as well); Alt+Down and F4 open the drop-down, Alt+Up closes it and does
// nothing else; Tab and Shift+Tab store exactly the name Enter stores for
// the same typing, an inline completion taken whole; a wheel turn over the
// editor scrolls the list and stores nothing. The keys come to the window
// that holds the keyboard, the drop-down's while it is open.
TEST_F(ListFixture, TheExportNameEditorStoresOnlyANameTheUserConfirms) {
    struct Case {
        const char* name;
        const char* rowName;  // the row's name when the editor opens
        const char* typed;    // typed key by key over the editor's text; null: nothing
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;  // the last one leaves the editor
        const char* shownBeforeLast;                                  // null: not checked
        const char* stored;                                           // the row's name afterwards
        bool wheel = false;                                           // a notch instead of the keys
        std::vector<bool> dropDownOpen = {};                          // after each key (none: never open)
    };
    const Qt::KeyboardModifiers none;
    const auto up = std::pair{Qt::Key_Up, none};
    const auto down = std::pair{Qt::Key_Down, none};
    const auto escape = std::pair{Qt::Key_Escape, none};
    const auto enter = std::pair{Qt::Key_Return, none};
    const auto tab = std::pair{Qt::Key_Tab, none};
    const auto shiftTab = std::pair{Qt::Key_Tab, Qt::KeyboardModifiers(Qt::ShiftModifier)};
    const Qt::KeyboardModifiers alt(Qt::AltModifier);
    const auto altUp = std::pair{Qt::Key_Up, alt};
    const auto altDown = std::pair{Qt::Key_Down, alt};
    const auto ExportNames = [this] {
        std::vector<std::vector<std::string>> names;
        for (std::int32_t i = 0; i < study.f_liste_profil.Count(); ++i)
            names.push_back(study.f_liste_profil[i]->f_listeNomExport);
        return names;
    };
    const Case cases[] = {
        {"Down, then Escape", "Cc", nullptr, {down, escape}, "Cc", "Cc"},
        {"Up, then Escape", "Cc", nullptr, {up, escape}, "Bb", "Cc"},
        {"Up, then Enter", "Cc", nullptr, {up, enter}, "Bb", "Bb"},
        {"Up, Up, then Tab", "Cc", nullptr, {up, up, tab}, "Aa", "Aa"},
        {"PageDown, then Escape", "Cc", nullptr, {{Qt::Key_PageDown, none}, escape}, "Cc", "Cc"},
        {"PageUp, then Escape", "Bb", nullptr, {{Qt::Key_PageUp, none}, escape}, "Aa", "Bb"},
        {"Down on a row without a name, then Escape", "", nullptr, {down, escape}, "Aa", ""},
        {"\"b\" typed, then Enter", "", "b", {enter}, nullptr, "Bb"},
        {"\"b\" typed, then Tab", "", "b", {tab}, nullptr, "Bb"},
        {"\"b\" typed, then Shift+Tab", "Cc", "b", {shiftTab}, nullptr, "Bb"},
        {"a name typed, then a wheel notch over the editor", "Cc", "New", {}, nullptr, "Cc", true},
        {"Alt+Up, then Escape", "Bb", nullptr, {altUp, escape}, "Bb", "Bb"},
        {"Alt+Up, then Enter", "Bb", nullptr, {altUp, enter}, "Bb", "Bb"},
        {"Alt+PageUp, then Escape", "Bb", nullptr, {{Qt::Key_PageUp, alt}, escape}, "Aa", "Bb"},
        {"Alt+PageDown, then Escape", "Bb", nullptr, {{Qt::Key_PageDown, alt}, escape}, "Cc", "Bb"},
        {"Alt+Down, Down in the drop-down, Alt+Up, then Escape",
         "Bb",
         nullptr,
         {altDown, down, altUp, escape},
         "Bb",
         "Bb",
         false,
         {true, true, false, false}},
        {"F4, then Alt+Down, then Enter",
         "Bb",
         nullptr,
         {{Qt::Key_F4, none}, altDown, enter},
         "Bb",
         "Bb",
         false,
         {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t_outilMesure& stripe = *study.f_liste_profil[0];
        stripe.f_listeNomExport[1] = c.rowName;
        const std::vector<std::vector<std::string>> names = ExportNames();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new TMeasurementsList(&window);
        layout->addWidget(list);
        list->f_listeGlobaleNomsExport = {"Aa", "Bb", "Cc"};
        ASSERT_TRUE(ShowActiveAndFill(window, *list, 240));
        ASSERT_GT(list->verticalScrollBar()->maximum(), 0);

        // "Draft" of "Stripe 1".
        ASSERT_EQ(list->topLevelItem(5)->text(0), "Draft");
        ClickExportAs(*list, 5);
        QComboBox* editor = list->ComboBoxExportAs;
        ASSERT_TRUE(editor->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(editor->currentText(), c.rowName);
        if (c.typed != nullptr) {
            editor->lineEdit()->selectAll();
            QTest::keyClicks(editor, c.typed);
        }
        for (std::size_t k = 0; k < c.keys.size(); ++k) {
            if (k + 1 == c.keys.size() && c.shownBeforeLast != nullptr) {
                EXPECT_EQ(editor->currentText(), c.shownBeforeLast);
            }
            // Nothing stored before the editor is left.
            EXPECT_EQ(stripe.f_listeNomExport[1], c.rowName);
            // An open drop-down holds the keyboard: the keys go to its window.
            QWidget* popup = QApplication::activePopupWidget();
            QTest::keyClick(popup != nullptr ? popup->windowHandle() : window.windowHandle(), c.keys[k].first,
                            c.keys[k].second);
            QApplication::processEvents();
            const bool dropDown = editor->view()->isVisible();
            EXPECT_EQ(dropDown, k < c.dropDownOpen.size() && c.dropDownOpen[k]) << "after key " << k;
            if (dropDown) {
                EXPECT_EQ(QApplication::activePopupWidget(), editor->view()->window());
            }
            // Only the last key leaves the editor.
            if (k + 1 < c.keys.size()) {
                EXPECT_TRUE(editor->isVisible()) << "after key " << k;
            }
            // A desktop keeps the window active under the drop-down; the
            // offscreen platform activates the drop-down itself.
            if (QApplication::activePopupWidget() == nullptr && !window.isActiveWindow()) {
                QApplication::setActiveWindow(&window);
                QApplication::processEvents();
            }
        }
        if (c.wheel) {
            const int scrolled = list->verticalScrollBar()->value();
            QWidget* under = editor->lineEdit();
            const QPoint at = under->rect().center();
            WheelNotchDown(under, at);
            EXPECT_GT(list->verticalScrollBar()->value(), scrolled);
            EXPECT_EQ(QApplication::focusWidget(), list);
        }
        QApplication::processEvents();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(stripe.f_listeNomExport[1], c.stored);
        EXPECT_EQ(list->topLevelItem(5)->text(2).toStdString(), c.stored);
        // No other value took a name.
        std::vector<std::vector<std::string>> expected = names;
        expected[0][1] = c.stored;
        EXPECT_EQ(ExportNames(), expected);
    }
}

// A wheel turn over the list away from the export-name editor scrolls the
// list and leaves the editor open with its text and the keyboard, on its
// row as it moves, out of sight with it: Enter then stores the name on that
// row. A real wheel arrives at the rows' viewport, which hands it to the
// scroll bar.
TEST_F(ListFixture, AWheelTurnAwayFromTheExportNameEditorLeavesItOpenOnItsRow) {
    struct Case {
        const char* name;
        int notches;      // one at a time
        bool outOfSight;  // the edited row scrolled out of sight
    };
    const Case cases[] = {{"one notch", 1, false}, {"two notches", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::int32_t i = 0; i < study.f_liste_profil.Count(); ++i)
            study.f_liste_profil[i]->f_listeNomExport[1] = "";
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new TMeasurementsList(&window);
        layout->addWidget(list);
        list->f_listeGlobaleNomsExport = {"Aa", "Bb"};
        ASSERT_TRUE(ShowActiveAndFill(window, *list, 240));
        QScrollBar* bar = list->verticalScrollBar();
        ASSERT_EQ(bar->value(), 0);
        ASSERT_GE(bar->maximum(), 6);

        // "Draft" of "Stripe 1", "Lu" typed.
        QTreeWidgetItem* draft = list->topLevelItem(5);
        ASSERT_EQ(draft->text(0), "Draft");
        ClickExportAs(*list, 5);
        QComboBox* editor = list->ComboBoxExportAs;
        ASSERT_TRUE(editor->isVisible());
        editor->lineEdit()->selectAll();
        QTest::keyClicks(editor, "Lu");
        const int offset = editor->y() - list->visualItemRect(draft).top();

        // Over the first row's value, away from the editor.
        QWidget* rows = list->viewport();
        const QPoint at(list->columnViewportPosition(1) + 4,
                        list->visualItemRect(list->topLevelItem(0)).center().y());
        ASSERT_FALSE(editor->geometry().contains(at));
        for (int n = 0; n < c.notches; ++n) WheelNotchDown(rows, at);
        EXPECT_EQ(bar->value(), 3 * c.notches);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(editor->currentText(), "Lu");
        EXPECT_EQ(study.f_liste_profil[0]->f_listeNomExport[1], "");
        // On its row, wherever the row went.
        const QRect row = list->visualItemRect(draft);
        EXPECT_EQ(editor->y() - row.top(), offset);
        EXPECT_EQ(row.bottom() < 0, c.outOfSight);

        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(study.f_liste_profil[0]->f_listeNomExport[1], "Lu");
        for (std::int32_t i = 1; i < study.f_liste_profil.Count(); ++i)
            EXPECT_EQ(study.f_liste_profil[i]->f_listeNomExport[1], "") << i;
    }
}

// The editor's row wheeled out of sight, then the editor left by a key
// that gives the list the keyboard: the row it acts on (Delete would remove
// its element) is brought into sight, current and highlighted.
TEST_F(ListFixture, TheListTakesTheKeyboardOnlyOnARowInSight) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool stores;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"Enter", Qt::Key_Return, Qt::NoModifier, true},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        study.f_liste_profil[0]->f_listeNomExport[1] = "";
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new TMeasurementsList(&window);
        layout->addWidget(list);
        list->f_listeGlobaleNomsExport = {"Aa", "Bb"};
        // "Stripe 1" is the selected element: its rows stay current across
        // a refill.
        list->SelectedElement = [this] { return study.f_liste_profil[0]; };
        ASSERT_TRUE(ShowActiveAndFill(window, *list, 240));

        // "Draft" of "Stripe 1", "Lu" typed, then the rows wheeled away
        // from it: the row and its editor out of sight.
        ASSERT_EQ(list->topLevelItem(5)->text(0), "Draft");
        ClickExportAs(*list, 5);
        QComboBox* editor = list->ComboBoxExportAs;
        ASSERT_TRUE(editor->isVisible());
        editor->lineEdit()->selectAll();
        QTest::keyClicks(editor, "Lu");
        QWidget* rows = list->viewport();
        const QPoint at(list->columnViewportPosition(1) + 4,
                        list->visualItemRect(list->topLevelItem(0)).center().y());
        for (int n = 0; n < 3; ++n) WheelNotchDown(rows, at);
        ASSERT_LT(list->visualItemRect(list->topLevelItem(5)).bottom(), 0);
        ASSERT_EQ(QApplication::focusWidget(), editor);

        QTest::keyClick(window.windowHandle(), c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(study.f_liste_profil[0]->f_listeNomExport[1], c.stores ? "Lu" : "");
        EXPECT_EQ(QApplication::focusWidget(), list);
        QTreeWidgetItem* current = list->currentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(list->indexOfTopLevelItem(current), 5);
        EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{current});
        const QRect row = list->visualItemRect(current);
        EXPECT_TRUE(rows->rect().contains(row))
            << row.top() << ".." << row.bottom() << " in 0.." << rows->height();
    }
}

// A name longer than a line edit holds by default (a study written by
// another tool or by hand) opens whole in the editor, and Enter stores it
// whole.
TEST_F(ListFixture, AnExportNameOfAnyLengthIsKeptWhole) {
    std::string name;
    while (name.size() < 40000) name += "SPINNAKER_CAMBER_" + std::to_string(name.size()) + "_";
    study.f_liste_profil[0]->f_listeNomExport[1] = name;
    TMeasurementsList list;
    list.f_listeGlobaleNomsExport = {"Aa", name};
    list.resize(300, 700);
    list.show();
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.FillMeasurementsList(&study, false, nullptr);
    ASSERT_EQ(list.topLevelItem(5)->text(0), "Draft");
    ClickExportAs(list, 5);
    ASSERT_TRUE(list.ComboBoxExportAs->isVisible());
    EXPECT_EQ(list.ComboBoxExportAs->currentText().toStdString(), name);
    QTest::keyClick(list.ComboBoxExportAs->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(list.ComboBoxExportAs->isVisible());
    EXPECT_EQ(study.f_liste_profil[0]->f_listeNomExport[1], name);
}

TEST_F(ListFixture, RightClickOnAnElementRowAsksForItsMenu) {
    TMeasurementsList list;
    list.resize(300, 700);
    list.show();
    list.FillMeasurementsList(&study, false, nullptr);
    QApplication::processEvents();
    std::vector<MeasurementRow> asked;
    list.OnElementContextMenu = [&](const MeasurementRow& row, QPoint) { asked.push_back(row); };
    const QRect r = list.visualItemRect(list.topLevelItem(5));
    QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(40, r.center().y()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].element, study.f_liste_profil[0]);
    EXPECT_TRUE(asked[0].elementIsProfile);
    EXPECT_EQ(asked[0].elementIndex, 0);

    // A right press while the left button is held belongs to the left press:
    // no menu is asked for, on that row or another.
    asked.clear();
    const QRect other = list.visualItemRect(list.topLevelItem(2));
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, other.center().y()));
    QTest::mousePress(list.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(40, r.center().y()));
    QTest::mouseRelease(list.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(40, r.center().y()));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, r.center().y()));
    EXPECT_TRUE(asked.empty());
}

// A row shown in part at the list's bottom, pressed and dragged a pixel,
// stays the highlighted and selected one: the list does not scroll it away
// from under the pointer, which would then lie over the next row. A drag
// selects only with the left press that began it.
TEST_F(ListFixture, ADragHighlightsTheRowUnderThePointerOfItsLeftPress) {
    TMeasurementsList list;
    list.show();
    list.FillMeasurementsList(&study, false, nullptr);
    list.resize(300, list.minimumHeight() + list.RowHeight() / 2);
    QApplication::processEvents();
    std::vector<const t_outilMesure*> selected;
    list.OnElementSelected = [&](const MeasurementRow& row) { selected.push_back(row.element); };
    // "Twist" of the first stripe, the row after it its title row.
    QTreeWidgetItem* twist = list.topLevelItem(6);
    ASSERT_EQ(twist->text(0), "Twist");
    const QRect r = list.visualItemRect(twist);
    ASSERT_LT(r.top() + 2, list.viewport()->height());
    ASSERT_GT(r.bottom(), list.viewport()->height());

    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, r.top() + 2));
    QTest::mouseMove(list.viewport(), QPoint(41, r.top() + 2));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(41, r.top() + 2));
    EXPECT_EQ(list.currentItem(), twist);
    EXPECT_EQ(list.selectedItems(), QList<QTreeWidgetItem*>{twist});
    EXPECT_EQ(list.visualItemRect(twist), r);
    EXPECT_EQ(selected, (std::vector<const t_outilMesure*>{study.f_liste_profil[0]}));

    // A left press while the middle button is held belongs to the middle
    // press: dragged over other rows, it highlights and selects none.
    selected.clear();
    const QPoint title = list.visualItemRect(list.topLevelItem(3)).center();
    const QPoint tool = list.visualItemRect(list.topLevelItem(1)).center();
    QTest::mousePress(list.viewport(), Qt::MiddleButton, Qt::NoModifier, title);
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, title);
    QTest::mouseMove(list.viewport(), tool);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, tool);
    QTest::mouseRelease(list.viewport(), Qt::MiddleButton, Qt::NoModifier, tool);
    EXPECT_EQ(list.currentItem(), twist);
    EXPECT_TRUE(selected.empty());
}

TEST(ToolRefLength, PromptProposesTheLengthAndKeepsItOnBadInput) {
    test::EnsureQtApplication();
    test::ScriptedPrompter prompter;
    t_outilMesure tool;
    tool.f_RefLength = 2.5f;
    prompter.valueAnswers = {std::string("3.75"), std::string("three"), std::nullopt};
    EXPECT_TRUE(AskToolRefLength(tool, prompter));
    EXPECT_FLOAT_EQ(tool.f_RefLength, 3.75f);
    ASSERT_EQ(prompter.values.size(), 1u);
    EXPECT_EQ(prompter.values[0].title, "Ref. Length");
    EXPECT_EQ(prompter.values[0].prompt, "Enter new ref. length");
    EXPECT_EQ(prompter.values[0].value, "2.500");
    EXPECT_FALSE(AskToolRefLength(tool, prompter));
    EXPECT_FALSE(AskToolRefLength(tool, prompter));
    EXPECT_FLOAT_EQ(tool.f_RefLength, 3.75f);
}

TEST_F(ListFixture, GoldenPicture) {
    TMeasurementsList list;
    list.resize(300, 320);
    list.show();
    t_SagMeasurements sags;
    sags.f_AssociatedProfilMeasurements_ok = true;
    sags.f_AssociatedProfilMeasurements_LuffSagLat_Camber = 0.0123f;
    list.FillMeasurementsList(&study, true, &sags);
    list.setCurrentItem(list.topLevelItem(4));
    QApplication::processEvents();
    EXPECT_TRUE(test::MatchesGoldenPicture(list.grab().toImage(), "measurements_list", 24, 300));
}

}  // namespace
}  // namespace tv
