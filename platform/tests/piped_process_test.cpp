#include "platform/piped_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace std::chrono_literals;
using tv::PipedProcess;

namespace {

bool ReapedWithin(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    const std::filesystem::path entry = "/proc/" + std::to_string(pid);
    while (std::chrono::steady_clock::now() < end) {
        if (!std::filesystem::exists(entry)) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

}  // namespace

TEST(PipedProcess, AnswersOneLinePerRequest) {
    PipedProcess child = PipedProcess::Start("cat", {});
    ASSERT_TRUE(child);
    std::string line;
    for (const std::string request : {"first", "", "{\"op\": \"x\"}"}) {
        ASSERT_TRUE(child.WriteLine(request));
        ASSERT_EQ(child.ReadLine(line, 5s), PipedProcess::ReadStatus::Line);
        EXPECT_EQ(line, request);
    }
}

TEST(PipedProcess, GivesTheLastLineThenEnded) {
    PipedProcess child = PipedProcess::Start("sh", {"-c", "printf 'one\\ntwo'"});
    ASSERT_TRUE(child);
    std::string line;
    ASSERT_EQ(child.ReadLine(line, 5s), PipedProcess::ReadStatus::Line);
    EXPECT_EQ(line, "one");
    ASSERT_EQ(child.ReadLine(line, 5s), PipedProcess::ReadStatus::Line);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(child.ReadLine(line, 5s), PipedProcess::ReadStatus::Ended);
    // Writing to a child that has gone fails instead of raising SIGPIPE.
    const pid_t pid = child.pid();
    child.Stop();
    EXPECT_FALSE(child.WriteLine("late"));
    EXPECT_TRUE(ReapedWithin(pid, 5s));
}

TEST(PipedProcess, WritingToAChildThatEndedFailsWithoutASignal) {
    PipedProcess child = PipedProcess::Start("sh", {"-c", "exec 0<&- 1>&-; exec sleep 5"});
    ASSERT_TRUE(child);
    // The default action of SIGPIPE would end this test program.
    bool failed = false;
    for (int i = 0; i < 250 && !failed; ++i) {
        failed = !child.WriteLine("request");
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(failed);
    child.Stop(10ms);
}

TEST(PipedProcess, ASilentChildTimesOutAndIsKilledAndReaped) {
    PipedProcess child = PipedProcess::Start("sleep", {"30"});
    ASSERT_TRUE(child);
    const pid_t pid = child.pid();
    std::string line;
    EXPECT_EQ(child.ReadLine(line, 100ms), PipedProcess::ReadStatus::TimedOut);
    child.Stop(50ms);
    EXPECT_FALSE(child);
    EXPECT_TRUE(ReapedWithin(pid, 5s));
}

TEST(PipedProcess, AMissingProgramGivesAnEmptyObject) {
    PipedProcess child = PipedProcess::Start("/nonexistent/tervane-helper", {});
    EXPECT_FALSE(child);
    std::string line;
    EXPECT_EQ(child.ReadLine(line, 10ms), PipedProcess::ReadStatus::Ended);
    EXPECT_FALSE(child.WriteLine("x"));
}
