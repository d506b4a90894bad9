/*
 * Tests loading and saving the global parameter names kept in GlobalParameters.xml under a
 * documents folder. It covers defaults when no file exists, a fallback folder, a round trip
 * through save, and turning editor lines into names. It also covers the errors raised when the
 * file is malformed or is not a readable regular file. Each test builds its own temporary
 * documents folder, so no test depends on another's files.
 */
#include "picking/global_parameters.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/errors.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/temp_dir.h"

using Names = std::vector<std::string>;

TEST(GlobalParameters, MissingFileGivesDefaultsAndWritesNothing) {
    tv::test::TempDir docs;
    // With no file anywhere, the three default names come back and the application's folder is
    // created, but no file is written into it.
    EXPECT_EQ(tv::LoadGlobalParameters(docs.path(), "App"), (Names{"TWS", "TWA", "BS"}));
    EXPECT_TRUE(std::filesystem::is_directory(docs / "App"));
    EXPECT_FALSE(std::filesystem::exists(docs / "App" / "GlobalParameters.xml"));
}

TEST(GlobalParameters, SaveLoadAndFallbackFolder) {
    tv::test::TempDir docs;
    std::filesystem::create_directories(docs / "Tervane-Vision");
    tv::test::WriteFileBytes(docs / "Tervane-Vision" / "GlobalParameters.xml",
                             "<Tervane-Vision><Param ParameterName=\"Heel\"/><Other/></Tervane-Vision>");
    // The application folder holds no file, so the one under Tervane-Vision is read; the Other
    // element, which has no ParameterName, still yields a name, an empty one.
    EXPECT_EQ(tv::LoadGlobalParameters(docs.path(), "App"), (Names{"Heel", ""}));
    // Saving writes under the application folder, so the next load finds the file there instead of
    // in the fallback.
    tv::SaveGlobalParameters(docs.path(), "App", {"A", "B c"});
    EXPECT_EQ(tv::LoadGlobalParameters(docs.path(), "App"), (Names{"A", "B c"}));
}

TEST(GlobalParameters, MalformedFileIsReportedAndKept) {
    tv::test::TempDir docs;
    std::filesystem::create_directories(docs / "App");
    const auto file = docs / "App" / "GlobalParameters.xml";
    tv::test::WriteFileBytes(file, "<Tervane-Vision><Param");
    EXPECT_THROW(tv::LoadGlobalParameters(docs.path(), "App"), EReadError);
    // The unparsable bytes must survive the failed load unchanged.
    EXPECT_EQ(tv::test::ReadFileBytes(file), "<Tervane-Vision><Param");
}

TEST(GlobalParameters, EditorLinesBecomeNames) {
    // Each '=' becomes '_', surrounding spaces are trimmed and blank lines are dropped: "TWS = 12"
    // gives "TWS _ 12" and "=" alone gives "_".
    EXPECT_EQ(tv::ParameterNamesFromLines({"TWS = 12", "  ", "=", " BS "}), (Names{"TWS _ 12", "_", "BS"}));
}

int tv_fuzz_global_parameters(const uint8_t* data, size_t size);

TEST(GlobalParameters, FuzzCorpusReplays) {
    // The count ReplayCorpus returns must be at least three.
    EXPECT_GE(tv::test::ReplayCorpus("global_parameters", tv_fuzz_global_parameters), 3);
}

TEST(GlobalParameters, PathsThatAreNotFilesAreRefused) {
    tv::test::TempDir docs;
    std::filesystem::create_directories(docs / "App");
    // A link to a character device stands where the file should be, and loading must raise instead
    // of reading from the device.
    std::filesystem::create_symlink("/dev/zero", docs / "App" / "GlobalParameters.xml");
    EXPECT_THROW(tv::LoadGlobalParameters(docs.path(), "App"), EReadError);
}

// A parameters file that cannot be read is told with its name and why.
TEST(GlobalParameters, AFileThatCannotBeReadIsToldByNameAndWhy) {
    enum class Made { Folder, Device, Unreadable };
    const std::pair<Made, const char*> cases[] = {
        {Made::Folder, "not a regular file"},
        {Made::Device, "not a regular file"},
        {Made::Unreadable, "Permission denied"},
    };
    for (const auto& [made, reason] : cases) {
        SCOPED_TRACE(reason);
        tv::test::TempDir docs;
        std::filesystem::create_directories(docs / "App");
        const auto file = docs / "App" / "GlobalParameters.xml";
        if (made == Made::Folder) std::filesystem::create_directory(file);
        if (made == Made::Device) std::filesystem::create_symlink("/dev/zero", file);
        // Holds the permission change for the Unreadable case only; the optional keeps it in place
        // through the load below.
        std::optional<tv::test::UnreadableFile> unreadable;
        if (made == Made::Unreadable) {
            tv::test::WriteFileBytes(file, "<Tervane-Vision/>");
            unreadable.emplace(file);
            if (!unreadable->Enforced()) continue;  // nothing here stops this process reading it
        }
        try {
            tv::LoadGlobalParameters(docs.path(), "App");
            ADD_FAILURE() << "read";
        } catch (const EReadError& e) {
            // The message joins the full path, in quotes, with the reason expected for that case.
            EXPECT_EQ(std::string(e.what()),
                      "Cannot read the parameters file \"" + file.string() + "\": " + reason);
        }
    }
}
