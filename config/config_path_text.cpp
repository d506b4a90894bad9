/*
 * Splits and joins folder texts, taking either slash as a separator.
 */
#include "config/config_path_text.h"

namespace tv {

bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string FolderPartOf(const std::string& path) {
    // Scans backward from the end, so "a/b\c.txt" gives "a/b\".
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) return path.substr(0, i);
    }
    return {};
}

std::string WithTrailingSeparator(const std::string& folder) {
    if (folder.empty() || IsPathSeparator(folder.back())) return folder;
    return folder + '/';
}

}  // namespace tv
