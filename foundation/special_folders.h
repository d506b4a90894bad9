#pragma once
// Special folders by the shell's folder numbers.

#include <filesystem>
#include <string>

namespace tv {
// Folder numbers the program knows.
inline constexpr int kFolderDesktop = 0x00;
inline constexpr int kFolderDocuments = 0x05;
inline constexpr int kFolderDesktopDirectory = 0x10;
inline constexpr int kFolderAppData = 0x1A;
inline constexpr int kFolderLocalAppData = 0x1C;
inline constexpr int kFolderPictures = 0x27;
}  // namespace tv

// The folder's path without a trailing separator; empty for an unknown
// number. For the documents folder (5), the first line of "DocFolder.txt"
// beside the executable, trimmed, is used instead when it names an existing
// folder.
std::string dossier_special(int csidl);

// The same, with "DocFolder.txt" looked for in executable_folder.
std::string dossier_special(int csidl, const std::filesystem::path& executable_folder);
