#include "config/config_environment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace tv {

namespace {

std::string RunningExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string folder = ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string Trimmed(std::string s) {
    const auto notBlank = [](unsigned char c) { return c > ' '; };
    std::size_t b = 0;
    while (b < s.size() && !notBlank(static_cast<unsigned char>(s[b]))) ++b;
    std::size_t e = s.size();
    while (e > b && !notBlank(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string WithoutTrailingSeparator(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

}  // namespace

std::string DefaultDocumentsFolder(const std::string& executableFolder) {
    std::error_code ec;
    // "DocFolder.txt" beside the executable redirects the documents folder
    // when its first line names an existing folder.
    std::ifstream redirect(executableFolder + "DocFolder.txt", std::ios::binary);
    std::string line;
    if (redirect && std::getline(redirect, line)) {
        if (line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        line = Trimmed(line);
        if (!line.empty() && std::filesystem::is_directory(line, ec)) return WithoutTrailingSeparator(line);
    }
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg != nullptr && *xdg != '\0')
        return WithoutTrailingSeparator(xdg);
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/Documents";
}

ConfigEnvironment ConfigEnvironment::Default() {
    ConfigEnvironment env;
    env.executableFolder = RunningExecutableFolder();
    env.documentsFolder = [folder = env.executableFolder] { return DefaultDocumentsFolder(folder); };
    env.showMessage = [](const std::string& text) { std::cerr << text << '\n'; };
    env.report = [](const std::string& text) { std::cerr << "Configuration: " << text << '\n'; };
    return env;
}

}  // namespace tv
