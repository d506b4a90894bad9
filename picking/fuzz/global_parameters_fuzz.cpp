// Fuzz harness of the GlobalParameters.xml reader: the bytes are stored as
// the file and read; a malformed file answers EReadError (and stays as it
// was). A list that reads is saved and must read back the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "picking/global_parameters.h"
#include "platform/atomic_file.h"
#include "platform/file_bytes.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_global_parameters(const uint8_t* data, size_t size) {
    static const tv::test::FuzzScratchFolder scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = tv::GlobalParametersPath(scratch.path(), "App");
    std::filesystem::create_directories(file.parent_path());
    tv::WriteFileAtomically(file, bytes);
    std::vector<std::string> names;
    try {
        names = tv::LoadGlobalParameters(scratch.path(), "App");
    } catch (const EReadError&) {
        if (tv::ReadFileBytes(file) != bytes) __builtin_trap();
        return 0;
    }
    tv::SaveGlobalParameters(scratch.path(), "App", names);
    if (tv::LoadGlobalParameters(scratch.path(), "App") != names) __builtin_trap();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_global_parameters)
