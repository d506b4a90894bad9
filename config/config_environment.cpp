/*
 * Builds the environment for the running process: executable folder, documents folder, message
 * sink and logger.
 */
#include "config/config_environment.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "foundation/logger.h"
#include "foundation/special_folders.h"

namespace tv {

namespace {

std::string RunningExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If read_symlink fails, the current directory is used instead. If that fails too, the result
    // is empty, so the folder becomes "/".
    std::string folder = ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

ConfigEnvironment ConfigEnvironment::Default() {
    ConfigEnvironment env;
    env.executableFolder = RunningExecutableFolder();
    env.documentsFolder = [folder = env.executableFolder] {
        return dossier_special(kFolderDocuments, folder);
    };
    env.showMessage = [](const std::string& text) { std::cerr << text << '\n'; };
    env.report = [](const std::string& text) {
        LoggerReference log;
        log->Warn("Configuration", text);
    };
    return env;
}

}  // namespace tv
