// The hidden shell window: the version check against a loopback HTTP
// server, the updater hand-over, the online page, the splash timing and
// the About rule.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "picking/qt/main_window.h"
#include "picking/qt/online_window.h"
#include "picking/qt/program_main.h"
#include "picking/qt/shell_window.h"
#include "picking/qt/splash_window.h"
#include "picking/tests/main_window_access.h"
#include "picking/tests/version_servers.h"
#include "picking/tests/window_test_support.h"

namespace tv {
namespace {

using Kind = test::VersionServer::Kind;

// Polls VersionAnswered while events keep running, for up to 10 s, and returns false on timeout.
// Callers ASSERT on the result, so a check that never ends fails the test instead of letting it
// read a half-finished state.
bool WaitForAnswer(TFormTervaneVision* shell) {
    return QTest::qWaitFor([shell] { return shell->VersionAnswered(); }, 10000);
}

// The deadline of the checks below: short, so that the tests outlive it.
constexpr std::chrono::milliseconds kShortDeadline{500};

// Waits for the check's end, then keeps the event loop running for twice
// its deadline: nothing the check set going may run on what it let go.
bool WaitForAnswerAndOutliveIt(TFormTervaneVision* shell) {
    if (!WaitForAnswer(shell)) return false;
    // Runs events for 1000 ms (2 × 500). Any timer or network callback left behind by the check
    // fires inside the test, while the objects it may touch are still owned by the test.
    QTest::qWait(static_cast<int>(2 * kShortDeadline.count()));
    return true;
}

// Each case gets its own environment, loopback server and program. The first title carries the
// program's own date, as the splash shows it, so it announces nothing. A later date shows the item
// and stores that date. A title without a date is still recognised (the shell title gains its dot)
// but stores nothing.
TEST(VersionCheckWindow, TitlesOfTheVersionPageDecideTheNewVersionItem) {
    const struct {
        const char* title;
        bool itemShown;
        const char* stored;
    } cases[] = {
        {"Tervane-Vision Online 13 / March / 2025", false, ""},
        {"Tervane-Vision Online 01 / May / 2026", true, "01 / May / 2026"},
        {"Tervane-Vision Online", false, ""},
    };
    for (const auto& c : cases) {
        test::WindowEnvironment env;
        test::VersionServer server(Kind::Page, test::VersionServer::TitlePage(c.title));
        env.SetSiteAddress(server.Address());
        TervaneVisionProgram program(env.Services(), {});
        // This is set right after construction. It still comes before the request, which waits for
        // the main window's first paint.
        program.Shell()->SetVersionDeadline(kShortDeadline);
        ASSERT_TRUE(WaitForAnswerAndOutliveIt(program.Shell())) << c.title;
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const std::string& line = requests[0];
        // rfind(prefix, 0) == 0 is a prefix test: the request line must start with the script path
        // and its alea parameter.
        EXPECT_EQ(line.rfind("GET /ZIDeduriLatestVersion.php?alea=", 0), 0u) << line;
        // 5 is the length of "alea=", so this points at the first character of the alea value.
        const std::size_t alea = line.find("alea=") + 5;
        // "&Infos=" must start exactly 9 characters after that, so the alea value is 9 characters
        // long, as in "alea=123456789&Infos=".
        EXPECT_EQ(line.find("&Infos=", alea), alea + 9) << line;
        // The trailing dot appears for all three titles, including the undated one, because any
        // recognised title adds it.
        EXPECT_EQ(program.Shell()->windowTitle().toStdString(), "Tervane-Vision.") << c.title;
        EXPECT_EQ(test::Ui(program.MainWindow()).TBXItemNewVersionAvailable->isVisible(), c.itemShown)
            << c.title;
        EXPECT_EQ(program.Shell()->f_dateLatestVersion, c.stored) << c.title;
        EXPECT_TRUE(env.prompter.messages.empty());
        // Closing the main window ends the case before the server and environment go out of scope
        // at the end of the loop body.
        program.MainWindow()->close();
    }
}

// Watches the first paint of a window and notes whether the version
// request had been sent by then.
class FirstPaintWatch : public QObject {
public:
    // The filter sits on the application, not the window, so it also sees paint events of the
    // window's child widgets.
    FirstPaintWatch(QWidget* window, TFormTervaneVision* shell) : window_(window), shell_(shell) {
        qApp->installEventFilter(this);
    }
    // Removing the filter here keeps the application from calling into a destroyed watch.
    ~FirstPaintWatch() override { qApp->removeEventFilter(this); }
    std::optional<bool> sentAtFirstPaint;

protected:
    // Only the first paint counts: once sentAtFirstPaint holds a value, later paints are ignored.
    // A child's paint counts as the window's, because its window() is compared. Returning false
    // lets every event through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!sentAtFirstPaint && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            sentAtFirstPaint = shell_->VersionRequestSent();
        return false;
    }

private:
    QWidget* window_;
    TFormTervaneVision* shell_;
};

// The request waits for the main window's first picture, or for its latest
// start when the window is not painted (hidden at once here).
TEST(VersionCheckWindow, RequestLeavesAfterTheMainWindowsFirstPaint) {
    // Runs twice: once shown normally, once hidden at once, so that no paint ever happens.
    for (const bool hidden : {false, true}) {
        test::WindowEnvironment env;
        test::VersionServer server(Kind::Page,
                                   test::VersionServer::TitlePage("Tervane-Vision Online 13 / March / 2025"));
        env.SetSiteAddress(server.Address());
        TervaneVisionProgram program(env.Services(), {});
        FirstPaintWatch watch(program.MainWindow(), program.Shell());
        if (hidden) program.MainWindow()->hide();
        // Right after construction nothing has been sent in either case, even for the visible
        // window.
        EXPECT_FALSE(program.Shell()->VersionRequestSent()) << hidden;
        if (hidden) {
            // Well before its latest start, a window never painted has not
            // sent it yet.
            QTest::qWait(1000);
            // After a full second of events the hidden window still has not sent the request, so
            // its latest start lies beyond that second.
            EXPECT_FALSE(program.Shell()->VersionRequestSent());
        }
        ASSERT_TRUE(WaitForAnswer(program.Shell())) << hidden;
        EXPECT_EQ(server.Requests().size(), 1u) << hidden;
        if (hidden) {
            // A window hidden before any paint never triggers the watch.
            EXPECT_FALSE(watch.sentAtFirstPaint.has_value());
        } else {
            ASSERT_TRUE(watch.sentAtFirstPaint.has_value());
            // At the first paint the request had not left yet: it is sent after that paint, not
            // before or during it.
            EXPECT_FALSE(*watch.sentAtFirstPaint);
        }
        program.MainWindow()->close();
    }
}

TEST(VersionCheckWindow, NoServerSaysNothing) {
    test::WindowEnvironment env;  // the site address points at a closed loopback port
    TervaneVisionProgram program(env.Services(), {});
    program.Shell()->SetVersionDeadline(kShortDeadline);
    // A refused connection ends the check well within the deadline.
    ASSERT_TRUE(WaitForAnswerAndOutliveIt(program.Shell()));
    // No dot: nothing was recognised.
    EXPECT_EQ(program.Shell()->windowTitle().toStdString(), "Tervane-Vision");
    EXPECT_FALSE(test::Ui(program.MainWindow()).TBXItemNewVersionAvailable->isVisible());
    EXPECT_TRUE(env.prompter.messages.empty());
    program.MainWindow()->close();
}

// Past 1 MiB the answer is given up, and the whole check ends at its
// deadline: the program hangs up early, announces nothing and says nothing.
TEST(VersionCheckWindow, HostileAnswersEndTheCheckSilently) {
    // Each kind of misbehaving server gets a fresh program. SCOPED_TRACE tags every failure with
    // the kind's number.
    for (const Kind kind : {Kind::Huge, Kind::Chunked, Kind::Redirect, Kind::Trickle, Kind::Silent}) {
        SCOPED_TRACE(static_cast<int>(kind));
        test::WindowEnvironment env;
        test::VersionServer server(kind);
        env.SetSiteAddress(server.Address());
        TervaneVisionProgram program(env.Services(), {});
        program.Shell()->SetVersionDeadline(kShortDeadline);
        ASSERT_TRUE(WaitForAnswerAndOutliveIt(program.Shell()));
        // The server must see the connection closed from the client side.
        EXPECT_TRUE(QTest::qWaitFor([&server] { return server.HungUp(); }, 10000));
        // 32 << 20 is 32 MiB. The client must have stopped reading long before the server could
        // push that much.
        EXPECT_LT(server.Sent(), std::int64_t{32} << 20);
        EXPECT_EQ(program.Shell()->windowTitle().toStdString(), "Tervane-Vision");
        EXPECT_FALSE(test::Ui(program.MainWindow()).TBXItemNewVersionAvailable->isVisible());
        EXPECT_TRUE(env.prompter.messages.empty());
        program.MainWindow()->close();
    }
    // A title past 1,000 characters is no version title: nothing is kept.
    test::WindowEnvironment env;
    // This title is 22 + 2000 = 2022 characters, past the 1,000 limit. No short deadline is set
    // here; a page answer ends the check without one.
    test::VersionServer server(
        Kind::Page, test::VersionServer::TitlePage("Tervane-Vision Online " + std::string(2000, '7')));
    env.SetSiteAddress(server.Address());
    TervaneVisionProgram program(env.Services(), {});
    ASSERT_TRUE(WaitForAnswer(program.Shell()));
    EXPECT_EQ(program.Shell()->windowTitle().toStdString(), "Tervane-Vision");
    EXPECT_FALSE(test::Ui(program.MainWindow()).TBXItemNewVersionAvailable->isVisible());
    EXPECT_EQ(program.Shell()->f_dateLatestVersion, "");
    program.MainWindow()->close();
}

// Title changes are fed in directly, without a server. Two recognised titles give two dots;
// "Something else" adds none and leaves the stored date alone. The stored date is the last
// recognised one.
TEST(VersionCheckWindow, EachRecognisedTitleAddsADot) {
    test::WindowEnvironment env;
    TervaneVisionProgram program(env.Services(), {});
    program.Shell()->WebBrowserVersionTitleChange("Tervane-Vision Online 13 / March / 2025");
    program.Shell()->WebBrowserVersionTitleChange("Something else");
    program.Shell()->WebBrowserVersionTitleChange("Tervane-Vision Online 02 / June / 2026");
    EXPECT_EQ(program.Shell()->windowTitle().toStdString(), "Tervane-Vision..");
    EXPECT_EQ(program.Shell()->f_dateLatestVersion, "02 / June / 2026");
    program.MainWindow()->close();
}

TEST(VersionCheckWindow, HtmlTitleIsFoundAndDecoded) {
    // The tag is found in any letter case and with attributes, and &amp; is decoded.
    EXPECT_EQ(HtmlPageTitle("<HTML><Title lang=en>A &amp; B</TITLE>"), "A & B");
    EXPECT_EQ(HtmlPageTitle("<html><body>no title</body></html>"), "");
    // An opening tag without a closing tag gives an empty title.
    EXPECT_EQ(HtmlPageTitle("<title>unclosed"), "");
    // A title far longer than any version title is given as it stands, not
    // decoded (decoding a mebibyte of markup would hold the program up).
    const std::string tags = [] {
        std::string text;
        // Each piece is 15 characters, so the title is 20000 × 15 = 300,000 characters, far past
        // any version title. It must come back with its tags and &amp; untouched.
        for (int i = 0; i < 20000; ++i) text += "<b>a</b> &amp; ";
        return text;
    }();
    EXPECT_EQ(HtmlPageTitle("<title>" + tags + "</title>"), tags);
}

// Each test starts with a program that already knows a newer version, and an empty updater folder
// under Documents.
struct NewVersion : testing::Test {
    test::WindowEnvironment env;
    std::unique_ptr<TervaneVisionProgram> program;
    std::filesystem::path updaterFolder;

    void SetUp() override {
        program = std::make_unique<TervaneVisionProgram>(env.Services(), QStringList{});
        program->Shell()->f_programPath = (env.temp.path() / "program" / "tervane-vision").string();
        // A later date than the program's own makes the new-version item act.
        program->Shell()->WebBrowserVersionTitleChange("Tervane-Vision Online 01 / May / 2026");
        updaterFolder = env.Documents() / "QuendalUpdate";
        // Removes any leftover from an earlier run, so the folder holds only what the test writes.
        std::filesystem::remove_all(updaterFolder);
        std::filesystem::create_directories(updaterFolder);
    }
    void TearDown() override {
        // The main window is closed before the program is destroyed, and the folder goes last.
        program->MainWindow()->close();
        program.reset();
        std::filesystem::remove_all(updaterFolder);
    }
    void Click() { test::Ui(program->MainWindow()).TBXItemNewVersionAvailable->trigger(); }
};

TEST_F(NewVersion, FakeUpdaterGetsTheSixLinesAndIsStarted) {
    test::WriteFileBytes(updaterFolder / "Updater", "#!/bin/sh\nexit 0\n");
    Click();
    ASSERT_EQ(env.desktop.started.size(), 1u);
    EXPECT_EQ(env.desktop.started[0], updaterFolder / "Updater");
    // The six lines are: 0, program name, program folder with "/", download address, own date,
    // latest date.
    EXPECT_EQ(test::ReadFileBytes(updaterFolder / "data.dat"),
              "0\ntervane-vision\n" + (env.temp.path() / "program").string() +
                  "/\nhttps://www.quendal.com/download/SetupTervaneVision.exe\n13 / March / 2025\n01 / May / "
                  "2026\n");
    EXPECT_TRUE(env.prompter.messages.empty());
}

TEST_F(NewVersion, UpdaterThatCannotStartIsReported) {
    test::WriteFileBytes(updaterFolder / "Updater", "not a program");
    // The fake desktop is told to fail the start, so the click must report it through the
    // prompter.
    env.desktop.startSucceeds = false;
    Click();
    ASSERT_EQ(env.prompter.messages.size(), 1u);
    EXPECT_EQ(env.prompter.messages[0].text,
              "The updater could not be started: " + (updaterFolder / "Updater").string());
}

// With no Updater file, the click falls back to the online page.
TEST_F(NewVersion, WithoutUpdaterTheOnlinePageOpensUnlessOffline) {
    env.desktop.connected = false;
    Click();
    // Offline, nothing is opened and no message is shown.
    EXPECT_TRUE(env.desktop.opened.empty());
    env.desktop.connected = true;
    Click();
    ASSERT_EQ(env.desktop.opened.size(), 1u);
    EXPECT_EQ(env.desktop.opened[0].rfind("http://127.0.0.1:9/TervaneVisionOnline.php?alea=", 0), 0u);
    // The address ends exactly 9 characters after the prefix, the same alea length as the version
    // request.
    EXPECT_EQ(env.desktop.opened[0].size(),
              std::string("http://127.0.0.1:9/TervaneVisionOnline.php?alea=").size() + 9);
    // The online window carries the same dot as the shell after the one recognised title.
    EXPECT_EQ(program->Online()->windowTitle().toStdString(), "Tervane-Vision.");
    EXPECT_TRUE(env.desktop.started.empty());
}

TEST(WebItem, OpensTheAddressWithHttpInFront) {
    test::WindowEnvironment env;
    TervaneVisionProgram program(env.Services(), {});
    test::Ui(program.MainWindow()).TBXItemWeb->trigger();
    ASSERT_EQ(env.desktop.opened.size(), 1u);
    EXPECT_EQ(env.desktop.opened[0], "http://www.quendal.com");
    program.MainWindow()->close();
}

TEST(Splash, ClosesAfterTwoSecondsAndAboutWaitsForIt) {
    test::WindowEnvironment env;
    QElapsedTimer sinceStart;
    // The clock starts before construction, so the elapsed time covers the whole life of the
    // splash.
    sinceStart.start();
    TervaneVisionProgram program(env.Services(), {});
    TFormTervaneVision* shell = program.Shell();
    TFormSplashZIDeduri* splash = shell->f_FormSplash;
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(400, 134));
    EXPECT_EQ(splash->LabelVersion->text().toStdString(), "Tervane-Vision v1.3");
    EXPECT_EQ(splash->LabelDate->text().toStdString(), "13 / March / 2025");
    EXPECT_TRUE(splash->TimerClose->isActive());
    EXPECT_EQ(splash->TimerClose->interval(), 2000);

    // About while the splash shows does nothing.
    test::Ui(program.MainWindow()).TBXItemAbout->trigger();
    // The same splash is still held and no modal box opened: About is ignored while the splash
    // exists.
    EXPECT_EQ(shell->f_FormSplash, splash);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Freed by its timer, not before two seconds have passed.
    EXPECT_TRUE(QTest::qWaitFor([shell] { return shell->f_FormSplash == nullptr; }, 10000));
    // At least 2000 ms have passed since before the program was made.
    EXPECT_GE(sinceStart.elapsed(), 2000);

    test::Ui(program.MainWindow()).TBXItemAbout->trigger();
    QWidget* about = QApplication::activeModalWidget();
    ASSERT_NE(about, nullptr);
    // 2300 ms is past the splash's 2000 ms; the About box is still visible, so it does not close
    // on a timer.
    QTest::qWait(2300);  // the About box has no timer
    EXPECT_TRUE(about->isVisible());
    // The QPointer turns null when the box is deleted, which shows that a click closes and frees
    // it.
    QPointer<QWidget> guard(about);
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor([&guard] { return guard.isNull(); }, 2000));
    program.MainWindow()->close();
}

TEST(Splash, ClickHidesItAndClosingTheMainWindowFreesIt) {
    test::WindowEnvironment env;
    TervaneVisionProgram program(env.Services(), {});
    TFormTervaneVision* shell = program.Shell();
    TFormSplashZIDeduri* splash = shell->f_FormSplash;
    ASSERT_NE(splash, nullptr);
    // A click hides the splash but keeps it held.
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(shell->f_FormSplash, splash);  // the timer still frees it later
    // Closing the main window frees the splash at once, without waiting for its timer.
    program.MainWindow()->close();           // within the two seconds
    EXPECT_EQ(shell->f_FormSplash, nullptr);
}

TEST(OnlineWindow, DefaultPlacementThenTheStoredOne) {
    test::WindowEnvironment env;
    {
        TervaneVisionProgram program(env.Services(), {});
        // A first run gets the default placement. The geometry set here is saved when the main
        // window closes.
        EXPECT_EQ(program.Online()->geometry(), QRect(300, 200, 420, 185));
        program.Online()->setGeometry(150, 160, 500, 300);
        program.MainWindow()->close();
    }
    env.Restart();
    TervaneVisionProgram program(env.Services(), {});
    // After env.Restart, a new program takes the geometry the first run left.
    EXPECT_EQ(program.Online()->geometry(), QRect(150, 160, 500, 300));
    program.MainWindow()->close();
}

}  // namespace
}  // namespace tv
