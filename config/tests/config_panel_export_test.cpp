// Panel-export sets: their two stored forms, the values completed or forced
// by the load, and the save that rewrites the named sets from scratch.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <utility>

#include "config/config_groups.h"
#include "config_test_environment.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

// Key under kRoot that holds the named sets; in these tests the third argument of Put and
// StoredText, which holds a section name for a group such as "PanelExport", holds the set's name
// here, so a set called "Set" is stored under kSets with "Set" in that position.
const std::string kSets = "PanelExport\\configs";

// Collects the 13 tool and layer numbers in one fixed order, the same order as the columns of the
// expected arrays below, so a whole set can be compared in one EXPECT_EQ.
std::array<std::int32_t, 13> Layers(const t_configPanelExport& x) {
    return {x.LayerOutilContourPanneau,  x.LayerOutilContourPatch, x.LayerOutilDecoupe,
            x.LayerOutilTrace,           x.LayerOutilFibre1,       x.LayerOutilNumerotation,
            x.LayerOutilMarker,          x.LayerOutilTrace_Window, x.LayerOutilTrace_Batten,
            x.LayerOutilTrace_Stripe,    x.LayerOutilTrace_Reef,   x.LayerOutilTrace_Telltale,
            x.LayerOutilTrace_ReefEyelet};
}

// Loads a fresh config from the sandbox; fromFile chooses the settings-file back end (true) or the
// registry (false), as the suite names given at instantiation show.
std::unique_ptr<t_configTervane2004> Load(ConfigSandbox& box, bool fromFile) {
    auto config = box.NewConfig();
    config->LoadConfigTervane2004(kRoot, fromFile, box.settingsFile.string(), false);
    return config;
}

class PanelExportStore : public testing::TestWithParam<bool> {};

// The tool and layer numbers a file format completes when none are stored,
// for the current set and for a named set.
TEST_P(PanelExportStore, LayerDefaultsFollowTheFileFormat) {
    // -1 marks a number that is still unset after the load, so it can be told apart from a
    // completed 0.
    constexpr std::int32_t n = -1;
    // One row per file format with the numbers the load should complete. For example, format 8
    // gives ContourPanneau 1, Decoupe 11, Trace 8, Fibre1 1001, Numerotation 19 and Marker 999,
    // and leaves the last six at -1. Formats 0, 12, 17 and -2 complete nothing.
    const struct {
        int format;
        std::array<std::int32_t, 13> layers;
    } cases[] = {
        {8, {1, 1, 11, 8, 1001, 19, 999, n, n, n, n, n, n}},
        {2, {1, 1, 11, 8, 1001, 19, 999, n, n, n, n, n, n}},
        {16, {1, 1, 11, 8, 1001, 19, 999, n, n, n, n, n, n}},
        {3, {0, 0, 0, 1, n, n, n, n, n, n, n, n, n}},
        {4, {0, 0, 0, 1, n, n, n, n, n, n, n, n, n}},
        {9, {0, 0, 1, 2, 1001, 19, 999, n, n, n, n, n, n}},
        {0, {n, n, n, n, n, n, n, n, n, n, n, n, n}},
        {12, {n, n, n, n, n, n, n, n, n, n, n, n, n}},
        {17, {n, n, n, n, n, n, n, n, n, n, n, n, n}},
        {-2, {n, n, n, n, n, n, n, n, n, n, n, n, n}},
    };
    // Each format gets its own sandbox, so no value stored for one case can reach the next.
    for (const auto& c : cases) {
        ConfigSandbox box;
        // The current set stores the format as "Index" in the "FileFormat" section, while a named
        // set stores it as the single value "FileFormatIndex"; both are written so that both load
        // paths are checked.
        box.Put(GetParam(), "PanelExport", "FileFormat", "Index", std::to_string(c.format));
        box.Put(GetParam(), kSets, "Set", "FileFormatIndex", std::to_string(c.format));
        auto config = Load(box, GetParam());
        EXPECT_EQ(Layers(config->f_config.PanelExport), c.layers) << "format " << c.format;
        // Asserted, not expected, because the element is indexed on the next line.
        ASSERT_EQ(config->f_config.PanelExportConfigArray.size(), 1u);
        EXPECT_EQ(Layers(config->f_config.PanelExportConfigArray[0]), c.layers) << "format " << c.format;
    }
}

// Only unset (negative) numbers are completed.
TEST(PanelExportLayers, StoredNumbersAreKept) {
    // Calls the completion step directly, without a load. Trace holds -7 and is still completed to
    // format 8's value of 8, so any negative number counts as unset, not only -1. Trace_Window
    // stays -1 because format 8 has no number for it.
    t_configPanelExport x;
    x.FileFormat = 8;
    x.LayerOutilContourPanneau = 0;
    x.LayerOutilDecoupe = 5;
    x.LayerOutilTrace = -7;
    x.LayerOutilFibre1 = -1;
    x.LayerOutilNumerotation = 3;
    x.LayerOutilMarker = -1;
    x.LayerOutilTrace_Window = -1;
    ApplyPanelExportLayerDefaults(x);
    EXPECT_EQ(x.LayerOutilContourPanneau, 0);
    EXPECT_EQ(x.LayerOutilContourPatch, 0);  // 0 is a number: kept
    EXPECT_EQ(x.LayerOutilDecoupe, 5);
    EXPECT_EQ(x.LayerOutilTrace, 8);
    EXPECT_EQ(x.LayerOutilFibre1, 1001);
    EXPECT_EQ(x.LayerOutilNumerotation, 3);
    EXPECT_EQ(x.LayerOutilMarker, 999);
    EXPECT_EQ(x.LayerOutilTrace_Window, -1);
}

// Whatever is stored, the load sets the factor to 0.005 in both forms. The save still writes the
// field scaled by a million, so 0.125 becomes "125000" and 0.25 becomes "250000".
TEST_P(PanelExportStore, CoeffLissageYarns1IsForcedOnLoad) {
    ConfigSandbox box;
    box.Put(GetParam(), "PanelExport", "CoeffLissageYarns1", "val", "300000");
    box.Put(GetParam(), kSets, "Set", "CoeffLissageYarns1", "300000");
    auto config = Load(box, GetParam());
    EXPECT_FLOAT_EQ(config->f_config.PanelExport.CoeffLissageYarns1, 0.005f);
    EXPECT_FLOAT_EQ(config->f_config.PanelExportConfigArray.at(0).CoeffLissageYarns1, 0.005f);

    // It is still written, from the field.
    config->f_config.PanelExport.CoeffLissageYarns1 = 0.125f;
    config->f_config.PanelExportConfigArray[0].CoeffLissageYarns1 = 0.25f;
    config->SaveConfigTervane2004(kRoot, GetParam(), box.settingsFile.string());
    EXPECT_EQ(box.StoredText(GetParam(), "PanelExport", "CoeffLissageYarns1", "val"), "125000");
    EXPECT_EQ(box.StoredText(GetParam(), kSets, "Set", "CoeffLissageYarns1"), "250000");
}

// "IncludeDetailMark" is stored as a Boolean and a byte whose default follows it.
TEST_P(PanelExportStore, IncludeDetailMarkTwoValues) {
    // A true Boolean is written as "-1" by the settings file and as "1" by the registry.
    const bool file = GetParam();
    const std::string yes = file ? "-1" : "1";
    // The byte wins whenever it is stored; without it, the flag gives 1 or 0. "258" does not fit a
    // byte, and the expected 2 is 258 minus 256.
    const struct {
        const char* flag;  // nullptr: not stored
        const char* byte;
        std::uint8_t expected;
    } cases[] = {
        {nullptr, nullptr, 0}, {"1", nullptr, 1}, {"0", nullptr, 0},
        {"1", "2", 2},         {"0", "3", 3},     {nullptr, "258", 2},
    };
    for (const auto& c : cases) {
        ConfigSandbox box;
        if (c.flag) box.Put(file, "PanelExport", "IncludeDetailMark", "active", c.flag);
        if (c.byte) box.Put(file, "PanelExport", "IncludeDetailMark2", "active", c.byte);
        // Writes one value to the named set in every case, so that the set exists and
        // PanelExportConfigArray.at(0) is valid even when neither mark is stored.
        box.Put(file, kSets, "Set", "NTVModeIndex", "1");
        if (c.flag) box.Put(file, kSets, "Set", "IncludeDetailMark", c.flag);
        if (c.byte) box.Put(file, kSets, "Set", "IncludeDetailMark2", c.byte);
        auto config = Load(box, file);
        EXPECT_EQ(config->f_config.PanelExport.IncludeDetailMark, c.expected)
            << (c.flag ? c.flag : "-") << " " << (c.byte ? c.byte : "-");
        EXPECT_EQ(config->f_config.PanelExportConfigArray.at(0).IncludeDetailMark, c.expected);
    }
    // On save the flag is written true for any mark above 0 and the byte holds the exact number,
    // so the mark 2 survives the reload only through the byte.
    for (const std::uint8_t mark : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
        ConfigSandbox box;
        auto config = box.NewConfig();
        config->f_config.PanelExport.IncludeDetailMark = mark;
        config->SaveConfigTervane2004(kRoot, file, box.settingsFile.string());
        EXPECT_EQ(box.StoredText(file, "PanelExport", "IncludeDetailMark", "active"), mark > 0 ? yes : "0");
        EXPECT_EQ(box.StoredText(file, "PanelExport", "IncludeDetailMark2", "active"), std::to_string(mark));
        EXPECT_EQ(Load(box, file)->f_config.PanelExport.IncludeDetailMark, mark);
    }
}

// Defaults that differ between the forms or depend on other values.
TEST_P(PanelExportStore, DependentDefaults) {
    const bool file = GetParam();
    for (const int format : {0, 5, 6, 7, 8}) {
        for (const bool datFib : {false, true}) {
            ConfigSandbox box;
            box.Put(file, "PanelExport", "FileFormat", "Index", std::to_string(format));
            box.Put(file, kSets, "Set", "FileFormatIndex", std::to_string(format));
            box.Put(file, "Misc", "ExportDatDescriptionFile", "Active", datFib ? "1" : "0");
            auto config = Load(box, file);
            const t_configPanelExport& current = config->f_config.PanelExport;
            const t_configPanelExport& listed = config->f_config.PanelExportConfigArray.at(0);
            // VectoriseNumbers defaults to true except for formats 6 and 7, and a named set
            // follows the same rule as the current set.
            const bool vectorised = format != 6 && format != 7;
            EXPECT_EQ(current.VectoriseNumbers, vectorised) << format;
            EXPECT_EQ(listed.VectoriseNumbers, vectorised) << format;
            // UnderlineChars defaults differently in the two forms: false for the current set,
            // true for a named set.
            EXPECT_FALSE(current.UnderlineChars);
            EXPECT_TRUE(listed.UnderlineChars);
            // IncludeDATFIBFiles defaults to the "Misc" value ExportDatDescriptionFile, in both
            // forms.
            EXPECT_EQ(current.IncludeDATFIBFiles, datFib);
            EXPECT_EQ(listed.IncludeDATFIBFiles, datFib);
            // A named set takes its name from the place it is stored under and is never marked as
            // coming from an external file.
            EXPECT_EQ(listed.nom, "Set");
            EXPECT_FALSE(listed.IsConfigFromExternalFile);
        }
    }
}

TEST_P(PanelExportStore, NothingStoredGivesNoNamedSetAndNoSelection) {
    ConfigSandbox box;
    auto config = Load(box, GetParam());
    EXPECT_TRUE(config->f_config.PanelExportConfigArray.empty());
    // -1 means no named set is selected.
    EXPECT_EQ(config->f_config.PanelExportConfigPanelExportEnCours, -1);
    EXPECT_FALSE(config->f_config.PanelExportShowCalculationTime);
    const t_configPanelExport& x = config->f_config.PanelExport;
    EXPECT_TRUE(x.LaunchPanelEditor);
    EXPECT_TRUE(x.IntegrateOverlapTracingZone);  // = IntegrateOverlapTracing
    EXPECT_FLOAT_EQ(x.CrossSize, 0.005f);
    EXPECT_FLOAT_EQ(x.NumberHeight, 0.008f);
    EXPECT_TRUE(x.NumbersOnOneSeamPatches);  // = NumbersOnOneSeamPanels
    EXPECT_TRUE(x.NumberGlobalIDPatches);
    EXPECT_FALSE(x.NumberZoneIDidZPatches);
    EXPECT_FLOAT_EQ(x.MinimumYarnLength, -1.0f);
    EXPECT_FLOAT_EQ(x.YarnDensityMax, 10.0f);
    EXPECT_FALSE(x.SameToolOrLayerForAllFibreGroups);
    // With no format stored, none of the 13 numbers is completed.
    EXPECT_EQ(Layers(x), (std::array<std::int32_t, 13>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

// SameToolOrLayerForAllFibreGroups, when not stored itself, takes its default from the older
// FiberPathInTracingLayer value in both forms.
TEST_P(PanelExportStore, SameToolDefaultsToTheOldFibrePathSwitch) {
    ConfigSandbox box;
    box.Put(GetParam(), "PanelExport", "FiberPathInTracingLayer", "val", "1");
    box.Put(GetParam(), kSets, "Set", "FiberPathInTracingLayer", "1");
    auto config = Load(box, GetParam());
    EXPECT_TRUE(config->f_config.PanelExport.SameToolOrLayerForAllFibreGroups);
    EXPECT_TRUE(config->f_config.PanelExportConfigArray.at(0).SameToolOrLayerForAllFibreGroups);
}

// Runs each PanelExportStore test once per back end; the parameter false is named "Registry" and
// true is named "SettingsFile".
INSTANTIATE_TEST_SUITE_P(BothBackEnds, PanelExportStore, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

// The registry keeps what a save does not write, except the named sets,
// which are erased and rewritten.
TEST(PanelExportRegistry, SaveRewritesTheNamedSets) {
    // Registry only: a stale set, a loose value directly under kSets (empty set name) and a value
    // elsewhere in "PanelExport" are stored before the save.
    ConfigSandbox box;
    box.Put(false, kSets, "Removed set", "FileFormatIndex", "3");
    box.Put(false, kSets, "", "Stray value", "1");
    box.Put(false, "PanelExport", "Unrelated", "val", "kept");
    auto config = box.NewConfig();
    t_configPanelExport kept;
    kept.nom = "Kept";
    kept.FileFormat = 9;
    config->f_config.PanelExportConfigArray = {kept};
    config->f_config.PanelExportConfigPanelExportEnCours = 0;
    // The file name is empty because the registry back end is used.
    config->SaveConfigTervane2004(kRoot, false, "");

    EXPECT_EQ(box.StoredText(false, kSets, "Removed set", "FileFormatIndex"), "<missing>");
    EXPECT_EQ(box.StoredText(false, kSets, "", "Stray value"), "<missing>");
    EXPECT_EQ(box.StoredText(false, kSets, "Kept", "FileFormatIndex"), "9");
    // The selected index is stored as a plain value directly under kSets, next to the set
    // sub-keys, and it survives the erase-and-rewrite.
    EXPECT_EQ(box.StoredText(false, kSets, "", "ConfigPanelExportEnCours"), "0");
    EXPECT_EQ(box.StoredText(false, "PanelExport", "Unrelated", "val"), "kept");

    auto loaded = Load(box, false);
    ASSERT_EQ(loaded->f_config.PanelExportConfigArray.size(), 1u);
    EXPECT_EQ(loaded->f_config.PanelExportConfigArray[0].nom, "Kept");
    EXPECT_EQ(loaded->f_config.PanelExportConfigPanelExportEnCours, 0);
}

// Sets whose names cannot name a sub-key are skipped and reported; two sets
// of one name share a sub-key, the later one's values winning.
TEST(PanelExportRegistry, UnusableAndSharedNames) {
    ConfigSandbox box;
    auto config = box.NewConfig();
    // unnamed keeps an empty name and nested contains a backslash, so neither can name one
    // sub-key; each produces one of the two reports. a and b both write to "Same", and b is
    // written last, so format 9 is what loads back.
    t_configPanelExport a, b, unnamed, nested;
    a.nom = "Same";
    a.FileFormat = 3;
    b.nom = "Same";
    b.FileFormat = 9;
    nested.nom = "a\\b";
    config->f_config.PanelExportConfigArray = {a, unnamed, nested, b};
    config->SaveConfigTervane2004(kRoot, false, "");
    EXPECT_EQ(box.reports.size(), 2u);
    auto loaded = Load(box, false);
    ASSERT_EQ(loaded->f_config.PanelExportConfigArray.size(), 1u);
    EXPECT_EQ(loaded->f_config.PanelExportConfigArray[0].FileFormat, 9);
}

// Every value has a place of its own in either form.
TEST(PanelExportRows, StoredPlacesAreDistinct) {
    // Within each table, a (section, name) pair may appear only once; otherwise two values would
    // overwrite each other in storage.
    for (const auto* rows : {&tv::PanelExportCurrentRows(), &tv::PanelExportListRows()}) {
        std::set<std::pair<std::string, std::string>> places;
        for (const auto& row : *rows) EXPECT_TRUE(places.insert({row.section, row.name}).second) << row.name;
    }
    // The first four entries of the named-set table are fixed in this order, because the stored
    // order follows the table.
    const auto& list = tv::PanelExportListRows();
    EXPECT_EQ(list[0].name, "FileFormatIndex");
    EXPECT_EQ(list[1].name, "NTVModeIndex");
    EXPECT_EQ(list[2].name, "UCModeIndex");
    EXPECT_EQ(list[3].name, "OneGroupForOneMaterial");
}

}  // namespace
