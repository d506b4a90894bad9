// The production, exchange and integration groups: a save and a load give
// them back apart from the documented differences, on both back ends; the
// defaults of an empty store; the defaults taken from older stored forms;
// the lists (production-sheet configurations, recent files, spreadsheet
// templates, column layouts).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "config/config_production_tables.h"
#include "config_test_environment.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

// Gives every loaded-and-saved row of a table a value that differs from its
// default and from the other rows' values.
template <class R>
void SetNonDefaults(const std::vector<tv::ValueBinding<R>>& rows, R& record, int seed = 0) {
    // i advances for every row, including skipped ones, so each row of one call gets a different
    // number; the seed moves the whole range, as used with 100, 200 and so on for the list
    // elements.
    int i = seed;
    for (const auto& row : rows) {
        ++i;
        // Only rows that are both loaded and saved are changed; any other row would not come back
        // from a round trip, and the comparison would fail for that reason.
        if (row.storage != tv::Storage::LoadAndSave) continue;
        switch (row.kind) {
            case tv::ValueKind::Bool:
                // A Boolean is flipped from the default this row reports for this record, so it
                // always differs from that default.
                row.set(record, !std::get<bool>(row.defaultOf(record)));
                break;
            case tv::ValueKind::Int:
            case tv::ValueKind::Byte:
                // Int and Byte rows share the same value, 100 + i; for example, seed 0 on the
                // third row gives 103.
                row.set(record, std::int32_t{100 + i});
                break;
            case tv::ValueKind::Real:
                // 0.25 plus a whole number is exact in a float for these small counts, so the
                // value can be compared for equality after a save and load.
                row.set(record, 0.25f + static_cast<float>(i));
                break;
            case tv::ValueKind::String:
                // Section, name and counter together make every string unique, so two string rows
                // swapped in storage would be noticed.
                row.set(record, row.section + "/" + row.name + "/" + std::to_string(i));
                break;
        }
    }
}

// Fills the stored form of a production-sheet configuration, then converts it to the in-memory
// form. PanelGeometryNbPointParPince is set separately to 7 + seed, and the name is set after the
// conversion.
t_configFabrikSheet SheetConfig(const std::string& nom, int seed) {
    tv::StoredFabrikSheet stored;
    SetNonDefaults(tv::FabrikSheetConfigRows(), stored, seed);
    stored.PanelGeometryNbPointParPince = 7 + seed;
    t_configFabrikSheet sheet = stored;
    sheet.nom = nom;
    return sheet;
}

t_configColonnesFSISailDataRecord ColumnLayout(const std::string& nom, int seed) {
    t_configColonnesFSISailDataRecord layout;
    SetNonDefaults(tv::ColumnLayoutRows(), layout, seed);
    layout.nom = nom;
    return layout;
}

// Builds the record that is saved, and is called again to build the expected copy, so both start
// from identical values. Four pak files are stored against a limit of 3; the unnamed template is
// there so that it gets dropped; the password holds non-ASCII text, markup characters, quotes, a
// backslash and a trailing space; pss holds control bytes.
t_configRecord Original() {
    t_configRecord r;
    r.Misc.RecentFilesNumber = 3;
    SetNonDefaults(tv::FabrikSheetTable().rows, r.FabrikSheet);
    r.FabrikSheet.RegistrySaveValid = false;
    r.FabrikSheet.configArray = {SheetConfig("Alpha", 100), SheetConfig("beta", 200)};
    r.FabrikSheet.FabrikSheetConfigEnCour = 1;
    r.Recent.RecentPakFiles = {"/a/1.pak", "/a/2.pak", "/a/3.pak", "/a/4.pak"};
    r.Recent.RecentDesFiles = {"/d/1.des"};
    r.Recent.RecentProjectFolders = {"/p/one/", "/p/two/"};
    r.ExcelSettings.DefaultExcelFile = "/x/default.xlsx";
    r.ExcelSettings.VariableNames = {"Luff", "Leech"};
    r.ExcelSettings.ExcelFields = {"A1", "A2"};
    // Each template holds a name, a file, a software index, variable names and their fields.
    r.ExcelSettings.Settings = {{"A", "/x/a.xlsx", 2, {"Mast", "Boom"}, {"B2", "B3"}},
                                {"", "/x/unnamed.xlsx", 3, {"Foot"}, {"C1"}},
                                {"b", "/x/b.xlsx", -1, {}, {}}};
    SetNonDefaults(tv::TolixaTable().rows, r.Tolixa);
    SetNonDefaults(tv::TervaneRemoteDataBaseTable().rows, r.TervaneRemoteDataBase);
    r.TervaneRemoteDataBase.Active = true;
    SetNonDefaults(tv::EmailSettingsTable().rows, r.EmailSettings);
    r.EmailSettings.SMTPPassword = "p\xC3\xA4ss <&> \"'\\ ";
    SetNonDefaults(tv::TWWizardTable().rows, r.TWWizard);
    SetNonDefaults(tv::FormRigTable().rows, r.FormRig);
    r.FormRig.DefaultConfigColonnesFSISailData = ColumnLayout("the default", 300);
    r.FormRig.ConfigColonnesFSISailDataId = 0;
    r.FormRig.ListeConfigColonnesFSISailDataRecord = {ColumnLayout("Layout 1", 400),
                                                      ColumnLayout("Layout 2", 500)};
    SetNonDefaults(tv::FormMaterialLibraryTable().rows, r.FormMaterialLibrary);
    SetNonDefaults(tv::GPSSceneTable().rows, r.GPSScene);
    SetNonDefaults(tv::FSITable().rows, r.FSI);
    r.FSI.Sail5LuffTrack = "FORESTAY_2";
    SetNonDefaults(tv::OFSITable().rows, r.OFSI);
    SetNonDefaults(tv::SunPosParamsTable().rows, r.SunPosParams);
    SetNonDefaults(tv::ImageMappingCalcTable().rows, r.ImageMappingCalc);
    SetNonDefaults(tv::PersonalInformationTable().rows, r.PersonalInformation);
    SetNonDefaults(tv::VorlaqConnectionTable().rows, r.VorlaqConnection);
    SetNonDefaults(tv::VorlaqDefaultValuesTable().rows, r.VorlaqDefaultValues);
    SetNonDefaults(tv::VorlaqMobileTable().rows, r.VorlaqMobile);
    SetNonDefaults(tv::TWActionsTable().rows, r.TWActions);
    SetNonDefaults(tv::HVTable().rows, r.HV);
    r.HV.pss = "\x01\x7F enciphered \xC3\xA9";
    SetNonDefaults(tv::ZOBRNTable().rows, r.ZOBRN);
    SetNonDefaults(tv::FSIResultReportSettingsTable().rows, r.FSIResultReportSettings);
    SetNonDefaults(tv::PositionnementCamAdvancedTable().rows, r.PositionnementCamAdvanced);
    SetNonDefaults(tv::VDNTable().rows, r.VDN);
    SetNonDefaults(tv::ThirdPartiesModulesTable().rows, r.ThirdPartiesModules);
    return r;
}

// What a save followed by a load changes, one row per documented difference.
const struct Difference {
    const char* what;
    std::function<void(t_configRecord&)> apply;
} kDifferences[] = {
    {"the production sheets are always saved valid",
     [](t_configRecord& r) { r.FabrikSheet.RegistrySaveValid = true; }},
    {"a recent list is cut to Misc.RecentFilesNumber",
     [](t_configRecord& r) { r.Recent.RecentPakFiles.resize(3); }},
    {"a spreadsheet template without a name is not saved",
     [](t_configRecord& r) { r.ExcelSettings.Settings.erase(r.ExcelSettings.Settings.begin() + 1); }},
    {"the remote database starts inactive",
     [](t_configRecord& r) { r.TervaneRemoteDataBase.Active = false; }},
    {"the default column layout's name is not stored",
     [](t_configRecord& r) { r.FormRig.DefaultConfigColonnesFSISailData.nom = ""; }},
    {"the tracks of sails 3 to 7 are not stored", [](t_configRecord& r) { r.FSI.Sail5LuffTrack = ""; }},
};

// The groups of this test, compared one by one for readable failures.
// clang-format off
#define TV_PRODUCTION_GROUPS(X)  \
    X(FabrikSheet)               \
    X(Recent)                    \
    X(ExcelSettings)             \
    X(Tolixa)                    \
    X(TervaneRemoteDataBase)     \
    X(EmailSettings)             \
    X(TWWizard)                  \
    X(FormRig)                   \
    X(FormMaterialLibrary)       \
    X(GPSScene)                  \
    X(FSI)                       \
    X(OFSI)                      \
    X(SunPosParams)              \
    X(ImageMappingCalc)          \
    X(PersonalInformation)       \
    X(VorlaqConnection)          \
    X(VorlaqDefaultValues)       \
    X(VorlaqMobile)              \
    X(TWActions)                 \
    X(HV)                        \
    X(ZOBRN)                     \
    X(FSIResultReportSettings)   \
    X(PositionnementCamAdvanced) \
    X(VDN)                       \
    X(ThirdPartiesModules)
// clang-format on

bool SameGroups(const t_configRecord& a, const t_configRecord& b) {
// Chains the group comparisons with &&, starting from true, so SameGroups holds only if every
// listed group is equal.
#define TV_SAME(Group) &&a.Group == b.Group
    return true TV_PRODUCTION_GROUPS(TV_SAME);
#undef TV_SAME
}

class ProductionGroupsRoundTrip : public testing::TestWithParam<bool> {};

TEST_P(ProductionGroupsRoundTrip, SavedThenLoadedGivesTheGroupsBack) {
    const bool fromFile = GetParam();
    ConfigSandbox box;
    auto config = box.NewConfig();
    config->f_config = Original();
    // Saves first, then loads into a new config, so nothing is carried over in memory.
    config->SaveConfigTervane2004(kRoot, fromFile, box.settingsFile.string());

    auto loaded = box.NewConfig();
    loaded->LoadConfigTervane2004(kRoot, fromFile, box.settingsFile.string(), false);

    t_configRecord expected = Original();
    // Every listed difference is applied before comparing, because the loaded record shows all of
    // them at once.
    for (const Difference& d : kDifferences) d.apply(expected);
    const t_configRecord& got = loaded->f_config;
// One check per group, named with the group in its message, so a failure points at the group that
// differs.
#define TV_EXPECT_SAME(Group) EXPECT_TRUE(got.Group == expected.Group) << #Group;
    TV_PRODUCTION_GROUPS(TV_EXPECT_SAME)
#undef TV_EXPECT_SAME
    EXPECT_EQ(got.EmailSettings.SMTPPassword, expected.EmailSettings.SMTPPassword);
    EXPECT_EQ(got.HV.pss, expected.HV.pss);

    // For each difference, applies all the others and checks that the result does not match, which
    // shows that this difference really occurs and that kDifferences has no extra row.
    for (const Difference& d : kDifferences) {
        t_configRecord withoutIt = Original();
        for (const Difference& other : kDifferences)
            if (&other != &d) other.apply(withoutIt);
        EXPECT_FALSE(SameGroups(got, withoutIt)) << d.what;
    }
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, ProductionGroupsRoundTrip, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

// Typed values written straight into a store of either back end.
struct StoreWriter {
    ConfigSandbox& box;
    bool fromFile;
    // Initialised from box and fromFile, which are declared before it and so are ready when it is
    // built.
    std::unique_ptr<t_QuendalIniFile> store = box.Store(fromFile);

    // Closes the open key and opens kRoot + key, creating it if it is missing.
    StoreWriter& Key(const std::string& key) {
        store->CloseKey();
        store->OpenKey(kRoot + key, true);
        return *this;
    }
    StoreWriter& Int(const std::string& section, const std::string& name, int v) {
        store->WriteInteger(section, name, v);
        return *this;
    }
    StoreWriter& Bool(const std::string& section, const std::string& name, bool v) {
        store->WriteBool(section, name, v);
        return *this;
    }
    StoreWriter& Text(const std::string& section, const std::string& name, const std::string& v) {
        store->WriteString(section, name, v);
        return *this;
    }
    // SaveData is what makes the writes persist; a chain that skips Save leaves nothing behind for
    // the next load.
    void Save() {
        store->CloseKey();
        store->SaveData();
    }
};

// The value names of a stored key, in the store's order.
std::vector<std::string> StoredValueNames(ConfigSandbox& box, bool fromFile, const std::string& key) {
    auto store = box.Store(fromFile);
    std::vector<std::string> names;
    // The key is opened without being created, so a missing key gives an empty list instead of
    // creating an empty key.
    if (store->OpenKey(kRoot + key, false)) store->GetValueNames(names);
    return names;
}

std::vector<std::string> StoredKeyNames(ConfigSandbox& box, bool fromFile, const std::string& key) {
    auto store = box.Store(fromFile);
    std::vector<std::string> names;
    if (store->OpenKey(kRoot + key, false)) store->GetKeyNames(names);
    return names;
}

class ProductionGroups : public testing::TestWithParam<bool> {
protected:
    bool fromFile() const { return GetParam(); }
    std::unique_ptr<t_configTervane2004> Load() {
        auto config = box.NewConfig();
        config->LoadConfigTervane2004(kRoot, fromFile(), box.settingsFile.string(), false);
        return config;
    }
    void Save(t_configTervane2004& config) {
        config.SaveConfigTervane2004(kRoot, fromFile(), box.settingsFile.string());
    }
    std::string Stored(const std::string& key, const std::string& section, const std::string& name) {
        return box.StoredText(fromFile(), key, section, name);
    }
    StoreWriter Writer() { return StoreWriter{box, fromFile()}; }

    // One sandbox per test: every Writer, Load and Save inside a test uses the same store, and
    // later steps see what earlier ones wrote.
    ConfigSandbox box;
};

TEST_P(ProductionGroups, EmptyStoreGivesTheDefaults) {
    const t_configRecord r = Load()->f_config;
    EXPECT_TRUE(r.FabrikSheet.PanelsNumbering_UseGlobalID);
    EXPECT_TRUE(r.FabrikSheet.PatchesNumbering_UseGlobalID);
    EXPECT_FALSE(r.FabrikSheet.PanelsNumbering_UseZoneID);
    EXPECT_FALSE(r.FabrikSheet.PatchesNumbering_UseZoneID);
    EXPECT_TRUE(r.FabrikSheet.DisplayZoneID);
    EXPECT_TRUE(r.FabrikSheet.configArray.empty());
    // -1 means no production-sheet configuration is selected.
    EXPECT_EQ(r.FabrikSheet.FabrikSheetConfigEnCour, -1);
    EXPECT_TRUE(r.Recent == t_configRecent{});
    EXPECT_TRUE(r.ExcelSettings == t_configExcelSettings{});
    const t_configFormMaterialLibrary& lib = r.FormMaterialLibrary;
    for (int width : {lib.ColSize_Fullname, lib.ColSize_Company, lib.ColSize_Material, lib.ColSize_Category,
                      lib.ColSize_Width, lib.ColSize_Color, lib.ColSize_Desc, lib.ColSize_SurfaceWeight,
                      lib.ColSize_Thickness, lib.ColSize_Stiffness, lib.ColSize_Archive})
        EXPECT_EQ(width, -10);
    EXPECT_EQ(r.FormRig.RightPanelWidth, 460);
    EXPECT_EQ(r.FormRig.ConfigColonnesFSISailDataId, -1);
    EXPECT_TRUE(r.FormRig.ListeConfigColonnesFSISailDataRecord.empty());
    EXPECT_EQ(r.FSI.FSIWindowPosLeft, 0);
    EXPECT_EQ(r.FSI.FSIWindowPosTop, 0);
    EXPECT_EQ(r.FSI.FSIWindowPosWidth, 600);
    EXPECT_EQ(r.FSI.FSIWindowPosHeight, 500);
    EXPECT_EQ(r.FSI.FSIVersionRUDA, 1);
    EXPECT_EQ(r.FSI.FSIVersionEF, 1);
    EXPECT_EQ(r.FSI.FSIVersionIQ, 1);
    EXPECT_EQ(r.FSI.FSIMethod, 0);
    EXPECT_EQ(r.FSI.Sail1LuffTrack, "CABLE_FORESTAY");
    EXPECT_EQ(r.FSI.Sail2ClewTrack, "BOOM");
    EXPECT_FLOAT_EQ(r.FSI.AirDensity, 1.205f);
    EXPECT_EQ(r.OFSI.TCPPort, "61291");
    EXPECT_EQ(r.OFSI.TCPHost, "127.0.0.1");
    EXPECT_TRUE(r.ThirdPartiesModules.VDNActive);
    EXPECT_FALSE(r.ThirdPartiesModules.HalvornActive);
    EXPECT_TRUE(r.HV.cypData);
    EXPECT_EQ(r.EmailSettings.SMTPPort, "25");
    EXPECT_TRUE(r.TWWizard.ShowIntro);
    EXPECT_FLOAT_EQ(r.Tolixa.GenoaSheetingAngleDefinedValue, 13.0f);
    EXPECT_EQ(r.Tolixa.MainsailId, 1);
    EXPECT_EQ(r.GPSScene.BoatTimeOffset, "00:00:00");
    EXPECT_FLOAT_EQ(r.ImageMappingCalc.OutlineMargin, -1.0f);
    EXPECT_FLOAT_EQ(r.PositionnementCamAdvanced.ViewScaleFactor, 0.5f);
    EXPECT_TRUE(r.VDN.SavePdfFile);
    EXPECT_EQ(r.ZOBRN.Tack, -1);
}

// The older Ruvurida names supply defaults for the FSI window position. A new name that is also
// stored wins: Left is 9, not 5. Height has neither name stored, so it keeps 500.
TEST_P(ProductionGroups, OlderWindowPositionIsTheDefaultAndIsNotWrittenBack) {
    Writer()
        .Key("FSI")
        .Int("RuvuridaWindowPosWidth", "Value", 800)
        .Int("RuvuridaWindowPosLeft", "Value", 5)
        .Save();
    Writer().Key("FSI").Int("FSIWindowPosLeft", "Value", 9).Save();
    auto config = Load();
    EXPECT_EQ(config->f_config.FSI.FSIWindowPosWidth, 800);
    EXPECT_EQ(config->f_config.FSI.FSIWindowPosLeft, 9);  // the new value wins
    EXPECT_EQ(config->f_config.FSI.FSIWindowPosHeight, 500);
    // The save writes only the new names. The settings file is rewritten with only what the save
    // writes, so the older name disappears there, while the registry keeps it.
    Save(*config);
    EXPECT_EQ(Stored("FSI", "FSIWindowPosWidth", "Value"), "800");
    // The file holds only what the save writes; the registry keeps the rest.
    EXPECT_EQ(Stored("FSI", "RuvuridaWindowPosWidth", "Value"), fromFile() ? "<missing>" : "800");
}

// The older FSIVersion value seeds FSIVersionRUDA only; EF stays at its default of 1. On save, the
// RUDA value 3 is written under both FSIVersion and FSIVersionK, so the older name stays current.
TEST_P(ProductionGroups, OlderSolverVersionIsTheDefaultAndIsStillWritten) {
    Writer().Key("FSI").Int("FSIVersion", "Value", 2).Save();
    auto config = Load();
    EXPECT_EQ(config->f_config.FSI.FSIVersionRUDA, 2);
    EXPECT_EQ(config->f_config.FSI.FSIVersionEF, 1);
    config->f_config.FSI.FSIVersionRUDA = 3;
    Save(*config);
    EXPECT_EQ(Stored("FSI", "FSIVersion", "Value"), "3");
    EXPECT_EQ(Stored("FSI", "FSIVersionK", "Value"), "3");
    EXPECT_EQ(Stored("FSI", "FSIVersionE", "Value"), "1");
    EXPECT_EQ(Stored("FSI", "FSIVersionI", "Value"), "1");
}

// An older BlackAndWhite value, when stored without ColorMode, gives the colour mode: false gives
// 1 and true gives 0. A stored ColorMode wins over it.
TEST_P(ProductionGroups, OlderBlackAndWhiteGivesTheColorMode) {
    const struct {
        const char* what;
        std::function<void(StoreWriter&)> store;
        int colorMode;
    } cases[] = {
        {"neither value", [](StoreWriter&) {}, 0},
        {"black and white false", [](StoreWriter& w) { w.Bool("", "BlackAndWhite", false); }, 1},
        {"black and white true", [](StoreWriter& w) { w.Bool("", "BlackAndWhite", true); }, 0},
        {"the colour mode wins",
         [](StoreWriter& w) { w.Bool("", "BlackAndWhite", false).Int("", "ColorMode", 2); }, 2},
    };
    for (const auto& c : cases) {
        StoreWriter w = Writer();
        // The fixture's sandbox lives for the whole loop, so the configuration key is erased
        // first; otherwise the values written in the previous case and by the previous save would
        // still be loaded.
        w.Key("FabrikSheet").store->EraseSection("FabrikSheetConfig");
        w.Key("FabrikSheet\\FabrikSheetConfig\\Sheet").Int("", "PenWidth", 4);
        c.store(w);
        w.Save();
        auto config = Load();
        ASSERT_EQ(config->f_config.FabrikSheet.configArray.size(), 1u) << c.what;
        const t_configFabrikSheet& sheet = config->f_config.FabrikSheet.configArray[0];
        EXPECT_EQ(sheet.nom, "Sheet");
        EXPECT_EQ(sheet.ColorMode, c.colorMode) << c.what;
        EXPECT_EQ(sheet.PenWidth, 4);
        // Values not stored take their defaults: 5 points per dart and "?" as the designer name.
        EXPECT_EQ(sheet.PanelGeometryNbPointParPince, 5);
        EXPECT_EQ(sheet.DesignerName, "?");
        // After the round trip, BlackAndWhite is no longer written and ColorMode carries the value
        // it produced.
        Save(*config);
        const std::vector<std::string> names =
            StoredValueNames(box, fromFile(), "FabrikSheet\\FabrikSheetConfig\\Sheet");
        EXPECT_EQ(std::count(names.begin(), names.end(), "BlackAndWhite"), 0) << c.what;
        EXPECT_EQ(Stored("FabrikSheet\\FabrikSheetConfig\\Sheet", "", "ColorMode"),
                  std::to_string(c.colorMode));
    }
}

TEST_P(ProductionGroups, ZoneNumberingGivesTheNumberingDefaults) {
    // A stored UseZoneNumbering switches both numberings from the global ID to the zone ID, in the
    // group and in each configuration.
    Writer().Key("FabrikSheet").Bool("UseZoneNumbering", "Value", true).Save();
    Writer().Key("FabrikSheet\\FabrikSheetConfig\\Z").Bool("", "UseZoneNumbering", true).Save();
    auto config = Load();
    const t_configFabrikSheetGroup& g = config->f_config.FabrikSheet;
    EXPECT_FALSE(g.PanelsNumbering_UseGlobalID);
    EXPECT_TRUE(g.PanelsNumbering_UseZoneID);
    EXPECT_FALSE(g.PatchesNumbering_UseGlobalID);
    EXPECT_TRUE(g.PatchesNumbering_UseZoneID);
    ASSERT_EQ(g.configArray.size(), 1u);
    EXPECT_FALSE(g.configArray[0].PanelsNumbering_UseGlobalID);
    EXPECT_TRUE(g.configArray[0].PanelsNumbering_UseZoneID);
    EXPECT_FALSE(g.configArray[0].PatchesNumbering_UseGlobalID);
    EXPECT_TRUE(g.configArray[0].PatchesNumbering_UseZoneID);
    // The element defaults differ from the group's fields of the same names.
    EXPECT_FALSE(g.configArray[0].DisplayZoneID);
    EXPECT_FALSE(g.configArray[0].DrawZoneSeamWidth);
    EXPECT_TRUE(g.DisplayZoneID);
    EXPECT_TRUE(g.DrawZoneSeamWidth);
}

// A configuration's values in their stored order: the points per dart are
// written after the logo file, and the older Boolean is gone.
TEST_P(ProductionGroups, ProductionSheetConfigurationIsWrittenInItsOrder) {
    auto config = box.NewConfig();
    config->f_config.FabrikSheet.configArray = {SheetConfig("S", 0)};
    Save(*config);
    const std::vector<std::string> names =
        StoredValueNames(box, fromFile(), "FabrikSheet\\FabrikSheetConfig\\S");
    // at returns names.size() for a name that is not stored, which is how the check below confirms
    // that BlackAndWhite is absent.
    const auto at = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    ASSERT_LT(at("LogoFilePath"), static_cast<long>(names.size()));
    EXPECT_EQ(at("PanelGeometryNbPointParPince"), at("LogoFilePath") + 1);
    EXPECT_EQ(at("DispPanelMat"), at("DisplayZoneID") + 1);
    EXPECT_EQ(at("BlackAndWhite"), static_cast<long>(names.size()));
    // The configuration writes two values fewer than its row table has.
    EXPECT_EQ(names.size(), tv::FabrikSheetConfigRows().size() - 2);
}

// Lists whose save writes them anew drop stored elements no longer listed;
// the selection stays in the list's own key.
TEST_P(ProductionGroups, NamedListsAreWrittenAnew) {
    // Each list starts with an element called "Old" stored directly in the store, so the save
    // below has something stale to drop.
    Writer().Key("FabrikSheet\\FabrikSheetConfig\\Old").Int("", "PenWidth", 9).Save();
    Writer().Key("FormRig\\FormRigConfigColonnesFSISailData\\Old").Text("", "listeColonnes", "x").Save();
    Writer().Key("ExcelSettings\\Settings\\Old").Text("ExcelFile", "Filename", "x").Save();
    auto config = Load();
    ASSERT_EQ(config->f_config.FabrikSheet.configArray.size(), 1u);
    ASSERT_EQ(config->f_config.FormRig.ListeConfigColonnesFSISailDataRecord.size(), 1u);
    ASSERT_EQ(config->f_config.ExcelSettings.Settings.size(), 1u);
    EXPECT_EQ(config->f_config.ExcelSettings.Settings[0].TemplateFile, "x");
    // A template with no stored software index loads it as -1.
    EXPECT_EQ(config->f_config.ExcelSettings.Settings[0].Software, -1);
    // A configuration without a usable sub-key name is reported, not written
    // into the list's own key or a key below another name.
    config->f_config.FabrikSheet.configArray = {SheetConfig("New", 0), SheetConfig("", 1),
                                                SheetConfig("x\\y", 2)};
    config->f_config.FabrikSheet.FabrikSheetConfigEnCour = 0;
    config->f_config.FormRig.ListeConfigColonnesFSISailDataRecord = {ColumnLayout("New", 0)};
    config->f_config.FormRig.ConfigColonnesFSISailDataId = 0;
    config->f_config.ExcelSettings.Settings = {{"New", "y", 1, {}, {}}};
    Save(*config);
    // The empty name and the name containing a backslash each produce one report; only "New" is
    // left as a sub-key in each list.
    EXPECT_EQ(box.reports.size(), 2u);
    const std::vector<std::string> onlyNew{"New"};
    EXPECT_EQ(StoredKeyNames(box, fromFile(), "FabrikSheet\\FabrikSheetConfig"), onlyNew);
    EXPECT_EQ(StoredKeyNames(box, fromFile(), "FormRig\\FormRigConfigColonnesFSISailData"), onlyNew);
    EXPECT_EQ(StoredKeyNames(box, fromFile(), "ExcelSettings\\Settings"), onlyNew);
    // The selected index is stored as the only value in the list's own key, next to the element
    // sub-keys.
    EXPECT_EQ(Stored("FabrikSheet", "FabrikSheetConfig", "indexFabrikSheetConfEnCour"), "0");
    EXPECT_EQ(StoredValueNames(box, fromFile(), "FabrikSheet\\FabrikSheetConfig"),
              std::vector<std::string>{"indexFabrikSheetConfEnCour"});
    EXPECT_EQ(Stored("FormRig", "FormRigConfigColonnesFSISailData", "ConfigColonnesFSISailDataId"), "0");
}

TEST_P(ProductionGroups, RecentListsKeepTheFirstNamesAsListed) {
    // Only the first RecentFiles Number entries of each recent list are loaded, here 2.
    Writer().Key("Misc").Int("RecentFiles", "Number", 2).Save();
    // Listed in creation order; the numbers in the names do not count.
    Writer()
        .Key("Recent\\RecentPakFiles")
        .Text("", "PakFile3", "/third.pak")
        .Text("", "PakFile0", "/zeroth.pak")
        .Text("", "PakFile1", "/first.pak")
        .Text("", "Other", "/other.pak")
        .Text("", "PakFile9", "/ninth.pak")
        .Save();
    // A list that holds fewer entries than the limit keeps all of them, and a list with nothing
    // stored loads empty.
    Writer().Key("Recent\\RecentProjectFolders").Text("", "ProjectFolder0", "/p/").Save();
    auto config = Load();
    const std::vector<std::string> firstTwo{"/third.pak", "/zeroth.pak"};
    EXPECT_EQ(config->f_config.Recent.RecentPakFiles, firstTwo);
    EXPECT_EQ(config->f_config.Recent.RecentProjectFolders, std::vector<std::string>{"/p/"});
    EXPECT_TRUE(config->f_config.Recent.RecentDesFiles.empty());
    // The save numbers the kept entries again from 0 and drops the rest, so "/third.pak" becomes
    // PakFile0 and "/zeroth.pak" becomes PakFile1.
    Save(*config);
    const std::vector<std::string> written{"PakFile0", "PakFile1"};
    EXPECT_EQ(StoredValueNames(box, fromFile(), "Recent\\RecentPakFiles"), written);
    EXPECT_EQ(Stored("Recent\\RecentPakFiles", "", "PakFile0"), "/third.pak");
    EXPECT_EQ(Stored("Recent\\RecentPakFiles", "", "PakFile1"), "/zeroth.pak");

    // No recent file at all when the number is 0 or less.
    for (int number : {0, -3}) {
        // The pak entries written above are still in the store, and they still load as nothing
        // once the number is 0 or negative.
        Writer().Key("Misc").Int("RecentFiles", "Number", number).Save();
        EXPECT_TRUE(Load()->f_config.Recent == t_configRecent{}) << number;
    }
}

// A named template is stored in a sub-key named after it: its file under "ExcelFile"/"Filename",
// its software under "Software"/"val", and each variable as a plain name-to-field value. The
// unnamed template is not stored at all.
TEST_P(ProductionGroups, SpreadsheetTemplateIsStoredAsNameValuePairs) {
    auto config = box.NewConfig();
    // The default table lists "X" twice, with fields "1" and "3".
    config->f_config.ExcelSettings.VariableNames = {"X", "Y", "X"};
    config->f_config.ExcelSettings.ExcelFields = {"1", "2", "3"};
    config->f_config.ExcelSettings.Settings = {{"A", "/t/a.xlsx", 4, {"Mast"}, {"B2"}},
                                               {"", "/t/lost.xlsx", 1, {}, {}}};
    Save(*config);
    const std::string a = "ExcelSettings\\Settings\\A";
    EXPECT_EQ(StoredKeyNames(box, fromFile(), "ExcelSettings\\Settings"), std::vector<std::string>{"A"});
    EXPECT_EQ(Stored(a, "ExcelFile", "Filename"), "/t/a.xlsx");
    EXPECT_EQ(Stored(a, "Software", "val"), "4");
    EXPECT_EQ(Stored(a, "", "Mast"), "B2");
    EXPECT_EQ(StoredValueNames(box, fromFile(), a), std::vector<std::string>{"Mast"});

    // A variable named twice is stored once, with the field written last.
    auto loaded = Load();
    const t_configExcelSettings& e = loaded->f_config.ExcelSettings;
    // "X" keeps its first place in the order, but holds "3", the field written last, because the
    // second write replaced the first.
    EXPECT_EQ(e.VariableNames, (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(e.ExcelFields, (std::vector<std::string>{"3", "2"}));
    ASSERT_EQ(e.Settings.size(), 1u);
    EXPECT_TRUE(e.Settings[0] == (t_ExcelSetting{"A", "/t/a.xlsx", 4, {"Mast"}, {"B2"}}));

    // The default table is replaced, not merged.
    loaded->f_config.ExcelSettings.VariableNames = {"Z"};
    loaded->f_config.ExcelSettings.ExcelFields = {"9"};
    Save(*loaded);
    EXPECT_EQ(StoredValueNames(box, fromFile(), "ExcelSettings"), std::vector<std::string>{"Z"});
}

// Active is written to the store, but the load always sets it to false.
TEST_P(ProductionGroups, RemoteDatabaseActiveIsWrittenButNotRead) {
    auto config = box.NewConfig();
    config->f_config.TervaneRemoteDataBase.Active = true;
    Save(*config);
    EXPECT_NE(Stored("TervaneRemoteDataBase", "Active", "Value"), "<missing>");
    EXPECT_FALSE(Load()->f_config.TervaneRemoteDataBase.Active);
}

// Runs each ProductionGroups test once per back end, with the same suite names as above.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, ProductionGroups, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SettingsFile" : "Registry"; });

}  // namespace
