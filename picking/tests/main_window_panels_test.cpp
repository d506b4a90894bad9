// The main window's panels and tool windows on the real widgets: the items
// that show and hide them, "Cancel" of the new-profile toolbar, the stored
// placement of the vertical-evolution window, where the filter toolbox
// opens, and the room the measurements list gets.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "config/quendal_registry_ini_file.h"
#include "picking/measurement_tool.h"
#include "picking/picking_window_settings.h"
#include "picking/qt/built_in_pictures.h"
#include "picking/qt/filters_toolbox.h"
#include "picking/qt/main_window.h"
#include "picking/qt/measurements_list.h"
#include "picking/qt/picking_exports.h"
#include "picking/qt/vertical_evolution_chart.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

struct PanelsWindow {
    tv::test::WindowEnvironment env;
    std::unique_ptr<TFormTWPicking> w;

    explicit PanelsWindow(QRect placement = QRect(0, 0, 1100, 720)) { Open(placement); }
    ~PanelsWindow() { Close(); }
    void Open(QRect placement = QRect(0, 0, 1100, 720)) {
        w = std::make_unique<TFormTWPicking>(env.Services());
        w->setGeometry(placement);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->Document().f_imageFileName = "sail.png";
        w->Document().f_Bitmap = std::make_shared<tv::Bitmap32>(400, 300);
        w->Document().f_Bitmap->Clear(0xFF808080u);
        w->RefreshDisplay(true);
    }
    void Close() {
        if (!w) return;
        w->close();
        w.reset();
    }
    void AddProfiles(int count) {
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<t_outilMesure>();
            p->f_typeOutil = t_outilMesure::type_profil;
            p->f_NomOutil = std::to_string(20 * (i + 1));
            for (const t_vect2 v :
                 {t_vect2{50, 50.0f + 40 * i}, t_vect2{200, 60.0f + 40 * i}, t_vect2{350, 50.0f + 40 * i}})
                p->f_poly.Ajouter(v);
            t_outilMesure& added = w->Study().f_liste_profil.ajouter(std::move(p));
            FitSelectedProfile(&added, tv::Bitmap32(), false, true, 0);
        }
        w->RefreshDisplay(false);
        QApplication::processEvents();
    }
    QAction* Item(QWidget* root, const char* text) {
        for (QAction* a : root->findChildren<QAction*>())
            if (a->text() == QString::fromUtf8(text)) return a;
        ADD_FAILURE() << "no item " << text;
        return nullptr;
    }
    tv::TWPickingSettings Stored() {
        t_QuendalRegistryIniFile store(tv::kTWPickingSettingsKey, env.hive);
        return tv::LoadTWPickingSettings(store, tv::kTWPickingSettingsKey);
    }
};

TEST(MainWindowPanels, ShowVerticalEvolutionTogglesTheToolWindow) {
    PanelsWindow t;
    QDockWidget* tool = tv::test::Ui(t.w).TBXToolWindowVerticalEvolution;
    ASSERT_TRUE(tool->isHidden());
    tv::test::Ui(t.w).TBXItemShowVerticalEvolution->trigger();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(tool->isFloating());
    tv::test::Ui(t.w).TBXItemShowVerticalEvolution->trigger();
    EXPECT_TRUE(tool->isHidden());
    tv::test::Ui(t.w).TBXItemShowVerticalEvolution->trigger();
    EXPECT_TRUE(tool->isVisible());
}

TEST(MainWindowPanels, CancelOfTheNewProfileToolbarEndsThePickSteps) {
    PanelsWindow t;
    tv::test::Ui(t.w).TBXItemNewProfile->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(tv::test::Ui(t.w).ToolbarNewProfile->isVisible());
    ASSERT_EQ(t.w->Picking().Controller().PickStep(), 1);
    QAction* cancel = tv::test::Ui(t.w).TBXItemCancel;
    ASSERT_NE(cancel, nullptr);
    QWidget* button = tv::test::Ui(t.w).ToolbarNewProfile->widgetForAction(cancel);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(t.w->Picking().Controller().PickStep(), 0);
    EXPECT_FALSE(tv::test::Ui(t.w).ToolbarNewProfile->isVisible());
    EXPECT_FALSE(tv::test::Ui(t.w).TBXItemNewProfile->isChecked());
}

// The stripe order submenu's button shows, beside its text, the picture of
// the order checked: after a click on either item of its menu, and after
// the stored settings set the order when the window opens again.
TEST(MainWindowPanels, StripeOrderButtonShowsThePictureOfTheCheckedOrder) {
    PanelsWindow t;
    tv::test::Ui(t.w).TBXItemNewProfile->trigger();
    QApplication::processEvents();
    const auto button = [&t] {
        return qobject_cast<QToolButton*>(
            tv::test::Ui(t.w).ToolbarNewProfile->widgetForAction(tv::test::Ui(t.w).TBXSubmenuStripesOrder));
    };
    const auto shown = [&button] {
        return button()->icon().pixmap(QSize(14, 14)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage whiteAbove = tv::DrawStripeOrderPicture(18);
    const QImage blackAbove = tv::DrawStripeOrderPicture(17);
    ASSERT_EQ(whiteAbove.size(), QSize(14, 14));
    ASSERT_NE(whiteAbove, blackAbove);
    ASSERT_NE(button(), nullptr);
    EXPECT_EQ(button()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(button()->text(), QStringLiteral("Stripes order (in the image)"));
    EXPECT_EQ(shown(), whiteAbove);
    // No taller than the toolbar's text buttons: the photograph keeps its room.
    const QWidget* pickStart =
        tv::test::Ui(t.w).ToolbarNewProfile->widgetForAction(tv::test::Ui(t.w).TBXItemPickPoint1);
    EXPECT_LE(button()->sizeHint().height(), pickStart->sizeHint().height());

    // Through the submenu, as the user chooses.
    QMenu* menu = tv::test::Ui(t.w).TBXSubmenuStripesOrder->menu();
    ASSERT_NE(menu, nullptr);
    const auto choose = [menu](QAction* item) {
        menu->popup(QPoint(0, 0));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        QApplication::processEvents();
    };
    choose(tv::test::Ui(t.w).TBXItemBlackAboveWhiteUnder);
    ASSERT_TRUE(tv::test::Ui(t.w).TBXItemBlackAboveWhiteUnder->isChecked());
    EXPECT_EQ(shown(), blackAbove);
    choose(tv::test::Ui(t.w).TBXItemWhiteAboveBlackUnder);
    ASSERT_TRUE(tv::test::Ui(t.w).TBXItemWhiteAboveBlackUnder->isChecked());
    EXPECT_EQ(shown(), whiteAbove);

    // The order the settings keep, on the next opening.
    choose(tv::test::Ui(t.w).TBXItemBlackAboveWhiteUnder);
    t.Close();
    ASSERT_TRUE(t.Stored().blackAboveWhiteUnder);
    t.Open();
    ASSERT_TRUE(tv::test::Ui(t.w).TBXItemBlackAboveWhiteUnder->isChecked());
    EXPECT_EQ(shown(), blackAbove);
}

// The data files panel (boat, sails and CSV rows, "Load files") follows
// its item inside the 3D panel; the configuration rows stay.
TEST(MainWindowPanels, Show3DSettingsAndDataFilesShowsAndHidesTheFilesPanel) {
    PanelsWindow t;
    QWidget* files[] = {tv::test::Ui(t.w).EditBoatFile, tv::test::Ui(t.w).EditSailsFile,
                        tv::test::Ui(t.w).EditCSVFile, tv::test::Ui(t.w).ButtonLoad3DSettings};
    for (QWidget* control : files) EXPECT_FALSE(control->isVisible());  // 2D: no 3D panel
    tv::test::Ui(t.w).TBXItem3DMode->trigger();
    QApplication::processEvents();
    for (QWidget* control : files) EXPECT_TRUE(control->isVisible());
    ASSERT_TRUE(tv::test::Ui(t.w).TBXItemShow3DSettingsFiles->isChecked());
    tv::test::Ui(t.w).TBXItemShow3DSettingsFiles->trigger();
    QApplication::processEvents();
    for (QWidget* control : files) EXPECT_FALSE(control->isVisible());
    EXPECT_TRUE(tv::test::Ui(t.w).ComboBoxCamera->isVisible());
    EXPECT_TRUE(t.w->IsProfileMode3d());
    tv::test::Ui(t.w).TBXItemShow3DSettingsFiles->trigger();
    QApplication::processEvents();
    for (QWidget* control : files) EXPECT_TRUE(control->isVisible());
}

// Starts that leave the tool window alone store what they read; once shown
// and moved, where the user left it.
TEST(MainWindowPanels, VerticalEvolutionPlacementIsStoredAsTheUserLeftIt) {
    PanelsWindow t;
    const tv::TWPickingSettings defaults;
    for (int start = 0; start < 2; ++start) {
        t.Close();
        const tv::TWPickingSettings stored = t.Stored();
        EXPECT_EQ(stored.verticalEvolutionLeft, defaults.verticalEvolutionLeft);
        EXPECT_EQ(stored.verticalEvolutionTop, defaults.verticalEvolutionTop);
        EXPECT_EQ(stored.verticalEvolutionWidth, defaults.verticalEvolutionWidth);
        EXPECT_EQ(stored.verticalEvolutionHeight, defaults.verticalEvolutionHeight);
        t.env.Restart();
        t.Open();
    }
    // Shown, it stands where it was stored, at least as large as its chart
    // needs: the stored size of a first start is too small for it.
    QDockWidget* tool = tv::test::Ui(t.w).TBXToolWindowVerticalEvolution;
    tv::test::Ui(t.w).TBXItemShowVerticalEvolution->trigger();
    QApplication::processEvents();
    EXPECT_EQ(tool->geometry().topLeft(),
              QPoint(defaults.verticalEvolutionLeft, defaults.verticalEvolutionTop));
    EXPECT_GE(tool->geometry().height(), defaults.verticalEvolutionHeight);
    const QWidget* chart = tv::test::Ui(t.w).VerticalEvolutionChart->GraphicEditor32VerticalEvolution;
    EXPECT_GE(chart->width(), 260);
    EXPECT_GE(chart->height(), 200);
    for (const QLabel* legend : tv::test::Ui(t.w).VerticalEvolutionChart->findChildren<QLabel*>())
        EXPECT_GE(legend->width(), legend->sizeHint().width()) << legend->text().toStdString();
    tool->setGeometry(120, 140, 320, 360);
    QApplication::processEvents();
    t.Close();
    const tv::TWPickingSettings moved = t.Stored();
    EXPECT_EQ(moved.verticalEvolutionLeft, 120);
    EXPECT_EQ(moved.verticalEvolutionTop, 140);
    EXPECT_EQ(moved.verticalEvolutionWidth, 320);
    EXPECT_EQ(moved.verticalEvolutionHeight, 360);
}

// The filter toolbox opens beside the main window, on its screen: right of
// it when there is room, else left of it, else kept inside the screen.
TEST(MainWindowPanels, TheFilterToolboxOpensBesideTheMainWindow) {
    tv::test::EnsureQtApplication();  // the screen is asked before any window exists
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect main;
    };
    const Case cases[] = {
        {"room on the right", QRect(screen.left(), screen.top() + 20, screen.width() / 2, 300)},
        {"room on the left",
         QRect(screen.right() - screen.width() / 2, screen.top() + 20, screen.width() / 2, 300)},
        {"no room", QRect(screen.left() + 10, screen.top() + 20, screen.width() - 20, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelsWindow t(c.main);
        t.w->setGeometry(c.main);
        QApplication::processEvents();
        t.Item(t.w.get(), "Filter image")->trigger();
        QApplication::processEvents();
        TFiltersToolbox* toolbox = tv::test::Ui(t.w).TBXToolWindowFilters;
        ASSERT_TRUE(toolbox->isVisible());
        const QRect box = toolbox->frameGeometry();
        const QRect main = t.w->frameGeometry();
        EXPECT_TRUE(screen.contains(box))
            << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        if (std::string(c.name) == "room on the right") {
            EXPECT_GE(box.left(), main.right());
        }
        if (std::string(c.name) == "room on the left") {
            EXPECT_LE(box.right(), main.left());
        }
        EXPECT_EQ(box.top(), main.top());
    }
}

// Closed after being dragged past a corner of the screen, the filter
// toolbox opens again whole on the screen, its frame included.
TEST(MainWindowPanels, TheFilterToolboxOpensAgainOnTheScreen) {
    tv::test::EnsureQtApplication();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    PanelsWindow t(QRect(screen.left(), screen.top() + 20, screen.width() / 2, 300));
    t.Item(t.w.get(), "Filter image")->trigger();
    QApplication::processEvents();
    TFiltersToolbox* toolbox = tv::test::Ui(t.w).TBXToolWindowFilters;
    ASSERT_TRUE(toolbox->isVisible());
    const QPoint corners[] = {screen.bottomRight() - QPoint(20, 20), screen.topLeft() - QPoint(50, 50),
                              QPoint(screen.center().x(), screen.bottom() - 5)};
    for (const QPoint& corner : corners) {
        SCOPED_TRACE(std::to_string(corner.x()) + "," + std::to_string(corner.y()));
        toolbox->move(corner);
        QApplication::processEvents();
        toolbox->close();
        QApplication::processEvents();
        t.Item(t.w.get(), "Filter image")->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(toolbox->isVisible());
        const QRect box = toolbox->frameGeometry();
        EXPECT_TRUE(screen.contains(box))
            << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    }
}

// At the window's least size the photograph keeps a useful width beside
// the whole side panel; there and at the default size the measurements
// list's column titles are whole, in 2D and with the 3D "Target" column.
TEST(MainWindowPanels, LeastAndDefaultSizesKeepThePhotographAndTheListTitles) {
    PanelsWindow t;
    t.AddProfiles(3);
    TMeasurementsList* list = tv::test::Ui(t.w).MeasurementsList;
    const QWidget* view = tv::test::Ui(t.w).GraphicEditor32Picture;
    const QWidget* panel = list->parentWidget();
    const int margin =
        2 * list->header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header());
    for (const bool mode3d : {false, true}) {
        if (mode3d) tv::test::Ui(t.w).TBXItem3DMode->trigger();
        QApplication::processEvents();
        for (const QSize size : {QSize(1, 1), QSize(1100, 720)}) {
            SCOPED_TRACE(std::string(mode3d ? "3D " : "2D ") + std::to_string(size.width()));
            t.w->resize(size);
            QApplication::processEvents();
            QApplication::processEvents();
            if (size.width() == 1) {
                EXPECT_LE(t.w->width(), 700);  // the least size, not the default one
                EXPECT_GE(view->width(), 200);
                EXPECT_FALSE(view->visibleRegion().isEmpty());
            }
            EXPECT_GE(panel->width(), panel->minimumSizeHint().width());
            EXPECT_GE(list->width(), list->minimumSizeHint().width());
            ASSERT_TRUE(list->isVisible());
            for (int c = 0; c < list->columnCount(); ++c) {
                const QString title = list->headerItem()->text(c);
                EXPECT_GE(list->header()->sectionSize(c),
                          list->header()->fontMetrics().horizontalAdvance(title) + margin)
                    << title.toStdString();
            }
            const int right = list->header()->sectionViewportPosition(list->columnCount() - 1) +
                              list->header()->sectionSize(list->columnCount() - 1);
            EXPECT_LE(right, list->viewport()->width());
        }
    }
}

// The measurements list takes what the window gains; the tools panel keeps
// the height of its controls, also when the 3D panel shows. The columns are
// at least as wide as their titles and texts.
TEST(MainWindowPanels, TheMeasurementsListGetsTheRoom) {
    PanelsWindow t;
    t.AddProfiles(3);
    QWidget* tools = t.w->findChild<QWidget*>(QStringLiteral("TBXAlignmentPanelTools"));
    TMeasurementsList* list = tv::test::Ui(t.w).MeasurementsList;
    ASSERT_TRUE(list->isVisible());
    const int toolsBefore = tools->height();
    const int listBefore = list->height();
    EXPECT_LE(toolsBefore, tools->sizeHint().height() + 2);

    t.w->resize(1100, 900);
    QApplication::processEvents();
    EXPECT_EQ(tools->height(), toolsBefore);
    EXPECT_GE(list->height(), listBefore + 170);

    tv::test::Ui(t.w).TBXItem3DMode->trigger();
    QApplication::processEvents();
    EXPECT_GE(tools->height(), tools->sizeHint().height());
    EXPECT_LE(tools->height(), tools->sizeHint().height() + 2);
    tv::test::Ui(t.w).TBXItem3DMode->trigger();
    QApplication::processEvents();
    EXPECT_EQ(tools->height(), toolsBefore);

    for (int c = 0; c < list->columnCount(); ++c) {
        EXPECT_GE(list->columnWidth(c), list->header()->sectionSizeHint(c)) << c;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            if (list->isFirstColumnSpanned(i, QModelIndex())) continue;
            EXPECT_GT(list->columnWidth(c), list->fontMetrics().horizontalAdvance(item->text(c)))
                << item->text(c).toStdString();
        }
    }
}

}  // namespace
