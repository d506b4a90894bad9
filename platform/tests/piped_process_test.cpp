#include "platform/piped_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "testsupport/temp_dir.h"

using namespace std::chrono_literals;
using tv::PipedProcess;

namespace {

constexpr std::size_t kBound = 1000;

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
        ASSERT_EQ(child.ReadLine(line, 5s, kBound), PipedProcess::ReadStatus::Line);
        EXPECT_EQ(line, request);
    }
}

TEST(PipedProcess, GivesTheLastLineThenEnded) {
    PipedProcess child = PipedProcess::Start("sh", {"-c", "printf 'one\\ntwo'"});
    ASSERT_TRUE(child);
    std::string line;
    ASSERT_EQ(child.ReadLine(line, 5s, kBound), PipedProcess::ReadStatus::Line);
    EXPECT_EQ(line, "one");
    ASSERT_EQ(child.ReadLine(line, 5s, kBound), PipedProcess::ReadStatus::Line);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(child.ReadLine(line, 5s, kBound), PipedProcess::ReadStatus::Ended);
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
    EXPECT_EQ(child.ReadLine(line, 100ms, kBound), PipedProcess::ReadStatus::TimedOut);
    child.Stop(50ms);
    EXPECT_FALSE(child);
    EXPECT_TRUE(ReapedWithin(pid, 5s));
}

TEST(PipedProcess, AMissingProgramGivesAnEmptyObject) {
    PipedProcess child = PipedProcess::Start("/nonexistent/tervane-helper", {});
    EXPECT_FALSE(child);
    std::string line;
    EXPECT_EQ(child.ReadLine(line, 10ms, kBound), PipedProcess::ReadStatus::Ended);
    EXPECT_FALSE(child.WriteLine("x"));
}

// A line is refused as soon as it passes the bound, without its end being
// waited for: a line of exactly the bound is given, one byte more is not.
TEST(PipedProcess, ALineIsBoundWhileItIsRead) {
    const struct {
        const char* script;
        PipedProcess::ReadStatus status;
    } cases[] = {
        {"head -c 1000 /dev/zero | tr '\\0' x; echo", PipedProcess::ReadStatus::Line},
        {"head -c 1001 /dev/zero | tr '\\0' x; echo", PipedProcess::ReadStatus::TooLong},
        {"head -c 1001 /dev/zero | tr '\\0' x", PipedProcess::ReadStatus::TooLong},
        {"head -c 5000 /dev/zero | tr '\\0' x; exec sleep 30", PipedProcess::ReadStatus::TooLong},
    };
    for (const auto& c : cases) {
        PipedProcess child = PipedProcess::Start("sh", {"-c", c.script});
        ASSERT_TRUE(child);
        std::string line;
        EXPECT_EQ(child.ReadLine(line, 5s, kBound), c.status) << c.script;
        if (c.status == PipedProcess::ReadStatus::Line) {
            EXPECT_EQ(line, std::string(kBound, 'x'));
        }
        child.Stop(10ms);
    }
    // After a good line, the too long one that follows is refused in turn.
    PipedProcess child =
        PipedProcess::Start("sh", {"-c", "echo short; head -c 5000 /dev/zero | tr '\\0' x; echo"});
    std::string line;
    ASSERT_EQ(child.ReadLine(line, 5s, kBound), PipedProcess::ReadStatus::Line);
    EXPECT_EQ(line, "short");
    EXPECT_EQ(child.ReadLine(line, 5s, kBound), PipedProcess::ReadStatus::TooLong);
    EXPECT_EQ(line, "short");
}

// 200 MB without a line end against a bound of 1 MiB: the reader takes about
// the bound and lets go, so the child's writes stop there too (it reports
// how many bytes it wrote when its output is closed).
TEST(PipedProcess, AHugeLineCostsAboutTheBound) {
    tv::test::TempDir dir;
    const std::string report = (dir / "written").string();
    PipedProcess child = PipedProcess::Start(
        "sh", {"-c", "trap '' PIPE; LC_ALL=C exec dd if=/dev/zero bs=65536 count=3052 2>\"$0\"", report});
    ASSERT_TRUE(child);
    std::string line = "before";
    EXPECT_EQ(child.ReadLine(line, 30s, std::size_t{1} << 20), PipedProcess::ReadStatus::TooLong);
    EXPECT_EQ(line, "before");
    child.Stop(5s);
    const std::string text = tv::test::ReadFileBytes(report);
    const std::size_t at = text.find(" bytes");
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t start = text.rfind('\n', at) + 1;  // npos + 1 is the start of the text
    const std::uint64_t written = std::stoull(text.substr(start, at - start));
    // The bound, and what the socket's buffers hold besides.
    EXPECT_LT(written, std::uint64_t{8} << 20) << text;
}
