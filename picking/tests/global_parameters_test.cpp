#include "picking/global_parameters.h"

#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/temp_dir.h"

using Names = std::vector<std::string>;

TEST(GlobalParameters, MissingFileGivesDefaultsAndWritesNothing) {
    tv::test::TempDir docs;
    EXPECT_EQ(tv::LoadGlobalParameters(docs.path(), "App"), (Names{"TWS", "TWA", "BS"}));
    EXPECT_TRUE(std::filesystem::is_directory(docs / "App"));
    EXPECT_FALSE(std::filesystem::exists(docs / "App" / "GlobalParameters.xml"));
}

TEST(GlobalParameters, SaveLoadAndFallbackFolder) {
    tv::test::TempDir docs;
    std::filesystem::create_directories(docs / "Tervane-Vision");
    tv::test::WriteFileBytes(docs / "Tervane-Vision" / "GlobalParameters.xml",
                             "<Tervane-Vision><Param ParameterName=\"Heel\"/><Other/></Tervane-Vision>");
    EXPECT_EQ(tv::LoadGlobalParameters(docs.path(), "App"), (Names{"Heel", ""}));
    tv::SaveGlobalParameters(docs.path(), "App", {"A", "B c"});
    EXPECT_EQ(tv::LoadGlobalParameters(docs.path(), "App"), (Names{"A", "B c"}));
}

TEST(GlobalParameters, MalformedFileIsReportedAndKept) {
    tv::test::TempDir docs;
    std::filesystem::create_directories(docs / "App");
    const auto file = docs / "App" / "GlobalParameters.xml";
    tv::test::WriteFileBytes(file, "<Tervane-Vision><Param");
    EXPECT_THROW(tv::LoadGlobalParameters(docs.path(), "App"), EReadError);
    EXPECT_EQ(tv::test::ReadFileBytes(file), "<Tervane-Vision><Param");
}

TEST(GlobalParameters, EditorLinesBecomeNames) {
    EXPECT_EQ(tv::ParameterNamesFromLines({"TWS = 12", "  ", "=", " BS "}), (Names{"TWS _ 12", "_", "BS"}));
}

int tv_fuzz_global_parameters(const uint8_t* data, size_t size);

TEST(GlobalParameters, FuzzCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("global_parameters", tv_fuzz_global_parameters), 3);
}

TEST(GlobalParameters, PathsThatAreNotFilesAreRefused) {
    tv::test::TempDir docs;
    std::filesystem::create_directories(docs / "App");
    std::filesystem::create_symlink("/dev/zero", docs / "App" / "GlobalParameters.xml");
    EXPECT_THROW(tv::LoadGlobalParameters(docs.path(), "App"), EReadError);
}
