#include "foundation/special_folders.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "foundation/text_codec.h"
#include "platform/file_bytes.h"
#include "platform/special_folders.h"

namespace {

std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// First line of the override file, trimmed of blanks and control
// characters; the file may be UTF-8, UTF-16 with its mark, or Windows-1252
// as written on Windows. Empty when there is none, and when it cannot be
// read (a FIFO, a folder or a device in its place is never waited on).
std::string DocFolderOverride(const std::filesystem::path& folder) {
    // A path takes a few hundred bytes: a file far beyond that is no override.
    constexpr std::uint64_t kMaxBytes = 1 << 20;
    std::string bytes;
    try {
        bytes = tv::ReadFileBytes(folder / "DocFolder.txt", kMaxBytes);
    } catch (const tv::FileReadError&) {
        return {};
    }
    // Only the first line matters: a few kilobytes hold any path.
    bytes.resize(std::min<std::size_t>(bytes.size(), 16384));
    const std::string text = tv::DecodeTextToUtf8(bytes);
    const std::string line = text.substr(0, text.find_first_of("\r\n"));
    std::size_t b = 0;
    std::size_t e = line.size();
    while (b < e && static_cast<unsigned char>(line[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ') --e;
    return line.substr(b, e - b);
}

}  // namespace

std::string dossier_special(int csidl, const std::filesystem::path& executable_folder) {
    using tv::UserFolder;
    if (csidl == tv::kFolderDocuments && !executable_folder.empty()) {
        const std::string over = DocFolderOverride(executable_folder);
        std::error_code ec;
        if (!over.empty() && std::filesystem::is_directory(over, ec)) return WithoutTrailingSeparator(over);
    }
    UserFolder folder;
    switch (csidl) {
        case tv::kFolderDocuments:
            folder = UserFolder::Documents;
            break;
        case tv::kFolderDesktop:
        case tv::kFolderDesktopDirectory:
            folder = UserFolder::Desktop;
            break;
        case tv::kFolderAppData:
            folder = UserFolder::AppData;
            break;
        case tv::kFolderLocalAppData:
            folder = UserFolder::LocalAppData;
            break;
        case tv::kFolderPictures:
            folder = UserFolder::Pictures;
            break;
        default:
            return {};
    }
    return WithoutTrailingSeparator(tv::UserFolderPath(folder).string());
}

std::string dossier_special(int csidl) {
    return dossier_special(csidl, tv::ExecutableFolder());
}
