#include "config/settings_key_path.h"

#include <gtest/gtest.h>

TEST(SettingsKeyPath, SplitsAtTheLastSeparator) {
    const struct {
        const char* path;
        const char* parent;
        const char* last;
    } cases[] = {
        {"Name", "", "Name"},      // relative to the open key
        {"\\Name", "\\", "Name"},  // parent is the root, not the open key
        {"A\\B\\C", "A\\B", "C"},
        {"\\A\\B", "\\A", "B"},
        {"A\\", "A", ""},  // no last name: callers do nothing
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto [parent, last] = tv::SplitKeyPathAtLast(c.path);
        EXPECT_EQ(parent, c.parent) << c.path;
        EXPECT_EQ(last, c.last) << c.path;
    }
}
