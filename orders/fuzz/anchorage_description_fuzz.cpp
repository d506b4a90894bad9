// Fuzz harness over the anchorage-geometry description reader. Reading never
// raises; the record read is written and read again, and the lengths, modes
// and flag must survive that round (texts and angles may be normalised).

#include <cstdlib>
#include <string>

#include "orders/anchorage_geometry.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_anchorage_description(const uint8_t* data, size_t size) {
    std::string ligne(reinterpret_cast<const char*>(data), size);
    t_ptri_ancrages record;
    record.DES_InitFromLigneDescription(ligne);
    std::string ecrit = "(" + record.GetLigneDescription() + ")";
    t_ptri_ancrages relu;
    relu.DES_InitFromLigneDescription(ecrit);
    const bool memes = relu.f_longueur_corne == record.f_longueur_corne &&
                       relu.f_marge_Amure == record.f_marge_Amure && relu.f_dirEcoute == record.f_dirEcoute &&
                       relu.f_LuffSlidesOffsetMode == record.f_LuffSlidesOffsetMode &&
                       relu.f_LeechSlidesRotationAxisPos == record.f_LeechSlidesRotationAxisPos &&
                       relu.f_ForSymmetricalSails == record.f_ForSymmetricalSails;
    if (!memes) std::abort();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_anchorage_description)
