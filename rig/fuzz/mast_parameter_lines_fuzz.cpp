// Fuzz harness over the tube's parameter-line readers and description line.
// The first byte picks the parameter code (and whether the line continues a
// previous one), the rest is the line. Lines never raise; the lists that
// grow together must stay of equal length, and the point counts the tube
// uses stay bounded.

#include <cstdlib>
#include <string>

#include "rig/mast_params.h"
#include "testsupport/fuzz_replay.h"

int tv_fuzz_mast_parameter_lines(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto code = static_cast<t_parametre>(data[0] % 40);
    bool continues = (data[0] & 0x80) != 0;
    std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    t_pMat record;
    // A block with two stations first, so the station-indexed keywords land.
    std::string sections = "sections=(0.1,0.08,0)(0.09,0.07,10)";
    bool s = false;
    record.LireParamValueFromLigneFichierDES(pa_sections, sections, s);
    record.LireParamValueFromLigneFichierDES(code, line, continues);
    std::string description(reinterpret_cast<const char*>(data + 1), size - 1);
    record.DES_InitFromLigneDescription(description);
    const int n = record.f_sectionsTube.Count();
    if (record.f_listePolySections.Count() != n || record.f_OffsetSectionsTube.Count() != n ||
        static_cast<int>(record.f_listeRefSections.size()) != n ||
        record.f_listePolySectionsInternes.Count() != n)
        std::abort();
    const int a = record.listePoints.Count();
    if (static_cast<int>(record.listeNoms.size()) != a || record.listeCouleurs.Count() != a ||
        record.listeCouleursDefault.Count() != a)
        std::abort();
    // The counts the mesh and the structure take from the line stay bounded.
    bool capped = false;
    const std::int32_t halfSectionPoints = HalfSectionPointsUsed(record, capped);
    const std::int32_t wingDefinition = WingDefinitionUsed(record, capped);
    if (halfSectionPoints > k_maxHalfSectionPoints || wingDefinition > k_maxWingPointsPerStation ||
        wingDefinition < -k_maxWingPointsPerStation)
        std::abort();
    const std::unique_ptr<t_pElt> copy = record.get_copy();
    record.setSquareSections();
    record.SynchroniserSectionsProperties();
    return 0;
}

TV_FUZZ_ENTRY(tv_fuzz_mast_parameter_lines)
