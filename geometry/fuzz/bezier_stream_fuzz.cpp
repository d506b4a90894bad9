// Fuzz harness over the Bezier and text-label stream readers. The first byte
// picks the reader and the version tag; the rest is the input. Whatever
// reads must write back to bytes that read and write identically. Stream
// read and list errors are expected; anything else is a finding.

#include <cstdlib>

#include "foundation/binary_stream.h"
#include "geometry/bezier_path_list.h"
#include "geometry/text_label.h"
#include "testsupport/fuzz_replay.h"

namespace {

template <class T>
void RoundTrip(tv::Stream& input, const t_chaine8& tag) {
    T first;
    first.Lire_Stream(input, tag, rtSingle);
    tv::MemoryStream once;
    first.ecrire_sur_stream(once, tag, rtSingle);
    once.SetPosition(0);
    T second;
    second.Lire_Stream(once, tag, rtSingle);
    if (once.Remaining() != 0) std::abort();
    tv::MemoryStream twice;
    second.ecrire_sur_stream(twice, tag, rtSingle);
    if (twice.Bytes() != once.Bytes()) std::abort();
}

}  // namespace

int tv_fuzz_bezier_stream(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    tv::MemoryStream input(data + 1, size - 1);
    static const char* const tags[] = {"27022019", "28022019", "23092024", "01011990"};
    const t_chaine8 tag = CreerChaine8(tags[data[0] & 3]);
    try {
        switch ((data[0] >> 2) % 4) {
            case 0:
                RoundTrip<t_element_bezier>(input, tag);
                break;
            case 1:
                RoundTrip<t_bezier>(input, tag);
                break;
            case 2:
                RoundTrip<t_liste_bezier>(input, tag);
                break;
            default:
                RoundTrip<t_liste_ecriture>(input, tag);
                break;
        }
    } catch (const EReadError&) {
    } catch (const EListError&) {
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_bezier_stream)
