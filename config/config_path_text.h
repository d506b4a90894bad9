#pragma once
// Folder and file texts of the configuration. Paths written on this system
// use "/"; stored paths from elsewhere may use "\", which also separates
// folders when they are read.

#include <string>

namespace tv {

bool IsPathSeparator(char c);
// The text up to and including its last separator; empty when it has none.
std::string FolderPartOf(const std::string& path);
// The text with "/" appended unless it is empty or already ends with a separator.
std::string WithTrailingSeparator(const std::string& folder);

}  // namespace tv
