// Feeds arbitrary bytes to the production-detail template-set reader. Its
// own errors are the expected answer to bad input; anything else, or a
// sanitizer report, is a finding. A set that reads is written back and must
// read again into a similar set.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "config/detail_template.h"
#include "config/detail_template_stream.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_detail_template(const uint8_t* data, size_t size) {
    tv::PictureLimits limits;
    limits.max_pixels = 4'000'000;
    tv::MemoryStream stream(data, size);
    t_ListeListeElemSailProductionDetails set;
    try {
        if (!set.LLSPD_lire_from_stream(stream, true, limits).empty()) {
            if (set.Count() != 0 || set.f_AuthorID != -1 || set.f_GroupID != -1) std::abort();
            return 0;
        }
    } catch (const tv::Error&) {
        if (set.Count() != 0 || set.f_AuthorID != -1 || set.f_GroupID != -1) std::abort();  // half read
        return 0;
    }

    tv::MemoryStream out;
    set.LLSPD_ecrire_sur_stream(out, tv::DetailTemplateTag(tv::kNewestDetailTemplateVersion), rtDouble, true,
                                set.f_AuthorID, set.f_GroupID);
    out.SetPosition(0);
    t_ListeListeElemSailProductionDetails back;
    if (!back.LLSPD_lire_from_stream(out, false, limits).empty() || back.Count() != set.Count()) std::abort();
    for (int i = 0; i < set.Count(); ++i) {
        if (!back.get_ListeElemSailProductionDetails(i).IsListeElemSailProductionDetailsSimilar(
                set.get_ListeElemSailProductionDetails(i), true, false, true, true, true, true, true, true,
                true))
            std::abort();
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_detail_template)
