// The version page fetch module: a page arrives whole, and a fetch given up
// says nothing.

#include "picking/qt/version_fetch.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <optional>

#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

// Answers each request with `page` after `delayMs`.
class PageServer {
public:
    PageServer(QByteArray page, int delayMs) : page_(std::move(page)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this, delayMs] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, delayMs] {
                    socket->readAll();
                    QTimer::singleShot(delayMs, socket, [this, socket] {
                        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                                      QByteArray::number(page_.size()) + "\r\n\r\n" + page_);
                        socket->disconnectFromHost();
                    });
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/v"; }
    int connections = 0;

private:
    QTcpServer server_;
    QByteArray page_;
};

struct Outcome {
    bool answered = false;
    std::string page;
};

TEST(VersionFetch, PageArrivesWholeAndTooLargeOneIsGivenUp) {
    test::EnsureQtApplication();
    const QByteArray page = "<html><title>Tervane-Vision Online 01 / May / 2026</title></html>";
    for (const std::int64_t bound : {std::int64_t{1} << 20, std::int64_t{16}}) {
        PageServer server(page, 0);
        std::optional<Outcome> outcome;
        // The module's own entry, as the program looks it up.
        std::unique_ptr<VersionFetch> fetch(tv_version_fetch_start(
            {server.Address(), std::chrono::seconds(10), bound}, [&outcome](bool answered, std::string text) {
                outcome = Outcome{answered, std::move(text)};
            }));
        ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 10000)) << bound;
        EXPECT_EQ(outcome->answered, bound > page.size()) << bound;
        EXPECT_EQ(outcome->page, bound > page.size() ? page.toStdString() : "") << bound;
    }
}

TEST(VersionFetch, FetchDeletedBeforeTheAnswerSaysNothing) {
    test::EnsureQtApplication();
    PageServer server("<html><title>late</title></html>", 300);
    bool called = false;
    auto fetch = StartVersionFetch({server.Address(), std::chrono::seconds(10), std::int64_t{1} << 20},
                                   [&called](bool, std::string) { called = true; });
    ASSERT_TRUE(QTest::qWaitFor([&server] { return server.connections > 0; }, 10000));
    fetch.reset();
    QTest::qWait(600);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tv
