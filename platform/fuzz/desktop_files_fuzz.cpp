// Fuzz harness of the desktop's own files this program reads: the folder
// names of user-dirs.dirs and the GTK bookmarks file, which is read, changed
// and written back. Whatever the bytes, a bookmark added is then found and
// removed again, and nothing but our line changes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_bookmarks.h"
#include "platform/file_bytes.h"
#include "platform/special_folders.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_desktop_files(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR", "XDG_PICTURES_DIR"}) {
        const std::string folder = tv::ParseUserDirsEntry(text, key, "/home/user");
        if (!folder.empty() && folder[0] != '/') __builtin_trap();
    }

    static const tv::test::FuzzScratchFolder scratch;
    const std::filesystem::path file = scratch.path() / "bookmarks";
    tv::WriteFileAtomically(file, text);
    const std::string folder = "/fuzz/folder with blank";
    tv::RemoveFolderBookmark(file, folder);
    const std::string before = tv::ReadFileBytes(file);
    if (!tv::AddFolderBookmark(file, folder)) __builtin_trap();
    if (tv::AddFolderBookmark(file, folder + "/")) __builtin_trap();  // already there
    if (!tv::RemoveFolderBookmark(file, folder)) __builtin_trap();
    // The other lines come back as they were (a last line gains its newline).
    std::string expected = before;
    if (!expected.empty() && expected.back() != '\n') expected += '\n';
    if (tv::ReadFileBytes(file) != expected) __builtin_trap();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_desktop_files)
