#pragma once
// The registry text export (".reg" form) of one key and everything below it.

#include <string>

#include "platform/registry_tree.h"

namespace tv {

// The export as text: "Windows Registry Editor Version 5.00", then per key an
// empty line, "[HKEY_CURRENT_USER\<path>]" and one line per value; CR LF line
// ends. A missing key gives the first line only.
std::string RegistryTextExport(const RegistryKey& root, const std::string& keyPath);

// Writes RegistryTextExport as UTF-16 LE with a byte-order mark, atomically;
// raises EFCreateError when the file cannot be written.
void WriteRegistryTextExport(const RegistryKey& root, const std::string& keyPath,
                             const std::string& fileName);

// UTF-8 to UTF-16 LE bytes; an invalid sequence becomes U+FFFD.
std::string Utf8ToUtf16Le(std::string_view text);

}  // namespace tv
