// Fuzz harness of the settings file reader: the bytes are read as a plain
// settings file and, inflated, as a zipped one; whatever loads must save and
// load again identically.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/quendal_xml_ini_file.h"
#include "config/settings_store_errors.h"
#include "config/zlib_stream.h"
#include "testsupport/fuzz_replay.h"

namespace {

void LoadAndUse(std::string bytes) {
    t_QuendalXMLIniFile store("fuzz.xml");
    try {
        store.LoadFromBytes(std::move(bytes), "fuzz");
    } catch (const tv::SettingsFormatError&) {
        return;
    }
    std::vector<std::string> names;
    store.GetKeyNames(names);
    store.GetValueNames(names);
    for (const auto& n : names) {
        store.ReadInteger("", n, 0);
        store.ReadBool(n, n, false);
        store.ReadString(n, n, "");
        store.EraseSection(n + "\\" + n);
    }
    if (!names.empty()) store.MoveKey(names.front(), names.back() + "\\m", true);
    store.WriteString("\\a\\b", "c", "d");
    const std::string saved = store.SerializedText();
    t_QuendalXMLIniFile again("fuzz.xml");
    again.LoadFromBytes(saved, "fuzz");
    if (again.SerializedText() != saved) __builtin_trap();
}

}  // namespace

int tv_fuzz_settings_xml(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    LoadAndUse(bytes);
    std::vector<std::uint8_t> buffer(data, data + size);
    try {
        ZLibDecompressStreamInPlace(buffer);
    } catch (const tv::ZlibError&) {
        return 0;
    }
    LoadAndUse(std::string(buffer.begin(), buffer.end()));
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_settings_xml)
