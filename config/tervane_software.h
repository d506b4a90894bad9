#pragma once
// The settings object that lives for the whole run: it owns the product
// configuration, finds the XML settings file by edition, keeps its monthly
// and failure backups, loads the configuration at start-up and saves it at
// exit.

#include <functional>
#include <string>

#include "config/config_environment.h"
#include "config/config_tervane2004.h"
#include "foundation/date_text.h"

class t_TervaneSoftware {
public:
    t_TervaneSoftware();
    explicit t_TervaneSoftware(tv::ConfigEnvironment env);

    // Reads the settings file (documents location first, then beside the
    // executable), backing it up once a month; a file that cannot be read
    // leaves a dated failure backup and the registry is read instead.
    void LoadConfig(const std::string& p_root);
    // Registry backup when Misc.BackUpSettingsInRegistry, then the settings
    // file at the documents location. Each step has its own guard: a failed
    // backup does not prevent the file write; every error is logged. True
    // when the settings file was written.
    bool SaveConfig(const std::string& p_root);
    // The save of the end of the run: only after LoadConfig and while
    // f_saveOnExit holds. Called once every window has stored its placement.
    void SaveConfigOnExit();

    // Sets f_optimiserFound: "Kelmaro.exe" in Paths.FSIToolsFolder or in its
    // sub-folder "KelmaroTools".
    void LocateOptimiserTool();

    // "<path without extension> yyyy-mm.xmlbak", or with p_dated
    // "<path without extension> yyyy-mm-dd hh-mm-ss.xmlbak" (local time).
    std::string GetConfigBackupFileName(const std::string& p_path, bool p_dated) const;
    // Copies the file, replacing the target; a failure is logged only.
    void CopyFileOverwriting(const std::string& p_source, const std::string& p_target) const;

    // The settings file at the documents location for the current edition.
    std::string DocumentsSettingsPath() const;

    t_configTervane2004 f_configuration;
    std::string f_registryPath;
    bool f_saveOnExit = true;
    bool f_viewerEdition = false;
    bool f_visionEdition = false;
    std::string f_projectFolder;
    bool f_optimiserFound = false;

    // The clock of the backup names; local time unless a test sets another.
    std::function<tv::DateParts()> f_clock;

private:
    void Log(const std::string& p_text) const;
};
