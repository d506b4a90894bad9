#include "platform/process.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/piped_process.h"

#include "testsupport/temp_dir.h"

namespace {

// True once the process has been reaped: no /proc entry is left (a zombie keeps one).
bool GoneWithin(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    const std::filesystem::path entry = "/proc/" + std::to_string(pid);
    while (std::chrono::steady_clock::now() < end) {
        if (!std::filesystem::exists(entry)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(SplitCommandLine, SplitsLikeAShell) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"-c 'exit 3'", {"-c", "exit 3"}},
        {"a  b\tc", {"a", "b", "c"}},
        {R"("my file.txt" x)", {"my file.txt", "x"}},
        {R"("say \"hi\"" 'it''s' a\ b)", {R"(say "hi")", "its", "a b"}},
        {"''", {""}},
        {"'unterminated", {"unterminated"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(ChildProcess, WaitReturnsTheExitCodeAndReaps) {
    tv::ChildProcess p = tv::StartProgram("/bin/sh", {"-c", "exit 3"});
    ASSERT_TRUE(p);
    const pid_t pid = p.pid();
    EXPECT_EQ(p.Wait(), 3);
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.ExitCode(), 3);
    errno = 0;
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcess, DroppedProcessesAreReapedWhenTheyEnd) {
    pid_t finished = -1;
    pid_t running = -1;
    {
        tv::ChildProcess quick = tv::StartProgram("true", {});
        ASSERT_TRUE(quick);
        finished = quick.pid();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tv::ChildProcess slow = tv::StartProgram("/bin/sh", {"-c", "sleep 0.3"});
        ASSERT_TRUE(slow);
        running = slow.pid();
        EXPECT_TRUE(slow.Running());
        tv::ChildProcess moved = std::move(slow);  // the moved-from object owns nothing
        EXPECT_FALSE(slow);
    }
    EXPECT_TRUE(GoneWithin(finished, std::chrono::seconds(10)));
    EXPECT_TRUE(GoneWithin(running, std::chrono::seconds(10)));
}

TEST(ChildProcess, MissingProgramGivesAnEmptyObject) {
    tv::ChildProcess p = tv::StartProgram("/nonexistent/program-xyz", {});
    EXPECT_FALSE(p);
    EXPECT_EQ(p.Wait(), -1);
    EXPECT_FALSE(tv::IsRunnableProgram("/nonexistent/program-xyz"));
    tv::test::TempDir dir;
    tv::test::WriteFileBytes(dir / "notes.txt", "text");
    EXPECT_FALSE(tv::IsRunnableProgram((dir / "notes.txt").string()));
    EXPECT_FALSE(tv::IsRunnableProgram(dir.path().string()));
    EXPECT_TRUE(tv::IsRunnableProgram("/bin/sh"));
    EXPECT_TRUE(tv::IsRunnableProgram("sh"));
}

// The program ignores the file size signal for itself, and Qt's network
// code ignores SIGPIPE once the version check has sent its request; the
// programs it starts get both default actions back, so they stop past
// their file size limit, or on a pipe nobody reads, as they would from a
// shell. Without it the write past the limit fails with EFBIG and "head"
// ends with 1, and the shell below outlives the signal it sends itself.
TEST(ChildProcess, ProgramsStartedHereGetTheIgnoredSignalsDefaults) {
    tv::test::TempDir dir;
    const std::string file = (dir / "big").string();
    const struct {
        int signal;
        std::string script;  // ended by the signal under its default action
    } cases[] = {
        // One block of 512 bytes allowed; 4096 written.
        {SIGXFSZ, "ulimit -f 1; exec head -c 4096 /dev/zero > '" + file + "'"},
        {SIGPIPE, "exec sh -c 'kill -s PIPE $$; exit 0'"},
    };
    const auto previousFileSize = std::signal(SIGXFSZ, SIG_DFL);
    tv::IgnoreFileSizeLimitSignal();                          // as the program's start-up does
    const auto previousPipe = std::signal(SIGPIPE, SIG_IGN);  // as Qt's network code does

    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        tv::ChildProcess started = tv::StartProgram("/bin/sh", {"-c", c.script});
        ASSERT_TRUE(started);
        EXPECT_EQ(started.Wait(), 128 + c.signal);

        // The piped helper reports how its own child ended.
        tv::PipedProcess piped = tv::PipedProcess::Start("/bin/sh", {"-c", "(" + c.script + "); echo $?"});
        ASSERT_TRUE(piped);
        std::string line;
        ASSERT_EQ(piped.ReadLine(line, std::chrono::seconds(10), 100), tv::PipedProcess::ReadStatus::Line);
        EXPECT_EQ(line, std::to_string(128 + c.signal));
    }

    std::signal(SIGPIPE, previousPipe);
    std::signal(SIGXFSZ, previousFileSize);
}
