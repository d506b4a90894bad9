/*
 * Manages the program's settings file and its file-dialog set-up around one shared configuration
 * record. LoadConfig takes the settings file from the documents folder or else from beside the
 * executable and backs it up; it reads the file into a fresh record, falling back to the registry
 * and then to defaults. SaveConfig writes the registry copy when asked, then the documents file.
 * PrepareFileDialog and UnPrepareFileDialog come in pairs, with m_preparation recording whether
 * the places-bar list or the folder bookmark was set up, so the matching one is undone.
 * TervaneSoftware creates the single instance on first use; FinishTervaneSoftware undoes the
 * dialog set-up, saves and destroys it.
 */
#include "config/tervane_software.h"

#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "config/config_path_text.h"
#include "foundation/file_copy.h"
#include "foundation/file_listing.h"
#include "foundation/text_helpers.h"
#include "platform/error.h"
#include "platform/file_bookmarks.h"
#include "platform/special_folders.h"

namespace {

struct Edition {
    const char* folder;
    const char* file;
};

// The viewer flag is tested before the vision flag, so an instance with both set uses the viewer's
// folder and file.
Edition EditionOf(const t_TervaneSoftware& s) {
    if (s.f_viewerEdition) return {"TervaneViewer/", "cnfViewer.xml"};
    if (s.f_visionEdition) return {"ZIDeduri/", "cnfZIDeduri.xml"};
    return {"Tervane/", "cnf.xml"};
}

tv::DateParts LocalNow() {
    // localtime_r fills a local tm instead of a shared one; tm_year counts from 1900 and tm_mon
    // from 0, hence the additions below.
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    tv::DateParts p;
    p.year = tm.tm_year + 1900;
    p.month = tm.tm_mon + 1;
    p.day = tm.tm_mday;
    p.hour = tm.tm_hour;
    p.minute = tm.tm_min;
    p.second = tm.tm_sec;
    return p;
}

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// Pads with leading zeros to four digits, so 987 gives "0987".
std::string FourDigits(int v) {
    std::string s = std::to_string(v);
    while (s.size() < 4) s = "0" + s;
    return s;
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    // An empty path is refused before any file-system call; a file-system error is caught in ec
    // and counts as not a folder.
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

t_TervaneSoftware::t_TervaneSoftware() : t_TervaneSoftware(tv::ConfigEnvironment::Default()) {}

t_TervaneSoftware::t_TervaneSoftware(tv::ConfigEnvironment env)
    : f_configuration(std::move(env)), f_bookmarksFile(tv::BookmarksFilePath()), f_clock(LocalNow) {}

void t_TervaneSoftware::Log(const std::string& p_text) const {
    if (f_configuration.environment().report) f_configuration.environment().report(p_text);
}

std::string t_TervaneSoftware::DocumentsSettingsPath() const {
    const Edition e = EditionOf(*this);
    const auto& env = f_configuration.environment();
    // With no documents-folder callback the folder part is empty.
    const std::string docs = env.documentsFolder ? env.documentsFolder() : std::string();
    return tv::WithTrailingSeparator(docs) + e.folder + e.file;
}

std::string t_TervaneSoftware::GetConfigBackupFileName(const std::string& p_path, bool p_dated) const {
    const std::filesystem::path p(p_path);
    std::string stem = p_path;
    if (p.has_extension() && p.filename() != p.extension())
        stem.resize(p_path.size() - p.extension().string().size());
    const tv::DateParts d = f_clock();
    // The undated name has the form "<stem> YYYY-MM.xmlbak", so there is one per month; the dated
    // one adds "-DD hh-mm-ss" after the month.
    std::string date = FourDigits(d.year) + "-" + TwoDigits(d.month);
    // Appended piece by piece: "-" + a temporary string sets off a false
    // -Wrestrict warning of GCC 12 at -O2.
    if (p_dated) {
        date += '-';
        date += TwoDigits(d.day);
        date += ' ';
        date += TwoDigits(d.hour);
        date += '-';
        date += TwoDigits(d.minute);
        date += '-';
        date += TwoDigits(d.second);
    }
    return stem + " " + date + ".xmlbak";
}

void t_TervaneSoftware::CopyFileOverwriting(const std::string& p_source, const std::string& p_target) const {
    try {
        // A copy failure is only logged, so a failed backup never stops a load.
        copier_fichier(p_source, p_target, 0, false);
    } catch (const std::exception& e) {
        Log(std::string("Settings backup failed: ") + e.what());
    }
}

void t_TervaneSoftware::LoadConfig(const std::string& p_root) {
    std::string path = DocumentsSettingsPath();
    // The documents file is preferred; the file beside the executable is used only when the
    // documents file is missing.
    if (!tv::FileExists(path)) path = f_configuration.environment().executableFolder + EditionOf(*this).file;

    bool loaded = false;
    if (tv::FileExists(path)) {
        const std::string monthly = GetConfigBackupFileName(path, false);
        // The monthly backup is made only by the first load in a month; later loads in that month
        // keep that earlier copy.
        if (!tv::FileExists(monthly)) CopyFileOverwriting(path, monthly);
        // Read into a fresh record so a file failing half-way leaves nothing behind.
        t_configTervane2004 fresh(f_configuration.environment());
        try {
            fresh.LoadConfigTervane2004(p_root, true, path, f_viewerEdition);
            f_configuration.f_config = std::move(fresh.f_config);
            loaded = true;
        } catch (const std::exception& e) {
            // A file error keeps the byte where reading stopped in its fields.
            const auto* format = dynamic_cast<const tv::FileFormatError*>(&e);
            const std::string at =
                format != nullptr && format->Offset() ? " at byte " + std::to_string(*format->Offset()) : "";
            Log("Settings file \"" + path + "\" could not be read" + at +
                ", the registry is used: " + e.what());
            // A file that could not be read is first copied under a time-stamped name, so its
            // content is kept before the registry is used.
            CopyFileOverwriting(path, GetConfigBackupFileName(path, true));
        }
    }
    // Reached when there was no file or reading it failed; the fresh record is taken even when the
    // registry read fails, with whatever it holds.
    if (!loaded) {
        t_configTervane2004 fresh(f_configuration.environment());
        try {
            fresh.LoadConfigTervane2004(p_root, false, "", f_viewerEdition);
        } catch (const std::exception& e) {
            Log(std::string("Registry settings could not be read, defaults are used: ") + e.what());
        }
        f_configuration.f_config = std::move(fresh.f_config);
    }

    auto& paths = f_configuration.f_config.Paths;
    // ExportPath is reset from ExportedFilesPath on every load, and the optimiser tool is looked
    // for again in the loaded tools folder.
    paths.ExportPath = paths.ExportedFilesPath;
    LocateOptimiserTool();
    // Setting the root is what allows the save at exit; before any load, SaveConfigOnExit does
    // nothing.
    f_registryPath = p_root;
    // The project folder is the folder of the last opened file.
    f_projectFolder = tv::FolderPartOf(paths.LastOpenedFile);
}

bool t_TervaneSoftware::SaveConfig(const std::string& p_root) {
    // The registry copy is written first and its failure is only logged, so it never prevents the
    // file save.
    if (f_configuration.f_config.Misc.BackUpSettingsInRegistry) {
        try {
            f_configuration.SaveConfigTervane2004(p_root, false, "");
        } catch (const std::exception& e) {
            Log(std::string("Registry backup of the settings failed: ") + e.what());
        }
    }
    const std::string path = DocumentsSettingsPath();
    try {
        // The edition's folder under the documents folder is created if needed; any exception in
        // this block makes the result false.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        f_configuration.SaveConfigTervane2004(p_root, true, path);
        return true;
    } catch (const std::exception& e) {
        Log("Settings file \"" + path + "\" could not be written: " + e.what());
        return false;
    }
}

void t_TervaneSoftware::SaveConfigOnExit() {
    // Saves only after a LoadConfig has set the root, and only while f_saveOnExit is set.
    if (!f_registryPath.empty() && f_saveOnExit) SaveConfig(f_registryPath);
}

void t_TervaneSoftware::LocateOptimiserTool() {
    const std::string tools = tv::WithTrailingSeparator(f_configuration.f_config.Paths.FSIToolsFolder);
    // An empty tools folder means the tool is not found; otherwise it is looked for directly in
    // the folder and in one subfolder below it.
    f_optimiserFound = !tools.empty() && (tv::FileExists(tools + "Kelmaro.exe") ||
                                          tv::FileExists(tools + "KelmaroTools/Kelmaro.exe"));
}

std::string t_TervaneSoftware::FileDialogFolder() const {
    const auto& paths = f_configuration.f_config.Paths;
    // The project folder is checked with its blanks trimmed but returned as stored; next comes the
    // folder of the last opened-or-saved file if that file exists, and last ProjectsPath, which is
    // not checked.
    if (FolderExists(tv::TrimBlanks(f_projectFolder))) return f_projectFolder;
    if (tv::FileExists(paths.LastOpenedOrSavedFile))
        return tv::WithTrailingSeparator(tv::FolderPartOf(paths.LastOpenedOrSavedFile));
    return paths.ProjectsPath;
}

void t_TervaneSoftware::PrepareFileDialog() {
    // A dialog still prepared is first undone, so the pairs never nest.
    if (m_preparation != DialogPreparation::None) UnPrepareFileDialog();
    if (f_configuration.f_config.Misc.UseOldStyleDialogs) {
        OverridePlacesBar();
        m_preparation = DialogPreparation::PlacesBar;
    } else {
        PinProjectFolderToQuickAccess();
        m_preparation = DialogPreparation::QuickAccess;
    }
}

void t_TervaneSoftware::UnPrepareFileDialog() {
    // m_preparation is reset before anything is undone, so a second call in a row does nothing.
    const DialogPreparation done = m_preparation;
    m_preparation = DialogPreparation::None;
    if (done == DialogPreparation::PlacesBar) RestorePlacesBar();
    if (done == DialogPreparation::QuickAccess) UnpinProjectFolderFromQuickAccess();
}

void t_TervaneSoftware::OverridePlacesBar() {
    // The list holds the dialog folder, then the desktop when its path is known, then the
    // file-system root.
    f_placesBar.clear();
    f_placesBar.push_back(FileDialogFolder());
    const std::string desktop = tv::UserFolderPath(tv::UserFolder::Desktop).string();
    if (!desktop.empty()) f_placesBar.push_back(desktop);
    f_placesBar.push_back("/");
}

void t_TervaneSoftware::RestorePlacesBar() {
    f_placesBar.clear();
}

void t_TervaneSoftware::PinProjectFolderToQuickAccess() {
    if (!f_configuration.f_config.Misc.AddProjectFolderToQuickAccess) return;
    f_quickAccessFolder = FileDialogFolder();
    if (!FolderExists(f_quickAccessFolder)) f_quickAccessFolder.clear();
    // Trailing slashes are removed, but a lone "/" is left as it is.
    while (f_quickAccessFolder.size() > 1 && f_quickAccessFolder.back() == '/')
        f_quickAccessFolder.pop_back();
    if (f_quickAccessFolder.empty() || f_bookmarksFile.empty()) return;
    try {
        const std::string absolute =
            std::filesystem::absolute(f_quickAccessFolder).lexically_normal().string();
        // The returned flag decides whether UnpinProjectFolderFromQuickAccess will later remove
        // the bookmark.
        m_bookmarkAdded = tv::AddFolderBookmark(f_bookmarksFile, absolute);
    } catch (const std::exception& e) {
        Log("The project folder could not be bookmarked for the file dialog: " + std::string(e.what()));
    }
}

void t_TervaneSoftware::UnpinProjectFolderFromQuickAccess() {
    // The flag is cleared before removing, so a removal that fails is not tried again.
    if (!m_bookmarkAdded) return;
    m_bookmarkAdded = false;
    try {
        // The folder is resolved exactly as it was when pinning, so the same text is passed for
        // removal.
        const std::string absolute =
            std::filesystem::absolute(f_quickAccessFolder).lexically_normal().string();
        tv::RemoveFolderBookmark(f_bookmarksFile, absolute);
    } catch (const std::exception& e) {
        Log("The file-dialog bookmark of the project folder could not be removed: " + std::string(e.what()));
    }
}

namespace tv {

namespace {
std::unique_ptr<t_TervaneSoftware>& GlobalSoftware() {
    static std::unique_ptr<t_TervaneSoftware> software;
    return software;
}
}  // namespace

t_TervaneSoftware& TervaneSoftware() {
    auto& software = GlobalSoftware();
    // The instance is created on the first call and kept until FinishTervaneSoftware resets it.
    if (!software) software = std::make_unique<t_TervaneSoftware>();
    return *software;
}

void FinishTervaneSoftware() {
    auto& software = GlobalSoftware();
    if (!software) return;
    // The dialog set-up is undone before the save and the reset; a later TervaneSoftware call
    // would create a fresh instance.
    software->UnPrepareFileDialog();
    software->SaveConfigOnExit();
    software.reset();
}

}  // namespace tv
