#pragma once
// Small locale-independent number texts and the text-file writer the lists
// use for their text output.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace tv {

// "%0.<decimals>f" with "." whatever the locale: the exact binary value
// rounded, ties to even.
std::string FormatFixed(double value, int decimals);
// The same right-aligned in at least width characters ("%<width>.<decimals>f").
std::string FormatFixedWidth(double value, int width, int decimals);

// Writes the bytes to a temporary file beside the target and renames it, so
// an existing file is replaced whole or left as it was. Raises EFCreateError
// ("Cannot create file <path>: <the system's reason>") when that fails.
void ReplaceFileWith(const std::filesystem::path& path, std::string_view bytes);
// The same for files that only make sense together: all are replaced or none
// (WriteFilesAtomically); the message names the file that failed.
void ReplaceFilesWith(const std::vector<FileContent>& files);

}  // namespace tv
