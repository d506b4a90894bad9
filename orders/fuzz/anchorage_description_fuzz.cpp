// Fuzz harness over the anchorage-geometry description reader. Reading never
// raises; the record read is written and read again, and the lengths, modes
// and flag must survive that round (texts and angles may be normalised).

#include <cstdlib>
#include <string>

#include "orders/anchorage_geometry.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_anchorage_description(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    t_ptri_ancrages record;
    record.DES_InitFromLigneDescription(line);
    std::string written = "(" + record.GetLigneDescription() + ")";
    t_ptri_ancrages reread;
    reread.DES_InitFromLigneDescription(written);
    const bool memes = reread.f_longueur_corne == record.f_longueur_corne &&
                       reread.f_marge_Amure == record.f_marge_Amure &&
                       reread.f_dirEcoute == record.f_dirEcoute &&
                       reread.f_LuffSlidesOffsetMode == record.f_LuffSlidesOffsetMode &&
                       reread.f_LeechSlidesRotationAxisPos == record.f_LeechSlidesRotationAxisPos &&
                       reread.f_ForSymmetricalSails == record.f_ForSymmetricalSails;
    if (!memes) std::abort();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_anchorage_description)
