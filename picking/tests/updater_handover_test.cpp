// Preparing the updater: the six lines of its data file, the replacement
// copied over it first, and nothing written without an updater.

#include <gtest/gtest.h>

#include <filesystem>

#include "picking/updater_handover.h"
#include "testsupport/temp_dir.h"

namespace tv {
namespace {

// Fixture that builds a fresh input inside its own temporary directory for every test, so no state
// is shared between tests; the program folder and the updater's folder are created, and each test
// then chooses which files to place in them.
struct HandOver {
    test::TempDir temp;
    UpdaterHandOverInput input;
    HandOver() {
        input.programFolder = temp.path() / "program";
        input.programName = "tervane-vision";
        input.documentsFolder = temp.path() / "documents";
        input.setupAddress = "https://www.quendal.com/download/SetupTervaneVision.exe";
        input.buildDate = "13 / March / 2025";
        input.latestDate = "01 / May / 2026";
        std::filesystem::create_directories(input.programFolder);
        std::filesystem::create_directories(input.documentsFolder / "QuendalUpdate");
    }
};

// The data file is written beside the updater, not in the program folder, and the updater's path
// is returned; any stale data.dat left in the program folder must be gone afterwards.
TEST(UpdaterHandOver, DataFileHoldsTheSixLinesInOrder) {
    HandOver h;
    test::WriteFileBytes(h.temp.path() / "documents/QuendalUpdate/Updater", "#!/bin/sh\n");
    test::WriteFileBytes(h.temp.path() / "program/data.dat", "stale");
    const auto updater = PrepareUpdaterHandOver(h.input);
    ASSERT_TRUE(updater.has_value());
    EXPECT_EQ(*updater, h.temp.path() / "documents/QuendalUpdate/Updater");
    // The six lines are a leading 0, the program name, the program folder with a slash appended to
    // its string form, the setup address, the build date and the latest date, each ending in a
    // newline.
    EXPECT_EQ(test::ReadFileBytes(h.temp.path() / "documents/QuendalUpdate/data.dat"),
              "0\ntervane-vision\n" + (h.temp.path() / "program").string() +
                  "/\nhttps://www.quendal.com/download/SetupTervaneVision.exe\n13 / March / 2025\n01 / May / "
                  "2026\n");
    EXPECT_FALSE(std::filesystem::exists(h.temp.path() / "program/data.dat"));
}

TEST(UpdaterHandOver, ReplacementIsCopiedOverTheUpdaterFirst) {
    HandOver h;
    test::WriteFileBytes(h.temp.path() / "documents/QuendalUpdate/Updater", "old");
    // The replacement's bytes must overwrite the old updater before preparation reports success.
    test::WriteFileBytes(h.temp.path() / "program/UpdaterUpdate", "new updater");
    ASSERT_TRUE(PrepareUpdaterHandOver(h.input).has_value());
    EXPECT_EQ(test::ReadFileBytes(h.temp.path() / "documents/QuendalUpdate/Updater"), "new updater");
}

TEST(UpdaterHandOver, NoUpdaterWritesNoDataFile) {
    HandOver h;
    // Removing the folder works only because the fixture left it empty.
    std::filesystem::remove(h.temp.path() / "documents/QuendalUpdate");
    EXPECT_FALSE(PrepareUpdaterHandOver(h.input).has_value());
    // The updater's folder is created again even though no updater is found and nothing else is
    // written.
    EXPECT_TRUE(std::filesystem::is_directory(h.temp.path() / "documents/QuendalUpdate"));
    EXPECT_FALSE(std::filesystem::exists(h.temp.path() / "documents/QuendalUpdate/data.dat"));
}

}  // namespace
}  // namespace tv
