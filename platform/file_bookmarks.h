#pragma once
// The desktop's list of bookmarked folders, which GTK file choosers and the
// file managers show in their sidebar: one line per folder,
// "file:///percent/encoded/path" optionally followed by a blank and a label,
// in $XDG_CONFIG_HOME/gtk-3.0/bookmarks (~/.config when unset).
// This is where a folder is pinned so that file dialogs offer it.

#include <filesystem>
#include <string>

namespace tv {

// $XDG_CONFIG_HOME/gtk-3.0/bookmarks; empty when neither XDG_CONFIG_HOME nor
// HOME is known.
std::filesystem::path BookmarksFilePath();

// "file://" + the absolute path with every byte outside the unreserved set
// and "/" percent-encoded ("/a b" -> "file:///a%20b").
std::string FileUrlFromPath(const std::string& absolutePath);
// The path of a "file://" URL, percent-decoding it; empty when the text is
// not a file URL or its encoding is broken.
std::string PathFromFileUrl(const std::string& url);

// Adds the folder at the end of the bookmarks file unless a line already
// names it (with or without a label, with or without a trailing "/").
// Returns true only when this call added the line. The file and its folder
// are created as needed and written atomically; raises FileWriteError. A
// file that exists but cannot be read raises FileReadError and nothing is
// written. Both operations hold the file's lock (SharedFileLock) from
// reading to writing, so programs changing the bookmarks at once lose none.
bool AddFolderBookmark(const std::filesystem::path& bookmarksFile, const std::string& folder);
// Removes the lines naming the folder; the others are kept byte for byte.
// Returns true when a line was removed. Raises FileWriteError or
// FileReadError as AddFolderBookmark does.
bool RemoveFolderBookmark(const std::filesystem::path& bookmarksFile, const std::string& folder);

}  // namespace tv
