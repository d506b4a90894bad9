// Every command of the main window once, on the bundled sample: each action
// of its menus, toolbars and context menu triggered in turn, the modal
// windows it opens closed as they open, and the window painted after each,
// its view checked against the document's picture. In the sanitizer build a
// command that reads freed memory, or a painting of a picture the view no
// longer owns, ends the run here; in any build a view that paints another
// picture than the document's fails it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "picking/qt/main_window.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/window_test_support.h"
#include "tools/sample/tests/sample_window_support.h"
#include "view/qt/graphic_editor_widget.h"

namespace {

using namespace tv::sample;

// The action's text with the menus it stands in, for the failure report.
std::string Named(const QAction* p_action) {
    std::string name = p_action->text().toStdString();
    if (name.empty()) name = p_action->objectName().toStdString();
    if (name.empty()) name = p_action->toolTip().toStdString();
    return name;
}

// Commands that end the window's session: triggered last.
bool EndsTheSession(const QAction* p_action) {
    const QString text = p_action->text().toLower();
    return text.contains("exit") || text.contains("quit") || text.contains("close");
}

TEST(SampleEveryAction, EachCommandOnceWithTheWindowPaintedAfterIt) {
    tv::test::WindowEnvironment env;
    OpenedSample opened = OpenSmallSample(env);
    TFormTWPicking* main = opened.program->MainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // Questions get their default answer (Cancel, no file); modal windows and
    // menus are closed as soon as they show.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    closer.start();

    std::vector<QAction*> actions;
    for (QAction* a : main->findChildren<QAction*>())
        if (!a->isSeparator() && a->menu() == nullptr) actions.push_back(a);
    std::stable_partition(actions.begin(), actions.end(),
                          [](const QAction* a) { return !EndsTheSession(a); });
    ASSERT_GT(actions.size(), 50u);

    int triggered = 0;
    std::vector<std::string> skipped;
    for (QAction* action : actions) {
        if (!action->isEnabled()) {
            skipped.push_back(Named(action));
            continue;
        }
        SCOPED_TRACE(Named(action));
        action->trigger();
        QApplication::processEvents();
        // Whatever window the command left open is painted too.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) top->grab();
        main->grab();
        // The view shows the document's picture as it is now.
        if (main->isVisible()) {
            EXPECT_TRUE(tv::test::PaintsTheDocumentPicture(*main));
        }
        ++triggered;
    }
    EXPECT_GT(triggered, 40);
    std::cout << triggered << " actions triggered; " << skipped.size() << " skipped, being disabled:";
    for (const std::string& name : skipped) std::cout << " [" << name << "]";
    std::cout << std::endl;
    closer.stop();
    env.prompter.messageAnswers = {tv::ModalResult::No, tv::ModalResult::No};
    main->close();
    QApplication::processEvents();
}

}  // namespace
