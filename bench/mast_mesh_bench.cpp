// The tube mesh at the default (50 sections) and the maximum (500 sections)
// of a 30-station tube with custom outlines, and the inverse mapping of
// element points back to straight-tube coordinates.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "rig/mast_element.h"

namespace {

// Builds the tube through the same text-line parser used for parameter files: thirty stations, a
// bend, square sections, every station flagged in f_listeRediscretiseSections, and the requested
// sub-element count. The caller owns the returned pointer.
std::unique_ptr<t_pMat> TubeWithThirtyStations(std::int32_t p_subElements) {
    auto p = std::make_unique<t_pMat>();
    std::string sections = "sections=";
    for (int i = 0; i < 30; ++i) {
        // The first two values shrink linearly with the station index. At i = 29, x = 0.1 - 0.058
        // = 0.042 and y = 0.07 - 0.029 = 0.041, so they stay positive for all thirty stations.
        const float x = 0.1f - 0.002f * i, y = 0.07f - 0.001f * i;
        sections += "(";
        sections += std::to_string(x);
        sections += ",";
        sections += std::to_string(y);
        sections += ",";
        // i * 0.6 is a double, so std::to_string writes six decimals; at i = 29 the third value
        // reads "17.400000".
        sections += std::to_string(i * 0.6);
        sections += ")";
    }
    // The same `continued` flag is passed by reference to both parser calls.
    bool continued = false;
    p->LireParamValueFromLigneFichierDES(pa_sections, sections, continued);
    std::string bend = "cintre=(2,40)";
    p->LireParamValueFromLigneFichierDES(pa_cintre, bend, continued);
    p->setSquareSections();
    for (int i = 0; i < 30; ++i) p->f_listeRediscretiseSections.SET_valeur(i, true);
    p->f_StructureSubElemsNumber = p_subElements;
    return p;
}

void BM_MastMesh(benchmark::State& state) {
    t_Mat tube(TubeWithThirtyStations(static_cast<std::int32_t>(state.range(0))));
    for (auto _ : state) {
        // Invalidating before each recompute makes every iteration time a full rebuild of the mesh
        // rather than whatever Recalculer3DSiNecessaire does when nothing has changed.
        tube.invalider3D();
        tube.Recalculer3DSiNecessaire();
        benchmark::DoNotOptimize(tube.NbSecGlob());
    }
    // Reports the section count the mesh ended with for the argument given (50 or 500).
    state.counters["sections"] = tube.NbSecGlob();
}
BENCHMARK(BM_MastMesh)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_MastInverseImage1000(benchmark::State& state) {
    // The 1000 points are built before the timed loop, so only GetInverseImagePoint is measured.
    t_Mat tube(TubeWithThirtyStations(50));
    tube.Recalculer3DSiNecessaire();
    const float L = tube.GetLongueurDevCintre();
    std::vector<t_vect3> points;
    for (int i = 0; i < 1000; ++i) {
        t_mat44 rot;
        t_vect3 dir;
        // Points run along the developed length: i = 500 gives z = L / 2, and the x offset swings
        // within ±0.02 through sin(i).
        const t_vect3 P{0.02f * std::sin(float(i)), 0.01f, L * float(i) / 1000.0f};
        points.push_back(tube.TransformerVersRepereElement(tube.GetImagePoint(P, true, L, 0.001f, rot, dir)));
    }
    for (auto _ : state)
        for (const t_vect3& p : points) benchmark::DoNotOptimize(tube.GetInverseImagePoint(p));
}
BENCHMARK(BM_MastInverseImage1000)->Unit(benchmark::kMillisecond);

}  // namespace
