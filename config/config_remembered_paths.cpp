// The files last opened, saved or exported, and the folders file dialogs
// start in.

#include <filesystem>
#include <system_error>

#include "config/config_path_text.h"
#include "config/config_tervane2004.h"

// Opening and saving both set LastOpenedOrSavedFile, so it holds whichever of the two happened
// last.
void t_configTervane2004::SaveOpenedFileName(const std::string& p_filename) {
    f_config.Paths.LastOpenedFile = p_filename;
    f_config.Paths.LastOpenedOrSavedFile = p_filename;
}

void t_configTervane2004::SaveSavedFileName(const std::string& p_filename) {
    f_config.Paths.LastSavedFile = p_filename;
    f_config.Paths.LastOpenedOrSavedFile = p_filename;
}

void t_configTervane2004::SaveLastTWPickingFileName(const std::string& p_filename) {
    f_config.Paths.LastTWPickingFile = p_filename;
}

void t_configTervane2004::SaveLastExportedPDFReportFile(const std::string& p_filename) {
    f_config.Paths.LastExportedPDFReportFile = p_filename;
}

// Takes the folder part of the path, then falls back to the executable's folder when that part is
// empty or is not an existing directory. The error_code overload turns a filesystem error into
// "not a directory" instead of an exception. The result always ends with a separator.
std::string t_configTervane2004::FolderOrExecutableFolder(const std::string& p_path) const {
    std::string folder = tv::FolderPartOf(p_path);
    std::error_code ec;
    // For example, a remembered file inside a folder that has since been deleted yields the
    // executable's folder.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) folder = f_env.executableFolder;
    return tv::WithTrailingSeparator(folder);
}

std::string t_configTervane2004::ExtractOpenedFilePath() const {
    return FolderOrExecutableFolder(f_config.Paths.LastOpenedFile);
}

std::string t_configTervane2004::ExtractSavedFilePath() const {
    return FolderOrExecutableFolder(f_config.Paths.LastSavedFile);
}

std::string t_configTervane2004::ExtractOpenedOrSavedFilePath() const {
    return FolderOrExecutableFolder(f_config.Paths.LastOpenedOrSavedFile);
}

std::string t_configTervane2004::ExtractLastTWPickingFilePath() const {
    return FolderOrExecutableFolder(f_config.Paths.LastTWPickingFile);
}
