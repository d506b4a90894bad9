// A refused list or drawing save (ReplaceFileWith, which the DXF and text
// exports go through; the OBJ export's pair of files goes through
// ReplaceFilesWith) names the file and gives the system's reason after it;
// the previous file stays and no temporary is left.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/list_text_output.h"
#include "foundation/stream.h"
#include "platform/atomic_file.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tv::test::TempDir;

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

// The message of the refusal; empty (and a failure recorded) when the save
// went through or raised something else.
std::string Refusal(const fs::path& file, const std::string& bytes) {
    try {
        tv::ReplaceFileWith(file, bytes);
        ADD_FAILURE() << "saved " << file;
    } catch (const EFCreateError& e) {
        return e.what();
    }
    return {};
}

std::string Expected(const fs::path& file, int err) {
    return "Cannot create file " + file.string() + ": " + std::strerror(err);
}

TEST(ReplaceFileWith, MissingFolderGivesTheSystemsReason) {
    TempDir dir;
    const fs::path file = dir / "missing" / "out.dxf";
    EXPECT_EQ(Refusal(file, "0\nEOF\n"), Expected(file, ENOENT));
    // The whole-stream save goes through the same writer.
    tv::MemoryStream stream;
    try {
        stream.SaveToFile(file);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), Expected(file, ENOENT));
    }
}

TEST(ReplaceFileWith, ReadOnlyFolderGivesTheSystemsReasonAndKeepsTheFile) {
    TempDir dir;
    const fs::path folder = dir / "ro";
    fs::create_directories(folder);
    const fs::path file = folder / "out.obj";
    tv::test::WriteFileBytes(file, "before");
    {
        const tv::test::ReadOnlyFolder readOnly(folder);
        if (!readOnly.Enforced()) GTEST_SKIP() << "nothing makes a folder read-only for this process here";
        // The mode refuses with EACCES; for the superuser the immutable flag
        // refuses with EPERM.
        const std::string message = Refusal(file, "v 0 0 0\n");
        EXPECT_TRUE(message == Expected(file, EACCES) || message == Expected(file, EPERM)) << message;
    }
    EXPECT_EQ(tv::test::ReadFileBytes(file), "before");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.obj"});
}

// A full disk refuses the temporary's bytes part way. A file size limit
// refuses them on the same path (with EFBIG instead of ENOSPC), in a child
// process so that the limit binds nothing else.
TEST(ReplaceFileWith, WriteCutShortGivesTheSystemsReasonAndKeepsTheFile) {
    TempDir dir;
    const fs::path file = dir / "out.dxf";
    tv::test::WriteFileBytes(file, "before");
    const std::string expected = Expected(file, EFBIG);
    const pid_t pid = fork();
    if (pid == 0) {
        tv::IgnoreFileSizeLimitSignal();  // as the program starts
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1 << 16;
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            tv::ReplaceFileWith(file, std::string(1 << 20, 'x'));
            _exit(2);  // reported as saved
        } catch (const EFCreateError& e) {
            _exit(e.what() == expected ? 0 : 3);
        } catch (...) {
            _exit(4);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: saved, 3: another message than \"" << expected << "\"";
    EXPECT_EQ(tv::test::ReadFileBytes(file), "before");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.dxf"});
}

}  // namespace
