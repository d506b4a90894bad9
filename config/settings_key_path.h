#pragma once
// Key paths of the settings stores: components separated by "\", a leading
// "\" meaning the root rather than the open key.

#include <string>
#include <utility>

namespace tv {

// Splits a path at its last "\" into the parent path and the last name. A
// path "\Name" keeps its parent at the root ("\"), not at the open key; a
// path without "\" has an empty parent (the open key).
std::pair<std::string, std::string> SplitKeyPathAtLast(const std::string& path);

}  // namespace tv
