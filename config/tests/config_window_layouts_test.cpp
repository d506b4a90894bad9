// Window slots, their clamping onto a monitor, named layouts and the
// placement windows store when they close.

#include <gtest/gtest.h>

#include "config/config_groups.h"
#include "config_test_environment.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

// A slot with no stored placement: visible, -1 for width, height, top and left, and 0 in the last
// field. A reset fills every slot with this, and the clamp leaves it as it is.
const t_configWindow kUnplaced{true, -1, -1, -1, -1, 0};

// WindowSlots is an ordered table pairing each store section name with a member pointer into
// t_confWindows. Its order and these positions are fixed, and two slots are stored under section
// names that differ from their field names.
TEST(ConfigWindowSlots, FixedOrderAndTheFourRenamedFields) {
    const auto& slots = tv::WindowSlots();
    EXPECT_EQ(slots.front().section, "confFormMainTervane2004");
    EXPECT_EQ(slots[37].section, "confFormTWPicking");
    EXPECT_EQ(slots.back().section, "confFormCheckRigNames");
    EXPECT_EQ(slots[20].field, &t_confWindows::ConfFormTWO);
    EXPECT_EQ(slots[21].field, &t_confWindows::ConfFormSelectProject);
    EXPECT_EQ(slots[25].section, "confFormTWBatch2");
    EXPECT_EQ(slots[25].field, &t_confWindows::confFormTWBatchOnlineDesign);
    EXPECT_EQ(slots[26].section, "confFormTWBatch3");
    EXPECT_EQ(slots[26].field, &t_confWindows::confFormTWWizard);
    // Every slot its own field.
    for (std::size_t i = 0; i < slots.size(); ++i)
        for (std::size_t j = i + 1; j < slots.size(); ++j)
            EXPECT_NE(slots[i].field, slots[j].field) << i << " " << j;
}

// Slot names are matched exactly, case included: a near miss shows one message and leaves every
// slot as it was.
TEST(ConfigWindowSlots, SetConfigWindowMatchesTheExactName) {
    ConfigSandbox box;
    auto config = box.NewConfig();
    config->f_config.confWindows.confFormTWPicking = t_configWindow{false, 1, 2, 3, 4, 5};
    const t_confWindows before = config->f_config.confWindows;

    // The argument order is name, width, height, top, left, visible, as the expected value after
    // the next call shows.
    config->SetConfigWindow("confformtwpicking", 800, 600, 10, 20, true);
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0], "Error set config window : confformtwpicking doesn't exists");
    EXPECT_TRUE(config->f_config.confWindows == before);

    config->SetConfigWindow("confFormTWPicking", 800, 600, 10, 20, true);
    // The last field, 5 before the call, is reset to 0.
    EXPECT_EQ(config->f_config.confWindows.confFormTWPicking, (t_configWindow{true, 800, 600, 10, 20, 0}));
    // Slots are found by their store name, also where the field is named otherwise.
    config->SetConfigWindow("confFormTWBatch3", 1, 2, 3, 4, false);
    EXPECT_EQ(config->f_config.confWindows.confFormTWWizard, (t_configWindow{false, 1, 2, 3, 4, 0}));
    // Still one message, so both exact names were found.
    EXPECT_EQ(box.messages.size(), 1u);

    // Every output starts at 7, so a sum of 35 proves that GetConfigWindow wrote none of them and
    // only showed its message.
    int w = 7, h = 7, t = 7, l = 7, s = 7;
    bool v = false;
    config->GetConfigWindow("confFormTWPicking", w, h, t, l, s, v);
    EXPECT_EQ(box.messages.back(), "Procedure non valide");
    EXPECT_EQ(w + h + t + l + s, 35);
}

// A placed slot is moved into the work area of the monitor its last field indexes, with 4 pixels
// of slack past each edge. Rectangles are given as left, top, right, bottom.
TEST(ConfigWindowClamp, PlacedSlotsAreKeptInTheWorkArea) {
    const tv::MonitorArea screen = tv::MonitorArea::Whole({0, 0, 1920, 1080});
    // This work area ends at 1040, so the lowest top is 1040 - 600 + 4 = 444 instead of 1080 - 600
    // + 4 = 484.
    const tv::MonitorArea withBar{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
    // The second monitor spans x from 1920 to 3840. A slot whose last field is 1 is clamped there,
    // to a left of 3840 - 800 + 4 = 3044.
    const tv::MonitorArea right = tv::MonitorArea::Whole({1920, 0, 3840, 1200});
    const struct {
        const char* what;
        std::vector<tv::MonitorArea> monitors;
        t_configWindow slot;
        t_configWindow expected;
    } cases[] = {
        {"left beyond the left edge", {screen}, {true, 800, 600, 100, -50, 0}, {true, 800, 600, 100, -4, 0}},
        {"within the tolerance", {screen}, {true, 800, 600, -4, -4, 0}, {true, 800, 600, -4, -4, 0}},
        {"below the bottom", {screen}, {true, 800, 600, 2000, 100, 0}, {true, 800, 600, 484, 100, 0}},
        {"under the task bar", {withBar}, {true, 800, 600, 700, 100, 0}, {true, 800, 600, 444, 100, 0}},
        {"taller than the area: top wins",
         {screen},
         {true, 800, 1500, 300, 0, 0},
         {true, 800, 1500, -4, 0, 0}},
        {"beyond the right edge", {screen}, {true, 800, 600, 0, 1800, 0}, {true, 800, 600, 0, 1124, 0}},
        {"on the second monitor",
         {screen, right},
         {true, 800, 600, 100, 3500, 1},
         {true, 800, 600, 100, 3044, 1}},
        {"far-away stored values",
         {screen},
         {true, 800, 600, 2147483000, -2147483000, 0},
         {true, 800, 600, 484, -4, 0}},
        {"absurd size",
         {screen},
         {true, 2147483647, 2147483647, 10, 10, 0},
         {true, 2147483647, 2147483647, -4, -4, 0}},
        {"no placement stored", {screen}, {true, -1, -1, -1, -50, 0}, {true, -1, -1, -1, -50, 0}},
        {"no monitor known", {}, {true, 800, 600, 5000, 5000, 0}, {true, 800, 600, 5000, 5000, 0}},
    };
    // The top wins where the height exceeds the area, and far-away stored values come back to the
    // same limits as near ones. A slot with a height of -1, or an empty monitor list, is left as
    // stored.
    for (const auto& c : cases) {
        t_configWindow slot = c.slot;
        ClampWindowToMonitor(slot, c.monitors);
        EXPECT_EQ(slot, c.expected) << c.what;
    }
}

// Each test gets its own sandbox, and fromFile comes from the parameter, so every save and load in
// one test uses one back end.
class ConfigWindowLayouts : public testing::TestWithParam<bool> {
protected:
    bool fromFile = GetParam();
    ConfigSandbox box;

    // Monitors are set on the environment before loading because the load clamps slots against
    // them. With none given, the clamp leaves slots as stored.
    std::unique_ptr<t_configTervane2004> Load(std::vector<tv::MonitorArea> monitors = {}) {
        auto config = box.NewConfig();
        config->environment().monitors = std::move(monitors);
        config->LoadConfigTervane2004(kRoot, fromFile, box.settingsFile.string(), false);
        return config;
    }
    void Save(t_configTervane2004& config) {
        config.SaveConfigTervane2004(kRoot, fromFile, box.settingsFile.string());
    }
};

// The three slots are saved 46 pixels past the slack on the left. On load only the main and
// picking slots are pulled back to -4; ConfFormTWO keeps -50.
TEST_P(ConfigWindowLayouts, OnlyTheMainAndPickingSlotsAreClampedOnLoad) {
    {
        auto config = box.NewConfig();
        const t_configWindow off{true, 800, 600, 100, -50, 0};
        config->f_config.confWindows.confFormMainTervane2004 = off;
        config->f_config.confWindows.confFormTWPicking = off;
        config->f_config.confWindows.ConfFormTWO = off;
        Save(*config);
    }
    auto config = Load({tv::MonitorArea::Whole({0, 0, 1920, 1080})});
    const t_confWindows& w = config->f_config.confWindows;
    EXPECT_EQ(w.confFormMainTervane2004.left, -4);
    EXPECT_EQ(w.confFormTWPicking.left, -4);
    EXPECT_EQ(w.ConfFormTWO.left, -50);
}

// loadConfigFrom is matched against layout names after trimming blanks and ignoring case. The
// layout's slots replace the current ones, the current name and the request are cleared, and the
// stored list is kept.
TEST_P(ConfigWindowLayouts, LoadConfigFromAppliesALayoutWhateverItsCase) {
    {
        auto config = box.NewConfig();
        t_confWindows layout;
        layout.nom = "Layout1";
        // Member pointers let the loop reach each slot of the layout.
        for (const tv::WindowSlot& slot : tv::WindowSlots()) layout.*slot.field = kUnplaced;
        layout.confFormTWPicking = t_configWindow{true, 640, 480, 50, 60, 0};
        config->f_config.listConfWindows = {layout};
        config->f_config.confWindows.loadConfigFrom = "  LAYOUT1\t";
        Save(*config);
    }
    auto config = Load();
    const t_confWindows& w = config->f_config.confWindows;
    EXPECT_EQ(w.confFormTWPicking, (t_configWindow{true, 640, 480, 50, 60, 0}));
    EXPECT_EQ(w.nom, "");
    EXPECT_EQ(w.loadConfigFrom, "");
    ASSERT_EQ(config->f_config.listConfWindows.size(), 1u);
    EXPECT_EQ(config->f_config.listConfWindows[0].nom, "Layout1");
}

// A loadConfigFrom that names no stored layout changes nothing.
TEST_P(ConfigWindowLayouts, UnknownLayoutLeavesTheCurrentSlots) {
    {
        auto config = box.NewConfig();
        config->f_config.confWindows.confFormTWPicking = t_configWindow{true, 640, 480, 50, 60, 0};
        config->f_config.confWindows.loadConfigFrom = "Nowhere";
        Save(*config);
    }
    EXPECT_EQ(Load()->f_config.confWindows.confFormTWPicking, (t_configWindow{true, 640, 480, 50, 60, 0}));
}

// Setting reset and saving makes the next load set every slot to kUnplaced and isreset to true.
// Reset is cleared, so after one more save and load isreset is false again.
TEST_P(ConfigWindowLayouts, ResetPositionsResetsEverySlotOnce) {
    {
        auto config = box.NewConfig();
        for (const tv::WindowSlot& slot : tv::WindowSlots())
            config->f_config.confWindows.*slot.field = t_configWindow{false, 300, 200, 10, 10, 1};
        config->f_config.confWindows.reset = true;
        Save(*config);
    }
    // Monitors are given so the load's clamp runs. The unplaced slots come out of it unchanged.
    auto config = Load({tv::MonitorArea::Whole({0, 0, 1920, 1080})});
    const t_confWindows& w = config->f_config.confWindows;
    for (const tv::WindowSlot& slot : tv::WindowSlots()) EXPECT_EQ(w.*slot.field, kUnplaced) << slot.section;
    EXPECT_TRUE(w.isreset);
    EXPECT_FALSE(w.reset);  // one-shot: the next save writes false
    Save(*config);
    auto after = Load();
    EXPECT_FALSE(after->f_config.confWindows.isreset);
}

// saveConfigInto writes the current slots into the stored layout of that name, replacing its
// values. Layouts dropped from listConfWindows are not deleted from the store.
TEST_P(ConfigWindowLayouts, SaveConfigIntoReplacesThatLayout) {
    {
        auto config = box.NewConfig();
        t_confWindows old;
        old.nom = "Work";
        old.confFormTWPicking = t_configWindow{true, 1, 1, 1, 1, 0};
        config->f_config.listConfWindows = {old};
        Save(*config);
    }
    {
        auto config = Load();
        config->f_config.listConfWindows.clear();  // no longer listed: stays stored
        config->f_config.confWindows.confFormTWPicking = t_configWindow{true, 900, 700, 20, 30, 0};
        config->f_config.confWindows.saveConfigInto = "Work";
        Save(*config);
    }
    auto config = Load();
    ASSERT_EQ(config->f_config.listConfWindows.size(), 1u);
    EXPECT_EQ(config->f_config.listConfWindows[0].nom, "Work");
    EXPECT_EQ(config->f_config.listConfWindows[0].confFormTWPicking,
              (t_configWindow{true, 900, 700, 20, 30, 0}));
}

// A layout that cannot name its sub-key is skipped and reported, not written
// into the list's own key or into another layout.
TEST_P(ConfigWindowLayouts, LayoutsWithoutAUsableNameAreSkippedAndReported) {
    {
        // An empty name, or a name holding a backslash, cannot be one sub-key. The unnamed layout,
        // the nested one and the saveConfigInto target each give one report, three in all.
        auto config = box.NewConfig();
        t_confWindows good, unnamed, nested;
        good.nom = "Good";
        good.confFormTWPicking.width = 11;
        unnamed.confFormTWPicking.width = 22;
        nested.nom = "Good\\Inner";
        nested.confFormTWPicking.width = 33;
        config->f_config.listConfWindows = {unnamed, good, nested};
        config->f_config.confWindows.saveConfigInto = "Bad\\Name";
        Save(*config);
    }
    // Reports are counted right after the save, before any load.
    EXPECT_EQ(box.reports.size(), 3u);
    auto config = Load();
    ASSERT_EQ(config->f_config.listConfWindows.size(), 1u);
    EXPECT_EQ(config->f_config.listConfWindows[0].nom, "Good");
    EXPECT_EQ(config->f_config.listConfWindows[0].confFormTWPicking.width, 11);
    auto store = box.Store(fromFile);
    // Opening without create returns false for a missing key, so nothing was written under Good
    // for the nested layout.
    EXPECT_FALSE(store->OpenKey(kRoot + "WindowsConfigs\\Good\\Inner", false));
}

// Two layouts of one name share one stored key: the later one's values win.
TEST_P(ConfigWindowLayouts, DuplicateNamesMergeIntoOneLayout) {
    {
        // Both layouts are written to one key in list order, so the second's width of 2 remains
        // and the reload finds a single layout.
        auto config = box.NewConfig();
        t_confWindows a, b;
        a.nom = b.nom = "Same";
        a.confFormTWPicking.width = 1;
        b.confFormTWPicking.width = 2;
        config->f_config.listConfWindows = {a, b};
        Save(*config);
    }
    auto config = Load();
    ASSERT_EQ(config->f_config.listConfWindows.size(), 1u);
    EXPECT_EQ(config->f_config.listConfWindows[0].confFormTWPicking.width, 2);
}

// Runs each ConfigWindowLayouts test once per back end.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, ConfigWindowLayouts, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

}  // namespace
