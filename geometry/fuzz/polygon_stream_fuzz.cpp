// Fuzz harness over the polygon stream readers and the XYZ text reader. The
// first byte picks the reader and the version tag; the rest is the input. A
// list that reads must write back to bytes that read and write identically.
// Stream read and list errors are expected; anything else is a finding.

#include <cstdlib>

#include "foundation/binary_stream.h"
#include "geometry/polygon_list_tecplot_xyz.h"
#include "geometry/polygon_stream.h"
#include "testsupport/fuzz_replay.h"

namespace {

template <class List, class Read, class Write>
void RoundTrip(tv::Stream& input, std::string_view tag, Read read, Write write) {
    List first;
    read(first, input, tag, rtSingle);
    tv::MemoryStream once;
    write(first, once, tag, rtSingle);
    once.SetPosition(0);
    List second;
    read(second, once, tag, rtSingle);
    if (once.Remaining() != 0) std::abort();
    tv::MemoryStream twice;
    write(second, twice, tag, rtSingle);
    if (twice.Bytes() != once.Bytes()) std::abort();
}

}  // namespace

int tv_fuzz_polygon_stream(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    tv::MemoryStream input(data + 1, size - 1);
    const std::string_view tag = (data[0] & 1) ? "02112015" : "01112015";
    try {
        switch ((data[0] >> 1) % 3) {
            case 0:
                RoundTrip<t_liste_polygone_2d>(input, tag, lire_liste_polygone_2d_stream,
                                               ecrire_liste_polygone_2d_sur_stream);
                break;
            case 1:
                RoundTrip<t_liste_liste_polygone_2d>(input, tag, lire_liste_liste_polygone_2d_stream,
                                                     ecrire_liste_liste_polygone_2d_sur_stream);
                break;
            default: {
                t_liste_polygone_2d list;
                tv::ReadXYZText(list, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
                break;
            }
        }
    } catch (const EReadError&) {
    } catch (const EListError&) {
    } catch (const tv::ENullPolygonStreamError&) {
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_polygon_stream)
