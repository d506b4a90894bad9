// Common main of every test binary: points HOME and the XDG folders into a
// temporary folder so that no test reads or writes the user's real settings
// or documents.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testsupport/temp_dir.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tv::test::TempDir home;
    const auto set = [&](const char* name, const char* sub) {
        std::filesystem::path dir = home.path() / sub;
        std::filesystem::create_directories(dir);
        setenv(name, dir.c_str(), 1);
    };
    set("HOME", "home");
    set("XDG_CONFIG_HOME", "home/.config");
    set("XDG_DATA_HOME", "home/.local/share");
    set("XDG_CACHE_HOME", "home/.cache");
    set("XDG_RUNTIME_DIR", "runtime");
    set("TMPDIR", "tmp");
    return RUN_ALL_TESTS();
}
