/*
 * Finds the user's folders the XDG way: environment variables first, then HOME. For Documents,
 * Desktop and Pictures it also reads user-dirs.dirs in the configuration folder, capped at 1 MiB
 * and parsed by ParseUserDirsEntry. With HOME unset or empty, those three are empty, and the
 * others are empty unless their XDG variable is set.
 */
#include "platform/special_folders.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "platform/file_bytes.h"

namespace tv {

namespace {

constexpr std::uint64_t kMaxUserDirsBytes = 1 << 20;

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // An unset variable and an empty one both give the fallback.
    return (v && *v) ? std::string(v) : fallback;
}

std::string HomeFolder() {
    return EnvOr("HOME", "");
}

std::filesystem::path ConfigHome(const std::string& home) {
    const std::string v = EnvOr("XDG_CONFIG_HOME", "");
    if (!v.empty()) return v;
    return home.empty() ? std::filesystem::path() : std::filesystem::path(home) / ".config";
}

std::filesystem::path XdgUserDir(const char* key, const std::string& home) {
    if (home.empty()) return {};
    try {
        // A file that is missing, not a regular file or unreadable names no folder.
        const std::string text = ReadFileBytes(ConfigHome(home) / "user-dirs.dirs", kMaxUserDirsBytes);
        const std::string value = ParseUserDirsEntry(text, key, home);
        if (!value.empty()) return value;
    } catch (const FileReadError&) {
    }
    // A folder that the file does not name falls back to the home folder itself.
    return home;
}

}  // namespace

std::string ParseUserDirsEntry(const std::string& fileText, const std::string& key, const std::string& home) {
    std::istringstream lines(fileText);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        std::size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line[p] == '#') continue;
        // Only lines starting with the key count, and the '=' check below rejects a longer name
        // that merely begins with it.
        if (line.compare(p, key.size(), key) != 0) continue;
        p += key.size();
        if (p >= line.size() || line[p] != '=') continue;
        ++p;
        // Values are written as "$HOME/Folder" or "/absolute/path", in double quotes.
        if (p >= line.size() || line[p] != '"') continue;
        const std::size_t close = line.find('"', p + 1);
        if (close == std::string::npos) continue;
        std::string value = line.substr(p + 1, close - p - 1);
        // With home /home/u, "$HOME/Docs/" becomes /home/u/Docs once the trailing slash is
        // trimmed. A value that neither starts with $HOME nor is absolute is skipped.
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            continue;
        }
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        found = value;  // the last assignment wins, as in a shell
    }
    return found;
}

std::filesystem::path UserFolderPath(UserFolder folder) {
    const std::string home = HomeFolder();
    switch (folder) {
        case UserFolder::Documents:
            return XdgUserDir("XDG_DOCUMENTS_DIR", home);
        case UserFolder::Desktop:
            return XdgUserDir("XDG_DESKTOP_DIR", home);
        case UserFolder::Pictures:
            return XdgUserDir("XDG_PICTURES_DIR", home);
        case UserFolder::AppData:
            return ConfigHome(home);
        case UserFolder::LocalAppData: {
            const std::string v = EnvOr("XDG_DATA_HOME", "");
            if (!v.empty()) return v;
            return home.empty() ? std::filesystem::path() : std::filesystem::path(home) / ".local" / "share";
        }
    }
    return {};
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // /proc/self/exe is Linux's link to the running program; when it cannot be read, the folder is
    // empty.
    if (ec) return {};
    return exe.parent_path();
}

}  // namespace tv
