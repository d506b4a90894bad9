// The version page fetch module: a page arrives whole, a fetch given up
// says nothing, every answer ends within its bounds, and nothing the fetch
// set going runs once it has ended.

#include "picking/qt/version_fetch.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <initializer_list>
#include <optional>

#include "picking/tests/version_servers.h"
#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

using Kind = test::VersionServer::Kind;

struct Outcome {
    int calls = 0;
    bool answered = false;
    std::string page;
    qint64 atMs = 0;
};

// Starts a fetch through the module's own entry, as the program looks it up.
std::unique_ptr<VersionFetch> Start(const std::string& address, std::chrono::milliseconds deadline,
                                    std::int64_t bound, Outcome& outcome, const QElapsedTimer& clock) {
    return std::unique_ptr<VersionFetch>(tv_version_fetch_start(
        {address, deadline, bound}, [&outcome, &clock](bool answered, std::string text) {
            ++outcome.calls;
            outcome.answered = answered;
            outcome.page = std::move(text);
            outcome.atMs = clock.elapsed();
        }));
}

TEST(VersionFetch, PageArrivesWholeAndTooLargeOneIsGivenUp) {
    test::EnsureQtApplication();
    const std::string page = "<html><title>Tervane-Vision Online 01 / May / 2026</title></html>";
    for (const std::int64_t bound : {std::int64_t{1} << 20, std::int64_t{16}}) {
        test::VersionServer server(Kind::Page, page);
        Outcome outcome;
        QElapsedTimer clock;
        clock.start();
        auto fetch = Start(server.Address(), std::chrono::seconds(10), bound, outcome, clock);
        ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.calls > 0; }, 10000)) << bound;
        const bool whole = bound > static_cast<std::int64_t>(page.size());
        EXPECT_EQ(outcome.answered, whole) << bound;
        EXPECT_EQ(outcome.page, whole ? page : "") << bound;
    }
}

TEST(VersionFetch, FetchDeletedBeforeTheAnswerSaysNothing) {
    test::EnsureQtApplication();
    test::VersionServer server(Kind::Silent);
    bool called = false;
    auto fetch = StartVersionFetch({server.Address(), std::chrono::seconds(10), std::int64_t{1} << 20},
                                   [&called](bool, std::string) { called = true; });
    ASSERT_TRUE(QTest::qWaitFor([&server] { return server.Connections() > 0; }, 10000));
    fetch.reset();
    EXPECT_TRUE(QTest::qWaitFor([&server] { return server.HungUp(); }, 10000));
    QTest::qWait(300);
    EXPECT_FALSE(called);
}

// Every way a check can end, each with a short deadline, and the event loop
// kept running for twice the deadline after the end: `done` is called once,
// the answer stays within its bound, and nothing the fetch scheduled (its
// deadline above all) touches the reply it has let go. The sanitizer build
// reports a use after free here.
TEST(VersionFetch, NothingRunsAfterTheCheckEnds) {
    test::EnsureQtApplication();
    constexpr std::chrono::milliseconds kDeadline{400};
    const std::string page = "<html><title>Tervane-Vision Online 01 / May / 2026</title></html>";
    const struct {
        const char* name;
        std::optional<Kind> kind;  // none: nobody listens, the connection is refused
        bool answered;
    } cases[] = {
        {"page", Kind::Page, true},        {"refused", std::nullopt, false},
        {"silent", Kind::Silent, false},   {"huge", Kind::Huge, false},
        {"chunked", Kind::Chunked, false}, {"redirect", Kind::Redirect, false},
        {"trickle", Kind::Trickle, false}, {"refused gzip", Kind::BadGzip, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<test::VersionServer> server;
        std::string address = "http://127.0.0.1:9/";
        if (c.kind) address = server.emplace(*c.kind, page).Address();
        Outcome outcome;
        QElapsedTimer clock;
        clock.start();
        auto fetch = Start(address, kDeadline, std::int64_t{1} << 20, outcome, clock);
        ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.calls > 0; }, 10000));
        // Within the deadline, with a little room for a loaded machine.
        EXPECT_LT(outcome.atMs, kDeadline.count() + 1500);
        QTest::qWait(static_cast<int>(2 * kDeadline.count()));
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.answered, c.answered);
        EXPECT_EQ(outcome.page, c.answered ? page : "");
        if (server) {
            if (c.kind != Kind::Page) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return server->HungUp(); }, 5000));
            }
            EXPECT_LT(server->Sent(), std::int64_t{32} << 20);
        }
        // Deleting a finished fetch leaves nothing behind either.
        fetch.reset();
        QTest::qWait(static_cast<int>(kDeadline.count()));
    }
}

// A compressed answer, sent though the page is asked for uncompressed, ends
// the check as soon as it has come, as any failed answer does, not when the
// deadline comes.
TEST(VersionFetch, RefusedCompressedAnswerEndsTheCheckAtOnce) {
    test::EnsureQtApplication();
    test::VersionServer server(Kind::BadGzip);
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    auto fetch = Start(server.Address(), std::chrono::seconds(30), std::int64_t{1} << 20, outcome, clock);
    ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.calls > 0; }, 5000));
    EXPECT_FALSE(outcome.answered);
    EXPECT_EQ(outcome.page, "");
    QTest::qWait(300);
    EXPECT_EQ(outcome.calls, 1);
}

// An answer that stops before the length it announced, the connection
// closed or reset, is a failed check, though the part that came holds a
// whole title. Qt ends such a reply without an error only now and then
// (about one time in ten or more, after sending the request again), so each
// server is tried many times. A page compressed though it was asked for
// uncompressed is no answer either, though it came whole.
TEST(VersionFetch, AnswerCutShortIsNoAnswer) {
    test::EnsureQtApplication();
    const std::string page = "<title>Tervane-Vision Online 01 / May / 2026</title>";
    const struct {
        Kind kind;
        int tries;
        bool answered;
    } cases[] = {{Kind::CutShort, 40, false}, {Kind::CutShortReset, 40, false}, {Kind::Deflated, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        int answered = 0;
        for (int i = 0; i < c.tries; ++i) {
            test::VersionServer server(c.kind, page);
            Outcome outcome;
            QElapsedTimer clock;
            clock.start();
            auto fetch =
                Start(server.Address(), std::chrono::seconds(10), std::int64_t{1} << 20, outcome, clock);
            ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.calls > 0; }, 10000));
            if (outcome.answered) ++answered;
            if (c.answered) {
                EXPECT_EQ(outcome.page, page);
            }
        }
        EXPECT_EQ(answered, c.answered ? c.tries : 0);
    }
}

// A page of about 20,000 letters that compress poorly, so that half of the
// page compressed holds its title.
std::string LongPage() {
    std::string page = "<html><head><title>Tervane-Vision Online 01 / May / 2026</title></head><body>";
    std::uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        page += static_cast<char>('a' + (state >> 16) % 26);
    }
    page += "</body></html>";
    return page;
}

// How many of `tries` fetches from a fresh server of the kind took its
// answer; one taken is the page whole.
int TimesAnswered(Kind kind, const std::string& page, int tries) {
    int answered = 0;
    for (int i = 0; i < tries; ++i) {
        test::VersionServer server(kind, page);
        Outcome outcome;
        QElapsedTimer clock;
        clock.start();
        auto fetch = Start(server.Address(), std::chrono::seconds(10), std::int64_t{1} << 20, outcome, clock);
        EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.calls > 0; }, 10000));
        if (outcome.answered) ++answered;
        // A long page: told as its size when it differs.
        EXPECT_EQ(outcome.page.size(), outcome.answered ? page.size() : 0);
        EXPECT_TRUE(!outcome.answered || outcome.page == page);
    }
    return answered;
}

// A server of the kind whose long page is taken in each of `tries` fetches
// (`answered`), or in none.
struct AnswerCase {
    Kind kind;
    int tries;
    bool answered;
};

void ExpectTakenEachTimeOrNever(std::initializer_list<AnswerCase> cases) {
    const std::string page = LongPage();
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(TimesAnswered(c.kind, page, c.tries), c.answered ? c.tries : 0);
    }
}

// An answer whose length does not tell that it is cut short: one a server
// compresses (Qt decompresses it and drops the length), or one in chunks,
// closed before the end with a whole title in the part that came. Qt reports
// such a cut now and then only, so each server is tried many times. A page
// in chunks that came whole is taken.
TEST(VersionFetch, AnswerWithoutALengthIsTakenOnlyWhole) {
    test::EnsureQtApplication();
    ExpectTakenEachTimeOrNever(
        {{Kind::GzipCutShort, 20, false}, {Kind::ChunkedCutShort, 20, false}, {Kind::ChunkedWhole, 5, true}});
}

// An answer in chunks is judged by its chunks, whatever length its header
// also announces: cut short, the part that came longer than that length and
// holding a whole title, it is never taken, whether the connection closed
// before the last chunk (Qt ends such a reply without an error now and then
// only, so it is tried many times) or the last chunk came after half the
// page; whole, far short of that length (above the fetch's bound on what
// it keeps), it is taken. An answer with a length is whole only when
// exactly that many bytes came: one announcing a negative length that
// sends the page all the same is not taken.
TEST(VersionFetch, AnswerIsJudgedByItsChunksOrExactlyByItsLength) {
    test::EnsureQtApplication();
    ExpectTakenEachTimeOrNever({{Kind::ChunkedWithLengthCutShort, 30, false},
                                {Kind::ChunkedWithLengthEndedEarly, 5, false},
                                {Kind::ChunkedWithLengthWhole, 5, true},
                                {Kind::LongerThanItsLength, 5, false}});
}

// Redirects are followed as a browser's safe default follows them, each
// within the one deadline and bound.
TEST(VersionFetch, RedirectsAreFollowedOnlyToTheWeb) {
    test::EnsureQtApplication();
    const std::string page = "<html><title>Tervane-Vision Online 01 / May / 2026</title></html>";
    const struct {
        Kind kind;
        bool answered;
    } cases[] = {{Kind::RedirectToPage, true}, {Kind::RedirectToFile, false}, {Kind::RedirectLoop, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        test::VersionServer server(c.kind, page);
        Outcome outcome;
        QElapsedTimer clock;
        clock.start();
        auto fetch = Start(server.Address(), std::chrono::seconds(5), std::int64_t{1} << 20, outcome, clock);
        ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.calls > 0; }, 10000));
        EXPECT_EQ(outcome.answered, c.answered);
        EXPECT_EQ(outcome.page, c.answered ? page : "");
    }
}

}  // namespace
}  // namespace tv
