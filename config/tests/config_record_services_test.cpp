// Remembered paths, the spreadsheet variable clean-up, the equality of the
// string-sail settings and the registry dump.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "config_test_environment.h"
#include "platform/registry_file.h"

namespace {

using tv::test::ConfigSandbox;
using tv::test::kRoot;

TEST(ConfigRememberedPaths, SaveSetsTheFieldsAndExtractGivesAnExistingFolder) {
    ConfigSandbox box;
    auto config = box.NewConfig();
    const std::string study = (box.dir / "studies" / "a.twv").string();
    // The folder is created on disk because the Extract methods below return a remembered file's
    // folder only when that folder exists.
    std::filesystem::create_directories(box.dir / "studies");

    // Opening sets both LastOpenedFile and LastOpenedOrSavedFile. The save that follows overwrites
    // the shared field, so it ends with the saved path.
    config->SaveOpenedFileName(study);
    EXPECT_EQ(config->f_config.Paths.LastOpenedFile, study);
    EXPECT_EQ(config->f_config.Paths.LastOpenedOrSavedFile, study);
    config->SaveSavedFileName("/gone/b.twv");
    EXPECT_EQ(config->f_config.Paths.LastSavedFile, "/gone/b.twv");
    EXPECT_EQ(config->f_config.Paths.LastOpenedOrSavedFile, "/gone/b.twv");
    config->SaveLastExportedPDFReportFile("/r.pdf");
    EXPECT_EQ(config->f_config.Paths.LastExportedPDFReportFile, "/r.pdf");

    const std::string studies = (box.dir / "studies").string() + "/";
    // The folder comes back with a trailing slash, built from the remembered path minus its file
    // name.
    EXPECT_EQ(config->ExtractOpenedFilePath(), studies);
    // /gone does not exist, so the saved path falls back to the executable folder. The combined
    // path does too, because the saved file was the last one recorded in it.
    EXPECT_EQ(config->ExtractSavedFilePath(), box.exeFolder);  // folder gone
    EXPECT_EQ(config->ExtractOpenedOrSavedFilePath(), box.exeFolder);
    EXPECT_EQ(config->ExtractLastTWPickingFilePath(), box.exeFolder);  // nothing remembered
    config->SaveLastTWPickingFileName(study);
    EXPECT_EQ(config->ExtractLastTWPickingFilePath(), studies);
    // A bare file name has no folder to return, so this also falls back to the executable folder.
    config->SaveLastTWPickingFileName("relative.twv");  // no folder part
    EXPECT_EQ(config->ExtractLastTWPickingFilePath(), box.exeFolder);
}

TEST(ConfigCleanExcelSettings, OutdatedVariableNameIsRenamedOrDropped) {
    using Names = std::vector<std::string>;
    // Names and fields are paired by index, so renaming or dropping an entry touches both lists.
    // In the last case the expected fields match padding the field list with empty text up to the
    // name count, then removing the old entry's index: three names become two, and the single
    // field becomes "n" and "".
    const struct {
        const char* what;
        Names names, fields;
        Names expectedNames, expectedFields;
    } cases[] = {
        {"old name only: renamed, field kept",
         {"A", "B", "IntermediateSlidersNumber", "C"},
         {"a", "b", "s", "c"},
         {"A", "B", "IntermediateSlidesNumber", "C"},
         {"a", "b", "s", "c"}},
        {"both names: the old entry goes from both lists",
         {"IntermediateSlidesNumber", "IntermediateSlidersNumber", "C"},
         {"n", "o", "c"},
         {"IntermediateSlidesNumber", "C"},
         {"n", "c"}},
        {"old name twice: only the last one is renamed",
         {"IntermediateSlidersNumber", "X", "IntermediateSlidersNumber"},
         {"1", "x", "2"},
         {"IntermediateSlidersNumber", "X", "IntermediateSlidesNumber"},
         {"1", "x", "2"}},
        {"old name twice with the new one: only the last goes",
         {"IntermediateSlidersNumber", "IntermediateSlidesNumber", "IntermediateSlidersNumber"},
         {"1", "n", "2"},
         {"IntermediateSlidersNumber", "IntermediateSlidesNumber"},
         {"1", "n"}},
        {"other letter case is another name",
         {"intermediateslidersnumber"},
         {"f"},
         {"intermediateslidersnumber"},
         {"f"}},
        {"fields shorter than names: no read beyond, both end the same length",
         {"IntermediateSlidesNumber", "Q", "IntermediateSlidersNumber"},
         {"n"},
         {"IntermediateSlidesNumber", "Q"},
         {"n", ""}},
    };
    // Each case gets a fresh sandbox. The same lists go into the top-level name and field lists
    // and into two Settings entries, and the checks below require all three places to end up
    // identical.
    for (const auto& c : cases) {
        ConfigSandbox box;
        auto config = box.NewConfig();
        config->f_config.ExcelSettings.VariableNames = c.names;
        config->f_config.ExcelSettings.ExcelFields = c.fields;
        t_ExcelSetting setting;
        setting.VariableNames = c.names;
        setting.ExcelFields = c.fields;
        config->f_config.ExcelSettings.Settings = {setting, setting};
        config->CleanExcelSettings();
        EXPECT_EQ(config->f_config.ExcelSettings.VariableNames, c.expectedNames) << c.what;
        EXPECT_EQ(config->f_config.ExcelSettings.ExcelFields, c.expectedFields) << c.what;
        for (const t_ExcelSetting& s : config->f_config.ExcelSettings.Settings) {
            EXPECT_EQ(s.VariableNames, c.expectedNames) << c.what;
            EXPECT_EQ(s.ExcelFields, c.expectedFields) << c.what;
        }
    }
}

// Reals compare with per-field tolerances. TableLength accepts a difference of about 5e-6, while
// ArcLoopsAccuracy rejects one of the same size (0.017453 against 0.017458).
TEST(ConfigSettingsEquality, RealsWithinTheirTolerances) {
    t_loopSettings a;
    a.Name = "Loop";
    a.TableLength = 15.0f;
    a.ArcLoopsAccuracy = 0.017453f;
    t_loopSettings b = a;
    EXPECT_TRUE(a == b);
    b.TableLength = 15.000005f;
    EXPECT_TRUE(a == b);
    b.ArcLoopsAccuracy = 0.017458f;
    EXPECT_FALSE(a == b);
    b = a;
    // Names compare with letter case, so Loop and loop differ.
    b.Name = "loop";
    EXPECT_FALSE(a == b);
    b = a;
    // An integer field that differs makes the records unequal.
    b.LoopMode = 1;
    EXPECT_FALSE(a == b);
    b = a;
    b.StraightConUTurnAngle = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == b);  // a NaN difference is never equal

    t_AddScrimGroupSettings s1{"S", 1.0f, 0.5f, 0.1f, 0.2f, 0.3f, 2};
    t_AddScrimGroupSettings s2 = s1;
    // ScrimAngle2Rd tolerates a 5e-7 step, but ScrimMargin does not tolerate 5e-6, so its
    // tolerance is tighter than that step.
    s2.ScrimAngle2Rd += 5e-7f;
    EXPECT_TRUE(s1 == s2);
    s2.ScrimMargin += 5e-6f;
    EXPECT_FALSE(s1 == s2);

    t_AddBattenGroupSettings g1{"B", 3, 0.1f, 0.4f, 0.05f, 0.02f, true, false};
    t_AddBattenGroupSettings g2 = g1;
    EXPECT_TRUE(g1 == g2);
    // Boolean fields compare exactly.
    g2.AddBattenPassesAbove = true;
    EXPECT_FALSE(g1 == g2);
}

TEST(ConfigPresetSetters, ListReplacedSelectionOnlyWithAList) {
    ConfigSandbox box;
    auto config = box.NewConfig();
    t_configVisu a{"A", {}}, b{"B", {}};
    // Setting one flag makes b differ from a, so the list comparison below also checks the order
    // of the stored entries.
    b.configFlags[39] = true;
    config->f_config.confVisu.visuConfigEnCour = 4;
    // A non-empty list replaces both the stored list and the current index. The index 4 set
    // beforehand shows that it is overwritten with 1.
    config->SetConfigVisu({a, b}, 1);
    EXPECT_EQ(config->f_config.confVisu.configArray, (std::vector<t_configVisu>{a, b}));
    EXPECT_EQ(config->f_config.confVisu.visuConfigEnCour, 1);
    // An empty list empties the stored list but leaves the index as it was, so 7 is ignored. The
    // FabrikSheet and PanelExport setters below behave the same way with -1 and 5.
    config->SetConfigVisu({}, 7);
    EXPECT_TRUE(config->f_config.confVisu.configArray.empty());
    EXPECT_EQ(config->f_config.confVisu.visuConfigEnCour, 1);

    config->SetConfigFabrikSheet({{.nom = "S1"}, {.nom = "S2"}, {.nom = "S3"}}, 2);
    EXPECT_EQ(config->f_config.FabrikSheet.configArray.size(), 3u);
    EXPECT_EQ(config->f_config.FabrikSheet.configArray[2].nom, "S3");
    EXPECT_EQ(config->f_config.FabrikSheet.FabrikSheetConfigEnCour, 2);
    config->SetConfigFabrikSheet({}, -1);
    EXPECT_EQ(config->f_config.FabrikSheet.FabrikSheetConfigEnCour, 2);

    config->SetConfigPanelExport({{}, {}}, 0);
    EXPECT_EQ(config->f_config.PanelExportConfigArray.size(), 2u);
    EXPECT_EQ(config->f_config.PanelExportConfigPanelExportEnCours, 0);
    config->SetConfigPanelExport({}, 5);
    EXPECT_TRUE(config->f_config.PanelExportConfigArray.empty());
    EXPECT_EQ(config->f_config.PanelExportConfigPanelExportEnCours, 0);
}

TEST(ConfigRegistryDump, KeyValuesAndSubKeys) {
    ConfigSandbox box;
    tv::RegistryKey& key = box.hive->Root().CreateSubKey("Software").CreateSubKey("qzm").CreateSubKey("T");
    key.SetValue(tv::RegistryValue::MakeString("Path", "C:\\x"));
    // 4000000000 does not fit in a signed 32-bit value. The dump prints it as signed: 4000000000 -
    // 4294967296 = -294967296.
    key.SetValue(tv::RegistryValue::MakeDword("Count", 4000000000u));
    key.SetValue(tv::RegistryValue::MakeBinary("Blob", {1, 2}));
    key.SetValue(tv::RegistryValue::MakeQword("Big", 5));
    key.CreateSubKey("Sub").SetValue(tv::RegistryValue::MakeString("v", ""));
    auto config = box.NewConfig();
    // The argument's trailing backslash does not appear in the header. Binary values print as the
    // word Binary and QWORD values as a dash. Each sub-key follows after a blank line, under its
    // full path, and every line ends with CRLF.
    EXPECT_EQ(config->GetRegistryConfigString("Software\\qzm\\T\\"),
              "Windows Registry Editor Version 5.00\r\n"
              "\r\n[HKEY_CURRENT_USER\\Software\\qzm\\T]\r\n"
              "\"Path\"=\"C:\\x\"\r\n\"Count\"=\"-294967296\"\r\n\"Blob\"=\"Binary\"\r\n\"Big\"=\"-\"\r\n"
              "\r\n[HKEY_CURRENT_USER\\Software\\qzm\\T\\Sub]\r\n\"v\"=\"\"\r\n");
    // A key that does not exist still gives the version line and its header, with no values under
    // it.
    EXPECT_EQ(config->GetRegistryConfigString("Software\\None"),
              "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\None]\r\n");
}

TEST(ConfigRegistryExport, KeyWithItsSubKeysInTheRegistryFileForm) {
    ConfigSandbox box;
    tv::RegistryKey& key = box.hive->Root().CreateSubKey("Software").CreateSubKey("T");
    key.SetValue(tv::RegistryValue::MakeString("a", "1"));
    key.CreateSubKey("Sub").SetValue(tv::RegistryValue::MakeDword("n", 7));
    auto config = box.NewConfig();
    const std::filesystem::path out = box.dir / "export.reg";
    config->ExportRegistryConfig("Software\\T", out.string());
    tv::RegistryKey back;
    // The exported text parses back with the exported key's values at the root of back and its
    // sub-keys beneath it.
    tv::ParseRegistryText(tv::test::ReadFileBytes(out), back, out.string());
    ASSERT_NE(back.FindValue("a"), nullptr);
    EXPECT_EQ(back.FindValue("a")->text, "1");
    ASSERT_NE(back.FindSubKey("Sub"), nullptr);
    EXPECT_EQ(back.FindSubKey("Sub")->FindValue("n")->number, 7u);

    // Nothing written for a missing key or an unwritable target; both reported.
    config->ExportRegistryConfig("Software\\None", (box.dir / "none.reg").string());
    // A missing key produces no output file at all.
    EXPECT_FALSE(std::filesystem::exists(box.dir / "none.reg"));
    config->ExportRegistryConfig("Software\\T", (box.dir / "no" / "such" / "folder.reg").string());
    // One report for each failed export: the missing key and the missing target folder.
    EXPECT_EQ(box.reports.size(), 2u);
}

}  // namespace
