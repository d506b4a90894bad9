#pragma once
// Text form of a registry key tree, as kept in the per-user registry file.
//
//   tervane-registry 1
//   key <path>
//   value <name> <type> <data...>
//
// One "key" line per key, depth first, each followed by its values; the root
// key has the empty path. Tokens are separated by one space; in a token the
// bytes "%", space and control characters are written %XX, and the empty
// text is written "%". Types: sz, expand_sz (data: the text), dword, qword
// (data: unsigned decimal), binary (data: lower-case hex), multi_sz (data: a
// count, then one token per string).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/registry_tree.h"

namespace tv {

// Keys below this many levels are refused when reading and writing (the
// Windows registry has the same limit), so a hostile file cannot make the
// tree deep enough to exhaust memory or the stack.
inline constexpr std::size_t kMaxRegistryKeyDepth = 512;

// A registry file that does not read: its message names the file and the
// line of the first fault, which File() and Line() also give.
class RegistryFileError : public FileFormatError {
public:
    RegistryFileError(const std::string& message, std::string file, std::uint64_t line)
        : Error(message), FileFormatError(std::move(file), line, std::nullopt) {}
};

// Raises RegistryError for a key deeper than kMaxRegistryKeyDepth.
std::string FormatRegistryText(const RegistryKey& root);

// Fills `root` (which should be empty) from the text; raises
// RegistryFileError at the first fault. `source` names the file.
void ParseRegistryText(std::string_view text, RegistryKey& root, const std::string& source);

}  // namespace tv
