// Fuzz harness over the DXF reader. The first byte picks the mode (strict or
// lenient reals, written with or without blocks, decoded as a file); the
// rest is the file. A drawing that reads is flattened and
// written again as DXF and OBJ, and the DXF it writes must read back. The
// reader's own typed errors are expected; anything else is a finding.
// The flattening limits are far below the program's: a drawing whose blocks
// expand to just under the program's 20 million insertions is sound and
// takes seconds, which libFuzzer would report as a timeout; the lower limits
// keep every run short and still reach the refusal. For the same reason a
// drawing is written again only up to a bound on its entities: a MINSERT grid
// turns a few lines into as many insertions as the reader's cap on cells
// lets through, and writing those as DXF and OBJ and reading them back is
// sound but takes far longer than a run may.

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/boolean_list.h"
#include "foundation/colour_lists.h"
#include "geometry/dxf_flatten.h"
#include "geometry/dxf_model.h"
#include "geometry/dxf_reader.h"
#include "geometry/polygon_3d.h"
#include "geometry/polygon_lists.h"
#include "testsupport/fuzz_replay.h"

namespace {

// Entities the writers go through, each once: every block's elements and
// every insertion of the drawing. At this bound the re-writes and the
// read-back take well under a second under the sanitizers.
constexpr std::size_t kMaxWrittenEntities = 5'000;

std::size_t WrittenEntities(const t_fichierDxf2005& p_dxf) {
    std::size_t count = p_dxf.f_listeInstanceBloc.items().size();
    for (const auto& inst : p_dxf.f_listeBloc.items())
        if (inst->bloc()) count += inst->bloc()->elements().size();
    return count;
}

}  // namespace

int tv_fuzz_dxf_reader(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Bit 2: the bytes decoded as a file is (byte-order mark, code page).
    if ((data[0] & 4) != 0) text = tv::DecodeDxfBytes(std::move(text));
    const auto lines = tv::SplitDxfLines(text);
    t_fichierDxf2005 dxf;
    tv::DxfFlattenLimits limits;
    limits.maxPoints = 100'000;
    limits.maxPolylines = 20'000;
    dxf.SetFlattenLimits(limits);
    try {
        dxf.LireDXFFromLines(lines, (data[0] & 1) != 0);
    } catch (const tv::DxfReadError&) {
        // A rejected file leaves the drawing as it was: the default block only.
        if (dxf.f_listeBloc.Count() != 1 || dxf.blocDefaut().Count() != 0 ||
            dxf.f_listeInstanceBloc.Count() != 0)
            std::abort();
        return 0;
    }
    try {
        t_liste_polygone_3d polys;
        t_liste_facette facets;
        t_liste_Boolean mesh;
        dxf.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, &facets, nullptr, &mesh);
        t_liste_polygone_2d flat;
        dxf.ExtraireListePolyLines2D(flat, nullptr);
    } catch (const tv::DxfFlattenError&) {
        // Blocks inserting each other too many times over, or too deep.
    }
    t_liste_polygone_3d grid;
    t_liste_liste_facette gridFacets;
    dxf.ExtraireListePolyLines3DEtListeFacettesSepareFromPoints(grid, nullptr, &gridFacets, 3, 2);
    t_vect3 lo, hi;
    dxf.GetRange(lo, hi);
    for (const auto& inst : dxf.f_listeBloc.items())
        if (inst->bloc())
            for (auto& e : inst->bloc()->elements()) e->supprimerDoublons();
    if (WrittenEntities(dxf) > kMaxWrittenEntities) return 0;
    try {
        t_liste_lignes written, obj, mtl;
        dxf.SaveToDXFStringList(written, (data[0] & 2) != 0, 6, true);
        dxf.SaveToObjMtlStringLists(obj, mtl, "f.mtl");
        t_fichierDxf2005 again;
        if (!again.LireDXFFromStringList(&written)) std::abort();
    } catch (const tv::NonFiniteCoordinateError&) {
        // Coordinates can overflow to infinity through scaling of huge values.
    } catch (const tv::DxfFlattenError&) {
        // The mode without blocks writes the flattened geometry.
    }
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_dxf_reader)
