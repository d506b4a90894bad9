// Fuzz harness of the per-user registry file reader: whatever parses must
// format and parse back to the same text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/registry_file.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_registry_file(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tv::RegistryKey root;
    try {
        tv::ParseRegistryText(text, root, "fuzz");
    } catch (const tv::RegistryFileError&) {
        return 0;
    }
    const std::string formatted = tv::FormatRegistryText(root);
    tv::RegistryKey again;
    tv::ParseRegistryText(formatted, again, "fuzz");
    if (tv::FormatRegistryText(again) != formatted) __builtin_trap();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_registry_file)
