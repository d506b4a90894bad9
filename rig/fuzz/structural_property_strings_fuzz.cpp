// Fuzz harness over the property-string readers of the structural entities.
// The first byte picks the entity class, the rest is the string. Reading
// never raises; for the classes written without scaling, a string written
// after reading reads back to the same string.

#include <cstdlib>
#include <string>

#include "rig/structural_entities.h"
#include "testsupport/fuzz_replay.h"

namespace {

template <class T>
void Read(const std::string& p_texte, bool p_roundTrip) {
    T e;
    e.LoadPropFromString(p_texte);
    std::string written;
    e.SavePropToString(written);
    T reread;
    reread.LoadPropFromString(written);
    std::string rewritten;
    reread.SavePropToString(rewritten);
    if (p_roundTrip && written != rewritten) std::abort();
}

}  // namespace

int tv_fuzz_structural_property_strings(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 5) {
        case 0:
            Read<t_CST_LSN>(text, true);
            break;
        case 1:
            Read<t_CST_SCM>(text, true);
            break;
        case 2:
            Read<t_CST_PRL>(text, false);
            break;
        case 3:
            Read<t_CST_TFL>(text, false);
            break;
        default:
            Read<t_CST_TIS>(text, true);
            break;
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_structural_property_strings)
