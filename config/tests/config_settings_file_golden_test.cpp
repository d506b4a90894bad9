// The settings file a first start writes, byte for byte: the groups in their
// save order, every value name and every default text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config_test_environment.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

// Set TV_UPDATE_GOLDEN=1 to rewrite the golden file after a deliberate change.
TEST(ConfigSettingsFileGolden, FirstStartWritesTheDefaults) {
    ConfigSandbox box;
    auto config = box.NewConfig();
    config->environment().executableFolder = "/opt/Tervane-Vision/";
    config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false);
    config->f_config.Paths.TempFolder = "/home/user/Documents/Tervane/Temp/";  // not the sandbox's
    config->SaveConfigTervane2004(kRoot, true, box.settingsFile.string());

    const std::filesystem::path golden = tv::test::TestDataDir() / "config" / "first_start_settings.xml";
    const std::string written = tv::test::ReadFileBytes(box.settingsFile);
    if (std::getenv("TV_UPDATE_GOLDEN") != nullptr) tv::test::WriteFileBytes(golden, written);
    EXPECT_EQ(written, tv::test::ReadFileBytes(golden));
}

}  // namespace
