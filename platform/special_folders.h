#pragma once
// The user's folders as the desktop names them (XDG user directories), and
// the folder of the running program.

#include <filesystem>
#include <string>

namespace tv {

enum class UserFolder { Documents, Desktop, Pictures, AppData, LocalAppData };

// The folder's path. Documents, Desktop and Pictures come from
// $XDG_CONFIG_HOME/user-dirs.dirs ("XDG_DOCUMENTS_DIR=..."), falling back to
// $HOME as xdg-user-dir does; AppData is $XDG_CONFIG_HOME (~/.config) and
// LocalAppData $XDG_DATA_HOME (~/.local/share). Empty when HOME is unknown.
std::filesystem::path UserFolderPath(UserFolder folder);

// Value of one key of a user-dirs.dirs text ("$HOME" expanded), empty when
// the key is absent or malformed.
std::string ParseUserDirsEntry(const std::string& fileText, const std::string& key, const std::string& home);

// Folder holding the running executable (from /proc/self/exe).
std::filesystem::path ExecutableFolder();

}  // namespace tv
