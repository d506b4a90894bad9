/*
 * Keeps the desktop bookmarks file in step as folders are added or removed. Each change takes the
 * file's lock, reads the file whole as lines, and compares each line's folder with the wanted one.
 * A line's folder is its URL part before the first blank, percent-decoded, with trailing slashes
 * dropped. The full list is written back atomically only when it changes, so labels and unrelated
 * lines survive. An existing file that cannot be read stops the change before anything is written.
 */
#include "platform/file_bookmarks.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_bytes.h"
#include "platform/file_lock.h"
#include "platform/hex_digit.h"

namespace tv {

namespace {

// size > 1 keeps the root itself: "///" becomes "/", and "/a/b//" becomes "/a/b".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The folder a bookmark line names, or empty for a line that names none.
std::string FolderOfLine(std::string line) {
    // A line from a CRLF file still ends in '\r' after the split on '\n'. It is dropped here only
    // for the comparison; the stored line is left as it is.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t blank = line.find(' ');
    if (blank != std::string::npos) line.resize(blank);
    // A line that is not a file URL, or whose percent-encoding is broken, yields an empty folder.
    const std::string path = PathFromFileUrl(line);
    return path.empty() ? path : WithoutTrailingSlash(path);
}

// Far above any real bookmarks file.
constexpr std::uint64_t kMaxBookmarksBytes = 16 << 20;

// The file's lines; none when there is no file. A file that exists but
// cannot be read raises FileReadError: writing back what could be read
// would lose the user's bookmarks.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::string text;
    try {
        text = ReadFileBytes(file, kMaxBookmarksBytes);
    } catch (const FileReadError& e) {
        std::error_code ec;
        // Only a file that cannot be opened and has nothing at its path, not even a dangling link,
        // counts as having no bookmarks. Every other fault is rethrown.
        if (e.Fault() == FileReadFault::CannotOpen &&
            !std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            return {};
        throw;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on '\n'. "a\n\nb" gives "a", "", "b". A final newline adds no empty line.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return lines;
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string text;
    // Every line gets its own newline, so a file read without a final newline is written back with
    // one.
    for (const std::string& l : lines) text += l + "\n";
    WriteFileAtomically(file, text);
}

}  // namespace

std::filesystem::path BookmarksFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path config;
    if (xdg && *xdg) {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        config = std::filesystem::path(home) / ".config";
    }
    return config / "gtk-3.0" / "bookmarks";
}

std::string FileUrlFromPath(const std::string& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : absolutePath) {
        // Leaves the unreserved characters and '/' as they are. Byte 0xC3 becomes "%C3": c >> 4 is
        // 12, giving 'C', and c & 15 is 3.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

std::string PathFromFileUrl(const std::string& url) {
    static const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0) return {};
    std::string path;
    for (std::size_t i = scheme.size(); i < url.size(); ++i) {
        if (url[i] != '%') {
            path += url[i];
            continue;
        }
        // A '%' needs two characters after it.
        if (i + 2 >= url.size()) return {};
        const int hi = HexDigitValue(url[i + 1]), lo = HexDigitValue(url[i + 2]);
        if (hi < 0 || lo < 0) return {};
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return path.empty() || path[0] != '/' ? std::string() : path;
}

bool AddFolderBookmark(const std::filesystem::path& bookmarksFile, const std::string& folder) {
    const std::string wanted = WithoutTrailingSlash(folder);
    // The lock is held from the read to the write, so another program cannot change the file
    // between the duplicate check and the write.
    const SharedFileLock lock(bookmarksFile);  // creates the folder as needed
    std::vector<std::string> lines = ReadLines(bookmarksFile);
    for (const std::string& l : lines)
        if (FolderOfLine(l) == wanted) return false;
    lines.push_back(FileUrlFromPath(wanted));
    WriteLines(bookmarksFile, lines);
    return true;
}

bool RemoveFolderBookmark(const std::filesystem::path& bookmarksFile, const std::string& folder) {
    const std::string wanted = WithoutTrailingSlash(folder);
    std::vector<std::string> kept;
    bool removed = false;
    const SharedFileLock lock(bookmarksFile);
    for (std::string& l : ReadLines(bookmarksFile)) {
        if (FolderOfLine(l) == wanted)
            removed = true;
        else
            kept.push_back(std::move(l));
    }
    // When nothing matched, the file is left untouched.
    if (removed) WriteLines(bookmarksFile, kept);
    return removed;
}

}  // namespace tv
