// Modal dialogs are never parented to a window that frees itself on close:
// the start-up splash closes on its timer while a question may be open, and
// a question closed along with it would count as cancelled.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "picking/qt/dialogs.h"
#include "picking/qt/splash_window.h"
#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

TEST(DialogParent, SkipsWindowsThatFreeThemselves) {
    test::EnsureQtApplication();
    QWidget plain;
    plain.show();
    QApplication::setActiveWindow(&plain);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
    EXPECT_EQ(DialogParent(), &plain);

    auto* transient = new QWidget;
    transient->setAttribute(Qt::WA_DeleteOnClose);
    transient->show();
    QApplication::setActiveWindow(transient);
    ASSERT_TRUE(QTest::qWaitForWindowActive(transient));
    EXPECT_EQ(DialogParent(), nullptr);
    transient->close();
}

// A question asked while the splash is the active window: the splash
// closes and frees itself under it, and the user's answer still counts.
TEST(DialogParent, AQuestionAskedOverTheSplashOutlivesIt) {
    test::EnsureQtApplication();
    QPointer<TFormSplashZIDeduri> splash = new TFormSplashZIDeduri;
    splash->ShowSplash();
    QApplication::setActiveWindow(splash);
    ASSERT_TRUE(QTest::qWaitForWindowActive(splash));
    EXPECT_NE(DialogParent(), splash.data());

    bool answered = false;
    // The timers end with the test: none fires during a later one.
    QObject scope;
    QTimer::singleShot(50, &scope, [splash] {
        if (splash) splash->CloseSplash();
    });
    QTimer::singleShot(400, &scope, [&answered, splash] {
        // The splash is gone; the question is still up.
        if (!splash.isNull()) return;
        if (auto* dialog = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget())) {
            QTest::mouseClick(dialog->Buttons().front(), Qt::LeftButton);
            answered = true;
        }
    });
    // Anything still open after that is closed, so a failure cannot hang.
    QTimer::singleShot(3000, &scope, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    MessageRequest question;
    question.text = "Load associated boat and sails file?";
    question.buttons = {MessageButton::Yes, MessageButton::No};
    QtPrompter prompter;
    EXPECT_EQ(prompter.Message(question), ModalResult::Yes);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(splash.isNull());
}

}  // namespace
}  // namespace tv
