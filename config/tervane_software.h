#pragma once
// The settings object that lives for the whole run: it owns the product
// configuration, finds the XML settings file by edition, keeps its monthly
// and failure backups, loads the configuration at start-up and saves it at
// exit.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

    // Before a file dialog: OverridePlacesBar when Misc.UseOldStyleDialogs,
    // else PinProjectFolderToQuickAccess. Always paired with
    // UnPrepareFileDialog, which undoes what this call did even when the
    // setting changed in between (see PreparedFileDialog).
    void PrepareFileDialog();
    void UnPrepareFileDialog();
    // The folders the program's file dialogs show in their sidebar while a
    // dialog is prepared: the project folder (the first of: f_projectFolder
    // when it names a folder, the folder of Paths.LastOpenedOrSavedFile when
    // that file exists, Paths.ProjectsPath), the desktop and the file-system
    // root. RestorePlacesBar empties the list.
    void OverridePlacesBar();
    void RestorePlacesBar();
    // Bookmarks the project folder in the desktop's file-dialog bookmarks
    // when Misc.AddProjectFolderToQuickAccess, unless it is bookmarked
    // already; the unpin removes the bookmark only when the pin added it, so
    // a folder the user bookmarked stays. Failures are logged.
    void PinProjectFolderToQuickAccess();
    void UnpinProjectFolderFromQuickAccess();
    // The folder first offered to a dialog (the three candidates above).
    std::string FileDialogFolder() const;

    t_configTervane2004 f_configuration;
    std::string f_registryPath;
    bool f_saveOnExit = true;
    bool f_viewerEdition = false;
    bool f_visionEdition = false;
    std::string f_projectFolder;
    bool f_optimiserFound = false;
    // Sidebar folders of the prepared file dialog; empty when none is.
    std::vector<std::string> f_placesBar;
    // The folder last pinned; kept after the unpin.
    std::string f_quickAccessFolder;
    // The desktop's bookmarks file; tests point it elsewhere.
    std::filesystem::path f_bookmarksFile;

    // The clock of the backup names; local time unless a test sets another.
    std::function<tv::DateParts()> f_clock;

private:
    void Log(const std::string& p_text) const;

    enum class DialogPreparation { None, PlacesBar, QuickAccess };
    DialogPreparation m_preparation = DialogPreparation::None;
    bool m_bookmarkAdded = false;
};

namespace tv {

// Brackets one file dialog: PrepareFileDialog on construction,
// UnPrepareFileDialog on destruction, also when the dialog code throws.
class PreparedFileDialog {
public:
    explicit PreparedFileDialog(t_TervaneSoftware& software) : m_software(software) {
        m_software.PrepareFileDialog();
    }
    ~PreparedFileDialog() { m_software.UnPrepareFileDialog(); }
    PreparedFileDialog(const PreparedFileDialog&) = delete;
    PreparedFileDialog& operator=(const PreparedFileDialog&) = delete;

private:
    t_TervaneSoftware& m_software;
};

// The settings object of the run, created on first use. The program calls
// FinishTervaneSoftware once its windows are gone: it saves as
// SaveConfigOnExit says and frees the object.
t_TervaneSoftware& TervaneSoftware();
void FinishTervaneSoftware();

}  // namespace tv
