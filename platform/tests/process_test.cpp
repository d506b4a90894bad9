#include "platform/process.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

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
