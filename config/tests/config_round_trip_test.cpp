// Saving a configuration and loading it again gives it back, apart from
// the documented differences, on both back ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "config/config_display_presets.h"
#include "config/config_groups.h"
#include "config_test_environment.h"
#include "foundation/errors.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

// Gives every stored row of a table a value that differs from its default
// and from the other rows' values.
template <class R>
void SetNonDefaults(const std::vector<tv::ValueBinding<R>>& rows, R& record) {
    // i counts every row, skipped ones included, so Int and Real values depend on the row's
    // position in the table and differ from row to row.
    int i = 0;
    for (const auto& row : rows) {
        ++i;
        // Only LoadAndSave rows are changed. Other rows keep the record's current values.
        if (row.storage != tv::Storage::LoadAndSave) continue;
        const tv::ConfigValue def = row.defaultOf(record);
        switch (row.kind) {
            case tv::ValueKind::Bool:
                // A bool can differ from its default only by negation.
                row.set(record, !std::get<bool>(def));
                break;
            case tv::ValueKind::Int:
                row.set(record, std::int32_t{100 + i});
                break;
            case tv::ValueKind::Byte:
                // Bytes alternate between 1 and 2, taking 2 when i is a multiple of 3.
                row.set(record, std::int32_t{i % 3 == 0 ? 2 : 1});
                break;
            case tv::ValueKind::Real:
                // 0.25 plus the row index is exact in float and a whole number of millionths, so
                // it survives the integer storage. Row 3 gives 3.25, stored as 3250000.
                row.set(record, 0.25f + static_cast<float>(i));
                break;
            case tv::ValueKind::String:
                // Built from the section and value name, so each string row gets its own text.
                row.set(record, "/p/" + row.section + "/" + row.name + "/");
                break;
        }
    }
}

t_confWindows Layout(const std::string& nom, int seed) {
    t_confWindows w;
    w.nom = nom;
    int i = 0;
    for (const tv::WindowSlot& slot : tv::WindowSlots()) {
        ++i;
        // Each window slot gets values from its position and the seed. Slot 2 with seed 1000 gives
        // {true, 1102, 202, 1020, -2, 2}. The named layouts (seeds 1000 and 2000) therefore differ
        // from each other and from the current one (seed 0).
        w.*slot.field = t_configWindow{i % 2 == 0, 100 + i + seed, 200 + i, 10 * i + seed, -i, i % 3};
    }
    return w;
}

template <class E>
E Element(const std::vector<tv::ValueBinding<E>>& rows, const std::string& name) {
    E e;
    SetNonDefaults(rows, e);
    // The name is set after the fill so that it is the given one, not a generated value.
    e.Name = name;
    return e;
}

t_visuViewPoint ViewPoint(const std::string& nom, float seed) {
    t_visuViewPoint p;
    p.nom = nom;
    // The seed goes into two of the vectors, so view points with different seeds differ.
    p.viewPoint = {MPOrtho, {seed, 2, 3}, {4, 5, seed}, {0, 1, 0}, 12.5f, 0.75f};
    return p;
}

void FillDesignGroups(t_configRecord& r) {
    SetNonDefaults(tv::BroadseamsWindowTable().rows, r.BroadseamsWindow);
    SetNonDefaults(tv::UnitsTable().rows, r.Units);
    SetNonDefaults(tv::View3DTable().rows, r.View3D);
    // Set to true so that the loader's resetting it to false appears among the differences.
    r.View3D.TdxInputDLLRegistered = true;
    r.View3D.viewPointsArray = {ViewPoint("Bow", 1.5f), ViewPoint("mast head", -7.25f)};
    // The second view point uses perspective, so both projection modes are stored and read back.
    r.View3D.viewPointsArray[1].viewPoint.modeProjection = MPPerspective;
    SetNonDefaults(tv::PresentationPropertiesTable().rows, r.PresentationProperties);
    SetNonDefaults(tv::ThumbNailTable().rows, r.ThumbNail);
    SetNonDefaults(tv::Param3DScreenShotOptionsTable().rows, r.Param3DScreenShotOptions);
    SetNonDefaults(tv::FormCoupeTable().rows, r.FormCoupe);
    SetNonDefaults(tv::EvolutionRulesCreatorTable().rows, r.EvolutionRulesCreator);
    SetNonDefaults(tv::StringSailsTable().rows, r.StringSails);
    SetNonDefaults(tv::StringSail2DTable().rows, r.StringSail2D);
    t_configStringSail2D& s = r.StringSail2D;
    // These non-default names are replaced by the loader's fixed names; the differences list
    // records this.
    s.DefaultSettings.Name = "renamed";
    s.LoopModePanelByPanelSettings.Name = "renamed";
    s.LoopModeOnePieceSettings.Name = "renamed";
    s.LoopSettingsArray = {Element(tv::LoopSettingsPerNameRows(), "Fast"),
                           Element(tv::LoopSettingsPerNameRows(), "slow")};
    // The second loop element gets further changes so the two list entries differ in more than
    // their names.
    s.LoopSettingsArray[1].PathExtDueToHeadWidth = false;
    s.LoopSettingsArray[1].TableWidth = 1.75f;
    s.AddScrimGroupSettingsArray = {Element(tv::ScrimGroupSettingsRows(), "Diagonal")};
    s.AddBattenGroupSettingsArray = {Element(tv::BattenGroupSettingsRows(), "Full"),
                                     Element(tv::BattenGroupSettingsRows(), "short")};
    s.AddBattenGroupSettingsArray[1].BattenNumberOfPasses = 3;
    SetNonDefaults(tv::PanelLayoutTable().rows, r.PanelLayout);
    // Admin is never read, so these values come back as {0, true}.
    r.Admin = {7, false};

    SetNonDefaults(tv::PanelExportRecordRows(), r);
    SetNonDefaults(tv::PanelExportCurrentRows(), r.PanelExport);
    r.PanelExport.nom = "current";
    r.PanelExport.IsConfigFromExternalFile = true;
    // CoeffLissageYarns1 is written but not read, so the loaded record holds 0.005 instead.
    r.PanelExport.CoeffLissageYarns1 = 0.25f;
    t_configPanelExport set;
    SetNonDefaults(tv::PanelExportListRows(), set);
    set.CoeffLissageYarns1 = 0.5f;
    set.IsConfigFromExternalFile = true;
    set.nom = "Alpha";
    r.PanelExportConfigArray = {set, set};
    r.PanelExportConfigArray[1].nom = "beta";
    // The second named set differs from the first in format and detail mark as well as in name.
    r.PanelExportConfigArray[1].FileFormat = 8;
    r.PanelExportConfigArray[1].IncludeDetailMark = 0;

    t_configVisu day;
    // Two presets with different flag strings, with the second one (index 1) selected.
    InitConfigVisuFromFlags(day, "Day", "1011001110001111000011110000111110000011");
    t_configVisu night;
    InitConfigVisuFromFlags(night, "night", "0100110001110000111100001111000001111100");
    r.confVisu = {{day, night}, 1};
}

// The record the second start loads, after the first start saved its
// defaults: what the groups this test does not set are given back as.
t_configRecord SecondStartRecord() {
    // Each call builds its own empty sandbox. The first load gives defaults, the save writes them,
    // and the second load gives what a restart would hold. The groups the test does not fill are
    // compared against this record.
    ConfigSandbox empty;
    auto first = empty.NewConfig();
    first->LoadConfigTervane2004(kRoot, true, empty.settingsFile.string(), false);
    first->SaveConfigTervane2004(kRoot, true, empty.settingsFile.string());
    auto second = empty.NewConfig();
    second->LoadConfigTervane2004(kRoot, true, empty.settingsFile.string(), false);
    return second->f_config;
}

t_configRecord Original(const ConfigSandbox& box) {
    t_configRecord r = SecondStartRecord();
    r.Misc.TWO = 7;  // read, never written: the load gives its default back
    SetNonDefaults(tv::MiscTable().rows, r.Misc);
    SetNonDefaults(tv::PathsTable().rows, r.Paths);
    r.Misc.PrimaryMonitorScaleFactor = 1.25f;
    // The temp folder points at this sandbox's directory, so the expected record matches only when
    // Original is called with the same box.
    r.Paths.TempFolder = box.dir.path().string() + "/";
    r.Paths.LastExportedPDFReportFile = "/reports/last.pdf";
    r.Paths.UseProjectLibraryFiles = false;
    r.confWindows = Layout("", 0);
    r.confWindows.nom = "current";
    // Names a layout that is not in the list. The loader clears this field.
    r.confWindows.loadConfigFrom = "no such layout";
    r.listConfWindows = {Layout("Alpha", 1000), Layout("beta", 2000)};
    FillDesignGroups(r);
    return r;
}

// What a save followed by a load changes, one row per documented difference.
const struct Difference {
    // Label printed when the check that this difference is needed fails.
    const char* what;
    // Edits the expected record into what a load gives back for one field or group.
    std::function<void(t_configRecord&)> apply;
} kDifferences[] = {
    {"Misc.TWO is read but never written", [](t_configRecord& r) { r.Misc.TWO = 1; }},
    {"Misc.PrimaryMonitorScaleFactor is never stored",
     [](t_configRecord& r) { r.Misc.PrimaryMonitorScaleFactor = -1.0f; }},
    {"Paths.LastExportedPDFReportFile is never stored",
     [](t_configRecord& r) { r.Paths.LastExportedPDFReportFile = ""; }},
    {"Paths.UseProjectLibraryFiles is set by the loader",
     [](t_configRecord& r) { r.Paths.UseProjectLibraryFiles = true; }},
    {"the current layout's name is emptied", [](t_configRecord& r) { r.confWindows.nom = ""; }},
    {"the layout to load from is a one-shot request",
     [](t_configRecord& r) { r.confWindows.loadConfigFrom = ""; }},
    {"View3D.TdxInputDLLRegistered is set false by the loader",
     [](t_configRecord& r) { r.View3D.TdxInputDLLRegistered = false; }},
    {"the default loop settings are named by the loader",
     [](t_configRecord& r) { r.StringSail2D.DefaultSettings.Name = "Default"; }},
    {"the panel-by-panel loop mode keeps its name, mode and path switches",
     [](t_configRecord& r) {
         t_loopSettings& l = r.StringSail2D.LoopModePanelByPanelSettings;
         l.Name = "Panel by panel";
         l.LoopMode = 0;
         l.AddPathStartAndEndExtensions = true;
         l.PathLimitsOnBottomEdge = false;
         l.OptimizeSavedPath = false;
     }},
    {"the one-piece loop mode keeps its name, mode and path switches",
     [](t_configRecord& r) {
         t_loopSettings& l = r.StringSail2D.LoopModeOnePieceSettings;
         l.Name = "One piece";
         l.LoopMode = 1;
         l.AddPathStartAndEndExtensions = true;
         l.PathLimitsOnBottomEdge = false;
         l.OptimizeSavedPath = false;
     }},
    {"Admin is written but never read",
     [](t_configRecord& r) {
         r.Admin = {0, true};
     }},
    {"CoeffLissageYarns1 of the current set is written but never read",
     [](t_configRecord& r) { r.PanelExport.CoeffLissageYarns1 = 0.005f; }},
    {"CoeffLissageYarns1 of the named sets is written but never read",
     [](t_configRecord& r) {
         for (t_configPanelExport& set : r.PanelExportConfigArray) set.CoeffLissageYarns1 = 0.005f;
     }},
    {"the current set's name is never stored", [](t_configRecord& r) { r.PanelExport.nom = ""; }},
    {"the current set's origin is never stored",
     [](t_configRecord& r) { r.PanelExport.IsConfigFromExternalFile = false; }},
    {"the named sets come from the store",
     [](t_configRecord& r) {
         for (t_configPanelExport& set : r.PanelExportConfigArray) set.IsConfigFromExternalFile = false;
     }},
};

class ConfigRoundTrip : public testing::TestWithParam<bool> {};

TEST_P(ConfigRoundTrip, SavedThenLoadedGivesTheRecordBack) {
    const bool fromFile = GetParam();
    ConfigSandbox box;
    auto config = box.NewConfig();
    // Original is called again for the expected record, so both records start identical apart from
    // what the save and load change.
    config->f_config = Original(box);
    config->SaveConfigTervane2004(kRoot, fromFile, box.settingsFile.string());

    auto loaded = box.NewConfig();
    loaded->LoadConfigTervane2004(kRoot, fromFile, box.settingsFile.string(), false);

    t_configRecord expected = Original(box);
    // Applying every difference turns the saved record into the expected loaded one.
    for (const Difference& d : kDifferences) d.apply(expected);
    const t_configRecord& got = loaded->f_config;
    // The group-by-group checks name the group that differs before the whole-record check at the
    // end.
    EXPECT_TRUE(got.Misc == expected.Misc);
    EXPECT_TRUE(got.Paths == expected.Paths);
    EXPECT_TRUE(got.confWindows == expected.confWindows);
    EXPECT_TRUE(got.BroadseamsWindow == expected.BroadseamsWindow);
    EXPECT_TRUE(got.Units == expected.Units);
    EXPECT_TRUE(got.View3D == expected.View3D);
    EXPECT_TRUE(got.Param3DScreenShotOptions == expected.Param3DScreenShotOptions);
    EXPECT_TRUE(got.EvolutionRulesCreator == expected.EvolutionRulesCreator);
    EXPECT_TRUE(got.StringSail2D == expected.StringSail2D);
    EXPECT_TRUE(got.PanelExport == expected.PanelExport);
    EXPECT_TRUE(got.PanelExportConfigArray == expected.PanelExportConfigArray);
    EXPECT_TRUE(got.confVisu == expected.confVisu);
    ASSERT_EQ(got.listConfWindows.size(), 2u);
    EXPECT_TRUE(got.listConfWindows[0] == expected.listConfWindows[0]);
    EXPECT_TRUE(got.listConfWindows[1] == expected.listConfWindows[1]);
    EXPECT_TRUE(got == expected);
    // A clean round trip files no reports.
    EXPECT_TRUE(box.reports.empty());

    // And every difference is real: without it the records would differ.
    for (const Difference& d : kDifferences) {
        // Every difference except d is applied. If the loaded record still matched, d would
        // describe no change, and the check fails with its label.
        t_configRecord withoutIt = Original(box);
        for (const Difference& other : kDifferences)
            if (&other != &d) other.apply(withoutIt);
        EXPECT_FALSE(got == withoutIt) << d.what;
    }
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, ConfigRoundTrip, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

// The file holds exactly what the save writes: legacy values read from it
// are gone after a load and a save.
TEST(ConfigRoundTripFile, LegacyValuesAreDroppedFromTheFile) {
    ConfigSandbox box;
    // Values the save no longer writes: a TWO under Con and an install path under StarterTervane.
    box.Put(true, "Misc", "TWO", "Con", "5");
    box.Put(true, "StarterTervane", "Path", "Install", box.dir.path().string());
    auto config = box.NewConfig();
    config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false);
    EXPECT_EQ(config->f_config.Misc.TWO, 5);
    // The install path feeds the materials file path: the folder plus /Elements/Materials.csv.
    EXPECT_EQ(config->f_config.Paths.MaterialsFile, box.dir.path().string() + "/Elements/Materials.csv");
    config->SaveConfigTervane2004(kRoot, true, box.settingsFile.string());

    // After the save both legacy entries are gone from the file, so the next load gives TWO its
    // default, 1.
    EXPECT_EQ(box.StoredText(true, "Misc", "TWO", "Con"), "<missing>");
    EXPECT_EQ(box.StoredText(true, "StarterTervane", "Path", "Install"), "<missing>");
    auto again = box.NewConfig();
    again->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false);
    EXPECT_EQ(again->f_config.Misc.TWO, 1);
}

// The registry keeps what a save does not write.
TEST(ConfigRoundTripRegistry, UnwrittenValuesStayInTheRegistry) {
    ConfigSandbox box;
    box.Put(false, "Misc", "TWO", "Con", "5");
    auto config = box.NewConfig();
    // The registry back end takes an empty file name. The save leaves values it does not write in
    // place, so TWO keeps 5.
    config->SaveConfigTervane2004(kRoot, false, "");
    EXPECT_EQ(box.StoredText(false, "Misc", "TWO", "Con"), "5");
}

TEST(ConfigRoundTripFile, UnreadableFileLeavesTheRecordAndRaises) {
    ConfigSandbox box;
    // A truncated XML document in which the key element is never closed.
    tv::test::WriteFileBytes(box.settingsFile, "<TWCnf><Key Name=\"Software\">");
    auto config = box.NewConfig();
    config->f_config.Misc.UndoLevel = 3;
    // The load throws tv::Error, and the two checks below show that nothing from it reached the
    // record: UndoLevel keeps 3 and MaterialsFile stays empty.
    EXPECT_THROW(config->LoadConfigTervane2004(kRoot, true, box.settingsFile.string(), false), tv::Error);
    EXPECT_EQ(config->f_config.Misc.UndoLevel, 3);
    EXPECT_EQ(config->f_config.Paths.MaterialsFile, "");
}

}  // namespace
