/*
 * Checks executer_shell, which starts a program with an argument string and returns a
 * tv::ChildProcess. It either waits, calling the message pump until the child ends or the
 * application closes, or returns at once. Each test resets the pump to empty afterwards so that it
 * cannot reach later tests.
 */
#include "foundation/shell_execute.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>

#include "foundation/message_pump.h"
#include "testsupport/temp_dir.h"

TEST(ExecuterShell, WaitingRunsThePumpAndLeavesNoZombie) {
    int pumped = 0;
    // The first callable runs while waiting, and counting its calls shows the wait pumped.
    tv::SetMessagePump({[&] { ++pumped; }, {}});
    tv::ChildProcess p = executer_shell("/bin/sh", "-c 'sleep 0.1; exit 3'", true, 1);
    tv::SetMessagePump({});
    ASSERT_TRUE(p);
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.ExitCode(), 3);
    EXPECT_GT(pumped, 0);
    errno = 0;
    EXPECT_EQ(::waitpid(p.pid(), nullptr, WNOHANG), -1);  // already reaped
    EXPECT_EQ(errno, ECHILD);
}

TEST(ExecuterShell, WithoutWaitingTheProcessIsReturnedRunning) {
    tv::test::TempDir dir;
    const std::string marker = (dir / "done").string();
    // sh -c passes the first word after the script as $0, so the marker path arrives there.
    tv::ChildProcess p = executer_shell("sh", "-c 'sleep 0.05; echo ok > \"$0\"' " + marker, false, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p.Wait(), 0);
    EXPECT_EQ(tv::test::ReadFileBytes(marker), "ok\n");
}

TEST(ExecuterShell, StopsWaitingWhenTheApplicationCloses) {
    // A second callable returning true reports the application as closing and ends the wait early.
    tv::SetMessagePump({{}, [] { return true; }});
    tv::ChildProcess p = executer_shell("/bin/sh", "-c 'sleep 0.2'", true, 1);
    tv::SetMessagePump({});
    ASSERT_TRUE(p);
    EXPECT_TRUE(p.Running());
}  // the object reaps the child later

TEST(ExecuterShell, NothingToStartGivesAnEmptyObject) {
    tv::test::TempDir dir;
    // An empty name, a missing file and an unknown program each give an empty object.
    EXPECT_FALSE(executer_shell("", "", true, 1));
    EXPECT_FALSE(executer_shell((dir / "missing.pdf").string(), "", true, 1));
    EXPECT_FALSE(executer_shell("no-such-program-here-xyz", "", false, 1));
}
