// Modal dialogs are never parented to a window that frees itself on close
// (the start-up splash closes on its timer while a question may be open).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "picking/qt/dialogs.h"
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

}  // namespace
}  // namespace tv
