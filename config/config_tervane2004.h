#pragma once
// The holder of the product configuration record: its load from and save to
// the registry or the XML settings file, the window slots, the remembered
// paths and the record services.

#include <string>

#include "config/config_environment.h"
#include "config/config_record.h"

class t_configTervane2004 {
public:
    // Every field zero, false or empty, except Misc.PrimaryMonitorScaleFactor
    // -1.0 (not measured yet); the running program's environment.
    t_configTervane2004();
    explicit t_configTervane2004(tv::ConfigEnvironment env);

    // Fills f_config from the store: the XML settings file `p_filePath` when
    // `p_fromFile`, else the current user's registry, below the root key
    // `p_registry_path` (with its trailing "\"). Errors of the back end
    // propagate after the store is freed; the groups read until then stay.
    void LoadConfigTervane2004(const std::string& p_registry_path, bool p_fromFile,
                               const std::string& p_filePath, bool p_IsTervaneViewer);
    // Writes f_config to the store selected the same way. The settings file
    // is written whole at the end (atomically), or not at all.
    void SaveConfigTervane2004(const std::string& p_registry_path, bool p_fromFile,
                               const std::string& p_filePath);

    // Stores a window's placement in the slot named `p_window` (exact case);
    // an unknown name shows "Error set config window : <name> doesn't exists"
    // and changes nothing.
    void SetConfigWindow(const std::string& p_window, int p_width, int p_height, int p_top, int p_left,
                         bool p_visible);
    // Not offered: windows read their slot fields directly. Shows
    // "Procedure non valide" and leaves the outputs untouched.
    void GetConfigWindow(const std::string& p_window, int& p_width, int& p_height, int& p_top, int& p_left,
                         int& p_screen, bool& p_visible);

    // Remembered paths.
    void SaveOpenedFileName(const std::string& p_filename);
    void SaveSavedFileName(const std::string& p_filename);
    void SaveLastTWPickingFileName(const std::string& p_filename);
    void SaveLastExportedPDFReportFile(const std::string& p_filename);
    // The folder of a remembered path with a trailing separator; the
    // executable's folder when that folder does not exist.
    std::string ExtractOpenedFilePath() const;
    std::string ExtractSavedFilePath() const;
    std::string ExtractOpenedOrSavedFilePath() const;
    std::string ExtractLastTWPickingFilePath() const;

    // Renames the outdated variable "IntermediateSlidersNumber" of every
    // spreadsheet variable table, or drops it where the new name is present.
    void CleanExcelSettings();

    // Replace a list of named presets by copies of the given records; a
    // non-empty list also takes the given selection, an empty one keeps it.
    void SetConfigVisu(const std::vector<t_configVisu>& p_visuConf, int p_visuConfigEnCour);
    void SetConfigPanelExport(const std::vector<t_configPanelExport>& p_ConfPanelExport,
                              int p_ConfigPanelExportEnCours);
    void SetConfigFabrikSheet(const std::vector<t_configFabrikSheet>& p_ConfFabrikSheet,
                              int p_ConfigFabrikSheetEnCours);

    // The text dump of a key of the current user's registry and its sub-keys.
    std::string GetRegistryConfigString(const std::string& p_registry_path) const;

    // Saves a key of the current user's registry, with its sub-keys, into a
    // file in the registry file's own form (the key as the file's root). The
    // outcome is not returned; a failure goes to the report.
    void ExportRegistryConfig(const std::string& p_registry_path, const std::string& p_filename) const;

    tv::ConfigEnvironment& environment() { return f_env; }
    const tv::ConfigEnvironment& environment() const { return f_env; }

    t_configRecord f_config;

private:
    std::string FolderOrExecutableFolder(const std::string& p_path) const;

    tv::ConfigEnvironment f_env;
};
