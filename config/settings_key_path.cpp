/*
 * Splits a key path at its last backslash: "A\B\C" gives "A\B" and "C", while "\C" gives "\" and
 * "C".
 */
#include "config/settings_key_path.h"

namespace tv {

std::pair<std::string, std::string> SplitKeyPathAtLast(const std::string& path) {
    const std::size_t at = path.rfind('\\');
    if (at == std::string::npos) return {std::string(), path};
    return {at == 0 ? std::string("\\") : path.substr(0, at), path.substr(at + 1)};
}

}  // namespace tv
