// Fuzz harness over the list stream readers. The first byte picks the reader
// (and the real width); the rest is the stream. A list that reads must write
// back to bytes that read and write again identically. The readers' own
// errors (stream read, list capacity) are expected; anything else, a
// mismatch or a sanitizer report is a finding.

#include "foundation/binary_stream.h"
#include "foundation/boolean_list.h"
#include "foundation/colour_lists.h"
#include "foundation/integer_lists.h"
#include "foundation/nested_lists.h"
#include "foundation/real_list.h"
#include "testsupport/fuzz_replay.h"

#include <cstdlib>

namespace {

template <typename List, typename... Extra>
void RoundTrip(tv::Stream& input, Extra... extra) {
    List first;
    first.Lire_Stream(input, extra...);
    tv::MemoryStream once;
    first.ecrire_sur_stream(once, extra...);
    once.SetPosition(0);
    List second;
    second.Lire_Stream(once, extra...);
    if (once.Remaining() != 0) std::abort();
    tv::MemoryStream twice;
    second.ecrire_sur_stream(twice, extra...);
    if (twice.Bytes() != once.Bytes()) std::abort();
}

}  // namespace

int tv_fuzz_list_stream(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    tv::MemoryStream input(data + 1, size - 1);
    try {
        switch (data[0] % 8) {
            case 0:
                RoundTrip<t_liste_entiers>(input);
                break;
            case 1:
                RoundTrip<t_liste_indice>(input);
                break;
            case 2:
                RoundTrip<t_liste_reels>(input, rtSingle);
                break;
            case 3:
                RoundTrip<t_liste_reels>(input, rtDouble);
                break;
            case 4:
                RoundTrip<t_liste_reels>(input, rtExtended);
                break;
            case 5:
                RoundTrip<t_liste_Boolean>(input);
                break;
            case 6:
                RoundTrip<t_liste_CoulRGB>(input);
                break;
            case 7:
                RoundTrip<t_liste_liste_indice>(input);
                break;
        }
    } catch (const EReadError&) {
    } catch (const EListError&) {
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_list_stream)
