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
void Lire(const std::string& p_texte, bool p_allerRetour) {
    T e;
    e.LoadPropFromString(p_texte);
    std::string ecrit;
    e.SavePropToString(ecrit);
    T relu;
    relu.LoadPropFromString(ecrit);
    std::string reecrit;
    relu.SavePropToString(reecrit);
    if (p_allerRetour && ecrit != reecrit) std::abort();
}

}  // namespace

int tv_fuzz_structural_property_strings(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string texte(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 5) {
        case 0:
            Lire<t_CST_LSN>(texte, true);
            break;
        case 1:
            Lire<t_CST_SCM>(texte, true);
            break;
        case 2:
            Lire<t_CST_PRL>(texte, false);
            break;
        case 3:
            Lire<t_CST_TFL>(texte, false);
            break;
        default:
            Lire<t_CST_TIS>(texte, true);
            break;
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_structural_property_strings)
