// A readable dump and a file copy of the configuration's key in the current
// user's registry.

#include "config/config_tervane2004.h"
#include "platform/atomic_file.h"
#include "platform/registry_file.h"
#include "platform/registry_tree.h"

namespace {

// Gives the text that goes between the quotes of one dump line. Strings appear unchanged, a DWORD
// appears as decimal, binary data appears as the word "Binary" and any other type as "-".
std::string ValueText(const tv::RegistryValue& v) {
    switch (v.type) {
        case tv::RegistryValueType::String:
        case tv::RegistryValueType::ExpandString:
            return v.text;  // nothing escaped
        case tv::RegistryValueType::Dword:
            // The value is reinterpreted through 32 bits, so a stored 4294967295 shows as "-1".
            return std::to_string(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(v.number)));  // read as a signed integer
        case tv::RegistryValueType::Binary:
            return "Binary";
        default:
            return "-";
    }
}

// Writes the key's header line, then its values, then each sub-key depth-first, with the path
// extended by "\" and the sub-key's name. A null key still gets its header line.
void DumpKey(const tv::RegistryKey* key, const std::string& path, std::string& out) {
    out += "\r\n[HKEY_CURRENT_USER\\" + path + "]\r\n";
    if (key == nullptr) return;
    for (const tv::RegistryValue& v : key->Values()) out += "\"" + v.name + "\"=\"" + ValueText(v) + "\"\r\n";
    for (const auto& sub : key->SubKeys()) DumpKey(sub.get(), path + "\\" + sub->name(), out);
}

}  // namespace

std::string t_configTervane2004::GetRegistryConfigString(const std::string& p_registry_path) const {
    // Trailing backslashes are trimmed so the headers read "[HKEY_CURRENT_USER\A\B]" rather than
    // ending in "\", and sub-key paths get no doubled separator.
    std::string path = p_registry_path;
    while (!path.empty() && path.back() == '\\') path.pop_back();
    const std::shared_ptr<tv::RegistryHive> hive =
        f_env.registry ? f_env.registry : tv::RegistryHive::CurrentUser();
    // When the key is absent, the output holds only the first line and one header.
    const tv::RegistryKey* key = hive->Root().Descend(tv::SplitRegistryPath(path), false);
    std::string out = "Windows Registry Editor Version 5.00\r\n";
    DumpKey(key, path, out);
    return out;
}

void t_configTervane2004::ExportRegistryConfig(const std::string& p_registry_path,
                                               const std::string& p_filename) const {
    const std::shared_ptr<tv::RegistryHive> hive =
        f_env.registry ? f_env.registry : tv::RegistryHive::CurrentUser();
    // This path is used as given, without the trailing-backslash trimming that the dump applies.
    const tv::RegistryKey* key = hive->Root().Descend(tv::SplitRegistryPath(p_registry_path), false);
    if (key == nullptr) {
        // With no key found, only the report hears of it, and no file is written.
        if (f_env.report) f_env.report("registry export: no key " + p_registry_path);
        return;
    }
    // Errors from formatting or writing are reported and not propagated to the caller.
    try {
        tv::WriteFileAtomically(p_filename, tv::FormatRegistryText(*key));
    } catch (const std::exception& e) {
        if (f_env.report) f_env.report(std::string("registry export: ") + e.what());
    }
}
