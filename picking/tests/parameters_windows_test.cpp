// The parameter list editor and the variables window on real widgets.

#include "picking/qt/parameters_windows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

struct ParametersWindows : testing::Test {
    // Widgets need a QApplication before they are built, so each test makes sure one exists first.
    void SetUp() override { test::EnsureQtApplication(); }
};

TEST_F(ParametersWindows, ListEditorMakesNamesOfTheLinesOnOkOnly) {
    std::vector<std::string> names = {"TWS", "TWA", "BS"};
    std::string shownText;
    // The callback runs the dialog: it receives it, edits it and returns its result. The names
    // change only when that result comes from OK.
    const bool changed = EditGlobalParametersList(nullptr, names, [&](QDialog& d) {
        auto& editor = static_cast<TFormZIDeduriParameters&>(d);
        EXPECT_EQ(editor.windowTitle().toStdString(), "Global parameters list");
        EXPECT_EQ(editor.TBXItemOk->text().toStdString(), "    &OK    ");
        EXPECT_EQ(editor.MemoParameters->lineWrapMode(), QPlainTextEdit::NoWrap);
        shownText = editor.MemoParameters->toPlainText().toStdString();
        editor.MemoParameters->setPlainText(QStringLiteral("TWS = 12\n\n  Heel \n=\nBS"));
        editor.show();
        QTest::mouseClick(editor.ToolbarOk->widgetForAction(editor.TBXItemOk), Qt::LeftButton);
        return editor.result();
    });
    EXPECT_EQ(shownText, "TWS\nTWA\nBS");
    EXPECT_TRUE(changed);
    // Blank lines are dropped, each line is trimmed, and each "=" becomes "_": "TWS = 12" gives
    // "TWS _ 12", and a lone "=" gives "_".
    EXPECT_EQ(names, (std::vector<std::string>{"TWS _ 12", "Heel", "_", "BS"}));

    // Closed by its border: nothing changes.
    const bool cancelled = EditGlobalParametersList(nullptr, names, [](QDialog& d) {
        static_cast<TFormZIDeduriParameters&>(d).MemoParameters->setPlainText(QStringLiteral("X"));
        d.show();
        d.close();
        return d.result();
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(names.size(), 4u);
}

TEST_F(ParametersWindows, VariablesWindowListsAndDeletesTheSelectedName) {
    QMainWindow main;
    main.setGeometry(100, 100, 600, 400);
    main.show();
    std::vector<std::string> names = {"Camber25", "Draft25", "Twist25"};
    TManageVariablesWindow window(names, &main);
    EXPECT_FALSE(window.isVisible());
    // ShowWindow makes the window float at (50, 50) from the main window's corner and clears the
    // reset flag.
    window.ShowWindow();
    EXPECT_EQ(window.windowTitle().toStdString(), "Manage variables");
    EXPECT_TRUE(window.isFloating());
    EXPECT_FALSE(window.f_resetPositionToolWindowManageVariable);
    EXPECT_EQ(window.pos(), main.mapToGlobal(QPoint(50, 50)));
    ASSERT_EQ(window.ListBoxVariables->count(), 3);

    // No selection: nothing deleted.
    QTest::mouseClick(window.ButtonDeleteVariable, Qt::LeftButton);
    EXPECT_EQ(names.size(), 3u);

    // The second name is selected, so Draft25 leaves both the caller's vector and the list.
    window.ListBoxVariables->setCurrentRow(1);
    QTest::mouseClick(window.ButtonDeleteVariable, Qt::LeftButton);
    EXPECT_EQ(names, (std::vector<std::string>{"Camber25", "Twist25"}));
    EXPECT_EQ(window.ListBoxVariables->count(), 2);

    // A double click deletes too.
    QListWidgetItem* item = window.ListBoxVariables->item(0);
    window.ListBoxVariables->setCurrentItem(item);
    // The signal is emitted directly rather than through a real double click.
    emit window.ListBoxVariables->itemDoubleClicked(item);
    EXPECT_EQ(names, std::vector<std::string>{"Twist25"});

    names.push_back("Entry50");
    // On update the window reads the caller's vector again, so the name pushed from outside brings
    // the list back to two rows.
    QTest::mouseClick(window.ButtonUpdateVariable, Qt::LeftButton);
    EXPECT_EQ(window.ListBoxVariables->count(), 2);
}

}  // namespace
}  // namespace tv
