// Fuzz harness of the settings file as a file: the bytes are stored as a
// plain and as a zipped settings file and read by LoadData (one read, the
// size and tree limits, inflating); whatever loads must save, and the saved
// file must load again into the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/quendal_xml_ini_file.h"
#include "config/settings_store_errors.h"
#include "foundation/errors.h"
#include "platform/atomic_file.h"
#include "testsupport/fuzz_replay.h"

namespace {

void LoadSaveLoad(const std::filesystem::path& file, std::string_view bytes) {
    tv::WriteFileAtomically(file, bytes);
    t_QuendalXMLIniFile store(file.string());
    try {
        store.LoadData();
    } catch (const tv::Error&) {
        if (store.SerializedText() != t_QuendalXMLIniFile("x").SerializedText())
            __builtin_trap();  // half read
        return;
    }
    store.WriteString("\\Fuzz", "Saved", "yes");
    store.SaveData();
    t_QuendalXMLIniFile again(file.string());
    again.LoadData();
    if (again.SerializedText() != store.SerializedText()) __builtin_trap();
}

}  // namespace

int tv_fuzz_settings_file(const uint8_t* data, size_t size) {
    static const tv::test::FuzzScratchFolder scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LoadSaveLoad(scratch.path() / "settings.xml", bytes);
    LoadSaveLoad(scratch.path() / "settings.zip", bytes);
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_settings_file)
